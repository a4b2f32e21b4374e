#pragma once

// Small 3x3 linear algebra for lines inside a face: determinants by
// columns and the closest approach of two lines.

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <array>

namespace db {

using Vec3 = OpenMesh::Vec3d;
// Row-major: m[row][column].
using Matrix3 = std::array<std::array<double, 3>, 3>;

Matrix3 MatrixFromColumns(const Vec3& c0, const Vec3& c1, const Vec3& c2);
double Det3(const Matrix3& m);

// Solves p + alpha q + gamma n = r + beta s, the closest approach of the
// lines p + alpha q and r + beta s along the third direction n. The results
// are plain quotients: callers check the degeneracy code first.
class CramerSolver3
{
public:
    CramerSolver3(const Vec3& p, const Vec3& q, const Vec3& r, const Vec3& s, const Vec3& n);

    // 1: q or s has no length; 2: the three directions are dependent
    // (parallel lines); 0: solvable.
    static int Classify(const Vec3& q, const Vec3& s, double determinant);
    int Code() const { return code_; }
    bool IsDegenerate() const { return code_ == 2; }
    double Determinant() const { return det_; }
    double SolveFirst() const;
    double SolveSecond() const;
    double SolveThird() const;

private:
    Vec3 p_, q_, r_, s_, n_;
    Vec3 rhs_;
    double det_ = 0;
    int code_ = 0;
};

} // namespace db
