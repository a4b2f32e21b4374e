/*
 * Sorts the medial axis points of one host face into groups that belong to the same piece of axis.
 * GroupPoints drives the work: it rebuilds the grid as a single triangle, refines it until nearby
 * points are told apart, samples the field direction at the grid vertices and tags the edges where
 * that direction jumps. A flood over tagged elements then collects the points it reaches.
 * Separately, points are paired along the face's border where the field also turns towards the
 * neighbouring face. Indices of grid elements are taken only after refinement, because splits and
 * flips change which edge lies where.
 */
#include "geodesic/GeodesicMedialAxisGrid.h"

#include "geodesic/GeodesicMedialAxisCreator.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <utility>

namespace geodesic {

namespace {

// Returns false and leaves v unchanged when its length is at most 1e-12, so callers can treat a
// vanishing direction as no direction.
bool NormalizeInPlace(OpenMesh::Vec3d& v)
{
    if (v.sqrnorm() <= 1e-24)
        return false;
    v.normalize();
    return true;
}

} // namespace

// The corners are copied unchanged from the host, because later code recognises a point on a
// corner by exact equality of coordinates. The face must be a triangle. maxEdgeLength is both the
// starting size of the refinement and the limit above which none is done.
GeodesicMedialAxisGrid::GeodesicMedialAxisGrid(db::GeodesicT<Host>* geodesic_, const Host* host_,
                                               OpenMesh::FaceHandle face_, double cosAngle_)
    : geodesic(geodesic_), host(host_), face(face_), cosAngle(cosAngle_)
{
    std::size_t k = 0;
    for (auto v : host->fv_range(face))
        gridCorners[k++] = host->point(v);
    for (std::size_t i = 0; i < 3; ++i)
        maxEdgeLength = std::max(maxEdgeLength, (gridCorners[i] - gridCorners[(i + 1) % 3]).norm());
}

// An edge is critical when the directions at its ends differ by more than the threshold angle and
// run against each other along it. With e from a to b, ga = d and gb = -d give 1 > -1, so fronts
// meet; swapped, they separate and the edge is rejected. Reversing e together with ga and gb gives
// the same answer, so either halfedge may be used. A missing direction makes the edge uncritical,
// and on an edge without length the angle alone decides.
bool GeodesicMedialAxisGrid::IsCriticalEdge(const OpenMesh::Vec3d& e, OpenMesh::Vec3d ga, OpenMesh::Vec3d gb) const
{
    if (!NormalizeInPlace(ga) || !NormalizeInPlace(gb))
        return false;
    if (OpenMesh::dot(ga, gb) >= cosAngle)
        return false;
    OpenMesh::Vec3d d = e;
    if (NormalizeInPlace(d))
        return OpenMesh::dot(d, ga) > OpenMesh::dot(d, gb);
    return true;
}

// A flip pays off only when the other diagonal is strictly shorter, so flipping never lengthens an
// edge and cannot swing back and forth between two equal diagonals.
bool GeodesicMedialAxisGrid::FlipImproves(OpenMesh::EdgeHandle e) const
{
    if (is_boundary(e))
        return false;
    const auto h0 = halfedge_handle(e, 0);
    const auto h1 = halfedge_handle(e, 1);
    const OpenMesh::Vec3d a = point(to_vertex_handle(next_halfedge_handle(h0)));
    const OpenMesh::Vec3d b = point(to_vertex_handle(next_halfedge_handle(h1)));
    return calc_edge_length(e) > (a - b).norm();
}

// Requires the four angles between the edge and its neighbouring sides to be acute. Each pair at
// one end then sums to less than 180 degrees, so the two triangles form a convex quadrilateral and
// the flipped edge stays inside it. This is stricter than convexity: 100 plus 30 degrees at one
// end is refused.
bool GeodesicMedialAxisGrid::FlipIsValid(OpenMesh::EdgeHandle e) const
{
    if (is_boundary(e))
        return false;
    const auto h0 = halfedge_handle(e, 0);
    const auto h1 = halfedge_handle(e, 1);
    OpenMesh::Vec3d d = EdgeVector(h0);
    if (!NormalizeInPlace(d))
        return false;
    return OpenMesh::dot(-EdgeVector(prev_halfedge_handle(h0)), d) > 1e-12 &&
           OpenMesh::dot(EdgeVector(next_halfedge_handle(h0)), -d) > 1e-12 &&
           OpenMesh::dot(EdgeVector(next_halfedge_handle(h1)), d) > 1e-12 &&
           OpenMesh::dot(-EdgeVector(prev_halfedge_handle(h1)), -d) > 1e-12;
}

namespace {

// By value: std::minmax of temporaries hands back references to them.
std::pair<int, int> orderedPair(int a, int b)
{
    return a < b ? std::pair(a, b) : std::pair(b, a);
}

} // namespace

// Refines until the edges within 2a of x or y are shorter than a. The size shrinks by halves, so
// edges further out stay coarser: from 1 down to a = 0.3 the sizes are 0.5 and 0.3. Nothing
// happens when a is not below maxEdgeLength.
void GeodesicMedialAxisGrid::RefineNear(double a, const OpenMesh::Vec3d& x, const OpenMesh::Vec3d& y)
{
    double b = maxEdgeLength;
    // Each halving ends at a; the passes stop once nothing splits.
    while (b > a) {
        b = std::max(a, b / 2);
        for (bool split = true; split;) {
            split = false;
            // Edges created during the pass get indices from n upwards, so they wait for the next
            // pass and the loop does not chase its own splits.
            const std::size_t n = n_edges();
            std::set<int> keepEdges;
            for (std::size_t i = 0; i < n; ++i) {
                const OpenMesh::EdgeHandle e{int(i)};
                const auto h0 = halfedge_handle(e, 0);
                const auto u = from_vertex_handle(h0);
                const auto w = to_vertex_handle(h0);
                double t = 0;
                // Squared distances are compared, so the radius around each point is 2b.
                const bool near = PointSegmentSquaredDistance(x, point(u), point(w), t) < 4 * b * b ||
                                  PointSegmentSquaredDistance(y, point(u), point(w), t) < 4 * b * b;
                if (!near || calc_edge_length(e) < b)
                    continue;
                const auto s = add_vertex((point(u) + point(w)) / 2);
                const std::size_t m = n_edges();
                this->split(e, s);
                split = true;
                // Splitting appends the new edges at the end. Of these, the one joining s to an
                // old end is half of the split edge and is kept from flipping; the others run to
                // the opposite corners and may flip. u and w had to be read before the split,
                // which changes the ends of e.
                for (std::size_t k = m; k < n_edges(); ++k) {
                    const auto hk = halfedge_handle(OpenMesh::EdgeHandle(int(k)), 0);
                    const auto p = orderedPair(from_vertex_handle(hk).idx(), to_vertex_handle(hk).idx());
                    if (p == orderedPair(u.idx(), s.idx()) || p == orderedPair(w.idx(), s.idx()))
                        keepEdges.insert(int(k));
                }
            }
            for (std::size_t i = n; i < n_edges(); ++i) {
                const OpenMesh::EdgeHandle e{int(i)};
                if (keepEdges.count(int(i)))
                    continue;
                // The geometric tests come from this class; is_flip_ok adds the topological one,
                // refusing for instance a flip whose new edge already exists.
                if (FlipImproves(e) && FlipIsValid(e) && is_flip_ok(e))
                    flip(e);
            }
        }
    }
}

// Adds no vertex at the points themselves; it only makes the grid fine enough around them. Two
// points 0.2 apart get edges shorter than 0.1 nearby, which keeps them from sharing an element
// merely because the grid is coarse. The floor of 2e-8 bounds the refinement for coinciding
// points.
void GeodesicMedialAxisGrid::InsertPoints(const std::vector<OpenMesh::Vec3d>& P)
{
    for (std::size_t i = 0; i < P.size(); ++i)
        for (std::size_t j = i + 1; j < P.size(); ++j) {
            const double d = std::max(2e-8, (P[i] - P[j]).norm() / 2);
            if (d < maxEdgeLength)
                RefineNear(d, P[i], P[j]);
        }
    std::vector<std::size_t> corners, others;
    for (std::size_t i = 0; i < P.size(); ++i)
        (std::find(gridCorners.begin(), gridCorners.end(), P[i]) != gridCorners.end() ? corners : others)
            .push_back(i);
    if (corners.empty() || others.size() < 2)
        return;
    // A corner may lie close to the line between two other points while being far from both, which
    // the pairwise pass does not resolve. W is the foot of the corner on that line: for A =
    // (0,0,0), B = (4,0,0) and corner (1,2,0), t is 4/16 = 0.25, W is (1,0,0) and the size is 1.
    // Feet outside the segment are skipped.
    for (std::size_t c : corners)
        for (std::size_t i = 0; i < others.size(); ++i)
            for (std::size_t j = i + 1; j < others.size(); ++j) {
                const OpenMesh::Vec3d& A = P[others[i]];
                const OpenMesh::Vec3d& B = P[others[j]];
                const double len2 = (B - A).sqrnorm();
                const double t = len2 <= 1e-16 ? 0.5 : OpenMesh::dot(P[c] - A, B - A) / len2;
                if (t <= 0 || t >= 1)
                    continue;
                const OpenMesh::Vec3d W = t * B + (1 - t) * A;
                const double d = std::max(2e-8, (P[c] - W).norm() / 2);
                if (d < maxEdgeLength)
                    RefineNear(d, P[c], W);
            }
}

// Gives the elements the flood may step to. Around a vertex these are its edges, their far ends
// and the edge following each outgoing halfedge, which inside a triangle is the one opposite the
// vertex. For an edge they are its ends and the rest of each adjoining triangle, so the flood
// passes from edge to edge without needing a tagged vertex.
std::vector<GeodesicMedialAxisGrid::GridHandle> GeodesicMedialAxisGrid::NeighboursOf(const GridHandle& g) const
{
    std::vector<GridHandle> out;
    auto edgeOf = [this](OpenMesh::HalfedgeHandle h) { return GridHandle{false, edge_handle(h).idx()}; };
    auto vertexOf = [](OpenMesh::VertexHandle v) { return GridHandle{true, v.idx()}; };
    if (g.isVertex) {
        for (auto h : voh_range(OpenMesh::VertexHandle(g.index))) {
            out.push_back(edgeOf(h));
            out.push_back(vertexOf(to_vertex_handle(h)));
            out.push_back(edgeOf(next_halfedge_handle(h)));
        }
        return out;
    }
    const OpenMesh::EdgeHandle e(g.index);
    const auto h0 = halfedge_handle(e, 0);
    out.push_back(vertexOf(from_vertex_handle(h0)));
    out.push_back(vertexOf(to_vertex_handle(h0)));
    for (auto side : {h0, halfedge_handle(e, 1)}) {
        if (is_boundary(side))
            continue;
        const auto h = next_halfedge_handle(side);
        out.push_back(vertexOf(to_vertex_handle(h)));
        out.push_back(edgeOf(h));
        out.push_back(edgeOf(next_halfedge_handle(h)));
    }
    return out;
}

// Tells whether the direction jumps between this face and its neighbour at the middle of a border
// edge. Unlike IsCriticalEdge it tests only the angle, not whether the directions converge. It
// answers false at the mesh border, where a corner of the neighbour is not marked inside, or where
// a direction or normal vanishes.
bool GeodesicMedialAxisGrid::FieldTurnsAcrossBoundary(OpenMesh::EdgeHandle e) const
{
    if (!is_boundary(e))
        return false;
    const auto h0 = halfedge_handle(e, 0);
    const OpenMesh::Vec3d M = (point(from_vertex_handle(h0)) + point(to_vertex_handle(h0))) / 2;
    double best = 1e308;
    OpenMesh::HalfedgeHandle nearest;
    // Grid border edges lie on the sides of the host face, since splits use midpoints and border
    // edges never flip. The side nearest to M is therefore the one this edge came from.
    for (auto h : host->fh_range(face)) {
        double t = 0;
        const double d2 = PointSegmentSquaredDistance(M, host->point(host->from_vertex_handle(h)),
                                                      host->point(host->to_vertex_handle(h)), t);
        if (d2 < best) {
            best = d2;
            nearest = h;
        }
    }
    const auto opposite = host->opposite_halfedge_handle(nearest);
    if (host->is_boundary(opposite))
        return false;
    const auto G = host->face_handle(opposite);
    for (auto v : host->fv_range(G))
        if (!host->property(geodesic->vdata_, v).inside)
            return false;
    OpenMesh::Vec3d axis = host->point(host->to_vertex_handle(nearest)) - host->point(host->from_vertex_handle(nearest));
    OpenMesh::Vec3d na = host->calc_face_normal(face);
    OpenMesh::Vec3d nb = host->calc_face_normal(G);
    if (!NormalizeInPlace(axis) || !NormalizeInPlace(na) || !NormalizeInPlace(nb))
        return false;
    double angle = misc::SafeAcos(OpenMesh::dot(na, nb), 0);
    // The rotation must carry the neighbour's normal back onto this face's normal, so the angle is
    // negated when na turns towards nb counterclockwise about the axis.
    if (OpenMesh::dot(OpenMesh::cross(na, nb), axis) > 0)
        angle = -angle;
    // Steps 1e-8 from M towards c, or up to c if that is nearer, so that each sample lies within
    // its own face and not on the shared edge.
    auto towards = [&M](const OpenMesh::Vec3d& c) {
        const double dist = (c - M).norm();
        const double f = dist > 0 ? std::clamp(1e-8 / dist, 0.0, 1.0) : 0.0;
        return f * c + (1 - f) * M;
    };
    const OpenMesh::Vec3d centroid = (gridCorners[0] + gridCorners[1] + gridCorners[2]) / 3;
    OpenMesh::Vec3d otherCentroid(0, 0, 0);
    for (auto v : host->fv_range(G))
        otherCentroid += host->point(v);
    otherCentroid /= 3;
    OpenMesh::Vec3d g0 = geodesic->GetDirectionAtPoint(face, towards(centroid));
    OpenMesh::Vec3d g1 = geodesic->GetDirectionAtPoint(G, towards(otherCentroid));
    if (!NormalizeInPlace(g0) || !NormalizeInPlace(g1))
        return false;
    const double c = misc::Cos(angle), s = misc::Sin(angle);
    // Rotates g1 about the shared edge by Rodrigues' formula, unfolding the neighbour into this
    // face's plane; otherwise the fold between the faces would count as a turn of the field.
    const OpenMesh::Vec3d rotated = c * g1 + (1 - c) * OpenMesh::dot(axis, g1) * axis + s * OpenMesh::cross(axis, g1);
    return OpenMesh::dot(g0, rotated) < cosAngle;
}

// Walks the border in one direction from point i and returns the first point met, or -1. Only the
// one direction is needed, as a point behind i finds i on its own walk.
int GeodesicMedialAxisGrid::NextPointAlongBoundary(std::size_t i, const std::vector<GridHandle>& handles) const
{
    const GridHandle& g = handles[i];
    OpenMesh::HalfedgeHandle start;
    if (g.isVertex) {
        for (auto h : voh_range(OpenMesh::VertexHandle(g.index)))
            if (is_boundary(h)) {
                start = h;
                break;
            }
    } else {
        const OpenMesh::EdgeHandle e(g.index);
        start = is_boundary(halfedge_handle(e, 0)) ? halfedge_handle(e, 0) : halfedge_handle(e, 1);
    }
    if (!start.is_valid())
        return -1;
    auto current = start;
    do {
        const auto e = edge_handle(current);
        const auto v = to_vertex_handle(current);
        // Points are looked for before the field is tested, so a point's own edge ends the walk
        // even where the field does not turn. Point i is skipped on its edge, but another point
        // sharing that edge is found at once.
        for (std::size_t k = 0; k < handles.size(); ++k)
            if (handles[k] == GridHandle{true, v.idx()} || (k != i && handles[k] == GridHandle{false, e.idx()}))
                return int(k);
        if (current != start && !FieldTurnsAcrossBoundary(e))
            return -1;
        current = next_halfedge_handle(current);
    } while (current != start);
    return -1;
}

void GeodesicMedialAxisGrid::GroupPoints(const std::vector<OpenMesh::Vec3d>& P, std::vector<std::vector<std::size_t>>& groups)
{
    clean();
    std::array<OpenMesh::VertexHandle, 3> v;
    // The corners go in first, so grid vertex k is gridCorners[k]; the handles of corner points
    // below rely on this.
    for (std::size_t k = 0; k < 3; ++k)
        v[k] = add_vertex(gridCorners[k]);
    add_face(v[0], v[1], v[2]);
    InsertPoints(P);

    std::vector<GridHandle> handlesOfPoints;
    for (const OpenMesh::Vec3d& p : P) {
        auto corner = std::find(gridCorners.begin(), gridCorners.end(), p);
        if (corner != gridCorners.end()) {
            handlesOfPoints.push_back({true, int(corner - gridCorners.begin())});
            continue;
        }
        // A point off the corners is represented by its nearest edge, never by a vertex; on a tie
        // the lower index wins.
        double best = 1e308;
        int nearest = 0;
        for (auto e : edges()) {
            const auto h0 = halfedge_handle(e, 0);
            double t = 0;
            const double d2 = PointSegmentSquaredDistance(p, point(from_vertex_handle(h0)), point(to_vertex_handle(h0)), t);
            if (d2 < best) {
                best = d2;
                nearest = e.idx();
            }
        }
        handlesOfPoints.push_back({false, nearest});
    }

    std::vector<OpenMesh::Vec3d> gradientOnVertexProp(n_vertices());
    for (auto w : vertices())
        gradientOnVertexProp[std::size_t(w.idx())] = geodesic->GetDirectionAtPoint(face, point(w));
    // Where no direction is defined at a vertex, it is taken a tiny step along the first outgoing
    // edge that yields one. The step shrinks with the face: a longest edge of 1e-5 gives 1e-7. If
    // every probe fails the zero stays, and the edges there are not critical.
    const double step = std::min(1e-6, 0.01 * maxEdgeLength);
    for (auto w : vertices()) {
        if (gradientOnVertexProp[std::size_t(w.idx())] != OpenMesh::Vec3d(0, 0, 0))
            continue;
        for (auto h : voh_range(w)) {
            const OpenMesh::Vec3d d = EdgeVector(h);
            const double L = d.norm();
            const OpenMesh::Vec3d probe = L <= 1e-16 ? point(w) + 0.5 * d : point(w) + step * d / L;
            const OpenMesh::Vec3d g = geodesic->GetDirectionAtPoint(face, probe);
            if (g != OpenMesh::Vec3d(0, 0, 0)) {
                gradientOnVertexProp[std::size_t(w.idx())] = g;
                break;
            }
        }
    }

    std::vector<bool> edgeTag(n_edges(), false), vertexTag(n_vertices(), false);
    for (auto e : edges()) {
        const auto h0 = halfedge_handle(e, 0);
        const auto a = from_vertex_handle(h0);
        const auto b = to_vertex_handle(h0);
        edgeTag[std::size_t(e.idx())] =
            IsCriticalEdge(point(b) - point(a), gradientOnVertexProp[std::size_t(a.idx())], gradientOnVertexProp[std::size_t(b.idx())]);
    }
    auto tag = [&](const GridHandle& g) -> std::vector<bool>::reference {
        return g.isVertex ? vertexTag[std::size_t(g.index)] : edgeTag[std::size_t(g.index)];
    };
    // Elements holding points are tagged even when uncritical, so a flood started elsewhere can
    // reach them.
    for (const GridHandle& g : handlesOfPoints)
        tag(g) = true;

    // Zero marks a point without a pool, hence numbering starts at 1. Clearing a tag marks the
    // element as visited, and all points on one element enter the same pool.
    std::vector<std::size_t> pool(P.size(), 0);
    std::size_t counter = 1;
    for (std::size_t i = 0; i < P.size(); ++i) {
        if (pool[i] != 0)
            continue;
        std::deque<GridHandle> queue{handlesOfPoints[i]};
        while (!queue.empty()) {
            const GridHandle g = queue.front();
            queue.pop_front();
            tag(g) = false;
            for (std::size_t k = 0; k < P.size(); ++k)
                if (handlesOfPoints[k] == g)
                    pool[k] = counter;
            for (const GridHandle& n : NeighboursOf(g))
                if (tag(n))
                    queue.push_back(n);
        }
        ++counter;
    }
    const std::size_t numberOfPools = counter - 1;
    groups.assign(numberOfPools, {});
    for (std::size_t i = 0; i < P.size(); ++i)
        groups[pool[i] - 1].push_back(i);

    // Border pairs are added as further groups, so from here on a point can belong to more than
    // one.
    for (std::size_t i = 0; i < P.size(); ++i) {
        const int j = NextPointAlongBoundary(i, handlesOfPoints);
        if (j >= 0)
            groups.push_back({i, std::size_t(j)});
    }

    auto isCorner = [this](const OpenMesh::Vec3d& p) {
        return std::find(gridCorners.begin(), gridCorners.end(), p) != gridCorners.end();
    };
    // Without border pairs, equal counts mean that every point ended up alone. All groups are then
    // replaced by one pair: the two points off the corners that lie furthest from their nearest
    // corner point. Distances 0.1, 0.4 and 0.3 select the last two. With fewer than two such
    // points the groups stay as they are.
    if (groups.size() == P.size() && std::any_of(P.begin(), P.end(), isCorner)) {
        std::vector<std::pair<double, std::size_t>> far;
        for (std::size_t i = 0; i < P.size(); ++i) {
            if (isCorner(P[i]))
                continue;
            double nearest = 1e308;
            for (const OpenMesh::Vec3d& q : P)
                if (isCorner(q))
                    nearest = std::min(nearest, (q - P[i]).norm());
            far.emplace_back(nearest, i);
        }
        if (far.size() > 2) {
            std::sort(far.begin(), far.end());
            std::reverse(far.begin(), far.end());
            far.resize(2);
        }
        if (far.size() == 2)
            groups = {{far[0].second, far[1].second}};
    }
}

} // namespace geodesic
