#pragma once

#include "cam/prof/VectorOps.h"
#include "cam/prof/Werkzeug.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

// Helpers of the shapes of revolution: the meridian frame of a point, the
// verdict on the neighbours of a point whose contact normal is fixed, and
// the choice of a line's deciding point.
namespace prof {

// The rotation about z that takes P to (0, rho, P.z), row by row; the
// identity on the axis (rho < 1e-9). Returns rho.
inline double meridian_drehung(const double P[3], double M[9])
{
    const double rho = betrag2(P);
    M[0] = M[4] = M[8] = 1;
    M[1] = M[2] = M[3] = M[5] = M[6] = M[7] = 0;
    if (rho >= 1e-9) {
        const double kehrwert = 1 / rho;
        M[0] = P[1] * kehrwert;
        M[1] = -P[0] * kehrwert;
        M[3] = P[0] * kehrwert;
        M[4] = P[1] * kehrwert;
    }
    return rho;
}

// The meridian vector (0, r, z) turned back by the transpose of M.
inline void meridian_zurueck(const double M[9], double r, double z, double out[3])
{
    out[0] = M[3] * r;
    out[1] = M[4] * r;
    out[2] = z;
}

// The signs of the neighbour vectors against the contact normal (written
// for the given ones), then the vertex rule.
inline bool nachbarn_urteil(const double normale[3], const double* N1, int* S1, const double* N2, int* S2)
{
    int s1 = 0;
    int s2 = 0;
    if (N1)
        *S1 = s1 = Werkzeug::vorzeichen(skalar3(normale, N1));
    if (N2)
        *S2 = s2 = Werkzeug::vorzeichen(skalar3(normale, N2));
    return Werkzeug::eckenregel(N1, s1, N2, s2);
}

// A nearly horizontal line keeps to the edge from P to P + D: its point
// C nearest to the axis, Q at the line parameter g, when that lies on the
// edge; otherwise an end. The storing queries take the bounds as inside and
// the end nearer to the axis, the others the end on g's side.
inline void kantenpunkt_waagrecht(const double P[3], const double D[3], const double Q[3], double g, bool kontakt,
                                  double C[3])
{
    const bool innen = kontakt ? (g >= -1e-9 && g <= 1 + 1e-9) : (g > -1e-9 && g < 1 + 1e-9);
    if (innen) {
        C[0] = Q[0];
        C[1] = Q[1];
        C[2] = Q[2];
        return;
    }
    double PD[3];
    linkomb3(1, P, 1, D, PD);
    const bool anfang = kontakt ? betrag2(PD) >= betrag2(P) : g < 0;
    const double* E = anfang ? P : PD;
    C[0] = E[0];
    C[1] = E[1];
    C[2] = E[2];
}

// On a tilted, nearly horizontal edge the distance changes along the edge
// by up to the tilt times the edge's length, so the point chosen for a
// horizontal one need not be the nearest. The signed distance to a convex
// solid is convex along the edge: a golden-section search over P..P + D
// finds its least, and C moves there when that is nearer by more than
// 1e-12.
template <class Abstand>
void kantenpunkt_geneigt(const double P[3], const double D[3], const Abstand& abstand, double C[3])
{
    const auto punkt_bei = [&](double t, double X[3]) { linkomb3(1, P, t, D, X); };
    const auto wert = [&](double t) {
        double X[3];
        punkt_bei(t, X);
        return abstand(X);
    };
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = 0, b = 1;
    double x1 = b - g * (b - a), x2 = a + g * (b - a);
    double f1 = wert(x1), f2 = wert(x2);
    for (int i = 0; i < 80 && b - a > 1e-13; ++i) {
        if (f1 <= f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = wert(x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = wert(x2);
        }
    }
    double t = f1 <= f2 ? x1 : x2;
    double bestes = std::min(f1, f2);
    for (const double ende : {0.0, 1.0}) {
        const double f = wert(ende);
        if (f < bestes) {
            bestes = f;
            t = ende;
        }
    }
    if (bestes < abstand(C) - 1e-12)
        punkt_bei(t, C);
}

// The trace of the plane n.X + h = 0 in the vertical half-plane of its
// normal's horizontal part g = n_xy/S, S = |n_xy|: in (offset along g,
// height) the line o*S + z*n_z + h = 0, running upwards along (-n_z, S).
// Where it meets the circle of radius r about (o_c, z_c): 2 crossings,
// ascending along the trace, or 1 double point where it touches the circle
// or passes it by no more than band (a plane admitted within a section
// test's band), or none. lage is a crossing's place along the trace,
// measured from the foot of the axis point at height z_bezug; X the
// crossing in the tool frame. A nearly horizontal plane crosses the discs'
// planes far out: worked from the foot of the perpendicular from the
// circle's centre, the crossings keep their digits.
struct Spurschnitt
{
    int anzahl = 0;
    double lage[2] = {0, 0};
    double X[2][3] = {};
};

inline Spurschnitt spurschnitt(double S, double nz, double h, const double g[2], double o_c, double z_c, double r,
                               double z_bezug, double band)
{
    Spurschnitt k;
    const double abstand = o_c * S + z_c * nz + h;
    const double sehne2 = (r - std::fabs(abstand)) * (r + std::fabs(abstand));
    if (sehne2 < 0 && std::fabs(abstand) > r + band)
        return k;
    const double w = sehne2 > 0 ? std::sqrt(sehne2) : 0.0;
    k.anzahl = w > 0 ? 2 : 1;
    const double fuss_o = o_c - S * abstand, fuss_z = z_c - nz * abstand;
    const double fuss_lage = -nz * o_c + S * (z_c - z_bezug);
    for (int i = 0; i < 2; ++i) {
        const double schritt = i == 0 ? -w : w;
        const double o = fuss_o - schritt * nz;
        k.lage[i] = fuss_lage + schritt;
        k.X[i][0] = o * g[0];
        k.X[i][1] = o * g[1];
        k.X[i][2] = fuss_z + schritt * S;
    }
    return k;
}

// The parameter t of the point of the line P + t*D on the meridian line
// r = a*z + b, from the height z found on the line's profile. On a nearly
// horizontal line a small error in that height moves the point far along
// the line, off the meridian line and into a region that fixes a normal;
// Newton steps along the line itself take it back, each kept only when it
// brings the point closer.
inline double linie_auf_meridiangerade(const double P[3], const double D[3], double a, double b, double z)
{
    const auto rest = [&](double t, double& steigung) {
        double X[3];
        linkomb3(1, P, t, D, X);
        const double rho = betrag2(X);
        steigung = (rho > 0 ? skalar2(X, D) / rho : 0.0) - a * D[2];
        return rho - (a * X[2] + b);
    };
    double t = (z - P[2]) / D[2];
    double steigung;
    double r = rest(t, steigung);
    for (int schritt = 0; schritt < 3 && std::fabs(steigung) > 1e-12; ++schritt) {
        const double t_neu = t - r / steigung;
        double steigung_neu;
        const double r_neu = rest(t_neu, steigung_neu);
        if (!(std::fabs(r_neu) < std::fabs(r)))
            break;
        t = t_neu;
        r = r_neu;
        steigung = steigung_neu;
    }
    return t;
}

} // namespace prof
