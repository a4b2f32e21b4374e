#pragma once

#include "rob/Dir.h"
#include "rob/Orient.h"
#include "rob/Pos.h"
#include "rob/Vec3.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vtl::rob {

// Why three points do not make an arc.
class TPCircleFail : public std::runtime_error {
public:
    explicit TPCircleFail(const std::string& message) : std::runtime_error(message) {}
};

// How the tool orientation follows a circular move: interpolated in a frame
// that turns with the arc, between the fixed orientations, or through the
// circle point's orientation.
enum CirPathMode : std::uint32_t {
    PathFrame = 0,
    ObjectFrame = 1,
    CirPointOri = 2,
};

// The circular arc from A through B to C: P(φ) = R + RA·cos φ + RY·sin φ for
// φ from 0 (at A) to arcRad (at C), counter-clockwise about N. A fraction t in
// [0, 1] stands for φ = t·arcRad. Construction throws TPCircleFail when the
// points make no arc: "The points coincide", "The points are collinear", "A
// and C is the same point", or, for coordinates that are not finite or too
// large to square, "The points give no finite circle".
class TPCircle {
public:
    // Tolerance of every coincidence, on-arc and end-of-parameter test.
    static constexpr double epsilon = 1e-6;

    Vec3Template<double> A;
    Vec3Template<double> B;
    Vec3Template<double> C;
    // Unit normal of the arc's plane.
    Vec3Template<double> N;
    double r{0};
    // Centre.
    Vec3Template<double> R;
    // Sweep from A to C through B, in (0, 2π).
    double arcRad{0};
    double arcLen{0};
    Vec3Template<double> RA;
    // N × RA: in the plane, perpendicular to RA, of the same length.
    Vec3Template<double> RY;
    // The fraction of the sweep at which B lies.
    double cirPointRatio{0};

    TPCircle(const Vec3Template<double>& A, const Vec3Template<double>& B, const Vec3Template<double>& C);
    TPCircle(const PosTemplate<double>& A, const PosTemplate<double>& B, const PosTemplate<double>& C);
    TPCircle(const PosTemplate<float>& A, const PosTemplate<float>& B, const PosTemplate<float>& C);

    Vec3Template<double> getPoint(double t) const;
    // Unit direction of travel at getPoint(t).
    DirTemplate<double> getTangent(double t) const;

    // The point at arc length d after A / before C.
    PosTemplate<double> getStartZonePoint(double d) const;
    PosTemplate<double> getEndZonePoint(double d) const;
    // Unit directions of travel (toward C) at arc length d after A / before C.
    Vec3Template<double> getStartZoneVelocity(double d) const;
    Vec3Template<double> getEndZoneVelocity(double d) const;

    // Angle of B about N from A, in [0, 2π).
    double getCirPointAngle() const;
    // Angle of P about N from A, in [0, 2π].
    double getAngleFromStart(const Vec3Template<double>& P) const;
    // On the circle within epsilon and between A and C within epsilon of angle.
    bool pointOnArc(const Vec3Template<double>& P) const;

    // The part of the arc from A to P / from P to C; empty when P is not on
    // the arc or is the end that leaves nothing.
    std::optional<TPCircle> getSubArcToPoint(const Vec3Template<double>& P) const;
    std::optional<TPCircle> getSubArcFromPoint(const Vec3Template<double>& P) const;

    // Intersection points with an arc in the same plane: none, one or two.
    std::vector<Vec3Template<double>> intersectArcs(const TPCircle& other) const;

    // The orientation at fraction t given the orientations at A, B and C.
    OrientTemplate<double> getOriInPathFrame(double t, const OrientTemplate<double>& start,
                                             const OrientTemplate<double>& via,
                                             const OrientTemplate<double>& end) const;
    OrientTemplate<double> getOriInObjectFrame(double t, const OrientTemplate<double>& start,
                                               const OrientTemplate<double>& via,
                                               const OrientTemplate<double>& end) const;
    OrientTemplate<double> getOriInCirPointOriMode(double t, const OrientTemplate<double>& start,
                                                   const OrientTemplate<double>& via,
                                                   const OrientTemplate<double>& end) const;
    // From a (t = 0) to b (t = 1, up to sign) along the great arc that slerp
    // does not take.
    OrientTemplate<double> longSlerp(const OrientTemplate<double>& a, const OrientTemplate<double>& b,
                                     double t) const;

    // Writes the members to standard output.
    void dump() const;

private:
    Vec3Template<double> pointAtAngle(double phi) const;
    Vec3Template<double> travelDirection(const Vec3Template<double>& P) const;
    // getAngleFromStart, with a point just before A (within epsilon of angle)
    // given a small negative angle instead of one near 2π.
    double signedAngleFromStart(const Vec3Template<double>& P) const;
};

} // namespace vtl::rob
