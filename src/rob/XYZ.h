#pragma once

#include <cassert>
#include <cmath>

namespace vtl::rob {

// Absolute tolerance of every zero test of the vector types, bound included,
// compared in double precision also for float values.
inline constexpr double VectorTolerance = 1e-7;

inline bool isZeroWithinTolerance(double value)
{
    return std::abs(value) <= VectorTolerance;
}

// Three components x, y, z: the common base of vectors and positions.
template <typename T>
struct XYZTemplate {
    T x{0};
    T y{0};
    T z{0};

    constexpr XYZTemplate() = default;
    constexpr XYZTemplate(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    // 0 gives x, 1 gives y, any larger index z.
    T& operator[](unsigned d)
    {
        assert(d < 4);
        return d == 0 ? x : (d == 1 ? y : z);
    }
    const T& operator[](unsigned d) const
    {
        assert(d < 4);
        return d == 0 ? x : (d == 1 ? y : z);
    }
};

} // namespace vtl::rob
