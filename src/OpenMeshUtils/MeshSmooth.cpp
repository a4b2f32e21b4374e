/*
 * Smooths vertex normals by averaging each with the normals found around it within a given
 * distance. Prepare computes the raw unit normals and marks vertices outside the distance field as
 * fixed, SmoothAll computes the new normals, and ApplyNormals writes them to the mesh, in that
 * order. The new normals wait in a vertex property until the last pass, because each vertex must
 * average raw normals and not ones already smoothed. The mode picks one of two ways to gather
 * contributions.
 */
#include "OpenMeshUtils/MeshSmooth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mh {

namespace {

constexpr double kSmoothTiny = 1e-16;


bool SmoothContains(const std::vector<OpenMesh::VertexHandle>& list, OpenMesh::VertexHandle v)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

} // namespace

template <class MeshT>
MeshSmoothT<MeshT>::MeshSmoothT(MeshT& mesh_, double distance_, int mode_)
    : mesh(&mesh_), distance(distance_), distance2(distance_ * distance_), halfDistance(distance_ / 2), mode(mode_)
{
    if (!mesh->get_property_handle(smoothDataHandle, "vertexsmoothdata"))
        mesh->add_property(smoothDataHandle, "vertexsmoothdata");
}

template <class MeshT>
OpenMesh::VPropHandleT<VertexData> MeshSmoothT<MeshT>::DistanceField() const
{
    OpenMesh::VPropHandleT<VertexData> field;
    if (!mesh->get_property_handle(field, "vdata_"))
        throw std::logic_error("Normal smoothing needs the geodesic distance field \"vdata_\" on the mesh");
    return field;
}

template <class MeshT>
void MeshSmoothT<MeshT>::Run()
{
    Prepare();
    SmoothAll();
    ApplyNormals();
}

template <class MeshT>
void MeshSmoothT<MeshT>::Prepare()
{
    const auto field = DistanceField();
    const std::size_t vertexCount = mesh->n_vertices();
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const OpenMesh::VertexHandle v{int(i)};
        OpenMesh::Vec3d n;
        mesh->calc_vertex_normal_correct(v, n);
        mesh->set_normal(v, n);
    }
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const OpenMesh::VertexHandle v{int(i)};
        OpenMesh::Vec3d n = mesh->normal(v);
        // A normal of length 1e-12 or less stays as computed, since scaling it to unit length
        // would only magnify rounding noise.
        if (n.sqrnorm() > epsilon)
            mesh->set_normal(v, n.normalize());
        const VertexData& record = mesh->property(field, v);
        VertexSmoothData& data = mesh->property(smoothDataHandle, v);
        data.fixed = record.distance >= 1e308 - 1e-12 || !record.inside;
        data.active = true;
    }
    // Faces across the border of the region widen it, so that the vertices
    // just outside the field are smoothed too.
    std::vector<OpenMesh::FaceHandle> border;
    for (std::size_t i = 0; i < mesh->n_faces(); ++i) {
        const OpenMesh::FaceHandle f{int(i)};
        int fixedCount = 0, count = 0;
        for (auto v : mesh->fv_range(f)) {
            ++count;
            if (mesh->property(smoothDataHandle, v).fixed)
                ++fixedCount;
        }
        if (fixedCount != 0 && fixedCount != count)
            border.push_back(f);
    }
    // The border faces are gathered before any flag is cleared. Clearing during the count would
    // turn later neighbouring faces into border faces too, and the region could spread by more
    // than one ring.
    for (auto f : border)
        for (auto v : mesh->fv_range(f))
            mesh->property(smoothDataHandle, v).fixed = false;
}

template <class MeshT>
void MeshSmoothT<MeshT>::SmoothAll()
{
    for (std::size_t i = 0; i < mesh->n_vertices(); ++i)
        SmoothVertex(i);
}

template <class MeshT>
std::uint64_t MeshSmoothT<MeshT>::SmoothVertex(std::size_t index)
{
    const OpenMesh::VertexHandle v{int(index)};
    VertexSmoothData& data = mesh->property(smoothDataHandle, v);
    OpenMesh::Vec3d sum(0, 0, 0);
    std::uint64_t count = 0;
    if (data.active && !data.fixed)
        count = mode == 0 ? NearestVertexScheme(v, sum) : RingScheme(v, sum);
    // A fixed vertex gathers nothing, so its sum stays zero and it takes the mesh's normal, as
    // does a vertex whose contributions cancel out.
    const bool usable = mode == 0 ? sum.sqrnorm() > epsilon : sum.norm() > kSmoothTiny;
    data.normal = usable ? sum.normalized() : mesh->normal(v);
    return count;
}

// Walks outward along edges from v, nearest vertex first, so a close vertex that no chain of free
// vertices within range connects to v is not used.
template <class MeshT>
std::uint64_t MeshSmoothT<MeshT>::NearestVertexScheme(OpenMesh::VertexHandle v, OpenMesh::Vec3d& sum) const
{
    const OpenMesh::Vec3d p = mesh->point(v);
    std::vector<OpenMesh::VertexHandle> visited{v};
    // One vertex per squared distance: an equally distant later vertex is
    // dropped.
    std::map<double, OpenMesh::VertexHandle> candidates{{0.0, v}};
    std::uint64_t count = 0;
    while (!candidates.empty() && count < maxVertices) {
        ++count;
        const auto [s, c] = *candidates.begin();
        candidates.erase(candidates.begin());
        // The weight falls linearly from 1 at v towards 0 at the full distance: with distance 2, a
        // squared distance of 1 gives 1 - sqrt(1/4) = 0.5. The first case also avoids 0/0 when the
        // distance is zero.
        const double weight = s < epsilon ? 1.0 : 1.0 - std::sqrt(s / distance2);
        sum += weight * mesh->normal(c);
        // Once the vertices used and waiting reach the maximum, say 10 used and 22 waiting for 32,
        // no more are sought and the queue just drains.
        if (candidates.size() + count >= maxVertices)
            continue;
        for (auto h : mesh->voh_range(c)) {
            const auto n = mesh->to_vertex_handle(h);
            if (SmoothContains(visited, n) || mesh->property(smoothDataHandle, n).fixed)
                continue;
            // Marked before the range test, so a vertex that is too far away is not measured again
            // from another neighbour.
            visited.push_back(n);
            const double s2 = (mesh->point(n) - p).sqrnorm();
            if (s2 < distance2)
                candidates.emplace(s2, n);
        }
    }
    return count;
}

template <class MeshT>
std::uint64_t MeshSmoothT<MeshT>::RingScheme(OpenMesh::VertexHandle v, OpenMesh::Vec3d& sum) const
{
    const OpenMesh::Vec3d p = mesh->point(v);
    using Candidate = std::pair<double, int>;
    std::vector<OpenMesh::VertexHandle> visited{v};
    // Sorted so that the last element is the smallest.
    std::vector<Candidate> candidates{{0.0, v.idx()}};
    std::vector<OpenMesh::EdgeHandle> edges;
    std::uint64_t count = 0;
    // The count is tested before a contribution is added, so both loops together give at most
    // maxVertices + 1, which is 33 for 32.
    while (!candidates.empty() && count <= maxVertices) {
        const auto [t, index] = candidates.back();
        candidates.pop_back();
        const OpenMesh::VertexHandle u(index);
        sum += std::clamp(1.0 - t / distance, 0.0, 1.0) * mesh->normal(u);
        ++count;
        for (auto h : mesh->voh_range(u)) {
            const auto n = mesh->to_vertex_handle(h);
            const double x = (p - mesh->point(n)).norm();
            if (x <= distance) {
                if (SmoothContains(visited, n) || mesh->property(smoothDataHandle, n).fixed)
                    continue;
                const Candidate c{x, n.idx()};
                auto at = candidates.end();
                // Pairs compare by distance, then by index, so of two equally distant vertices the
                // lower index is used first.
                while (at != candidates.begin() && *(at - 1) < c)
                    --at;
                candidates.insert(at, c);
                visited.push_back(n);
            } else if (t < halfDistance) {
                // This edge runs from within half the distance to beyond the full distance, so it
                // must cross the sphere used below.
                edges.push_back(mesh->edge_handle(h));
            }
        }
    }

    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (auto e : edges) {
        if (count > maxVertices)
            break;
        const auto h0 = mesh->halfedge_handle(e, 0);
        const auto a = mesh->to_vertex_handle(h0);
        const auto b = mesh->from_vertex_handle(h0);
        const OpenMesh::Vec3d pa = mesh->point(a);
        const OpenMesh::Vec3d pb = mesh->point(b);
        // Where the edge crosses the sphere of radius d/2 around p.
        const double A = (pb - pa).sqrnorm();
        // The point pa + s * (pb - pa) is on the sphere where A*s*s + 2*B*s + C = 0. On one axis,
        // with distance 2, p and pb at 0 and pa at 3, A = 9, B = -9 and C = 8. The roots are 4/3
        // and 2/3, and 2/3 gives the point at 1.
        const double B = OpenMesh::dot(pb - pa, pa - p);
        const double C = (pa - p).sqrnorm() - distance2 / 4;
        const auto inside = [](double s) { return s > 0 && s < 1; };
        double s = -1;
        if (std::abs(A) <= kSmoothTiny) {
            s = -C / (2 * B);
        } else {
            const double discriminant = B * B - A * C;
            if (std::abs(discriminant) <= kSmoothTiny) {
                s = -B / A;
            } else if (discriminant >= 0) {
                const double root = std::sqrt(discriminant);
                s = (-B + root) / A;
                if (!inside(s))
                    s = (-B - root) / A;
            }
        }
        // An edge without a solution still has s = -1 and is skipped here; a NaN fails the
        // comparisons as well.
        if (!inside(s))
            continue;
        const OpenMesh::Vec3d x = pa + s * (pb - pa);
        // Each end's normal is weighted by the distance to the other end, which is linear
        // interpolation up to a factor that normalizing removes.
        OpenMesh::Vec3d n = (x - pa).norm() * mesh->normal(b) + (x - pb).norm() * mesh->normal(a);
        if (!(n.norm() > kSmoothTiny))
            continue;
        // The crossing lies at half the distance, where the linear weight 1 - t / distance is 0.5.
        sum += 0.5 * n.normalize();
        ++count;
    }
    return count;
}

template <class MeshT>
void MeshSmoothT<MeshT>::ApplyNormals()
{
    for (std::size_t i = 0; i < mesh->n_vertices(); ++i) {
        const OpenMesh::VertexHandle v{int(i)};
        mesh->set_normal(v, mesh->property(smoothDataHandle, v).normal);
    }
}

template class MeshSmoothT<db::GeodesicMesh>;

} // namespace mh
