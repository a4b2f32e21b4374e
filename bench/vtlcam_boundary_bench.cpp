// Boundary polylines of a real mesh: a connector model from the Idf library
// of freecad-common (/usr/share/freecad/Mod/Idf/Idflibs/TSM_104_01_L_DV_A.stp,
// or $KORVELLE_BOUNDARY_STEP), tessellated with OpenCASCADE face by face,
// each face its own patch with points of its own, and refined by midpoint
// subdivision to about 200 000 triangles. The kernel's boundary polylines
// with merging are measured against CGAL's stitch_borders followed by
// extract_boundary_cycles on the same soup (when CGAL is there). A third
// run shifts every face by a few nanometres, so that no seam welds and the
// merging closes all of them. Without the file the benchmarks skip.
#include "AnswerCheck.h"
#include "OpenMeshAdapters/BoundaryCurveFromOpenMesh.h"
#include "cadcam/TMesh.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>
#ifdef KORVELLE_WITH_CGAL
#include "vtlcam_boundary_cgal.h"
#endif

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using P3 = cadcam::TPoint3d<double>;
using Mesh = cadcam::TMesh<double>;
using Corner = std::array<std::size_t, 3>;

constexpr std::size_t targetTriangles = 200000;

struct Soup
{
    std::vector<P3> points;
    std::vector<Corner> triangles;
    std::vector<std::size_t> patchStarts; // the first point of each face's patch
    double diagonal = 0;
};

// One face's patch split 1 -> 4 at its edge midpoints; the patch keeps its
// own points, shared along its inner edges.
void Subdivide(std::vector<P3>& points, std::vector<Corner>& triangles, std::size_t first)
{
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> midpoints;
    const auto mid = [&](std::size_t a, std::size_t b) {
        const auto key = std::minmax(a, b);
        const auto [at, fresh] = midpoints.try_emplace(key, points.size());
        if (fresh)
            points.push_back((points[a] + points[b]) * 0.5);
        return at->second;
    };
    std::vector<Corner> refined;
    refined.reserve(4 * (triangles.size() - first));
    for (std::size_t t = first; t < triangles.size(); ++t) {
        const auto [a, b, c] = triangles[t];
        const std::size_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        refined.push_back({a, ab, ca});
        refined.push_back({ab, b, bc});
        refined.push_back({ca, bc, c});
        refined.push_back({ab, bc, ca});
    }
    triangles.resize(first);
    triangles.insert(triangles.end(), refined.begin(), refined.end());
}

const Soup* LoadSoup()
{
    const char* env = std::getenv("KORVELLE_BOUNDARY_STEP");
    const std::string file = env ? env : "/usr/share/freecad/Mod/Idf/Idflibs/TSM_104_01_L_DV_A.stp";
    if (!std::filesystem::exists(file))
        return nullptr;
    STEPControl_Reader reader;
    if (reader.ReadFile(file.c_str()) != IFSelect_RetDone || reader.TransferRoots() == 0)
        return nullptr;
    const TopoDS_Shape shape = reader.OneShape();
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    auto soup = std::make_unique<Soup>();
    soup->diagonal = std::sqrt(box.SquareExtent());
    BRepMesh_IncrementalMesh(shape, 1e-3 * soup->diagonal, false, 0.5, false);

    std::vector<std::pair<std::vector<P3>, std::vector<Corner>>> patches;
    std::size_t count = 0;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
        TopLoc_Location location;
        const auto mesh = BRep_Tool::Triangulation(TopoDS::Face(face.Current()), location);
        if (mesh.IsNull())
            continue;
        const bool reversed = face.Current().Orientation() == TopAbs_REVERSED;
        auto& [points, triangles] = patches.emplace_back();
        for (int i = 1; i <= mesh->NbNodes(); ++i) {
            const gp_Pnt p = mesh->Node(i).Transformed(location.Transformation());
            points.emplace_back(p.X(), p.Y(), p.Z());
        }
        for (int i = 1; i <= mesh->NbTriangles(); ++i) {
            int a, b, c;
            mesh->Triangle(i).Get(a, b, c);
            if (reversed)
                std::swap(b, c);
            triangles.push_back({std::size_t(a - 1), std::size_t(b - 1), std::size_t(c - 1)});
        }
        count += triangles.size();
    }
    while (count > 0 && count * 4 <= targetTriangles * 5 / 4) {
        for (auto& [points, triangles] : patches)
            Subdivide(points, triangles, 0);
        count *= 4;
    }
    for (const auto& [points, triangles] : patches) {
        const std::size_t offset = soup->points.size();
        soup->patchStarts.push_back(offset);
        soup->points.insert(soup->points.end(), points.begin(), points.end());
        for (const Corner& t : triangles)
            soup->triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
    }
    return soup.release();
}

const Soup* TheSoup()
{
    static const Soup* soup = LoadSoup();
    return soup;
}

Mesh ToMesh(const std::vector<P3>& points, const std::vector<Corner>& corners)
{
    std::vector<cadcam::TTriangle<double>> triangles;
    triangles.reserve(corners.size());
    for (const Corner& c : corners)
        triangles.emplace_back(std::uint32_t(c[0]), std::uint32_t(c[1]), std::uint32_t(c[2]), P3(0, 0, 1));
    Mesh mesh(points, triangles);
    mesh.ComputeFaceNormals();
    return mesh;
}

// The soup with every face patch moved by its own offset of a few
// nanometres relative to the model's size: no seam point coincides any more.
std::vector<P3> ShiftedPatches(const Soup& soup)
{
    std::vector<P3> points = soup.points;
    const double step = 1e-9 * soup.diagonal;
    for (std::size_t k = 0; k < soup.patchStarts.size(); ++k) {
        const std::size_t end = k + 1 < soup.patchStarts.size() ? soup.patchStarts[k + 1] : points.size();
        const P3 shift(step * double(k % 3), step * double(k % 5), step * double(k % 7));
        for (std::size_t i = soup.patchStarts[k]; i < end; ++i)
            points[i] += shift;
    }
    return points;
}

void Report(benchmark::State& state, const Soup& soup, std::size_t polylines, std::size_t points)
{
    state.counters["triangles"] = double(soup.triangles.size());
    state.counters["polylines"] = double(polylines);
    state.counters["points"] = double(points);
}

#ifdef KORVELLE_WITH_CGAL
struct Cycles
{
    std::size_t cycles = 0, points = 0;
};

// The reference's boundary of the soup as it is (stitched), once.
Cycles CgalCycles(const Soup& soup)
{
    static const Cycles cycles = [&] {
        std::vector<std::array<double, 3>> points;
        points.reserve(soup.points.size());
        for (const P3& p : soup.points)
            points.push_back({p.GetX(), p.GetY(), p.GetZ()});
        Cycles c;
        c.cycles = CgalStitchedBoundary(points, soup.triangles, c.points);
        return c;
    }();
    return cycles;
}
#endif

// Merging within the tolerance closes the seams the reference stitches, and
// the seams a few nanometres apart too: either way the kernel's polylines
// are the reference's cycles of the soup as it is, with as many points.
void RunKernel(benchmark::State& state, const Soup& soup, const Mesh& mesh)
{
    const double tolerance = 1e-4 * soup.diagonal;
    std::vector<OpenMeshUtils::BoundaryPolyLine> out;
    for (auto _ : state) {
        OpenMeshUtils::GetBoundaryPolyLinesOfTMesh(mesh, out, tolerance, false);
        benchmark::DoNotOptimize(out.data());
    }
    std::size_t points = 0;
    for (const auto& line : out)
        points += line.size();
    Report(state, soup, out.size(), points);
    std::vector<OpenMeshUtils::BoundaryPolyLine> loops;
    OpenMeshUtils::GetBoundaryPolyLinesOfTMesh(mesh, loops, tolerance, true);
    state.counters["unmerged_loops"] = double(loops.size());
#ifdef KORVELLE_WITH_CGAL
    const Cycles reference = CgalCycles(soup);
    if (benchcheck::WithinTolerance(state, "polylines_vs_cgal", double(out.size()) - double(reference.cycles), 0,
                                    "the number of boundary polylines"))
        benchcheck::WithinTolerance(state, "points_vs_cgal", double(points) - double(reference.points), 0,
                                    "the boundary points");
#endif
}

void BM_KernelBoundaryPolyLines(benchmark::State& state)
{
    const Soup* soup = TheSoup();
    if (!soup) {
        state.SkipWithError("STEP model not found");
        return;
    }
    RunKernel(state, *soup, ToMesh(soup->points, soup->triangles));
}
BENCHMARK(BM_KernelBoundaryPolyLines)->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef KORVELLE_WITH_CGAL
void BM_CgalStitchBordersAndCycles(benchmark::State& state)
{
    const Soup* soup = TheSoup();
    if (!soup) {
        state.SkipWithError("STEP model not found");
        return;
    }
    std::vector<std::array<double, 3>> points;
    points.reserve(soup->points.size());
    for (const P3& p : soup->points)
        points.push_back({p.GetX(), p.GetY(), p.GetZ()});
    std::size_t cycles = 0, cyclePoints = 0;
    for (auto _ : state) {
        cyclePoints = 0;
        cycles = CgalStitchedBoundary(points, soup->triangles, cyclePoints);
        benchmark::DoNotOptimize(cycles);
    }
    Report(state, *soup, cycles, cyclePoints);
}
BENCHMARK(BM_CgalStitchBordersAndCycles)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

void BM_KernelBoundaryPolyLinesShiftedPatches(benchmark::State& state)
{
    const Soup* soup = TheSoup();
    if (!soup) {
        state.SkipWithError("STEP model not found");
        return;
    }
    RunKernel(state, *soup, ToMesh(ShiftedPatches(*soup), soup->triangles));
}
BENCHMARK(BM_KernelBoundaryPolyLinesShiftedPatches)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
