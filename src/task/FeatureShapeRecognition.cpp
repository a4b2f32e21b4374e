/*
 * Turns a chain of edges into a feature shape by sampling it and fitting known outlines to the
 * samples. Both Create overloads end in the edge version, where SampleEdgeChain yields points in
 * path order and the first tangent. RecognizeFeatureShape then moves these into the parent frame,
 * flattens them onto a fitted plane and tries circle, regular polygon, sharp rectangle, rounded
 * rectangle and slot in that order; the first fit that holds wins. Circles and polygons keep the
 * sampled start, while rectangles and slots have it moved to a key point of the ideal outline. An
 * outline that fits nothing gives an empty pointer.
 */
#include "task/FeatureContourFits.h"
#include "task/FeatureShape.h"
#include "task/FeatureShapeBuilder.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

namespace vtl::task {

namespace {

// One bound for several quantities: the distance below which neighbouring samples merge, the least
// flatness allowance, the smallest usable axis length and the smallest enclosed area.
constexpr double Tolerance = 0.001;
// Sampling: 5 degrees of turning, 0.1 of sag, at least 3 points an edge.
constexpr double AngularDeflection = 0.08726646259971647;
constexpr double CurvatureDeflection = 0.1;
constexpr int MinimumPoints = 3;
constexpr double ParameterTolerance = 1e-6;
constexpr double MinimumLength = 0.1;
// Angular slack at the borders of a start sector, so that a start on a key
// point does not fall into the sector before it by rounding.
constexpr double SectorSlack = 1e-6;

// A plane with two in-plane axes, built so that u × v is the normal; a path that is
// counter-clockwise in plane coordinates is therefore counter-clockwise about the normal. toPlane
// drops the distance from the plane, so toSpace gives back the projected point rather than the
// original one.
struct PlaneFrame
{
    contour::Point3 origin;
    contour::Point3 normal;
    contour::Point3 u;
    contour::Point3 v;

    contour::Point toPlane(const contour::Point3& p) const
    {
        const contour::Point3 d = p - origin;
        return {d.dot(u), d.dot(v)};
    }
    contour::Point3 toSpace(const contour::Point& p) const { return origin + p.x() * u + p.y() * v; }
    // For directions, hence without the origin that toSpace adds.
    contour::Point3 inSpace(const contour::Point& direction) const { return direction.x() * u + direction.y() * v; }
};

contour::Point3 toEigen(const gp_Pnt& p)
{
    return {p.X(), p.Y(), p.Z()};
}

contour::Point3 toEigen(const gp_XYZ& v)
{
    return {v.X(), v.Y(), v.Z()};
}

rob::PosTemplate<double> toPos(const contour::Point3& p)
{
    return {p.x(), p.y(), p.z()};
}

rob::Vec3Template<double> toVec(const contour::Point3& v)
{
    return {v.x(), v.y(), v.z()};
}

// Fills samples with the points of the chain in travel order and firstDirection with the tangent
// at its beginning. The edges have to arrive in path order, since they are simply strung together.
// False when the first tangent vanishes or nothing was sampled.
bool SampleEdgeChain(const std::vector<TopoDS_Edge>& edges, std::vector<contour::Point3>& samples,
                     contour::Point3& firstDirection)
{
    samples.clear();
    auto append = [&](const gp_Pnt& point) {
        const contour::Point3 p = toEigen(point);
        // Adjoining edges both deliver their common vertex, and this keeps one of them. Four edges
        // of 3 points each leave 3 + 2 + 2 + 2 = 9, and dropping the closing point below leaves 8.
        if (samples.empty() || (p - samples.back()).norm() > Tolerance)
            samples.push_back(p);
    };
    bool first = true;
    for (const TopoDS_Edge& edge : edges) {
        const BRepAdaptor_Curve curve(edge);
        const double firstParameter = curve.FirstParameter();
        const double lastParameter = curve.LastParameter();
        // A reversed edge is travelled against its curve's parameter: it begins at the last
        // parameter, its tangent is the negated derivative, and its samples are appended from the
        // back.
        const bool reversed = edge.Orientation() == TopAbs_REVERSED;
        if (first) {
            first = false;
            gp_Pnt point;
            gp_Vec derivative;
            curve.D1(reversed ? lastParameter : firstParameter, point, derivative);
            if (reversed)
                derivative.Reverse();
            // A derivative no longer than 0.001 gives no dependable direction, and gp_Dir throws
            // for a null vector.
            if (derivative.SquareMagnitude() <= 1e-6)
                return false;
            firstDirection = toEigen(gp_Dir(derivative).XYZ());
        }
        GCPnts_TangentialDeflection sampler;
        sampler.Initialize(curve, firstParameter, lastParameter, AngularDeflection, CurvatureDeflection,
                           MinimumPoints, ParameterTolerance, MinimumLength);
        const int count = sampler.NbPoints();
        if (reversed) {
            for (int i = count; i >= 1; --i)
                append(sampler.Value(i));
        } else {
            for (int i = 1; i <= count; ++i)
                append(sampler.Value(i));
        }
    }
    // The chain is taken as closed: a last point on the first is the same.
    if (samples.size() > 1 && (samples.back() - samples.front()).norm() <= Tolerance)
        samples.pop_back();
    return !samples.empty();
}

// Fits a plane, turns its normal to the side of givenNormal and builds the in-plane axes. False
// when no plane fits, a sample lies too far off it, or an axis degenerates; frame is then left as
// it was.
bool FitContourPlane(const std::vector<contour::Point3>& samples, const contour::Point3& givenNormal, PlaneFrame& frame)
{
    const auto plane = contour::FitOrthogonalPlane(samples);
    if (!plane)
        return false;
    contour::Point3 normal = plane->normal;
    if (normal.dot(givenNormal) < 0.0)
        normal = -normal;

    contour::Point3 lowest = samples.front();
    contour::Point3 highest = samples.front();
    for (const contour::Point3& p : samples) {
        lowest = lowest.cwiseMin(p);
        highest = highest.cwiseMax(p);
    }
    // One hundredth of the bounding box diagonal, but at least Tolerance: a contour 30 by 40 has a
    // diagonal of 50 and may stray 0.5 from the plane.
    const double flatness = std::max(Tolerance, 0.01 * (highest - lowest).norm());
    for (const contour::Point3& p : samples) {
        if (std::abs((p - plane->origin).dot(plane->normal)) > flatness)
            return false;
    }

    // Orthogonal complement of the normal, then Gram-Schmidt in the order
    // normal, u, v.
    contour::Point3 axes[3];
    axes[0] = normal;
    // Uses the larger of the x and y components, so the perpendicular vector cannot vanish for a
    // unit normal. A normal of (0, 0, 1) takes the second branch and gives u = (0, 1, 0) and v =
    // (-1, 0, 0).
    if (std::abs(normal.x()) > std::abs(normal.y()))
        axes[1] = contour::Point3(-normal.z(), 0.0, normal.x());
    else
        axes[1] = contour::Point3(0.0, normal.z(), -normal.y());
    axes[2] = normal.cross(axes[1]);
    double minLength = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < i; ++j)
            axes[i] -= axes[j].dot(axes[i]) * axes[j];
        const double length = axes[i].norm();
        minLength = std::min(minLength, length);
        if (length > 0.0)
            axes[i] /= length;
    }
    // Checked after the loop because a vanishing axis is left undivided there and would otherwise
    // enter the frame without unit length.
    if (minLength <= Tolerance)
        return false;
    frame = {plane->origin, axes[0], axes[1], axes[2]};
    return true;
}

// Local z along the normal, local x along the part of the hint in the plane.
rob::PoseTemplate<double> MakeFeaturePose(const contour::Point3& position, const contour::Point3& normal,
                                          const contour::Point3& xHint)
{
    const rob::Vec3Template<double> z = toVec(normal);
    rob::Vec3Template<double> hint = toVec(xHint);
    // A hint that is zero or parallel to the normal fixes no x axis. World X stands in, and world
    // Y when the normal lies along X itself.
    if (z.cross(hint).isZero())
        hint = {1.0, 0.0, 0.0};
    if (z.cross(hint).isZero())
        hint = {0.0, 1.0, 0.0};
    // The two cross products strip the part of the hint along the normal. With z = (0, 0, 1) and
    // hint (3, 4, 5), y runs along (-4, 3, 0) and x along (3, 4, 0).
    const rob::DirTemplate<double> y(z.cross(hint));
    const rob::DirTemplate<double> x(y.cross(z));
    const auto orientation = rob::RotationTemplate<double>::FromAxes(x, y, rob::DirTemplate<double>(z));
    return {toPos(position), vtl::rob::OrientTemplate<double>(orientation)};
}

double angleOf(const contour::Point3& p)
{
    return std::atan2(p.y(), p.x());
}

// The key point at the beginning of the outline stretch whose angular
// sector holds the reference, and the outline's direction there. Key points
// run counter-clockwise; stretches from an even index are straight.
std::pair<contour::Point3, contour::Point3> ChooseStartPoint(const std::vector<contour::Point3>& keys,
                                                             const contour::Point3& reference, bool ccw)
{
    const std::size_t n = keys.size();
    const double s = ccw ? 1.0 : -1.0;
    std::vector<contour::Point3> q(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A clockwise path is handled as a counter-clockwise one in a mirror: the order is
        // reversed and y negated. The key count has to be even, as it is for both callers, so that
        // straight stretches still begin at even indices after the reversal.
        const contour::Point3& k = ccw ? keys[i] : keys[n - 1 - i];
        q[i] = contour::Point3(k.x(), s * k.y(), k.z());
    }
    // The reference is mirrored in the same way as the keys. Only its angle about the centre
    // counts, so it need not lie exactly on the outline.
    const double alpha = std::atan2(s * reference.y(), reference.x());
    constexpr double fullTurn = 2.0 * std::numbers::pi;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double beta = angleOf(q[i]);
        const double gamma = angleOf(q[(i + 1) % n]);
        double span = gamma - beta;
        double offset = alpha - beta;
        if (span < 0.0)
            span += fullTurn;
        if (offset < 0.0)
            offset += fullTurn;
        // A reference just before the sector's first key point belongs to it.
        if (offset > fullTurn - SectorSlack)
            offset -= fullTurn;
        // Strict by the slack, so a reference on the sector's far end goes to the next stretch.
        // Coincident keys, as at a sharp corner, span 0 and are never picked here. If no sector
        // matches, index 0 stays chosen.
        if (span - offset > SectorSlack) {
            chosen = i;
            break;
        }
    }
    // An odd index begins an arc, which the path enters along the straight stretch before it, so
    // that stretch gives the direction. From an even index the straight stretch ahead gives it.
    const contour::Point3 direction = chosen % 2 == 1 ? contour::Point3(q[chosen] - q[(chosen + n - 1) % n])
                                             : contour::Point3(q[(chosen + 1) % n] - q[chosen]);
    // Undoes the mirroring, here for the start and below for the direction. A clockwise path from
    // the corner (-20, -10) of a 40 by 20 rectangle is searched at (-20, 10) with direction (0,
    // -20) and comes back as (-20, -10) with direction (0, 20).
    const contour::Point3 start(q[chosen].x(), s * q[chosen].y(), 0.0);
    return {start, contour::Point3(direction.x(), s * direction.y(), direction.z())};
}

struct StartAndDirection
{
    rob::PosTemplate<double> start;
    rob::DirTemplate<double> direction;
};

// Takes the reference into the local frame of pose, where the keys are given, and brings the
// chosen start and direction back to the parent frame.
StartAndDirection startOnOutline(const std::vector<contour::Point3>& keys, const rob::PoseTemplate<double>& pose,
                                 const contour::Point3& reference, bool ccw)
{
    const rob::RotationTemplate<double> rotation = pose.rotation();
    const rob::Vec3Template<double> local = rotation.inverse() * (toPos(reference) - pose.pos);
    const auto [start, direction] = ChooseStartPoint(keys, contour::Point3(local.x, local.y, local.z), ccw);
    return {pose * toPos(start), rob::DirTemplate<double>(rotation * toVec(direction))};
}

StartAndDirection RectangleStartPoint(double longEdge, double shortEdge, double cornerRadius,
                                      const rob::PoseTemplate<double>& pose, const contour::Point3& reference, bool ccw)
{
    const double hx = longEdge / 2.0;
    const double hy = shortEdge / 2.0;
    const double ix = hx - cornerRadius;
    const double iy = hy - cornerRadius;
    // Both ends of the four straight sides, counter-clockwise from the lower left. For 40 by 20
    // with radius 5 the first two are (-15, -10) and (15, -10), then the arc leads to (20, -5).
    // With radius 0 each arc shrinks to a doubled corner.
    const std::vector<contour::Point3> keys{{-ix, -hy, 0.0}, {ix, -hy, 0.0}, {hx, -iy, 0.0}, {hx, iy, 0.0},
                                            {ix, hy, 0.0},   {-ix, hy, 0.0}, {-hx, iy, 0.0}, {-hx, -iy, 0.0}};
    return startOnOutline(keys, pose, reference, ccw);
}

StartAndDirection SlotStartPoint(double diameter, double lineLength, const rob::PoseTemplate<double>& pose,
                                 const contour::Point3& reference, bool ccw)
{
    const double hx = lineLength / 2.0;
    const double hy = diameter / 2.0;
    // The stretches from the second and the fourth key are the half circles. With line length 30
    // and diameter 10, a counter-clockwise path starting at the tip (20, 0) gets (15, -5) as its
    // start and +X as its direction.
    const std::vector<contour::Point3> keys{{-hx, -hy, 0.0}, {hx, -hy, 0.0}, {hx, hy, 0.0}, {-hx, hy, 0.0}};
    return startOnOutline(keys, pose, reference, ccw);
}

// Expects a non-empty sample list in path order; Create passes at least 3 points. Samples,
// direction and normal come in the frame of pose, and the resulting shape is in its parent frame.
std::shared_ptr<FeatureShape> RecognizeFeatureShape(std::vector<contour::Point3> samples,
                                                    contour::Point3 firstDirection, const contour::Point3& normal,
                                                    const rob::PoseTemplate<double>& pose)
{
    // Into the pose's parent frame.
    const rob::RotationTemplate<double> rotation = pose.rotation();
    auto rotate = [&](const contour::Point3& v) {
        const rob::Vec3Template<double> r = rotation * toVec(v);
        return contour::Point3(r.x, r.y, r.z);
    };
    const contour::Point3 offset(pose.pos.x, pose.pos.y, pose.pos.z);
    for (contour::Point3& p : samples)
        p = offset + rotate(p);
    firstDirection = rotate(firstDirection);
    const contour::Point3 givenNormal = rotate(normal).normalized();
    // The path's true beginning, already in the parent frame. The plane points may be reversed
    // further down, so the start cannot be taken from them.
    const contour::Point3 a = samples.front();
    const rob::DirTemplate<double> b(toVec(firstDirection));

    PlaneFrame frame;
    if (!FitContourPlane(samples, givenNormal, frame))
        return nullptr;

    contour::Polygon contourPoints;
    contourPoints.reserve(samples.size());
    for (const contour::Point3& p : samples)
        contourPoints.push_back(frame.toPlane(p));
    const double area = contour::SignedArea(contourPoints);
    if (std::abs(area) <= Tolerance)
        return nullptr;
    // The fitted normal has been turned to the given side, so the sign of the area is the travel
    // sense about that normal. The points are then put in counter-clockwise order for the fits,
    // and only this flag remembers the original sense.
    const bool ccw = area >= 0.0;
    if (!ccw)
        std::reverse(contourPoints.begin(), contourPoints.end());

    auto finish = [&](std::shared_ptr<FeatureShape> shape, const rob::PoseTemplate<double>& center,
                      const rob::PosTemplate<double>& start, const rob::DirTemplate<double>& direction) {
        shape->setCommonInfo(center, start, direction, ccw);
        return shape;
    };

    // Allows 1 percent of the radius, so 0.1 at radius 10. The hint from the centre to the start
    // makes the local x axis point at the start.
    if (const auto circle = contour::FitCircle(contourPoints);
        circle && circle->maxDeviation <= 0.01 * circle->radius) {
        const contour::Point3 center = frame.toSpace(circle->center);
        return finish(std::make_shared<Circle>(2.0 * circle->radius),
                      MakeFeaturePose(center, frame.normal, a - center), toPos(a), b);
    }

    const std::vector<std::size_t> hullIndices = contour::ConvexHull(contourPoints);
    if (hullIndices.size() < 3)
        return nullptr;
    contour::Polygon hull;
    hull.reserve(hullIndices.size());
    for (const std::size_t index : hullIndices)
        hull.push_back(contourPoints[index]);
    hull = contour::SimplifyPolygon(std::move(hull));
    if (hull.size() < 3)
        return nullptr;

    const double hullArea = std::abs(contour::SignedArea(hull));
    // Rejects concave outlines, whose hull covers clearly more than they do. A 100 by 100 square
    // with a 50 by 50 corner cut out has area 7500 and hull area 8750, above the limit of 7587.5.
    if (hullArea > std::abs(area) + 0.01 * hullArea)
        return nullptr;

    const std::size_t vertices = hull.size();
    double sideLength = 0.0;
    // Four corners are left to the rectangle fit, so a square becomes a Rectangle. An irregular
    // outline with one of these counts is not refused yet and goes on to the rounded rectangle and
    // slot fits.
    if ((vertices == 3 || vertices == 5 || vertices == 6) && contour::IsRegularPolygon(hull, sideLength)) {
        const contour::Point3 center = frame.toSpace(contour::Centroid(hull));
        return finish(std::make_shared<RegularPolygon>(static_cast<unsigned>(vertices), sideLength),
                      MakeFeaturePose(center, frame.normal, a - center), toPos(a), b);
    }

    // The long axis points from the start's half to the other one.
    auto rectanglePose = [&](const contour::Point& fitCenter, const contour::Point& fitDirection) {
        const contour::Point3 center = frame.toSpace(fitCenter);
        contour::Point3 axis = frame.inSpace(fitDirection);
        if (axis.dot(center - a) < 0.0)
            axis = -axis;
        return MakeFeaturePose(center, frame.normal, axis);
    };

    if (vertices == 4) {
        contour::Point center;
        double longEdge = 0.0;
        double shortEdge = 0.0;
        contour::Point direction;
        // A failed fit falls through to the two fits below instead of ending the search.
        if (contour::FitRectangle(hull, center, longEdge, shortEdge, direction)) {
            const rob::PoseTemplate<double> placed = rectanglePose(center, direction);
            const auto [start, edgeDir] = RectangleStartPoint(longEdge, shortEdge, 0.0, placed, a, ccw);
            return finish(std::make_shared<Rectangle>(longEdge, shortEdge, edgeDir, 0.0), placed, start, edgeDir);
        }
    }

    if (const auto rounded = contour::FitRoundedRectangle(hull, contourPoints)) {
        const rob::PoseTemplate<double> placed = rectanglePose(rounded->center, rounded->direction);
        // The start is moved to where an arc and a straight side meet, so the stored start can
        // differ from the sampled one.
        const auto [start, edgeDir] =
            RectangleStartPoint(rounded->longEdge, rounded->shortEdge, rounded->cornerRadius, placed, a, ccw);
        return finish(
            std::make_shared<Rectangle>(rounded->longEdge, rounded->shortEdge, edgeDir, rounded->cornerRadius),
            placed, start, edgeDir);
    }

    if (const auto slot = contour::FitSlot(hull, contourPoints)) {
        const contour::Point3 center = frame.toSpace(slot->center);
        contour::Point3 axis = frame.inSpace(slot->direction);
        const rob::PoseTemplate<double> first = MakeFeaturePose(center, frame.normal, axis);
        const auto [start, edgeDir] = SlotStartPoint(slot->diameter, slot->lineLength, first, a, ccw);
        const contour::Point3 startPoint(start.x, start.y, start.z);
        // Judged by the moved start, not the sampled one: a counter-clockwise path beginning at
        // (10, -5) on a slot of line length 30 is moved back to (-15, -5), in the other half.
        // Start and direction are already in the parent frame, so turning the axis leaves them
        // valid.
        if (axis.dot(center - startPoint) < 0.0)
            axis = -axis;
        return finish(std::make_shared<Slot>(slot->diameter, slot->lineLength, edgeDir),
                      MakeFeaturePose(center, frame.normal, axis), start, edgeDir);
    }
    return nullptr;
}

std::string occFailureText(const Standard_Failure& failure)
{
    std::string text = failure.DynamicType()->Name();
    // The message is optional; without one the text is just the failure's type name.
    if (const char* message = failure.GetMessageString(); message && *message)
        text += std::string(": ") + message;
    return text;
}

} // namespace

std::shared_ptr<FeatureShape> FeatureShapeBuilder::Create(const std::vector<TopoDS_Edge>& edges,
                                                          const gp_Dir& normal,
                                                          const rob::PoseTemplate<double>& pose)
{
    try {
        std::vector<contour::Point3> samples;
        // Only an initial value: with no edges it stays, but then there are no samples either and
        // the result is empty.
        contour::Point3 firstDirection = contour::Point3::UnitX();
        if (!SampleEdgeChain(edges, samples, firstDirection) || samples.size() < 3)
            return nullptr;
        return RecognizeFeatureShape(std::move(samples), firstDirection, toEigen(normal.XYZ()), pose);
    } catch (const Standard_Failure& failure) {
        // Handles OpenCASCADE failures only; other exceptions pass through unchanged.
        throw std::runtime_error(occFailureText(failure));
    }
}

std::shared_ptr<FeatureShape> FeatureShapeBuilder::Create(const TopoDS_Wire& wire, const gp_Dir& normal,
                                                          const rob::PoseTemplate<double>& pose)
{
    std::vector<TopoDS_Edge> edges;
    try {
        if (!wire.IsNull()) {
            // The explorer follows the wire from edge to connected edge, which supplies the path
            // order that the sampling relies on.
            for (BRepTools_WireExplorer explorer(wire); explorer.More(); explorer.Next())
                edges.push_back(explorer.Current());
        }
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(occFailureText(failure));
    }
    // A null wire arrives here as an empty list and gives an empty result. The call stands outside
    // the try block because the edge version translates its own failures.
    return Create(edges, normal, pose);
}

} // namespace vtl::task
