// The propagation run of the geodesic propagator: the queue loop, the step
// of one window, its propagation across the face behind its edge and the
// gap windows between neighbours whose rays spread apart.
#include "geodesic/GeodesicT.h"

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

namespace db {

namespace {

// Shared bound for nearly parallel rays, distance jumps between neighbours and windows too short
// to keep.
constexpr double kPropagationEps = 1e-8;
// Gap closing moves the far end of a window by at most this much.
constexpr double kGapReach = 1e-5;
// Touching neighbours leave a gap only when their rays spread by more.
constexpr double kRaySpread = 1e-4;

// A zero vector stays zero instead of becoming NaN; WindowRays tests for exactly that to reject a
// window whose pseudo-source lies on one of its ends.
EdgePoint2 PropagationUnit(double x, double y)
{
    const double length = std::sqrt(x * x + y * y);
    if (length > 0)
        return {x / length, y / length};
    return {0, 0};
}

} // namespace

// ---------------------------------------------------------------------------
// Queue membership and list bookkeeping

template <class MeshT>
bool GeodesicT<MeshT>::IsQueued(const WindowT& w) const
{
    // The lookup may land on a different window that the queue's order treats as equal, so the
    // pointer itself decides.
    auto* key = const_cast<WindowT*>(&w);
    const auto found = queue_->find(key);
    return found != queue_->end() && *found == key;
}

// Takes w out of the queue if it is waiting there and returns false otherwise. The queue holds
// plain pointers to windows in the edge lists, so this must come before a window is erased from
// its list.
template <class MeshT>
bool GeodesicT<MeshT>::Unqueue(const WindowT& w)
{
    auto* key = const_cast<WindowT*>(&w);
    const auto found = queue_->find(key);
    if (found == queue_->end() || *found != key)
        return false;
    queue_->erase(found);
    return true;
}

// Finds the window that starts exactly where w starts, searching from the nearer end of the edge:
// with length 10, a start of 7 is sought from the back. The early stops rely on the list being
// sorted by b0. The match is by position, so callers that need w itself must compare addresses.
template <class MeshT>
typename GeodesicT<MeshT>::WindowList::iterator GeodesicT<MeshT>::Locate(WindowList& list, const WindowT& w)
{
    if (w.b0 > 0.5 * EdgeLengthOf(w.halfedge)) {
        for (auto it = list.end(); it != list.begin();) {
            --it;
            if (it->b0 == w.b0)
                return it;
            if (it->b0 < w.b0)
                break;
        }
        return list.end();
    }
    for (auto it = list.begin(); it != list.end() && !(it->b0 > w.b0); ++it)
        if (it->b0 == w.b0)
            return it;
    return list.end();
}

// Returns the first window whose end lies strictly beyond x, or the end of the list. Both search
// directions agree because the ends ascend: for windows ending at 2, 5 and 9, x = 5 gives the one
// ending at 9, and so does x = 6.
template <class MeshT>
typename GeodesicT<MeshT>::WindowList::iterator GeodesicT<MeshT>::FirstEndingAfter(WindowList& list, double x,
                                                                                   double edgeLength)
{
    auto it = list.begin();
    if (x > 0.5 * edgeLength) {
        it = list.end();
        while (it != list.begin() && std::prev(it)->b1 > x)
            --it;
        return it;
    }
    while (it != list.end() && !(it->b1 > x))
        ++it;
    return it;
}

// Inserts before position, which the caller must choose so that the list stays sorted. Inserting
// here and erasing through EraseWindows keeps the window count and its peak right.
template <class MeshT>
typename GeodesicT<MeshT>::WindowList::iterator
GeodesicT<MeshT>::StoreWindow(WindowList& list, typename WindowList::iterator position, const WindowT& w)
{
    peakWindowCount_ = std::max(peakWindowCount_, ++windowCount_);
    return list.insert(position, w);
}

// Erases the half-open range from first to last. Callers go on using w and iterators to the
// remaining windows afterwards, so the list must leave its other elements in place.
template <class MeshT>
typename GeodesicT<MeshT>::WindowList::iterator
GeodesicT<MeshT>::EraseWindows(WindowList& list, typename WindowList::iterator first,
                               typename WindowList::iterator last)
{
    windowCount_ -= std::size_t(std::distance(first, last));
    return list.erase(first, last);
}

// ---------------------------------------------------------------------------
// The run

template <class MeshT>
void GeodesicT<MeshT>::Propagate(double mergeTolerance)
{
    // Outside repair mode, PropagateWindow also offers the distances at the window ends.
    repairMode_ = false;
    mergeTolerance_ = mergeTolerance;
    RunPropagationLoop();
    if (limitActive_)
        MarkLimitRegion();
}

template <class MeshT>
void GeodesicT<MeshT>::RunPropagationLoop()
{
    // The bound grows with the mesh, and the added one keeps it above zero for a mesh without
    // edges. With 50 steps per edge and 299 edges, 15000 steps are allowed and the next one
    // throws, leaving its window in the queue.
    const std::size_t limit = stepLimitPerEdge_ * (mesh_->n_edges() + 1);
    std::size_t steps = 0;
    while (!queue_->empty()) {
        if (++steps > limit)
            throw std::runtime_error("PROPAGATION_STEP_LIMIT_EXCEEDED: more than " + std::to_string(limit) +
                                     " window steps on a mesh of " + std::to_string(mesh_->n_edges()) + " edges");
        // The window leaves the queue before its step, because the step changes its bounds and
        // minimum distance, and an element of an ordered set must not change what it may be sorted
        // by. The window itself stays in its edge list.
        WindowT* w = *queue_->begin();
        queue_->erase(queue_->begin());
        PropagateWindow(*w);
    }
}

template <class MeshT>
void GeodesicT<MeshT>::PropagateWindow(WindowT& w)
{
    ReportInvalidWindow(w, "ERROR: invalid window should propagate (this should never happen)");
    if (!IsValidWindow(w))
        return;
    // Kinds 0 and 1 carry a front across a face: kind 0 has rays spreading from a pseudo-source,
    // kind 1 has parallel rays. Kind 2 stands for a vertex that becomes a source itself. Other
    // kinds end here.
    if (w.kind == 0 || w.kind == 1) {
        // Moving the ends can make the window invalid. It then gets its old values back and is not
        // propagated.
        const WindowT before = w;
        CloseGapsToNeighbours(w);
        if (!IsValidWindow(w)) {
            w = before;
            return;
        }
        // One call absorbs at most one neighbour on each side, so the second call can take the
        // next one on each side. Propagation comes last, so that the rays leave from the final
        // ends.
        MergeWithNeighbours(w);
        MergeWithNeighbours(w);
        w.UpdateMinDistance();
        if (!repairMode_)
            OfferEndDistances(w);
        PropagateAcrossFace(w);
    } else if (w.kind == 2) {
        AddSourceVertex(mesh_->to_vertex_handle(w.halfedge), w.sigma);
    }
}

// Moves the ends of w to meet its neighbours, or the edge end when that is within the reach, so
// that rounding leaves no uncovered slivers. The window must be in its edge's list; otherwise
// nothing happens.
template <class MeshT>
void GeodesicT<MeshT>::CloseGapsToNeighbours(WindowT& w)
{
    WindowList& list = mesh_->property(ep_windows_, mesh_->edge_handle(w.halfedge));
    const auto it = Locate(list, w);
    if (it == list.end())
        return;
    const double length = EdgeLengthOf(w.halfedge);
    // A sliver within the reach at an edge end held only by windows that
    // give larger distances there than this one is taken back: otherwise
    // the vertex reads the larger value.
    const auto beats = [&](auto first, auto last) {
        // The comparison uses total distances: w is evaluated at both ends of the other window and
        // must be strictly smaller at each. Equal values leave the other window in place.
        for (auto p = first; p != last; ++p)
            if ((p->kind != 0 && p->kind != 1 && p->kind != 3)
                || !(DistanceAtParameter(w, p->b0) < p->d0 + p->sigma)
                || !(DistanceAtParameter(w, p->b1) < p->d1 + p->sigma))
                return false;
        return true;
    };
    const auto reclaim = [&](auto first, auto last) {
        for (auto p = first; p != last; ++p)
            Unqueue(*p);
        EraseWindows(list, first, last);
    };
    // If a window covers 0 to 4e-6 and w starts at 4e-6 with smaller distances, that window is
    // erased. Then w is first in the list, and its start is set to 0 below.
    if (it != list.begin() && w.b0 > 0 && w.b0 < kGapReach && beats(list.begin(), it))
        reclaim(list.begin(), it);
    if (std::next(it) != list.end() && w.b1 < length && w.b1 > length - kGapReach
        && beats(std::next(it), list.end()))
        reclaim(std::next(it), list.end());
    double b0 = w.b0;
    double b1 = w.b1;
    if (it == list.begin()) {
        if (w.b0 > 0 && w.b0 < kGapReach)
            b0 = 0;
    } else if (std::prev(it)->b1 != w.b0) {
        // Any difference counts, so the start also moves inwards when the neighbour overlaps w.
        b0 = std::prev(it)->b1;
    }
    const auto next = std::next(it);
    if (next == list.end()) {
        if (w.b1 != length && w.b1 > length - kGapReach)
            b1 = length;
    } else if (next->b0 != w.b1) {
        b1 = next->b0;
    }
    // For w from 2 to 5 with distances 1 and 3, a left neighbour ending at 1.5 and a right one
    // starting at 5.2, the start moves all the way to 1.5 but the end just to 5.00001.
    if (b0 == w.b0 && b1 == w.b1)
        return;
    // The end with the larger distance moves by at most the reach.
    if (w.d1 > w.d0)
        AdjustWindowBounds(w, b0, std::min(w.b1 + kGapReach, b1));
    else
        AdjustWindowBounds(w, std::max(w.b0 - kGapReach, b0), b1);
    w.UpdateMinDistance();
}

// Lets w take over the window before it and the one after it where MergeWindows accepts the pair;
// w is the one that survives. The iterator is found once, because a merge may change the start
// that Locate searches by.
template <class MeshT>
void GeodesicT<MeshT>::MergeWithNeighbours(WindowT& w)
{
    if (w.kind != 0 && w.kind != 1)
        return;
    WindowList& list = mesh_->property(ep_windows_, mesh_->edge_handle(w.halfedge));
    const auto it = Locate(list, w);
    if (it == list.end())
        return;
    if (it != list.begin()) {
        const auto before = std::prev(it);
        if (MergeWindows(w, *before)) {
            Unqueue(*before);
            EraseWindows(list, before, it);
        }
    }
    const auto after = std::next(it);
    if (after != list.end() && MergeWindows(w, *after)) {
        Unqueue(*after);
        EraseWindows(list, after, std::next(after));
    }
}

// ---------------------------------------------------------------------------
// Propagation across a face

template <class MeshT>
RayCrossing GeodesicT<MeshT>::RayIntersection(const Ray2& a, const Ray2& b)
{
    // Solves a.start + r.a * a.dir = b.start + r.b * b.dir. With unit directions both results are
    // lengths, negative when the crossing lies behind a start. For a from (0,0) along (1,0) and b
    // from (3,-4) along (0,1), r.a is 3 and r.b is 4.
    RayCrossing r;
    const double det = b.dir.x * a.dir.y - a.dir.x * b.dir.y;
    const double dx = b.start.x - a.start.x;
    const double dy = b.start.y - a.start.y;
    // A count of 0 means parallel rays with different starts, and 2 means parallel rays from the
    // same start. Callers accept a count of 1 as a usable crossing.
    if (std::abs(det) < kPropagationEps) {
        r.count = std::abs(dx) + std::abs(dy) < kPropagationEps ? 2 : 0;
        return r;
    }
    r.count = 1;
    r.a = (b.dir.x * dy - dx * b.dir.y) / det;
    r.b = (a.dir.x * dy - dx * a.dir.y) / det;
    return r;
}

// Gives the rays through both window ends and the far vertex's distance d2 without sigma. The edge
// lies on the x axis of the frame, and (x2, y2) is the far vertex. A pseudo-source at (2,-3) and a
// far vertex at (2,1) give d2 = 4.
template <class MeshT>
WindowRaySet GeodesicT<MeshT>::WindowRays(const WindowT& w, double x2, double y2) const
{
    WindowRaySet rays;
    rays.c0.start = {w.b0, 0};
    rays.c1.start = {w.b1, 0};
    if (w.kind == 0) {
        const auto s = PseudoSourcePosition(w);
        rays.d2 = std::sqrt((s.x - x2) * (s.x - x2) + (s.y - y2) * (s.y - y2));
        rays.c0.dir = PropagationUnit(w.b0 - s.x, -s.y);
        rays.c1.dir = PropagationUnit(w.b1 - s.x, -s.y);
        const auto zero = [](const EdgePoint2& d) { return d.x == 0 && d.y == 0; };
        rays.ok = !zero(rays.c0.dir) && !zero(rays.c1.dir);
        return rays;
    }
    rays.ok = true;
    // With parallel rays the distance grows linearly along n, so d2 is the distance at the window
    // end nearer to x2 plus the projection onto n of the way from there to the far vertex.
    if (w.kind == 1) {
        const auto n = local_plane_normal(w);
        const bool fromStart = std::abs(x2 - w.b1) > std::abs(x2 - w.b0);
        const double b = fromStart ? w.b0 : w.b1;
        const double d = fromStart ? w.d0 : w.d1;
        rays.d2 = d + (x2 - b) * n.x + y2 * n.y;
        rays.c0.dir = n;
        rays.c1.dir = n;
    }
    return rays;
}

template <class MeshT>
void GeodesicT<MeshT>::PropagateAcrossFace(WindowT& w)
{
    // A window's halfedge belongs to the face it came through, so the opposite one leads into the
    // next face. At the mesh boundary the front ends.
    const auto h = mesh_->opposite_halfedge_handle(w.halfedge);
    if (mesh_->is_boundary(h))
        return;
    const auto face = UnfoldFace(h);
    // Laid flat, the face lets the rays run as straight lines, so crossing its two other sides is
    // plane geometry.
    const auto rays = WindowRays(w, face.x2, face.y2);
    if (!rays.ok)
        return;
    const Ray2 re2{{0, 0}, PropagationUnit(face.x2, face.y2)};
    const Ray2 re1{{face.x1, 0}, PropagationUnit(face.x2 - face.x1, face.y2)};
    const auto e2c0 = RayIntersection(re2, rays.c0);
    const auto e2c1 = RayIntersection(re2, rays.c1);
    const auto e1c0 = RayIntersection(re1, rays.c0);
    const auto e1c1 = RayIntersection(re1, rays.c1);
    // If the ray from b0 leaves through side e1, all rays to its right do too, and side e2 gets no
    // window. Take corners (0,0) and (4,0), far vertex (2,2), and upright rays from 1 and 3. Both
    // sides are hit, and the window on e2 runs from 1.41 to the vertex at 2.83.
    if (e1c0.a > face.e1 || e1c0.a < 0)
        CreateWindowOnSide(w, e2c0, e2c1, true, rays.d2);
    if (e2c1.a > face.e2 || e2c1.a < 0)
        CreateWindowOnSide(w, e1c1, e1c0, false, rays.d2);
    // Gap windows have sigma 0 unless their neighbours touch, so the far
    // vertex's distance they are given must include w's sigma.
    Gap gap;
    if (GapCheck(w, rays.c0.dir.x, rays.c1.dir.x, face.x2, face.y2, gap))
        MakeGapWindows(gap, h, face.e1, face.e2, rays.d2 + w.sigma, re2, re1);
}

namespace {

// The halfedge of the face of h on side e2 (meeting the frame origin) or
// e1, and whether a window laid out from O or P towards V must be reversed
// into that halfedge's edge frame.
template <class Mesh, class Geodesic>
OpenMesh::HalfedgeHandle SideHalfedge(const Mesh& mesh, const Geodesic& g, OpenMesh::HalfedgeHandle h, bool sideE2,
                                      bool& reverse)
{
    // An edge's frame starts at the to-vertex of its first halfedge. So if h is a first halfedge,
    // side e2 is h1, which runs from the frame origin to V. If h1 is a first halfedge too, its own
    // frame starts at V, and a window laid out from the origin has to be reversed.
    const auto h1 = mesh.next_halfedge_handle(h);
    const auto h2 = mesh.next_halfedge_handle(h1);
    const bool first = g.IsFirstHalfedge(h);
    const auto t = sideE2 == first ? h1 : h2;
    reverse = t == h1 ? g.IsFirstHalfedge(t) : !g.IsFirstHalfedge(t);
    return t;
}

} // namespace

// Lays a window out from the near corner of the side towards the far vertex. The start is where
// the first ray meets the side, with the ray's length added to the distance at its window end.
// Sigma is handed on unchanged, as the pseudo-source stays the same.
template <class MeshT>
void GeodesicT<MeshT>::CreateWindowOnSide(const WindowT& w, const RayCrossing& first, const RayCrossing& second,
                                          bool sideE2, double d2)
{
    bool reverse = false;
    const auto t = SideHalfedge(*mesh_, *this, mesh_->opposite_halfedge_handle(w.halfedge), sideE2, reverse);
    const double sideLength = EdgeLengthOf(t);
    const double dA = sideE2 ? w.d0 : w.d1;
    const double dB = sideE2 ? w.d1 : w.d0;
    if (first.count != 1 || !(first.a >= 0 && first.a < sideLength))
        return;
    WindowT n(windowCounter_++, w.kind, std::max(0.0, first.a), sideLength, dA + first.b, d2, w.sigma, t,
              w.mergeError, false);
    // The window ends at the second crossing if that lies on the side; otherwise it keeps the far
    // vertex and d2.
    if (sideLength >= second.a && second.a > 0 && second.count == 1) {
        n.b1 = second.a;
        n.d1 = dB + second.b;
    }
    // Must come before AddWindow, since the stored windows of an edge share that edge's frame.
    if (reverse)
        ReverseWindow(n);
    AddWindow(n);
}

// ---------------------------------------------------------------------------
// Gaps between neighbouring windows

template <class MeshT>
bool GeodesicT<MeshT>::GapCheck(WindowT& w, double dirX0, double dirX1, double x2, double y2, Gap& gap)
{
    WindowList& list = mesh_->property(ep_windows_, mesh_->edge_handle(w.halfedge));
    if (list.size() < 2)
        return false;
    const auto it = Locate(list, w);
    // Locate matches by start position alone, and the neighbours below have to be those of w
    // itself.
    if (it == list.end() || &*it != &w)
        return false;
    const WindowT* before = it == list.begin() ? nullptr : &*std::prev(it);
    const WindowT* after = std::next(it) == list.end() ? nullptr : &*std::next(it);
    // Jumps compare total distances, sigma included, because the two windows may have different
    // pseudo-sources.
    const auto jumpBefore = [&] { return std::abs(before->d1 + before->sigma - (w.d0 + w.sigma)); };
    const auto jumpAfter = [&] { return std::abs(w.d1 + w.sigma - (after->d0 + after->sigma)); };

    if (w.fromSource) {
        // A source window that disagrees with both neighbours is replaced by
        // one that joins them, when they leave a gap.
        if (w.kind != 0 || !before || !after || before->fromSource || after->fromSource)
            return false;
        if (!(jumpBefore() > kPropagationEps && jumpAfter() > kPropagationEps))
            return false;
        // Without given directions, GapTest requires both neighbours to be waiting in the queue.
        // The rebuilt window below replaces w in the list, spans from one neighbour to the other,
        // and has sigma 0 because its distances are totals.
        if (!GapTest(*before, *after, nullptr, nullptr, x2, y2, gap))
            return false;
        const WindowT rebuilt(windowCounter_++, 0, before->b1, after->b0, before->d1 + before->sigma,
                              after->d0 + after->sigma, 0, before->halfedge,
                              std::max(before->mergeError, after->mergeError), false);
        if (IsValidWindow(rebuilt))
            *it = rebuilt;
        return true;
    }
    // The ends must match exactly and the distance must be continuous there. The neighbour must
    // also still be queued, so the window processed first fills the gap. The left side is tried
    // first, and one call reports one gap at most.
    if (before && !before->fromSource && before->b1 == w.b0 && jumpBefore() <= kPropagationEps &&
        GapTest(*before, w, nullptr, &dirX0, x2, y2, gap))
        return true;
    if (after && !after->fromSource && w.b1 == after->b0 && jumpAfter() <= kPropagationEps &&
        GapTest(w, *after, &dirX1, nullptr, x2, y2, gap))
        return true;
    return false;
}

// Decides whether the rays of left and right leave a wedge uncovered, and fills gap only on
// success. Both windows must have the same halfedge, since otherwise their rays enter different
// faces.
template <class MeshT>
bool GeodesicT<MeshT>::GapTest(const WindowT& left, const WindowT& right, const double* leftDirX,
                               const double* rightDirX, double x2, double y2, Gap& gap) const
{
    if (left.halfedge != right.halfedge)
        return false;
    // A side without a given direction must still be waiting in the queue.
    if ((!leftDirX && !IsQueued(left)) || (!rightDirX && !IsQueued(right)))
        return false;
    // A missing direction is that of the window's ray through its end at
    // the junction.
    double leftX = 0;
    double rightX = 0;
    const auto direction = [&](const double* given, const WindowT& w, bool atEnd, double& x) {
        if (given) {
            x = *given;
            return true;
        }
        const auto rays = WindowRays(w, x2, y2);
        x = atEnd ? rays.c1.dir.x : rays.c0.dir.x;
        return rays.ok;
    };
    if (!direction(leftDirX, left, true, leftX) || !direction(rightDirX, right, false, rightX))
        return false;
    // Touching windows leave a wedge when the left ray leans further left: x components of -0.2
    // and 0.3 spread, while 0.3 and -0.2 cross and leave none. Windows that are apart skip this
    // test.
    if (left.b1 == right.b0 && !(leftX < rightX - kRaySpread))
        return false;
    gap.leftB1 = left.b1;
    gap.rightB0 = right.b0;
    // Totals with sigma included, so that the two sides can be compared and used without their
    // windows.
    gap.leftDistance = left.d1 + left.sigma;
    gap.rightDistance = right.d0 + right.sigma;
    gap.leftDirX = leftX;
    gap.rightDirX = rightX;
    gap.halfedge = right.halfedge;
    gap.mergeError = std::max(left.mergeError, right.mergeError);
    return true;
}

// Treats the wedge between the two rays like a window being propagated: each side of the face that
// the wedge reaches gets a new window. The y components are rebuilt from the unit length, so an x
// of 0.6 gives 0.8, and the clamp to zero catches x values rounded beyond 1.
template <class MeshT>
void GeodesicT<MeshT>::MakeGapWindows(const Gap& gap, OpenMesh::HalfedgeHandle h, double e1, double e2, double d2,
                                      const Ray2& re2, const Ray2& re1)
{
    // Towards the face being entered, away from the pseudo-sources.
    const double sign = IsFirstHalfedge(gap.halfedge) ? 1 : -1;
    const Ray2 left{{gap.leftB1, 0}, {gap.leftDirX, sign * std::sqrt(std::max(0.0, 1 - gap.leftDirX * gap.leftDirX))}};
    const Ray2 right{{gap.rightB0, 0},
                     {gap.rightDirX, sign * std::sqrt(std::max(0.0, 1 - gap.rightDirX * gap.rightDirX))}};
    const auto e2L = RayIntersection(re2, left);
    const auto e2R = RayIntersection(re2, right);
    const auto e1L = RayIntersection(re1, left);
    const auto e1R = RayIntersection(re1, right);
    // Touching neighbours make their common end point the pseudo-source:
    // the far vertex then lies straight away from it.
    if (gap.leftB1 == gap.rightB0)
        d2 = std::hypot(re2.start.x + e2 * re2.dir.x - gap.leftB1, re2.start.y + e2 * re2.dir.y);
    // The side tests mirror those for an ordinary window, with the left ray in the place of the
    // one from b0.
    if (e1L.a > e1 || e1L.a < 0)
        MakeGapWindow(gap, h, true, e2, e2L, e2R, d2);
    if (e2R.a > e2 || e2R.a < 0)
        MakeGapWindow(gap, h, false, e1, e1R, e1L, d2);
}

// Builds one kind 0 window on a side. With touching neighbours at a total of 5 and a ray of length
// 2, the window gets distance 2 and sigma 5. With neighbours apart, it gets 7 and sigma 0; the
// total is the same.
template <class MeshT>
void GeodesicT<MeshT>::MakeGapWindow(const Gap& gap, OpenMesh::HalfedgeHandle h, bool sideE2, double sideLength,
                                     const RayCrossing& first, const RayCrossing& second, double d2)
{
    const bool touching = gap.leftB1 == gap.rightB0;
    double dA = touching ? 0 : gap.leftDistance;
    double dB = touching ? 0 : gap.rightDistance;
    // Side e1 is laid out from the other corner, so its first ray is the right one.
    if (!sideE2)
        std::swap(dA, dB);
    if (first.count != 1 || !(first.a >= 0 && first.a < sideLength))
        return;
    const bool useSecond = second.count == 1 && second.a > 0 && second.a <= sideLength;
    bool reverse = false;
    const auto t = SideHalfedge(*mesh_, *this, h, sideE2, reverse);
    // Touching windows: the pseudo-source is their common end point.
    const double sigma = touching ? std::min(gap.leftDistance, gap.rightDistance) : 0;
    WindowT n(windowCounter_++, 0, first.a, useSecond ? second.a : sideLength, dA + first.b,
              useSecond ? dB + second.b : d2, sigma, t, gap.mergeError, false);
    if (reverse)
        ReverseWindow(n);
    SnapWindowEnds(n);
    AddWindow(n);
}

// Gives w exactly the same end values as windows already on its edge when they differ by rounding.
// GapCheck and Locate compare ends with ==, so a difference of 1e-13 would make touching windows
// look apart.
template <class MeshT>
void GeodesicT<MeshT>::SnapWindowEnds(WindowT& w)
{
    const double length = std::abs(w.b1 - w.b0);
    // Along an edge the distance cannot change by more than the length covered: over a length of
    // 2, distances 1 and 3.5 are impossible. Such a window is collapsed to zero width, as are
    // invalid and tiny ones.
    if (!IsValidWindow(w) || length <= kPropagationEps || std::abs(w.d1 - w.d0) > length + 1e-12) {
        w.b0 = w.b1;
        return;
    }
    const WindowList& list = mesh_->property(ep_windows_, mesh_->edge_handle(w.halfedge));
    double b0 = w.b0;
    double b1 = w.b1;
    for (const auto& other : list) {
        for (const double end : {other.b0, other.b1}) {
            if (std::abs(w.b0 - end) <= 1e-12)
                b0 = end;
            if (std::abs(w.b1 - end) <= 1e-12)
                b1 = end;
        }
    }
    if (b0 != w.b0 || b1 != w.b1)
        AdjustWindowBounds(w, b0, b1);
}

// Lists the junctions between neighbouring windows where the total distance jumps, in edge order.
// A list with one window has no junction and gives no jump.
template <class MeshT>
std::vector<typename GeodesicT<MeshT>::WindowJump> GeodesicT<MeshT>::FindDiscontinuities(WindowList& list) const
{
    std::vector<WindowJump> jumps;
    if (list.empty())
        return jumps;
    for (auto left = list.begin(), right = std::next(left); right != list.end(); left = right++) {
        const double dl = left->d1 + left->sigma;
        const double dr = right->d0 + right->sigma;
        if (std::abs(dr - dl) > kPropagationEps)
            jumps.push_back({left, dl, right, dr});
    }
    return jumps;
}

// Pairs each rise with the next drop. The run covers the windows from leftIt up to but not
// including rightIt, with the distances just outside it. Jumps 2 to 8, 8 to 5 and 5 to 2 give one
// run with outer distances 2 and 5. A drop without an earlier rise and a rise without a later drop
// give none.
template <class MeshT>
std::vector<typename GeodesicT<MeshT>::WindowJump>
GeodesicT<MeshT>::FindRaisedRuns(const std::vector<WindowJump>& jumps)
{
    std::vector<WindowJump> runs;
    bool open = false;
    WindowJump run;
    for (const auto& g : jumps) {
        if (!open && g.rightDistance > g.leftDistance) {
            run.leftIt = g.rightIt;
            run.leftDistance = g.leftDistance;
            open = true;
        } else if (open && g.rightDistance < g.leftDistance) {
            run.rightIt = g.rightIt;
            run.rightDistance = g.rightDistance;
            runs.push_back(run);
            open = false;
        }
    }
    return runs;
}

// The template bodies are in this source file, so members used from other sources need an explicit
// instantiation here to link.
template MeshGeodesic::WindowList::iterator MeshGeodesic::Locate(WindowList&, const MeshWindow&);
template MeshGeodesic::WindowList::iterator MeshGeodesic::FirstEndingAfter(WindowList&, double, double);
template bool MeshGeodesic::IsQueued(const MeshWindow&) const;
template bool MeshGeodesic::Unqueue(const MeshWindow&);
template MeshGeodesic::WindowList::iterator MeshGeodesic::StoreWindow(WindowList&, WindowList::iterator, const MeshWindow&);
template MeshGeodesic::WindowList::iterator MeshGeodesic::EraseWindows(WindowList&, WindowList::iterator, WindowList::iterator);
template void MeshGeodesic::Propagate(double);
template void MeshGeodesic::RunPropagationLoop();
template void MeshGeodesic::PropagateWindow(MeshWindow&);
template void MeshGeodesic::CloseGapsToNeighbours(MeshWindow&);
template void MeshGeodesic::MergeWithNeighbours(MeshWindow&);
template RayCrossing MeshGeodesic::RayIntersection(const Ray2&, const Ray2&);
template WindowRaySet MeshGeodesic::WindowRays(const MeshWindow&, double, double) const;
template void MeshGeodesic::PropagateAcrossFace(MeshWindow&);
template void MeshGeodesic::CreateWindowOnSide(const MeshWindow&, const RayCrossing&, const RayCrossing&, bool, double);
template bool MeshGeodesic::GapCheck(MeshWindow&, double, double, double, double, Gap&);
template bool MeshGeodesic::GapTest(const MeshWindow&, const MeshWindow&, const double*, const double*, double, double, Gap&) const;
template void MeshGeodesic::MakeGapWindows(const Gap&, OpenMesh::HalfedgeHandle, double, double, double, const Ray2&,
                                const Ray2&);
template void MeshGeodesic::MakeGapWindow(const Gap&, OpenMesh::HalfedgeHandle, bool, double, const RayCrossing&,
                               const RayCrossing&, double);
template void MeshGeodesic::SnapWindowEnds(MeshWindow&);
template std::vector<MeshGeodesic::WindowJump> MeshGeodesic::FindDiscontinuities(WindowList&) const;
template std::vector<MeshGeodesic::WindowJump> MeshGeodesic::FindRaisedRuns(const std::vector<WindowJump>&);

} // namespace db
