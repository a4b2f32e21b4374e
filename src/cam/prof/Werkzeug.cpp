#include "cam/prof/Werkzeug.h"

#include "cam/prof/Diagnose.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kantenende.h"
#include "cam/prof/PolySolvers.h"
#include "cam/prof/VectorOps.h"

#include <cmath>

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

double Werkzeug::profil_radius(const double para[3], double z)
{
    const double dz = z - para[1];
    return std::sqrt(para[0] * dz * dz + para[2] * para[2]);
}

double Werkzeug::profil_lotfunktion(const double punkt[2], const double para[3], double z)
{
    const double rho = profil_radius(para, z);
    return (z - punkt[0]) + (para[0] * (z - para[1]) / rho) * (rho - punkt[1]);
}

double Werkzeug::profil_lotfusspunkt(const double punkt[2], const double para[3], double& z)
{
    const double a = para[0], b = para[1], c = para[2];
    const double pz = punkt[0], pr = punkt[1];
    double z0 = pz;
    double z1 = b;
    if (c < pr) {
        const double w = std::sqrt((pr * pr - c * c) / a);
        z1 = b > pz ? b - w : b + w;
    }
    double f0 = profil_lotfunktion(punkt, para, z0);
    double f1 = z1 - pz;

    double fuss;
    if (std::fabs(f0) < 1e-10) {
        fuss = z0;
    } else {
        if (std::fabs(f1) >= 1e-10 && f0 * f1 > 0 && std::fabs(z1 - z0) > 1e-9) {
            melde("z0=%  z1=%\n", {z0, z1});
            melde("f0=%  f1=%\n", {f0, f1});
            melde("para: % % %\n", {a, b, c});
            melde("punkt: % %\n", {pz, pr});
            melde("z0: %  z1: %\n", {z0, z1});
            throw WerkzeugFehler();
        }
        // Regula falsi with the Pegasus modification.
        int schritte = 0;
        while (std::fabs(z1 - z0) > 1e-9 && std::fabs(f1) > 1e-10) {
            if (++schritte > maxLotSchritte) {
                melde("profil_lotfusspunkt: keine Konvergenz, z0=%  z1=%\n", {z0, z1});
                throw WerkzeugFehler();
            }
            const double z2 = z1 - f1 * (z1 - z0) / (f1 - f0);
            const double f2 = profil_lotfunktion(punkt, para, z2);
            if (f2 * f1 <= 0) {
                z0 = z1;
                f0 = f1;
            } else {
                f0 = f0 * f1 / (f1 + f2);
            }
            z1 = z2;
            f1 = f2;
        }
        fuss = z1;
    }
    z = fuss;
    const double dz = fuss - pz;
    const double dr = profil_radius(para, fuss) - pr;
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
