/*
 * Checks the steps that turn a mesh into outlines of its down-facing areas per layer: picking
 * faces by their normal, cutting the mesh at heights, dropping unused points, and the complete run
 * from mesh to closed outlines. The meshes are one or two facets or unit squares, small enough for
 * the expected areas and counts to be worked out by hand. Cuts are judged by area and orientation,
 * since a cut polygon may be split into triangles in more than one way.
 */
#include "MeshUtilsFixtures.h"

#include "additive/SlabOutlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using meshfixtures::Mesh;
using meshfixtures::P3;

constexpr double degree = std::numbers::pi / 180;

// One triangle with the given stored normal.
Mesh Facet(const P3& a, const P3& b, const P3& c, const P3& normal)
{
    // The normal is stored as given, so it may have any length and need not match the winding of
    // a, b and c.
    return Mesh(std::vector<P3>{a, b, c}, std::vector<cadcam::TTriangle<double>>{{0, 1, 2, normal}});
}

// The horizontal downward square [x0, x0 + 1] x [0, 1] at height z.
Mesh DownSquare(double x0, double z)
{
    // The winding 0, 2, 1 makes the faces look down: (1, 1, 0) x (1, 0, 0) = (0, 0, -1).
    return meshfixtures::MakeMesh({P3(x0, 0, z), P3(x0 + 1, 0, z), P3(x0 + 1, 1, z), P3(x0, 1, z)},
                                  {{0, 2, 1}, {0, 3, 2}});
}

double Area(const Mesh& mesh)
{
    double a = 0;
    for (std::size_t i = 0; i < mesh.GetTriangleCount(); ++i)
        a += 0.5 * Cross(mesh.GetTrianglePoint1(i) - mesh.GetTrianglePoint0(i),
                         mesh.GetTrianglePoint2(i) - mesh.GetTrianglePoint0(i))
                       .GetLength();
    return a;
}

TEST(SlabOutlines, SelectsFacesStrictlyWithinTheAngleOfStraightDown)
{
    struct Case
    {
        double tilt; // degrees from straight down
        bool selected;
    } cases[] = {{0, true}, {29, true}, {31, false}, {90, false}, {180, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        const P3 n(std::sin(c.tilt * degree), 0, -std::cos(c.tilt * degree));
        // The corners wind straight down in each case and only the stored normal tilts, so the
        // selection must follow the stored normal. Its length of 3 shows that the angle may not be
        // taken from an unnormalised dot product.
        const Mesh facet = Facet(P3(0, 0, 0), P3(0, 1, 0), P3(1, 0, 0), n * 3.0);
        Mesh down;
        additive::SelectDownFacingTriangles(facet, 30 * degree, down);
        EXPECT_EQ(down.GetTriangleCount(), c.selected ? 1u : 0u);
        EXPECT_EQ(down.GetPointCount(), c.selected ? 3u : 0u);
    }
}

TEST(SlabOutlines, FaceOnALayerBoundaryIsInBothSlabs)
{
    Mesh mesh;
    mesh.Append(DownSquare(0, 0));
    mesh.Append(DownSquare(2, 1));
    std::vector<std::vector<cadcam::G2dPolyLine<double>>> out;
    // Three slabs, 0 to 1, 1 to 2 and 2 to 3: the square at z = 0 falls in the first, the one at z
    // = 1 in the first and second.
    additive::ComputeLayerSlabOutlines(mesh, std::numbers::pi / 6, {1, 1, 1}, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].size(), 2u);
    ASSERT_EQ(out[1].size(), 1u);
    EXPECT_NEAR(out[1][0].GetBoundingBox().GetMin().GetX(), 2, 1e-6);
    EXPECT_TRUE(out[1][0].IsClosed());
    EXPECT_TRUE(out[2].empty());
    // With no layers the three results of the previous call must be cleared from the output.
    additive::ComputeLayerSlabOutlines(mesh, std::numbers::pi / 6, {}, out);
    EXPECT_TRUE(out.empty());
}

TEST(SlabOutlines, HalfSpaceCutKeepsTheUpperPartWithItsOrientation)
{
    // A vertical triangle in the plane y = 0 from z = 0 to 2, cut at z = 1:
    // every rotation of its corners, and a corner in the band.
    const P3 corners[3] = {P3(0, 0, 0), P3(2, 0, 0), P3(0, 0, 2)};
    const P3 normal(0, -4, 0);
    for (int r = 0; r < 3; ++r) {
        for (bool flip : {false, true}) {
            SCOPED_TRACE(r * 2 + flip);
            P3 a = corners[r], b = corners[(r + 1) % 3], c = corners[(r + 2) % 3];
            P3 n = normal;
            if (flip) {
                std::swap(b, c);
                n = n * -1.0;
            }
            const Mesh facet = Facet(a, b, c, n);
            Mesh upper, lower;
            // The kept side is where normal * p >= offset, so the lower part takes both with the
            // opposite sign. The whole area is 2; above z = 1 remains a triangle with legs of 1,
            // area 0.5, which leaves 1.5 below.
            CutMeshByHalfSpace(facet, P3(0, 0, 1), 1, 1e-8, upper);
            CutMeshByHalfSpace(facet, P3(0, 0, -1), -1, 1e-8, lower);
            EXPECT_NEAR(Area(upper), 0.5, 1e-12);
            EXPECT_NEAR(Area(lower), 1.5, 1e-12);
            for (std::size_t i = 0; i < upper.GetTriangleCount(); ++i) {
                EXPECT_EQ(upper.GetTriangle(i).GetNormal(), n);
                // The stored normal could survive a cut that reverses the corners, so the winding
                // is computed and compared separately.
                const P3 own = Cross(upper.GetTrianglePoint2(i) - upper.GetTrianglePoint1(i),
                                     upper.GetTrianglePoint0(i) - upper.GetTrianglePoint1(i));
                EXPECT_GT(own.GetY() * n.GetY(), 0);
                for (int k = 0; k < 3; ++k)
                    EXPECT_GE(upper.GetTrianglePoint(i, k).GetZ(), 1 - 1e-12);
            }
        }
    }
    // One corner below, one in the band, one above.
    const Mesh slanted = Facet(P3(0, 0, 0), P3(2, 0, 1), P3(0, 0, 2), P3(0, -4, 0));
    Mesh upper;
    // The corner at z = 1 lies on the cutting plane, so the cut runs through it to (0, 0, 1) and
    // leaves one triangle of area 0.5 * 1 * 2 = 1, without a sliver at that corner.
    CutMeshByHalfSpace(slanted, P3(0, 0, 1), 1, 1e-8, upper);
    ASSERT_EQ(upper.GetTriangleCount(), 1u);
    EXPECT_NEAR(Area(upper), 1.0, 1e-12);

    // The slab of (3, 0.5) is the slab of (0.5, 3); the output may be the input.
    Mesh slab = Facet(corners[0], corners[1], corners[2], normal), swapped;
    CutMeshSlab(slab, 0.5, 1.5, 1e-8, swapped);
    // This call overwrites its own input, so it has to come after the one that still needs the
    // uncut facet. At height z the facet is 2 - z wide, on average 1 between 0.5 and 1.5, hence
    // the area of 1.
    CutMeshSlab(slab, 1.5, 0.5, 1e-8, slab);
    EXPECT_NEAR(Area(slab), Area(swapped), 1e-12);
    EXPECT_NEAR(Area(slab), 1.0, 1e-12);
}

TEST(SlabOutlines, CompactPointsRenumbersByFirstUse)
{
    Mesh mesh(std::vector<P3>{P3(9, 9, 9), P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)},
              std::vector<cadcam::TTriangle<double>>{{3, 1, 2, P3(0, 0, 1)}});
    // Holds on to the old point list: compacting must give the mesh a new list and leave this one
    // at four points, as another holder may still index into it.
    const auto shared = mesh.GetPoints();
    cadcam::TMesh<double>::CompactPoints(mesh);
    ASSERT_EQ(mesh.GetPointCount(), 3u);
    EXPECT_EQ(mesh.GetPoint(0), P3(0, 1, 0));
    EXPECT_EQ(mesh.GetTriangle(0).GetPointIndex(0), 0u);
    EXPECT_EQ(shared->size(), 4u);
}

} // namespace
