/*
 * Checks mesh repair on small inputs: splitting into consistently oriented components, welding and
 * merging points, bounding boxes, rounding to a step and refusal of corrupt indices. Expected
 * results are mostly index triples, so they fix the order of points and triangles and the corner a
 * triangle starts at, not just the shape. Orientation is tested through a table of cases on
 * indexed meshes, and through MeshOrientationFixer, which takes loose triangles and welds their
 * corners before Fix writes the result.
 */
#include "MeshFixtures.h"

#include "cadcam/MergeCoincidentPoints.h"
#include "cadcam/MeshOrientationFixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mesh_repair_test {
using namespace meshfixtures;
using Corners3 = std::array<std::uint32_t, 3>;

namespace {

// In radians, the unit in which the fold angle is passed.
const double oneDegree = 0.017453292519943295;

// Point 3 lies opposite point 0. {0, 1, 2} and {2, 1, 3} share the diagonal 1-2 and both face up,
// while {1, 2, 3} faces down.
std::vector<P3> SquarePoints()
{
    return {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0)};
}

// Adds the signed volumes of the tetrahedra between the origin and each triangle, which is
// meaningful for a closed mesh only. The outward tetrahedron gives 1/6, all of it from face {1, 2,
// 3} since the others touch the origin; the inward one gives -1/6.
double SignedVolume(const Mesh& mesh)
{
    double volume = 0;
    for (std::size_t i = 0; i < mesh.GetTriangleCount(); ++i) {
        const auto c = Corners(mesh, i);
        volume += Dot(c[0], Cross(c[1], c[2])) / 6;
    }
    return volume;
}

std::vector<Corners3> Indices(const Mesh& mesh)
{
    std::vector<Corners3> result;
    for (const auto& t : *mesh.GetTriangles())
        result.push_back({t.GetPointIndex(0), t.GetPointIndex(1), t.GetPointIndex(2)});
    return result;
}

// One row of the table. Rows are filled by position, so a field added or moved here has to be
// added or moved in each of them.
struct FixerCase
{
    const char* name;
    std::vector<P3> points;
    std::vector<Corners3> triangles;
    bool removeDuplicates;
    // With 0 the sign of the volume decides which way a component faces; in the rows with 1 the
    // first triangle keeps its direction and its neighbours follow.
    int rule;
    bool inward;
    // In radians; 0 switches the fold test off.
    double foldAngle;
    std::vector<std::vector<Corners3>> expected;   // per component; empty lists: only the count is checked
    bool changed;
    int volumeSign;                                // of the single component, 0: not checked
};

// Mind the braces in the expected lists: {} demands no component at all, {{}} demands one whose
// triangles are not compared.
std::vector<FixerCase> FixerCases()
{
    const Mesh inward = Tetrahedron(false);
    const std::vector<Corners3> inwardFaces = Indices(inward);
    const std::vector<P3> tetraPoints = *inward.GetPoints();
    // In the fold rows point 3 rises 0.01 over a depth of 1, about 0.57 degrees from the first
    // triangle's plane. That is within one degree, so the pair is split; without the fold test it
    // stays together. An edge used by three triangles joins none of them, which gives three
    // components.
    return {
        {"consistent square", SquarePoints(), {{0, 1, 2}, {2, 1, 3}}, false, 1, false, 0, {{{0, 1, 2}, {2, 1, 3}}},
         false, 0},
        {"square with a reversed triangle", SquarePoints(), {{0, 1, 2}, {1, 2, 3}}, false, 1, false, 0,
         {{{0, 1, 2}, {2, 1, 3}}}, true, 0},
        {"inward tetrahedron by volume", tetraPoints, inwardFaces, false, 0, false, 0, {{}}, true, 1},
        {"inward tetrahedron kept inward", tetraPoints, inwardFaces, false, 0, true, 0, {{}}, false, -1},
        {"doubled triangle folded within 1 degree", SquarePoints(), {{0, 1, 2}, {0, 2, 1}}, false, 1, false, oneDegree,
         {}, false, 0},
        {"doubled triangle, duplicates removed", SquarePoints(), {{0, 1, 2}, {0, 2, 1}}, true, 1, false, oneDegree,
         {{{0, 1, 2}}}, false, 0},
        {"two triangles folded onto each other", {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0.5, 1, 0.01)},
         {{0, 1, 2}, {1, 0, 3}}, false, 1, false, oneDegree, {{{0, 1, 2}}, {{1, 0, 3}}}, false, 0},
        {"the same fold without the fold test", {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0.5, 1, 0.01)},
         {{0, 1, 2}, {1, 0, 3}}, false, 1, false, 0, {{}}, false, 0},
        {"edge shared by three triangles", {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, -1, 0), P3(0.5, 0, 1)},
         {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}, false, 1, false, 0, {{{0, 1, 2}}, {{1, 0, 3}}, {{0, 1, 4}}}, false, 0},
    };
}

} // namespace

TEST(MeshOrientationFixer, SplitsAndOrientsComponents)
{
    for (const FixerCase& c : FixerCases()) {
        SCOPED_TRACE(c.name);
        const Mesh mesh = MakeMesh(c.points, c.triangles);
        // Starts as the opposite of the expected value, so a call that never writes the flag
        // fails.
        bool changed = !c.changed;
        std::vector<std::shared_ptr<Mesh>> components;
        cadcam::SplitIntoOrientedComponents(changed, components, mesh, c.removeDuplicates, c.rule, c.inward,
                                            c.foldAngle);
        EXPECT_EQ(changed, c.changed);
        ASSERT_EQ(components.size(), c.expected.size());
        for (std::size_t i = 0; i < components.size(); ++i) {
            // Components share the input's point array, so their indices still refer to the
            // input's points and can be compared with the table.
            EXPECT_EQ(components[i]->GetPoints(), mesh.GetPoints());
            if (!c.expected[i].empty())
                EXPECT_EQ(Indices(*components[i]), c.expected[i]);
        }
        if (c.volumeSign != 0)
            EXPECT_EQ(SignedVolume(*components[0]) > 0 ? 1 : -1, c.volumeSign);
    }
}

TEST(MeshOrientationFixer, OutputNormalsAreTheUnnormalisedCrossProducts)
{
    const Mesh mesh = MakeMesh(SquarePoints(), {{0, 1, 2}, {1, 2, 3}});
    bool changed = false;
    std::shared_ptr<Mesh> oriented;
    // The second triangle is first turned to {2, 1, 3} to agree with its neighbour, then the whole
    // component is reversed. It therefore ends as it was given, and only the first triangle
    // differs from the input.
    cadcam::OrientMesh(changed, oriented, mesh, false, 0, true, 0);
    ASSERT_EQ(oriented->GetTriangleCount(), 2u);
    // Volume 0 counts as not negative, so "inward" reverses the component.
    EXPECT_EQ(Indices(*oriented), (std::vector<Corners3>{{1, 0, 2}, {1, 2, 3}}));
    for (std::size_t i = 0; i < 2; ++i) {
        const auto c = Corners(*oriented, i);
        // The length is twice the triangle's area, which is 1 here. Whole-number coordinates make
        // the exact comparison possible.
        EXPECT_EQ(oriented->GetTriangleNormal(i), Cross(c[2] - c[1], c[0] - c[1]));
        EXPECT_EQ(oriented->GetTriangleNormal(i), P3(0, 0, -1));
    }
}

TEST(MeshOrientationFixer, WeldsPointsAndHandlesEmptyInput)
{
    cadcam::MeshOrientationFixer fixer(false, 1, false, 0);
    fixer.AddTriangle(P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0));
    // Its corners weld to points 3, 2, 1 and come out as {1, 3, 2}: the same turning direction,
    // started at the lowest index, which does not count as a change.
    fixer.AddTriangle(P3(1, 1, 0), P3(0, 1, 0), P3(1, 0, 0));
    Mesh fixed;
    bool changed = true;
    fixer.Fix(fixed, changed);
    EXPECT_EQ(fixed.GetPointCount(), 4u);
    EXPECT_EQ(Indices(fixed), (std::vector<Corners3>{{0, 1, 2}, {1, 3, 2}}));
    EXPECT_FALSE(changed);

    std::vector<std::shared_ptr<Mesh>> components;
    cadcam::SplitIntoOrientedComponents(changed, components, Mesh(), false, 1, false, 0);
    EXPECT_TRUE(components.empty());
    EXPECT_FALSE(changed);
    // Empty input differs between the two calls: splitting gives an empty list, orienting gives a
    // mesh that exists but has no triangles.
    std::shared_ptr<Mesh> oriented;
    cadcam::OrientMesh(changed, oriented, Mesh(), false, 1, false, 0);
    ASSERT_TRUE(oriented);
    EXPECT_EQ(oriented->GetTriangleCount(), 0u);
}

// Enough points and edges that the welding tables grow several times.
TEST(MeshOrientationFixer, WeldsALargeGridIntoOneComponent)
{
    // The first argument asks for duplicates to be removed. Of the 3 * 1600 = 4800 triangles added
    // below, 3200 must remain, on 41 * 41 = 1681 points.
    cadcam::MeshOrientationFixer fixer(true, 1, false, 0);
    const int n = 40;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const P3 a(i, j, 0), b(i + 1, j, 0), c(i + 1, j + 1, 0), d(i, j + 1, 0);
            fixer.AddTriangle(a, b, c);
            fixer.AddTriangle(a, c, d);
            fixer.AddTriangle(c, a, b); // a duplicate, dropped
        }
    Mesh fixed;
    bool changed = true;
    fixer.Fix(fixed, changed);
    EXPECT_EQ(fixed.GetPointCount(), std::size_t((n + 1) * (n + 1)));
    EXPECT_EQ(fixed.GetTriangleCount(), std::size_t(2 * n * n));
    EXPECT_FALSE(changed);
    for (std::size_t i = 0; i < fixed.GetTriangleCount(); ++i)
        EXPECT_GT(fixed.GetTriangleNormal(i).GetZ(), 0);
}

TEST(MergeCoincidentPoints, MergesDuplicatesInOrderOfFirstUseAndDropsUnusedPoints)
{
    // The first triangle uses points 2, 1, 3, which become 0, 1, 2. Points 4 and 5 repeat 1 and 3,
    // point 6 becomes 3, and point 0 is used by no triangle and goes.
    Mesh mesh = MakeMesh({P3(9, 9, 9), P3(1, 0, 0), P3(0, 0, 0), P3(0, 1, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0)},
                         {{2, 1, 3}, {4, 6, 5}});
    const P3 normal = mesh.GetTriangleNormal(1);
    cadcam::MergeCoincidentPoints(mesh, 0);
    EXPECT_EQ(*mesh.GetPoints(), (std::vector<P3>{P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0)}));
    EXPECT_EQ(Indices(mesh), (std::vector<Corners3>{{0, 1, 2}, {1, 3, 2}}));
    EXPECT_EQ(mesh.GetTriangleNormal(1), normal);

    // With a step, points that round alike merge and keep their own input
    // coordinates.
    Mesh rounded = MakeMesh({P3(0.1, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(-0.1, 0.1, 0), P3(1, 1, 0)},
                            {{0, 1, 2}, {3, 4, 2}});
    // At a step of 0.5 both (0.1, 0, 0) and (-0.1, 0.1, 0) round to the origin. The one used first
    // stands for both, unrounded.
    cadcam::MergeCoincidentPoints(rounded, 0.5);
    EXPECT_EQ(*rounded.GetPoints(), (std::vector<P3>{P3(0.1, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0)}));
    EXPECT_EQ(Indices(rounded), (std::vector<Corners3>{{0, 1, 2}, {0, 3, 2}}));
}

TEST(MergeCoincidentPoints, ExactDuplicatesAreThoseEqualAsNumbers)
{
    // -0 equals 0 and merges; a point with a NaN equals nothing, itself
    // included, so each use of it stays a point of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Mesh signedZero = MakeMesh({P3(1, 0, 0), P3(-0.0, 0, 0), P3(0, 1, 0), P3(0, -0.0, 0), P3(1, 1, 0)},
                               {{0, 2, 1}, {3, 0, 4}});
    cadcam::MergeCoincidentPoints(signedZero, 0);
    EXPECT_EQ(signedZero.GetPointCount(), 4u);
    EXPECT_EQ(Indices(signedZero), (std::vector<Corners3>{{0, 1, 2}, {2, 0, 3}}));
    // Input point 1, with x = -0, is used before point 3, so its sign is the one that stays.
    EXPECT_TRUE(std::signbit((*signedZero.GetPoints())[2].GetX()));

    Mesh withNan = MakeMesh({P3(1, 0, 0), P3(nan, 0, 0), P3(0, 1, 0), P3(1, 0, 0)}, {{0, 1, 2}, {3, 2, 1}});
    // Both triangles refer to input point 1, the one with the NaN, and it comes out as a single
    // point; the two copies of (1, 0, 0) merge as usual.
    cadcam::MergeCoincidentPoints(withNan, 0);
    EXPECT_EQ(withNan.GetPointCount(), 3u);
    EXPECT_EQ(Indices(withNan), (std::vector<Corners3>{{0, 1, 2}, {0, 2, 1}}));
}

TEST(MeshBox, CoversTheUsedPointsAndKeepsTheSignOfTheFirstZeroMet)
{
    // The unused far point does not count; x meets 0 first and -0 later,
    // y only -0; z has no zero bound.
    Mesh mesh = MakeMesh({P3(0.0, 1, 2), P3(3, -0.0, 5), P3(-0.0, 4, 3), P3(99, 99, 99), P3(2, 2, 4)},
                         {{0, 1, 2}, {2, 4, 1}});
    const auto box = mesh.ComputeBoundingBox();
    // Comparison treats -0 and 0 as equal, so the signs need the signbit checks below.
    EXPECT_EQ(box.GetMin(), P3(0, 0, 2));
    EXPECT_EQ(box.GetMax(), P3(3, 4, 5));
    EXPECT_FALSE(std::signbit(box.GetMin().GetX()));
    EXPECT_TRUE(std::signbit(box.GetMin().GetY()));
    // Met first by corner, -0 gives the bound its sign.
    Mesh flipped = MakeMesh(*mesh.GetPoints(), {{2, 1, 0}, {2, 4, 1}});
    EXPECT_TRUE(std::signbit(flipped.ComputeBoundingBox().GetMin().GetX()));
}

TEST(RoundPointToStep, RoundsHalvesAwayFromZero)
{
    // Counted in steps of 0.5 the coordinates are 0.5, -1.5 and 2.4, which round to 1, -2 and 2. A
    // step of 0, further down, leaves the point as it is.
    EXPECT_EQ(cadcam::RoundPointToStep(P3(0.25, -0.75, 1.2), 0.5), P3(0.5, -1.0, 1.0));
    EXPECT_EQ(cadcam::RoundPointToStep(P3(0.24, -0.2, 0), 0.5), P3(0, -0.0, 0));
    EXPECT_EQ(cadcam::RoundPointToStep(P3(0.123, 4, -5), 0), P3(0.123, 4, -5));
}

TEST(MeshOperations, RefuseTrianglesThatReferPastThePointsBeforeAnyChange)
{
    Mesh corrupt = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}});
    // Planted after the mesh is built, because MakeMesh computes normals from the corner points
    // and needs valid indices.
    corrupt.GetTriangle(0).SetPointIndex(2, 7);
    auto shared = std::make_shared<Mesh>(corrupt);

    Mesh target = MakeMesh({P3(0, 0, 5), P3(1, 0, 5), P3(0, 1, 5)}, {{0, 1, 2}});
    const auto pointsBefore = *target.GetPoints();
    EXPECT_THROW(target.Append(corrupt), std::logic_error);
    // Merge takes a range of mesh pointers; the address of the single pointer and the one past it
    // form a range of one.
    EXPECT_THROW(target.Merge(&shared, &shared + 1), std::logic_error);
    EXPECT_EQ(*target.GetPoints(), pointsBefore);
    EXPECT_EQ(target.GetTriangleCount(), 1u);

    EXPECT_THROW(cadcam::MergeCoincidentPoints(corrupt, 0), std::logic_error);
    EXPECT_EQ(corrupt.GetPointCount(), 3u);
    bool changed = false;
    std::vector<std::shared_ptr<Mesh>> components;
    EXPECT_THROW(cadcam::SplitIntoOrientedComponents(changed, components, corrupt, false, 1, false, 0),
                 std::logic_error);
    EXPECT_TRUE(components.empty());
}
} // namespace mesh_repair_test
