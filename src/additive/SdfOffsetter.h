#pragma once

#include "cadcam/G3dBoundingBox.h"
#include "cadcam/TMesh.h"
#include "cadcam/TPoint3d.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace distcalc {
template <typename T>
class G3dIDistCalcMesh;
}
namespace disttool {
template <typename T>
class DistToolMeshPoint;
}

// A regular grid of nodes with one double each; node (i, j, k) is stored at
// k + (sizeZ + 1) (j + i (sizeY + 1)).
struct Grid
{
    double minX = 0, minY = 0, minZ = 0;
    double cellSize = 0;
    std::uint64_t sizeX = 0, sizeY = 0, sizeZ = 0;
    std::unique_ptr<double[]> values;

    // Grids larger than this many nodes are refused before anything is
    // allocated (8 GiB of values).
    static constexpr std::uint64_t maxNodeCount = std::uint64_t(1) << 30;

    Grid() = default;
    // The values are copied, so a copy never releases the other's array.
    Grid(const Grid& other);
    Grid(Grid&&) noexcept = default;
    Grid& operator=(const Grid& other);
    Grid& operator=(Grid&&) noexcept = default;

    // Cells of a quarter of the offset around the box with five cells of
    // margin. Throws std::logic_error before allocating when the offset is
    // not positive and finite, the box is empty or not finite, or the grid
    // would exceed maxNodeCount nodes.
    void Init(const cadcam::G3dBoundingBox<double>& box, double offset);

    // The node count of the grid Init would make, with the same refusals;
    // no overflow for any box.
    static std::uint64_t NodeCount(const cadcam::G3dBoundingBox<double>& box, double offset);

    std::uint64_t GetNodeCount() const { return (sizeX + 1) * (sizeY + 1) * (sizeZ + 1); }
    std::uint64_t Index(std::uint64_t i, std::uint64_t j, std::uint64_t k) const
    {
        return k + (sizeZ + 1) * (j + i * (sizeY + 1));
    }
    // Both throw std::logic_error "out of range" past the last node.
    double GetValue(std::uint64_t i, std::uint64_t j, std::uint64_t k) const;
    void SetValue(std::uint64_t i, std::uint64_t j, std::uint64_t k, double value);
    // Throws std::logic_error "out of range" for i > sizeX, j > sizeY or k > sizeZ.
    cadcam::TPoint3d<double> GetNodePosition(std::uint64_t i, std::uint64_t j, std::uint64_t k) const;
};

// Grows a closed triangle mesh outward by a distance: the unsigned distance
// to the mesh is sampled on a grid and the surface at the offset distance
// is extracted by marching cubes. The input mesh must outlive the
// offsetter.
class SdfOffsetter
{
public:
    // Throws std::logic_error before anything is built when the offset is
    // not positive and finite, the mesh has no triangles, or its grid would
    // be too large (Grid::Init).
    SdfOffsetter(const cadcam::TMesh<double>& mesh, double offset);
    SdfOffsetter(const SdfOffsetter& other);
    SdfOffsetter(SdfOffsetter&& other) noexcept;
    ~SdfOffsetter();

    // Throws std::runtime_error "offset mesh is not watertight"; the result
    // mesh is then the open one.
    void doOffsetting();
    std::shared_ptr<cadcam::TMesh<double>> getOffsetMesh() const { return offsetMesh; }
    // Of the closed result, the face across edge k (corner k to corner
    // k + 1) of face f, at 3 f + k.
    const std::vector<std::uint32_t>& getFaceAdjacency() const { return faceAcross; }

    // Threads of the distance field; 0 (the default) is one per processor.
    void setThreadCount(int threads) { threadCount = threads; }

    // The distance field of the last run. Nodes within one cell of the
    // offset hold their distance (snapped off the level); nodes farther out
    // hold a bound on their own side of the level, which is all the surface
    // depends on.
    const Grid& getGrid() const { return grid; }

    // The node values exactly as the distance would give them, node by
    // node; for comparison with the pruned field.
    void computeDistanceFieldExhaustive();

private:
    // Pushes each triangle's distance out to the nodes around it: exact in
    // the band, the right side of the level elsewhere.
    void computeDistanceField();
    // The same by one bounded tree query per block of nodes; for meshes
    // whose triangles are all degenerate.
    void computeDistanceFieldByQueries();
    // The distance calculator, built once on first use.
    void buildDistanceTree();
    // The surface at the offset, with shared vertices, into offsetMesh.
    void extractSurface();
    void markBandNode(std::uint64_t i, std::uint64_t j, std::uint64_t k);
    // No node in the band, or every node.
    void resetBand(bool all);

    double nodeValue(double distance) const;
    void fillBlock(std::uint64_t i0, std::uint64_t i1, std::uint64_t j0, std::uint64_t j1, std::uint64_t k0,
                   std::uint64_t k1);
    int effectiveThreads() const;

    const cadcam::TMesh<double>& mesh;
    double offset;
    Grid grid;
    std::shared_ptr<distcalc::G3dIDistCalcMesh<double>> distCalc;
    // The calculator behind distCalc, for its bounded queries.
    std::shared_ptr<disttool::DistToolMeshPoint<double>> distTool;
    std::shared_ptr<cadcam::TMesh<double>> offsetMesh;
    int threadCount = 0;
    // Per node row (i, j), bandWords words with bit k set for a node within
    // one cell of the level: only edges between two such nodes and cells
    // at them can be cut.
    std::vector<std::uint64_t> bandBits;
    std::uint64_t bandWords = 0;
    std::vector<std::uint32_t> faceAcross;
};

// Replaces out by the outward offset of the closed mesh: one closed shell.
// Where the distance surface has an inner shell too (a solid thicker than
// twice the offset), the shell whose box holds the other's is kept. Throws
// std::logic_error for an offset that is not positive and finite or a mesh
// without triangles; std::runtime_error "offset mesh is not watertight",
// "not a single connected component" (after writing the component count to
// standard output) or "Offset mesh not watertight", which comes with the
// kept shell already in out; on the other failures out is unchanged.
void OffsetMesh(double offset, const cadcam::TMesh<double>& mesh, cadcam::TMesh<double>& out);
// The same with a given number of threads for the distance field (0: one
// per processor).
void OffsetMesh(double offset, const cadcam::TMesh<double>& mesh, cadcam::TMesh<double>& out, int threads);

namespace additive {

// The marching-cubes tables. The corners of the cell with lower node
// (i, j, k) are 0 (i,j,k), 1 (i+1,j,k), 2 (i+1,j,k+1), 3 (i,j,k+1),
// 4 (i,j+1,k), 5 (i+1,j+1,k), 6 (i+1,j+1,k+1), 7 (i,j+1,k+1); edges 0 (0,1),
// 1 (1,2), 2 (2,3), 3 (0,3), 4 (4,5), 5 (5,6), 6 (6,7), 7 (4,7), 8 (0,4),
// 9 (1,5), 10 (2,6), 11 (3,7). Bit e of EdgeTable()[c] is set when case c cuts edge e; TriangleTable()[c]
// lists edge indices in threes, ended by -1. Bit c of a case is set when
// corner c lies below the iso level; every triangle's right-hand normal
// points away from those corners.
const std::array<std::int32_t, 256>& MarchingCubesEdgeTable();
const std::array<std::array<std::int32_t, 16>, 256>& MarchingCubesTriangleTable();

} // namespace additive
