#pragma once

#include "rob/Dir.h"
#include "rob/Pos.h"
#include "rob/Pose.h"

namespace vtl::rob {

// A segment from `start` to `end`. It may have zero length: test isEmpty()
// before asking for a direction.
template <typename T>
struct LineTemplate {
    PosTemplate<T> start{T(0), T(0), T(0)};
    PosTemplate<T> end{T(1), T(0), T(0)};

    LineTemplate() = default;
    LineTemplate(const PosTemplate<T>& start_, const PosTemplate<T>& end_) : start(start_), end(end_) {}

    // Throws std::overflow_error for a segment of no extent.
    DirTemplate<T> getDirection() const { return DirTemplate<T>((end - start).normalized()); }
    T getLength() const { return (end - start).length(); }
    // Every coordinate difference within 1e-7 of zero.
    bool isEmpty() const { return (end - start).isZero(); }

    // Both ends carried by the pose; a pose with a zero quaternion throws
    // std::logic_error.
    LineTemplate transformed(const PoseTemplate<T>& pose) const
    {
        const RotationTemplate<T> rotation = pose.rotation();
        const Vec3Template<T> offset = pose.pos.toVec3();
        return LineTemplate(rotation * start + offset, rotation * end + offset);
    }
};

extern template struct LineTemplate<float>;
extern template struct LineTemplate<double>;

using Line = LineTemplate<double>;
using Linef = LineTemplate<float>;

} // namespace vtl::rob
