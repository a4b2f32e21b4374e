/*
 * Checks an octree that files integer values under integer cubes, and a line octree that first
 * maps points and segments of space onto those cubes. Query results are compared as whole lists,
 * order included. In the grid from UnitGrid a cube's index is the integer part of the coordinate,
 * so expected cubes can be read off the points. Queries work by cube, so they return candidates
 * near a place rather than values measured against the distance.
 */
#include "cadcam/Octree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

using cadcam::Cube;
using cadcam::CubeList;
using P3 = cadcam::TPoint3d<double>;
using Values = std::vector<std::uint64_t>;
using LineTree = cadcam::Line3dOctree<double, std::uint64_t>;

cadcam::G3dBoundingBox<double> Box(const P3& a, const P3& b)
{
    return cadcam::G3dBoundingBox<double>::FromPoints(a, b);
}

// Depth 3 over [0, 8]^3: unit cubes.
LineTree UnitGrid()
{
    return LineTree(Box(P3(0, 0, 0), P3(8, 8, 8)), 3);
}

bool Contains(const CubeList& cubes, const Cube& c)
{
    return std::find(cubes.begin(), cubes.end(), c) != cubes.end();
}

// A return without throwing gives a text that no test expects, and an exception outside
// std::logic_error passes through to the test.
std::string ThrownText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "no exception";
}

TEST(Octree, RefusesBadDepthsAndFlatBoxes)
{
    const std::string depthText = "Cannot create Octree with Deep = 0  or Deep > 31 !!!";
    EXPECT_EQ(ThrownText([] { cadcam::SimpleOctree<std::uint64_t> tree(0); }), depthText);
    EXPECT_EQ(ThrownText([] { cadcam::SimpleOctree<std::uint64_t> tree(32); }), depthText);
    // Depth 31 is the deepest accepted: the side is 2^31 cubes, so 2^31 - 1 is the last index
    // along an axis.
    cadcam::SimpleOctree<std::uint64_t> deepest(31);
    EXPECT_EQ(deepest.GetSide(), std::uint64_t(1) << 31);
    EXPECT_TRUE(deepest.Insert(Cube{(1u << 31) - 1, 0, 5}, 7));
    EXPECT_EQ(ThrownText([] { LineTree tree(Box(P3(0, 0, 0), P3(1, 0, 1)), 3); }),
              "Cannot create octree with zero dimension");
    EXPECT_EQ(ThrownText([&] { deepest.InsertAtLevel(Cube{}, 31, 1); }), "Incorrect depth used");
}

TEST(Octree, DepthOneHoldsEveryValueOnce)
{
    // Two cubes along each axis make a single 2 by 2 by 2 leaf, so both queries reach all four
    // values. Segment 2 crosses several cubes and is still listed once.
    LineTree tree(Box(P3(0, 0, 0), P3(2, 2, 2)), 1);
    tree.InsertPoint(P3(0.1, 0.1, 0.1), 0);
    tree.InsertPoint(P3(1.9, 1.9, 1.9), 1);
    tree.InsertSegment(P3(0.2, 1.5, 0.3), P3(1.8, 0.2, 1.2), 2, 0);
    tree.InsertSegment(P3(0.5, 0.5, 0.5), P3(0.6, 0.5, 0.5), 3, 0);
    Values near;
    tree.QuerySegment(P3(0.1, 0.1, 0.1), P3(0.2, 0.1, 0.1), near, 0.01);
    EXPECT_EQ(near, (Values{0, 1, 2, 3}));
    Values around;
    tree.Query(P3(1.5, 0.5, 0.5), around, 0.3);
    EXPECT_EQ(around, (Values{0, 1, 2, 3}));
}

TEST(Octree, CubesOfPoints)
{
    const LineTree tree = UnitGrid();
    // Coordinate 8 would give index 8, past the last index 7, so the upper border counts as part
    // of the last cube. Below the box, -0.5 still falls in cube 0, while -1.5 gives an index
    // outside the grid.
    EXPECT_EQ(tree.GetCube(P3(8, 8, 8)), (Cube{7, 7, 7}));
    EXPECT_EQ(tree.GetCube(P3(-0.5, 3.5, 0)), (Cube{0, 3, 0}));
    EXPECT_GE(tree.GetCube(P3(-1.5, 3.5, 0)).x, tree.GetSide());

    LineTree storing = UnitGrid();
    EXPECT_FALSE(storing.InsertPoint(P3(-1.5, 3.5, 0), 1));
    EXPECT_FALSE(storing.InsertPoint(P3(9.5, 3.5, 0), 1));
    EXPECT_TRUE(storing.InsertPoint(P3(8, 8, 8), 2));
    Values corner;
    storing.Query(P3(7.5, 7.5, 7.5), corner, 0);
    EXPECT_EQ(corner, Values{2});
}

TEST(Octree, LeavesCollectTwoByTwoByTwoCubes)
{
    cadcam::SimpleOctree<std::uint64_t> tree(4);
    // Halving the indices names the leaf: (2, 4, 6) and (3, 5, 7) both give (1, 2, 3), while (4,
    // 4, 6) gives (2, 2, 3).
    tree.Insert(Cube{2, 4, 6}, 1);
    tree.Insert(Cube{3, 5, 7}, 2);
    tree.Insert(Cube{4, 4, 6}, 3);
    Values shared, apart;
    tree.CollectCube(Cube{2, 4, 6}, shared);
    tree.CollectCube(Cube{4, 4, 6}, apart);
    EXPECT_EQ(shared, (Values{1, 2}));
    EXPECT_EQ(apart, Values{3});
    Values outside;
    tree.CollectCube(Cube{16, 0, 0}, outside);
    EXPECT_TRUE(outside.empty());
}

TEST(Octree, QueryAtRadiusZeroKeepsRepeats)
{
    LineTree tree = UnitGrid();
    tree.InsertPoint(P3(2.5, 2.5, 2.5), 4);
    tree.InsertPoint(P3(3.5, 2.5, 2.5), 4);
    tree.InsertPoint(P3(6.5, 6.5, 6.5), 5);
    Values exact, widened, far;
    tree.Query(P3(2.2, 2.2, 2.2), exact, 0);
    tree.Query(P3(2.2, 2.2, 2.2), widened, 0.5);
    // 2.2 + 4.1 = 6.3 reaches cube 6 along each axis, which is enough to return value 5, though
    // its point at 6.5 lies beyond the radius.
    tree.Query(P3(2.2, 2.2, 2.2), far, 4.1);
    EXPECT_EQ(exact, (Values{4, 4}));
    EXPECT_EQ(widened, Values{4});
    EXPECT_EQ(far, (Values{4, 5}));
}

TEST(Octree, SegmentCubes)
{
    const LineTree tree = UnitGrid();
    CubeList cubes;
    // Inside one cube; a tolerance smaller than the distance to every face
    // of its slab adds nothing.
    tree.GetSegmentCubes(P3(2.2, 3.3, 4.4), P3(2.6, 3.5, 4.7), cubes, 0);
    EXPECT_EQ(cubes, CubeList{(Cube{2, 3, 4})});
    tree.GetSegmentCubes(P3(2.2, 3.3, 4.4), P3(2.6, 3.5, 4.7), cubes, 0.1);
    EXPECT_EQ(cubes, CubeList{(Cube{2, 3, 4})});
    // Nearer than the tolerance to the upper x face: the neighbour there.
    tree.GetSegmentCubes(P3(2.2, 3.3, 4.4), P3(2.95, 3.5, 4.7), cubes, 0.1);
    EXPECT_TRUE(Contains(cubes, Cube{3, 3, 4}));
    EXPECT_FALSE(Contains(cubes, Cube{1, 3, 4}));

    // Running in the grid plane y = 3: both sides of that plane.
    tree.GetSegmentCubes(P3(1.5, 3, 0.5), P3(2.5, 3, 0.5), cubes, 0);
    for (const Cube& c : {Cube{1, 2, 0}, Cube{2, 2, 0}, Cube{1, 3, 0}, Cube{2, 3, 0}})
        EXPECT_TRUE(Contains(cubes, c)) << c.x << " " << c.y << " " << c.z;

    // From cube (0, 1, 0) down to (1, 0, 0): the cubes around the two
    // crossings and the cube of the larger indices.
    tree.GetSegmentCubes(P3(0.5, 1.2, 0.5), P3(1.5, 0.4, 0.5), cubes, 0);
    // The segment crosses y = 1 at x = 0.75 and x = 1 at y = 0.8. Cube (1, 1, 0) is listed
    // although the segment never enters it. The exact match also shows that a call replaces what
    // the list held before.
    EXPECT_EQ(cubes, (CubeList{Cube{1, 0, 0}, Cube{0, 0, 0}, Cube{0, 1, 0}, Cube{1, 1, 0}}));
}

TEST(Octree, StoredSegmentsAreFoundAlongAWidenedQuery)
{
    LineTree tree = UnitGrid();
    tree.InsertSegment(P3(0.5, 0.5, 0.5), P3(7.5, 0.5, 0.5), 1, 0);
    tree.InsertSegment(P3(0.5, 2.5, 0.5), P3(7.5, 2.5, 0.5), 2, 0);
    tree.InsertSegment(P3(0.5, 6.5, 6.5), P3(0.5, 7.5, 7.5), 3, 0);
    Values near;
    // Widening by 1.0 about y = 1.5 reaches y = 0.5 and y = 2.5, so both parallel segments are
    // found, once each however many cubes they share with the query.
    tree.QuerySegment(P3(3.5, 1.5, 0.5), P3(5.5, 1.5, 0.5), near, 1.0);
    EXPECT_EQ(near, (Values{1, 2}));
    Values alone;
    tree.QuerySegment(P3(7.5, 7.2, 7.5), P3(7.5, 7.4, 7.5), alone, 0.1);
    EXPECT_TRUE(alone.empty());
}

} // namespace
