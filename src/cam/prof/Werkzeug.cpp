#include "cam/prof/Werkzeug.h"

#include "cam/prof/Diagnose.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kantenende.h"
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

namespace {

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
bool lot_halley(const double punkt[2], const double para[3], const double ende0[3], const double ende1[3],
                double& fuss, double& rho_fuss)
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

// The same root in the variable t = sqrt(a)*(z - b) + rho, mirrored to the
// side z > b (u = |z - b|, w = |pz - b|), on which the curve is u = (t -
// c^2/t)/(2 sqrt(a)), rho = (t + c^2/t)/2. There the foot function times
// 2 sqrt(a) t (t^2 + c^2)/(1 + a) is the polynomial t^4 - beta t^3 + gamma
// t - c^4, with beta = 2 (sqrt(a) w + a pr)/(1 + a) and gamma = 2 (a pr -
// sqrt(a) w) c^2/(1 + a); beta (its root for c = 0) is the foot on the
// curve's asymptote. From there Halley steps on the polynomial, which need no
// square root, take fewer than those on the foot function. The bracket is
// given in t: t_pos where the foot function is positive, t_neg where it is
// negative. False when the converged root lies outside it (the point beyond
// the axis, pr <= 0, among others), when a step stalls or the steps run out,
// for a curve so steep (small a) that the division by sqrt(a) would lose
// the height, and at heights where doubles are coarser than the stopping
// width, where the searches in z give up; u and rho are then not set.
bool lot_asymptote(const Werkzeug::Profilkurve& k, double w, double pr, double t_neg, double t_pos, double& u,
                   double& rho)
{
    const double a = k.a, wa = k.wurzel_a, cc = k.cc;
    if (!(a >= 1e-4) || !(pr > 0) || (std::fabs(k.b) + w) * std::numeric_limits<double>::epsilon() > 1e-9)
        return false;
    const double h = k.zwei_durch_1a;
    const double beta = h * (wa * w + a * pr), gamma = h * (a * pr - wa * w) * cc, delta = cc * cc;
    // The start: beta, or the bracket's end nearer to it, from which the
    // steps mostly find the root as well, for far less than the searches in
    // z would take.
    double t = beta;
    if (!((beta - t_neg) * (beta - t_pos) < 0))
        t = std::fabs(beta - t_neg) < std::fabs(beta - t_pos) ? t_neg : t_pos;
    // Stops where |f| <= 1e-10, as the other searches do; a bracket within
    // their stopping width of 1e-9 in z is left to them.
    const double grenze = 1e-10 * wa * h;
    if (std::fabs(t_pos - t_neg) <= 1e-9 * wa)
        return false;
    const double t2 = t * t;
    double wert = t2 * t2 - beta * t2 * t + gamma * t - delta;
    double steigung = 4 * t2 * t - 3 * beta * t2 + gamma;
    double kruemmung = 12 * t2 - 6 * beta * t;
    // The bracket holds one root only, so the steps need not keep to it: a
    // converged t inside it is that root, and one outside it leaves the
    // search to the bracketed ones. Keeping the bracket in every step would
    // cost about as much as the step itself.
    for (int schritt = 0; std::fabs(wert) > grenze * t * (t * t + cc); ++schritt) {
        if (schritt == 12)
            return false;
        // At the start the third derivative is at hand too (6 (4 t - beta)):
        // a step of fourth order there saves a Halley step in about one case
        // of three.
        const double ss = steigung * steigung;
        const double t_neu = schritt == 0
                                 ? t - wert * (ss - wert * kruemmung / 2)
                                           / (ss * steigung - wert * steigung * kruemmung + wert * wert * (4 * t - beta))
                                 : t - 2 * wert * steigung / (2 * ss - wert * kruemmung);
        if (t_neu == t)
            return false;
        t = t_neu;
        const double tt = t * t;
        wert = tt * tt - beta * tt * t + gamma * t - delta;
        steigung = 4 * tt * t - 3 * beta * tt + gamma;
        kruemmung = 12 * tt - 6 * beta * t;
    }
    if (!((t - t_neg) * (t - t_pos) < 0))
        return false;
    const double q = cc / t;
    u = (t - q) * (0.5 * k.kehr_wurzel_a);
    rho = (t + q) / 2;
    return true;
}

// The bracketed search of the foot height between a root-holding pair:
// regula falsi with the Pegasus modification.
double lot_pegasus(const double punkt[2], const double para[3], double z0, double f0, double z1, double f1)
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

} // namespace

void Werkzeug::profil_lotfuss(const double punkt[2], const Profilkurve& kurve, double& z, double& rho)
{
    const double a = kurve.a, b = kurve.b, c = kurve.c;
    const double para[3] = {a, b, c};
    const double pz = punkt[0], pr = punkt[1];
    const double seite = std::copysign(1.0, pz - b);
    const double w = std::fabs(pz - b);
    // The bracket runs from pz to the end z1 nearer to b: where the curve's
    // radius r1 is pr, or b itself when the curve stays outside pr (s1 = 0).
    // Without branches, as the point's side and radius follow the line and
    // are no pattern; a = 0 (which finds the foot at pz) must not make 0/0.
    // (x + |x|)/2 is max(x, 0) to the bit, and no branch.
    const double s1 = std::sqrt((pr - c + std::fabs(pr - c)) * 0.5 * (pr + c));
    const double z1 = b + seite * (s1 > 0 ? s1 * kurve.kehr_wurzel_a : 0.0);
    const double r1 = std::max(c, pr);
    const double r0 = std::sqrt(a * w * w + kurve.cc);
    const double f1 = z1 - pz;
    // The foot function at pz is a*(pz - b)*(r0 - pr)/r0: its size and sign
    // need no division.
    const double r0_pr = r0 - pr;
    if (a * w * std::fabs(r0_pr) < 1e-10 * r0) {
        z = pz;
        rho = r0;
        return;
    }
    const bool pos_0 = seite * r0_pr > 0;
    if (std::fabs(f1) > 1e-9 && pos_0 == (f1 > 0)) {
        const double z0 = pz, f0 = (a * (z0 - b) / r0) * r0_pr;
        melde("z0=%  z1=%\n", {z0, z1});
        melde("f0=%  f1=%\n", {f0, f1});
        melde("para: % % %\n", {a, b, c});
        melde("punkt: % %\n", {pz, pr});
        melde("z0: %  z1: %\n", {z0, z1});
        throw WerkzeugFehler();
    }
    if (std::fabs(f1) <= 1e-9) {
        z = z1;
        rho = profil_radius(para, z1);
        return;
    }
    // The bracket's ends in t = sqrt(a)*|z - b| + rho on the mirrored side,
    // where the foot function's sign at pz is that of r0 - pr.
    const double t0 = kurve.wurzel_a * w + r0, t1 = s1 + r1;
    double u;
    if (lot_asymptote(kurve, w, pr, r0 > pr ? t1 : t0, r0 > pr ? t0 : t1, u, rho)) {
        z = b + seite * u;
        return;
    }
    const double z0 = pz, f0 = (a * (z0 - b) / r0) * r0_pr;
    const double ende0[3] = {z0, f0, r0};
    const double ende1[3] = {z1, f1, r1};
    if (!lot_halley(punkt, para, ende0, ende1, z, rho)) {
        z = lot_pegasus(punkt, para, z0, f0, z1, f1);
        rho = profil_radius(para, z);
    }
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
        // One division serves both quotients.
        const double kehr = 1 / A;
        const double h = B * kehr / 2;
        double D = h * h - C * kehr;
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
