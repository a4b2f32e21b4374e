/*
 * Runs NormalEstimator over clouds of known shape, so the expected normal of each point follows
 * from the geometry. plane() builds the flat clouds and expectAll() compares every normal with one
 * expected vector; the sphere is checked against its own points. A fitted normal faces the origin,
 * which gives z = -1 on the plane z = 5, while the default normal has z = 1, so the sign tells a
 * fit from a fallback. Neighbourhoods too small for a plane still return true; too few or
 * non-finite points return false.
 */
#include "pointcloud/NormalEstimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vtl::pcd::test {
namespace {

using Point = vtl::rob::PosTemplate<float>;
using Normal = vtl::rob::Vec3Template<float>;

// Point (i, j) gets index i * side + j. Each row is shifted by a further 0.003 in y, which skews
// the grid: with side 32 the last point is (2.1, 1.193, z).
std::vector<Point> plane(int side, float z)
{
    std::vector<Point> points;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j)
            points.emplace_back(0.1f * i - 1.0f, 0.1f * j - 2.0f + 0.003f * i, z);
    }
    return points;
}

void expectAll(const std::vector<Normal> &normals, float x, float y, float z)
{
    // An empty vector passes, so callers assert the size first. A failed ASSERT leaves this helper
    // only, not the calling test.
    for (std::size_t i = 0; i < normals.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NEAR(normals[i].x, x, 1e-4);
        ASSERT_NEAR(normals[i].y, y, 1e-4);
        ASSERT_NEAR(normals[i].z, z, 1e-4);
    }
}

TEST(NormalEstimator, PlaneNormalsFaceTheOrigin)
{
    const std::vector<Point> points = plane(32, 5.0f); // 1024 points
    // The old entry must go: 1025 normals would mean that the results were appended.
    std::vector<Normal> normals{{1, 2, 3}};
    ASSERT_TRUE(NormalEstimator().estimate(points, normals, 20));
    ASSERT_EQ(normals.size(), points.size());
    expectAll(normals, 0, 0, -1);
}

// A k-d tree cannot split copies of one point: the copies share the normal
// fitted among the distinct points instead of a neighbourhood of copies.
TEST(NormalEstimator, CopiesOfAPointShareTheNormalOfTheSurfaceAround)
{
    std::vector<Point> points = plane(32, 5.0f);
    const Point copied = points[100];
    // The position now occurs 5001 times, so the 20 nearest neighbours of a copy can all lie at
    // distance zero.
    points.insert(points.end(), 5000, copied);
    std::vector<Normal> normals;
    ASSERT_TRUE(NormalEstimator().estimate(points, normals, 20));
    ASSERT_EQ(normals.size(), points.size());
    expectAll(normals, 0, 0, -1);

    // Nothing but copies: no plane to fit, the default normal for every copy.
    const std::vector<Point> copies(3000, copied);
    ASSERT_TRUE(NormalEstimator().estimate(copies, normals, 20));
    ASSERT_EQ(normals.size(), copies.size());
    expectAll(normals, 0, 0, 1);
}

TEST(NormalEstimator, SphereNormalsPointToTheCentre)
{
    std::vector<Point> points;
    for (int i = 1; i < 30; ++i) {
        // The poles are left out, since all 60 values of phi would give the same point there.
        const double theta = std::numbers::pi * i / 30;
        for (int j = 0; j < 60; ++j) {
            const double phi = 2 * std::numbers::pi * j / 60;
            points.emplace_back(float(3 * std::sin(theta) * std::cos(phi)), float(3 * std::sin(theta) * std::sin(phi)),
                                float(3 * std::cos(theta)));
        }
    }
    std::vector<Normal> normals;
    ASSERT_TRUE(NormalEstimator().estimate(points, normals, 10));
    ASSERT_EQ(normals.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The points have length 3, so with unit normals this is the cosine to the outward
        // direction; below -0.99 means within about 8 degrees of the centre.
        const float dot = (normals[i].x * points[i].x + normals[i].y * points[i].y + normals[i].z * points[i].z) / 3;
        ASSERT_LT(dot, -0.99f) << i;
    }
}

TEST(NormalEstimator, SmallNeighbourhoodsGiveTheDefaultNormal)
{
    // Five points of the plane z = 5 with k = 20: k becomes 4, enough for a
    // plane. Three points: k becomes 2, too few. k <= 0: k becomes 1.
    const std::vector<Point> five{{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {1, 1, 5}, {0.5f, 0.5f, 5}};
    const std::vector<Point> three{{0, 0, 5}, {1, 0, 5}, {0, 1, 5}};
    const struct {
        const char *name;
        const std::vector<Point> &points;
        int k;
        float z;
    } cases[] = {
        {"5 points, k 20", five, 20, -1}, {"3 points", three, 20, 1}, {"k 0", five, 0, 1}, {"k negative", five, -7, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Normal> normals;
        ASSERT_TRUE(NormalEstimator().estimate(c.points, normals, c.k));
        ASSERT_EQ(normals.size(), c.points.size());
        expectAll(normals, 0, 0, c.z);
    }
}

TEST(NormalEstimator, RefusesTooFewOrNonFinitePointsAndClearsOldNormals)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Point> withNan = plane(32, 5.0f);
    // One bad coordinate among 1024 points is enough to refuse the whole cloud.
    withNan[500].y = nan;
    std::vector<Point> withInf = plane(32, 5.0f);
    withInf[999].z = -inf;
    const struct {
        const char *name;
        std::vector<Point> points;
    } cases[] = {
        {"none", {}},
        {"2 points", {{0, 0, 0}, {1, 0, 0}}},
        {"not a number", withNan},
        {"infinity", withInf},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Normal> normals{{1, 2, 3}, {4, 5, 6}};
        EXPECT_FALSE(NormalEstimator().estimate(c.points, normals, 20));
        EXPECT_TRUE(normals.empty());
    }
}

} // namespace
} // namespace vtl::pcd::test
