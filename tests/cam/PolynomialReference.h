#pragma once

// Roots of a polynomial by Eigen's companion-matrix solver, the reference the
// contact kernel's closed-form solvers are checked against. Compiled in a
// unit of its own: Eigen's solver costs the compiler more than all of the
// solvers' tests, and the random comparison calls it tens of thousands of
// times, so it is compiled once and optimised.

#include <complex>
#include <vector>

namespace polyref {

// All complex roots of the polynomial whose coefficients are given lowest
// power first (the highest not zero).
std::vector<std::complex<double>> wurzeln(const std::vector<double>& aufsteigend);

} // namespace polyref
