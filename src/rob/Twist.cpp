/*
 * Fills and clears spatial velocities and forms their bracket with a screw axis.
 */
#include "rob/Twist.h"

namespace vtl::rob {

void Twist::set(double w1, double w2, double w3, double v1, double v2, double v3)
{
    w = {w1, w2, w3};
    v = {v1, v2, v3};
}

void Twist::setZero()
{
    w = {};
    v = {};
}

ScrewAxis Twist::adjoint(const ScrewAxis& S) const
{
    // Bracketing a twist with its own w and v gives zero: v × w and w × v cancel.
    return ScrewAxis(w.cross(S.w), v.cross(S.w) + w.cross(S.v));
}

} // namespace vtl::rob
