// Reversing edge paths, putting two together and cutting one apart.
#include "task/EdgeMfgShape.h"

#include "task/FeatureShape.h"

#include "geometry/Mesh.h"
#include "geometry/OccGuard.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Edge.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vtl::task {

using vtl::geometry::MfgVector;
using vtl::geometry::MfgVectors;
using Dir = vtl::rob::DirTemplate<double>;
using PathPoint = EdgeMfgShape::PathPoint;

namespace {

// (travel-start, travel-end) curve parameters of the edge.
std::pair<double, double> travelParamRange(const TopoDS_Edge& edge)
{
    // The pair follows travel, not size: a curve running from 0 to 10 gives (0, 10) on a forward
    // edge and (10, 0) on a reversed one. Code that needs a lower and an upper bound has to sort
    // the two itself.
    return geometry::detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        const double first = curve.FirstParameter();
        const double last = curve.LastParameter();
        if (edge.Orientation() == TopAbs_REVERSED)
            return std::pair{last, first};
        return std::pair{first, last};
    });
}

// The tolerance grows with the parameters but never drops below 1e-6: a range of 0 to 0.5 gives
// 1e-6, a range of 0 to 2000 gives 2e-3.
double paramTolerance(const std::pair<double, double>& range)
{
    return 1e-6 * std::max({1.0, std::abs(range.first), std::abs(range.second)});
}

// The edge between two curve parameters on the same curve, so that the
// vectors keep their parameters; travelled as the given edge is.
std::optional<TopoDS_Edge> makeSubEdge(const TopoDS_Edge& edge, double a, double b)
{
    // The order of a and b is dropped here, since an edge is built from rising parameters. The
    // travel direction comes back through the orientation set below.
    const double lower = std::min(a, b);
    const double upper = std::max(a, b);
    if (upper - lower <= 1e-9)
        return std::nullopt;
    std::optional<TopoDS_Edge> sub = geometry::detail::occGuard([&]() -> std::optional<TopoDS_Edge> {
        TopLoc_Location location;
        double first = 0.0;
        double last = 0.0;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
        if (curve.IsNull())
            return std::nullopt;
        // The curve handle may be shared with other edges, so the location is applied to a copy.
        // Transforming the original in place would move every edge that uses it.
        if (!location.IsIdentity()) {
            Handle(Geom_Curve) copy = Handle(Geom_Curve)::DownCast(curve->Copy());
            if (copy.IsNull())
                return std::nullopt;
            copy->Transform(location.Transformation());
            curve = copy;
        }
        BRepBuilderAPI_MakeEdge make(curve, lower, upper);
        if (!make.IsDone())
            return std::nullopt;
        TopoDS_Edge made = make.Edge();
        // MakeEdge returns a forward edge. Without the old orientation, travelParamRange would
        // read a piece of a reversed edge the wrong way round.
        made.Orientation(edge.Orientation());
        return made;
    });
    if (sub)
        vtl::geometry::GenerateMesh(*sub, 0, 0);
    return sub;
}

// The piece of a chain between two parameters: the chain's own edge when the
// range covers it, with the stored vectors inside the range.
std::optional<MfgVectors> chainPiece(const MfgVectors& chain, double beginParam, double endParam)
{
    // beginParam and endParam are expected in travel order, as travelParamRange gives them, so on
    // a reversed edge beginParam is the larger one.
    const auto range = travelParamRange(chain.getEdge());
    const double tol = paramTolerance(range);
    MfgVectors piece;
    if (std::abs(beginParam - range.first) <= tol && std::abs(endParam - range.second) <= tol) {
        piece.setEdge(chain.getEdge());
    } else {
        const auto sub = makeSubEdge(chain.getEdge(), beginParam, endParam);
        if (!sub)
            return std::nullopt;
        piece.setEdge(*sub);
    }
    // The widened bounds keep a vector that sits on the cut but is off by rounding. Such a vector
    // may lie slightly outside the piece; callers then put an exact one at the cut with
    // insertOrReplaceAtBoundary.
    const double lower = std::min(beginParam, endParam) - tol;
    const double upper = std::max(beginParam, endParam) + tol;
    for (const MfgVector& v : chain.vectors) {
        if (v.param >= lower && v.param <= upper)
            piece.vectors.push_back(v);
    }
    return piece;
}

// -pi stays -pi so that the angle keeps to [-pi, pi); both name one rotation.
double negatedAngle(double angle)
{
    const double negated = -angle;
    return negated == std::numbers::pi ? -std::numbers::pi : negated;
}

// The result is in radians from 0 to pi. A direction of almost no length counts as parallel to the
// other one, which also keeps the division below away from zero.
double angleBetween(const Dir& a, const Dir& b)
{
    const double la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const double lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    if (std::abs(la) < 1e-7 || std::abs(lb) < 1e-7)
        return 0.0;
    const double c = (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
    // Rounding can lift the cosine of equal directions just above 1, where acos gives NaN. A NaN
    // fails the test against 1e-6 in combine, so equal directions would be taken as different.
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// Copies share their feature shape; one that is about to change is copied first.
std::shared_ptr<FeatureShape> ownCopy(const std::shared_ptr<FeatureShape>& shape)
{
    // Copying needs the concrete type, so a new kind of feature shape needs its own branch here;
    // until then, reversing a path that carries it throws. The pointer must not be null, because
    // the final throw reads its type.
    if (const auto* circle = dynamic_cast<const Circle*>(shape.get()))
        return std::make_shared<Circle>(*circle);
    if (const auto* rectangle = dynamic_cast<const Rectangle*>(shape.get()))
        return std::make_shared<Rectangle>(*rectangle);
    if (const auto* polygon = dynamic_cast<const RegularPolygon*>(shape.get()))
        return std::make_shared<RegularPolygon>(*polygon);
    if (const auto* slot = dynamic_cast<const Slot*>(shape.get()))
        return std::make_shared<Slot>(*slot);
    throw std::logic_error("feature shape of unknown kind " + std::to_string(static_cast<int>(shape->type())));
}

} // namespace

// --- reverse ---

void EdgeMfgShape::reverse()
{
    // Copied before anything changes: reverse never fails half-way.
    std::shared_ptr<FeatureShape> reversedShape;
    if (featureShape) {
        reversedShape = ownCopy(featureShape);
        reversedShape->reverseDirection();
    }
    // Only the closed case below needs the length, and it is measured while the chains are still
    // untouched.
    const double total = closed ? totalLength() : 0.0;

    for (MfgVectors& chain : mfgVectors) {
        chain.reverseEdge();
        for (MfgVector& v : chain.vectors) {
            v.tiltAngle = negatedAngle(v.tiltAngle);
            v.twistAngle = negatedAngle(v.twistAngle);
        }
    }
    // Edge i becomes edge n - 1 - i, so a PathPoint taken before the reversal no longer names the
    // same edge.
    std::reverse(mfgVectors.begin(), mfgVectors.end());

    // The boundary tilts turn with the vectors, so the ends keep their tool
    // directions too.
    const BoundaryTilts start{-startTilts.tilt, -startTilts.twist};
    // Both pairs are copied out before either member is written, because the open case below swaps
    // them.
    const BoundaryTilts end{-endTilts.tilt, -endTilts.twist};
    if (closed) {
        // The start of a closed path stays at the same place and is only measured from the other
        // side: with a length of 100, a start at 30 moves to 70, and a start at 0 gives fmod(100,
        // 100) = 0. A length near zero is left out, as fmod by zero gives NaN.
        if (total > 1e-9)
            startDis = std::fmod(total - startDis, total);
        endDis = 0.0;
        startTilts = start;
        endTilts = end;
    } else {
        // On an open path the ends trade places: trims of 5 at the start and 2 at the end become 2
        // and 5, and the tilts go with them.
        std::swap(startDis, endDis);
        startTilts = end;
        endTilts = start;
    }
    if (featureShape)
        featureShape = std::move(reversedShape);
    // Dropped after the last change, so that nothing worked out from the old order or the old
    // angles is served again.
    invalidateMfgVectorCache();
    invalidateUsedMfgVectorsCache();
}

// --- merge and join ---

std::optional<EdgeMfgShape> EdgeMfgShape::merge(const EdgeMfgShape& other) const
{
    // Merge also evens out the vectors at the joint; the two joins leave the vectors of both paths
    // as they are.
    return combine(other, Combine::Merge);
}

std::optional<EdgeMfgShape> EdgeMfgShape::join(const EdgeMfgShape& other) const
{
    return combine(other, Combine::Join);
}

// Gives nothing when the directions at the meeting ends differ by more than 1e-6 radians, even
// though the ends touch.
std::optional<EdgeMfgShape> EdgeMfgShape::joinWhenSameDir(const EdgeMfgShape& other) const
{
    return combine(other, Combine::JoinSameDir);
}

// The four pairs of ends are tried in a fixed order and the first that touches decides. If both
// ends of the paths meet, the other path is therefore added after this one, and a failed direction
// test does not go on to the next pair. This path is never reversed, so the result travels the way
// it does.
std::optional<EdgeMfgShape> EdgeMfgShape::combine(const EdgeMfgShape& other, Combine how) const
{
    if (closed || other.closed)
        return std::nullopt;
    const auto sPnt = getStartPos();
    const auto ePnt = getEndPos();
    const auto otherSPnt = other.getStartPos();
    const auto otherEPnt = other.getEndPos();
    const auto touch = [](const auto& a, const auto& b) { return a.distance(b) < 1e-6; };
    // The path is taken by value, so the reversal works on a copy and the caller's path stays as
    // it was.
    const auto reversed = [](EdgeMfgShape path) {
        path.reverse();
        return path;
    };
    const auto sameDir = [&](const Dir& a, const Dir& b) {
        return how != Combine::JoinSameDir || angleBetween(a, b) <= 1e-6;
    };
    // Directions are asked only when compared: a path without vectors has none.
    const auto put = [&](const EdgeMfgShape& first, const EdgeMfgShape& second) {
        return how == Combine::Merge ? merge(first, second) : join(first, second);
    };

    if (touch(ePnt, otherSPnt)) {
        if (how == Combine::JoinSameDir && !sameDir(getEndDir(), other.getStartDir()))
            return std::nullopt;
        return put(*this, other);
    }
    // The two ends meet, so the other path has to be travelled backwards. Reversing keeps the tool
    // directions at the ends, which is why its end direction can be compared before it is turned.
    if (touch(ePnt, otherEPnt)) {
        if (how == Combine::JoinSameDir && !sameDir(getEndDir(), other.getEndDir()))
            return std::nullopt;
        return put(*this, reversed(other));
    }
    // Here the other path comes first, and append builds on the first one, so the anchor, the pose
    // and the start trim of the result are those of the other path.
    if (touch(sPnt, otherEPnt)) {
        if (how == Combine::JoinSameDir && !sameDir(getStartDir(), other.getEndDir()))
            return std::nullopt;
        return put(other, *this);
    }
    if (touch(sPnt, otherSPnt)) {
        if (how == Combine::JoinSameDir && !sameDir(getStartDir(), other.getStartDir()))
            return std::nullopt;
        return put(reversed(other), *this);
    }
    return std::nullopt;
}

std::optional<EdgeMfgShape> EdgeMfgShape::merge(const EdgeMfgShape& first, const EdgeMfgShape& second)
{
    return append(first, second, true);
}

std::optional<EdgeMfgShape> EdgeMfgShape::join(const EdgeMfgShape& first, const EdgeMfgShape& second)
{
    return append(first, second, false);
}

// Does not check that the ends touch; combine has done that by the time it calls merge or join.
std::optional<EdgeMfgShape> EdgeMfgShape::append(const EdgeMfgShape& first, const EdgeMfgShape& second,
                                                 bool averageJoint)
{
    if (first.closed || second.closed || first.mfgVectors.empty() || second.mfgVectors.empty())
        return std::nullopt;
    // A path trimmed at the meeting end would leave a gap in the machined range.
    if (first.endDis > 1e-6 || second.startDis > 1e-6)
        return std::nullopt;
    // The copy brings the anchor, pose, feature shape, start trim and start tilts of the first
    // path. The second path adds its chains, its end trim and its end tilts.
    EdgeMfgShape result = first;
    // This is also the index of the first chain taken from the second path: with 3 chains in the
    // first, the joint lies between chains 2 and 3.
    const int firstCount = static_cast<int>(first.mfgVectors.size());
    result.mfgVectors.insert(result.mfgVectors.end(), second.mfgVectors.begin(), second.mfgVectors.end());
    if (averageJoint)
        result.makeMfgVectorsCoutinuousWithPrev(firstCount);
    result.endDis = second.endDis;
    result.endTilts = second.endTilts;
    result.invalidateMfgVectorCache();
    result.invalidateUsedMfgVectorsCache();
    return result;
}

// --- split ---

bool EdgeMfgShape::isSplittable(const PathPoint& point) const
{
    const int n = static_cast<int>(mfgVectors.size());
    if (n == 0 || point.edgeIndex < 0 || point.edgeIndex >= n || !std::isfinite(point.param))
        return false;
    // Both parts of the used range must be longer than 1e-6, so a point at an end, or in a part
    // that is trimmed off, is refused.
    const double d = distanceFromStart(point);
    double before = 0.0;
    double after = 0.0;
    if (closed) {
        const double total = totalLength();
        // The range of a closed path begins at startDis and wraps around. With a length of 100 and
        // a start at 30, a point at 50 has 20 before it and 80 after it, while a point at 10 has
        // 100 - 30 + 10 = 80 before it and 20 after it.
        before = d >= startDis ? d - startDis : total - startDis + d;
        after = total - before;
    } else {
        before = d - startDis;
        after = distanceFromEnd(point) - endDis;
    }
    return before > 1e-6 && after > 1e-6;
}

std::optional<std::pair<EdgeMfgShape, EdgeMfgShape>> EdgeMfgShape::split(const PathPoint& point) const
{
    if (!isSplittable(point))
        return std::nullopt;

    std::optional<EdgeMfgShape> opened;
    PathPoint splitOnBase = point;
    // trimRange works on open paths only, so a closed one is first opened at its start, and the
    // point is then looked up in the new chains.
    if (closed) {
        const auto unrolled = unrollFromStart();
        if (!unrolled)
            return std::nullopt;
        std::optional<PathPoint> mapped;
        for (std::size_t i = 0; i < unrolled->chains.size(); ++i) {
            const auto [lower, upper] = unrolled->paramRanges[i];
            const double tol = 1e-6 * std::max({1.0, std::abs(lower), std::abs(upper)});
            // The edge that holds the start can appear twice, so its index alone is not enough. If
            // edge 2 runs from 0 to 10 and the start is at 4, its pieces cover 4 to 10 and 0 to 4;
            // parameter 7 maps to the first chain and parameter 2 to the last.
            if (unrolled->srcIndices[i] == point.edgeIndex && lower - tol <= point.param &&
                point.param <= upper + tol) {
                mapped = PathPoint{static_cast<int>(i), point.param};
                break;
            }
        }
        if (!mapped)
            return std::nullopt;
        opened.emplace(unrolled->chains, anchorId);
        opened->setPose(pose);
        opened->startTilts = startTilts;
        // The opened path begins and ends at the same place, so both ends take the start tilts.
        opened->endTilts = startTilts;
        splitOnBase = *mapped;
    }
    const EdgeMfgShape& base = opened ? *opened : *this;

    // Cutting from getStart to getEnd rather than over whole chains leaves the trimmed-off ends
    // out of both parts.
    auto first = base.trimRange(base.getStart(), splitOnBase);
    auto second = base.trimRange(splitOnBase, base.getEnd());
    if (!first || !second)
        return std::nullopt;
    // Both parts take their tilts at the cut from this one vector, so they agree there. The outer
    // tilts have to be set as well, because trimRange does not carry them over.
    const auto splitEv = base.tryGetMfgVector(splitOnBase);
    if (!splitEv)
        return std::nullopt;
    first->setStartTilts(base.startTilts.tilt, base.startTilts.twist);
    first->setEndTilts(splitEv->tiltAngle, splitEv->twistAngle);
    second->setStartTilts(splitEv->tiltAngle, splitEv->twistAngle);
    second->setEndTilts(base.endTilts.tilt, base.endTilts.twist);
    return std::pair{std::move(*first), std::move(*second)};
}

std::optional<EdgeMfgShape> EdgeMfgShape::trimRange(const PathPoint& from, const PathPoint& to) const
{
    const int n = static_cast<int>(mfgVectors.size());
    if (closed || n == 0)
        return std::nullopt;
    const auto isValidPnt = [n](const PathPoint& p) {
        return p.edgeIndex >= 0 && p.edgeIndex < n && std::isfinite(p.param);
    };
    // pathValue rises with travel, from the edge's index at its start to the index plus 1 at its
    // end, so points on different edges can be compared directly.
    if (!isValidPnt(from) || !isValidPnt(to) || pathValue(from) > pathValue(to) + 1e-9)
        return std::nullopt;

    // A point at a joint belongs to the chain on the cut's side of it, so the
    // other chain gives no sub-edge without length.
    PathPoint rangeStart = from;
    // A start at the end of edge 1 has the value 2 and is moved to the start of edge 2. If the
    // range ends on edge 1 as well, nothing is left to cut.
    if (pathValue(from) > from.edgeIndex + 1 - 1e-9) {
        if (to.edgeIndex < from.edgeIndex + 1)
            return std::nullopt;
        rangeStart = travelStartPoint(from.edgeIndex + 1);
    }
    PathPoint rangeEnd = to;
    // The mirror case: an end at the start of edge 3 is moved back to the end of edge 2, unless
    // the range begins on edge 3 itself.
    if (pathValue(to) < to.edgeIndex + 1e-9) {
        if (to.edgeIndex - 1 < rangeStart.edgeIndex)
            return std::nullopt;
        rangeEnd = travelEndPoint(to.edgeIndex - 1);
    }

    std::vector<MfgVectors> chains;
    // Only the first and the last edge are cut and those between are taken whole. When both points
    // lie on one edge, that edge is cut at both sides.
    for (int i = rangeStart.edgeIndex; i <= rangeEnd.edgeIndex; ++i) {
        const auto range = travelParamRange(mfgVectors[i].getEdge());
        const double beginParam = i == rangeStart.edgeIndex ? rangeStart.param : range.first;
        const double endParam = i == rangeEnd.edgeIndex ? rangeEnd.param : range.second;
        auto piece = chainPiece(mfgVectors[i], beginParam, endParam);
        if (!piece)
            return std::nullopt;
        chains.push_back(std::move(*piece));
    }

    // The vectors are read at the points as given. Their parameters are then rewritten, because a
    // point moved across a joint lies on another edge with parameters of its own.
    auto headEv = tryGetMfgVector(from);
    auto tailEv = tryGetMfgVector(to);
    if (!headEv || !tailEv)
        return std::nullopt;
    headEv->param = rangeStart.param;
    tailEv->param = rangeEnd.param;
    insertOrReplaceAtBoundary(chains.front().vectors, *headEv);
    // With both ends at nearly the same parameter of one edge, the tail vector would take the
    // place of the head vector, so only the head is set.
    if (rangeStart.edgeIndex != rangeEnd.edgeIndex || std::abs(rangeStart.param - rangeEnd.param) > 1e-6)
        insertOrReplaceAtBoundary(chains.back().vectors, *tailEv);

    EdgeMfgShape trimmed(std::move(chains), anchorId);
    trimmed.setPose(pose);
    return trimmed;
}

std::optional<EdgeMfgShape::UnrolledChain> EdgeMfgShape::unrollFromStart() const
{
    const int n = static_cast<int>(mfgVectors.size());
    if (!closed || n == 0)
        return std::nullopt;
    const PathPoint seam = getStart();
    const auto seamRange = travelParamRange(mfgVectors.at(seam.edgeIndex).getEdge());
    // A start inside an edge cuts it in two, which gives one chain more than there are edges. With
    // 4 edges and the start inside edge 2, the order is the rest of 2, then 3, 0, 1 and the first
    // part of 2.
    const bool splitsEdge = std::abs(seam.param - seamRange.first) > paramTolerance(seamRange);
    const int count = splitsEdge ? n + 1 : n;

    UnrolledChain unrolled;
    for (int i = 0; i < count; ++i) {
        const int c = (i + seam.edgeIndex) % n;
        const auto range = travelParamRange(mfgVectors[c].getEdge());
        const double beginParam = i == 0 && splitsEdge ? seam.param : range.first;
        const double endParam = i == n && splitsEdge ? seam.param : range.second;
        auto piece = chainPiece(mfgVectors[c], beginParam, endParam);
        if (!piece)
            return std::nullopt;
        unrolled.chains.push_back(std::move(*piece));
        unrolled.srcIndices.push_back(c);
        // Stored lower bound first whatever the travel direction, as split tests a parameter
        // against the two bounds in that order.
        unrolled.paramRanges.emplace_back(std::min(beginParam, endParam), std::max(beginParam, endParam));
    }

    if (auto seamEv = tryGetMfgVector(seam)) {
        seamEv->param = seam.param;
        insertOrReplaceAtBoundary(unrolled.chains.front().vectors, *seamEv);
        // When the start cuts an edge, the same vector closes the last chain too, so the opened
        // path ends with the tool direction it began with.
        if (splitsEdge)
            insertOrReplaceAtBoundary(unrolled.chains.back().vectors, *seamEv);
    }
    return unrolled;
}

} // namespace vtl::task
