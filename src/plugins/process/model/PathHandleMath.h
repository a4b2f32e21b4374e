#pragma once

#include "rob/Pos.h"

#include <QPointF>

#include <array>

namespace plugin::process {

// The signed angle (radians) that turns `from` onto `to` about `normal`,
// both seen from `origin` and laid into the plane through it; 0 when either
// lies on the normal through the origin. Float arithmetic, as the handles
// are drawn.
float HandleDragAngle(const vtl::rob::PosTemplate<float>& origin, const vtl::rob::PosTemplate<float>& normal,
                      const vtl::rob::PosTemplate<float>& from, const vtl::rob::PosTemplate<float>& to);

// The pixel of a world point in a view `width` by `height`: `viewProjection`
// is projection times view, row-major, as the camera gives them.
QPointF ViewPixelOf(const std::array<double, 16>& viewProjection, const vtl::rob::PosTemplate<float>& point, int width,
                    int height);

}  // namespace plugin::process
