#pragma once

#include "OpenMeshUtils/OpenMeshUtils.h"

#include <OpenMesh/Core/Geometry/QuadricT.hh>
#include <OpenMesh/Tools/Utils/HeapT.hh>

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

namespace OpenMeshUtils::MeshDecimator {

using VertexList = std::vector<OpenMesh::VertexHandle>;

// Per-element data read straight from a property's array: the library's
// own property lookup checks the type by name on every access.
template <typename T>
struct ElementData
{
    T* data = nullptr;

    template <typename Mesh, typename Handle>
    void Attach(Mesh& mesh, Handle property)
    {
        data = mesh.property(property).data_vector().data();
    }
    template <typename ElementHandle>
    T& operator[](ElementHandle h) const
    {
        return data[h.idx()];
    }
};

// The normals of the faces that are neither deleted nor hidden, and of all
// vertices from the face normals: what the mesh's own update_normals gives,
// bit for bit, computed on the threads the process may run on. The team of
// threads is left for the next loop.
void UpdateFaceNormals(TriMesh& mesh);
void UpdateVertexNormals(TriMesh& mesh);

// The mesh's own is_collapse_ok for a triangle mesh, without its tag bits:
// those are written on the neighbours of the kept vertex, so threads could
// not ask at once about parts of a mesh that touch. The ring is scratch.
bool IsCollapseOk(const TriMesh& mesh, OpenMesh::HalfedgeHandle h, VertexList& ring);

// Heap interface over vertex handles: a double key, smaller first, and the
// heap position, both per vertex.
class VertexHeapInterface
{
public:
    VertexHeapInterface(ElementData<double> key_, ElementData<int> position_) : key(key_), position(position_) {}
    bool less(OpenMesh::VertexHandle a, OpenMesh::VertexHandle b) { return key[a] < key[b]; }
    bool greater(OpenMesh::VertexHandle a, OpenMesh::VertexHandle b) { return key[a] > key[b]; }
    int get_heap_position(OpenMesh::VertexHandle v) { return position[v]; }
    void set_heap_position(OpenMesh::VertexHandle v, int i) { position[v] = i; }

private:
    ElementData<double> key;
    ElementData<int> position;
};

using VertexHeap = OpenMesh::Utils::HeapT<OpenMesh::VertexHandle, VertexHeapInterface>;

// Splits a mesh into smooth regions by best-first growth from seed vertices:
// a region spreads only between vertices whose normals turn by at most the
// given angle and whose accumulated height above the growth path stays
// below a limit. Regions smaller than the minimal size are given up.
class RegionGrower
{
public:
    static constexpr int Unassigned = INT_MIN;

    RegionGrower(double maxHeight, double angle, int sizeDivisor, int minRegionSize, int sizeFloor);

    // Labels the vertices and returns the kept regions, seed first. The
    // region property stays on the mesh; see RegionProperty. A caller that
    // has just computed the face normals says so, and they are not
    // computed again.
    std::size_t Segment(TriMesh& mesh, std::vector<VertexList>& regions, bool faceNormalsCurrent = false);
    // Segment in two steps, for a caller that works on each region while
    // the next ones grow: Prepare adds the properties (the region property
    // is then there) and computes the normals; FindRegions grows the regions
    // and calls published(n) once the n-th kept region is in regions; Finish
    // releases the normals and the growth's own properties.
    // Published regions stay in place: their room is reserved beforehand.
    // Each region mark is stored atomically, as such a caller reads the
    // marks around its region meanwhile.
    void Prepare(TriMesh& mesh, bool faceNormalsCurrent);
    std::size_t FindRegions(std::vector<VertexList>& regions,
                            const std::function<void(std::size_t)>& published = nullptr);
    void Finish();
    OpenMesh::VPropHandleT<int> RegionProperty() const { return region; }
    std::uint64_t MaxRegionSize() const { return maxRegionSize; }

private:
    bool IsFree(OpenMesh::VertexHandle w, int number) const;
    double HeightStep(OpenMesh::VertexHandle w, OpenMesh::VertexHandle u) const;
    bool IsCompatible(OpenMesh::VertexHandle w, OpenMesh::VertexHandle u) const;
    bool CanGrow(OpenMesh::VertexHandle u, int number) const;
    void AddNeighbours(OpenMesh::VertexHandle u, int number, VertexList& list, VertexHeap& heap);
    VertexList Grow(OpenMesh::VertexHandle seed, int number);
    void SetRegion(OpenMesh::VertexHandle v, int number);
    void DropSmallRegion(VertexList& list);

    double maxHeight;
    double minNormalCosine;
    std::uint64_t maxRegionSize = INT32_MAX;
    std::uint64_t minRegionSize;
    int sizeDivisor;
    std::uint64_t sizeFloor;
    TriMesh* mesh = nullptr;
    OpenMesh::VPropHandleT<double> height;
    OpenMesh::VPropHandleT<int> region;
    OpenMesh::VPropHandleT<int> heapPosition;
    ElementData<double> heightOf;
    ElementData<int> regionOf;
    ElementData<int> heapPositionOf;
    const OpenMesh::Vec3d* points = nullptr;
    const OpenMesh::Vec3d* vertexNormals = nullptr;
    // The vertices not deleted when the growth was prepared, in order.
    std::vector<OpenMesh::VertexHandle> seeds;
};

struct CollapseCandidate
{
    double error;
    OpenMesh::HalfedgeHandle halfedge;
    bool operator<(const CollapseCandidate& other) const { return error < other.error; }
};

struct ErrorSample
{
    OpenMesh::Vec3d point;
    OpenMesh::FaceHandle face;
    double squaredDistance;
};

// Removes vertices by halfedge collapses (the removed vertex R merges into a
// neighbour K that keeps its position), best first by error, while every
// removed vertex stays within the maximal error of the result. Border
// vertices are never removed.
class Decimator
{
public:
    Decimator(TriMesh& mesh, double maxError, bool accumulate, double regionAngle, double regionHeight,
              int regionSizeDivisor, int minRegionSize, int regionSizeFloor, std::uint64_t maxFaceSamples,
              std::uint64_t maxCandidates, int maxTries);

    // Without the garbage collection the removed elements stay, marked
    // deleted.
    void Run(bool globalPass, bool collectGarbage = true);

private:
    void InitProperties();
    void InitQuadrics();
    VertexList CollectAllVertices(int k);
    void DecimateRegions(const std::vector<VertexList>& regions);
    void GrowAndDecimateRegions(RegionGrower& grower, std::vector<VertexList>& regions, int threads);
    int RegionOf(OpenMesh::VertexHandle v) const;
    std::size_t DecimatePass(const VertexList* list, int regionMode, int regionId, bool limitedTries);
    void FindCollapseTarget(OpenMesh::VertexHandle v);
    void SearchAll(const std::vector<OpenMesh::VertexHandle>& vertices);
    bool CheckPlaneDistances(OpenMesh::VertexHandle r, OpenMesh::HalfedgeHandle h, double a, double& error);
    bool CheckSampleDistances(OpenMesh::VertexHandle r, OpenMesh::HalfedgeHandle h, double& error);
    void CollectSamples(OpenMesh::VertexHandle v);
    void CollapseVertex(OpenMesh::VertexHandle r);
    void DistributeError(OpenMesh::VertexHandle r, OpenMesh::VertexHandle k, double x);
    double MaxNeighbourError(OpenMesh::VertexHandle v) const;
    void UpdateHeap(OpenMesh::VertexHandle v);
    bool InScope(OpenMesh::VertexHandle v) const;
    bool FaceInScope(OpenMesh::FaceHandle f) const;
    bool IsSettled(OpenMesh::VertexHandle v) const;
    void SetSettled(OpenMesh::VertexHandle v, bool value) const;
    bool IsCollapseOk(OpenMesh::HalfedgeHandle h) const;
    // The corners of a face around R with R moved onto K, in face order,
    // and the normal of such a face (tiny components zeroed).
    void NewFaceCorners(OpenMesh::FaceHandle f, OpenMesh::VertexHandle r, OpenMesh::VertexHandle k,
                        OpenMesh::Vec3d (&c)[3]) const;
    static OpenMesh::Vec3d NewFaceNormal(const OpenMesh::Vec3d (&c)[3]);
    void RemoveProperties();

    double maxError;
    TriMesh& mesh;
    bool accumulate;
    double regionAngle;
    double regionHeight;
    int regionSizeDivisor;
    int minRegionSize;
    int regionSizeFloor;
    std::uint64_t maxFaceSamples;
    std::uint64_t maxCandidates;
    int maxTries;

    OpenMesh::VPropHandleT<OpenMesh::Geometry::QuadricT<double>> quadric;
    OpenMesh::VPropHandleT<double> accumulatedError;
    OpenMesh::FPropHandleT<std::vector<OpenMesh::Vec3d>> faceSamples;
    OpenMesh::VPropHandleT<double> collapseError;
    OpenMesh::VPropHandleT<OpenMesh::HalfedgeHandle> target;
    OpenMesh::VPropHandleT<double> priority;
    OpenMesh::VPropHandleT<int> heapPosition;
    OpenMesh::VPropHandleT<int> region;
    ElementData<OpenMesh::Geometry::QuadricT<double>> quadricOf;
    ElementData<double> accumulatedErrorOf;
    ElementData<std::vector<OpenMesh::Vec3d>> faceSamplesOf;
    ElementData<double> collapseErrorOf;
    ElementData<OpenMesh::HalfedgeHandle> targetOf;
    ElementData<double> priorityOf;
    ElementData<int> heapPositionOf;
    ElementData<int> regionOf;
    const OpenMesh::Vec3d* points = nullptr;
    ElementData<OpenMesh::Vec3d> faceNormalOf;

    // Per vertex, 1 while its last search found no target over all its
    // candidates and nothing within its two-ring has changed since. Shared
    // by the threads of the region passes, whose marks meet at borders.
    std::vector<unsigned char> settledStorage;
    unsigned char* settled = nullptr;
    // The kept vertex's one-ring, for the collapse test.
    mutable VertexList ringOfKept;

    // Working state of the current pass.
    VertexHeap* heap = nullptr;
    std::vector<CollapseCandidate> candidates;
    std::vector<ErrorSample> samples;
    // The faces around the vertex whose candidates are being checked, with
    // their corners in face-vertex order, read once for all its candidates.
    struct RingFace
    {
        OpenMesh::FaceHandle face;
        int corner[3];
    };
    std::vector<RingFace> ring;
    int passRegionMode = 0;
    int passRegionId = 0;
    bool passHasList = false;
    bool passLimitedTries = false;
};

void DecimateOpenMesh(TriMesh& mesh, double maxError, bool accumulate, bool globalPass, double regionAngle,
                      double regionHeight, int regionSizeDivisor, int minRegionSize, int regionSizeFloor,
                      std::uint64_t maxFaceSamples, std::uint64_t maxCandidates, int maxTries);

// Decimates the mesh in place: its content is replaced by the decimated
// triangles. No surviving vertex moves and border vertices stay. The
// instance for double is exported for the scene and process libraries.
template <typename T>
void DecimateMesh(cadcam::TMesh<T>& mesh, double maxError, bool accumulate);

extern template void DecimateMesh<double>(cadcam::TMesh<double>& mesh, double maxError, bool accumulate);

} // namespace OpenMeshUtils::MeshDecimator
