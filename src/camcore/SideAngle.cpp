#include "camcore/SideAngle.h"

#include "misc/FastTrig.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace camcore {

namespace {

using Point = cadcam::TPoint3d<double>;

// The rotation about a (in the plane of world z and b = a x z) by the tilt
// that takes world z onto up; none when up is parallel to z.
class TiltFrame
{
public:
    explicit TiltFrame(const Point& up)
    {
        const Point z(0, 0, 1);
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

    Point Rotate(const Point& w, double angle) const
    {
        const double c = Dot(w, a);
        const double wb = Dot(w, b);
        const double rho = std::sqrt(w.GetZ() * w.GetZ() + wb * wb);
        const double phi = std::atan2(wb, w.GetZ());
        const double cosine = misc::Cos(phi + angle);
        const double sine = misc::Sin(phi + angle);
        return a * c + (Point(0, 0, cosine) + b * sine) * rho;
    }

private:
    Point a;
    Point b;
    double tilt = 0;
    bool tilted = false;
};

void CheckUp(const Point& up)
{
    if (std::fabs(up.Length2() - 1) > 1e-12)
        throw std::logic_error("up not normalized");
}

} // namespace

Point SideFromAngle(const Point& up, double angle)
{
    CheckUp(up);
    if (angle < -std::numbers::pi - 1e-12)
        throw std::logic_error("angle smaller than -pi");
    if (angle > std::numbers::pi + 1e-12)
        throw std::logic_error("angle bigger than pi");
    Point v(misc::Cos(angle), misc::Sin(angle), 0);
    const TiltFrame frame(up);
    if (frame.IsTilted())
        v = frame.Rotate(v, frame.GetTilt());
    return Cross(Cross(up, v), up).Normalized();
}

double AngleFromSide(const Point& up, const Point& side)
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
    const Point sideInXYPlane = frame.IsTilted() ? frame.Rotate(side, -frame.GetTilt()) : side;
    return std::atan2(sideInXYPlane.GetY(), sideInXYPlane.GetX());
}

double TransportSideAngle(const Point& oldUp, double oldAngle, const Point& newUp)
{
    const Point oldSide = SideFromAngle(oldUp, oldAngle);
    Point newSide;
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
