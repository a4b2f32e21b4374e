#include "additive/SdfOffsetter.h"

#include "DistTool/DistToolMeshPoint.h"
#include "cadcam/PointCompare.h"
#include "cadcam/TMeshBuilder.h"
#include "misc/RunTime.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace {

constexpr double snapBand = 0.02;

// The corner positions of a cell in cell units, and the corners each edge
// joins (first corner first).
constexpr int cornerOffset[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
                                    {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
constexpr int edgeCorners[12][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {4, 5}, {5, 6},
                                    {6, 7}, {4, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

void CheckOffset(double offset)
{
    if (!std::isfinite(offset) || offset <= 0)
        throw std::logic_error("offset must be positive and finite");
}

// Cells along one axis, refused when not finite or beyond any grid we
// could allocate.
std::uint64_t CellCount(double size, double cellSize, std::uint64_t pad)
{
    const double cells = std::ceil(size / cellSize);
    if (!std::isfinite(cells) || cells < 0 || cells > double(Grid::maxNodeCount))
        throw std::logic_error("offset grid too large");
    return static_cast<std::uint64_t>(cells) + 2 * pad;
}

struct GridLayout
{
    double cellSize;
    std::uint64_t pad;
    std::uint64_t size[3];
};

GridLayout Layout(const cadcam::G3dBoundingBox<double>& box, double offset)
{
    CheckOffset(offset);
    if (!box.IsInitialized())
        throw std::logic_error("mesh has no triangles");
    for (double v : {box.GetMinX(), box.GetMinY(), box.GetMinZ(), box.GetMaxX(), box.GetMaxY(), box.GetMaxZ()})
        if (!std::isfinite(v))
            throw std::logic_error("offset grid too large");
    GridLayout layout;
    layout.cellSize = 0.25 * offset;
    layout.pad = static_cast<std::uint64_t>(std::ceil(offset / layout.cellSize)) + 1;
    layout.size[0] = CellCount(box.GetSizeX(), layout.cellSize, layout.pad);
    layout.size[1] = CellCount(box.GetSizeY(), layout.cellSize, layout.pad);
    layout.size[2] = CellCount(box.GetSizeZ(), layout.cellSize, layout.pad);
    // Each factor is at most 2^30 + 11, so multiply step by step and stop
    // as soon as the product passes the limit: it never overflows.
    std::uint64_t nodes = 1;
    for (std::uint64_t s : layout.size) {
        nodes *= s + 1;
        if (nodes > Grid::maxNodeCount)
            throw std::logic_error("offset grid too large");
    }
    return layout;
}

void CheckIndex(bool inRange)
{
    if (!inRange)
        throw std::logic_error("out of range");
}

// Runs body(index) for index in [0, count) on the given threads; the first
// exception of any iteration is rethrown after the loop.
template <typename Body>
void ParallelFor(std::int64_t count, int threads, const Body& body)
{
    std::exception_ptr failure;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
    for (std::int64_t index = 0; index < count; ++index) {
        try {
            body(index);
        } catch (...) {
#pragma omp critical(sdf_offsetter_failure)
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

Grid::Grid(const Grid& other)
    : minX(other.minX), minY(other.minY), minZ(other.minZ), cellSize(other.cellSize), sizeX(other.sizeX),
      sizeY(other.sizeY), sizeZ(other.sizeZ)
{
    if (other.values) {
        values.reset(new double[other.GetNodeCount()]);
        std::copy(other.values.get(), other.values.get() + other.GetNodeCount(), values.get());
    }
}

Grid& Grid::operator=(const Grid& other)
{
    if (this != &other)
        *this = Grid(other);
    return *this;
}

std::uint64_t Grid::NodeCount(const cadcam::G3dBoundingBox<double>& box, double offset)
{
    const GridLayout layout = Layout(box, offset);
    return (layout.size[0] + 1) * (layout.size[1] + 1) * (layout.size[2] + 1);
}

void Grid::Init(const cadcam::G3dBoundingBox<double>& box, double offset)
{
    const GridLayout layout = Layout(box, offset);
    cellSize = layout.cellSize;
    const double margin = double(layout.pad) * cellSize;
    minX = box.GetMinX() - margin;
    minY = box.GetMinY() - margin;
    minZ = box.GetMinZ() - margin;
    sizeX = layout.size[0];
    sizeY = layout.size[1];
    sizeZ = layout.size[2];
    values.reset(new double[GetNodeCount()]);
}

double Grid::GetValue(std::uint64_t i, std::uint64_t j, std::uint64_t k) const
{
    const std::uint64_t index = Index(i, j, k);
    CheckIndex(values && index < GetNodeCount());
    return values[index];
}

void Grid::SetValue(std::uint64_t i, std::uint64_t j, std::uint64_t k, double value)
{
    const std::uint64_t index = Index(i, j, k);
    CheckIndex(values && index < GetNodeCount());
    values[index] = value;
}

cadcam::TPoint3d<double> Grid::GetNodePosition(std::uint64_t i, std::uint64_t j, std::uint64_t k) const
{
    CheckIndex(i <= sizeX && j <= sizeY && k <= sizeZ);
    return {minX + double(i) * cellSize, minY + double(j) * cellSize, minZ + double(k) * cellSize};
}

SdfOffsetter::SdfOffsetter(const cadcam::TMesh<double>& mesh_, double offset_) : mesh(mesh_), offset(offset_)
{
    // Refuse before the distance tree or any grid is built.
    if (mesh.GetTriangleCount() == 0) {
        CheckOffset(offset);
        throw std::logic_error("mesh has no triangles");
    }
    Grid::NodeCount(mesh.GetBoundingBox(), offset);
    // One search structure per processor, so the threads may query at once.
    distTool = disttool::MakeDistToolMeshPoint(&mesh, 100, 100);
    distCalc = std::make_shared<distcalc::G3dDistCalcMeshProxy<double>>(distTool, false);
    offsetMesh = std::make_shared<cadcam::TMesh<double>>();
}

SdfOffsetter::SdfOffsetter(const SdfOffsetter& other) = default;

SdfOffsetter::SdfOffsetter(SdfOffsetter&& other) noexcept
    : mesh(other.mesh), offset(other.offset), grid(std::move(other.grid)), distCalc(std::move(other.distCalc)),
      distTool(std::move(other.distTool)), offsetMesh(std::move(other.offsetMesh)), threadCount(other.threadCount)
{
}

SdfOffsetter::~SdfOffsetter() = default;

int SdfOffsetter::effectiveThreads() const
{
    // Never more threads than the distance calculator has slots for.
    // A small grid is done before a team of threads would be.
    if (grid.values && grid.GetNodeCount() < (std::uint64_t(1) << 18))
        return 1;
    const int slots = misc::GetThreadSlotCount(true);
    const int wanted = threadCount > 0 ? threadCount : misc::GetNumberOfProcessors();
    return std::clamp(wanted, 1, slots);
}

double SdfOffsetter::nodeValue(double d) const
{
    // Nodes within the band snap off the iso level, so no crossing lands
    // exactly on a node.
    if (offset <= d && d < offset + snapBand)
        return offset + snapBand;
    if (offset - snapBand < d && d < offset)
        return offset - snapBand;
    return d;
}

void SdfOffsetter::computeDistanceFieldExhaustive()
{
    grid.Init(mesh.GetBoundingBox(), offset);
    bandLow.assign((grid.sizeX + 1) * (grid.sizeY + 1), 0);
    bandHigh.assign(bandLow.size(), static_cast<std::uint32_t>(grid.sizeZ));
    ParallelFor(std::int64_t(grid.sizeX + 1), effectiveThreads(), [this](std::int64_t i) {
        const auto x = std::uint64_t(i);
        for (std::uint64_t j = 0; j <= grid.sizeY; ++j)
            for (std::uint64_t k = 0; k <= grid.sizeZ; ++k)
                grid.values[grid.Index(x, j, k)] = nodeValue(distCalc->CalcDistance(grid.GetNodePosition(x, j, k)));
    });
}

// Fills the nodes [i0, i1) x [j0, j1) x [k0, k1). The distance is
// 1-Lipschitz, so one query at the block's centre bounds every node in it.
// A node more than one cell from the iso level has neighbours on its own
// side only: no cell edge through it is cut, its value only decides its
// side, and a bound on the right side of the level serves as its value.
// The nodes that cut edges get their exact distance, so the surface is the
// one an exhaustive field gives. The queries are bounded to the band that
// decides anything, which spares most of their search.
void SdfOffsetter::fillBlock(std::uint64_t i0, std::uint64_t i1, std::uint64_t j0, std::uint64_t j1,
                             std::uint64_t k0, std::uint64_t k1)
{
    const double h = grid.cellSize;
    const std::uint64_t ni = i1 - i0, nj = j1 - j0, nk = k1 - k0;
    const double di = double(ni - 1), dj = double(nj - 1), dk = double(nk - 1);
    const double radius = 0.5 * h * std::sqrt(di * di + dj * dj + dk * dk);
    const double slack = 1e-9 * (offset + h + radius);
    const double lower = offset - h - radius - slack, upper = offset + h + radius + slack;
    if (ni * nj * nk == 1) {
        // A single node: exact within one cell of the level, else a bound.
        const double d = distTool->CalcDistanceWithin(grid.GetNodePosition(i0, j0, k0), lower, upper);
        const bool inBand = lower <= d && d < upper;
        grid.values[grid.Index(i0, j0, k0)] = inBand ? nodeValue(d) : d;
        if (inBand)
            markBandNode(i0, j0, k0);
        return;
    }
    const cadcam::TPoint3d<double> centre(grid.minX + 0.5 * double(i0 + i1 - 1) * h,
                                          grid.minY + 0.5 * double(j0 + j1 - 1) * h,
                                          grid.minZ + 0.5 * double(k0 + k1 - 1) * h);
    const double d = distTool->CalcDistanceWithin(centre, lower, upper);
    double bound = -1;
    if (d >= upper)
        bound = d - radius;
    else if (d < lower)
        bound = std::max(0.0, d + radius);
    if (bound >= 0) {
        for (std::uint64_t i = i0; i < i1; ++i)
            for (std::uint64_t j = j0; j < j1; ++j) {
                double* row = grid.values.get() + grid.Index(i, j, k0);
                std::fill(row, row + nk, bound);
            }
        return;
    }
    const std::uint64_t im = ni > 1 ? i0 + ni / 2 : i1, jm = nj > 1 ? j0 + nj / 2 : j1,
                        km = nk > 1 ? k0 + nk / 2 : k1;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int c = 0; c < 2; ++c) {
                const std::uint64_t ia = a ? im : i0, ib = a ? i1 : im;
                const std::uint64_t ja = b ? jm : j0, jb = b ? j1 : jm;
                const std::uint64_t ka = c ? km : k0, kb = c ? k1 : km;
                if (ia < ib && ja < jb && ka < kb)
                    fillBlock(ia, ib, ja, jb, ka, kb);
            }
}

void SdfOffsetter::markBandNode(std::uint64_t i, std::uint64_t j, std::uint64_t k)
{
    // Each row belongs to one task of the field, so no other thread writes it.
    const std::size_t row = std::size_t(i * (grid.sizeY + 1) + j);
    bandLow[row] = std::min(bandLow[row], static_cast<std::uint32_t>(k));
    bandHigh[row] = std::max(bandHigh[row], static_cast<std::uint32_t>(k));
}

void SdfOffsetter::computeDistanceField()
{
    bandLow.assign((grid.sizeX + 1) * (grid.sizeY + 1), std::numeric_limits<std::uint32_t>::max());
    bandHigh.assign(bandLow.size(), 0);
    constexpr std::uint64_t block = 16;
    const std::uint64_t bi = (grid.sizeX + block) / block, bj = (grid.sizeY + block) / block,
                        bk = (grid.sizeZ + block) / block;
    // One task per column of blocks along z, so neighbouring queries of a
    // thread stay close and its search structure starts warm.
    ParallelFor(std::int64_t(bi * bj), effectiveThreads(), [&](std::int64_t task) {
        const std::uint64_t i0 = std::uint64_t(task) / bj * block, j0 = std::uint64_t(task) % bj * block;
        const std::uint64_t i1 = std::min(i0 + block, grid.sizeX + 1), j1 = std::min(j0 + block, grid.sizeY + 1);
        for (std::uint64_t c = 0; c < bk; ++c) {
            const std::uint64_t k0 = c * block, k1 = std::min(k0 + block, grid.sizeZ + 1);
            fillBlock(i0, i1, j0, j1, k0, k1);
        }
    });
}

SdfOffsetter::SlabTriangles SdfOffsetter::triangulate() const
{
    const std::uint64_t strides[3] = {(grid.sizeY + 1) * (grid.sizeZ + 1), grid.sizeZ + 1, 1};
    std::uint64_t cornerStep[8];
    for (int c = 0; c < 8; ++c)
        cornerStep[c] = std::uint64_t(cornerOffset[c][0]) * strides[0] + std::uint64_t(cornerOffset[c][1]) * strides[1]
                        + std::uint64_t(cornerOffset[c][2]) * strides[2];
    // Each edge as its lower corner and its axis.
    std::uint64_t edgeBase[12];
    for (int e = 0; e < 12; ++e) {
        const int a = edgeCorners[e][0], b = edgeCorners[e][1];
        int axis = 0;
        while (cornerOffset[a][axis] == cornerOffset[b][axis])
            ++axis;
        const int lower = cornerOffset[a][axis] < cornerOffset[b][axis] ? a : b;
        edgeBase[e] = cornerStep[lower] * 3 + std::uint64_t(axis);
    }
    const auto& edgeTable = additive::MarchingCubesEdgeTable();
    const auto& triangleTable = additive::MarchingCubesTriangleTable();

    // Slabs of constant i are triangulated in parallel.
    SlabTriangles slabs(grid.sizeX);
    ParallelFor(std::int64_t(grid.sizeX), effectiveThreads(), [&](std::int64_t slab) {
        const auto i = std::uint64_t(slab);
        std::vector<KeyTriangle>& out = slabs[std::size_t(i)];
        for (std::uint64_t j = 0; j < grid.sizeY; ++j) {
            const std::uint64_t rowStart = grid.Index(i, j, 0);
            const std::size_t r0 = std::size_t(i * (grid.sizeY + 1) + j), r1 = r0 + std::size_t(grid.sizeY + 1);
            const std::uint32_t low = std::min({bandLow[r0], bandLow[r0 + 1], bandLow[r1], bandLow[r1 + 1]});
            const std::uint32_t high = std::max({bandHigh[r0], bandHigh[r0 + 1], bandHigh[r1], bandHigh[r1 + 1]});
            if (low > high)
                continue;
            const std::uint64_t kEnd = std::min<std::uint64_t>(high, grid.sizeZ - 1) + 1;
            for (std::uint64_t k = low > 0 ? low - 1 : 0; k < kEnd; ++k) {
                const std::uint64_t base = rowStart + k;
                int cubeIndex = 0;
                bool negative = false;
                for (int c = 0; c < 8; ++c) {
                    const double v = grid.values[base + cornerStep[c]];
                    negative |= v < 0;
                    if (offset > v)
                        cubeIndex |= 1 << c;
                }
                if (negative || edgeTable[std::size_t(cubeIndex)] == 0)
                    continue;
                const auto& row = triangleTable[std::size_t(cubeIndex)];
                for (std::size_t n = 0; n + 2 < row.size() && row[n] != -1; n += 3)
                    out.push_back({base * 3 + edgeBase[row[n]], base * 3 + edgeBase[row[n + 1]],
                                   base * 3 + edgeBase[row[n + 2]]});
            }
        }
    });
    return slabs;
}

void SdfOffsetter::outputMesh(const SlabTriangles& slabs)
{
    // The cut edges in key order, numbered once: per node layer (constant
    // i) sorted in parallel, the layers' numbers following each other.
    const std::uint64_t layerSize = (grid.sizeY + 1) * (grid.sizeZ + 1) * 3;
    const std::size_t layers = std::size_t(grid.sizeX + 1);
    // Slab i cuts edges of node layers i and i + 1 only. Per layer, where
    // each row of nodes (constant j) starts in the sorted keys, so a lookup
    // scans the few keys of one row.
    const std::uint64_t rowSize = (grid.sizeZ + 1) * 3;
    const std::size_t rows = std::size_t(grid.sizeY + 1);
    std::vector<std::vector<EdgeKey>> keys(layers);
    std::vector<std::vector<std::uint32_t>> rowStart(layers);
    ParallelFor(std::int64_t(layers), effectiveThreads(), [&](std::int64_t layer) {
        auto& list = keys[std::size_t(layer)];
        const std::int64_t firstSlab = std::max<std::int64_t>(0, layer - 1);
        const std::int64_t lastSlab = std::min<std::int64_t>(layer, std::int64_t(slabs.size()) - 1);
        std::size_t count = 0;
        for (std::int64_t slab = firstSlab; slab <= lastSlab; ++slab)
            count += 3 * slabs[std::size_t(slab)].size();
        list.reserve(count);
        for (std::int64_t slab = firstSlab; slab <= lastSlab; ++slab)
            for (const KeyTriangle& t : slabs[std::size_t(slab)])
                for (EdgeKey key : t)
                    if (key / layerSize == std::uint64_t(layer))
                        list.push_back(key);
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        list.shrink_to_fit();
        auto& starts = rowStart[std::size_t(layer)];
        starts.assign(rows + 1, 0);
        const std::uint64_t base = std::uint64_t(layer) * layerSize;
        for (EdgeKey key : list)
            ++starts[std::size_t((key - base) / rowSize) + 1];
        for (std::size_t r = 0; r < rows; ++r)
            starts[r + 1] += starts[r];
    });
    std::vector<std::uint64_t> first(layers + 1, 0);
    for (std::size_t l = 0; l < layers; ++l)
        first[l + 1] = first[l] + keys[l].size();
    if (first[layers] > std::numeric_limits<std::uint32_t>::max())
        throw std::runtime_error("offset mesh too large");
    auto indexOf = [&](EdgeKey key) {
        const std::size_t layer = std::size_t(key / layerSize);
        const std::size_t row = std::size_t((key - layer * layerSize) / rowSize);
        const auto& list = keys[layer];
        std::size_t n = rowStart[layer][row];
        while (list[n] != key)
            ++n;
        return static_cast<std::uint32_t>(first[layer] + n);
    };

    auto points = std::make_shared<cadcam::TMesh<double>::PointContainer>(std::size_t(first[layers]));
    const std::uint64_t strides[3] = {(grid.sizeY + 1) * (grid.sizeZ + 1), grid.sizeZ + 1, 1};
    ParallelFor(std::int64_t(layers), effectiveThreads(), [&](std::int64_t layer) {
        std::size_t n = std::size_t(first[std::size_t(layer)]);
        for (EdgeKey key : keys[std::size_t(layer)]) {
            const std::uint64_t node = key / 3, axis = key % 3;
            const std::uint64_t i = node / strides[0], j = node / strides[1] % (grid.sizeY + 1),
                                k = node % (grid.sizeZ + 1);
            const double va = grid.values[node], vb = grid.values[node + strides[axis]];
            // From the lower node, whichever cell asks.
            const double t = (offset - va) / (vb - va);
            cadcam::TPoint3d<double> p = grid.GetNodePosition(i, j, k);
            p[axis] += t * grid.cellSize;
            (*points)[n++] = p;
        }
    });

    // Degenerate triangles are dropped as the mesh builder drops them; the
    // corner normals carry the unit normal of the last triangle at them.
    cadcam::TMeshBuilder<double> check;
    auto result = std::make_shared<cadcam::TMesh<double>>(points, std::make_shared<cadcam::TMesh<double>::TriangleContainer>());
    auto& meshTriangles = *result->GetTriangles();
    auto& normals = *result->GetNormals();
    std::size_t total = 0;
    for (const auto& slab : slabs)
        total += slab.size();
    meshTriangles.reserve(total);
    normals.resize(points->size());
    for (const auto& slab : slabs)
        for (const KeyTriangle& t : slab) {
            const std::uint32_t a = indexOf(t[0]), b = indexOf(t[1]), c = indexOf(t[2]);
            const auto& p0 = (*points)[a];
            const auto& p1 = (*points)[b];
            const auto& p2 = (*points)[c];
            if (!check.IsValidTriangle(p0, p1, p2))
                continue;
            const cadcam::TPoint3d<double> n = Cross(p2 - p1, p0 - p1);
            meshTriangles.emplace_back(a, b, c, n);
            const cadcam::TPoint3d<double> unit = n * (1.0 / n.GetLength());
            normals[a] = normals[b] = normals[c] = unit;
        }
    offsetMesh = result;
}

namespace {

// The faces across the edges of an indexed mesh, per halfedge 3 f + k
// (edge k runs from corner k to corner k + 1 of face f). Its points are
// unique, so the mesh is closed exactly when every edge is used by two
// triangles in opposite directions, as a conversion to a halfedge mesh
// would find; false otherwise.
bool FaceAdjacency(const cadcam::TMesh<double>& mesh, std::vector<std::uint32_t>& across)
{
    const auto& triangles = *mesh.GetTriangles();
    const std::size_t points = mesh.GetPointCount(), halfedges = 3 * triangles.size();
    auto from = [&](std::size_t h) { return triangles[h / 3].GetPointIndex(int(h % 3)); };
    auto to = [&](std::size_t h) { return triangles[h / 3].GetPointIndex(int((h + 1) % 3)); };
    // The halfedges grouped by their start point.
    std::vector<std::uint32_t> start(points + 1, 0), outgoing(halfedges);
    for (std::size_t h = 0; h < halfedges; ++h)
        ++start[from(h) + 1];
    for (std::size_t p = 0; p < points; ++p)
        start[p + 1] += start[p];
    for (std::size_t h = 0; h < halfedges; ++h)
        outgoing[start[from(h)]++] = static_cast<std::uint32_t>(h);
    for (std::size_t p = points; p > 0; --p)
        start[p] = start[p - 1];
    start[0] = 0;
    across.assign(halfedges, 0);
    for (std::size_t h = 0; h < halfedges; ++h) {
        const std::uint32_t a = from(h), b = to(h);
        std::size_t twins = 0, twin = 0, same = 0;
        for (std::size_t n = start[b]; n < start[b + 1]; ++n)
            if (to(outgoing[n]) == a) {
                ++twins;
                twin = outgoing[n];
            }
        for (std::size_t n = start[a]; n < start[a + 1]; ++n)
            same += to(outgoing[n]) == b;
        if (twins != 1 || same != 1)
            return false;
        across[h] = static_cast<std::uint32_t>(twin / 3);
    }
    return true;
}

// The edge-connected components of a closed mesh, each breadth-first from
// its lowest face, in the order of those faces.
std::vector<std::vector<std::uint32_t>> Components(const cadcam::TMesh<double>& mesh,
                                                   const std::vector<std::uint32_t>& across)
{
    const std::size_t faces = mesh.GetTriangleCount();
    std::vector<bool> seen(faces, false);
    std::vector<std::vector<std::uint32_t>> components;
    for (std::size_t f = 0; f < faces; ++f) {
        if (seen[f])
            continue;
        std::vector<std::uint32_t> component{static_cast<std::uint32_t>(f)};
        seen[f] = true;
        for (std::size_t n = 0; n < component.size(); ++n)
            for (std::size_t k = 0; k < 3; ++k) {
                const std::uint32_t g = across[3 * std::size_t(component[n]) + k];
                if (!seen[g]) {
                    seen[g] = true;
                    component.push_back(g);
                }
            }
        components.push_back(std::move(component));
    }
    return components;
}

} // namespace

void SdfOffsetter::doOffsetting()
{
    grid.Init(mesh.GetBoundingBox(), offset);
    computeDistanceField();
    outputMesh(triangulate());
    if (!FaceAdjacency(*offsetMesh, faceAcross))
        throw std::runtime_error("offset mesh is not watertight");
}

namespace {

cadcam::G3dBoundingBox<double> ComponentBox(const cadcam::TMesh<double>& mesh, const std::vector<std::uint32_t>& faces)
{
    cadcam::G3dBoundingBox<double> box;
    for (std::uint32_t f : faces)
        for (int k = 0; k < 3; ++k)
            box.Enlarge(mesh.GetTrianglePointRef(f, k));
    return box;
}

// The given faces with the points they use, renumbered in order of use.
cadcam::TMesh<double> SubMesh(const cadcam::TMesh<double>& mesh, std::vector<std::uint32_t> faces)
{
    std::sort(faces.begin(), faces.end());
    constexpr std::uint32_t unused = ~std::uint32_t(0);
    std::vector<std::uint32_t> newIndex(mesh.GetPointCount(), unused);
    auto points = std::make_shared<cadcam::TMesh<double>::PointContainer>();
    auto triangles = std::make_shared<cadcam::TMesh<double>::TriangleContainer>();
    const auto& normals = *mesh.GetNormals();
    cadcam::TMesh<double>::NormalContainer keptNormals;
    triangles->reserve(faces.size());
    points->reserve(faces.size() / 2 + 2);
    keptNormals.reserve(faces.size() / 2 + 2);
    for (std::uint32_t f : faces) {
        auto triangle = mesh.GetTriangle(f);
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t p = triangle.GetPointIndex(k);
            if (newIndex[p] == unused) {
                newIndex[p] = static_cast<std::uint32_t>(points->size());
                points->push_back(mesh.GetPoint(p));
                if (p < normals.size())
                    keptNormals.push_back(normals[p]);
            }
            triangle.SetPointIndex(k, newIndex[p]);
        }
        triangles->push_back(triangle);
    }
    cadcam::TMesh<double> result(points, triangles);
    if (keptNormals.size() == points->size())
        *result.GetNormals() = std::move(keptNormals);
    return result;
}

// Inclusive on all six bounds.
bool BoxHolds(const cadcam::G3dBoundingBox<double>& outer, const cadcam::G3dBoundingBox<double>& inner)
{
    for (std::size_t a = 0; a < 3; ++a)
        if (inner.GetMin()[a] < outer.GetMin()[a] || inner.GetMax()[a] > outer.GetMax()[a])
            return false;
    return true;
}

[[noreturn]] void ThrowComponentCount(std::size_t count)
{
    std::cout << "connComps.size(): " << count << std::endl;
    throw std::runtime_error("not a single connected component");
}

} // namespace

void OffsetMesh(double offset, const cadcam::TMesh<double>& mesh, cadcam::TMesh<double>& out)
{
    OffsetMesh(offset, mesh, out, 0);
}

void OffsetMesh(double offset, const cadcam::TMesh<double>& mesh, cadcam::TMesh<double>& out, int threads)
{
    SdfOffsetter offsetter(mesh, offset);
    offsetter.setThreadCount(threads);
    offsetter.doOffsetting();
    const std::shared_ptr<cadcam::TMesh<double>> shells = offsetter.getOffsetMesh();

    const std::vector<std::uint32_t>& across = offsetter.getFaceAdjacency();
    const auto components = Components(*shells, across);
    std::size_t keep = 0;
    if (components.size() == 2) {
        // The unsigned field gives a solid thicker than twice the offset an
        // inner shell too; keep the shell around the other. Two shells of
        // which neither holds the other are separate bodies: keeping one
        // would lose the other.
        const auto box0 = ComponentBox(*shells, components[0]);
        const auto box1 = ComponentBox(*shells, components[1]);
        if (BoxHolds(box0, box1))
            keep = 0;
        else if (BoxHolds(box1, box0))
            keep = 1;
        else
            ThrowComponentCount(components.size());
    } else if (components.size() != 1) {
        ThrowComponentCount(components.size());
    }
    // The kept shell is closed when no face of it borders a dropped one.
    std::vector<bool> kept(shells->GetTriangleCount(), false);
    for (std::uint32_t f : components[keep])
        kept[f] = true;
    for (std::uint32_t f : components[keep])
        for (std::size_t k = 0; k < 3; ++k)
            if (!kept[across[3 * std::size_t(f) + k]])
                throw std::runtime_error("Offset mesh not watertight");
    cadcam::TMesh<double> result = SubMesh(*shells, components[keep]);
    out = std::move(result);
}
