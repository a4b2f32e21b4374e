#include "cam/prof/Torus.h"

#include "cam/prof/Diagnose.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Meridian.h"
#include "cam/prof/PolySolvers.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>

namespace prof {

namespace {

// Regula falsi steps of an angle search before it gives up: it converges
// in a few dozen; the bound only stops a search that cannot.
constexpr int maxWinkelSchritte = 200;

bool seitenurteil(const double normale[3], const double* N)
{
    return !N || skalar3(normale, N) >= 0;
}

} // namespace

Torus::Torus(double scheibenradius, double bogenradius, double z_unten)
    : Torus(Teil{}, scheibenradius, bogenradius, z_unten)
{
    if (!(bogenradius >= 1e-9))
        throw WerkzeugFehler();
}

Torus::Torus(Teil, double scheibenradius, double bogenradius, double z_unten)
{
    f.scheibenradius = scheibenradius;
    f.bogenradius = bogenradius;
    f.z_unten = z_unten;
    f.z_mitte = z_unten + bogenradius;
    f.z_oben = z_unten + 2 * bogenradius;
    // Written as passes so that a NaN dimension is refused as well; a
    // negative disc radius describes no solid.
    if (!(bogenradius > 0) || !(scheibenradius >= 0) || !std::isfinite(z_unten))
        throw WerkzeugFehler();
    const double zm = std::fabs(f.z_mitte);
    umkreisradius = std::sqrt(zm * zm + scheibenradius * scheibenradius) + bogenradius;
}

void Torus::kernpunkt(const double X[3], double K[3]) const
{
    const double rho = betrag2(X);
    const double R = f.scheibenradius;
    if (rho <= R) {
        K[0] = X[0];
        K[1] = X[1];
    } else {
        K[0] = R * X[0] / rho;
        K[1] = R * X[1] / rho;
    }
    K[2] = f.z_mitte;
}

double Torus::begrenzt(double z) const
{
    return z >= f.z_oben ? f.z_oben : (z <= f.z_unten ? f.z_unten : z);
}

bool Torus::punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
                  double& abstand, double* kontakt_aus) const
{
    const double r = f.bogenradius;
    double K[3];
    kernpunkt(P, K);
    linkomb3(1, P, -1, K, normale);
    const double L = betrag3(normale);
    if (kontakt_aus) {
        if (betrag2(P) <= f.scheibenradius) {
            kontakt_aus[0] = P[0];
            kontakt_aus[1] = P[1];
            kontakt_aus[2] = begrenzt(P[2]);
        } else if (L <= r) {
            kontakt_aus[0] = P[0];
            kontakt_aus[1] = P[1];
            kontakt_aus[2] = P[2];
        } else {
            linkomb3(1, K, r / L, normale, kontakt_aus);
        }
    }
    if (L < 1e-9) {
        abstand = -r;
        return true;
    }
    normale[0] /= L;
    normale[1] /= L;
    normale[2] /= L;
    abstand = L - r;
    return nachbarn_urteil(normale, N1, S1, N2, S2);
}

bool Torus::abstand_punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                          double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, nullptr);
}

bool Torus::abstand_punkt_kontakt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                  double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, kontakt);
}

bool Torus::gerade(const double P[3], const double D[3], const double* N, double normale[3], double& abstand,
                   double* kontakt_aus) const
{
    const double R = f.scheibenradius, r = f.bogenradius, zm = f.z_mitte;
    normale[0] = normale[1] = normale[2] = 0;
    const auto setze = [](double* k, double x, double y, double z) {
        if (k) {
            k[0] = x;
            k[1] = y;
            k[2] = z;
        }
    };
    // The distance from the rim or disc point K to the line point T, then
    // the contact point: T inside, else the surface point towards T.
    const auto von_kern = [&](const double T[3], const double K[3]) {
        linkomb3(1, T, -1, K, normale);
        const double L = betrag3(normale);
        abstand = L - r;
        if (L >= 1e-9) {
            normale[0] /= L;
            normale[1] /= L;
            normale[2] /= L;
        }
        if (kontakt_aus) {
            if (abstand <= 0 || L < 1e-9)
                setze(kontakt_aus, T[0], T[1], T[2]);
            else
                linkomb3(1, K, r, normale, kontakt_aus);
        }
        return L < 1e-9 ? true : seitenurteil(normale, N);
    };

    const double rhoD = betrag2(D);
    const double rhoP = betrag2(P);
    // A: vertical line.
    if (rhoD < 1e-9) {
        if (rhoP <= R) {
            setze(kontakt_aus, P[0], P[1], zm);
            abstand = -r;
            return true;
        }
        if (kontakt_aus) {
            if (rhoP <= R + r)
                setze(kontakt_aus, P[0], P[1], zm);
            else
                setze(kontakt_aus, (R + r) * P[0] / rhoP, (R + r) * P[1] / rhoP, zm);
        }
        normale[0] = P[0] / rhoP;
        normale[1] = P[1] / rhoP;
        abstand = rhoP - R - r;
        return seitenurteil(normale, N);
    }
    const double ts = -skalar2(P, D) / (rhoD * rhoD);
    double A[3];
    linkomb3(1, P, ts, D, A);
    const double rhoA = betrag2(A);
    // B: a line through the axis.
    if (rhoA < 1e-9) {
        if (std::fabs(D[2]) < 1e-9) {
            if (kontakt_aus) {
                double E[3];
                linkomb3(1, P, 1, D, E);
                if (ts >= -1e-9 && ts <= 1 + 1e-9)
                    setze(kontakt_aus, 0, 0, begrenzt(P[2]));
                else if (rhoP <= R + 1e-9)
                    setze(kontakt_aus, P[0], P[1], begrenzt(P[2]));
                else if (betrag2(E) <= R + 1e-9)
                    setze(kontakt_aus, E[0], E[1], begrenzt(E[2]));
                else {
                    setze(kontakt_aus, E[0], E[1], E[2]);
                    throw WerkzeugFehler();
                }
            }
            if (P[2] > zm + 1e-9) {
                normale[2] = 1;
                abstand = P[2] - zm - r;
                return seitenurteil(normale, N);
            }
            if (P[2] < zm - 1e-9) {
                normale[2] = -1;
                abstand = zm - P[2] - r;
                return seitenurteil(normale, N);
            }
            abstand = -r;
            return true;
        }
        double M[3];
        linkomb3(1, P, (zm - P[2]) / D[2], D, M);
        const double rhoM = betrag2(M);
        if (rhoM <= R) {
            setze(kontakt_aus, M[0], M[1], M[2]);
            abstand = -r;
            return true;
        }
        const double K[3] = {R * M[0] / rhoM, R * M[1] / rhoM, zm};
        const double u = (skalar3(K, D) - skalar3(P, D)) / skalar3(D, D);
        double T[3];
        linkomb3(1, P, u, D, T);
        return von_kern(T, K);
    }
    // C: nearly horizontal, measured on the edge only.
    const bool waagrecht = std::fabs(D[2]) < 1e-6 || (rhoD / D[2]) * (rhoD / D[2]) > 1e9;
    if (waagrecht) {
        double Ap[3] = {A[0], A[1], A[2]};
        if (ts < -1e-9)
            Ap[0] = P[0], Ap[1] = P[1], Ap[2] = P[2];
        else if (ts > 1 + 1e-9)
            linkomb3(1, P, 1, D, Ap);
        double K[3];
        kernpunkt(Ap, K);
        if (kontakt_aus && betrag2(Ap) <= R) {
            const bool ergebnis = von_kern(Ap, K);
            setze(kontakt_aus, Ap[0], Ap[1], begrenzt(Ap[2]));
            return ergebnis;
        }
        return von_kern(Ap, K);
    }
    // D: general position, through the hyperboloid the line sweeps.
    const double tripel[3] = {(rhoD / D[2]) * (rhoD / D[2]), A[2], rhoA};
    if (profil_radius(tripel, zm) <= R) {
        linkomb3(1, P, (zm - P[2]) / D[2], D, normale);
        setze(kontakt_aus, normale[0], normale[1], normale[2]);
        normale[0] = normale[1] = normale[2] = 0;
        abstand = -r;
        return true;
    }
    const double rand[2] = {zm, R};
    double zf;
    abstand = profil_lotfusspunkt(rand, tripel, zf) - r;
    double G[3];
    linkomb3(1, P, (zf - P[2]) / D[2], D, G);
    const double fk = 1 - R / betrag2(G);
    normale[0] = fk * G[0];
    normale[1] = fk * G[1];
    normale[2] = G[2] - zm;
    const double L = betrag3(normale);
    if (L >= 1e-9) {
        normale[0] /= L;
        normale[1] /= L;
        normale[2] /= L;
    }
    if (kontakt_aus) {
        if (abstand < 0 || L < 1e-9)
            setze(kontakt_aus, G[0], G[1], G[2]);
        else
            linkomb3(1, G, -abstand, normale, kontakt_aus);
    }
    return L < 1e-9 ? true : seitenurteil(normale, N);
}

bool Torus::abstand_gerade(const double P[3], const double D[3], const double* N, const double*, double normale[3],
                           double& abstand)
{
    return gerade(P, D, N, normale, abstand, nullptr);
}

bool Torus::abstand_gerade_kontakt(const double P[3], const double D[3], const double* N, const double*,
                                   double normale[3], double& abstand)
{
    return gerade(P, D, N, normale, abstand, kontakt);
}

double Torus::ebene(const double Q[3], const double n[3], double richtung[3], double* kontakt_aus) const
{
    const double R = f.scheibenradius, r = f.bogenradius, zm = f.z_mitte;
    richtung[0] = richtung[1] = richtung[2] = 0;
    const double rhon = betrag2(n);
    if (rhon < 1e-9) {
        if (kontakt_aus) {
            kontakt_aus[0] = kontakt_aus[1] = 0;
            kontakt_aus[2] = begrenzt(Q[2]);
        }
        if (std::fabs(Q[2] - zm) < 1e-9)
            return -r;
        if (Q[2] >= zm) {
            richtung[2] = 1;
            return Q[2] - zm - r;
        }
        richtung[2] = -1;
        return zm - Q[2] - r;
    }
    const double c = skalar3(Q, n);
    const double h = (c - n[2] * zm) / rhon;
    if (std::fabs(h) <= R) {
        if (kontakt_aus) {
            kontakt_aus[0] = h * n[0] / rhon;
            kontakt_aus[1] = h * n[1] / rhon;
            kontakt_aus[2] = zm;
        }
        return -r;
    }
    const double s = h > R ? 1.0 : -1.0;
    const double K[3] = {s * R * n[0] / rhon, s * R * n[1] / rhon, zm};
    const double e = n[2] * zm + s * rhon * R - c;
    double ergebnis;
    if (e <= 0) {
        richtung[0] = n[0], richtung[1] = n[1], richtung[2] = n[2];
        ergebnis = -e - r;
    } else {
        richtung[0] = -n[0], richtung[1] = -n[1], richtung[2] = -n[2];
        ergebnis = e - r;
    }
    if (kontakt_aus)
        linkomb3(1, K, std::min(std::fabs(e), r), richtung, kontakt_aus);
    return ergebnis;
}

double Torus::abstand_ebene(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, nullptr);
}

double Torus::abstand_ebene_kontakt(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, kontakt);
}

double Torus::radius(double z) const
{
    if (z < f.z_unten || z > f.z_oben)
        return 0;
    const double dz = z - f.z_mitte;
    return f.scheibenradius + std::sqrt(std::max(0.0, f.bogenradius * f.bogenradius - dz * dz));
}

int Torus::schnitt_gerade(const Punkt& punkt, const double d[3], double t[2]) const
{
    const double* P = punkt.P;
    const double R = f.scheibenradius, r = f.bogenradius;
    const double zu = f.z_unten, zm = f.z_mitte, zo = f.z_oben;
    // Without a motion no parameter is defined.
    if (betrag3(d) < 1e-9)
        throw WerkzeugFehler();
    const double rhod = betrag2(d);
    double t0 = 0, t1 = 0;
    if (rhod < 1e-9) {
        const double rho = betrag2(P);
        if (rho <= R) {
            t0 = (P[2] - zu) / d[2];
            t1 = (P[2] - zo) / d[2];
        } else if (rho <= R + r) {
            const double w = rho - R;
            const double dz = std::sqrt(std::max(0.0, r * r - w * w));
            t0 = (P[2] - (zm - dz)) / d[2];
            t1 = (P[2] - (zm + dz)) / d[2];
        } else {
            return 0;
        }
    } else if (std::fabs(d[2]) < 1e-9) {
        if (P[2] < zu || P[2] > zo)
            return 0;
        const double dz = P[2] - zm;
        const double rhoP = R + std::sqrt(std::max(0.0, r * r - dz * dz));
        double tau[2] = {0, 0};
        const int k = quadsolve(skalar2(d, d), -2 * skalar2(P, d), skalar2(P, P) - rhoP * rhoP, tau);
        if (k == 0)
            return 0;
        t0 = tau[0];
        t1 = k == 1 ? tau[0] : tau[1];
    } else {
        const double s = skalar2(P, d) / (rhod * rhod);
        double Q[3];
        linkomb3(1, P, -s, d, Q);
        if (betrag2(Q) > R + r + 1e-9)
            return 0;
        double tu = (P[2] - zu) / d[2], to = (P[2] - zo) / d[2];
        double Pu[3], Po[3];
        linkomb3(1, P, -tu, d, Pu);
        linkomb3(1, P, -to, d, Po);
        double rhou = betrag2(Pu), rhoo = betrag2(Po);
        if ((Q[2] < zu && rhou > R + r + 1e-9) || (Q[2] > zo && rhoo > R + r + 1e-9))
            return 0;
        if (tu > to) {
            std::swap(tu, to);
            std::swap(rhou, rhoo);
            for (int i = 0; i < 3; ++i)
                std::swap(Pu[i], Po[i]);
        }
        if (rhou < R + 1e-9 && rhoo < R + 1e-9) {
            t0 = tu;
            t1 = to;
        } else if (R < 1e-9) {
            // A ball: the disc has no extent to scale by, and the torus
            // quartic would be a square with double roots.
            double X[3] = {P[0], P[1], P[2] - zm};
            double tau[2] = {0, 0};
            if (quadsolve(skalar3(d, d), -2 * skalar3(X, d), skalar3(X, X) - r * r, tau) != 2)
                return 0;
            t0 = tau[0];
            t1 = tau[1];
        } else {
            // In units of R about the core disc's centre, the start point on
            // or near the solid, the quartic stays well scaled.
            const double k = 1 / R;
            const double rs = r * k;
            const double dn[3] = {d[0] * k, d[1] * k, d[2] * k};
            const double zus = zu * k, zms = zm * k, zos = zo * k;
            double ts;
            double S0[3];
            const auto nimm = [&](double tt, const double* X) {
                ts = tt;
                S0[0] = X[0] * k;
                S0[1] = X[1] * k;
                S0[2] = X[2] * k;
            };
            const double Qz = Q[2] * k;
            if (Qz >= zus && Qz <= zos)
                nimm(s, Q);
            else if (Qz < zus)
                std::fabs(Pu[2] * k - zus) < rs / 4 ? nimm(tu, Pu) : nimm(to, Po);
            else
                std::fabs(Pu[2] * k - zos) < rs / 4 ? nimm(tu, Pu) : nimm(to, Po);
            S0[2] -= zms;
            const double laenge = betrag3(dn);
            const double u[3] = {dn[0] / laenge, dn[1] / laenge, dn[2] / laenge};
            const double A = skalar3(u, u);
            const double B = -2 * skalar3(S0, u);
            const double C = skalar3(S0, S0) + 1 - rs * rs;
            const double E1 = 4 * skalar2(u, u);
            const double E2 = -8 * skalar2(S0, u);
            const double E3 = 4 * skalar2(S0, S0);
            const double c[5] = {C * C - E3, 2 * B * C - E2, 2 * A * C + B * B - E1, 2 * A * B, A * A};
            double wurzeln[4];
            const int n = quartsolve(c[4], c[3], c[2], c[1], c[0], wurzeln);
            const double rus = rhou * k, ros = rhoo * k;
            // The rims' band: 1e-9 of a length, as in the disc test before
            // the scaling, relative once R passes 1. A band of 1e-9 of R would
            // take a small torus's ray that crosses a disc plane within 1e-9
            // inside the rim, grazing it, as clearly inside, and the lost
            // near-double root of the quartic would then throw.
            const double band = 1e-9 * std::max(1.0, k);
            const bool u_innen = rus < 1 + band;
            const bool o_innen = ros < 1 + band;
            if (n == 0) {
                if (!u_innen && !o_innen)
                    return 0;
                // A ray crossing a disc plane inside only by the band grazes
                // the rim, where the quartic's near-double root is lost: it
                // touches the rim at that crossing.
                const bool streift = (!u_innen || rus > 1 - band) && (!o_innen || ros > 1 - band);
                if (!streift) {
                    melde("erforderliche Loesung anscheinend nicht vorhanden!");
                    throw WerkzeugFehler();
                }
                t0 = u_innen ? tu : to;
                t1 = o_innen ? to : tu;
            } else {
                const auto verfeinert = [&](double u) {
                    try {
                        return poly_nullstelle(4, c, u, 1);
                    } catch (const MathFehler&) {
                        // The slope vanishes at a double root, where the ray
                        // touches the mantle: the solver's root stands.
                        return u;
                    }
                };
                const double lmin = verfeinert(wurzeln[0]);
                const double lmax = verfeinert(wurzeln[n - 1]);
                const double tmin = ts + lmin / laenge, tmax = ts + lmax / laenge;
                if (!u_innen && !o_innen) {
                    t0 = tmin;
                    t1 = tmax;
                } else if (u_innen) {
                    t0 = tu;
                    t1 = tmax;
                } else {
                    t0 = tmin;
                    t1 = to;
                }
            }
        }
    }
    if (t0 > t1)
        std::swap(t0, t1);
    t[0] = t0;
    t[1] = t1;
    return 2;
}

bool Torus::schnitt_ebene(const double n[3], double h, double S[3]) const
{
    const double R = f.scheibenradius, r = f.bogenradius, zm = f.z_mitte;
    const double rhon = betrag2(n);
    double A[3], B[3];
    if (rhon < 1e-9) {
        A[0] = A[1] = B[0] = B[1] = 0;
        A[2] = f.z_unten;
        B[2] = f.z_oben;
    } else {
        const double g[2] = {n[0] / rhon, n[1] / rhon};
        const double w = std::fabs(n[2]) < 1e-9 ? R + r : R;
        const double o = std::fabs(n[2]) < 1e-9 ? 0 : r;
        for (int i = 0; i < 2; ++i) {
            A[i] = w * g[i] + o * n[i];
            B[i] = -w * g[i] - o * n[i];
        }
        A[2] = zm + o * n[2];
        B[2] = zm - o * n[2];
    }
    double V[3];
    linkomb3(1, B, -1, A, V);
    const double t = (-h - skalar3(A, n)) / skalar3(V, n);
    if (!(t >= -1e-9 && t <= 1 + 1e-9))
        return false;
    linkomb3(1, A, t, V, S);
    return true;
}

void Torus::extrempunkte(const double d[3], double, Extrempunkt& erster, Extrempunkt& zweiter) const
{
    const double R = f.scheibenradius, r = f.bogenradius, zm = f.z_mitte;
    const double rhod = betrag2(d);
    if (rhod < 1e-9) {
        erster.art = zweiter.art = 2;
        erster.kreisradius = zweiter.kreisradius = R;
        erster.punkt[0] = erster.punkt[1] = zweiter.punkt[0] = zweiter.punkt[1] = 0;
        erster.punkt[2] = f.z_unten;
        zweiter.punkt[2] = f.z_oben;
        return;
    }
    erster.art = zweiter.art = 0;
    const double u[2] = {d[0] / rhod, d[1] / rhod};
    const double w = std::fabs(d[2]) < 1e-9 ? R + r : R;
    const double o = std::fabs(d[2]) < 1e-9 ? 0 : r;
    for (int i = 0; i < 2; ++i) {
        erster.punkt[i] = w * u[i] + o * d[i];
        zweiter.punkt[i] = -w * u[i] - o * d[i];
    }
    erster.punkt[2] = zm + o * d[2];
    zweiter.punkt[2] = zm - o * d[2];
}

int Torus::seite(const double X[3], const double D[3], const double*, int) const
{
    double m[3] = {0, 0, 0};
    if (X[2] >= f.z_unten + 1e-9 && X[2] <= f.z_oben - 1e-9) {
        double K[3];
        kernpunkt(X, K);
        // On the tube the core point is the rim point of X's meridian.
        const double rho = betrag2(X);
        if (rho > 1e-9) {
            K[0] = f.scheibenradius * X[0] / rho;
            K[1] = f.scheibenradius * X[1] / rho;
        }
        linkomb3(1 / f.bogenradius, X, -1 / f.bogenradius, K, m);
    } else {
        m[2] = std::fabs(X[2] - f.z_unten) < 1e-9 ? -1 : 1;
    }
    const double s = skalar3(m, D);
    return std::fabs(s) < 1e-9 ? 0 : (s > 0 ? 1 : -1);
}

void Torus::schnitt_kante(const Kante& kante, const double d[3], const double n[3], double h, const double q[3],
                          double e, double& lambda_ein, int fest_ein, double& kante_ein, double& lambda_aus,
                          int fest_aus, double& kante_aus, int, const double*, int, const double*,
                          const double S[3]) const
{
    const double R = f.scheibenradius, r = f.bogenradius;
    const double zu = f.z_unten, zm = f.z_mitte, zo = f.z_oben;
    const double rhon = betrag2(n);
    double X1[3], X2[3];
    double w1 = 0, w2 = 0;
    if (rhon < 1e-9) {
        // A horizontal plane: the section is a circle about the axis.
        const double dz = S[2] - zm;
        const double rhoS = R + std::sqrt(std::max(0.0, r * r - dz * dz));
        double g[2] = {q[0], q[1]};
        normiere2(g);
        X1[0] = rhoS * g[0], X1[1] = rhoS * g[1], X1[2] = S[2];
        X2[0] = -rhoS * g[0], X2[1] = -rhoS * g[1], X2[2] = S[2];
    } else if (std::fabs(kante.D[2]) >= 1e-9) {
        // The extremes are the tube points whose outward normal
        // cos(phi) n + sin(phi) q lies in the plane spanned by n and q.
        const double c1 = rhon * rhon, c2 = skalar2(n, q), c3 = skalar2(q, q);
        const auto Uxy = [&](double c, double s) {
            return std::sqrt(std::max(0.0, c1 * c * c + 2 * c2 * c * s + c3 * s * s));
        };
        // F(phi), and in uxy the normal's horizontal length there. F is the
        // plane's distance from the tube point times r*uxy, and uxy at 0 and
        // pi is rho_n, tiny for a nearly horizontal plane: its zero band is
        // taken on that distance, scaled by uxy, or such a plane would pass
        // for touching the solid where it cuts it.
        double uxy = 1;
        const auto ist_null = [&](double wert) { return std::fabs(wert) < 1e-15 * uxy; };
        const auto F = [&](double phi) {
            const double c = misc::Cos(phi), s = misc::Sin(phi);
            uxy = Uxy(c, s);
            return R * r * (c1 * c + c2 * s) + r * (h + r * c + zm * n[2]) * uxy;
        };
        const double pi = 4 * std::atan(1.0);
        const double F0 = F(0);
        const double uxy0 = uxy;
        const double Fpi = F(pi);
        const double uxypi = uxy;
        const auto suche = [&](double phi1) {
            double phi0 = 0, f0 = F0, f1 = Fpi;
            // Near a flat disc's rim the normal is nearly vertical and the
            // tube point turns about the axis by the angle error over the
            // normal's horizontal part: the bound shrinks with that part
            // (at the newest angle; the ends' at the start).
            uxy = std::min(uxy0, uxypi);
            for (int schritt = 0; std::fabs(phi0 - phi1) > 1e-10 * std::clamp(uxy, 1e-5, 1.0); ++schritt) {
                if (schritt >= maxWinkelSchritte) {
                    melde("schnitt_kante: Winkelsuche ohne Konvergenz, phi0=%  phi1=%\n", {phi0, phi1});
                    throw WerkzeugFehler();
                }
                const double phi2 = phi1 - f1 * (phi1 - phi0) / (f1 - f0);
                const double f2 = F(phi2);
                if (ist_null(f2)) {
                    phi0 = phi1 = phi2;
                    break;
                }
                if (f1 * f2 >= 0) {
                    f0 = f0 * f1 / (f1 + f2);
                } else {
                    phi0 = phi1;
                    f0 = f1;
                }
                phi1 = phi2;
                f1 = f2;
            }
            return (phi0 + phi1) / 2;
        };
        double phi_ein, phi_aus;
        if (std::fabs(F0) < 1e-15 * uxy0) {
            phi_ein = phi_aus = 0;
        } else if (std::fabs(Fpi) < 1e-15 * uxypi) {
            phi_ein = phi_aus = pi;
        } else if ((F0 > 0) == (Fpi > 0)) {
            // A plane admitted within the section test's band only touches:
            // the nearer support point is the touching point.
            phi_ein = phi_aus = std::fabs(F0) <= std::fabs(Fpi) ? 0 : pi;
        } else {
            phi_ein = suche(pi);
            phi_aus = suche(-pi);
        }
        const auto punkt_bei = [&](double phi, double X[3]) {
            double Y[3];
            linkomb3(r * misc::Cos(phi), n, r * misc::Sin(phi), q, Y);
            const double rhoY = betrag2(Y);
            if (rhoY < 1e-15)
                throw WerkzeugFehler();
            X[0] = Y[0] * (1 + R / rhoY);
            X[1] = Y[1] * (1 + R / rhoY);
            X[2] = Y[2] + zm;
        };
        punkt_bei(phi_ein, X1);
        punkt_bei(phi_aus, X2);
    } else {
        // A horizontal edge in an inclined plane: the lowest and highest
        // points of the section, in the meridian plane of g.
        const double g[2] = {n[0] / rhon, n[1] / rhon};
        const double su = (-h - n[2] * zu) / rhon, so = (-h - n[2] * zo) / rhon;
        // The crossings with the profile circle about (sigma, z_m). A trace
        // that passes the circle by no more than 1e-9 (a plane admitted by
        // the section test's band) touches it in a double root.
        const auto K = [&](double sigma) { return spurschnitt(rhon, n[2], h, g, sigma, zm, r, zm, 1e-9); };
        const auto nimm = [](const double* von, double* X) { std::copy(von, von + 3, X); };
        const auto sehne = [&](double s, double z, double X[3], double& w) {
            X[0] = s * g[0];
            X[1] = s * g[1];
            X[2] = z;
            w = std::sqrt(std::max(0.0, R * R - s * s));
        };
        if (std::fabs(su) <= R && std::fabs(so) <= R) {
            sehne(su, zu, X1, w1);
            sehne(so, zo, X2, w2);
        } else if (std::fabs(su) <= R) {
            sehne(su, zu, X1, w1);
            const Spurschnitt k = K(so < -R ? -R : R);
            if (k.anzahl == 0)
                throw WerkzeugFehler();
            nimm(k.X[1], X2);
        } else if (std::fabs(so) <= R) {
            sehne(so, zo, X2, w2);
            const Spurschnitt k = K(su < -R ? -R : R);
            if (k.anzahl == 0)
                throw WerkzeugFehler();
            nimm(k.X[0], X1);
        } else if ((su > R) == (so > R)) {
            const Spurschnitt k = K(su > R ? R : -R);
            if (k.anzahl == 0)
                throw WerkzeugFehler();
            nimm(k.X[0], X1);
            nimm(k.X[1], X2);
        } else {
            const Spurschnitt a = K(R), b = K(-R);
            if (a.anzahl == 0 || b.anzahl == 0)
                throw WerkzeugFehler();
            nimm(a.lage[0] <= b.lage[0] ? a.X[0] : b.X[0], X1);
            nimm(a.lage[1] >= b.lage[1] ? a.X[1] : b.X[1], X2);
        }
    }
    // The chord half lengths are lengths; the check scales them to edge
    // parameters.
    kantenberuehrungen(kante, d, q, e, X1, w1, X2, w2, lambda_ein, fest_ein, kante_ein, lambda_aus, fest_aus,
                       kante_aus);
}

} // namespace prof
