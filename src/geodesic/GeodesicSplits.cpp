// Edge splits on a propagated mesh: handing the windows of a split edge to
// its two halves, flips of the new edges and the local re-propagation.
#include "geodesic/GeodesicT.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace db {

namespace {

// Parameters on an edge that differ by no more than this count as the same point, so a split that
// lands on a window's end leaves no sliver window behind.
constexpr double kSplitSnap = 1e-12;
// Much tighter than kSplitSnap and applied to the first start of a list: a shift or mirror can
// leave a tiny remainder above 0 there, which SnapListEnds sets to exactly 0.
constexpr double kStartSnap = 1e-16;
// A following window has to be nearer by more than this at the shared boundary before
// IsSplitNeeded takes its direction in place of the current window's.
constexpr double kDropThreshold = 1e-5;
// Lower bound for a length projected onto the edge, not for an angle. A right angle projects to 0
// and therefore does not pass as acute.
constexpr double kAcute = 1e-12;
constexpr double kSplitsTiny = 1e-16;

} // namespace

// ---------------------------------------------------------------------------
// Hand-over of the window list

template <class MeshT>
typename GeodesicT<MeshT>::WindowT GeodesicT<MeshT>::CopyWindowWithNewId(const WindowT& w, int id)
{
    WindowT copy = w;
    copy.id = id;
    return copy;
}

// Cuts the sorted window list of a split edge at parameter lengthA: the part before goes to list
// A, the rest stays in list B. With lengthA 2 and windows [0,1.5], [1.5,4], [4,5], list A gets
// [0,1.5] and [1.5,2], list B gets [2,4] and [4,5]. Both halves must have been measured already.
// The old list comes by value because a target list can be the one it was read from.
template <class MeshT>
void GeodesicT<MeshT>::DistributeSplitWindows(WindowList old, OpenMesh::EdgeHandle a, OpenMesh::EdgeHandle b,
                                              OpenMesh::VertexHandle m, const SplitHandles& split,
                                              WindowList& listA, WindowList& listB)
{
    const double lengthA = EdgeLengthOf(a);
    const double lengthB = EdgeLengthOf(b);
    listB.assign(old.begin(), old.end());
    listA.clear();
    bool found = false;
    for (auto it = listB.begin(); it != listB.end(); ++it) {
        // The windows are in rising order, so the first one to reach lengthA decides. The
        // near-equal test has to come first: a window ending 1e-13 past the split point would
        // otherwise be duplicated and leave a sliver in list B.
        if (std::abs(it->b1 - lengthA) <= kSplitSnap) {
            // Ends at the split point: it closes list A and is not copied.
            it->b1 = lengthA;
            const auto next = std::next(it);
            // The following window starts at the same snapped value, so the two lists meet without
            // a gap or overlap at the split point.
            if (next != listB.end())
                next->b0 = lengthA;
            listA.insert(listA.end(), listB.begin(), next);
            listB.erase(listB.begin(), next);
            found = true;
            break;
        }
        if (it->b1 > lengthA) {
            listA.insert(listA.end(), listB.begin(), it);
            // A straddling window enters both lists at full width for now; the two copies are cut
            // at lengthA further down.
            listA.push_back(CopyWindowWithNewId(*it, windowCounter_++));
            listB.erase(listB.begin(), it);
            found = true;
            break;
        }
    }
    // Without a window that reaches the split point there is no distance to give to m. An empty
    // old list ends here too, so callers have to sort that case out first.
    if (!found)
        throw std::logic_error("!foundSplitWindow");
    // List B may be empty here when the last window ended at the split
    // point; the repair propagation fills edge B.
    if (!listB.empty()) {
        WindowT& last = listA.back();
        WindowT& first = listB.front();
        // Equal bounds mark the two copies of a straddling window. If the split fell on a window's
        // end, these are two different windows that merely touch, and there is nothing to cut.
        if (last.b0 == first.b0 && last.b1 == first.b1) {
            // Evaluated while both copies still have their full range, because the distance
            // formula reads the bounds and end distances. Both sides receive the same value, so
            // the distance does not jump at m.
            const double e = WindowDistance(last, lengthA);
            last.b1 = lengthA;
            last.d1 = e;
            first.b0 = lengthA;
            first.d0 = e;
            last.UpdateMinDistance();
            first.UpdateMinDistance();
        }
    }
    // Has to precede the reframing: that step may reverse list A and swap d0 with d1, and then
    // back().d1 would no longer be the distance at the split point.
    SetVertexWindow(m, listA.back().sigma + listA.back().d1);
    ReframeSplitWindows(a, b, m, split, lengthA, lengthA + lengthB, listA, listB);
    SnapListEnds(lengthA, listA);
    SnapListEnds(lengthB, listB);
}

template <class MeshT>
void GeodesicT<MeshT>::ReframeSplitWindows(OpenMesh::EdgeHandle a, OpenMesh::EdgeHandle b, OpenMesh::VertexHandle m,
                                           const SplitHandles& split, double lengthA, double lengthAB,
                                           WindowList& listA, WindowList& listB)
{
    // Turns a list end for end: [2,4] on length 5 becomes [1,3] with d0 and d1 exchanged.
    // Reversing the list keeps the windows in rising order, and the clamp catches rounding below
    // 0.
    const auto mirror = [](WindowList& list, double length) {
        list.reverse();
        for (WindowT& w : list) {
            const double b0 = std::max(0.0, length - w.b1);
            const double b1 = std::max(0.0, length - w.b0);
            w.b0 = b0;
            w.b1 = b1;
            std::swap(w.d0, w.d1);
        }
    };
    // Parameter 0 of an edge lies at the to-vertex of its halfedge 0. The old parameter starts at
    // split.endVertex, so list A must be turned when halfedge 0 of a ends at m instead.
    if (mesh_->to_vertex_handle(mesh_->halfedge_handle(a, 0)) == m)
        mirror(listA, lengthA);
    // List B still counts from the start of the old edge. If its new frame begins at the far end,
    // mirroring over the whole old length turns and shifts in one step; if it begins at m,
    // subtracting lengthA is enough. With lengthA 2 and lengthAB 5, [2,4] becomes [1,3] or [0,2].
    if (mesh_->from_vertex_handle(mesh_->halfedge_handle(b, 0)) == m) {
        mirror(listB, lengthAB);
    } else {
        for (WindowT& w : listB) {
            w.b0 = std::max(0.0, w.b0 - lengthA);
            w.b1 = std::max(0.0, w.b1 - lengthA);
        }
    }
    auto aIn = mesh_->halfedge_handle(a, 0);
    if (mesh_->to_vertex_handle(aIn) != m)
        aIn = mesh_->opposite_halfedge_handle(aIn);
    const auto aOut = mesh_->opposite_halfedge_handle(aIn);
    auto bOut = mesh_->halfedge_handle(b, 0);
    if (mesh_->from_vertex_handle(bOut) != m)
        bOut = mesh_->opposite_halfedge_handle(bOut);
    const auto bIn = mesh_->opposite_halfedge_handle(bOut);
    // The halfedge of a window says from which side of the edge its distances come, and that side
    // must survive the split. split.halfedge ran from the start vertex to the end vertex; its two
    // pieces in that direction are bIn, which enters m, and aOut, which leaves it.
    for (WindowT& w : listA)
        w.halfedge = w.halfedge == split.halfedge ? aOut : aIn;
    for (WindowT& w : listB)
        w.halfedge = w.halfedge == split.halfedge ? bIn : bOut;
}

template <class MeshT>
void GeodesicT<MeshT>::SnapListEnds(double length, WindowList& list)
{
    // Removes the rounding left at both ends of the edge by the shift or mirror. A moved bound
    // calls for a new minimum distance, and a window that then fails the validity test leaves the
    // list. Emptiness is tested again for the far end, since the near end may have dropped the
    // last window.
    if (!list.empty()) {
        WindowT& first = list.front();
        if (first.b0 != 0 && std::abs(first.b0) <= kStartSnap) {
            AdjustWindowBounds(first, 0, first.b1);
            first.UpdateMinDistance();
            if (!IsValidWindow(first))
                list.pop_front();
        }
    }
    if (!list.empty()) {
        WindowT& last = list.back();
        if (last.b1 != length && std::abs(last.b1 - length) <= kSplitSnap) {
            AdjustWindowBounds(last, last.b0, length);
            last.UpdateMinDistance();
            if (!IsValidWindow(last))
                list.pop_back();
        }
    }
}

template <class MeshT>
void GeodesicT<MeshT>::RepointVertexWindow(const Halfedges& halfedges, OpenMesh::VertexHandle v)
{
    // The window kept at a vertex must name a halfedge that ends at that vertex. A split puts m
    // between the old ends, so a stored halfedge may now end elsewhere; a vertex without a window,
    // or with one that still fits, is left alone.
    const auto& window = mesh_->property(vp_source_window_, v);
    if (!window || mesh_->to_vertex_handle(window->halfedge) == v)
        return;
    // The four halfedges of the two halves include one that ends at each old end vertex and two
    // that end at m, where the first match is taken. Reaching the throw means v belongs to neither
    // half.
    for (auto h : halfedges)
        if (mesh_->to_vertex_handle(h) == v) {
            window->halfedge = h;
            return;
        }
    throw std::logic_error("!foundNewHalfedge");
}

// ---------------------------------------------------------------------------
// Which edges to split

template <class MeshT>
double GeodesicT<MeshT>::InitialSplitThreshold() const
{
    double longest = 0;
    for (auto e : mesh_->edges())
        longest = std::max(longest, mesh_->property(ep_length_, e));
    // Half the longest edge, raised a little so that edges of exactly half that length count as
    // short in IsSplitNeeded despite rounding. With a longest edge of 2, an edge of length 1 is
    // not split.
    return 0.5 * longest + 1e-12;
}

template <class MeshT>
void GeodesicT<MeshT>::CornerVertices(std::set<OpenMesh::VertexHandle>& corners) const
{
    for (auto v : mesh_->vertices()) {
        if (!IsSourceVertex(v))
            continue;
        OpenMesh::HalfedgeHandle along[2];
        int count = 0;
        // The first two source neighbours met around v give the two directions of the source line;
        // with fewer than two, v is an end or an isolated source and no corner.
        for (auto h : mesh_->voh_range(v))
            if (count < 2 && IsSourceVertex(mesh_->to_vertex_handle(h)))
                along[count++] = h;
        if (count < 2)
            continue;
        const auto d0 = mesh_->calc_edge_vector(along[0]).normalized();
        const auto d1 = mesh_->calc_edge_vector(along[1]).normalized();
        // The absolute value treats a line that runs straight on, dot product -1, like one that
        // folds back, dot product 1: neither is a corner. A right-angled bend gives 0 and is one.
        // The limit is cos(pi/8), about 0.924, so bends up to 22.5 degrees still count as
        // straight.
        if (std::abs(OpenMesh::dot(d0, d1)) < cosCornerAngle_)
            corners.insert(v);
    }
}

template <class MeshT>
bool GeodesicT<MeshT>::IsEdgeExcludedFromSplit(OpenMesh::EdgeHandle e) const
{
    const auto h = mesh_->halfedge_handle(e, 0);
    const auto a = mesh_->from_vertex_handle(h);
    const auto b = mesh_->to_vertex_handle(h);
    if (!mesh_->property(vdata_, a).inside || !mesh_->property(vdata_, b).inside)
        return true;
    // An edge between two source vertices is taken as part of the source itself, so splitting it
    // would not refine the distances around it.
    return IsSourceVertex(a) && IsSourceVertex(b);
}

template <class MeshT>
bool GeodesicT<MeshT>::IsSplitNeeded(OpenMesh::EdgeHandle e, double threshold,
                                     const std::set<OpenMesh::VertexHandle>& corners) const
{
    // The cheap tests come first: a short edge is never split, whatever its windows look like,
    // while a long edge touching a corner is split without looking at them.
    if (mesh_->property(ep_length_, e) <= threshold)
        return false;
    if (corners.count(mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 0))) ||
        corners.count(mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 1))))
        return true;
    const WindowList& list = mesh_->property(ep_windows_, e);
    if (list.empty())
        return false;
    const double tol = targetEdgeLength_;
    const auto direction = [this](const WindowT& w, double x) {
        EdgePoint2 g;
        WindowDirectionAt(w, x, g.x, g.y);
        return g;
    };
    // The direction at parameter 0 is the reference for the whole edge; the loop measures how far
    // the direction has turned from it at each window's end.
    const EdgePoint2 g0 = direction(list.front(), 0);
    double last = -1;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const WindowT& w = *it;
        double x = w.b1;
        const WindowT* u = &w;
        const auto next = std::next(it);
        // At the boundary of two windows the nearer one gives the true direction, so the next
        // window is used when it is clearly closer there.
        if (next != list.end() && next->d0 + next->sigma < w.d1 + w.sigma - kDropThreshold) {
            x = next->b0;
            u = &*next;
        }
        const EdgePoint2 g = direction(*u, x);
        // Rounding can push the dot product of two nearly equal directions just past 1, where acos
        // would give no number; hence the clamp.
        const double angle = std::acos(std::clamp(g0.x * g.x + g0.y * g.y, -1.0, 1.0));
        // The sagitta of an arc of chord x that turns by the angle.
        const double sagitta = 0.5 * x * std::tan(angle / 4);
        // The bend up to here is within a tenth of the target edge length. For x = 1 and a turn of
        // 90 degrees the sagitta is 0.5 * tan(22.5 degrees), about 0.207, so a target of 1 with
        // its limit of 0.1 calls for a split.
        if (sagitta <= 0.1 * tol) {
            last = -1;
            continue;
        }
        // Windows ending within a tenth of the target length after a tolerated one are passed over
        // too, so a cluster of short windows does not force a split by itself.
        if (last >= 0 && w.b1 < last + 0.1 * tol)
            continue;
        // One short window with a turn below 22.5 degrees is forgiven and its end remembered. If
        // the bend lasts beyond that small stretch, a later pass returns true.
        if (last < 0 && angle < std::numbers::pi / 8 && w.b1 - w.b0 < 0.1 * tol) {
            last = w.b1;
            continue;
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Splitting and flipping

template <class MeshT>
void GeodesicT<MeshT>::SplitEdge(OpenMesh::EdgeHandle e, const typename Mesh::Point& point, SplitHandles& split,
                                 Halfedges& halfedges)
{
    // Direction and end vertices are noted before the split, because afterwards the halfedges of e
    // no longer join the two old ends. The window transfer relies on this old direction.
    split.halfedge = mesh_->halfedge_handle(e, 0);
    split.endVertex = mesh_->to_vertex_handle(split.halfedge);
    split.startVertex = mesh_->from_vertex_handle(split.halfedge);
    split.newVertex = mesh_->add_vertex(point);
    mesh_->split(e, split.newVertex);
    halfedges.clear();
    FindSplitEdges(split, halfedges);
}

template <class MeshT>
void GeodesicT<MeshT>::FindSplitEdges(SplitHandles& split, Halfedges& halfedges) const
{
    // The halves are looked up through their vertices and not by index, so nothing depends on
    // which half keeps the old handle. e0 is the half at the old end vertex, where parameter 0
    // was, and e1 the one at the start vertex.
    const auto toNew = mesh_->find_halfedge(split.endVertex, split.newVertex);
    const auto toStart = mesh_->find_halfedge(split.newVertex, split.startVertex);
    if (!toNew.is_valid() || !toStart.is_valid())
        throw std::logic_error("splitEdgeHandle0 invalid");
    split.e0 = mesh_->edge_handle(toNew);
    split.e1 = mesh_->edge_handle(toStart);
    // Appends, so SplitEdge empties the list beforehand; RepointVertexWindow searches these four
    // halfedges.
    for (auto e : {split.e0, split.e1}) {
        halfedges.push_back(mesh_->halfedge_handle(e, 0));
        halfedges.push_back(mesh_->halfedge_handle(e, 1));
    }
}

template <class MeshT>
void GeodesicT<MeshT>::UpdateSplitEdgeData(const SplitHandles& split, std::size_t edgeCount)
{
    const auto measure = [this](OpenMesh::EdgeHandle e) {
        mesh_->property(ep_length_, e) = mesh_->calc_edge_length(e);
    };
    // The halves are measured by handle because one of them can reuse the old edge, whose index
    // lies below edgeCount. The loop then covers the edges added by the split, which have the
    // indices from edgeCount on.
    measure(split.e0);
    measure(split.e1);
    for (std::size_t i = edgeCount; i < mesh_->n_edges(); ++i)
        measure(mesh_->edge_handle(int(i)));
    const auto m = split.newVertex;
    // A new vertex starts without the saddle flag and without a window of its own;
    // DistributeSplitWindows supplies the distance later.
    mesh_->property(vp_state_, m) = 0;
    mesh_->property(vp_source_window_, m).reset();
    // The new vertex is a source when both old ends are, as it then lies on a source edge. One
    // source end is not enough. The inside and onCurve marks below follow the same rule.
    const bool source = IsSourceVertex(split.endVertex) && IsSourceVertex(split.startVertex);
    if (sourceVertexMarks_.size() <= std::size_t(m.idx()))
        sourceVertexMarks_.resize(std::size_t(m.idx()) + 1, false);
    sourceVertexMarks_[std::size_t(m.idx())] = source;
    const VertexData& a = mesh_->property(vdata_, split.endVertex);
    const VertexData& b = mesh_->property(vdata_, split.startVertex);
    VertexData& d = mesh_->property(vdata_, m);
    d.inside = a.inside && b.inside;
    d.onCurve = a.onCurve && b.onCurve;
    d.excluded = false;
}

template <class MeshT>
void GeodesicT<MeshT>::TransferWindowsToSplitEdges(OpenMesh::EdgeHandle e, std::size_t edgeCount,
                                                   const SplitHandles& split, const Halfedges& halfedges)
{
    // A real copy, not a reference: one of the two halves can keep the handle e, and its list is
    // overwritten during the distribution.
    const WindowList old = mesh_->property(ep_windows_, e);
    if (old.empty())
        return;
    // Lengths first, since the distribution reads them to find the split point.
    UpdateSplitEdgeData(split, edgeCount);
    WindowList& listA = mesh_->property(ep_windows_, split.e0);
    WindowList& listB = mesh_->property(ep_windows_, split.e1);
    const std::size_t before = listA.size() + listB.size();
    DistributeSplitWindows(old, split.e0, split.e1, split.newVertex, split, listA, listB);
    // Both lists are counted before and after, because one may have held the old windows. With 100
    // windows in total and 3 on the old edge, a straddling window gives 2 + 2 and a new total of
    // 101. Adding before subtracting avoids dipping below zero on the way.
    windowCount_ = windowCount_ + listA.size() + listB.size() - before;
    peakWindowCount_ = std::max(peakWindowCount_, windowCount_);
    // Comes after the distribution, so that the window just set for the new vertex is covered as
    // well as those of the old ends.
    RepointVertexWindow(halfedges, split.endVertex);
    RepointVertexWindow(halfedges, split.newVertex);
    RepointVertexWindow(halfedges, split.startVertex);
}

template <class MeshT>
bool GeodesicT<MeshT>::IsFlipShorter(OpenMesh::EdgeHandle e) const
{
    if (mesh_->is_boundary(e))
        return false;
    const auto h0 = mesh_->halfedge_handle(e, 0);
    const auto h1 = mesh_->halfedge_handle(e, 1);
    const auto c = mesh_->point(mesh_->to_vertex_handle(mesh_->next_halfedge_handle(h0)));
    const auto d = mesh_->point(mesh_->to_vertex_handle(mesh_->next_halfedge_handle(h1)));
    // Compares the stored length with the straight distance in space between the two opposite
    // corners; equal lengths do not flip, so a flip cannot be undone by the same test.
    return mesh_->property(ep_length_, e) > (c - d).norm();
}

template <class MeshT>
bool GeodesicT<MeshT>::AreBaseAnglesAcute(OpenMesh::EdgeHandle e) const
{
    if (mesh_->is_boundary(e))
        return false;
    const auto h0 = mesh_->halfedge_handle(e, 0);
    const auto h1 = mesh_->halfedge_handle(e, 1);
    const auto a = mesh_->point(mesh_->from_vertex_handle(h0));
    const auto b = mesh_->point(mesh_->to_vertex_handle(h0));
    const auto c = mesh_->point(mesh_->to_vertex_handle(mesh_->next_halfedge_handle(h0)));
    const auto d = mesh_->point(mesh_->to_vertex_handle(mesh_->next_halfedge_handle(h1)));
    const double length = (b - a).norm();
    // Guards the division below; an edge this short has no usable direction.
    if (length <= kSplitsTiny)
        throw std::logic_error("Produced degenerate edge.");
    const auto u = (b - a) / length;
    // Each term projects a side onto the edge from one of its ends, so all four angles at a and b
    // must be below 90 degrees. The two angles at either end then add up to less than 180, and the
    // faces, laid flat, form a convex quadrilateral in which the other diagonal stays inside.
    return OpenMesh::dot(c - a, u) > kAcute && OpenMesh::dot(c - b, -u) > kAcute && OpenMesh::dot(d - a, u) > kAcute &&
           OpenMesh::dot(d - b, -u) > kAcute;
}

template <class MeshT>
void GeodesicT<MeshT>::FlipNewEdges(std::size_t firstNewEdge, const std::set<OpenMesh::EdgeHandle>& kept)
{
    // Works on edges by index from firstNewEdge and leaves the kept ones alone. A flip keeps the
    // number of edges and the handle, so the loop bound stays valid.
    for (std::size_t i = firstNewEdge; i < mesh_->n_edges(); ++i) {
        const auto e = mesh_->edge_handle(int(i));
        if (kept.count(e))
            continue;
        // The topological test goes first: a flip the mesh cannot take must be ruled out before
        // geometry matters. The length is measured again after the flip because later flips and
        // the windows read the stored value.
        if (mesh_->is_flip_ok(e) && IsFlipShorter(e) && AreBaseAnglesAcute(e)) {
            mesh_->flip(e);
            mesh_->property(ep_length_, e) = mesh_->calc_edge_length(e);
        }
    }
}

// ---------------------------------------------------------------------------
// Re-propagation around the new edges

template <class MeshT>
void GeodesicT<MeshT>::CollectRepairEdges(std::size_t firstNewEdge, const std::set<OpenMesh::EdgeHandle>& kept)
{
    // Defines the only edges that accept windows while repairMode_ is set: those made since
    // firstNewEdge, without the kept ones, whose windows were already handed over.
    repairEdges_.clear();
    for (std::size_t i = firstNewEdge; i < mesh_->n_edges(); ++i) {
        const auto e = mesh_->edge_handle(int(i));
        if (!kept.count(e))
            repairEdges_.insert(e);
    }
}

template <class MeshT>
void GeodesicT<MeshT>::RestoreSourcesInFaces(const std::vector<OpenMesh::FaceHandle>& faces)
{
    // The marks are indexed by vertex, and splits have added vertices since they were last sized.
    if (sourceVertexMarks_.size() < mesh_->n_vertices())
        sourceVertexMarks_.resize(mesh_->n_vertices(), false);
    for (auto f : faces)
        for (auto e : mesh_->fe_range(f)) {
            const auto h = mesh_->halfedge_handle(e, 0);
            if (IsSourceVertex(mesh_->from_vertex_handle(h)) && IsSourceVertex(mesh_->to_vertex_handle(h)))
                AddSourceEdge(e);
        }
    for (auto f : faces)
        for (auto v : mesh_->fv_range(f))
            if (IsSourceVertex(v))
                AddSourceVertex(v, 0);
}

template <class MeshT>
void GeodesicT<MeshT>::SeedRepairPropagation(const std::set<OpenMesh::EdgeHandle>& kept)
{
    std::vector<OpenMesh::FaceHandle> faces;
    for (auto e : kept)
        for (int side = 0; side < 2; ++side) {
            const auto f = mesh_->face_handle(mesh_->halfedge_handle(e, side));
            if (f.is_valid())
                faces.push_back(f);
        }
    // Emptied before the sources are restored, so that nothing they queue is thrown away again.
    queue_->clear();
    RestoreSourcesInFaces(faces);
    std::set<OpenMesh::VertexHandle> vertices;
    for (auto f : faces) {
        for (auto h : mesh_->fh_range(f)) {
            if (IsSourceVertex(mesh_->from_vertex_handle(h)) && IsSourceVertex(mesh_->to_vertex_handle(h)))
                continue;
            // The windows that enter the face: their pseudo-sources lie
            // across h, so they carry the field in over the face's sides.
            const auto across = mesh_->opposite_halfedge_handle(h);
            // By reference, since the queue holds the address of the stored window and a copy
            // would be gone after the loop.
            for (WindowT& w : mesh_->property(ep_windows_, mesh_->edge_handle(h)))
                if (w.halfedge == across)
                    queue_->insert(&w);
        }
        for (auto v : mesh_->fv_range(f))
            vertices.insert(v);
    }
    // The set removes repeats, as neighbouring faces share vertices. The queue gets a plain
    // pointer; the vertex property keeps ownership.
    for (auto v : vertices)
        if (const auto& window = mesh_->property(vp_source_window_, v))
            queue_->insert(window.get());
}

template <class MeshT>
void GeodesicT<MeshT>::RepropagateAfterSplits(std::size_t firstNewEdge, const std::set<OpenMesh::EdgeHandle>& kept)
{
    // The edge set must be complete before repair mode starts, because AddWindow consults it from
    // then on.
    CollectRepairEdges(firstNewEdge, kept);
    SeedRepairPropagation(kept);
    // Only now: the re-seeded source windows above pass the normal admission.
    repairMode_ = true;
    // The mode has to be switched off on failure too: left on, it would make AddWindow drop every
    // later window outside the repair edges.
    try {
        RunPropagationLoop();
    } catch (...) {
        repairMode_ = false;
        throw;
    }
    repairMode_ = false;
}

using EdgeSet = std::set<OpenMesh::EdgeHandle>;

// The members defined here need their own instantiation, because the class-wide one in
// GeodesicT.cpp does not see their bodies. A new member template added to this file needs a line
// here as well, or its callers will not link.
template MeshWindow MeshGeodesic::CopyWindowWithNewId(const MeshWindow&, int);
template void MeshGeodesic::DistributeSplitWindows(WindowList, OpenMesh::EdgeHandle, OpenMesh::EdgeHandle, OpenMesh::VertexHandle,
                                        const SplitHandles&, WindowList&, WindowList&);
template void MeshGeodesic::ReframeSplitWindows(OpenMesh::EdgeHandle, OpenMesh::EdgeHandle, OpenMesh::VertexHandle,
                                     const SplitHandles&, double, double, WindowList&, WindowList&);
template void MeshGeodesic::SnapListEnds(double, WindowList&);
template void MeshGeodesic::RepointVertexWindow(const Halfedges&, OpenMesh::VertexHandle);
template double MeshGeodesic::InitialSplitThreshold() const;
template void MeshGeodesic::CornerVertices(std::set<OpenMesh::VertexHandle>&) const;
template bool MeshGeodesic::IsEdgeExcludedFromSplit(OpenMesh::EdgeHandle) const;
template bool MeshGeodesic::IsSplitNeeded(OpenMesh::EdgeHandle, double, const std::set<OpenMesh::VertexHandle>&) const;
template void MeshGeodesic::SplitEdge(OpenMesh::EdgeHandle, const GeodesicMesh::Point&, SplitHandles&, Halfedges&);
template void MeshGeodesic::FindSplitEdges(SplitHandles&, Halfedges&) const;
template void MeshGeodesic::UpdateSplitEdgeData(const SplitHandles&, std::size_t);
template void MeshGeodesic::TransferWindowsToSplitEdges(OpenMesh::EdgeHandle, std::size_t, const SplitHandles&, const Halfedges&);
template bool MeshGeodesic::IsFlipShorter(OpenMesh::EdgeHandle) const;
template bool MeshGeodesic::AreBaseAnglesAcute(OpenMesh::EdgeHandle) const;
template void MeshGeodesic::FlipNewEdges(std::size_t, const EdgeSet&);
template void MeshGeodesic::CollectRepairEdges(std::size_t, const EdgeSet&);
template void MeshGeodesic::RestoreSourcesInFaces(const std::vector<OpenMesh::FaceHandle>&);
template void MeshGeodesic::SeedRepairPropagation(const EdgeSet&);
template void MeshGeodesic::RepropagateAfterSplits(std::size_t, const EdgeSet&);

} // namespace db
