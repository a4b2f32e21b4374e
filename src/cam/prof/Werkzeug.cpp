#include "cam/prof/Werkzeug.h"

#include "cam/prof/Diagnose.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kantenende.h"
#include "cam/prof/Lotfuss.h"
#include "cam/prof/PolySolvers.h"
#include "cam/prof/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace prof {

namespace {

// Regula falsi steps before the foot-point search gives up: it converges in
// a few dozen, and at heights where doubles are coarser than its stopping
// width it would otherwise go on for ever.
constexpr int maxLotSchritte = 200;

} // namespace

int Werkzeug::strahl_intervall(double a, double b, double c, double t[2])
{
    double wurzeln[2];
    switch (quadsolve(a, b, c, wurzeln)) {
    case 0:
        return 0;
    case 1:
        t[0] = t[1] = wurzeln[0];
        return 2;
    case 2:
        t[0] = wurzeln[0];
        t[1] = wurzeln[1];
        return 2;
    default:
        throw WerkzeugFehler();
    }
}

void kantenende::passt_nicht(const char* meldung, double kante_par)
{
    melde(meldung, {kante_par});
    throw WerkzeugFehler();
}

void Werkzeug::kantenberuehrung(const Kante& kante, const double X[3], double t, const double d[3], double spiel,
                                const char* meldung, double& kante_par, double& lambda)
{
    kantenende::beruehrung(kante, X, t, d, spiel, meldung, kante_par, lambda);
}

void Werkzeug::kantenberuehrungen(const Kante& kante, const double d[3], const double q[3], double e,
                                  const double X1[3], double spiel1, const double X2[3], double spiel2,
                                  double& lambda_ein, int fest_ein, double& kante_ein, double& lambda_aus,
                                  int fest_aus, double& kante_aus)
{
    kantenende::beruehrungen(kante, d, q, e, X1, spiel1, X2, spiel2, lambda_ein, fest_ein, kante_ein, lambda_aus,
                             fest_aus, kante_aus);
}

namespace lotfuss {

// The foot search on its bracket by Halley steps. On the side of b where pz
// lies the curve has one foot point (a normal from pz meeting it at the
// multiple t of (-a*(z - b), r) satisfies pr^2/(1 + t)^2 - a*(pz - b)^2/(1 -
// a*t)^2 = c^2, whose left side falls on -1 < t < 1/a), so any method that
// keeps to the bracket finds the root regula falsi finds, with half its
// evaluations. The
// steps start from the bracket's end where the foot function and its
// curvature a^2*pr*c^2*(z - b)/rho^5 agree in sign, from which they approach
// the root from one side; one leaving the bracket becomes a bisection. The
// function is carried as rho times itself, so that a step costs one square
// root and one division. False when a step stalls or the steps run out, for
// the caller to search as before.
bool halley(const double punkt[2], const double para[3], const double ende0[3], const double ende1[3], double& fuss,
            double& rho_fuss)
{
    const double a = para[0], b = para[1], c = para[2];
    const double pz = punkt[0], pr = punkt[1];
    const double apcc = a * pr * c * c;
    // Each end as its height, its foot function value and its curve radius.
    const bool von_0 = (ende0[1] > 0) == (pr * (ende0[0] - b) > 0);
    const double* start = von_0 ? ende0 : ende1;
    double neg = ende0[1] < 0 ? ende0[0] : ende1[0];
    double pos = ende0[1] < 0 ? ende1[0] : ende0[0];
    double z = start[0];
    double rho = start[2];
    double wert = start[1] * rho;
    for (int schritt = 0; schritt < 12; ++schritt) {
        // The foot function's slope times rho^3 and curvature times rho^5.
        const double steigung = (1 + a) * (rho * rho * rho) - apcc;
        const double kruemmung = 3 * a * apcc * (z - b);
        double z_neu = z - 2 * wert * steigung * (rho * rho) / (2 * steigung * steigung - wert * kruemmung);
        if (!((z_neu - neg) * (z_neu - pos) < 0))
            z_neu = 0.5 * (neg + pos);
        if (z_neu == z)
            return false;
        z = z_neu;
        const double dz = z - b;
        rho = std::sqrt(a * dz * dz + c * c);
        wert = (z - pz) * rho + a * dz * (rho - pr);
        (wert < 0 ? neg : pos) = z;
        if (std::fabs(wert) <= 1e-10 * rho || std::fabs(pos - neg) <= 1e-9) {
            fuss = z;
            rho_fuss = rho;
            return true;
        }
    }
    return false;
}

// The bracketed search of the foot height between a root-holding pair:
// regula falsi with the Pegasus modification.
double pegasus(const double punkt[2], const double para[3], double z0, double f0, double z1, double f1)
{
    int schritte = 0;
    while (std::fabs(z1 - z0) > 1e-9 && std::fabs(f1) > 1e-10) {
        if (++schritte > maxLotSchritte) {
            melde("profil_lotfusspunkt: keine Konvergenz, z0=%  z1=%\n", {z0, z1});
            throw WerkzeugFehler();
        }
        const double z2 = z1 - f1 * (z1 - z0) / (f1 - f0);
        pegasus_schritt(z0, f0, z1, f1, z2, Werkzeug::profil_lotfunktion(punkt, para, z2));
    }
    return z1;
}

void ohne_wechsel(const double punkt[2], const double para[3], double z0, double f0, double z1, double f1)
{
    melde("z0=%  z1=%\n", {z0, z1});
    melde("f0=%  f1=%\n", {f0, f1});
    melde("para: % % %\n", {para[0], para[1], para[2]});
    melde("punkt: % %\n", {punkt[0], punkt[1]});
    melde("z0: %  z1: %\n", {z0, z1});
    throw WerkzeugFehler();
}

} // namespace lotfuss

void Werkzeug::profil_lotfuss(const double punkt[2], const Profilkurve& kurve, double& z, double& rho)
{
    lotfuss::suche(punkt, kurve, z, rho);
}

double Werkzeug::profil_lotfusspunkt(const double punkt[2], const double para[3], double& z)
{
    double rho;
    profil_lotfuss(punkt, profilkurve(para), z, rho);
    const double dz = z - punkt[0];
    const double dr = rho - punkt[1];
    return std::sqrt(dz * dz + dr * dr);
}

double Werkzeug::profil_abstand(const double para[3], double x, double& z)
{
    z = (para[0] * para[1] + x) / (para[0] + 1);
    const double dz = z - x;
    const double r = profil_radius(para, z);
    return std::sqrt(dz * dz + r * r);
}

int Werkzeug::profil_gerade_schnitt(const double para[3], double m, double k, double z[2])
{
    const double a = para[0], b = para[1], c = para[2];
    const double A = a - m * m;
    const double B = -2 * a * b - 2 * m * k;
    const double C = a * b * b + c * c - k * k;
    double kandidat[2];
    int kandidaten = 0;
    if (std::fabs(A) > 1e-9) {
        const double h = B / (2 * A);
        double D = h * h - C / A;
        if (D < -1e-9)
            return 0;
        if (D < 0)
            D = 0;
        const double w = std::sqrt(D);
        if (w < 1e-9) {
            kandidat[kandidaten++] = -h;
        } else {
            kandidat[kandidaten++] = -h - w;
            kandidat[kandidaten++] = -h + w;
        }
    } else if (std::fabs(B) > 1e-9) {
        kandidat[kandidaten++] = -C / B;
    } else {
        throw WerkzeugFehler();
    }
    int anzahl = 0;
    for (int i = 0; i < kandidaten; ++i)
        if (m * kandidat[i] + k >= 0)
            z[anzahl++] = kandidat[i];
    return anzahl;
}

} // namespace prof
