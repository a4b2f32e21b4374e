// Drive curves from a geodesic field: the contour tracer's Trace of 50
// levels on a wavy plate of 100,352 triangles, against VTK's contour
// filter and stripper on the same vertex levels (linear within each
// triangle) as the peer, when VTK is there.
//
// The field (propagation from the plate's left border with merge tolerance
// 1e-4, vertex levels normalised to 0..1) is built once and not timed. Ours is timed from the
// tracer's construction to its destruction, with and without the crossing
// refinement; the peer from the filter's set-up to the extracted
// polylines. Counters: polylines, points; on the peer peer_ms, ours_ms and
// their ratio (medians of turns taken alternately after the timed loop,
// ours without refinement), and hausdorff: the
// Hausdorff distance between its contours and ours (no refinement),
// measured from the points of either set to the segments of the other (the
// case fails beyond half a cell, or with another number of contours).
#include "AnswerCheck.h"
#include "cadcam/DistCalcPolyLineOpt.h"
#include "geodesic/GeodesicContourTracer.h"
#ifdef KORVELLE_WITH_VTK
#include "vtlcam_tracer_vtk.h"
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Mesh = db::GeodesicMesh;
using Geodesic = db::GeodesicT<Mesh>;
using Tracer = geodesic::GeodesicContourTracer;
using Point3 = cadcam::TPoint3d<double>;
using Polyline = std::vector<std::array<double, 3>>;

// KORVELLE_TRACER_CELLS in the environment sets another plate size.
int Cells()
{
    const char* cells = std::getenv("KORVELLE_TRACER_CELLS");
    return cells ? std::max(2, std::atoi(cells)) : 224;
}
constexpr int kLevels = 50;

struct Field
{
    Field()
    {
        const int kCells = Cells();
        std::vector<Mesh::VertexHandle> v;
        for (int j = 0; j <= kCells; ++j)
            for (int i = 0; i <= kCells; ++i)
                v.push_back(mesh.add_vertex(
                    {double(i), double(j), 6 * std::sin(i / 17.0) * std::cos(j / 23.0)}));
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                const int a = j * (kCells + 1) + i;
                mesh.add_face(v[std::size_t(a)], v[std::size_t(a + 1)], v[std::size_t(a + kCells + 2)]);
                mesh.add_face(v[std::size_t(a)], v[std::size_t(a + kCells + 2)], v[std::size_t(a + kCells + 1)]);
            }
        mesh.update_normals();
        geodesic = std::make_shared<Geodesic>(&mesh, 1.0, false, zero, zero);
        geodesic->ResetPropagation();
        std::vector<bool> mask(mesh.n_vertices(), false);
        for (auto vh : mesh.vertices())
            mask[std::size_t(vh.idx())] = mesh.point(vh)[0] == 0;
        geodesic->SetSourceVertices(mask);
        geodesic->Propagate(1e-4);
        geodesic->ComputeVertexDistances();
        for (auto vh : mesh.vertices())
            stepover = std::max(stepover, mesh.property(geodesic->vdata_, vh).distance);
        for (auto vh : mesh.vertices()) {
            double& d = mesh.property(geodesic->vdata_, vh).distance;
            d /= stepover;
        }
        for (int i = 0; i < kLevels; ++i)
            levels.push_back((i + 0.37) / kLevels);
    }

    std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>> Trace(bool refineCrossings)
    {
        std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>> out;
        Tracer tracer(mesh, 1.0, false, stepover, 0.0, 0.0, geodesic, false, 0.0, nullptr, nullptr, nullptr, 0.5,
                      0.0, false, 0, false, refineCrossings, 1e-3, 0.0, 0.0, 0.0);
        tracer.Trace(levels, out);
        return out;
    }

    double zero = 0;
    Mesh mesh;
    std::shared_ptr<Geodesic> geodesic;
    double stepover = 0;
    std::vector<double> levels;
};

Field& TheField()
{
    static Field field;
    return field;
}

void CountPoints(benchmark::State& state, std::size_t lines, std::size_t points)
{
    state.counters["polylines"] = double(lines);
    state.counters["points"] = double(points);
}

void Ours(benchmark::State& state)
{
    Field& field = TheField();
    const bool refine = state.range(0) != 0;
    std::size_t lines = 0, points = 0;
    for (auto _ : state) {
        const auto out = field.Trace(refine);
        lines = out.size();
        points = 0;
        for (const auto& line : out)
            points += line->GetPointCount();
        benchmark::DoNotOptimize(points);
    }
    CountPoints(state, lines, points);
}
BENCHMARK(Ours)->ArgName("refine")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef KORVELLE_WITH_VTK

// The largest distance from a point of one set to the segments of the
// other, both ways.
double Hausdorff(const std::vector<Polyline>& a, const std::vector<Polyline>& b)
{
    const auto oneWay = [](const std::vector<Polyline>& from, const std::vector<Polyline>& to) {
        cadcam::DistCalcPolyLineOpt segments;
        for (const Polyline& line : to)
            for (std::size_t i = 0; i + 1 < line.size(); ++i)
                segments.AddLine({Point3(line[i][0], line[i][1], line[i][2]),
                                  Point3(line[i + 1][0], line[i + 1][1], line[i + 1][2])});
        segments.Init();
        double worst = 0;
        for (const Polyline& line : from)
            for (const auto& p : line)
                worst = std::max(worst, segments.GetDistance(Point3(p[0], p[1], p[2])));
        return worst;
    };
    return std::max(oneWay(a, b), oneWay(b, a));
}

void Peer(benchmark::State& state)
{
    Field& field = TheField();
    std::vector<double> xyz;
    for (auto vh : field.mesh.vertices())
        for (int k = 0; k < 3; ++k)
            xyz.push_back(field.mesh.point(vh)[k]);
    std::vector<int> triangles;
    for (auto f : field.mesh.faces())
        for (auto vh : field.mesh.fv_range(f))
            triangles.push_back(vh.idx());
    std::vector<double> levels;
    for (auto vh : field.mesh.vertices())
        levels.push_back(field.mesh.property(field.geodesic->vdata_, vh).distance);
    VtkContourPeer peer(xyz, triangles, levels);

    std::vector<Polyline> theirs;
    for (auto _ : state) {
        theirs = peer.Contours(field.levels);
        benchmark::DoNotOptimize(theirs.data());
    }
    std::size_t points = 0;
    for (const Polyline& line : theirs)
        points += line.size();
    CountPoints(state, theirs.size(), points);

    // Both sides once more, in turns, so that the ratio compares times taken
    // under the same load of the machine.
    const auto millisecondsOf = [](const auto& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    constexpr int kTurns = 5;
    std::vector<double> peerMs, oursMs;
    for (int turn = 0; turn < kTurns; ++turn) {
        peerMs.push_back(millisecondsOf([&] { benchmark::DoNotOptimize(peer.Contours(field.levels).data()); }));
        oursMs.push_back(millisecondsOf([&] { benchmark::DoNotOptimize(field.Trace(false).data()); }));
    }
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    state.counters["peer_ms"] = median(peerMs);
    state.counters["ours_ms"] = median(oursMs);
    state.counters["ratio"] = median(oursMs) / median(peerMs);

    std::vector<Polyline> ours;
    for (const auto& line : field.Trace(false)) {
        Polyline& copy = ours.emplace_back();
        for (const auto& p : line->GetPoints())
            copy.push_back({p.GetTipPoint().GetX(), p.GetTipPoint().GetY(), p.GetTipPoint().GetZ()});
    }
    // Both trace the same levels into as many contours. The peer puts each
    // crossing where the vertex levels, linear along the edge, reach it; ours
    // where the propagated distance does, which bends within a triangle: on
    // these cells of edge 1 the two lie 0.11 apart at most, while a contour
    // on a wrong edge, a missing piece or another level lies a cell or more off.
    if (benchcheck::WithinTolerance(state, "polylines_vs_ours", double(theirs.size()) - double(ours.size()), 0,
                                    "the number of contours"))
        benchcheck::WithinTolerance(state, "hausdorff", Hausdorff(ours, theirs), 0.5, "the contours (Hausdorff)");
}
BENCHMARK(Peer)->Unit(benchmark::kMillisecond);

#endif

} // namespace
