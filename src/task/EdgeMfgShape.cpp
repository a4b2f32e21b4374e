/*
 * Keeps a tool path as a chain of edges, with direction vectors stored per edge, and answers
 * questions about places, directions and ranges on it. A place is an edge index plus a curve
 * parameter; it is turned into one number, either index plus fraction or arc length, so that
 * places on different edges can be compared. The trims startDis and endDis bound the used part of
 * an open path, while a closed path has just a start, which is also its end. Lookups interpolate
 * between stored vectors through a cache sorted by arc length, and then lay the separate start or
 * end tilts over the result. Edits must mark the matching cache as stale, and those that turn a
 * vector at a joint also deal with the neighbouring edge's vector there.
 */
#include "task/EdgeMfgShape.h"

#include "task/FeatureShape.h"

#include "geometry/EdgeTools.h"
#include "geometry/OccGuard.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Poly_Polygon3D.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace vtl::task {

using vtl::geometry::MfgVector;
using vtl::geometry::MfgVectors;
using Dir = vtl::rob::DirTemplate<double>;
using Pos = vtl::rob::PosTemplate<double>;
using Vec = vtl::rob::Vec3Template<double>;
using PathPoint = EdgeMfgShape::PathPoint;
using EVRef = EdgeMfgShape::EVRef;

namespace {

// OpenCASCADE failures leave this library as standard exceptions.
template <typename Fn>
decltype(auto) occ(Fn&& fn)
{
    try {
        // decltype(auto) hands through whatever the callable returns, nothing included, so the
        // same wrapper serves the measuring lambdas and the search in contains(), which returns no
        // value.
        return std::forward<Fn>(fn)();
    } catch (const Standard_Failure& failure) {
        std::string text = failure.DynamicType()->Name();
        // The pointer and its first character are both tested, so a failure without text is
        // reported by its type name alone.
        if (const char* message = failure.GetMessageString(); message && *message)
            text += std::string(": ") + message;
        throw std::runtime_error(text);
    }
}

// first and last are the curve's own bounds, while p0 and p1 follow the direction of travel. A
// reversed edge over [0, 10] has first 0 and last 10, but p0 10 and p1 0. Code that measures
// progress along the path must use p0 and p1.
struct CurveRange
{
    double first = 0.0;
    double last = 0.0;
    double p0 = 0.0; // travel start
    double p1 = 0.0; // travel end
};

CurveRange curveRange(const TopoDS_Edge& edge)
{
    return occ([&] {
        BRepAdaptor_Curve curve(edge);
        CurveRange r{curve.FirstParameter(), curve.LastParameter(), 0.0, 0.0};
        // Internal and external orientations count as forward. paramAtDistance makes the same
        // choice, and the two must agree or a distance and the parameter found for it would start
        // from opposite ends.
        const bool reversed = edge.Orientation() == TopAbs_REVERSED;
        r.p0 = reversed ? r.last : r.first;
        r.p1 = reversed ? r.first : r.last;
        return r;
    });
}

// Unsigned arc length between two curve parameters.
double arcLength(const TopoDS_Edge& edge, double a, double b)
{
    return occ([&] {
        BRepAdaptor_Curve curve(edge);
        // Callers pass the travel start first, which on a reversed edge is the larger parameter;
        // the absolute value makes the order of a and b irrelevant.
        return std::abs(GCPnts_AbscissaPoint::Length(curve, a, b));
    });
}

// Arc length from the travel start of the chain's edge to u; degenerate edges
// fall back to the parameter fraction.
double offsetOnChain(const MfgVectors& chain, double u)
{
    const CurveRange r = curveRange(chain.getEdge());
    const double length = chain.getEdgeLength();
    if (length > 1e-12)
        return arcLength(chain.getEdge(), r.p0, u);
    // The division needs a real parameter range. With p0 = 0, p1 = 2 and u = 1 the result is half
    // of the tiny length.
    if (std::abs(r.p1 - r.p0) > 1e-12)
        return std::abs((u - r.p0) / (r.p1 - r.p0)) * length;
    // With neither length nor parameter range, all parameters count as the travel start.
    return 0.0;
}

// The tolerance grows with the size of the parameters, because rounding does too: for a range of
// [0, 500] it is 5e-7, for [0, 1] it is 1e-9. The floor of 1.0 keeps it from shrinking to nothing
// near zero.
bool atParam(double param, double p, const CurveRange& r)
{
    const double scale = std::max({1.0, std::abs(r.first), std::abs(r.last), std::abs(param)});
    return std::abs(param - p) <= 1e-9 * scale;
}

// The cross product is perpendicular to both the edge tangent and the tool direction, so it is the
// normal of the plane they span. It has zero length when the tool direction runs along the
// tangent.
Vec bandNormal(const MfgVector& v, const TopoDS_Edge& edge)
{
    return v.getEdgeTangent(edge).cross(v.getDir(edge));
}

// fmod keeps the sign of its first argument, hence the correction: with length 10, d = -3 stays -3
// and becomes 7, while 23 becomes 3. The length must not be zero; callers check the path's total
// before they get here.
double wrapInto(double d, double length)
{
    double r = std::fmod(d, length);
    if (r < 0)
        r += length;
    return r;
}

} // namespace

// --- construction ---

EdgeMfgShape::EdgeMfgShape()
    : MfgShape(0)
{
    type = MfgShapeType::Edge;
}

EdgeMfgShape::EdgeMfgShape(const MfgVectors& chain, unsigned anchorId_)
    : MfgShape(anchorId_)
    , mfgVectors{chain}
{
    type = MfgShapeType::Edge;
}

// The chains are taken in the order given and without the adjacency test of addMfgVectors, so the
// caller must pass them in travel order. The loop starts at 1 because the first chain has no
// predecessor to agree with.
EdgeMfgShape::EdgeMfgShape(std::vector<MfgVectors> chains, unsigned anchorId_)
    : MfgShape(anchorId_)
    , mfgVectors(std::move(chains))
{
    type = MfgShapeType::Edge;
    for (int i = 1; i < static_cast<int>(mfgVectors.size()); ++i)
        makeMfgVectorsCoutinuousWithPrev(i);
}

EdgeMfgShape::~EdgeMfgShape() = default;

// --- measures ---

double EdgeMfgShape::totalLength() const
{
    // This is the length of all edges together; the trims are not taken off.
    double total = 0.0;
    for (const MfgVectors& chain : mfgVectors)
        total += chain.getEdgeLength();
    return total;
}

PathPoint EdgeMfgShape::travelStartPoint(int edgeIndex) const
{
    return {edgeIndex, curveRange(mfgVectors.at(edgeIndex).getEdge()).p0};
}

PathPoint EdgeMfgShape::travelEndPoint(int edgeIndex) const
{
    return {edgeIndex, curveRange(mfgVectors.at(edgeIndex).getEdge()).p1};
}

// The result is the edge index plus the travelled fraction of the parameter range. On edge 2,
// reversed over [0, 10], parameter 3 gives |(3 - 10) / (0 - 10)| = 0.7, so 2.7. The end of edge 1
// and the start of edge 2 both give 2, which is why code that sorts by this value needs a rule for
// ties.
double EdgeMfgShape::pathValue(int edgeIndex, double param) const
{
    const CurveRange r = curveRange(mfgVectors.at(edgeIndex).getEdge());
    // A curve without a parameter range has no fraction to offer.
    if (r.p1 == r.p0)
        return edgeIndex;
    return edgeIndex + std::abs((param - r.p0) / (r.p1 - r.p0));
}

double EdgeMfgShape::pathValue(const PathPoint& point) const
{
    return pathValue(point.edgeIndex, point.param);
}

// The reference must point at a stored vector. START_EV_INDEX and END_EV_INDEX stand for trimmed
// ends and are resolved by pathPntFromRef instead.
double EdgeMfgShape::pathValue(const EVRef& ref) const
{
    return pathValue(ref.edgeIndex, vectorAt(ref).param);
}

namespace {

// A closed path's value measured from its start, in [0, chain count).
double wrapFromStart(double value, double start, std::size_t chains)
{
    // With four chains and a start at 1.5, value 2 becomes 0.5, and value 0.25 becomes -1.25 + 4 =
    // 2.75.
    const double w = value - start;
    return w < 0 ? w + static_cast<double>(chains) : w;
}

} // namespace

// On a closed path values grow from the start point onwards, so an edge that lies before the start
// in storage sorts after it. The start is worked out again on each call, which is why
// getEVsInRange computes it once up front for its loop.
double EdgeMfgShape::wrappedValue(const PathPoint& point) const
{
    const double value = pathValue(point);
    return closed ? wrapFromStart(value, pathValue(getStart()), mfgVectors.size()) : value;
}

double EdgeMfgShape::wrappedValue(const EVRef& ref) const
{
    return wrappedValue(PathPoint{ref.edgeIndex, vectorAt(ref).param});
}

// Same idea as the fraction in pathValue, but measured in arc length. The two differ on curves
// whose parameter does not advance evenly with length.
double EdgeMfgShape::lengthOffset(int edgeIndex, double param) const
{
    const MfgVectors& chain = mfgVectors.at(edgeIndex);
    const CurveRange r = curveRange(chain.getEdge());
    const double length = chain.getEdgeLength();
    if (length >= 1e-12)
        return arcLength(chain.getEdge(), r.p0, param) / length;
    if (r.p1 - r.p0 > 1e-12)
        return std::abs((param - r.p0) / (r.p1 - r.p0));
    return 0.0;
}

// Each edge still counts as 1 however long it is; just the progress inside the edge follows arc
// length. interpolateEVsInRange works in this measure.
double EdgeMfgShape::pathLengthValue(const PathPoint& point) const
{
    return point.edgeIndex + lengthOffset(point.edgeIndex, point.param);
}

double EdgeMfgShape::pathLengthValue(const EVRef& ref) const
{
    return pathLengthValue(PathPoint{ref.edgeIndex, vectorAt(ref).param});
}

double EdgeMfgShape::lengthWrappedValue(const PathPoint& point) const
{
    const double value = pathLengthValue(point);
    return closed ? wrapFromStart(value, pathLengthValue(getStart()), mfgVectors.size()) : value;
}

double EdgeMfgShape::lengthWrappedValue(const EVRef& ref) const
{
    return lengthWrappedValue(PathPoint{ref.edgeIndex, vectorAt(ref).param});
}

double EdgeMfgShape::distanceFromStart(const PathPoint& point) const
{
    // at() rejects a bad index here, before the loop below reads the earlier chains without a
    // check.
    const MfgVectors& chain = mfgVectors.at(point.edgeIndex);
    double d = 0.0;
    for (int k = 0; k < point.edgeIndex; ++k)
        d += mfgVectors[k].getEdgeLength();
    // The distance runs from the travel start of edge 0, not from the trimmed start or the seam.
    // With edges of 10, 20 and 5, the middle of edge 2 lies at 10 + 20 + 2.5 = 32.5.
    return d + arcLength(chain.getEdge(), curveRange(chain.getEdge()).p0, point.param);
}

double EdgeMfgShape::distanceFromEnd(const PathPoint& point) const
{
    const MfgVectors& chain = mfgVectors.at(point.edgeIndex);
    double d = 0.0;
    for (int k = point.edgeIndex + 1; k < static_cast<int>(mfgVectors.size()); ++k)
        d += mfgVectors[k].getEdgeLength();
    // The part on the point's own edge is measured from p1, the travel end, so it adds to the
    // whole edges that follow. With edges of 10, 20 and 5, the middle of edge 1 gives 5 + 10 = 15.
    return d + arcLength(chain.getEdge(), curveRange(chain.getEdge()).p1, point.param);
}

namespace {

// The parameter `distance` along the edge from its travel start (or end), by
// the edge tools' arc-length step, but checked against the chain's cached length so the
// edge is not measured again on every call.
std::optional<double> paramAtDistance(const TopoDS_Edge& edge, double length, double distance, bool fromStart)
{
    // Written as a negated test so that a NaN distance is refused as well; "distance < 0 ||
    // distance > length" would let it through.
    if (!(distance >= 0.0 && distance <= length + 1e-9))
        return std::nullopt;
    return vtl::geometry::detail::occGuard([&]() -> std::optional<double> {
        // Only a reversed edge is travelled backwards; internal and external
        // ones run like forward edges, as curveRange has it. The toolkit's
        // GetParamFromStart walks those two back from their last parameter,
        // which would put a path's start where its end is.
        const bool reversed = edge.Orientation() == TopAbs_REVERSED;
        // The walk begins at the curve's first parameter in two cases: from the start of a forward
        // edge and from the end of a reversed one.
        const bool atFirst = fromStart ? !reversed : reversed;
        if (distance == 0.0) {
            // Most paths start and end on their edges' ends.
            double first = 0.0, last = 0.0;
            // Reading the stored range needs neither a curve adaptor nor an arc-length
            // computation, and it returns the bound exactly.
            BRep_Tool::Range(edge, first, last);
            return atFirst ? first : last;
        }
        BRepAdaptor_Curve curve(edge);
        // A negative distance walks towards smaller parameters. On a reversed straight edge over
        // [0, 10] with unit speed, 3 from the start begins at 10 and ends at 7.
        GCPnts_AbscissaPoint point(curve, atFirst ? distance : -distance,
                                   atFirst ? curve.FirstParameter() : curve.LastParameter());
        if (!point.IsDone())
            return std::nullopt;
        return point.Parameter();
    });
}

} // namespace

// Whole edges are taken off until the rest fits on one. Distances start at edge 0 and take no
// account of the trims, so callers pass startDis themselves.
PathPoint EdgeMfgShape::pointFromStart(double distance) const
{
    double d = distance;
    for (int i = 0; i < static_cast<int>(mfgVectors.size()); ++i) {
        const double length = mfgVectors[i].getEdgeLength();
        // The slack keeps a distance that equals the edge length on this edge: with edges of 10
        // and 20, distance 10 gives the end of edge 0 and not the start of edge 1.
        if (d > length + 1e-6) {
            d -= length;
            continue;
        }
        if (const auto u = paramAtDistance(mfgVectors[i].getEdge(), length, d, true))
            return {i, *u};
        // Reached when paramAtDistance refuses the rest, for instance because it exceeds the
        // length by more than 1e-9 but is within the slack above. With edges of 10 and 20,
        // 10.0000005 leaves 5e-7 for edge 1.
        d -= length;
    }
    // An empty path, a negative or NaN distance and one beyond the path's length all end here.
    throw std::runtime_error("Failed to find point from start");
}

// Mirror of pointFromStart, walking from the last edge back. A distance that falls on a joint
// therefore names the later edge's travel start, where pointFromStart names the earlier edge's
// travel end.
PathPoint EdgeMfgShape::pointFromEnd(double distance) const
{
    double d = distance;
    for (int i = static_cast<int>(mfgVectors.size()) - 1; i >= 0; --i) {
        const double length = mfgVectors[i].getEdgeLength();
        if (d > length + 1e-6) {
            d -= length;
            continue;
        }
        if (const auto u = paramAtDistance(mfgVectors[i].getEdge(), length, d, false))
            return {i, *u};
        d -= length;
    }
    throw std::runtime_error("Failed to find point from end");
}

PathPoint EdgeMfgShape::normalizeSeamPoint(const PathPoint& point) const
{
    // A point at the travel end of an edge is renamed to the start of the next, and the modulo
    // leads from the last edge to edge 0. On a closed path of four edges, value 4 on edge 3
    // becomes the start of edge 0. The start of a closed path thus has one name, on which getEnd
    // and getUsedMfgVectorsClosed rely.
    if (pathValue(point) > point.edgeIndex + 1 - 1e-9)
        return travelStartPoint((point.edgeIndex + 1) % static_cast<int>(mfgVectors.size()));
    return point;
}

// --- start, end, closing ---

PathPoint EdgeMfgShape::getStart() const
{
    const PathPoint p = pointFromStart(startDis);
    return closed ? normalizeSeamPoint(p) : p;
}

PathPoint EdgeMfgShape::getEnd() const
{
    if (!closed)
        return pointFromEnd(endDis);
    const PathPoint s = getStart();
    // When the start sits on a joint, the end is the same place seen from the edge before, so that
    // going from start to end covers the full loop. With three edges and a start at edge 0, the
    // end is edge (0 - 1 + 3) % 3 = 2; adding n keeps the modulo from going negative. A start
    // inside an edge is its own end.
    if (pathValue(s) < s.edgeIndex + 1e-9) {
        const int n = static_cast<int>(mfgVectors.size());
        return travelEndPoint((s.edgeIndex - 1 + n) % n);
    }
    return s;
}

void EdgeMfgShape::setStartDis(double distance)
{
    // A NaN or infinite distance is ignored, which leaves the old trim and tilts in force.
    if (!std::isfinite(distance))
        return;
    const double total = totalLength();
    double d = distance;
    if (closed) {
        if (total > 1e-9) {
            // A closed path accepts any distance and wraps it: with a total of 100, 250 becomes 50
            // and -10 becomes 90.
            d = std::fmod(d, total);
            if (d < 0)
                d += total;
            // A start just short of a full turn is the same place as 0, and is stored as 0 so that
            // rounding cannot leave it at the far end.
            if (total - d < 1e-6)
                d = 0.0;
        } else {
            d = 0.0;
        }
        endDis = 0.0;
    } else {
        // The start may come up to the trimmed end but not pass it: with a total of 100 and endDis
        // 30, it stops at 70. The inner max keeps the upper bound from falling below the lower
        // one, which std::clamp does not allow.
        d = std::clamp(d, 0.0, std::max(0.0, total - endDis));
    }
    startDis = d;
    invalidateUsedMfgVectorsCache();
    // The raw lookup is needed here, because tryGetMfgVector would lay the old startTilts over the
    // result. Taking over the raw angles makes the new start begin with the direction the path
    // already has there, and drops tilts set at the old place.
    const auto v = tryGetRawMfgVector(pointFromStart(d));
    startTilts = v ? BoundaryTilts{v->tiltAngle, v->twistAngle} : BoundaryTilts{};
}

void EdgeMfgShape::setEndDis(double distance)
{
    // The end of a closed path follows from its start, so there is no end trim to set.
    if (!std::isfinite(distance) || closed)
        return;
    // Same limit as in setStartDis, seen from the other side, so the two trims together cannot
    // exceed the path's length.
    const double d = std::clamp(distance, 0.0, std::max(0.0, totalLength() - startDis));
    endDis = d;
    invalidateUsedMfgVectorsCache();
    const auto v = tryGetRawMfgVector(pointFromEnd(d));
    endTilts = v ? BoundaryTilts{v->tiltAngle, v->twistAngle} : BoundaryTilts{};
}

// On an open path a point behind the current end is refused and nothing changes. A point equal to
// the end is accepted and leaves a used part of zero length.
bool EdgeMfgShape::setStart(const PathPoint& point)
{
    if (!closed && pathValue(point) > pathValue(getEnd()))
        return false;
    setStartDis(distanceFromStart(point));
    return true;
}

bool EdgeMfgShape::setEnd(const PathPoint& point)
{
    // Start and end of a closed path are one point, so moving the end moves the start.
    if (closed)
        return setStart(point);
    if (pathValue(point) < pathValue(getStart()))
        return false;
    setEndDis(distanceFromEnd(point));
    return true;
}

bool EdgeMfgShape::setClosed(bool close)
{
    if (close == closed)
        return true;
    if (close) {
        if (mfgVectors.empty())
            return false;
        const Pos a = getPos(travelStartPoint(0));
        const Pos b = getPos(travelEndPoint(static_cast<int>(mfgVectors.size()) - 1));
        // The path can be closed when the travel start of the first edge and the travel end of the
        // last one are the same point in space, within 1e-6. The trims play no part in this test.
        if (a.distance(b) > 1e-6)
            return false;
        // The flag must be set before the seam is made continuous, because
        // makeMfgVectorsContinuousAtSeam returns at once on an open path.
        closed = true;
        endDis = 0.0;
        makeMfgVectorsContinuousAtSeam();
    } else {
        closed = false;
    }
    invalidateUsedMfgVectorsCache();
    return true;
}

Pos EdgeMfgShape::getPos(const PathPoint& point) const
{
    if (!(point.edgeIndex < static_cast<int>(mfgVectors.size()) && point.edgeIndex >= 0))
        throw std::out_of_range("pathPnt.edgeIndex < static_cast<int>(mfgVectors.size()) && pathPnt.edgeIndex >= 0");
    return vtl::geometry::GetEdgePointInfoAtParam(mfgVectors[point.edgeIndex].getEdge(), point.param).first;
}

Pos EdgeMfgShape::getStartPos() const
{
    return getPos(getStart());
}

Pos EdgeMfgShape::getEndPos() const
{
    return getPos(getEnd());
}

PathPoint EdgeMfgShape::pathPntFromRef(const EVRef& ref) const
{
    // The two special indices name the trimmed ends, which need not have a stored vector, so they
    // must be handled before vectorAt looks the index up.
    if (ref.evIndex == START_EV_INDEX)
        return getStart();
    if (ref.evIndex == END_EV_INDEX)
        return getEnd();
    return {ref.edgeIndex, vectorAt(ref).param};
}

std::optional<int> EdgeMfgShape::getMfgVectorsIndex(const TopoDS_Edge& edge) const
{
    for (int i = 0; i < static_cast<int>(mfgVectors.size()); ++i) {
        // IsSame ignores orientation, so an edge is found even when the caller holds it reversed.
        // If the same edge occurs twice in the path, the first one is returned.
        if (mfgVectors[i].getEdge().IsSame(edge))
            return i;
    }
    return std::nullopt;
}

// The point is projected onto the path in space, so the edge passed in need not be one of the
// path's own. The nearest chain and the parameter there are found first, and then compared with
// the trims.
bool EdgeMfgShape::contains(TopoDS_Edge edge, double param) const
{
    double best = std::numeric_limits<double>::max();
    int bestChain = -1;
    double bestParam = 0.0;
    occ([&] {
        const gp_Pnt p = BRepAdaptor_Curve(edge).Value(param);
        const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(p).Vertex();
        for (int i = 0; i < static_cast<int>(mfgVectors.size()); ++i) {
            const TopoDS_Edge& chainEdge = mfgVectors[i].getEdge();
            BRepExtrema_DistShapeShape dist(vertex, chainEdge);
            // Because of >=, a point equally near to two chains, such as one on a joint, stays
            // with the earlier chain.
            if (!dist.IsDone() || dist.Value() >= best)
                continue;
            best = dist.Value();
            bestChain = i;
            const CurveRange range = curveRange(chainEdge);
            // The middle of the edge is a stand-by in case the distance tool offers no usable
            // solution on this edge.
            bestParam = (range.first + range.last) / 2;
            if (dist.NbSolution() < 1)
                continue;
            // Solutions count from 1. A nearest point inside the edge carries a parameter, but one
            // at an end is reported as a vertex, for which the parameter must be read from the
            // edge.
            switch (dist.SupportTypeShape2(1)) {
            case BRepExtrema_IsOnEdge:
                dist.ParOnEdgeS2(1, bestParam);
                break;
            case BRepExtrema_IsVertex:
                bestParam = BRep_Tool::Parameter(TopoDS::Vertex(dist.SupportOnShape2(1)), chainEdge);
                break;
            default:
                break;
            }
        }
    });
    if (bestChain < 0 || best > 0.001)
        return false;
    // A closed path has no trimmed-off part, so being near one of its edges is enough.
    if (closed)
        return true;
    const double value = pathValue(bestChain, bestParam);
    return value >= pathValue(pointFromStart(startDis)) && value <= pathValue(pointFromEnd(endDis));
}

// --- edge-boundary vectors ---

bool EdgeMfgShape::isEdgeStartEV(const EVRef& ref) const
{
    // Bad indices give false instead of an exception, so a reference can be tested here before
    // vectorAt is called with it.
    if (ref.edgeIndex < 0 || ref.edgeIndex >= static_cast<int>(mfgVectors.size()))
        return false;
    const MfgVectors& chain = mfgVectors[ref.edgeIndex];
    if (ref.evIndex < 0 || ref.evIndex >= static_cast<int>(chain.vectors.size()))
        return false;
    const CurveRange r = curveRange(chain.getEdge());
    // The start is meant in the direction of travel. On a reversed edge it lies at the highest
    // parameter, so it is a vector at the back of the list.
    return atParam(chain.vectors[ref.evIndex].param, r.p0, r);
}

bool EdgeMfgShape::isEdgeEndEV(const EVRef& ref) const
{
    if (ref.edgeIndex < 0 || ref.edgeIndex >= static_cast<int>(mfgVectors.size()))
        return false;
    const MfgVectors& chain = mfgVectors[ref.edgeIndex];
    if (ref.evIndex < 0 || ref.evIndex >= static_cast<int>(chain.vectors.size()))
        return false;
    const CurveRange r = curveRange(chain.getEdge());
    return atParam(chain.vectors[ref.evIndex].param, r.p1, r);
}

bool EdgeMfgShape::isEdgeBoundaryEV(const EVRef& ref) const
{
    return isEdgeStartEV(ref) || isEdgeEndEV(ref);
}

namespace {

// The first vector at parameter p, scanning from the front or from the back.
int findAt(const MfgVectors& chain, double p, const CurveRange& r, bool fromFront)
{
    // Vectors are kept in ascending parameter order, whichever way the edge is travelled. The scan
    // direction decides which one is found when several lie at the same parameter.
    const int n = static_cast<int>(chain.vectors.size());
    for (int k = 0; k < n; ++k) {
        const int i = fromFront ? k : n - 1 - k;
        if (atParam(chain.vectors[i].param, p, r))
            return i;
    }
    return -1;
}

} // namespace

// The scan begins at the side where travel begins: the front for a forward edge, the back for a
// reversed one. Of several vectors at that parameter the outermost is taken. The result is -1 when
// no vector lies there, and callers must test for it.
int EdgeMfgShape::getEdgeStartEVIndex(const MfgVectors& chain) const
{
    if (chain.vectors.empty())
        return -1;
    const CurveRange r = curveRange(chain.getEdge());
    return findAt(chain, r.p0, r, !chain.isEdgeReversed());
}

int EdgeMfgShape::getEdgeEndEVIndex(const MfgVectors& chain) const
{
    if (chain.vectors.empty())
        return -1;
    const CurveRange r = curveRange(chain.getEdge());
    // The flag is the opposite of the one in getEdgeStartEVIndex, since the travel end of a
    // forward edge is at the back of the list.
    return findAt(chain, r.p1, r, chain.isEdgeReversed());
}

MfgVector& EdgeMfgShape::vectorAt(const EVRef& ref)
{
    return mfgVectors.at(ref.edgeIndex).vectors.at(ref.evIndex);
}

const MfgVector& EdgeMfgShape::vectorAt(const EVRef& ref) const
{
    return mfgVectors.at(ref.edgeIndex).vectors.at(ref.evIndex);
}

Dir EdgeMfgShape::toolDir(const EVRef& ref) const
{
    // A vector's direction is worked out relative to an edge, so it must be given the edge of its
    // own chain; a neighbour's edge would give another direction.
    return vectorAt(ref).getDir(mfgVectors.at(ref.edgeIndex).getEdge());
}

// --- caches ---

void EdgeMfgShape::invalidateMfgVectorCache()
{
    // This cache holds arc lengths and indices but no directions. It goes stale when chains or
    // vectors are added or removed; tilting or twisting a vector leaves it valid.
    mfgVectorCache.reset();
}

void EdgeMfgShape::invalidateUsedMfgVectorsCache()
{
    // The used vectors are full copies, so they go stale on more changes than the other cache:
    // turned vectors, moved trims and opening or closing as well. The old copy stays in place
    // until the next request rebuilds it.
    usedMfgVectorsCacheDirty = true;
}

const EdgeMfgShape::MfgVectorCache& EdgeMfgShape::getOrBuildMfgVectorCache() const
{
    if (mfgVectorCache)
        return *mfgVectorCache;
    MfgVectorCache cache;
    // The list gets one entry more than there are chains: edges of 10, 20 and 5 give 0, 10, 30,
    // 35. The last entry is the length of the path.
    cache.edgeStartLengths.push_back(0.0);
    for (const MfgVectors& chain : mfgVectors)
        cache.edgeStartLengths.push_back(cache.edgeStartLengths.back() + chain.getEdgeLength());
    for (int j = 0; j < static_cast<int>(mfgVectors.size()); ++j) {
        const MfgVectors& chain = mfgVectors[j];
        for (int k = 0; k < static_cast<int>(chain.vectors.size()); ++k)
            cache.entries.push_back({cache.edgeStartLengths[j] + offsetOnChain(chain, chain.vectors[k].param), j, k});
    }
    // Sorting is needed because a reversed chain lists its vectors against the direction of
    // travel. Being stable, it keeps the two vectors of a joint in chain order when their lengths
    // are equal.
    std::stable_sort(cache.entries.begin(), cache.entries.end(),
                     [](const MfgVectorCacheEntry& a, const MfgVectorCacheEntry& b) { return a.length < b.length; });
    cache.pathLength = cache.edgeStartLengths.back();
    mfgVectorCache = std::move(cache);
    // The reference points into the member, so it must not be used after the next invalidation.
    return *mfgVectorCache;
}

double EdgeMfgShape::arcPosition(const PathPoint& point) const
{
    // The same sums and the same offset function as for the cache entries are used, so the result
    // can be compared with their lengths directly.
    const MfgVectorCache& cache = getOrBuildMfgVectorCache();
    return cache.edgeStartLengths.at(point.edgeIndex) + offsetOnChain(mfgVectors.at(point.edgeIndex), point.param);
}

// --- vector lookup ---

std::optional<MfgVector> EdgeMfgShape::tryGetRawMfgVector(PathPoint point) const
{
    const int n = static_cast<int>(mfgVectors.size());
    // Bad points give no vector instead of an exception, and a NaN parameter is stopped before it
    // reaches the binary search.
    if (point.edgeIndex < 0 || point.edgeIndex >= n || !std::isfinite(point.param))
        return std::nullopt;
    const MfgVectorCache& cache = getOrBuildMfgVectorCache();
    const auto& entries = cache.entries;
    if (entries.empty())
        return std::nullopt;
    const double x = arcPosition(point);
    // s is the first entry at or beyond x, so its neighbours decide between a hit, a place outside
    // the vectors and a place between two.
    const auto s = std::lower_bound(entries.begin(), entries.end(), x,
                                    [](const MfgVectorCacheEntry& e, double v) { return e.length < v; });

    auto from = s;
    // An entry that belongs to this place can lie below x by a rounding error, and the search then
    // passed it; stepping back within 1e-6 brings it in again.
    while (from != entries.begin() && std::abs(std::prev(from)->length - x) <= 1e-6)
        --from;
    for (auto it = from; it != entries.end() && std::abs(it->length - x) <= 1e-6; ++it) {
        // At a joint two edges have a vector at the same length. The one on the asked edge is
        // returned with its own tilt and twist, since those angles have a meaning on that edge
        // alone.
        if (it->edgeIndex == point.edgeIndex) {
            MfgVector v = mfgVectors[it->edgeIndex].vectors[it->evIndex];
            v.param = point.param;
            return v;
        }
    }

    const auto vectorOf = [&](const MfgVectorCacheEntry& e) -> const MfgVector& {
        return mfgVectors[e.edgeIndex].vectors[e.evIndex];
    };
    const auto toolDirOf = [&](const MfgVectorCacheEntry& e) {
        return vectorOf(e).getDir(mfgVectors[e.edgeIndex].getEdge());
    };

    // Before the first or after the last vector of an open path the nearest tool direction simply
    // continues. It becomes the origin direction of the new vector, so its tilt and twist are 0.
    if (!closed && (s == entries.begin() || s == entries.end())) {
        const MfgVectorCacheEntry& e = s == entries.begin() ? entries.front() : entries.back();
        return MfgVector(point.param, toolDirOf(e), 0.0, 0.0);
    }

    MfgVectorCacheEntry prev;
    MfgVectorCacheEntry next;
    if (s == entries.begin()) {
        prev = entries.back();
        // On a closed path the neighbour is found across the point where arc length starts again,
        // and is moved by one path length to keep the order. With length 100 and vectors at 5 and
        // 90, x = 2 lies between -10 and 5, so t = 12 / 15 = 0.8; x = 97 lies between 90 and 105,
        // so t = 7 / 15.
        prev.length -= cache.pathLength;
        next = entries.front();
    } else if (s == entries.end()) {
        prev = entries.back();
        next = entries.front();
        next.length += cache.pathLength;
    } else {
        prev = *std::prev(s);
        next = *s;
    }
    const double span = next.length - prev.length;
    // Two entries at the same place would mean dividing by zero, so the earlier one is taken as it
    // is.
    const double t = span > 1e-12 ? std::clamp((x - prev.length) / span, 0.0, 1.0) : 0.0;

    // Tilt and twist can be blended when both neighbours lie on the asked edge, since their angles
    // then refer to the same edge.
    if (prev.edgeIndex == point.edgeIndex && next.edgeIndex == point.edgeIndex) {
        MfgVector v = MfgVector::lerp(vectorOf(prev), vectorOf(next), t);
        v.param = point.param;
        return v;
    }
    // With another edge involved the angles are not comparable. The origin directions and the real
    // tool directions are blended separately, and setRealDir then fits the vector to the asked
    // edge.
    MfgVector v(point.param, vectorOf(prev).originDir.slerp(vectorOf(next).originDir, t), 0.0, 0.0);
    v.setRealDir(mfgVectors[point.edgeIndex].getEdge(), toolDirOf(prev).slerp(toolDirOf(next), t));
    return v;
}

// Adds the boundary tilts to the raw result. They replace its tilt and twist when the point lies
// within 0.001 of arc length from a trimmed end, so the stored vectors themselves stay unchanged.
std::optional<MfgVector> EdgeMfgShape::tryGetMfgVector(PathPoint point) const
{
    std::optional<MfgVector> r = tryGetRawMfgVector(point);
    if (!r)
        return r;
    const double x = arcPosition(point);
    const double total = getOrBuildMfgVectorCache().pathLength;
    const auto apply = [&](const BoundaryTilts& tilts) {
        r->setTilt(tilts.tilt);
        r->setTwist(tilts.twist);
    };
    if (closed) {
        // Arc position jumps from the total back to 0 at the start of edge 0, so the same place
        // can show up one path length away. With a total of 100 and startDis 0, the end of the
        // last edge has x = 100, and the second test matches it.
        if (std::abs(x - startDis) < 0.001 || std::abs(x - startDis - total) < 0.001 ||
            std::abs(x - startDis + total) < 0.001)
            apply(startTilts);
    } else if (std::abs(x - startDis) < 0.001) {
        // When both trims meet at one place, the start tilts win, because the end is tested
        // afterwards.
        apply(startTilts);
    } else if (std::abs(total - x - endDis) < 0.001) {
        apply(endTilts);
    }
    return r;
}

MfgVector EdgeMfgShape::getMfgVector(PathPoint point) const
{
    auto v = tryGetMfgVector(point);
    if (!v)
        throw std::runtime_error("Cannot get an MfgVector from a path without vectors");
    return *v;
}

Dir EdgeMfgShape::getDir(const PathPoint& point) const
{
    return getMfgVector(point).getDir(mfgVectors.at(point.edgeIndex).getEdge());
}

Dir EdgeMfgShape::getStartDir() const
{
    return getDir(getStart());
}

Dir EdgeMfgShape::getEndDir() const
{
    return getDir(getEnd());
}

std::vector<std::pair<PathPoint, MfgVector>> EdgeMfgShape::getVectorsNearPathPoint(const PathPoint& point,
                                                                                   double distance) const
{
    std::vector<std::pair<PathPoint, MfgVector>> result;
    const int n = static_cast<int>(mfgVectors.size());
    if (point.edgeIndex < 0 || point.edgeIndex >= n || !std::isfinite(point.param) || !std::isfinite(distance) ||
        distance < 0)
        return result;
    const double total = totalLength();
    if (total <= 1e-12)
        return result;
    double a = distanceFromStart(point);
    // Wrapping makes a distance of exactly one path length equal to 0, so both sides of the joint
    // between last and first edge compare as one place.
    if (closed)
        a = wrapInto(a, total);
    for (int i = 0; i < n; ++i) {
        for (const MfgVector& v : mfgVectors[i].vectors) {
            double b = distanceFromStart({i, v.param});
            if (closed)
                b = wrapInto(b, total);
            double d = std::abs(a - b);
            // On a loop the shorter way round counts: with a total of 100, places at 98 and 1 are
            // min(97, 3) = 3 apart.
            if (closed)
                d = std::min(d, total - d);
            // Hits come in chain order and, within a chain, in stored order; they are not sorted
            // by distance.
            if (d <= distance)
                result.emplace_back(PathPoint{i, v.param}, v);
        }
    }
    return result;
}

// The trimmed ends are tried before the stored vectors, so a vector that coincides with a trim is
// reported as the start or end marker. Tilting that reference then changes the boundary tilts and
// not the stored vector.
std::optional<EVRef> EdgeMfgShape::getEvRefFromPnt(const PathPoint& point, double tolerance) const
{
    const Pos p = getPos(point);
    if (closed) {
        const PathPoint s = getStart();
        // No edge index is compared here, because the start of a closed path can also be reached
        // as the travel end of the edge before it.
        if (p.distance(getPos(s)) < tolerance)
            return EVRef{s.edgeIndex, START_EV_INDEX};
    } else {
        const PathPoint s = getStart();
        const PathPoint e = getEnd();
        // On an open path the point must also be on the same edge, so a path that passes close to
        // its own start does not pick it up by mistake.
        if (point.edgeIndex == s.edgeIndex && p.distance(getPos(s)) < tolerance)
            return EVRef{s.edgeIndex, START_EV_INDEX};
        if (point.edgeIndex == e.edgeIndex && p.distance(getPos(e)) < tolerance)
            return EVRef{e.edgeIndex, END_EV_INDEX};
    }
    const MfgVectors& chain = mfgVectors[point.edgeIndex];
    if (chain.vectors.empty())
        return std::nullopt;
    // Vectors are in ascending parameter order, so the two around the point are the candidates;
    // distance in space then decides between them. At equal distance the one at or above the
    // parameter wins, since it is tried first.
    const auto s = std::lower_bound(chain.vectors.begin(), chain.vectors.end(), point.param,
                                    [](const MfgVector& v, double u) { return v.param < u; });
    const int si = static_cast<int>(s - chain.vectors.begin());
    std::vector<int> candidates;
    if (si < static_cast<int>(chain.vectors.size()))
        candidates.push_back(si);
    if (si > 0)
        candidates.push_back(si - 1);
    int winner = -1;
    double best = std::numeric_limits<double>::max();
    for (const int k : candidates) {
        const Pos q = vtl::geometry::GetEdgePointInfoAtParam(chain.getEdge(), chain.vectors[k].param).first;
        const double d = p.distance(q);
        if (d < best) {
            best = d;
            winner = k;
        }
    }
    if (winner >= 0 && best < tolerance)
        return EVRef{point.edgeIndex, winner};
    return std::nullopt;
}

std::vector<EVRef> EdgeMfgShape::getEVsInRange(const PathPoint& from, const PathPoint& to) const
{
    const int n = static_cast<int>(mfgVectors.size());
    const double startValue = closed ? pathValue(getStart()) : 0.0;
    const auto w = [&](double value) {
        if (!closed)
            return value;
        const double r = value - startValue;
        return r < 0 ? r + n : r;
    };
    double a = w(pathValue(from));
    double b = w(pathValue(to));
    // The range lies between the two values as measured from the start, so on a closed path it
    // does not run across the start. With four edges and a start at 1.5, going from 0.25 to 2
    // means from 2.75 to 0.5: the vectors between 0.5 and 2.75 are collected and returned in
    // reverse.
    const bool backwards = b < a;
    if (backwards)
        std::swap(a, b);

    struct Item
    {
        EVRef ref;
        double value;
        bool atEnd;
    };
    std::vector<Item> items;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < static_cast<int>(mfgVectors[i].vectors.size()); ++k) {
            const double value = w(pathValue(i, mfgVectors[i].vectors[k].param));
            // Both ends are included, with some slack, so a vector lying exactly on a limit is not
            // lost to rounding.
            if (value >= a - 1e-9 && value <= b + 1e-9)
                items.push_back({{i, k}, value, isEdgeEndEV({i, k})});
        }
    }
    // The seam and each joint give their two vectors values that may differ
    // in the last bits; they still count as one place.
    std::stable_sort(items.begin(), items.end(), [](const Item& l, const Item& r) {
        if (std::abs(l.value - r.value) > 1e-12)
            return l.value < r.value;
        // At a joint the vector that ends one edge comes before the one that starts the next,
        // which is the order of travel.
        return l.atEnd && !r.atEnd;
    });
    std::vector<EVRef> result;
    result.reserve(items.size());
    for (const Item& item : items)
        result.push_back(item.ref);
    // This also turns the two vectors of a joint round, so that the start vector comes first.
    // Callers that need pairs in travel order must undo it, as twistEVInRange does.
    if (backwards)
        std::reverse(result.begin(), result.end());
    return result;
}

std::optional<EVRef> EdgeMfgShape::getClosestMfgVectorInRange(const PathPoint& point, const PathPoint& from,
                                                              const PathPoint& to) const
{
    if (!(point.edgeIndex >= 0))
        throw std::out_of_range("pathPnt.edgeIndex >= 0");
    if (!(static_cast<int>(mfgVectors.size()) > point.edgeIndex))
        throw std::out_of_range("static_cast<int>(mfgVectors.size()) > pathPnt.edgeIndex");
    std::vector<EVRef> refs = getEVsInRange(from, to);
    if (refs.empty())
        return std::nullopt;
    double lo = wrappedValue(refs.front());
    double hi = wrappedValue(refs.back());
    // getEVsInRange follows the order of from and to, whereas the search below needs ascending
    // values.
    if (!(hi > lo)) {
        std::reverse(refs.begin(), refs.end());
        std::swap(lo, hi);
    }
    const double x = wrappedValue(point);
    // A point outside the range gets the nearer end of the range.
    if (lo >= x)
        return refs.front();
    if (x >= hi)
        return refs.back();
    for (std::size_t i = 1; i < refs.size(); ++i) {
        const double ws = wrappedValue(refs[i]);
        if (ws >= x) {
            const double wq = wrappedValue(refs[i - 1]);
            // The neighbours are compared by index plus parameter fraction, not by length. At
            // equal distance the later vector is returned.
            return std::abs(ws - x) > std::abs(wq - x) ? refs[i - 1] : refs[i];
        }
    }
    return refs.back();
}

// --- used vectors ---

std::vector<MfgVectors> EdgeMfgShape::getUsedMfgVectors() const
{
    if (!usedMfgVectorsCacheDirty && usedMfgVectorsCache)
        return *usedMfgVectorsCache;
    std::vector<MfgVectors> used = closed ? getUsedMfgVectorsClosed() : getUsedMfgVectorsOpen();
    usedMfgVectorsCache = used;
    usedMfgVectorsCacheDirty = false;
    return used;
}

std::vector<MfgVectors> EdgeMfgShape::getUsedMfgVectorsOpen() const
{
    const PathPoint s = pointFromStart(startDis);
    const PathPoint e = pointFromEnd(endDis);
    const double a = pathValue(s);
    const double b = pathValue(e);
    std::vector<MfgVectors> used;
    int startChain = -1;
    int endChain = -1;
    for (int i = s.edgeIndex; i <= e.edgeIndex; ++i) {
        MfgVectors piece;
        piece.setEdge(mfgVectors[i].getEdge());
        // Just the first and last used edge can be cut by a trim; the vectors of edges in between
        // are taken over without comparing values.
        const bool boundary = i == s.edgeIndex || i == e.edgeIndex;
        for (const MfgVector& v : mfgVectors[i].vectors) {
            if (!boundary) {
                piece.vectors.push_back(v);
                continue;
            }
            const double value = pathValue(i, v.param);
            if (value >= a && value <= b)
                piece.vectors.push_back(v);
        }
        if (i == s.edgeIndex)
            startChain = static_cast<int>(used.size());
        if (i == e.edgeIndex)
            endChain = static_cast<int>(used.size());
        used.push_back(std::move(piece));
    }
    if (startChain >= 0) {
        // A trim usually falls between stored vectors, so an interpolated one is put there, with
        // the boundary tilts already applied. If start and end lie on the same edge, both go into
        // the same list.
        if (const auto v = tryGetMfgVector(s))
            insertOrReplaceAtBoundary(used[startChain].vectors, *v);
    }
    if (endChain >= 0) {
        if (const auto v = tryGetMfgVector(e))
            insertOrReplaceAtBoundary(used[endChain].vectors, *v);
    }
    // Edges between the trims may have no vectors of their own; this runs last, when the boundary
    // pieces have been filled.
    fillEmptyUsedChains(used);
    return used;
}

std::vector<MfgVectors> EdgeMfgShape::getUsedMfgVectorsClosed() const
{
    const int n = static_cast<int>(mfgVectors.size());
    const PathPoint s = getStart();
    const int k = s.edgeIndex;
    const double a = pathValue(s);
    const std::optional<MfgVector> sv = tryGetMfgVector(s);
    const MfgVectors& startChain = mfgVectors[k];
    const bool reversed = startChain.isEdgeReversed();
    std::vector<MfgVectors> used;
    // A start inside an edge splits that edge in two, so the result has one chain more than the
    // path. With three edges and a start at 1.4, the order is the rest of edge 1, edge 2, edge 0,
    // and the first part of edge 1.
    if (a > k + 1e-9) {
        MfgVectors after;
        after.setEdge(startChain.getEdge());
        // The lists must stay in ascending parameter order. Behind the start, the start vector has
        // the lowest parameter on a forward edge and the highest on a reversed one, so it goes to
        // the front or the back; for the piece before the start it is the other way round.
        if (sv && !reversed)
            after.vectors.push_back(*sv);
        for (const MfgVector& v : startChain.vectors) {
            // The margin leaves out a stored vector lying at the start itself, because the start
            // vector with its boundary tilts takes its place.
            if (pathValue(k, v.param) > a + 1e-9)
                after.vectors.push_back(v);
        }
        if (sv && reversed)
            after.vectors.push_back(*sv);
        used.push_back(std::move(after));
        for (int j = 1; j < n; ++j)
            used.push_back(mfgVectors[(k + j) % n]);
        MfgVectors before;
        before.setEdge(startChain.getEdge());
        if (sv && reversed)
            before.vectors.push_back(*sv);
        for (const MfgVector& v : startChain.vectors) {
            if (pathValue(k, v.param) < a - 1e-9)
                before.vectors.push_back(v);
        }
        if (sv && !reversed)
            before.vectors.push_back(*sv);
        used.push_back(std::move(before));
    } else {
        // With the start on a joint no edge is cut, and it is enough to rotate the list so that
        // the start edge comes first.
        for (int j = 0; j < n; ++j)
            used.push_back(mfgVectors[(k + j) % n]);
        const auto applyStartTilts = [&](MfgVectors& chain, int index) {
            if (chain.vectors.empty() || index == -1)
                return;
            chain.vectors[index].setTilt(startTilts.tilt);
            chain.vectors[index].setTwist(startTilts.twist);
        };
        // The start place has two vectors here, one opening the first chain and one closing the
        // last. Both get the start tilts, so the loop begins and ends alike.
        applyStartTilts(used.front(), getEdgeStartEVIndex(used.front()));
        applyStartTilts(used.back(), getEdgeEndEVIndex(used.back()));
    }
    fillEmptyUsedChains(used);
    return used;
}

void EdgeMfgShape::fillEmptyUsedChains(std::vector<MfgVectors>& chains) const
{
    for (MfgVectors& chain : chains) {
        if (!chain.vectors.empty())
            continue;
        // The position in the used list is not the index in the path, because that list may be cut
        // or rotated, so the chain is found again by its edge.
        const auto k = getMfgVectorsIndex(chain.getEdge());
        if (!k)
            continue;
        const auto first = tryGetMfgVector(travelStartPoint(*k));
        const auto last = tryGetMfgVector(travelEndPoint(*k));
        if (first)
            chain.vectors.push_back(*first);
        // When both ends share a parameter a single vector is enough.
        if (last && !(first && std::abs(first->param - last->param) <= 1e-6))
            chain.vectors.push_back(*last);
    }
}

// --- drawing points ---

namespace {

// Parameters of the edge's 3-D polygon; none when the edge was not meshed.
// Edges come from the station's edge files, so a polygon without parameters
// is damaged input and refused with std::runtime_error.
std::vector<double> polygonParams(const TopoDS_Edge& edge)
{
    return occ([&] {
        std::vector<double> params;
        TopLoc_Location location;
        const Handle(Poly_Polygon3D) polygon = BRep_Tool::Polygon3D(edge, location);
        // An edge that was not meshed adds no points of its own, but the points at its stored
        // vectors are still drawn.
        if (polygon.IsNull())
            return params;
        // This exception is not an OpenCASCADE failure, so it passes through occ() unchanged.
        if (!polygon->HasParameters())
            throw std::runtime_error("edge polygon without parameters: the edge cannot be drawn");
        const TColStd_Array1OfReal& values = polygon->Parameters();
        for (int i = values.Lower(); i <= values.Upper(); ++i)
            params.push_back(values(i));
        return params;
    });
}

} // namespace

std::vector<PathPoint> EdgeMfgShape::getPathPointsForRender() const
{
    if (closed)
        return getPathPointsForRenderClosed();
    return getPathPointsForRender(pointFromStart(startDis), pointFromEnd(endDis));
}

std::vector<PathPoint> EdgeMfgShape::getPathPointsForRender(PathPoint from, PathPoint to) const
{
    double a = wrappedValue(from);
    double b = wrappedValue(to);
    // Unlike getEVsInRange, the result runs in the direction of travel whichever way the limits
    // are given.
    if (b < a) {
        std::swap(from, to);
        std::swap(a, b);
    }
    if (!closed) {
        // Points computed by the caller may differ from ours in the last bits.
        if (!(a >= pathValue(pointFromStart(startDis)) - 1e-9))
            throw std::out_of_range("startPathValue >= pathValue(pointFromStart(startDis))");
        if (!(b <= pathValue(pointFromEnd(endDis)) + 1e-9))
            throw std::out_of_range("endPathValue <= pathValue(pointFromEnd(endDis))");
    }
    struct Item
    {
        PathPoint point;
        double value;
    };
    // The limits go in with their own values, and consider() accepts strictly inner points, so a
    // polygon point that coincides with a limit is not added twice.
    std::vector<Item> items{{from, a}, {to, b}};
    const auto consider = [&](int i, double u) {
        const double value = wrappedValue(PathPoint{i, u});
        if (a < value && value < b)
            items.push_back({{i, u}, value});
    };
    for (int i = 0; i < static_cast<int>(mfgVectors.size()); ++i) {
        for (const double u : polygonParams(mfgVectors[i].getEdge()))
            consider(i, u);
        // Vectors get a point as well, so that the places where the tool direction is defined are
        // drawn even between two polygon points.
        for (const MfgVector& v : mfgVectors[i].vectors)
            consider(i, v.param);
    }
    std::sort(items.begin(), items.end(), [](const Item& l, const Item& r) { return l.value < r.value; });
    std::vector<PathPoint> result;
    result.reserve(items.size());
    for (const Item& item : items)
        result.push_back(item.point);
    return result;
}

std::vector<PathPoint> EdgeMfgShape::getPathPointsForRenderClosed() const
{
    const int n = static_cast<int>(mfgVectors.size());
    const PathPoint s = getStart();
    const double startValue = pathValue(s);
    const auto w = [&](const PathPoint& p) {
        const double r = pathValue(p) - startValue;
        return r < 0 ? r + n : r;
    };
    struct Item
    {
        PathPoint point;
        double value;
    };
    std::vector<Item> items;
    const auto consider = [&](int i, double u) {
        const double value = w(PathPoint{i, u});
        // Copies of the start point have a value near 0 or near n. They are dropped because the
        // start and the end are added by hand below.
        if (value > 1e-9 && value < n - 1e-9)
            items.push_back({{i, u}, value});
    };
    for (int i = 0; i < n; ++i) {
        for (const double u : polygonParams(mfgVectors[i].getEdge()))
            consider(i, u);
        for (const MfgVector& v : mfgVectors[i].vectors)
            consider(i, v.param);
    }
    std::sort(items.begin(), items.end(), [](const Item& l, const Item& r) { return l.value < r.value; });
    std::vector<PathPoint> result{s};
    for (const Item& item : items)
        result.push_back(item.point);
    // getEnd gives the same place as the first point, perhaps named on the edge before, so the
    // drawn line returns to where it began.
    result.push_back(getEnd());
    return result;
}

// --- editing ---

void EdgeMfgShape::addMfgVectors(const MfgVectors& chain)
{
    if (closed)
        throw std::runtime_error("cannot add edge to a closed path");
    if (mfgVectors.empty()) {
        mfgVectors.push_back(chain);
    } else {
        const bool adjacent = occ([&] {
            // The true argument makes the toolkit take the edge's orientation into account, so
            // these are the vertices at the end and start of travel.
            const TopoDS_Vertex last = TopExp::LastVertex(mfgVectors.back().getEdge(), true);
            const TopoDS_Vertex first = TopExp::FirstVertex(chain.getEdge(), true);
            if (last.IsNull() || first.IsNull())
                return false;
            return BRep_Tool::Pnt(last).Distance(BRep_Tool::Pnt(first)) <= 1e-6;
        });
        if (!adjacent)
            throw std::runtime_error("edge is not adjacent to last edge");
        mfgVectors.push_back(chain);
        // The joint can be averaged once the new chain is in the list, since the method works on
        // indices.
        makeMfgVectorsContinuousBetween(static_cast<int>(mfgVectors.size()) - 2,
                                        static_cast<int>(mfgVectors.size()) - 1);
        // This closes the path as soon as an added edge leads back to the beginning. When the ends
        // do not meet, setClosed refuses and the path stays open, so its result needs no check.
        setClosed(true);
    }
    invalidateMfgVectorCache();
    invalidateUsedMfgVectorsCache();
}

void EdgeMfgShape::addVector(const PathPoint& point)
{
    const MfgVectors& chain = mfgVectors.at(point.edgeIndex);
    MfgVector v;
    if (!chain.vectors.empty()) {
        v = chain.getVectorAtParam(point.param);
        // Outside the stored vectors the chain hands back an end vector as it is.
        v.param = point.param;
    } else {
        // The raw lookup keeps the boundary tilts out of the stored vector; otherwise they would
        // remain in it after the trim has moved on.
        const auto raw = tryGetRawMfgVector(point);
        if (!raw)
            throw std::runtime_error("Cannot add a vector without a path direction");
        v = *raw;
    }
    insertVectorRaw(point, v);
}

void EdgeMfgShape::insertVectorRaw(const PathPoint& point, const MfgVector& vector)
{
    MfgVectors& chain = mfgVectors.at(point.edgeIndex);
    // A NaN cannot be ordered and would spoil the search below and later ones.
    if (!std::isfinite(point.param))
        throw std::out_of_range("MfgVector insertion index out of range");
    // The insertion keeps the list in ascending order, on which the binary searches and the front
    // or back scans depend. Just the point's parameter decides the position, so vector.param must
    // be equal to it.
    const auto at = std::lower_bound(chain.vectors.begin(), chain.vectors.end(), point.param,
                                     [](const MfgVector& v, double u) { return v.param < u; });
    chain.vectors.insert(at, vector);
    invalidateMfgVectorCache();
    invalidateUsedMfgVectorsCache();
}

// Works on distances along the path and in two passes: all points are checked first, and vectors
// are removed afterwards. If one point has no stored vector within the tolerance, the result is
// false and nothing has changed.
bool EdgeMfgShape::removeVectors(const std::vector<PathPoint>& points, double tolerance)
{
    if (points.empty() || !std::isfinite(tolerance) || tolerance < 0)
        return false;
    const double total = totalLength();
    if (!(total > 1e-12))
        return false;
    const int n = static_cast<int>(mfgVectors.size());
    const auto norm = [&](double d) { return closed ? wrapInto(d, total) : d; };
    const auto between = [&](double d1, double d2) {
        const double d = std::abs(norm(d1) - norm(d2));
        // Takes the shorter way round on a closed path, so vectors on both sides of the seam count
        // as one place.
        return closed ? std::min(d, total - d) : d;
    };

    // Distances of the stored vectors, chain by chain.
    std::vector<std::vector<double>> distances(n);
    for (int i = 0; i < n; ++i) {
        for (const MfgVector& v : mfgVectors[i].vectors)
            distances[i].push_back(distanceFromStart({i, v.param}));
    }

    std::vector<double> targets;
    for (const PathPoint& p : points) {
        if (p.edgeIndex < 0 || p.edgeIndex >= n || !std::isfinite(p.param))
            return false;
        const double d = distanceFromStart(p);
        bool found = false;
        for (int i = 0; i < n && !found; ++i) {
            for (const double dv : distances[i]) {
                if (between(dv, d) <= tolerance) {
                    found = true;
                    break;
                }
            }
        }
        if (!found)
            return false;
        // Points within the tolerance of an earlier target are covered by it already.
        if (std::none_of(targets.begin(), targets.end(), [&](double t) { return between(t, d) <= tolerance; }))
            targets.push_back(d);
    }

    bool removed = false;
    for (int i = 0; i < n; ++i) {
        std::vector<MfgVector> kept;
        for (std::size_t k = 0; k < mfgVectors[i].vectors.size(); ++k) {
            const double dv = distances[i][k];
            // All vectors near a target go, on whichever edge they lie. Removing a vector at a
            // joint therefore removes its partner on the neighbouring edge as well, and no half of
            // a joint is left behind.
            if (std::none_of(targets.begin(), targets.end(), [&](double t) { return between(t, dv) <= tolerance; }))
                kept.push_back(mfgVectors[i].vectors[k]);
        }
        if (kept.size() < mfgVectors[i].vectors.size()) {
            mfgVectors[i].vectors = std::move(kept);
            removed = true;
        }
    }
    if (removed) {
        invalidateMfgVectorCache();
        invalidateUsedMfgVectorsCache();
    }
    return removed;
}

// The references are turned into points before anything is removed, since each removal would shift
// the indices behind it.
bool EdgeMfgShape::removeVectors(const std::vector<EVRef>& refs, double tolerance)
{
    std::vector<PathPoint> points;
    points.reserve(refs.size());
    const int n = static_cast<int>(mfgVectors.size());
    for (const EVRef& ref : refs) {
        if (ref.edgeIndex < 0 || ref.evIndex < 0 || ref.edgeIndex >= n ||
            ref.evIndex >= static_cast<int>(mfgVectors[ref.edgeIndex].vectors.size()))
            return false;
        points.push_back({ref.edgeIndex, mfgVectors[ref.edgeIndex].vectors[ref.evIndex].param});
    }
    return removeVectors(points, tolerance);
}

bool EdgeMfgShape::removeVector(const PathPoint& point, double tolerance)
{
    return removeVectors(std::vector<PathPoint>{point}, tolerance);
}

bool EdgeMfgShape::removeVector(const EVRef& ref, double tolerance)
{
    return removeVectors(std::vector<EVRef>{ref}, tolerance);
}

bool EdgeMfgShape::removeVectorsInRange(const PathPoint& from, const PathPoint& to)
{
    const std::vector<EVRef> refs = getEVsInRange(from, to);
    if (refs.empty())
        return false;
    return removeVectors(refs, 1e-6);
}

// --- joint rules ---

void EdgeMfgShape::makeMfgVectorsCoutinuousWithPrev(int edgeIndex)
{
    // The index must be at least 1. The seam between the last and the first chain is handled by
    // makeMfgVectorsContinuousAtSeam.
    makeMfgVectorsContinuousBetween(edgeIndex - 1, edgeIndex);
    // Callers outside may already hold used vectors with the old directions.
    invalidateUsedMfgVectorsCache();
}

void EdgeMfgShape::makeMfgVectorsContinuousBetween(int prevIndex, int nextIndex)
{
    MfgVectors& prev = mfgVectors.at(prevIndex);
    MfgVectors& next = mfgVectors.at(nextIndex);
    // A joint is adjusted when both edges have a vector exactly there; otherwise the directions
    // stay as they are. The used vectors are not marked stale in this method, so callers must do
    // that.
    if (prev.vectors.empty() || next.vectors.empty())
        return;
    const int e = getEdgeEndEVIndex(prev);
    const int s = getEdgeStartEVIndex(next);
    if (e < 0 || s < 0)
        return;
    // Both vectors turn to the direction halfway between them: if they differ by 10 degrees, each
    // turns by 5. The angles stored on the two edges may still differ, since each is relative to
    // its own edge.
    const Dir m = prev.vectors[e].getDir(prev.getEdge()).slerp(next.vectors[s].getDir(next.getEdge()), 0.5);
    prev.vectors[e].setRealDir(prev.getEdge(), m);
    next.vectors[s].setRealDir(next.getEdge(), m);
}

void EdgeMfgShape::makeMfgVectorsContinuousAtSeam()
{
    if (!closed || mfgVectors.empty())
        return;
    const int n = static_cast<int>(mfgVectors.size());
    const int s = getEdgeStartEVIndex(mfgVectors.front());
    const int e = getEdgeEndEVIndex(mfgVectors.back());
    // On a loop of one edge the same vector can be both start and end, and then there is nothing
    // to average.
    if (s < 0 || e < 0 || (n == 1 && s == e))
        return;
    makeMfgVectorsContinuousBetween(n - 1, 0);
}

// Gives the new direction of a vector at a joint to its partner on the other side, so the tool
// does not jump there. For a vector inside an edge nothing happens.
void EdgeMfgShape::propagateBoundaryEVDir(const EVRef& ref, const Dir& dir)
{
    const int n = static_cast<int>(mfgVectors.size());
    const int c = ref.edgeIndex;
    (void)mfgVectors.at(c);
    EVRef partner{-1, -1};
    if (isEdgeStartEV(ref)) {
        if (closed && n == 1) {
            partner = {c, getEdgeEndEVIndex(mfgVectors[c])};
        } else {
            int p = c - 1;
            if (p < 0) {
                // The outer ends of an open path have no neighbour to pass the direction to.
                if (!closed)
                    return;
                p = n - 1;
            }
            partner = {p, getEdgeEndEVIndex(mfgVectors[p])};
        }
    } else if (isEdgeEndEV(ref)) {
        if (closed && n == 1) {
            partner = {c, getEdgeStartEVIndex(mfgVectors[c])};
        } else {
            int p = c + 1;
            if (p >= n) {
                if (!closed)
                    return;
                p = 0;
            }
            partner = {p, getEdgeStartEVIndex(mfgVectors[p])};
        }
    } else {
        return;
    }
    if (partner.evIndex < 0 || partner == ref)
        return;
    vectorAt(partner).setRealDir(mfgVectors[partner.edgeIndex].getEdge(), dir);
}

// Each vector spans a plane with its edge's tangent, and the cross product of the two normals is
// the line where those planes meet, a direction that lies in both. With tangents x and y and both
// tools along z, the normals are -y and x, and their cross product is z again.
void EdgeMfgShape::mergeEdgeStartEndEVs(EVRef lhs, EVRef rhs)
{
    const TopoDS_Edge& lhsEdge = mfgVectors.at(lhs.edgeIndex).getEdge();
    const TopoDS_Edge& rhsEdge = mfgVectors.at(rhs.edgeIndex).getEdge();
    MfgVector& l = vectorAt(lhs);
    MfgVector& r = vectorAt(rhs);
    Vec f = bandNormal(l, lhsEdge).cross(bandNormal(r, rhsEdge));
    // Planes that are parallel, as on a straight joint with equal directions, meet in no single
    // line, so both vectors keep their direction.
    if (f.length() < 1e-7)
        return;
    // The line can be followed in two directions; the one on the side of the first vector's tool
    // direction is taken, so the tool does not flip over.
    if (f.dot(l.getDir(lhsEdge)) < 0)
        f = -f;
    const Dir direction(f);
    l.setRealDir(lhsEdge, direction);
    r.setRealDir(rhsEdge, direction);
}

// The list must already be cut to the used range. For parameters 2, 5 and 9, a vector at 9
// replaces the last, one at 1 goes to the front and one at 11 to the back, while one at 6 throws.
void EdgeMfgShape::insertOrReplaceAtBoundary(std::vector<MfgVector>& vectors, const MfgVector& vector)
{
    if (vectors.empty()) {
        vectors.push_back(vector);
    } else if (std::abs(vectors.front().param - vector.param) < 1e-6) {
        vectors.front() = vector;
    } else if (std::abs(vectors.back().param - vector.param) < 1e-6) {
        vectors.back() = vector;
    } else if (vector.param < vectors.front().param) {
        vectors.insert(vectors.begin(), vector);
    } else if (vector.param > vectors.back().param) {
        vectors.push_back(vector);
    } else {
        throw std::runtime_error("insertOrReplaceAtBoundary: unexpected middle insertion");
    }
}

// --- boundary tilts ---

void EdgeMfgShape::setStartTilts(double tilt, double twist)
{
    startTilts = {tilt, twist};
}

void EdgeMfgShape::setEndTilts(double tilt, double twist)
{
    endTilts = {tilt, twist};
}

void EdgeMfgShape::tiltStart(double angle)
{
    startTilts.tilt += angle;
}

void EdgeMfgShape::twistStart(double angle)
{
    startTilts.twist += angle;
}

void EdgeMfgShape::tiltEnd(double angle)
{
    endTilts.tilt += angle;
}

void EdgeMfgShape::twistEnd(double angle)
{
    endTilts.twist += angle;
}

void EdgeMfgShape::resetStartTilts()
{
    // Reads the raw vector, so tilts applied to the start by hand are dropped and the angles found
    // on the path there are used.
    const auto v = tryGetRawMfgVector(pointFromStart(startDis));
    startTilts = v ? BoundaryTilts{v->tiltAngle, v->twistAngle} : BoundaryTilts{};
}

void EdgeMfgShape::resetEndTilts()
{
    const auto v = tryGetRawMfgVector(pointFromEnd(endDis));
    endTilts = v ? BoundaryTilts{v->tiltAngle, v->twistAngle} : BoundaryTilts{};
}

// --- tilt, twist, interpolation ---

void EdgeMfgShape::tiltWhole(double angle)
{
    const int n = static_cast<int>(mfgVectors.size());
    if (n == 0)
        return;
    invalidateUsedMfgVectorsCache();
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < static_cast<int>(mfgVectors[i].vectors.size()); ++k) {
            if (n > 1) {
                const EVRef ref{i, k};
                // The two vectors of a joint share a direction, but the same tilt on two different
                // edges would turn them apart, so both are left out. On an open path the first
                // edge's start and the last edge's end have no partner and are tilted.
                if (isEdgeStartEV(ref) && (closed || i > 0))
                    continue;
                if (isEdgeEndEV(ref) && (closed || i + 1 < n))
                    continue;
            }
            mfgVectors[i].vectors[k].tilt(angle);
        }
    }
    // Boundary tilts are stored apart from the vectors and replace their angles at the trims, so
    // they must be moved along or the ends would stay as they were.
    tiltStart(angle);
    if (!closed)
        tiltEnd(angle);
}

void EdgeMfgShape::twistWhole(double angle)
{
    const int n = static_cast<int>(mfgVectors.size());
    if (n == 0)
        return;
    invalidateUsedMfgVectorsCache();
    for (MfgVectors& chain : mfgVectors) {
        // Twisting includes the vectors at joints, unlike tiltWhole; they may differ afterwards,
        // and the merge below brings them together again.
        for (MfgVector& v : chain.vectors)
            v.twist(angle);
    }
    const auto mergeJoint = [&](int prev, int next) {
        const int e = getEdgeEndEVIndex(mfgVectors[prev]);
        const int s = getEdgeStartEVIndex(mfgVectors[next]);
        // Skips joints without a vector on both sides, and a loop of one edge whose start and end
        // are the same vector.
        if (e < 0 || s < 0 || (prev == next && e == s))
            return;
        mergeEdgeStartEndEVs({prev, e}, {next, s});
    };
    for (int i = 1; i < n; ++i)
        mergeJoint(i - 1, i);
    if (closed && !mfgVectors.front().vectors.empty() && !mfgVectors.back().vectors.empty())
        mergeJoint(n - 1, 0);
    twistStart(angle);
    if (!closed)
        twistEnd(angle);
}

void EdgeMfgShape::tiltEV(EVRef ref, double angle)
{
    invalidateUsedMfgVectorsCache();
    // The markers stand for the trimmed ends, so the boundary tilts change and no stored vector is
    // touched.
    if (ref.evIndex == START_EV_INDEX) {
        tiltStart(angle);
        return;
    }
    if (ref.evIndex == END_EV_INDEX) {
        tiltEnd(angle);
        return;
    }
    MfgVector& v = vectorAt(ref);
    v.tilt(angle);
    // The direction is read after the tilt, so the partner on the neighbouring edge receives the
    // new one.
    propagateBoundaryEVDir(ref, v.getDir(mfgVectors[ref.edgeIndex].getEdge()));
}

void EdgeMfgShape::twistEV(EVRef ref, double angle)
{
    invalidateUsedMfgVectorsCache();
    if (ref.evIndex == START_EV_INDEX) {
        twistStart(angle);
        return;
    }
    if (ref.evIndex == END_EV_INDEX) {
        twistEnd(angle);
        return;
    }
    MfgVector& v = vectorAt(ref);
    v.twist(angle);
    propagateBoundaryEVDir(ref, v.getDir(mfgVectors[ref.edgeIndex].getEdge()));
}

void EdgeMfgShape::tiltEVInRange(const PathPoint& from, const PathPoint& to, double angle)
{
    invalidateUsedMfgVectorsCache();
    for (const EVRef& ref : getEVsInRange(from, to)) {
        // Vectors at the ends of edges are left out, the outer ends of an open path included, so
        // directions shared at joints are not pulled apart.
        if (!isEdgeBoundaryEV(ref))
            vectorAt(ref).tilt(angle);
    }
}

void EdgeMfgShape::twistEVInRange(const PathPoint& from, const PathPoint& to, double angle)
{
    invalidateUsedMfgVectorsCache();
    std::vector<EVRef> evs = getEVsInRange(from, to);
    if (evs.empty())
        return;
    // Undo exactly the reversal of getEVsInRange (same wrapped measure), so the
    // two vectors of a joint always arrive end vector first.
    if (wrappedValue(to) < wrappedValue(from))
        std::reverse(evs.begin(), evs.end());

    // Vectors inside an edge can be twisted at once. Those at edge ends are collected first,
    // because the two of a joint must be handled together.
    std::vector<EVRef> boundaryEVs;
    for (const EVRef& ref : evs) {
        if (isEdgeBoundaryEV(ref))
            boundaryEVs.push_back(ref);
        else
            vectorAt(ref).twist(angle);
    }
    std::optional<EVRef> lastEnd;
    for (const EVRef& ref : boundaryEVs) {
        if (isEdgeStartEV(ref)) {
            if (lastEnd) {
                // Both are twisted before the merge, which finds the direction lying in both
                // planes. Calling twistEV on each would instead overwrite the partner's direction
                // every time.
                vectorAt(ref).twist(angle);
                vectorAt(*lastEnd).twist(angle);
                mergeEdgeStartEndEVs(*lastEnd, ref);
                lastEnd.reset();
            } else {
                // A start vector without a waiting end vector is twisted alone, and twistEV passes
                // its direction on to a partner, if there is one.
                twistEV(ref, angle);
            }
        } else {
            // An end vector not followed by its partner's start vector (the next
            // chain has none at its travel start) is still twisted, alone.
            if (lastEnd)
                twistEV(*lastEnd, angle);
            lastEnd = ref;
        }
    }
    if (lastEnd)
        twistEV(*lastEnd, angle);
}

void EdgeMfgShape::resetTilts()
{
    invalidateUsedMfgVectorsCache();
    for (MfgVectors& chain : mfgVectors) {
        for (MfgVector& v : chain.vectors)
            v.resetTilts();
    }
    // Resetting works on each vector alone and can separate the two at a joint, so the joints are
    // averaged again. The boundary tilts come last, because they are read from the finished
    // vectors.
    for (int i = 1; i < static_cast<int>(mfgVectors.size()); ++i)
        makeMfgVectorsContinuousBetween(i - 1, i);
    if (closed)
        makeMfgVectorsContinuousAtSeam();
    resetStartTilts();
    resetEndTilts();
}

// Turns the vectors inside the range so that their directions run evenly from the vector before
// them to the one after. The result is false when there is nothing to turn.
bool EdgeMfgShape::interpolateEVsInRange(const PathPoint& from, const PathPoint& to)
{
    std::vector<EVRef> evs = getEVsInRange(from, to);
    if (evs.empty())
        return false;
    const auto lw = [&](const EVRef& ref) { return lengthWrappedValue(ref); };
    if (lw(evs.back()) < lw(evs.front()))
        std::reverse(evs.begin(), evs.end());
    double startValue = lengthWrappedValue(from);
    double endValue = lengthWrappedValue(to);
    if (endValue < startValue)
        std::swap(startValue, endValue);

    struct Item
    {
        EVRef ref;
        double value;
    };
    std::vector<Item> toFill;
    for (const EVRef& ref : evs) {
        const double value = lw(ref);
        // Vectors lying on the limits are not changed; they serve as the fixed directions to blend
        // between.
        if (std::abs(value - startValue) > 1e-9 && std::abs(value - endValue) > 1e-9)
            toFill.push_back({ref, value});
    }
    if (toFill.empty())
        return false;
    invalidateUsedMfgVectorsCache();
    const double first = toFill.front().value;
    const double last = toFill.back().value;

    struct AllItem
    {
        EVRef ref;
        double value;
        bool atEnd;
    };
    std::vector<AllItem> all;
    const int n = static_cast<int>(mfgVectors.size());
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < static_cast<int>(mfgVectors[i].vectors.size()); ++k)
            all.push_back({{i, k}, lw({i, k}), isEdgeEndEV({i, k})});
    }
    std::stable_sort(all.begin(), all.end(), [](const AllItem& l, const AllItem& r) {
        if (std::abs(l.value - r.value) > 1e-12)
            return l.value < r.value;
        return l.atEnd && !r.atEnd;
    });

    std::optional<AllItem> prevAnchor;
    std::optional<AllItem> nextAnchor;
    for (const AllItem& item : all) {
        // The last match stays, so this is the nearest vector before the ones to be filled.
        if (item.value < first - 1e-9)
            prevAnchor = item;
    }
    for (const AllItem& item : all) {
        if (item.value > last + 1e-9) {
            nextAnchor = item;
            break;
        }
    }
    // On a closed path a missing neighbour is looked for on the other side of the start: the
    // path's last vector serves as the one before, its first as the one after.
    if (closed && !all.empty()) {
        if (!prevAnchor && all.back().value > last + 1e-9)
            prevAnchor = all.back();
        if (!nextAnchor && all.front().value < first - 1e-9)
            nextAnchor = all.front();
    }

    // Without a neighbour the outermost filled vector is its own anchor and keeps its direction.
    // Both directions are copied before the loop, which may overwrite the vectors they come from.
    const Dir startDir = toolDir(prevAnchor ? prevAnchor->ref : toFill.front().ref);
    const Dir endDir = toolDir(nextAnchor ? nextAnchor->ref : toFill.back().ref);
    double a = prevAnchor ? prevAnchor->value : first;
    double b = nextAnchor ? nextAnchor->value : last;
    if (closed) {
        // An anchor from across the start is moved by one turn to keep the order. With four edges,
        // filled values from 0.2 to 0.8 and anchors at 3.5 and 1.0, a becomes -0.5, and the vector
        // at 0.2 gets t = 0.7 / 1.5, about 0.47.
        if (a > first)
            a -= n;
        if (last > b)
            b += n;
    }
    for (const Item& item : toFill) {
        const double t = b - a > 1e-9 ? std::clamp((item.value - a) / (b - a), 0.0, 1.0) : 0.0;
        // The two vectors of a joint have the same value and so get the same direction, which
        // means no joint has to be averaged afterwards.
        vectorAt(item.ref).setRealDir(mfgVectors[item.ref.edgeIndex].getEdge(), startDir.slerp(endDir, t));
    }
    return true;
}

} // namespace vtl::task
