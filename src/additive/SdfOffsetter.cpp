#include "additive/SdfOffsetter.h"

#include "DistTool/DistToolMeshPoint.h"
#include "OpenMeshUtils/ConnectedComponents.h"
#include "cadcam/OpenMeshConversion.h"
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

// The corner positions of GridCell in cell units, and the corners each
// edge joins (first corner first).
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
    distCalc = disttool::MakeDistCalcMesh(&mesh, false, 100, 100, true);
    offsetMesh = std::make_shared<cadcam::TMesh<double>>();
}

SdfOffsetter::SdfOffsetter(const SdfOffsetter& other) = default;

SdfOffsetter::SdfOffsetter(SdfOffsetter&& other) noexcept
    : mesh(other.mesh), offset(other.offset), grid(std::move(other.grid)), distCalc(std::move(other.distCalc)),
      offsetMesh(std::move(other.offsetMesh)), threadCount(other.threadCount)
{
}

SdfOffsetter::~SdfOffsetter() = default;

int SdfOffsetter::effectiveThreads() const
{
    // Never more threads than the distance calculator has slots for.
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
// one an exhaustive field gives.
void SdfOffsetter::fillBlock(std::uint64_t i0, std::uint64_t i1, std::uint64_t j0, std::uint64_t j1,
                             std::uint64_t k0, std::uint64_t k1)
{
    const std::uint64_t ni = i1 - i0, nj = j1 - j0, nk = k1 - k0;
    if (ni * nj * nk <= 8) {
        for (std::uint64_t i = i0; i < i1; ++i)
            for (std::uint64_t j = j0; j < j1; ++j)
                for (std::uint64_t k = k0; k < k1; ++k)
                    grid.values[grid.Index(i, j, k)] =
                        nodeValue(distCalc->CalcDistance(grid.GetNodePosition(i, j, k)));
        return;
    }
    const double h = grid.cellSize;
    const cadcam::TPoint3d<double> centre(grid.minX + 0.5 * double(i0 + i1 - 1) * h,
                                          grid.minY + 0.5 * double(j0 + j1 - 1) * h,
                                          grid.minZ + 0.5 * double(k0 + k1 - 1) * h);
    const double di = double(ni - 1), dj = double(nj - 1), dk = double(nk - 1);
    const double radius = 0.5 * h * std::sqrt(di * di + dj * dj + dk * dk);
    const double d = distCalc->CalcDistance(centre);
    const double slack = 1e-9 * (offset + h + radius + d);
    double bound = -1;
    if (d - radius > offset + h + slack)
        bound = d - radius;
    else if (d + radius < offset - h - slack)
        bound = d + radius;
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

void SdfOffsetter::computeDistanceField()
{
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

SdfOffsetter::TriangleList SdfOffsetter::triangulateCell(const GridCell& cell) const
{
    TriangleList out;
    int cubeIndex = 0;
    for (int c = 0; c < 8; ++c) {
        if (cell.values[std::size_t(c)] < 0)
            return out;
        if (offset > cell.values[std::size_t(c)])
            cubeIndex |= 1 << c;
    }
    const std::int32_t edges = additive::MarchingCubesEdgeTable()[std::size_t(cubeIndex)];
    if (edges == 0)
        return out;
    std::array<cadcam::TPoint3d<double>, 12> vertices;
    for (int e = 0; e < 12; ++e) {
        if (!(edges & (1 << e)))
            continue;
        // Interpolated from the lower corner, so the two cells sharing an
        // edge compute the same point.
        int a = edgeCorners[e][0], b = edgeCorners[e][1];
        if (cadcam::IsPointLessExact(cell.corners[std::size_t(b)], cell.corners[std::size_t(a)]))
            std::swap(a, b);
        const double va = cell.values[std::size_t(a)], vb = cell.values[std::size_t(b)];
        const double t = (offset - va) / (vb - va);
        const cadcam::TPoint3d<double>& pa = cell.corners[std::size_t(a)];
        const cadcam::TPoint3d<double>& pb = cell.corners[std::size_t(b)];
        vertices[std::size_t(e)] = cadcam::TPoint3d<double>(pa.GetX() + t * (pb.GetX() - pa.GetX()),
                                                            pa.GetY() + t * (pb.GetY() - pa.GetY()),
                                                            pa.GetZ() + t * (pb.GetZ() - pa.GetZ()));
    }
    const auto& row = additive::MarchingCubesTriangleTable()[std::size_t(cubeIndex)];
    for (std::size_t n = 0; n + 2 < row.size() && row[n] != -1; n += 3)
        out.push_back({vertices[std::size_t(row[n])], vertices[std::size_t(row[n + 1])],
                       vertices[std::size_t(row[n + 2])]});
    return out;
}

SdfOffsetter::TriangleList SdfOffsetter::triangulate() const
{
    // Slabs of constant i are triangulated in parallel and joined in order.
    std::vector<TriangleList> slabs(grid.sizeX);
    ParallelFor(std::int64_t(grid.sizeX), effectiveThreads(), [&](std::int64_t slab) {
        const auto i = std::uint64_t(slab);
        GridCell cell;
        TriangleList& out = slabs[std::size_t(i)];
        for (std::uint64_t j = 0; j < grid.sizeY; ++j)
            for (std::uint64_t k = 0; k < grid.sizeZ; ++k) {
                bool below = false, above = false;
                for (int c = 0; c < 8; ++c) {
                    const double v = grid.values[grid.Index(i + std::uint64_t(cornerOffset[c][0]),
                                                            j + std::uint64_t(cornerOffset[c][1]),
                                                            k + std::uint64_t(cornerOffset[c][2]))];
                    cell.values[std::size_t(c)] = v;
                    (offset > v ? below : above) = true;
                }
                if (!below || !above)
                    continue;
                for (int c = 0; c < 8; ++c)
                    cell.corners[std::size_t(c)] = grid.GetNodePosition(i + std::uint64_t(cornerOffset[c][0]),
                                                                        j + std::uint64_t(cornerOffset[c][1]),
                                                                        k + std::uint64_t(cornerOffset[c][2]));
                TriangleList triangles = triangulateCell(cell);
                out.insert(out.end(), triangles.begin(), triangles.end());
            }
    });
    TriangleList all;
    std::size_t total = 0;
    for (const TriangleList& slab : slabs)
        total += slab.size();
    all.reserve(total);
    for (TriangleList& slab : slabs) {
        all.insert(all.end(), slab.begin(), slab.end());
        TriangleList().swap(slab);
    }
    return all;
}

void SdfOffsetter::outputMesh(const TriangleList& triangles)
{
    cadcam::TMeshBuilder<double> builder;
    builder.ReserveTriangles(triangles.size());
    for (const Triangle& t : triangles)
        builder.AddTriangle(t[0], t[1], t[2]);
    auto& normals = *builder.GetNormals();
    normals.resize(builder.GetPoints()->size());
    for (const auto& triangle : *builder.GetTriangles()) {
        cadcam::TPoint3d<double> n = triangle.GetNormal();
        n = n * (1.0 / n.GetLength());
        for (int k = 0; k < 3; ++k)
            normals[triangle.GetPointIndex(k)] = n;
    }
    auto result = std::make_shared<cadcam::TMesh<double>>();
    result->AssignFromBuilder(builder);
    offsetMesh = result;
}

void SdfOffsetter::doOffsetting()
{
    grid.Init(mesh.GetBoundingBox(), offset);
    computeDistanceField();
    outputMesh(triangulate());
    if (!cadcam::IsMeshClosed(*offsetMesh))
        throw std::runtime_error("offset mesh is not watertight");
}

namespace {

cadcam::G3dBoundingBox<double> ComponentBox(const OpenMeshUtils::TriMesh& mesh,
                                            const std::vector<OpenMesh::FaceHandle>& faces)
{
    cadcam::G3dBoundingBox<double> box;
    for (OpenMesh::FaceHandle f : faces)
        for (auto v : mesh.fv_range(f))
            box.Enlarge(OpenMeshUtils::ToTPoint3d(mesh.point(v)));
    return box;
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

    OpenMeshUtils::TriMesh openMesh;
    cadcam::ConvertTMeshToOpenMesh(openMesh, *shells);
    const auto components = OpenMeshUtils::GetConnectedComponents(openMesh);
    if (components.size() == 2) {
        // The unsigned field gives a solid thicker than twice the offset an
        // inner shell too; keep the shell around the other. Two shells of
        // which neither holds the other are separate bodies: keeping one
        // would lose the other.
        const auto box0 = ComponentBox(openMesh, components[0]);
        const auto box1 = ComponentBox(openMesh, components[1]);
        std::size_t drop;
        if (BoxHolds(box0, box1))
            drop = 1;
        else if (BoxHolds(box1, box0))
            drop = 0;
        else
            ThrowComponentCount(components.size());
        for (OpenMesh::FaceHandle f : components[drop])
            if (!openMesh.status(f).deleted())
                openMesh.delete_face(f, true);
        openMesh.garbage_collection();
    } else if (components.size() != 1) {
        ThrowComponentCount(components.size());
    }
    cadcam::TMesh<double> result;
    cadcam::ConvertOpenMeshToTMesh(openMesh, result);
    if (!cadcam::IsMeshClosed(result))
        throw std::runtime_error("Offset mesh not watertight");
    out = std::move(result);
}
