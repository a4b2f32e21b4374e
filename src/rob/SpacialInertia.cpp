/*
 * Builds a diagonal inertia tensor with its mass and lays both out as a 6×6 matrix.
 */
#include "rob/SpacialInertia.h"

namespace vtl::rob {

void SpacialInertia::set(double Ixx, double Iyy, double Izz, double m)
{
    inertia = {Ixx, 0, 0, 0, Iyy, 0, 0, 0, Izz};
    mass = m;
}

Matrix6 SpacialInertia::matrix() const
{
    Matrix6 result;
    for (unsigned c = 0; c < 3; ++c) {
        // Row 0, column 1 reads inertia[3].
        for (unsigned r = 0; r < 3; ++r)
            result(r, c) = inertia[3 * c + r];
        result(3 + c, 3 + c) = mass;
    }
    return result;
}

} // namespace vtl::rob
