/*
 * Computes distances, contact points and intersections for a truncated cone about the z axis, with
 * its narrow end below or above. Most distance work happens in the meridian half-plane of height z
 * and radius r, where the body is bounded by the mantle line and two end discs and two bisectors
 * divide its inside by the nearest face. One classifier measures a point there; the line query
 * first looks for the deciding point on the line and then has it measured the same way. Plain and
 * contact queries share their code, and the contact ones also overwrite the member kontakt. The
 * section functions supply the crossings and touching points from which sweep times are formed.
 * All of them rely on the constants derived in the constructor.
 */
#include "cam/prof/Konus.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Meridian.h"
#include "cam/prof/PolySolvers.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace prof {

// links says that the narrow end is below, flach that the segment is low compared with its radii.
// Both are claims by the caller which are checked here, because the later case distinctions trust
// them without looking at the dimensions again.
Konus::Konus(double hoehe, double r_unten, double r_oben, double z_unten, bool links, bool flach)
    : ist_links(links), ist_flach(flach)
{
    f.hoehe = hoehe;
    f.r_unten = r_unten;
    f.r_oben = r_oben;
    f.z_unten = z_unten;
    f.z_mitte = z_unten + hoehe / 2;
    f.z_oben = z_unten + hoehe;
    // Written as passes so that a NaN dimension is refused as well.
    if (!(r_unten >= 1e-9) || !(r_oben >= 1e-9) || !(hoehe >= 1e-9))
        throw WerkzeugFehler();
    // Equal radii are refused in either case: the slope m would be 0 and the apex height below
    // divides by it.
    if (links ? !(r_unten < r_oben) : !(r_unten > r_oben))
        throw WerkzeugFehler();
    // At this height one sphere touches both discs and the mantle. Radii 4 and 9 give 2*sqrt(36) =
    // 12: up to 12 the segment is low and is deepest at mid height, above 12 it is high and is
    // deepest on the axis near its wide end.
    const double grenze = 2 * std::sqrt(r_oben * r_unten);
    if (flach ? hoehe > grenze : hoehe <= grenze)
        throw WerkzeugFehler();
    // The farther rim from the tool frame's origin, not from the segment's middle, so z_unten
    // counts as well.
    umkreisradius = std::max(std::sqrt(f.z_oben * f.z_oben + r_oben * r_oben),
                             std::sqrt(z_unten * z_unten + r_unten * r_unten));

    // Radii 4 and 9 from height 0 to 12, the cone used in the examples below, give m = 5/12, the
    // normal (5/13, -12/13) in (z, r), the offset 48/13 and the apex at -9.6. The normal points to
    // the axis, so the mantle distance is positive inside.
    const double m = (r_oben - r_unten) / hoehe;
    f.steigung = m;
    f.mantel_normale[0] = m;
    f.mantel_normale[1] = -1;
    normiere2(f.mantel_normale);
    f.mantel_abstand = -f.mantel_normale[0] * z_unten - f.mantel_normale[1] * r_unten;
    f.z_spitze = z_unten - r_unten / m;
    f.mantel_richtung[0] = 1;
    f.mantel_richtung[1] = m;
    normiere2(f.mantel_richtung);
    const double rand_unten[2] = {z_unten, r_unten};
    const double rand_oben[2] = {f.z_oben, r_oben};
    // Together with grenze_oben this bounds the strip of points whose foot falls on the mantle
    // between the rims: both sums are >= 0 inside it.
    f.grenze_unten = -skalar2(f.mantel_richtung, rand_unten);
    f.mantel_richtung_neg[0] = -f.mantel_richtung[0];
    f.mantel_richtung_neg[1] = -f.mantel_richtung[1];
    f.grenze_oben = -skalar2(f.mantel_richtung_neg, rand_oben);
    // The axis point equally far from the lower disc and the mantle. The bisector is the straight
    // line from the rim to this point, stored as r = [0]*z + [1]. In the example z =
    // (48/13)/(8/13) = 6 and the bisector is r = -2/3*z + 4.
    f.z_knick_unten = (f.mantel_abstand + z_unten) / (1 - f.mantel_normale[0]);
    f.halbierende_unten[0] = -r_unten / (f.z_knick_unten - z_unten);
    f.halbierende_unten[1] = -f.halbierende_unten[0] * f.z_knick_unten;
    f.z_knick_oben = (f.z_oben - f.mantel_abstand) / (1 + f.mantel_normale[0]);
    f.halbierende_oben[0] = r_oben / (f.z_oben - f.z_knick_oben);
    f.halbierende_oben[1] = -f.halbierende_oben[0] * f.z_knick_oben;
    f.r_halbierende_mitte = flach ? f.halbierende_unten[0] * f.z_mitte + f.halbierende_unten[1] : 0.0;
}

// What the meridian classification of a point found: a fixed normal, or
// one of the places where the normal is undetermined.
enum class Konus::Fund { normale, mitte, halbierende_unten, halbierende_oben, achse };

// Turns P into the meridian half-plane, finds the nearest face or rim and writes normal, distance
// and, if wanted, contact point. Distances are positive outside and at most 0 inside. Linie is set
// for the deciding point of a line, which gets stricter strip limits and other ties on the
// bisectors.
template <bool Linie>
Konus::Fund Konus::einordnen(const double P[3], Meridian& mer, double normale[3], double& abstand,
                             double* kontakt_aus) const
{
    // Stays zero where no single normal exists; the returned Fund then tells the caller which test
    // has to decide.
    normale[0] = normale[1] = normale[2] = 0;
    double* M = mer.M;
    const double rho = meridian_drehung(P, M);
    if (rho >= 1e-9) {
        // M turns P into its meridian half-plane: (0, rho, z), which is
        // written directly rather than multiplied out.
        mer.Pl[0] = 0;
        mer.Pl[1] = rho;
        mer.Pl[2] = P[2];
    } else {
        matvec3(M, P, mer.Pl);
    }
    const double z = mer.Pl[2];
    const double r = mer.Pl[1];
    const double zr[2] = {z, r};
    // Signed distance from the mantle line, negative outside. It refers to the endless line, so
    // the strip and the end planes still have to be checked.
    const double s = skalar2(f.mantel_normale, zr) + f.mantel_abstand;
    // The outward mantle normal (0, 1, -m)/sqrt(1 + m^2).
    const double g_r = -f.mantel_normale[1];
    const double g_z = -f.mantel_normale[0];

    // The meridian contact point (z, r).
    double cz = z;
    double cr = r;
    const auto kontakt_setzen = [&] {
        if (kontakt_aus)
            meridian_zurueck(M, cr, cz, kontakt_aus);
    };
    // The contact is taken from cz and cr, so a caller whose contact is not the point itself must
    // set both before calling this.
    const auto fest = [&](double gr, double gz, double d) {
        mer.grad[0] = 0;
        mer.grad[1] = gr;
        mer.grad[2] = gz;
        abstand = d;
        kontakt_setzen();
        meridian_zurueck(M, gr, gz, normale);
        return Fund::normale;
    };
    // Divides by the distance to the rim; the cases that come here all lie clear of it.
    const auto rand = [&](double rr, double zz, double radial) {
        const double V[3] = {0, radial - rr, z - zz};
        const double d = betrag3(V);
        cz = zz;
        cr = rr;
        return fest(V[1] / d, V[2] / d, d);
    };
    const auto scheibe_aussen = [&](bool oben) {
        cz = oben ? f.z_oben : f.z_unten;
        return oben ? fest(0, 1, z - f.z_oben) : fest(0, -1, f.z_unten - z);
    };

    if (s < -1e-9) {
        const double u = skalar2(f.mantel_richtung, zr) + f.grenze_unten;
        const double o = skalar2(f.mantel_richtung_neg, zr) + f.grenze_oben;
        // A line's deciding point may lie just off the strip: no play there.
        if (Linie ? (u >= 0 && o >= 0) : (u > -1e-9 && o > -1e-9)) {
            // Drops the perpendicular onto the mantle. In the example cone the point z = 6, r =
            // 19.5 has s = (30 - 234 + 48)/13 = -12, so the distance is 12 and the contact lies
            // near z = 10.62, r = 8.42.
            cz = z - s * f.mantel_normale[0];
            cr = r - s * f.mantel_normale[1];
            return fest(g_r, g_z, -s);
        }
        // Outside the mantle line a point past the wide end is beyond the rim radius, so the rim
        // is nearest. Past the narrow end the extended mantle runs inside the rim radius, and the
        // end disc can be nearest too.
        if (ist_links) {
            if (u < 0)
                return r > f.r_unten + 1e-9 ? rand(f.r_unten, f.z_unten, r) : scheibe_aussen(false);
            return rand(f.r_oben, f.z_oben, r);
        }
        if (o < 0)
            return r > f.r_oben + 1e-9 ? rand(f.r_oben, f.z_oben, r) : scheibe_aussen(true);
        return rand(f.r_unten, f.z_unten, r);
    }
    // Inside the mantle line it is the other way round: past the wide end disc or rim may be
    // nearest, past the narrow end the disc alone.
    if (ist_links) {
        if (z > f.z_oben + 1e-9)
            return rho < f.r_oben + 1e-9 ? scheibe_aussen(true) : rand(f.r_oben, f.z_oben, rho);
        if (z < f.z_unten - 1e-9)
            return scheibe_aussen(false);
    } else {
        if (z < f.z_unten - 1e-9)
            return rho < f.r_unten + 1e-9 ? scheibe_aussen(false) : rand(f.r_unten, f.z_unten, rho);
        if (z > f.z_oben + 1e-9)
            return scheibe_aussen(true);
    }

    // Within the band: the contact point is the point itself.
    kontakt_setzen();
    // The radii of both bisectors at this height. A point beyond both is nearest to the mantle,
    // one short of a bisector is nearest to that end's disc.
    const double hu = f.halbierende_unten[0] * z + f.halbierende_unten[1];
    const double ho = f.halbierende_oben[0] * z + f.halbierende_oben[1];
    if (rho > hu + 1e-9 && rho > ho + 1e-9) {
        if (!ist_flach && rho <= 1e-9) {
            // On the axis every mantle normal is nearest.
            if (Linie) {
                fest(g_r, g_z, -s);
                return Fund::achse;
            }
            // A point may pass as inside while up to 1e-9 outside; the clamp keeps the distance
            // from turning positive there. The other minima below do the same.
            abstand = std::min(-s, 0.0);
            return Fund::achse;
        }
        return fest(g_r, g_z, std::min(-s, 0.0));
    }
    // At mid height of a low segment both discs are equally far, half the height, and neither
    // normal is preferred.
    if (ist_flach && std::fabs(z - f.z_mitte) < 1e-9) {
        abstand = -f.hoehe / 2;
        return Fund::mitte;
    }
    const bool ohne_mitte = Linie && !ist_flach;
    if ((ohne_mitte || z < f.z_mitte) && rho < hu - 1e-9)
        return fest(0, -1, std::min(f.z_unten - z, 0.0));
    if ((ohne_mitte || z > f.z_mitte) && rho < ho - 1e-9)
        return fest(0, 1, std::min(z - f.z_oben, 0.0));
    // What is left lies on a bisector, where a disc and the mantle are equally near. At exactly
    // mid height a line counts as lower and a point as upper.
    if (Linie ? z <= f.z_mitte : z < f.z_mitte) {
        abstand = std::min(f.z_unten - z, 0.0);
        return Fund::halbierende_unten;
    }
    abstand = std::min(z - f.z_oben, 0.0);
    return Fund::halbierende_oben;
}

// Measures a single point and judges its result against up to two neighbours. N1 and N2 may be
// null, and the tests get null for them in turn.
bool Konus::punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
                  double& abstand, double* kontakt_aus) const
{
    Meridian mer;
    const Fund fund = einordnen<false>(P, mer, normale, abstand, kontakt_aus);
    // Returns before the neighbours are looked at, so S1 and S2 keep what the caller put there.
    if (fund == Fund::mitte)
        return true;
    double Q1l[3];
    double Q2l[3];
    // The neighbours have to be turned by the same matrix as the point, since grad and Pl are
    // given in the meridian frame.
    if (N1)
        matvec3(mer.M, N1, Q1l);
    if (N2)
        matvec3(mer.M, N2, Q2l);
    const double* q1 = N1 ? Q1l : nullptr;
    const double* q2 = N2 ? Q2l : nullptr;
    const double m = f.steigung;
    switch (fund) {
    case Fund::normale:
        return nachbarn_urteil(mer.grad, q1, S1, q2, S2);
    case Fund::achse:
        return ist_links ? keiltest_mantel_links(m, mer.Pl, q1, S1, q2, S2)
                         : keiltest_mantel_rechts(m, mer.Pl, q1, S1, q2, S2);
    case Fund::halbierende_unten:
        return keiltest_unterer_rand(m, mer.Pl, q1, S1, q2, S2);
    default:
        return keiltest_oberer_rand(m, mer.Pl, q1, S1, q2, S2);
    }
}

// Measures the point that decides for a whole line and tells whether the result holds next to the
// face N. Without N it holds at once; with N, W must be given too, as both are turned below.
bool Konus::linienpunkt(const double Q[3], const double D[3], const double* N, const double* W, double normale[3],
                        double& abstand, double* kontakt_aus) const
{
    Meridian mer;
    const Fund fund = einordnen<true>(Q, mer, normale, abstand, kontakt_aus);
    if (fund == Fund::mitte || !N)
        return true;
    double Nl[3];
    double Wl[3];
    matvec3(mer.M, N, Nl);
    matvec3(mer.M, W, Wl);
    switch (fund) {
    case Fund::normale:
        // The slightly negative limit lets a normal at right angles to N pass despite rounding.
        return skalar3(mer.grad, Nl) >= -1e-8;
    case Fund::achse: {
        // The wide end's axis point is the deepest place of a high segment, so no test can improve
        // on it.
        const double knick = ist_links ? f.z_knick_oben : f.z_knick_unten;
        if (std::fabs(mer.Pl[2] - knick) < 1e-9)
            return true;
        double Dl[3];
        matvec3(mer.M, D, Dl);
        return ist_links ? meridiantest_positiv(f.steigung, mer.Pl, Dl, Nl, Wl)
                         : meridiantest_negativ(f.steigung, mer.Pl, Dl, Nl, Wl);
    }
    case Fund::halbierende_unten:
        return quertest2(mer.Pl, Nl, Wl);
    default:
        return ist_flach && ist_links ? quertest2(mer.Pl, Nl, Wl) : quertest(mer.Pl, Nl, Wl);
    }
}

bool Konus::abstand_linienpunkt(const double Q[3], const double D[3], const double* N, const double* W,
                                double normale[3], double& abstand) const
{
    return linienpunkt(Q, D, N, W, normale, abstand, nullptr);
}

// Writes the contact into the member kontakt, which the next contact query overwrites. That is why
// this variant cannot be const.
bool Konus::abstand_linienpunkt_kontakt(const double Q[3], const double D[3], const double* N, const double* W,
                                        double normale[3], double& abstand)
{
    return linienpunkt(Q, D, N, W, normale, abstand, kontakt);
}

bool Konus::abstand_punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                          double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, nullptr);
}

bool Konus::abstand_punkt_kontakt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                  double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, kontakt);
}

// Finds the point of the line P + t*D that decides its distance and lets linienpunkt measure it.
// Lines parallel to the axis, crossing the axis, nearly horizontal and skew are handled in turn;
// each case relies on the earlier ones having returned, above all where it divides by D[2] or by a
// radius.
bool Konus::gerade(const double P[3], const double D[3], const double* N, const double* W, double normale[3],
                   double& abstand, double* kontakt_aus) const
{
    normale[0] = normale[1] = normale[2] = 0;
    const auto messen = [&](const double Q[3]) { return linienpunkt(Q, D, N, W, normale, abstand, kontakt_aus); };
    const auto kontakt_bei = [&](double x, double y, double z) {
        if (kontakt_aus) {
            kontakt_aus[0] = x;
            kontakt_aus[1] = y;
            kontakt_aus[2] = z;
        }
    };
    // A cutting line through the deepest part reports the depth itself.
    const auto tiefste = [&](double x, double y, double z, double tiefe) {
        abstand = tiefe;
        kontakt_bei(x, y, z);
        return true;
    };
    const double rho_D = betrag2(D);
    const double ha = f.halbierende_unten[0], hb = f.halbierende_unten[1];
    const double oa = f.halbierende_oben[0], ob = f.halbierende_oben[1];

    // Parallel to the axis the radius e is constant. Outside the wide radius the wide rim is
    // nearest.
    if (rho_D < 1e-9) {
        const double e = betrag2(P);
        const double r_w = ist_links ? f.r_oben : f.r_unten;
        if (e > r_w) {
            normale[0] = P[0] / e;
            normale[1] = P[1] / e;
            abstand = e - r_w;
            kontakt_bei(r_w * P[0] / e, r_w * P[1] / e, ist_links ? f.z_oben : f.z_unten);
            return !N || skalar3(normale, N) >= 0;
        }
        if (ist_flach && e < f.r_halbierende_mitte + 1e-9)
            return tiefste(P[0], P[1], f.z_mitte, -f.hoehe / 2);
        // Inside, the line is deepest where it meets the wide end's bisector. In the example cone
        // that is r = 1.5*z - 9, so e = 3 gives z = 8: the upper disc and the mantle are both 4
        // away.
        const double Q[3] = {P[0], P[1], ist_links ? (e - ob) / oa : (e - hb) / ha};
        return messen(Q);
    }

    // The line's closest approach to the axis, at distance c0 and height z0. D has a horizontal
    // part here, so the divisor is not zero.
    const double t0 = -skalar2(P, D) / skalar2(D, D);
    double Q0[3];
    linkomb3(1, P, t0, D, Q0);
    const double c0 = betrag2(Q0);
    const double z0 = Q0[2];
    const auto bei = [&](double z, double X[3]) { linkomb3(1, P, (z - P[2]) / D[2], D, X); };
    const auto messen_bei = [&](double z) {
        double Q[3];
        bei(z, Q);
        return messen(Q);
    };
    const double m = f.steigung;

    // A line through the axis has a straight trace in the half-plane, which spares the curved
    // profile further down.
    if (c0 < 1e-9) {
        if (std::fabs(D[2]) < 1e-9)
            return messen(Q0);
        if (!ist_flach) {
            const double knick = ist_links ? f.z_knick_oben : f.z_knick_unten;
            if (std::fabs(z0 - knick) < 1e-9)
                return tiefste(0, 0, knick, ist_links ? knick - f.z_oben : f.z_unten - knick);
        }
        // The height of the deepest part serves as the reference. The returns before and after
        // this step cover a line crossing the axis there, so z_ref - z0 is not zero when the slope
        // u = dr/dz is formed.
        const double z_ref = ist_flach ? f.z_mitte : (ist_links ? f.z_knick_oben : f.z_knick_unten);
        double Q_ref[3];
        bei(z_ref, Q_ref);
        const double r_ref = betrag2(Q_ref);
        if (ist_flach && r_ref < f.r_halbierende_mitte + 1e-9)
            return tiefste(Q_ref[0], Q_ref[1], Q_ref[2], -f.hoehe / 2);
        const double u = r_ref / (z_ref - z0);
        // The trace against the rim or the bisector of the end it runs to;
        // a high segment's narrow end takes the axis crossing between the
        // knick points.
        const auto ende = [&](double z_e, double r_e, double a, double b, bool achse) {
            // The trace's radius at the end plane. If it passes outside the rim, the foot of the
            // perpendicular from the rim decides, otherwise its crossing with the bisector.
            const double v = r_ref + u * (z_e - z_ref);
            if (v > r_e)
                return z_ref + ((z_e - z_ref) + u * (r_e - r_ref)) / (1 + u * u);
            if (achse)
                return z0;
            return (r_ref - u * z_ref - b) / (a - u);
        };
        // Parallel to the mantle all places are equally far from it, so the reference height will
        // do.
        if (std::fabs(u - m) < 1e-9)
            return messen_bei(z_ref);
        // A trace that widens more slowly than the mantle draws away from it upwards, so the upper
        // end decides; a faster one is deepest towards the lower end.
        if (u < m)
            return messen_bei(ende(f.z_oben, f.r_oben, oa, ob, !ist_flach && !ist_links && z0 <= f.z_knick_oben));
        return messen_bei(ende(f.z_unten, f.r_unten, ha, hb, !ist_flach && ist_links && z0 >= f.z_knick_unten));
    }

    const bool flach_liegend = std::fabs(D[2]) < 1e-6;
    // The square of the radius change per height. Beyond 1e9, about 31600 units sideways per unit
    // of height, the line is treated as horizontal.
    const double k = flach_liegend ? 0.0 : (rho_D / D[2]) * (rho_D / D[2]);
    if (flach_liegend || k > 1e9) {
        // A horizontal line keeps to its piece from P to P + D; a tilt this
        // small is ignored.
        double C[3];
        kantenpunkt_waagrecht(P, D, Q0, t0, kontakt_aus != nullptr, C);
        return messen(C);
    }

    // Over height the skew line's radius follows the hyperbola r^2 = c0^2 + k*(z - z0)^2. From
    // here on D[2] is large enough to find the line's point at a given height.
    const double profil[3] = {k, z0, c0};
    const auto r_L = [&](double z) { return profil_radius(profil, z); };
    // The line's point on a bisector, as its line parameter.
    const auto schnitt_halbierende = [&](bool unten) {
        double hz[2];
        const double a = unten ? ha : oa;
        const double b = unten ? hb : ob;
        // With two crossings the lower bisector takes the last and the upper one the first. The
        // callers come here only when a crossing is expected, so none at all is an error.
        const int n = profil_gerade_schnitt(profil, a, b, hz);
        if (n == 0)
            throw WerkzeugFehler();
        return linie_auf_meridiangerade(P, D, a, b, unten ? hz[n - 1] : hz[0]);
    };
    const auto messen_auf = [&](double t) {
        double Q[3];
        linkomb3(1, P, t, D, Q);
        return messen(Q);
    };
    const auto tiefste_bei_mitte = [&] {
        double Q[3];
        bei(f.z_mitte, Q);
        return tiefste(Q[0], Q[1], Q[2], -f.hoehe / 2);
    };

    // The profile point where it runs parallel to the mantle line.
    int klasse = -1;
    double zs = 0;
    double rs = 0;
    // The hyperbola reaches the mantle's slope only if its asymptote is steeper than the mantle.
    // With k = 1, m = 0.6 and c0 = 4 the offset is 2.4/0.8 = 3, the radius there 5 and the slope
    // 3/5 = 0.6. Otherwise klasse stays -1.
    if (std::fabs(m) < 1e-9 || std::sqrt(k) > (ist_links ? m : -m)) {
        zs = std::fabs(m) < 1e-9 ? z0 : z0 + m * c0 / (k * std::sqrt(1 - m * m / k));
        rs = std::fabs(m) < 1e-9 ? c0 : r_L(zs);
        const double zr[2] = {zs, rs};
        // Positive when the parallel point is inside the mantle. klasse becomes 3 inside and
        // between the end planes, 1 outside with the mantle nearest, and 0 or 2 when the place
        // lies past the lower or upper end.
        const double ds = skalar2(f.mantel_normale, zr) + f.mantel_abstand;
        if (ds > 0)
            klasse = zs < f.z_unten ? 0 : (zs > f.z_oben ? 2 : 3);
        else if (skalar2(f.mantel_richtung, zr) + f.grenze_unten < 0)
            klasse = 0;
        else if (skalar2(f.mantel_richtung_neg, zr) + f.grenze_oben < 0)
            klasse = 2;
        else
            klasse = 1;
    }
    if (klasse == 1)
        return messen_bei(zs);
    if (klasse == 3) {
        if (ist_flach && r_L(f.z_mitte) < f.r_halbierende_mitte + 1e-9)
            return tiefste_bei_mitte();
        // Beyond both bisectors the mantle limits the depth, and the parallel point is the
        // deepest. Short of one, a disc is nearer and the crossing with that bisector decides.
        if (rs >= ha * zs + hb && rs >= oa * zs + ob)
            return messen_bei(zs);
        return messen_auf(schnitt_halbierende(zs <= f.z_mitte));
    }

    const double r_u = r_L(f.z_unten);
    const double r_o = r_L(f.z_oben);
    // The line passes outside both end discs without having been settled at the mantle, so a rim
    // is nearest. With no parallel point it is the wide rim.
    if (r_u > f.r_unten && r_o > f.r_oben) {
        const bool oben = klasse == 2 || (klasse == -1 && ist_links);
        const double rand[2] = {oben ? f.z_oben : f.z_unten, oben ? f.r_oben : f.r_unten};
        double z;
        profil_lotfusspunkt(rand, profil, z);
        return messen_bei(z);
    }
    if (ist_flach && r_L(f.z_mitte) < f.r_halbierende_mitte + 1e-9)
        return tiefste_bei_mitte();
    // The profile's slope at an end plane where the line runs within the disc. Steeper than the
    // mantle leads to the lower bisector, as for the straight trace above. The radii are at least
    // c0 and so not zero.
    const double v = f.r_unten >= r_u ? k * (f.z_unten - z0) / r_u : k * (f.z_oben - z0) / r_o;
    return messen_auf(schnitt_halbierende(v > m));
}

bool Konus::abstand_gerade(const double P[3], const double D[3], const double* N, const double* W,
                           double normale[3], double& abstand)
{
    return gerade(P, D, N, W, normale, abstand, nullptr);
}

bool Konus::abstand_gerade_kontakt(const double P[3], const double D[3], const double* N, const double* W,
                                   double normale[3], double& abstand)
{
    return gerade(P, D, N, W, normale, abstand, kontakt);
}

// Finds the two points of the section between the swept plane E_normale.X + a = 0 and the segment
// at which a line parallel to the edge touches it. kantenberuehrungen turns them into entry and
// exit times; the flags fest_ein and fest_aus mark what is already settled.
void Konus::schnitt_kante(const Kante& kante, const double v[3], const double E_normale[3], double a,
                          const double K_normale[3], double b, double& lambda_ein, int fest_ein, double& kante_ein,
                          double& lambda_aus, int fest_aus, double& kante_aus, int, const double*, int,
                          const double*, const double E_Wz_Pkt[3]) const
{
    const double m = f.steigung;
    const double laenge = betrag3(kante.D);
    // The direction is turned to point upwards, since the sign tests on g below tell top from
    // bottom by it.
    double kv[3] = {kante.D[0] / laenge, kante.D[1] / laenge, kante.D[2] / laenge};
    if (kv[2] < 0)
        for (double& x : kv)
            x = -x;
    // Positive when the edge is flatter than the mantle's generators, negative when steeper. For m
    // = 0.5 and kv = (0.6, 0, 0.8) it is 0.36 - 0.16 = 0.2.
    const double s = kv[0] * kv[0] + kv[1] * kv[1] - m * m * kv[2] * kv[2];
    const double z_z[3] = {0, 0, f.z_spitze};
    const double n_xy = betrag2(E_normale);
    const auto ebene = [&](const double X[3]) { return skalar3(E_normale, X) + a; };
    // g > 0 where a step along +kv leaves the mantle cone.
    const auto g = [&](const double X[3]) {
        return kv[0] * X[0] + kv[1] * X[1] - m * m * kv[2] * (X[2] - f.z_spitze);
    };
    // Where the plane meets a rim circle: two points (one twice when it
    // touches). A horizontal plane lies in the end disc itself, whose
    // extreme points across the edge's line are taken.
    const auto randpunkte = [&](bool oben, double P1[3], double P2[3]) {
        const double zr = oben ? f.z_oben : f.z_unten;
        const double rr = oben ? f.r_oben : f.r_unten;
        if (n_xy < 1e-12) {
            if (std::fabs(E_normale[2] * zr + a) > 1e-9)
                throw WerkzeugFehler();
            const double qn = betrag2(K_normale);
            for (int i = 0; i < 2; ++i) {
                P1[i] = rr * K_normale[i] / qn;
                P2[i] = -rr * K_normale[i] / qn;
            }
            P1[2] = P2[2] = zr;
            return;
        }
        const double Env2[2] = {E_normale[0] / n_xy, E_normale[1] / n_xy};
        // h is the chord's signed distance from the axis and w half its length: rr = 5 and h = 3
        // give w = 4. The tolerance above lets h exceed rr slightly, so the radicand is clamped at
        // 0.
        const double h = -(E_normale[2] * zr + a) / n_xy;
        if (std::fabs(h) > rr + 1e-9)
            throw WerkzeugFehler();
        const double w = std::sqrt(std::max(rr * rr - h * h, 0.0));
        P1[0] = h * Env2[0] + w * Env2[1];
        P1[1] = h * Env2[1] - w * Env2[0];
        P2[0] = h * Env2[0] - w * Env2[1];
        P2[1] = h * Env2[1] + w * Env2[0];
        P1[2] = P2[2] = zr;
    };
    // The chord end at which a line along kv touches without running in.
    const auto gewaehlt = [&](bool oben, double X[3]) {
        double P2[3];
        randpunkte(oben, X, P2);
        if (oben ? g(X) > 0 : g(X) < 0)
            std::copy(P2, P2 + 3, X);
    };
    double aufp1[3];
    double aufp2[3];
    double spiel1 = 0;
    double spiel2 = 0;

    if (s < 1e-9) {
        // A line steeper than the generators touches the segment at its wide rim, so both points
        // come from that chord.
        randpunkte(ist_links, aufp1, aufp2);
        if (s > -1e-9 && std::fabs(E_normale[2] * f.z_spitze + a) < 1e-9) {
            // The plane holds the mantle line parallel to the edge, which
            // touches along its whole length.
            double richt[3];
            linkomb3(1, aufp1, -1, z_z, richt);
            normiere3(richt);
            double M[3];
            linkomb3(1, z_z, (f.z_mitte - f.z_spitze) / kv[2], kv, M);
            // Half the length of a generator, 6.5 for the example cone. The touching point is put
            // at the generator's middle with this much play, so that an edge meeting any part of
            // it is accepted.
            const double halb = std::hypot(f.r_oben - f.r_unten, f.z_oben - f.z_unten) / 2;
            // Tells which of the two chord ends lies on the generator parallel to the edge; the
            // other keeps its rim point.
            if (std::fabs(std::fabs(skalar3(richt, kv)) - 1) < 1e-9) {
                std::copy(M, M + 3, aufp1);
                spiel1 = halb;
            } else {
                std::copy(M, M + 3, aufp2);
                spiel2 = halb;
            }
        }
    } else {
        // For a flatter edge the lines parallel to it touch the mantle along two generators, those
        // where g is 0. rvp and rvm are their directions from the apex, and the four points are
        // their ends on the lower (Pd) and upper (PD) rim.
        const double S2 = kv[0] * kv[0] + kv[1] * kv[1];
        const double w = std::fabs(m) * std::sqrt(s);
        const double mz = m * m * kv[2];
        const double rvp[3] = {mz * kv[0] + w * kv[1], mz * kv[1] - w * kv[0], S2};
        const double rvm[3] = {mz * kv[0] - w * kv[1], mz * kv[1] + w * kv[0], S2};
        double Pdp[3], PDp[3], Pdm[3], PDm[3];
        linkomb3(1, z_z, (f.z_unten - f.z_spitze) / S2, rvp, Pdp);
        linkomb3(1, z_z, (f.z_oben - f.z_spitze) / S2, rvp, PDp);
        linkomb3(1, z_z, (f.z_unten - f.z_spitze) / S2, rvm, Pdm);
        linkomb3(1, z_z, (f.z_oben - f.z_spitze) / S2, rvm, PDm);
        const double edp = ebene(Pdp), eDp = ebene(PDp), edm = ebene(Pdm), eDm = ebene(PDm);
        const double p1 = edp * eDp;
        const double p2 = edm * eDm;
        const auto kreuzung = [](const double* Pd, const double* PD, double ed, double eD, double* X) {
            // The plane values at both ends give the crossing: -2 and 6 make k = 2/8 = 0.25. Equal
            // values, which would divide by zero, are both 0 in the cases that come here, and
            // those are taken out before.
            const double k = -ed / (eD - ed);
            linkomb3(1 - k, Pd, k, PD, X);
        };
        const bool alle_ueber = edp > 1e-9 && eDp > 1e-9 && edm > 1e-9 && eDm > 1e-9;
        const bool alle_unter = edp < -1e-9 && eDp < -1e-9 && edm < -1e-9 && eDm < -1e-9;
        // A plane holding a whole piece touches the cone along it: the
        // section is that piece, and its crossing would be 0/0.
        const auto liegt_in_ebene = [](double ed, double eD) {
            return std::fabs(ed) <= 1e-9 && std::fabs(eD) <= 1e-9;
        };
        const bool p_liegt = liegt_in_ebene(edp, eDp);
        if (p_liegt || liegt_in_ebene(edm, eDm)) {
            std::copy(p_liegt ? Pdp : Pdm, (p_liegt ? Pdp : Pdm) + 3, aufp1);
            std::copy(p_liegt ? PDp : PDm, (p_liegt ? PDp : PDm) + 3, aufp2);
        } else if (p1 <= 0 && p2 <= 0) {
            kreuzung(Pdp, PDp, edp, eDp, aufp1);
            kreuzung(Pdm, PDm, edm, eDm, aufp2);
        } else if (alle_ueber || alle_unter) {
            // With both generators on one side, the plane cuts past them and both touching points
            // lie on one rim. g at a point of the section tells which.
            const double sc = g(E_Wz_Pkt);
            const bool oben = sc < 0 || (sc == 0 && ist_links);
            randpunkte(oben, aufp1, aufp2);
        } else if ((p1 < 1e-18 || p2 < 1e-18) && (p1 <= 0 || p2 <= 0)) {
            if (p1 <= 0)
                kreuzung(Pdp, PDp, edp, eDp, aufp1);
            else
                kreuzung(Pdm, PDm, edm, eDm, aufp1);
            // One generator is crossed, the other is not. If their upper ends are on the same side
            // of the plane, it passes between the lower ends, and the second point is on the lower
            // rim. Plane values -1 and 2 on one and 3 and 4 on the other give 2*4 > 0, hence the
            // lower rim.
            gewaehlt(!(eDp * eDm > 0), aufp2);
        } else {
            // Neither piece crosses the plane: the two chords' touching ends.
            gewaehlt(false, aufp1);
            gewaehlt(true, aufp2);
        }
    }

    kantenberuehrungen(kante, v, K_normale, b, aufp1, spiel1, aufp2, spiel2, lambda_ein, fest_ein, kante_ein, lambda_aus,
                       fest_aus, kante_aus);
}

// Signed distance between the segment and the plane through P with normal N. N must have unit
// length, because its product with a point is returned as a length. Cases inside the body leave
// richtung at N unless the plane is parallel to the mantle.
double Konus::ebene(const double P[3], const double N[3], double richtung[3], double* kontakt_aus) const
{
    richtung[0] = N[0];
    richtung[1] = N[1];
    richtung[2] = N[2];
    const auto achspunkt = [&](double z) {
        if (kontakt_aus) {
            kontakt_aus[0] = kontakt_aus[1] = 0;
            kontakt_aus[2] = z;
        }
    };
    const auto s_achse = [&](double z) { return f.mantel_normale[0] * z + f.mantel_abstand; };

    if (betrag2(N) < 1e-9) {
        const double h = P[2];
        if (h > f.z_oben) {
            richtung[2] = 1;
            achspunkt(f.z_oben);
            return h - f.z_oben;
        }
        if (h < f.z_unten) {
            richtung[2] = -1;
            achspunkt(f.z_unten);
            return f.z_unten - h;
        }
        // The plane cuts the segment. Its depth is measured to the nearer disc up to the axis
        // points of the bisectors; between those of a high segment the mantle is nearest.
        achspunkt(h);
        if (ist_flach ? h <= f.z_mitte - 1e-9 : h < f.z_knick_unten)
            return f.z_unten - h;
        if (ist_flach ? h >= f.z_mitte + 1e-9 : h > f.z_knick_oben)
            return h - f.z_oben;
        return ist_flach ? -f.hoehe / 2 : -s_achse(h);
    }

    // Turn about the axis so that the normal lies in the half-plane x = 0.
    double T[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A normal without an x part already lies in that half-plane, so the unit matrix stays.
    if (std::fabs(N[0]) >= 1e-9) {
        const double cx = -N[1];
        const double cy = N[0];
        const double d = std::sqrt(cx * cx + cy * cy);
        const double zeilen[9] = {cx / d, cy / d, 0, -cy / d, cx / d, 0, 0, 0, 1};
        std::copy(zeilen, zeilen + 9, T);
    }
    double Pt[3];
    double Nt[3];
    matvec3(T, P, Pt);
    matvec3(T, N, Nt);
    const double e = skalar3(Nt, Pt);
    double q[2] = {Nt[2], Nt[1]};
    const double z_ref = ist_flach ? f.z_mitte : (ist_links ? f.z_knick_oben : f.z_knick_unten);
    // The radius at which the plane's trace passes the reference height. The horizontal plane has
    // returned above, so Nt[1] is not zero.
    double r_ref = (e - Nt[2] * z_ref) / Nt[1];
    if (r_ref < 0) {
        // The trace lies in the opposite half-plane: a half turn more.
        r_ref = -r_ref;
        q[1] = -q[1];
        T[0] = -T[0];
        T[1] = -T[1];
        T[3] = -T[3];
        T[4] = -T[4];
    }
    // The trace's slope dr/dz. Both signs of q[1] and r_ref were turned together, so q[0]*z +
    // q[1]*r = e still holds.
    const double g = -q[0] / q[1];
    // Back to the tool frame with the transpose: (0, vr, vz) -> T^T.
    const auto zurueck = [&](double vz, double vr, double* out) { meridian_zurueck(T, vr, vz, out); };
    const auto kontakt_bei = [&](double z, double r) {
        if (kontakt_aus)
            zurueck(z, r, kontakt_aus);
    };
    const auto s_bei = [&](double z, double r) { return f.mantel_normale[0] * z + f.mantel_normale[1] * r + f.mantel_abstand; };
    // A rim decides: the plane's signed distance from it, the direction
    // from the rim towards the plane.
    const auto rand = [&](double z, double r) {
        const double rz[2] = {z, r};
        const double w = skalar2(q, rz) - e;
        const double vz = w <= 0 ? q[0] : -q[0];
        const double vr = w <= 0 ? q[1] : -q[1];
        zurueck(vz, vr, richtung);
        kontakt_bei(z, r);
        return std::fabs(w);
    };

    if (ist_flach && r_ref < f.r_halbierende_mitte + 1e-9) {
        kontakt_bei(f.z_mitte, r_ref);
        return -f.hoehe / 2;
    }
    if (std::fabs(g - f.steigung) < 1e-9) {
        // Parallel to the mantle, the distance is the same at any height. Outside, the contact is
        // moved from the trace onto the mantle at the reference height.
        const double s = s_bei(z_ref, r_ref);
        const double vorzeichen = s >= 0 ? 1.0 : -1.0;
        zurueck(vorzeichen * f.mantel_normale[0], vorzeichen * f.mantel_normale[1], richtung);
        if (s >= 0)
            kontakt_bei(z_ref, r_ref);
        else
            kontakt_bei(z_ref, f.r_unten + (z_ref - f.z_unten) / (f.z_oben - f.z_unten) * (f.r_oben - f.r_unten));
        return -s;
    }
    if (g > f.steigung) {
        // Where the trace meets the lower bisector. Below the end plane it passes outside the rim,
        // and the rim decides; otherwise its height above the disc is the depth. The upper end
        // below works alike.
        const double z_hit = (f.halbierende_unten[1] - r_ref + g * z_ref) / (g - f.halbierende_unten[0]);
        if (z_hit < f.z_unten)
            return rand(f.z_unten, f.r_unten);
        if (ist_flach || !ist_links || z_hit < f.z_knick_unten) {
            kontakt_bei(z_hit, f.halbierende_unten[0] * z_hit + f.halbierende_unten[1]);
            return f.z_unten - z_hit;
        }
    } else {
        const double z_hit = (f.halbierende_oben[1] - r_ref + g * z_ref) / (g - f.halbierende_oben[0]);
        if (z_hit > f.z_oben)
            return rand(f.z_oben, f.r_oben);
        if (ist_flach || ist_links || z_hit > f.z_knick_oben) {
            kontakt_bei(z_hit, f.halbierende_oben[0] * z_hit + f.halbierende_oben[1]);
            return z_hit - f.z_oben;
        }
    }
    // A high segment whose trace reaches the axis before the bisector.
    const double z_achse = z_ref - r_ref / g;
    // The slope g is not zero here: the lower case falls through only for a widening segment with
    // g > m > 0, the upper one only for a narrowing one with g < m < 0.
    kontakt_bei(z_achse, 0);
    return -s_achse(z_achse);
}

double Konus::abstand_ebene(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, nullptr);
}

double Konus::abstand_ebene_kontakt(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, kontakt);
}

double Konus::radius(double z) const
{
    // Both end planes belong to the segment and give their rim radius; beyond them the radius is
    // 0. The example cone gives 6.5 at height 6.
    if (z < f.z_unten || z > f.z_oben)
        return 0;
    // Interpolated from the narrow end, which is then exact there.
    if (ist_links)
        return f.r_unten + (z - f.z_unten) / f.hoehe * (f.r_oben - f.r_unten);
    return f.r_oben + (f.z_oben - z) / f.hoehe * (f.r_unten - f.r_oben);
}

// Intersects the ray P - s*D with the segment and returns 2 with t[0] <= t[1], or 0. Inserted into
// the mantle cone the ray gives A*s^2 - 2*c*s + C, which is negative inside the cone. The sign of
// A tells a ray flatter than the generators from a steeper one.
int Konus::schnitt_gerade(const Punkt& punkt, const double D[3], double t[2]) const
{
    const double* P = punkt.P;
    const double k = f.steigung * f.steigung;
    const double hz = P[2] - f.z_spitze;
    const double A = D[0] * D[0] + D[1] * D[1] - k * D[2] * D[2];
    const double c = P[0] * D[0] + P[1] * D[1] - k * hz * D[2];
    const double C = P[0] * P[0] + P[1] * P[1] - k * hz * hz;
    // A and c grow with the square and the length of D: their bounds do
    // alike, so that a short motion is classed as a long one.
    const double dd = skalar3(D, D);
    const double grenze_A = 1e-8 * dd;
    const auto hoehe_bei = [&](double s) { return P[2] - s * D[2]; };
    const auto t_bei = [&](double h) { return (P[2] - h) / D[2]; };
    const auto zwei = [&](double a, double b) {
        t[0] = std::min(a, b);
        t[1] = std::max(a, b);
        return 2;
    };
    // The interval one crossing tc bounds on the side the segment's nappe
    // lies; the other end is an end plane.
    const auto einseitig = [&](double tc) {
        const double zc = hoehe_bei(tc);
        // The end plane beyond which the nappe leaves the segment, and the
        // one that cuts the mantle interval short.
        const double fern = ist_links ? f.z_oben : f.z_unten;
        const double nah = ist_links ? f.z_unten : f.z_oben;
        const double aufwaerts = ist_links ? 1.0 : -1.0;
        if (aufwaerts * (zc - fern) > 0)
            return 0;
        // For a widening segment from 0 to 12, a crossing at height 5 is kept, one at -3 is
        // replaced by the ray's passage of height 0, and one at 13 has been refused above.
        const double rand = aufwaerts * (zc - nah) < 0 ? t_bei(nah) : tc;
        // Going up through a segment above the apex, tc bounds the entry.
        const bool rand_ist_ein = ist_links == (D[2] < 0);
        t[0] = rand_ist_ein ? rand : t_bei(fern);
        t[1] = rand_ist_ein ? t_bei(fern) : rand;
        return 2;
    };

    if (A > grenze_A || A < -grenze_A) {
        double loes[2] = {0, 0};
        const int n = quadsolve(A, -2 * c, C, loes);
        // A ray that misses the mantle cone is settled first, before any
        // refinement: one decision instead of one per root.
        if (n == 0) {
            if (A > grenze_A)
                return 0;
            // A line steeper than the generators meets the double cone
            // unless it runs through the apex, where its two roots are one
            // (a ray along the axis): rounding loses that double root, and
            // the line lies inside the cone between the end planes.
            return zwei(t_bei(f.z_unten), t_bei(f.z_oben));
        }
        const double pol[3] = {C, -2 * c, A};
        const auto verfeinert = [&](double x) {
            try {
                return poly_nullstelle(2, pol, x, 5);
            } catch (const MathFehler&) {
                // The slope vanishes at the apex's double root: the
                // solver's root stands.
                return x;
            }
        };
        loes[0] = verfeinert(loes[0]);
        if (n == 2)
            loes[1] = verfeinert(loes[1]);
        if (A > grenze_A) {
            // A touching ray yields an interval of length 0 and still counts as a contact.
            if (n == 1) {
                const double zt = hoehe_bei(loes[0]);
                if (zt < f.z_unten || zt > f.z_oben)
                    return 0;
                t[0] = t[1] = loes[0];
                return 2;
            }
            // A ray flatter than the generators meets one nappe only. If that is the opposite
            // nappe, both crossings lie past the narrow end plane and are refused below.
            const double z0 = hoehe_bei(loes[0]);
            const double z1 = hoehe_bei(loes[1]);
            // Evaluated in full, without short cuts: one branch to predict.
            const bool darunter = (z0 < f.z_unten) & (z1 < f.z_unten);
            const bool darueber = (z0 > f.z_oben) & (z1 > f.z_oben);
            if (darunter | darueber)
                return 0;
            // A root beyond an end plane is replaced by that plane's crossing.
            const auto geklemmt = [&](double ti, double zi) {
                // Both formed, then one picked: a select rather than a branch.
                const double zk = std::min(std::max(zi, f.z_unten), f.z_oben);
                const double tk = t_bei(zk);
                return zk == zi ? ti : tk;
            };
            // With P[2] = 0 and D[2] = -1 the height equals s, so a root at 15 is pulled back to
            // 12. For a horizontal ray the height is unchanged, the root is kept and the division
            // by zero in t_bei is discarded.
            t[0] = geklemmt(loes[0], z0);
            t[1] = geklemmt(loes[1], z1);
            return 2;
        }
        if (n == 1)
            return zwei(t_bei(f.z_unten), t_bei(f.z_oben));
        // Of the two roots, the one on the segment's nappe bounds the interval.
        const bool steigt = D[2] < 0;
        // The two roots lie on opposite nappes and are expected in ascending order. A rising ray
        // reaches the nappe above the apex last, so a widening segment takes the second root.
        const double tc = ist_links == steigt ? loes[1] : loes[0];
        return einseitig(tc);
    }
    // With A and c both vanishing, C alone decides: above the tolerance the ray runs beside the
    // cone, near 0 it lies on a generator and is bounded by the end planes.
    if (c * c <= 1e-16 * dd) {
        if (C < -1e-8)
            throw WerkzeugFehler();
        if (C > 1e-8)
            return 0;
        return zwei(t_bei(f.z_unten), t_bei(f.z_oben));
    }
    // Parallel to a generator: one crossing; inside beyond it when c > 0.
    const double tc = C / (2 * c);
    // The ray is inside after tc when c > 0 and before it otherwise. If that does not fit the
    // segment's side of the apex, the inside part belongs to the other nappe.
    const bool tc_ist_ein = ist_links == (D[2] < 0);
    if (tc_ist_ein != (c > 0))
        return 0;
    return einseitig(tc);
}

// Intersects the plane n.X + h = 0 with the segment by taking the points where n.X is largest and
// smallest. The plane meets the body exactly when it meets the straight connection between them,
// and S is that crossing.
bool Konus::schnitt_ebene(const double n[3], double h, double S[3]) const
{
    // The two candidate points lie in the meridian half-planes along +u and
    // -u, u the normal's horizontal direction: each is kept as its signed
    // radius along u and its height, and n.p = radius*|n_xy| + n_z*z.
    double rho1 = 0, z1 = f.z_unten;
    double rho2 = 0, z2 = f.z_oben;
    const double a = betrag2(n);
    double durch_a = 0;
    if (a >= 1e-9) {
        durch_a = 1 / a;
        // The mantle slope at which n.X would not change along a generator. Comparing it with m,
        // and with -m on the opposite side, tells which rim is extreme.
        const double beta = -n[2] * durch_a;
        const double m = f.steigung;
        const double r_mitte = (f.r_unten + f.r_oben) / 2;
        const auto setze = [](double& rho, double& z, double rr, double zz) {
            rho = rr;
            z = zz;
        };
        bool mitte = false;
        if (beta >= m + 1e-9)
            setze(rho1, z1, f.r_unten, f.z_unten);
        else if (std::fabs(beta - m) < 1e-9) {
            // Along this generator all points are equally extreme, so the middle one is taken.
            setze(rho1, z1, r_mitte, f.z_mitte);
            mitte = true;
        } else
            setze(rho1, z1, f.r_oben, f.z_oben);
        if (mitte) {
            if (f.r_oben > f.r_unten)
                setze(rho2, z2, -f.r_oben, f.z_oben);
            else
                setze(rho2, z2, -f.r_unten, f.z_unten);
        } else if (beta >= -m + 1e-9)
            setze(rho2, z2, -f.r_oben, f.z_oben);
        else if (std::fabs(beta + m) < 1e-9)
            setze(rho2, z2, -r_mitte, f.z_mitte);
        else
            setze(rho2, z2, -f.r_unten, f.z_unten);
    }
    const double d_rho = rho2 - rho1;
    const double d_z = z2 - z1;
    // In the example cone n = (0.6, 0, -0.8) picks radius 4 at height 0 (value 2.4) and radius -9
    // at height 12 (value -15). For h = 6.3 lambda is -8.7/-17.4 = 0.5, and S is (-2.5, 0, 6).
    const double lambda = (-h - (rho1 * a + n[2] * z1)) / (d_rho * a + n[2] * d_z);
    // Written as passes so that a NaN (a plane through both points) misses.
    if (!(lambda >= -1e-9 && lambda <= 1 + 1e-9))
        return false;
    // durch_a is 0 for a horizontal plane, which puts S on the axis.
    const double w = (rho1 + lambda * d_rho) * durch_a;
    S[0] = w * n[0];
    S[1] = w * n[1];
    S[2] = z1 + lambda * d_z;
    return true;
}

// Gives the segment's extreme places across a plane with normal n. art says how to read them: 0 is
// the single point punkt, 1 the generator from punkt to punkt2, 2 a circle about punkt with
// kreisradius.
void Konus::extrempunkte(const double n[3], double, Extrempunkt& plus, Extrempunkt& minus) const
{
    const double a = betrag2(n);
    // Along the axis a whole rim is extreme; plus gets the lower and minus the upper one for
    // either sign of n[2].
    if (a < 1e-9) {
        plus.art = 2;
        plus.punkt[0] = plus.punkt[1] = 0;
        plus.punkt[2] = f.z_unten;
        plus.kreisradius = f.r_unten;
        minus.art = 2;
        minus.punkt[0] = minus.punkt[1] = 0;
        minus.punkt[2] = f.z_oben;
        minus.kreisradius = f.r_oben;
        return;
    }
    const double ux = n[0] / a;
    const double uy = n[1] / a;
    const double beta = -n[2] / a;
    const double m = f.steigung;
    const auto setze = [&](double* p, bool oben, double seite) {
        const double rr = oben ? f.r_oben : f.r_unten;
        p[0] = seite * rr * ux;
        p[1] = seite * rr * uy;
        p[2] = oben ? f.z_oben : f.z_unten;
    };
    const auto erzeugende = [&](Extrempunkt& e, double seite) {
        e.art = 1;
        setze(e.punkt, false, seite);
        setze(e.punkt2, true, seite);
    };
    const auto ecke = [&](Extrempunkt& e, bool oben, double seite) {
        e.art = 0;
        setze(e.punkt, oben, seite);
    };
    if (beta > m)
        ecke(plus, false, 1);
    else if (std::fabs(beta - m) < 1e-9)
        erzeugende(plus, 1);
    else
        ecke(plus, true, 1);
    // When one side is extreme along a generator, the opposite side is extreme at the wide rim.
    if (plus.art == 1)
        ecke(minus, f.r_oben > f.r_unten, -1);
    else if (beta >= -m + 1e-9)
        ecke(minus, true, -1);
    else if (std::fabs(beta + m) < 1e-9)
        erzeugende(minus, -1);
    else
        ecke(minus, false, -1);
}

// Tells whether D leads out of the body at the surface point X (1), into it (-1) or along it (0).
// X must lie on the surface, since a height outside the open band is taken for an end plane.
int Konus::seite(const double X[3], const double D[3], const double*, int) const
{
    const double rho = betrag2(X);
    // The mantle normal's sign against D without normalising it: the
    // normal (X_x, X_y, -m*rho) is rho*sqrt(1 + m^2) long, and
    // -mantel_normale[1] is 1/sqrt(1 + m^2), so the tolerance scales by rho.
    const auto mantel = [&] {
        const double s = (X[0] * D[0] + X[1] * D[1] - f.steigung * rho * D[2]) * -f.mantel_normale[1];
        const double toleranz = 1e-8 * rho;
        return s > toleranz ? 1 : (s < -toleranz ? -1 : 0);
    };
    // Between the end planes the mantle alone counts. On the example cone, going straight up from
    // X = (4, 0, z) gives -5/12*4*12/13, which is negative: the widening mantle takes the step
    // inside.
    if (X[2] >= f.z_unten + 1e-9 && X[2] <= f.z_oben - 1e-9) {
        // An axis point between the end planes lies on no face.
        if (rho < 1e-9)
            return 0;
        return mantel();
    }
    const bool unten = std::fabs(X[2] - f.z_unten) < 1e-9;
    const int s2 = vorzeichen(unten ? -D[2] : D[2]);
    if (rho < (unten ? f.r_unten : f.r_oben) - 1e-9)
        return s2;
    // On a rim both faces meet: leaving through either one leads out, while going in needs both. A
    // direction along one face and not out of the other gives 0.
    const int s1 = mantel();
    if (s1 > 0 || s2 > 0)
        return 1;
    if (s1 < 0 && s2 < 0)
        return -1;
    return 0;
}

} // namespace prof
