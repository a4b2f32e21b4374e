#include "camcore/SideAngle.h"

#include "misc/FastTrig.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace camcore {

namespace {

// The rotation about a (in the plane of world z and b = a x z) by the tilt
// that takes world z onto up; none when up is parallel to z.
class TiltFrame
{
public:
    explicit TiltFrame(const cadcam::Point3d& up)
    {
        const cadcam::Point3d z(0, 0, 1);
        a = Cross(z, up);
        tilted = a.Length2() > 1e-12;
        if (!tilted)
            return;
        a.Normalize();
        b = Cross(a, z);
        tilt = std::atan2(Dot(up, b), up.GetZ());
    }

    bool IsTilted() const { return tilted; }
    double GetTilt() const { return tilt; }

    cadcam::Point3d Rotate(const cadcam::Point3d& w, double angle) const
    {
        const double c = Dot(w, a);
        const double wb = Dot(w, b);
        const double rho = std::sqrt(w.GetZ() * w.GetZ() + wb * wb);
        const double phi = std::atan2(wb, w.GetZ());
        const double cosine = misc::Cos(phi + angle);
        const double sine = misc::Sin(phi + angle);
        return a * c + (cadcam::Point3d(0, 0, cosine) + b * sine) * rho;
    }

private:
    cadcam::Point3d a;
    cadcam::Point3d b;
    double tilt = 0;
    bool tilted = false;
};

void CheckUp(const cadcam::Point3d& up)
{
    if (std::fabs(up.Length2() - 1) > 1e-12)
        throw std::logic_error("up not normalized");
}

} // namespace

cadcam::Point3d SideFromAngle(const cadcam::Point3d& up, double angle)
{
    CheckUp(up);
    if (angle < -std::numbers::pi - 1e-12)
        throw std::logic_error("angle smaller than -pi");
    if (angle > std::numbers::pi + 1e-12)
        throw std::logic_error("angle bigger than pi");
    cadcam::Point3d v(misc::Cos(angle), misc::Sin(angle), 0);
    const TiltFrame frame(up);
    if (frame.IsTilted())
        v = frame.Rotate(v, frame.GetTilt());
    return Cross(Cross(up, v), up).Normalized();
}

double AngleFromSide(const cadcam::Point3d& up, const cadcam::Point3d& side)
{
    if (side.GetLength() <= 1e-12)
        return -1e308;
    CheckUp(up);
    if (std::fabs(side.Length2() - 1) > 1e-12)
        throw std::logic_error("side not normalized");
    // Sides built for a tilted axis are perpendicular only up to a few
    // rounding steps, which often exceed 1e-16; 1e-12 matches the unit checks.
    if (std::fabs(Dot(up, side)) > 1e-12)
        throw std::logic_error("up and side don't have right angle");
    const TiltFrame frame(up);
    const cadcam::Point3d sideInXYPlane = frame.IsTilted() ? frame.Rotate(side, -frame.GetTilt()) : side;
    return std::atan2(sideInXYPlane.GetY(), sideInXYPlane.GetX());
}

double TransportSideAngle(const cadcam::Point3d& oldUp, double oldAngle, const cadcam::Point3d& newUp)
{
    const cadcam::Point3d oldSide = SideFromAngle(oldUp, oldAngle);
    cadcam::Point3d newSide;
    if ((newUp - oldSide).Length2() <= 1e-24)
        newSide = -oldUp;
    else if ((newUp + oldSide).Length2() <= 1e-24)
        newSide = oldUp;
    else
        newSide = Cross(Cross(newUp, oldSide), newUp);
    newSide.Normalize();
    return AngleFromSide(newUp, newSide);
}

} // namespace camcore
