#pragma once

#include "cam/prof/Fehler.h"

#include <cmath>

// Real roots of polynomials of degree two to four, and a root polisher.
// Root arrays are the caller's; a solver writes only as many entries as the
// count it returns.
namespace prof {

// Roots of a*x^2 + b*x + c = 0, ascending. Returns 3, writing nothing, when
// every x is a root (a = b = c = 0). Inline, as the tools' ray queries
// solve one per call.
inline int quadsolve(double a, double b, double c, double x[2])
{
    if (a != 0) {
        const double h = b / a / 2;
        const double d = h * h - c / a;
        if (d < 0)
            return 0;
        if (d != 0) {
            const double w = std::sqrt(d);
            x[0] = -h - w;
            x[1] = -h + w;
            return 2;
        }
        x[0] = -h;
        return 1;
    }
    if (b != 0) {
        x[0] = -c / b;
        return 1;
    }
    return c != 0 ? 0 : 3;
}

// Roots of a*x^3 + b*x^2 + c*x + d = 0, ascending; a double root is
// reported once. Throws MathFehler when a = 0.
int kubsolve(double a, double b, double c, double d, double x[3]);

// Roots of a*x^4 + b*x^3 + c*x^2 + d*x + e = 0, ascending. Throws MathFehler
// when a = 0 or when no positive root of the resolvent cubic is found, which
// only coefficients beyond the range of doubles bring about.
int quartsolve(double a, double b, double c, double d, double e, double x[4]);

// One step of regula falsi with the Pegasus modification on the bracket
// (x0, f0), (x1, f1), given the new point x2 and its value f2: x2 becomes
// the newer end; the older end stays, its value scaled down, when f2 has
// f1's sign.
inline void pegasus_schritt(double& x0, double& f0, double& x1, double& f1, double x2, double f2)
{
    if (f2 * f1 <= 0) {
        x0 = x1;
        f0 = f1;
    } else {
        f0 = f0 * f1 / (f1 + f2);
    }
    x1 = x2;
    f1 = f2;
}

// A root of sum(coeff[i] * x^i, i = 0..n) refined from x0 in at most k
// steps. Throws MathFehler when the derivative vanishes on the way. Inline,
// so that a call of fixed degree unrolls its evaluation.
inline double poly_nullstelle(int n, const double* coeff, double x0, int k)
{
    double x = x0;
    double f = 1;
    for (int schritt = 0; schritt < k; ++schritt) {
        // Taylor coefficients at x: p(x), p'(x) and p''(x)/2.
        double P = coeff[n], P1 = 0, P2 = 0;
        for (int i = n - 1; i >= 0; --i) {
            P2 = P2 * x + P1;
            P1 = P1 * x + P;
            P = P * x + coeff[i];
        }
        if (std::fabs(P) < 1e-30)
            break;
        if (std::fabs(P1) < 1e-30)
            throw MathFehler();
        const double P1_2 = P1 * P1;
        if (P1_2 != 0 && P2 * P != 0)
            f = 1 / (1 - 2 * P2 * P / P1_2);
        const double delta = f * P / P1;
        if (std::fabs(delta / x) < 1e-15)
            break;
        x -= delta;
    }
    return x;
}

} // namespace prof
