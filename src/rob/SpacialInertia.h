#pragma once

#include "rob/Matrix6.h"

#include <array>

namespace vtl::rob {

// The rotational inertia tensor (3×3, column by column) and the mass.
struct SpacialInertia {
    std::array<double, 9> inertia{};
    // Zero until set.
    double mass{0};

    SpacialInertia() = default;

    void set(double Ixx, double Iyy, double Izz, double m);
    // Angular-first: the inertia tensor upper left, m·I lower right.
    Matrix6 matrix() const;
};

} // namespace vtl::rob
