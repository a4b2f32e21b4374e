/*
 * Checks the edge path in memory: distances along its chains, trimming, closing, looking up and
 * blending vectors, drawing points, and editing with tilt and twist. Most tests use sides of
 * length 10 of one square, one of them a reversed edge, so that expected numbers can be worked out
 * by hand. A point is a chain index with a curve parameter, a vector reference is a chain index
 * with a vector index, and distances follow the direction of travel. Where chains meet, the end
 * vector of one and the start vector of the next form a joint that has to share one tool
 * direction. Internal measures are reached through an access struct.
 */
#include "task/EdgeMfgShape.h"

#include "geometry/Mesh.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <Poly_Polygon3D.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace vtl::task {

// Reaches the measures and joint helpers that only the edge path itself and
// its storage use.
struct EdgeMfgShapeAccess
{
    using PathPoint = EdgeMfgShape::PathPoint;
    // Chain index plus the share of that edge already travelled, so each edge counts as 1 whatever
    // its length. On a reversed edge of length 10, parameter 2.5 in chain 1 gives 1.75.
    static double pathValue(const EdgeMfgShape& s, PathPoint p) { return s.pathValue(p); }
    // The path value counted from the seam of a closed path, with the number of chains added when
    // it would be negative.
    static double wrappedValue(const EdgeMfgShape& s, PathPoint p) { return s.wrappedValue(p); }
    static double pathLengthValue(const EdgeMfgShape& s, PathPoint p) { return s.pathLengthValue(p); }
    static PathPoint travelStartPoint(const EdgeMfgShape& s, int i) { return s.travelStartPoint(i); }
    static PathPoint travelEndPoint(const EdgeMfgShape& s, int i) { return s.travelEndPoint(i); }
    static PathPoint pointFromStart(const EdgeMfgShape& s, double d) { return s.pointFromStart(d); }
    static PathPoint pointFromEnd(const EdgeMfgShape& s, double d) { return s.pointFromEnd(d); }
    // Gives the index of the vector at the travel start of a chain, or -1 if none lies there. The
    // at() call throws for a chain index out of range.
    static int edgeStartEV(const EdgeMfgShape& s, int i) { return s.getEdgeStartEVIndex(s.mfgVectors.at(i)); }
    static int edgeEndEV(const EdgeMfgShape& s, int i) { return s.getEdgeEndEVIndex(s.mfgVectors.at(i)); }
    // True when the used vectors must be built again at the next request. This is separate from
    // the arc-length index below, which survives a tilt.
    static bool usedCacheDirty(const EdgeMfgShape& s) { return s.usedMfgVectorsCacheDirty; }
    static bool hasVectorCache(const EdgeMfgShape& s) { return s.mfgVectorCache.has_value(); }
    // Changes the given list directly and needs no path, since it works on one sorted list of
    // vectors.
    static void insertOrReplaceAtBoundary(std::vector<vtl::geometry::MfgVector>& v,
                                          const vtl::geometry::MfgVector& x)
    {
        EdgeMfgShape::insertOrReplaceAtBoundary(v, x);
    }
    static void tiltStart(EdgeMfgShape& s, double a) { s.tiltStart(a); }
    static vtl::rob::DirTemplate<double> toolDir(const EdgeMfgShape& s, EdgeMfgShape::EVRef r)
    {
        return s.toolDir(r);
    }
};

} // namespace vtl::task

namespace {

using vtl::geometry::MfgVector;
using vtl::geometry::MfgVectors;
using vtl::task::EdgeMfgShape;
using A = vtl::task::EdgeMfgShapeAccess;
using PathPoint = EdgeMfgShape::PathPoint;
using EVRef = EdgeMfgShape::EVRef;
using Dir = vtl::rob::DirTemplate<double>;

constexpr double pi = std::numbers::pi;
// Reserved vector indices for the two boundaries of the trimmed path. They select the boundary
// tilts and not an entry of a chain's vector list.
constexpr int START = EdgeMfgShape::START_EV_INDEX;
constexpr int END = EdgeMfgShape::END_EV_INDEX;

// --- fixtures ---

TopoDS_Edge line(const gp_Pnt& a, const gp_Pnt& b)
{
    // The curve parameter of such an edge is the distance from a, so params in the tests can be
    // read as lengths from 0 to |ab|.
    return BRepBuilderAPI_MakeEdge(a, b).Edge();
}

// Travels from a to b on a curve that runs from b to a.
TopoDS_Edge reversedLine(const gp_Pnt& a, const gp_Pnt& b)
{
    // Parameter 0 lies at b and the full length at a, so the params fall while the path advances.
    return TopoDS::Edge(line(b, a).Reversed());
}

TopoDS_Edge circle(double radius)
{
    // The parameter is the angle from 0 to 2 pi, and both ends are the same point, so a single
    // edge can already form a loop.
    return BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), radius)).Edge();
}

// Takes tilt before twist, while the MfgVector constructor expects twist before tilt.
MfgVector up(double param, double tilt = 0.0, double twist = 0.0)
{
    return MfgVector(param, Dir(0, 0, 1), twist, tilt);
}

MfgVectors chain(const TopoDS_Edge& edge, std::vector<MfgVector> vectors = {})
{
    MfgVectors c;
    c.setEdge(edge);
    c.vectors = std::move(vectors);
    return c;
}

const gp_Pnt P0(0, 0, 0), P1(10, 0, 0), P2(10, 10, 0), P3(0, 10, 0);

// Four sides of 10 of the square P0 P1 P2 P3; the second side is a reversed
// edge (travel start at curve parameter 10).
std::vector<MfgVectors> squareChains(bool withVectors)
{
    // With vectors, each corner holds a joint pair. The lists ascend by parameter on the reversed
    // side too, so its vector 2 is at the travel start and its vector 0 at the travel end.
    if (!withVectors)
        return {chain(line(P0, P1)), chain(reversedLine(P1, P2)), chain(line(P2, P3)), chain(line(P3, P0))};
    return {chain(line(P0, P1), {up(0), up(5), up(10)}), chain(reversedLine(P1, P2), {up(0), up(5), up(10)}),
            chain(line(P2, P3), {up(0), up(5), up(10)}), chain(line(P3, P0), {up(0), up(5), up(10)})};
}

// The first three sides, from P0 to P3: total length 30, with joints at P1 and P2.
EdgeMfgShape openPath(bool withVectors = true)
{
    auto chains = squareChains(withVectors);
    chains.pop_back();
    return EdgeMfgShape(chains, 0);
}

// The whole square with a perimeter of 40 and its seam at P0. EXPECT is used because ASSERT cannot
// stand in a function that returns a value.
EdgeMfgShape closedSquare(bool withVectors = true)
{
    EdgeMfgShape s(squareChains(withVectors), 0);
    EXPECT_TRUE(s.setClosed(true));
    return s;
}

void expectDir(const Dir& actual, const Dir& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares without tolerance, because a refused edit or an undone one has to leave the very same
// numbers, not close ones.
void expectSameVector(const MfgVector& a, const MfgVector& b)
{
    EXPECT_EQ(a.param, b.param);
    EXPECT_EQ(a.originDir.x, b.originDir.x);
    EXPECT_EQ(a.originDir.y, b.originDir.y);
    EXPECT_EQ(a.originDir.z, b.originDir.z);
    EXPECT_EQ(a.tiltAngle, b.tiltAngle);
    EXPECT_EQ(a.twistAngle, b.twistAngle);
}

// Looks at the vectors alone. Edges, trims, boundary tilts and the closed flag are not compared.
void expectSameVectors(const EdgeMfgShape& a, const EdgeMfgShape& b)
{
    ASSERT_EQ(a.getMfgVectors().size(), b.getMfgVectors().size());
    for (std::size_t i = 0; i < a.getMfgVectors().size(); ++i) {
        SCOPED_TRACE(i);
        const auto& va = a.getMfgVectors()[i].vectors;
        const auto& vb = b.getMfgVectors()[i].vectors;
        ASSERT_EQ(va.size(), vb.size());
        for (std::size_t k = 0; k < va.size(); ++k)
            expectSameVector(va[k], vb[k]);
    }
}

Dir toolDir(const EdgeMfgShape& s, int chainIndex, int vectorIndex)
{
    return A::toolDir(s, {chainIndex, vectorIndex});
}

// Checks the full message. An exception of another type passes through and is reported by the test
// framework.
template <typename Fn>
void expectRuntimeError(Fn fn, const std::string& message)
{
    try {
        fn();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

// --- measures ---

TEST(EdgeMfgShape, MeasuresAlongChainsWithAReversedEdge)
{
    const EdgeMfgShape s = openPath(false);
    EXPECT_DOUBLE_EQ(s.totalLength(), 30.0);
    EXPECT_EQ(s.getStart(), (PathPoint{0, 0.0}));
    EXPECT_EQ(s.getEnd(), (PathPoint{2, 10.0}));
    EXPECT_DOUBLE_EQ(A::pathValue(s, s.getStart()), 0.0);
    EXPECT_DOUBLE_EQ(A::pathValue(s, s.getEnd()), 3.0);

    // The reversed edge starts at its curve's last parameter.
    EXPECT_EQ(A::travelStartPoint(s, 1), (PathPoint{1, 10.0}));
    EXPECT_EQ(A::travelEndPoint(s, 1), (PathPoint{1, 0.0}));
    // Worked example: chain 1 is reversed, so parameter 2.5 means 7.5 of its 10 are travelled.
    // That is path value 1.75, 10 + 7.5 = 17.5 from the start and 30 - 17.5 = 12.5 from the end.
    const struct
    {
        PathPoint p;
        double value, fromStart, fromEnd;
    } cases[] = {{{0, 2.5}, 0.25, 2.5, 27.5}, {{1, 10.0}, 1.0, 10.0, 20.0}, {{1, 2.5}, 1.75, 17.5, 12.5},
                 {{1, 0.0}, 2.0, 20.0, 10.0}, {{2, 10.0}, 3.0, 30.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_NEAR(A::pathValue(s, c.p), c.value, 1e-12);
        EXPECT_NEAR(A::pathLengthValue(s, c.p), c.value, 1e-9);
        EXPECT_NEAR(s.distanceFromStart(c.p), c.fromStart, 1e-9);
        EXPECT_NEAR(s.distanceFromEnd(c.p), c.fromEnd, 1e-9);
        // The round trip is compared by path value because a junction has two names: distance 10
        // gives {0, 10}, while the table row has {1, 10}. Both have the value 1.
        EXPECT_NEAR(A::pathValue(s, A::pointFromStart(s, c.fromStart)), c.value, 1e-9);
        const PathPoint fromEnd = A::pointFromEnd(s, c.fromEnd);
        EXPECT_NEAR(A::pathValue(s, fromEnd), c.value, 1e-9);
    }
}

TEST(EdgeMfgShape, PointsFromDistancesKeepTheMarginAndFailBeyondTheChains)
{
    const EdgeMfgShape s = openPath(false);
    // Exactly at a junction the earlier chain holds the point; 2e-6 further the next one.
    EXPECT_EQ(A::pointFromStart(s, 10.0), (PathPoint{0, 10.0}));
    // The second side is reversed, so going 2e-6 past the corner lowers the parameter from 10 to
    // 10 - 2e-6.
    const PathPoint next = A::pointFromStart(s, 10.0 + 2e-6);
    EXPECT_EQ(next.edgeIndex, 1);
    EXPECT_NEAR(next.param, 10.0 - 2e-6, 1e-9);
    // Counted from the end, the later chain is met first, so it is chain 2 that keeps the point
    // exactly at the junction.
    EXPECT_EQ(A::pointFromEnd(s, 10.0).edgeIndex, 2);
    EXPECT_EQ(A::pointFromEnd(s, 10.0 + 2e-6).edgeIndex, 1);

    // The chains are 30 long, so a distance of 31 has no point.
    expectRuntimeError([&] { A::pointFromStart(s, 31.0); }, "Failed to find point from start");
    expectRuntimeError([&] { A::pointFromEnd(s, 31.0); }, "Failed to find point from end");
    // Without chains there is no point even at distance 0. The end of a path is found by going
    // back from its last chain, hence the message.
    const EdgeMfgShape empty;
    expectRuntimeError([&] { A::pointFromStart(empty, 0.0); }, "Failed to find point from start");
    expectRuntimeError([&] { empty.getEnd(); }, "Failed to find point from end");
    EXPECT_THROW(s.getPos({3, 0.0}), std::out_of_range);
}

TEST(EdgeMfgShape, EdgesNeitherForwardNorReversedRunFromTheirFirstParameter)
{
    // Only a reversed edge runs backwards; internal and external edges (from
    // faces with imprinted edges) run like forward ones.
    for (const TopAbs_Orientation orientation : {TopAbs_INTERNAL, TopAbs_EXTERNAL}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        // Oriented returns a differently oriented copy of the same edge, so the params still run
        // from 0 at P0 to 10 at P1.
        const EdgeMfgShape s(chain(TopoDS::Edge(line(P0, P1).Oriented(orientation)), {up(0), up(10)}), 0);
        EXPECT_EQ(s.getStart(), (PathPoint{0, 0.0}));
        EXPECT_EQ(s.getEnd(), (PathPoint{0, 10.0}));
        const PathPoint quarter = A::pointFromStart(s, 2.5);
        EXPECT_NEAR(quarter.param, 2.5, 1e-9);
        EXPECT_NEAR(A::pathValue(s, quarter), 0.25, 1e-12);
        EXPECT_NEAR(A::pointFromEnd(s, 2.5).param, 7.5, 1e-9);
        // The path is then used from its start: the used vectors run over the whole edge.
        const auto used = s.getUsedMfgVectors();
        // One chain with both of its vectors: nothing is cut off when the path is not trimmed.
        ASSERT_EQ(used.size(), 1u);
        EXPECT_EQ(used[0].vectors.size(), 2u);
    }
}

TEST(EdgeMfgShape, ClosedPathMeasuresFromItsSeam)
{
    EdgeMfgShape s = closedSquare(false);
    s.setStartDis(15.0); // middle of the reversed side
    // Distance 15 is 5 into the second side. That side is reversed, so the parameter is 10 - 5,
    // again 5.
    EXPECT_EQ(s.getStart(), (PathPoint{1, 5.0}));
    EXPECT_EQ(s.getEnd(), s.getStart());
    EXPECT_NEAR(A::wrappedValue(s, {1, 5.0}), 0.0, 1e-12);
    // The plain values are 0.5 for the point and 1.5 for the seam. The difference of -1 wraps by
    // the four chains to 3.
    EXPECT_NEAR(A::wrappedValue(s, {0, 5.0}), 3.0, 1e-12);
    EXPECT_NEAR(A::wrappedValue(s, {2, 5.0}), 1.0, 1e-12);

    // A seam on a junction: the start is the next chain's travel start, the
    // end the previous chain's travel end.
    s.setStartDis(20.0);
    EXPECT_EQ(s.getStart(), (PathPoint{2, 0.0}));
    EXPECT_EQ(s.getEnd(), (PathPoint{1, 0.0}));
    // The reference says chain 0, yet the end lies on chain 1: for the two reserved indices the
    // chain index plays no part.
    EXPECT_EQ(s.pathPntFromRef({0, END}), s.getEnd());
    EXPECT_EQ(s.pathPntFromRef({0, START}), s.getStart());
}

TEST(EdgeMfgShape, CircleEdgeMeasures)
{
    EdgeMfgShape s(chain(circle(10.0), {up(0.0), up(pi)}), 0);
    EXPECT_NEAR(s.totalLength(), 20 * pi, 1e-6);
    // A quarter of the turn is 0.25 of the one edge, and 5 pi of the circumference of 20 pi.
    EXPECT_NEAR(A::pathValue(s, {0, pi / 2}), 0.25, 1e-12);
    EXPECT_NEAR(s.distanceFromStart({0, pi / 2}), 5 * pi, 1e-6);
    ASSERT_TRUE(s.setClosed(true));
    s.setStartDis(15 * pi); // three quarters round
    EXPECT_NEAR(s.getStart().param, 1.5 * pi, 1e-9);
    // From the seam at 1.5 pi it is another quarter turn to parameter 0, which is the same point
    // as 2 pi.
    EXPECT_NEAR(A::wrappedValue(s, {0, 0.0}), 0.25, 1e-9);
}

// --- trimming ---

TEST(EdgeMfgShape, TrimDistancesOfAnOpenPathAreClampedAndNaNIgnored)
{
    EdgeMfgShape s = openPath();
    // Cutting 10 off the end leaves 20 for the start, which is where 25 is clamped to below.
    s.setEndDis(10.0);
    const struct
    {
        double in, stored;
    } cases[] = {{25.0, 20.0}, {-5.0, 0.0}, {7.5, 7.5}, {std::numeric_limits<double>::quiet_NaN(), 7.5},
                 {std::numeric_limits<double>::infinity(), 7.5}};
    // The rows share one path and depend on their order: the NaN and infinity rows expect the 7.5
    // that the row before them stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        s.setStartDis(c.in);
        EXPECT_DOUBLE_EQ(s.getStartDis(), c.stored);
    }
    s.setEndDis(40.0);
    // The start trim of 7.5 leaves 30 - 7.5 = 22.5 for the end.
    EXPECT_DOUBLE_EQ(s.getEndDis(), 22.5);
    s.setEndDis(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(s.getEndDis(), 22.5);
}

TEST(EdgeMfgShape, TrimDistancesOfAClosedPathWrapAround)
{
    EdgeMfgShape s = closedSquare();
    // The perimeter is 40, so 100 becomes 20 and -10 becomes 30. A value within the margin below
    // 40 counts as the seam itself and becomes 0. NaN keeps the 12 from the row before.
    const struct
    {
        double in, stored;
    } cases[] = {{100.0, 20.0}, {-10.0, 30.0}, {39.9999995, 0.0}, {40.0, 0.0}, {12.0, 12.0},
                 {std::numeric_limits<double>::quiet_NaN(), 12.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        s.setStartDis(c.in);
        EXPECT_NEAR(s.getStartDis(), c.stored, 1e-9);
        EXPECT_EQ(s.getEndDis(), 0.0);
    }
    // A closed path has no end of its own to trim, so the value is dropped.
    s.setEndDis(5.0);
    EXPECT_EQ(s.getEndDis(), 0.0);
}

TEST(EdgeMfgShape, TrimmingTakesTheBoundaryTiltsFromTheVectorThere)
{
    EdgeMfgShape s(std::vector<MfgVectors>{chain(line(P0, P1), {up(0.0, 0.0), up(10.0, 0.4, 0.2)})}, 0);
    s.setStartDis(5.0);
    // Distance 5 is halfway between tilt 0 and 0.4 and between twist 0 and 0.2, which gives 0.2
    // and 0.1.
    EXPECT_NEAR(s.getStartTilts().tilt, 0.2, 1e-9);
    EXPECT_NEAR(s.getStartTilts().twist, 0.1, 1e-9);
    s.setEndDis(0.0);
    EXPECT_NEAR(s.getEndTilts().tilt, 0.4, 1e-12);

    // The start carries the boundary tilts, a point 0.002 further does not.
    A::tiltStart(s, 0.3);
    // The tilt of 0.3 is added to the 0.2 taken over when trimming. It belongs to the boundary, so
    // the next line finds the plain blend of the stored vectors close by.
    EXPECT_NEAR(s.getMfgVector(s.getStart()).tiltAngle, 0.5, 1e-9);
    EXPECT_NEAR(s.getMfgVector({0, 5.002}).tiltAngle, 0.4 * 0.5002, 1e-9);
}

TEST(EdgeMfgShape, SetStartAndSetEndRefuseACrossedRange)
{
    EdgeMfgShape s = openPath();
    ASSERT_TRUE(s.setEnd({1, 5.0})); // 15 from the start
    EXPECT_DOUBLE_EQ(s.getEndDis(), 15.0);
    // The point is 21 from the start and the end is at 15, so the range would be crossed. The old
    // trim stays.
    EXPECT_FALSE(s.setStart({2, 1.0}));
    EXPECT_DOUBLE_EQ(s.getStartDis(), 0.0);
    ASSERT_TRUE(s.setStart({0, 4.0}));
    EXPECT_FALSE(s.setEnd({0, 3.0}));
    // Start and end may coincide. The start is at 4, so the end distance becomes 30 - 4 = 26.
    EXPECT_TRUE(s.setEnd(s.getStart()));
    EXPECT_NEAR(s.getEndDis(), 26.0, 1e-9);

    EdgeMfgShape closed = closedSquare();
    EXPECT_TRUE(closed.setEnd({3, 5.0})); // moves the seam
    // Three sides and half of the fourth: 35. On a closed path the end is the seam, so setting it
    // moves the start distance.
    EXPECT_NEAR(closed.getStartDis(), 35.0, 1e-9);
}

// --- closing and appending ---

TEST(EdgeMfgShape, SetClosedRefusesAnythingButALoop)
{
    EdgeMfgShape empty;
    EXPECT_FALSE(empty.setClosed(true));
    EXPECT_FALSE(empty.isClosed());

    auto chains = squareChains(true);
    // The last side misses P0 by 2e-6, which is too much for the ends to count as one point. The
    // refusal must leave the end trim and all vectors as they were.
    chains.back() = chain(line(P3, gp_Pnt(2e-6, 0, 0)), {up(0), up(10)});
    EdgeMfgShape gap(chains, 0);
    gap.setEndDis(3.0);
    const EdgeMfgShape before = gap;
    EXPECT_FALSE(gap.setClosed(true));
    EXPECT_FALSE(gap.isClosed());
    EXPECT_DOUBLE_EQ(gap.getEndDis(), 3.0);
    expectSameVectors(gap, before);

    EdgeMfgShape loop(squareChains(true), 0);
    // Closing drops the end trim but keeps the start trim, which from then on is the position of
    // the seam.
    loop.setEndDis(3.0);
    loop.setStartDis(2.0);
    EXPECT_TRUE(loop.setClosed(true));
    EXPECT_TRUE(loop.isClosed());
    EXPECT_EQ(loop.getEndDis(), 0.0);
    EXPECT_EQ(loop.getStartDis(), 2.0);
    const EdgeMfgShape closedOnce = loop;
    // Closing a closed path succeeds without doing anything: the joint vectors keep exactly the
    // same numbers.
    EXPECT_TRUE(loop.setClosed(true));
    expectSameVectors(loop, closedOnce);
    EXPECT_TRUE(loop.setClosed(false));
    EXPECT_FALSE(loop.isClosed());
}

TEST(EdgeMfgShape, AddMfgVectorsAppendsAdjacentEdgesAndClosesALoop)
{
    EdgeMfgShape circlePath;
    // The circle's ends already meet, but appending does not close a path with its first chain.
    // Such a path is closed through setClosed.
    circlePath.addMfgVectors(chain(circle(5.0), {up(1.0)}));
    EXPECT_FALSE(circlePath.isClosed()); // a first chain never closes the path

    auto chains = squareChains(true);
    EdgeMfgShape s;
    s.addMfgVectors(chains[0]);
    s.addMfgVectors(chains[1]); // reversed: its curve's last point meets P1
    s.addMfgVectors(chains[2]);

    const EdgeMfgShape before = s;
    // The path ends at P3. This edge touches P3 with its travel end and not with its start, so it
    // does not continue the path.
    expectRuntimeError([&] { s.addMfgVectors(chain(line(P1, P3), {up(0)})); }, "edge is not adjacent to last edge");
    EXPECT_EQ(s.getMfgVectors().size(), 3u);
    EXPECT_FALSE(s.isClosed());
    expectSameVectors(s, before);

    // The fourth side ends at P0, where the path began, and so closes it without a call to
    // setClosed.
    s.addMfgVectors(chains[3]);
    EXPECT_TRUE(s.isClosed());
    EXPECT_EQ(s.getMfgVectors().size(), 4u);
    expectRuntimeError([&] { s.addMfgVectors(chains[0]); }, "cannot add edge to a closed path");
    EXPECT_EQ(s.getMfgVectors().size(), 4u);
}

TEST(EdgeMfgShape, JointsOfConstructedAndAppendedPathsShareOneDirection)
{
    // Side vectors leaning differently meet at the corner P1.
    const std::vector<MfgVectors> chains{chain(line(P0, P1), {up(0), up(10, 0.5)}),
                                         chain(line(P1, P2), {up(0, -0.3), up(10)})};
    // The two vectors at P1 lean by 0.5 and -0.3 about the axes of their own sides. The
    // constructor has to bring them to one direction, and appending the second chain later must
    // give the same one.
    const EdgeMfgShape built(chains, 0);
    expectDir(toolDir(built, 0, 1), toolDir(built, 1, 0));
    EdgeMfgShape appended(chains[0], 0);
    appended.addMfgVectors(chains[1]);
    expectDir(toolDir(appended, 0, 1), toolDir(built, 0, 1));
    expectDir(toolDir(appended, 1, 0), toolDir(built, 1, 0));
}

TEST(EdgeMfgShape, ContainsLooksForTheNearestChainWithinTheTrimmedRange)
{
    EdgeMfgShape s = openPath();
    // A copy of the edge handle, which still refers to the same geometry after the path is
    // trimmed.
    const TopoDS_Edge side1 = s.getMfgVectors()[1].getEdge();
    EXPECT_TRUE(s.contains(side1, 3.0));
    // These are new edges, so they are matched by position: a point 0.002 beside the path is too
    // far off, one 0.0005 beside it still counts.
    EXPECT_FALSE(s.contains(line(gp_Pnt(0, -0.002, 0), gp_Pnt(10, -0.002, 0)), 5.0));
    EXPECT_TRUE(s.contains(line(gp_Pnt(0, -0.0005, 0), gp_Pnt(10, -0.0005, 0)), 5.0));
    s.setStartDis(15.0);
    // On the reversed side, parameter 8 is 10 + 2 = 12 along the path, before the trimmed start at
    // 15. Parameter 2 is at 18 and so inside.
    EXPECT_FALSE(s.contains(side1, 8.0)); // 12 from the start
    EXPECT_TRUE(s.contains(side1, 2.0));

    EdgeMfgShape closed = closedSquare();
    closed.setStartDis(15.0);
    // The same point as refused above. On a closed path the start distance moves the seam and cuts
    // nothing off.
    EXPECT_TRUE(closed.contains(side1, 8.0));

    ASSERT_TRUE(s.getMfgVectorsIndex(TopoDS::Edge(side1.Reversed())).has_value());
    // The orientation of the edge does not matter when looking for its chain.
    EXPECT_EQ(*s.getMfgVectorsIndex(TopoDS::Edge(side1.Reversed())), 1);
    EXPECT_FALSE(s.getMfgVectorsIndex(line(P0, P2)).has_value());
}

TEST(EdgeMfgShape, EdgeBoundaryVectorsFollowTheDirectionOfTravel)
{
    EdgeMfgShape s = openPath();
    EXPECT_EQ(A::edgeStartEV(s, 0), 0);
    EXPECT_EQ(A::edgeEndEV(s, 0), 2);
    // Ascending params on the reversed edge: the travel start is the last one.
    EXPECT_EQ(A::edgeStartEV(s, 1), 2);
    EXPECT_EQ(A::edgeEndEV(s, 1), 0);
    // The vector at 3 lies at neither end of the edge, which is reported as -1 in both directions.
    EdgeMfgShape inner(std::vector<MfgVectors>{chain(line(P0, P1), {up(3)})}, 0);
    EXPECT_EQ(A::edgeStartEV(inner, 0), -1);
    EXPECT_EQ(A::edgeEndEV(inner, 0), -1);
}

// --- vector lookup ---

TEST(EdgeMfgShape, LookupFindsExactAndInterpolatedVectors)
{
    // MfgVector takes twist before tilt, so the vector at 8 has twist 0.2 and tilt 0.4.
    const EdgeMfgShape s(std::vector<MfgVectors>{chain(line(P0, P1), {MfgVector(2, Dir(0, 0, 1), 0, 0),
                                                                      MfgVector(8, Dir(0, 1, 0), 0.2, 0.4)}),
                                                 chain(line(P1, P2), {MfgVector(5, Dir(0, 0, 1), 0, 0.3)})},
                         0);
    // Exact match: the stored vector with the point's param.
    const MfgVector exact = s.getMfgVector({0, 8.0 + 1e-7});
    EXPECT_DOUBLE_EQ(exact.tiltAngle, 0.4);
    // The result carries the requested parameter, not the stored 8, though everything else comes
    // from the stored vector.
    EXPECT_DOUBLE_EQ(exact.param, 8.0 + 1e-7);
    expectDir(exact.originDir, Dir(0, 1, 0));

    // Inside one chain: blended by arc length.
    const MfgVector mid = s.getMfgVector({0, 5.0});
    expectDir(mid.originDir, Dir(0, 1, 1));
    EXPECT_NEAR(mid.tiltAngle, 0.2, 1e-12);
    EXPECT_NEAR(mid.twistAngle, 0.1, 1e-12);

    // Across chains: the tool directions blended, set on the point's own edge.
    // The ends: (0, 1, 0) tilted by 0.4 about -z, then twisted by 0.2 about
    // the tangent +x; and (0, 0, 1) tilted by 0.3 about -x. Their great-circle
    // blend at 3/7 was worked out by hand from the spherical formula.
    expectDir(toolDir(s, 0, 1), Dir(std::sin(0.4), std::cos(0.4) * std::cos(0.2), std::cos(0.4) * std::sin(0.2)));
    expectDir(toolDir(s, 1, 0), Dir(0, std::sin(0.3), std::cos(0.3)));
    // The weight is (11 - 8) / (15 - 8) = 3/7. Angles cannot be blended here, because each side
    // measures them about its own tangent, so the result is compared as a tool direction.
    const MfgVector across = s.getMfgVector({1, 1.0}); // arc 11, between 8 and 15
    expectDir(across.getDir(s.getMfgVectors()[1].getEdge()),
              Dir(0.257891487356138, 0.749086985488791, 0.610213625643147));

    // Before the first vector of an open path (away from its start): the
    // first vector's tool direction, no angles.
    const MfgVector before = s.getMfgVector({0, 1.0});
    expectDir(before.originDir, toolDir(s, 0, 0));
    EXPECT_EQ(before.tiltAngle, 0.0);
    EXPECT_EQ(before.twistAngle, 0.0);
}

TEST(EdgeMfgShape, LookupAtAJunctionKeepsEachChainsOwnVector)
{
    const EdgeMfgShape s(std::vector<MfgVectors>{chain(line(P0, P1), {up(0), MfgVector(10, Dir(0, 1, 1), 0, 0)}),
                                                 chain(line(P1, P2), {up(0), up(10)})},
                         0);
    // The pair at the corner shares one tool direction, but originDir stays what each chain was
    // given. The chain index of the point therefore decides which vector is returned.
    expectDir(s.getMfgVector({0, 10.0}).originDir, Dir(0, 1, 1));
    expectDir(s.getMfgVector({1, 0.0}).originDir, Dir(0, 0, 1));
}

TEST(EdgeMfgShape, LookupAcrossTheClosingSeam)
{
    auto chains = squareChains(false);
    chains[0].vectors = {up(5)};
    chains[3].vectors = {up(5, 0.6)};
    EdgeMfgShape s(chains, 0);
    ASSERT_TRUE(s.setClosed(true));
    // Moves the start to the far side of the loop, so that the closing point at P0 lies inside the
    // path and no boundary tilts affect the lookups near it.
    s.setStartDis(20.0);
    // Arc 1 lies between the last vector (35, taken as -5) and the first (5).
    // The last vector leans 0.6 from +z towards -y (tilted about +x on the
    // side running in -y), the first is +z: blends stay in the y-z plane.
    expectDir(toolDir(s, 3, 0), Dir(0, -std::sin(0.6), std::cos(0.6)));
    // From -5 to 5, arc 1 is 6/10 of the way, so 0.4 of the lean of 0.6 remains: 0.24.
    const MfgVector v = s.getMfgVector({0, 1.0});
    expectDir(v.getDir(s.getMfgVectors()[0].getEdge()), Dir(0, -std::sin(0.24), std::cos(0.24)));
    // Arc 38: after the last vector, the first taken as 45.
    const MfgVector w = s.getMfgVector({3, 8.0});
    expectDir(w.getDir(s.getMfgVectors()[3].getEdge()), Dir(0, -std::sin(0.42), std::cos(0.42)));
}

TEST(EdgeMfgShape, PathWithoutVectorsHasNoVectorToRead)
{
    const EdgeMfgShape s = openPath(false);
    // The try form returns nothing, also for a chain index that does not exist. getMfgVector turns
    // the same case into an error.
    EXPECT_FALSE(s.tryGetMfgVector({1, 3.0}).has_value());
    EXPECT_FALSE(s.tryGetMfgVector({7, 3.0}).has_value());
    expectRuntimeError([&] { s.getMfgVector({0, 1.0}); }, "Cannot get an MfgVector from a path without vectors");
    EXPECT_TRUE(s.getVectorsNearPathPoint({0, 1.0}, 100.0).empty());
}

TEST(EdgeMfgShape, EVsInRangeRunFromTheFirstPointToTheSecond)
{
    const EdgeMfgShape s = openPath();
    const std::vector<EVRef> forward = s.getEVsInRange({0, 4.0}, {1, 4.0}); // reversed chain: 4 lies past 5
    // On the reversed chain the vector at parameter 10 comes first in travel, so index 2 stands
    // before index 1. Its vector at 0 lies past the range.
    const std::vector<EVRef> expected{{0, 1}, {0, 2}, {1, 2}, {1, 1}};
    EXPECT_EQ(forward, expected);
    std::vector<EVRef> backward = s.getEVsInRange({1, 4.0}, {0, 4.0});
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);

    EdgeMfgShape closed = closedSquare();
    closed.setStartDis(25.0);
    // Across the seam of chain indices: the end of chain 3 before the start of chain 0.
    const std::vector<EVRef> seam = closed.getEVsInRange({3, 8.0}, {0, 2.0});
    const std::vector<EVRef> seamExpected{{3, 2}, {0, 0}};
    EXPECT_EQ(seam, seamExpected);
}

TEST(EdgeMfgShape, NearVectorsAndReferencesAtPoints)
{
    EdgeMfgShape closed = closedSquare();
    // Distance 0.5 around the seam at P0 reaches the joint pair there.
    const auto near = closed.getVectorsNearPathPoint({3, 9.8}, 0.5);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0].first, (PathPoint{0, 0.0}));
    EXPECT_EQ(near[1].first, (PathPoint{3, 10.0}));
    // A radius of 0 still finds a vector exactly at the point.
    EXPECT_EQ(closed.getVectorsNearPathPoint({0, 5.0}, 0.0).size(), 1u);

    EdgeMfgShape s = openPath();
    s.setStartDis(4.9);
    // Within tolerance of the start on its chain: the start, though a vector is nearer.
    EXPECT_EQ(s.getEvRefFromPnt({0, 5.0}, 0.5), (EVRef{0, START}));
    EXPECT_EQ(s.getEvRefFromPnt({2, 9.9}, 0.5), (EVRef{2, END}));
    EXPECT_EQ(s.getEvRefFromPnt({1, 5.2}, 0.5), (EVRef{1, 1}));
    // Parameter 7.5 is 2.5 away from both neighbours, well outside the tolerance of 0.5.
    EXPECT_FALSE(s.getEvRefFromPnt({1, 7.5}, 0.5).has_value());

    // Closest in a range: before it, the first; at an equal distance, the later one.
    EXPECT_EQ(s.getClosestMfgVectorInRange({0, 6.0}, {0, 8.0}, {2, 2.0}), (EVRef{0, 2}));
    // Parameter 2.5 is equally far from the vectors at 0 and at 5, and the later one wins.
    EXPECT_EQ(s.getClosestMfgVectorInRange({2, 2.5}, {0, 8.0}, {2, 8.0}), (EVRef{2, 1}));
    // The vector at 10 is nearer to 9 but lies past the range end at 8, so the one at 5 is
    // returned.
    EXPECT_EQ(s.getClosestMfgVectorInRange({2, 9.0}, {0, 8.0}, {2, 8.0}), (EVRef{2, 1}));
}

// --- used vectors and drawing points ---

TEST(EdgeMfgShape, UsedVectorsOfAnOpenPathAreCutToTheTrimmedRange)
{
    EdgeMfgShape s = openPath();
    s.setStartDis(2.0);
    s.setEndDis(7.0); // end on chain 2 at param 3
    const std::vector<MfgVectors> used = s.getUsedMfgVectors();
    ASSERT_EQ(used.size(), 3u);
    std::vector<double> params0, params2;
    for (const auto& v : used[0].vectors)
        params0.push_back(v.param);
    for (const auto& v : used[2].vectors)
        params2.push_back(v.param);
    // The vector at 0 is cut off and one for the trimmed start is put in at 2. The stored vectors
    // at 5 and 10 stay.
    EXPECT_EQ(params0, (std::vector<double>{2.0, 5.0, 10.0}));
    ASSERT_EQ(params2.size(), 2u);
    EXPECT_DOUBLE_EQ(params2[0], 0.0);
    EXPECT_NEAR(params2[1], 3.0, 1e-9);
    EXPECT_EQ(used[1].vectors.size(), 3u);

    // Kept until something changes.
    EXPECT_FALSE(A::usedCacheDirty(s));
    const auto again = s.getUsedMfgVectors();
    EXPECT_EQ(again.size(), used.size());
    // Tilting alters the used vectors, so they must be built again. It moves no vector along the
    // path, so the index of arc lengths remains valid.
    s.tiltWhole(0.1);
    EXPECT_TRUE(A::usedCacheDirty(s));
    EXPECT_NEAR(s.getUsedMfgVectors()[1].vectors[1].tiltAngle, 0.1, 1e-12);
    EXPECT_TRUE(A::hasVectorCache(s)); // tilting keeps the arc-length index
}

TEST(EdgeMfgShape, UsedVectorsOfAClosedPathSplitTheStartChain)
{
    const std::vector<MfgVectors> triangle{chain(line(P0, P1), {up(0), up(10)}),
                                           chain(line(P1, P3), {up(0), up(5), up(std::sqrt(200.0))}),
                                           chain(line(P3, P0), {up(0), up(10)})};
    EdgeMfgShape s(triangle, 0);
    ASSERT_TRUE(s.setClosed(true));
    s.setStartDis(10.0 + 4.0); // inside chain 1, before its middle vector
    // The chain holding the start appears twice: its part after the seam comes first and its part
    // before the seam last. With the two other chains that makes four pieces.
    const std::vector<MfgVectors> used = s.getUsedMfgVectors();
    ASSERT_EQ(used.size(), 4u);
    EXPECT_TRUE(used.front().getEdge().IsSame(triangle[1].getEdge()));
    EXPECT_TRUE(used.back().getEdge().IsSame(triangle[1].getEdge()));
    // The first piece holds the seam vector at 4 and the stored ones at 5 and at the edge's end.
    // The last piece holds the stored vector at 0 and the seam vector at 4.
    ASSERT_EQ(used.front().vectors.size(), 3u);
    EXPECT_NEAR(used.front().vectors.front().param, 4.0, 1e-9);
    ASSERT_EQ(used.back().vectors.size(), 2u);
    EXPECT_NEAR(used.back().vectors.back().param, 4.0, 1e-9);
    EXPECT_EQ(used[1].getEdge().IsSame(triangle[2].getEdge()), true);

    // A seam on a junction: whole chains from the start's chain on, the two
    // seam vectors carrying the start tilts.
    s.setStartDis(10.0);
    A::tiltStart(s, 0.25);
    const std::vector<MfgVectors> whole = s.getUsedMfgVectors();
    // With the seam on a corner no chain has to be split, so there are as many pieces as sides,
    // now beginning with the second side.
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_TRUE(whole.front().getEdge().IsSame(triangle[1].getEdge()));
    EXPECT_TRUE(whole.back().getEdge().IsSame(triangle[0].getEdge()));
    EXPECT_NEAR(whole.front().vectors.front().tiltAngle, 0.25, 1e-12);
    EXPECT_NEAR(whole.back().vectors.back().tiltAngle, 0.25, 1e-12);
    EXPECT_EQ(whole[1].vectors.front().tiltAngle, 0.0);
}

TEST(EdgeMfgShape, ClosedCircleJoinsItsOwnTwoEndVectors)
{
    // Parameters 0 and 2 pi are the same point, so after closing the first and last vector of this
    // single chain are a joint pair.
    EdgeMfgShape s(chain(circle(10.0), {up(0.0), up(pi), up(2 * pi, 0.4)}), 0);
    ASSERT_TRUE(s.setClosed(true));
    expectDir(toolDir(s, 0, 0), toolDir(s, 0, 2)); // averaged when closing
    // Tilting one vector of the pair has to take the other along, even though both are in the same
    // list.
    s.tiltEV({0, 2}, 0.3);
    expectDir(toolDir(s, 0, 0), toolDir(s, 0, 2));
    s.twistWhole(0.2);
    expectDir(toolDir(s, 0, 0), toolDir(s, 0, 2));
    EXPECT_NEAR(s.getMfgVectors()[0].vectors[1].twistAngle, 0.2, 1e-12);
}

TEST(EdgeMfgShape, RenderPointsRunFromStartToEndWithoutRepeats)
{
    auto chains = squareChains(true);
    chains.pop_back();
    // The drawing points between the ends come from the mesh of each edge, so the edges are meshed
    // first.
    for (auto& c : chains)
        vtl::geometry::GenerateMesh(c.getEdge(), 0, 0);
    EdgeMfgShape s(chains, 0);
    s.setStartDis(5.0);
    s.setEndDis(5.0);
    const std::vector<PathPoint> points = s.getPathPointsForRender();
    ASSERT_GE(points.size(), 4u);
    EXPECT_EQ(points.front(), s.getStart());
    EXPECT_EQ(points.back(), s.getEnd());
    double last = -1.0;
    // Path values must not fall, and each inner point lies strictly between start and end. A
    // repeated boundary point would fail the strict comparisons.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double value = A::pathValue(s, points[i]);
        EXPECT_GE(value, last);
        if (i > 0 && i + 1 < points.size()) {
            EXPECT_GT(value, A::pathValue(s, s.getStart()));
            EXPECT_LT(value, A::pathValue(s, s.getEnd()));
        }
        last = value;
    }
    // The start is trimmed to 5, so a range from parameter 1 begins outside the path and is
    // refused.
    EXPECT_THROW(s.getPathPointsForRender({0, 1.0}, {1, 5.0}), std::out_of_range);

    EdgeMfgShape closed(squareChains(true), 0);
    for (const auto& c : closed.getMfgVectors())
        vtl::geometry::GenerateMesh(c.getEdge(), 0, 0);
    ASSERT_TRUE(closed.setClosed(true));
    closed.setStartDis(15.0);
    const auto loop = closed.getPathPointsForRender();
    EXPECT_EQ(loop.front(), closed.getStart());
    EXPECT_EQ(loop.back(), closed.getEnd());
    // The last point is left out because it is the seam again, whose wrapped value falls back to
    // 0.
    for (std::size_t i = 2; i + 1 < loop.size(); ++i)
        EXPECT_GE(A::wrappedValue(closed, loop[i]), A::wrappedValue(closed, loop[i - 1]));
}

// Edge files come from the station: a polygon without parameters is damaged
// input, not an edge without a mesh.
TEST(EdgeMfgShape, RenderPointsRefuseAPolygonWithoutParameters)
{
    const TopoDS_Edge bare = line(P0, P1);
    EdgeMfgShape unmeshed(chain(bare, {up(0), up(10)}), 0);
    // An edge without a mesh is no error: the two ends alone are drawn.
    EXPECT_EQ(unmeshed.getPathPointsForRender(), (std::vector<PathPoint>{{0, 0.0}, {0, 10.0}}));

    const TopoDS_Edge damaged = line(P0, P1);
    // OpenCASCADE arrays carry their own bounds, here 1 to 3.
    TColgp_Array1OfPnt nodes(1, 3);
    nodes(1) = P0;
    nodes(2) = gp_Pnt(5, 0, 0);
    nodes(3) = P1;
    // The polygon is attached to the geometry that the edge shares, which is why a const edge can
    // be changed here. The handle parameter takes over the new object and frees it by reference
    // count.
    BRep_Builder().UpdateEdge(damaged, new Poly_Polygon3D(nodes));
    // The first side of an open path and of the closed square.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        auto chains = closed ? squareChains(true) : std::vector<MfgVectors>{chain(damaged, {up(0), up(10)})};
        // Matters for the square, whose first side is replaced by the damaged edge along the same
        // line. The open path already holds it.
        chains.front().setEdge(damaged);
        EdgeMfgShape s(chains, 0);
        // Asking an open path to be open also reports success, so one line serves both rounds.
        ASSERT_EQ(s.setClosed(closed), true);
        try {
            s.getPathPointsForRender();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "edge polygon without parameters: the edge cannot be drawn");
        }
    }
}

// --- editing ---

TEST(EdgeMfgShape, AddVectorInterpolatesAndInsertVectorRawKeepsTheGivenOne)
{
    EdgeMfgShape s(std::vector<MfgVectors>{chain(line(P0, P1), {up(2, 0.2), up(8, 0.6)}), chain(line(P1, P2))}, 0);
    // Parameter 1 lies before the first vector at 2 and takes over its tilt of 0.2. Parameter 5 is
    // halfway between 2 and 8 and gets 0.4.
    s.addVector({0, 1.0});
    s.addVector({0, 5.0});
    // A reference into the path, so the checks after the next insertions see the changed list.
    const auto& v = s.getMfgVectors()[0].vectors;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].param, 1.0);
    EXPECT_DOUBLE_EQ(v[0].tiltAngle, 0.2);
    EXPECT_EQ(v[2].param, 5.0);
    EXPECT_NEAR(v[2].tiltAngle, 0.4, 1e-12);
    // A chain without vectors takes the path's direction there.
    s.addVector({1, 5.0});
    ASSERT_EQ(s.getMfgVectors()[1].vectors.size(), 1u);

    const MfgVector odd(5.0, Dir(0, 1, 0), 0.3, -0.2);
    // The given angles are stored as they are, without blending or joint handling. A second vector
    // at the same parameter is allowed, which makes five.
    s.insertVectorRaw({0, 5.0}, odd);
    ASSERT_EQ(v.size(), 5u);
    expectSameVector(v[2], odd); // before the stored vector of the same param
    // NaN cannot be placed in a list ordered by parameter, and the next two calls name chains that
    // do not exist.
    EXPECT_THROW(s.insertVectorRaw({0, std::numeric_limits<double>::quiet_NaN()}, odd), std::out_of_range);
    EXPECT_THROW(s.insertVectorRaw({2, 1.0}, odd), std::out_of_range);
    EXPECT_THROW(s.addVector({-1, 1.0}), std::out_of_range);

    EdgeMfgShape bare = openPath(false);
    // With no vector on any chain there is nothing to take a direction from.
    expectRuntimeError([&] { bare.addVector({0, 1.0}); }, "Cannot add a vector without a path direction");
}

TEST(EdgeMfgShape, RemovalWindowsCrossTheSeamAndInsertVectorRawUndoesThem)
{
    auto chains = squareChains(false);
    chains[0].vectors = {up(0.05, 0.1), up(5)};
    chains[2].vectors = {up(5)};
    chains[3].vectors = {up(5), up(9.98, 0.2)};
    EdgeMfgShape s(chains, 0);
    ASSERT_TRUE(s.setClosed(true));
    const EdgeMfgShape original = s;

    // 39.9 with tolerance 0.2 reaches 39.98 and, across the seam, 0.05.
    ASSERT_TRUE(s.removeVector(PathPoint{3, 9.9}, 0.2));
    EXPECT_EQ(s.getMfgVectors()[0].vectors.size(), 1u);
    EXPECT_EQ(s.getMfgVectors()[3].vectors.size(), 1u);
    // Removing vectors changes their positions in the lists, so the arc-length index has to be
    // dropped.
    EXPECT_FALSE(A::hasVectorCache(s));

    // The undo step puts each removed vector back as it was.
    s.insertVectorRaw({0, 0.05}, original.getMfgVectors()[0].vectors[0]);
    s.insertVectorRaw({3, 9.98}, original.getMfgVectors()[3].vectors[1]);
    expectSameVectors(s, original);

    // On an open path the window does not wrap.
    auto openChains = squareChains(false);
    openChains[0].vectors = {up(0.05)};
    openChains[3].vectors = {up(9.98)};
    EdgeMfgShape open(openChains, 0);
    // The same four sides, not closed. The vector at 9.98 goes, while the one at 0.05 is now
    // almost a whole path length away and stays.
    ASSERT_TRUE(open.removeVector(PathPoint{3, 9.9}, 0.2));
    EXPECT_EQ(open.getMfgVectors()[0].vectors.size(), 1u);
}

TEST(EdgeMfgShape, RemovalIsAllOrNothing)
{
    EdgeMfgShape s = openPath();
    const EdgeMfgShape original = s;
    // Nothing lies within 0.5 of parameter 7, so the vector at 5, which could be removed, has to
    // stay as well.
    EXPECT_FALSE(s.removeVectors(std::vector<PathPoint>{{0, 5.0}, {0, 7.0}}, 0.5));
    EXPECT_FALSE(s.removeVectors(std::vector<PathPoint>{}, 0.5));
    EXPECT_FALSE(s.removeVector(PathPoint{0, 5.0}, -1.0));
    EXPECT_FALSE(s.removeVector(PathPoint{0, 5.0}, std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(s.removeVector(PathPoint{5, 5.0}, 0.5));
    // The path's boundaries are not stored vectors, so they cannot be removed. Index 3 is refused
    // too, since the chain holds indices 0 to 2.
    EXPECT_FALSE(s.removeVector(EVRef{0, START}, 0.5));
    EXPECT_FALSE(s.removeVector(EVRef{0, END}, 0.5));
    EXPECT_FALSE(s.removeVector(EVRef{0, 3}, 0.5));
    // Tolerance 0 asks for the exact parameter, and 1e-9 beside it is already a miss.
    EXPECT_FALSE(s.removeVector(PathPoint{0, 5.0 + 1e-9}, 0.0));
    expectSameVectors(s, original);

    // Tolerance 0 takes exactly the vector at the point; the edge end vector
    // of a chain takes the edge start vector of the next chain with it.
    EXPECT_TRUE(s.removeVector(PathPoint{0, 5.0}, 0.0));
    // With the middle vector gone, index 1 is the one at the corner P1. Its partner is the last
    // vector of the reversed chain, the one at parameter 10, so 0 and 5 are left there.
    EXPECT_TRUE(s.removeVector(EVRef{0, 1}, 1e-6));
    EXPECT_EQ(s.getMfgVectors()[0].vectors.size(), 1u);
    EXPECT_EQ(s.getMfgVectors()[1].vectors.size(), 2u);
    EXPECT_EQ(s.getMfgVectors()[1].vectors.back().param, 5.0);

    // Travelling from parameter 6 on the reversed side passes 5 and 0, then 0 and 5 on the third
    // side. The vector at 10 is beyond the range.
    EXPECT_TRUE(s.removeVectorsInRange({1, 6.0}, {2, 6.0}));
    EXPECT_EQ(s.getMfgVectors()[1].vectors.size(), 0u);
    EXPECT_EQ(s.getMfgVectors()[2].vectors.size(), 1u);
    // Nothing is left in the range, so a second call reports that it changed nothing.
    EXPECT_FALSE(s.removeVectorsInRange({1, 6.0}, {2, 6.0}));
}

TEST(EdgeMfgShape, InsertOrReplaceAtBoundary)
{
    // A parameter within 5e-7 of the stored 5 replaces that vector, a smaller one goes to the
    // front and a larger one to the back.
    const struct
    {
        double param;
        std::vector<double> after;
    } cases[] = {{5.0 + 5e-7, {5.0 + 5e-7}}, {3.0, {3.0, 5.0}}, {7.0, {5.0, 7.0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        std::vector<MfgVector> list{up(5.0)};
        A::insertOrReplaceAtBoundary(list, up(c.param));
        std::vector<double> params;
        for (const auto& v : list)
            params.push_back(v.param);
        EXPECT_EQ(params, c.after);
    }
    std::vector<MfgVector> list{up(1.0), up(9.0)};
    // 5 lies between 1 and 9 and matches neither, which cannot happen for a boundary. The list
    // keeps its two entries.
    expectRuntimeError([&] { A::insertOrReplaceAtBoundary(list, up(5.0)); },
                       "insertOrReplaceAtBoundary: unexpected middle insertion");
    EXPECT_EQ(list.size(), 2u);
    std::vector<MfgVector> empty;
    A::insertOrReplaceAtBoundary(empty, up(4.0));
    EXPECT_EQ(empty.size(), 1u);
}

// --- tilt and twist ---

TEST(EdgeMfgShape, TiltWholeSkipsJointVectors)
{
    EdgeMfgShape open(std::vector<MfgVectors>{chain(line(P0, P1), {up(0), up(5), up(10)}),
                                              chain(line(P1, P2), {up(0), up(5), up(10)})},
                      0);
    open.tiltWhole(0.2);
    const auto& c0 = open.getMfgVectors()[0].vectors;
    const auto& c1 = open.getMfgVectors()[1].vectors;
    // Index 2 of the first chain and index 0 of the second are left out here, because they form
    // the joint at P1.
    EXPECT_NEAR(c0[0].tiltAngle, 0.2, 1e-12);
    EXPECT_NEAR(c0[1].tiltAngle, 0.2, 1e-12);
    EXPECT_NEAR(c1[2].tiltAngle, 0.2, 1e-12);
    // An untilted path with the same corner supplies the direction that the joint must have kept.
    const Dir jointBefore = toolDir(EdgeMfgShape(std::vector<MfgVectors>{chain(line(P0, P1), {up(0), up(10)}),
                                                                        chain(line(P1, P2), {up(0), up(10)})},
                                                 0),
                                    0, 1);
    expectDir(toolDir(open, 0, 2), jointBefore);
    expectDir(toolDir(open, 1, 0), jointBefore);
    EXPECT_DOUBLE_EQ(open.getStartTilts().tilt, 0.2);
    EXPECT_DOUBLE_EQ(open.getEndTilts().tilt, 0.2);

    // A single open chain has no joint, so its two end vectors are tilted like any other.
    EdgeMfgShape single(chain(line(P0, P1), {up(0), up(10)}), 0);
    single.tiltWhole(0.3);
    EXPECT_NEAR(single.getMfgVectors()[0].vectors[0].tiltAngle, 0.3, 1e-12);
    EXPECT_NEAR(single.getMfgVectors()[0].vectors[1].tiltAngle, 0.3, 1e-12);

    EdgeMfgShape closed = closedSquare();
    closed.tiltWhole(0.2);
    closed.twistWhole(0.1);
    EXPECT_DOUBLE_EQ(closed.getStartTilts().tilt, 0.2);
    EXPECT_DOUBLE_EQ(closed.getStartTilts().twist, 0.1);
    // A closed path keeps its boundary tilts at the start, where the seam is, and leaves those of
    // the end at zero.
    EXPECT_EQ(closed.getEndTilts(), EdgeMfgShape::BoundaryTilts{});
    EXPECT_NEAR(closed.getMfgVectors()[1].vectors[1].tiltAngle, 0.2, 1e-12);
    expectDir(toolDir(closed, 3, 2), toolDir(closed, 0, 0)); // the seam joint
}

TEST(EdgeMfgShape, TwistWholeSetsCornerJointsToTheMeetingLine)
{
    EdgeMfgShape s(std::vector<MfgVectors>{chain(line(P0, P1), {up(0), up(10)}),
                                           chain(line(P1, P2), {up(0), up(10)}),
                                           chain(line(P2, gp_Pnt(10, 20, 0)), {up(0), up(10)})},
                   0);
    s.twistWhole(0.3);
    // At the corner both joint vectors lie in both twisted band planes.
    expectDir(toolDir(s, 0, 1), toolDir(s, 1, 0));
    const Dir joint = toolDir(s, 0, 1);
    // The first factor pair gives the normal of the plane spanned by the side's tangent and its
    // vector twisted by 0.3. A zero product means that the joint lies in that plane; with the next
    // line it lies in both and so on the line where they meet.
    EXPECT_NEAR(joint.dot(Dir(1, 0, 0).cross(Dir(0, -std::sin(0.3), std::cos(0.3)))), 0.0, 1e-9);
    EXPECT_NEAR(joint.dot(Dir(0, 1, 0).cross(Dir(std::sin(0.3), 0, std::cos(0.3)))), 0.0, 1e-9);
    // A straight joint keeps the two twisted directions.
    EXPECT_NEAR(s.getMfgVectors()[1].vectors[1].twistAngle, 0.3, 1e-12);
    EXPECT_NEAR(s.getMfgVectors()[2].vectors[0].twistAngle, 0.3, 1e-12);
    EXPECT_DOUBLE_EQ(s.getStartTilts().twist, 0.3);
    EXPECT_DOUBLE_EQ(s.getEndTilts().twist, 0.3);
}

TEST(EdgeMfgShape, TiltEVMovesTheJointPartnerAlong)
{
    EdgeMfgShape s(std::vector<MfgVectors>{chain(line(P0, P1), {up(0), up(10)}),
                                           chain(line(P1, P2), {up(0), up(10)})},
                   0);
    const EdgeMfgShape before = s;
    // This changes the boundary tilt alone; the vector stored at the same place stays as it is.
    s.tiltEV({0, START}, 0.5);
    EXPECT_DOUBLE_EQ(s.getStartTilts().tilt, 0.5);
    expectSameVectors(s, before);

    s.tiltEV({0, 1}, 0.4);
    expectDir(toolDir(s, 1, 0), toolDir(s, 0, 1));
    // The first vector of an open path has no partner, so the twist stays with it and leaves the
    // corner and the last vector untouched.
    s.twistEV({0, 0}, 0.4);
    EXPECT_NEAR(s.getMfgVectors()[0].vectors[0].twistAngle, 0.4, 1e-12);
    expectDir(toolDir(s, 0, 1), toolDir(s, 1, 0));
    expectSameVector(s.getMfgVectors()[1].vectors[1], before.getMfgVectors()[1].vectors[1]);
    EXPECT_THROW(s.tiltEV({0, 5}, 0.1), std::out_of_range);
    EXPECT_THROW(s.twistEV({4, 0}, 0.1), std::out_of_range);
}

TEST(EdgeMfgShape, RangeTiltLeavesJointsAndRangeTwistMovesThemTogether)
{
    EdgeMfgShape s = openPath();
    const EdgeMfgShape before = s;
    // The range from 8 to 12 along the path contains the two vectors at P1 and no others.
    s.tiltEVInRange({0, 8.0}, {1, 8.0}, 0.3); // holds only the joint pair
    expectSameVectors(s, before);
    s.tiltEVInRange({0, 4.0}, {0, 6.0}, 0.3);
    EXPECT_NEAR(s.getMfgVectors()[0].vectors[1].tiltAngle, 0.3, 1e-12);

    EdgeMfgShape t = openPath();
    t.twistEVInRange({0, 0.0}, {1, 8.0}, 0.2);
    EXPECT_NEAR(t.getMfgVectors()[0].vectors[0].twistAngle, 0.2, 1e-12); // path start alone
    EXPECT_NEAR(t.getMfgVectors()[0].vectors[1].twistAngle, 0.2, 1e-12);
    // The second side is reversed, so the partner at the corner is its last vector, index 2, and
    // not index 0.
    expectDir(toolDir(t, 0, 2), toolDir(t, 1, 2));
    // The meeting line of the two planes has two opposite directions. The joint must take the one
    // on the side where the vectors already pointed.
    EXPECT_GT(toolDir(t, 0, 2).dot(Dir(0, 0, 1)), 0.9);

    // Run backwards over the same range the result is the same.
    EdgeMfgShape u = openPath();
    u.twistEVInRange({1, 8.0}, {0, 0.0}, 0.2);
    expectSameVectors(u, t);
}

TEST(EdgeMfgShape, RangeTwistTwistsAnEndVectorWhoseNextChainHasNoStartVector)
{
    EdgeMfgShape s(std::vector<MfgVectors>{chain(line(P0, P1), {up(0), up(10)}),
                                           chain(line(P1, P2), {up(5), up(10)})},
                   0);
    // The second chain has no vector at its start, so the one at the end of the first chain has no
    // partner and is twisted like an inner vector. The vector at 0 lies before the range.
    s.twistEVInRange({0, 5.0}, {1, 10.0}, 0.2);
    EXPECT_NEAR(s.getMfgVectors()[0].vectors[1].twistAngle, 0.2, 1e-12);
    EXPECT_NEAR(s.getMfgVectors()[1].vectors[0].twistAngle, 0.2, 1e-12);
    EXPECT_NEAR(s.getMfgVectors()[1].vectors[1].twistAngle, 0.2, 1e-12);
    EXPECT_EQ(s.getMfgVectors()[0].vectors[0].twistAngle, 0.0);
}

TEST(EdgeMfgShape, RangeTwistAcrossTheChainSeamTwistsEachJointVectorOnce)
{
    EdgeMfgShape forward = closedSquare();
    forward.setStartDis(15.0); // the seam of the chain list (P0) lies inside the path
    EdgeMfgShape backward = forward;
    // The range crosses P0, where the last chain meets the first. Going either way, the pair must
    // be handled as one joint, or a vector could be twisted by 0.6.
    forward.twistEVInRange({3, 8.0}, {0, 2.0}, 0.3);
    backward.twistEVInRange({0, 2.0}, {3, 8.0}, 0.3);

    // Expected: both joint vectors twisted once, then set to their meeting line.
    const EdgeMfgShape original = closedSquare();
    MfgVector l = original.getMfgVectors()[3].vectors[2];
    MfgVector r = original.getMfgVectors()[0].vectors[0];
    const TopoDS_Edge& le = original.getMfgVectors()[3].getEdge();
    const TopoDS_Edge& re = original.getMfgVectors()[0].getEdge();
    l.twist(0.3);
    r.twist(0.3);
    // Tangent times tool direction is the normal of each twisted plane, and the cross product of
    // the two normals runs along the line where the planes meet.
    auto f = l.getEdgeTangent(le).cross(l.getDir(le)).cross(r.getEdgeTangent(re).cross(r.getDir(re)));
    // The cross product may point either way along that line, so it is turned to the side of the
    // twisted vector.
    if (f.dot(l.getDir(le)) < 0)
        f = -f;
    const Dir expected(f);
    for (const EdgeMfgShape* s : {&forward, &backward}) {
        expectDir(toolDir(*s, 3, 2), expected);
        expectDir(toolDir(*s, 0, 0), expected);
        // The vector at 5 lies before the range that begins at 8 and must keep its exact values.
        expectSameVector(s->getMfgVectors()[3].vectors[1], original.getMfgVectors()[3].vectors[1]);
    }
}

TEST(EdgeMfgShape, ResetTiltsZerosAnglesAndReaveragesJoints)
{
    EdgeMfgShape s(std::vector<MfgVectors>{chain(line(P0, P1), {up(0), up(10)}), chain(line(P1, P2), {up(10)})},
                   0);
    // Put in a joint vector that disagrees; no joint rule is applied here.
    s.insertVectorRaw({1, 0.0}, MfgVector(0.0, Dir(1, 0, 1), 0.0, 0.0));
    // Puts something into the boundary tilts, so that the last check shows the reset clears them
    // too.
    s.tiltEV({0, START}, 0.7);
    // All angles go to zero first, and the joint is then averaged from the original directions.
    // The vector at 10 is no joint and ends with a tilt of exactly 0.
    s.resetTilts();
    expectDir(toolDir(s, 0, 1), toolDir(s, 1, 0));
    // halfway between +z and (1, 0, 1): pi/8 from +z towards +x
    expectDir(toolDir(s, 0, 1), Dir(std::sin(pi / 8), 0, std::cos(pi / 8)));
    EXPECT_EQ(s.getMfgVectors()[1].vectors[1].tiltAngle, 0.0);
    EXPECT_NEAR(s.getStartTilts().tilt, 0.0, 1e-12);
}

TEST(EdgeMfgShape, InterpolationCountsEveryEdgeAsOneUnit)
{
    const gp_Pnt Q(1, 0, 0);
    // The sides are 1 and 9 long. Counted in edges, the corner is halfway through the range; by
    // arc length it would be just a tenth of the way.
    EdgeMfgShape s(std::vector<MfgVectors>{chain(line(P0, Q), {up(0), up(1)}),
                                           chain(line(Q, P1), {up(0), MfgVector(9, Dir(0, 1, 1), 0, 0)})},
                   0);
    ASSERT_TRUE(s.interpolateEVsInRange({0, 0.0}, {1, 9.0}));
    const Dir half(0, std::sin(pi / 8), std::cos(pi / 8)); // halfway between +z and (0, 1, 1)
    expectDir(toolDir(s, 0, 1), half);
    expectDir(toolDir(s, 1, 0), half);
    // The vectors at the two ends of the range serve as anchors and keep their directions.
    expectDir(toolDir(s, 0, 0), Dir(0, 0, 1));
    expectDir(toolDir(s, 1, 1), Dir(0, 1, 1));

    // Only vectors at the ends of the range: nothing to blend.
    const EdgeMfgShape before = s;
    // The joint pair sits exactly at both ends of this range and the next range holds no vector at
    // all, so neither call has anything to change.
    EXPECT_FALSE(s.interpolateEVsInRange({0, 1.0}, {1, 0.0}));
    EXPECT_FALSE(s.interpolateEVsInRange({1, 3.0}, {1, 4.0}));
    expectSameVectors(s, before);

    // One vector inside and none outside: both anchors fall back to it.
    EdgeMfgShape lone(chain(line(P0, P1), {MfgVector(5, Dir(0, 1, 1), 0, 0)}), 0);
    // With the same vector as anchor on both sides the blend returns its own direction, and the
    // call still counts as done.
    ASSERT_TRUE(lone.interpolateEVsInRange({0, 0.0}, {0, 10.0}));
    expectDir(toolDir(lone, 0, 0), Dir(0, 1, 1));
}

} // namespace
