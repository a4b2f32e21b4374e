#pragma once

#include "rob/NumberText.h"
#include "rob/Rotation.h"

#include <istream>
#include <ostream>
#include <string>
#include <type_traits>

namespace vtl::rob {

// An orientation quaternion stored scalar part first: q1 = w, q2 = x, q3 = y,
// q4 = z. Rotation arithmetic goes through RotationTemplate.
template <typename T>
struct OrientTemplate {
    T q1{1};
    T q2{0};
    T q3{0};
    T q4{0};

    constexpr OrientTemplate() = default;
    // Normalised by the rotation's constructor.
    OrientTemplate(T q1_, T q2_, T q3_, T q4_) { set(q1_, q2_, q3_, q4_); }
    // Copies the rotation's quaternion (w into q1) without normalising.
    OrientTemplate(const RotationTemplate<T>& r) : q1(r.w), q2(r.x), q3(r.y), q4(r.z) {}
    template <typename U>
        requires(!std::is_same_v<T, U>)
    constexpr OrientTemplate(const OrientTemplate<U>& o)
        : q1(static_cast<T>(o.q1)), q2(static_cast<T>(o.q2)), q3(static_cast<T>(o.q3)), q4(static_cast<T>(o.q4))
    {
    }

    void set(T q1_, T q2_, T q3_, T q4_)
    {
        const RotationTemplate<T> r(q1_, q2_, q3_, q4_);
        q1 = r.w;
        q2 = r.x;
        q3 = r.y;
        q4 = r.z;
    }

    RotationTemplate<T> toRotation() const { return RotationTemplate<T>(q1, q2, q3, q4); }

    // This orientation at t = 0, `other` at t = 1, along the shorter arc.
    OrientTemplate slerp(T t, const OrientTemplate& other) const
    {
        return RotationTemplate<T>::Slerp(*this, other, t);
    }
    T angularDistance(const OrientTemplate& other) const
    {
        return RotationTemplate<T>::AngularDistance(*this, other);
    }

    // "{q1, q2, q3, q4}" as a text stream in its initial state writes them.
    std::string toString() const
    {
        return "{" + text::general(q1) + ", " + text::general(q2) + ", " + text::general(q3) + ", "
            + text::general(q4) + "}";
    }
};

template <typename T>
std::ostream& operator<<(std::ostream& os, const OrientTemplate<T>& o)
{
    text::write(os, o.q1);
    text::writeBlank(os);
    text::write(os, o.q2);
    text::writeBlank(os);
    text::write(os, o.q3);
    text::writeBlank(os);
    text::write(os, o.q4);
    return os;
}

// Reads four numbers straight into the components, without normalising; on
// failure the stream fails and the components from the bad number on keep
// their values.
template <typename T>
std::istream& operator>>(std::istream& is, OrientTemplate<T>& o)
{
    text::read(is, o.q1) && text::read(is, o.q2) && text::read(is, o.q3) && text::read(is, o.q4);
    return is;
}

using Orient = OrientTemplate<double>;
using Orientf = OrientTemplate<float>;

} // namespace vtl::rob
