// Geodesic offset cuts, timed step by step: preparation, distance field,
// normal smoothing, iso-curve extraction, ordering and finishing (corner
// processing, radius fit, densification at 10 degrees, snapping). Meshes:
// a generated wavy patch of about 200,000 triangles with three round
// islands, its outer boundary the drive ring; and PrusaSlicer's torus
// (/usr/share/PrusaSlicer/shapes/torus.stl, or $KORVELLE_PRUSA_DATA/shapes)
// Loop-subdivided three times to 196,608 triangles, its outer equator the
// drive ring (skipped when the file is missing).
//
// No outside program makes these cuts. Beside our exact distance step,
// CGAL's heat method (approximate) computes distances on the same mesh
// from the same ring vertices when the peers are built: heat_s,
// distance_over_heat (goal: at most 3) and max_vs_heat (largest vertex
// distance difference, in mesh units; the case fails beyond 5 % of the
// distance range, or 1 % on average).
#include "AnswerCheck.h"
#include "DistTool/DistToolMeshPoint.h"
#include "cadcam/TMeshBuilder.h"
#include "geodesic/GeodesicOffsetCurveGenerator.h"
#include "OpenMeshUtils/VertexPath.h"

#ifdef KORVELLE_WITH_CGAL
#include "vtlcam_offsetcuts_cgal.h"
#endif

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/LoopT.hh>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Mesh = db::GeodesicMesh;
using Generator = geodesic::GeodesicOffsetCurveGenerator;
using P3 = cadcam::TPoint3d<double>;
using Clock = std::chrono::steady_clock;

struct Case
{
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<std::uint32_t> ring; // closed: the first vertex repeats
    double stepover = 1;
};

// A 100 by 100 patch of cells x cells squares on a gentle wave, the faces
// of three discs removed; unused vertices are dropped.
Case Patch(int cells)
{
    struct Disc
    {
        double x, y, r;
    };
    const Disc discs[3] = {{30, 30, 9}, {70, 36, 11}, {48, 72, 10}};
    const int n = cells + 1;
    const double size = 100.0 / cells;
    const auto at = [&](int i, int j) {
        const double x = i * size, y = j * size;
        return std::array<double, 3>{x, y, 2 * std::sin(x / 15) * std::cos(y / 20)};
    };
    std::vector<std::int64_t> index(std::size_t(n) * n, -1);
    Case c;
    const auto use = [&](int i, int j) {
        auto& k = index[std::size_t(j) * n + i];
        if (k < 0) {
            k = std::int64_t(c.points.size());
            c.points.push_back(at(i, j));
        }
        return std::uint32_t(k);
    };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const double cx = (i + 0.5) * size, cy = (j + 0.5) * size;
            bool hole = false;
            for (const Disc& d : discs)
                hole = hole || std::hypot(cx - d.x, cy - d.y) < d.r;
            if (hole)
                continue;
            const auto a = use(i, j), b = use(i + 1, j), cc = use(i + 1, j + 1), d = use(i, j + 1);
            c.triangles.push_back({a, b, cc});
            c.triangles.push_back({a, cc, d});
        }
    for (int i = 0; i < cells; ++i)
        c.ring.push_back(use(i, 0));
    for (int j = 0; j < cells; ++j)
        c.ring.push_back(use(cells, j));
    for (int i = cells; i > 0; --i)
        c.ring.push_back(use(i, cells));
    for (int j = cells; j > 0; --j)
        c.ring.push_back(use(0, j));
    c.ring.push_back(c.ring.front());
    c.stepover = 2.5;
    return c;
}

std::string TorusPath()
{
    const char* folder = std::getenv("KORVELLE_PRUSA_DATA");
    return std::string(folder && *folder ? folder : "/usr/share/PrusaSlicer") + "/shapes/torus.stl";
}

Mesh ToMesh(const Case& c)
{
    Mesh mesh;
    std::vector<Mesh::VertexHandle> vertices;
    for (const auto& p : c.points)
        vertices.push_back(mesh.add_vertex(Mesh::Point(p[0], p[1], p[2])));
    for (const auto& t : c.triangles)
        mesh.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]);
    return mesh;
}

// The torus read and subdivided; its drive ring runs through the vertices
// nearest to the outer equator. Empty when the file is missing.
Case Torus()
{
    Case c;
    OpenMesh::TriMesh_ArrayKernelT<> read;
    if (!std::ifstream(TorusPath()) || !OpenMesh::IO::read_mesh(read, TorusPath()))
        return c;
    OpenMesh::Subdivider::Uniform::LoopT<OpenMesh::TriMesh_ArrayKernelT<>> loop;
    loop.attach(read);
    loop(3);
    loop.detach();
    for (auto v : read.vertices()) {
        const auto p = read.point(v);
        c.points.push_back({p[0], p[1], p[2]});
    }
    for (auto f : read.faces()) {
        std::array<std::uint32_t, 3> t{};
        int k = 0;
        for (auto v : read.fv_range(f))
            t[std::size_t(k++)] = std::uint32_t(v.idx());
        c.triangles.push_back(t);
    }
    // The axis is the direction of least extent.
    std::array<double, 3> lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (const auto& p : c.points)
        for (int k = 0; k < 3; ++k) {
            lo[std::size_t(k)] = std::min(lo[std::size_t(k)], p[std::size_t(k)]);
            hi[std::size_t(k)] = std::max(hi[std::size_t(k)], p[std::size_t(k)]);
        }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (hi[std::size_t(k)] - lo[std::size_t(k)] < hi[std::size_t(axis)] - lo[std::size_t(axis)])
            axis = k;
    const int e1 = (axis + 1) % 3, e2 = (axis + 2) % 3;
    std::array<double, 3> centre{};
    for (int k = 0; k < 3; ++k)
        centre[std::size_t(k)] = (lo[std::size_t(k)] + hi[std::size_t(k)]) / 2;
    const double outer = (hi[std::size_t(e1)] - lo[std::size_t(e1)]) / 2;
    Mesh mesh = ToMesh(c);
    OpenMeshUtils::VertexPath path;
    for (int s = 0; s < 128; ++s) {
        const double a = 2 * M_PI * s / 128;
        std::array<double, 3> target = centre;
        target[std::size_t(e1)] += outer * std::cos(a);
        target[std::size_t(e2)] += outer * std::sin(a);
        std::uint32_t best = 0;
        double bestDistance = 1e300;
        for (std::uint32_t i = 0; i < c.points.size(); ++i) {
            double d = 0;
            for (int k = 0; k < 3; ++k)
                d += std::pow(c.points[i][std::size_t(k)] - target[std::size_t(k)], 2);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        if (path.empty() || path.back().idx() != int(best))
            path.push_back(Mesh::VertexHandle(int(best)));
    }
    path.push_back(path.front());
    OpenMeshUtils::ConnectVertexPath(mesh, path);
    for (auto v : path)
        c.ring.push_back(std::uint32_t(v.idx()));
    c.stepover = (hi[std::size_t(e1)] - lo[std::size_t(e1)]) / 60;
    return c;
}

const Case& GetCase(const std::string& name)
{
    static std::map<std::string, Case> cases;
    auto found = cases.find(name);
    if (found == cases.end())
        found = cases.emplace(name, name == "patch" ? Patch(333) : Torus()).first;
    return found->second;
}

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

void OffsetCuts(benchmark::State& state, const std::string& name)
{
    const Case& c = GetCase(name);
    if (c.triangles.empty()) {
        state.SkipWithError(("missing " + TorusPath()).c_str());
        return;
    }
    const Mesh mesh = ToMesh(c);
    cadcam::TMeshBuilder<double> builder;
    for (const auto& t : c.triangles) {
        const auto p = [&](int k) {
            const auto& q = c.points[t[std::size_t(k)]];
            return P3(q[0], q[1], q[2]);
        };
        builder.AddTriangle(p(0), p(1), p(2));
    }
    cadcam::TMesh<double> surface;
    surface.AssignFromBuilder(builder);
    const auto snap = disttool::MakeDistCalcMesh(&surface, false, 100, 100, true);

    geodesic::GeodesicCurveParams params;
    params.useMaxStepover = true;
    params.stepoverTypeZero = true;
    params.maxStepoverDistance = c.stepover;
    params.stepoverDistances = {c.stepover};
    params.cutTolerance = 0.01;
    params.closingTolerance = 0.001;
    params.tenthCutTolerance2 = 0.001;
    params.radiusFit = true;
    params.maxAngleChange = 10;
    Generator::VertexPath ring;
    for (std::uint32_t v : c.ring)
        ring.push_back(Mesh::VertexHandle(int(v)));

    std::map<std::string, double> step;
    std::size_t cutCount = 0, pointCount = 0;
    std::vector<double> ours;
    for (auto _ : state) {
        Generator generator({}, params, {}, mesh, {}, {ring}, false, 1, c.stepover);
        generator.fineDistance = std::min(c.stepover / 2, 0.5);
        std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>> cuts;
        try {
            const auto t0 = Clock::now();
            generator.PrepareMesh();
            const auto t1 = Clock::now();
            const auto distance = generator.CreateDistanceField();
            const auto t2 = Clock::now();
            generator.SmoothMesh();
            const auto t3 = Clock::now();
            generator.ExtractIsoCurves(distance, cuts);
            const auto t4 = Clock::now();
            generator.OrderCurves(cuts);
            const auto t5 = Clock::now();
            generator.Finish(distance, snap, cuts);
            const auto t6 = Clock::now();
            step["prepare_s"] = Seconds(t0, t1);
            step["distance_s"] = Seconds(t1, t2);
            step["smooth_s"] = Seconds(t2, t3);
            step["extract_s"] = Seconds(t3, t4);
            step["order_s"] = Seconds(t4, t5);
            step["finish_s"] = Seconds(t5, t6);
            state.SetIterationTime(Seconds(t0, t6));
            ours.clear();
            const auto& m = generator.GetMesh();
            for (std::size_t v = 0; v < c.points.size(); ++v) {
                const double d = m.property(distance->vdata_, Mesh::VertexHandle(int(v))).distance;
                ours.push_back(d < 1e308 - 1e-12 ? d * generator.distanceRange + generator.startMargin : -1);
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        cutCount = cuts.size();
        pointCount = 0;
        for (const auto& cut : cuts)
            pointCount += cut->GetPointCount();
    }
    for (const auto& [key, seconds] : step)
        state.counters[key] = seconds;
    state.counters["triangles"] = double(c.triangles.size());
    state.counters["cuts"] = double(cutCount);
    state.counters["points"] = double(pointCount);

#ifdef KORVELLE_WITH_CGAL
    CgalHeatDistances heat(c.points, c.triangles);
    std::vector<std::uint32_t> sources(c.ring.begin(), c.ring.end() - 1);
    const auto h0 = Clock::now();
    const std::vector<double> reference = heat.Distances(sources);
    const double heatSeconds = Seconds(h0, Clock::now());
    double largest = 0, range = 0, sum = 0;
    std::size_t compared = 0;
    for (std::size_t v = 0; v < ours.size() && v < reference.size(); ++v)
        if (ours[v] >= 0) {
            largest = std::max(largest, std::abs(ours[v] - reference[v]));
            range = std::max(range, ours[v]);
            sum += std::abs(ours[v] - reference[v]);
            ++compared;
        }
    state.counters["heat_s"] = heatSeconds;
    state.counters["distance_over_heat"] = step["distance_s"] / heatSeconds;
    state.counters["max_vs_heat"] = largest;
    // The heat method is approximate: it smooths the field where geodesics
    // bend round the islands and along the drive ring's corners, by a few
    // hundredths of the distance range at worst and far less on average,
    // while a field from other sources or in other units is off by a good
    // part of the range.
    if (range > 0 && compared > 0 &&
        benchcheck::WithinTolerance(state, "mean_vs_heat_of_range", sum / double(compared) / range, 0.01,
                                    "the vertex distances on average (of their range)"))
        benchcheck::WithinTolerance(state, "max_vs_heat_of_range", largest / range, 0.05,
                                    "the vertex distances (of their range)");
#endif
}

} // namespace

BENCHMARK_CAPTURE(OffsetCuts, patch, std::string("patch"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OffsetCuts, torus, std::string("torus"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
