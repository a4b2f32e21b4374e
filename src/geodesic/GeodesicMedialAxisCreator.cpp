/*
 * Builds the medial axis of a geodesic distance field as short line pieces, one set per mesh face.
 * Points are first found on edges and at vertices where the field's gradient turns by more than a
 * given angle; each face then collects those on its border, groups them and connects every group
 * directly or through a junction. A last stage drops pieces that two neighbouring faces both hold
 * and closes gaps between faces. Neighbouring faces receive copies of the same edge and vertex
 * records, so later steps match positions by exact equality; recomputing a point per face would
 * break them. The result is indexed by face index, with null for a face that has no pieces.
 */
#include "geodesic/GeodesicMedialAxisCreator.h"

#include "geodesic/CramerSolver3.h"
#include "geodesic/GeodesicMedialAxisGrid.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>

namespace geodesic {

namespace {

// The limit is on the squared length, so vectors up to 1e-12 long count as having no direction.
bool Normalizable(const OpenMesh::Vec3d& v)
{
    return v.sqrnorm() > 1e-24;
}

// Exact comparison is enough, because the field calculator returns a literal zero for a vanishing
// gradient.
bool IsZero2(const Vec2& g)
{
    return g.x == 0 && g.y == 0;
}

} // namespace

// Projects p onto the line through a and b and clamps t to the segment. For a = (0,0,0), b =
// (4,0,0) and p = (5,3,0), t is 20 / 16 = 1.25, clamped to 1, and the squared distance is 1 + 9 =
// 10. A segment of zero length gives t = 0 and the distance to a.
double PointSegmentSquaredDistance(const OpenMesh::Vec3d& p, const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b, double& t)
{
    const OpenMesh::Vec3d ab = b - a;
    const double len2 = ab.sqrnorm();
    t = len2 > 0 ? std::clamp(OpenMesh::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return (a + t * ab - p).sqrnorm();
}

MedialAxisPoint MedialAxisPoint::OnEdge(double value, const OpenMesh::Vec3d& p, double cosAngle, OpenMesh::EdgeHandle e)
{
    MedialAxisPoint m;
    m.geodesicValue = value;
    m.point = p;
    m.cosAngle = cosAngle;
    m.handle = e.idx();
    return m;
}

// The vertex index travels through an edge handle only to reach the shared handle field. Edge 7
// and vertex 7 therefore store the same number, and isVertex must be checked before handle is
// compared.
MedialAxisPoint MedialAxisPoint::OnVertex(double value, const OpenMesh::Vec3d& p, double cosAngle, OpenMesh::VertexHandle v)
{
    MedialAxisPoint m = OnEdge(value, p, cosAngle, OpenMesh::EdgeHandle(v.idx()));
    m.isVertex = true;
    return m;
}

MedialAxisPoint MedialAxisPoint::Junction(double value, const OpenMesh::Vec3d& p)
{
    MedialAxisPoint m;
    m.geodesicValue = value;
    m.point = p;
    return m;
}

template <class MeshT>
GeodesicMedialAxisCreator<MeshT>::GeodesicMedialAxisCreator(Mesh* mesh_,
                                                            OpenMesh::VPropHandleT<VertexData>* vertexDataHandle_,
                                                            SamplesHandle* samplesHandle_,
                                                            GeodesicFieldCalculator* fieldCalculator_,
                                                            db::GeodesicT<Mesh>* geodesic_, bool twoFieldMode_,
                                                            const std::vector<VertexChain>* sourceCurves_,
                                                            double angleDegrees)
    : mesh(mesh_), vertexDataHandle(vertexDataHandle_), samplesHandle(samplesHandle_),
      fieldCalculator(fieldCalculator_), geodesic(geodesic_), twoFieldMode(twoFieldMode_),
      sourceCurves(sourceCurves_), cosAngle(misc::Cos(angleDegrees * 3.141592653589793 / 180))
{
}

template <class MeshT>
bool GeodesicMedialAxisCreator<MeshT>::IsInside(OpenMesh::VertexHandle v) const
{
    return mesh->property(*vertexDataHandle, v).inside;
}

// The edge and vertex searches must both be finished before the faces are visited, since a face
// draws on the points of all its edges and corners.
template <class MeshT>
void GeodesicMedialAxisCreator<MeshT>::CreateMedialAxis(bool, Segments& result)
{
    SourceVerticesMap sourceVerticesMap;
    ComputeSourceVerticesMap(sourceVerticesMap);
    EdgePoints medialAxisPointsOnEdges;
    ComputeMedialAxisPointsOnEdges(sourceVerticesMap, medialAxisPointsOnEdges);
    VertexPointMap medialAxisOnVertexMap;
    ComputeMedialAxisPointsOnVertices(sourceVerticesMap, medialAxisOnVertexMap);
    result.clear();
    result.resize(mesh->n_faces());
    std::vector<MedialAxisPoint> medialAxisPointsOnFace;
    for (auto f : mesh->faces()) {
        // A face with a corner outside the region is left out whole and keeps its null entry.
        bool inside = true;
        for (auto v : mesh->fv_range(f))
            inside = inside && IsInside(v);
        if (!inside)
            continue;
        CollectMedialAxisPointsOnFace(f, medialAxisPointsOnEdges, medialAxisOnVertexMap, medialAxisPointsOnFace);
        result[std::size_t(f.idx())] = ConnectPointsOnFace(f, medialAxisPointsOnFace);
    }
    // A piece along a shared edge is made by both faces. The copy has to go before joining, which
    // counts how many pieces end at a position and would take a doubled end for a closed one. The
    // joining can add such copies again, hence the second call.
    RemoveSharedSegments(result);
    JoinAcrossFaces(medialAxisOnVertexMap, result);
    RemoveSharedSegments(result);
}

// Maps each source vertex to the cosine of the curve's turn there: 1 for straight on, 0 for a
// right angle, -1 for a reversal. The chain (0,0,0), (1,0,0), (1,1,0) gives its middle vertex 0. A
// vertex that lies on several curves keeps the value written last.
template <class MeshT>
void GeodesicMedialAxisCreator<MeshT>::ComputeSourceVerticesMap(SourceVerticesMap& map) const
{
    map.clear();
    if (!sourceCurves)
        return;
    auto P = [this](OpenMesh::VertexHandle v) { return mesh->point(v); };
    for (const VertexChain& curve : *sourceCurves) {
        if (curve.empty())
            continue;
        for (std::size_t i = 1; i + 1 < curve.size(); ++i) {
            const OpenMesh::Vec3d d1 = (P(curve[i]) - P(curve[i - 1])).normalized();
            const OpenMesh::Vec3d d2 = (P(curve[i + 1]) - P(curve[i])).normalized();
            map[curve[i]] = OpenMesh::dot(d1, d2);
        }
        // A closed curve repeats its first vertex at the end, so the vertex before the start is
        // the one at size - 2.
        if (curve.size() > 2 && curve.front() == curve.back()) {
            const OpenMesh::Vec3d d1 = (P(curve.front()) - P(curve[curve.size() - 2])).normalized();
            const OpenMesh::Vec3d d2 = (P(curve[1]) - P(curve.front())).normalized();
            map[curve.front()] = OpenMesh::dot(d1, d2);
        } else {
            // The ends of an open curve have no turn. Infinity keeps them in the map as source
            // vertices while failing the test against cosAngle.
            map[curve.front()] = infinity;
            map[curve.back()] = infinity;
        }
    }
}

// Adds samples at places where the propagation reports a jump in direction, so that a kink between
// two stored samples is not missed. The samples stay in ascending order of t, which the midpoint
// gradients depend on.
template <class MeshT>
void GeodesicMedialAxisCreator<MeshT>::RefineEdgeSamples(OpenMesh::EdgeHandle e, double length,
                                                  std::vector<SamplePointOnEdge>& samples) const
{
    std::vector<std::pair<double, double>> jumps;
    geodesic->FindDirectionJumpsOnEdge(e, cosAngle, jumps);
    // Sorting puts the pairs with the smallest first member in front, and at most two of them are
    // kept.
    std::sort(jumps.begin(), jumps.end());
    if (jumps.size() > 2)
        jumps.resize(2);
    for (const auto& [c, b] : jumps) {
        const double t = b / length;
        // b is a length and t a fraction of the edge. A jump at an end of the edge belongs to the
        // vertex search.
        if (std::abs(t) <= 1e-6 || std::abs(t - 1) <= 1e-6)
            continue;
        const double value = fieldCalculator->ValueOnEdge(e, b);
        for (std::size_t i = 1; i < samples.size(); ++i) {
            // With samples at 0, 0.5 and 1, a jump at 0.3 goes in at index 1, while one at 0.5 is
            // dropped because a sample is already there.
            if (std::abs(samples[i].t - t) <= 1e-6)
                break;
            if (samples[i].t > t) {
                samples.insert(samples.begin() + std::ptrdiff_t(i), SamplePointOnEdge{value, t});
                break;
            }
        }
    }
}

// Looks for samples at which the gradient direction before and after differs by more than the
// limit angle, and keeps at most two points per edge.
template <class MeshT>
void GeodesicMedialAxisCreator<MeshT>::ComputeMedialAxisPointsOnEdges(const SourceVerticesMap& sources,
                                                               EdgePoints& out) const
{
    out.edges.clear();
    out.points.clear();
    for (auto e : mesh->edges()) {
        const auto h0 = mesh->halfedge_handle(e, 0);
        const auto vTo = mesh->to_vertex_handle(h0);
        const auto vFrom = mesh->from_vertex_handle(h0);
        // An edge between two source vertices is passed over along with edges that reach outside
        // the region.
        if (!IsInside(vTo) || !IsInside(vFrom) || (sources.count(vTo) && sources.count(vFrom)))
            continue;
        const OpenMesh::Vec3d pTo = mesh->point(vTo);
        const OpenMesh::Vec3d pFrom = mesh->point(vFrom);
        const double length = (pFrom - pTo).norm();
        // A copy, so the refinement does not alter the samples stored on the mesh.
        std::vector<SamplePointOnEdge> samples = mesh->property(*samplesHandle, e);
        RefineEdgeSamples(e, length, samples);
        if (samples.size() <= 2)
            continue;
        Vec2 start, end;
        std::vector<Vec2> mids;
        fieldCalculator->EdgeGradients(samples, e, length, start, mids, end);
        std::vector<std::pair<double, std::size_t>> selected;
        const std::size_t n = mids.size();
        // The n + 1 samples have n gradients between them. Sample i is compared through mids[i -
        // 1] and mids[i], with the start and end gradients filling in at the two ends.
        for (std::size_t i = 0; i <= n; ++i) {
            const Vec2 prev = i == 0 ? start : mids[i - 1];
            const Vec2 next = i < n ? mids[i] : end;
            // Both gradients are unit vectors in the same edge frame, so the dot product is the
            // cosine of the turn: (1, 0) against (-0.5, 0.866) gives -0.5. A zero gradient has no
            // direction and is given infinity so that it cannot be selected.
            const double difference = IsZero2(prev) || IsZero2(next) ? infinity : prev.x * next.x + prev.y * next.y;
            if (difference < cosAngle && i < samples.size())
                selected.emplace_back(difference, i);
        }
        // Sharpest turn first. The two points of an edge are therefore stored by sharpness and not
        // by position, and the face collection has to put them in order.
        std::sort(selected.begin(), selected.end());
        if (selected.size() > 2)
            selected.resize(2);
        for (const auto& [c, i] : selected) {
            const double t = samples[i].t;
            // Edges are visited in ascending index and appended in step with their points. The
            // binary search in CollectMedialAxisPointsOnFace relies on both.
            out.edges.push_back(e);
            out.points.push_back(MedialAxisPoint::OnEdge(samples[i].value, (1 - t) * pTo + t * pFrom, c, e));
        }
    }
}

// Returns the gradient at v in the edge's own frame, with z = 0. h0 must be halfedge 0, because
// its to-vertex is the frame's origin and decides whether v is the start or the end. If the
// gradient vanishes at v, the nearest usable one between stored samples is taken, searching from
// v's end; with none, the result is zero.
template <class MeshT>
typename GeodesicMedialAxisCreator<MeshT>::Vec GeodesicMedialAxisCreator<MeshT>::GradientAtVertexAlongEdge(OpenMesh::VertexHandle v,
                                                                                    OpenMesh::HalfedgeHandle h0,
                                                                                    double length) const
{
    const auto e = mesh->edge_handle(h0);
    const bool atOrigin = mesh->to_vertex_handle(h0) == v;
    Vec2 g = atOrigin ? fieldCalculator->StartGradient(e) : fieldCalculator->EndGradient(e, length);
    if (std::sqrt(g.x * g.x + g.y * g.y) <= 1e-16) {
        std::vector<Vec2> mids;
        fieldCalculator->MidGradients(mesh->property(*samplesHandle, e), e, length, mids);
        auto usable = [](const Vec2& m) { return std::sqrt(m.x * m.x + m.y * m.y) > 1e-16; };
        if (atOrigin) {
            auto it = std::find_if(mids.begin(), mids.end(), usable);
            if (it != mids.end())
                g = *it;
        } else {
            auto it = std::find_if(mids.rbegin(), mids.rend(), usable);
            if (it != mids.rend())
                g = *it;
        }
    }
    return OpenMesh::Vec3d(g.x, g.y, 0);
}

// Finds vertices that lie on the axis. A source vertex is judged by the turn of its curve, another
// vertex by the widest angle between the gradients along its edges.
template <class MeshT>
void GeodesicMedialAxisCreator<MeshT>::ComputeMedialAxisPointsOnVertices(const SourceVerticesMap& sources,
                                                                  VertexPointMap& out) const
{
    out.clear();
    for (auto v : mesh->vertices()) {
        if (!IsInside(v))
            continue;
        const OpenMesh::Vec3d P = mesh->point(v);
        auto source = sources.find(v);
        if (source != sources.end()) {
            const double c = source->second;
            // Written as a negation so that curve ends, marked with infinity, and gentle bends are
            // both passed over.
            if (!(c < cosAngle))
                continue;
            MedialAxisPoint point = MedialAxisPoint::OnVertex(0, P, c, v);
            std::vector<OpenMesh::VertexHandle> neighbours;
            for (auto w : mesh->vv_range(v))
                if (sources.count(w))
                    neighbours.push_back(w);
            // The direction halves the corner between two neighbouring source vertices. With fewer
            // than two there is nothing to halve, and the point is stored without setting one.
            if (neighbours.size() >= 2) {
                const OpenMesh::Vec3d a = (mesh->point(neighbours[0]) - P).normalized();
                const OpenMesh::Vec3d b = (mesh->point(neighbours[1]) - P).normalized();
                point.SetDirection((a + b).normalized());
            }
            out.emplace(v, point);
            continue;
        }
        OpenMesh::Vec3d N(0, 0, 0);
        for (auto f : mesh->vf_range(v))
            N += mesh->calc_face_normal(f);
        // Zero for a vertex without faces, or where the face normals cancel out; no tangent plane
        // can be formed there.
        if (N.norm() <= 1e-16)
            continue;
        N.normalize();
        std::vector<OpenMesh::Vec3d> directions;
        for (auto e : mesh->ve_range(v)) {
            const auto h0 = mesh->halfedge_handle(e, 0);
            // A border halfedge has no face, so the face on the other side supplies the normal.
            const auto F = mesh->is_boundary(h0) ? mesh->face_handle(mesh->halfedge_handle(e, 1))
                                                 : mesh->face_handle(h0);
            const OpenMesh::Vec3d pTo = mesh->point(mesh->to_vertex_handle(h0));
            const OpenMesh::Vec3d pFrom = mesh->point(mesh->from_vertex_handle(h0));
            const OpenMesh::Vec3d g = GradientAtVertexAlongEdge(v, h0, (pFrom - pTo).norm());
            if (g.norm() <= 1e-16)
                continue;
            const OpenMesh::Vec3d ex = (pFrom - pTo).normalized();
            // Rebuilds the axes the field calculator uses for this edge: x from the to-vertex to
            // the from-vertex, y as normal cross x. Swapping either would mirror the gradient.
            const OpenMesh::Vec3d ey = OpenMesh::cross(mesh->calc_face_normal(F), ex).normalized();
            const OpenMesh::Vec3d g3 = g[0] * ex + g[1] * ey;
            // Flattening every gradient into the tangent plane at v keeps a component along the
            // vertex normal out of the angles compared below.
            const OpenMesh::Vec3d projected = g3 - OpenMesh::dot(N, g3) * N;
            if (projected.norm() > 1e-16)
                directions.push_back(projected.normalized());
        }
        // With fewer than two usable directions this stays at infinity and the vertex yields no
        // point.
        double minCos = infinity;
        std::size_t bi = 0, bj = 0;
        for (std::size_t i = 0; i < directions.size(); ++i)
            for (std::size_t j = i + 1; j < directions.size(); ++j) {
                const double c = OpenMesh::dot(directions[i], directions[j]);
                if (c < minCos) {
                    minCos = c;
                    bi = i;
                    bj = j;
                }
            }
        if (minCos < cosAngle) {
            MedialAxisPoint point = MedialAxisPoint::OnVertex(mesh->property(*vertexDataHandle, v).distance, P,
                                                              minCos, v);
            point.SetDirection(Bisection(N, directions[bi], directions[bj]));
            out.emplace(v, point);
        }
    }
}

// Turns a towards b by half the angle between them, about n. For n = (0,0,1), a = (1,0,0) and b =
// (0,1,0) the half angle is 45 degrees and the result is about (0.707, 0.707, 0). Exactly opposite
// vectors still give a direction, n cross a, where a plain sum would vanish.
template <class MeshT>
typename GeodesicMedialAxisCreator<MeshT>::Vec GeodesicMedialAxisCreator<MeshT>::Bisection(OpenMesh::Vec3d n, OpenMesh::Vec3d a, OpenMesh::Vec3d b)
{
    // Points the axis so that the turn from a to b goes the short way round.
    if (OpenMesh::dot(OpenMesh::cross(a, b), n) < 0)
        n = -n;
    OpenMesh::Vec3d y = OpenMesh::cross(n, a);
    // A zero result means "no direction"; the junction search skips points that carry it.
    if (!Normalizable(a) || !Normalizable(b) || !Normalizable(y))
        return OpenMesh::Vec3d(0, 0, 0);
    a.normalize();
    b.normalize();
    y.normalize();
    const double half = misc::SafeAcos(OpenMesh::dot(a, b), 0) / 2;
    const OpenMesh::Vec3d r = misc::Cos(half) * a + misc::Sin(half) * y;
    return Normalizable(r) ? r.normalized() : OpenMesh::Vec3d(0, 0, 0);
}

// Gathers the axis points on the face's border in the order of its halfedges: the point at a
// halfedge's start vertex, then those along its edge.
template <class MeshT>
void GeodesicMedialAxisCreator<MeshT>::CollectMedialAxisPointsOnFace(OpenMesh::FaceHandle face,
                                                              const EdgePoints& edgePoints,
                                                              const VertexPointMap& vertexPoints,
                                                              std::vector<MedialAxisPoint>& out) const
{
    out.clear();
    for (auto h : mesh->fh_range(face)) {
        std::vector<MedialAxisPoint> gathered;
        const auto from = mesh->from_vertex_handle(h);
        if (auto it = vertexPoints.find(from); it != vertexPoints.end())
            gathered.push_back(it->second);
        const auto e = mesh->edge_handle(h);
        const auto range = std::equal_range(edgePoints.edges.begin(), edgePoints.edges.end(), e);
        const std::size_t first = std::size_t(range.first - edgePoints.edges.begin());
        const std::size_t last = std::size_t(range.second - edgePoints.edges.begin());
        const std::size_t start = gathered.size();
        for (std::size_t k = first; k < last; ++k)
            gathered.push_back(edgePoints.points[k]);
        // Puts the nearer point to the start vertex first. The two faces of an edge walk it in
        // opposite directions, so the order cannot be stored once for both.
        if (last - first == 2) {
            const OpenMesh::Vec3d pf = mesh->point(from);
            if ((gathered[start + 1].point - pf).sqrnorm() < (gathered[start].point - pf).sqrnorm())
                std::swap(gathered[start], gathered[start + 1]);
        }
        // A position that follows itself is kept once, and the vertex record replaces the edge
        // record, because later steps recognise vertices by isVertex.
        for (const MedialAxisPoint& p : gathered) {
            if (out.empty() || out.back().point != p.point)
                out.push_back(p);
            else if (p.isVertex)
                out.back() = p;
        }
        // The same merge across the seam, where the last edge point falls on the corner the walk
        // began at.
        if (out.size() > 1 && out.front().isVertex && !out.back().isVertex && out.front().point == out.back().point)
            out.pop_back();
        // Directions depend on the face, so those copied from the vertex search are replaced by
        // ones taken from this face's gradients.
        for (MedialAxisPoint& p : out)
            ComputePointDirection(face, p);
    }
}

// Sets the direction to the bisector of the gradients read just before and just after the point on
// the face's border. The edge holding the point is found first, by squared distance with a limit
// of 1e-24, that is 1e-12 in length.
template <class MeshT>
void GeodesicMedialAxisCreator<MeshT>::ComputePointDirection(OpenMesh::FaceHandle face, MedialAxisPoint& point) const
{
    double best = 1e308;
    double bestT = 0;
    OpenMesh::EdgeHandle carrier;
    for (auto e : mesh->fe_range(face)) {
        const auto h0 = mesh->halfedge_handle(e, 0);
        double t = 0;
        const double d2 = PointSegmentSquaredDistance(point.point, mesh->point(mesh->to_vertex_handle(h0)),
                                                      mesh->point(mesh->from_vertex_handle(h0)), t);
        if (d2 <= 1e-24 && d2 < best) {
            best = d2;
            bestT = t;
            carrier = e;
        }
    }
    // A point on none of the face's edges gets the zero direction.
    if (!carrier.is_valid()) {
        point.direction = OpenMesh::Vec3d(0, 0, 0);
        return;
    }
    const auto h0 = mesh->halfedge_handle(carrier, 0);
    const OpenMesh::Vec3d A = mesh->point(mesh->to_vertex_handle(h0));
    const OpenMesh::Vec3d B = mesh->point(mesh->from_vertex_handle(h0));
    // A length of 1e-12 expressed as a fraction of this edge.
    const double tau = 1e-12 / (B - A).norm();
    OpenMesh::Vec3d p0, p1;
    if (std::abs(bestT) <= tau || std::abs(bestT - 1) <= tau) {
        const auto vertex = std::abs(bestT) <= tau ? mesh->to_vertex_handle(h0) : mesh->from_vertex_handle(h0);
        OpenMesh::HalfedgeHandle h;
        // The halfedge of this face that enters the corner. Its successor leaves the corner, so
        // one reading point steps back along the first and the other forward along the second.
        for (auto fh : mesh->fh_range(face))
            if (mesh->to_vertex_handle(fh) == vertex)
                h = fh;
        const auto next = mesh->next_halfedge_handle(h);
        auto vec = [this](OpenMesh::HalfedgeHandle x) {
            return mesh->point(mesh->to_vertex_handle(x)) - mesh->point(mesh->from_vertex_handle(x));
        };
        p0 = mesh->point(vertex) - 1e-12 * vec(h);
        p1 = mesh->point(vertex) + 1e-12 * vec(next);
    } else {
        // Steps a billionth of the edge to either side: a point at 0.4 is read at 0.399999999 and
        // 0.400000001. The limits keep both readings off the end vertices.
        const double tl = std::max(1e-12, bestT - 1e-9);
        const double tr = std::min(0.999999999999, bestT + 1e-9);
        p0 = A + tl * (B - A);
        p1 = A + tr * (B - A);
    }
    const OpenMesh::Vec3d g0 = fieldCalculator->Gradient3d(face, p0);
    const OpenMesh::Vec3d g1 = fieldCalculator->Gradient3d(face, p1);
    point.SetDirection(Bisection(mesh->calc_face_normal(face), g0, g1));
}

// The groups hold indices into positions, which the caller keeps in step with its own point list.
template <class MeshT>
std::vector<std::vector<std::size_t>> GeodesicMedialAxisCreator<MeshT>::GroupFacePoints(OpenMesh::FaceHandle face,
                                                                                const std::vector<OpenMesh::Vec3d>& positions) const
{
    GeodesicMedialAxisGrid grid(geodesic, mesh, face, cosAngle);
    std::vector<std::vector<std::size_t>> groups;
    grid.GroupPoints(positions, groups);
    return groups;
}

// Turns the border points of a face into connections between point indices. Fewer than two points
// give null. The list is taken by value because junctions are appended to it.
template <class MeshT>
std::shared_ptr<typename GeodesicMedialAxisCreator<MeshT>::MedialAxisSegment>
GeodesicMedialAxisCreator<MeshT>::ConnectPointsOnFace(OpenMesh::FaceHandle face, std::vector<MedialAxisPoint> points) const
{
    if (points.size() <= 1)
        return nullptr;
    auto segment = std::make_shared<MedialAxisSegment>();
    // Recorded before any junction is appended: an index below this number is a border point, one
    // at or above it a junction inside the face.
    segment->numberOfEdgePoints = points.size();
    const bool anyVertex =
        std::any_of(points.begin(), points.end(), [](const MedialAxisPoint& p) { return p.isVertex; });
    // Two edge points without a vertex can pair in one way only, so the grouping is not needed.
    if (points.size() == 2 && !anyVertex) {
        segment->connections.emplace_back(0, 1);
    } else {
        std::vector<OpenMesh::Vec3d> positions;
        for (const MedialAxisPoint& p : points)
            positions.push_back(p.point);
        for (const std::vector<std::size_t>& group : GroupFacePoints(face, positions)) {
            if (group.size() == 2) {
                segment->connections.emplace_back(group[0], group[1]);
            } else if (group.size() > 2) {
                std::vector<MedialAxisPoint> members;
                for (std::size_t k : group)
                    members.push_back(points[k]);
                const MedialAxisPoint junction = BestIntersectionPoint(face, members);
                std::size_t index = points.size();
                // A junction that falls within 1e-12 of a known point reuses its index, which
                // avoids a piece of no length and a second copy of the point.
                for (std::size_t k = 0; k < points.size(); ++k)
                    if ((points[k].point - junction.point).sqrnorm() <= 1e-24) {
                        index = k;
                        break;
                    }
                if (index == points.size())
                    points.push_back(junction);
                // Connects the group as a star. Points 0, 1 and 2 with a new junction at index 3
                // give (0,3), (1,3) and (2,3); if the junction is point 1 itself, they give (0,1)
                // and (2,1).
                for (std::size_t k : group)
                    if (k != index)
                        segment->connections.emplace_back(k, index);
            }
        }
    }
    segment->points = std::move(points);
    return segment;
}

// Moves p onto the face and returns true, or leaves p as it was and returns false when the face
// has no area or p lies too far outside.
template <class MeshT>
bool GeodesicMedialAxisCreator<MeshT>::ProjectIntoFace(OpenMesh::FaceHandle face, OpenMesh::Vec3d& p) const
{
    std::vector<OpenMesh::Vec3d> corners;
    for (auto v : mesh->fv_range(face))
        corners.push_back(mesh->point(v));
    const OpenMesh::Vec3d e1 = corners[1] - corners[0];
    const OpenMesh::Vec3d e2 = corners[2] - corners[0];
    const OpenMesh::Vec3d cross = OpenMesh::cross(e1, e2);
    if (cross.norm() <= 1e-16)
        return false;
    const PlaneCoordinates st = SolveInPlane(corners[0], e1, e2, p);
    // alpha and beta are p's coordinates along the two sides from the first corner. Inside the
    // triangle both are at least 0 and their sum is at most 1; rebuilding p from them removes any
    // offset from the plane.
    if (st.ok && st.alpha >= -1e-12 && st.beta >= -1e-12 && st.alpha + st.beta <= 1 + 1e-12) {
        p = corners[0] + st.alpha * e1 + st.beta * e2;
        return true;
    }
    double best = 1e308;
    OpenMesh::Vec3d nearest = p;
    for (int k = 0; k < 3; ++k) {
        double t = 0;
        const OpenMesh::Vec3d a = corners[std::size_t(k)];
        const OpenMesh::Vec3d b = corners[std::size_t((k + 1) % 3)];
        const double d2 = PointSegmentSquaredDistance(p, a, b, t);
        if (d2 < best) {
            best = d2;
            nearest = a + t * (b - a);
        }
    }
    // best is a squared distance and half the cross product's length is the triangle's area, so
    // the tolerance grows with the face. With an area of 0.5 the limit is 0.00125, a distance of
    // about 0.035.
    if (best <= 0.0025 * cross.norm() / 2) {
        p = nearest;
        return true;
    }
    return false;
}

// Measures how badly a junction at r with field value v fits the axis point q. Along the bisector
// of two gradients the distance grows by the cosine of half their angle, which the root derives
// from the full cosine. With cosAngle 0 the rate is about 0.707, so 2 units away the distance
// should have grown by 1.414; a scaled growth of 1.4 leaves an error of 0.014.
template <class MeshT>
double GeodesicMedialAxisCreator<MeshT>::IntersectionError(const MedialAxisPoint& q, const OpenMesh::Vec3d& r, double v) const
{
    double c = std::sqrt(0.5 + 0.5 * q.cosAngle);
    // Behind the point the distance should fall instead of rise.
    if (OpenMesh::dot(q.direction, r - q.point) < 0)
        c = -c;
    return std::abs(c * (r - q.point).norm() - (v - q.geodesicValue) * fieldCalculator->Scale());
}

// Rejects a junction that two members would reach from nearly the same side, less than about 10
// degrees apart, since their pieces would almost coincide. Members lying at r itself have no
// direction to it and are left out.
template <class MeshT>
bool GeodesicMedialAxisCreator<MeshT>::HasParallelDirections(const std::vector<MedialAxisPoint>& group, const OpenMesh::Vec3d& r)
{
    std::vector<OpenMesh::Vec3d> directions;
    for (const MedialAxisPoint& q : group)
        if ((r - q.point).sqrnorm() > 1e-24)
            directions.push_back((r - q.point).normalized());
    for (std::size_t i = 0; i < directions.size(); ++i)
        for (std::size_t j = i + 1; j < directions.size(); ++j)
            if (OpenMesh::dot(directions[i], directions[j]) > 0.985)
                return true;
    return false;
}

// Chooses the junction of a group from three kinds of candidates: crossings of the direction lines
// of neighbouring members, the members themselves, and the centroid. The smallest sum of errors
// over the group wins. The group must not be empty, because the centroid divides by its size.
template <class MeshT>
MedialAxisPoint GeodesicMedialAxisCreator<MeshT>::BestIntersectionPoint(OpenMesh::FaceHandle face,
                                                                 const std::vector<MedialAxisPoint>& group) const
{
    const std::size_t n = group.size();
    const OpenMesh::Vec3d normal = mesh->calc_face_normal(face);
    std::vector<OpenMesh::Vec3d> candidates;
    const OpenMesh::Vec3d zero(0, 0, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // The last member is paired with the first, following the face's border round.
        const std::size_t j = i + 1 < n ? i + 1 : 0;
        const MedialAxisPoint& a = group[i];
        const MedialAxisPoint& b = group[j];
        if (a.direction == zero || b.direction == zero)
            continue;
        const db::CramerSolver3 solver(a.point, a.direction, b.point, b.direction, normal);
        if (solver.Code() != 0)
            continue;
        const OpenMesh::Vec3d c0 = a.point + solver.SolveFirst() * a.direction;
        const OpenMesh::Vec3d c1 = b.point + solver.SolveSecond() * b.direction;
        // Each line supplies its own version of the crossing. If the two differ by more than 1e-12
        // the lines pass each other in space and do not meet.
        if ((c0 - c1).sqrnorm() <= 1e-24) {
            OpenMesh::Vec3d m = (c0 + c1) / 2;
            if (ProjectIntoFace(face, m))
                candidates.push_back(m);
        }
    }
    OpenMesh::Vec3d centroid(0, 0, 0);
    for (const MedialAxisPoint& q : group) {
        // Lets the junction fall on a member; the caller then connects the others to it without
        // adding a point.
        candidates.push_back(q.point);
        centroid += q.point;
    }
    centroid /= double(n);
    candidates.push_back(centroid);
    double best = 1e308;
    // Where every candidate is rejected the centroid stands in.
    OpenMesh::Vec3d winner = centroid;
    double winnerValue = fieldCalculator->ValueAtPoint(face, centroid);
    for (const OpenMesh::Vec3d& r : candidates) {
        const double v = fieldCalculator->ValueAtPoint(face, r);
        if (HasParallelDirections(group, r))
            continue;
        double sum = 0;
        for (const MedialAxisPoint& q : group)
            sum += IntersectionError(q, r, v);
        // Strictly less, so on a tie the earlier candidate stays: crossings before members,
        // members before the centroid.
        if (sum < best) {
            best = sum;
            winner = r;
            winnerValue = v;
        }
    }
    return MedialAxisPoint::Junction(winnerValue, winner);
}

// Where two neighbouring faces hold the same piece, the face visited first keeps it. By the time
// the other face is visited its copy is gone, so the piece is not removed from both.
template <class MeshT>
void GeodesicMedialAxisCreator<MeshT>::RemoveSharedSegments(Segments& results) const
{
    for (auto f : mesh->faces()) {
        const auto& own = results[std::size_t(f.idx())];
        if (!own || own->connections.empty())
            continue;
        for (auto g : mesh->ff_range(f)) {
            const auto& other = results[std::size_t(g.idx())];
            if (!other || other->connections.empty())
                continue;
            for (const auto& [a, b] : own->connections) {
                const OpenMesh::Vec3d& pa = own->points[a].point;
                const OpenMesh::Vec3d& pb = own->points[b].point;
                auto& list = other->connections;
                // The faces may store the piece in opposite directions, so both orders are
                // compared. Connections are erased but points stay, which keeps the remaining
                // indices valid.
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [&](const std::pair<std::size_t, std::size_t>& c) {
                                              const OpenMesh::Vec3d& qa = other->points[c.first].point;
                                              const OpenMesh::Vec3d& qb = other->points[c.second].point;
                                              return (qa == pa && qb == pb) || (qa == pb && qb == pa);
                                          }),
                           list.end());
            }
        }
    }
}

namespace {

using Connections = std::vector<std::pair<std::size_t, std::size_t>>;

// Whether b can be reached from a through the connections, each used once.
bool Reachable(const Connections& connections, std::size_t a, std::size_t b)
{
    std::vector<bool> used(connections.size(), false);
    std::vector<std::size_t> queue{a};
    std::vector<std::size_t> seen{a};
    // A breadth-first walk over a queue that grows as it is read. Each connection adds at most one
    // entry, so the walk ends even on loops. Equal a and b are reachable at once.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t at = queue[head];
        if (at == b)
            return true;
        for (std::size_t k = 0; k < connections.size(); ++k) {
            if (used[k])
                continue;
            std::size_t next;
            if (connections[k].first == at)
                next = connections[k].second;
            else if (connections[k].second == at)
                next = connections[k].first;
            else
                continue;
            used[k] = true;
            queue.push_back(next);
        }
    }
    return false;
}

// Orders by x, then y, then z, so that sorting brings equal positions next to each other.
bool LexLess(const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b)
{
    return std::lexicographical_compare(a.data(), a.data() + 3, b.data(), b.data() + 3);
}

} // namespace

// Closes gaps in two passes over the finished faces. The first joins two loose ends within one
// face, the second ties axis points at vertices to nearby pieces. Connections are added in place,
// so faces and vertices handled later see those made earlier.
template <class MeshT>
void GeodesicMedialAxisCreator<MeshT>::JoinAcrossFaces(const VertexPointMap& medialAxisOnVertexMap, Segments& results) const
{
    // Open ends inside a face.
    for (auto f : mesh->faces()) {
        const auto& own = results[std::size_t(f.idx())];
        std::vector<std::pair<OpenMesh::Vec3d, OpenMesh::Vec3d>> ends;
        if (own)
            for (const auto& [a, b] : own->connections) {
                // Junctions are excluded, as they lie inside the face. Each end is stored with the
                // far end of its piece, which later tells the direction the piece arrives from.
                if (a < own->numberOfEdgePoints)
                    ends.emplace_back(own->points[a].point, own->points[b].point);
                if (b < own->numberOfEdgePoints)
                    ends.emplace_back(own->points[b].point, own->points[a].point);
            }
        for (auto h : mesh->fh_range(f)) {
            const auto e = mesh->edge_handle(h);
            if (mesh->is_boundary(e))
                continue;
            const auto& other = results[std::size_t(mesh->face_handle(mesh->opposite_halfedge_handle(h)).idx())];
            if (!other)
                continue;
            // Of the neighbour's ends, those on the shared edge matter here. Vertex points are
            // filtered out before the handle is compared with the edge index.
            auto onEdge = [&](std::size_t k) {
                return k < other->numberOfEdgePoints && !other->points[k].isVertex &&
                       other->points[k].handle == e.idx();
            };
            for (const auto& [a, b] : other->connections) {
                if (onEdge(a))
                    ends.emplace_back(other->points[a].point, other->points[b].point);
                if (onEdge(b))
                    ends.emplace_back(other->points[b].point, other->points[a].point);
            }
        }
        std::sort(ends.begin(), ends.end(), [](const auto& x, const auto& y) {
            if (x.first != y.first)
                return LexLess(x.first, y.first);
            return LexLess(x.second, y.second);
        });
        std::vector<std::pair<OpenMesh::Vec3d, OpenMesh::Vec3d>> open;
        for (std::size_t i = 0; i < ends.size();) {
            std::size_t j = i + 1;
            while (j < ends.size() && ends[j].first == ends[i].first)
                ++j;
            // A position met by one piece is open, one met by two or more is closed. Ends at P, P
            // and Q leave Q open.
            if (j == i + 1)
                open.push_back(ends[i]);
            i = j;
        }
        // With any other number of open ends the choice of partner is not clear, and a face
        // without a segment has no points to connect.
        if (open.size() != 2 || !own)
            continue;
        auto indexOf = [&](const OpenMesh::Vec3d& p) {
            for (std::size_t k = 0; k < own->points.size(); ++k)
                if (own->points[k].point == p)
                    return k;
            return own->points.size();
        };
        const std::size_t i0 = indexOf(open[0].first);
        const std::size_t i1 = indexOf(open[1].first);
        // An open end may come from a neighbour and be absent from this face's points; indexOf
        // then returns the list's size. Ends already linked within the face would be closed into a
        // loop.
        if (i0 >= own->points.size() || i1 >= own->points.size() || Reachable(own->connections, i0, i1))
            continue;
        bool turnsLittle = true;
        for (const auto& [p, q] : open) {
            const OpenMesh::Vec3d far = p == open[0].first ? open[1].first : open[0].first;
            const OpenMesh::Vec3d in = p - q;
            const OpenMesh::Vec3d out = far - p;
            // Compares the arriving piece with the planned connection at each end. Below 0.707 the
            // path would turn by more than 45 degrees: arriving along (1,0,0), a connection along
            // (0,1,0) gives 0 and is refused, one along (1,1,0) gives 0.7071 and is accepted.
            if (Normalizable(in) && Normalizable(out) && OpenMesh::dot(in.normalized(), out.normalized()) < 0.707)
                turnsLittle = false;
        }
        if (turnsLittle)
            own->connections.emplace_back(i0, i1);
    }

    // Vertex points tied to the pieces beside them.
    for (const auto& [v, vertexPoint] : medialAxisOnVertexMap) {
        const OpenMesh::Vec3d P = mesh->point(v);
        // A loose end beside the vertex; index refers to the points of that face's segment.
        struct OpenEnd
        {
            OpenMesh::EdgeHandle edge;
            OpenMesh::FaceHandle face;
            std::size_t index;
            OpenMesh::Vec3d position;
        };
        // The faces around v in which a piece already reaches it. An axis passing through v needs
        // two, so the search stops once two are found.
        std::vector<OpenMesh::FaceHandle> closed;
        std::vector<OpenEnd> open;
        for (auto h : mesh->voh_range(v)) {
            if (closed.size() > 1)
                break;
            if (mesh->is_boundary(h))
                continue;
            const auto F = mesh->face_handle(h);
            const auto& seg = results[std::size_t(F.idx())];
            if (!seg)
                continue;
            std::vector<std::size_t> endIndices;
            for (const auto& [a, b] : seg->connections) {
                endIndices.push_back(a);
                endIndices.push_back(b);
            }
            // A point shared by several connections would otherwise be recorded as several ends.
            std::sort(endIndices.begin(), endIndices.end());
            endIndices.erase(std::unique(endIndices.begin(), endIndices.end()), endIndices.end());
            const bool tied = std::any_of(endIndices.begin(), endIndices.end(), [&](std::size_t k) {
                return seg->points[k].isVertex && seg->points[k].handle == v.idx();
            });
            if (tied) {
                closed.push_back(F);
                continue;
            }
            // The two edges of F that meet at v: h leaves it and the previous halfedge enters it.
            for (const auto e : {mesh->edge_handle(h), mesh->edge_handle(mesh->prev_halfedge_handle(h))})
                for (std::size_t k : endIndices)
                    if (!seg->points[k].isVertex && seg->points[k].handle == e.idx())
                        open.push_back({e, F, k, seg->points[k].point});
        }
        if (closed.size() > 1 || open.empty())
            continue;
        // One face already tied leaves room for one more end, none leaves room for two.
        const std::size_t keep = 2 - closed.size();
        // One record per edge, the nearer one.
        std::vector<OpenEnd> single;
        for (const OpenEnd& r : open) {
            auto it = std::find_if(single.begin(), single.end(), [&](const OpenEnd& x) { return x.edge == r.edge; });
            if (it == single.end())
                single.push_back(r);
            else if ((r.position - P).sqrnorm() < (it->position - P).sqrnorm())
                *it = r;
        }
        if (single.size() > keep) {
            // More candidates than room: the nearest to v are kept, and equal distances keep the
            // order in which they were found.
            std::stable_sort(single.begin(), single.end(), [&](const OpenEnd& a, const OpenEnd& b) {
                return (a.position - P).norm() < (b.position - P).norm();
            });
            single.resize(keep);
        }
        for (const OpenEnd& r : single) {
            // An end on the mesh's border leaves the mesh there: nothing
            // lies across it to wait for, so it is no open end.
            bool stillOpen = !mesh->is_boundary(r.edge);
            if (stillOpen) {
                // Selects the face across the edge. The border test above guarantees that there is
                // one.
                auto h0 = mesh->halfedge_handle(r.edge, 0);
                if (mesh->face_handle(h0) == r.face)
                    h0 = mesh->halfedge_handle(r.edge, 1);
                const auto& across = results[std::size_t(mesh->face_handle(h0).idx())];
                // A piece across the edge that touches this position already continues the axis,
                // so the end is not loose.
                if (across)
                    for (const auto& [a, b] : across->connections)
                        if (across->points[a].point == r.position || across->points[b].point == r.position)
                            stillOpen = false;
            }
            if (!stillOpen)
                continue;
            auto& seg = results[std::size_t(r.face.idx())];
            // The exact match works because the vertex record was given the mesh position of v
            // unchanged. If the face does not hold v's point, nothing is added.
            for (std::size_t k = 0; k < seg->points.size(); ++k)
                if (seg->points[k].point == P) {
                    seg->connections.emplace_back(k, r.index);
                    break;
                }
        }
    }
}

// The template's members are defined in this file, so a mesh type used elsewhere needs its own
// instantiation here to link.
template class GeodesicMedialAxisCreator<db::GeodesicMesh>;

} // namespace geodesic
