/*
 * Groups mesh vertices into separate, nearly flat regions, each grown from a seed vertex through a
 * heap. Segment calls Prepare, FindRegions and Finish in that order, and the steps share
 * per-vertex heights, region numbers and heap positions stored as mesh properties. The mesh must
 * not gain or lose vertices in between, because raw pointers to its points and normals are held.
 * Finish removes the working data but leaves the region numbers on the mesh.
 */
#include "OpenMeshUtils/MeshDecimator.h"

#include <atomic>
#include <cmath>

namespace OpenMeshUtils::MeshDecimator {

namespace {
constexpr double flatHeight = static_cast<double>(1e-6f);
}

// The angle is in radians; its cosine is kept so that normals can be compared by dot product
// alone.
RegionGrower::RegionGrower(double maxHeight_, double angle, int sizeDivisor_, int minRegionSize_, int sizeFloor_)
    : maxHeight(maxHeight_), minNormalCosine(std::cos(angle)), minRegionSize(static_cast<std::uint64_t>(minRegionSize_)),
      sizeDivisor(sizeDivisor_), sizeFloor(static_cast<std::uint64_t>(sizeFloor_))
{
}

std::size_t RegionGrower::Segment(TriMesh& mesh_, std::vector<VertexList>& regions, bool faceNormalsCurrent)
{
    Prepare(mesh_, faceNormalsCurrent);
    const std::size_t count = FindRegions(regions);
    Finish();
    return count;
}

void RegionGrower::Prepare(TriMesh& mesh_, bool faceNormalsCurrent)
{
    mesh = &mesh_;
    mesh->add_property(height);
    mesh->add_property(region);
    mesh->add_property(heapPosition);
    heightOf.Attach(*mesh, height);
    regionOf.Attach(*mesh, region);
    heapPositionOf.Attach(*mesh, heapPosition);
    points = mesh->points();
    seeds.clear();
    seeds.reserve(mesh->n_vertices());
    for (auto v : mesh->vertices()) {
        heightOf[v] = 0;
        regionOf[v] = Unassigned;
        heapPositionOf[v] = -1;
        seeds.push_back(v);
    }
    mesh->request_vertex_normals();
    mesh->request_face_normals();
    if (!faceNormalsCurrent)
        UpdateFaceNormals(*mesh);
    UpdateVertexNormals(*mesh);
    // Taken only after the normals have been requested and computed, as the request may allocate
    // their storage.
    vertexNormals = mesh->property(mesh->vertex_normals_pph()).data_vector().data();

    // With 10000 vertices and a divisor of 50 the limit is 200, and a floor of 500 raises it to
    // 500. A divisor below 1 leaves practically no limit.
    maxRegionSize = sizeDivisor >= 1 ? mesh->n_vertices() / static_cast<std::size_t>(sizeDivisor) : INT32_MAX;
    if (sizeFloor != 0 && maxRegionSize < sizeFloor)
        maxRegionSize = sizeFloor;
}

std::size_t RegionGrower::FindRegions(std::vector<VertexList>& regions, const std::function<void(std::size_t)>& published)
{
    // Kept regions are disjoint and hold minRegionSize vertices at least.
    const std::size_t most = minRegionSize >= 1 ? seeds.size() / minRegionSize + 1 : seeds.size() + 1;
    // Reserving the upper bound keeps push_back from moving earlier lists while regions are being
    // published. For 1000 seeds and a minimum of 50 it is 21.
    regions.reserve(regions.size() + most);
    int number = 0;
    for (auto v : seeds)
        if (IsFree(v, number)) {
            VertexList list = Grow(v, number);
            if (!list.empty()) {
                regions.push_back(std::move(list));
                // A number is used up only by a kept region, so the numbers have no gaps.
                ++number;
                if (published)
                    published(regions.size());
            }
        }
    return static_cast<std::size_t>(number);
}

void RegionGrower::Finish()
{
    mesh->release_face_normals();
    mesh->release_vertex_normals();
    mesh->remove_property(heapPosition);
    mesh->remove_property(height);
    seeds = {};
}

void RegionGrower::SetRegion(OpenMesh::VertexHandle v, int number)
{
    // Atomic so that a concurrent atomic reader gets the old or the new number; relaxed order
    // promises nothing about other data.
    std::atomic_ref<int>(regionOf[v]).store(number, std::memory_order_relaxed);
}

// A vertex next to another region does not count as free, so no edge joins two numbered regions.
bool RegionGrower::IsFree(OpenMesh::VertexHandle w, int number) const
{
    const int r = regionOf[w];
    if (r != Unassigned && r != number)
        return false;
    for (auto x : mesh->vv_range(w)) {
        const int rx = regionOf[x];
        if (rx != Unassigned && rx != number)
            return false;
    }
    return true;
}

// Distance of u from the plane through w across w's normal; swapping the arguments can change the
// result.
double RegionGrower::HeightStep(OpenMesh::VertexHandle w, OpenMesh::VertexHandle u) const
{
    return std::fabs(OpenMesh::dot(points[w.idx()] - points[u.idx()], vertexNormals[w.idx()]));
}

bool RegionGrower::IsCompatible(OpenMesh::VertexHandle w, OpenMesh::VertexHandle u) const
{
    if (OpenMesh::dot(vertexNormals[u.idx()], vertexNormals[w.idx()]) < minNormalCosine)
        return false;
    // Heights add up along the way from the seed: with a limit of 0.5, a step of 0.2 from height
    // 0.4 is refused.
    return heightOf[u] + HeightStep(w, u) <= maxHeight;
}

// All or nothing: one unsuitable neighbour stops u from passing the region on, though u itself
// stays in it.
bool RegionGrower::CanGrow(OpenMesh::VertexHandle u, int number) const
{
    for (auto w : mesh->vv_range(u))
        if (regionOf[w] != number && (!IsFree(w, number) || !IsCompatible(w, u)))
            return false;
    return true;
}

void RegionGrower::AddNeighbours(OpenMesh::VertexHandle u, int number, VertexList& list, VertexHeap& heap)
{
    for (auto w : mesh->vv_range(u)) {
        if (regionOf[w] == number)
            continue;
        // The height is set before the heap is touched, because the heap works on these heights.
        heightOf[w] = heightOf[u] + HeightStep(w, u);
        if (heap.is_stored(w))
            heap.update(w);
        else
            heap.insert(w);
        SetRegion(w, number);
        list.push_back(w);
    }
}

VertexList RegionGrower::Grow(OpenMesh::VertexHandle seed, int number)
{
    VertexHeap heap(VertexHeapInterface(heightOf, heapPositionOf));
    VertexList list{seed};
    heap.insert(seed);
    bool first = true;
    while (!heap.empty()) {
        const auto u = heap.front();
        heap.pop_front();
        if (CanGrow(u, number)) {
            AddNeighbours(u, number, list, heap);
            if (first) {
                first = false;
                // The seed gets its number only after it has grown; one that cannot grow leaves a
                // list of one vertex.
                SetRegion(seed, number);
            }
        }
        // On exactly flat ground the size limit does not stop the growth.
        if (list.size() > maxRegionSize && heightOf[u] > flatHeight) {
            // Vertices still waiting remain in the region; emptying the heap only ends the growth.
            while (!heap.empty())
                heap.pop_front();
        }
    }
    DropSmallRegion(list);
    return list;
}

void RegionGrower::DropSmallRegion(VertexList& list)
{
    if (list.size() >= minRegionSize)
        return;
    // Frees the vertices so that later seeds can claim them.
    for (auto v : list)
        SetRegion(v, Unassigned);
    list.clear();
}

} // namespace OpenMeshUtils::MeshDecimator
