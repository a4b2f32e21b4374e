#include "cam/prof/Linse.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Meridian.h"
#include "cam/prof/PolySolvers.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace prof {

namespace {

// Without hypot's care for overflow, which the kernel's lengths never need.
inline double laenge(double a, double b)
{
    return std::sqrt(a * a + b * b);
}

} // namespace

struct Linse::Meridianwert
{
    enum Art { rand, mitte, zentrum, kappe } art;
    double abstand;
    double nr, nz; // outward normal; zero where it is not unique
    bool selbst; // the contact point is the point itself
    double kr, kz; // otherwise the nearest surface point
};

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
    const double l = laenge(b, v);
    f.trenn_oben[0] = -b / l;
    f.trenn_oben[1] = v / l;
    f.trenn_oben[2] = -f.mittelpunkt_oben * f.trenn_oben[0];
    f.trenn_unten[0] = b / l;
    f.trenn_unten[1] = v / l;
    f.trenn_unten[2] = -f.mittelpunkt_unten * f.trenn_unten[0];
}

void Linse::meridian(double rho, double z, Meridianwert& w) const
{
    const double b = f.durchmesser / 2, R = f.bogenradius, zm = f.z_mitte;
    w.nr = w.nz = 0;
    w.selbst = true;
    const double g_oben = f.trenn_oben[0] * z + f.trenn_oben[1] * rho + f.trenn_oben[2];
    const double g_unten = f.trenn_unten[0] * z + f.trenn_unten[1] * rho + f.trenn_unten[2];
    const bool auf_mitte = std::fabs(z - zm) < 1e-9;
    const double er = rho - b, ez = z - zm;
    bool rand = g_oben > 1e-9 && g_unten > 1e-9;
    double mittelwert = 0;
    if (!rand && auf_mitte) {
        // Where the rim's wedge is empty or thinner than the band (a ball,
        // a near-ball), a point outside on the mid plane still has the rim
        // as its nearest feature.
        mittelwert = laenge(rho, z - f.mittelpunkt_oben) - R;
        rand = mittelwert > 0 && rho > b && laenge(er, ez) > 1e-9;
    }
    if (rand) {
        const double e = laenge(er, ez);
        w.art = Meridianwert::rand;
        w.abstand = e;
        w.nr = er / e;
        w.nz = ez / e;
        w.selbst = false;
        w.kr = b;
        w.kz = zm;
        return;
    }
    if (auf_mitte) {
        if (rho < 1e-9) {
            w.art = Meridianwert::zentrum;
            w.abstand = -f.hoehe / 2;
            return;
        }
        w.art = Meridianwert::mitte;
        w.abstand = std::min(mittelwert, 0.0);
        return;
    }
    w.art = Meridianwert::kappe;
    const double zc = z > zm ? f.mittelpunkt_oben : f.mittelpunkt_unten;
    const double L = laenge(rho, z - zc);
    w.abstand = L - R;
    w.nr = rho / L;
    w.nz = (z - zc) / L;
    if (L > R) {
        w.selbst = false;
        w.kr = R * w.nr;
        w.kz = zc + R * w.nz;
    }
}

double Linse::einordnen(const double X[3], double M[9], Meridianwert& w, double* kontakt_aus) const
{
    const double rho = meridian_drehung(X, M);
    meridian(rho, X[2], w);
    if (kontakt_aus) {
        if (w.selbst) {
            kontakt_aus[0] = X[0];
            kontakt_aus[1] = X[1];
            kontakt_aus[2] = X[2];
        } else {
            meridian_zurueck(M, w.kr, w.kz, kontakt_aus);
        }
    }
    return rho;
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

bool Linse::punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
                  double& abstand, double* kontakt_aus) const
{
    normale[0] = normale[1] = normale[2] = 0;
    double M[9];
    Meridianwert w;
    const double rho = einordnen(P, M, w, kontakt_aus);
    abstand = w.abstand;
    if (w.art == Meridianwert::zentrum)
        return true;
    if (w.art == Meridianwert::mitte) {
        double n1[3], n2[3];
        if (N1)
            matvec3(M, N1, n1);
        if (N2)
            matvec3(M, N2, n2);
        return keiltest_mitte(-versatz() / rho, N1 ? n1 : nullptr, S1, N2 ? n2 : nullptr, S2);
    }
    meridian_zurueck(M, w.nr, w.nz, normale);
    return nachbarn_urteil(normale, N1, S1, N2, S2);
}

bool Linse::abstand_punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                          double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, nullptr);
}

bool Linse::abstand_punkt_kontakt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                  double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, kontakt);
}

bool Linse::geradenpunkt(const double X[3], const double* N, const double* F, double normale[3], double& abstand,
                         double* kontakt_aus) const
{
    normale[0] = normale[1] = normale[2] = 0;
    double M[9];
    Meridianwert w;
    einordnen(X, M, w, kontakt_aus);
    abstand = w.abstand;
    if (w.art == Meridianwert::zentrum)
        return true;
    if (w.art == Meridianwert::mitte) {
        if (!N)
            return true;
        double Xm[3], Nm[3], Fm[3];
        matvec3(M, X, Xm);
        matvec3(M, N, Nm);
        matvec3(M, F, Fm);
        return quertest_mitte(Xm, Nm, Fm);
    }
    meridian_zurueck(M, w.nr, w.nz, normale);
    return !N || skalar3(normale, N) >= -1e-8;
}

bool Linse::abstand_geradenpunkt(const double X[3], const double*, const double* N, const double* F,
                                 double normale[3], double& abstand) const
{
    return geradenpunkt(X, N, F, normale, abstand, nullptr);
}

bool Linse::abstand_geradenpunkt_kontakt(const double X[3], const double*, const double* N, const double* F,
                                         double normale[3], double& abstand)
{
    return geradenpunkt(X, N, F, normale, abstand, kontakt);
}

Linse::Merkmal Linse::spurfuss(double o, double m, double& w) const
{
    const double b = f.durchmesser / 2, zm = f.z_mitte;
    const auto fuss = [&](double zc) { return -((zm - zc) + o * m) / (1 + m * m); };
    if (o <= b) {
        // The trace crosses the equator disc: its deepest point is the
        // crossing, or the foot from the centre of the cap it leans into.
        const double kappa = std::fabs(versatz() / o);
        if (std::fabs(m) < kappa) {
            w = 0;
            return Merkmal::mitte;
        }
        if (m >= kappa) {
            w = fuss(f.mittelpunkt_unten);
            return Merkmal::bogen_unten;
        }
        w = fuss(f.mittelpunkt_oben);
        return Merkmal::bogen_oben;
    }
    // Beyond the rim: an arc when the trace's normal leaves the rim's
    // wedge, else the rim.
    if (m >= 1e-9 && m > f.trenn_unten[1] / f.trenn_unten[0]) {
        w = fuss(f.mittelpunkt_unten);
        return Merkmal::bogen_unten;
    }
    if (m <= -1e-9 && m < f.trenn_oben[1] / f.trenn_oben[0]) {
        w = fuss(f.mittelpunkt_oben);
        return Merkmal::bogen_oben;
    }
    w = std::fabs(m) < 1e-9 ? 0.0 : -(o - b) * m / (1 + m * m);
    return Merkmal::rand;
}

bool Linse::gerade(const double P[3], const double D[3], const double* N, const double* F, double normale[3],
                   double& abstand, double* kontakt_aus) const
{
    const double b = f.durchmesser / 2, zm = f.z_mitte;
    normale[0] = normale[1] = normale[2] = 0;
    const auto setze = [kontakt_aus](double x, double y, double z) {
        if (kontakt_aus) {
            kontakt_aus[0] = x;
            kontakt_aus[1] = y;
            kontakt_aus[2] = z;
        }
    };
    const auto durch_mitte = [&](double x, double y) {
        setze(x, y, zm);
        abstand = -f.hoehe / 2;
        return true;
    };
    const double e = betrag2(D);
    double X[3];
    const auto auf_hoehe = [&](double z) { linkomb3(1, P, (z - P[2]) / D[2], D, X); };
    if (e < 1e-9) {
        // A vertical line.
        const double rho = betrag2(P);
        if (rho > b + 1e-9) {
            normale[0] = P[0] / rho;
            normale[1] = P[1] / rho;
            abstand = rho - b;
            setze(b * P[0] / rho, b * P[1] / rho, zm);
            return !N || skalar3(normale, N) >= 0;
        }
        if (rho < 1e-9)
            return durch_mitte(P[0], P[1]);
        X[0] = P[0];
        X[1] = P[1];
        X[2] = zm;
        return geradenpunkt(X, N, F, normale, abstand, kontakt_aus);
    }
    const double l0 = -skalar2(P, D) / (e * e);
    double Y[3];
    linkomb3(1, P, l0, D, Y);
    const double l = betrag2(Y);
    const double z0 = Y[2];
    if (l < 1e-9) {
        // Through the axis: the line lies in a meridian plane, where its
        // trace decides as a plane's does.
        if (std::fabs(D[2]) < 1e-9) {
            X[0] = Y[0];
            X[1] = Y[1];
            X[2] = Y[2];
        } else if (std::fabs(zm - z0) < 1e-9) {
            return durch_mitte(0, 0);
        } else {
            double G[3];
            linkomb3(1, P, (zm - P[2]) / D[2], D, G);
            const double o = betrag2(G);
            if (o < 1e-9)
                return durch_mitte(0, 0);
            double w;
            spurfuss(o, o / (zm - z0), w);
            auf_hoehe(zm + w);
        }
        return geradenpunkt(X, N, F, normale, abstand, kontakt_aus);
    }
    if (std::fabs(D[2]) < 1e-6 || (e / D[2]) * (e / D[2]) > 1e9) {
        kantenpunkt_waagrecht(P, D, Y, l0, kontakt_aus != nullptr, X);
        return geradenpunkt(X, N, F, normale, abstand, kontakt_aus);
    }
    // The hyperbola the line sweeps in the meridian half-plane.
    const double para[3] = {(e / D[2]) * (e / D[2]), z0, l};
    const double rm = profil_radius(para, zm);
    if (rm < 1e-9)
        return durch_mitte(0, 0);
    const auto steigung = [&](double z) { return para[0] * (z - z0) / profil_radius(para, z); };
    const double s = steigung(zm);
    const double v = versatz();
    double z_stern = zm;
    if (rm <= b) {
        const double kappa = std::fabs(v / rm);
        if (s > kappa)
            profil_abstand(para, f.mittelpunkt_unten, z_stern);
        else if (s < -kappa)
            profil_abstand(para, f.mittelpunkt_oben, z_stern);
    } else if (std::fabs(s) >= 1e-9) {
        // Nearest below the equator when the curve rises there, above it
        // when it falls: the cap when the curve's foot from the cap's
        // centre lies beyond the separating line, else the rim.
        const bool unten = s > 0;
        const double* trenn = unten ? f.trenn_unten : f.trenn_oben;
        const double zc = unten ? f.mittelpunkt_unten : f.mittelpunkt_oben;
        const double E[2] = {zm, b};
        if (std::fabs(trenn[1]) < 1e-9) {
            profil_abstand(para, zc, z_stern);
        } else {
            const double q = -trenn[0] / trenn[1];
            double z[2];
            const int k = profil_gerade_schnitt(para, q, b - zm * q, z);
            if (k == 0) {
                profil_lotfusspunkt(E, para, z_stern);
            } else {
                const double w = unten ? z[k - 1] : z[0];
                const double schwelle = trenn[1] / trenn[0];
                if (unten ? steigung(w) > schwelle : steigung(w) < schwelle)
                    profil_abstand(para, zc, z_stern);
                else
                    profil_lotfusspunkt(E, para, z_stern);
            }
        }
    }
    auf_hoehe(z_stern);
    return geradenpunkt(X, N, F, normale, abstand, kontakt_aus);
}

bool Linse::abstand_gerade(const double P[3], const double D[3], const double* N, const double* F, double normale[3],
                           double& abstand)
{
    return gerade(P, D, N, F, normale, abstand, nullptr);
}

bool Linse::abstand_gerade_kontakt(const double P[3], const double D[3], const double* N, const double* F,
                                   double normale[3], double& abstand)
{
    return gerade(P, D, N, F, normale, abstand, kontakt);
}

double Linse::ebene(const double Q[3], const double n[3], double richtung[3], double* kontakt_aus) const
{
    const double b = f.durchmesser / 2, R = f.bogenradius, zm = f.z_mitte;
    richtung[0] = n[0];
    richtung[1] = n[1];
    richtung[2] = n[2];
    const double e = betrag2(n);
    if (e < 1e-9) {
        if (kontakt_aus) {
            kontakt_aus[0] = kontakt_aus[1] = 0;
            kontakt_aus[2] = std::clamp(Q[2], f.z_unten, f.z_oben);
        }
        if (Q[2] > f.z_oben) {
            richtung[2] = 1;
            return Q[2] - f.z_oben;
        }
        if (Q[2] < f.z_unten) {
            richtung[2] = -1;
            return f.z_unten - Q[2];
        }
        if (std::fabs(Q[2] - zm) < 1e-9)
            return -f.hoehe / 2;
        return Q[2] < zm ? f.z_unten - Q[2] : Q[2] - f.z_oben;
    }
    // The meridian half-plane H that holds n's horizontal direction, its
    // radial axis u turned so that the plane's trace crosses the equator's
    // height at r = l >= 0.
    double u[2] = {-n[0] / e, -n[1] / e};
    double ny = -e;
    double l = (skalar3(n, Q) - n[2] * zm) / ny;
    if (l < 0) {
        u[0] = -u[0];
        u[1] = -u[1];
        ny = e;
        l = -l;
    }
    const double m = -n[2] / ny;
    const auto zurueck = [&u](double r, double z, double out[3]) {
        out[0] = r * u[0];
        out[1] = r * u[1];
        out[2] = z;
    };
    if (l < 1e-9) {
        if (kontakt_aus)
            zurueck(0, zm, kontakt_aus);
        return -f.hoehe / 2;
    }
    double w;
    const Merkmal merkmal = spurfuss(l, m, w);
    const double Fz = zm + w, Fr = l + m * w;
    if (l <= b) {
        // The plane cuts the equator disc: minus the depth of the trace's
        // deepest point.
        if (kontakt_aus)
            zurueck(Fr, Fz, kontakt_aus);
        if (merkmal == Merkmal::mitte)
            return std::sqrt(versatz() * versatz() + l * l) - R;
        const double zc = merkmal == Merkmal::bogen_unten ? f.mittelpunkt_unten : f.mittelpunkt_oben;
        return laenge(Fz - zc, Fr) - R;
    }
    if (merkmal == Merkmal::rand) {
        const double uz = Fz - zm, ur = Fr - b;
        const double L = laenge(uz, ur);
        zurueck(ur / L, uz / L, richtung);
        if (kontakt_aus)
            zurueck(b, zm, kontakt_aus);
        return L;
    }
    const double zc = merkmal == Merkmal::bogen_unten ? f.mittelpunkt_unten : f.mittelpunkt_oben;
    const double uz = Fz - zc, ur = Fr;
    const double L = laenge(uz, ur);
    zurueck(ur / L, uz / L, richtung);
    if (kontakt_aus) {
        if (L <= R)
            zurueck(Fr, Fz, kontakt_aus);
        else
            zurueck(R * ur / L, zc + R * uz / L, kontakt_aus);
    }
    return L - R;
}

double Linse::abstand_ebene(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, nullptr);
}

double Linse::abstand_ebene_kontakt(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, kontakt);
}

double Linse::radius(double z) const
{
    if (z < f.z_unten || z > f.z_oben)
        return 0;
    if (z == f.z_mitte)
        return f.durchmesser / 2;
    const double R = f.bogenradius;
    const double dz = z < f.z_mitte ? f.mittelpunkt_unten - z : f.mittelpunkt_oben - z;
    return std::sqrt(std::max(0.0, R * R - dz * dz));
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
void stuetzpunkte(const LinseFelder& f, const double d[3], double plus[3], double minus[3])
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
    stuetzpunkte(f, n, U, W);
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
    stuetzpunkte(f, d, erster.punkt, zweiter.punkt);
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
