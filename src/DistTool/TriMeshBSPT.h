#pragma once

#include "DistTool/TriMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dist {

// A box with three orthonormal axes and a half extent along each.
struct OrientedBox
{
    Vec3d center{0, 0, 0};
    Vec3d axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double extent[3] = {0, 0, 0};
};

// Answers which face of a distance-tool mesh is nearest to a point. A
// two-way space partition at median corner coordinates, with an oriented
// box per leaf, and per thread slot a warm start from the slot's previous
// answer and a per-face cache whose lower bounds skip most faces when the
// query points move a little from one query to the next.
template <typename Mesh>
class TriMeshBSPT
{
public:
    // All bytes zero is a fresh entry: its squared distance 0 never lets
    // the face be skipped, so the caches come from zero pages that the
    // system maps only when a slot first writes to them.
    struct CacheEntry
    {
        Vec3d point;     // query point of the last computation
        Vec3d direction; // unit vector towards the face's nearest point, or zero
        double squaredDistance;
        double distance;
    };

    // A sphere around a leaf face: a distance bound that costs far less
    // than the face's own distance, so a leaf scan computes few faces
    // exactly even when no earlier query was near.
    struct FaceSphere
    {
        Vec3d center;
        double radius;
    };

    // Axis-aligned bounds of a run of consecutive faces of a leaf: a whole
    // run out of reach is passed over without a test per face. The first
    // corner of the run's first face bounds the leaf's nearest face from
    // above without a look-up in the mesh.
    struct FaceGroup
    {
        Vec3d low, high;
        Vec3d corner;
    };
    static constexpr std::size_t groupFaces = 16;

    struct Node
    {
        double splitValue = 0;
        std::int8_t splitAxis = 0;
        std::vector<FaceHandle> faces;
        std::vector<FaceSphere> spheres; // leaves only, in the order of faces
        std::vector<FaceGroup> groups;   // leaves only, one per groupFaces faces
        Node* parent = nullptr;
        std::unique_ptr<Node> lower, upper;
        OrientedBox box;
        // Axis-aligned bounds of every corner beneath the node: split planes
        // alone prune nothing when the query lies far off a flat mesh.
        Vec3d low{0, 0, 0}, high{0, 0, 0};
        std::size_t cacheOffset = 0; // of the leaf's entries in each slot's cache block

        bool is_leaf() const { return !lower; }
    };

    // Padded to a cache line: slots of different threads sit side by side.
    struct alignas(64) ThreadRecord
    {
        Vec3d nearest{0, 0, 0};
        Vec3d normal{0, 0, 0};
        FaceHandle face;
        bool firstQuery = true;
        std::uint64_t faceTests = 0; // point-to-triangle computations of the last query
    };

    struct QueryState
    {
        Vec3d point;
        double bestSqrDistance;
        double bestDistance;
        FaceHandle face;
        Vec3d nearest;
        Vec3d normal;
        double stopBelowSqr = -1; // a face nearer than this ends the search
        bool stopped = false;
    };

    struct NearestResult
    {
        FaceHandle face;
        double distance;
        Vec3d nearest;
        Vec3d normal; // (P2 - P1) x (P0 - P1), not normalised
    };

    explicit TriMeshBSPT(const Mesh* mesh_) : mesh(mesh_) {}
    ~TriMeshBSPT();
    TriMeshBSPT(const TriMeshBSPT&) = delete;
    TriMeshBSPT& operator=(const TriMeshBSPT&) = delete;

    void add_face_handle(FaceHandle fh) { inputFaces.push_back(fh); }

    void build(int leafSize, int maxDepth, unsigned threadCount);

    // The nearest face for the thread slot. Without any face within reach
    // the face is invalid and the nearest point is the query point itself.
    NearestResult nearest(const Vec3d& p, unsigned slot);

    // The nearest face when it lies within [lower, upper]. Nearer than
    // lower, the search ends at the first face found so: the distance is
    // then only an upper bound below lower. Without a face within upper,
    // the face is invalid and the distance is upper. A search that finds
    // no face leaves the slot's warm start as it was.
    NearestResult nearest_within(const Vec3d& p, unsigned slot, double lower, double upper);

    void triangle_points(FaceHandle fh, Vec3d& p0, Vec3d& p1, Vec3d& p2) const;

    const Node* root_node() const { return root.get(); }
    std::uint64_t face_tests(unsigned slot) const { return threadRecords.at(slot).faceTests; }
    // The cache entries of a leaf for a slot, in the order of its faces.
    const CacheEntry* leaf_cache(const Node& leaf, unsigned slot) const
    {
        return caches.at(slot)->get() + leaf.cacheOffset;
    }

private:
    void prepare_face_data(FaceHandle fh);
    double sqr_distance(FaceHandle fh, const Vec3d& p, Vec3d& nearest) const;
    static double box_sqr_distance(const Vec3d& p, const OrientedBox& box);
    // A face with its corners, gathered once for the build: the nodes pass
    // on indices into these, so no level copies whole faces.
    struct BuildFace
    {
        FaceHandle face;
        Vec3d corner[3];
    };
    void build_node(Node& node, const std::vector<BuildFace>& all, std::vector<std::uint32_t> faces, int leafSize,
                    int depth);
    void search(Node& node, QueryState& state, unsigned slot);

    std::vector<ThreadRecord> threadRecords;
    double maxChildShare = 0.9;
    const Mesh* mesh;
    std::vector<FaceHandle> inputFaces;
    std::unique_ptr<Node> root;
    // Zero pages mapped straight from the system: the allocator would clear
    // memory it reuses, which costs more than the whole tree at a million
    // faces and eight slots.
    class CacheBlock
    {
    public:
        explicit CacheBlock(std::size_t entries);
        ~CacheBlock();
        CacheBlock(const CacheBlock&) = delete;
        CacheBlock& operator=(const CacheBlock&) = delete;
        CacheEntry* get() const { return data; }

    private:
        CacheEntry* data;
        std::size_t bytes;
    };
    // Per thread slot, the entries of all leaves, one per face of each leaf.
    std::vector<std::unique_ptr<CacheBlock>> caches;
    std::size_t cacheEntries = 0;
};

extern template class TriMeshBSPT<TriMesh>;

} // namespace dist
