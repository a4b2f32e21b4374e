#include "cam/prof/PolySolvers.h"

#include "cam/prof/Diagnose.h"
#include "cam/prof/Fehler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace prof {

namespace {

double kubikwurzel(double v)
{
    const double w = std::pow(std::fabs(v), 1.0 / 3.0);
    return v < 0 ? -w : w;
}

double wurzelVorzeichen(double v)
{
    return v < 0 ? -1.0 : 1.0;
}

// Adds the real roots of y^2 + lin*y + konst = 0, shifted by -h, in the
// order smaller root first; the tests are exact.
void quadratischer_faktor(double lin, double konst, double h, double* x, int& anzahl)
{
    const double halb = -lin / 2;
    const double d = lin * lin / 4 - konst;
    if (d == 0) {
        x[anzahl++] = halb - h;
    } else if (d > 0) {
        const double w = std::sqrt(d);
        x[anzahl++] = halb - w - h;
        x[anzahl++] = halb + w - h;
    }
}

// The resolvent is -q^2 < 0 at 0 and grows without bound, so with q != 0
// it always has a positive root, and any positive root factors the
// quartic. Cardano's form loses it to rounding when it nearly coincides
// with a second root next to 0 (the quartic's roots then come in two
// nearly equal complex pairs): shifted by a third of the quadratic
// coefficient, the pair's discriminant drowns in the rounding of terms of
// order one, and the polish from there can stay on the flat between them.
// The resolvent itself, unshifted, is exact enough near 0; bisected from 0
// to the bound on its roots, it gives the positive root.
double positive_resolventenwurzel(const double k[4])
{
    const auto wert = [&](double z) { return ((z + k[2]) * z + k[1]) * z + k[0]; };
    double unten = 0;
    double oben = 1 + std::max({std::fabs(k[0]), std::fabs(k[1]), std::fabs(k[2])});
    const double w = wert(oben);
    // Each step halves the bracket, so the doubles between its ends are
    // spent long before the bound.
    for (int i = 0; i < 2200 && k[0] < 0 && w > 0 && std::isfinite(w); ++i) {
        const double mitte = unten + (oben - unten) / 2;
        if (mitte <= unten || mitte >= oben)
            return oben;
        (wert(mitte) > 0 ? oben : unten) = mitte;
    }
    melde(" quartsolve: kubische Gleichung hat keine positive Loesung!");
    throw MathFehler();
}

} // namespace

int kubsolve(double a, double b, double c, double d, double x[3])
{
    if (a == 0) {
        melde("kubsolve: a=0\n");
        throw MathFehler();
    }
    const double B = b / a;
    const double s = B / 3;
    const double ca = c / a;
    const double p = ca - B * B / 3;
    const double q = 2 * B * B * B / 27 - ca * B / 3 + d / a;
    const double D = q * q / 4 + p * p * p / 27;

    if (p == 0) {
        x[0] = (q == 0 ? 0.0 : -wurzelVorzeichen(q) * kubikwurzel(std::fabs(q))) - s;
        return 1;
    }
    if (q == 0) {
        if (p < 0) {
            const double w = std::sqrt(-p);
            x[0] = -w - s;
            x[1] = -s;
            x[2] = w - s;
            return 3;
        }
        x[0] = -s;
        return 1;
    }
    if (D > 0) {
        // u + v with u*v = -p/3. Taking the cube root whose radicand adds
        // up rather than cancels, and the other from the product, keeps
        // the root exact where sqrt(D) nearly equals |q|/2.
        const double w = std::sqrt(D);
        const double u = kubikwurzel(-q / 2 - wurzelVorzeichen(q) * w);
        x[0] = u - p / (3 * u) - s;
        return 1;
    }
    if (D == 0) {
        const double l = -wurzelVorzeichen(q) * kubikwurzel(4 * std::fabs(q));
        if (l < 0) {
            x[0] = l - s;
            x[1] = -l / 2 - s;
        } else {
            x[0] = -l / 2 - s;
            x[1] = l - s;
        }
        return 2;
    }
    // Three real roots. Rounding can carry the cosine a hair beyond 1 when
    // two roots nearly coincide; acos would then give no angle at all.
    const double T = 6.28318530717958;
    const double h = std::sqrt(-p * p * p / 27);
    const double phi = std::acos(std::clamp(-q / (2 * h), -1.0, 1.0));
    const double m = 2 * kubikwurzel(h);
    x[0] = m * std::cos(phi / 3) - s;
    x[1] = m * std::cos((phi + T) / 3) - s;
    x[2] = m * std::cos((phi - T) / 3) - s;
    if (x[0] > x[1])
        std::swap(x[0], x[1]);
    if (x[1] > x[2])
        std::swap(x[1], x[2]);
    if (x[0] > x[1])
        std::swap(x[0], x[1]);
    return 3;
}

int quartsolve(double a, double b, double c, double d, double e, double x[4])
{
    if (a == 0) {
        melde("quartsolve: a=0\n");
        throw MathFehler();
    }
    const double B = b / a;
    const double C = c / a;
    const double Da = d / a;
    const double h = B / 4;
    double p = -3 * B * B / 8 + C;
    double q = B * B * B / 8 - B * C / 2 + Da;
    double r = -3 * B * B * B * B / 256 + B * B * C / 16 - B * Da / 4 + e / a;
    if (std::fabs(p) < 1e-12)
        p = 0;
    if (std::fabs(q) < 1e-12)
        q = 0;
    if (std::fabs(r) < 1e-12)
        r = 0;

    int anzahl = 0;
    if (q == 0) {
        // y^4 + p*y^2 + r = 0
        double D = p * p / 4 - r;
        if (std::fabs(D) < 1e-12)
            D = 0;
        if (D < 0)
            return 0;
        if (D == 0) {
            if (p > 0)
                return 0;
            if (p == 0) {
                x[0] = -h;
                return 1;
            }
            const double w = std::sqrt(-p / 2);
            x[0] = -w - h;
            x[1] = w - h;
            return 2;
        }
        if (r == 0) {
            if (p > 0) {
                x[0] = -h;
                return 1;
            }
            const double w = std::sqrt(-p);
            x[0] = -w - h;
            x[1] = -h;
            x[2] = w - h;
            return 3;
        }
        const double w = std::sqrt(D);
        const double z1 = -p / 2 - w;
        const double z2 = -p / 2 + w;
        if (z2 < 0)
            return 0;
        if (z1 < 0) {
            x[0] = -std::sqrt(z2) - h;
            x[1] = std::sqrt(z2) - h;
            return 2;
        }
        x[0] = -std::sqrt(z2) - h;
        x[1] = -std::sqrt(z1) - h;
        x[2] = std::sqrt(z1) - h;
        x[3] = std::sqrt(z2) - h;
        return 4;
    }

    // The resolvent cubic; its largest root z makes the quartic the product
    // of two real quadratic factors.
    const int kub = kubsolve(1, 2 * p, p * p - 4 * r, -q * q, x);
    if (kub == 0) {
        melde("quartsolve: kubische Gleichung hat keine Loesung!\n");
        throw MathFehler();
    }
    const double resolvente[4] = {-q * q, p * p - 4 * r, 2 * p, 1};
    double z = poly_nullstelle(3, resolvente, x[kub - 1], 5);
    if (z <= 0)
        z = positive_resolventenwurzel(resolvente);
    const double s = std::sqrt(z);
    const double w1 = (p + z + q / s) / 2;
    const double w2 = (p + z - q / s) / 2;
    quadratischer_faktor(-s, w1, h, x, anzahl);
    quadratischer_faktor(s, w2, h, x, anzahl);

    for (int i = anzahl - 1; i > 0; --i) {
        int groesster = 0;
        for (int j = 1; j <= i; ++j)
            if (x[j] > x[groesster])
                groesster = j;
        std::swap(x[groesster], x[i]);
    }
    return anzahl;
}

} // namespace prof
