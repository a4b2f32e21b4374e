// Mesh building, orientation repair and merging on a triangle soup of about
// one million triangles: a wavy 707 x 707 grid whose every seventh triangle
// is reversed.
#include "cadcam/MeshOrientationFixer.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/TMesh.h"
#include "cadcam/TMeshBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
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
