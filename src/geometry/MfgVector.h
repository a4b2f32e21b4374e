#pragma once

#include "rob/Dir.h"
#include "rob/Pos.h"
#include "rob/Pose.h"

class TopoDS_Edge;

namespace vtl::geometry {

// The tool direction wanted at one parameter of an edge: a base direction
// turned by a tilt (about originDir x tangent, positive towards the tangent)
// and then by a twist (about the tangent). Angles in radians.
struct MfgVector
{
    double param = 0.0;
    vtl::rob::DirTemplate<double> originDir;
    double twistAngle = 0.0; // kept in [-pi, pi)
    double tiltAngle = 0.0;  // [-pi, pi) by the setters, [-pi/2, pi/2] by setRealDir and lerp

    MfgVector() = default;
    MfgVector(double param, vtl::rob::DirTemplate<double> dir, double twist, double tilt);

    // Add to the angle, wrapped into [-pi, pi).
    void tilt(double x);
    void twist(double x);
    void setTilt(double x);
    void setTwist(double x);
    void resetTilts();

    // Unit tangent at param in the edge's direction of travel.
    vtl::rob::DirTemplate<double> getEdgeTangent(const TopoDS_Edge& edge) const;
    vtl::rob::PosTemplate<double> getPos(const TopoDS_Edge& edge) const;
    // The base direction tilted, then twisted. A base direction along the
    // tangent throws std::overflow_error.
    vtl::rob::DirTemplate<double> getDir(const TopoDS_Edge& edge) const;
    // Frame (tangent, originDir x tangent, the part of originDir across the
    // tangent) at the point; the angles are not applied.
    vtl::rob::PoseTemplate<double> getPose(const TopoDS_Edge& edge) const;
    // The tilt in [-pi/2, pi/2] and the twist that turn the base direction onto
    // `real`; std::runtime_error "tilt out of range" when no such tilt exists.
    // Nothing changes when it throws.
    void setRealDir(const TopoDS_Edge& edge, vtl::rob::DirTemplate<double> real);

    // Blend at t in [0, 1]: the angles the short way, the tilt limited to
    // [-pi/2, pi/2].
    static MfgVector lerp(const MfgVector& a, const MfgVector& b, double t);

private:
    static double clamp(double x);
};

} // namespace vtl::geometry
