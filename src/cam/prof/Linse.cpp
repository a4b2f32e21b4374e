#include "cam/prof/Linse.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/PolySolvers.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace prof {

namespace {

// Without hypot's care for overflow, which the kernel's lengths never need.
inline double linsenLaenge(double a, double b)
{
    return std::sqrt(a * a + b * b);
}

} // namespace

Linse::Linse(double hoehe, double durchmesser, double z_unten)
{
    f.hoehe = hoehe;
    f.durchmesser = durchmesser;
    f.z_unten = z_unten;
    f.z_mitte = z_unten + hoehe / 2;
    f.z_oben = z_unten + hoehe;
    // Written as passes so that a NaN dimension is refused as well. The
    // height test has no tolerance: a taller lens has no arcs.
    if (!(hoehe <= durchmesser) || !std::isfinite(durchmesser))
        throw WerkzeugFehler();
    if (!(hoehe >= 1e-9) || !std::isfinite(z_unten))
        throw WerkzeugFehler();
    const double v = (durchmesser * durchmesser - hoehe * hoehe) / (4 * hoehe);
    const double b = durchmesser / 2;
    f.mittelpunkt_oben = f.z_mitte - v;
    f.mittelpunkt_unten = f.z_mitte + v;
    f.bogenradius = hoehe / 2 + v;
    if (f.mittelpunkt_oben >= 0)
        umkreisradius = f.z_oben;
    else if (f.mittelpunkt_unten <= 0)
        umkreisradius = -f.z_unten;
    else
        umkreisradius = std::sqrt(f.z_mitte * f.z_mitte + b * b);
    const double l = linsenLaenge(b, v);
    f.trenn_oben[0] = -b / l;
    f.trenn_oben[1] = v / l;
    f.trenn_oben[2] = -f.mittelpunkt_oben * f.trenn_oben[0];
    f.trenn_unten[0] = b / l;
    f.trenn_unten[1] = v / l;
    f.trenn_unten[2] = -f.mittelpunkt_unten * f.trenn_unten[0];
    // The distances are those of a flat lens without end discs.
    flach.emplace(hoehe, durchmesser, 0.0, z_unten);
}

bool Linse::keiltest_mitte(double k, const double* N1, int* S1, const double* N2, int* S2)
{
    const double kk = std::fabs(k);
    const auto zeichen = [kk](const double* n) {
        if (std::fabs(n[2]) < 1e-9)
            return std::fabs(n[1]) < 1e-9 ? 0 : (n[1] > 0 ? 1 : -1);
        const double q = n[1] / n[2];
        if (n[2] > 0)
            return q < -kk ? -1 : (q > kk ? 1 : 0);
        return q < -kk ? 1 : (q > kk ? -1 : 0);
    };
    if (N1)
        *S1 = zeichen(N1);
    if (N2)
        *S2 = zeichen(N2);
    if (N1 && N2) {
        if (*S1 > 0 || *S2 < 0)
            return false;
        if (-N1[2] * N2[2] >= 0)
            return true;
        const double fk = N1[2] / (N2[2] + N1[2]);
        return fk * (N2[1] + N1[1]) - N1[1] >= 0;
    }
    if (N1)
        return *S1 != 1;
    if (N2)
        return *S2 != -1;
    return true;
}

bool Linse::quertest_mitte(const double*, const double N[3], const double F[3])
{
    if (betrag2(F) < 1e-9)
        return N[1] >= 0;
    double v[3] = {-F[1], F[0], 0};
    if (skalar3(v, N) < 0) {
        v[0] = -v[0];
        v[1] = -v[1];
    }
    return v[1] >= 0;
}

bool Linse::abstand_punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                          double normale[3], double& abstand)
{
    return flach->abstand_punkt(P, N1, S1, N2, S2, normale, abstand);
}

bool Linse::abstand_punkt_kontakt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                  double normale[3], double& abstand)
{
    const bool urteil = flach->abstand_punkt_kontakt(P, N1, S1, N2, S2, normale, abstand);
    flach->kontaktpunkt(kontakt);
    return urteil;
}

bool Linse::abstand_geradenpunkt(const double X[3], const double* D, const double* N, const double* F,
                                 double normale[3], double& abstand) const
{
    return flach->abstand_geradenpunkt(X, D, N, F, normale, abstand);
}

bool Linse::abstand_geradenpunkt_kontakt(const double X[3], const double* D, const double* N, const double* F,
                                         double normale[3], double& abstand)
{
    const bool urteil = flach->abstand_geradenpunkt_kontakt(X, D, N, F, normale, abstand);
    flach->kontaktpunkt(kontakt);
    return urteil;
}

bool Linse::abstand_gerade(const double P[3], const double D[3], const double* N, const double* F, double normale[3],
                           double& abstand)
{
    return flach->abstand_gerade(P, D, N, F, normale, abstand);
}

bool Linse::abstand_gerade_kontakt(const double P[3], const double D[3], const double* N, const double* F,
                                   double normale[3], double& abstand)
{
    const bool urteil = flach->abstand_gerade_kontakt(P, D, N, F, normale, abstand);
    flach->kontaktpunkt(kontakt);
    return urteil;
}

double Linse::abstand_ebene(const double Q[3], const double n[3], double richtung[3])
{
    return flach->abstand_ebene(Q, n, richtung);
}

double Linse::abstand_ebene_kontakt(const double Q[3], const double n[3], double richtung[3])
{
    const double abstand = flach->abstand_ebene_kontakt(Q, n, richtung);
    flach->kontaktpunkt(kontakt);
    return abstand;
}

double Linse::radius(double z) const
{
    return flach->radius(z);
}


int Linse::schnitt_gerade(const Punkt& punkt, const double d[3], double t[2]) const
{
    // Without a motion no parameter is defined (and every s would solve).
    if (betrag3(d) < 1e-9)
        throw WerkzeugFehler();
    const double* X = punkt.P;
    const double R = f.bogenradius;
    const auto kugel = [&](double zc, double s[2]) {
        const double Y[3] = {X[0], X[1], X[2] - zc};
        return quadsolve(skalar3(d, d), -2 * skalar3(d, Y), skalar3(Y, Y) - R * R, s);
    };
    double o[2] = {0, 0}, u[2] = {0, 0};
    const int n_o = kugel(f.mittelpunkt_oben, o);
    const int n_u = kugel(f.mittelpunkt_unten, u);
    if (n_o == 0 || n_u == 0)
        return 0;
    if (n_o == 1 && n_u == 1) {
        if (std::fabs(f.mittelpunkt_oben - f.mittelpunkt_unten) >= 1e-9)
            return 0;
        t[0] = t[1] = u[0];
        return 2;
    }
    if (n_o == 1) {
        if (u[0] > o[0] || o[0] > u[1])
            return 0;
        t[0] = t[1] = o[0];
        return 2;
    }
    if (n_u == 1) {
        if (o[0] > u[0] || u[0] > o[1])
            return 0;
        t[0] = t[1] = u[0];
        return 2;
    }
    const double t0 = std::max(o[0], u[0]), t1 = std::min(o[1], u[1]);
    if (t0 > t1)
        return 0;
    t[0] = t0;
    t[1] = t1;
    return 2;
}

namespace {

// The support points of a lens in +d and -d (d a unit vector): the rim
// points in d's horizontal direction when a sphere's own support point
// would lie beyond its cap, else the caps' points.
void linsenStuetzpunkte(const LinseFelder& f, const double d[3], double plus[3], double minus[3])
{
    const double b = f.durchmesser / 2, R = f.bogenradius, zm = f.z_mitte, c_o = f.mittelpunkt_oben;
    const bool rand = std::fabs(d[2]) < 1e-9 || (d[2] > 0 && zm > c_o + R * d[2]) || (d[2] < 0 && zm > c_o - R * d[2]);
    if (rand) {
        const double a = betrag2(d);
        plus[0] = b * d[0] / a;
        plus[1] = b * d[1] / a;
        minus[0] = -plus[0];
        minus[1] = -plus[1];
        plus[2] = minus[2] = zm;
        return;
    }
    const double c_plus = d[2] > 0 ? c_o : f.mittelpunkt_unten;
    const double c_minus = d[2] > 0 ? f.mittelpunkt_unten : c_o;
    for (int i = 0; i < 3; ++i) {
        plus[i] = R * d[i];
        minus[i] = -R * d[i];
    }
    plus[2] += c_plus;
    minus[2] += c_minus;
}

} // namespace

bool Linse::schnitt_ebene(const double n[3], double h, double S[3]) const
{
    double U[3], W[3];
    linsenStuetzpunkte(f, n, U, W);
    double V[3];
    linkomb3(1, W, -1, U, V);
    const double tau = (-h - skalar3(n, U)) / skalar3(n, V);
    if (!(tau >= -1e-9 && tau <= 1 + 1e-9))
        return false;
    linkomb3(1, U, tau, V, S);
    return true;
}

void Linse::extrempunkte(const double d[3], double, Extrempunkt& erster, Extrempunkt& zweiter) const
{
    erster.art = zweiter.art = 0;
    linsenStuetzpunkte(f, d, erster.punkt, zweiter.punkt);
}

int Linse::seite(const double X[3], const double D[3], const double*, int) const
{
    const auto normale = [&](double zc, double u[3]) {
        u[0] = X[0];
        u[1] = X[1];
        u[2] = X[2] - zc;
        normiere3(u);
    };
    double u_o[3], u_u[3];
    normale(f.mittelpunkt_oben, u_o);
    normale(f.mittelpunkt_unten, u_u);
    if (std::fabs(X[2] - f.z_mitte) < 1e-9) {
        // On the rim both caps' normals limit the cone of normals.
        const double so = skalar3(u_o, D), su = skalar3(u_u, D);
        if (so > 1e-9 || su > 1e-9)
            return 1;
        if (so < -1e-9 && su < -1e-9)
            return -1;
        return 0;
    }
    return vorzeichen(skalar3(X[2] > f.z_mitte ? u_o : u_u, D));
}

void Linse::schnitt_kante(const Kante& kante, const double d[3], const double n[3], double h, const double q[3],
                          double e, double& lambda_ein, int fest_ein, double& kante_ein, double& lambda_aus,
                          int fest_aus, double& kante_aus, int, const double*, int, const double*,
                          const double S[3]) const
{
    const double b = f.durchmesser / 2, R = f.bogenradius, zm = f.z_mitte;
    const double c_o = f.mittelpunkt_oben, c_u = f.mittelpunkt_unten;
    const double* D = kante.D;
    const double en = betrag2(n);
    // U and W: the section's extreme points across the edge's line.
    double U[3], W[3];
    if (en < 1e-9) {
        // A horizontal plane: the section is a disc about the axis.
        const double zc = S[2] >= zm ? c_o : c_u;
        const double r = std::sqrt(std::max(0.0, R * R - (S[2] - zc) * (S[2] - zc)));
        const double eD = betrag2(D);
        U[0] = r * D[1] / eD, U[1] = -r * D[0] / eD, U[2] = S[2];
        W[0] = -U[0], W[1] = -U[1], W[2] = S[2];
    } else {
        const double u[2] = {n[0] / en, n[1] / en};
        const double se = (-h - n[2] * zm) / en;
        // Each ball's section circle: centre K and radius r.
        const auto kreis = [&](double zc, double K[3]) {
            const double alpha = -h - zc * n[2];
            K[0] = alpha * n[0];
            K[1] = alpha * n[1];
            K[2] = zc + alpha * n[2];
            return std::sqrt(std::max(0.0, R * R - alpha * alpha));
        };
        double Ko[3], Ku[3];
        const double ro = kreis(c_o, Ko), ru = kreis(c_u, Ku);
        // No band below b^2: a plane that cuts the equator disc just inside
        // its rim has for its section two thin caps about a short chord,
        // not the whole section disc of either ball.
        if (se * se >= b * b) {
            // The plane misses the equator disc: the section is the disc of
            // the ball whose disc lies on its cap's side of the mid plane.
            // A plane that only touches the rim, or passes it within the
            // section test's band, has neither: the rim point is the section.
            const auto auf_kappe = [&](double zc, const double K[3], bool oben) {
                return std::fabs(-h - zc * n[2]) <= R + 1e-9 && (oben ? K[2] >= zm : K[2] <= zm);
            };
            if (auf_kappe(c_o, Ko, true) || auf_kappe(c_u, Ku, false)) {
                const bool oben = auf_kappe(c_o, Ko, true);
                const double* K = oben ? Ko : Ku;
                const double r = oben ? ro : ru;
                linkomb3(1, K, r, q, U);
                linkomb3(1, K, -r, q, W);
            } else {
                const double s = se < 0 ? -b : b;
                U[0] = W[0] = s * u[0];
                U[1] = W[1] = s * u[1];
                U[2] = W[2] = zm;
            }
        } else if (std::fabs(D[2]) < 1e-9) {
            // A horizontal edge: the section's top and bottom points.
            const double s = q[2] > 0 ? 1.0 : -1.0;
            linkomb3(1, Ko, s * ro, q, U);
            linkomb3(1, Ku, -s * ru, q, W);
        } else {
            // The chord ends are extreme when the two circles' normals
            // there lie on either side of the edge's direction; otherwise
            // the circle whose normal already turns past it holds it.
            const double z = D[2] < 0 ? -1.0 : 1.0;
            const double Dp[3] = {z * D[0], z * D[1], z * D[2]};
            const double v = versatz();
            const double wh = std::sqrt(std::max(0.0, R * R - (se * se + v * v)));
            const double E1[3] = {se * u[0] + wh * u[1], se * u[1] - wh * u[0], zm};
            const double E2[3] = {se * u[0] - wh * u[1], se * u[1] + wh * u[0], zm};
            const double sigma = u[1] * q[0] - u[0] * q[1] < 0 ? -1.0 : 1.0;
            const auto extrem = [&](const double E[3], double s, double X[3]) {
                const double Eu[3] = {E[0], E[1], E[2] - c_u}, Eo[3] = {E[0], E[1], E[2] - c_o};
                if (skalar3(Eu, Dp) >= 0)
                    linkomb3(1, Ku, s * ru, q, X);
                else if (skalar3(Eo, Dp) <= 0)
                    linkomb3(1, Ko, s * ro, q, X);
                else
                    X[0] = E[0], X[1] = E[1], X[2] = E[2];
            };
            extrem(E1, sigma, U);
            extrem(E2, -sigma, W);
        }
    }
    kantenberuehrungen(kante, d, q, e, U, 0, W, 0, lambda_ein, fest_ein, kante_ein, lambda_aus, fest_aus, kante_aus);
}

} // namespace prof
