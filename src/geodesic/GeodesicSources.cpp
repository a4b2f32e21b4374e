// Sources of the geodesic propagator (vertex masks, source edges, point
// sources, vertex windows), blocked edges, and what is read from the window
// lists after a run: vertex distances, bump repair and the distance limit.
#include "geodesic/GeodesicT.h"

#include <cmath>
#include <iterator>

namespace db {

namespace {

// Stands for "no distance" in the vertex data and as the start value of minimum searches.
constexpr double kSourcesNoDistance = 1e308;
// Serves as the shortest edge that gets a point source window, the least gain that replaces a
// vertex distance, and the nudge for a wave that fails validation.
constexpr double kSourcesEps = 1e-8;
// Plane waves along the edges of a source vertex start this far above it.
constexpr double kSourceLift = 1e-7;
// A window end this close to a vertex gives the vertex its distance.
constexpr double kVertexReach = 1e-6;

// Infinity counts as missing too.
bool Missing(double d)
{
    return d >= kSourcesNoDistance - 1e-12;
}

} // namespace

// ---------------------------------------------------------------------------
// Sources

template <class MeshT>
void GeodesicT<MeshT>::SetSourceVertices(const std::vector<bool>& mask)
{
    // Entries past the end of a short mask count as unmarked.
    const auto marked = [&](OpenMesh::VertexHandle v) {
        return std::size_t(v.idx()) < mask.size() && mask[std::size_t(v.idx())];
    };
    // Each edge with both ends marked becomes a source. If there is one, the function returns
    // below, and marked vertices without a marked neighbour get no windows of their own.
    for (auto e : mesh_->edges()) {
        const auto va = mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 0));
        const auto vb = mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 1));
        if (marked(va) && marked(vb))
            AddSourceEdge(e);
    }
    if (!sourceEdges_.empty())
        return;
    // With no source edge, the first marked vertex in mesh order becomes the single point source
    // at distance 0, and the search ends there.
    for (auto v : mesh_->vertices()) {
        if (!marked(v))
            continue;
        bool isolated = true;
        for (auto n : mesh_->vv_range(v))
            isolated = isolated && !marked(n);
        if (isolated) {
            AddSourceVertex(v, 0);
            sourceVertex_ = v;
            return;
        }
    }
}

// An edge is blocked when both its ends are excluded; one excluded end leaves it open. Each flag
// is written anew, so a change to the excluded marks takes effect only after another call.
template <class MeshT>
void GeodesicT<MeshT>::UpdateBlockedEdges()
{
    for (auto e : mesh_->edges()) {
        const auto h = mesh_->halfedge_handle(e, 0);
        mesh_->property(ep_blocked_, e) = mesh_->property(vdata_, mesh_->from_vertex_handle(h)).excluded &&
                                          mesh_->property(vdata_, mesh_->to_vertex_handle(h)).excluded;
    }
}

// Marks both ends, which later gives them distance 0, and starts waves in the faces on either
// side. The marks must already be sized for the mesh, since they are indexed without a check.
template <class MeshT>
void GeodesicT<MeshT>::AddSourceEdge(OpenMesh::EdgeHandle e)
{
    const auto h0 = mesh_->halfedge_handle(e, 0);
    const auto h1 = mesh_->halfedge_handle(e, 1);
    const auto v0 = mesh_->to_vertex_handle(h0);
    const auto v1 = mesh_->to_vertex_handle(h1);
    sourceVertexMarks_[std::size_t(v0.idx())] = true;
    sourceVertexMarks_[std::size_t(v1.idx())] = true;
    // A boundary halfedge has no face to send a wave into.
    for (auto h : {h0, h1})
        if (!mesh_->is_boundary(h))
            AddSegmentSourceWindows(mesh_->point(v0), mesh_->point(v1), mesh_->face_handle(h));
    sourceEdges_.push_back(e);
}

namespace {

// The points at parameter 0 and at the far end of an edge's frame.
template <class Mesh>
std::pair<typename Mesh::Point, typename Mesh::Point> FramePoints(const Mesh& mesh, OpenMesh::EdgeHandle e)
{
    return {mesh.point(mesh.to_vertex_handle(mesh.halfedge_handle(e, 0))),
            mesh.point(mesh.to_vertex_handle(mesh.halfedge_handle(e, 1)))};
}

} // namespace

// Treats the segment as a plane wave source inside face f. On each edge it finds the strip lying
// straight in front of the segment and stores it as a kind 1 window. The two ends are then added
// as point sources, which reach the parts outside the strip.
template <class MeshT>
void GeodesicT<MeshT>::AddSegmentSourceWindows(const typename Mesh::Point& s0, const typename Mesh::Point& s1,
                                               OpenMesh::FaceHandle f)
{
    for (auto heh : mesh_->fh_range(f)) {
        const auto e = mesh_->edge_handle(heh);
        const auto [p0, p1] = FramePoints(*mesh_, e);
        auto dir = p1 - p0;
        const double dirLength = dir.norm();
        if (dirLength > 0)
            dir /= dirLength;
        const auto inFrame = [&](const typename Mesh::Point& p) {
            const double x = OpenMesh::dot(dir, p - p0);
            return EdgePoint2{x, ((p - p0) - dir * x).norm()};
        };
        EdgePoint2 a = inFrame(s0);
        EdgePoint2 b = inFrame(s1);
        // The norm in inFrame is unsigned; the face of halfedge 0 lies at negative y.
        if (IsFirstHalfedge(heh)) {
            a.y = -a.y;
            b.y = -b.y;
        }
        // The segment turned by 90 degrees gives the direction of the wave: from a = (0, -1) to b
        // = (2, -1) it is (0, 2), or (0, 1) after scaling.
        double u = -(b.y - a.y);
        double v = b.x - a.x;
        const double waveLength = std::sqrt(u * u + v * v);
        // A segment without length has no wave direction. Its ends still act as point sources
        // after the loop.
        if (waveLength == 0)
            continue;
        u /= waveLength;
        v /= waveLength;
        const Ray2 edgeLine{{0, 0}, {1, 0}};
        const auto hit0 = RayIntersection({a, {u, v}}, edgeLine);
        const auto hit1 = RayIntersection({b, {u, v}}, edgeLine);
        if (hit0.count != 1 || hit1.count != 1)
            continue;
        const double length = EdgeLengthOf(e);
        double t0 = std::clamp(hit0.b, 0.0, length);
        double t1 = std::clamp(hit1.b, 0.0, length);
        // Measured from the clamped point to the line of the segment, because clamping may have
        // moved the point away from where the ray hit. With a = (0, -1), direction (0, 1) and t0 =
        // 0 this gives 1.
        double d0 = std::abs((t0 - a.x) * u - a.y * v);
        double d1 = std::abs((t1 - b.x) * u - b.y * v);
        // The hits come in the order of the segment's ends, which may run against the edge. The
        // distances must change places with their parameters.
        if (t0 > t1) {
            std::swap(t0, t1);
            std::swap(d0, d1);
        }
        // A strip that misses the edge is clamped to a single point and gives no window.
        if (t1 > t0) {
            WindowT w(windowCounter_++, 1, t0, t1, d0, d1, 0, heh, 0, false);
            AddWindow(w);
        }
    }
    AddPointSourceInFace(s0, f);
    AddPointSourceInFace(s1, f);
}

// Each edge of the face gets one kind 0 window over its full length, fixed by the distances from p
// to the edge's ends. For an edge from (0, 0) to (4, 0) and p = (0, 3) these are 3 and 5.
template <class MeshT>
void GeodesicT<MeshT>::AddPointSourceInFace(const typename Mesh::Point& p, OpenMesh::FaceHandle f)
{
    for (auto heh : mesh_->fh_range(f)) {
        const auto [p0, p1] = FramePoints(*mesh_, mesh_->edge_handle(heh));
        const double length = (p1 - p0).norm();
        if (length > kSourcesEps) {
            WindowT w(windowCounter_++, 0, 0, length, (p0 - p).norm(), (p1 - p).norm(), 0, heh, 0, false);
            AddWindow(w);
        }
    }
}

// Starts the field at v with distance sigma: a wave along each edge leaving v, and a point source
// window on the edge facing v in each adjacent face. The wave has sigma added into d0 and d1,
// while the point source window carries it separately, so that its d0 and d1 remain plain lengths.
template <class MeshT>
void GeodesicT<MeshT>::AddSourceVertex(OpenMesh::VertexHandle v, double sigma)
{
    // Marked vertices are later given distance 0, so a vertex that starts above 0 must not be
    // marked.
    if (sigma == 0)
        sourceVertexMarks_[std::size_t(v.idx())] = true;
    const auto pv = mesh_->point(v);
    for (auto h : mesh_->voh_range(v)) {
        // A plane wave along the edge, v at its far end when h is halfedge 0.
        const double length = EdgeLengthOf(h);
        const bool first = IsFirstHalfedge(h);
        WindowT along(windowCounter_++, 1, 0, length, first ? length + sigma + kSourceLift : sigma + kSourceLift,
                      first ? sigma + kSourceLift : length + sigma + kSourceLift, 0, h, 0, true);
        // Raises the distance at the end away from v by a small step and tests again. The cached
        // minimum has to follow the change, and a wave that still fails is left out.
        if (!IsValidWindow(along)) {
            (first ? along.d0 : along.d1) += kSourcesEps;
            along.UpdateMinDistance();
        }
        if (IsValidWindow(along))
            AddWindow(along);
        if (mesh_->is_boundary(h))
            continue;
        // The point source v seen from the edge opposite it in h's face.
        const auto opposite = mesh_->next_halfedge_handle(h);
        // In a triangle, the halfedge after one that leaves v is the one facing v.
        const double oppositeLength = EdgeLengthOf(opposite);
        if (oppositeLength > kSourcesEps) {
            const auto [p0, p1] = FramePoints(*mesh_, mesh_->edge_handle(opposite));
            WindowT w(windowCounter_++, 0, 0, oppositeLength, (p0 - pv).norm(), (p1 - pv).norm(), sigma, opposite, 0,
                      true);
            AddWindow(w);
        }
    }
    mesh_->property(vp_state_, v) = 2;
}

// A window that reaches an end of its edge offers its full distance there, d plus sigma, to the
// vertex. The comparisons are exact, so a window stopping short by the smallest amount offers
// nothing; window ends must be set to exactly 0 or the edge length to count.
template <class MeshT>
void GeodesicT<MeshT>::OfferEndDistances(const WindowT& w)
{
    const auto e = mesh_->edge_handle(w.halfedge);
    if (w.b0 == 0)
        OfferVertexDistance(mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 0)), w.d0 + w.sigma);
    if (w.b1 == EdgeLengthOf(e))
        OfferVertexDistance(mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 1)), w.d1 + w.sigma);
}

template <class MeshT>
void GeodesicT<MeshT>::OfferVertexDistance(OpenMesh::VertexHandle v, double distance)
{
    const auto& slot = mesh_->property(vp_source_window_, v);
    // Only a gain of at least 1e-8 is accepted, so rounding differences do not queue a vertex
    // again. Against a stored 5, an offer of 4.9999 passes and 4.999999999 does not.
    if (slot && !(distance <= slot->sigma - kSourcesEps))
        return;
    // The queue holds a pointer to this very window, and SetVertexWindow overwrites it in place.
    // It has to leave the queue before its values change.
    if (slot)
        Unqueue(*slot);
    SetVertexWindow(v, distance);
}

// Stores the vertex as a kind 2 window whose distance sits in sigma, with d0 and d1 at 0. It hangs
// on a halfedge pointing at v, so v needs at least one edge.
template <class MeshT>
void GeodesicT<MeshT>::SetVertexWindow(OpenMesh::VertexHandle v, double distance)
{
    const auto heh = mesh_->opposite_halfedge_handle(mesh_->halfedge_handle(v));
    const auto e = mesh_->edge_handle(heh);
    // Here 0 or 1 names the end of the edge at which v lies; it is not a length, so the far end of
    // an edge of length 7 is also stored as 1.
    const double end = mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 0)) == v ? 0 : 1;
    const WindowT w(windowCounter_++, 2, end, end, 0, 0, distance, heh, 0, false);
    auto& slot = mesh_->property(vp_source_window_, v);
    if (slot)
        *slot = w;
    else
        slot = std::make_shared<WindowT>(w);
    mesh_->property(vp_state_, v) = 2;
    // The queue gets a raw pointer while the slot keeps ownership, so the slot must stay alive for
    // as long as the entry is queued.
    queue_->insert(slot.get());
}

// ---------------------------------------------------------------------------
// Vertex distances and bump repair

template <class MeshT>
void GeodesicT<MeshT>::ComputeVertexDistances()
{
    // Vertex distances are read before the repair changes any list, so they do not reflect the
    // repaired windows.
    VertexDistancesFromWindows();
    RepairDistanceBumps();
}

// Takes for each vertex the smallest distance offered by the windows at its end of the surrounding
// edges. Source vertices get 0, and vertices whose edges have no windows keep the "no distance"
// value. Vertices with windows nearby that do not reach them are settled in a second pass.
template <class MeshT>
void GeodesicT<MeshT>::VertexDistancesFromWindows()
{
    std::vector<OpenMesh::VertexHandle> unresolved;
    for (auto v : mesh_->vertices()) {
        if (std::size_t(v.idx()) >= sourceVertexMarks_.size())
            continue;
        double& distance = mesh_->property(vdata_, v).distance;
        if (sourceVertexMarks_[std::size_t(v.idx())]) {
            distance = 0;
            continue;
        }
        distance = kSourcesNoDistance;
        double m = kSourcesNoDistance;
        bool reached = false;
        for (auto h : mesh_->voh_range(v)) {
            const auto e = mesh_->edge_handle(h);
            const WindowList& list = mesh_->property(ep_windows_, e);
            if (list.empty())
                continue;
            reached = true;
            double value = -1;
            // Parameter 0 lies at the vertex halfedge 0 points to, so the first window is the one
            // nearest v; at the other end it is the last. Both rely on the list being ordered.
            if (mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 0)) == v) {
                if (std::abs(list.front().b0) < kVertexReach)
                    value = list.front().d0 + list.front().sigma;
            } else if (std::abs(list.back().b1 - EdgeLengthOf(e)) < kVertexReach) {
                value = list.back().d1 + list.back().sigma;
            }
            if (value >= 0 && value < m)
                m = value;
        }
        if (!reached)
            continue;
        if (Missing(m))
            unresolved.push_back(v);
        else
            distance = m;
    }
    // Vertices whose windows stop short take the mean of their reached
    // neighbours; excluded vertices give nothing.
    for (auto v : unresolved) {
        // The mean waits until all direct distances are known. A vertex filled in here can count
        // for a later one, so the result may depend on the order. Neighbours at 2 and 4 plus one
        // without a distance give 3.
        double sum = 0;
        int count = 0;
        for (auto n : mesh_->vv_range(v)) {
            const auto& data = mesh_->property(vdata_, n);
            if (!data.excluded && !Missing(data.distance)) {
                sum += data.distance;
                ++count;
            }
        }
        mesh_->property(vdata_, v).distance = count > 0 ? sum / count : kSourcesNoDistance;
    }
}

template <class MeshT>
void GeodesicT<MeshT>::RepairDistanceBumps()
{
    for (auto e : mesh_->edges())
        RepairEdgeBumps(e, mesh_->property(ep_windows_, e));
}

// A run is repaired only if it is narrow: up to 1% of the edge but at least 1e-4, so 0.02 on an
// edge of length 2. A single replacement window is tried first, then stretching the neighbours; if
// both fail, the run stays. All runs are found before the first edit, so an edit must keep the
// iterators of later runs valid.
template <class MeshT>
void GeodesicT<MeshT>::RepairEdgeBumps(OpenMesh::EdgeHandle e, WindowList& list)
{
    if (list.empty())
        return;
    const auto runs = FindRaisedRuns(FindDiscontinuities(list));
    const double tolerance = std::max(1e-4, 0.01 * EdgeLengthOf(e));
    for (const auto& run : runs)
        if (run.rightIt->b0 - run.leftIt->b0 <= tolerance && !ReplaceRangeByWindow(run, list))
            ExtendNeighboursOverRange(run, list);
}

// The range is half open: the window at rightIt stays and remains usable by the caller.
template <class MeshT>
void GeodesicT<MeshT>::EraseRange(const WindowJump& range, WindowList& list)
{
    // The queue is empty after a run; should it not be, it must not keep
    // pointers to erased windows.
    for (auto it = range.leftIt; it != range.rightIt; ++it)
        Unqueue(*it);
    EraseWindows(list, range.leftIt, range.rightIt);
}

// Bridges the run with one plane wave that takes the run's distances at both sides. The run needs
// a window before it and one after it, as both are dereferenced. If the wave is invalid the list
// is untouched, and the caller can try the other repair.
template <class MeshT>
bool GeodesicT<MeshT>::ReplaceRangeByWindow(const WindowJump& range, WindowList& list)
{
    const WindowT& before = *std::prev(range.leftIt);
    const WindowT& next = *range.rightIt;
    const WindowT w(windowCounter_++, 1, before.b1, next.b0, range.leftDistance, range.rightDistance, 0,
                    before.halfedge, std::max(before.mergeError, next.mergeError), false);
    if (!IsValidWindow(w))
        return false;
    EraseRange(range, list);
    StoreWindow(list, range.rightIt, w);
    return true;
}

// Stretches copies of both neighbours over the run and lets IntersectWindows cut them against each
// other. Neighbours [0, 0.50] and [0.52, 1] become [0, 0.52] and [0.50, 1], overlapping just where
// the run was.
template <class MeshT>
bool GeodesicT<MeshT>::ExtendNeighboursOverRange(const WindowJump& range, WindowList& list)
{
    const auto beforeIt = std::prev(range.leftIt);
    WindowT left = *beforeIt;
    WindowT right = *range.rightIt;
    // Kept because the next call moves left.b1, while the right window must start at the old end.
    const double x = left.b1;
    AdjustWindowBounds(left, left.b0, right.b0);
    AdjustWindowBounds(right, x, right.b1);
    bool leftChanged = false;
    bool rightChanged = false;
    std::vector<WindowT> extra;
    IntersectWindows(left, right, leftChanged, rightChanged, extra);
    // Accepted only if the cut changed a window, left no additional pieces and kept both sides
    // valid. Up to here only copies were altered, so a refusal leaves the list as it was.
    if (!(leftChanged || rightChanged) || !extra.empty() || !IsValidWindow(left) || !IsValidWindow(right))
        return false;
    EraseRange(range, list);
    left.UpdateMinDistance();
    right.UpdateMinDistance();
    *beforeIt = left;
    *range.rightIt = right;
    return true;
}

// Moves the window's ends, limited to the edge, and recomputes the distance at each end that
// moves. An unmoved end keeps its stored value exactly. The cached minimum is not refreshed; the
// caller has to do that.
template <class MeshT>
void GeodesicT<MeshT>::AdjustWindowBounds(WindowT& w, double a, double b)
{
    a = std::max(a, 0.0);
    b = std::min(b, EdgeLengthOf(w.halfedge));
    // Both distances are taken before either end changes, since they must come from the window as
    // it was.
    const double d0 = WindowDistance(w, a);
    const double d1 = WindowDistance(w, b);
    if (a != w.b0) {
        w.d0 = d0;
        w.b0 = a;
    }
    if (b != w.b1) {
        w.d1 = d1;
        w.b1 = b;
    }
}

template <class MeshT>
void GeodesicT<MeshT>::MarkLimitRegion()
{
    // The tags live in the status bits, which the mesh may not carry yet.
    if (!mesh_->has_edge_status())
        mesh_->request_edge_status();
    if (!mesh_->has_face_status())
        mesh_->request_face_status();
    // An edge without windows keeps the huge start value and so lies outside an ordinary limit.
    for (auto e : mesh_->edges()) {
        double nearest = kSourcesNoDistance;
        for (const auto& w : mesh_->property(ep_windows_, e))
            nearest = std::min(nearest, WindowMinDistance(w));
        mesh_->status(e).set_tagged(nearest <= limit_ + 1e-12);
    }
    // Needs the finished edge tags: one edge within the limit is enough to tag a face.
    for (auto f : mesh_->faces()) {
        bool tagged = false;
        for (auto e : mesh_->fe_range(f))
            tagged = tagged || mesh_->status(e).tagged();
        mesh_->status(f).set_tagged(tagged);
    }
    // Clears the lists of edges that touch no tagged face. An edge beyond the limit keeps its
    // windows if it shares a face with an edge inside it, so points in that face can still be read
    // from all its sides. The invalid face at a border is passed over.
    for (auto e : mesh_->edges()) {
        bool kept = false;
        for (int i = 0; i < 2; ++i) {
            const auto f = mesh_->face_handle(mesh_->halfedge_handle(e, i));
            kept = kept || (f.is_valid() && mesh_->status(f).tagged());
        }
        if (!kept) {
            WindowList& list = mesh_->property(ep_windows_, e);
            EraseWindows(list, list.begin(), list.end());
        }
    }
}

template void MeshGeodesic::SetSourceVertices(const std::vector<bool>&);
template void MeshGeodesic::UpdateBlockedEdges();
template void MeshGeodesic::AddSourceEdge(OpenMesh::EdgeHandle);
template void MeshGeodesic::AddSegmentSourceWindows(const Mesh::Point&, const Mesh::Point&, OpenMesh::FaceHandle);
template void MeshGeodesic::AddPointSourceInFace(const Mesh::Point&, OpenMesh::FaceHandle);
template void MeshGeodesic::AddSourceVertex(OpenMesh::VertexHandle, double);
template void MeshGeodesic::OfferEndDistances(const MeshWindow&);
template void MeshGeodesic::OfferVertexDistance(OpenMesh::VertexHandle, double);
template void MeshGeodesic::SetVertexWindow(OpenMesh::VertexHandle, double);
template void MeshGeodesic::ComputeVertexDistances();
template void MeshGeodesic::VertexDistancesFromWindows();
template void MeshGeodesic::RepairDistanceBumps();
template void MeshGeodesic::RepairEdgeBumps(OpenMesh::EdgeHandle, WindowList&);
template void MeshGeodesic::EraseRange(const WindowJump&, WindowList&);
template bool MeshGeodesic::ReplaceRangeByWindow(const WindowJump&, WindowList&);
template bool MeshGeodesic::ExtendNeighboursOverRange(const WindowJump&, WindowList&);
template void MeshGeodesic::AdjustWindowBounds(MeshWindow&, double, double);
template void MeshGeodesic::MarkLimitRegion();

} // namespace db
