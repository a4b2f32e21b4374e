/*
 * Solves a 3x3 linear system by Cramer's rule: the constructor fixes the right side r - p, the
 * determinant of the columns q, -s, n and a degeneracy code, and each Solve method replaces one
 * column by the right side and divides by that determinant.
 */
#include "geodesic/CramerSolver3.h"

#include <cmath>

namespace db {

namespace {

constexpr double kCramerTiny = 1e-16;

} // namespace

Matrix3 MatrixFromColumns(const Vec3& c0, const Vec3& c1, const Vec3& c2)
{
    Matrix3 m{};
    for (int i = 0; i < 3; ++i) {
        m[i][0] = c0[i];
        m[i][1] = c1[i];
        m[i][2] = c2[i];
    }
    return m;
}

double Det3(const Matrix3& m)
{
    return m[0][0] * m[1][1] * m[2][2] + m[0][1] * m[1][2] * m[2][0] + m[0][2] * m[1][0] * m[2][1] -
           m[0][2] * m[1][1] * m[2][0] - m[0][0] * m[1][2] * m[2][1] - m[0][1] * m[1][0] * m[2][2];
}

// Moving beta s to the left side gives the column -s. With p at the origin, q, s, n the x, y, z
// axes and r = (2, 3, 4), det_ is -1, alpha 2, beta -3 and gamma 4. det_ must be initialised
// before code_, which reads it.
CramerSolver3::CramerSolver3(const Vec3& p, const Vec3& q, const Vec3& r, const Vec3& s, const Vec3& n)
    : p_(p), q_(q), r_(r), s_(s), n_(n), rhs_(r - p), det_(Det3(MatrixFromColumns(q, -s, n))),
      code_(Classify(q, s, det_))
{
}

int CramerSolver3::Classify(const Vec3& q, const Vec3& s, double determinant)
{
    if (q.norm() <= kCramerTiny || s.norm() <= kCramerTiny)
        return 1;
    if (std::abs(determinant) <= kCramerTiny)
        return 2;
    return 0;
}

double CramerSolver3::SolveFirst() const
{
    return Det3(MatrixFromColumns(rhs_, -s_, n_)) / det_;
}

double CramerSolver3::SolveSecond() const
{
    return Det3(MatrixFromColumns(q_, rhs_, n_)) / det_;
}

double CramerSolver3::SolveThird() const
{
    return Det3(MatrixFromColumns(q_, -s_, rhs_)) / det_;
}

} // namespace db
