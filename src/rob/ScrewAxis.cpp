#include "rob/ScrewAxis.h"

#include "rob/Transform.h"

#include <cmath>
#include <stdexcept>

namespace vtl::rob {

ScrewAxis::ScrewAxis(double w1, double w2, double w3, double q1, double q2, double q3) : w(w1, w2, w3)
{
    // Directions come from kinematic description files: check them always.
    if (std::abs(w1 * w1 + w2 * w2 + w3 * w3 - 1) >= 1e-6)
        throw std::invalid_argument("screw axis direction is not of unit length");
    v = Vec3Template<double>(q1, q2, q3).cross(w);
}

Transform ScrewAxis::T(double theta) const
{
    const RotationTemplate<double> rotation(theta, w);
    // G(θ)·v = θ·v + (1 − cos θ)·(w × v) + (θ − sin θ)·(w × (w × v))
    const Vec3Template<double> wv = w.cross(v);
    const Vec3Template<double> wwv = w.cross(wv);
    const Vec3Template<double> translation = v * theta + wv * (1 - std::cos(theta)) + wwv * (theta - std::sin(theta));
    return Transform(rotation, translation);
}

} // namespace vtl::rob
