// Contour ends on containment chains: where an iso contour leaves the
// region it ends on a containment chain, and where the chain itself runs
// along the level to the next end of that level, the two belong to one
// drive curve. Contours that only run along the chain are snapped onto it,
// and the accepted connections are joined along the chain.
#include "geodesic/GeodesicContourTracer.h"

#include "OpenMeshUtils/OpenMeshUtils.h"

#include <algorithm>
#include <cmath>

namespace geodesic {

namespace {


bool IsClosedForEnds(const IsoContour& contour)
{
    // The limit amounts to identical end points. JoinAlongContainment closes a contour with an
    // exact copy of its first point, so such a contour offers no ends to the chains handled after
    // it.
    return contour.points.size() > 2 &&
           (contour.points.front().position - contour.points.back().position).GetLength() <= 1e-16;
}

ContainmentPosition PositionOf(const ContainmentEnd& end)
{
    return {end.containmentSegmentIndex, end.containmentSegmentTVal, end.contourIndex};
}

// Connections hold copies of the ends, so reversing a contour's points has to be followed by this
// call, or the pending joins would attach to the wrong end.
void FlipEndsOf(std::size_t contour, std::vector<ContainmentConnection>& pending)
{
    for (ContainmentConnection& c : pending)
        for (ContainmentEnd* end : {&c.first, &c.second})
            if (end->contourIndex == contour)
                end->atFront = !end->atFront;
}

// The chain vertices from index `from` up to `to`, running over the chain's
// start (index 0 repeats the last vertex) when `to` lies before `from`.
template <class Visit>
void ForChainVertices(std::size_t from, std::size_t to, std::size_t chainSize, Visit visit)
{
    if (from <= to) {
        for (std::size_t k = from; k <= to; ++k)
            visit(k);
        return;
    }
    // In a chain of 6, going from 4 to 2 visits 4, 5, 1, 2; index 0 is left out because 5 is the
    // same vertex.
    for (std::size_t k = from; k < chainSize; ++k)
        visit(k);
    for (std::size_t k = 1; k <= to; ++k)
        visit(k);
}

double ContainmentSquaredDistanceToSegment(const Point3& p, const Point3& a, const Point3& b)
{
    const Point3 d = b - a;
    const double s = cadcam::Dot(p - a, d);
    // A segment without length gives s = 0 and returns here, so the division below never sees a
    // zero.
    if (s <= 0)
        return (p - a).Length2();
    const double dd = d.Length2();
    if (dd <= s)
        return (p - b).Length2();
    return (p - (a + d * (s / dd))).Length2();
}

} // namespace

// Relies on calculator i and chain i describing the same curve with the same segment numbering.
// Gives an invalid handle when no curve lies within nearCurveDistance.
OpenMesh::EdgeHandle GeodesicContourTracer::NearestContainmentEdge(const Point3& point) const
{
    OpenMesh::EdgeHandle result;
    if (!distanceCalculators || !containmentChains)
        return result;
    double best = 1e308;
    for (std::size_t i = 0; i < distanceCalculators->size() && i < containmentChains->size(); ++i) {
        const auto& calculator = (*distanceCalculators)[i];
        if (!calculator)
            continue;
        Point3 witness;
        double t = 0;
        std::uint64_t segment = 0;
        const double distance = calculator->CalcMinDistance(point, witness, t, segment);
        if (!(distance < best && std::abs(distance) <= nearCurveDistance))
            continue;
        const VertexChain& chain = (*containmentChains)[i];
        OpenMesh::EdgeHandle edge;
        if (segment + 1 < chain.size()) {
            const auto h = mesh->find_halfedge(chain[segment], chain[segment + 1]);
            if (h.is_valid())
                edge = mesh->edge_handle(h);
        }
        // A nearer curve replaces the result even if its segment matches no mesh edge, so the
        // handle can become invalid again; callers have to test it.
        result = edge;
        best = distance;
    }
    return result;
}

void GeodesicContourTracer::CollectContainmentEnds(const std::vector<IsoContour>& contours,
                                                   std::size_t containment, std::vector<ContainmentEnd>& ends) const
{
    ends.clear();
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const IsoContour& contour = contours[i];
        if (contour.points.empty() || IsClosedForEnds(contour))
            continue;
        const Point3& front = contour.points.front().position;
        const Point3& back = contour.points.back().position;
        const auto frontEdge = NearestContainmentEdge(front);
        const auto backEdge = NearestContainmentEdge(back);
        const auto add = [&](OpenMesh::EdgeHandle edge, const Point3& point, bool atFront) {
            if (!edge.is_valid())
                return;
            std::uint64_t chain = 0, segment = 0;
            double t = 0;
            LocateEdgeOnContainment(edge, point, chain, segment, t);
            // The nearest edge may belong to another chain; that end is then left to the pass for
            // that chain.
            if (chain == containment)
                ends.push_back({std::size_t(segment), t, i, atFront});
        };
        add(frontEdge, front, true);
        add(backEdge, back, false);
    }
    // Sorting makes neighbours in the list neighbours along the chain, which is what
    // MakeConnections and SnapContoursToContainment pair up. Being stable, it keeps ends at equal
    // positions in contour order, front before back.
    std::stable_sort(ends.begin(), ends.end());
}

void GeodesicContourTracer::JoinAlongContainment(const VertexChain& chain, double level,
                                                 const ContainmentConnection& connection,
                                                 std::vector<IsoContour>& contours,
                                                 std::vector<ContainmentConnection>& pending) const
{
    const std::size_t a = connection.first.contourIndex;
    const std::size_t b = connection.second.contourIndex;
    // Contour a has to end where the walk along the chain starts.
    if (connection.first.atFront) {
        std::reverse(contours[a].points.begin(), contours[a].points.end());
        FlipEndsOf(a, pending);
    }
    const std::size_t first = connection.first.containmentSegmentIndex + 1;
    const std::size_t second = connection.second.containmentSegmentIndex + 1;
    if (first != second)
        ForChainVertices(first, second - 1, chain.size(),
                         [&](std::size_t k) { ChainVertexPoint(chain, k, level, contours[a]); });
    // Both ends belong to one contour, so it is closed by repeating its first point and nothing is
    // merged.
    if (a == b) {
        const IsoContourPoint start = contours[a].points.front();
        contours[a].points.push_back(start);
        return;
    }
    // This connection was already taken off the pending list, so the flip for contour a did not
    // touch its copy; for b, a different contour, the flag still holds.
    if (!connection.second.atFront) {
        std::reverse(contours[b].points.begin(), contours[b].points.end());
        FlipEndsOf(b, pending);
    }
    // Only flagged here, because the pending connections address contours by index and erasing now
    // would shift those indices.
    contours[b].merged = true;
    for (ContainmentConnection& c : pending)
        for (ContainmentEnd* end : {&c.first, &c.second})
            if (end->contourIndex == b)
                end->contourIndex = a;
    contours[a].points.insert(contours[a].points.end(), contours[b].points.begin(), contours[b].points.end());
}

void GeodesicContourTracer::ConnectAlongContainments(Levels& levels)
{
    if (!containmentChains)
        return;
    for (std::vector<IsoContour>& contours : levels) {
        if (contours.empty())
            continue;
        // One value stands for the whole list: the contours of a level are taken to share the
        // IsoValue of the first.
        const double level = contours.front().IsoValue;
        for (std::size_t c = 0; c < containmentChains->size(); ++c) {
            const VertexChain& chain = (*containmentChains)[c];
            std::vector<ContainmentEnd> isoContourAtContainmentDataVec;
            // Collected anew for each chain, because the joins along the chain before change both
            // the contours and their indices.
            CollectContainmentEnds(contours, c, isoContourAtContainmentDataVec);
            std::vector<ContainmentConnection> connections;
            // Connections are decided on the contours as traced, before snapping changes their
            // points. Snapping keeps the number, order and direction of the contours, so the
            // connections stay usable afterwards.
            MakeConnections(isoContourAtContainmentDataVec, c, level, contours, connections);
            if (!connections.empty() && distanceCalculators && c < distanceCalculators->size() &&
                (*distanceCalculators)[c])
                SnapContoursToContainment(chain, *(*distanceCalculators)[c], level, isoContourAtContainmentDataVec,
                                          contours);
            ClearContourFlags(contours);
            while (!connections.empty()) {
                const ContainmentConnection connection = connections.back();
                connections.pop_back();
                JoinAlongContainment(chain, level, connection, contours, connections);
            }
            // Possible only once no connection is pending, since it renumbers the contours.
            contours.erase(std::remove_if(contours.begin(), contours.end(),
                                          [](const IsoContour& contour) { return contour.merged; }),
                           contours.end());
            ClearContourFlags(contours);
        }
    }
}

void GeodesicContourTracer::MakeConnections(const std::vector<ContainmentEnd>& ends, std::size_t containment,
                                            double level, const std::vector<IsoContour>& contours,
                                            std::vector<ContainmentConnection>& out) const
{
    out.clear();
    if (ends.size() < 2 || !distanceCalculators || containment >= distanceCalculators->size() ||
        !(*distanceCalculators)[containment])
        return;
    const VertexChain& chain = (*containmentChains)[containment];
    cadcam::DistCalcPolyLineOpt& calculator = *(*distanceCalculators)[containment];
    for (std::size_t i = 0; i < ends.size(); ++i) {
        // The last end is paired with the first, over the chain's start. With two ends both ways
        // round are tried: 0 to 1 and 1 to 0.
        const std::size_t j = i + 1 == ends.size() ? 0 : i + 1;
        if (ConnectionValid(chain, calculator, level, contours, ends[i], ends[j]))
            out.push_back({ends[i], ends[j]});
    }
}

bool GeodesicContourTracer::ConnectionValid(const VertexChain& chain, cadcam::DistCalcPolyLineOpt& calculator,
                                            double level, const std::vector<IsoContour>& contours,
                                            const ContainmentEnd& a, const ContainmentEnd& b) const
{
    if (!ConnectionFollowsLevel(chain, level, a, b))
        return false;
    // Close to a curve's end point a connection is accepted only for a level at the end of the
    // field.
    if (!IsIsoValueAtFieldEnd(level) && StretchNearCurveEnds(chain, a, b))
        return false;
    // Ends of a single contour would close it on itself, so this case needs a further test against
    // the stretch of chain between them.
    if (a.contourIndex == b.contourIndex)
        return IsContourOffStretch(calculator, contours[a.contourIndex], PositionOf(a), PositionOf(b));
    return true;
}

// Tells whether the chain keeps to the level on the way from a to b, within nearCurveLevel. The
// direction matters: from b to a is the other way round the chain.
bool GeodesicContourTracer::ConnectionFollowsLevel(const VertexChain& chain, double level, const ContainmentEnd& a,
                                                   const ContainmentEnd& b) const
{
    const std::size_t sa = a.containmentSegmentIndex;
    const std::size_t sb = b.containmentSegmentIndex;
    if (a < b && sa == sb) {
        // No chain vertex lies between; the level on the segment's edge
        // decides.
        if (sa + 1 >= chain.size())
            return false;
        const auto h = mesh->find_halfedge(chain[sa], chain[sa + 1]);
        if (!h.is_valid())
            return false;
        const auto edge = mesh->edge_handle(h);
        const double length = mesh->calc_edge_length(edge);
        const double value =
            fieldCalculator.ValueOnEdge(edge, (b.containmentSegmentTVal - a.containmentSegmentTVal) * length);
        return std::abs(value - level) <= nearCurveLevel;
    }
    bool follows = true;
    const auto check = [&](std::size_t k) {
        // The negated comparison makes a NaN distance fail. Indices beyond the chain are passed
        // over without a verdict.
        if (k < chain.size() && !(std::abs(mesh->property(vertexDataProperty, chain[k]).distance - level) <=
                                  nearCurveLevel))
            follows = false;
    };
    if (a < b) {
        // For segments 2 and 5 this checks vertices 3, 4 and 5, the same ones JoinAlongContainment
        // would insert.
        for (std::size_t k = sa + 1; k <= sb && follows; ++k)
            check(k);
        return follows;
    }
    // Here b does not come after a, so sa + 1 is greater than sb and the visit always runs over
    // the chain's start. Two ends at the same position therefore have the whole chain checked.
    ForChainVertices(sa + 1, sb, chain.size(), check);
    return follows;
}

bool GeodesicContourTracer::StretchNearCurveEnds(const VertexChain& chain, const ContainmentEnd& a,
                                                 const ContainmentEnd& b) const
{
    const auto nearEnd = [&](std::size_t segment) {
        if (segment + 1 >= chain.size())
            return false;
        const Point3 p = OpenMeshUtils::ToTPoint3d(mesh->point(chain[segment]));
        const Point3 q = OpenMeshUtils::ToTPoint3d(mesh->point(chain[segment + 1]));
        for (const Point3& end : curveEndPoints)
            if (std::sqrt(ContainmentSquaredDistanceToSegment(end, p, q)) < curveEndDistance)
                return true;
        return false;
    };
    const std::size_t sa = a.containmentSegmentIndex;
    const std::size_t sb = b.containmentSegmentIndex;
    bool near = false;
    const auto check = [&](std::size_t segment) { near = near || nearEnd(segment); };
    // The segments strictly between the two ends' segments; the last
    // vertex repeats the first, so the way over the start skips no segment.
    if (a < b) {
        // For ends on segments 2 and 5 only 3 and 4 are tested; the segments holding the ends
        // themselves do not count.
        for (std::size_t s = sa + 1; s < sb && !near; ++s)
            check(s);
        return near;
    }
    // In a chain of 6 vertices, with segments 0 to 4, going from segment 3 to segment 1 tests 4
    // and then 0.
    for (std::size_t s = sa + 1; s + 1 < chain.size(); ++s)
        check(s);
    for (std::size_t s = 0; s < sb; ++s)
        check(s);
    return near;
}

void GeodesicContourTracer::SnapContoursToContainment(const VertexChain& chain,
                                                      cadcam::DistCalcPolyLineOpt& calculator, double level,
                                                      const std::vector<ContainmentEnd>& ends,
                                                      std::vector<IsoContour>& contours) const
{
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const ContainmentEnd& p = ends[i];
        const ContainmentEnd& q = ends[i + 1 == ends.size() ? 0 : i + 1];
        // Only two successive ends of the same contour qualify, as only then does the chain
        // between them run from one end of that contour to the other.
        if (p.contourIndex != q.contourIndex)
            continue;
        IsoContour& contour = contours[p.contourIndex];
        if (!ConnectionFollowsLevel(chain, level, p, q) || !ContourAlongContainment(chain, calculator, contour, p, q))
            continue;
        IsoContour snapped;
        snapped.IsoValue = contour.IsoValue;
        // The replacement is built from p to q: the point at p, the chain vertices between, the
        // point at q.
        ContainmentEndPoint(chain, p, level, snapped);
        const std::size_t from = p.containmentSegmentIndex + 1;
        const std::size_t to = q.containmentSegmentIndex + 1;
        if (from != to)
            ForChainVertices(from, to - 1, chain.size(),
                             [&](std::size_t k) { ChainVertexPoint(chain, k, level, snapped); });
        ContainmentEndPoint(chain, q, level, snapped);
        // If p was the contour's back, the new points run against its old direction. Turning them
        // keeps the atFront flags in the ends and connections valid.
        if (!p.atFront)
            std::reverse(snapped.points.begin(), snapped.points.end());
        contour.points = std::move(snapped.points);
    }
}

bool GeodesicContourTracer::ContourAlongContainment(const VertexChain& chain,
                                                    cadcam::DistCalcPolyLineOpt& calculator,
                                                    const IsoContour& contour, const ContainmentEnd& a,
                                                    const ContainmentEnd& b) const
{
    // Positions compare by arc length along the chain and include the two
    // ends themselves: the contour's own end points lie on a and b, and a
    // point on a chain vertex may come back on either of its segments.
    std::vector<double> start(chain.size(), 0.0);
    for (std::size_t k = 1; k < chain.size(); ++k)
        start[k] = start[k - 1] + (mesh->point(chain[k]) - mesh->point(chain[k - 1])).norm();
    // Scales with the chain's length but is at least 1e-9, to absorb rounding at the two ends.
    const double slack = 1e-9 * std::max(1.0, start.back());
    const auto arc = [&](std::size_t segment, double t) {
        if (segment + 1 >= chain.size())
            return start.back();
        // With vertices at arc lengths 0, 2 and 5, segment 1 at t = 0.5 lies at 3.5.
        return start[segment] + t * (start[segment + 1] - start[segment]);
    };
    const double from = arc(a.containmentSegmentIndex, a.containmentSegmentTVal);
    const double to = arc(b.containmentSegmentIndex, b.containmentSegmentTVal);
    for (const IsoContourPoint& point : contour.points) {
        Point3 foot;
        double t = 0;
        std::uint64_t segment = 0;
        if (calculator.CalcMinDistance(point.position, foot, t, segment) > nearCurveDistance)
            return false;
        const double s = arc(std::size_t(segment), t);
        // When the stretch runs over the start, it is the two outer parts: on a length of 10 from
        // 8 to 1, the positions 9 and 0.5 are inside and 5 is not.
        const bool between = a < b ? from - slack <= s && s <= to + slack : s >= from - slack || s <= to + slack;
        if (!between)
            return false;
    }
    return true;
}

void GeodesicContourTracer::ContainmentEndPoint(const VertexChain& chain, const ContainmentEnd& end, double level,
                                                IsoContour& contour) const
{
    const std::size_t k = end.containmentSegmentIndex;
    const double t = end.containmentSegmentTVal;
    IsoContourPoint point;
    point.value = level;
    // The end's segment needs a following vertex, so k may not be the last index of the chain.
    const auto next = chain.at(k + 1);
    // At t = 0.25 the point takes three quarters of vertex k and one quarter of the next.
    point.position = OpenMeshUtils::ToTPoint3d(mesh->point(chain[k])) * (1 - t) + OpenMeshUtils::ToTPoint3d(mesh->point(next)) * t;
    const auto h = mesh->find_halfedge(chain[k], next);
    if (h.is_valid()) {
        const auto edge = mesh->edge_handle(h);
        const auto h0 = mesh->halfedge_handle(edge, 0);
        // A boundary half-edge has no face, so the other side is taken. Without a mesh edge
        // between the two vertices the face keeps its default.
        point.face = mesh->is_boundary(h0) ? mesh->face_handle(mesh->halfedge_handle(edge, 1)) : mesh->face_handle(h0);
    }
    contour.points.push_back(point);
}

void GeodesicContourTracer::ChainVertexPoint(const VertexChain& chain, std::size_t k, double level,
                                             IsoContour& contour) const
{
    IsoContourPoint point;
    point.position = OpenMeshUtils::ToTPoint3d(mesh->point(chain[k]));
    point.value = level;
    // Whichever face comes first around the vertex will do; a vertex without faces leaves the
    // point's face at its default.
    for (auto f : mesh->vf_range(chain[k])) {
        point.face = f;
        break;
    }
    contour.points.push_back(point);
}

} // namespace geodesic
