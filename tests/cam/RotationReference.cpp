// The reference's searches, compiled once and optimised (see the header):
// the random suites spend most of their time in them.

#include "RotationReference.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace rotref {

// The guess is taken by value, so a caller may pass one variable both as t and as vermutung: the
// old minimiser is read before the new one is written.
double Profil::linie_min(const double P[3], const double D[3], double a, double b, double& t, int n,
                         double schranke, double vermutung) const
{
    return minimum(entlang(P, D), a, b, t, n, schranke, vermutung);
}

void Profil::bogen_von_bis(double zm, double rm, double R, double z0, double r0, double z1, double r1)
{
    const double w0 = std::atan2(r0 - rm, z0 - zm);
    // Both angles lie in [-pi, pi], so their difference can exceed half a turn and is folded back
    // once. From 3/4 pi to -3/4 pi the difference is -3/2 pi, which becomes a sweep of pi/2. A
    // difference of exactly half a turn keeps its sign.
    double dw = std::atan2(r1 - rm, z1 - zm) - w0;
    if (dw > M_PI)
        dw -= 2 * M_PI;
    else if (dw < -M_PI)
        dw += 2 * M_PI;
    fuege_an({true, z0, r0, z1, r1, zm, rm, R, w0, dw});
}

[[gnu::flatten]] double Profil::abstand2(double z, double r) const
{
    double quadrat = std::numeric_limits<double>::infinity();
    double direkt = std::numeric_limits<double>::infinity();
    int schnitte = 0;
    for (const Teil& t : teile) {
        t.abstand(z, r, quadrat, direkt);
        schnitte += t.schnitte(z, r);
    }
    const double d = std::min(std::sqrt(quadrat), direkt);
    // A ray towards growing r leaves the solid for good, so an odd number of crossings means that
    // it started inside.
    return schnitte % 2 ? -d : d;
}

std::vector<double> Profil::teilabstaende(double z, double r) const
{
    std::vector<double> a;
    for (const Teil& t : teile)
        a.push_back(t.abstand(z, r));
    std::sort(a.begin(), a.end());
    return a;
}

void Profil::gradient(const double X[3], double g[3], double h) const
{
    for (int i = 0; i < 3; ++i) {
        double a[3] = {X[0], X[1], X[2]};
        double b[3] = {X[0], X[1], X[2]};
        a[i] += h;
        b[i] -= h;
        g[i] = (abstand(a) - abstand(b)) / (2 * h);
    }
}

double Profil::umkreis() const
{
    double r = 0;
    for (const Teil& t : teile) {
        r = std::max({r, laenge(t.z0, t.r0), laenge(t.z1, t.r1)});
        // The farthest point of the full circle, which may exceed what the arc itself reaches;
        // callers only need an upper bound.
        if (t.bogen)
            r = std::max(r, laenge(t.zm, t.rm) + t.R);
    }
    return r;
}

double Profil::ebene_min(const double n[3], double h) const
{
    const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    // The plane's point nearest the origin: n = (0, 0, 2) and h = 4 give (0, 0, -2).
    const double X0[3] = {-h * n[0] / nn, -h * n[1] / nn, -h * n[2] / nn};
    const double a = laenge(n[0], n[1]);
    double D[3] = {1, 0, 0};
    // D is the unit vector square to n in the plane of n and the z axis. For n along the axis that
    // plane is undefined, and by the symmetry of revolution the x direction serves as well as any
    // other.
    if (a > 1e-12) {
        const double l = std::sqrt(nn);
        D[0] = -n[2] * n[0] / a / l;
        D[1] = -n[2] * n[1] / a / l;
        D[2] = a / l;
    }
    // As D has length 1, points of the line beyond R from X0 are more than umkreis() + 1 from the
    // origin, clear of the solid.
    const double R = umkreis() + std::sqrt(X0[0] * X0[0] + X0[1] * X0[1] + X0[2] * X0[2]) + 1;
    double t;
    return linie_min(X0, D, -R, R, t);
}

// Every piece enters through here, so that the values Teil derives from its ends and angles are
// filled in before a distance is asked for. Pieces must be added as a connected chain, as the sign
// of the distance rests on counting crossings.
void Profil::fuege_an(Teil t)
{
    if (t.bogen) {
        t.az = std::cos(t.w0);
        t.ar = std::sin(t.w0);
        t.bz = std::cos(t.w0 + t.dw);
        t.br = std::sin(t.w0 + t.dw);
        t.sinn = t.dw >= 0 ? 1 : -1;
        t.weit = std::fabs(t.dw) > M_PI;
    } else {
        t.ez = t.z1 - t.z0;
        t.er = t.r1 - t.r0;
        t.l2 = t.ez * t.ez + t.er * t.er;
    }
    teile.push_back(t);
}

double Profil::dreieck_min(const double A[3], const double B[3], const double C[3]) const
{
    const double E[3] = {C[0] - A[0], C[1] - A[1], C[2] - A[2]};
    // Each line's search starts about the last line's minimiser (see
    // kantenstrahl).
    double v = std::numeric_limits<double>::quiet_NaN();
    // Q runs along AB, and the line from it parallel to AC ends on BC after 1 - u: at u = 0.25 it
    // covers t from 0 to 0.75, at u = 1 only the point B.
    const auto quer = [&](double u) {
        const double Q[3] = {A[0] + u * (B[0] - A[0]), A[1] + u * (B[1] - A[1]), A[2] + u * (B[2] - A[2])};
        return linie_min(Q, E, 0, 1 - u, v, 16, -std::numeric_limits<double>::infinity(), v);
    };
    double u;
    return minimum(quer, 0, 1, u, 16);
}

int Profil::strahl(const double P[3], const double D[3], double t[2], double& tiefe) const
{
    const double dd = D[0] * D[0] + D[1] * D[1] + D[2] * D[2];
    const double pd = P[0] * D[0] + P[1] * D[1] + P[2] * D[2];
    const double pp = P[0] * P[0] + P[1] * P[1] + P[2] * P[2];
    // The extra 1 keeps both ends of the search outside the solid with a positive distance, as
    // intervall requires.
    const double R = umkreis() + 1;
    // |P - sD|^2 = R^2 bounds where the solid can be met.
    const double disk = pd * pd - dd * (pp - R * R);
    tiefe = std::numeric_limits<double>::infinity();
    // The line misses or just touches the enlarged sphere, so it cannot meet the solid; tiefe
    // stays infinite.
    if (disk <= 0)
        return 0;
    // With P = (0, 0, 5), D = (0, 0, 1) and R = 3, disk is 25 - (25 - 9) = 9, so s runs from 2 to
    // 8, where P - s*D is at z = 3 and z = -3.
    const double s0 = (pd - std::sqrt(disk)) / dd;
    const double s1 = (pd + std::sqrt(disk)) / dd;
    const double mD[3] = {-D[0], -D[1], -D[2]};
    return intervall(entlang(P, mD), std::sqrt(dd), s0, s1, t, tiefe);
}

int Profil::kantenstrahl(const double A[3], const double B[3], const double D[3], double t[2], double& tiefe) const
{
    const double E[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    // The least distance over the edge moved by s; whether it is
    // positive is settled by the first value at or below 0, or by a lower
    // bound above it. Moving the edge by s*D moves each of its points by
    // s*|D|, so the least changes by no more. The searches over s move the
    // edge a little at a time, and its nearest point with it: each search
    // over the edge starts about the last one's minimiser.
    double l = std::numeric_limits<double>::quiet_NaN();
    const auto f = [&](double s, double schranke) {
        const double Q[3] = {A[0] - s * D[0], A[1] - s * D[1], A[2] - s * D[2]};
        return linie_min(Q, E, 0, 1, l, 64, schranke, l);
    };
    const auto tiefst = [&](double s) { return f(s, -std::numeric_limits<double>::infinity()); };
    const auto frei = [&](double s) { return f(s, 0); };
    const double U = umkreis();
    const double dd = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
    // At either end of this range each point of the edge has moved so far that it is at least U +
    // 1 from the origin, so both ends start outside the solid.
    const double weite = (U + std::max(laenge(A[0], A[1], A[2]), laenge(B[0], B[1], B[2])) + 1) / dd;
    // The first search needs the true least value for tiefe; the bisection needs little more than
    // the sign and takes the cheaper search that stops at 0.
    return intervall(tiefst, frei, dd, -weite, weite, t, tiefe);
}

// The chain runs from the axis along the bottom disc, up the side and back to the axis, each
// segment starting where the last one ended.
Profil konus(double hoehe, double r_unten, double r_oben, double z_unten)
{
    Profil p;
    const double z_oben = z_unten + hoehe;
    p.strecke(z_unten, 0, z_unten, r_unten);
    p.strecke(z_unten, r_unten, z_oben, r_oben);
    p.strecke(z_oben, r_oben, z_oben, 0);
    return p;
}

Profil zylinder(double hoehe, double radius, double z_unten)
{
    return konus(hoehe, radius, radius, z_unten);
}

Profil fass(double r_unten, double r_oben, double hoehe, double R, double z_unten)
{
    Profil p;
    const double z_oben = z_unten + hoehe;
    const double kz = hoehe;
    const double kr = r_oben - r_unten;
    const double k = laenge(kz, kr);
    // Distance from the chord's middle to the centre; R must be at least half the chord k. Radii 5
    // and 5, height 8 and R = 5 give k = 8, h = 3 and a centre at r = 2, so the barrel bulges to r
    // = 7.
    const double h = std::sqrt(R * R - k * k / 4);
    // The centre lies on the chord's bisector, on the axis side.
    const double zm = z_unten + kz / 2 + h * kr / k;
    const double rm = r_unten + kr / 2 - h * kz / k;
    const double w0 = std::atan2(r_unten - rm, z_unten - zm);
    const double w1 = std::atan2(r_oben - rm, z_oben - zm);
    p.strecke(z_unten, 0, z_unten, r_unten);
    p.bogen(zm, rm, R, w0, w1 - w0);
    p.strecke(z_oben, r_oben, z_oben, 0);
    return p;
}

Profil torus(double scheibenradius, double bogenradius, double z_unten)
{
    Profil p;
    const double z_mitte = z_unten + bogenradius, z_oben = z_unten + 2 * bogenradius;
    const double pi = std::acos(-1.0);
    // Without a core disc (a ball) the flat discs are points.
    if (scheibenradius > 0)
        p.strecke(z_unten, 0, z_unten, scheibenradius);
    // Angle pi is the tube's bottom point at z_unten; the negative sweep passes pi/2, the
    // outermost point, and ends at the top.
    p.bogen(z_mitte, scheibenradius, bogenradius, pi, -pi);
    if (scheibenradius > 0)
        p.strecke(z_oben, scheibenradius, z_oben, 0);
    return p;
}

double torus_kernabstand(double scheibenradius, double bogenradius, double z_unten, const double X[3])
{
    const double rho = laenge(X[0], X[1]);
    // Over the core disc only the height counts. For disc radius 3, tube radius 1, z_unten 0 and X
    // = (5, 0, 1), dr is 2 and the distance 2 - 1 = 1.
    const double dr = std::max(0.0, rho - scheibenradius);
    return laenge(dr, X[2] - z_unten - bogenradius) - bogenradius;
}

Profil linse(double hoehe, double durchmesser, double z_unten)
{
    Profil p;
    const double b = durchmesser / 2, z_mitte = z_unten + hoehe / 2;
    // Solves R = hoehe / 2 + versatz together with R^2 = versatz^2 + b^2, so that each arc passes
    // through its apex and the rim. Height 2 and diameter 4 give versatz 1.5 and R 2.5, and 1.5^2
    // + 2^2 = 2.5^2.
    const double versatz = (durchmesser * durchmesser - hoehe * hoehe) / (4 * hoehe);
    const double R = hoehe / 2 + versatz;
    // This chain runs from the top down, unlike the other profiles; the count of crossings does
    // not depend on the direction.
    p.bogen_von_bis(z_mitte - versatz, 0, R, z_unten + hoehe, 0, z_mitte, b);
    p.bogen_von_bis(z_mitte + versatz, 0, R, z_mitte, b, z_unten, 0);
    return p;
}

Profil linse_flach(double hoehe, double durchmesser, double scheibenradius, double z_unten)
{
    Profil p;
    const double b = durchmesser / 2, c = scheibenradius, z_mitte = z_unten + hoehe / 2, z_oben = z_unten + hoehe;
    // The lens formula with the disc's width taken off the diameter, as both centres sit at r = c.
    // Height 2, diameter 6 and c = 1 give versatz 1.5 and R 2.5, and the arcs reach r = 1 + 2 = 3
    // at the equator.
    const double versatz = ((durchmesser - 2 * c) * (durchmesser - 2 * c) - hoehe * hoehe) / (4 * hoehe);
    const double R = hoehe / 2 + versatz;
    if (c > 0)
        p.strecke(z_unten, 0, z_unten, c);
    p.bogen_von_bis(z_mitte + versatz, c, R, z_unten, c, z_mitte, b);
    p.bogen_von_bis(z_mitte - versatz, c, R, z_mitte, b, z_oben, c);
    if (c > 0)
        p.strecke(z_oben, c, z_oben, 0);
    return p;
}

} // namespace rotref
