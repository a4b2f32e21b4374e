#pragma once

// The foot search on the curve a line sweeps about the axis, inline for the
// line queries that spend most of their time in it (called through the
// shared library, it would take its curve and return its foot through
// memory); Werkzeug::profil_lotfuss is the same search out of line.

#include "cam/prof/Werkzeug.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace prof::lotfuss {

// The rare ends of the search, out of line in Werkzeug.cpp: the bracketed
// searches in z for what the one below leaves, and the report of a bracket
// without a sign change (which throws WerkzeugFehler).
bool halley(const double punkt[2], const double para[3], const double ende0[3], const double ende1[3], double& fuss,
            double& rho_fuss);
double pegasus(const double punkt[2], const double para[3], double z0, double f0, double z1, double f1);
[[noreturn]] void ohne_wechsel(const double punkt[2], const double para[3], double z0, double f0, double z1,
                               double f1);

// The same root in the variable t = sqrt(a)*(z - b) + rho, mirrored to the
// side z > b (u = |z - b|, w = |pz - b|), on which the curve is u = (t -
// c^2/t)/(2 sqrt(a)), rho = (t + c^2/t)/2. There the foot function times
// 2 sqrt(a) t (t^2 + c^2)/(1 + a) is the polynomial t^4 - beta t^3 + gamma
// t - c^4, with beta = 2 (sqrt(a) w + a pr)/(1 + a) and gamma = 2 (a pr -
// sqrt(a) w) c^2/(1 + a); beta (its root for c = 0) is the foot on the
// curve's asymptote. From there steps of fourth order on the polynomial,
// which need no square root, take fewer than those on the foot function.
// The bracket is given in t: t_pos where the foot function is positive,
// t_neg where it is negative. False when the converged root lies outside
// it (the point beyond the axis, pr <= 0, among others), when a step stalls
// or the steps run out, for a curve so steep (small a) that the division
// by sqrt(a) would lose the height, and at heights where doubles are
// coarser than the stopping width, where the searches in z give up; z and
// rho are then not set. The foot's height is z = b + seite u, the side's
// sign taken into u's factor.
[[gnu::always_inline]] inline bool asymptote(const Werkzeug::Profilkurve& k, double w, double pr, double t_neg,
                                             double t_pos, double seite, double& z, double& rho)
{
    const double a = k.a, wa = k.wurzel_a, cc = k.cc;
    if (!(a >= 1e-4) || !(pr > 0) || (std::fabs(k.b) + w) * std::numeric_limits<double>::epsilon() > 1e-9)
        return false;
    const double h = k.zwei_durch_1a;
    // w, which waits on the line's nearest point to the axis, is taken in
    // last.
    const double hw = h * wa, hapr = h * a * pr;
    const double beta = hw * w + hapr, gamma = (hapr - hw * w) * cc, delta = cc * cc;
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
    // The polynomial and its first two derivatives (the second halved)
    // from t^2 and t^3 in few operations.
    double t2 = t * t, t3 = t2 * t;
    double wert = t3 * (t - beta) + (gamma * t - delta);
    double steigung = t2 * (4 * t - 3 * beta) + gamma;
    double kruemmung = 3 * t * (2 * t - beta);
    // The bracket holds one root only, so the steps need not keep to it: a
    // converged t inside it is that root, and one outside it leaves the
    // search to the bracketed ones. Keeping the bracket in every step would
    // cost about as much as the step itself.
    for (int schritt = 0; std::fabs(wert) > grenze * (t3 + t * cc); ++schritt) {
        if (schritt == 12)
            return false;
        // The third derivative is at hand too (6 (4 t - beta)): steps of
        // fourth order throughout, for a few multiplications more than
        // Halley's, spare half the searches that took a third step.
        const double ss = steigung * steigung;
        const double nenner = steigung * (ss - 2 * wert * kruemmung) + wert * wert * (4 * t - beta);
        const double t_neu = t - wert * (ss - wert * kruemmung) / nenner;
        if (t_neu == t)
            return false;
        t = t_neu;
        t2 = t * t;
        t3 = t2 * t;
        wert = t3 * (t - beta) + (gamma * t - delta);
        steigung = t2 * (4 * t - 3 * beta) + gamma;
        kruemmung = 3 * t * (2 * t - beta);
    }
    if (!((t - t_neg) * (t - t_pos) < 0))
        return false;
    const double q = cc / t;
    z = k.b + (t - q) * (seite * 0.5 * k.kehr_wurzel_a);
    rho = (t + q) / 2;
    return true;
}

// The foot height z on the curve and the curve's radius there, for the
// point punkt = (pz, pr) of the meridian plane.
[[gnu::always_inline]] inline void suche(const double punkt[2], const Werkzeug::Profilkurve& kurve, double& z,
                                         double& rho)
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
    // s1 = 0 stands for 0 here even where 1/sqrt(a) is infinite. Masked by
    // bits: written as a choice, the product, which may trap, stays behind a
    // branch that the line's position makes unforeseeable.
    const double weg = s1 * kurve.kehr_wurzel_a;
    const std::uint64_t maske = -std::uint64_t(s1 > 0);
    const double z1 = b + seite * std::bit_cast<double>(std::bit_cast<std::uint64_t>(weg) & maske);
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
    if (std::fabs(f1) > 1e-9 && pos_0 == (f1 > 0))
        ohne_wechsel(punkt, para, pz, (a * (pz - b) / r0) * r0_pr, z1, f1);
    if (std::fabs(f1) <= 1e-9) {
        z = z1;
        rho = Werkzeug::profil_radius(para, z1);
        return;
    }
    // The bracket's ends in t = sqrt(a)*|z - b| + rho on the mirrored side,
    // where the foot function's sign at pz is that of r0 - pr.
    const double t0 = kurve.wurzel_a * w + r0, t1 = s1 + r1;
    if (asymptote(kurve, w, pr, r0 > pr ? t1 : t0, r0 > pr ? t0 : t1, seite, z, rho))
        return;
    const double z0 = pz, f0 = (a * (z0 - b) / r0) * r0_pr;
    const double ende0[3] = {z0, f0, r0};
    const double ende1[3] = {z1, f1, r1};
    if (!halley(punkt, para, ende0, ende1, z, rho)) {
        z = pegasus(punkt, para, z0, f0, z1, f1);
        rho = Werkzeug::profil_radius(para, z);
    }
}

} // namespace prof::lotfuss
