// Reading the finished distance field: distances and directions on edges
// and inside faces, and the junctions between the windows of one edge.
#include "geodesic/GeodesicT.h"

#include <cmath>
#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace db {

namespace {

// The tiny bound decides when a point counts as lying on a source. kParallel bounds the sine of
// the angle between a direction and the edge, and kCrossingSlack is measured along the edge.
constexpr double kQueriesTiny = 1e-16;
constexpr double kParallel = 1e-8;
constexpr double kCrossingSlack = 1e-6;
constexpr double kEqual = 1e-8;

} // namespace

// Gives a pointer into the mesh property, so nothing is copied. Null means the chosen property was
// never added, which the callers treat like an edge without windows.
template <class MeshT>
const typename GeodesicT<MeshT>::WindowList* GeodesicT<MeshT>::WindowsOf(OpenMesh::EdgeHandle e, bool own) const
{
    const auto& handle = own ? ep_windows_ : ep_windows_ref_;
    // Reference lists are never filled: the plain queries then answer as
    // if no window served the point.
    if (!handle.is_valid())
        return nullptr;
    return &mesh_->property(handle, e);
}

// Takes the first window that ends at or after x, which relies on the list being ordered along the
// edge. With windows [0, 0.4] and [0.4, 1], x = 0.4 gives the first and 0.5 the second. The start
// b0 is not tested, so an x inside a gap gets the window after the gap.
template <class MeshT>
typename GeodesicT<MeshT>::WindowT GeodesicT<MeshT>::FindWindowIn(OpenMesh::HalfedgeHandle h, double x,
                                                                  bool own) const
{
    if (const WindowList* list = WindowsOf(mesh_->edge_handle(h), own))
        for (const WindowT& w : *list)
            if (w.b1 >= x)
                return w;
    // Past the last window the caller gets an empty interval with distances of -1, which it has to
    // test with IsValidWindow before use.
    return WindowT(0, 0, 0, 0, -1, -1, 0, h);
}

template <class MeshT>
typename GeodesicT<MeshT>::WindowT GeodesicT<MeshT>::FindWindowAt(OpenMesh::HalfedgeHandle h, double x) const
{
    return FindWindowIn(h, x, false);
}

// Reads the propagator's own lists, as do the other queries ending in 2; their namesakes without
// the 2 read the reference lists.
template <class MeshT>
typename GeodesicT<MeshT>::WindowT GeodesicT<MeshT>::FindWindowAt2(OpenMesh::HalfedgeHandle h, double x) const
{
    return FindWindowIn(h, x, true);
}

// The parameter x runs from the vertex halfedge 0 points to, towards the other end. A result of -1
// means that no window answers for x.
template <class MeshT>
double GeodesicT<MeshT>::DistanceOnEdge(OpenMesh::EdgeHandle e, double x, bool own) const
{
    const WindowT w = FindWindowIn(mesh_->halfedge_handle(e, 0), x, own);
    return IsValidWindow(w) ? DistanceAtParameter(w, x) : -1;
}

// Answers n parameters in a single walk over the list, so x must not decrease from one entry to
// the next. After 0.7 the walk has passed a window ending at 0.4, and a following 0.2 would be
// read from the wrong window. The array out needs room for n values.
template <class MeshT>
void GeodesicT<MeshT>::DistancesOnEdge(OpenMesh::EdgeHandle e, const double* x, std::size_t n, bool own,
                                       double* out) const
{
    const WindowT none(0, 0, 0, 0, -1, -1, 0, mesh_->halfedge_handle(e, 0));
    const WindowList* list = WindowsOf(e, own);
    // Windows skipped for one parameter end before it, so they end before
    // every larger one too: the walk finds what FindWindowIn would.
    auto it = list ? list->begin() : typename WindowList::const_iterator();
    for (std::size_t i = 0; i < n; ++i) {
        if (list)
            while (it != list->end() && !(it->b1 >= x[i]))
                ++it;
        // Both branches are const lvalues of the same type, so the reference binds to the list
        // entry or to none without a copy.
        const WindowT& w = list && it != list->end() ? *it : none;
        out[i] = IsValidWindow(w) ? DistanceAtParameter(w, x[i]) : -1;
    }
}

template <class MeshT>
double GeodesicT<MeshT>::GetDistanceOnEdge(OpenMesh::EdgeHandle e, const double& x) const
{
    return DistanceOnEdge(e, x, false);
}

template <class MeshT>
double GeodesicT<MeshT>::GetDistanceOnEdge2(OpenMesh::EdgeHandle e, const double& x) const
{
    return DistanceOnEdge(e, x, true);
}

// Gives the unit direction of travel in the edge's frame, with x along the edge and y across it.
// For a kind 0 window it points from the pseudo source to the edge point: source (3, -4) and x = 6
// give (3, 4) / 5 = (0.6, 0.8). An invalid window gives (0, 0), while a kind other than 0 or 1
// leaves dx and dy as the caller set them.
template <class MeshT>
void GeodesicT<MeshT>::WindowDirectionAt(const WindowT& w, double x, double& dx, double& dy) const
{
    if (!IsValidWindow(w)) {
        dx = dy = 0;
        return;
    }
    if (w.kind == 0) {
        const EdgePoint2 s = PseudoSourcePosition(w);
        dx = x - s.x;
        dy = -s.y;
        // Here the length is practically zero, and dividing by it would give no usable direction.
        if (std::abs(dx) <= kQueriesTiny && std::abs(dy) <= kQueriesTiny) {
            // At the foot of the source the field leaves the edge into the
            // window's own side.
            dx = 0;
            dy = IsFirstHalfedge(w.halfedge) ? 1 : -1;
            return;
        }
        const double len = std::hypot(dx, dy);
        dx /= len;
        dy /= len;
    } else if (w.kind == 1) {
        // A plane wave has the same direction along the whole window, so x plays no part.
        const EdgePoint2 n = local_plane_normal(w);
        dx = n.x;
        dy = n.y;
    }
}

template <class MeshT>
void GeodesicT<MeshT>::GetDirectionOnEdge(OpenMesh::EdgeHandle e, double x, double& dx, double& dy) const
{
    WindowDirectionAt(FindWindowIn(mesh_->halfedge_handle(e, 0), x, false), x, dx, dy);
}

template <class MeshT>
void GeodesicT<MeshT>::GetDirectionOnEdge2(OpenMesh::EdgeHandle e, double x, double& dx, double& dy) const
{
    WindowDirectionAt(FindWindowIn(mesh_->halfedge_handle(e, 0), x, true), x, dx, dy);
}

// Finds the smallest distance the windows on the face's edges give for q. For each window it
// follows the direction through q back to the edge, reads the distance at the crossing and adds or
// subtracts the rest of the way. If no window serves q, best.edge stays invalid and the distance
// infinite.
template <class MeshT>
typename GeodesicT<MeshT>::PointReading GeodesicT<MeshT>::ReadAtPoint(OpenMesh::FaceHandle f,
                                                                      const typename Mesh::Point& q,
                                                                      bool own) const
{
    PointReading best;
    best.distance = std::numeric_limits<double>::infinity();
    for (auto h : mesh_->fh_range(f)) {
        const auto e = mesh_->edge_handle(h);
        const WindowList* list = WindowsOf(e, own);
        if (!list)
            continue;
        const auto p0 = mesh_->point(mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 0)));
        const auto p1 = mesh_->point(mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 1)));
        const double length = (p1 - p0).norm();
        if (!(length > 0))
            continue;
        const auto ex = (p1 - p0) / length;
        const auto rel = q - p0;
        const double px = OpenMesh::dot(rel, ex);
        // The norm loses the side of the edge. Points in the face of halfedge 0 have negative y in
        // the edge's frame, so the sign is restored from h.
        double py = (rel - ex * px).norm();
        if (IsFirstHalfedge(h))
            py = -py;
        const auto across = mesh_->opposite_halfedge_handle(h);
        const double L = mesh_->property(ep_length_, e);
        for (const WindowT& w : *list) {
            // Windows on the opposite halfedge carry the field over the edge into this face. Those
            // on h itself carry it out of the face and are used only when marked fromSource.
            if (w.halfedge != across && !w.fromSource)
                continue;
            double ux = 0;
            double uy = 0;
            if (w.kind == 0) {
                const EdgePoint2 s = PseudoSourcePosition(w);
                ux = px - s.x;
                uy = py - s.y;
            } else if (w.kind == 1) {
                const EdgePoint2 n = local_plane_normal(w);
                ux = n.x;
                uy = n.y;
            }
            const double len2 = ux * ux + uy * uy;
            // A kind other than 0 or 1 leaves the direction at zero and is dropped here, as is a q
            // lying on the pseudo source.
            if (!(len2 > 0))
                continue;
            const double len = std::sqrt(len2);
            ux /= len;
            uy /= len;
            const double c = -uy;
            if (std::abs(c) < kParallel)
                continue;
            // Solves for the crossing with y = 0. With source (0, 2) and q = (3, -2), the
            // direction is (0.6, -0.8) and c = 0.8, so atEdge = (-1.2 + 2.4) / 0.8 = 1.5 and along
            // = -2.5. The distance is 2.5 to the edge plus 2.5 beyond it, the full 5 from source
            // to q.
            double atEdge = (ux * py - px * uy) / c;
            const double along = py / c;
            // The slack keeps a ray through a junction from being missed by both neighbours
            // through rounding. It can also admit a crossing just off the edge, hence the clamp
            // that follows.
            if (!(atEdge > w.b0 - kCrossingSlack && atEdge < w.b1 + kCrossingSlack))
                continue;
            atEdge = std::clamp(atEdge, 0.0, L);
            // A wave from across reaches q after the edge, so the way is added. A wave leaving
            // this face reaches q before the edge, so it is subtracted: 5 at the edge and 2 still
            // to go give 3.
            const double d = DistanceAtParameter(w, atEdge) + (w.halfedge == across ? std::abs(along)
                                                                                     : -std::abs(along));
            if (d < best.distance) {
                best.distance = d;
                best.dir = {ux, uy};
                best.edge = e;
            }
        }
    }
    return best;
}

template <class MeshT>
double GeodesicT<MeshT>::GetDistanceAtPoint(OpenMesh::FaceHandle f, const typename Mesh::Point& q) const
{
    const PointReading r = ReadAtPoint(f, q, false);
    // The distance is infinite when nothing was found, so the edge handle decides and callers get
    // -1.
    return r.edge.is_valid() ? r.distance : -1;
}

template <class MeshT>
double GeodesicT<MeshT>::GetDistanceAtPoint2(OpenMesh::FaceHandle f, const typename Mesh::Point& q) const
{
    const PointReading r = ReadAtPoint(f, q, true);
    return r.edge.is_valid() ? r.distance : -1;
}

template <class MeshT>
bool GeodesicT<MeshT>::IsSourceVertex(OpenMesh::VertexHandle v) const
{
    // An invalid handle has index -1, which turns into a huge unsigned value and fails the size
    // test.
    const auto i = std::size_t(v.idx());
    return i < sourceVertexMarks_.size() && sourceVertexMarks_[i];
}

// Compares the window reading with the straight distances to source corners and source edges of
// the face, and returns the direction of the nearest in mesh space. The zero vector means that q
// lies on a source vertex or that nothing served it.
template <class MeshT>
typename MeshT::Normal GeodesicT<MeshT>::GetDirectionAtPoint(OpenMesh::FaceHandle f,
                                                            const typename Mesh::Point& q) const
{
    using Vec = typename Mesh::Normal;
    const PointReading reading = ReadAtPoint(f, q, true);
    double best = reading.distance;
    Vec result(0, 0, 0);
    bool found = false;
    int sources = 0;
    for (auto v : mesh_->fv_range(f)) {
        if (!IsSourceVertex(v))
            continue;
        ++sources;
        const Vec g = q - mesh_->point(v);
        const double len = g.norm();
        // With best at 0 no later candidate can be strictly nearer, so the zero vector stays.
        if (len <= kQueriesTiny) {
            result = Vec(0, 0, 0);
            best = 0;
            found = true;
        } else if (len < best) {
            best = len;
            result = g / len;
            found = true;
        }
    }
    // has_face_normals tells only that the property exists; stored normals must match the current
    // points.
    const Vec n = mesh_->has_face_normals() ? mesh_->normal(f) : mesh_->calc_face_normal(f);
    if (sources > 1) {
        for (auto h : mesh_->fh_range(f)) {
            const auto a = mesh_->from_vertex_handle(h);
            const auto b = mesh_->to_vertex_handle(h);
            if (!IsSourceVertex(a) || !IsSourceVertex(b))
                continue;
            const Vec span = mesh_->point(b) - mesh_->point(a);
            const double span2 = span.sqrnorm();
            if (!(span2 > 0))
                continue;
            double t = OpenMesh::dot(q - mesh_->point(a), span) / span2;
            // When the foot falls outside the segment, the nearest source point is a corner, which
            // the loop above has covered.
            if (t < -kEqual || t > 1 + kEqual)
                continue;
            t = std::clamp(t, 0.0, 1.0);
            const Vec foot = mesh_->point(a) + span * t;
            const double d = (q - foot).norm();
            if (d < best) {
                best = d;
                // Normal cross span points into the face, since its halfedges run counterclockwise
                // about n. Unlike q - foot, it still gives a direction when q lies on the edge.
                const Vec across = OpenMesh::cross(n, span);
                const double len = across.norm();
                result = len > 0 ? across / len : Vec(0, 0, 0);
                found = true;
            }
        }
    }
    if (!found && reading.edge.is_valid()) {
        const auto h0 = mesh_->halfedge_handle(reading.edge, 0);
        // Rebuilds the frame in which ReadAtPoint measured: ex runs from parameter 0 to the far
        // end. The face of halfedge 0 then lies at negative ey and the other face at positive ey,
        // so one formula serves both.
        Vec ex = mesh_->point(mesh_->from_vertex_handle(h0)) - mesh_->point(mesh_->to_vertex_handle(h0));
        ex.normalize_cond();
        Vec ey = OpenMesh::cross(n, ex);
        ey.normalize_cond();
        result = ex * reading.dir.x + ey * reading.dir.y;
    }
    return result;
}

// Collects the junctions where the distance is continuous but the direction turns, as (cosine,
// parameter) pairs in edge order. Directions (0.6, 0.8) and (-0.6, 0.8) have cosine 0.28 and are
// reported for a cosLimit of 0.9.
template <class MeshT>
void GeodesicT<MeshT>::FindDirectionJumpsOnEdge(OpenMesh::EdgeHandle e, double cosLimit,
                                                std::vector<std::pair<double, double>>& out) const
{
    out.clear();
    const WindowList& list = mesh_->property(ep_windows_, e);
    for (auto it = list.begin(); it != list.end() && std::next(it) != list.end(); ++it) {
        const WindowT& w = *it;
        const WindowT& next = *std::next(it);
        // Windows with a gap between them share no point at which to compare directions.
        if (w.b1 != next.b0)
            continue;
        if (std::abs((w.sigma + w.d1) - (next.sigma + next.d0)) > kEqual)
            continue;
        // The zeros matter for windows that WindowDirectionAt leaves without a direction: the
        // cosine is then 0.
        double ax = 0, ay = 0, bx = 0, by = 0;
        WindowDirectionAt(w, w.b1, ax, ay);
        WindowDirectionAt(next, w.b1, bx, by);
        const double c = ax * bx + ay * by;
        if (cosLimit > c)
            out.emplace_back(c, w.b1);
    }
}

// Takes the smaller of the two distances at each junction and keeps the largest of these: sides 5
// and 5.2, then 6 and 4, give 5 at the first junction. Fewer than two windows leave both results
// at -1, and ties keep the earlier junction.
template <class MeshT>
void GeodesicT<MeshT>::MaxJunctionDistanceOnEdge(OpenMesh::EdgeHandle e, double& maxDist, double& maxB) const
{
    maxDist = maxB = -1;
    const WindowList& list = mesh_->property(ep_windows_, e);
    for (auto it = list.begin(); it != list.end() && std::next(it) != list.end(); ++it) {
        const WindowT& next = *std::next(it);
        const double m = std::min(it->sigma + it->d1, next.sigma + next.d0);
        if (m > maxDist) {
            maxDist = m;
            maxB = it->b1;
        }
    }
}

// The template bodies are in a source file, so other sources can link only to members instantiated
// explicitly. A new member used elsewhere needs its own line here.
template const MeshGeodesic::WindowList* MeshGeodesic::WindowsOf(OpenMesh::EdgeHandle, bool) const;
template MeshWindow MeshGeodesic::FindWindowIn(OpenMesh::HalfedgeHandle, double, bool) const;
template MeshWindow MeshGeodesic::FindWindowAt(OpenMesh::HalfedgeHandle, double) const;
template MeshWindow MeshGeodesic::FindWindowAt2(OpenMesh::HalfedgeHandle, double) const;
template double MeshGeodesic::DistanceOnEdge(OpenMesh::EdgeHandle, double, bool) const;
template void MeshGeodesic::DistancesOnEdge(OpenMesh::EdgeHandle, const double*, std::size_t, bool, double*) const;
template double MeshGeodesic::GetDistanceOnEdge(OpenMesh::EdgeHandle, const double&) const;
template double MeshGeodesic::GetDistanceOnEdge2(OpenMesh::EdgeHandle, const double&) const;
template void MeshGeodesic::WindowDirectionAt(const MeshWindow&, double, double&, double&) const;
template void MeshGeodesic::GetDirectionOnEdge(OpenMesh::EdgeHandle, double, double&, double&) const;
template void MeshGeodesic::GetDirectionOnEdge2(OpenMesh::EdgeHandle, double, double&, double&) const;
template MeshGeodesic::PointReading MeshGeodesic::ReadAtPoint(OpenMesh::FaceHandle, const GeodesicMesh::Point&, bool) const;
template double MeshGeodesic::GetDistanceAtPoint(OpenMesh::FaceHandle, const GeodesicMesh::Point&) const;
template double MeshGeodesic::GetDistanceAtPoint2(OpenMesh::FaceHandle, const GeodesicMesh::Point&) const;
template bool MeshGeodesic::IsSourceVertex(OpenMesh::VertexHandle) const;
template GeodesicMesh::Normal MeshGeodesic::GetDirectionAtPoint(OpenMesh::FaceHandle, const GeodesicMesh::Point&) const;
template void MeshGeodesic::FindDirectionJumpsOnEdge(OpenMesh::EdgeHandle, double, std::vector<std::pair<double, double>>&) const;
template void MeshGeodesic::MaxJunctionDistanceOnEdge(OpenMesh::EdgeHandle, double&, double&) const;

} // namespace db
