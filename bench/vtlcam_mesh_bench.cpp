// Mesh building, orientation repair and merging on a triangle soup of about
// one million triangles: a wavy 707 x 707 grid whose every seventh triangle
// is reversed.
//
// Then the mesh utilities on real meshes (a screw and a printer bed from the
// PrusaSlicer data, the screw's Loop subdivisions and a 1000 x 1000 grid):
// decimation against OpenMesh's own decimater run to the same face count,
// 1000 planes against CGAL's polygon-mesh slicer, and projected outlines
// against a Clipper union of all projected triangles (in a cascade). The PrusaSlicer
// folder is /usr/share/PrusaSlicer or $KORVELLE_PRUSA_DATA; without the
// files those benchmarks skip with a message.
#include <OpenMesh/Core/IO/MeshIO.hh>
#include "AnswerCheck.h"
#include "DistTool/DistToolMeshPoint.h"
#include "OpenMeshUtils/MeshDecimator.h"
#include "OpenMeshUtils/ProjectedOutline.h"
#include "OpenMeshUtils/SliceByParallelPlanes.h"
#include "cadcam/MeshOrientationFixer.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/TMesh.h"
#include "cadcam/TMeshBuilder.h"

#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <OpenMesh/Tools/Decimater/ModQuadricT.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/LoopT.hh>
#include <benchmark/benchmark.h>
#include <clipper.hpp>
#ifdef KORVELLE_WITH_CGAL
#include "vtlcam_mesh_cgal.h"
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <memory>
#include <vector>

namespace {

using P3 = cadcam::TPoint3d<double>;
using Mesh = cadcam::TMesh<double>;
using Soup = std::vector<std::array<P3, 3>>;

constexpr int gridCells = 707;
constexpr int tilesPerSide = 10;

P3 GridPoint(int i, int j)
{
    const double x = i * 0.01, y = j * 0.01;
    return P3(x, y, 0.1 * std::sin(3 * x) * std::cos(2 * y));
}

// The triangles of the cells [i0, i1) x [j0, j1), every seventh reversed
// unless consistent is set.
Soup MakeSoup(int i0, int i1, int j0, int j1, bool consistent = false)
{
    Soup soup;
    soup.reserve(std::size_t(2) * (i1 - i0) * (j1 - j0));
    for (int i = i0; i < i1; ++i)
        for (int j = j0; j < j1; ++j) {
            const P3 a = GridPoint(i, j), b = GridPoint(i + 1, j), c = GridPoint(i + 1, j + 1), d = GridPoint(i, j + 1);
            soup.push_back({a, b, c});
            soup.push_back({a, c, d});
            if (!consistent && soup.size() % 7 == 0)
                std::swap(soup.back()[1], soup.back()[2]);
        }
    return soup;
}

const Soup& FullSoup()
{
    static const Soup soup = MakeSoup(0, gridCells, 0, gridCells);
    return soup;
}

std::shared_ptr<Mesh> BuildMesh(const Soup& soup)
{
    cadcam::TMeshBuilder<double> builder;
    builder.ReservePoints(3 * soup.size());
    for (const auto& t : soup)
        builder.AddTriangle(t[0], t[1], t[2]);
    auto mesh = std::make_shared<Mesh>();
    mesh->AssignFromBuilder(builder);
    return mesh;
}

const Mesh& FullMesh()
{
    static const std::shared_ptr<Mesh> mesh = BuildMesh(FullSoup());
    return *mesh;
}

void BM_BuilderFromSoup(benchmark::State& state)
{
    const Soup& soup = FullSoup();
    for (auto _ : state) {
        auto mesh = BuildMesh(soup);
        benchmark::DoNotOptimize(mesh->GetPointCount());
    }
    state.counters["triangles"] = double(soup.size());
    state.counters["points"] = double(FullMesh().GetPointCount());
}
BENCHMARK(BM_BuilderFromSoup)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SplitIntoOrientedComponents(benchmark::State& state)
{
    const Mesh& mesh = FullMesh();
    std::size_t components = 0;
    for (auto _ : state) {
        bool changed = false;
        std::vector<std::shared_ptr<Mesh>> out;
        cadcam::SplitIntoOrientedComponents(changed, out, mesh, false, 1, false, 0.017453292519943295);
        components = out.size();
        benchmark::DoNotOptimize(changed);
    }
    state.counters["triangles"] = double(mesh.GetTriangleCount());
    state.counters["components"] = double(components);
}
BENCHMARK(BM_SplitIntoOrientedComponents)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MergeHundredTiles(benchmark::State& state)
{
    std::vector<std::shared_ptr<Mesh>> tiles;
    const int step = (gridCells + tilesPerSide - 1) / tilesPerSide;
    for (int ti = 0; ti < tilesPerSide; ++ti)
        for (int tj = 0; tj < tilesPerSide; ++tj)
            tiles.push_back(BuildMesh(MakeSoup(ti * step, std::min(gridCells, (ti + 1) * step), tj * step,
                                               std::min(gridCells, (tj + 1) * step))));
    std::size_t points = 0;
    for (auto _ : state) {
        Mesh merged;
        merged.Merge(tiles.begin(), tiles.end());
        points = merged.GetPointCount();
        benchmark::DoNotOptimize(points);
    }
    state.counters["tiles"] = double(tiles.size());
    state.counters["points"] = double(points);
}
BENCHMARK(BM_MergeHundredTiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// For scale: the grid, consistently oriented, converted into an OpenMesh
// halfedge mesh (reversed triangles would be non-manifold there).
void BM_ConvertToOpenMesh(benchmark::State& state)
{
    const auto consistent = BuildMesh(MakeSoup(0, gridCells, 0, gridCells, true));
    const Mesh& mesh = *consistent;
    for (auto _ : state) {
        OpenMesh::TriMesh_ArrayKernelT<MeshTraits> converted;
        cadcam::ConvertTMeshToOpenMesh(converted, mesh);
        benchmark::DoNotOptimize(converted.n_faces());
    }
}
BENCHMARK(BM_ConvertToOpenMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

using OpenMeshUtils::TriMesh;

std::string PrusaFolder()
{
    const char* folder = std::getenv("KORVELLE_PRUSA_DATA");
    return folder && *folder ? folder : "/usr/share/PrusaSlicer";
}

struct RealMesh
{
    std::string name;
    std::shared_ptr<Mesh> mesh; // empty when the file is missing
    std::shared_ptr<TriMesh> halfedge;
    double diagonal = 0;
};

void Finish(RealMesh& real)
{
    real.halfedge = std::make_shared<TriMesh>(OpenMeshUtils::ToOpenMesh(*real.mesh));
    const auto& box = real.mesh->GetBoundingBox();
    real.diagonal = std::sqrt(box.GetSizeX() * box.GetSizeX() + box.GetSizeY() * box.GetSizeY()
                              + box.GetSizeZ() * box.GetSizeZ());
}

RealMesh Load(const std::string& name, const std::string& file, int loopSteps)
{
    RealMesh real{name, nullptr, nullptr, 0};
    TriMesh read;
    if (!OpenMesh::IO::read_mesh(read, PrusaFolder() + "/" + file))
        return real;
    if (loopSteps > 0) {
        OpenMesh::Subdivider::Uniform::LoopT<TriMesh> loop;
        loop.attach(read);
        loop(static_cast<std::size_t>(loopSteps));
        loop.detach();
    }
    real.mesh = std::make_shared<Mesh>();
    cadcam::ConvertOpenMeshToTMesh(read, *real.mesh);
    Finish(real);
    return real;
}

// 0 to 3: the screw and its Loop subdivisions; 4: the bed; 5: the grid.
const RealMesh& Real(int index)
{
    static std::map<int, RealMesh> cache;
    auto at = cache.find(index);
    if (at != cache.end())
        return at->second;
    RealMesh real;
    if (index <= 3) {
        real = Load("screw" + std::string(index ? "+loop" + std::to_string(index) : ""), "shapes/M3x10_screw.stl",
                    index);
    } else if (index == 4) {
        real = Load("aqp_bed", "profiles/TriLAB/aqp_bed.stl", 0);
    } else {
        cadcam::TMeshBuilder<double> builder;
        const int n = 1000;
        builder.ReservePoints(std::size_t(n + 1) * (n + 1));
        auto point = [](int i, int j) {
            const double x = i * 0.01, y = j * 0.01;
            return P3(x, y, 0.1 * std::sin(3 * x) * std::cos(2 * y));
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                builder.AddTriangle(point(i, j), point(i + 1, j), point(i + 1, j + 1));
                builder.AddTriangle(point(i, j), point(i + 1, j + 1), point(i, j + 1));
            }
        real.name = "grid1000";
        real.mesh = std::make_shared<Mesh>();
        real.mesh->AssignFromBuilder(builder);
        Finish(real);
    }
    return cache.emplace(index, std::move(real)).first->second;
}

bool Available(benchmark::State& state, const RealMesh& real)
{
    if (real.mesh)
        return true;
    state.SkipWithError(("missing " + real.name + " under " + PrusaFolder()
                         + " (Debian's prusa-slicer data; set KORVELLE_PRUSA_DATA to another copy)")
                            .c_str());
    return false;
}

// The largest distance from a vertex of the original to the result.
double Deviation(const Mesh& original, const Mesh& result)
{
    const auto distance = disttool::MakeDistCalcMesh(&result, false, 100, 100, true);
    double worst = 0;
    for (const auto& p : *original.GetPoints())
        worst = std::max(worst, distance->CalcDistance(p));
    return worst;
}

std::map<int, std::size_t>& OurFaces()
{
    static std::map<int, std::size_t> faces;
    return faces;
}

double Bound(const RealMesh& real)
{
    return 1e-3 * real.diagonal;
}

void BM_DecimateOurs(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    const RealMesh& real = Real(index);
    if (!Available(state, real))
        return;
    Mesh result;
    for (auto _ : state) {
        state.PauseTiming();
        result = Mesh(*real.mesh); // a deep copy: assignment shares the arrays
        state.ResumeTiming();
        OpenMeshUtils::MeshDecimator::DecimateMesh<double>(result, Bound(real), true);
    }
    OurFaces()[index] = result.GetTriangleCount();
    state.SetLabel(real.name);
    state.counters["faces_in"] = double(real.mesh->GetTriangleCount());
    state.counters["faces"] = double(result.GetTriangleCount());
    state.counters["bound"] = Bound(real);
    // Ours keeps every vertex of the original within the bound: the work
    // the peer is timed beside, to the same face count.
    const double deviation = Deviation(*real.mesh, result);
    state.counters["deviation"] = deviation;
    benchcheck::WithinTolerance(state, "deviation_over_bound", std::max(0.0, deviation - Bound(real)), 0,
                                "the decimated surface's deviation beyond its bound");
}
BENCHMARK(BM_DecimateOurs)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DecimateOpenMesh(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    const RealMesh& real = Real(index);
    if (!Available(state, real))
        return;
    if (!OurFaces().count(index)) {
        Mesh ours(*real.mesh);
        OpenMeshUtils::MeshDecimator::DecimateMesh<double>(ours, Bound(real), true);
        OurFaces()[index] = ours.GetTriangleCount();
    }
    const std::size_t faces = OurFaces()[index];
    TriMesh result;
    for (auto _ : state) {
        state.PauseTiming();
        result = *real.halfedge;
        state.ResumeTiming();
        OpenMesh::Decimater::DecimaterT<TriMesh> decimater(result);
        OpenMesh::Decimater::ModQuadricT<TriMesh>::Handle quadric;
        decimater.add(quadric);
        decimater.initialize();
        decimater.decimate_to_faces(0, faces);
        result.garbage_collection();
    }
    Mesh asTMesh;
    cadcam::ConvertOpenMeshToTMesh(result, asTMesh);
    state.SetLabel(real.name);
    state.counters["faces"] = double(result.n_faces());
    state.counters["deviation"] = Deviation(*real.mesh, asTMesh);
    // Decimated to our face count (the decimater may stop a face or two
    // short where a collapse would fold the surface).
    benchcheck::WithinTolerance(state, "faces_vs_ours", double(result.n_faces()) - double(faces),
                                std::max(2.0, 1e-3 * double(faces)), "the decimated face counts");
}
BENCHMARK(BM_DecimateOpenMesh)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr std::uint32_t planeCount = 1000;

// Plane k of the thousand lies at z = bottom + (k + 1) * step.
std::pair<double, double> PlaneRange(const RealMesh& real)
{
    const auto& box = real.mesh->GetBoundingBox();
    const double step = box.GetSizeZ() / (planeCount + 1);
    return {box.GetMin().GetZ() + step, step};
}

// The polylines our slicer found on the thousand planes, for the peer's check.
std::size_t& OurSlices()
{
    static std::size_t polylines = 0;
    return polylines;
}

void BM_SliceOursPlaneByPlane(benchmark::State& state)
{
    const RealMesh& real = Real(3);
    if (!Available(state, real))
        return;
    const auto [first, step] = PlaneRange(real);
    std::size_t polylines = 0;
    for (auto _ : state) {
        polylines = 0;
        std::vector<std::vector<cadcam::G3dPolyLine<double>>> out;
        for (std::uint32_t k = 0; k < planeCount; ++k) {
            OpenMeshUtils::SliceByParallelPlanes(*real.halfedge, P3(0, 0, 1), P3(0, 0, first + k * step), step, 1,
                                                 false, 0, true, out);
            polylines += out[0].size();
        }
    }
    state.SetLabel(real.name);
    state.counters["polylines"] = double(polylines);
    OurSlices() = polylines;
}
BENCHMARK(BM_SliceOursPlaneByPlane)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SliceOursOneCall(benchmark::State& state)
{
    const RealMesh& real = Real(3);
    if (!Available(state, real))
        return;
    const auto [first, step] = PlaneRange(real);
    std::size_t polylines = 0;
    for (auto _ : state) {
        std::vector<std::vector<cadcam::G3dPolyLine<double>>> out;
        OpenMeshUtils::SliceByParallelPlanes(*real.halfedge, P3(0, 0, 1), P3(0, 0, first), step, planeCount, false, 0,
                                             true, out);
        polylines = 0;
        for (const auto& plane : out)
            polylines += plane.size();
    }
    state.SetLabel(real.name);
    state.counters["polylines"] = double(polylines);
    // One call slices as plane by plane does.
    if (OurSlices() != 0)
        benchcheck::WithinTolerance(state, "polylines_vs_planewise", double(polylines) - double(OurSlices()), 0,
                                    "the section polylines of one call and of plane by plane");
    OurSlices() = polylines;
}
BENCHMARK(BM_SliceOursOneCall)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef KORVELLE_WITH_CGAL
void BM_SliceCgal(benchmark::State& state)
{
    const RealMesh& real = Real(3);
    if (!Available(state, real))
        return;
    const auto [first, step] = PlaneRange(real);
    std::vector<CgalSlicer::Point> points;
    for (const auto& p : *real.mesh->GetPoints())
        points.push_back({p.GetX(), p.GetY(), p.GetZ()});
    std::vector<std::array<std::uint32_t, 3>> triangles;
    for (const auto& t : *real.mesh->GetTriangles())
        triangles.push_back({t.GetPointIndex(0), t.GetPointIndex(1), t.GetPointIndex(2)});
    std::size_t polylines = 0;
    double buildMs = 0;
    for (auto _ : state) {
        // The slicer's tree is part of its work, as our slicer builds
        // everything per call.
        const auto start = std::chrono::steady_clock::now();
        CgalSlicer slicer(points, triangles);
        buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        polylines = 0;
        std::size_t count = 0;
        for (std::uint32_t k = 0; k < planeCount; ++k)
            polylines += slicer.SliceZ(first + k * step, count);
    }
    state.SetLabel(real.name);
    state.counters["polylines"] = double(polylines);
    state.counters["build_ms"] = buildMs;
    if (OurSlices() != 0)
        benchcheck::WithinTolerance(state, "polylines_vs_ours", double(polylines) - double(OurSlices()), 0,
                                    "the section polylines");
}
BENCHMARK(BM_SliceCgal)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

double OutlineArea(const std::vector<cadcam::G2dPolyLine<double>>& outline)
{
    double area = 0;
    for (const auto& line : outline) {
        const auto& p = line.GetPoints();
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            area += p[i].GetX() * p[i + 1].GetY() - p[i + 1].GetX() * p[i].GetY();
    }
    return area / 2;
}

// Our outlines' loops and area per mesh, for the peer's check.
std::map<int, std::pair<std::size_t, double>>& OurOutlines()
{
    static std::map<int, std::pair<std::size_t, double>> outlines;
    return outlines;
}

void BM_OutlineOurs(benchmark::State& state)
{
    const RealMesh& real = Real(static_cast<int>(state.range(0)));
    if (!Available(state, real))
        return;
    std::vector<cadcam::G2dPolyLine<double>> outline;
    for (auto _ : state)
        OpenMeshUtils::GetProjectedOutline(*real.halfedge, 0, outline);
    state.SetLabel(real.name);
    state.counters["loops"] = double(outline.size());
    state.counters["area"] = OutlineArea(outline);
    OurOutlines()[static_cast<int>(state.range(0))] = {outline.size(), OutlineArea(outline)};
}
BENCHMARK(BM_OutlineOurs)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OutlineClipperUnion(benchmark::State& state)
{
    const RealMesh& real = Real(static_cast<int>(state.range(0)));
    if (!Available(state, real))
        return;
    // The same power-of-two grid as the outline.
    const auto& box = real.mesh->GetBoundingBox();
    const double m = std::max({-box.GetMin().GetX(), -box.GetMin().GetY(), box.GetMax().GetX(), box.GetMax().GetY()});
    const double scale = std::ldexp(1.0, static_cast<int>(std::floor(std::log2(1073741823.0 / m))));
    ClipperLib::Paths united;
    for (auto _ : state) {
        ClipperLib::Paths triangles;
        triangles.reserve(real.mesh->GetTriangleCount());
        for (std::size_t i = 0; i < real.mesh->GetTriangleCount(); ++i) {
            ClipperLib::Path path;
            for (const auto& p : {real.mesh->GetTrianglePoint0(i), real.mesh->GetTrianglePoint1(i),
                                  real.mesh->GetTrianglePoint2(i)})
                path.emplace_back(static_cast<ClipperLib::cInt>(std::floor(p.GetX() * scale)),
                                  static_cast<ClipperLib::cInt>(std::floor(p.GetY() * scale)));
            const double a = ClipperLib::Area(path);
            if (a == 0)
                continue;
            if (a < 0)
                std::reverse(path.begin(), path.end());
            triangles.push_back(std::move(path));
        }
        // United in a cascade, a few dozen at a time and then the results
        // two by two: one union of every triangle at once takes hours on the
        // screw's finest subdivision.
        std::vector<ClipperLib::Paths> parts;
        for (std::size_t from = 0; from < triangles.size(); from += 64) {
            ClipperLib::Clipper clipper;
            for (std::size_t i = from; i < std::min(from + 64, triangles.size()); ++i)
                clipper.AddPath(triangles[i], ClipperLib::ptSubject, true);
            parts.emplace_back();
            clipper.Execute(ClipperLib::ctUnion, parts.back(), ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        }
        while (parts.size() > 1) {
            std::vector<ClipperLib::Paths> next;
            for (std::size_t i = 0; i < parts.size(); i += 2) {
                if (i + 1 == parts.size()) {
                    next.push_back(std::move(parts[i]));
                    break;
                }
                ClipperLib::Clipper clipper;
                clipper.AddPaths(parts[i], ClipperLib::ptSubject, true);
                clipper.AddPaths(parts[i + 1], ClipperLib::ptSubject, true);
                next.emplace_back();
                clipper.Execute(ClipperLib::ctUnion, next.back(), ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            }
            parts = std::move(next);
        }
        united = parts.empty() ? ClipperLib::Paths() : std::move(parts.front());
        benchmark::DoNotOptimize(united.data());
    }
    // Rounding to the grid moves every corner by less than a cell in x and
    // y, so where triangles meet or overlap in the shadow the rounded ones
    // can leave slits between them: on the screw's finest subdivision some
    // 800 holes of at most 160 cells, as many and as large in cells on a
    // grid 256 times coarser, each covered by a triangle of the mesh itself.
    // No rounded triangle lies farther than 1.5 cells from its own, so
    // closing the union by 3 cells (grown, then shrunk) fills such slits and
    // the slivers where rounded corners meet, and changes the shadow's area
    // by a few cells at most per concave corner.
    ClipperLib::Paths closed;
    for (const double delta : {3.0, -3.0}) {
        ClipperLib::ClipperOffset offset(2.0, 0.25);
        offset.AddPaths(united, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        offset.Execute(closed, delta);
        united = closed;
    }
    const std::size_t loops = closed.size();
    double area = 0;
    for (const auto& path : closed)
        area += ClipperLib::Area(path);
    area /= scale * scale;
    state.SetLabel(real.name);
    state.counters["loops"] = double(loops);
    state.counters["area"] = area;
    // The same outline: as many loops, and the area to the grid's rounding.
    if (const auto ours = OurOutlines().find(static_cast<int>(state.range(0))); ours != OurOutlines().end() &&
        benchcheck::WithinTolerance(state, "loops_vs_ours", double(loops) - double(ours->second.first), 0,
                                    "the outline loops"))
        benchcheck::WithinTolerance(state, "area_vs_ours", (area - ours->second.second) / std::abs(ours->second.second),
                                    1e-6, "the outline areas (relative)");
}
BENCHMARK(BM_OutlineClipperUnion)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
