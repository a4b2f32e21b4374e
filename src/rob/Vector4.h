#pragma once

#include <array>

namespace vtl::rob {

// Four doubles, elements 0..3.
struct Vector4 {
    std::array<double, 4> values{};

    Vector4() = default;
    Vector4(double a, double b, double c, double d) : values{a, b, c, d} {}

    // Throws std::out_of_range "Vector4 index out of range" for i >= 4.
    double operator()(unsigned int i) const;
};

} // namespace vtl::rob
