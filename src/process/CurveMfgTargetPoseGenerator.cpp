/*
 * Turns manufacturing shapes into target poses in stages that project runs in order. Edges are
 * sampled linearly, circularly or at constant spacing and polylines point by point, giving
 * positions with a tangent and a vector; anchored shapes are then moved to world coordinates. All
 * sampled paths are oriented together, and entry, exit, approach and retract moves are put around
 * them last. The edge samplers share pendingOffset, the distance still to travel before the next
 * target is due, so edges must be handled in travel order.
 */
#include "process/CurveMfgTargetPoseGenerator.h"
#include "process/ArcLengthTable.h"

#include "geometry/BiArcApprox.h"
#include "geometry/GeometryUtils.h"
#include "geometry/MfgVectors.h"
#include "physics/World.h"
#include "task/EdgeMfgShape.h"
#include "task/MfgShape.h"

#include "rob/Orient.h"
#include "rob/Rotation.h"

#include <BRepAdaptor_Curve.hxx>
#include <Extrema_ExtCC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

namespace vtl::process {

// One edge as the samplers see it. The parameters first and last are in travel order, so on a
// reversed edge first is the larger one. The length is that of the whole edge, not of the stretch
// from first to last, and stays 0 for Linear sampling. With isLast set, genConstant may close the
// stretch with a target at last.
struct CurveMfgTargetPoseGenerator::CurveData
{
    BRepAdaptor_Curve curve;
    double first = 0.0;
    double last = 0.0;
    double length = 0.0;
    bool reversed = false;
    bool isLast = false;
    // Built for "Constant" sampling, which measures along the edge per target.
    std::shared_ptr<const ArcLengthTable> arc;
};

namespace {

constexpr double degToRad = std::numbers::pi / 180.0;

Pos toPos(const gp_Pnt& p)
{
    return Pos(p.X(), p.Y(), p.Z());
}

Vec3 toVec(const gp_Vec& v)
{
    return Vec3(v.X(), v.Y(), v.Z());
}

Dir negated(const Dir& d)
{
    return Dir(-static_cast<const Vec3&>(d));
}

// On a reversed edge the parameters come in descending order; sorting them keeps the length from
// depending on the direction of travel.
double curveArcLength(const Adaptor3d_Curve& curve, double u0, double u1)
{
    return GCPnts_AbscissaPoint::Length(curve, std::min(u0, u1), std::max(u0, u1));
}

// From the edge's table when it has one.
double curveArcLength(const Adaptor3d_Curve& curve, const ArcLengthTable* arc, double u0, double u1)
{
    if (!arc)
        return curveArcLength(curve, u0, u1);
    return std::abs(arc->lengthAt(curve, u1) - arc->lengthAt(curve, u0));
}

// A reversed edge is travelled from its last parameter down: with a range of 0 to 5 the travel
// starts at 5 and ends at 0.
double travelStart(const BRepAdaptor_Curve& c, bool reversed)
{
    return reversed ? c.LastParameter() : c.FirstParameter();
}

double travelEnd(const BRepAdaptor_Curve& c, bool reversed)
{
    return reversed ? c.FirstParameter() : c.LastParameter();
}

// The parameter `distance` further along the travel from u (backwards for a
// negative distance).
double alongTravel(const Adaptor3d_Curve& c, const ArcLengthTable* arc, bool reversed, double u, double distance)
{
    // Returning u untouched keeps an exact start or end parameter free of the rounding that a trip
    // through arc length would add.
    if (distance == 0.0)
        return u;
    // Arc length grows with the parameter, so travel on a reversed edge lowers it: from length 8,
    // going 3 further leads to length 5.
    if (reversed)
        distance = -distance;
    if (!arc)
        return vtl::geometry::GetParameterByOffset(c, distance, u);
    return arc->parameterAt(c, arc->lengthAt(c, u) + distance, u);
}

TargetData linearTarget(const Pos& p, const Dir& tangent, const Dir& vector)
{
    TargetData t;
    t.position = p;
    t.tangent = tangent;
    t.mfgVector = vector;
    return t;
}

Axis axisOf(unsigned value)
{
    return static_cast<Axis>(value);
}

// The samples of a shape fixed to an anchor, moved to world coordinates.
void moveToWorld(TargetData* targets, std::size_t count, const Pose& w)
{
    for (std::size_t k = 0; k < count; ++k) {
        TargetData& t = targets[k];
        t.position = w * t.position;
        t.tangent = w * t.tangent;
        t.mfgVector = w * t.mfgVector;
        // Only circular moves (type 2) carry via data, so the other types have nothing more to
        // move.
        if (t.moveType == 2) {
            t.viaPosition = w * t.viaPosition;
            t.viaTangent = w * t.viaTangent;
            t.viaMfgVector = w * t.viaMfgVector;
        }
    }
}

Pose anchorPose(const vtl::task::MfgShape& shape)
{
    // The shape's pose is relative to its anchor, hence the anchor's world pose comes first in the
    // product. The caller asks for this only when the anchor id is not 0.
    return vtl::physics::GetWorldPose(shape.getAnchorId()) * shape.getPose();
}

void requirePositive(double value, const char* what)
{
    // The finiteness test is needed besides the comparison, because NaN <= 0.0 is false and would
    // let NaN through.
    if (!std::isfinite(value) || value <= 0.0)
        throw std::invalid_argument(std::string(what) + " must be a positive number");
}

} // namespace

// Tests the angle between unit directions, so the result does not depend on the scale of the
// points. The squared cross product is the squared sine: a limit of 1e-4 means a sine of 0.01, or
// about 0.57 degrees.
bool ArePointsCollinear(const Pos& a, const Pos& b, const Pos& c)
{
    const Vec3 u = (b - a).normalized();
    const Vec3 v = (c - a).normalized();
    if (u.cross(v).squaredLength() < 1e-4)
        return true;
    // The second direction catches a c that nearly returns to a. With a at the origin, b = (10, 0,
    // 0) and c = (0.01, 0.05, 0), the direction from a to c is far off the line, but the one from
    // b to c has a sine of about 0.005 and counts as collinear.
    const Vec3 w = (c - b).normalized();
    return u.cross(w).squaredLength() < 1e-4;
}

CurveMfgTargetPoseGenerator::CurveMfgTargetPoseGenerator(const PathGenParams& pathGen_,
                                                         const EntryAndExitParams& entryExit_,
                                                         const ApproachRetractParams& approachRetract_)
    : pathGen(pathGen_)
    , entryExit(entryExit_)
    , approachRetract(approachRetract_)
{
    // Values that size the sampling loops: refused before any sampling starts.
    if (pathGen.approximationType == ApproximationType::Constant)
        requirePositive(pathGen.targetSpacing, "The target spacing");
    if (!std::isfinite(pathGen.minDistance) || !std::isfinite(pathGen.tolerance))
        throw std::invalid_argument("The minimum distance and the tolerance must be finite");
    // Linear and circular sampling refine until a move is short enough or close enough to the
    // curve, so at least one of the two limits has to be able to stop them.
    if (pathGen.approximationType != ApproximationType::Constant && pathGen.minDistance <= 0.0
        && pathGen.tolerance <= 0.0)
        throw std::invalid_argument("The minimum distance or the tolerance must be positive");
}

// ---------------------------------------------------------------- project

std::vector<std::vector<TargetPose>>
CurveMfgTargetPoseGenerator::project(const std::vector<std::shared_ptr<vtl::task::MfgShape>>& shapes, bool zigzag)
{
    try {
        // Every shape's samples are collected first; then all paths are
        // oriented together (spherical interpolation turns over all of them).
        std::vector<Targets> sampled;
        std::optional<Dir> lastTangent;
        Targets targets;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const auto& shape = shapes[i];
            // Spacing carries over between the edges of one shape, not from one shape to the next.
            pendingOffset = 0.0;
            targets.clear();
            if (!shape)
                continue;
            bool polyline = false;
            if (shape->getType() == vtl::task::MfgShapeType::Edge) {
                if (auto* edge = dynamic_cast<const vtl::task::EdgeMfgShape*>(shape.get()))
                    collectTargetDataFromEdgeMfg(*edge, targets);
            } else if (shape->getType() == vtl::task::MfgShapeType::Polyline) {
                if (auto* poly = dynamic_cast<const vtl::task::PolylineMfgShape*>(shape.get())) {
                    targets = collectTargetDataFromPolylineMfg(*poly);
                    polyline = true;
                }
            }
            if (polyline && targets.size() == 1) {
                // One point has no travel direction of its own.
                const auto* next = i + 1 < shapes.size() && shapes[i + 1]
                        && shapes[i + 1]->getType() == vtl::task::MfgShapeType::Polyline
                    ? dynamic_cast<const vtl::task::PolylineMfgShape*>(shapes[i + 1].get())
                    : nullptr;
                // The point looks towards the start of the following polyline: a point at (1, 0,
                // 0) before a polyline starting at (4, 0, 0) gets a tangent along +X. Where
                // neither this case nor the next one applies, it keeps the tangent (1, 0, 0) set
                // during collection.
                if (next && !next->getExtendedPoints().empty()) {
                    const auto& p = next->getExtendedPoints().front();
                    targets[0].tangent = Dir(Pos(p.x, p.y, p.z) - targets[0].position);
                } else if (i + 1 == shapes.size() && lastTangent) {
                    targets[0].tangent = *lastTangent;
                }
            }
            // Leaving out empty lists means that each sampled path has at least one target, which
            // generateAllTargetPoses and the back().back() below depend on.
            if (targets.empty())
                continue;
            if (shape->getAnchorId() != 0)
                moveToWorld(targets.data(), targets.size(), anchorPose(*shape));
            lastTangent = targets.back().tangent;
            sampled.push_back(std::move(targets));
            targets = Targets();
        }
        std::vector<std::vector<TargetPose>> result = generateAllTargetPoses(sampled, zigzag);
        // The mark must be set before exit and retract moves are appended, while the last pose is
        // still the last target of the path itself.
        if (!shapes.empty() && shapes.back() && shapes.back()->isWeldingPath() && !result.empty())
            result.back().back().actionAfter = 2;
        // Here i counts the sampled paths, not the input shapes: a skipped shape does not use up a
        // turn in the alternation of directions.
        for (std::size_t i = 0; i < result.size(); ++i) {
            const auto [forward, reversed] = directionOf(i, zigzag);
            // Entry and exit come first, because approach and retract stand off from whatever pose
            // is then at the front and back of the path.
            applyEntryExit(result[i], forward, reversed);
            applyApproachRetract(result[i], i == 0, i + 1 == result.size());
        }
        return result;
    } catch (const Standard_Failure& failure) {
        // Only OpenCASCADE failures are translated. Standard exceptions, such as those for an
        // empty polyline or too many pieces, pass through as they are.
        throw std::runtime_error(failure.GetMessageString() ? failure.GetMessageString() : "geometry failure");
    }
}

// ---------------------------------------------------------------- sampling

void CurveMfgTargetPoseGenerator::collectTargetDataFromEdgeMfg(const vtl::task::EdgeMfgShape& shape,
                                                               Targets& targets)
{
    targets.clear();
    const std::vector<vtl::geometry::MfgVectors> vectors = shape.getUsedMfgVectors();
    const std::size_t n = vectors.size();
    if (n == 0)
        return;
    // The shape may start and end inside its edges: s applies to the first edge and e to the last,
    // while the edges between are travelled from end to end.
    const double s = shape.getStart().param;
    const double e = shape.getEnd().param;

    auto curveData = [&](std::size_t i, double first, double last, bool isLast) {
        CurveData d{BRepAdaptor_Curve(vectors[i].getEdge()), first, last, 0.0, vectors[i].isEdgeReversed(), isLast,
                    nullptr};
        // Linear sampling never carries spacing over, so it needs no edge length.
        // Constant spacing measures with a table of the edge's own arc length:
        // the kernel's walk from the edge's start strays as the offset grows
        // (half a millimetre on an ellipse arc at a 0.29 spacing), which puts
        // targets off their spacing.
        if (pathGen.approximationType == ApproximationType::Constant) {
            d.arc = std::make_shared<const ArcLengthTable>(d.curve);
            d.length = d.arc->total();
        } else if (pathGen.approximationType != ApproximationType::Linear) {
            d.length = curveArcLength(d.curve, d.curve.FirstParameter(), d.curve.LastParameter());
        }
        return d;
    };

    // The overlap is shared between both ends of a closed loop: a closedLoopOverlap of 10 runs 5
    // before the start and 5 past it. If start and end lie 0.001 or more apart, the loop counts as
    // open and half stays 0.
    double half = 0.0;
    if (entryExit.enabled && entryExit.closedLoopOverlap > 1e-9) {
        const gp_Pnt a = BRepAdaptor_Curve(vectors.front().getEdge()).Value(s);
        const gp_Pnt b = BRepAdaptor_Curve(vectors.back().getEdge()).Value(e);
        if (a.Distance(b) < 0.001)
            half = entryExit.closedLoopOverlap / 2.0;
    }

    if (half > 0.0) {
        // Lead-in: the last stretch of the loop before its start.
        std::vector<std::pair<std::size_t, CurveData>> leadIn;
        double remainder = half;
        // Walks back from the end of the loop until the lead-in is long enough. With half at 5, a
        // last edge of 3 and an edge of 20 before it, the pieces are 3 and then 2; the second is
        // shorter than its edge, so the walk stops there.
        for (std::size_t k = n; k-- > 0 && remainder > 1e-9;) {
            CurveData d = curveData(k, 0.0, 0.0, true);
            const double end = k == n - 1 ? e : travelEnd(d.curve, d.reversed);
            const double room = curveArcLength(d.curve, d.arc.get(), end, travelStart(d.curve, d.reversed));
            const double piece = std::min(remainder, room);
            // The negative distance goes against the travel, so the piece runs from first to end
            // in travel order.
            d.first = alongTravel(d.curve, d.arc.get(), d.reversed, end, -piece);
            d.last = end;
            remainder -= piece;
            leadIn.emplace_back(k, d);
            if (piece < room - 1e-9)
                break;
        }
        // The pieces were gathered from the loop's end backwards, so they are appended in reverse
        // to come out in travel order.
        for (auto it = leadIn.rbegin(); it != leadIn.rend(); ++it)
            appendCurveData(it->second, vectors[it->first], targets);
        // Spacing left over from the lead-in would push the first target of the main pass away
        // from the shape's start.
        pendingOffset = 0.0;
    }

    for (std::size_t i = 0; i < n; ++i) {
        CurveData d = curveData(i, 0.0, 0.0, i == n - 1);
        // Only constant spacing leaves an offset above 0. An edge shorter than that offset gets no
        // target and just uses up its length: with 4 pending and an edge of 1.5, a distance of 2.5
        // goes on to the next edge.
        if (d.length < pendingOffset) {
            pendingOffset -= d.length;
            continue;
        }
        const double start = i == 0 ? s : travelStart(d.curve, d.reversed);
        // Constant spacing continues across the joint by starting this edge pendingOffset further
        // along its travel.
        d.first = alongTravel(d.curve, d.arc.get(), d.reversed, start, pendingOffset);
        d.last = i == n - 1 ? e : travelEnd(d.curve, d.reversed);
        appendCurveData(d, vectors[i], targets);
    }

    if (half > 0.0) {
        // Lead-out: the first stretch of the loop again, past its start.
        pendingOffset = 0.0;
        double remainder = half;
        for (std::size_t k = 0; k < n && remainder > 1e-9; ++k) {
            CurveData d = curveData(k, 0.0, 0.0, true);
            const double start = k == 0 ? s : travelStart(d.curve, d.reversed);
            const double room = curveArcLength(d.curve, d.arc.get(), start, travelEnd(d.curve, d.reversed));
            // An edge shorter than what remains is taken whole and the loop goes on to the next;
            // otherwise the piece ends inside the edge and the lead-out is complete.
            const double piece = std::min(remainder, room);
            d.first = start;
            d.last = alongTravel(d.curve, d.arc.get(), d.reversed, start, piece);
            remainder -= piece;
            appendCurveData(d, vectors[k], targets);
            if (piece < room - 1e-9)
                break;
        }
    }

    // Subdividing runs over the whole list at once, so moves that join two edges are split as
    // well.
    if (subdivides() && !targets.empty())
        targets = subdivide(targets);
}

bool CurveMfgTargetPoseGenerator::subdivides() const
{
    // Constant sampling is left alone because extra targets would break its spacing.
    return pathGen.approximationType != ApproximationType::Constant
        && (pathGen.maxDistance > 0.0 || pathGen.maxAngle > 0.0);
}

// Splits each move into equal pieces so that none exceeds the distance or the angle limit.
// Positions of linear moves are interpolated along the chord, those of circular moves along their
// arc, and tangents and vectors turn evenly with them.
CurveMfgTargetPoseGenerator::Targets CurveMfgTargetPoseGenerator::subdivide(const Targets& targets) const
{
    const double angleLimit = pathGen.maxAngle > 0.0 ? pathGen.maxAngle * degToRad : std::numbers::pi / 2.0;
    const double distanceLimit = pathGen.maxDistance > pathGen.minDistance ? pathGen.maxDistance : 1e6;
    auto pieces = [&](double length, double angle) {
        // The stricter limit decides. A move of length 25 turning by 50 degrees, with limits of 10
        // and 20 degrees, needs ceil(2.5) = 3 and ceil(2.5) = 3 pieces; at 70 degrees the angle
        // would ask for 4.
        const double k = std::max({1.0, std::ceil(length / distanceLimit), std::ceil(angle / angleLimit)});
        // A bound on the split of one move keeps absurd inputs from allocating without end.
        if (!(k <= 1e6))
            throw std::invalid_argument("A move would be split into too many pieces");
        return static_cast<int>(k);
    };
    Targets out{targets.front()};
    for (std::size_t i = 1; i < targets.size(); ++i) {
        // The start of the move is the last target written out. It is copied because push_back may
        // move the list to another buffer while p is still in use.
        const TargetData p = out.back();
        const TargetData& c = targets[i];
        if (c.moveType == 2) {
            const Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(
                gp_Pnt(p.position.x, p.position.y, p.position.z),
                gp_Pnt(c.viaPosition.x, c.viaPosition.y, c.viaPosition.z),
                gp_Pnt(c.position.x, c.position.y, c.position.z))
                                                    .Value();
            const GeomAdaptor_Curve adaptor(arc);
            // The arc is a trimmed circle, whose parameter is the angle in radians, so u1 - u0 is
            // the swept angle that pieces expects.
            const double u0 = arc->FirstParameter(), u1 = arc->LastParameter();
            const int k = pieces(GCPnts_AbscissaPoint::Length(adaptor), u1 - u0);
            if (k == 1) {
                out.push_back(c);
                continue;
            }
            for (int m = 1; m <= k; ++m) {
                // Each piece runs from fraction f0 to f1 with its via point halfway at fm. For k =
                // 2 the first piece ends at 0.5 and has its via at 0.25; the second ends at 1 and
                // has its via at 0.75.
                const double f0 = double(m - 1) / k, f1 = double(m) / k, fm = (f0 + f1) / 2.0;
                TargetData piece;
                piece.moveType = 2;
                gp_Pnt pt;
                gp_Vec d;
                arc->D1(u0 + fm * (u1 - u0), pt, d);
                piece.viaPosition = toPos(pt);
                piece.viaTangent = Dir(toVec(d));
                piece.viaMfgVector = p.mfgVector.slerp(c.mfgVector, fm);
                // The last piece takes over the original end values, so rounding on the arc cannot
                // shift the target where the next move starts.
                if (m == k) {
                    piece.position = c.position;
                    piece.tangent = c.tangent;
                    piece.mfgVector = c.mfgVector;
                } else {
                    arc->D1(u0 + f1 * (u1 - u0), pt, d);
                    piece.position = toPos(pt);
                    piece.tangent = Dir(toVec(d));
                    piece.mfgVector = p.mfgVector.slerp(c.mfgVector, f1);
                }
                out.push_back(piece);
            }
        } else {
            const double d = p.position.distance(c.position);
            // Clamping is needed because rounding can lift the dot product of two unit vectors
            // just above 1, for which acos gives NaN.
            const double t = std::acos(std::clamp(p.tangent.dot(c.tangent), -1.0, 1.0));
            const int k = pieces(d, t);
            if (k == 1) {
                out.push_back(c);
                continue;
            }
            for (int m = 1; m < k; ++m) {
                const double f = double(m) / k;
                out.push_back(linearTarget(p.position + (c.position - p.position) * f, p.tangent.slerp(c.tangent, f),
                                           p.mfgVector.slerp(c.mfgVector, f)));
            }
            out.push_back(linearTarget(c.position, c.tangent, c.mfgVector));
        }
    }
    return out;
}

void CurveMfgTargetPoseGenerator::appendCurveData(const CurveData& data, const vtl::geometry::MfgVectors& vectors,
                                                  Targets& targets)
{
    // Every branch appends to targets and leaves pendingOffset ready for the next edge; only
    // genConstant can leave it above 0.
    switch (pathGen.approximationType) {
    case ApproximationType::Linear:
        genLinear(data, vectors, targets);
        break;
    case ApproximationType::Circular:
        genCircular(data, vectors, targets);
        break;
    case ApproximationType::Constant:
        genConstant(data, vectors, targets);
        break;
    }
}

namespace {

// The edge's manufacturing vector at a parameter, as MfgVectors::findMfgVector
// gives it (blended by arc length between the neighbouring vectors), with the
// vectors' directions and spans measured once per segment instead of per sample.
class VectorLookup
{
public:
    // The curve, the vectors and the table are held by reference or pointer and must outlive the
    // lookup. An edge without vectors is refused here, so operator() can rely on a first and a
    // last direction.
    VectorLookup(const Adaptor3d_Curve& curve_, const vtl::geometry::MfgVectors& vectors_,
                 const ArcLengthTable* arc_ = nullptr)
        : curve(curve_)
        , vectors(vectors_)
        , arc(arc_)
    {
        if (vectors.vectors.empty())
            throw std::runtime_error("Cannot find a vector on an empty edge");
        for (const auto& v : vectors.vectors)
            dirs.push_back(v.getDir(vectors.getEdge()));
        // A length is never negative, so -1 marks a span not measured yet. The span starts use NaN
        // instead for the same purpose.
        spans.assign(dirs.size(), -1.0);
        if (arc)
            spanStarts.assign(dirs.size(), std::numeric_limits<double>::quiet_NaN());
    }

    // Finds the two vectors around u and turns from one to the other by the share of arc length
    // covered. Parameters outside the range of the vectors get the first or last direction
    // unchanged.
    Dir operator()(double u)
    {
        const auto& v = vectors.vectors;
        // The binary search needs the vectors sorted by ascending parameter. With parameters 0, 5
        // and 10, u = 7 gives i = 2 and blends vectors 1 and 2; u = 5 gives i = 1 and ends exactly
        // on vector 1.
        const auto at = std::lower_bound(v.begin(), v.end(), u,
                                         [](const vtl::geometry::MfgVector& m, double x) { return m.param < x; });
        const std::size_t i = static_cast<std::size_t>(at - v.begin());
        if (i == 0)
            return dirs.front();
        if (i == v.size())
            return dirs.back();
        const Dir& a = dirs[i - 1];
        const Dir& b = dirs[i];
        if (a.x == b.x && a.y == b.y && a.z == b.z)
            return a; // any blend of one direction is that direction
        if (spans[i] < 0.0)
            spans[i] = curveArcLength(curve, arc, v[i - 1].param, v[i].param);
        // Two vectors at practically the same place leave no length to blend over, and the
        // division below would fail.
        if (spans[i] <= 1e-12)
            return a;
        double length = 0.0;
        if (arc) {
            if (std::isnan(spanStarts[i]))
                spanStarts[i] = arc->lengthAt(curve, v[i - 1].param);
            length = arc->lengthAt(curve, u) - spanStarts[i];
        } else if (i == lastSpan) {
            // Samples arrive in travel order: measure on from the previous one.
            const double step = curveArcLength(curve, lastU, u);
            length = lastLength + (u >= lastU ? step : -step);
        } else {
            length = curveArcLength(curve, v[i - 1].param, u);
        }
        // Remembering this sample lets the next one in the same span measure only the short step
        // between them. The step is subtracted when the parameter falls, as it does on reversed
        // edges.
        lastSpan = i;
        lastU = u;
        lastLength = length;
        return a.slerp(b, length / spans[i]);
    }

private:
    const Adaptor3d_Curve& curve;
    const vtl::geometry::MfgVectors& vectors;
    const ArcLengthTable* arc;
    std::vector<Dir> dirs;
    std::vector<double> spans;
    std::vector<double> spanStarts; // table length at each span's first vector
    std::size_t lastSpan = 0; // 0: none, since span i > 0 ends at vector i
    double lastU = 0.0;
    double lastLength = 0.0;
};

// The derivative serves two purposes: its direction, turned round on a reversed edge, is the
// tangent, and its magnitude is the arc length per unit of parameter, which genConstant uses to
// guess the next parameter.
TargetData sampleAt(const BRepAdaptor_Curve& curve, bool reversed, VectorLookup& vectors, double u,
                    double* speed = nullptr)
{
    gp_Pnt p;
    gp_Vec d;
    curve.D1(u, p, d);
    if (speed)
        *speed = d.Magnitude();
    const Vec3 travel = toVec(d);
    return linearTarget(toPos(p), Dir(reversed ? -travel : travel), vectors(u));
}

// Room for `extra` more targets, growing geometrically so that chains of many
// edges do not copy the list once per edge.
template <class T>
void reserveMore(std::vector<T>& targets, std::size_t extra)
{
    const std::size_t needed = targets.size() + extra;
    // Doubling matters because reserving just the needed size for each edge would copy all earlier
    // targets again every time.
    if (needed > targets.capacity())
        targets.reserve(std::max(needed, 2 * targets.capacity()));
}

void appendUnlessRepeated(std::vector<TargetData>& targets, const TargetData& t)
{
    // Only positions are compared. At a joint of two edges the target already there stays, with
    // the tangent and vector of the edge that ended.
    if (!targets.empty() && targets.back().position.distance(t.position) <= 1e-6)
        return;
    targets.push_back(t);
}

void appendMoveCOrTwoMoveL(std::vector<TargetData>& targets, const Pos& end, const Dir& endTangent,
                           const Dir& endVector, const Pos& via, const Dir& viaTangent, const Dir& viaVector)
{
    // Three points on a line define no circle, so the move becomes two linear ones: from (0, 0, 0)
    // over (5, 0, 0) to (10, 0, 0). The test needs the previous target as start point, so with an
    // empty list the circular form is kept.
    if (!targets.empty() && ArePointsCollinear(targets.back().position, via, end)) {
        targets.push_back(linearTarget(via, viaTangent, viaVector));
        targets.push_back(linearTarget(end, endTangent, endVector));
        return;
    }
    TargetData t = linearTarget(end, endTangent, endVector);
    t.moveType = 2;
    t.viaPosition = via;
    t.viaTangent = viaTangent;
    t.viaMfgVector = viaVector;
    targets.push_back(t);
}

} // namespace

void CurveMfgTargetPoseGenerator::genLinear(const CurveData& data, const vtl::geometry::MfgVectors& vectors,
                                            Targets& targets)
{
    if (data.curve.GetType() == GeomAbs_Line)
        collectEndsTargetData(data, vectors, targets);
    else
        collectTargetDataForLinear(data, vectors, targets);
}

// A straight edge, or one too short to be worth an arc, needs just its two ends. The first is
// dropped when the previous edge already ended there.
void CurveMfgTargetPoseGenerator::collectEndsTargetData(const CurveData& data,
                                                        const vtl::geometry::MfgVectors& mfgVectors, Targets& targets)
{
    VectorLookup vectors(data.curve, mfgVectors);
    appendUnlessRepeated(targets, sampleAt(data.curve, data.reversed, vectors, data.first));
    targets.push_back(sampleAt(data.curve, data.reversed, vectors, data.last));
    pendingOffset = 0.0;
}

void CurveMfgTargetPoseGenerator::collectTargetDataForLinear(const CurveData& data,
                                                             const vtl::geometry::MfgVectors& mfgVectors,
                                                             Targets& targets)
{
    VectorLookup vectors(data.curve, mfgVectors);
    // The sampler wants an ascending range, whereas first and last are in travel order.
    const double lo = std::min(data.first, data.last), hi = std::max(data.first, data.last);
    GCPnts_TangentialDeflection deflection(data.curve, lo, hi, 1.0, pathGen.tolerance, 1, 1e-6,
                                           pathGen.minDistance);
    // The sampler's parameters ascend; a reversed edge is travelled from the top.
    const int count = deflection.NbPoints();
    reserveSamples(targets, static_cast<std::size_t>(count));
    // With 5 points a forward edge reads the parameters 1 to 5 and a reversed one 5 down to 1,
    // since the sampler numbers them from 1.
    for (int i = 0; i < count; ++i) {
        const TargetData t =
            sampleAt(data.curve, data.reversed, vectors, deflection.Parameter(data.reversed ? count - i : i + 1));
        // Only the first sample can coincide with the end of the previous edge, so the check for
        // repetition is limited to it.
        if (i == 0)
            appendUnlessRepeated(targets, t);
        else
            targets.push_back(t);
    }
    pendingOffset = 0.0;
}

// Chooses how an edge becomes arcs. Lines and edges shorter than minDistance keep only their ends,
// splines are approximated by biarcs, and all other curves are fitted with arcs by halving.
void CurveMfgTargetPoseGenerator::genCircular(const CurveData& data, const vtl::geometry::MfgVectors& vectors,
                                              Targets& targets)
{
    const GeomAbs_CurveType type = data.curve.GetType();
    if (pathGen.minDistance > data.length || type == GeomAbs_Line) {
        collectEndsTargetData(data, vectors, targets);
        return;
    }
    const double lo = std::min(data.first, data.last), hi = std::max(data.first, data.last);
    if (type == GeomAbs_BSplineCurve || type == GeomAbs_BezierCurve) {
        std::vector<vtl::geometry::BiArc> arcs;
        vtl::geometry::BiArcApprox approx(pathGen.minDistance, pathGen.tolerance, arcs);
        if (type == GeomAbs_BSplineCurve)
            approx.build(data.curve.BSpline(), lo, hi);
        else
            approx.build(data.curve.Bezier(), lo, hi);
        genBiArcTargetData(data, vectors, targets, arcs);
        return;
    }
    collectTargetDataForCircular(data, vectors, targets);
}

namespace {

// Squared distance between a curve span and a circle; 1 when none is found.
double squaredDistanceToCircle(const Adaptor3d_Curve& span, const gp_Circ& circle)
{
    const GeomAdaptor_Curve circ(new Geom_Circle(circle), 0.0, 2.0 * std::numbers::pi);
    Extrema_ExtCC extrema(span, circ, 1e-10, 1e-10);
    if (!extrema.IsDone() || extrema.NbExt() < 1)
        return 1.0;
    return extrema.SquareDistance(1);
}

} // namespace

// Covers the edge with arcs from the start on, each as long as the tolerance allows. It tries an
// arc over the whole rest of the edge, halves the range until the arc fits, then starts again from
// the end of that arc. For a range of 0 to 8 where the full arc fails and 0 to 4 fits, the next
// attempt is 4 to 8.
void CurveMfgTargetPoseGenerator::collectTargetDataForCircular(const CurveData& data,
                                                               const vtl::geometry::MfgVectors& mfgVectors,
                                                               Targets& targets)
{
    VectorLookup vectors(data.curve, mfgVectors);
    const auto& c = data.curve;
    auto at = [&](double u) { return sampleAt(c, data.reversed, vectors, u); };
    double u0 = data.first, u1 = data.last;
    // Otherwise the end of the previous edge is the start of the first arc.
    if (targets.empty())
        targets.push_back(at(u0));
    const double halfTol = pathGen.tolerance / 2.0;
    for (;;) {
        double um = (u0 + u1) / 2.0;
        gp_Pnt p0 = c.Value(u0), pm = c.Value(um), p1 = c.Value(u1);
        // On a closed curve start and end coincide and define no circle with the middle point.
        // Halving the range once separates them.
        if (p0.Distance(p1) <= 1e-7) {
            u1 = um;
            um = (u0 + u1) / 2.0;
            pm = c.Value(um);
            p1 = c.Value(u1);
        }
        bool accept = false;
        if (ArePointsCollinear(toPos(p0), toPos(pm), toPos(p1))) {
            targets.push_back(at(um));
            targets.push_back(at(u1));
        } else {
            const gp_Circ circle = GC_MakeCircle(p0, pm, p1).Value()->Circ();
            const double r = circle.Radius();
            // Trim wants ascending bounds, while u0 and u1 descend on a reversed edge.
            const Handle(Adaptor3d_Curve) span = c.Trim(std::min(u0, u1), std::max(u0, u1), 1e-10);
            // The fit is judged with two circles half a tolerance outside and inside the arc's
            // own. A span that touches neither stays within the band between them.
            gp_Circ outer = circle;
            outer.SetRadius(r + halfTol);
            double dOuter = squaredDistanceToCircle(*span, outer);
            double dInner = 1.0;
            // A circle no larger than half the tolerance has no inner neighbour; dInner then stays
            // at 1 and only the outer one counts.
            if (r > halfTol) {
                gp_Circ inner = circle;
                inner.SetRadius(r - halfTol);
                dInner = squaredDistanceToCircle(*span, inner);
            }
            const Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(p0, pm, p1).Value();
            const double a = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(arc));
            // An arc shorter than minDistance is accepted whatever its deviation, which keeps the
            // halving from going on below that length.
            accept = (dOuter > 1e-7 && dInner > 1e-7) || a < pathGen.minDistance;
            if (!accept) {
                // The middle of the rejected range becomes its end; u0 stays where the last
                // accepted move ended.
                u1 = um;
                continue;
            }
            // An arc with a radius of maxRadius or more is flat enough to be replaced by a
            // straight move to its end, without a via target.
            if (r < pathGen.maxRadius) {
                const TargetData end = at(u1), via = at(um);
                appendMoveCOrTwoMoveL(targets, end.position, end.tangent, end.mfgVector, via.position, via.tangent,
                                      via.mfgVector);
            } else {
                targets.push_back(at(u1));
            }
        }
        u0 = u1;
        // The exact comparison works because u1 is always set back to data.last itself, so an
        // attempt that reaches the end carries the same value.
        if (u1 == data.last)
            break;
        u1 = data.last;
    }
    pendingOffset = 0.0;
}

// Turns biarcs, each two arcs meeting at a junction, into moves in travel order. The curves are
// evaluated over the parameters 0 to 1, and on a reversed edge both the list and each biarc are
// run from the far end.
void CurveMfgTargetPoseGenerator::genBiArcTargetData(const CurveData& data,
                                                     const vtl::geometry::MfgVectors& mfgVectors, Targets& targets,
                                                     const std::vector<vtl::geometry::BiArc>& arcs)
{
    VectorLookup vectors(data.curve, mfgVectors);
    if (targets.empty())
        targets.push_back(sampleAt(data.curve, data.reversed, vectors, data.first));
    Handle(Geom_Curve) edgeCurve;
    if (data.curve.GetType() == GeomAbs_BSplineCurve)
        edgeCurve = data.curve.BSpline();
    else
        edgeCurve = data.curve.Bezier();
    auto pointOn = [&](const vtl::geometry::BiArc& arc, double w) {
        gp_Pnt p;
        gp_Vec d;
        arc.curve->D1(w, p, d);
        Dir tangent(toVec(d));
        if (data.reversed)
            tangent = negated(tangent);
        // A biarc's parameter is not the edge's, so the vector is looked up where the point
        // projects onto the edge. If no projection is found, the parameter at the start of the
        // stretch is used.
        GeomAPI_ProjectPointOnCurve projection(p, edgeCurve);
        const double u = projection.NbPoints() > 0 ? projection.LowerDistanceParameter() : data.first;
        return linearTarget(toPos(p), tangent, vectors(u));
    };
    auto moveTo = [&](const TargetData& end, const TargetData& via) {
        appendMoveCOrTwoMoveL(targets, end.position, end.tangent, end.mfgVector, via.position, via.tangent,
                              via.mfgVector);
    };
    const std::size_t count = arcs.size();
    for (std::size_t n = 0; n < count; ++n) {
        const auto& arc = arcs[data.reversed ? count - 1 - n : n];
        // With three or more knots the second one marks the junction, since knots are numbered
        // from 1; otherwise the middle is taken.
        const double j = arc.curve->NbKnots() >= 3 ? arc.curve->Knot(2) : 0.5;
        const TargetData end = pointOn(arc, data.reversed ? 0.0 : 1.0);
        if (arc.isLine) {
            targets.push_back(end);
            continue;
        }
        const TargetData junction = pointOn(arc, j);
        const double length = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(arc.curve));
        // A biarc shorter than twice minDistance would give two moves that are too short, so one
        // move runs through the junction to the end.
        if (length < 2.0 * pathGen.minDistance) {
            moveTo(end, junction);
            continue;
        }
        // The radii and middle parameters are ordered by travel. With j = 0.4 a forward biarc has
        // its via points at 0.2 and 0.7, and a reversed one at 0.7 and 0.2.
        const double r1 = data.reversed ? arc.radius2 : arc.radius1;
        const double r2 = data.reversed ? arc.radius1 : arc.radius2;
        const double m1 = data.reversed ? (j + 1.0) / 2.0 : j / 2.0;
        const double m2 = data.reversed ? j / 2.0 : (j + 1.0) / 2.0;
        // Each half is judged by itself: one becomes circular only when its radius is below
        // maxRadius, otherwise it is a straight move to its end.
        if (pathGen.maxRadius > r1)
            moveTo(junction, pointOn(arc, m1));
        else
            targets.push_back(junction);
        if (pathGen.maxRadius > r2)
            moveTo(end, pointOn(arc, m2));
        else
            targets.push_back(end);
    }
    pendingOffset = 0.0;
}

// Places targets at a fixed arc length from each other and carries the unused remainder to the
// next edge. It requires data.arc, which is built for Constant sampling alone.
void CurveMfgTargetPoseGenerator::genConstant(const CurveData& data, const vtl::geometry::MfgVectors& mfgVectors,
                                              Targets& targets)
{
    const ArcLengthTable& arc = *data.arc;
    VectorLookup vectors(data.curve, mfgVectors, &arc);
    const double spacing = pathGen.targetSpacing;
    const double sigma = data.reversed ? -spacing : spacing;
    const double pendingAtStart = pendingOffset;
    // The guard keeps a negative length from being cast to an unsigned count. For a length of 10
    // and a spacing of 3 the estimate is 3 + 2 = 5: targets at 0, 3, 6 and 9 and one at the end.
    if (data.length > pendingAtStart)
        reserveSamples(targets, static_cast<std::size_t>((data.length - pendingAtStart) / spacing) + 2);
    std::size_t placed = 0;
    // Target i lies i spacings along the edge from the first one, measured
    // from the table, so no error builds up from step to step.
    const double start = arc.lengthAt(data.curve, data.first);
    double u = data.first, speed = 0.0;
    for (std::size_t i = 0;; ++i) {
        if (i > 0) {
            // On a reversed edge sigma is negative, so s falls from the start towards 0; the check
            // below therefore needs both bounds.
            const double s = start + sigma * static_cast<double>(i);
            if (s < 0.0 || s > arc.total())
                break; // past the curve's end
            // Newton starts from the parameter the local speed points at.
            const double guess = speed > 1e-12 ? u + sigma / speed : u;
            u = arc.parameterAt(data.curve, s, guess);
        }
        // A target within 1e-6 of the end in parameter is not placed here. That spot is left to
        // the first target of the next edge or to the closing target, so it does not appear twice.
        if (data.reversed ? u < data.last + 1e-6 : u > data.last - 1e-6)
            break;
        targets.push_back(sampleAt(data.curve, data.reversed, vectors, u, &speed));
        ++placed;
    }
    // The distance from the last target placed to the end of the edge. On a full edge of length 10
    // with spacing 3 and nothing pending, targets at 0, 3, 6 and 9 leave 1.
    const double leftover =
        data.length - pendingAtStart - spacing * static_cast<double>(placed > 0 ? placed - 1 : 0);
    // The next edge starts so far in that the spacing holds across the joint: with 1 left over at
    // a spacing of 3, its first target lies 2 along. A leftover of the full spacing gives 0, a
    // target right at the joint.
    pendingOffset = std::max(0.0, spacing - leftover);
    // The last stretch ends at its real end even when the final step is shorter than the spacing.
    if (data.isLast && leftover > 1e-6)
        targets.push_back(sampleAt(data.curve, data.reversed, vectors, data.last));
}

CurveMfgTargetPoseGenerator::Targets
CurveMfgTargetPoseGenerator::collectTargetDataFromPolylineMfg(const vtl::task::PolylineMfgShape& shape) const
{
    // A link path takes precedence: a shape that is both link and welding path gets action 2.
    const int action = shape.isLinkPath() ? 2 : shape.isWeldingPath() ? 1 : 0;
    const auto& points = shape.getExtendedPoints();
    if (points.empty())
        throw std::logic_error("mfg has no points");
    auto pos = [](const cadcam::ExtPoint& p) { return Pos(p.x, p.y, p.z); };
    auto dir = [](const cadcam::ExtPoint& p) { return Dir(p.i, p.j, p.k); };
    Targets targets;
    if (points.size() == 1) {
        // The tangent (1, 0, 0) only fills the field; project replaces it when a neighbouring path
        // gives a direction.
        targets.push_back(linearTarget(pos(points[0]), Dir(1, 0, 0), dir(points[0])));
    } else {
        for (std::size_t k = 0; k + 1 < points.size(); ++k)
            targets.push_back(linearTarget(pos(points[k]), Dir(pos(points[k + 1]) - pos(points[k])), dir(points[k])));
        // The last point has no successor and keeps the direction of the final segment. With
        // points A, B and C, both B and C look from B to C.
        targets.push_back(linearTarget(pos(points.back()), targets.back().tangent, dir(points.back())));
    }
    // The action is attached to the first target alone, as it is to happen once before the path.
    targets.front().actionBefore = action;
    return targets;
}

// ---------------------------------------------------------------- orientation

std::pair<Dir, Dir> SphericalReferences(const PathGenParams& params, const Dir& firstVector, const Dir& lastVector)
{
    const Dir w = GetWobjAxisDir(params.workobject, axisOf(params.movementAxis));
    return {vtl::rob::RotationTemplate<double>(params.sphSpinAngle * degToRad, firstVector) * w,
            vtl::rob::RotationTemplate<double>(params.sphEndSpinAngle * degToRad, lastVector) * w};
}

namespace {

// Orients path[k0, k0 + count) of a path of n targets onto the end of poses.
void orientInto(const TargetData* path, std::size_t k0, std::size_t count, std::size_t n, const PathGenParams& p,
                bool flip, bool swapAngles, const Dir& startRef, const Dir& endRef, std::size_t offset,
                std::size_t total, std::vector<TargetPose>& poses)
{
    double work = p.workAngle * degToRad, travel = p.travelAngle * degToRad, spin = p.spinAngle * degToRad;
    double endWork = p.endWorkAngle * degToRad, endTravel = p.endTravelAngle * degToRad,
           endSpin = p.endSpinAngle * degToRad;
    // Paths run the other way in zigzag exchange start and end angles, so the change of angle
    // keeps its place along the work. Without linear interpolation the end angles are not used at
    // all.
    if (p.linearInterpolation && swapAngles) {
        std::swap(work, endWork);
        std::swap(travel, endTravel);
        std::swap(spin, endSpin);
    }
    const Axis moveAxis = axisOf(p.movementAxis), normalAxis = axisOf(p.normalAxis);
    for (std::size_t k = k0; k < k0 + count; ++k) {
        const TargetData& t = path[k - k0];
        auto pose = [&](const Pos& pos, const Dir& tangent, const Dir& vector) {
            if (p.sphericalInterpolation) {
                // The blend runs over all paths together: with paths of 3 and 4 targets, the first
                // target of the second has offset 3 and gets 3 / 6 = 0.5. Without zRotation, or
                // with a single target where total - 1 would be 0, the start reference holds.
                const Dir ref = !p.zRotation || total < 2
                    ? startRef
                    : startRef.slerp(endRef, double(offset + k) / double(total - 1));
                return CalcTargetPoseWithRefDir(pos, tangent, flip, vector, ref, p.sideOffset, p.normalOffset,
                                                moveAxis, normalAxis);
            }
            double w = work, tr = travel, s = spin;
            // Angles change evenly by target index, not by distance: with 5 targets and a work
            // angle from 10 to 30 degrees, the third gets 20. One target alone keeps the start
            // angles, which avoids a division by 0.
            if (p.linearInterpolation && n > 1) {
                const double u = double(k) / double(n - 1);
                w += u * (endWork - work);
                tr += u * (endTravel - travel);
                s += u * (endSpin - spin);
            }
            return CalcTargetPose(pos, tangent, flip, vector, w, tr, s, p.sideOffset, p.normalOffset, moveAxis,
                                  normalAxis);
        };
        TargetPose& result =
            poses.emplace_back(t.moveType, pose(t.position, t.tangent, t.mfgVector), t.actionBefore, t.actionAfter);
        // The via pose uses the same k as its target and so the same angles or reference. The
        // reference result is used before the next emplace_back, which could invalidate it.
        if (t.moveType == 2)
            result.viaPose = pose(t.viaPosition, t.viaTangent, t.viaMfgVector);
    }
}

} // namespace

std::vector<TargetPose> OrientPath(const std::vector<TargetData>& path, const PathGenParams& p, bool flip,
                                   bool swapAngles, const Dir& startRef, const Dir& endRef, std::size_t offset,
                                   std::size_t total, std::size_t room)
{
    std::vector<TargetPose> poses;
    poses.reserve(path.size() + room);
    orientInto(path.data(), 0, path.size(), path.size(), p, flip, swapAngles, startRef, endRef, offset, total, poses);
    return poses;
}

// Returns whether the path is forward and whether it is reversed by zigzag; the two are
// independent. Paths with an even index give {true, false}. An odd one gives {false, true} when
// both alternating and zigzag are on. Orientation and entry or exit must use the same pair, so
// both ask here.
std::pair<bool, bool> CurveMfgTargetPoseGenerator::directionOf(std::size_t index, bool zigzag) const
{
    if (index % 2 == 1)
        return {!pathGen.alternating, zigzag};
    return {true, false};
}

std::vector<std::vector<TargetPose>>
CurveMfgTargetPoseGenerator::generateAllTargetPoses(const std::vector<Targets>& paths, bool zigzag) const
{
    std::vector<std::vector<TargetPose>> result;
    if (paths.empty())
        return result;
    std::size_t total = 0;
    for (const auto& path : paths)
        total += path.size();
    Dir startRef(1, 0, 0), endRef(1, 0, 0);
    // The references come from the first vector of the first path and the last vector of the last,
    // which is why all paths must be sampled before any is oriented.
    if (total > 0 && pathGen.sphericalInterpolation)
        std::tie(startRef, endRef) =
            SphericalReferences(pathGen, paths.front().front().mfgVector, paths.back().back().mfgVector);
    std::size_t offset = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        result.push_back(calcTargetPoses(paths[i], i, zigzag, startRef, endRef, offset, total));
        // Counts the targets of all earlier paths, so the spherical blend goes on from one path to
        // the next instead of starting again.
        offset += paths[i].size();
    }
    return result;
}

std::vector<TargetPose> CurveMfgTargetPoseGenerator::calcTargetPoses(const Targets& path, std::size_t index,
                                                                     bool zigzag, const Dir& startRef,
                                                                     const Dir& endRef, std::size_t offset,
                                                                     std::size_t total) const
{
    const auto [forward, reversed] = directionOf(index, zigzag);
    // Room for the entry, exit, approach and retract moves added around the
    // path (at most two each way for entry and exit, three for approach and
    // retract), so that adding them never copies the path to a larger buffer.
    return OrientPath(path, pathGen, !forward, reversed, startRef, endRef, offset, total, roomAroundPath());
}

std::size_t CurveMfgTargetPoseGenerator::roomAroundPath() const
{
    // At most two moves each for entry and exit, three each for approach and retract.
    return (entryExit.entryEnabled ? 2 : 0) + (entryExit.exitEnabled ? 2 : 0) + (approachRetract.enabled ? 6 : 0);
}

void CurveMfgTargetPoseGenerator::reserveSamples(Targets& targets, std::size_t count)
{
    reserveMore(targets, count);
}

// ---------------------------------------------------------------- entry, exit, approach, retract

namespace {

// Codes 0 to 5 stand for +X, -X, +Y, -Y, +Z and -Z. Other codes give a zero vector, which
// getPoseAxisDir replaces by (1, 0, 0).
Vec3 unitAxis(unsigned axis)
{
    switch (axis) {
    case 0: return {1, 0, 0};
    case 1: return {-1, 0, 0};
    case 2: return {0, 1, 0};
    case 3: return {0, -1, 0};
    case 4: return {0, 0, 1};
    case 5: return {0, 0, -1};
    default: return {0, 0, 0};
    }
}

Pose movedBy(const Pose& pose, const Vec3& by)
{
    return Pose(pose.pos + by, pose.orient);
}

} // namespace

Vec3 CurveMfgTargetPoseGenerator::getPoseAxisDir(const Pose& pose, unsigned axis) const
{
    const Vec3 v = pose.rotation() * unitAxis(axis);
    if (v.length() < 1e-9)
        return {1, 0, 0};
    return v.normalized();
}

// Gives the direction to one side of the travel, perpendicular to the movement and normal axes.
// With movement along +X and the normal along +Z the cross product is -Y, the right-hand side;
// side = false gives +Y.
Vec3 CurveMfgTargetPoseGenerator::sideDir(const Pose& pose, bool side) const
{
    const Vec3 g = getPoseAxisDir(pose, pathGen.movementAxis);
    const Vec3 h = getPoseAxisDir(pose, pathGen.normalAxis);
    Vec3 s = g.cross(h);
    if (!side)
        s = -s;
    // Movement and normal axes that are parallel leave no cross product. Any direction across the
    // movement axis then serves, with Y tried when the movement is itself along X.
    if (s.length() < 1e-9) {
        s = g.cross(Vec3(1, 0, 0));
        if (s.length() < 1e-6)
            s = g.cross(Vec3(0, 1, 0));
        if (s.length() < 1e-9)
            s = Vec3(0, 1, 0);
    }
    return s.normalized();
}

// Moves the pose along its movement axis, backwards for an entry and onwards for an exit, and
// lifts it along the normal. With movement +X, normal +Z, length 10 and height 2, a forward entry
// at the origin starts at (-10, 0, 2) and an exit ends at (10, 0, 2).
Pose CurveMfgTargetPoseGenerator::calcTangentLinePose(const Pose& pose, bool entry, double length, double height,
                                                      bool forward) const
{
    Vec3 d = getPoseAxisDir(pose, pathGen.movementAxis);
    // The flag must be the one the poses were oriented with, since it decides whether the movement
    // axis points along or against the travel.
    if (!forward)
        d = -d;
    if (entry)
        d = -d;
    return movedBy(pose, d * length + getPoseAxisDir(pose, pathGen.normalAxis) * height);
}

Pose CurveMfgTargetPoseGenerator::calcPerpendicularLinePose(const Pose& pose, bool side, double length,
                                                            double height) const
{
    return movedBy(pose, sideDir(pose, side) * length + getPoseAxisDir(pose, pathGen.normalAxis) * height);
}

namespace {

// Swings the pose about a centre one radius away along s, keeping its orientation. At the origin
// with s = -Y, h = +Z, radius 5, 90 degrees and sign 1, the centre is (0, -5, 0) and a
// right-handed turn gives far = (-5, -5, 0): behind the path and to its right. The height is added
// in full to both poses.
std::pair<Pose, Pose> arcPoses(const Pose& pose, const Vec3& s, const Vec3& h, double radius, double angle,
                               double height, double sign)
{
    const Pos centre = pose.pos + s * radius;
    const Vec3 t = pose.pos - centre;
    const double a = angle * degToRad * sign;
    const Pos middle = centre + vtl::rob::RotationTemplate<double>(a / 2.0, h) * t + h * height;
    const Pos far = centre + vtl::rob::RotationTemplate<double>(a, h) * t + h * height;
    return {Pose(middle, pose.orient), Pose(far, pose.orient)};
}

} // namespace

std::pair<Pose, Pose> CurveMfgTargetPoseGenerator::calcArcEntryPoses(const Pose& pose, bool side, double radius,
                                                                     double angle, double height,
                                                                     bool reversed) const
{
    double sign = side ? 1.0 : -1.0;
    if (reversed)
        sign = -sign;
    // The arc is built outwards from the path, so its far pose is where the entry starts. The
    // result is returned in the order of motion, start before middle.
    const auto [middle, start] = arcPoses(pose, sideDir(pose, side), getPoseAxisDir(pose, pathGen.normalAxis),
                                          radius, angle, height, sign);
    return {start, middle};
}

std::pair<Pose, Pose> CurveMfgTargetPoseGenerator::calcArcExitPoses(const Pose& pose, bool side, double radius,
                                                                    double angle, double height,
                                                                    bool reversed) const
{
    // The sign is opposite to that of the entry, so on the same side the arc leads ahead of the
    // path's end instead of behind its start.
    double sign = side ? -1.0 : 1.0;
    if (reversed)
        sign = -sign;
    Vec3 s = sideDir(pose, side);
    if (radius < 0.0)
        s = -s;
    return arcPoses(pose, s, getPoseAxisDir(pose, pathGen.normalAxis), std::abs(radius), angle, height, sign);
}

// Adds the lead moves directly around the path. A target describes the move that reaches it, so an
// entry arc has to be recorded on the pose where it ends, not on the one where it starts.
void CurveMfgTargetPoseGenerator::applyEntryExit(std::vector<TargetPose>& poses, bool forward, bool reversed) const
{
    if (poses.empty())
        return;
    constexpr std::int32_t moveL = 0, moveC = 2;
    const auto& p = entryExit;
    if (p.entryEnabled) {
        const bool side = p.entrySide == EntryExitSide::Right;
        // An arc without radius or angle has no length; both arc methods then add nothing.
        const bool arcOk = p.entryArcRadius > 1e-9 && p.entryArcAngle > 1e-9;
        // A copy, because inserting at the front shifts or reallocates the poses.
        const Pose first = poses.front().pose;
        switch (p.entryMethod) {
        case EntryExitMethod::TangentLine:
            poses.insert(poses.begin(), TargetPose(moveL, calcTangentLinePose(first, true, p.entryLineLength,
                                                                              p.entryHeightOffset, forward)));
            break;
        case EntryExitMethod::PerpendicularLine:
            poses.insert(poses.begin(), TargetPose(moveL, calcPerpendicularLinePose(first, side, p.entryLineLength,
                                                                                    p.entryHeightOffset)));
            break;
        case EntryExitMethod::Arc:
            if (arcOk) {
                const auto [start, middle] =
                    calcArcEntryPoses(first, side, p.entryArcRadius, p.entryArcAngle, p.entryHeightOffset, reversed);
                // The path's first target becomes the end of the entry arc. This has to be done
                // before the insertion, after which front() is the new start pose.
                poses.front().moveType = moveC;
                poses.front().viaPose = middle;
                poses.insert(poses.begin(), TargetPose(moveL, start));
            }
            break;
        case EntryExitMethod::LineAndArc:
            if (arcOk) {
                // The line touches the path and the arc joins its outer end, so motion runs start,
                // arc, line, path. Inserting at the front means adding them in the opposite order.
                // The path's first target keeps its own move type.
                const Pose line = calcTangentLinePose(first, true, p.entryLineLength, 0.0, forward);
                const auto [start, middle] =
                    calcArcEntryPoses(line, side, p.entryArcRadius, p.entryArcAngle, 0.0, reversed);
                poses.insert(poses.begin(), TargetPose(moveC, line, middle));
                poses.insert(poses.begin(), TargetPose(moveL, start));
            }
            break;
        }
    }
    if (p.exitEnabled) {
        const bool side = p.exitSide == EntryExitSide::Right;
        const bool arcOk = p.exitArcRadius > 1e-9 && p.exitArcAngle > 1e-9;
        const Pose last = poses.back().pose;
        switch (p.exitMethod) {
        case EntryExitMethod::TangentLine:
            poses.emplace_back(moveL, calcTangentLinePose(last, false, p.exitLineLength, p.exitHeightOffset, forward));
            break;
        case EntryExitMethod::PerpendicularLine:
            poses.emplace_back(moveL, calcPerpendicularLinePose(last, side, p.exitLineLength, p.exitHeightOffset));
            break;
        case EntryExitMethod::Arc:
            if (arcOk) {
                const auto [middle, end] =
                    calcArcExitPoses(last, side, p.exitArcRadius, p.exitArcAngle, p.exitHeightOffset, reversed);
                poses.emplace_back(moveC, end, middle);
            }
            break;
        case EntryExitMethod::LineAndArc:
            if (arcOk) {
                const Pose line = calcTangentLinePose(last, false, p.exitLineLength, 0.0, forward);
                const auto [middle, end] = calcArcExitPoses(line, side, p.exitArcRadius, p.exitArcAngle, 0.0, reversed);
                // On the exit side the order of motion is the order of appending: first the line
                // off the path, then the arc from its end.
                poses.emplace_back(moveL, line);
                poses.emplace_back(moveC, end, middle);
            }
            break;
        }
    }
}

// Adds stand-off poses before and after the path, all measured from its first or last pose along a
// tool axis. With clearance 100, approach 50 and feed 10 the tool comes in over 100, 50 and 10 and
// leaves over 10, 50 and 100.
void CurveMfgTargetPoseGenerator::applyApproachRetract(std::vector<TargetPose>& poses, bool firstPath,
                                                       bool lastPath) const
{
    const auto& p = approachRetract;
    if (poses.empty() || !p.enabled)
        return;
    bool approach = true, retract = true;
    // With beginEndOnly the tool stays down between paths, unless each path is to be an operation
    // of its own and so needs its own approach and retract.
    if (p.beginEndOnly && !pathGen.createMultipleOperations) {
        approach = firstPath;
        retract = lastPath;
    }
    // Codes other than 0 to 3 and 5 all mean +Z, so here an unknown code does not give a zero
    // axis.
    const Vec3 axis = p.axis <= 3 || p.axis == 5 ? unitAxis(p.axis) : Vec3(0, 0, 1);
    auto standOff = [&](const Pose& pose, double distance) {
        // The axis is given in the pose's own frame and rotated into the path's, so the stand-off
        // follows the tool's tilt.
        return movedBy(pose, pose.rotation() * (axis * distance));
    };
    auto type = [](ApproachMotionType t) { return static_cast<std::int32_t>(t); };
    auto speed = [](std::uint32_t s) { return static_cast<std::int32_t>(s); };
    if (approach) {
        const Pose first = poses.front().pose;
        std::vector<TargetPose> before;
        // Motion type and speed belong to the stage being left: the initial ones lead to the first
        // enabled pose, the clearance ones from there to the approach pose, and the approach ones
        // to the feed pose. Skipping a disabled stage passes the earlier settings on to the next
        // pose.
        std::int32_t stageType = type(p.initialMotionType), stageSpeed = speed(p.initialSpeed);
        if (p.clearanceEnabled) {
            before.emplace_back(stageType, standOff(first, p.clearanceDistance), stageSpeed);
            stageType = type(p.clearanceMotionType);
            stageSpeed = speed(p.clearanceSpeed);
        }
        if (p.approachEnabled) {
            before.emplace_back(stageType, standOff(first, p.approachDistance), stageSpeed);
            stageType = type(p.approachMotionType);
            stageSpeed = speed(p.approachSpeed);
        }
        if (p.feedEnabled)
            before.emplace_back(stageType, standOff(first, p.feedHeight), stageSpeed);
        poses.insert(poses.begin(), before.begin(), before.end());
    }
    if (retract) {
        // Copied because the appended poses may reallocate the list, and so that all three
        // distances are measured from the path's end rather than from each other.
        const Pose last = poses.back().pose;
        const std::int32_t lastType = poses.back().moveType;
        // The first retract move takes over type 1 from the last target; any other type becomes 0.
        // A circular type could not be kept, as this pose has no via pose.
        if (p.feedEnabled)
            poses.emplace_back(lastType == 1 ? 1 : 0, standOff(last, p.feedHeight), 0);
        if (p.approachEnabled)
            poses.emplace_back(type(p.approachMotionType), standOff(last, p.approachDistance),
                               speed(p.approachSpeed));
        if (p.clearanceEnabled)
            poses.emplace_back(type(p.clearanceMotionType), standOff(last, p.clearanceDistance),
                               speed(p.clearanceSpeed));
    }
}

} // namespace vtl::process
