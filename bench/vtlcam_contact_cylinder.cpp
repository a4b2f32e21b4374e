// Cylinder queries: a low cylinder segment's point, line and plane
// distance, ray and edge-sweep queries in ns per query on the cone's
// inputs, and its triangle distance beside FCL's GJK distance between an
// fcl::Cylinder of the same size and the same triangles.
#include "ContactBench.h"
#include "ContactBenchFcl.h"

#include "cam/prof/Zylinder.h"

#include <benchmark/benchmark.h>
#include <fcl/geometry/shape/cylinder.h>

namespace {

constexpr double cylinderHeight = 2;
constexpr double cylinderRadius = 1.5;

template <typename Query>
void CylinderQuery(benchmark::State& state, Query query)
{
    prof::Zylinder_flach cylinder(cylinderHeight, cylinderRadius, 0);
    QueriesOn(state, cylinder, query);
}

void CylinderEdgeSweep(benchmark::State& state)
{
    prof::Zylinder_flach cylinder(cylinderHeight, cylinderRadius, 0);
    EdgeSweepOn(state, cylinder);
}

void CylinderEdgeSection(benchmark::State& state)
{
    const prof::Zylinder_flach cylinder(cylinderHeight, cylinderRadius, 0);
    EdgeSectionOn(state, cylinder, 10, nullptr);
}

void CylinderTriangle(benchmark::State& state)
{
    prof::Zylinder_flach cylinder(cylinderHeight, cylinderRadius, 0);
    TriangleDistanceOn(state, cylinder);
}

// The same one-triangle models as the cone's peer; FCL's cylinder is
// centred on its origin.
void FclCylinderTriangle(benchmark::State& state)
{
    const fcl::Cylinder<double> cylinder(cylinderRadius, cylinderHeight);
    fcl::Transform3d centre = fcl::Transform3d::Identity();
    centre.translation() = fcl::Vector3d(0, 0, cylinderHeight / 2);
    prof::Zylinder_flach ours(cylinderHeight, cylinderRadius, 0);
    // The same exact cylinder: the distances agree to where FCL's GJK
    // (libccd) stops on a curved shape, 1.2e-3 at most on these triangles.
    FclTriangleDistanceOn(state, cylinder, centre, TriangleDistances(ours), 2e-3);
}

} // namespace

BENCHMARK_CAPTURE(CylinderQuery, point, PointQuery)->Name("CylinderQueries/slot1_point");
BENCHMARK_CAPTURE(CylinderQuery, line, LineQuery)->Name("CylinderQueries/slot2_line");
BENCHMARK_CAPTURE(CylinderQuery, plane_distance, PlaneDistanceQuery)->Name("CylinderQueries/slot3_plane_distance");
BENCHMARK_CAPTURE(CylinderQuery, ray, RayQuery)->Name("CylinderQueries/slot8_ray");
BENCHMARK(CylinderEdgeSection)->Name("CylinderQueries/slot12_edge_section");
BENCHMARK(CylinderEdgeSweep)->Name("CylinderQueries/edge_sweep_through_kante");
BENCHMARK(CylinderTriangle)->Name("CylinderQueries/triangle_distance/cylinder");
BENCHMARK(FclCylinderTriangle)->Name("CylinderQueries/triangle_distance/fcl_gjk_cylinder");

