/*
 * Builds small planar and cylindrical faces, runs the generator over them and checks where the
 * constant-parameter lines fall, how they are trimmed and which way they run. Options holds one
 * set of inputs, run() turns it into a generator and returns the lines, and expectPositions()
 * compares each line's fixed parameter with hand-computed values. The result is nested: the outer
 * vector holds lines in stepping order, the inner one the pieces a line breaks into at holes. Step
 * settings act along the guide across the lines, cut settings along the lines themselves.
 */
#include "geometry/IsoparametricCurvesGenerator.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopoDS.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace vtl::geometry;

using Lines = std::vector<std::vector<IsoCurve>>;

// 10 x 10 in z = 0 with u = x and v = y.
TopoDS_Face square()
{
    return BRepBuilderAPI_MakeFace(gp_Pln(), 0.0, 10.0, 0.0, 10.0).Face();
}

// The square with a hole from 4 to 6 in both directions.
TopoDS_Face squareWithHole()
{
    // The corners run clockwise seen from +z, against the sense of the outer boundary, so the wire
    // bounds a hole and not a second patch of material. The final true closes the polygon back to
    // its first point.
    BRepBuilderAPI_MakePolygon hole(gp_Pnt(4, 4, 0), gp_Pnt(4, 6, 0), gp_Pnt(6, 6, 0), gp_Pnt(6, 4, 0), true);
    BRepBuilderAPI_MakeFace face(square());
    face.Add(hole.Wire());
    return face.Face();
}

// One set of generator inputs. The defaults give constant-V lines in count mode with three lines,
// which on the square fall at 1, 5 and 9. Tests change just the fields they are about, so altering
// a default here moves the expected numbers in several of them.
struct Options
{
    bool isoV = true;
    bool reverseCut = false;
    bool reverseStep = false;
    bool count = true;
    double stepover = 3.0;
    bool zigzag = false;
    MachiningRange range = stepRange();

    // Takes 1 off both ends of the guide, leaving 1 to 9 of the square's 10. The outermost lines
    // then stay clear of the face boundary. Tests that work with fractions replace it by a plain
    // MachiningRange.
    static MachiningRange stepRange()
    {
        MachiningRange r;
        r.startStep = 1.0;
        r.endStep = 1.0;
        return r;
    }
};

// Constructs a fresh generator per call, so no state passes from one run to the next. The identity
// BodyFace(7, 2) is an arbitrary marker that the first test looks for on the pieces.
Lines run(const Options& o, const TopoDS_Face& face = square())
{
    const IsoparametricCurvesGenerator generator(BodyFace(7, 2), face, o.isoV, o.reverseCut, o.reverseStep, o.range,
                                                 o.count, o.stepover, o.zigzag);
    Lines lines;
    generator.generate(lines);
    return lines;
}

// The constant parameter of every line, in order.
std::vector<double> positions(const Lines& lines)
{
    std::vector<double> result;
    // Reads the first piece of each line, so a line without pieces must not get here. The pieces
    // of one line share the same fixed parameter, which makes the first one enough.
    for (const auto& line : lines)
        result.push_back(line.front().curve.Parameter());
    return result;
}

void expectPositions(const Lines& lines, const std::vector<double>& expected)
{
    const std::vector<double> actual = positions(lines);
    // A failed ASSERT returns from this helper alone, and the calling test carries on with its
    // next statement. The size check has to come before the loop, which indexes both vectors by
    // the expected count.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-7) << i;
}

TEST(IsoparametricCurvesGenerator, CountAndDistanceModesPlaceTheLines)
{
    // The usable guide runs from 1 to 9, so it is 8 long. In count mode the spacing is 8 /
    // (stepover - 1): 3 gives 4, and 2.5 gives 8 / 1.5 = 5.33, where a third line at 11.67 would
    // lie past 9. In distance mode the stepover is the spacing itself: 3 gives 1, 4, 7, as 10 is
    // out of range. With reverseStep the count starts from 9, so the leftover gap moves to the low
    // end: 9, 6, 3.
    const struct
    {
        bool count;
        double stepover;
        bool reverseStep;
        std::vector<double> expected;
    } cases[] = {
        {true, 1.0, false, {1.0}},
        {true, 3.0, false, {1.0, 5.0, 9.0}},
        {true, 2.5, false, {1.0, 1.0 + 8.0 / 1.5}},
        {false, 3.0, false, {1.0, 4.0, 7.0}},
        {false, 8.0, false, {1.0, 9.0}},
        {true, 1.0, true, {9.0}},
        {true, 3.0, true, {9.0, 5.0, 1.0}},
        {false, 3.0, true, {9.0, 6.0, 3.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.stepover << " " << c.reverseStep);
        Options o;
        o.count = c.count;
        o.stepover = c.stepover;
        o.reverseStep = c.reverseStep;
        const Lines lines = run(o);
        expectPositions(lines, c.expected);
        for (const auto& line : lines) {
            ASSERT_EQ(line.size(), 1u);
            const IsoCurve& piece = line.front();
            EXPECT_EQ(piece.face, BodyFace(7, 2));
            EXPECT_EQ(piece.curve.Iso(), GeomAbs_IsoV);
            EXPECT_NEAR(piece.first, 0.0, 1e-7);
            EXPECT_NEAR(piece.last, 10.0, 1e-7);
            // Compared exactly, not within a tolerance: start and end must hold the very values of
            // first and last.
            EXPECT_EQ(piece.start, piece.first);
            EXPECT_EQ(piece.end, piece.last);
        }
    }

    // Constant-U lines, spaced along U, fractions of the guide for the steps.
    Options o;
    // Fractions 0.2 and 0.6 of the 10-long guide give 2 and 6, and three lines over that stretch
    // are 2 apart. The end fraction is a position measured from the guide's start, unlike endStep,
    // which is a length taken off the far end.
    o.isoV = false;
    o.range = MachiningRange();
    o.range.usePercentage = true;
    o.range.startStepPer = 0.2;
    o.range.endStepPer = 0.6;
    const Lines lines = run(o);
    expectPositions(lines, {2.0, 4.0, 6.0});
    EXPECT_EQ(lines.front().front().curve.Iso(), GeomAbs_IsoU);
}

TEST(IsoparametricCurvesGenerator, CutRangeAndReverseCutShapeEachPiece)
{
    // Start and end cuts belong to the direction of travel, not to the parameter. Reversed, a line
    // begins at 10 - 2 = 8 and stops at 0 + 1 = 1. The fractions 0.2 and 0.9 describe the same
    // stretch, so both modes share their expected values.
    const struct
    {
        bool percentage;
        bool reverseCut;
        double first, last;
    } cases[] = {
        {false, false, 2.0, 9.0},
        {false, true, 8.0, 1.0},
        {true, false, 2.0, 9.0},
        {true, true, 8.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percentage << " " << c.reverseCut);
        Options o;
        o.reverseCut = c.reverseCut;
        // Both the lengths and the fractions are filled in below, and this flag decides which of
        // them count. The step fractions 0.1 and 0.9 match the default margins of 1, so the lines
        // stay at 1, 5 and 9 in either mode.
        o.range.usePercentage = c.percentage;
        o.range.startCut = 2.0;
        o.range.endCut = 1.0;
        o.range.startCutPer = 0.2;
        o.range.endCutPer = 0.9;
        o.range.startStepPer = 0.1;
        o.range.endStepPer = 0.9;
        const Lines lines = run(o);
        expectPositions(lines, {1.0, 5.0, 9.0});
        for (const auto& line : lines) {
            EXPECT_NEAR(line.front().first, c.first, 1e-7);
            EXPECT_NEAR(line.front().last, c.last, 1e-7);
        }
    }
}

TEST(IsoparametricCurvesGenerator, PiecesAroundAHoleFollowTheTraversal)
{
    // The middle line crosses the hole: pieces [0, 4] and [6, 10].
    Options o;
    const Lines forward = run(o, squareWithHole());
    ASSERT_EQ(forward.size(), 3u);
    ASSERT_EQ(forward[1].size(), 2u);
    EXPECT_NEAR(forward[1][0].first, 0.0, 1e-7);
    EXPECT_NEAR(forward[1][0].last, 4.0, 1e-7);
    EXPECT_NEAR(forward[1][1].first, 6.0, 1e-7);
    EXPECT_NEAR(forward[1][1].last, 10.0, 1e-7);

    // Reversal affects the order of the pieces as well as their ends: the piece beyond the hole,
    // 10 to 6, now comes first. Turning the pieces round without reordering them would make the
    // path jump back and forth across the hole.
    o.reverseCut = true;
    const Lines backward = run(o, squareWithHole());
    ASSERT_EQ(backward[1].size(), 2u);
    EXPECT_NEAR(backward[1][0].first, 10.0, 1e-7);
    EXPECT_NEAR(backward[1][0].last, 6.0, 1e-7);
    EXPECT_NEAR(backward[1][1].first, 4.0, 1e-7);
    EXPECT_NEAR(backward[1][1].last, 0.0, 1e-7);

    o.reverseCut = false;
    // With zigzag the second line runs backwards, so its two pieces must look just like those of
    // the reversed run above, while the first and third lines keep rising parameters.
    o.zigzag = true;
    const Lines zigzag = run(o, squareWithHole());
    ASSERT_EQ(zigzag.size(), 3u);
    EXPECT_LT(zigzag[0][0].first, zigzag[0][0].last);
    ASSERT_EQ(zigzag[1].size(), 2u);
    EXPECT_NEAR(zigzag[1][0].first, 10.0, 1e-7);
    EXPECT_NEAR(zigzag[1][0].last, 6.0, 1e-7);
    EXPECT_NEAR(zigzag[1][1].first, 4.0, 1e-7);
    EXPECT_NEAR(zigzag[1][1].last, 0.0, 1e-7);
    EXPECT_LT(zigzag[2][0].first, zigzag[2][0].last);
}

TEST(IsoparametricCurvesGenerator, ZigzagCountsLinesWhosePiecesWereAllCutAway)
{
    // Cutting 5 in all removes the middle line's two 4-long pieces but keeps
    // the 10-long lines. The emptied middle line still counts, so the last
    // line is the third counted one and runs forwards.
    Options o;
    o.zigzag = true;
    o.range.startCut = 2.5;
    o.range.endCut = 2.5;
    // The 5 is taken as 2.5 from either end of a piece, so a 4-long piece has nothing left. The
    // line emptied this way is missing from the result, which is why index 1 below is the line at
    // 9.
    const Lines lines = run(o, squareWithHole());
    expectPositions(lines, {1.0, 9.0});
    EXPECT_NEAR(lines[0][0].first, 2.5, 1e-7);
    EXPECT_NEAR(lines[1][0].first, 2.5, 1e-7);

    // Without cuts and without a hole no line drops out, so the index in the result equals the
    // line count and odd indices must run backwards.
    o.range.startCut = 0.0;
    o.range.endCut = 0.0;
    o.stepover = 4.0; // 1, 3.67, 6.33, 9
    const Lines all = run(o);
    ASSERT_EQ(all.size(), 4u);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i][0].first > all[i][0].last, i % 2 == 1) << i;
}

TEST(IsoparametricCurvesGenerator, DegenerateRangesGiveNoLines)
{
    // Starts from a fresh range so that the fractions set by a case are what decides it, not the
    // margins of stepRange().
    auto percent = [] {
        Options o;
        o.range = MachiningRange();
        o.range.usePercentage = true;
        return o;
    };
    std::vector<std::pair<const char*, Options>> cases;
    {
        Options o;
        o.stepover = 0.0;
        cases.emplace_back("count 0", o);
        // The vector already holds a copy of the first case, so the same object can be changed
        // into the next one.
        o.count = false;
        o.stepover = 1e-13;
        cases.emplace_back("distance below 1e-12", o);
    }
    {
        Options o = percent();
        o.range.startStepPer = o.range.endStepPer = 0.5;
        cases.emplace_back("equal step fractions", o);
    }
    {
        Options o = percent();
        o.range.startCutPer = 0.7;
        o.range.endCutPer = 0.3;
        cases.emplace_back("inverted cut fractions", o);
    }
    {
        Options o;
        // 6 + 4.5 = 10.5 is more than the guide's length of 10, so the two margins overlap.
        o.range.startStep = 6.0;
        o.range.endStep = 4.5;
        cases.emplace_back("steps longer than the guide", o);
    }
    {
        Options o;
        // 6 + 4 = 10 equals the line length exactly. A piece of zero length must be dropped too,
        // not returned as a point.
        o.range.startCut = 6.0;
        o.range.endCut = 4.0;
        cases.emplace_back("cuts as long as the lines", o);
    }
    for (const auto& [name, options] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(run(options).empty());
    }
}

TEST(IsoparametricCurvesGenerator, CollapsedGuideOnPeriodicSurfaceSpansOnePeriod)
{
    // A strip of a unit cylinder only 0.005 wide in U: the guide across it is
    // taken round the whole circle.
    const Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(gp_Ax3(), 1.0);
    const TopoDS_Face strip = BRepBuilderAPI_MakeFace(cylinder, 0.0, 0.005, 0.0, 10.0, 1e-7).Face();
    Options o;
    o.isoV = false;
    o.range = MachiningRange();
    // Three lines over a whole turn are 2 pi / 2 = pi apart. Taken over the strip's own width,
    // they would all lie within 0.005 of x = 1.
    const Lines lines = run(o, strip);
    // Lines at 0, pi and 2 pi round the circle.
    const double expectedX[] = {1.0, -1.0, 1.0};
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const gp_Pnt p = lines[i][0].curve.Value(lines[i][0].first);
        EXPECT_NEAR(p.X(), expectedX[i], 1e-7) << i;
        EXPECT_NEAR(p.Y(), 0.0, 1e-7) << i;
    }
}

TEST(IsoparametricCurvesGenerator, AppendsAndFollowsTheFaceLocation)
{
    gp_Trsf up;
    up.SetTranslation(gp_Vec(0, 0, 5));
    const TopoDS_Face moved = TopoDS::Face(square().Moved(TopLoc_Location(up)));
    const IsoparametricCurvesGenerator generator(BodyFace(), moved, true, false, false, Options::stepRange(), true,
                                                 2.0, false);
    // Begins with one empty line so that a generator that cleared or overwrote the output would be
    // noticed. Two runs of two lines each bring the size to 1 + 2 + 2 = 5.
    Lines lines(1);
    generator.generate(lines);
    generator.generate(lines);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].empty());
    const IsoCurve& piece = lines[1][0];
    EXPECT_EQ(piece.face, BodyFace());
    const gp_Pnt p = piece.curve.Value(piece.first);
    // The height of 5 comes from the face's location alone, since the surface underneath still
    // lies in z = 0.
    EXPECT_NEAR(p.Z(), 5.0, 1e-9);
    EXPECT_NEAR(p.Y(), 1.0, 1e-9);
    EXPECT_NEAR(lines[2][0].curve.Value(lines[2][0].last).Y(), 9.0, 1e-9);
}

} // namespace
