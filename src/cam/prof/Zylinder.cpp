/*
 * Measures points, lines and planes against a solid of constant radius about the z axis with two
 * flat ends, giving distances that are negative inside. The work happens in the meridian
 * half-plane (z, r), where two separating lines part the places nearer an end disc from those
 * nearer the mantle. A line is reduced to its deciding point, which is then classified like a
 * single point. Neighbouring edges are judged by the normal or, where that is undecided, by the
 * wedge and side tests. The contact variants overwrite one shared member, so its value lasts only
 * until the next such call.
 */
#include "cam/prof/Zylinder.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kantenende.h"
#include "cam/prof/Meridian.h"
#include "cam/prof/PolySolvers.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace prof {

// A height of exactly twice the radius counts as flat and is refused when hoch is set. With R 5,
// height 4 and z_unten 0 the solid is flat, r_innen is 3, z_mitte is 2 and the separating lines
// are r = 5 - z and r = z + 1.
Zylinder::Zylinder(double hoehe, double zylinderradius, double z_unten, bool hoch) : ist_hoch(hoch)
{
    const double R = zylinderradius;
    f.hoehe = hoehe;
    f.zylinderradius = R;
    f.z_unten = z_unten;
    f.z_mitte = z_unten + hoehe / 2;
    f.z_oben = z_unten + hoehe;
    // Written as passes so that a NaN dimension is refused as well.
    if (!(hoehe >= 1e-9) || !(R >= 1e-9))
        throw WerkzeugFehler();
    if (hoch ? hoehe <= 2 * R : hoehe > 2 * R)
        throw WerkzeugFehler();
    // The places of greatest depth form a disc of this radius at mid height in a flat solid, and
    // the piece of the axis from z_achse_unten to z_achse_oben in a tall one.
    f.r_innen = hoch ? 0.0 : R - hoehe / 2;
    // The rim farther from the frame's origin decides: the upper one when mid height is at or
    // above zero, otherwise the lower.
    umkreisradius = z_unten >= -hoehe / 2 ? std::sqrt(R * R + f.z_oben * f.z_oben)
                                          : std::sqrt(z_unten * z_unten + R * R);
    f.z_achse_unten = z_unten + R;
    // The lines are stored as slope and offset of r over z. A point above both is nearer the
    // mantle, because r > R - (z - z_unten) says the same as R - r < z - z_unten.
    f.trenn_unten[0] = -1;
    f.trenn_unten[1] = z_unten + R;
    f.z_achse_oben = f.z_oben - R;
    f.trenn_oben[0] = 1;
    f.trenn_oben[1] = R - f.z_oben;
}

// What the classification found: a fixed normal, or one of the places of
// the medial axis where the normal is undetermined.
enum class Zylinder::Fund { normale, tiefste, trenn_unten, trenn_oben };

// Rules out the outside first, so the later tests may assume a point inside or on the solid. Both
// normale and mer.grad are meaningful only with Fund::normale; in the other cases normale stays
// zero.
Zylinder::Fund Zylinder::einordnen(const double P[3], bool linie, Meridian& mer, double normale[3], double& abstand,
                                   double* kontakt_aus) const
{
    normale[0] = normale[1] = normale[2] = 0;
    const double R = f.zylinderradius;
    double* M = mer.M;
    const double rho = meridian_drehung(P, M);
    mer.Pl[0] = 0;
    mer.Pl[1] = rho;
    mer.Pl[2] = P[2];
    const double z = P[2];

    const auto kontakt_meridian = [&](double r, double zz) {
        if (kontakt_aus)
            meridian_zurueck(M, r, zz, kontakt_aus);
    };
    // The normal is kept twice: in the meridian frame for judging neighbours, and turned back into
    // the tool's frame for the caller.
    const auto fest = [&](double gr, double gz, double d) {
        mer.grad[0] = 0;
        mer.grad[1] = gr;
        mer.grad[2] = gz;
        meridian_zurueck(M, gr, gz, normale);
        abstand = d;
        return Fund::normale;
    };
    // Outside beyond an end disc: over the disc, or beyond its rim circle.
    const auto jenseits = [&](double z_scheibe, double aussen) {
        if (rho < R + 1e-9) {
            if (kontakt_aus) {
                kontakt_aus[0] = P[0];
                kontakt_aus[1] = P[1];
                kontakt_aus[2] = z_scheibe;
            }
            return fest(0, aussen, aussen * (z - z_scheibe));
        }
        // The normal runs from the rim to the point. With R 5, the disc at z 4 and a point at rho
        // 8, z 8, v is (0, 3, 4), the distance 5 and the normal (0, 0.6, 0.8). Both parts are past
        // the tolerance here, so d cannot be zero.
        const double v[3] = {0, rho - R, z - z_scheibe};
        const double d = betrag3(v);
        const double kehrwert = 1 / d;
        kontakt_meridian(R, z_scheibe);
        return fest(v[1] * kehrwert, v[2] * kehrwert, d);
    };

    if (z > f.z_oben + 1e-9)
        return jenseits(f.z_oben, 1);
    if (z < f.z_unten - 1e-9)
        return jenseits(f.z_unten, -1);
    if (rho > R + 1e-9) {
        kontakt_meridian(R, z);
        return fest(1, 0, rho - R);
    }

    // Inside or on the solid: the contact point is the point itself.
    if (kontakt_aus) {
        kontakt_aus[0] = P[0];
        kontakt_aus[1] = P[1];
        kontakt_aus[2] = P[2];
    }
    const double e = f.trenn_unten[0] * z + f.trenn_unten[1];
    const double o = f.trenn_oben[0] * z + f.trenn_oben[1];
    // Nearer the mantle than either disc. In a tall solid both lines are below zero along the
    // middle of the axis, so axis points arrive here too; they have no radial direction and get
    // the depth R without a normal.
    if (rho > e + 1e-9 && rho > o + 1e-9) {
        if (ist_hoch && rho <= 1e-9) {
            abstand = -R;
            return Fund::tiefste;
        }
        // The outside test lets rho exceed R by up to 1e-9, so the distance is capped at zero.
        return fest(1, 0, std::min(rho - R, 0.0));
    }
    // On the inner disc both ends are equally near. Points at mid height but farther out were
    // already taken by the mantle case, so no radius test is needed.
    const double abstand_mitte = std::fabs(z - f.z_mitte);
    if (!ist_hoch && (linie ? abstand_mitte < 1e-9 : abstand_mitte <= 1e-9)) {
        abstand = -f.hoehe / 2;
        return Fund::tiefste;
    }
    // A line point at mid height was taken above; a point keeps a band.
    const double band = ist_hoch || linie ? 0.0 : 1e-9;
    // Clearly nearer the lower disc. For R 5 and z from 0 to 4, a point at rho 2, z 1 has e = 4,
    // so its normal points down and its distance is -1.
    if (z < f.z_mitte - band && rho < e - 1e-9)
        return fest(0, -1, std::min(f.z_unten - z, 0.0));
    if (z > f.z_mitte + band && rho < o - 1e-9)
        return fest(0, 1, std::min(z - f.z_oben, 0.0));
    // What remains lies within the tolerance of a separating line, where disc and mantle are about
    // equally near.
    if (z < f.z_mitte) {
        abstand = std::min(f.z_unten - z, 0.0);
        return Fund::trenn_unten;
    }
    abstand = std::min(z - f.z_oben, 0.0);
    return Fund::trenn_oben;
}

// Neighbour vectors must be turned by the same rotation that brought the point into its meridian
// before a test may compare them with mer.grad. At the deepest place the point is accepted at once
// and S1 and S2 are left unwritten.
bool Zylinder::punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
                     double& abstand, double* kontakt_aus) const
{
    Meridian mer;
    const Fund fund = einordnen(P, false, mer, normale, abstand, kontakt_aus);
    if (fund == Fund::tiefste)
        return true;
    double N1l[3];
    double N2l[3];
    if (N1)
        matvec3(mer.M, N1, N1l);
    if (N2)
        matvec3(mer.M, N2, N2l);
    const double* n1 = N1 ? N1l : nullptr;
    const double* n2 = N2 ? N2l : nullptr;
    switch (fund) {
    case Fund::normale:
        return nachbarn_urteil(mer.grad, n1, S1, n2, S2);
    case Fund::trenn_unten:
        return keiltest_unterer_rand(0, mer.Pl, n1, S1, n2, S2);
    default:
        return keiltest_oberer_rand(0, mer.Pl, n1, S1, n2, S2);
    }
}

bool Zylinder::abstand_punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                             double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, nullptr);
}

bool Zylinder::abstand_punkt_kontakt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                     double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, kontakt);
}

// Judges a whole line at its one point C. Without N only the distance matters and the place is
// accepted; with N, F is needed as well, because the side tests on the separating lines use it.
bool Zylinder::geradenpunkt(const double C[3], const double* N, const double* F, double normale[3], double& abstand,
                            double* kontakt_aus) const
{
    Meridian mer;
    const Fund fund = einordnen(C, true, mer, normale, abstand, kontakt_aus);
    if (fund == Fund::tiefste || !N)
        return true;
    double Nl[3];
    matvec3(mer.M, N, Nl);
    // The small negative limit accepts an N that is perpendicular to the normal apart from
    // rounding.
    if (fund == Fund::normale)
        return skalar3(mer.grad, Nl) >= -1e-8;
    double Fl[3];
    matvec3(mer.M, F, Fl);
    return fund == Fund::trenn_unten ? quertest2(mer.Pl, Nl, Fl) : quertest(mer.Pl, Nl, Fl);
}

bool Zylinder::abstand_geradenpunkt(const double C[3], const double* N, const double* F, double normale[3],
                                    double& abstand) const
{
    return geradenpunkt(C, N, F, normale, abstand, nullptr);
}

bool Zylinder::abstand_geradenpunkt_kontakt(const double C[3], const double* N, const double* F, double normale[3],
                                            double& abstand)
{
    return geradenpunkt(C, N, F, normale, abstand, kontakt);
}

// Looks for the point of P + tD with the smallest signed distance. The order of the cases matters:
// parallel to the axis, through the axis, nearly level, then skew, since the later formulas divide
// by quantities that the earlier cases have found large enough.
bool Zylinder::gerade(const double P[3], const double D[3], const double* N, const double* F, double normale[3],
                      double& abstand, double* kontakt_aus) const
{
    normale[0] = normale[1] = normale[2] = 0;
    const double R = f.zylinderradius;
    const double tiefe = ist_hoch ? -R : -f.hoehe / 2;
    const bool mit_kontakt = kontakt_aus != nullptr;
    // The line through the deepest part of the medial axis: its depth,
    // the contact at the line's point X.
    const auto tiefste = [&](const double X[3]) {
        abstand = tiefe;
        if (kontakt_aus)
            std::copy(X, X + 3, kontakt_aus);
        return true;
    };
    const auto messen = [&](const double C[3]) { return geradenpunkt(C, N, F, normale, abstand, kontakt_aus); };
    const auto bei = [&](double z, double X[3]) { linkomb3(1, P, (z - P[2]) / D[2], D, X); };
    const auto messen_bei = [&](double z) {
        double C[3];
        bei(z, C);
        return messen(C);
    };

    const double s = betrag2(D);
    if (s < 1e-9) {
        const double e = betrag2(P);
        // Parallel to the axis the depth is the same over a stretch of heights, so mid height
        // stands for it. Within the inner radius the line runs through the deepest places instead.
        if (e > (ist_hoch ? 1e-9 : f.r_innen + 1e-9)) {
            normale[0] = P[0] / e;
            normale[1] = P[1] / e;
            abstand = e - R;
            if (kontakt_aus) {
                // An outside point is drawn in to the mantle, an inside one stays where it is:
                // with R 5 and e 10, k is 0.5.
                const double k = e > R + 1e-9 ? R / e : 1.0;
                kontakt_aus[0] = k * P[0];
                kontakt_aus[1] = k * P[1];
                kontakt_aus[2] = f.z_mitte;
            }
            return !N || skalar3(normale, N) >= 0;
        }
        const double X[3] = {P[0], P[1], f.z_mitte};
        return tiefste(X);
    }

    // Q is the line's point nearest the axis, its waist, with radius h0 and height z0.
    const double g = -skalar2(P, D) / skalar2(D, D);
    double Q[3];
    linkomb3(1, P, g, D, Q);
    const double h0 = betrag2(Q);
    const double z0 = Q[2];

    if (h0 < 1e-9) {
        // A level line keeps its height, so no point of it is deeper than the one on the axis.
        if (std::fabs(D[2]) < 1e-9)
            return messen(Q);
        // Crossing the axis at a deepest place settles the depth. Having excluded this also keeps
        // z0 away from mid height, so the divisor of o below is not zero.
        const bool durch_achse = ist_hoch ? (z0 > f.z_achse_unten - 1e-9 && z0 < f.z_achse_oben + 1e-9)
                                          : std::fabs(f.z_mitte - z0) < 1e-9;
        if (durch_achse) {
            const double X[3] = {0, 0, z0};
            return tiefste(X);
        }
        double X[3];
        linkomb3(1, P, (f.z_mitte - P[2]) / D[2], D, X);
        const double m = betrag2(X);
        // The radius gained per unit of height on the branch through mid height. A positive o
        // means the axis is crossed below the middle, so the lower rim and the lower separating
        // line decide.
        const double o = m / (f.z_mitte - z0);
        if (!ist_hoch && m < f.r_innen + 1e-9)
            return tiefste(X);
        const bool unten = o >= 0;
        const double z_r = unten ? f.z_unten : f.z_oben;
        const double* trenn = unten ? f.trenn_unten : f.trenn_oben;
        const double m_r = m + o * (z_r - f.z_mitte);
        // Past the rim, the foot of the perpendicular from it; otherwise the crossing with the
        // separating line. For R 5, z from 0 to 4, z0 = 0 and o = 2, m is 4 and m_r is 0, so zc =
        // (4 - 4 - 5) / (-1 - 2) = 5/3, where both radii are 10/3. The divisor cannot vanish: o is
        // not negative against slope -1 and negative against slope 1.
        const double zc = m_r > R ? f.z_mitte + ((z_r - f.z_mitte) + o * (R - m)) / (1 + o * o)
                                  : (m - o * f.z_mitte - trenn[1]) / (trenn[0] - o);
        return messen_bei(zc);
    }

    // Turned about the axis, the line sweeps the profile r² = h0² + k (z - z0)². Zero only stands
    // in while D[2] is too small to divide by; such lines and very shallow ones are handled as
    // level.
    const double k = std::fabs(D[2]) < 1e-6 ? 0.0 : (s / D[2]) * (s / D[2]);
    if (std::fabs(D[2]) < 1e-6 || k > 1e9) {
        double C[3];
        kantenpunkt_waagrecht(P, D, Q, g, mit_kontakt, C);
        return messen(C);
    }

    const double profil[3] = {k, z0, h0};
    const auto r_L = [&](double z) { return profil_radius(profil, z); };
    // The crossing with a separating line on the branch from the waist
    // towards mid height (the upper one of the lower line, the lower one of
    // the upper line), as a line parameter.
    const auto kreuzung = [&](bool unten) {
        const double* trenn = unten ? f.trenn_unten : f.trenn_oben;
        double z[2];
        // The cases below ask for a crossing only where one must exist, so finding none is an
        // error.
        const int n = profil_gerade_schnitt(profil, trenn[0], trenn[1], z);
        if (n == 0)
            throw WerkzeugFehler();
        return linie_auf_meridiangerade(P, D, trenn[0], trenn[1], unten ? z[n - 1] : z[0]);
    };
    // A low segment's deep exits: the contact at the line's point at the
    // height given, which must lie on the edge.
    const auto tiefste_bei = [&](double z) {
        abstand = tiefe;
        const double tau = (z - P[2]) / D[2];
        if (kontakt_aus) {
            // With a contact wanted, a parameter outside 0 to 1 raises the error; the query for
            // the distance alone returns the depth for any tau.
            if (tau < 0 || tau > 1)
                throw WerkzeugFehler();
            linkomb3(1, P, tau, D, kontakt_aus);
        }
        return true;
    };
    const auto fuss = [&](double z_rand) {
        const double rand[2] = {z_rand, R};
        double z;
        profil_lotfusspunkt(rand, profil, z);
        return z;
    };
    const bool flach = !ist_hoch;
    // The line passes through the inner disc of a flat solid, and no other place can be deeper.
    const auto mitte_tief = [&] { return flach && r_L(f.z_mitte) < f.r_innen + 1e-9; };

    // zc is a height, or t_c the line parameter of a refined crossing.
    double zc = 0;
    double t_c = 0;
    bool auf_trenn = false;
    // The height is handed back only for the comparison with mid height; the crossing itself is
    // kept as a parameter.
    const auto trenn_bei = [&](bool unten) {
        t_c = kreuzung(unten);
        auf_trenn = true;
        return P[2] + t_c * D[2];
    };
    // The waist is below the bottom, so the radius grows upwards. If it already exceeds R at the
    // bottom, the line passes outside the lower rim; otherwise it enters through the disc and is
    // deepest on the lower separating line.
    if (z0 < f.z_unten - 1e-9) {
        if (r_L(f.z_unten) > R) {
            zc = fuss(f.z_unten);
        } else {
            if (mitte_tief())
                return tiefste_bei(f.z_mitte);
            zc = trenn_bei(true);
            // The line is outside the inner disc at mid height, so its crossing must lie below
            // that height; only rounding can bring it there, and then the full depth applies.
            if (flach && zc >= f.z_mitte)
                return tiefste_bei(zc);
        }
    } else if (z0 > f.z_oben + 1e-9) {
        if (r_L(f.z_oben) > R) {
            zc = fuss(f.z_oben);
        } else {
            if (mitte_tief())
                return tiefste_bei(f.z_mitte);
            zc = trenn_bei(false);
            if (flach && zc <= f.z_mitte)
                return tiefste_bei(zc);
        }
    } else if (h0 > R) {
        // The waist is beside the mantle, so the nearest point is where the radius is smallest.
        zc = z0;
    } else {
        if (mitte_tief())
            return tiefste_bei(f.z_mitte);
        // The waist is inside and nearer the mantle than the discs. The depth there is R minus the
        // radius, so it is greatest at the waist.
        if (h0 > f.trenn_unten[1] + f.trenn_unten[0] * z0 && h0 > f.trenn_oben[1] + f.trenn_oben[0] * z0) {
            zc = z0;
        } else if (z0 <= f.z_mitte) {
            // The waist is in the lower disc's region. Going up gains depth below that disc's
            // reach until the separating line, beyond which the growing radius brings the mantle
            // closer.
            zc = trenn_bei(true);
            if (flach && zc >= f.z_mitte)
                return tiefste_bei(zc);
        } else {
            zc = trenn_bei(false);
            if (flach && zc <= f.z_mitte)
                return tiefste_bei(zc);
        }
    }
    if (auf_trenn) {
        // Built straight from the refined parameter: a detour through the height would divide by
        // D[2] again and could push the point out of the narrow band in which einordnen recognises
        // a separating line.
        double C[3];
        linkomb3(1, P, t_c, D, C);
        return messen(C);
    }
    return messen_bei(zc);
}

bool Zylinder::abstand_gerade(const double P[3], const double D[3], const double* N, const double* F,
                              double normale[3], double& abstand)
{
    return gerade(P, D, N, F, normale, abstand, nullptr);
}

bool Zylinder::abstand_gerade_kontakt(const double P[3], const double D[3], const double* N, const double* F,
                                      double normale[3], double& abstand)
{
    return gerade(P, D, N, F, normale, abstand, kontakt);
}

// Returns the gap to a plane that misses the solid, otherwise minus the greatest depth found on
// the plane. n must be a unit vector, because products with it are used as lengths. richtung stays
// n unless the plane is outside; then it points from the solid to the plane.
double Zylinder::ebene(const double Q[3], const double n[3], double richtung[3], double* kontakt_aus) const
{
    const double R = f.zylinderradius;
    richtung[0] = n[0];
    richtung[1] = n[1];
    richtung[2] = n[2];
    const auto achspunkt = [&](double z) {
        if (kontakt_aus) {
            kontakt_aus[0] = kontakt_aus[1] = 0;
            kontakt_aus[2] = z;
        }
    };

    if (betrag2(n) < 1e-9) {
        const double h = Q[2];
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
        achspunkt(h);
        // The nearer end decides close to the ends, and the mantle limits the depth between them.
        // With R 5 and z from 0 to 20, h = 3 gives -3 and h = 10 gives -5.
        if (ist_hoch) {
            if (h < f.z_achse_unten)
                return f.z_unten - h;
            if (h <= f.z_achse_oben)
                return -R;
            return h - f.z_oben;
        }
        if (std::fabs(h - f.z_mitte) < 1e-9)
            return -f.hoehe / 2;
        return f.z_mitte > h ? f.z_unten - h : h - f.z_oben;
    }

    // Turn about the axis so that the normal has no x part.
    double T[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The rows turn the horizontal part of n onto the second axis, so the plane is seen edge-on as
    // a straight trace in (z, r). With n[0] negligible the identity already does this.
    if (std::fabs(n[0]) >= 1e-9) {
        const double tx = -n[1];
        const double ty = n[0];
        const double c = 1 / std::sqrt(tx * tx + ty * ty);
        const double zeilen[9] = {tx * c, ty * c, 0, -ty * c, tx * c, 0, 0, 0, 1};
        std::copy(zeilen, zeilen + 9, T);
    }
    double Qt[3];
    double nt[3];
    matvec3(T, Q, Qt);
    matvec3(T, n, nt);
    const double c0 = skalar3(nt, Qt);
    double sp[2] = {nt[2], nt[1]}; // the trace s.(z, r) = c0
    // The radius at which the trace passes mid height. A negative one is mirrored below by a half
    // turn of T, so the remaining cases deal with one half-plane only.
    double r_m = (c0 - nt[2] * f.z_mitte) / nt[1];
    if (r_m < 0) {
        // The trace crosses mid height in the opposite half-plane.
        r_m = -r_m;
        sp[1] = -sp[1];
        T[0] = -T[0];
        T[1] = -T[1];
        T[3] = -T[3];
        T[4] = -T[4];
    }
    const auto kontakt_bei = [&](double r, double z) {
        if (kontakt_aus)
            meridian_zurueck(T, r, z, kontakt_aus);
    };
    // The trace is r = r_m + k (z - z_mitte).
    const double k = -sp[0] / sp[1];
    // Such a plane cuts the inner disc, so the depth is half the height whatever its tilt.
    if (!ist_hoch && r_m < f.r_innen + 1e-9) {
        kontakt_bei(r_m, f.z_mitte);
        return -f.hoehe / 2;
    }
    if (std::fabs(k) < 1e-9) {
        if (r_m > R)
            meridian_zurueck(T, 1, 0, richtung);
        kontakt_bei(std::min(r_m, R), f.z_mitte);
        return r_m - R;
    }
    // A plane beside a rim: its distance from the rim point, the direction
    // from the rim towards the plane.
    const auto rand = [&](double z_rand) {
        const double zr[2] = {z_rand, R};
        // w is the rim's signed offset along the normal. If it is positive the rim is already
        // beyond the plane, so the direction has to be reversed.
        const double w = skalar2(sp, zr) - c0;
        const double v = w <= 0 ? 1.0 : -1.0;
        meridian_zurueck(T, v * sp[1], v * sp[0], richtung);
        kontakt_bei(R, z_rand);
        return std::fabs(w);
    };
    const bool unten = k > 0;
    const double* trenn = unten ? f.trenn_unten : f.trenn_oben;
    // For R 5, z from 0 to 4, r_m = 4 and k = 1, z_s is (4 - 2 - 5) / (-2) = 1.5 and the result
    // -1.5. With r_m = 8, z_s is -0.5, below the bottom, so the plane passes the lower rim at a
    // distance of about 0.71.
    const double z_s = (r_m - k * f.z_mitte - trenn[1]) / (trenn[0] - k);
    if (unten ? z_s < f.z_unten : z_s > f.z_oben)
        return rand(unten ? f.z_unten : f.z_oben);
    // Beyond the axis end the separating line has dropped below r = 0, so the plane cuts the
    // deepest piece of the axis; the contact is where the trace reaches zero.
    if (ist_hoch && (unten ? z_s >= f.z_achse_unten : z_s <= f.z_achse_oben)) {
        kontakt_bei(0, f.z_mitte - r_m / k);
        return -R;
    }
    kontakt_bei(trenn[0] * z_s + trenn[1], z_s);
    return unten ? f.z_unten - z_s : z_s - f.z_oben;
}

double Zylinder::abstand_ebene(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, nullptr);
}

double Zylinder::abstand_ebene_kontakt(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, kontakt);
}

// Both end heights belong to the solid, so a slice cut exactly at an end still gets its disc.
double Zylinder::radius(double z) const
{
    return z >= f.z_unten && z <= f.z_oben ? f.zylinderradius : 0.0;
}

// The parameters describe the points X - t d, hence the reversed signs throughout. The result is 0
// for a miss, otherwise 2 with both values set; a tangent yields the same value twice.
int Zylinder::schnitt_gerade(const Punkt& punkt, const double d[3], double t[2]) const
{
    const double* X = punkt.P;
    const double R = f.zylinderradius;
    const auto t_bei = [&](double z) { return (X[2] - z) / d[2]; };
    const double c2 = skalar2(X, X);
    // The horizontal length itself decides, not its square: a short
    // horizontal motion still meets the mantle, and a steep one does not
    // lose its drift.
    if (betrag2(d) < 1e-9) {
        // This comes before the check of d[2], so a zero direction outside the mantle is a plain
        // miss and raises the error only within it.
        if (c2 > R * R)
            return 0;
        if (std::fabs(d[2]) < 1e-9)
            throw WerkzeugFehler();
        const double s0 = t_bei(f.z_unten);
        const double s1 = t_bei(f.z_oben);
        t[0] = std::min(s0, s1);
        t[1] = std::max(s0, s1);
        return 2;
    }
    const double a2 = skalar2(d, d);
    const double b2 = skalar2(X, d);
    double s[2] = {0, 0};
    const int n = quadsolve(a2, -2 * b2, c2 - R * R, s);
    if (n == 0)
        return 0;
    const auto hoehe_bei = [&](double si) { return X[2] - si * d[2]; };
    if (n == 1) {
        const double z = hoehe_bei(s[0]);
        if (z < f.z_unten || z > f.z_oben)
            return 0;
        t[0] = t[1] = s[0];
        return 2;
    }
    const double z0 = hoehe_bei(s[0]);
    const double z1 = hoehe_bei(s[1]);
    // Both crossings beyond the same end mean a miss. This also removes level lines above or below
    // the solid, so the clamping divides by d[2] only when the two heights differ.
    if ((z0 < f.z_unten && z1 < f.z_unten) || (z0 > f.z_oben && z1 > f.z_oben))
        return 0;
    // A mantle crossing beyond an end disc is replaced by that disc's.
    const auto geklemmt = [&](double si, double zi) {
        // With X (10, 0, 6), d (1, 0, 1), R 5 and z from 0 to 4, the roots 5 and 15 lie at heights
        // 1 and -9. The second is replaced by (6 - 0) / 1 = 6, where the line passes the lower
        // disc.
        return zi < f.z_unten ? t_bei(f.z_unten) : (zi > f.z_oben ? t_bei(f.z_oben) : si);
    };
    t[0] = geklemmt(s[0], z0);
    t[1] = geklemmt(s[1], z1);
    return 2;
}

// Yields one common point of the solid and the plane n.x = -h. P1 and P2 are the solid's extremes
// along n, so the plane meets the solid just when it cuts the segment between them.
bool Zylinder::schnitt_ebene(const double n[3], double h, double S[3]) const
{
    const double R = f.zylinderradius;
    double P1[3] = {0, 0, f.z_unten};
    double P2[3] = {0, 0, f.z_oben};
    const double nh = betrag2(n);
    if (nh >= 1e-9) {
        const double ux = n[0] / nh;
        const double uy = n[1] / nh;
        const double z1 = std::fabs(n[2]) < 1e-9 ? f.z_mitte : (n[2] > 0 ? f.z_oben : f.z_unten);
        const double z2 = std::fabs(n[2]) < 1e-9 ? f.z_mitte : (n[2] > 0 ? f.z_unten : f.z_oben);
        const double p1[3] = {R * ux, R * uy, z1};
        const double p2[3] = {-R * ux, -R * uy, z2};
        std::copy(p1, p1 + 3, P1);
        std::copy(p2, p2 + 3, P2);
    }
    double E[3];
    linkomb3(1, P2, -1, P1, E);
    // With n (1, 0, 0), h = -2 and R 5, lambda is (2 - 5) / (-10) = 0.3 and S has x = 2. A zero n
    // gives no finite quotient and so counts as a miss.
    const double lambda = (-h - skalar3(n, P1)) / skalar3(n, E);
    // Written as passes so that a NaN misses.
    if (!(lambda >= -1e-9 && lambda <= 1 + 1e-9))
        return false;
    linkomb3(1, P1, lambda, E, S);
    return true;
}

// art tells how far the extreme extends: 0 is a single point, 1 a mantle segment from punkt to
// punkt2, 2 a whole disc around punkt. punkt2 and kreisradius are set only for their own kind.
void Zylinder::extrempunkte(const double d[3], double, Extrempunkt& erster, Extrempunkt& zweiter) const
{
    const double R = f.zylinderradius;
    const double a = betrag2(d);
    // Along the axis the lower disc comes first whichever way d[2] points; otherwise erster is the
    // extreme along d and zweiter the one against it.
    if (a < 1e-9) {
        erster.art = zweiter.art = 2;
        erster.punkt[0] = erster.punkt[1] = zweiter.punkt[0] = zweiter.punkt[1] = 0;
        erster.punkt[2] = f.z_unten;
        zweiter.punkt[2] = f.z_oben;
        erster.kreisradius = zweiter.kreisradius = R;
        return;
    }
    const double ux = d[0] / a;
    const double uy = d[1] / a;
    const auto setze = [&](double* p, double seite, double z) {
        p[0] = seite * R * ux;
        p[1] = seite * R * uy;
        p[2] = z;
    };
    if (std::fabs(d[2]) < 1e-9) {
        erster.art = zweiter.art = 1;
        setze(erster.punkt, 1, f.z_unten);
        setze(erster.punkt2, 1, f.z_oben);
        setze(zweiter.punkt, -1, f.z_unten);
        setze(zweiter.punkt2, -1, f.z_oben);
        return;
    }
    erster.art = zweiter.art = 0;
    setze(erster.punkt, 1, d[2] > 0 ? f.z_oben : f.z_unten);
    setze(zweiter.punkt, -1, d[2] > 0 ? f.z_unten : f.z_oben);
}

// X must lie on the surface: its height alone chooses between mantle and discs, and its radius
// only separates a disc's interior from the rim.
int Zylinder::seite(const double X[3], const double D[3], const double*, int) const
{
    const double R = f.zylinderradius;
    if (X[2] >= f.z_unten + 1e-9 && X[2] <= f.z_oben - 1e-9) {
        const double g[3] = {X[0] / R, X[1] / R, 0};
        return vorzeichen(skalar3(g, D));
    }
    const double o[3] = {0, 0, std::fabs(X[2] - f.z_unten) < 1e-9 ? -1.0 : 1.0};
    if (betrag2(X) < R - 1e-9)
        return vorzeichen(skalar3(o, D));
    const double c = skalar2(X, D);
    const double b = skalar3(o, D);
    // At the rim, D leaves if it moves out past either face and enters only if it moves in from
    // both. At X (5, 0, 4) on the upper rim, D (-1, 0, 0) gives c = -5 and b = 0, so it slides
    // along the disc and yields 0.
    if (c > 1e-8 || b > 1e-8)
        return 1;
    if (c < -1e-8 && b < -1e-8)
        return -1;
    return 0;
}

// Cuts the solid with the plane n.x = -h and finds K1 and K2, where lines parallel to the edge
// touch the section on its two sides. w1 and w2 are half the length of a straight contact and stay
// zero where a single point touches.
void Zylinder::schnitt_kante(const Kante& kante, const double d[3], const double n[3], double h, const double q[3],
                             double e, double& lambda_ein, int fest_ein, double& kante_ein, double& lambda_aus,
                             int fest_aus, double& kante_aus, int, const double*, int, const double*,
                             const double*) const
{
    const double R = f.zylinderradius;
    // The query runs for every edge and translation: squared lengths
    // decide the case, and each case takes only the square roots it needs.
    const double* D = kante.D;
    const double dd = skalar3(D, D);
    const double dd_xy = skalar2(D, D);
    const double l[3] = {n[1], -n[0], 0};
    double K1[3];
    double K2[3];
    double w1 = 0;
    double w2 = 0;
    // A point of the vertical plane: its foot on the axis's nearest line,
    // shifted along the plane's horizontal direction.
    const auto in_ebene = [&](double* K, double quer, double z) {
        K[0] = -h * n[0] + quer * l[0];
        K[1] = -h * n[1] + quer * l[1];
        K[2] = z;
    };

    // The unit edge direction E has |E.xy| < 1e-9 exactly when this holds.
    const bool senkrecht = dd_xy < 1e-18 * dd;
    if (senkrecht || std::fabs(n[2]) < 1e-9) {
        // Half the width of the rectangle, for example 4 with R 5 and h 3. The lower bound of zero
        // avoids the root of a negative number when the plane lies beyond the mantle.
        const double g = std::sqrt(std::max(0.0, R * R - h * h));
        const double E_z = D[2] / std::sqrt(dd);
        if (senkrecht) {
            // The section is a rectangle; its vertical sides touch.
            in_ebene(K1, g, f.z_mitte);
            in_ebene(K2, -g, f.z_mitte);
            w1 = w2 = f.hoehe / 2;
        } else if (std::fabs(E_z) < 1e-8) {
            // A horizontal edge touches the rectangle's bottom and top sides.
            in_ebene(K1, 0, f.z_unten);
            in_ebene(K2, 0, f.z_oben);
            w1 = w2 = g;
        } else {
            // A sloping edge touches opposite corners.
            const double sg = skalar3(l, D);
            // An edge climbing along l touches the bottom corner at +g and the top corner at -g; a
            // falling one touches the other two.
            const double v = sg * E_z > 0 ? 1.0 : -1.0;
            in_ebene(K1, v * g, f.z_unten);
            in_ebene(K2, -v * g, f.z_oben);
        }
    } else {
        // An inclined plane meets the mantle in an ellipse; its points
        // extreme across the edge, cut back to the end discs' chords.
        const double c_inv = 1 / std::sqrt(dd_xy);
        // Seen along z the ellipse is the mantle's circle, so the points farthest across the edge
        // lie at R times the horizontal unit vector perpendicular to it. Their heights follow from
        // the plane.
        const double kx = D[1] * c_inv;
        const double ky = -D[0] * c_inv;
        const double nz_inv = 1 / n[2];
        const auto hoehe_in_ebene = [&](double x, double y) { return -(n[0] * x + n[1] * y + h) * nz_inv; };
        K1[0] = R * kx;
        K1[1] = R * ky;
        K1[2] = hoehe_in_ebene(K1[0], K1[1]);
        K2[0] = -R * kx;
        K2[1] = -R * ky;
        K2[2] = hoehe_in_ebene(K2[0], K2[1]);
        if (K1[2] < f.z_unten || K1[2] > f.z_oben || K2[2] < f.z_unten || K2[2] > f.z_oben) {
            // u.n is the length of n's horizontal part.
            const double nh = betrag2(n);
            const double nu_inv = 1 / nh;
            const double u[3] = {n[0] * nu_inv, n[1] * nu_inv, 0};
            const double v[3] = {u[1], -u[0], 0};
            const double pv1 = skalar3(K1, v);
            const double pv2 = skalar3(K2, v);
            const auto sehne = [&](double* K, double pv, double& w, double z) {
                // The chord at height z lies p along u and reaches r to both sides along v. The
                // end on the original point's side is taken; if pv is nearly zero the edge is
                // parallel to the chord, so its middle is taken with half its length in w.
                const double p = (-h - z * n[2]) * nu_inv;
                const double r = std::sqrt(std::max(0.0, R * R - p * p));
                const double seite = std::fabs(pv) < 1e-8 ? 0.0 : (pv > 0 ? r : -r);
                if (seite == 0)
                    w = r;
                K[0] = p * u[0] + seite * v[0];
                K[1] = p * u[1] + seite * v[1];
                K[2] = z;
            };
            const auto klemmen = [&](double* K, double pv, double& w) {
                if (K[2] < f.z_unten)
                    sehne(K, pv, w, f.z_unten);
                else if (K[2] > f.z_oben)
                    sehne(K, pv, w, f.z_oben);
            };
            klemmen(K1, pv1, w1);
            klemmen(K2, pv2, w2);
        }
    }
    // The half-lengths are lengths; the shared check scales them to edge
    // parameters.
    kantenende::beruehrungen(kante, d, q, e, K1, w1, K2, w2, lambda_ein, fest_ein, kante_ein, lambda_aus, fest_aus,
                             kante_aus);
}

} // namespace prof
