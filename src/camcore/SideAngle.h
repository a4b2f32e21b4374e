#pragma once

#include "cadcam/TPoint3d.h"

namespace camcore {

// A tool-path point's side direction is kept as an angle about its tool axis
// ("up"), measured in the frame that the rotation taking world z onto up
// carries along; for up = z the angle 0 is +x and pi/2 is +y.

// The unit side for the angle; throws std::logic_error "up not normalized",
// "angle smaller than -pi" or "angle bigger than pi".
cadcam::TPoint3d<double> SideFromAngle(const cadcam::TPoint3d<double>& up, double angle);

// The angle in [-pi, pi] of a unit side perpendicular to up; -1e308 for a
// zero side. Throws std::logic_error "up not normalized", "side not
// normalized" or "up and side don't have right angle".
double AngleFromSide(const cadcam::TPoint3d<double>& up, const cadcam::TPoint3d<double>& side);

// The angle of the old side carried onto the plane normal to the new up.
double TransportSideAngle(const cadcam::TPoint3d<double>& oldUp, double oldAngle,
                          const cadcam::TPoint3d<double>& newUp);

} // namespace camcore
