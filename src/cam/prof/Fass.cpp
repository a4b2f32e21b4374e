#include "cam/prof/Fass.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/Meridian.h"
#include "cam/prof/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace prof {

namespace {

double min0(double x)
{
    return std::min(x, 0.0);
}

// The queries a barrel cannot answer yet refuse loudly instead of
// returning a made-up distance.
[[noreturn]] void nicht_verfuegbar(const char* was)
{
    std::cerr << "AsyTonne: " << was << " is not available for barrel segments\n";
    throw WerkzeugFehler();
}

} // namespace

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
    if (zc < z_unten - 1e-9 || zc > f.z_oben + 1e-9)
        throw WerkzeugFehler();
    if (rc > r_unten + 1e-9 || rc > r_oben + 1e-9)
        throw WerkzeugFehler();
    const double mitte = mittelachse_unten(f.z_mitte);
    if (hoch ? mitte >= 0 : mitte < 0)
        throw WerkzeugFehler();
    f.r_mitte = hoch ? 0.0 : mitte;
    f.winkel_unten = std::atan2(r_unten - rc, zc - z_unten);
    f.winkel_oben = std::atan2(r_oben - rc, zc - f.z_oben);
    const double a = std::atan2(rc, -zc);
    if (f.winkel_unten <= a && a <= f.winkel_oben)
        umkreisradius = std::hypot(zc, rc) + R;
    else
        umkreisradius = std::max(std::hypot(r_oben, f.z_oben), std::hypot(r_unten, z_unten));
    const double C[2] = {zc, rc};
    f.trenn_oben[0] = rc - r_oben;
    f.trenn_oben[1] = f.z_oben - zc;
    normiere2(f.trenn_oben);
    f.trenn_oben_d = -skalar2(f.trenn_oben, C);
    f.trenn_unten[0] = r_unten - rc;
    f.trenn_unten[1] = zc - z_unten;
    normiere2(f.trenn_unten);
    f.trenn_unten_d = -skalar2(f.trenn_unten, C);
    if (hoch) {
        f.z_achse_unten = ((R + z_unten) * (R + z_unten) - zc * zc - rc * rc) / (2 * (R + z_unten - zc));
        f.z_achse_oben = (rc * rc + zc * zc - (R - f.z_oben) * (R - f.z_oben)) / (2 * (R - f.z_oben + zc));
    }
}

double AsyTonne::mittelachse_unten(double z) const
{
    const double R = f.bogenradius;
    const double zc = f.mittelpunkt_z;
    const double a = R + f.z_unten;
    return f.mittelpunkt_r + std::sqrt(std::max(0.0, a * a - 2 * (a - zc) * z - zc * zc));
}

double AsyTonne::mittelachse_oben(double z) const
{
    const double R = f.bogenradius;
    const double zc = f.mittelpunkt_z;
    const double a = R - f.z_oben;
    return f.mittelpunkt_r + std::sqrt(std::max(0.0, a * a + 2 * (a + zc) * z - zc * zc));
}

bool AsyTonne::punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
                     double& abstand, double* kontakt_aus) const
{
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
            if (!ist_hoch && r < f.r_mitte + 1e-9) {
                abstand = -f.hoehe / 2;
                return true;
            }
            return bogen();
        }
        const bool oben = z > f.z_mitte;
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

    if (!ist_hoch && std::fabs(z - f.z_mitte) < 1e-9) {
        kontakt_selbst();
        abstand = -f.hoehe / 2;
        return true;
    }
    // Beyond a disc: over it, or beyond its rim.
    const bool oben = z > f.z_mitte;
    const double z_scheibe = oben ? f.z_oben : f.z_unten;
    const double r_rand = oben ? f.r_oben : f.r_unten;
    const double aussen = oben ? 1 : -1;
    const double tiefe = aussen * (z - z_scheibe);
    if (tiefe < 1e-9) {
        kontakt_selbst();
        return melden(0, aussen, min0(tiefe));
    }
    if (r < r_rand + 1e-9) {
        kontakt_meridian(r, z_scheibe);
        return melden(0, aussen, tiefe);
    }
    const double vr = r - r_rand;
    const double vz = z - z_scheibe;
    const double d = std::hypot(vr, vz);
    kontakt_meridian(r_rand, z_scheibe);
    return melden(vr / d, vz / d, d);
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

double AsyTonne::radius(double z) const
{
    if (z < f.z_unten || z > f.z_oben)
        return 0;
    const double dz = z - f.mittelpunkt_z;
    return f.mittelpunkt_r + std::sqrt(std::max(0.0, f.bogenradius * f.bogenradius - dz * dz));
}

void AsyTonne::extrempunkte(const double d[3], double, Extrempunkt& erster, Extrempunkt& zweiter) const
{
    const double a = betrag2(d);
    if (a < 1e-9) {
        const double z[2] = {f.z_unten, f.z_oben};
        const double r[2] = {f.r_unten, f.r_oben};
        Extrempunkt* e[2] = {&erster, &zweiter};
        for (int i = 0; i < 2; ++i) {
            *e[i] = Extrempunkt{};
            e[i]->art = 2;
            e[i]->punkt[2] = z[i];
            e[i]->kreisradius = r[i];
        }
        return;
    }
    const double R = f.bogenradius;
    const double k = f.mittelpunkt_r / a + R;
    // The support point of the arc's circle in the half-plane of s*d, or
    // the rim it passes beyond.
    const auto stuetze = [&](double s, Extrempunkt& e) {
        e = Extrempunkt{};
        e.art = 0;
        const double z = f.mittelpunkt_z + s * R * d[2];
        double faktor = k;
        double hoehe = z;
        if (z < f.z_unten) {
            faktor = f.r_unten / a;
            hoehe = f.z_unten;
        } else if (z > f.z_oben) {
            faktor = f.r_oben / a;
            hoehe = f.z_oben;
        }
        e.punkt[0] = s * faktor * d[0];
        e.punkt[1] = s * faktor * d[1];
        e.punkt[2] = hoehe;
    };
    stuetze(1, erster);
    stuetze(-1, zweiter);
}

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

bool AsyTonne::abstand_gerade(const double*, const double*, const double*, const double*, double normale[3],
                              double&)
{
    normale[0] = normale[1] = normale[2] = 0;
    nicht_verfuegbar("the line distance");
}

bool AsyTonne::abstand_gerade_kontakt(const double*, const double*, const double*, const double*,
                                      double normale[3], double&)
{
    normale[0] = normale[1] = normale[2] = 0;
    nicht_verfuegbar("the line distance");
}

double AsyTonne::abstand_ebene(const double*, const double*, double*)
{
    nicht_verfuegbar("the plane distance");
}

double AsyTonne::abstand_ebene_kontakt(const double*, const double*, double*)
{
    nicht_verfuegbar("the plane distance");
}

int AsyTonne::schnitt_gerade(const Punkt&, const double*, double*) const
{
    nicht_verfuegbar("the ray section");
}

bool AsyTonne::schnitt_ebene(const double*, double, double*) const
{
    nicht_verfuegbar("the plane section");
}

void AsyTonne::schnitt_kante(const Kante&, const double*, const double*, double, const double*, double, double&,
                             int, double&, double&, int, double&, int, const double*, int, const double*,
                             const double*) const
{
    nicht_verfuegbar("the edge section");
}

} // namespace prof
