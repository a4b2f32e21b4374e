/*
 * Holds the numeric core of distance windows on mesh edges: stretches of an edge whose distance to
 * the sources follows from one point source or one plane wave. AddWindow takes a new window, cuts
 * it against the overlapping stored ones through the Resolve methods, stores the remainder and
 * queues it by pointer. Where two windows compete, find_equal_distance supplies the crossing, by
 * formula first and by iteration if that misses. ResetPropagation has to measure the edges before
 * windows are handled. Lists and queue share a memory pool that must outlive them.
 */
#include "geodesic/GeodesicT.h"

#include <cassert>
#include <cmath>
#include <iterator>
#include <new>
#include <numbers>
#include <stdexcept>

namespace db {

namespace {

// Marks vertices not reached yet and is returned for window kinds without a distance formula. It
// is finite, so the difference of two such values is 0 and not an undefined number.
constexpr double kGeodesicNoDistance = 1e308;
// General allowance for lengths and distances; a window no longer than this is not valid.
constexpr double kGeodesicEps = 1e-8;
// Saddle vertices have more than a full turn of face angles.
constexpr double kSaddleAngleSum = 2 * std::numbers::pi + 1e-4;
// Step bounds of the numeric searches; far beyond what a sane window pair
// needs, they only stop runs on corrupt input.
constexpr int kMaxBracketPasses = 200;
constexpr int kMaxFalsePositionSteps = 1000;

bool Finite(double v)
{
    return std::isfinite(v);
}

// Raised to w0's start, lowered to its end, then the same for w1.
template <class W>
double ClampIntoBoth(double x, const W& w0, const W& w1)
{
    // The limits of w1 come last, so for windows that do not overlap the result lies in w1: x = 5
    // with [0,1] and [2,3] goes to 1 and then to 2.
    x = std::max(x, w0.b0);
    x = std::min(x, w0.b1);
    x = std::max(x, w1.b0);
    return std::min(x, w1.b1);
}

// Small blocks of a few fixed sizes (list and queue nodes) from free lists
// over large chunks; freed blocks are reused and all memory goes back when
// the object goes.
class NodePool : public std::pmr::memory_resource
{
public:
    // Frees the chunks at once, without visiting blocks. Whatever uses the pool must be gone by
    // then, and large blocks passed on to operator new are not in this list, so they need their
    // own deallocation.
    ~NodePool() override
    {
        for (void* chunk : chunks)
            ::operator delete(chunk);
    }

private:
    // Block sizes are rounded up to a multiple of this, so all blocks start at multiples of 16
    // from the chunk's start; stricter alignments bypass the pool.
    static constexpr std::size_t kGrain = 16;
    // The index is the block size in grains, so pooled blocks reach 15 * 16 = 240 bytes and
    // anything larger goes to operator new.
    static constexpr std::size_t kClasses = 16;
    static constexpr std::size_t kChunk = 1 << 16;

    // The link lives inside the unused block itself, so free lists take no extra memory.
    struct FreeBlock
    {
        FreeBlock* next;
    };

    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        // Rounds up: 40 bytes give class 3, blocks of 48 bytes, of which a 65536-byte chunk yields
        // 1365.
        const std::size_t c = (bytes + kGrain - 1) / kGrain;
        if (c >= kClasses || alignment > kGrain)
            return ::operator new(bytes, std::align_val_t(alignment));
        if (!free[c]) {
            const std::size_t size = c * kGrain;
            char* chunk = static_cast<char*>(::operator new(kChunk));
            chunks.push_back(chunk);
            // Threads a new chunk onto the empty free list; the last block that fits ends up at
            // the head and is handed out first.
            for (std::size_t at = 0; at + size <= kChunk; at += size)
                free[c] = new (chunk + at) FreeBlock{free[c]};
        }
        FreeBlock* block = free[c];
        free[c] = block->next;
        return block;
    }

    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override
    {
        // Must make the same choice as do_allocate, as nothing in the block tells where it came
        // from. Callers therefore have to pass the size and alignment they allocated with.
        const std::size_t c = (bytes + kGrain - 1) / kGrain;
        if (c >= kClasses || alignment > kGrain) {
            ::operator delete(p, std::align_val_t(alignment));
            return;
        }
        free[c] = new (p) FreeBlock{free[c]};
    }

    // Equal to itself alone, so containers on different pools do not exchange nodes.
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    FreeBlock* free[kClasses] = {};
    std::vector<void*> chunks;
};

} // namespace

// ---------------------------------------------------------------------------
// Object, reset and per-mesh data

template <class MeshT>
GeodesicT<MeshT>::GeodesicT(Mesh* mesh, double targetEdgeLength, bool, const double& limit, const double& margin)
    : mesh_(mesh), limitActive_(limit > 0), limit_(limit), limitWithMargin_(limit + margin),
      cosCornerAngle_(std::cos(std::numbers::pi / 8)), targetEdgeLength_(targetEdgeLength)
{
    // Looked up by name first, so an object created on a mesh that already carries this data uses
    // it instead of adding a second property. The destructor leaves both on the mesh.
    if (!mesh_->get_property_handle(vdata_, "vdata_"))
        mesh_->add_property(vdata_, "vdata_");
    if (!mesh_->get_property_handle(hdata_, "hdata_"))
        mesh_->add_property(hdata_, "hdata_");
    mesh_->add_property(edata_, "edata_");
    mesh_->add_property(ep_windows_);
    windowMemory_ = std::make_unique<NodePool>();
    {
        // The property creates its lists with the default memory resource, and assignment does not
        // change the resource of an existing list. New lists are therefore built on the pool and
        // the whole vectors are swapped.
        std::vector<WindowList>& lists = mesh_->property(ep_windows_).data_vector();
        std::vector<WindowList> pooled;
        pooled.reserve(lists.size());
        for (std::size_t i = 0; i < lists.size(); ++i)
            pooled.emplace_back(windowMemory_.get());
        lists.swap(pooled);
    }
    mesh_->add_property(ep_length_);
    mesh_->add_property(ep_max_face_edge_);
    mesh_->add_property(vp_state_);
    mesh_->add_property(vp_source_window_);
    mesh_->add_property(ep_blocked_);
    for (auto e : mesh_->edges())
        mesh_->property(ep_blocked_, e) = false;
    // Comes last, since it writes to the properties added above and builds the queue on the pool.
    ResetPropagation();
}

template <class MeshT>
GeodesicT<MeshT>::~GeodesicT()
{
    // The queue points into the window lists; drop it before them.
    queue_.reset();
    // Destroys the lists while the pool still exists: members go only after the destructor body,
    // so the blocks can still be returned.
    mesh_->remove_property(ep_windows_);
    mesh_->remove_property(ep_length_);
    mesh_->remove_property(ep_max_face_edge_);
    mesh_->remove_property(vp_state_);
    mesh_->remove_property(vp_source_window_);
    mesh_->remove_property(ep_blocked_);
}

template <class MeshT>
void GeodesicT<MeshT>::ResetPropagation()
{
    // The old queue points into the lists cleared below.
    queue_.reset();
    for (auto e : mesh_->edges())
        mesh_->property(ep_windows_, e).clear();
    // The reset covers sources, distances, lists and counters but not ep_blocked_, so blocked
    // edges stay blocked for the next run.
    sourceEdges_.clear();
    sourceVertex_ = OpenMesh::VertexHandle();
    for (auto v : mesh_->vertices())
        mesh_->property(vdata_, v).distance = kGeodesicNoDistance;
    sourceVertexMarks_.assign(mesh_->n_vertices(), false);
    for (auto v : mesh_->vertices())
        mesh_->property(vp_source_window_, v).reset();
    // Angles and lengths are taken from the mesh again, so moved vertices count from the next
    // reset on. Everything that evaluates windows relies on these lengths.
    ComputeSaddleVertexFlags();
    ComputeEdgeLengths();
    queue_ = std::make_unique<Queue>(windowMemory_.get());
    repairMode_ = false;
    windowCounter_ = 0;
    windowCount_ = 0;
    peakWindowCount_ = 0;
}

template <class MeshT>
void GeodesicT<MeshT>::ComputeEdgeLengths()
{
    for (auto e : mesh_->edges()) {
        auto h0 = mesh_->halfedge_handle(e, 0);
        auto h1 = mesh_->halfedge_handle(e, 1);
        mesh_->property(ep_length_, e) =
            (mesh_->point(mesh_->to_vertex_handle(h0)) - mesh_->point(mesh_->to_vertex_handle(h1))).norm();
    }
    // Needs every length, so a second pass.
    for (auto e : mesh_->edges()) {
        // Longest edge of the one or two faces at e, or 0 if there is none. AddWindow adds it to
        // the distance limit as room for crossing a neighbouring face.
        double m = 0;
        for (int i = 0; i < 2; ++i) {
            auto h = mesh_->halfedge_handle(e, i);
            if (mesh_->is_boundary(h))
                continue;
            for (auto fe : mesh_->fe_range(mesh_->face_handle(h)))
                m = std::max(m, mesh_->property(ep_length_, fe));
        }
        mesh_->property(ep_max_face_edge_, e) = m;
    }
}

template <class MeshT>
void GeodesicT<MeshT>::ComputeSaddleVertexFlags()
{
    for (auto v : mesh_->vertices()) {
        const auto p0 = mesh_->point(v);
        double sum = 0;
        for (auto h : mesh_->voh_range(v)) {
            const auto p1 = mesh_->point(mesh_->to_vertex_handle(h));
            const auto p2 = mesh_->point(mesh_->to_vertex_handle(mesh_->next_halfedge_handle(h)));
            auto a = p1 - p0;
            auto b = p2 - p0;
            const double la = a.norm();
            const double lb = b.norm();
            // A zero-length side stays a zero vector, which adds a quarter turn below instead of
            // dividing by zero.
            if (la > 0)
                a /= la;
            if (lb > 0)
                b /= lb;
            // The clamp keeps acos defined when rounding pushes the product of two unit vectors
            // past 1.
            sum += std::acos(std::clamp(OpenMesh::dot(a, b), -1.0, 1.0));
        }
        // Six equilateral triangles give 360 degrees and state 0; seven give 420 and state 1. The
        // small margin in the constant keeps flat vertices from being flagged through rounding.
        mesh_->property(vp_state_, v) = sum > kSaddleAngleSum ? 1 : 0;
    }
}

// ---------------------------------------------------------------------------
// Window evaluation in the edge frame

template <class MeshT>
bool GeodesicT<MeshT>::IsFirstHalfedge(OpenMesh::HalfedgeHandle h) const
{
    // Fixes the side in the edge's plane frame: the face of the first halfedge lies at negative y,
    // the other at positive y. The parameter x is the same for both sides and starts at the
    // to-vertex of the first halfedge.
    return h == mesh_->halfedge_handle(mesh_->edge_handle(h), 0);
}

template <class MeshT>
double& GeodesicT<MeshT>::EdgeLengthOf(OpenMesh::HalfedgeHandle h)
{
    return mesh_->property(ep_length_, mesh_->edge_handle(h));
}

template <class MeshT>
double& GeodesicT<MeshT>::EdgeLengthOf(OpenMesh::EdgeHandle e)
{
    return mesh_->property(ep_length_, e);
}

template <class MeshT>
EdgePoint2 GeodesicT<MeshT>::PseudoSourcePosition(const WindowT& w) const
{
    // Intersects two circles, of radius d0 around b0 and d1 around b1. For [0,4] with both
    // distances 2.5, x = 0.5 * 16 / 4 = 2 and y = sqrt(6.25 - 4) = 1.5. The sign of y then puts
    // the source on the side of the window's halfedge.
    const double delta = w.b1 - w.b0;
    // End distances that differ by more than the window's length fit no triangle, and a tiny
    // length would blow up the division. The far-off position gives huge distances, so such a
    // window loses comparisons.
    if (std::abs(delta) - std::abs(w.d1 - w.d0) < -kGeodesicEps || std::abs(delta) <= kGeodesicEps)
        return {-1e20, -1e20};
    EdgePoint2 s;
    s.x = w.b0 + 0.5 * (delta * delta + w.d0 * w.d0 - w.d1 * w.d1) / delta;
    // Rounding can make this slightly negative when the source lies on the edge's line; y is then
    // 0.
    const double t = w.d0 * w.d0 - (s.x - w.b0) * (s.x - w.b0);
    s.y = t > 0 ? std::sqrt(t) : 0;
    if (IsFirstHalfedge(w.halfedge))
        s.y = -s.y;
    return s;
}

template <class MeshT>
EdgePoint2 GeodesicT<MeshT>::local_plane_normal(const WindowT& w) const
{
    ReportInvalidWindow(w, "ERROR: local_plane_normal invalid window");
    const double delta = w.d1 - w.d0;
    EdgePoint2 n;
    // After scaling to length 1, x is the slope of the distance along the edge, (d1 - d0) / (b1 -
    // b0). For a length of 5 with d0 = 1 and d1 = 4 the vector is (1.8, -2.4), which becomes (0.6,
    // -0.8).
    n.x = delta * delta / (w.b1 - w.b0);
    double t = delta * delta - n.x * n.x;
    if (t > -kGeodesicEps && t < 0)
        t = 0;
    n.y = t >= 0 ? -std::sqrt(t) : 0;
    // Equal end distances mean the wave meets the edge head-on; the vector would be zero and have
    // no direction, so it is set to point straight across.
    if (std::abs(n.x) + std::abs(n.y) < kGeodesicEps)
        n.y = -1;
    if (w.d0 > w.d1)
        n.x = -n.x;
    // Turned around here, so that the direction points away from the side where the wave comes
    // from, opposite to the sign used for a pseudo-source.
    if (IsFirstHalfedge(w.halfedge))
        n.y = -n.y;
    const double len2 = n.x * n.x + n.y * n.y;
    if (len2 > 0) {
        const double len = std::sqrt(len2);
        n.x /= len;
        n.y /= len;
    }
    return n;
}

template <class MeshT>
double GeodesicT<MeshT>::PointSourceDistance(const WindowT& w, double x) const
{
    const auto s = PseudoSourcePosition(w);
    return std::sqrt((s.x - x) * (s.x - x) + s.y * s.y);
}

template <class MeshT>
double GeodesicT<MeshT>::PlaneWaveDistance(const WindowT& w, double x) const
{
    const double nx = local_plane_normal(w).x;
    // Extends from the nearer end, which keeps the rounding error of the slope small and returns
    // the stored value exactly at either end.
    if (std::abs(x - w.b1) > std::abs(x - w.b0))
        return std::max(0.0, w.d0 + (x - w.b0) * nx);
    return std::max(0.0, w.d1 + (x - w.b1) * nx);
}

template <class MeshT>
double GeodesicT<MeshT>::WindowDistance(const WindowT& w, double x) const
{
    // The result leaves out sigma, the distance already covered before the pseudo-source. Use
    // DistanceAtParameter to compare windows and this one to fill d0 and d1.
    switch (w.kind) {
    case 0:
        return PointSourceDistance(w, x);
    case 1:
        return PlaneWaveDistance(w, x);
    case 3:
        return (x - w.b0) * (w.d1 - w.d0) / (w.b1 - w.b0) + w.d0;
    default:
        return kGeodesicNoDistance;
    }
}

template <class MeshT>
double GeodesicT<MeshT>::DistanceAtParameter(const WindowT& w, double x) const
{
    return WindowDistance(w, x) + w.sigma;
}

template <class MeshT>
double GeodesicT<MeshT>::DistanceDifference(const WindowT& w0, const WindowT& w1, double x) const
{
    // Positive where w1 is nearer. The root searches below look for a sign change of this value.
    return DistanceAtParameter(w0, x) - DistanceAtParameter(w1, x);
}

template <class MeshT>
double GeodesicT<MeshT>::WindowMinDistance(const WindowT& w) const
{
    // A plane wave is linear along the edge, so its ends are enough. A point source can be nearest
    // in between: on [0,4] with both ends at 2.5 and its foot at x = 2, the minimum is 1.5.
    double m = std::min(w.sigma + w.d0, w.sigma + w.d1);
    if (w.kind == 0) {
        const auto s = PseudoSourcePosition(w);
        if (s.x > w.b0 && s.x < w.b1)
            m = std::min(m, w.sigma + std::abs(s.y));
    }
    return m;
}

template <class MeshT>
bool GeodesicT<MeshT>::IsValidWindow(const WindowT& w) const
{
    // Degenerate faces can leave numbers that are no numbers; such a window
    // must never reach a list or the queue.
    if (!Finite(w.b0) || !Finite(w.b1) || !Finite(w.d0) || !Finite(w.d1) || !Finite(w.sigma))
        return false;
    // Kinds 0 and 1 have their own geometric checks, kind 2 needs finite numbers alone, and others
    // are refused.
    switch (w.kind) {
    case 0:
        return IsValidPointSourceWindow(w);
    case 1:
        return IsValidPlaneWaveWindow(w);
    case 2:
        return true;
    default:
        return false;
    }
}

template <class MeshT>
bool GeodesicT<MeshT>::IsValidPointSourceWindow(const WindowT& w) const
{
    const double length = w.b1 - w.b0;
    if (w.b1 == w.b0 || !(length > kGeodesicEps))
        return false;
    const double dd = std::abs(w.d1 - w.d0);
    // On longer windows a fixed allowance for the triangle inequality is fine, but 1e-8 would be a
    // large share of a very short one, so there the ratio may exceed 1 by 0.1 percent at most.
    if (length > 1e-5) {
        if (!(dd < std::abs(length) + kGeodesicEps))
            return false;
    } else if (!(dd / std::abs(length) < 1.001)) {
        return false;
    }
    // The other half of the triangle inequality: two end distances that together fall short of the
    // length cannot meet in a source.
    if (!(w.d0 + w.d1 + kGeodesicEps > length))
        return false;
    return w.b0 >= 0 && w.b1 >= 0 && w.d0 >= 0 && w.d1 >= 0;
}

template <class MeshT>
bool GeodesicT<MeshT>::IsValidPlaneWaveWindow(const WindowT& w) const
{
    // Without a source point there is no lower limit on d0 + d1; the distance just may not change
    // faster than the position along the edge.
    const double length = w.b1 - w.b0;
    return w.b1 != w.b0 && length > kGeodesicEps && std::abs(length) - std::abs(w.d1 - w.d0) > -kGeodesicEps && w.b0 >= 0 &&
           w.b1 >= 0 && w.d0 >= 0 && w.d1 >= 0;
}

template <class MeshT>
FaceUnfolding GeodesicT<MeshT>::UnfoldFace(OpenMesh::HalfedgeHandle h) const
{
    // Lays the face of h flat, from stored lengths alone, with the edge on the x axis and the
    // third corner at (x2, y2). e2 is the side that meets x = 0, which is why the two sides swap
    // roles with the halfedge. Sides 14, 15 and 13 for e0, e1 and e2 give x2 = 5 and y2 = 12. An
    // edge of length 0 must not get here, as x2 divides by it.
    FaceUnfolding f;
    const auto length = [&](OpenMesh::HalfedgeHandle x) { return mesh_->property(ep_length_, mesh_->edge_handle(x)); };
    const auto h1 = mesh_->next_halfedge_handle(h);
    const auto h2 = mesh_->next_halfedge_handle(h1);
    const bool first = IsFirstHalfedge(h);
    f.e0 = length(h);
    f.e1 = first ? length(h2) : length(h1);
    f.e2 = first ? length(h1) : length(h2);
    f.x1 = f.e0;
    f.x2 = 0.5 * (f.e0 * f.e0 + f.e2 * f.e2 - f.e1 * f.e1) / f.e0;
    // A flat face rounds the radicand below zero; it then lies on the edge.
    f.y2 = std::sqrt(std::max(0.0, f.e2 * f.e2 - f.x2 * f.x2));
    if (first)
        f.y2 = -f.y2;
    return f;
}

template <class MeshT>
typename GeodesicT<MeshT>::WindowT& GeodesicT<MeshT>::ReverseWindow(WindowT& w)
{
    // Measures the same stretch from the other end: [1,3] on an edge of length 5 becomes [2,4].
    // The halfedge stays as it is, so changing it is up to the caller.
    const double e = EdgeLengthOf(w.halfedge);
    std::swap(w.d0, w.d1);
    const double b0 = w.b0;
    w.b0 = std::max(0.0, e - w.b1);
    w.b1 = std::max(0.0, e - b0);
    assert(w.b1 <= e && "_w.b1 <= e");
    return w;
}

// ---------------------------------------------------------------------------
// Equal-distance point of two windows

template <class MeshT>
double GeodesicT<MeshT>::find_equal_distance(const WindowT& w0, const WindowT& w1) const
{
    if (w0.kind == 0 && w1.kind == 0) {
        const auto s0 = PseudoSourcePosition(w0);
        const auto s1 = PseudoSourcePosition(w1);
        // Setting both distances plus sigma equal and squaring away the two roots leaves A*x*x +
        // B*x + C = 0. Squaring can add a false solution, which ChooseEqualDistanceRoot has to
        // sort out. With equal sigmas and sources at (0,3) and (4,3) the double root is x = 2.
        const double ds = w1.sigma - w0.sigma;
        const double a = s0.x * s0.x + s0.y * s0.y - (s1.x * s1.x + s1.y * s1.y) - ds * ds;
        const double dx = s1.x - s0.x;
        const double e = ds * ds;
        const double A = dx * dx - e;
        const double B = a * dx + 2 * s1.x * e;
        const double C = a * a / 4 - (s1.x * s1.x + s1.y * s1.y) * e;
        return ChooseEqualDistanceRoot(A, B, C, w0, w1);
    }
    if (w0.kind == 1 && w1.kind == 1) {
        const double n0x = local_plane_normal(w0).x;
        const double n1x = local_plane_normal(w1).x;
        double x;
        // Two plane waves are linear, so they cross once unless the slopes agree. Nearly equal
        // slopes would divide by almost zero; the middle of the overlap serves instead, for [0,4]
        // and [1,6] the mean of 1 and 4, or 2.5.
        if (std::abs(n0x - n1x) > kGeodesicEps) {
            x = (w1.d0 - w0.d0 + w1.sigma - w0.sigma + w0.b0 * n0x - w1.b0 * n1x) / (n0x - n1x);
        } else {
            double bounds[] = {w0.b0, w0.b1, w1.b0, w1.b1};
            std::sort(std::begin(bounds), std::end(bounds));
            x = 0.5 * (bounds[1] + bounds[2]);
        }
        x = ClampIntoBoth(x, w0, w1);
        if (std::abs(DistanceDifference(w0, w1, x)) > 1e-7)
            return RefineEqualDistance(w0, w1, x);
        return x;
    }
    const bool mixed = (w0.kind == 0 && w1.kind == 1) || (w0.kind == 1 && w1.kind == 0);
    // Negative stands for no crossing, which cannot be confused with a result since valid windows
    // start at 0 or later.
    if (!mixed)
        return -1;
    // p is the point source and q the plane wave, whichever way they came in. The squared point
    // distance is written with the end distances of p, so the pseudo-source need not be computed.
    // Swapping the windows is harmless, as the crossing is the same.
    const WindowT& p = w0.kind == 0 ? w0 : w1;
    const WindowT& q = w0.kind == 0 ? w1 : w0;
    const double nx = local_plane_normal(q).x;
    const double L = p.b1 - p.b0;
    const double c = q.d0 + q.sigma - p.sigma;
    const double qq = p.d0 * p.d0 + L * L - p.d1 * p.d1;
    const double A = 1 - nx * nx;
    const double B = 2 * (q.b0 * nx * nx - p.b0 - nx * c) - qq / L;
    const double C = p.b0 * p.b0 + (qq / L) * p.b0 - q.b0 * q.b0 * nx * nx + 2 * q.b0 * nx * c - c * c + p.d0 * p.d0;
    return ChooseEqualDistanceRoot(A, B, C, p, q);
}

template <class MeshT>
double GeodesicT<MeshT>::ChooseEqualDistanceRoot(double A, double B, double C, const WindowT& w0,
                                                 const WindowT& w1) const
{
    double x = -1;
    if (std::abs(A) > kGeodesicEps) {
        const double a = B / A;
        const double disc = a * a - 4 * C / A;
        // Covers the double root of equal sigmas, where rounding may leave the radicand slightly
        // below zero; the vertex of the parabola is then the answer.
        if (disc < kGeodesicEps) {
            x = -a / 2;
        } else {
            const double x1 = (-a + std::sqrt(disc)) / 2;
            const double x2 = (-a - std::sqrt(disc)) / 2;
            const auto inside = [&](double r) {
                return w0.b0 < r + kGeodesicEps && w0.b1 > r - kGeodesicEps && w1.b0 < r + kGeodesicEps && w1.b1 > r - kGeodesicEps;
            };
            // A root that lies in both windows and really balances the distances beats one that
            // merely lies in both. If neither does, x stays -1, is clamped into the windows below
            // and serves as a starting point for the iteration.
            const auto fits = [&](double r) { return inside(r) && std::abs(DistanceDifference(w0, w1, r)) < 2e-8; };
            if (fits(x1))
                x = x1;
            else if (fits(x2))
                x = x2;
            else if (inside(x1))
                x = x1;
            else if (inside(x2))
                x = x2;
        }
    } else if (std::abs(B) > kGeodesicEps) {
        x = -C / B;
    } else {
        return -1;
    }
    x = ClampIntoBoth(x, w0, w1);
    // The formula loses digits when sources nearly coincide or the clamp has moved x, so the
    // result is tested against the distances and iterated if it misses.
    if (std::abs(DistanceDifference(w0, w1, x)) > 2e-8)
        return RefineEqualDistance(w0, w1, x);
    return x;
}

template <class MeshT>
double GeodesicT<MeshT>::RefineEqualDistance(const WindowT& w0, const WindowT& w1, double x) const
{
    const EdgePoint2 start{x, DistanceDifference(w0, w1, x)};
    // The pair (-1, -1) means not found. BracketEqualDistance stops at the first sign change and
    // fills at most one of the two; the other end of the bracket is the start point itself.
    EdgePoint2 lower{-1, -1};
    EdgePoint2 upper{-1, -1};
    BracketEqualDistance(w0, w1, start, lower, upper);
    const bool hasLower = lower.x != -1 || lower.y != -1;
    const bool hasUpper = upper.x != -1 || upper.y != -1;
    if (hasLower && hasUpper)
        throw std::logic_error("APPROXIMATION_ERROR_AT_THE_MOMENT_ONLY_ONE_BOUND_PER_APPROXIMATION_IS_VALID");
    if (hasLower)
        return RegulaFalsiEqualDistance(w0, w1, lower, start).x;
    if (hasUpper)
        return RegulaFalsiEqualDistance(w0, w1, start, upper).x;
    // No sign change anywhere: treat both windows as linear.
    const double k0 = (w0.d1 - w0.d0) / (w0.b1 - w0.b0);
    const double k1 = (w1.d1 - w1.d0) / (w1.b1 - w1.b0);
    const double c0 = w0.d0 - k0 * w0.b0;
    const double c1 = w1.d0 - k1 * w1.b0;
    double r = (c0 - c1) / (k1 - k0);
    // Held inside the overlap, so that both windows can be cut at the result.
    r = std::min(r, std::min(w0.b1, w1.b1));
    r = std::max(r, std::max(w0.b0, w1.b0));
    return r;
}

template <class MeshT>
void GeodesicT<MeshT>::BracketEqualDistance(const WindowT& w0, const WindowT& w1, const EdgePoint2& start,
                                            EdgePoint2& lower, EdgePoint2& upper) const
{
    const double rangeStart = std::max(w0.b0, w1.b0);
    const double rangeEnd = std::min(w0.b1, w1.b1);
    // Starts small to find the crossing nearest to the first guess and grows fourfold per pass, so
    // the eighth step already spans 1.34. Each side closes once it reaches the end of the overlap;
    // if both close without a sign change, neither bound is set.
    double step = 8.192e-5;
    bool leftOpen = true;
    bool rightOpen = true;
    for (int pass = 0; leftOpen || rightOpen; ++pass) {
        if (pass == kMaxBracketPasses)
            throw std::logic_error("APPROXIMATION_ERROR_BRACKET_SEARCH_DID_NOT_END");
        if (leftOpen) {
            const double xl = std::max(start.x - step, rangeStart);
            const double fl = DistanceDifference(w0, w1, xl);
            // A product of zero or less means the sign differs from the start or the crossing has
            // been hit exactly.
            if (fl * start.y <= 0) {
                lower = {xl, fl};
                return;
            }
            if (xl == rangeStart)
                leftOpen = false;
        }
        if (rightOpen) {
            const double xr = std::min(start.x + step, rangeEnd);
            const double fr = DistanceDifference(w0, w1, xr);
            if (fr * start.y <= 0) {
                upper = {xr, fr};
                return;
            }
            if (xr == rangeEnd)
                rightOpen = false;
        }
        step *= 4;
    }
}

template <class MeshT>
EdgePoint2 GeodesicT<MeshT>::RegulaFalsiEqualDistance(const WindowT& w0, const WindowT& w1, EdgePoint2 a,
                                                      EdgePoint2 b) const
{
    if (std::abs(a.y) < 2e-8)
        return a;
    if (std::abs(b.y) < 2e-8)
        return b;
    for (int pass = 0; pass < kMaxFalsePositionSteps; ++pass) {
        // Where the straight line between the two ends crosses zero: -1 and 3 give 1/4 of the way.
        // Ends of opposite sign keep this strictly between 0 and 1; anything else means there was
        // no valid bracket.
        double ratio = -a.y / (b.y - a.y);
        if (ratio <= 0 || ratio >= 1)
            throw std::logic_error("APPROXIMATION_ERROR_WRONG_CENTER_POINT_RATIO_CALCULATED");
        // Plain false position can creep along when one end hardly moves. Staying at least 1
        // percent away from both ends makes every such step shorten the bracket noticeably.
        if (pass > 0)
            ratio = std::clamp(ratio, 0.01, 0.99);
        const double xc = a.x + (b.x - a.x) * ratio;
        const double fc = DistanceDifference(w0, w1, xc);
        if (std::abs(fc) < 2e-8)
            return {xc, fc};
        // The new point replaces the end with the same sign, so the crossing stays between a and
        // b.
        if ((fc > 0) == (a.y > 0))
            a = {xc, fc};
        else if ((fc > 0) == (b.y > 0))
            b = {xc, fc};
        else
            throw std::logic_error("APPROXIMATION_ERROR_BRANCHING_NOT_POSSIBLE_AT_THE_MOMENT");
    }
    throw std::logic_error("APPROXIMATION_ERROR_FALSE_POSITION_DID_NOT_CONVERGE");
}

template <class MeshT>
int GeodesicT<MeshT>::SolveQuadratic(double A, double B, double C, double& root1, double& root2, double tolerance)
{
    // Returns the number of roots and writes just that many, so the caller must not read beyond
    // the count. With A negligible the equation is linear.
    if (std::abs(A) <= tolerance) {
        if (std::abs(B) <= tolerance)
            return 0;
        root1 = -C / B;
        return 1;
    }
    if (std::abs(B) <= tolerance) {
        const double r = -C / A;
        if (!(r > 0))
            return 0;
        // Here the positive root comes first; the general case at the end returns the smaller one
        // first.
        root1 = std::sqrt(r);
        root2 = -std::sqrt(r);
        return 2;
    }
    const double disc = B * B - 4 * A * C;
    if (disc < -tolerance)
        return 0;
    // A discriminant between -tolerance and 0 is taken as rounding and yields the double root.
    if (disc <= 0) {
        root1 = -B / (2 * A);
        return 1;
    }
    root1 = -(B + std::sqrt(disc)) / (2 * A);
    root2 = -(B - std::sqrt(disc)) / (2 * A);
    if (root1 > root2)
        std::swap(root1, root2);
    return 2;
}

// ---------------------------------------------------------------------------
// Window insertion

template <class MeshT>
typename GeodesicT<MeshT>::WindowT GeodesicT<MeshT>::PieceOf(const WindowT& w, double b0, double b1, double d0,
                                                             double d1)
{
    // A piece keeps kind, sigma, halfedge and merge error of its window and gets a new id. The end
    // distances passed in must be without sigma, because it is carried over separately.
    return WindowT(windowCounter_++, w.kind, b0, b1, d0, d1, w.sigma, w.halfedge, w.mergeError, w.fromSource);
}

template <class MeshT>
void GeodesicT<MeshT>::AddWindow(WindowT& w)
{
    if (!IsValidWindow(w))
        return;
    const auto edge = mesh_->edge_handle(w.halfedge);
    // In normal mode blocked edges refuse windows, and so do windows wholly beyond the limit: with
    // limit plus margin 10 and a longest face edge of 2, a minimum of 12.5 is dropped and 11.5
    // kept. Repair mode skips both tests and admits the repair edges alone.
    if (!repairMode_) {
        if (mesh_->property(ep_blocked_, edge))
            return;
        if (limitActive_ && limitWithMargin_ + mesh_->property(ep_max_face_edge_, edge) < WindowMinDistance(w))
            return;
    } else if (!repairEdges_.count(edge)) {
        return;
    }

    WindowList& list = mesh_->property(ep_windows_, edge);
    // Windows ending before w starts cannot overlap it.
    auto it = FirstEndingAfter(list, w.b0, EdgeLengthOf(edge));
    // Stays at the end of the list if no stored window starts behind w.
    auto position = list.end();
    // Pieces cut off during the loop wait here, because adding them at once would change the list
    // under the iterator.
    std::vector<WindowT> cutOff;
    bool insert = true;
    // Valid at the gate; checked again only when an intersection changed it.
    bool valid = true;
    while (it != list.end()) {
        // A window that loses its whole range comes back with zero length or invalid; it is not
        // stored, though its cut-off pieces still are.
        if (std::abs(w.b1 - w.b0) < kGeodesicEps || !valid) {
            insert = false;
            break;
        }
        if (OverlapLength(w, *it) > 0) {
            // The cut is made on a copy, so the stored window stays unchanged while it may still
            // be in the queue.
            WindowT stored = *it;
            bool wChanged = false;
            bool storedChanged = false;
            IntersectWindows(w, stored, wChanged, storedChanged, cutOff);
            if (wChanged)
                valid = IsValidWindow(w);
            if (storedChanged) {
                // Out of the queue by its old key before the key changes.
                const bool queued = queue_->erase(&*it) > 0;
                if (!IsValidWindow(stored)) {
                    // The window has left the queue by now, so no pointer to the erased element
                    // remains.
                    it = EraseWindows(list, it, std::next(it));
                    continue;
                }
                stored.UpdateMinDistance();
                *it = stored;
                // Only a window that was still waiting goes back; one already propagated is not
                // queued a second time because it became shorter.
                if (queued)
                    queue_->insert(&*it);
            }
        }
        // Stored windows are sorted and do not overlap, so the first one starting at or after the
        // end of w marks the place to insert, and no later one can touch w.
        if (it->b0 >= w.b1) {
            position = it;
            break;
        }
        ++it;
    }
    if (insert && valid) {
        w.UpdateMinDistance();
        auto stored = StoreWindow(list, position, w);
        // The queue takes the address of the list element, which stays put when neighbours are
        // inserted or erased.
        queue_->insert(&*stored);
    }
    // Each piece goes through the full entry again and is compared with what is stored by then,
    // including w.
    for (auto& piece : cutOff)
        AddWindow(piece);
}

template <class MeshT>
double GeodesicT<MeshT>::OverlapLength(const WindowT& w0, const WindowT& w1)
{
    const WindowT* a = &w0;
    const WindowT* b = &w1;
    if (a->b0 > b->b0)
        std::swap(a, b);
    if (a->b0 == b->b0 && a->b1 == b->b1)
        return a->b1 - a->b0;
    // Zero or negative means no overlap: [0,2] and [2,3] give 0, [0,2] and [3,4] give -1, while
    // [0,5] and [1,3] give 2.
    return std::min(a->b1, b->b1) - b->b0;
}

template <class MeshT>
void GeodesicT<MeshT>::IntersectWindows(WindowT& w0, WindowT& w1, bool& w0Changed, bool& w1Changed,
                                        std::vector<WindowT>& newWindows)
{
    ReportInvalidWindow(w0, "WARNING: invalid window w0 while intersecting...\n");
    ReportInvalidWindow(w1, "WARNING: invalid window w1 while intersecting...\n");
    // Puts the window that starts first in front, swapping the change flags along with it so that
    // each still reports on its own window.
    if (w0.b0 > w1.b0) {
        IntersectWindows(w1, w0, w1Changed, w0Changed, newWindows);
        return;
    }
    w0Changed = false;
    w1Changed = false;
    // Windows with the same range count as nested, with w1 as the inner one.
    if (w0.b1 >= w1.b1)
        ResolveNestedWindows(w1, w0, w1Changed, w0Changed, newWindows);
    else
        ResolveOverlappingWindows(w0, w1, w0Changed, w1Changed, newWindows);
}

namespace {

// a <= b with the window comparison allowance.
bool NotAbove(double a, double b)
{
    return a <= b + kGeodesicEps;
}

} // namespace

template <class MeshT>
void GeodesicT<MeshT>::ResolveNestedWindows(WindowT& inner, WindowT& outer, bool& innerChanged, bool& outerChanged,
                                            std::vector<WindowT>& newWindows)
{
    // These four values include sigma, so the windows can be compared directly at both ends of the
    // inner one.
    const double innerLeft = inner.d0 + inner.sigma;
    const double innerRight = inner.d1 + inner.sigma;
    const double outerLeft = DistanceAtParameter(outer, inner.b0);
    const double outerRight = DistanceAtParameter(outer, inner.b1);
    const auto collapseInner = [&] {
        // Zero length is the signal that the window lost everything; AddWindow then discards it,
        // whether it was new or stored.
        inner.b0 = inner.b1 = outer.b0;
        innerChanged = true;
    };

    WindowT piece;
    // Tested first and with an allowance, so on a tie the outer window survives and is not cut up
    // for nothing.
    if (NotAbove(outerLeft, innerLeft) && NotAbove(outerRight, innerRight)) {
        collapseInner();
        return;
    }
    if (NotAbove(innerLeft, outerLeft) && NotAbove(innerRight, outerRight)) {
        // Inner is nearer throughout and splits the outer one: [0,10] with [3,6] inside leaves
        // [0,3] and the piece [6,10]. The distances and the piece are taken before the outer
        // bounds change, since they are computed from them.
        const double atInnerEnd = WindowDistance(outer, inner.b1);
        const double atInnerStart = WindowDistance(outer, inner.b0);
        piece = PieceOf(outer, inner.b1, outer.b1, atInnerEnd, outer.d1);
        outer.b1 = inner.b0;
        outer.d1 = atInnerStart;
        outerChanged = true;
    } else {
        const double x = find_equal_distance(inner, outer);
        // The piece takes its serial number whether or not it is used.
        piece.id = windowCounter_++;
        // Without a crossing the outer window keeps the whole range.
        if (x < 0) {
            collapseInner();
            ReportInvalidWindow(outer, "ERROR: this window must be valid (special case1)\n");
            return;
        }
        const int id = piece.id;
        // The inner window wins up to the crossing. With [0,10], [3,6] and x = 5 the result is
        // outer [0,3], inner [3,5] and the piece [5,10].
        if (NotAbove(innerLeft, outerLeft) && NotAbove(outerRight, innerRight)) {
            const double innerAtX = WindowDistance(inner, x);
            const double outerAtX = WindowDistance(outer, x);
            const double outerAtInnerStart = WindowDistance(outer, inner.b0);
            inner.b1 = x;
            inner.d1 = innerAtX;
            piece = WindowT(id, outer.kind, x, outer.b1, outerAtX, outer.d1, outer.sigma, outer.halfedge,
                            outer.mergeError, outer.fromSource);
            outer.b1 = inner.b0;
            outer.d1 = outerAtInnerStart;
            innerChanged = outerChanged = true;
        } else if (NotAbove(outerLeft, innerLeft) && NotAbove(innerRight, outerRight)) {
            // The inner window wins after the crossing: the same numbers give outer [0,5], inner
            // [5,6] and the piece [6,10].
            const double innerAtX = std::max(0.0, WindowDistance(inner, x));
            const double outerAtInnerEnd = WindowDistance(outer, inner.b1);
            const double outerAtX = WindowDistance(outer, x);
            piece = WindowT(id, outer.kind, inner.b1, outer.b1, outerAtInnerEnd, outer.d1, outer.sigma,
                            outer.halfedge, outer.mergeError, outer.fromSource);
            inner.b0 = x;
            inner.d0 = innerAtX;
            outer.b1 = x;
            outer.d1 = outerAtX;
            innerChanged = outerChanged = true;
        }
    }
    // If both windows end at the same point the piece can have no length; the check drops it.
    if (IsValidWindow(piece))
        newWindows.push_back(piece);
}

template <class MeshT>
void GeodesicT<MeshT>::ResolveOverlappingWindows(WindowT& left, WindowT& right, bool& leftChanged,
                                                 bool& rightChanged, std::vector<WindowT>& newWindows)
{
    // The contested stretch runs from right.b0 to left.b1, and both windows are compared at its
    // two ends with sigma included.
    const double leftAtStart = DistanceAtParameter(left, right.b0);
    const double leftAtEnd = left.d1 + left.sigma;
    const double rightAtStart = right.d0 + right.sigma;
    const double rightAtEnd = DistanceAtParameter(right, left.b1);
    const auto cutLeft = [&] {
        // Read before left.b1 moves, because the distance depends on the old bounds.
        const double d = WindowDistance(left, right.b0);
        left.b1 = right.b0;
        left.d1 = d;
        leftChanged = true;
    };
    const auto cutRight = [&] {
        const double d = std::max(0.0, WindowDistance(right, left.b1));
        right.b0 = left.b1;
        right.d0 = d;
        rightChanged = true;
    };

    // Where one window is nearer at both ends the other gives up the overlap: for [0,6] and [4,10]
    // either the left one shrinks to [0,4] or the right one to [6,10]. On a tie the left one is
    // cut.
    if (NotAbove(rightAtStart, leftAtStart) && NotAbove(rightAtEnd, leftAtEnd)) {
        cutLeft();
        return;
    }
    if (NotAbove(leftAtStart, rightAtStart) && NotAbove(leftAtEnd, rightAtEnd)) {
        cutRight();
        return;
    }
    const double x = find_equal_distance(left, right);
    if (x < 0) {
        // No crossing found: the longer window keeps the overlap.
        if (left.b1 - left.b0 > right.b1 - right.b0)
            cutRight();
        else
            cutLeft();
        return;
    }
    // Each window wins on its own side, so both are cut at the crossing: with x = 5 they become
    // [0,5] and [5,10].
    if (NotAbove(leftAtStart, rightAtStart) && NotAbove(rightAtEnd, leftAtEnd)) {
        const double leftAtX = WindowDistance(left, x);
        const double rightAtX = std::max(0.0, WindowDistance(right, x));
        left.b1 = x;
        left.d1 = leftAtX;
        right.b0 = x;
        right.d0 = rightAtX;
        leftChanged = rightChanged = true;
    } else if (NotAbove(rightAtStart, leftAtStart) && NotAbove(leftAtEnd, rightAtEnd)) {
        // Each window wins on the far side of the crossing, which takes four parts: left [0,4],
        // right piece [4,5], left piece [5,6] and right [6,10]. The pieces and old bounds are
        // saved before either window is changed, as all of them derive from the original ranges.
        const WindowT leftPiece = PieceOf(left, x, left.b1, WindowDistance(left, x), left.d1);
        const WindowT rightPiece = PieceOf(right, right.b0, x, right.d0, WindowDistance(right, x));
        const double oldLeftEnd = left.b1;
        const double oldRightStart = right.b0;
        const double rightAtOldLeftEnd = std::max(0.0, WindowDistance(right, oldLeftEnd));
        const double leftAtOldRightStart = WindowDistance(left, oldRightStart);
        right.b0 = oldLeftEnd;
        right.d0 = rightAtOldLeftEnd;
        left.b1 = oldRightStart;
        left.d1 = leftAtOldRightStart;
        leftChanged = rightChanged = true;
        if (IsValidWindow(leftPiece))
            newWindows.push_back(leftPiece);
        if (IsValidWindow(rightPiece))
            newWindows.push_back(rightPiece);
    }
}

// Instantiates the members whose bodies are visible here; members defined in other source files,
// such as the edge splits, are instantiated where they are defined.
template class GeodesicT<GeodesicMesh>;

} // namespace db
