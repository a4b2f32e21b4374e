/*
 * Answers distance, contact and sweep queries for a barrel-shaped solid of revolution: two flat
 * discs joined by a circular arc that bulges outwards. The constructor derives the arc centre, the
 * dividing lines and the medial branches, which the queries then read. Points, lines and planes
 * are mostly turned into a meridian plane and worked there as (z, r). The distance methods come in
 * pairs that share one worker; the contact variant passes the member kontakt to be filled. For a
 * line the worker usually picks the height of the nearest or deepest point and leaves value,
 * normal and verdict to geradenpunkt.
 */
#include "cam/prof/Fass.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Meridian.h"
#include "cam/prof/PolySolvers.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace prof {

namespace {

// Clamps a depth at zero: inside the tolerance bands rounding could leave, say, 3e-10 for a point
// on the surface, which must not look like a gap.
double min0(double x)
{
    return std::min(x, 0.0);
}

} // namespace

// Builds the profile in the order its checks need: rims, arc centre, medial branch, circumscribed
// radius, dividing lines. For rims 5 and 5, height 8, arc radius 5 and z_unten 0 the half chord is
// 4, the centre lies 3 inside it at z = 4, r = 2, and the widest radius is 7. hoch must match the
// computed branch, or the constructor throws.
AsyTonne::AsyTonne(double r_unten, double r_oben, double hoehe, double bogenradius, double z_unten, bool hoch)
    : f{}, ist_hoch(hoch)
{
    const double R = bogenradius;
    f.hoehe = hoehe;
    f.r_unten = r_unten;
    f.r_oben = r_oben;
    f.bogenradius = R;
    f.z_unten = z_unten;
    f.z_mitte = z_unten + hoehe / 2;
    f.z_oben = z_unten + hoehe;
    // Written as passes so that a NaN dimension is refused as well.
    if (!(hoehe >= 1e-9) || !(r_unten >= 1e-9) || !(r_oben >= 1e-9))
        throw WerkzeugFehler();
    double k[2] = {f.z_oben - z_unten, r_oben - r_unten};
    const double c = betrag2(k) / 2;
    if (!(c <= R))
        throw WerkzeugFehler(); // the arc cannot span the rims
    const double h = std::sqrt(R * R - c * c);
    const double kz = k[0];
    const double kr = k[1];
    normiere2(k);
    // The chord's midpoint moved towards the axis side: the arc bulges out.
    const double zc = z_unten + kz / 2 + h * k[1];
    const double rc = r_unten + kr / 2 - h * k[0];
    f.mittelpunkt_z = zc;
    f.mittelpunkt_r = rc;
    // The arc's widest height must lie between the discs, and its centre no farther out than
    // either rim. The other methods rely on this when they take r as centre radius plus a root.
    if (zc < z_unten - 1e-9 || zc > f.z_oben + 1e-9)
        throw WerkzeugFehler();
    if (rc > r_unten + 1e-9 || rc > r_oben + 1e-9)
        throw WerkzeugFehler();
    // The branch's radius at mid height. From 0 upwards a whole disc there is deepest (a flat
    // barrel); below 0 the branches meet the axis first (a high barrel). With rims 5 it is 2 + 1 =
    // 3.
    const double mitte = mittelachse_unten(f.z_mitte);
    if (hoch ? mitte >= 0 : mitte < 0)
        throw WerkzeugFehler();
    f.r_mitte = hoch ? 0.0 : mitte;
    f.winkel_unten = std::atan2(r_unten - rc, zc - z_unten);
    f.winkel_oben = std::atan2(r_oben - rc, zc - f.z_oben);
    // The farthest point of the arc's full circle from the origin lies beyond the centre, at |C| +
    // R. It counts only if that angle is on the arc; otherwise the farther rim does. With rims 5
    // the arc spans 36.9 to 143.1 degrees and the angle is 153.4, so the rim at r = 5, z = 8 gives
    // 9.43.
    const double a = std::atan2(rc, -zc);
    if (f.winkel_unten <= a && a <= f.winkel_oben)
        umkreisradius = std::hypot(zc, rc) + R;
    else
        umkreisradius = std::max(std::hypot(r_oben, f.z_oben), std::hypot(r_unten, z_unten));
    const double C[2] = {zc, rc};
    // Dividing lines run from the arc centre through each rim, with normals in (z, r) order that
    // point towards the arc. Both values are at least 0 in the sector where the arc can be
    // nearest.
    f.trenn_oben[0] = rc - r_oben;
    f.trenn_oben[1] = f.z_oben - zc;
    normiere2(f.trenn_oben);
    f.trenn_oben_d = -skalar2(f.trenn_oben, C);
    f.trenn_unten[0] = r_unten - rc;
    f.trenn_unten[1] = zc - z_unten;
    normiere2(f.trenn_unten);
    f.trenn_unten_d = -skalar2(f.trenn_unten, C);
    if (hoch) {
        // Heights where the two branches meet the axis, from setting r = 0 in the branch
        // equations. Rims 1 and 1, height 8, R = 5 and z_unten 0 put the centre at z = 4, r = -2
        // and the axis points at 2.5 and 5.5.
        f.z_achse_unten = ((R + z_unten) * (R + z_unten) - zc * zc - rc * rc) / (2 * (R + z_unten - zc));
        f.z_achse_oben = (rc * rc + zc * zc - (R - f.z_oben) * (R - f.z_oben)) / (2 * (R - f.z_oben + zc));
    }
}

// Radius at height z of the points as far from the bottom disc as from the arc: z - z_unten equals
// R minus the distance to the centre. Squaring cancels the z*z term and leaves a single root.
// Where the branch has ended the root is clamped, so the centre's radius comes back.
double AsyTonne::mittelachse_unten(double z) const
{
    const double R = f.bogenradius;
    const double zc = f.mittelpunkt_z;
    const double a = R + f.z_unten;
    return f.mittelpunkt_r + std::sqrt(std::max(0.0, a * a - 2 * (a - zc) * z - zc * zc));
}

// The same for the top disc: z_oben - z equals R minus the distance to the centre, which turns the
// sign of the term in z.
double AsyTonne::mittelachse_oben(double z) const
{
    const double R = f.bogenradius;
    const double zc = f.mittelpunkt_z;
    const double a = R - f.z_oben;
    return f.mittelpunkt_r + std::sqrt(std::max(0.0, a * a + 2 * (a + zc) * z - zc * zc));
}

// Shared worker of the two point queries. It rotates P into the meridian plane, uses the dividing
// lines to tell arc from disc, and reports signed distance and outward direction; inside the solid
// the distance is negative. N1 and N2 may be null. Where a neighbour or wedge test is run, its
// verdict on them is the return value.
bool AsyTonne::punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
                     double& abstand, double* kontakt_aus) const
{
    // The normal starts at zero and stays so where several surface points are equally near and no
    // single direction exists.
    normale[0] = normale[1] = normale[2] = 0;
    const double R = f.bogenradius;
    const double zc = f.mittelpunkt_z;
    const double rc = f.mittelpunkt_r;
    double M[9];
    meridian_drehung(P, M);
    double Pl[3];
    matvec3(M, P, Pl);
    const double r = Pl[1];
    const double z = Pl[2];
    double N1l[3];
    double N2l[3];
    if (N1)
        matvec3(M, N1, N1l);
    if (N2)
        matvec3(M, N2, N2l);
    const double* n1 = N1 ? N1l : nullptr;
    const double* n2 = N2 ? N2l : nullptr;

    // Inside the solid the contact point is the point itself.
    const auto kontakt_selbst = [&] {
        if (kontakt_aus) {
            kontakt_aus[0] = P[0];
            kontakt_aus[1] = P[1];
            kontakt_aus[2] = P[2];
        }
    };
    const auto kontakt_meridian = [&](double kr, double kz) {
        if (kontakt_aus)
            meridian_zurueck(M, kr, kz, kontakt_aus);
    };
    const auto melden = [&](double gr, double gz, double d) {
        const double g[3] = {0, gr, gz};
        meridian_zurueck(M, gr, gz, normale);
        abstand = d;
        return nachbarn_urteil(g, n1, S1, n2, S2);
    };
    const double p[2] = {z, r};
    const double s_oben = skalar2(f.trenn_oben, p) + f.trenn_oben_d;
    const double s_unten = skalar2(f.trenn_unten, p) + f.trenn_unten_d;

    if (s_oben > -1e-9 && s_unten > -1e-9) {
        const double e = std::hypot(z - zc, r - rc);
        const auto bogen = [&] {
            kontakt_selbst();
            return melden((r - rc) / e, (z - zc) / e, min0(e - R));
        };
        if (e > R + 1e-9) {
            kontakt_meridian(rc + R * (r - rc) / e, zc + R * (z - zc) / e);
            return melden((r - rc) / e, (z - zc) / e, e - R);
        }
        kontakt_selbst();
        // On the axis of a high barrel the bottom disc is nearest below the lower axis point and
        // the top disc above the upper one, which are 2.5 and 5.5 for rims 1.
        if (ist_hoch && std::fabs(r) < 1e-9) {
            if (z < f.z_achse_unten)
                return melden(0, -1, min0(f.z_unten - z));
            if (z > f.z_achse_oben)
                return melden(0, 1, min0(z - f.z_oben));
            // The whole arc circle about the axis is nearest.
            abstand = min0(e - R);
            const double m = (zc - z) / -rc;
            return z < zc ? keiltest_mantel_links(m, Pl, n1, S1, n2, S2)
                          : keiltest_mantel_rechts(m, Pl, n1, S1, n2, S2);
        }
        if (std::fabs(z - f.z_mitte) < 1e-9) {
            // On the mid disc both discs are equally near, so the depth is half the height; the
            // normal stays zero and S1 and S2 are not written.
            if (!ist_hoch && r < f.r_mitte + 1e-9) {
                abstand = -f.hoehe / 2;
                return true;
            }
            return bogen();
        }
        const bool oben = z > f.z_mitte;
        // The branch of the half that holds z is the border between disc and arc: farther out the
        // arc is nearer, farther in the disc is. Close to mid height with rims 5 the border is
        // near r = 3.
        const double ast = oben ? mittelachse_oben(z) : mittelachse_unten(z);
        if (r > ast + 1e-9)
            return bogen();
        if (r < ast - 1e-9)
            return oben ? melden(0, 1, min0(z - f.z_oben)) : melden(0, -1, min0(f.z_unten - z));
        // On a medial branch: the wedge between disc and arc decides.
        const double m = (zc - z) / ((ist_hoch ? r : ast) - rc);
        if (oben) {
            abstand = min0(z - f.z_oben);
            return keiltest_oberer_rand(m, Pl, n1, S1, n2, S2);
        }
        abstand = min0(f.z_unten - z);
        return keiltest_unterer_rand(m, Pl, n1, S1, n2, S2);
    }

    double gr;
    double gz;
    double d;
    if (!scheibenseite(M, P, r, z, kontakt_aus, gr, gz, d)) {
        abstand = -f.hoehe / 2;
        return true;
    }
    return melden(gr, gz, d);
}

// Gives direction and distance to the disc on z's side of the mid plane. It returns false, with
// gr, gz and d unset, only in the mid plane of a flat barrel, where neither disc is nearer; the
// callers then report half the height.
bool AsyTonne::scheibenseite(const double M[9], const double X[3], double r, double z, double* kontakt_aus,
                             double& gr, double& gz, double& d) const
{
    const auto kontakt_meridian = [&](double kr, double kz) {
        if (kontakt_aus)
            meridian_zurueck(M, kr, kz, kontakt_aus);
    };
    const auto selbst = [&] {
        if (kontakt_aus) {
            kontakt_aus[0] = X[0];
            kontakt_aus[1] = X[1];
            kontakt_aus[2] = X[2];
        }
    };
    if (!ist_hoch && std::fabs(z - f.z_mitte) < 1e-9) {
        selbst();
        return false;
    }
    // Beyond a disc: over it, or beyond its rim.
    const bool oben = z > f.z_mitte;
    const double z_scheibe = oben ? f.z_oben : f.z_unten;
    const double r_rand = oben ? f.r_oben : f.r_unten;
    const double aussen = oben ? 1 : -1;
    const double tiefe = aussen * (z - z_scheibe);
    gr = 0;
    gz = aussen;
    if (tiefe < 1e-9) {
        selbst();
        d = min0(tiefe);
    } else if (r < r_rand + 1e-9) {
        kontakt_meridian(r, z_scheibe);
        d = tiefe;
    } else {
        // Past the rim the nearest point is on the rim circle, so the direction turns with the
        // offset: 3 beyond and 4 above give distance 5 and direction (0.6, 0.8).
        const double vr = r - r_rand;
        const double vz = z - z_scheibe;
        d = std::hypot(vr, vz);
        gr = vr / d;
        gz = vz / d;
        kontakt_meridian(r_rand, z_scheibe);
    }
    return true;
}

bool AsyTonne::abstand_punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                             double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, nullptr);
}

bool AsyTonne::abstand_punkt_kontakt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                     double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, kontakt);
}

// Radius of the solid at height z, both disc planes included, and 0 outside them. With rims 5,
// radius(7) = 2 + sqrt(25 - 9) = 6.
double AsyTonne::radius(double z) const
{
    if (z < f.z_unten || z > f.z_oben)
        return 0;
    const double dz = z - f.mittelpunkt_z;
    return f.mittelpunkt_r + std::sqrt(std::max(0.0, f.bogenradius * f.bogenradius - dz * dz));
}

void AsyTonne::extrempunkte(const double d[3], double, Extrempunkt& erster, Extrempunkt& zweiter) const
{
    // Only the fields of the record's kind are written; the others stay as
    // the caller passed them.
    const double a = betrag2(d);
    if (a < 1e-9) {
        // Along the axis whole discs are extreme, the lower one first whatever the sign of d; a
        // caller that needs them in order of passage has to sort them.
        const double z[2] = {f.z_unten, f.z_oben};
        const double r[2] = {f.r_unten, f.r_oben};
        Extrempunkt* e[2] = {&erster, &zweiter};
        for (int i = 0; i < 2; ++i) {
            e[i]->art = 2;
            e[i]->punkt[0] = e[i]->punkt[1] = 0;
            e[i]->punkt[2] = z[i];
            e[i]->kreisradius = r[i];
        }
        return;
    }
    erster.art = zweiter.art = 0;
    stuetzpunkt(d, a, 1, erster.punkt);
    stuetzpunkt(d, a, -1, zweiter.punkt);
}

// Extreme point along s*d, for d of length 1 with horizontal part a > 0. The arc point with that
// normal is used while its height lies between the discs, otherwise the rim. For d = (0.8, 0, 0.6)
// and rims 5, z = 7, faktor = 7.5 and x = 6, which is radius(7).
void AsyTonne::stuetzpunkt(const double d[3], double a, double s, double out[3]) const
{
    const double R = f.bogenradius;
    const double z = f.mittelpunkt_z + s * R * d[2];
    double faktor = f.mittelpunkt_r / a + R;
    double hoehe = z;
    if (z < f.z_unten) {
        faktor = f.r_unten / a;
        hoehe = f.z_unten;
    } else if (z > f.z_oben) {
        faktor = f.r_oben / a;
        hoehe = f.z_oben;
    }
    out[0] = s * faktor * d[0];
    out[1] = s * faktor * d[1];
    out[2] = hoehe;
}

// Whether the plane n.x + h = 0 cuts the barrel. The two support points along n bracket the planes
// that do, and the point found on the segment between them lies in the solid because it is convex.
// n = (0, 0, 1), h = -2 with rims 5 gives c = 0.25 and S = (0, 0, 2). S is written only on true.
bool AsyTonne::schnitt_ebene(const double n[3], double h, double S[3]) const
{
    const double e = betrag2(n);
    double A[3] = {0, 0, f.z_unten};
    double B[3] = {0, 0, f.z_oben};
    if (e >= 1e-9) {
        stuetzpunkt(n, e, 1, A);
        stuetzpunkt(n, e, -1, B);
    }
    double AB[3];
    linkomb3(1, B, -1, A, AB);
    const double c = (-h - skalar3(A, n)) / skalar3(AB, n);
    // Written as passes so that a NaN is refused as well.
    if (!(c >= -1e-9 && c <= 1 + 1e-9))
        return false;
    linkomb3(1, A, c, AB, S);
    return true;
}

// Finds where X - t*d is inside the barrel and returns 0 or 2; a mere touch gives 2 with equal
// values. The special directions come first because the general path divides by d[2] and by the
// horizontal length.
int AsyTonne::schnitt_gerade(const Punkt& punkt, const double d[3], double t[2]) const
{
    const double* X = punkt.P;
    // Without a motion no parameter is defined (and every s would solve).
    if (!(betrag3(d) >= 1e-9))
        throw WerkzeugFehler();
    const double R = f.bogenradius;
    const double mz = f.mittelpunkt_z;
    const double mr = f.mittelpunkt_r;
    const auto ordnen = [&](double a, double b) {
        t[0] = std::min(a, b);
        t[1] = std::max(a, b);
        return 2;
    };
    const double dxy = betrag2(d);
    if (dxy < 1e-9) {
        const double b = betrag2(X);
        // Inside both rims the line passes through both discs. Farther out the mantle cuts it eps
        // above and below mz, limited to the discs: b = 6 with rims 5 gives eps = 3 and heights 1
        // to 7.
        if (b <= f.r_unten && b <= f.r_oben)
            return ordnen((X[2] - f.z_unten) / d[2], (X[2] - f.z_oben) / d[2]);
        if (b <= mr + R) {
            const double eps = std::sqrt(std::max(0.0, R * R - (b - mr) * (b - mr)));
            return ordnen((X[2] - std::max(f.z_unten, mz - eps)) / d[2], (X[2] - std::min(f.z_oben, mz + eps)) / d[2]);
        }
        return 0;
    }
    if (std::fabs(d[2]) < 1e-9) {
        if (X[2] < f.z_unten || X[2] > f.z_oben)
            return 0;
        const double rho = radius(X[2]);
        double s[2] = {0, 0};
        const int anzahl = quadsolve(dxy * dxy, -2 * skalar2(X, d), skalar2(X, X) - rho * rho, s);
        if (anzahl == 0)
            return 0;
        return anzahl == 1 ? ordnen(s[0], s[0]) : ordnen(s[0], s[1]);
    }

    const double aussen = R + mr + 1e-9;
    const double sA = skalar2(X, d) / (dxy * dxy);
    double A[3];
    linkomb3(1, X, -sA, d, A);
    if (betrag2(A) > aussen)
        return 0;
    const double su = (X[2] - f.z_unten) / d[2];
    const double so = (X[2] - f.z_oben) / d[2];
    double U[3];
    double O[3];
    linkomb3(1, X, -su, d, U);
    linkomb3(1, X, -so, d, O);
    // When the closest point A lies beyond a disc plane, the line moves away from the axis as it
    // passes into the slab; if it is too far out there, it stays too far out.
    if ((A[2] < f.z_unten && betrag2(U) > aussen) || (A[2] > f.z_oben && betrag2(O) > aussen))
        return 0;
    // The two disc-plane crossings in the order of the motion.
    const bool unten_zuerst = su < so;
    const double sa = unten_zuerst ? su : so;
    const double sb = unten_zuerst ? so : su;
    const double* Ca = unten_zuerst ? U : O;
    const double* Cb = unten_zuerst ? O : U;
    const double rho_a = betrag2(Ca);
    const double rho_b = betrag2(Cb);
    const double ra = unten_zuerst ? f.r_unten : f.r_oben;
    const double rb = unten_zuerst ? f.r_oben : f.r_unten;
    // Both crossings inside the rims: by convexity the stretch between them is the whole cut.
    if (rho_a < ra + 1e-9 && rho_b < rb + 1e-9)
        return ordnen(sa, sb);

    if (std::fabs(mr) < 1e-9) {
        // The mantle is a zone of a sphere about the axis point (0, 0, mz).
        const double V[3] = {X[0], X[1], X[2] - mz};
        double s[2] = {0, 0};
        const int anzahl = quadsolve(skalar3(d, d), -2 * skalar3(d, V), skalar3(V, V) - R * R, s);
        if (anzahl == 3)
            throw WerkzeugFehler();
        if (anzahl == 0)
            return 0;
        if (anzahl == 1)
            return s[0] >= sa && s[0] <= sb ? ordnen(s[0], s[0]) : 0;
        if (s[0] > sb || s[1] < sa)
            return 0;
        return ordnen(std::max(s[0], sa), std::min(s[1], sb));
    }

    // The mantle is a zone of a torus; its quartic is solved on lengths
    // scaled to the order of one.
    const double kappa = std::max(std::fabs(mr), 1.0);
    const double k = 1 / kappa;
    const double R_ = R * k;
    const double mz_ = mz * k;
    const double mr_ = mr * k;
    const double d_[3] = {d[0] * k, d[1] * k, d[2] * k};
    const double zu_ = f.z_unten * k;
    const double zo_ = f.z_oben * k;
    // The quartic starts from a point near the barrel, since a far origin would make its
    // coefficients huge and its roots inexact. The closest point A serves if it lies between the
    // discs, otherwise the crossing of the disc plane next to it; the quarter height tells which
    // of Ca and Cb that is.
    const double* ursprung = A;
    double s_stern = sA;
    const double Az_ = A[2] * k;
    if (Az_ < zu_ || Az_ > zo_) {
        const double grenze = Az_ < zu_ ? zu_ : zo_;
        const bool a_nah = std::fabs(Ca[2] * k - grenze) < f.hoehe * k / 4;
        ursprung = a_nah ? Ca : Cb;
        s_stern = a_nah ? sa : sb;
    }
    const double F[3] = {ursprung[0] * k, ursprung[1] * k, ursprung[2] * k - mz_};
    const double betrag_d = betrag3(d_);
    const double E[3] = {d_[0] / betrag_d, d_[1] / betrag_d, d_[2] / betrag_d};
    // Points are F - u*E, so their squared length is L*u*u + K*u + F.F. Put into the torus
    // equation, (squared length + mr_*mr_ - R_*R_) squared = m4 * (squared distance from the
    // axis), this gives the quartic. koeff runs from the constant term upwards, while quartsolve
    // takes the highest power first.
    const double L = skalar3(E, E);
    const double K = -2 * skalar3(F, E);
    const double N = skalar3(F, F) + mr_ * mr_ - R_ * R_;
    const double m4 = 4 * mr_ * mr_;
    const double koeff[5] = {N * N - m4 * skalar2(F, F), 2 * K * N + 2 * m4 * skalar2(F, E),
                             2 * L * N + K * K - m4 * skalar2(E, E), 2 * L * K, L * L};
    double u[4];
    const int anzahl = quartsolve(koeff[4], koeff[3], koeff[2], koeff[1], koeff[0], u);
    const bool a_innen = rho_a * k < ra * k + 1e-9;
    const bool b_innen = rho_b * k < rb * k + 1e-9;
    // A crossing inside only by the rim's band may graze the rim and miss
    // the mantle, or meet it where the root falls just beyond the disc
    // plane: the point touches the rim there.
    const auto im_band = [&](bool innen, double rho, double r) { return !innen || rho * k > r * k - 1e-9; };
    const bool streift = im_band(a_innen, rho_a, ra) && im_band(b_innen, rho_b, rb);
    const auto am_rand = [&] {
        if (a_innen && b_innen)
            return ordnen(sa, sb);
        return a_innen ? ordnen(sa, sa) : ordnen(sb, sb);
    };
    if (anzahl == 0) {
        if (!a_innen && !b_innen)
            return 0;
        if (streift)
            return am_rand();
        std::cerr << "erforderliche Loesung anscheinend nicht vorhanden!";
        throw WerkzeugFehler();
    }
    int behalten = 0;
    double erster = 0;
    double letzter = 0;
    for (int i = 0; i < anzahl; ++i) {
        double ui = u[i];
        try {
            ui = poly_nullstelle(4, koeff, u[i], 1);
        } catch (const MathFehler&) {
            // The slope vanishes at a double root, where the ray touches
            // the mantle: the solver's root is as good as it gets.
        }
        const double s = s_stern + ui / betrag_d;
        if (!(s >= sa && s <= sb))
            continue;
        // With the centre beyond the axis the torus crosses itself: mr = -2 and R = 5 give at the
        // centre's height the mantle at rho = 3 and a second sheet at rho = 7. Only the first
        // passes, with |v| = 3 + 2 = 5; the second gives 9.
        if (mr <= 0) {
            // On the arc, not on the torus's inner half.
            double Y[3];
            linkomb3(1, X, -s, d, Y);
            const double rho = betrag2(Y);
            const double q = rho > 0 ? 1 - mr / rho : 0.0;
            const double v[3] = {Y[0] * q, Y[1] * q, Y[2] - mz};
            if (!(std::fabs(betrag3(v) - R) < 1e-9))
                continue;
        }
        // The first and last kept hits are enough, given roots in ascending order: for mr > 0 the
        // inner half of the torus lies inside the barrel, so its hits do not reach past the
        // mantle's.
        if (behalten++ == 0)
            erster = s;
        letzter = s;
    }
    if (!a_innen && !b_innen)
        return behalten == 0 ? 0 : ordnen(erster, letzter);
    if (behalten == 0) {
        if (streift)
            return am_rand();
        throw WerkzeugFehler();
    }
    return a_innen ? ordnen(sa, letzter) : ordnen(erster, sb);
}

// Sign of D against the outward normal at the surface point X: 1 leaves the solid, -1 enters it.
// On a rim two normals count: leaving by either is enough for 1, while -1 needs both. At the upper
// rim point (5, 0, 8) of the barrel with rims 5, D = (1, 0, -1) gives -1 and (1, 0, -0.5) gives 1.
int AsyTonne::seite(const double X[3], const double D[3], const double*, int) const
{
    const double R = f.bogenradius;
    const double rho = betrag2(X);
    const double q = rho > 0 ? (1 - f.mittelpunkt_r / rho) / R : 0.0;
    const double nb[3] = {q * X[0], q * X[1], (X[2] - f.mittelpunkt_z) / R};
    if (X[2] >= f.z_unten + 1e-9 && X[2] <= f.z_oben - 1e-9)
        return vorzeichen(skalar3(nb, D));
    const bool unten = std::fabs(X[2] - f.z_unten) < 1e-9;
    const double aussen = unten ? -1 : 1;
    if (rho >= (unten ? f.r_unten : f.r_oben) - 1e-9) {
        // On a rim: the limiting normals of disc and arc.
        const double b = aussen * D[2];
        const double g = skalar3(nb, D);
        if (b > 1e-8 || g > 1e-8)
            return 1;
        if (b < -1e-8 && g < -1e-8)
            return -1;
        return 0;
    }
    return vorzeichen(aussen * D[2]);
}

// Like punkt, but for a point X already chosen on a line of direction D, with the face normals n
// and m for the verdict. n may be null; then m is not read and the verdict is true. With n given,
// m is needed too.
bool AsyTonne::geradenpunkt(const double X[3], const double D[3], const double* n, const double* m,
                            double normale[3], double& abstand, double* kontakt_aus) const
{
    normale[0] = normale[1] = normale[2] = 0;
    const double R = f.bogenradius;
    const double zc = f.mittelpunkt_z;
    const double rc = f.mittelpunkt_r;
    double M[9];
    meridian_drehung(X, M);
    double Xl[3];
    matvec3(M, X, Xl);
    const double r = Xl[1];
    const double z = Xl[2];
    double nl[3] = {0, 0, 0};
    double ml[3] = {0, 0, 0};
    if (n) {
        matvec3(M, n, nl);
        matvec3(M, m, ml);
    }
    const auto selbst = [&] {
        if (kontakt_aus) {
            kontakt_aus[0] = X[0];
            kontakt_aus[1] = X[1];
            kontakt_aus[2] = X[2];
        }
    };
    const auto kontakt_meridian = [&](double kr, double kz) {
        if (kontakt_aus)
            meridian_zurueck(M, kr, kz, kontakt_aus);
    };
    const auto fest = [&](double gr, double gz, double d) {
        meridian_zurueck(M, gr, gz, normale);
        abstand = d;
        const double g[3] = {0, gr, gz};
        return !n || skalar3(g, nl) >= -1e-8;
    };
    const double p[2] = {z, r};
    const double s_oben = skalar2(f.trenn_oben, p) + f.trenn_oben_d;
    const double s_unten = skalar2(f.trenn_unten, p) + f.trenn_unten_d;

    if (s_oben > -1e-9 && s_unten > -1e-9) {
        const double e = std::hypot(z - zc, r - rc);
        const double br = (r - rc) / e;
        const double bz = (z - zc) / e;
        const double schwelle = ist_hoch || kontakt_aus ? R + 1e-9 : R;
        if (e > schwelle) {
            kontakt_meridian(rc + R * br, zc + R * bz);
            return fest(br, bz, e - R);
        }
        selbst();
        if (ist_hoch && std::fabs(r) < 1e-9) {
            if (z < f.z_achse_unten)
                return fest(0, -1, min0(f.z_unten - z));
            if (z > f.z_achse_oben)
                return fest(0, 1, min0(z - f.z_oben));
            // The whole arc circle about the axis is nearest.
            abstand = min0(e - R);
            if (!n)
                return true;
            double Dl[3];
            matvec3(M, D, Dl);
            const double k = (zc - z) / -rc;
            return zc > z ? meridiantest_positiv(k, Xl, Dl, nl, ml) : meridiantest_negativ(k, Xl, Dl, nl, ml);
        }
        if (std::fabs(z - f.z_mitte) < 1e-9) {
            if (!ist_hoch && r < f.r_mitte + 1e-9) {
                abstand = -f.hoehe / 2;
                return true;
            }
            return fest(br, bz, min0(e - R));
        }
        const bool oben = z > f.z_mitte;
        const double g = oben ? mittelachse_oben(z) : mittelachse_unten(z);
        if (r > g + 1e-9)
            return fest(br, bz, min0(e - R));
        if (r < g - 1e-9)
            return oben ? fest(0, 1, min0(z - f.z_oben)) : fest(0, -1, min0(f.z_unten - z));
        // On a medial branch: the face normal decides the side.
        abstand = oben ? min0(z - f.z_oben) : min0(f.z_unten - z);
        if (!n)
            return true;
        return oben ? quertest(Xl, nl, ml) : quertest2(Xl, nl, ml);
    }

    double gr;
    double gz;
    double d;
    if (!scheibenseite(M, X, r, z, kontakt_aus, gr, gz, d)) {
        abstand = -f.hoehe / 2;
        return true;
    }
    return fest(gr, gz, d);
}

bool AsyTonne::abstand_geradenpunkt(const double X[3], const double D[3], const double* n, const double* m,
                                    double normale[3], double& abstand) const
{
    return geradenpunkt(X, D, n, m, normale, abstand, nullptr);
}

bool AsyTonne::abstand_geradenpunkt_kontakt(const double X[3], const double D[3], const double* n, const double* m,
                                            double normale[3], double& abstand)
{
    return geradenpunkt(X, D, n, m, normale, abstand, kontakt);
}

// Finds the height between the mid plane and z1 where the line crosses a medial branch, that is,
// where it is equally deep under disc and arc. The difference must not have the same sign at both
// ends, or it throws. Pegasus steps narrow the bracket until it is 1e-9 wide or the residual is at
// most rest.
double AsyTonne::astsuche(const double para[3], bool oben, double z1, double rest) const
{
    const auto fkt = [&](double z) {
        return profil_radius(para, z) - (oben ? mittelachse_oben(z) : mittelachse_unten(z));
    };
    double z0 = f.z_mitte;
    double f0 = fkt(z0);
    double f1 = fkt(z1);
    if (f0 * f1 > 0)
        throw WerkzeugFehler();
    for (int schritt = 0; std::fabs(z1 - z0) > 1e-9 && std::fabs(f1) > rest; ++schritt) {
        if (schritt == 500) {
            std::cerr << "AsyTonne: the search for a line's deepest point does not converge\n";
            throw WerkzeugFehler();
        }
        const double z2 = z1 - f1 * (z1 - z0) / (f1 - f0);
        pegasus_schritt(z0, f0, z1, f1, z2, fkt(z2));
    }
    return z1;
}

// Shared worker of the two line queries. It splits into a line parallel to the axis, one that
// meets it, a nearly horizontal one and the general skew one, and in each looks for the nearest or
// deepest point. The nearly horizontal case must come before the skew one, which divides by D[2].
bool AsyTonne::gerade(const double P[3], const double D[3], const double* n, const double* m, double normale[3],
                      double& abstand, double* kontakt_aus) const
{
    normale[0] = normale[1] = normale[2] = 0;
    const double R = f.bogenradius;
    const double zc = f.mittelpunkt_z;
    const double rc = f.mittelpunkt_r;
    const bool mit_kontakt = kontakt_aus != nullptr;
    const double s = betrag2(D);
    const auto werte = [&](const double X[3]) { return geradenpunkt(X, D, n, m, normale, abstand, kontakt_aus); };
    const auto setze = [&](double x, double y, double z) {
        if (kontakt_aus) {
            kontakt_aus[0] = x;
            kontakt_aus[1] = y;
            kontakt_aus[2] = z;
        }
    };
    const auto werte_bei = [&](double h) {
        double X[3];
        linkomb3(1, P, (h - P[2]) / D[2], D, X);
        return werte(X);
    };
    const auto tief = [&](double x, double y, double z) {
        abstand = -f.hoehe / 2;
        setze(x, y, z);
        return true;
    };
    const double Mp[2] = {zc, rc};

    if (s < 1e-9) {
        const double l = betrag2(P);
        const double aussen = rc + R;
        if (l > aussen + 1e-9) {
            normale[0] = P[0] / l;
            normale[1] = P[1] / l;
            abstand = l - aussen;
            setze(aussen * P[0] / l, aussen * P[1] / l, zc);
            return !n || skalar3(normale, n) >= 0;
        }
        if (!ist_hoch && (mit_kontakt ? l < f.r_mitte + 1e-9 : l <= f.r_mitte + 1e-9))
            return tief(P[0], P[1], f.z_mitte);
        if ((zc >= f.z_mitte && l >= mittelachse_oben(zc) - 1e-9)
            || (zc < f.z_mitte && l >= mittelachse_unten(zc) - 1e-9)) {
            // Deepest at the height of the centre, facing the arc; on the
            // axis a whole circle is nearest and no normal is fixed.
            if (l >= 1e-9) {
                normale[0] = P[0] / l;
                normale[1] = P[1] / l;
            }
            abstand = ist_hoch && !mit_kontakt ? l - aussen : min0(l - aussen);
            setze(P[0], P[1], zc);
            return !n || skalar3(normale, n) >= 0;
        }
        const double lr = l - rc;
        // Otherwise the deepest point is where r = l meets a branch. The arc centre lies in the
        // half of the wider rim, so the branch of that half is used, with its equation solved for
        // z.
        const double z_stern =
            f.r_oben >= f.r_unten
                ? (lr * lr - (R - f.z_oben) * (R - f.z_oben) + zc * zc) / (2 * (R - f.z_oben + zc))
                : ((R + f.z_unten) * (R + f.z_unten) - zc * zc - lr * lr) / (2 * (R + f.z_unten - zc));
        return werte_bei(z_stern);
    }

    // t0 is the parameter of the line's point closest to the axis, so u near 0 means that the line
    // meets the axis.
    const double t0 = -skalar2(P, D) / (s * s);
    double Q[3];
    linkomb3(1, P, t0, D, Q);
    const double u = betrag2(Q);
    const auto schnitt = [&](bool unten, double alpha, double beta) {
        double hoehen[2];
        const int anzahl = unten ? mittelachse_unten_schnitt(alpha, beta, hoehen)
                                 : mittelachse_oben_schnitt(alpha, beta, hoehen);
        if (anzahl == 0)
            throw WerkzeugFehler();
        return unten ? hoehen[anzahl - 1] : hoehen[0];
    };

    if (u < 1e-9) {
        if (std::fabs(D[2]) < 1e-9)
            return werte(Q);
        if (std::fabs(f.z_mitte - Q[2]) < 1e-9) {
            if (!ist_hoch)
                return tief(0, 0, f.z_mitte);
            if (std::fabs(zc - f.z_mitte) < 1e-9) {
                // With the centre at mid height the axis point is deepest: rims 1, with rc = -2
                // and R = 5, give a depth of 3.
                abstand = -(rc + R);
                setze(0, 0, f.z_mitte);
                return true;
            }
            // sigma is the trace's slope dr/dz. The foot of the perpendicular from the arc centre
            // leaves the axis only when the slope is smaller in size than G; steeper traces keep
            // the axis point.
            double sigma = s / D[2];
            const double G = (zc - f.z_mitte) / -rc;
            if (std::fabs(sigma) >= std::fabs(G))
                return werte(Q);
            const bool oben = zc > f.z_mitte;
            sigma = oben ? std::fabs(sigma) : -std::fabs(sigma);
            const double kappa = (zc + sigma * rc - f.z_mitte) / (1 + sigma * sigma);
            const double Fz = f.z_mitte + kappa;
            const double Fr = kappa * sigma;
            double z_stern = Fz;
            if (oben ? (Fz >= f.z_oben || Fr < mittelachse_oben(Fz) - 1e-9)
                     : (Fz <= f.z_unten || Fr < mittelachse_unten(Fz) - 1e-9))
                z_stern = schnitt(!oben, sigma, 0);
            return werte_bei(z_stern);
        }
        double X1[3];
        linkomb3(1, P, (f.z_mitte - P[2]) / D[2], D, X1);
        const double w = betrag2(X1);
        const double H = w / (f.z_mitte - Q[2]);
        if (!ist_hoch && w < f.r_mitte + 1e-9)
            return tief(X1[0], X1[1], X1[2]);
        // Slope at which the perpendicular from the arc centre would meet the trace exactly at mid
        // height. Comparing H with G then tells whether the foot lies below or above it.
        const double G = (zc - f.z_mitte) / (w - rc);
        // The trace is r = H*(z - z_achse), through the axis point; a nearly
        // horizontal line meets the mid plane far out, so the rest is worked
        // from the axis point, where the numbers stay small.
        const double z_achse = Q[2];
        double z_stern = f.z_mitte;
        if (std::fabs(H - G) >= 1e-9) {
            const double wurzel = std::sqrt(1 + H * H);
            const double nu[2] = {-H / wurzel, 1 / wurzel};
            const double MA[2] = {zc - z_achse, rc};
            double e = std::fabs(skalar2(nu, MA));
            // nu is the trace's unit normal towards larger r, so e*nu leads from the centre to the
            // trace. A foot with negative radius is off this half of the meridian plane and is
            // replaced by the axis point.
            double F[2] = {zc + e * nu[0], rc + e * nu[1]};
            if (F[1] < 0) {
                F[0] = Q[2];
                F[1] = Q[1];
                e = std::hypot(F[0] - zc, F[1] - rc);
            }
            const bool unten = H > G;
            const double band = ist_hoch ? 1e-9 : -1e-9;
            const double sF = unten ? skalar2(f.trenn_unten, F) + f.trenn_unten_d
                                    : skalar2(f.trenn_oben, F) + f.trenn_oben_d;
            if (sF >= 0) {
                const double ast = unten ? mittelachse_unten(F[0]) : mittelachse_oben(F[0]);
                z_stern = e > R || F[1] > ast + band ? F[0] : ast_hoehe(unten, H, z_achse, w);
            } else {
                // Beyond the dividing line the rim takes over: if the trace passes outside it, the
                // height is that of the foot of the perpendicular from the rim; otherwise the
                // branch crossing is deepest.
                const double z_rand = unten ? f.z_unten : f.z_oben;
                const double r_rand = unten ? f.r_unten : f.r_oben;
                if (H * (z_rand - z_achse) > r_rand)
                    z_stern = z_achse + ((z_rand - z_achse) + H * r_rand) / (1 + H * H);
                else
                    z_stern = ast_hoehe(unten, H, z_achse, w);
            }
        }
        if (ist_hoch) {
            // The half of the line beyond the axis meets the profile
            // mirrored; in a high barrel it may lie deeper.
            const double l = std::sqrt(1 + H * H);
            double zt;
            double rt;
            const double tiefe =
                tiefster_strahlpunkt(z_achse, (H > 0 ? -1 : 1) / l, std::fabs(H) / l, zt, rt);
            if (tiefe > 0 && tiefe > tiefe_hoch(z_stern, std::fabs(H * (z_stern - z_achse))) + 1e-12)
                z_stern = zt;
        }
        return werte_bei(z_stern);
    }

    // Here the height no longer fixes the point well: a squared slope above 1e9 moves it more than
    // 30000 sideways for each unit of height.
    if (std::fabs(D[2]) < 1e-6 || std::pow(s / D[2], 2) > 1e9) {
        double C[3];
        if (ist_hoch && !mit_kontakt && t0 > -1e-9 && t0 <= 1 + 1e-9)
            std::copy(Q, Q + 3, C);
        else
            kantenpunkt_waagrecht(P, D, Q, t0, mit_kontakt, C);
        if (D[2] != 0) {
            const auto abstand_bei = [&](const double X[3]) {
                double g[3];
                double d;
                punkt(X, nullptr, nullptr, nullptr, nullptr, g, d, nullptr);
                return d;
            };
            kantenpunkt_geneigt(P, D, abstand_bei, C);
        }
        return werte(C);
    }

    // Squared slope, height and radius of the point closest to the axis describe the line's
    // distance from the axis as a function of z, so a skew line can be treated as a curve in the
    // meridian plane.
    const double para[3] = {(s / D[2]) * (s / D[2]), Q[2], u};
    const auto rL = [&](double z) { return profil_radius(para, z); };
    // The flat barrel's storing slot ends the searches about the arc centre's
    // height and in the arc sector above the mid plane at a residual of
    // 1e-9, the plain slot at 1e-10: their depths differ by that much.
    const double rest_mitte = mit_kontakt && !ist_hoch ? 1e-9 : 1e-10;
    if (!ist_hoch) {
        if (rL(f.z_mitte) < f.r_mitte + 1e-9) {
            double X[3];
            linkomb3(1, P, (f.z_mitte - P[2]) / D[2], D, X);
            return tief(X[0], X[1], X[2]);
        }
        // The line is within the centre's radius at the centre's height but outside the mid disc
        // at mid height, so the two ends of the search lie on different sides of the branch.
        if (rc >= rL(zc))
            return werte_bei(astsuche(para, zc >= f.z_mitte, zc, rest_mitte));
    }
    double Fz;
    profil_lotfusspunkt(Mp, para, Fz);
    const double F[2] = {Fz, rL(Fz)};
    double z_stern;
    if (skalar2(f.trenn_oben, F) + f.trenn_oben_d >= 0 && skalar2(f.trenn_unten, F) + f.trenn_unten_d >= 0) {
        if (std::hypot(F[0] - zc, F[1] - rc) > R)
            z_stern = Fz;
        else if (std::fabs(Fz - f.z_mitte) < 1e-9)
            z_stern = f.z_mitte;
        else if (Fz > f.z_mitte)
            z_stern = F[1] > mittelachse_oben(Fz) - 1e-9 ? Fz : astsuche(para, true, Fz, rest_mitte);
        else
            z_stern = F[1] > mittelachse_unten(Fz) - 1e-9 ? Fz : astsuche(para, false, Fz, 1e-10);
    } else if (Fz > f.z_mitte) {
        // Past the upper rim the rim point is nearest and its foot on the curve is taken. A line
        // still inside the rim passes through the disc, and the branch search then ends at the
        // disc plane at the latest.
        if (Fz > f.z_oben && rL(f.z_oben) > f.r_oben - 1e-9) {
            const double T[2] = {f.z_oben, f.r_oben};
            profil_lotfusspunkt(T, para, z_stern);
        } else {
            z_stern = astsuche(para, true, std::min(f.z_oben, Fz), 1e-10);
        }
    } else {
        if (f.z_unten > Fz && rL(f.z_unten) > f.r_unten - 1e-9) {
            const double B[2] = {f.z_unten, f.r_unten};
            profil_lotfusspunkt(B, para, z_stern);
        } else {
            z_stern = astsuche(para, false, std::max(f.z_unten, Fz), 1e-10);
        }
    }
    return werte_bei(z_stern);
}

bool AsyTonne::abstand_gerade(const double P[3], const double D[3], const double* n, const double* m,
                              double normale[3], double& abstand)
{
    return gerade(P, D, n, m, normale, abstand, nullptr);
}

bool AsyTonne::abstand_gerade_kontakt(const double P[3], const double D[3], const double* n, const double* m,
                                      double normale[3], double& abstand)
{
    return gerade(P, D, n, m, normale, abstand, kontakt);
}

namespace {

// The roots of C2*z^2 + C1*z + C0 = 0, each refined by a Newton step.
int quadratische_hoehen(double C2, double C1, double C0, double hoehen[2])
{
    const double p = C1 / C2;
    const double q = C0 / C2;
    const double diskriminante = p * p / 4 - q;
    if (diskriminante > 0) {
        const double w = std::sqrt(diskriminante);
        hoehen[0] = -p / 2 - w;
        hoehen[1] = -p / 2 + w;
        for (int i = 0; i < 2; ++i) {
            const double z = hoehen[i];
            const double ableitung = C1 + 2 * C2 * z;
            if (ableitung != 0)
                hoehen[i] = z - (C0 + z * (C1 + z * C2)) / ableitung;
        }
        if (hoehen[0] > hoehen[1])
            std::swap(hoehen[0], hoehen[1]);
        return 2;
    }
    if (diskriminante == 0) {
        hoehen[0] = -p / 2;
        return 1;
    }
    return 0;
}

} // namespace

// Heights where r = beta + alpha*(z - z_mitte) meets the lower branch, from the squared branch
// equation. A flat trace leaves a linear one: with rims 5, beta = 3 gives 4, the mid plane, and
// beta = 5 gives 0, the lower rim. Up to two heights are written in ascending order and their
// number is returned.
int AsyTonne::mittelachse_unten_schnitt(double alpha, double beta, double hoehen[2]) const
{
    const double zc = f.mittelpunkt_z;
    const double rc = f.mittelpunkt_r;
    const double g = f.bogenradius + f.z_unten;
    if (std::fabs(alpha) <= 1e-9) {
        hoehen[0] = -((beta - rc) * (beta - rc) - g * g + zc * zc) / (2 * (g - zc));
        return 1;
    }
    const double gamma = beta - alpha * f.z_mitte - rc;
    return quadratische_hoehen(alpha * alpha, 2 * gamma * alpha + 2 * (g - zc), gamma * gamma - g * g + zc * zc,
                               hoehen);
}

// The same with the upper branch; beta = 5 with rims 5 gives (9 - 9 + 16) / 2 = 8, the upper rim.
int AsyTonne::mittelachse_oben_schnitt(double alpha, double beta, double hoehen[2]) const
{
    const double zc = f.mittelpunkt_z;
    const double rc = f.mittelpunkt_r;
    const double h = f.bogenradius - f.z_oben;
    if (std::fabs(alpha) <= 1e-9) {
        hoehen[0] = ((beta - rc) * (beta - rc) - h * h + zc * zc) / (2 * (h + zc));
        return 1;
    }
    const double gamma = beta - alpha * f.z_mitte - rc;
    return quadratische_hoehen(alpha * alpha, 2 * gamma * alpha - 2 * (h + zc), gamma * gamma - h * h + zc * zc,
                               hoehen);
}

// Height where the trace meets one branch, solved for the offset from the axis point z_achse
// instead of the mid-plane radius w, which grows huge for a nearly horizontal line. When H is too
// small for a usable axis point, w is used after all. Of two roots the lower branch takes the
// higher, the upper branch the lower.
double AsyTonne::ast_hoehe(bool unten, double H, double z_achse, double w) const
{
    if (!(std::fabs(H) > 1e-9)) {
        double hoehen[2];
        const int anzahl = unten ? mittelachse_unten_schnitt(H, w, hoehen) : mittelachse_oben_schnitt(H, w, hoehen);
        if (anzahl == 0)
            throw WerkzeugFehler();
        return unten ? hoehen[anzahl - 1] : hoehen[0];
    }
    const double zc = f.mittelpunkt_z;
    const double rc = f.mittelpunkt_r;
    const double a = unten ? f.bogenradius + f.z_unten : f.bogenradius - f.z_oben;
    const double lin = unten ? 2 * (a - zc) : -2 * (a + zc);
    const double C2 = H * H;
    const double C1 = -2 * H * rc + lin;
    const double C0 = rc * rc - a * a + lin * z_achse + zc * zc;
    const double diskriminante = C1 * C1 - 4 * C2 * C0;
    if (!(diskriminante >= 0))
        throw WerkzeugFehler();
    // C1 and the root get the same sign, so nothing cancels in q; the other root follows from the
    // product of the roots, C0 / C2.
    const double q = -(C1 + std::copysign(std::sqrt(diskriminante), C1)) / 2;
    double y[2] = {q / C2, q != 0 ? C0 / q : q / C2};
    if (y[0] > y[1])
        std::swap(y[0], y[1]);
    return z_achse + (unten ? y[1] : y[0]);
}

// Signed depth of a meridian point in a high barrel, positive inside. For rims 1 the point z = 4,
// r = 0 gives the least of 4, 4 and 5 - 2, so 3.
double AsyTonne::tiefe_hoch(double z, double r) const
{
    return std::min({z - f.z_unten, f.z_oben - z,
                     f.bogenradius - std::hypot(z - f.mittelpunkt_z, r - f.mittelpunkt_r)});
}

double AsyTonne::tiefster_strahlpunkt(double z0, double dz, double dr, double& z, double& r) const
{
    // A high barrel is the intersection of the slab between its discs with
    // the solid the arc's disc sweeps about the axis, both convex: a point's
    // depth is the least of its depths in them, concave along a straight
    // line. Its maximum lies where the arc's depth peaks or where two of the
    // three depths are equal, so these few points are tried.
    const double wz = z0 - f.mittelpunkt_z;
    const double wr = -f.mittelpunkt_r;
    // (dz, dr) must have length 1: the squared distance to the arc centre is then t*t + 2*wu*t +
    // ww, and gleich_tief can use dr*dr for 1 - dz*dz.
    const double wu = wz * dz + wr * dr;
    const double ww = wz * wz + wr * wr;
    const auto tiefe = [&](double t) { return tiefe_hoch(z0 + t * dz, t * dr); };
    double bestes_t = 0;
    double beste = tiefe(0);
    const auto versuche = [&](double t) {
        if (!(t > 0))
            return;
        const double d = tiefe(t);
        if (d > beste) {
            beste = d;
            bestes_t = t;
        }
    };
    versuche(-wu); // the foot of the perpendicular from the arc centre
    if (dz != 0)
        versuche((f.z_mitte - z0) / dz); // the two discs equally deep
    // Arc and disc equally deep: |p - M| = a + b*t, squared.
    const auto gleich_tief = [&](double a, double b) {
        const double A = dr * dr;
        const double B = 2 * (wu - a * b);
        const double C = ww - a * a;
        const double diskriminante = B * B - 4 * A * C;
        if (diskriminante < 0)
            return;
        // Squaring can add false roots, which do no harm because versuche measures the true depth
        // at each.
        const double q = -(B + std::copysign(std::sqrt(diskriminante), B)) / 2;
        if (q != 0) {
            versuche(q / A);
            versuche(C / q);
        }
    };
    gleich_tief(f.bogenradius + f.z_unten - z0, -dz);
    gleich_tief(f.bogenradius - f.z_oben + z0, dz);
    z = z0 + bestes_t * dz;
    r = bestes_t * dr;
    return beste;
}

// Shared worker of the two plane queries: signed distance of the plane through Q with unit normal
// n, negative when it cuts the barrel. The plane becomes a straight trace r = beta + alpha*(z -
// z_mitte), and arc, rim and branch are tried much as for a line. richtung starts as n and is
// replaced where the nearest feature fixes an outward normal.
double AsyTonne::ebene(const double Q[3], const double n[3], double richtung[3], double* kontakt_aus) const
{
    const double R = f.bogenradius;
    const double zc = f.mittelpunkt_z;
    const double rc = f.mittelpunkt_r;
    richtung[0] = n[0];
    richtung[1] = n[1];
    richtung[2] = n[2];
    const double e = betrag2(n);
    if (e < 1e-9) {
        const auto achsenpunkt = [&](double z) {
            if (kontakt_aus) {
                kontakt_aus[0] = kontakt_aus[1] = 0;
                kontakt_aus[2] = z;
            }
        };
        const auto drehen = [&](bool umkehren) {
            if (umkehren)
                for (int i = 0; i < 3; ++i)
                    richtung[i] = -richtung[i];
        };
        const double z = Q[2];
        if (z > f.z_oben) {
            drehen(richtung[2] < 0);
            achsenpunkt(f.z_oben);
            return z - f.z_oben;
        }
        if (z < f.z_unten) {
            drehen(richtung[2] > 0);
            achsenpunkt(f.z_unten);
            return f.z_unten - z;
        }
        achsenpunkt(z);
        if (std::fabs(z - f.z_mitte) < 1e-9 && !ist_hoch)
            return -f.hoehe / 2;
        // In a high barrel the whole arc circle is nearest to the axis
        // between the branches' axis points, not a disc.
        if (ist_hoch && z >= f.z_achse_unten && z <= f.z_achse_oben)
            return min0(std::hypot(z - zc, rc) - R);
        return z < f.z_mitte ? f.z_unten - z : z - f.z_oben;
    }

    // Into the meridian plane that holds the normal.
    double K[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // With n[0] near 0 the normal already lies in the y-z plane and the unit matrix serves;
    // otherwise the rotation puts it there with a negative r part.
    if (std::fabs(n[0]) >= 1e-9) {
        K[0] = -n[1] / e;
        K[1] = n[0] / e;
        K[3] = -n[0] / e;
        K[4] = -n[1] / e;
    }
    double Ql[3];
    double nl[3];
    matvec3(K, Q, Ql);
    matvec3(K, n, nl);
    const double c = skalar3(nl, Ql);
    // Radius at which the trace crosses mid height. A negative one lies in the other half of the
    // meridian plane; turning the first two rows of K, half a turn about the axis, makes it
    // positive. n = (1, 0, 0) through x = 6 gives -6, then 6.
    double beta = (c - nl[2] * f.z_mitte) / nl[1];
    if (beta < 0) {
        beta = -beta;
        nl[0] = -nl[0];
        nl[1] = -nl[1];
        for (int i = 0; i < 6; ++i)
            K[i] = -K[i];
    }
    const double alpha = -nl[2] / nl[1];
    const auto richtung_meridian = [&](double vz, double vr) { meridian_zurueck(K, vr, vz, richtung); };
    const auto kontakt_meridian = [&](double kz, double kr) {
        if (kontakt_aus)
            meridian_zurueck(K, kr, kz, kontakt_aus);
    };

    if (!ist_hoch && beta < f.r_mitte + 1e-9) {
        kontakt_meridian(f.z_mitte, beta);
        return -f.hoehe / 2;
    }
    // Slope whose foot from the arc centre is the mid-plane point. For the plane x = 6 and rims 5,
    // alpha and lambda are 0, o = 4 and the result is 4 - 5 = -1: the plane lies 1 inside the
    // widest radius 7.
    const double lambda = (zc - f.z_mitte) / (beta - rc);
    if (std::fabs(alpha - lambda) < 1e-9) {
        const double wz = f.z_mitte - zc;
        const double wr = beta - rc;
        const double o = std::hypot(wz, wr);
        richtung_meridian(wz / o, wr / o);
        if (o > R)
            kontakt_meridian(zc + R * wz / o, rc + R * wr / o);
        else
            kontakt_meridian(f.z_mitte, beta);
        return o - R;
    }

    const auto spur = [&]() -> double {
        const double wurzel = std::sqrt(1 + alpha * alpha);
        const double nu[2] = {-alpha / wurzel, 1 / wurzel};
        const double W[2] = {f.z_mitte, beta};
        const double k = -skalar2(nu, W);
        const double MW[2] = {zc - W[0], rc - W[1]};
        double v = std::fabs(skalar2(nu, MW));
        double F[2] = {zc + v * nu[0], rc + v * nu[1]};
        // A foot beyond the axis gives way to the trace's axis point, as in gerade. alpha is not 0
        // then, because a flat trace has its foot at r = beta, which is not negative.
        if (F[1] < 0) {
            F[0] = f.z_mitte - beta / alpha;
            F[1] = 0;
            v = std::hypot(F[0] - zc, F[1] - rc);
        }

        // The lower features decide when the foot lies below the mid-plane
        // foot, the upper ones otherwise.
        const bool unten = alpha > lambda;
        const double s =
            unten ? skalar2(f.trenn_unten, F) + f.trenn_unten_d : skalar2(f.trenn_oben, F) + f.trenn_oben_d;
        const auto ast = [&] {
            const double z_achse = std::fabs(alpha) > 1e-9 ? f.z_mitte - beta / alpha : f.z_mitte;
            const double zs = ast_hoehe(unten, alpha, z_achse, beta);
            kontakt_meridian(zs, unten ? mittelachse_unten(zs) : mittelachse_oben(zs));
            return unten ? f.z_unten - zs : zs - f.z_oben;
        };
        if (s >= 0) {
            if (v > R) {
                richtung_meridian(nu[0], nu[1]);
                kontakt_meridian(zc + R * (F[0] - zc) / v, rc + R * (F[1] - rc) / v);
                return v - R;
            }
            if (F[1] >= (unten ? mittelachse_unten(F[0]) : mittelachse_oben(F[0]))) {
                kontakt_meridian(F[0], F[1]);
                return v - R;
            }
            return ast();
        }
        const double z_rand = unten ? f.z_unten : f.z_oben;
        const double r_rand = unten ? f.r_unten : f.r_oben;
        // The trace passes outside the rim, so the rim point is nearest, at its distance from the
        // trace.
        if (beta + alpha * (z_rand - f.z_mitte) > r_rand) {
            const double B[2] = {z_rand, r_rand};
            richtung_meridian(nu[0], nu[1]);
            kontakt_meridian(z_rand, r_rand);
            return std::fabs(skalar2(nu, B) + k);
        }
        return ast();
    };
    const double abstand = spur();
    if (!ist_hoch || !(std::fabs(alpha) > 0))
        return abstand;
    // The trace crosses the axis, and its half beyond the axis meets the
    // profile mirrored: in a high barrel, whose arc reaches across the axis,
    // that half may lie deeper.
    const double l = std::sqrt(1 + alpha * alpha);
    double zt;
    double rt;
    const double tiefe = tiefster_strahlpunkt(f.z_mitte - beta / alpha, (alpha > 0 ? -1 : 1) / l,
                                              std::fabs(alpha) / l, zt, rt);
    if (!(tiefe > 0 && -tiefe < abstand))
        return abstand;
    // spur may have set richtung for the near half, so it is put back to n; -rt places the contact
    // on the opposite side of the axis.
    richtung[0] = n[0];
    richtung[1] = n[1];
    richtung[2] = n[2];
    kontakt_meridian(zt, -rt);
    return -tiefe;
}

double AsyTonne::abstand_ebene(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, nullptr);
}

double AsyTonne::abstand_ebene_kontakt(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, kontakt);
}

// Finds the two extreme points X1 and X2 of the barrel's section with the plane n.x + h = 0, seen
// across the edge, and leaves the touch parameters to kantenberuehrungen. q is a direction in that
// plane at right angles to the edge, and S is a point of the section. tau1 and tau2 are half
// widths for where the section ends in a straight chord along the edge.
void AsyTonne::schnitt_kante(const Kante& kante, const double d[3], const double n[3], double h, const double q[3],
                             double e, double& lambda_ein, int fest_ein, double& kante_ein, double& lambda_aus,
                             int fest_aus, double& kante_aus, int, const double*, int, const double*,
                             const double S[3]) const
{
    const double R = f.bogenradius;
    const double mz = f.mittelpunkt_z;
    const double mr = f.mittelpunkt_r;
    const double Q = betrag2(n);
    double X1[3];
    double X2[3];
    double tau1 = 0;
    double tau2 = 0;
    // A plane the section test admits may miss the surface by its band;
    // such a near miss counts as touching.
    const double band = 2e-9 * umkreisradius;
    const double* D = kante.D;

    if (Q < 1e-9) {
        const double dz = S[2] - mz;
        const double rho = mr + std::sqrt(std::max(0.0, R * R - dz * dz));
        const double k = rho / betrag2(q);
        X1[0] = k * q[0];
        X1[1] = k * q[1];
        X2[0] = -k * q[0];
        X2[1] = -k * q[1];
        X1[2] = X2[2] = S[2];
    } else if (std::fabs(D[2]) < 1e-9) {
        // The lowest and highest points of the section lie in the meridian
        // plane of the normal's horizontal part; there the plane's trace
        // runs from F at the bottom plane to G at the top plane.
        const double hut[2] = {n[0] / Q, n[1] / Q};
        // Positions of the trace at the two disc planes, signed along hut. Within the rim the
        // disc's chord bounds the section there; outside it the arc does.
        const double F = (-h - n[2] * f.z_unten) / Q;
        const double G = (-h - n[2] * f.z_oben) / Q;
        const auto scheibe = [&](double rho, double z, double r_rand, double* X, double& tau) {
            X[0] = rho * hut[0];
            X[1] = rho * hut[1];
            X[2] = z;
            // Half the disc's chord, whole also where both discs are cut: the
            // chord lies along the edge's line, and the edge touches wherever
            // the two overlap. A length, scaled to the edge by the check.
            tau = std::sqrt(std::max(0.0, r_rand * r_rand - rho * rho));
        };
        // The trace's crossings with the arc circle of one half of the
        // meridian plane; a near miss within the band touches.
        const auto kreis = [&](bool positiv) {
            return spurschnitt(Q, n[2], h, hut, positiv ? mr : -mr, mz, R, mz, band);
        };
        const auto nimm = [](const double* von, double* X) { std::copy(von, von + 3, X); };
        const bool unten_innen = std::fabs(F) <= f.r_unten;
        const bool oben_innen = std::fabs(G) <= f.r_oben;
        if (unten_innen && oben_innen) {
            scheibe(F, f.z_unten, f.r_unten, X1, tau1);
            scheibe(G, f.z_oben, f.r_oben, X2, tau2);
        } else if (unten_innen) {
            scheibe(F, f.z_unten, f.r_unten, X1, tau1);
            // The trace starts in the bottom disc and must pass out through the arc, on the
            // positive half if G lies beyond the upper rim there; the second hit is the upper end.
            const Spurschnitt k = kreis(G > f.r_oben);
            if (k.anzahl != 2)
                throw WerkzeugFehler();
            nimm(k.X[1], X2);
        } else if (oben_innen) {
            scheibe(G, f.z_oben, f.r_oben, X2, tau2);
            const Spurschnitt k = kreis(F > f.r_unten);
            if (k.anzahl != 2)
                throw WerkzeugFehler();
            nimm(k.X[0], X1);
        } else if ((F > f.r_unten && G > f.r_oben) || (F < -f.r_unten && G < -f.r_oben)) {
            const Spurschnitt k = kreis(F > 0);
            if (k.anzahl == 0)
                throw WerkzeugFehler();
            nimm(k.X[0], X1);
            nimm(k.X[1], X2);
        } else {
            // From one half to the other outside both rims.
            const Spurschnitt plus = kreis(true), minus = kreis(false);
            if (plus.anzahl != 2 || minus.anzahl != 2)
                throw WerkzeugFehler();
            // With the centre beyond the axis the section is where the two
            // arc discs overlap.
            const bool vereinigung = mr >= 0;
            // The comparison is turned by vereinigung. With hits 1 to 5 on one half and 2 to 7 on
            // the other, the union runs from 1 to 7 and the overlap from 2 to 5.
            const bool erster_plus = (plus.lage[0] < minus.lage[0]) == vereinigung;
            const bool letzter_plus = (plus.lage[1] > minus.lage[1]) == vereinigung;
            nimm(erster_plus ? plus.X[0] : minus.X[0], X1);
            nimm(letzter_plus ? plus.X[1] : minus.X[1], X2);
        }
    } else {
        // The section's extreme points across the edge: where the torus
        // point whose normal lies in the span of n and q is in the plane.
        const double V = skalar2(n, q);
        const double W = skalar2(q, q);
        const double Q2 = Q * Q;
        // f is the plane's distance from the torus point times R*nxy, nxy
        // the normal's horizontal length, which at 0 and pi is Q, tiny for a
        // nearly horizontal plane: the zero band is taken on that distance,
        // scaled by nxy, or such a plane would pass for touching the torus
        // where it cuts it.
        double nxy = 1;
        // phi turns the normal cos(phi)*n + sin(phi)*q, for n and q of length 1 and at right
        // angles. fkt also sets nxy, so ist_null must be asked right after the fkt call whose
        // value it judges.
        const auto fkt = [&](double phi) {
            const double c = misc::Cos(phi);
            const double sn = misc::Sin(phi);
            nxy = std::sqrt(std::max(0.0, Q2 * c * c + 2 * V * c * sn + W * sn * sn));
            return mr * R * (Q2 * c + V * sn) + R * (h + R * c + mz * n[2]) * nxy;
        };
        const auto ist_null = [&](double wert) { return std::fabs(wert) < 1e-15 * nxy; };
        const double pi = 4 * std::atan(1.0);
        const double f0 = fkt(0);
        const bool null0 = ist_null(f0);
        const double fpi = fkt(pi);
        const bool nullpi = ist_null(fpi);
        double phi1 = 0;
        double phi2 = 0;
        // Secant steps with the Pegasus weight: when the sign stays the same, the old end's value
        // is scaled by g1 / (g1 + g2), so that end cannot stick. Equal values halve it.
        const auto pegasus_in = [&](double x0, double g0, double x1, double g1) {
            for (int schritt = 0; std::fabs(x0 - x1) > 1e-10; ++schritt) {
                if (schritt == 200) {
                    std::cerr << "AsyTonne: the edge section's angle search does not converge\n";
                    throw WerkzeugFehler();
                }
                const double x2 = x1 - g1 * (x1 - x0) / (g1 - g0);
                const double g2 = fkt(x2);
                if (ist_null(g2)) {
                    x0 = x1 = x2;
                    break;
                }
                if (g1 * g2 < 0) {
                    x0 = x1;
                    g0 = g1;
                } else {
                    g0 = g0 * g1 / (g1 + g2);
                }
                x1 = x2;
                g1 = g2;
            }
            return (x0 + x1) / 2;
        };
        // The radius of the torus point with normal N(phi) about the axis: a
        // centre beyond the axis makes the torus cross itself, and where this
        // is negative the point lies on the far side, not on the barrel.
        const auto achsabstand = [&](double phi) {
            const double c = misc::Cos(phi);
            const double sn = misc::Sin(phi);
            return mr + R * std::hypot(c * n[0] + sn * q[0], c * n[1] + sn * q[1]);
        };
        // One root is sought per half turn: angles between 0 and pi lean towards q and give X1,
        // those between 0 and -pi give X2. fpi serves both ends, since pi and -pi are the same
        // direction.
        const auto pegasus = [&](double x1) {
            const double phi = pegasus_in(0, f0, x1, fpi);
            if (mr >= 0 || achsabstand(phi) >= 0)
                return phi;
            // The self-crossing torus has further roots in this half; only
            // one of them lies on the barrel's side of the axis.
            constexpr int stuecke = 256;
            // The pieces are searched in turn, from 0 outwards, for a sign change whose torus
            // point lies on the barrel's side; if none is found, the first root stands.
            double xa = 0;
            double ga = f0;
            for (int i = 1; i <= stuecke; ++i) {
                const double xb = x1 * i / stuecke;
                const double gb = i == stuecke ? fpi : fkt(xb);
                if (ga * gb <= 0) {
                    const double kandidat = gb == 0 ? xb : ga == 0 ? xa : pegasus_in(xa, ga, xb, gb);
                    if (achsabstand(kandidat) >= 0)
                        return kandidat;
                }
                xa = xb;
                ga = gb;
            }
            return phi;
        };
        if (null0) {
            phi1 = phi2 = 0;
        } else if (nullpi) {
            phi1 = phi2 = pi;
        } else if (f0 * fpi > 0) {
            // Without a sign change the plane only grazes the torus.
            phi1 = phi2 = std::fabs(f0) <= std::fabs(fpi) ? 0 : pi;
        } else {
            phi1 = pegasus(pi);
            phi2 = pegasus(-pi);
        }
        // R times the normal, pushed outwards by mr, gives the torus point. A vertical normal has
        // no outward direction, hence the check before the division.
        const auto torus_punkt = [&](double phi, double* X) {
            const double c = misc::Cos(phi);
            const double sn = misc::Sin(phi);
            const double Y[3] = {R * (c * n[0] + sn * q[0]), R * (c * n[1] + sn * q[1]), R * (c * n[2] + sn * q[2])};
            const double rho = betrag2(Y);
            if (rho < 1e-15)
                throw WerkzeugFehler();
            const double k = 1 + mr / rho;
            X[0] = Y[0] * k;
            X[1] = Y[1] * k;
            X[2] = Y[2] + mz;
        };
        torus_punkt(phi1, X1);
        torus_punkt(phi2, X2);
        // Beyond a disc the extreme point is an end of the disc's chord.
        const auto sehne = [&](double z, double r_rand, bool oben) {
            const auto jenseits = [&](const double* X) { return oben ? X[2] > z : X[2] < z; };
            if (!jenseits(X1) && !jenseits(X2))
                return;
            // The chord in the disc plane lies a from the axis and reaches c to each side: the
            // plane x = 3 with rims 5 gives a = 3, c = 4 and, at the top, the ends (3, 4, 8) and
            // (3, -4, 8). After the swap Ep is the end farther along q, which belongs to X1.
            const double sigma = n[1] * q[0] - n[0] * q[1] < 0 ? -1.0 : 1.0;
            const double a = (-h - n[2] * z) / Q;
            if (std::fabs(a) > r_rand + 1e-9)
                throw WerkzeugFehler();
            const double c = std::sqrt(std::max(0.0, r_rand * r_rand - a * a));
            double Ep[3] = {(a * n[0] + sigma * c * n[1]) / Q, (a * n[1] - sigma * c * n[0]) / Q, z};
            double Em[3] = {(a * n[0] - sigma * c * n[1]) / Q, (a * n[1] + sigma * c * n[0]) / Q, z};
            if (skalar3(q, Ep) < skalar3(q, Em))
                std::swap(Ep, Em);
            if (jenseits(X1))
                std::copy(Ep, Ep + 3, X1);
            if (jenseits(X2))
                std::copy(Em, Em + 3, X2);
        };
        // A point moved to the top disc is no longer beyond either disc, so the second call leaves
        // it alone.
        sehne(f.z_oben, f.r_oben, true);
        sehne(f.z_unten, f.r_unten, false);
    }
    kantenberuehrungen(kante, d, q, e, X1, tau1, X2, tau2, lambda_ein, fest_ein, kante_ein, lambda_aus, fest_aus,
                       kante_aus);
}

} // namespace prof
