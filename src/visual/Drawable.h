#pragma once

#include "rob/Orient.h"
#include "rob/Pos.h"
#include "rob/Pose.h"
#include "rob/Rotation.h"

#include <cmath>
#include <string>
#include <string_view>

namespace vtl::visual {

// OGRE asserts on a position that is not a number and on a rotation whose
// quaternion has no length (its bounds turn to NaN), and the build keeps its
// assertions: what reaches a scene node is checked here first. The bound is
// the station's own, far beyond any cell and far inside what single
// precision holds once the scene multiplies it out.
inline constexpr float MaxDrawnCoordinate = 1e9f;

inline bool Drawable(float value)
{
    return std::isfinite(value) && std::abs(value) <= MaxDrawnCoordinate;
}

inline bool Drawable(const rob::PosTemplate<float>& p)
{
    return Drawable(p.x) && Drawable(p.y) && Drawable(p.z);
}

inline bool DrawableRotation(float w, float x, float y, float z)
{
    for (const float c : {w, x, y, z})
        if (!std::isfinite(c))
            return false;
    const float norm = w * w + x * x + y * y + z * z;
    return std::isfinite(norm) && norm >= 1e-12f;
}

inline bool Drawable(const rob::OrientTemplate<float>& o) { return DrawableRotation(o.q1, o.q2, o.q3, o.q4); }
inline bool Drawable(const rob::RotationTemplate<float>& r) { return DrawableRotation(r.w, r.x, r.y, r.z); }
inline bool Drawable(const rob::PoseTemplate<float>& pose) { return Drawable(pose.pos) && Drawable(pose.orient); }

// Logs that what was asked of the visual named was not handed to OGRE; the
// node keeps what it had.
void ReportUndrawable(std::string_view visual, std::string_view what);

} // namespace vtl::visual
