/*
 * Fills the matrix one joint screw at a time and multiplies it by joint speeds to get a twist;
 * both keep the w rows above the v rows.
 */
#include "rob/GeometricJacobian.h"

#include <stdexcept>

namespace vtl::rob {

void GeometricJacobian::setCol(int j, const ScrewAxis& S)
{
    // Tested while still signed, since -1 as unsigned would be a huge column number.
    if (j < 0 || j > 5)
        throw std::out_of_range("GeometricJacobian column out of range");
    const unsigned c = static_cast<unsigned>(j);
    (*this)(0, c) = S.w.x;
    (*this)(1, c) = S.w.y;
    (*this)(2, c) = S.w.z;
    (*this)(3, c) = S.v.x;
    (*this)(4, c) = S.v.y;
    (*this)(5, c) = S.v.z;
}

Twist GeometricJacobian::operator*(const Vector6& qdot) const
{
    double out[6] = {};
    for (unsigned c = 0; c < 6; ++c) {
        for (unsigned r = 0; r < 6; ++r)
            out[r] += (*this)(r, c) * qdot.values[c];
    }
    return Twist({out[0], out[1], out[2]}, {out[3], out[4], out[5]});
}

} // namespace vtl::rob
