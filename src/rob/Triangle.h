#pragma once

#include "rob/Pos.h"
#include "rob/Pose.h"

namespace vtl::rob {

// Three vertices in order; degenerate triangles are allowed.
template <typename T>
struct TriangleTemplate {
    PosTemplate<T> p1{T(0), T(0), T(0)};
    PosTemplate<T> p2{T(0), T(1), T(0)};
    PosTemplate<T> p3{T(0), T(0), T(1)};

    TriangleTemplate() = default;
    TriangleTemplate(const PosTemplate<T>& p1_, const PosTemplate<T>& p2_, const PosTemplate<T>& p3_)
        : p1(p1_), p2(p2_), p3(p3_)
    {
    }

    PosTemplate<T> getCentroid() const
    {
        return PosTemplate<T>((p1.x + p2.x + p3.x) / T(3), (p1.y + p2.y + p3.y) / T(3), (p1.z + p2.z + p3.z) / T(3));
    }

    // The vertices carried by the pose, in the same order; a pose with a zero
    // quaternion throws std::logic_error.
    TriangleTemplate transformed(const PoseTemplate<T>& pose) const
    {
        const RotationTemplate<T> rotation = pose.rotation();
        const Vec3Template<T> offset = pose.pos.toVec3();
        return TriangleTemplate(rotation * p1 + offset, rotation * p2 + offset, rotation * p3 + offset);
    }
};

extern template struct TriangleTemplate<float>;
extern template struct TriangleTemplate<double>;

using Triangle = TriangleTemplate<double>;
using Trianglef = TriangleTemplate<float>;

} // namespace vtl::rob
