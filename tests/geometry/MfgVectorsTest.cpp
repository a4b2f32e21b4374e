/*
 * Exercises direction vectors attached to points of an edge, first one at a time and then as an
 * ordered set on one edge. A vector holds an edge parameter, a base direction and two angles; its
 * actual direction comes from applying tilt and twist relative to the edge tangent, so those calls
 * need the edge as an argument. The set keeps its vectors sorted by parameter, and lookups blend
 * the two neighbours. The generators fill a set from a fixed direction, from one face's normal or
 * from the nearest of several faces.
 */
#include "geometry/MfgVectors.h"

#include "rob/Rotation.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace mfg_vectors_test {
namespace {

using namespace vtl::geometry;
using Dir = vtl::rob::DirTemplate<double>;

constexpr double pi = std::numbers::pi;

TopoDS_Edge line(const gp_Pnt& a, const gp_Pnt& b)
{
    return BRepBuilderAPI_MakeEdge(a, b).Edge();
}

// Parameter = x from 0 to 10.
TopoDS_Edge xEdge()
{
    return line(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
}

// Compares component by component, so both sides must have the same length. Dir values act as unit
// vectors here: Dir(0, 1, 1) stands for (0, 0.7071, 0.7071).
void expectDir(const Dir& actual, const Dir& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The range is half open: -pi belongs to it and pi does not, so pi and 5 pi both become -pi. A
// value of -7 gets one full turn added and becomes about -0.717.
TEST(MfgVector, AnglesWrapIntoMinusPiToPi)
{
    const struct
    {
        double in, out;
    } cases[] = {{0.5, 0.5}, {pi, -pi}, {-pi, -pi}, {1.5 * pi, -0.5 * pi}, {-1.5 * pi, 0.5 * pi}, {5 * pi, -pi},
                 {-7.0, -7.0 + 2 * pi}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        MfgVector v(0.0, Dir(0, 0, 1), 0.0, 0.0);
        v.setTilt(c.in);
        v.setTwist(c.in);
        EXPECT_NEAR(v.tiltAngle, c.out, 1e-12);
        EXPECT_NEAR(v.twistAngle, c.out, 1e-12);
    }
    MfgVector v(0.0, Dir(0, 0, 1), 0.0, 0.0);
    // tilt() and twist() add to the current angle, whereas the set functions replace it. Two
    // quarter turns add up to pi, which wraps to -pi.
    v.tilt(pi / 2);
    v.tilt(pi / 2);
    EXPECT_DOUBLE_EQ(v.tiltAngle, -pi);
    v.twist(-0.25);
    v.twist(-0.25);
    EXPECT_DOUBLE_EQ(v.twistAngle, -0.5);
    v.resetTilts();
    EXPECT_EQ(v.tiltAngle, 0.0);
    EXPECT_EQ(v.twistAngle, 0.0);
}

TEST(MfgVector, LerpBlendsTheShortWayAndLimitsTheTilt)
{
    // The constructor takes the twist before the tilt. Both angles are 3 and -3 here, so the blend
    // reaches about pi for each; the twist may stay there, but the tilt is held to a quarter turn.
    const MfgVector a(2.0, Dir(0, 0, 1), 3.0, 3.0);
    const MfgVector b(8.0, Dir(0, 1, 0), -3.0, -3.0);
    const MfgVector mid = MfgVector::lerp(a, b, 0.5);
    EXPECT_DOUBLE_EQ(mid.param, 5.0);
    expectDir(mid.originDir, Dir(0, 1, 1));
    // 3 and -3 are 0.28 apart across pi, not 6 apart across 0.
    EXPECT_NEAR(std::abs(mid.twistAngle), pi, 1e-9);
    EXPECT_GE(mid.twistAngle, -pi);
    EXPECT_LT(mid.twistAngle, pi);
    EXPECT_DOUBLE_EQ(mid.tiltAngle, pi / 2);

    const MfgVector c(0.1, Dir(0, 0, 1), 0.0, -1.0);
    // Only the tilt differs in direction terms. At 0.75 it would be -2.5 and is held at -pi / 2,
    // while at 0.25 it is -1.5, just inside the limit.
    const MfgVector d(0.7, Dir(0, 0, 1), 0.0, -3.0);
    EXPECT_DOUBLE_EQ(MfgVector::lerp(c, d, 0.75).tiltAngle, -pi / 2);
    EXPECT_DOUBLE_EQ(MfgVector::lerp(c, d, 0.25).tiltAngle, -1.5);
    // Exact comparison: at weights 0 and 1 the parameter must be that of the end vector without
    // any rounding.
    EXPECT_EQ(MfgVector::lerp(c, d, 0.0).param, 0.1);
    EXPECT_EQ(MfgVector::lerp(c, d, 1.0).param, 0.7);
}

// Works as a round trip: known angles produce a direction, and a second vector with the same base
// must find angles that reproduce it. A base that leans along the tangent can allow more than one
// tilt, so there the direction and twist are compared and not the tilt.
TEST(MfgVector, SetRealDirFindsTiltAndTwistBack)
{
    const struct
    {
        Dir base;
        double tilt, twist;
        bool reversed;
    } cases[] = {
        {Dir(0, 0, 1), 0.3, -0.7, false},
        {Dir(0, 0, 1), -1.2, 2.5, false},
        {Dir(0.4, 0.3, 1), 0.2, 0.9, false},
        {Dir(-0.2, 1, 0.5), -0.4, -2.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tilt);
        TopoDS_Edge edge = xEdge();
        if (c.reversed)
            edge.Reverse();
        MfgVector made(5.0, c.base, c.twist, c.tilt);
        const Dir wanted = made.getDir(edge);
        MfgVector found(5.0, c.base, 0.0, 0.0);
        found.setRealDir(edge, wanted);
        expectDir(found.getDir(edge), wanted);
        EXPECT_NEAR(found.twistAngle, c.twist, 1e-9);
        // Unique where the base is across the tangent.
        if (std::abs(c.base.x) < 1e-12)
            EXPECT_NEAR(found.tiltAngle, c.tilt, 1e-9);
    }

    MfgVector same(5.0, Dir(0.3, 0.2, 1), 0.4, 0.5);
    // Asking for the base direction itself must clear the angles that were set before, not add to
    // them.
    same.setRealDir(xEdge(), same.originDir);
    EXPECT_NEAR(same.tiltAngle, 0.0, 1e-12);
    EXPECT_NEAR(same.twistAngle, 0.0, 1e-12);
}

TEST(MfgVector, SetRealDirOutOfReachThrowsAndChangesNothing)
{
    // Base at 0.9 pi from the tangent, wanted at 0.1 pi from it.
    MfgVector v(5.0, Dir(std::cos(0.9 * pi), 0, std::sin(0.9 * pi)), 0.1, 0.2);
    try {
        v.setRealDir(xEdge(), Dir(std::cos(0.1 * pi), std::sin(0.1 * pi), 0));
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "tilt out of range");
    }
    EXPECT_EQ(v.tiltAngle, 0.2);
    EXPECT_EQ(v.twistAngle, 0.1);

    // Along the tangent no twist can be found; the tilt stays as it was too.
    EXPECT_THROW(v.setRealDir(xEdge(), Dir(1, 0, 0)), std::exception);
    EXPECT_EQ(v.tiltAngle, 0.2);
    EXPECT_EQ(v.twistAngle, 0.1);
}

TEST(MfgVector, PoseIsTheTangentFrameAtThePoint)
{
    // The pose is built from the base direction: the angles of 0.5 are set but leave no trace in
    // the axes. Z is the base direction, X the tangent and Y their cross product, Z x X = (0, 1,
    // -1) before scaling.
    const MfgVector v(4.0, Dir(0, 1, 1), 0.5, 0.5);
    const auto pose = v.getPose(xEdge());
    EXPECT_NEAR(pose.pos.x, 4.0, 1e-12);
    const vtl::rob::RotationTemplate<double> r(pose.orient);
    expectDir(r * Dir(1, 0, 0), Dir(1, 0, 0));
    expectDir(r * Dir(0, 1, 0), Dir(0, 1, -1));
    expectDir(r * Dir(0, 0, 1), Dir(0, 1, 1));
    expectDir(v.getEdgeTangent(xEdge()), Dir(1, 0, 0));
    TopoDS_Edge reversed = xEdge();
    // The tangent follows the edge's orientation, not the rise of the curve parameter.
    reversed.Reverse();
    expectDir(v.getEdgeTangent(reversed), Dir(-1, 0, 0));
}

// The common set for the tests below: +z at 2 and +y at 8 with a twist of 0.4. The gap of 6 gives
// easy weights, for example (3.5 - 2) / 6 = 0.25.
MfgVectors twoVectors(const TopoDS_Edge& edge)
{
    MfgVectors set;
    set.setEdge(edge);
    set.add(2.0, Dir(0, 0, 1));
    set.add(8.0, Dir(0, 1, 0));
    set.vectors[1].setTwist(0.4);
    return set;
}

TEST(MfgVectors, LookupsBelowAboveAndBetweenVectors)
{
    const MfgVectors set = twoVectors(xEdge());
    // Beyond the outer vectors nothing is extrapolated. The nearest vector is returned with its
    // own parameter, 2 and not the 1 asked for.
    const MfgVector below = set.getVectorAtParam(1.0);
    EXPECT_EQ(below.param, 2.0);
    expectDir(below.originDir, Dir(0, 0, 1));
    const MfgVector above = set.getVectorAtParam(9.0);
    EXPECT_EQ(above.param, 8.0);
    EXPECT_NEAR(above.twistAngle, 0.4, 1e-12);

    // At weight 0.25 the quarter turn from +z to +y has gone pi / 8, and the twist is 0.25 x 0.4 =
    // 0.1. The base direction therefore turns at an even rate with the parameter.
    const MfgVector between = set.getVectorAtParam(3.5);
    EXPECT_EQ(between.param, 3.5);
    expectDir(between.originDir, Dir(0, std::sin(pi / 8), std::cos(pi / 8)));
    EXPECT_NEAR(between.twistAngle, 0.1, 1e-12);

    // findMfgVector() gives the final direction with tilt and twist applied, while
    // getVectorAtParam() gives the vector with base and angles still apart.
    expectDir(set.findMfgVector(0.0), set.vectors[0].getDir(xEdge()));
    expectDir(set.findMfgVector(10.0), set.vectors[1].getDir(xEdge()));
    // Halfway between +z and +y twisted by 0.4 about the tangent +x, i.e. the
    // angles pi/2 and 0.4 from +y in the y-z plane.
    expectDir(set.vectors[1].getDir(xEdge()), Dir(0, std::cos(0.4), std::sin(0.4)));
    expectDir(set.findMfgVector(5.0), Dir(0, std::cos(pi / 4 + 0.2), std::sin(pi / 4 + 0.2)));

    // An empty set has nothing to fall back on, so both lookups throw, with a message of their
    // own.
    const MfgVectors empty;
    EXPECT_TRUE(empty.empty());
    try {
        empty.getVectorAtParam(1.0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot get a vector from an empty edge");
    }
    try {
        empty.findMfgVector(1.0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot find a vector on an empty edge");
    }
}

TEST(MfgVectors, ReversedEdgeStillInterpolatesByArcLength)
{
    MfgVectors set = twoVectors(xEdge());
    // Reversal leaves the stored parameters alone, so the vector at 2 stays first and the weight
    // at 3.5 is still 0.25.
    set.reverseEdge();
    EXPECT_TRUE(set.isEdgeReversed());
    EXPECT_EQ(set.vectors[0].param, 2.0);
    const MfgVector between = set.getVectorAtParam(3.5);
    EXPECT_EQ(between.param, 3.5);
    EXPECT_NEAR(between.twistAngle, 0.1, 1e-12);
    set.reverseEdge();
    EXPECT_FALSE(set.isEdgeReversed());
}

TEST(MfgVectors, AddVectorAtParamInsertsInOrder)
{
    MfgVectors set = twoVectors(xEdge());
    // Below the first vector the insert copies it, parameter included, so two vectors at 2 follow
    // each other. The returned reference points into the vector's storage and must be used before
    // the next insertion, which may move the elements.
    MfgVector& outside = set.addVectorAtParam(1.0);
    ASSERT_EQ(set.vectors.size(), 3u);
    EXPECT_EQ(&outside, &set.vectors[0]);
    EXPECT_EQ(set.vectors[0].param, 2.0);
    EXPECT_EQ(set.vectors[1].param, 2.0);

    // Goes behind both vectors at 2, hence index 2. It is halfway from 2 to 8, so the twist is 0.4
    // / 2 = 0.2.
    MfgVector& inside = set.addVectorAtParam(5.0);
    EXPECT_EQ(&inside, &set.vectors[2]);
    EXPECT_EQ(inside.param, 5.0);
    EXPECT_NEAR(inside.twistAngle, 0.2, 1e-12);
}

// The part of the given direction along the tangent is removed, so (1, 1, 0) on an x edge leaves
// +y. When nothing is left, in either sense of the tangent, +z takes over, or +x on an edge along
// z.
TEST(MfgVectors, DirectionGeneratorFallsBackToFixedAxes)
{
    const struct
    {
        gp_Pnt to;
        Dir dir;
        Dir expected;
    } cases[] = {
        {gp_Pnt(10, 0, 0), Dir(1, 0, 0), Dir(0, 0, 1)},
        {gp_Pnt(-10, 0, 0), Dir(1, 0, 0), Dir(0, 0, 1)},
        {gp_Pnt(0, 0, 10), Dir(0, 0, 1), Dir(1, 0, 0)},
        {gp_Pnt(0, 0, 10), Dir(0, 0, -1), Dir(1, 0, 0)},
        {gp_Pnt(10, 0, 0), Dir(1, 1, 0), Dir(0, 1, 0)},
    };
    for (const auto& c : cases) {
        MfgVectors set;
        set.generate(line(gp_Pnt(0, 0, 0), c.to), c.dir, 3);
        ASSERT_EQ(set.vectors.size(), 3u);
        for (const MfgVector& v : set.vectors)
            expectDir(v.originDir, c.expected);
        // The outer samples sit 0.05 inside the ends of the 10-long edge and the middle one at its
        // centre.
        EXPECT_DOUBLE_EQ(set.vectors[0].param, 0.05);
        EXPECT_DOUBLE_EQ(set.vectors[1].param, 5.0);
        EXPECT_DOUBLE_EQ(set.vectors[2].param, 9.95);
    }
}

TEST(MfgVectors, FaceNormalGeneratorSamplesInsideTheEnds)
{
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), -1.0, 11.0, -1.0, 1.0).Face();
    const MfgVectors four(xEdge(), face, 4);
    ASSERT_EQ(four.vectors.size(), 4u);
    // With a face the first and last samples are on the ends themselves, 0 and 10. A count of one
    // gives the start alone, and a count of zero or less adds nothing and does not throw.
    EXPECT_EQ(four.vectors[0].param, 0.0);
    EXPECT_EQ(four.vectors[3].param, 10.0);
    for (const MfgVector& v : four.vectors)
        expectDir(v.originDir, Dir(0, 0, 1));

    MfgVectors one;
    // Reversing the face turns its normal round, so the stored direction must flip to -z.
    one.generate(xEdge(), TopoDS::Face(face.Reversed()), 1);
    ASSERT_EQ(one.vectors.size(), 1u);
    EXPECT_EQ(one.vectors[0].param, 0.0);
    expectDir(one.vectors[0].originDir, Dir(0, 0, -1));

    MfgVectors none;
    none.generate(xEdge(), face, 0);
    none.generate(xEdge(), Dir(0, 0, 1), -2);
    EXPECT_TRUE(none.empty());
}

TEST(MfgVectors, RepeatedGenerationKeepsParameterOrder)
{
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), -1.0, 11.0, -1.0, 1.0).Face();
    MfgVectors set;
    set.generate(xEdge(), Dir(0, 1, 0), 3); // 0.05, 5, 9.95
    set.generate(xEdge(), face, 4);         // 0, 3.33, 6.67, 10
    ASSERT_EQ(set.vectors.size(), 7u);
    EXPECT_TRUE(std::is_sorted(set.vectors.begin(), set.vectors.end(),
                               [](const MfgVector& a, const MfgVector& b) { return a.param < b.param; }));
    // Between 0.05 (along y) and 10/3 (along z).
    const MfgVector v = set.getVectorAtParam(0.05 + (10.0 / 3 - 0.05) / 2);
    expectDir(v.originDir, Dir(0, 1, 1));
}

TEST(MfgVectors, NearestFaceGeneratorTakesTheClosestNormal)
{
    const TopoDS_Face bottom = BRepBuilderAPI_MakeFace(gp_Pln(), 0.0, 10.0, 0.0, 10.0).Face();
    const TopoDS_Face top = TopoDS::Face(
        BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)), 0.0, 10.0, 0.0, 10.0).Face().Reversed());
    // The edge at height 1 is 1 from the bottom and 4 from the top. The nearest face stands second
    // in both lists, so taking the first one would fail. No count is given, and five vectors come
    // out, 10 / 4 = 2.5 apart.
    const MfgVectors low(line(gp_Pnt(0, 1, 1), gp_Pnt(10, 1, 1)), {top, bottom});
    ASSERT_EQ(low.vectors.size(), 5u);
    EXPECT_DOUBLE_EQ(low.vectors[1].param, 2.5);
    for (const MfgVector& v : low.vectors)
        expectDir(v.originDir, Dir(0, 0, 1));
    const MfgVectors high(line(gp_Pnt(0, 1, 4), gp_Pnt(10, 1, 4)), {bottom, top});
    for (const MfgVector& v : high.vectors)
        expectDir(v.originDir, Dir(0, 0, -1));

    MfgVectors none;
    try {
        none.generate(xEdge(), std::vector<TopoDS_Face>{});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Projection failed");
    }
}

TEST(MfgVectors, EdgeLengthIsCachedUntilTheEdgeChanges)
{
    MfgVectors set = twoVectors(xEdge());
    EXPECT_NEAR(set.getEdgeLength(), 10.0, 1e-9);
    // A length kept from the first edge would still read 10. Changing the edge leaves the vectors
    // in place.
    set.setEdge(line(gp_Pnt(0, 0, 0), gp_Pnt(0, 20, 0)));
    EXPECT_NEAR(set.getEdgeLength(), 20.0, 1e-9);
    EXPECT_EQ(set.vectors.size(), 2u);
}

} // namespace
} // namespace mfg_vectors_test
