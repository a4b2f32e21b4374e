#pragma once

#include "rob/Dir.h"
#include "rob/Pos.h"
#include "rob/Rotation.h"

namespace vtl::visual {

// The camera position that frames a box (centre, length of its half-size
// vector) looking along `dir`: a sphere of that radius, at least 10, fills
// the vertical field of view scaled by `factor`; a view not wider than high
// first enlarges the radius by its aspect ratio.
rob::PosTemplate<float> viewPositionForBox(const rob::PosTemplate<float>& centre, float halfSize,
                                           const rob::DirTemplate<float>& dir, float vfov, float aspect,
                                           float factor);

// The camera rotation that looks along `target`, reached from `current` by
// the smallest turn (a half turn about the camera's X axis when opposite).
rob::RotationTemplate<float> SmallestTurnTo(const rob::RotationTemplate<float>& current,
                                            const rob::DirTemplate<float>& target);

} // namespace vtl::visual
