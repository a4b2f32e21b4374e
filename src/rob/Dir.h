#pragma once

#include "rob/Vec3.h"

#include <cmath>
#include <numbers>
#include <type_traits>

namespace vtl::rob {

// A unit direction: normalised by every constructor that takes components.
// Arithmetic inherited from the vector yields plain vectors.
template <typename T>
struct DirTemplate : Vec3Template<T> {
    using Vec3Template<T>::x;
    using Vec3Template<T>::y;
    using Vec3Template<T>::z;

    constexpr DirTemplate() : Vec3Template<T>(T(1), T(0), T(0)) {}
    DirTemplate(T x_, T y_, T z_) : Vec3Template<T>(x_, y_, z_) { this->normalize(); }
    DirTemplate(const Vec3Template<T>& v) : Vec3Template<T>(v) { this->normalize(); }
    // Copies the components of the other precision unchanged.
    template <typename U>
        requires(!std::is_same_v<T, U>)
    constexpr DirTemplate(const DirTemplate<U>& o)
        : Vec3Template<T>(static_cast<T>(o.x), static_cast<T>(o.y), static_cast<T>(o.z))
    {
    }

    // Spherical interpolation from this direction (t = 0) to b (t = 1).
    // Opposite directions turn through a fixed plane chosen from this
    // direction's smallest component, so the result never degenerates.
    DirTemplate slerp(const DirTemplate& b, T t) const
    {
        const Vec3Template<T>& a = *this;
        const T c = a.dot(b);
        if (c > T(0.999999))
            return DirTemplate(a * (T(1) - t) + b * t);
        if (c < T(-0.999999)) {
            Vec3Template<T> axis;
            const T ax = std::abs(x), ay = std::abs(y), az = std::abs(z);
            if (ay >= ax && az >= ax)
                axis = {T(1), T(0), T(0)};
            else if (az >= ay)
                axis = {T(0), T(1), T(0)};
            else
                axis = {T(0), T(0), T(1)};
            const Vec3Template<T> g = axis.cross(a).normalized();
            const T angle = t * std::numbers::pi_v<T>;
            return DirTemplate(a * std::cos(angle) + g * std::sin(angle));
        }
        const T theta = std::acos(c);
        const T s = std::sin(theta);
        return DirTemplate(a * (std::sin((T(1) - t) * theta) / s) + b * (std::sin(t * theta) / s));
    }
};

using Dir = DirTemplate<double>;
using Dirf = DirTemplate<float>;

} // namespace vtl::rob
