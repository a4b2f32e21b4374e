// Walls of additive layers, and their offset nesting against Clipper.
//
// Walls: three walls (outer width 0.45, others 0.4) per island, centre
// lines, sorting and paths, of a honeycomb layer (a 200 x 160 plate with
// 2,000 hexagonal holes) and of every slice of PrusaSlicer's M3x10 screw
// (/usr/share/PrusaSlicer/shapes/M3x10_screw.stl, or $KORVELLE_PRUSA_DATA/shapes;
// skipped when missing) at layers of 0.2.
//
// Nesting: additive::OffsetNesting of each island's wall rings (one group
// per wall) against Clipper building a PolyTree from one union of the same
// rings (even-odd, so every ring stays a contour of the tree; conversion
// included), the peer.
#include "AnswerCheck.h"
#include "OpenMeshUtils/OpenMeshUtils.h"
#include "additive/Islands.h"
#include "additive/LayerSlicer.h"
#include "additive/OffsetNesting.h"
#include "additive/Wall.h"
#include "additiveutils/ClipperHelper.h"
#include "cadcam/OpenMeshConversion.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Polyline = cadcam::G2dPolyLine<double>;
using P2 = cadcam::TPoint2d<double>;

// Every island of a layer or a slice stack, with the rings of its walls.
struct Case
{
    std::string missing; // the file that is not there, else empty
    std::vector<additive::Island> islands;
    std::vector<std::vector<Polylines>> rings; // per island, per wall
    std::size_t ringCount = 0;
};

additive::WallParams ThreeWalls()
{
    additive::WallParams params;
    params.wallCount = 3;
    params.outerWallWidth = 0.45;
    params.wallWidth = 0.4;
    return params;
}

void AddRings(Case& c)
{
    const additive::WallParams params = ThreeWalls();
    const additive::Wall wall(params);
    const additive::PerimeterCreator creator(params.cornerParams, false, params.overlapFactor, true);
    for (const auto& island : c.islands) {
        auto& groups = c.rings.emplace_back();
        for (std::uint64_t k = 0; k < params.wallCount; ++k) {
            Polylines ring;
            creator.Create(island, wall.WallWidth(k), wall.WallDistance(k), ring);
            if (ring.empty())
                break;
            c.ringCount += ring.size();
            groups.push_back(std::move(ring));
        }
    }
}

Polyline Hexagon(double cx, double cy, double radius)
{
    Polyline hexagon;
    // Clockwise: a hole.
    for (int k = 0; k < 6; ++k) {
        const double a = std::numbers::pi / 2 - k * std::numbers::pi / 3;
        hexagon.AppendPoint(P2(cx + radius * std::cos(a), cy + radius * std::sin(a)));
    }
    hexagon.Close();
    return hexagon;
}

const Case& Honeycomb()
{
    static const Case c = [] {
        Case made;
        const double pitch = 4, radius = 1.5 / std::sqrt(3.0);
        std::vector<Polyline> slice;
        Polyline plate;
        // Margins of 4 keep the outer walls clear of the holes' walls.
        const double right = 49 * pitch + pitch / 2 + 4, top = 39 * pitch * std::sqrt(3.0) / 2 + 4;
        for (const P2& p : {P2(-4, -4), P2(right, -4), P2(right, top), P2(-4, top)})
            plate.AppendPoint(p);
        plate.Close();
        slice.push_back(plate);
        for (int row = 0; row < 40; ++row)
            for (int column = 0; column < 50; ++column)
                slice.push_back(Hexagon(column * pitch + (row % 2 ? pitch / 2 : 0),
                                        row * pitch * std::sqrt(3.0) / 2, radius));
        made.islands = additive::CreateIslands(slice);
        AddRings(made);
        return made;
    }();
    return c;
}

std::string ScrewPath()
{
    const char* folder = std::getenv("KORVELLE_PRUSA_DATA");
    return std::string(folder && *folder ? folder : "/usr/share/PrusaSlicer") + "/shapes/M3x10_screw.stl";
}

const Case& Screw()
{
    static const Case c = [] {
        Case made;
        const std::string path = ScrewPath();
        OpenMeshUtils::TriMesh read;
        if (!std::ifstream(path) || !OpenMesh::IO::read_mesh(read, path)) {
            made.missing = path;
            return made;
        }
        cadcam::TMesh<double> mesh;
        cadcam::ConvertOpenMeshToTMesh(read, mesh);
        additive::LayerSlicer slicer;
        slicer.layerThickness = slicer.firstLayerThickness = 0.2;
        for (const auto& slice : slicer.SliceIntoLayers(mesh))
            for (auto& island : additive::CreateIslands(slice))
                made.islands.push_back(std::move(island));
        AddRings(made);
        return made;
    }();
    return c;
}

const Case& CaseOf(const std::string& name)
{
    return name == "honeycomb" ? Honeycomb() : Screw();
}

bool Available(benchmark::State& state, const Case& c)
{
    if (c.missing.empty())
        return true;
    state.SkipWithError(("missing " + c.missing).c_str());
    return false;
}

void BM_Walls(benchmark::State& state, const std::string& name)
{
    const Case& c = CaseOf(name);
    if (!Available(state, c))
        return;
    std::size_t paths = 0;
    for (auto _ : state) {
        additive::Wall wall(ThreeWalls());
        additive::Layer layer(0, 0.2, 0.1);
        for (const auto& island : c.islands)
            wall.CreateWalls(island, layer);
        paths = layer.Paths().size();
        benchmark::DoNotOptimize(paths);
    }
    state.counters["islands"] = double(c.islands.size());
    state.counters["paths"] = double(paths);
}

// The rings our nesting gave a parent, per case, for the peer's check.
std::map<std::string, std::size_t>& OurParents()
{
    static std::map<std::string, std::size_t> parents;
    return parents;
}

// Rings of the tree below another ring.
std::size_t Parented(const ClipperLib::PolyNode& node, bool top)
{
    std::size_t count = top ? 0 : node.Childs.size();
    for (const ClipperLib::PolyNode* child : node.Childs)
        count += Parented(*child, false);
    return count;
}

void BM_OffsetNesting(benchmark::State& state, const std::string& name)
{
    const Case& c = CaseOf(name);
    if (!Available(state, c))
        return;
    std::size_t parents = 0;
    for (auto _ : state) {
        parents = 0;
        additive::OffsetNesting nesting;
        for (const auto& groups : c.rings) {
            nesting.Compute(groups);
            for (std::uint64_t g = 0; g < groups.size(); ++g)
                for (std::uint64_t i = 0; i < groups[g].size(); ++i)
                    parents += nesting.GetParent(g, i) != additive::OffsetNesting::none;
        }
        benchmark::DoNotOptimize(parents);
    }
    state.counters["rings"] = double(c.ringCount);
    state.counters["parents"] = double(parents);
    OurParents()[name] = parents;
}

void BM_ClipperPolyTree(benchmark::State& state, const std::string& name)
{
    const Case& c = CaseOf(name);
    if (!Available(state, c))
        return;
    std::size_t contours = 0, parented = 0;
    for (auto _ : state) {
        contours = 0;
        parented = 0;
        for (const auto& groups : c.rings) {
            cadcam::G2dBoundingBox<double> box;
            for (const auto& ring : groups)
                box.Merge(clipperhelper::BoundingBox(ring));
            const double scale = clipperhelper::ComputeScale(box, true);
            ClipperLib::Clipper clipper;
            for (const auto& ring : groups)
                clipper.AddPaths(clipperhelper::ToPaths(ring, scale), ClipperLib::ptSubject, true);
            ClipperLib::PolyTree tree;
            clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
            contours += std::size_t(tree.Total());
            parented += Parented(tree, true);
        }
        benchmark::DoNotOptimize(contours);
    }
    state.counters["rings"] = double(c.ringCount);
    state.counters["contours"] = double(contours);
    state.counters["parented"] = double(parented);
    // Every ring stays a contour of the tree, and the rings inside another
    // are those our nesting gives a parent.
    if (benchcheck::WithinTolerance(state, "contours_vs_rings", double(contours) - double(c.ringCount), 0,
                                    "the contours of the tree"))
        if (const auto ours = OurParents().find(name); ours != OurParents().end())
            benchcheck::WithinTolerance(state, "parented_vs_ours", double(parented) - double(ours->second), 0,
                                        "the rings inside another");
}

} // namespace

BENCHMARK_CAPTURE(BM_Walls, honeycomb, std::string("honeycomb"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Walls, screw, std::string("screw"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OffsetNesting, honeycomb, std::string("honeycomb"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClipperPolyTree, honeycomb, std::string("honeycomb"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OffsetNesting, screw, std::string("screw"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClipperPolyTree, screw, std::string("screw"))->Unit(benchmark::kMillisecond);
