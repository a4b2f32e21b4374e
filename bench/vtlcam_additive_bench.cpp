// Additive preparation against its peers.
//
// Offsetting: OffsetMesh on PrusaSlicer's torus and OpenSCAD's test
// "bad-stl-tardis", as read and Loop-subdivided three times (about 197k and
// 233k triangles), offsets 0.5, 1 and 2, one and two threads, against
// OpenVDB's meshToUnsignedDistanceField + volumeToMesh with the same voxel
// size. Reports wall time, the process's peak resident memory during the
// run and its growth over the size before the run, and the worst |distance - offset| of the result's vertices to the input mesh.
// OpenVDB keeps every shell of the field; OffsetMesh keeps the outer one
// and refuses separate bodies after doing all the work, which is timed and
// labelled (the deviation is then of all shells). Files: /usr/share/PrusaSlicer/shapes/torus.stl (or
// $KORVELLE_PRUSA_DATA/shapes) and
// /usr/share/openscad/testdata/scad/misc/bad-stl-tardis.stl (or
// $KORVELLE_OPENSCAD_TESTDATA/scad/misc); a missing file skips its cases.
// The plane-layer creator's 20 mm sphere at offset 0.5 too, from the
// sphere20.stl that vtlcam_layers_bench writes to $KORVELLE_LAYERS_STL_DIR
// (default /tmp).
//
// Nesting: additive::Nesting of one outline with 2,000 round holes against
// Clipper building a PolyTree of the same polygons (conversion included).
#include "AnswerCheck.h"
#include "DistTool/DistToolMeshPoint.h"
#include "OpenMeshUtils/OpenMeshUtils.h"
#include "additive/Nesting.h"
#include "additive/SdfOffsetter.h"
#include "additiveutils/ClipperHelper.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/TMeshBuilder.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/LoopT.hh>
#include <benchmark/benchmark.h>
#include <omp.h>
#ifdef KORVELLE_WITH_OPENVDB
#include "vtlcam_additive_vdb.h"
#endif

#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using P3 = cadcam::TPoint3d<double>;
using Mesh = cadcam::TMesh<double>;
using OpenMeshUtils::TriMesh;

std::string Folder(const char* variable, const std::string& fallback)
{
    const char* folder = std::getenv(variable);
    return folder && *folder ? folder : fallback;
}

struct Shape
{
    std::string path;
    std::shared_ptr<Mesh> mesh; // null when the file is missing
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::shared_ptr<distcalc::G3dIDistCalcMesh<double>> distance;
};

std::string ShapePath(const std::string& name)
{
    if (name == "torus")
        return Folder("KORVELLE_PRUSA_DATA", "/usr/share/PrusaSlicer") + "/shapes/torus.stl";
    if (name == "sphere20")
        return Folder("KORVELLE_LAYERS_STL_DIR", "/tmp") + "/sphere20.stl";
    return Folder("KORVELLE_OPENSCAD_TESTDATA", "/usr/share/openscad/testdata") + "/scad/misc/bad-stl-tardis.stl";
}

// One small run of each side before the first measurement, so neither
// pays for the process's first thread team and symbol lookups.
void WarmUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Mesh cube;
    cadcam::TMeshBuilder<double> builder;
    const P3 c[8] = {P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0), P3(0, 0, 1), P3(1, 0, 1), P3(1, 1, 1), P3(0, 1, 1)};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (const auto& f : faces)
        builder.AddTriangle(c[f[0]], c[f[1]], c[f[2]]);
    cube.AssignFromBuilder(builder);
    Mesh out;
    for (int threads : {1, 2})
        OffsetMesh(0.5, cube, out, threads);
#ifdef KORVELLE_WITH_OPENVDB
    std::vector<std::array<double, 3>> points;
    for (const auto& p : *cube.GetPoints())
        points.push_back({p.GetX(), p.GetY(), p.GetZ()});
    std::vector<std::array<std::uint32_t, 3>> triangles;
    for (const auto& t : *cube.GetTriangles())
        triangles.push_back({t.GetPointIndex(0), t.GetPointIndex(1), t.GetPointIndex(2)});
    for (int threads : {1, 2})
        VdbOffset(points, triangles, 0.5, threads);
#endif
}

const Shape& GetShape(const std::string& name, int subdivisions)
{
    static std::map<std::pair<std::string, int>, Shape> shapes;
    const auto key = std::make_pair(name, subdivisions);
    auto found = shapes.find(key);
    if (found != shapes.end())
        return found->second;
    Shape& s = shapes[key];
    s.path = ShapePath(name);
    if (!std::ifstream(s.path))
        return s;
    TriMesh read;
    if (!OpenMesh::IO::read_mesh(read, s.path))
        return s;
    if (subdivisions > 0) {
        OpenMesh::Subdivider::Uniform::LoopT<TriMesh> loop;
        loop.attach(read);
        loop(std::size_t(subdivisions));
        loop.detach();
    }
    s.mesh = std::make_shared<Mesh>();
    cadcam::ConvertOpenMeshToTMesh(read, *s.mesh);
    for (const auto& p : *s.mesh->GetPoints())
        s.points.push_back({p.GetX(), p.GetY(), p.GetZ()});
    for (const auto& t : *s.mesh->GetTriangles())
        s.triangles.push_back({t.GetPointIndex(0), t.GetPointIndex(1), t.GetPointIndex(2)});
    s.distance = disttool::MakeDistCalcMesh(s.mesh.get(), false, 100, 100, true);
    WarmUp();
    return s;
}

// A line of /proc/self/status in MiB: "VmHWM" the peak, "VmRSS" now.
double StatusMiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}

double PeakMemoryMiB()
{
    return StatusMiB("VmHWM");
}

// Resets the process's peak resident size, so the next reading is the
// peak of what ran in between (Linux).
double ResetPeakMemory()
{
    // Memory the allocator keeps from earlier runs would hide the growth.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusMiB("VmRSS");
}


// The worst |distance - offset| over the points, on all processors.
double WorstDeviation(const Shape& shape, const std::vector<P3>& points, double offset)
{
    double worst = 0;
#pragma omp parallel for reduction(max : worst)
    for (std::int64_t i = 0; i < std::int64_t(points.size()); ++i)
        worst = std::max(worst, std::fabs(shape.distance->CalcDistance(points[std::size_t(i)]) - offset));
    return worst;
}

// Each side rebuilds the offset surface from distances sampled a voxel (a
// quarter of the offset) apart and puts every vertex in a cell the surface
// crosses (ours on a cell edge, OpenVDB's dual vertices inside the cell,
// which at creases stray furthest), so a vertex lies within a cell diagonal,
// sqrt(3) voxels, of the exact offset: the tolerance against the exact
// distance to the input mesh. The triangle counts are the meshers' own (one
// splits cells into triangles, the other gives a quad per crossed edge) and
// stay figures.
void CheckDeviation(benchmark::State& state, const Shape& shape, const std::vector<P3>& points, double offset)
{
    if (points.empty()) {
        state.SkipWithError("the offset surface is empty");
        return;
    }
    benchcheck::WithinTolerance(state, "worst_deviation", WorstDeviation(shape, points, offset),
                                std::sqrt(3.0) * 0.25 * offset,
                                "Offset surface distances");
}

bool Available(benchmark::State& state, const Shape& shape)
{
    if (shape.mesh)
        return true;
    state.SkipWithError(("missing " + shape.path).c_str());
    return false;
}

void BM_OffsetMesh(benchmark::State& state, std::string name, int subdivisions, double offset, int threads)
{
    const Shape& shape = GetShape(name, subdivisions);
    if (!Available(state, shape))
        return;
    Mesh out;
    std::string label;
    bool refused = false;
    const double before = ResetPeakMemory();
    for (auto _ : state) {
        try {
            OffsetMesh(offset, *shape.mesh, out, threads);
        } catch (const std::runtime_error& e) {
            // Several bodies: the whole work was done before the refusal.
            label = e.what();
            refused = true;
        }
    }
    const double peak = PeakMemoryMiB();
    if (refused) {
        // All shells, as the peer gives them, for the deviation.
        SdfOffsetter offsetter(*shape.mesh, offset);
        try {
            offsetter.doOffsetting();
        } catch (const std::runtime_error&) {
            // Open: its vertices still tell the deviation.
        }
        out = *offsetter.getOffsetMesh();
    }
    state.counters["peak_MiB"] = peak;
    state.counters["peak_growth_MiB"] = peak - before;
    state.counters["in_triangles"] = double(shape.triangles.size());
    state.counters["out_triangles"] = double(out.GetTriangleCount());
    state.SetLabel(label);
    CheckDeviation(state, shape, *out.GetPoints(), offset);
}

#ifdef KORVELLE_WITH_OPENVDB
void BM_OpenVdb(benchmark::State& state, std::string name, int subdivisions, double offset, int threads)
{
    const Shape& shape = GetShape(name, subdivisions);
    if (!Available(state, shape))
        return;
    VdbOffsetResult result;
    const double before = ResetPeakMemory();
    for (auto _ : state)
        result = VdbOffset(shape.points, shape.triangles, offset, threads);
    state.counters["peak_MiB"] = PeakMemoryMiB();
    state.counters["peak_growth_MiB"] = state.counters["peak_MiB"] - before;
    state.counters["in_triangles"] = double(shape.triangles.size());
    state.counters["out_triangles"] = double(result.triangles.size());
    std::vector<P3> points;
    for (const auto& p : result.points)
        points.emplace_back(p[0], p[1], p[2]);
    CheckDeviation(state, shape, points, offset);
}
#endif

constexpr int holeCount = 2000;

// Every hole lies inside the outline and in no other hole, on both sides.
void CheckChildren(benchmark::State& state, double children)
{
    state.counters["children_of_outline"] = children;
    benchcheck::WithinTolerance(state, "children_difference", children - holeCount, 0, "Holes nested in the outline");
}

// One square outline of side 1000 with 2,000 clockwise 24-gons of radius 6
// on a 20-unit grid inside it.
std::vector<cadcam::G2dPolyLine<double>> HoledOutline()
{
    std::vector<cadcam::G2dPolyLine<double>> polygons;
    std::vector<cadcam::TPoint2d<double>> outer{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
    polygons.emplace_back(outer.begin(), outer.end());
    for (int k = 0; k < holeCount; ++k) {
        const double cx = 15 + 20 * (k % 48), cy = 15 + 20 * (k / 48);
        cadcam::G2dPolyLine<double> hole;
        for (int i = 24; i >= 0; --i) {
            const double a = 2 * std::numbers::pi * (i % 24) / 24;
            hole.AppendPoint({cx + 6 * std::cos(a), cy + 6 * std::sin(a)});
        }
        polygons.push_back(hole);
    }
    return polygons;
}

void BM_Nesting(benchmark::State& state)
{
    const auto polygons = HoledOutline();
    additive::Nesting nesting;
    for (auto _ : state)
        nesting.Compute(polygons);
    CheckChildren(state, double(nesting.GetChildren(0).size()));
}

void BM_ClipperPolyTree(benchmark::State& state)
{
    const auto polygons = HoledOutline();
    ClipperLib::PolyTree tree;
    for (auto _ : state) {
        const double scale = clipperhelper::ComputeScale(clipperhelper::BoundingBox(polygons), true);
        ClipperLib::Clipper clipper;
        clipper.AddPaths(clipperhelper::ToPaths(polygons, scale), ClipperLib::ptSubject, true);
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    }
    CheckChildren(state, tree.ChildCount() == 1 ? double(tree.Childs[0]->ChildCount()) : -1);
}

int RegisterAll()
{
    for (const std::string name : {"torus", "tardis"})
        for (int subdivisions : {0, 3})
            for (double offset : {0.5, 1.0, 2.0})
                for (int threads : {1, 2}) {
                    std::ostringstream suffix;
                    suffix << "/" << name << (subdivisions ? "_loop3" : "") << "/offset_" << offset << "/" << threads
                           << "t";
                    benchmark::RegisterBenchmark(("OffsetMesh" + suffix.str()).c_str(), BM_OffsetMesh, name,
                                                 subdivisions, offset, threads)
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(1)
                        ->UseRealTime();
#ifdef KORVELLE_WITH_OPENVDB
                    benchmark::RegisterBenchmark(("OpenVDB" + suffix.str()).c_str(), BM_OpenVdb, name, subdivisions,
                                                 offset, threads)
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(1)
                        ->UseRealTime();
#endif
                }
    // The plane-layer creator's sphere at its offset, the file that
    // vtlcam_layers_bench writes.
    for (int threads : {1, 2}) {
        const std::string suffix = "/sphere20/offset_0.5/" + std::to_string(threads) + "t";
        benchmark::RegisterBenchmark(("OffsetMesh" + suffix).c_str(), BM_OffsetMesh, "sphere20", 0, 0.5, threads)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
#ifdef KORVELLE_WITH_OPENVDB
        benchmark::RegisterBenchmark(("OpenVDB" + suffix).c_str(), BM_OpenVdb, "sphere20", 0, 0.5, threads)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
#endif
    }
    benchmark::RegisterBenchmark("Nesting/2000_holes", BM_Nesting)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ClipperPolyTree/2000_holes", BM_ClipperPolyTree)->Unit(benchmark::kMillisecond);
    return 0;
}

const int registered = RegisterAll();

} // namespace
