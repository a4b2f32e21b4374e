/*
 * Searches a mesh for shortest routes along its edges with Dijkstra's algorithm, closes gaps in
 * vertex paths with them, and measures and trims paths. Closing a gap runs one search and splices
 * the inner vertices of its result into the caller's path. Cutting loops decides by length which
 * part of a path survives. The mesh is only read, while paths are edited in place. Lengths are
 * straight distances even where neighbours share no edge, so a path has to be connected first if
 * its length is to follow the mesh.
 */
#include "OpenMeshUtils/VertexPath.h"

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <stdexcept>
#include <utility>

namespace OpenMeshUtils {

namespace {

template <class MeshT>
double VertexDistance(const MeshT& mesh, OpenMesh::VertexHandle a, OpenMesh::VertexHandle b)
{
    return (mesh.point(a) - mesh.point(b)).norm();
}

} // namespace

// The records hold the best distance known so far for each vertex reached. A queue entry cannot be
// lowered, so an improved vertex is queued a second time; its older entry is popped later with a
// larger distance and then improves nothing.
template <class MeshT>
VertexPath ShortestVertexPath(const MeshT& mesh, OpenMesh::VertexHandle start, OpenMesh::VertexHandle target)
{
    struct Record
    {
        double distance;
        OpenMesh::VertexHandle predecessor;
    };
    using Entry = std::pair<double, OpenMesh::VertexHandle>;
    // The comparison is reversed because priority_queue keeps its largest element on top, and the
    // search needs the nearest vertex there.
    const auto later = [](const Entry& a, const Entry& b) { return a.first > b.first; };
    // The start's invalid predecessor is what ends the walk back from the target.
    std::map<OpenMesh::VertexHandle, Record> records{{start, {0.0, OpenMesh::VertexHandle()}}};
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
    queue.emplace(0.0, start);
    while (!queue.empty()) {
        const auto [d, u] = queue.top();
        queue.pop();
        // A distance is final only when popped, not when first recorded. If the target is reached
        // over a at 3 + 3 = 6 and then over b at 4 + 1 = 5, the entry with 5 comes out first and
        // the record already names b.
        if (u == target) {
            VertexPath path;
            // Predecessor links only ever point to strictly nearer records,
            // so the walk cannot be longer than the records.
            for (auto current = target; current.is_valid() && path.size() <= records.size();) {
                const auto found = records.find(current);
                if (found == records.end())
                    throw std::logic_error("currentPosition must not be shortestPath.end()!");
                path.push_back(current);
                current = found->second.predecessor;
            }
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (auto h : mesh.voh_range(u)) {
            const auto v = mesh.to_vertex_handle(h);
            const double nd = d + VertexDistance(mesh, u, v);
            const auto found = records.find(v);
            if (found == records.end()) {
                records.emplace(v, Record{nd, u});
                queue.emplace(nd, v);
            } else if (found->second.distance > nd) {
                queue.emplace(nd, v);
                found->second = {nd, u};
            }
        }
    }
    return {};
}

template <class MeshT>
bool AreAdjacent(const MeshT& mesh, OpenMesh::VertexHandle a, OpenMesh::VertexHandle b)
{
    for (auto h : mesh.voh_range(a))
        if (mesh.to_vertex_handle(h) == b)
            return true;
    return false;
}

template <class MeshT>
void ConnectVertexPath(const MeshT& mesh, VertexPath& path)
{
    for (std::size_t i = 1; i < path.size(); ++i) {
        // A vertex that repeats its predecessor is left in place, as there is no gap to fill;
        // IsConnectedVertexPath still answers false for such a path.
        if (path[i - 1] == path[i] || AreAdjacent(mesh, path[i - 1], path[i]))
            continue;
        const VertexPath shortest = ShortestVertexPath(mesh, path[i - 1], path[i]);
        // An unreachable vertex gives an empty result. A route that exists has at least three
        // vertices here, because its ends are distinct and not adjacent.
        if (shortest.size() < 3)
            throw std::logic_error("Finding shortest path failed");
        // Both ends are in the path already. For a, d with the route a, b, c, d and i = 1, b and c
        // go in before d, and i then moves by 2 to d's new index 3.
        path.insert(path.begin() + std::ptrdiff_t(i), shortest.begin() + 1, shortest.end() - 1);
        // The inserted vertices are adjacent in turn.
        i += shortest.size() - 2;
    }
}

template <class MeshT>
bool IsConnectedVertexPath(const MeshT& mesh, const VertexPath& path)
{
    for (std::size_t i = 1; i < path.size(); ++i)
        if (!AreAdjacent(mesh, path[i - 1], path[i]))
            return false;
    return true;
}

template <class MeshT>
double VertexPathLength(const MeshT& mesh, const VertexPath& path)
{
    // Without the test for an empty path, size() - 1 would wrap round.
    return path.empty() ? 0.0 : VertexPathLength(mesh, path, 0, path.size() - 1);
}

template <class MeshT>
double VertexPathLength(const MeshT& mesh, const VertexPath& path, std::size_t first, std::size_t last)
{
    // The order of the indexes is not checked: first equal to or beyond last gives length 0.
    if (first >= path.size() || last >= path.size())
        throw std::logic_error("Indexes are not within range");
    double length = 0;
    for (std::size_t k = first + 1; k <= last; ++k)
        length += VertexDistance(mesh, path[k - 1], path[k]);
    return length;
}

template <class MeshT>
void DeleteLoops(const MeshT& mesh, VertexPath& path)
{
    if (path.empty())
        throw std::logic_error("Path must not be empty");
    const std::size_t original = path.size();
    // Every change shortens the path, so the scan ends.
    for (std::size_t i = 1; i < path.size(); ++i) {
        for (std::size_t j = i + 1; j < path.size(); ++j) {
            if (path[i] != path[j])
                continue;
            const double loop = VertexPathLength(mesh, path, i, j);
            const double rest = VertexPathLength(mesh, path, 0, i) + VertexPathLength(mesh, path, j, path.size() - 1);
            // In A B C D B E the loop is B C D B and the rest is A B plus B E. If the loop is
            // shorter, C, D and the second B go and A B E remains. Lengths within the tolerance of
            // each other count as equal, and then the loop is kept.
            if (loop < rest - 1e-12) {
                path.erase(path.begin() + std::ptrdiff_t(i + 1), path.begin() + std::ptrdiff_t(j + 1));
                // The elements behind i have moved up, so the comparison resumes at i + 1.
                j = i;
            } else {
                // The kept loop begins and ends with the same vertex. The scan starts over at
                // position 1, so that pair is not matched again.
                path = VertexPath(path.begin() + std::ptrdiff_t(i), path.begin() + std::ptrdiff_t(j + 1));
                i = 0;
                break;
            }
        }
    }
    // The division truncates: of five vertices, two are enough. The path has already been cut when
    // this throws.
    if (path.size() < original / 2)
        throw std::logic_error("Path is too short after deleting loops");
}

#define VERTEX_PATH_INSTANCES(MeshT)                                                                                  \
    template VertexPath ShortestVertexPath(const MeshT&, OpenMesh::VertexHandle, OpenMesh::VertexHandle);            \
    template void ConnectVertexPath(const MeshT&, VertexPath&);                                                      \
    template bool IsConnectedVertexPath(const MeshT&, const VertexPath&);                                            \
    template bool AreAdjacent(const MeshT&, OpenMesh::VertexHandle, OpenMesh::VertexHandle);                         \
    template double VertexPathLength(const MeshT&, const VertexPath&);                                               \
    template double VertexPathLength(const MeshT&, const VertexPath&, std::size_t, std::size_t);                     \
    template void DeleteLoops(const MeshT&, VertexPath&);

// The template bodies are visible only here, so another mesh type needs its own line to link.
VERTEX_PATH_INSTANCES(OpenMesh::TriMesh_ArrayKernelT<MyTraits>)
VERTEX_PATH_INSTANCES(OpenMesh::TriMesh_ArrayKernelT<MeshTraits>)
#undef VERTEX_PATH_INSTANCES

} // namespace OpenMeshUtils
