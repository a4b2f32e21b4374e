#pragma once

#include "rob/Dir.h"
#include "rob/NumberText.h"
#include "rob/Orient.h"
#include "rob/Pos.h"
#include "rob/Rotation.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <string>
#include <type_traits>

namespace vtl::rob {

// A frame relative to its parent: `pos` is its origin in the parent and
// `orient` its rotation, so a point p of the frame is R·p + pos in the parent.
template <typename T>
struct PoseTemplate {
    PosTemplate<T> pos;
    OrientTemplate<T> orient;

    constexpr PoseTemplate() = default;
    constexpr PoseTemplate(const PosTemplate<T>& p, const OrientTemplate<T>& o) : pos(p), orient(o) {}
    constexpr explicit PoseTemplate(const PosTemplate<T>& p) : pos(p) {}
    // The seven components converted one by one.
    template <typename U>
        requires(!std::is_same_v<T, U>)
    constexpr PoseTemplate(const PoseTemplate<U>& o) : pos(o.pos), orient(o.orient)
    {
    }

    RotationTemplate<T> rotation() const { return orient.toRotation(); }

    // b given in this frame, expressed in this frame's parent.
    PoseTemplate operator*(const PoseTemplate& b) const
    {
        const RotationTemplate<T> ra = rotation();
        return PoseTemplate(ra * b.pos + pos.toVec3(), OrientTemplate<T>(ra * b.rotation()));
    }
    PosTemplate<T> operator*(const PosTemplate<T>& p) const { return rotation() * p + pos.toVec3(); }
    // Rotation only.
    DirTemplate<T> operator*(const DirTemplate<T>& d) const { return rotation() * d; }

    PoseTemplate inverse() const
    {
        const RotationTemplate<T> ri = rotation().inverse();
        return PoseTemplate(ri * (-pos), OrientTemplate<T>(ri));
    }
    // b⁻¹·this: this pose expressed in the frame b.
    PoseTemplate leftInverseProduct(const PoseTemplate& b) const
    {
        const RotationTemplate<T> rbi = b.rotation().inverse();
        return PoseTemplate(PosTemplate<T>(rbi * (pos - b.pos)), OrientTemplate<T>(rbi * rotation()));
    }
    // The same as leftInverseProduct: this pose expressed in the frame `frame`.
    PoseTemplate relativeTo(const PoseTemplate& frame) const { return leftInverseProduct(frame); }
    // this·b⁻¹.
    PoseTemplate rightInverseProduct(const PoseTemplate& b) const
    {
        const RotationTemplate<T> r = rotation() * b.rotation().inverse();
        return PoseTemplate(pos - (r * b.pos).toVec3(), OrientTemplate<T>(r));
    }
    // A position of the parent expressed in this frame.
    PosTemplate<T> inverseTransform(const PosTemplate<T>& p) const
    {
        return PosTemplate<T>(rotation().inverse() * (p - pos));
    }
    DirTemplate<T> inverseRotate(const DirTemplate<T>& d) const { return rotation().inverse() * d; }

    // Positions closer than sqrt(1e-5) and coefficient-wise equal rotations
    // (q and -q differ).
    bool isApprox(const PoseTemplate& b) const
    {
        return static_cast<double>(pos.squaredDistance(b.pos)) < 1e-5 && rotation().isApprox(b.rotation());
    }
    bool operator==(const PoseTemplate& b) const { return isApprox(b); }

    // Position shorter than 0.01 and every quaternion component within 0.001
    // of the identity's.
    bool isIdentity() const
    {
        return static_cast<double>(pos.length()) < 0.01 && std::abs(static_cast<double>(orient.q1) - 1.0) < 0.001
            && std::abs(static_cast<double>(orient.q2)) < 0.001 && std::abs(static_cast<double>(orient.q3)) < 0.001
            && std::abs(static_cast<double>(orient.q4)) < 0.001;
    }

    std::string toString() const { return "{" + pos.toString() + ", " + orient.toString() + "}"; }
};

template <typename T>
std::ostream& operator<<(std::ostream& os, const PoseTemplate<T>& p)
{
    os << p.pos;
    text::writeBlank(os);
    return os << p.orient;
}

// Reads seven numbers straight into the components, without normalising; on
// failure the stream fails and the components from the bad number on keep
// their values.
template <typename T>
std::istream& operator>>(std::istream& is, PoseTemplate<T>& p)
{
    return is >> p.pos >> p.orient;
}

using Pose = PoseTemplate<double>;
using Posef = PoseTemplate<float>;

} // namespace vtl::rob
