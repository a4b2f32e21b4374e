#include "GeodesicFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace geodesicfixtures;

namespace {

// Every used vertex gets the expected distance within the allowance;
// allowance(exact) may grow with the distance.
void ExpectDistances(const Mesh& mesh, const std::vector<double>& got,
                     const std::function<double(const Mesh::Point&)>& exact, double relative, double absolute)
{
    for (auto v : mesh.vertices()) {
        if (mesh.is_isolated(v))
            continue;
        const double e = exact(mesh.point(v));
        const double d = got[std::size_t(v.idx())];
        EXPECT_NEAR(e, d, relative * e + absolute) << "vertex " << v.idx();
    }
}

// The distance from p to the segment ab in the plane z = 0.
double SegmentDistance(const Mesh::Point& p, const Mesh::Point& a, const Mesh::Point& b)
{
    const auto ab = b - a;
    const double t = std::clamp(OpenMesh::dot(p - a, ab) / ab.sqrnorm(), 0.0, 1.0);
    return (p - (a + ab * t)).norm();
}

} // namespace

TEST(GeodesicPropagationTest, FlatGridVertexSourceGivesEuclideanDistance)
{
    for (double tolerance : {0.0, 1e-4, 1e-2}) {
        SCOPED_TRACE(tolerance);
        Mesh mesh = Grid(12);
        const int source = 5 * 13 + 4;
        const auto d = VertexDistances(mesh, MaskOf(mesh, {source}), tolerance);
        const auto s = mesh.point(Mesh::VertexHandle(source));
        ExpectDistances(mesh, d, [&](const Mesh::Point& p) { return (p - s).norm(); }, tolerance, 12 * 1e-9);
    }
}

TEST(GeodesicPropagationTest, FlatGridEdgeLoopGivesDistanceToTheLoop)
{
    // The square loop through (3,3), (8,3), (8,8), (3,8) on a 12 x 12 grid;
    // at (8,3) and (3,8) a face diagonal joins two loop vertices and is a
    // source too.
    Mesh mesh = Grid(12);
    std::vector<int> loop;
    for (int k = 3; k <= 8; ++k)
        for (int v : {3 * 13 + k, 8 * 13 + k, k * 13 + 3, k * 13 + 8})
            loop.push_back(v);
    const std::vector<std::array<Mesh::Point, 2>> segments = {
        {{{3, 3, 0}, {8, 3, 0}}}, {{{8, 3, 0}, {8, 8, 0}}}, {{{8, 8, 0}, {3, 8, 0}}},
        {{{3, 8, 0}, {3, 3, 0}}}, {{{7, 3, 0}, {8, 4, 0}}}, {{{3, 7, 0}, {4, 8, 0}}}};
    const auto exact = [&](const Mesh::Point& p) {
        double d = 1e308;
        for (const auto& s : segments)
            d = std::min(d, SegmentDistance(p, s[0], s[1]));
        return d;
    };
    for (double tolerance : {0.0, 1e-4}) {
        SCOPED_TRACE(tolerance);
        const auto d = VertexDistances(mesh, MaskOf(mesh, loop), tolerance);
        ExpectDistances(mesh, d, exact, tolerance, 12 * 1e-9);
    }
}

TEST(GeodesicPropagationTest, LPlateDistanceBendsRoundTheReflexCorner)
{
    // Source at (1, 9); the cells right of x = 6 and above y = 6 are gone,
    // so (9, 9) is reached only round the corner (6, 6).
    Mesh mesh = LPlate(10, 6);
    const Mesh::Point s(1, 9, 0), corner(6, 6, 0);
    const auto exact = [&](const Mesh::Point& p) {
        if (p[0] <= 6)
            return (p - s).norm();
        // The straight segment crosses x = 6 at this height; above 6 it
        // would leave the plate.
        const double yAt6 = s[1] + (p[1] - s[1]) * (6 - s[0]) / (p[0] - s[0]);
        if (yAt6 <= 6)
            return (p - s).norm();
        return (corner - s).norm() + (p - corner).norm();
    };
    const auto d = VertexDistances(mesh, MaskOf(mesh, {9 * 11 + 1}), 0);
    ExpectDistances(mesh, d, exact, 0, 10 * 1e-9);
}

TEST(GeodesicPropagationTest, TubeGivesUnrolledDistance)
{
    const int sides = 24, rings = 12;
    const double height = 0.25;
    Mesh mesh = Tube(sides, rings, height);
    const double side = 2 * std::sin(3.141592653589793 / sides);
    const int source = 3 * sides + 5;
    const auto d = VertexDistances(mesh, MaskOf(mesh, {source}), 0);
    for (auto v : mesh.vertices()) {
        const int i = v.idx() % sides, j = v.idx() / sides;
        const int around = std::min((i - 5 + sides) % sides, (5 - i + sides) % sides);
        const double exact = std::hypot(around * side, (j - 3) * height);
        EXPECT_NEAR(exact, d[std::size_t(v.idx())], 1e-9 * rings * height + 1e-9) << v.idx();
    }
}

TEST(GeodesicPropagationTest, EmptyMaskLeavesEveryDistanceMissing)
{
    Mesh mesh = Grid(4);
    for (const auto& mask : {std::vector<bool>(mesh.n_vertices(), false), std::vector<bool>()}) {
        const auto d = VertexDistances(mesh, mask, 0);
        for (double x : d)
            EXPECT_EQ(1e308, x);
    }
}
