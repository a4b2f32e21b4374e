#pragma once

// Real roots of polynomials of degree two to four, and a root polisher.
// Root arrays are the caller's; a solver writes only as many entries as the
// count it returns.
namespace prof {

// Roots of a*x^2 + b*x + c = 0, ascending. Returns 3, writing nothing, when
// every x is a root (a = b = c = 0).
int quadsolve(double a, double b, double c, double x[2]);

// Roots of a*x^3 + b*x^2 + c*x + d = 0, ascending; a double root is
// reported once. Throws MathFehler when a = 0.
int kubsolve(double a, double b, double c, double d, double x[3]);

// Roots of a*x^4 + b*x^3 + c*x^2 + d*x + e = 0, ascending. Throws MathFehler
// when a = 0 or when the resolvent cubic yields no positive root.
int quartsolve(double a, double b, double c, double d, double e, double x[4]);

// A root of sum(coeff[i] * x^i, i = 0..n) refined from x0 in at most k
// steps. Throws MathFehler when the derivative vanishes on the way.
double poly_nullstelle(int n, const double* coeff, double x0, int k);

} // namespace prof
