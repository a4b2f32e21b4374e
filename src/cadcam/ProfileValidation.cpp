/*
 * Walks a polygonized profile segment by segment and throws at the first one that does not rise.
 * ValidateProfile starts the walk, the base class sorts segments into cylinders and cones, and
 * both callbacks of the check look at the height alone.
 */
#include "cadcam/ProfileValidation.h"

#include "cadcam/RevolvedSolidDefinition.h"

#include <cmath>
#include <stdexcept>

namespace cadcam {

template <typename T>
void ProfileToShapeIf<T>::ProcessProfile(const G2dPolyLine<T>& profile)
{
    if (profile.IsEmpty())
        return;
    // 1e-6 in single precision, widened.
    const T flat = T(9.999999974752427e-07);
    auto previous = profile.begin();
    for (auto current = previous + 1; current != profile.end(); previous = current, ++current) {
        const T r0 = previous->GetX(), z0 = previous->GetY();
        const T r1 = current->GetX(), z1 = current->GetY();
        const T height = z1 - z0;
        // The absolute value lets flat steps of either sign pass, while a drop such as -5 goes on
        // to the callbacks and is refused there.
        if (std::fabs(height) <= flat)
            continue;
        if (std::fabs(r1 - r0) <= flat)
            AddCylinder(r0, height, z0);
        else
            AddCone(r0, r1, height, z0);
    }
}

// The member body is defined here and not in the header, so another T needs its own instantiation.
template class ProfileToShapeIf<double>;

void ProfileValidation::AddCylinder(const double&, const double& height, const double&)
{
    CheckHeight(height);
}

void ProfileValidation::AddCone(const double&, const double&, const double& height, const double&)
{
    CheckHeight(height);
}

void ProfileValidation::CheckHeight(double height)
{
    if (height < 1e-6)
        OnInvalidHeight();
}

void ProfileValidation::ValidateProfile(const G2dContour<double>& contour)
{
    ProcessProfile(PolygonizeProfile(contour));
}

void ProfileValidation::OnInvalidRadius()
{
    throw std::logic_error("INVALID_RADIUS_IN_PROFILE");
}

void ProfileValidation::OnInvalidHeight()
{
    throw std::logic_error("INVALID_HEIGHT_IN_PROFILE");
}

} // namespace cadcam
