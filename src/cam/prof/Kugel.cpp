/*
 * Answers the same kinds of query for a sphere centred on the tool axis, mostly by reducing them
 * to the distance of something from the centre. Point and line queries go through shared workers
 * that return this distance as well, and the contact forms use it to choose between a point inside
 * the sphere and one on its surface. Distances are signed, negative inside, down to -r at the
 * centre. Only the contact forms change the object, by overwriting kontakt.
 */
#include "cam/prof/Kugel.h"

#include "cam/prof/Diagnose.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace prof {

Kugel::Kugel(double radius, double boden) : r(radius), zb(boden), zt(boden + 2 * radius), zc(boden + radius)
{
    if (radius < 1e-9)
        throw WerkzeugFehler();
    // Height of the centre over the frame origin, taken positive, plus the radius: the farthest
    // the sphere reaches. boden = -2 and r = 5 put the centre at 3 and give 8.
    umkreisradius = std::fabs(zb + r) + r;
}

// Below 1e-9 normale is not a unit vector, so callers test the returned distance again before they
// use it as a direction.
double Kugel::zur_mitte(const double X[3], double normale[3], double& abstand) const
{
    const double w[3] = {X[0], X[1], X[2] - zc};
    const double d = betrag3(w);
    if (d < 1e-9) {
        // No direction to speak of: w is handed on as it is.
        normale[0] = w[0];
        normale[1] = w[1];
        normale[2] = w[2];
        abstand = -r;
        return d;
    }
    abstand = d - r;
    normale[0] = w[0] / d;
    normale[1] = w[1] / d;
    normale[2] = w[2] / d;
    return d;
}

// At the centre S1 and S2 are not written; otherwise each is written only if its normal is given.
bool Kugel::punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
                  double& abstand, double& d) const
{
    d = zur_mitte(P, normale, abstand);
    if (d < 1e-9)
        return true; // at the centre every direction is nearest: no signs to give
    int s1 = 0, s2 = 0;
    if (N1)
        *S1 = s1 = vorzeichen(skalar3(normale, N1));
    if (N2)
        *S2 = s2 = vorzeichen(skalar3(normale, N2));
    return eckenregel(N1, s1, N2, s2);
}

bool Kugel::gerade(const double P[3], const double D[3], const double* N, double normale[3], double& abstand,
                   double X[3], double& d) const
{
    const double zuC[3] = {-P[0], -P[1], zc - P[2]};
    // Parameter of the centre's foot on the line. D must not be zero, and the value is not limited
    // to 0..1, so the foot may lie beyond either end of D.
    const double t = skalar3(zuC, D) / skalar3(D, D);
    linkomb3(1, P, t, D, X);
    d = zur_mitte(X, normale, abstand);
    if (d < 1e-9)
        return true;
    // Without N every line is accepted; with it, the direction from the centre to the foot must
    // not point against N.
    return !N || skalar3(normale, N) >= 0;
}

bool Kugel::abstand_punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                          double normale[3], double& abstand)
{
    double d;
    return punkt(P, N1, S1, N2, S2, normale, abstand, d);
}

bool Kugel::abstand_punkt_kontakt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                  double normale[3], double& abstand)
{
    double d;
    const bool ergebnis = punkt(P, N1, S1, N2, S2, normale, abstand, d);
    // A point inside or on the sphere is its own contact. One outside is pulled radially to the
    // surface: at 8 from the centre with r = 5 it moves in by 3.
    if (d < 1e-9 || d <= r) {
        kontakt[0] = P[0];
        kontakt[1] = P[1];
        kontakt[2] = P[2];
    } else {
        kontakt[0] = r * normale[0];
        kontakt[1] = r * normale[1];
        kontakt[2] = zc + r * normale[2];
    }
    return ergebnis;
}

bool Kugel::abstand_gerade(const double P[3], const double D[3], const double* N, const double*, double normale[3],
                           double& abstand)
{
    double X[3], d;
    return gerade(P, D, N, normale, abstand, X, d);
}

bool Kugel::abstand_gerade_kontakt(const double P[3], const double D[3], const double* N, const double*,
                                   double normale[3], double& abstand)
{
    double X[3], d;
    const bool ergebnis = gerade(P, D, N, normale, abstand, X, d);
    // The contact is set to the exact centre, because the direction is unusable there.
    if (d < 1e-9) {
        kontakt[0] = 0;
        kontakt[1] = 0;
        kontakt[2] = zc;
    } else if (d <= r) {
        kontakt[0] = X[0];
        kontakt[1] = X[1];
        kontakt[2] = X[2];
    } else {
        kontakt[0] = r * normale[0];
        kontakt[1] = r * normale[1];
        kontakt[2] = zc + r * normale[2];
    }
    return ergebnis;
}

double Kugel::abstand_ebene(const double Q[3], const double n[3], double richtung[3])
{
    // s: the signed height of the centre over the plane.
    const double zuC[3] = {-Q[0], -Q[1], zc - Q[2]};
    const double s = skalar3(n, zuC);
    // richtung leads from the centre towards the plane, and is -n if the plane passes exactly
    // through the centre. n must have unit length for s to be a distance: s = 3 with r = 5 returns
    // -2, a cut 2 deep.
    const double seite = s >= 0 ? -1.0 : 1.0;
    richtung[0] = seite * n[0];
    richtung[1] = seite * n[1];
    richtung[2] = seite * n[2];
    return std::fabs(s) - r;
}

double Kugel::abstand_ebene_kontakt(const double Q[3], const double n[3], double richtung[3])
{
    const double abstand = abstand_ebene(Q, n, richtung);
    const double zuC[3] = {-Q[0], -Q[1], zc - Q[2]};
    const double s = skalar3(n, zuC);
    // Inside: the centre's foot on the plane; outside: the point facing it.
    const double schritt = std::fabs(s) < r ? -s : (s < 0 ? r : -r);
    kontakt[0] = schritt * n[0];
    kontakt[1] = schritt * n[1];
    kontakt[2] = zc + schritt * n[2];
    return abstand;
}

double Kugel::radius(double z) const
{
    if (z < zb || z > zt)
        return 0;
    const double h = z - zc;
    // At the two ends h * h can exceed r * r by rounding; the clamp keeps the root from turning
    // into NaN.
    return std::sqrt(std::max(0.0, r * r - h * h));
}

int Kugel::schnitt_gerade(const Punkt& punkt, const double d[3], double t[2]) const
{
    // Without a motion the quadratic holds for every parameter only for a
    // point on the sphere, which the interval helper refuses.
    const double w[3] = {punkt.P[0], punkt.P[1], punkt.P[2] - zc};
    // Solves |w - t * d| = r, the sphere moving by t * d. For w = (0, 0, -7), d = (0, 0, -1) and r
    // = 5 the parameters are 2 and 12.
    return strahl_intervall(skalar3(d, d), -2 * skalar3(d, w), skalar3(w, w) - r * r, t);
}

bool Kugel::schnitt_ebene(const double n[3], double h, double S[3]) const
{
    // Signed height of the centre over the plane n * X + h = 0, n being a unit vector. S is the
    // centre's foot: zc = 5, n = (0, 0, 1) and h = -2 give s = 3 and S at height 2.
    const double s = n[2] * zc + h;
    if (std::fabs(s) > r + 1e-9)
        return false;
    S[0] = -s * n[0];
    S[1] = -s * n[1];
    S[2] = zc - s * n[2];
    return true;
}

// d must have unit length, or the two points miss the surface. A sphere has single extreme points
// in every direction, so art is 0 throughout.
void Kugel::extrempunkte(const double d[3], double, Extrempunkt& erster, Extrempunkt& zweiter) const
{
    erster.art = 0;
    zweiter.art = 0;
    for (int i = 0; i < 3; ++i) {
        const double c = i == 2 ? zc : 0.0;
        erster.punkt[i] = c + r * d[i];
        zweiter.punkt[i] = c - r * d[i];
    }
}

int Kugel::seite(const double X[3], const double D[3], const double*, int) const
{
    const double w[3] = {X[0], X[1], X[2] - zc};
    // Positive when D leads outwards at X, 0 when it is tangential. Motion and sense play no part,
    // unlike for the disc.
    const double s = skalar3(w, D);
    if (std::fabs(s) < 1e-8)
        return 0;
    return s > 0 ? 1 : -1;
}

void Kugel::schnitt_kante(const Kante& kante, const double d[3], const double n[3], double h, const double q[3],
                          double e, double& lambda_ein, int fest_ein, double& kante_ein, double& lambda_aus,
                          int fest_aus, double& kante_aus, int, const double*, int, const double*,
                          const double*) const
{
    // c is the centre's signed height over the edge's plane and M its foot there, the middle of
    // the section circle. r = 5 and c = 3 give a circle of radius 4; if the plane misses the
    // sphere the radius is clamped to 0 and both candidates fall on M.
    const double c = n[2] * zc + h;
    const double M[3] = {-c * n[0], -c * n[1], zc - c * n[2]};
    const double rho = std::sqrt(std::max(0.0, r * r - c * c));
    // The section circle's extreme points across the edge line.
    double X1[3], X2[3];
    linkomb3(1, M, rho, q, X1);
    linkomb3(1, M, -rho, q, X2);
    // Both candidates are single points, so their play along the edge is 0.
    kantenberuehrungen(kante, d, q, e, X1, 0, X2, 0, lambda_ein, fest_ein, kante_ein, lambda_aus, fest_aus, kante_aus);
}

} // namespace prof
