#pragma once

#include "rob/ScrewAxis.h"
#include "rob/Vec3.h"

namespace vtl::rob {

// A spatial velocity (w, v), angular part first.
struct Twist {
    Vec3Template<double> w;
    Vec3Template<double> v;

    Twist() = default;
    Twist(const Vec3Template<double>& w_, const Vec3Template<double>& v_) : w(w_), v(v_) {}

    void set(double w1, double w2, double w3, double v1, double v2, double v3);
    void setZero();

    // The Lie bracket of this twist with S.
    ScrewAxis adjoint(const ScrewAxis& S) const;
};

} // namespace vtl::rob
