/*
 * Moves a tool along a straight line with a fixed orientation, and finds when it meets a simplex
 * and when a point lies inside a height band of it. The constructor derives the rotation, the
 * rotated start and the rotated motion vector once, and the const queries only read them. As the
 * rotation does not depend on t, the tool-frame coordinates of a world point are linear in t, so
 * contact becomes a ray query and height a single straight piece.
 */
#include "cam/prof/Translation.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Simplex.h"
#include "cam/prof/VectorOps.h"

#include <algorithm>

namespace prof {

Translation::Translation(const double start[3], const double achse_[3], const double ende[3])
{
    double v[3];
    linkomb3(1, ende, -1, start, v);
    if (betrag3(v) < 1e-7)
        throw TranslationsFehler();
    for (int i = 0; i < 3; ++i) {
        P0[i] = start[i];
        P1[i] = ende[i];
        achse[i] = achse_[i];
        P0_welt[i] = start[i];
    }
    // R must be filled first, since its transpose (the inverse of a rotation), minus_R_P0 and Rd
    // are all computed from it.
    Lage::achsen_rotation(achse, R);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            R_transponiert[3 * i + j] = R[3 * j + i];
    matvec3(R, P0, minus_R_P0);
    for (double& x : minus_R_P0)
        x = -x;
    linkomb3(1, P1, -1, P0, d);
    matvec3(R, d, Rd);
}

// A world point x gets the tool coordinates R*x - R*P0 - t*Rd; the way back adds P0 + t*d, so t =
// 0.5 puts the tool origin halfway between the ends.
void Translation::lage(double t, Lage& lage) const
{
    std::copy(R, R + 9, lage.welt_nach_werkzeug_rotation);
    linkomb3(1, minus_R_P0, -t, Rd, lage.welt_nach_werkzeug_translation);
    std::copy(R_transponiert, R_transponiert + 9, lage.werkzeug_nach_welt_rotation);
    const double tRd[3] = {t * Rd[0], t * Rd[1], t * Rd[2]};
    double weg[3];
    matvec3(R_transponiert, tRd, weg);
    linkomb3(1, P0_welt, 1, weg, lage.werkzeug_nach_welt_translation);
    lage.gueltig = true;
}

int Translation::erster_kontakt(Werkzeug& werkzeug, Simplex& simplex, double intervall[2], double t0,
                                double t1) const
{
    Lage pose;
    lage(t0, pose);
    double richtung[3];
    const double abstand = simplex.abstand(pose, werkzeug, richtung);
    // Cheap rejection before the sweep: with distance 2, speed 10 and t0 = 0.5 contact cannot come
    // before t = 0.7, so a t1 of 0.6 returns 0.
    if (abstand > 1e-8) {
        // The approach speed per unit of t.
        const double e = skalar3(richtung, d);
        if (e <= 0 || t0 + abstand / e > t1)
            return 0;
    }
    // In the tool frame at t = 0 the simplex reaches its place of parameter
    // t by moving through -t Rd: the sweep's parameter is the motion's.
    lage(0, pose);
    intervall[0] = t0;
    intervall[1] = t1;
    const int r = simplex.schnitt_strahl(pose, werkzeug, Rd, intervall);
    if (r == 2) {
        // The sweep's interval may reach beyond the range asked for, so it is dropped when
        // disjoint from [t0, t1] and clipped to it otherwise. Results other than 2 are passed on
        // unclipped.
        if (t0 > intervall[1] || intervall[0] > t1)
            return 0;
        intervall[0] = std::max(intervall[0], t0);
        intervall[1] = std::min(intervall[1], t1);
    }
    return r;
}

int Translation::erster_kontakt_scheibe(Werkzeug& werkzeug, Simplex& simplex, double intervall[2], double t0,
                                        double t1) const
{
    return erster_kontakt(werkzeug, simplex, intervall, t0, t1);
}

int Translation::hoehe(const double punkt[3], double t0, double t1, double tfeld[], double zfeld[]) const
{
    double y[3];
    matvec3(R, punkt, y);
    // The tool-frame height at t = 0; the motion then lowers it by t * Rd[2].
    const double h = y[2] + minus_R_P0[2];
    tfeld[0] = t0;
    tfeld[1] = t1;
    zfeld[0] = h - t0 * Rd[2];
    zfeld[1] = h - t1 * Rd[2];
    return 1;
}

int Translation::hoehen_intervalle(const double punkt[3], double a, double b, double zlo, double zhi,
                                   double t_anf[], double z_anf[], double t_end[], double z_end[]) const
{
    double ts[2], hs[2];
    hoehe(punkt, a, b, ts, hs);
    const double z0 = hs[0], z1 = hs[1];
    const double h = z0 + a * Rd[2];
    // Inverts the height line. It is called only where z0 and z1 lie on different sides of a
    // limit, which rules out Rd[2] == 0.
    auto tau = [&](double c) { return (h - c) / Rd[2]; };
    auto schreibe = [&](double ta, double za, double te, double ze) {
        t_anf[0] = ta;
        z_anf[0] = za;
        t_end[0] = te;
        z_end[0] = ze;
        return 1;
    };
    // Cases go by the height at a, then at b. With the band 0 to 10, a = 0, b = 1 and heights -5
    // and 15, Rd[2] is -20 and the interval runs from t = 0.25 to 0.75. Heights equal to a limit
    // count as inside.
    if (z0 < zlo) {
        if (z1 < zlo)
            return 0;
        return z1 <= zhi ? schreibe(tau(zlo), zlo, b, z1) : schreibe(tau(zlo), zlo, tau(zhi), zhi);
    }
    if (z0 <= zhi) {
        if (z1 > zhi)
            return schreibe(a, z0, tau(zhi), zhi);
        if (z1 < zlo)
            return schreibe(a, z0, tau(zlo), zlo);
        return schreibe(a, z0, b, z1);
    }
    if (z1 > zhi)
        return 0;
    return z1 >= zlo ? schreibe(tau(zhi), zhi, b, z1) : schreibe(tau(zhi), zhi, tau(zlo), zlo);
}

} // namespace prof
