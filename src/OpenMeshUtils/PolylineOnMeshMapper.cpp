/*
 * Projects polylines onto a private copy of the mesh, inserts the points as vertices into a target
 * mesh and joins them into connected vertex paths. MapPolylines drives the steps in a fixed order:
 * reset the target, insert the points of every polyline, update the normals, then connect one
 * polyline after another. PathBetween chooses between plane sections and the shortest edge path.
 * Since connecting can split more edges, paths are repaired with ConnectVertexPath after each
 * polyline and once more at the end.
 */
#include "OpenMeshUtils/PolylineOnMeshMapper.h"

#include "OpenMeshUtils/PathByPlane.h"
#include "common/AppLogger.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace OpenMeshUtils {

template <class MeshT>
PolylineOnMeshMapper<MeshT>::PolylineOnMeshMapper(int maxDepth, const MeshT& mesh_, double tolerance_,
                                                  bool usePathByPlane_, bool connectOpenEndsToBoundary_)
    : tolerance(tolerance_), usePathByPlane(usePathByPlane_), connectOpenEndsToBoundary(connectOpenEndsToBoundary_),
      mesh(std::make_shared<MeshT>(mesh_))
{
    // ProjectPolyline starts its search from the first face, so a mesh without faces cannot be
    // used.
    if (mesh->n_faces() == 0)
        throw std::logic_error("Mesh must not be empty");
    tree = mh::MakeTriangleTree(*mesh, maxDepth);
}

template <class MeshT>
std::vector<VertexPath> PolylineOnMeshMapper<MeshT>::MapPolylines(bool strict, bool deleteLoops,
                                                                  const std::vector<Polyline>& polylines,
                                                                  MeshT& target, double mappingTolerance) const
{
    // The copy has the same face numbering as the stored mesh, so faces found through the tree can
    // be looked up in target.
    target = *mesh;
    const std::vector<VertexPath> lists = InsertPolylines(polylines, mappingTolerance, target);
    // PathBetween reads the normals of inserted vertices, which have to be computed before
    // connecting starts.
    target.update_normals();
    std::vector<VertexPath> paths;
    for (const VertexPath& list : lists) {
        try {
            VertexPath path = ConnectVertices(list, target);
            if (deleteLoops)
                DeleteLoops(target, path);
            if (!IsConnectedVertexPath(target, path))
                throw std::runtime_error("Path must be valid");
            paths.push_back(std::move(path));
        } catch (const std::exception& e) {
            // Without strict the results close up: if the second of three polylines fails, the
            // second path returned belongs to the third. Splits made for the failed one stay in
            // target.
            if (strict)
                throw;
            vtl::AppLogger::inst().warn(std::string("polyline left out of the mapping: ") + e.what());
        }
    }
    // A later polyline may have split an edge that an earlier path runs along, leaving two path
    // neighbours no longer adjacent.
    for (VertexPath& path : paths)
        ConnectVertexPath(target, path);
    return paths;
}

template <class MeshT>
std::vector<MappedPoint> PolylineOnMeshMapper<MeshT>::ProjectPolyline(double mappingTolerance,
                                                                      const Polyline& polyline) const
{
    std::vector<MappedPoint> mapped;
    for (const OpenMesh::Vec3d& p : polyline) {
        mh::RegTriangle<MeshT> nearest(*mesh, *mesh->faces_begin());
        tree->FindNearest(p, nearest);
        OpenMesh::Vec3d closest;
        if (!nearest.ClosestPoint(p, closest))
            continue;
        // Distance is measured on the surface from the last point kept, not the last one read.
        // With a tolerance of 1, points at 0, 0.6 and 1.2 along a line keep 0 and 1.2.
        if (mapped.empty() || (closest - mapped.back().point).norm() >= mappingTolerance)
            mapped.push_back({nearest.face, closest});
    }
    return mapped;
}

template <class MeshT>
std::vector<VertexPath> PolylineOnMeshMapper<MeshT>::InsertPolylines(const std::vector<Polyline>& polylines,
                                                                     double mappingTolerance, MeshT& target) const
{
    // Must be made while target is still unsplit, and is shared by the insertions, because mapped
    // points name faces of the unsplit mesh.
    TrianglesSplitInfo splitInfo = MakeTrianglesSplitInfo(target);
    std::vector<VertexPath> lists;
    for (const Polyline& polyline : polylines) {
        if (polyline.empty())
            throw std::logic_error("Polyline must not be empty");
        // Closing needs exactly equal end points. Three points A, B, A already count as closed.
        const bool closed = polyline.size() >= 3 && polyline.front() == polyline.back();
        const std::vector<MappedPoint> mapped = ProjectPolyline(mappingTolerance, polyline);
        VertexPath vertices;
        for (std::size_t i = 0; i < mapped.size(); ++i) {
            // A closed polyline ends on its first vertex; one that kept a
            // single point has none yet and inserts it.
            if (closed && i + 1 == mapped.size() && !vertices.empty()) {
                vertices.push_back(vertices.front());
                break;
            }
            const auto v = InsertMappedPoint(mappingTolerance, mapped[i], target, splitInfo);
            if (vertices.empty() || vertices.back() != v)
                vertices.push_back(v);
        }
        // A list is stored even when no point could be projected; ConnectVertices then rejects it,
        // so the failure falls under the strict rule.
        lists.push_back(std::move(vertices));
    }
    return lists;
}

template <class MeshT>
VertexPath PolylineOnMeshMapper<MeshT>::ConnectVertices(const VertexPath& vertices, MeshT& target) const
{
    if (vertices.empty())
        throw std::runtime_error("Vertices must not be empty");
    VertexPath path{vertices.front()};
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        // A closed polyline reduced to one vertex lists it twice, and FindPathByPlane throws on
        // equal ends.
        if (vertices[i - 1] == vertices[i])
            continue;
        const VertexPath segment = PathBetween(vertices[i - 1], vertices[i], target);
        if (segment.size() < 2)
            throw std::runtime_error("Something went wrong during mapping curve onto the mesh");
        // The segment begins with the vertex that path already ends with.
        path.insert(path.end(), segment.begin() + 1, segment.end());
    }
    const bool closed = vertices.size() > 2 && vertices.front() == vertices.back();
    if (connectOpenEndsToBoundary && !closed)
        throw std::runtime_error("Connecting open ends to boundary is not implemented yet");
    // The plane path of a later segment may split edges used by an earlier one.
    ConnectVertexPath(target, path);
    return path;
}

template <class MeshT>
VertexPath PolylineOnMeshMapper<MeshT>::PathBetween(OpenMesh::VertexHandle a, OpenMesh::VertexHandle b,
                                                    MeshT& target) const
{
    // Copied before the plane searches add vertices to target.
    const OpenMesh::Vec3d normals[2] = {target.normal(a), target.normal(b)};
    std::vector<std::pair<double, VertexPath>> candidates;
    if (usePathByPlane) {
        const double chord = (target.point(a) - target.point(b)).norm();
        for (const OpenMesh::Vec3d& normal : normals) {
            VertexPath path;
            double length = 0;
            if (!GetPathByPlane(a, b, normal, target, path, length))
                continue;
            candidates.emplace_back(length, std::move(path));
            // A plane path not much longer than the chord is good enough.
            if (candidates.size() == 1 && length < 5 * chord)
                return candidates.front().second;
        }
    }
    VertexPath shortest = ShortestVertexPath(target, a, b);
    const double length = VertexPathLength(target, shortest);
    candidates.emplace_back(length, std::move(shortest));
    std::size_t best = 0;
    // The strict comparison keeps the earlier candidate on a tie, so a plane path wins over an
    // equally long edge path.
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (candidates[i].first < candidates[best].first)
            best = i;
    return candidates[best].second;
}

// Passes the tolerance given at construction, which limits snapping to edge ends; the mapping
// tolerance plays no part here.
template <class MeshT>
bool PolylineOnMeshMapper<MeshT>::GetPathByPlane(OpenMesh::VertexHandle a, OpenMesh::VertexHandle b,
                                                 const OpenMesh::Vec3d& direction, MeshT& target, VertexPath& path,
                                                 double& length) const
{
    return PathByPlane::GetPathByPlane(a, b, direction, target, tolerance, path, length);
}

template class PolylineOnMeshMapper<OpenMesh::TriMesh_ArrayKernelT<MyTraits>>;

} // namespace OpenMeshUtils
