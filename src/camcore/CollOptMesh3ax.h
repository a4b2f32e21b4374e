#pragma once

#include "cadcam/G3dBoundingBox.h"
#include "cadcam/TPoint2d.h"
#include "cadcam/TPoint3d.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace cadcam {
template <typename T>
class TMesh;
}

namespace cc {

class CollOptMeshBase
{
public:
    virtual ~CollOptMeshBase() = default;
};

using CollMeshList = std::shared_ptr<std::vector<std::shared_ptr<cadcam::TMesh<double>>>>;

// A stored triangle of the collision grid; its corners point into the
// mesh's point storage, so the mesh must outlive it.
struct CollTri
{
    const cadcam::TPoint3d<double>* corners[3] = {nullptr, nullptr, nullptr};
    cadcam::TPoint3d<double> normal; // unit, z >= 0 once stored
    float sphereCentre[3] = {0, 0, 0};
    float sphereRadius = 0;
    std::vector<std::int32_t> stamps; // visit marks, one per thread slot
    cadcam::TPoint3d<double> centroid;
    cadcam::TPoint3d<double> maxCorner;

    // Throws std::logic_error "collTri - index out of range" for i >= 3.
    const cadcam::TPoint3d<double>& Vertex(int i) const;
};

// The base-2 logarithm of a power of two; throws std::logic_error "0 is not
// power of 2" or "Input Value is not Exact power of 2".
int ExactLog2(std::uint64_t value);

// Triangles by index in chunks of 1024, so that growing never moves the
// triangles of full chunks.
struct TriangleStore
{
    TriangleStore();

    CollTri& Get(std::uint64_t i) { return chunks[i >> chunkShift][i & chunkMask]; }
    const CollTri& Get(std::uint64_t i) const { return chunks[i >> chunkShift][i & chunkMask]; }
    void Append(CollTri triangle);

    std::uint64_t count = 0;
    std::vector<std::vector<CollTri>> chunks;
    std::uint64_t chunkMask = 1023;
    int chunkShift;
};

struct TriangleGridGeometry
{
    // Points outside the grid map to the nearest border cell.
    std::pair<std::uint64_t, std::uint64_t> CellOf(const cadcam::TPoint2d<double>& p) const;
    cadcam::TPoint2d<double> CellCorner(std::uint64_t ix, std::uint64_t iy) const;

    cadcam::TPoint2d<double> origin;
    std::uint64_t size[2] = {0, 0};
    double cellSizeX = 0;
    double cellSizeY = 0;
};

// Per-thread visit marks: a new generation forgets a thread's earlier marks
// in constant time. Each thread slot is touched by one thread only.
struct VisitStamps
{
    // Throw std::out_of_range for a thread number outside the slots.
    void NewGeneration(int thread);
    bool MarkFirstVisit(std::uint64_t i, int thread);

    TriangleStore* store = nullptr;
    std::vector<std::int32_t> generation;

private:
    void CheckThread(int thread) const;
};

// The grid cell size for a set of triangles; see the grid build.
double CollGridCellSize(double radiusSum, std::uint64_t count, const cadcam::G3dBoundingBox<double>& box,
                        bool volumeMode);

// Whether the triangle meets the box given by its centre, unit axes and
// half extents (separating axes; touching counts as meeting).
bool TriangleOverlapsBox(const cadcam::TPoint3d<double>& p0, const cadcam::TPoint3d<double>& p1,
                         const cadcam::TPoint3d<double>& p2, const cadcam::TPoint3d<double>& centre,
                         const cadcam::TPoint3d<double> axes[3], const double halfExtents[3]);

// p before q at the first coordinate differing by more than tol.
bool LexicographicallySmaller(const cadcam::TPoint3d<double>& p, const cadcam::TPoint3d<double>& q, double tol);

// The mesh side of the three-axis collision operation: the triangles of a
// set of meshes in a uniform grid over the xy plane, each cell listed by
// rising top height. The grid is shared by every mesh made from one proxy,
// in any thread; each mesh keeps its own retract cache.
class CollOptMesh3ax : public CollOptMeshBase
{
public:
    class TrianglesVector
    {
    public:
        // Built in place and never moved: the stamps point at the store.
        TrianglesVector(const CollMeshList& meshes, bool volumeMode);
        TrianglesVector(const TrianglesVector&) = delete;
        TrianglesVector& operator=(const TrianglesVector&) = delete;

        // Throws std::logic_error "Grid aready created" the second time and
        // "Grid size shoud be at least 1 in each direction".
        void CreateCells(std::uint64_t nx, std::uint64_t ny);

        std::vector<std::vector<std::vector<std::uint64_t>>> cells;
        std::uint64_t createdSize[2] = {0, 0};
        TriangleStore store;
        double zOffset = 0;
        TriangleGridGeometry geometry;
        VisitStamps stamps;

    private:
        void Collect(const cadcam::TMesh<double>& mesh, double& radiusSum, int threadSlots);
        void Bin(std::uint64_t j);
    };

    class TrianglesVectorProxy
    {
    public:
        explicit TrianglesVectorProxy(CollMeshList meshes) : meshes(std::move(meshes)) {}

        // Builds the grid on the first call, once even when several threads
        // ask at the same time; later calls reuse it whatever their mode.
        TrianglesVectorProxy& Get(bool volumeMode);

        std::shared_ptr<TrianglesVector> triangles;
        CollMeshList meshes;

    private:
        std::once_flag built;
    };

    CollOptMesh3ax(const std::shared_ptr<TrianglesVectorProxy>& proxy, bool volumeMode);

    double GetLowestZ() const { return -triangles->zOffset; }

    static constexpr std::uint64_t noTriangle = ~std::uint64_t(0);
    // The largest grid; finer cells are widened to stay within it.
    static constexpr std::uint64_t maxCells = std::uint64_t(1) << 22;

    std::uint64_t lastTriangle = noTriangle;
    double lastRetract = 0;
    std::shared_ptr<TrianglesVector> triangles;
    CollMeshList meshes;
};

} // namespace cc
