#pragma once

#include "rob/Vec3.h"

namespace vtl::rob {

class Transform;

// A screw axis (w, v), angular part first.
struct ScrewAxis {
    Vec3Template<double> w;
    Vec3Template<double> v;

    ScrewAxis() = default;
    ScrewAxis(const Vec3Template<double>& w_, const Vec3Template<double>& v_) : w(w_), v(v_) {}
    // The screw of a revolute joint with unit direction (w1, w2, w3) through
    // the point q: v = q × w. A direction that is not of unit length within
    // 1e-6 (it comes from kinematic description files) throws
    // std::invalid_argument.
    ScrewAxis(double w1, double w2, double w3, double q1, double q2, double q3);

    // The exponential e^([S]θ) (include rob/Transform.h to use it); a zero w
    // throws std::overflow_error.
    Transform T(double theta) const;
};

} // namespace vtl::rob
