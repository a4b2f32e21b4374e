// Cone queries: a cone segment's point distance, profile radius, ray,
// plane section, line and plane distance, support, side and edge-sweep
// queries in ns per query, each beside the
// sphere's answer to the same inputs, and the point distance beside FCL's
// GJK distance from a 64-sided fcl::Convex frustum of the same cone to the
// same points (as spheres of radius 1e-9); the triangle distance beside
// FCL's GJK between that frustum and the same triangles. 4096 inputs per
// iteration. bench/vtlcam-cone-ratios.sh runs the cone and sphere rows on
// one core with repetitions, and once under callgrind for their
// instruction and branch-miss counts, which the machine's load leaves alone.
#include "AnswerCheck.h"
#include "ContactBench.h"
#include "ContactBenchFcl.h"

#include "cam/prof/Konus.h"
#include "cam/prof/Kugel.h"

#include <benchmark/benchmark.h>
#include <fcl/geometry/shape/convex.h>
#include <fcl/geometry/shape/sphere.h>
#include <fcl/narrowphase/distance.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

std::vector<std::unique_ptr<OneTriangle>> OneTriangleModels()
{
    std::vector<std::unique_ptr<OneTriangle>> models;
    for (const auto& t : ConeTriangles()) {
        auto model = std::make_unique<OneTriangle>();
        model->beginModel(1, 3);
        model->addTriangle(fcl::Vector3d(t[0], t[1], t[2]), fcl::Vector3d(t[3], t[4], t[5]),
                           fcl::Vector3d(t[6], t[7], t[8]));
        model->endModel();
        models.push_back(std::move(model));
    }
    return models;
}

void FclTriangleDistanceOn(benchmark::State& state, const fcl::CollisionGeometry<double>& shape,
                           const fcl::Transform3d& at, const std::vector<double>& ours, double tolerance)
{
    const auto triangles = OneTriangleModels();
    fcl::DistanceRequest<double> request;
    request.gjk_solver_type = fcl::GST_LIBCCD;
    const fcl::Transform3d identity = fcl::Transform3d::Identity();
    double sum = 0;
    for (auto _ : state) {
        for (const auto& t : triangles) {
            fcl::DistanceResult<double> result;
            sum += fcl::distance(&shape, at, t.get(), identity, request, result);
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
    double largest = 0;
    for (std::size_t i = 0; i < triangles.size() && i < ours.size(); ++i) {
        if (!std::isfinite(ours[i]))
            continue;
        fcl::DistanceResult<double> result;
        const double theirs = fcl::distance(&shape, at, triangles[i].get(), identity, request, result);
        largest = std::max(largest, theirs > 0 ? std::abs(theirs - ours[i]) : std::max(0.0, ours[i]));
    }
    benchcheck::WithinTolerance(state, "largest_difference", largest, tolerance, "the triangle distances");
}

namespace {

// A low cone widening upwards and a sphere of about its size.
std::unique_ptr<prof::Werkzeug> MakeShape(bool cone)
{
    if (cone)
        return std::make_unique<prof::Konus_links_flach>(2, 1, 2, 0);
    return std::make_unique<prof::Kugel>(1.5, -0.5);
}

// One pass of a query over all inputs; kept out of line so that callgrind
// can count each shape's and query's instructions apart. Each pass counts
// its own calls, which also keeps the compiler from folding the cone's and
// the sphere's identical passes into one.
template <bool Cone, Query Q>
[[gnu::noinline]] double ConePass(prof::Werkzeug& w, const ConeInputs& in)
{
    static int passes = 0;
    benchmark::DoNotOptimize(++passes);
    double sum = 0;
    for (int i = 0; i < coneInputs; ++i)
        sum += Q(w, in, i);
    return sum;
}

template <bool Cone, Query Q>
void ShapeQuery(benchmark::State& state)
{
    const ConeInputs& in = GetConeInputs();
    const auto shape = MakeShape(Cone);
    for (auto _ : state)
        benchmark::DoNotOptimize(ConePass<Cone, Q>(*shape, in));
    PerQuery(state, coneInputs);
}

// The cone above as a convex polytope of 64 sides.
std::shared_ptr<fcl::Convex<double>> Frustum()
{
    constexpr int sides = 64;
    auto vertices = std::make_shared<std::vector<fcl::Vector3d>>();
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < sides; ++i) {
            const double phi = 2 * M_PI * i / sides;
            const double r = k ? 2 : 1;
            vertices->emplace_back(r * std::cos(phi), r * std::sin(phi), k ? 2.0 : 0.0);
        }
    auto faces = std::make_shared<std::vector<int>>();
    // Counter-clockwise seen from outside.
    faces->push_back(sides);
    for (int i = sides - 1; i >= 0; --i)
        faces->push_back(i);
    faces->push_back(sides);
    for (int i = 0; i < sides; ++i)
        faces->push_back(sides + i);
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        faces->insert(faces->end(), {4, i, j, sides + j, sides + i});
    }
    return std::make_shared<fcl::Convex<double>>(vertices, sides + 2, faces);
}

void ConeTriangle(benchmark::State& state)
{
    prof::Konus_links_flach cone(2, 1, 2, 0);
    TriangleDistanceOn(state, cone);
}

void FclConeTriangle(benchmark::State& state)
{
    const auto frustum = Frustum();
    prof::Konus_links_flach cone(2, 1, 2, 0);
    // The 64 sides lie inside the cone, its radius 2 at most cos(pi / 64)
    // of the way out (2.4e-3 closer), and FCL's GJK stops within about 1e-3
    // (as on the exact cylinder).
    FclTriangleDistanceOn(state, *frustum, fcl::Transform3d::Identity(), TriangleDistances(cone), 4e-3);
}

void ConeEdgeSweep(benchmark::State& state, bool cone)
{
    const auto shape = MakeShape(cone);
    EdgeSweepOn(state, *shape);
}

void FclConePoint(benchmark::State& state)
{
    const ConeInputs& in = GetConeInputs();
    const auto frustum = Frustum();
    const fcl::Sphere<double> point(1e-9);
    fcl::DistanceRequest<double> request;
    request.gjk_solver_type = fcl::GST_LIBCCD;
    const fcl::Transform3d identity = fcl::Transform3d::Identity();
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < coneInputs; ++i) {
            fcl::Transform3d at = fcl::Transform3d::Identity();
            at.translation() = fcl::Vector3d(in.points[i][0], in.points[i][1], in.points[i][2]);
            fcl::DistanceResult<double> result;
            sum += fcl::distance(frustum.get(), identity, &point, at, request, result);
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
    // Outside the frustum both give the distance to the surface, to the
    // frustum's 2.4e-3 inset from the cone and GJK's 1e-3 (as for the
    // triangles); inside, FCL reports no distance and ours must be a depth.
    prof::Konus_links_flach cone(2, 1, 2, 0);
    double largest = 0;
    for (int i = 0; i < coneInputs; ++i) {
        double n[3];
        double ours = 0;
        cone.abstand_punkt(in.points[i].data(), nullptr, nullptr, nullptr, nullptr, n, ours);
        fcl::Transform3d at = fcl::Transform3d::Identity();
        at.translation() = fcl::Vector3d(in.points[i][0], in.points[i][1], in.points[i][2]);
        fcl::DistanceResult<double> result;
        const double theirs = fcl::distance(frustum.get(), identity, &point, at, request, result);
        largest = std::max(largest, theirs > 0 ? std::abs(theirs - ours) : std::max(0.0, ours - 4e-3));
    }
    benchcheck::WithinTolerance(state, "largest_difference", largest, 4e-3, "the point distances");
}

} // namespace

BENCHMARK_TEMPLATE(ShapeQuery, true, PointQuery)->Name("ConeQueries/slot1_point/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, PointQuery)->Name("ConeQueries/slot1_point/sphere");
BENCHMARK(FclConePoint)->Name("ConeQueries/slot1_point/fcl_gjk_frustum64");
BENCHMARK_TEMPLATE(ShapeQuery, true, LineQuery)->Name("ConeQueries/slot2_line/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, LineQuery)->Name("ConeQueries/slot2_line/sphere");
BENCHMARK_TEMPLATE(ShapeQuery, true, PlaneDistanceQuery)->Name("ConeQueries/slot3_plane_distance/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, PlaneDistanceQuery)->Name("ConeQueries/slot3_plane_distance/sphere");
BENCHMARK_CAPTURE(ConeEdgeSweep, cone, true)->Name("ConeQueries/slot12_edge_sweep/cone");
BENCHMARK_CAPTURE(ConeEdgeSweep, sphere, false)->Name("ConeQueries/slot12_edge_sweep/sphere");
BENCHMARK(ConeTriangle)->Name("ConeQueries/triangle_distance/cone");
BENCHMARK(FclConeTriangle)->Name("ConeQueries/triangle_distance/fcl_gjk_frustum64");
BENCHMARK_TEMPLATE(ShapeQuery, true, RadiusQuery)->Name("ConeQueries/slot7_radius/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, RadiusQuery)->Name("ConeQueries/slot7_radius/sphere");
BENCHMARK_TEMPLATE(ShapeQuery, true, RayQuery)->Name("ConeQueries/slot8_ray/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, RayQuery)->Name("ConeQueries/slot8_ray/sphere");
BENCHMARK_TEMPLATE(ShapeQuery, true, PlaneQuery)->Name("ConeQueries/slot9_plane/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, PlaneQuery)->Name("ConeQueries/slot9_plane/sphere");
BENCHMARK_TEMPLATE(ShapeQuery, true, SupportQuery)->Name("ConeQueries/slot10_support/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, SupportQuery)->Name("ConeQueries/slot10_support/sphere");
BENCHMARK_TEMPLATE(ShapeQuery, true, SideQuery)->Name("ConeQueries/slot11_side/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, SideQuery)->Name("ConeQueries/slot11_side/sphere");
