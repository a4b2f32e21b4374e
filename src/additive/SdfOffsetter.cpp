#include "additive/SdfOffsetter.h"

#include "DistTool/DistToolMeshPoint.h"
#include "DistTool/TriMesh.h"
#include "cadcam/PointCompare.h"
#include "cadcam/TMeshBuilder.h"
#include "misc/RunTime.h"

#include <omp.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <bit>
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

// Large arrays are written once all over; on huge pages that costs a few
// hundred page faults instead of one per 4 KiB.
void AdviseHugePages(const void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::size_t huge = std::size_t(2) << 20;
    if (bytes < 2 * huge)
        return;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
    // Only advice: memory that cannot have huge pages works as before.
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

// Sizes a vector that is about to be filled, on huge pages where it is large.
template <typename T>
void ResizeForFilling(std::vector<T>& v, std::size_t size)
{
    v.reserve(size);
    AdviseHugePages(v.data(), size * sizeof(T));
    v.resize(size);
}

void CheckSdfIndex(bool inRange)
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
    AdviseHugePages(values.get(), GetNodeCount() * sizeof(double));
}

double Grid::GetValue(std::uint64_t i, std::uint64_t j, std::uint64_t k) const
{
    const std::uint64_t index = Index(i, j, k);
    CheckSdfIndex(values && index < GetNodeCount());
    return values[index];
}

void Grid::SetValue(std::uint64_t i, std::uint64_t j, std::uint64_t k, double value)
{
    const std::uint64_t index = Index(i, j, k);
    CheckSdfIndex(values && index < GetNodeCount());
    values[index] = value;
}

cadcam::TPoint3d<double> Grid::GetNodePosition(std::uint64_t i, std::uint64_t j, std::uint64_t k) const
{
    CheckSdfIndex(i <= sizeX && j <= sizeY && k <= sizeZ);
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
    // A small grid around a small mesh is done before a team of threads
    // would be.
    if (grid.values && grid.GetNodeCount() < (std::uint64_t(1) << 18) && mesh.GetTriangleCount() < 20000)
        return 1;
    const int slots = misc::GetThreadSlotCount(true);
    int wanted = threadCount > 0 ? threadCount : misc::GetNumberOfProcessors();
    // A process held to fewer processors than the machine has (taskset,
    // a container's share) only queues the extra threads behind the others.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (threadCount <= 0 && sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        wanted = std::min(wanted, CPU_COUNT(&allowed));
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

void SdfOffsetter::buildDistanceTree()
{
    if (distTool)
        return;
    // One search structure per processor, so the threads may query at once.
    // Built on the field's threads: its subtrees are tasks of their team.
    std::exception_ptr failure;
#pragma omp parallel num_threads(effectiveThreads())
#pragma omp single
    try {
        distTool = disttool::MakeDistToolMeshPoint(&mesh, 100, 100);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    distCalc = std::make_shared<distcalc::G3dDistCalcMeshProxy<double>>(distTool, false);
}

void SdfOffsetter::computeDistanceFieldExhaustive()
{
    grid.Init(mesh.GetBoundingBox(), offset);
    buildDistanceTree();
    resetBand(true);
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
    bandBits[row * bandWords + k / 64] |= std::uint64_t(1) << (k % 64);
}

void SdfOffsetter::resetBand(bool all)
{
    bandWords = (grid.sizeZ + 64) / 64;
    bandBits.assign(std::size_t((grid.sizeX + 1) * (grid.sizeY + 1) * bandWords), 0);
    if (!all)
        return;
    for (std::size_t row = 0; row < bandBits.size() / bandWords; ++row)
        for (std::uint64_t k = 0; k <= grid.sizeZ; ++k)
            bandBits[row * bandWords + k / 64] |= std::uint64_t(1) << (k % 64);
}

namespace {

// A triangle as the distance field sees it: its corners and the data of its
// exact distance, a sphere around it for a cheap bound, and its plane.
struct FieldFace
{
    dist::Vec3d corner[3];
    dist::FaceData data;
    double inverseNormalLength;
};

// A face's sphere, packed for a quick pass over many.
struct SdfFaceSphere
{
    double x, y, z, radius;
};

// Faces whose centres share a cube of the bucket grid, with the box around
// them. A large face has a bucket of its own, whose nodes also keep to the
// slab around its plane.
struct FaceBucket
{
    double low[3], high[3];
    std::uint32_t first, count;
    bool single;
};

dist::Vec3d FaceCentre(const dist::Vec3d* c)
{
    return (c[0] + c[1] + c[2]) * (1.0 / 3.0);
}

void MakeFieldFace(const dist::Vec3d* c, FieldFace& face, SdfFaceSphere& sphere)
{
    for (int k = 0; k < 3; ++k)
        face.corner[k] = c[k];
    face.data.init(c[0], c[1], c[2]);
    face.inverseNormalLength = 1 / std::sqrt(face.data.NN);
    const dist::Vec3d centre = FaceCentre(c);
    const double radius =
        std::sqrt(std::max({(c[0] - centre).sqrnorm(), (c[1] - centre).sqrnorm(), (c[2] - centre).sqrnorm()}));
    // Slack, so rounding never lets the sphere cut into the face.
    sphere = {centre.x, centre.y, centre.z, radius * (1 + 1e-9) + 1e-300};
}

} // namespace

// Every face passes its distance to the nodes within the band's upper end
// of its bucket's box, so no node searches for its nearest face. A node
// keeps the least distance it was given; once that lies below the band, no
// further face can matter to it and it is skipped. A face is computed
// exactly only where its sphere could beat the node's best, so in the end
// a node in the band holds its exact distance (every face nearer than its
// best was computed there), one below the band a distance below it, and one
// above the band a value above it.
void SdfOffsetter::computeDistanceField()
{
    const double h = grid.cellSize;
    const double slack = 1e-9 * (offset + h);
    const double lower = offset - h - slack, upper = offset + h + slack;
    const std::uint64_t nx = grid.sizeX, ny = grid.sizeY, nz = grid.sizeZ;
    const double origin[3] = {grid.minX, grid.minY, grid.minZ};
    const std::uint64_t last[3] = {nx, ny, nz};
    const int threads = effectiveThreads();
    auto corners = [&](std::size_t t, dist::Vec3d* c) {
        for (int k = 0; k < 3; ++k) {
            const auto& p = mesh.GetTrianglePointRef(t, k);
            c[k] = dist::Vec3d(p.GetX(), p.GetY(), p.GetZ());
        }
    };

    // The usable faces sorted into buckets of bucketCells cells by their
    // centres, in order along x, y, z; larger faces each in a bucket of
    // their own, right after the bucket of their centre.
    constexpr std::uint64_t bucketCells = 2;
    constexpr double largeCells = 16;
    const double bucketSize = double(bucketCells) * h;
    const std::uint64_t buckets[3] = {nx / bucketCells + 1, ny / bucketCells + 1, nz / bucketCells + 1};
    constexpr std::uint64_t unusable = ~std::uint64_t(0);
    const std::size_t triangleCount = mesh.GetTriangleCount();
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
    ResizeForFilling(order, triangleCount);
    ParallelFor(std::int64_t((triangleCount + 4095) / 4096), threads, [&](std::int64_t part) {
        const std::size_t end = std::min(triangleCount, std::size_t(part + 1) * 4096);
        for (std::size_t t = std::size_t(part) * 4096; t < end; ++t) {
            dist::Vec3d c[3];
            corners(t, c);
            std::uint64_t key = unusable;
            if (dist::IsUsableFace(c[0], c[1], c[2])) {
                const dist::Vec3d centre = FaceCentre(c);
                double extent = 0;
                key = 0;
                for (int a = 0; a < 3; ++a) {
                    const double cell = std::floor((centre[a] - origin[a]) / bucketSize);
                    key = key * buckets[a] + std::uint64_t(std::clamp(cell, 0.0, double(buckets[a] - 1)));
                    extent = std::max(extent, std::max({c[0][a], c[1][a], c[2][a]}) - std::min({c[0][a], c[1][a], c[2][a]}));
                }
                key = 2 * key + (extent > largeCells * h ? 1 : 0);
            }
            order[t] = {key, static_cast<std::uint32_t>(t)};
        }
    });
    std::sort(order.begin(), order.end());
    while (!order.empty() && order.back().first == unusable)
        order.pop_back();
    if (order.empty()) {
        // Distances then go to a point of the mesh, as the tree gives them.
        computeDistanceFieldByQueries();
        return;
    }
    std::vector<FieldFace> faces;
    std::vector<SdfFaceSphere> spheres;
    ResizeForFilling(faces, order.size());
    ResizeForFilling(spheres, order.size());
    ParallelFor(std::int64_t((order.size() + 4095) / 4096), threads, [&](std::int64_t part) {
        const std::size_t end = std::min(order.size(), std::size_t(part + 1) * 4096);
        for (std::size_t n = std::size_t(part) * 4096; n < end; ++n) {
            dist::Vec3d c[3];
            corners(order[n].second, c);
            MakeFieldFace(c, faces[n], spheres[n]);
        }
    });
    std::vector<FaceBucket> bucketList;
    for (std::size_t n = 0; n < order.size(); ++n) {
        const bool single = (order[n].first & 1) != 0;
        if (single || n == 0 || order[n].first != order[n - 1].first) {
            FaceBucket bucket;
            for (int a = 0; a < 3; ++a) {
                bucket.low[a] = std::numeric_limits<double>::max();
                bucket.high[a] = std::numeric_limits<double>::lowest();
            }
            bucket.first = static_cast<std::uint32_t>(n);
            bucket.count = 0;
            bucket.single = single;
            bucketList.push_back(bucket);
        }
        FaceBucket& bucket = bucketList.back();
        ++bucket.count;
        for (int a = 0; a < 3; ++a)
            for (const dist::Vec3d& c : faces[n].corner) {
                bucket.low[a] = std::min(bucket.low[a], c[a]);
                bucket.high[a] = std::max(bucket.high[a], c[a]);
            }
    }
    order = {};

    // The nodes along axis a from lo to hi, rounded outwards; empty when
    // first > second.
    auto nodeRange = [&](int a, double lo, double hi) -> std::pair<std::uint64_t, std::uint64_t> {
        const double first = std::floor((lo - origin[a]) / h), second = std::ceil((hi - origin[a]) / h);
        const double end = double(last[a]);
        if (!(second >= 0 && first <= end))
            return {1, 0};
        return {std::uint64_t(std::max(first, 0.0)), std::uint64_t(std::min(second, end))};
    };

    // Slabs of node layers along x, each filled by one task: every node is
    // written by the one task of its slab, so no two threads meet. Thin
    // enough for a few slabs per thread on small grids.
    const std::uint64_t slabLayers = std::clamp<std::uint64_t>((nx + 1) / (8 * std::uint64_t(threads)), 2, 16);
    const std::uint64_t slabs = (nx + slabLayers) / slabLayers;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> bucketLayers(bucketList.size());
    std::vector<std::size_t> slabFirst(std::size_t(slabs) + 1, 0);
    for (std::size_t b = 0; b < bucketList.size(); ++b) {
        bucketLayers[b] = nodeRange(0, bucketList[b].low[0] - upper, bucketList[b].high[0] + upper);
        if (bucketLayers[b].first <= bucketLayers[b].second)
            for (std::uint64_t s = bucketLayers[b].first / slabLayers; s <= bucketLayers[b].second / slabLayers; ++s)
                ++slabFirst[std::size_t(s) + 1];
    }
    for (std::size_t s = 0; s < std::size_t(slabs); ++s)
        slabFirst[s + 1] += slabFirst[s];
    std::vector<std::uint32_t> slabBuckets(slabFirst.back());
    {
        std::vector<std::size_t> fill(slabFirst.begin(), slabFirst.end() - 1);
        for (std::size_t b = 0; b < bucketList.size(); ++b)
            if (bucketLayers[b].first <= bucketLayers[b].second)
                for (std::uint64_t s = bucketLayers[b].first / slabLayers; s <= bucketLayers[b].second / slabLayers;
                     ++s)
                    slabBuckets[fill[std::size_t(s)]++] = static_cast<std::uint32_t>(b);
    }

    resetBand(false);
    double* values = grid.values.get();
    const double upper2 = upper * upper;
    ParallelFor(std::int64_t(slabs), threads, [&](std::int64_t slab) {
        const std::uint64_t i0 = std::uint64_t(slab) * slabLayers, i1 = std::min(i0 + slabLayers, nx + 1);
        std::fill(values + grid.Index(i0, 0, 0), values + grid.Index(i1 - 1, ny, nz) + 1,
                  std::numeric_limits<double>::max());
        // Per row of the slab, the nodes any face reached.
        const std::size_t rows = std::size_t((i1 - i0) * (ny + 1));
        std::vector<std::uint32_t> reachedLow(rows, std::numeric_limits<std::uint32_t>::max()), reachedHigh(rows, 0);
        for (std::size_t n = slabFirst[std::size_t(slab)]; n < slabFirst[std::size_t(slab) + 1]; ++n) {
            const std::uint32_t b = slabBuckets[n];
            const FaceBucket& bucket = bucketList[b];
            const FieldFace* bucketFaces = faces.data() + bucket.first;
            const SdfFaceSphere* bucketSpheres = spheres.data() + bucket.first;
            const std::uint64_t iEnd = std::min(bucketLayers[b].second + 1, i1);
            for (std::uint64_t i = std::max(bucketLayers[b].first, i0); i < iEnd; ++i) {
                const double x = grid.minX + double(i) * h;
                const double dx = std::max({bucket.low[0] - x, 0.0, x - bucket.high[0]});
                if (dx >= upper)
                    continue;
                const double yReach = std::sqrt(upper2 - dx * dx);
                const auto [jA, jB] = nodeRange(1, bucket.low[1] - yReach, bucket.high[1] + yReach);
                for (std::uint64_t j = jA; j <= jB; ++j) {
                    const double y = grid.minY + double(j) * h;
                    const double dy = std::max({bucket.low[1] - y, 0.0, y - bucket.high[1]});
                    const double dxy2 = dx * dx + dy * dy;
                    if (dxy2 >= upper2)
                        continue;
                    const double zReach = std::sqrt(upper2 - dxy2);
                    auto [kA, kB] = nodeRange(2, bucket.low[2] - zReach, bucket.high[2] + zReach);
                    if (bucket.single && kA <= kB) {
                        // Only nodes within the band's upper end of the plane.
                        const FieldFace& face = bucketFaces[0];
                        const dist::Vec3d n = face.data.N * face.inverseNormalLength;
                        const dist::Vec3d& a = face.corner[0];
                        const double side = n.x * (x - a.x) + n.y * (y - a.y);
                        const double za = grid.minZ + double(kA) * h, zb = grid.minZ + double(kB) * h;
                        if (std::fabs(n.z) > 1e-3) {
                            const double t0 = (-upper - side) / n.z, t1 = (upper - side) / n.z;
                            const auto [kC, kD] = nodeRange(2, a.z + std::min(t0, t1) - slack, a.z + std::max(t0, t1) + slack);
                            kA = std::max(kA, kC);
                            kB = std::min(kB, kD);
                        } else {
                            const double sa = side + n.z * (za - a.z), sb = side + n.z * (zb - a.z);
                            if ((sa > 0) == (sb > 0) && std::min(std::fabs(sa), std::fabs(sb)) > upper + slack)
                                continue;
                        }
                    }
                    if (kA > kB)
                        continue;
                    const std::size_t row = std::size_t((i - i0) * (ny + 1) + j);
                    reachedLow[row] = std::min(reachedLow[row], static_cast<std::uint32_t>(kA));
                    reachedHigh[row] = std::max(reachedHigh[row], static_cast<std::uint32_t>(kB));
                    double* rowValues = values + grid.Index(i, j, 0);
                    for (std::uint64_t k = kA; k <= kB; ++k) {
                        double best = rowValues[k];
                        if (best < lower)
                            continue;
                        const double z = grid.minZ + double(k) * h;
                        const double dz = std::max({bucket.low[2] - z, 0.0, z - bucket.high[2]});
                        // Faces are skipped only clearly beyond the best:
                        // one that ties with it keeps the least of the two
                        // values as rounding gives them.
                        double reach = std::min(best, upper) + slack;
                        if (dxy2 + dz * dz > reach * reach)
                            continue;
                        const dist::Vec3d p(x, y, z);
                        // The faces whose spheres reach below the best on
                        // entry, gathered per chunk by a tight loop without
                        // branches; each is tested again as the best shrinks.
                        constexpr std::uint32_t chunk = 64;
                        std::uint32_t candidates[chunk];
                        for (std::uint32_t begin = 0; begin < bucket.count && best >= lower; begin += chunk) {
                            const std::uint32_t end = std::min(bucket.count, begin + chunk);
                            const double entryReach = reach;
                            std::uint32_t count = 0;
                            for (std::uint32_t f = begin; f < end; ++f) {
                                const SdfFaceSphere& sphere = bucketSpheres[f];
                                const double sx = x - sphere.x, sy = y - sphere.y, sz = z - sphere.z;
                                const double r = entryReach + sphere.radius;
                                candidates[count] = f;
                                count += sx * sx + sy * sy + sz * sz <= r * r;
                            }
                            for (std::uint32_t c = 0; c < count; ++c) {
                                const FieldFace& face = bucketFaces[candidates[c]];
                                const SdfFaceSphere& sphere = bucketSpheres[candidates[c]];
                                const dist::Vec3d v(x - sphere.x, y - sphere.y, z - sphere.z);
                                const double v2 = v.sqrnorm(), r = reach + sphere.radius;
                                if (v2 > r * r)
                                    continue;
                                // The face lies in its plane within its
                                // sphere: no nearer than the height over the
                                // plane and the way to the sphere's disc.
                                const double t = dot(face.data.N, v) * face.inverseNormalLength;
                                const double lateral =
                                    std::max(0.0, std::sqrt(std::max(0.0, v2 - t * t)) - sphere.radius);
                                if (t * t + lateral * lateral > reach * reach)
                                    continue;
                                dist::Vec3d nearest;
                                double d = std::sqrt(dist::PointTriangleSqrDistance(
                                    p, face.corner[0], face.corner[1], face.corner[2], face.data, nearest));
                                if (!(d > 1e-12))
                                    d = 0;
                                if (d < best) {
                                    best = d;
                                    reach = std::min(best, upper) + slack;
                                    if (best < lower)
                                        break;
                                }
                            }
                        }
                        rowValues[k] = best;
                    }
                }
            }
        }
        for (std::size_t row = 0; row < rows; ++row) {
            if (reachedLow[row] > reachedHigh[row])
                continue;
            const std::uint64_t i = i0 + row / (ny + 1), j = row % (ny + 1);
            double* rowValues = values + grid.Index(i, j, 0);
            for (std::uint64_t k = reachedLow[row]; k <= reachedHigh[row]; ++k)
                if (lower <= rowValues[k] && rowValues[k] < upper) {
                    rowValues[k] = nodeValue(rowValues[k]);
                    markBandNode(i, j, k);
                }
        }
    });
}

void SdfOffsetter::computeDistanceFieldByQueries()
{
    buildDistanceTree();
    resetBand(false);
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

// The surface of the field at the offset by marching cubes. A grid edge is
// cut when its nodes lie on different sides of the level; both nodes of a
// cut edge are within one cell of it, so only the band's rows hold any.
// Negative values (an offset inside the snap band) cut nothing, and cells
// with one give no triangles.
// The cut edges are numbered in order of their lower node and axis, per
// node layer, and the cells of each slab between two layers look their
// edges up in a map of those two layers: the slabs run in parallel and need
// no merging of points.
void SdfOffsetter::extractSurface()
{
    const std::uint64_t nx = grid.sizeX, ny = grid.sizeY, nz = grid.sizeZ;
    const std::uint64_t strides[3] = {(ny + 1) * (nz + 1), nz + 1, 1};
    const double* values = grid.values.get();
    const int threads = effectiveThreads();
    // Calls f(node, axis, position in the layer map) for the cut edges of a
    // layer in order.
    // Calls f(k) for the set bits of a row's band words, k ascending.
    auto forEachBit = [&](const std::uint64_t* bits, const auto& f) {
        for (std::uint64_t w = 0; w < bandWords; ++w)
            for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
                f(w * 64 + std::uint64_t(std::countr_zero(word)));
    };
    auto forEachCutEdge = [&](std::uint64_t layer, const auto& f) {
        for (std::uint64_t j = 0; j <= ny; ++j) {
            const std::uint64_t* bits = bandBits.data() + (layer * (ny + 1) + j) * bandWords;
            const std::uint64_t rowStart = grid.Index(layer, j, 0);
            forEachBit(bits, [&](std::uint64_t k) {
                const std::uint64_t node = rowStart + k;
                if (values[node] < 0)
                    return;
                const bool below = offset > values[node];
                const bool inside[3] = {layer < nx, j < ny, k < nz};
                for (std::uint64_t axis = 0; axis < 3; ++axis) {
                    const double other = inside[axis] ? values[node + strides[axis]] : -1;
                    if (other >= 0 && (offset > other) != below)
                        f(node, axis, std::size_t((j * (nz + 1) + k) * 3 + axis));
                }
            });
        }
    };

    // The cut edges per layer, then their points, numbered layer after layer.
    const std::size_t layers = std::size_t(nx + 1);
    std::vector<std::uint64_t> first(layers + 1, 0);
    ParallelFor(std::int64_t(layers), threads, [&](std::int64_t layer) {
        std::uint64_t count = 0;
        forEachCutEdge(std::uint64_t(layer), [&](std::uint64_t, std::uint64_t, std::size_t) { ++count; });
        first[std::size_t(layer) + 1] = count;
    });
    for (std::size_t l = 0; l < layers; ++l)
        first[l + 1] += first[l];
    if (first[layers] > std::numeric_limits<std::uint32_t>::max())
        throw std::runtime_error("offset mesh too large");
    auto points = std::make_shared<cadcam::TMesh<double>::PointContainer>();
    ResizeForFilling(*points, std::size_t(first[layers]));
    ParallelFor(std::int64_t(layers), threads, [&](std::int64_t layer) {
        std::size_t n = std::size_t(first[std::size_t(layer)]);
        forEachCutEdge(std::uint64_t(layer), [&](std::uint64_t node, std::uint64_t axis, std::size_t) {
            const std::uint64_t i = node / strides[0], j = node / strides[1] % (ny + 1), k = node % (nz + 1);
            const double va = values[node], vb = values[node + strides[axis]];
            // From the lower node, whichever cell asks.
            const double t = (offset - va) / (vb - va);
            cadcam::TPoint3d<double> p = grid.GetNodePosition(i, j, k);
            p[axis] += t * grid.cellSize;
            (*points)[n++] = p;
        });
    });

    // Per cell edge, the layer of its lower node (0 or 1 above the cell's)
    // and its place in that layer's map relative to the cell's lower node.
    int edgeLayer[12];
    std::uint64_t edgeOffset[12];
    std::uint64_t cornerStep[8];
    for (int c = 0; c < 8; ++c)
        cornerStep[c] = std::uint64_t(cornerOffset[c][0]) * strides[0] + std::uint64_t(cornerOffset[c][1]) * strides[1]
                        + std::uint64_t(cornerOffset[c][2]) * strides[2];
    for (int e = 0; e < 12; ++e) {
        const int a = edgeCorners[e][0], b = edgeCorners[e][1];
        int axis = 0;
        while (cornerOffset[a][axis] == cornerOffset[b][axis])
            ++axis;
        const int lower = cornerOffset[a][axis] < cornerOffset[b][axis] ? a : b;
        edgeLayer[e] = cornerOffset[lower][0];
        edgeOffset[e] = (std::uint64_t(cornerOffset[lower][1]) * (nz + 1) + std::uint64_t(cornerOffset[lower][2])) * 3
                        + std::uint64_t(axis);
    }
    const auto& edgeTable = additive::MarchingCubesEdgeTable();
    const auto& triangleTable = additive::MarchingCubesTriangleTable();
    // Calls f(cell's lower node, case) for the cut cells of a slab in order.
    auto forEachCutCell = [&](std::uint64_t i, const auto& f) {
        // A cut cell has a cut edge, so a corner in the band: cell k of a
        // row has one when any of its four node rows has bit k or k + 1.
        std::vector<std::uint64_t> cells(bandWords);
        for (std::uint64_t j = 0; j < ny; ++j) {
            const std::size_t r0 = std::size_t(i * (ny + 1) + j), r1 = r0 + std::size_t(ny + 1);
            const std::uint64_t* rows[4] = {bandBits.data() + r0 * bandWords, bandBits.data() + (r0 + 1) * bandWords,
                                            bandBits.data() + r1 * bandWords, bandBits.data() + (r1 + 1) * bandWords};
            std::uint64_t any = 0;
            for (std::uint64_t w = 0; w < bandWords; ++w) {
                cells[w] = rows[0][w] | rows[1][w] | rows[2][w] | rows[3][w];
                any |= cells[w];
            }
            if (any == 0)
                continue;
            for (std::uint64_t w = 0; w < bandWords; ++w) {
                const std::uint64_t next = w + 1 < bandWords ? cells[w + 1] : 0;
                cells[w] |= (cells[w] >> 1) | (next << 63);
            }
            // No cell starts at the last node.
            cells[nz / 64] &= ~(std::uint64_t(1) << (nz % 64));
            const std::uint64_t rowStart = grid.Index(i, j, 0);
            forEachBit(cells.data(), [&](std::uint64_t k) {
                const std::uint64_t base = rowStart + k;
                int cubeIndex = 0;
                bool negative = false;
                for (int c = 0; c < 8; ++c) {
                    const double v = values[base + cornerStep[c]];
                    negative |= v < 0;
                    if (offset > v)
                        cubeIndex |= 1 << c;
                }
                if (!negative && edgeTable[std::size_t(cubeIndex)] != 0)
                    f(j, k, triangleTable[std::size_t(cubeIndex)]);
            });
        }
    };
    auto triangleCount = [](const std::array<std::int32_t, 16>& row) {
        std::size_t n = 0;
        while (n + 2 < row.size() && row[n] != -1)
            n += 3;
        return n / 3;
    };

    // Triangles per slab, then each slab's written into its own stretch.
    std::vector<std::size_t> slabFirst(std::size_t(nx) + 1, 0);
    ParallelFor(std::int64_t(nx), threads, [&](std::int64_t slab) {
        std::size_t count = 0;
        forEachCutCell(std::uint64_t(slab), [&](std::uint64_t, std::uint64_t, const std::array<std::int32_t, 16>& row) {
            count += triangleCount(row);
        });
        slabFirst[std::size_t(slab) + 1] = count;
    });
    for (std::size_t slab = 0; slab < std::size_t(nx); ++slab)
        slabFirst[slab + 1] += slabFirst[slab];
    auto result = std::make_shared<cadcam::TMesh<double>>(points, std::make_shared<cadcam::TMesh<double>::TriangleContainer>());
    auto& meshTriangles = *result->GetTriangles();
    ResizeForFilling(meshTriangles, slabFirst.back());
    // Degenerate triangles are dropped as the mesh builder drops them.
    std::vector<char> valid(meshTriangles.size());
    const std::size_t layerMapSize = std::size_t((ny + 1) * (nz + 1) * 3);
    // Per thread, the maps of the two layers of its slab. Only the entries
    // of cut edges are ever read, so they need no clearing between slabs.
    std::vector<std::array<std::vector<std::uint32_t>, 2>> threadMaps(std::size_t(std::max(threads, 1)));
    ParallelFor(std::int64_t(nx), threads, [&](std::int64_t slab) {
        const auto i = std::uint64_t(slab);
        auto& maps = threadMaps[std::size_t(omp_get_thread_num())];
        for (std::size_t m = 0; m < 2; ++m) {
            maps[m].resize(layerMapSize);
            std::uint32_t id = static_cast<std::uint32_t>(first[std::size_t(i) + std::size_t(m)]);
            forEachCutEdge(i + m,
                           [&](std::uint64_t, std::uint64_t, std::size_t place) { maps[m][place] = id++; });
        }
        const cadcam::TMeshBuilder<double> check;
        std::size_t n = slabFirst[std::size_t(slab)];
        forEachCutCell(i, [&](std::uint64_t j, std::uint64_t k, const std::array<std::int32_t, 16>& row) {
            const std::uint64_t place = (j * (nz + 1) + k) * 3;
            for (std::size_t t = 0; t + 2 < row.size() && row[t] != -1; t += 3, ++n) {
                std::uint32_t corner[3];
                for (std::size_t c = 0; c < 3; ++c) {
                    const int e = row[t + c];
                    corner[c] = maps[edgeLayer[e]][std::size_t(place + edgeOffset[e])];
                }
                const auto& p0 = (*points)[corner[0]];
                const auto& p1 = (*points)[corner[1]];
                const auto& p2 = (*points)[corner[2]];
                valid[n] = check.IsValidTriangle(p0, p1, p2);
                if (valid[n])
                    meshTriangles[n] = cadcam::TTriangle<double>(corner[0], corner[1], corner[2], Cross(p2 - p1, p0 - p1));
            }
        });
    });
    // The corner normals carry the unit normal of the last triangle at them.
    auto& normals = *result->GetNormals();
    ResizeForFilling(normals, points->size());
    std::size_t kept = 0;
    for (std::size_t n = 0; n < meshTriangles.size(); ++n) {
        if (!valid[n])
            continue;
        if (kept != n)
            meshTriangles[kept] = meshTriangles[n];
        const auto& t = meshTriangles[kept++];
        const cadcam::TPoint3d<double> unit = t.GetNormal() * (1.0 / t.GetNormal().GetLength());
        for (int c = 0; c < 3; ++c)
            normals[t.GetPointIndex(c)] = unit;
    }
    meshTriangles.resize(kept);
    offsetMesh = result;
}

namespace {

// The faces across the edges of an indexed mesh, per halfedge 3 f + k
// (edge k runs from corner k to corner k + 1 of face f). Its points are
// unique, so the mesh is closed exactly when every edge is used by two
// triangles in opposite directions, as a conversion to a halfedge mesh
// would find; false otherwise.
bool FaceAdjacency(const cadcam::TMesh<double>& mesh, std::vector<std::uint32_t>& across, int threads)
{
    const auto& triangles = *mesh.GetTriangles();
    const std::size_t points = mesh.GetPointCount(), halfedges = 3 * triangles.size();
    auto from = [&](std::size_t h) { return triangles[h / 3].GetPointIndex(int(h % 3)); };
    auto to = [&](std::size_t h) { return triangles[h / 3].GetPointIndex(int((h + 1) % 3)); };
    // The halfedges grouped by their start point.
    // Each with its end point beside it, so the searches below read one
    // short stretch instead of a face per halfedge. Within a group the
    // order is any: a search counts its matches and takes the only one.
    std::vector<std::uint32_t> start(points + 1, 0), fill(points), outgoing, outgoingTo;
    ResizeForFilling(outgoing, halfedges);
    ResizeForFilling(outgoingTo, halfedges);
    across.assign(halfedges, 0);
    bool closed = true;
    const auto count = std::int64_t(halfedges);
#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(static)
        for (std::int64_t h = 0; h < count; ++h)
            std::atomic_ref<std::uint32_t>(start[from(std::size_t(h)) + 1]).fetch_add(1, std::memory_order_relaxed);
#pragma omp single
        {
            for (std::size_t p = 0; p < points; ++p) {
                start[p + 1] += start[p];
                fill[p] = start[p];
            }
        }
#pragma omp for schedule(static)
        for (std::int64_t hi = 0; hi < count; ++hi) {
            const auto h = std::size_t(hi);
            const std::uint32_t n =
                std::atomic_ref<std::uint32_t>(fill[from(h)]).fetch_add(1, std::memory_order_relaxed);
            outgoing[n] = static_cast<std::uint32_t>(h);
            outgoingTo[n] = to(h);
        }
#pragma omp for schedule(static) reduction(&& : closed)
        for (std::int64_t hi = 0; hi < count; ++hi) {
            const auto h = std::size_t(hi);
            const std::uint32_t a = from(h), b = to(h);
            std::size_t twins = 0, twin = 0, same = 0;
            for (std::size_t n = start[b]; n < start[b + 1]; ++n)
                if (outgoingTo[n] == a) {
                    ++twins;
                    twin = outgoing[n];
                }
            for (std::size_t n = start[a]; n < start[a + 1]; ++n)
                same += outgoingTo[n] == b;
            if (twins != 1 || same != 1)
                closed = false;
            else
                across[h] = static_cast<std::uint32_t>(twin / 3);
        }
    }
    return closed;
}

// The edge-connected components of a closed mesh, each breadth-first from
// its lowest face, in the order of those faces. They are found on the face
// adjacency the closure check has already made: converting the shells into
// a halfedge mesh to find them there and converting the kept one back takes
// about half as long again as the whole offset (300 ms beside 470 ms on two
// threads for the plane-layer creator's sphere), where the layered creators
// must keep pace with the slicers they are measured against.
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
    extractSurface();
    if (!FaceAdjacency(*offsetMesh, faceAcross, effectiveThreads()))
        throw std::runtime_error("offset mesh is not watertight");
}

namespace {

// The boxes of two components in one pass over the faces in mesh order:
// their lists run breadth first, which reads the mesh all over. A minimum
// or maximum does not depend on the order but for which of 0 and -0 it
// keeps, which no comparison tells apart.
std::array<cadcam::G3dBoundingBox<double>, 2> ComponentBoxes(const cadcam::TMesh<double>& mesh,
                                                             const std::vector<std::vector<std::uint32_t>>& components)
{
    std::vector<unsigned char> componentOf(mesh.GetTriangleCount(), 2);
    for (unsigned char c = 0; c < 2; ++c)
        for (std::uint32_t f : components[c])
            componentOf[f] = c;
    std::array<cadcam::G3dBoundingBox<double>, 2> boxes;
    for (std::size_t f = 0; f < componentOf.size(); ++f)
        if (componentOf[f] < 2)
            for (int k = 0; k < 3; ++k)
                boxes[componentOf[f]].Enlarge(mesh.GetTrianglePointRef(f, k));
    return boxes;
}

// The faces marked kept, in order, with the points they use, renumbered in
// order of use. The faces are moved together in the mesh's own container,
// which the result takes over: the mesh is spent.
cadcam::TMesh<double> KeepFaces(cadcam::TMesh<double>& mesh, const std::vector<bool>& kept, std::size_t keptCount)
{
    constexpr std::uint32_t unused = ~std::uint32_t(0);
    std::vector<std::uint32_t> newIndex(mesh.GetPointCount(), unused);
    auto points = std::make_shared<cadcam::TMesh<double>::PointContainer>();
    const auto& oldPoints = *mesh.GetPoints();
    const auto& normals = *mesh.GetNormals();
    cadcam::TMesh<double>::NormalContainer keptNormals;
    points->reserve(keptCount / 2 + 2);
    keptNormals.reserve(keptCount / 2 + 2);
    const std::shared_ptr<cadcam::TMesh<double>::TriangleContainer> triangles = mesh.GetTriangles();
    std::size_t n = 0;
    for (std::size_t f = 0; f < kept.size(); ++f) {
        if (!kept[f])
            continue;
        auto& triangle = (*triangles)[n] = (*triangles)[f];
        ++n;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t p = triangle.GetPointIndex(k);
            if (newIndex[p] == unused) {
                newIndex[p] = static_cast<std::uint32_t>(points->size());
                points->push_back(oldPoints[p]);
                if (p < normals.size())
                    keptNormals.push_back(normals[p]);
            }
            triangle.SetPointIndex(k, newIndex[p]);
        }
    }
    triangles->resize(n);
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
    // The field's threads would spin a while waiting for more work, taking
    // the time of the serial work that follows on a shared machine.
    omp_pause_resource_all(omp_pause_soft);
    const std::shared_ptr<cadcam::TMesh<double>> shells = offsetter.getOffsetMesh();

    const std::vector<std::uint32_t>& across = offsetter.getFaceAdjacency();
    const auto components = Components(*shells, across);
    std::size_t keep = 0;
    if (components.size() == 2) {
        // The unsigned field gives a solid thicker than twice the offset an
        // inner shell too; keep the shell around the other. Two shells of
        // which neither holds the other are separate bodies: keeping one
        // would lose the other.
        const auto [box0, box1] = ComponentBoxes(*shells, components);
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
    bool watertight = true;
    for (std::size_t f = 0; f < kept.size() && watertight; ++f)
        if (kept[f])
            for (std::size_t k = 0; k < 3; ++k)
                if (!kept[across[3 * f + k]])
                    watertight = false;
    out = KeepFaces(*shells, kept, components[keep].size());
    if (!watertight)
        throw std::runtime_error("Offset mesh not watertight");
}
