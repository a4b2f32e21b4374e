#pragma once

#include <array>

namespace vtl::rob {

// Six doubles, elements 0..5; a six-vector of screw theory puts its angular
// part first.
struct Vector6 {
    std::array<double, 6> values{};

    Vector6() = default;
    Vector6(double a, double b, double c, double d, double e, double f) : values{a, b, c, d, e, f} {}

    // Throws std::out_of_range "Vector6 index out of range" for i >= 6.
    double operator()(unsigned int i) const;
};

} // namespace vtl::rob
