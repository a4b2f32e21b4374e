/*
 * Checks MeshManager's size-dependent thresholds, its triangle reduction and the paint mesh it
 * derives from a source mesh. The inputs are small flat meshes built in code: a fan with one inner
 * vertex, loose triangles, a square and a tile. Each test calls a static function and inspects the
 * returned value, the output vectors or the new PaintMesh, so no window and no shared state is
 * needed.
 */
#include "visual/Mesh.h"
#include "visual/MeshManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace vtl::visual;
using Pos = vtl::rob::PosTemplate<float>;

namespace {

// A flat fan of n triangles round a centre: only the centre may go.
Mesh fan(int n, float radius)
{
    Mesh mesh("fan");
    mesh.addVertex(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        mesh.addVertex(float(radius * std::cos(a)), float(radius * std::sin(a)), 0);
    }
    for (int i = 0; i < n; ++i) {
        mesh.addIndex(0);
        mesh.addIndex(1 + i);
        // The modulo closes the fan: with n = 64 the last triangle is 0, 64, 1.
        mesh.addIndex(1 + (i + 1) % n);
    }
    return mesh;
}

// n separate triangles: every vertex is on a border, so nothing can go.
Mesh soup(int n)
{
    Mesh mesh("soup");
    for (int i = 0; i < n; ++i) {
        // Triangle i spans x from 3i to 3i + 1, which leaves a gap of 2 before the next, so no two
        // triangles share a vertex or an edge.
        const float x = float(3 * i);
        mesh.addVertex(x, 0, 0);
        mesh.addVertex(x + 1, 0, 0);
        mesh.addVertex(x, 1, 0);
        for (std::uint32_t k = 0; k < 3; ++k)
            mesh.addIndex(3 * i + k);
    }
    return mesh;
}

} // namespace

TEST(CamMeshes, ThresholdsGrowWithTheBodyAndAreClamped)
{
    struct Case {
        double extent, tolerance, edge;
    };
    // The expected values follow extent / 1000 held within 0.02 to 1, and extent / 50 held within
    // 2 to 10. For 250 that is 0.25 and 5; for 10 both lower bounds apply, for 5000 both upper
    // ones.
    for (const Case& c : {Case{10, 0.02, 2}, Case{50, 0.05, 2}, Case{250, 0.25, 5}, Case{500, 0.5, 10},
                          Case{1000, 1.0, 10}, Case{5000, 1.0, 10}}) {
        EXPECT_DOUBLE_EQ(MeshManager::SimplifyTolerance(c.extent), c.tolerance) << c.extent;
        EXPECT_DOUBLE_EQ(MeshManager::PaintEdgeLength(c.extent), c.edge) << c.extent;
    }
}

TEST(CamMeshes, SimplifyOnlyReportsARealReduction)
{
    // Recognisable values that a refused call must leave in place, so a caller can go on using
    // what it had.
    const std::vector<Pos> sentinelPoints{Pos(9, 9, 9)};
    const std::vector<std::uint32_t> sentinelIndices{7, 7, 7};
    std::vector<Pos> points = sentinelPoints;
    std::vector<std::uint32_t> indices = sentinelIndices;

    // 63 triangles is one short of the minimum; the 80 loose ones pass that count and are refused
    // for another reason.
    EXPECT_FALSE(MeshManager::simplifyMesh(fan(63, 100), points, indices)) << "below 64 triangles";
    EXPECT_FALSE(MeshManager::simplifyMesh(soup(80), points, indices)) << "nothing to collapse";
    EXPECT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 9);
    EXPECT_EQ(indices, sentinelIndices);

    const Mesh big = fan(64, 100);
    ASSERT_TRUE(MeshManager::simplifyMesh(big, points, indices));
    EXPECT_LT(indices.size() / 3, big.getTriangleCount());
    EXPECT_GT(indices.size(), 0u);
    EXPECT_EQ(indices.size() % 3, 0u);
    for (std::uint32_t i : indices)
        EXPECT_LT(i, points.size());
}

TEST(CamMeshes, PaintMeshIsResampledBlankAndNamedAfterItsSource)
{
    // A 100 x 100 square: resampled to edges of at most 2.
    Mesh wheel("wheel");
    for (auto [x, y] : {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}}) {
        wheel.addVertex(float(x), float(y), 0);
        wheel.addNormal(0, 0, 1);
    }
    for (std::uint32_t i : {0, 1, 2, 0, 2, 3})
        wheel.addIndex(i);

    std::unique_ptr<PaintMesh> paint = MeshManager::createPaintMeshFromMesh(&wheel);
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->getName(), "wheel_paint");
    // A triangle with edges of at most 2 covers at most about 1.73, so an area of 10000 needs over
    // 5700 of them; 2000 is a loose lower bound.
    EXPECT_GT(paint->getTriangleCount(), 2000u);
    EXPECT_TRUE(paint->getChangedColorIndexes().empty());
    ASSERT_EQ(paint->normals.size(), paint->getVertexCount());
    for (unsigned i = 0; i < paint->getVertexCount(); ++i) {
        const Color& c = paint->color(i);
        ASSERT_TRUE(c[0] == 0 && c[1] == 0 && c[2] == 1 && c[3] == 0) << i;
        ASSERT_NEAR(paint->getNormal(i)[2], 1.0f, 1e-5f) << i;
    }
    for (std::size_t t = 0; t < paint->getIndexCount(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const Pos& a = paint->getVertex(paint->getIndex(unsigned(t + k)));
            const Pos& b = paint->getVertex(paint->getIndex(unsigned(t + (k + 1) % 3)));
            ASSERT_LE(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), 2.0 + 1e-4);
        }
}

TEST(CamMeshes, PaintNormalsAverageTheirTrianglesAndUnusedPointsFaceUp)
{
    // Two small triangles wound to face down, and a point no triangle uses.
    Mesh mesh("tile");
    // The longest edge is the diagonal of about 1.41, under the smallest paint edge length of 2,
    // so nothing is split and the count stays 5.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}, {10, 0}}) {
        mesh.addVertex(float(x), float(y), 0);
        mesh.addNormal(0, 0, -1);
    }
    for (std::uint32_t i : {0, 2, 1, 0, 3, 2})
        mesh.addIndex(i);
    std::unique_ptr<PaintMesh> paint = MeshManager::createPaintMeshFromMesh(&mesh);
    ASSERT_TRUE(paint);
    ASSERT_EQ(paint->getVertexCount(), 5u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_NEAR(paint->getNormal(i)[2], -1.0f, 1e-6f) << i;
    // The source gave this point a normal of -1 too, so +1 shows that paint normals are worked out
    // from the triangles and not copied.
    EXPECT_EQ(paint->getNormal(4)[2], 1.0f);

    Mesh single("single");
    for (int i = 0; i < 3; ++i) {
        // The points (0,0), (1,1) and (2,4) are not in line, so the triangle has a real area and
        // is refused for its number alone.
        single.addVertex(float(i), float(i * i), 0);
        single.addNormal(0, 0, 1);
        single.addIndex(i);
    }
    EXPECT_FALSE(MeshManager::createPaintMeshFromMesh(&single)) << "one triangle is nothing to paint";
    EXPECT_FALSE(MeshManager::createPaintMeshFromMesh(nullptr));
}
