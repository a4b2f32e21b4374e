/*
 * Decides whether a contact on a rim or flank of slope m is compatible with the edges and faces
 * that meet there. The four keiltest variants share one template, which takes a sign for each edge
 * vector, applies the vertex rule and then, for a full pair, an extra test of the directions
 * between the two edges. The meridian and cross tests work on face vectors instead and give their
 * verdict directly. Nothing is stored between calls; apart from the verdict, only the signs go
 * back to the caller.
 */
#include "cam/prof/Werkzeug_irreg.h"

#include "cam/prof/PolySolvers.h"
#include "cam/prof/VectorOps.h"

#include <cmath>

namespace prof {

namespace {

// The rim tests' extra check with both vectors: false where the vectors'
// interpolation to height zero points below the rim's slope.
bool randtest(const double* E1, const double* E2)
{
    // The blend lambda * (E1 + E2) - E1 runs from -E1 at 0 to E2 at 1, and this lambda makes its
    // height zero. For E1 = (0, 1, 1) and E2 = (0, -3, 1) lambda is 0.5 and the blend's y is -2,
    // so the test fails.
    const double lambda = E1[2] / (E1[2] + E2[2]);
    return !(lambda * (E1[1] + E2[1]) - E1[1] < 0);
}

// The flank tests' extra check: the roots f of the quadratic where a mix of
// E1 and E2 lies on the cone of slope m. A root strictly inside (0, 1)
// whose mixed height has the side given by unten (< 0) or not (> 0) fails.
bool kegeltest(double m, const double* E1, const double* E2, bool unten)
{
    const double s[3] = {E1[0] + E2[0], E1[1] + E2[1], E1[2] + E2[2]};
    // Scaling z by +m in one factor and -m in the other makes their dot product x^2 + y^2 -
    // m^2*z^2, which is zero on the cone: (3, 4, 5) with m = 1 gives 0.
    const double w1[3] = {s[0], s[1], m * s[2]};
    const double w2[3] = {s[0], s[1], -m * s[2]};
    const double w3[3] = {E2[0], E2[1], m * E2[2]};
    const double w4[3] = {E2[0], E2[1], -m * E2[2]};
    double f[2];
    if (quadsolve(skalar3(w1, w2), 2 * skalar3(w3, w2), skalar3(w3, w4), f) != 2)
        return true;
    for (double wurzel : f) {
        if (wurzel <= 0 || wurzel >= 1)
            continue;
        const double hoehe = wurzel * (E1[2] + E2[2]) - E1[2];
        if (unten ? hoehe < 0 : hoehe > 0)
            return false;
    }
    return true;
}

// Compares the y run per unit of height with m. Reversing E keeps the ratio but flips the sign:
// with m = 0.5, (0, -1, 2) gives 1 and (0, 1, -2) gives -1. Nearly horizontal vectors give 0 and
// never reach the division.
int oberer_rand_zeichen(double m, const double* E)
{
    if (E[2] < -1e-9)
        return m - 1e-9 > E[1] / E[2] ? -1 : 0;
    if (E[2] > 1e-9)
        return m - 1e-9 > E[1] / E[2] ? 1 : 0;
    return 0;
}

// The same comparison as for the upper rim with the signs exchanged.
int unterer_rand_zeichen(double m, const double* E)
{
    if (E[2] > 1e-9)
        return m - 1e-9 > E[1] / E[2] ? -1 : 0;
    if (E[2] < -1e-9)
        return m - 1e-9 > E[1] / E[2] ? 1 : 0;
    return 0;
}

// Here the ratio uses the full horizontal length, and a nonzero sign needs a negative m: with m =
// -1, (0, 0.5, -1) has ratio -0.5 and gives -1.
int mantel_rechts_zeichen(double m, const double* E)
{
    if (E[2] < -1e-9)
        return betrag2(E) / E[2] > m + 1e-9 ? -1 : 0;
    if (E[2] > 1e-9)
        return -m - 1e-9 > betrag2(E) / E[2] ? 1 : 0;
    return 0;
}

// The counterpart for positive m: (0.3, 0.4, 1) has ratio 0.5, which is below m = 1, and gives -1.
int mantel_links_zeichen(double m, const double* E)
{
    if (E[2] > 1e-9)
        return betrag2(E) / E[2] < m - 1e-9 ? -1 : 0;
    if (E[2] < -1e-9)
        return betrag2(E) / E[2] > 1e-9 - m ? 1 : 0;
    return 0;
}

// Signs for the given vectors, then the vertex rule; with both vectors a
// passing verdict still goes through the extra test when it applies.
template <typename Zeichen, typename Zusatz>
bool keiltest(double m, const double* E1, int* S1, const double* E2, int* S2, Zeichen zeichen, Zusatz zusatz)
{
    // An absent vector keeps sign 0 and its output pointer is not touched, so that pointer may be
    // null.
    int s1 = 0, s2 = 0;
    if (E1)
        *S1 = s1 = zeichen(m, E1);
    if (E2)
        *S2 = s2 = zeichen(m, E2);
    if (!Werkzeug::eckenregel(E1, s1, E2, s2))
        return false;
    // The extra test reads both vectors, so a single edge or none is settled by the vertex rule
    // alone.
    return !(E1 && E2) || zusatz(E1, E2);
}

bool meridiantest(double m, const double D[3], const double u[3], const double w[3], bool negativ)
{
    double u2[3] = {u[0], u[1], u[2]};
    double w2[3] = {w[0], w[1], w[2]};
    if (std::fabs(D[0]) >= 1e-9) {
        const double l = betrag2(D);
        // Turns about z until the horizontal part of D lies along +y. The guard on D[0] also keeps
        // l away from zero.
        const double drehung[9] = {D[1] / l, -D[0] / l, 0, D[0] / l, D[1] / l, 0, 0, 0, 1};
        matvec3(drehung, u, u2);
        matvec3(drehung, w, w2);
    }
    const double y[3] = {0, 1, 0};
    double k[3];
    // k is (-w2[2], 0, w2[0]): perpendicular to w2 and within the x-z plane. It is then pointed to
    // the side of u2.
    kreuz3(w2, y, k);
    if (skalar3(k, u2) < 0) {
        k[0] = -k[0];
        k[1] = -k[1];
        k[2] = -k[2];
    }
    // Only a downward k can fail, which also keeps the division off zero. With m = 0.5, k = (0.2,
    // 0, -1) is too steep and fails, while (1, 0, -1) passes.
    if (k[2] < 0) {
        const double steigung = std::fabs(k[0] / k[2]);
        if (negativ ? steigung < -m : m > steigung)
            return false;
    }
    return true;
}

} // namespace

bool Werkzeug_irreg::keiltest_oberer_rand(double m, const double*, const double* E1, int* S1, const double* E2,
                                          int* S2)
{
    return keiltest(m, E1, S1, E2, S2, oberer_rand_zeichen, [](const double* e1, const double* e2) {
        const bool gilt = (e1[2] > 1e-9 && e2[2] > 0) || (e2[2] < 1e-9 && e1[2] < 0);
        return !gilt || randtest(e1, e2);
    });
}

bool Werkzeug_irreg::keiltest_unterer_rand(double m, const double*, const double* E1, int* S1, const double* E2,
                                           int* S2)
{
    return keiltest(m, E1, S1, E2, S2, unterer_rand_zeichen, [](const double* e1, const double* e2) {
        // Both heights share a sign here and one exceeds 1e-9 in size, so randtest divides by a
        // nonzero sum and its lambda stays within 0 to 1.
        const bool gilt = (e1[2] < -1e-9 && e2[2] <= 0) || (e2[2] > 1e-9 && e1[2] >= 0);
        return !gilt || randtest(e1, e2);
    });
}

bool Werkzeug_irreg::keiltest_mantel_rechts(double m, const double*, const double* E1, int* S1, const double* E2,
                                            int* S2)
{
    return keiltest(m, E1, S1, E2, S2, mantel_rechts_zeichen, [m](const double* e1, const double* e2) {
        // True when -E1 or E2, the two directions leading away from the vertex, points downward.
        const bool gilt = e1[2] > 1e-9 || e2[2] < -1e-9;
        return !gilt || kegeltest(m, e1, e2, true);
    });
}

bool Werkzeug_irreg::keiltest_mantel_links(double m, const double*, const double* E1, int* S1, const double* E2,
                                           int* S2)
{
    return keiltest(m, E1, S1, E2, S2, mantel_links_zeichen, [m](const double* e1, const double* e2) {
        const bool gilt = e1[2] < -1e-9 || e2[2] > -1e-9;
        return !gilt || kegeltest(m, e1, e2, false);
    });
}

bool Werkzeug_irreg::quertest(const double*, const double r[3], const double n[3])
{
    // h = (0, 0, 1) x n
    double h[3] = {-n[1], n[0], 0};
    // A vertical n leaves no horizontal direction to judge, so it passes.
    if (betrag3(h) < 1e-9)
        return true;
    // Only the y component is read afterwards, so it alone is flipped. For n = (1, 0, 0), h is (0,
    // 1, 0): r = (0, 1, 0) passes and r = (0, -1, 0) fails.
    if (skalar3(h, r) < 0)
        h[1] = -h[1];
    return h[1] >= 0;
}

bool Werkzeug_irreg::quertest2(const double* P, const double r[3], const double n[3])
{
    return quertest(P, r, n);
}

bool Werkzeug_irreg::meridiantest_negativ(double m, const double*, const double D[3], const double u[3],
                                          const double w[3])
{
    return meridiantest(m, D, u, w, true);
}

bool Werkzeug_irreg::meridiantest_positiv(double m, const double*, const double D[3], const double u[3],
                                          const double w[3])
{
    return meridiantest(m, D, u, w, false);
}

} // namespace prof
