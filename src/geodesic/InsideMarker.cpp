/*
 * Decides which mesh vertices belong to the region by writing the inside and onCurve flags of the
 * shared vertex record. MarkCurves joins and flags the chains and clears the first vertices beside
 * them; Erode then grows those cleared seeds across the faces. All curves must therefore be marked
 * before Erode runs, because a chain that is not flagged yet does not stop the spreading.
 */
#include "geodesic/InsideMarker.h"

#include "OpenMeshUtils/VertexPath.h"

#include <vector>

namespace geodesic {

InsideMarker::InsideMarker(Mesh& mesh_) : mesh(&mesh_)
{
    if (!mesh->get_property_handle(vertexDataHandle, "vdata_"))
        mesh->add_property(vertexDataHandle, "vdata_");
}

void InsideMarker::MarkCurves(std::vector<Curve>& curves)
{
    for (Curve& curve : curves) {
        OpenMeshUtils::ConnectVertexPath(*mesh, curve);
        MarkCurve(curve);
    }
}

void InsideMarker::MarkCurve(const Curve& curve)
{
    // The whole chain is flagged before any segment is handled, so the test on the opposite vertex
    // below also sees chain vertices that come later.
    for (auto v : curve)
        mesh->property(vertexDataHandle, v).onCurve = true;
    // Only consecutive pairs are handled; a closed chain must repeat its first vertex at the end
    // for its closing segment to count.
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const auto a = curve[i - 1];
        const auto b = curve[i];
        // The halfedge from b to a: its face lies to the right of a -> b.
        OpenMesh::HalfedgeHandle back;
        for (auto e : mesh->ve_range(a)) {
            if (mesh->to_vertex_handle(mesh->halfedge_handle(e, 1)) == b) {
                back = mesh->halfedge_handle(e, 0);
                break;
            }
            if (mesh->to_vertex_handle(mesh->halfedge_handle(e, 0)) == b) {
                back = mesh->halfedge_handle(e, 1);
                break;
            }
        }
        if (!back.is_valid() || mesh->is_boundary(back))
            continue;
        auto opposite = a;
        for (auto v : mesh->fv_range(mesh->face_handle(back)))
            if (v != a && v != b) {
                opposite = v;
                break;
            }
        VertexData& data = mesh->property(vertexDataHandle, opposite);
        data.inside = data.onCurve;
    }
}

void InsideMarker::Erode()
{
    // Clearing only ever removes vertices from the region, and a face that
    // qualifies stays qualified until its vertices are cleared, so a work
    // list reaches the same end as repeated sweeps over all faces.
    std::vector<OpenMesh::FaceHandle> work(mesh->faces_begin(), mesh->faces_end());
    std::vector<bool> queued(mesh->n_faces(), true);
    while (!work.empty()) {
        const auto f = work.back();
        work.pop_back();
        // Reset before the vertices are cleared, so that this face can be queued again by its own
        // change. The loop still ends, since a vertex is cleared at most once.
        queued[std::size_t(f.idx())] = false;
        int inside = 0;
        for (auto v : mesh->fv_range(f))
            if (mesh->property(vertexDataHandle, v).inside)
                ++inside;
        // Only mixed triangles spread the outside. Example: with A outside, B on a curve and C
        // plainly inside, the count is 2; C is cleared, B stays, and the faces around C are
        // queued.
        if (inside != 1 && inside != 2)
            continue;
        for (auto v : mesh->fv_range(f)) {
            VertexData& data = mesh->property(vertexDataHandle, v);
            if (!data.inside || data.onCurve)
                continue;
            data.inside = false;
            for (auto g : mesh->vf_range(v))
                if (!queued[std::size_t(g.idx())]) {
                    queued[std::size_t(g.idx())] = true;
                    work.push_back(g);
                }
        }
    }
    // One inside vertex off the curves is enough to keep the result. Otherwise every inside flag
    // is set again, while the onCurve flags stay.
    for (auto v : mesh->vertices()) {
        const VertexData& data = mesh->property(vertexDataHandle, v);
        if (data.inside && !data.onCurve)
            return;
    }
    for (auto v : mesh->vertices())
        mesh->property(vertexDataHandle, v).inside = true;
}

} // namespace geodesic
