#include "cam/prof/LinseFlach.h"

#include "cam/prof/Diagnose.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Linse.h"
#include "cam/prof/Lotfuss.h"
#include "cam/prof/Meridian.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace prof {

namespace {

inline double laenge(double a, double b)
{
    return std::sqrt(a * a + b * b);
}

// Bounds the angle search of the edge section; its tolerance is reached in
// a few dozen steps.
constexpr int maxWinkelSchritte = 200;

// Whether the curve r^2 = a (z - z0)^2 + l2, outside the line r = q z + q0
// at the height zm, crosses it before the height zs on the way from zm to
// zs. A quadratic in z that is positive at zm has a root there when it is
// negative at zs, or when its vertex lies between them below zero: sign
// tests in place of the roots, whose square root would hold up the choice
// that waits on them.
[[gnu::always_inline]] inline bool kreuzt_vor(double a, double z0, double l2, double q, double q0, double zm, double zs)
{
    const double dz = zs - z0, rs = q * zs + q0;
    if (a * dz * dz + l2 < rs * rs)
        return true;
    // The quadratic A z^2 + B z + C, with its vertex at -B/(2A).
    const double A = a - q * q;
    if (!(A > 0))
        return false;
    const double B = -2 * a * z0 - 2 * q * q0;
    const double C = a * z0 * z0 + l2 - q0 * q0;
    return (B + 2 * A * zm) * (B + 2 * A * zs) < 0 && B * B > 4 * A * C;
}

// The region of a meridian point and what it decides. Free functions, not
// members: the shared library would call a member where these inline into
// the queries, and their values then stay in registers (passed through
// memory, the normal's two parts, stored one by one, came back in one wider
// load that waited for the stores).
struct Meridianwert
{
    enum Art { scheibe, rand, mitte, zentrum, bogen } art;
    double abstand;
    double nr, nz; // outward normal; zero where it is not unique
    bool selbst; // the contact point is the point itself
    double kr, kz; // otherwise the nearest surface point
};

[[gnu::always_inline]] inline void meridian(const LinseFlachFelder& f, double rho, double z, Meridianwert& w)
{
    const double b = f.durchmesser / 2, c = f.scheibenradius, R = f.bogenradius, zm = f.z_mitte;
    w.nr = w.nz = 0;
    w.selbst = true;
    const bool auf_mitte = std::fabs(z - zm) < 1e-9;
    if (rho <= c + 1e-9) {
        if (auf_mitte) {
            w.art = Meridianwert::zentrum;
            w.abstand = -f.hoehe / 2;
            return;
        }
        w.art = Meridianwert::scheibe;
        const bool oben = z > zm;
        w.abstand = oben ? z - f.z_oben : f.z_unten - z;
        w.nz = oben ? 1 : -1;
        if (w.abstand >= 0) {
            w.selbst = false;
            w.kr = rho;
            w.kz = oben ? f.z_oben : f.z_unten;
        }
        return;
    }
    const double g_oben = f.trenn_oben[0] * z + f.trenn_oben[1] * rho + f.trenn_oben[2];
    const double g_unten = f.trenn_unten[0] * z + f.trenn_unten[1] * rho + f.trenn_unten[2];
    const double er = rho - b, ez = z - zm;
    bool rand = g_oben > 1e-9 && g_unten > 1e-9;
    double mittelwert = 0;
    if (!rand && auf_mitte) {
        // Where the rim's wedge is empty or thinner than the band (the
        // arcs joining into a half circle), a point outside on the mid
        // plane still has the rim as its nearest feature.
        mittelwert = laenge(rho - c, z - f.mittelpunkt_oben) - R;
        rand = mittelwert > 0 && rho > b && laenge(er, ez) > 1e-9;
    }
    if (rand) {
        // One division for both parts, 1/e as e/e^2 beside the square
        // root: the divider is the shared unit the line queries wait on.
        const double e2 = er * er + ez * ez, kehr_e2 = 1 / e2;
        const double e = std::sqrt(e2), kehr = e * kehr_e2;
        w.art = Meridianwert::rand;
        w.abstand = e;
        w.nr = er * kehr;
        w.nz = ez * kehr;
        w.selbst = false;
        w.kr = b;
        w.kz = zm;
        return;
    }
    if (auf_mitte) {
        w.art = Meridianwert::mitte;
        w.abstand = std::min(mittelwert, 0.0);
        return;
    }
    w.art = Meridianwert::bogen;
    const double zc = z > zm ? f.mittelpunkt_oben : f.mittelpunkt_unten;
    // 1/L as L/L^2, the division beside the square root.
    const double L2 = (rho - c) * (rho - c) + (z - zc) * (z - zc), kehr_l2 = 1 / L2;
    const double L = std::sqrt(L2), kehr = L * kehr_l2;
    w.abstand = L - R;
    w.nr = (rho - c) * kehr;
    w.nz = (z - zc) * kehr;
    if (L > R) {
        w.selbst = false;
        w.kr = c + R * w.nr;
        w.kz = zc + R * w.nz;
    }
}

// The region of X in the frame M, with rho and X's height z as the caller
// found them (the frame still turns by X itself, so that its normals stay
// of unit length).
[[gnu::always_inline]] inline void einordnen(const LinseFlachFelder& f, const double X[3], double rho, double z,
                                             const double M[9], Meridianwert& w, double* kontakt_aus)
{
    meridian(f, rho, z, w);
    if (kontakt_aus) {
        if (w.selbst) {
            kontakt_aus[0] = X[0];
            kontakt_aus[1] = X[1];
            kontakt_aus[2] = X[2];
        } else {
            meridian_zurueck(M, w.kr, w.kz, kontakt_aus);
        }
    }
}

// The meridian frame M of X, X's region, and its distance rho from the
// axis (returned).
[[gnu::always_inline]] inline double einordnen(const LinseFlachFelder& f, const double X[3], double M[9],
                                               Meridianwert& w, double* kontakt_aus)
{
    const double rho = meridian_drehung(X, M);
    einordnen(f, X, rho, X[2], M, w, kontakt_aus);
    return rho;
}

} // namespace

Linse_flach::Linse_flach(double hoehe, double durchmesser, double scheibenradius, double z_unten)
{
    f.hoehe = hoehe;
    f.durchmesser = durchmesser;
    f.scheibenradius = scheibenradius;
    f.z_unten = z_unten;
    f.z_mitte = z_unten + hoehe / 2;
    f.z_oben = z_unten + hoehe;
    // Written as passes so that a NaN dimension is refused as well.
    if (!(hoehe >= 1e-9) || !std::isfinite(hoehe))
        throw WerkzeugFehler();
    if (!(scheibenradius >= -1e-9) || !std::isfinite(scheibenradius))
        throw WerkzeugFehler();
    if (!(durchmesser >= 2 * scheibenradius + hoehe - 1e-9) || !std::isfinite(durchmesser))
        throw WerkzeugFehler();
    // Without room between the disc's rim and the equator the separating
    // lines and the bounding radius would divide by zero. Without discs and
    // no taller than wide the equator lies at least h/2 from the axis, so a
    // lens however small keeps that room.
    const double b = durchmesser / 2, c = scheibenradius;
    const bool linse = c == 0 && hoehe <= durchmesser;
    if (!(b - c >= 1e-9 || linse) || !std::isfinite(z_unten))
        throw WerkzeugFehler();
    const double t = ((durchmesser - 2 * c) * (durchmesser - 2 * c) - hoehe * hoehe) / (4 * hoehe);
    f.mittelpunkt_oben = f.z_mitte - t;
    f.mittelpunkt_unten = f.z_mitte + t;
    f.bogenradius = hoehe / 2 + t;
    const double R = f.bogenradius, k = t / (b - c);
    if (f.z_mitte >= 0) {
        if (f.mittelpunkt_oben - c * k >= 0)
            umkreisradius = laenge(f.mittelpunkt_oben, c) + R;
        else
            umkreisradius = std::max(laenge(f.z_mitte, b), laenge(f.z_oben, c));
    } else {
        if (f.mittelpunkt_unten + c * k <= 0)
            umkreisradius = laenge(f.mittelpunkt_unten, c) + R;
        else
            umkreisradius = std::max(laenge(f.z_mitte, b), laenge(f.z_unten, c));
    }
    const double l = laenge(b - c, t);
    f.trenn_oben[0] = -(b - c) / l;
    f.trenn_oben[1] = t / l;
    f.trenn_oben[2] = -(f.trenn_oben[0] * f.mittelpunkt_oben + f.trenn_oben[1] * c);
    f.trenn_unten[0] = (b - c) / l;
    f.trenn_unten[1] = t / l;
    f.trenn_unten[2] = -(f.trenn_unten[0] * f.mittelpunkt_unten + f.trenn_unten[1] * c);
    f.trenn_oben_quer = f.trenn_oben[1] / f.trenn_oben[0];
    f.trenn_unten_quer = f.trenn_unten[1] / f.trenn_unten[0];
    f.trenn_oben_anstieg = std::fabs(f.trenn_oben[1]) < 1e-9 ? 0.0 : -f.trenn_oben[0] / f.trenn_oben[1];
    f.trenn_unten_anstieg = std::fabs(f.trenn_unten[1]) < 1e-9 ? 0.0 : -f.trenn_unten[0] / f.trenn_unten[1];
    const double ck = std::max(c, 0.0);
    zone_oben.emplace(Torus::Teil{}, ck, R, f.mittelpunkt_oben - R);
    zone_unten.emplace(Torus::Teil{}, ck, R, f.mittelpunkt_unten - R);
}

// On a cache line of its own: the point query is short, and where it starts
// in the line changed its time by a tenth with no change in its code.
[[gnu::aligned(64)]] bool Linse_flach::punkt(const double P[3], const double* N1, int* S1, const double* N2,
                                             int* S2, double normale[3], double& abstand, double* kontakt_aus) const
{
    normale[0] = normale[1] = normale[2] = 0;
    double M[9];
    Meridianwert w;
    const double rho = einordnen(f, P, M, w, kontakt_aus);
    abstand = w.abstand;
    if (w.art == Meridianwert::zentrum)
        return true;
    if (w.art == Meridianwert::mitte) {
        double n1[3], n2[3];
        if (N1)
            matvec3(M, N1, n1);
        if (N2)
            matvec3(M, N2, n2);
        return Linse::keiltest_mitte(-versatz() / (rho - f.scheibenradius), N1 ? n1 : nullptr, S1,
                                     N2 ? n2 : nullptr, S2);
    }
    meridian_zurueck(M, w.nr, w.nz, normale);
    return nachbarn_urteil(normale, N1, S1, N2, S2);
}

bool Linse_flach::abstand_punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, nullptr);
}

bool Linse_flach::abstand_punkt_kontakt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                        double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, kontakt);
}

// Inline in the line queries, which end here, as the foot search is: out of
// line, X and the foot would pass through memory.
[[gnu::always_inline]] inline bool Linse_flach::geradenpunkt(const double X[3], const double* fuss, const double* N,
                                                             const double* F, double normale[3], double& abstand,
                                                             double* kontakt_aus) const
{
    normale[0] = normale[1] = normale[2] = 0;
    double M[9];
    Meridianwert w;
    if (fuss) {
        // The frame turns by X itself, so that its normals stay of unit
        // length; 1/|X| from the caller's radius, which is |X| to rounding,
        // by one Newton step needs no square root or division after X. The
        // region and distance take the caller's height and radius, which
        // are X's to rounding and known before X is.
        const double k0 = 1 / fuss[1], s = X[0] * X[0] + X[1] * X[1];
        const double rest = s * k0 * k0;
        if (fuss[1] >= 1e-9 && std::fabs(rest - 1) < 1e-6) {
            const double kehr = k0 * (1.5 - 0.5 * rest);
            M[0] = X[1] * kehr;
            M[1] = -X[0] * kehr;
            M[3] = X[0] * kehr;
            M[4] = X[1] * kehr;
            M[2] = M[5] = M[6] = M[7] = 0;
            M[8] = 1;
        } else {
            meridian_drehung(X, M);
        }
        einordnen(f, X, fuss[1], fuss[0], M, w, kontakt_aus);
    } else {
        einordnen(f, X, M, w, kontakt_aus);
    }
    abstand = w.abstand;
    if (w.art == Meridianwert::zentrum)
        return true;
    if (w.art == Meridianwert::mitte) {
        if (!N)
            return true;
        double Xm[3], Nm[3], Fm[3];
        matvec3(M, X, Xm);
        matvec3(M, N, Nm);
        matvec3(M, F, Fm);
        return Linse::quertest_mitte(Xm, Nm, Fm);
    }
    meridian_zurueck(M, w.nr, w.nz, normale);
    return !N || skalar3(normale, N) >= -1e-8;
}

bool Linse_flach::abstand_geradenpunkt(const double X[3], const double*, const double* N, const double* F,
                                       double normale[3], double& abstand) const
{
    return geradenpunkt(X, nullptr, N, F, normale, abstand, nullptr);
}

bool Linse_flach::abstand_geradenpunkt_kontakt(const double X[3], const double*, const double* N, const double* F,
                                               double normale[3], double& abstand)
{
    return geradenpunkt(X, nullptr, N, F, normale, abstand, kontakt);
}

Linse_flach::Merkmal Linse_flach::spurfuss(double o, double m, double kehr_1mm, double& w) const
{
    const double b = f.durchmesser / 2, c = f.scheibenradius, zm = f.z_mitte;
    const auto fuss = [&](double zc) { return -((zm - zc) + (o - c) * m) * kehr_1mm; };
    if (o <= b) {
        // The trace crosses the equator disc outside the end discs: its
        // deepest point is the crossing, or the foot from the centre of
        // the arc it leans into.
        // |m| against kappa = versatz / (o - c), multiplied out (o > c).
        const double mo = m * (o - c), kappa_o = std::fabs(versatz());
        if (std::fabs(mo) < kappa_o) {
            w = 0;
            return Merkmal::mitte;
        }
        if (mo >= kappa_o) {
            w = fuss(f.mittelpunkt_unten);
            return Merkmal::bogen_unten;
        }
        w = fuss(f.mittelpunkt_oben);
        return Merkmal::bogen_oben;
    }
    // Beyond the rim: an arc when the trace's normal leaves the rim's
    // wedge, else the rim.
    if (m >= 1e-9 && m > f.trenn_unten_quer) {
        w = fuss(f.mittelpunkt_unten);
        return Merkmal::bogen_unten;
    }
    if (m <= -1e-9 && m < f.trenn_oben_quer) {
        w = fuss(f.mittelpunkt_oben);
        return Merkmal::bogen_oben;
    }
    w = std::fabs(m) < 1e-9 ? 0.0 : -(o - b) * m * kehr_1mm;
    return Merkmal::rand;
}

// Inline in its two callers, which the shared library would otherwise
// call it from through its symbol table.
[[gnu::always_inline]] inline bool Linse_flach::gerade(const double P[3], const double D[3], const double* N,
                                                       const double* F, double normale[3], double& abstand,
                                                       double* kontakt_aus) const
{
    const double b = f.durchmesser / 2, c = f.scheibenradius, zm = f.z_mitte;
    normale[0] = normale[1] = normale[2] = 0;
    const auto innen = [&](const double K[3]) {
        if (kontakt_aus) {
            kontakt_aus[0] = K[0];
            kontakt_aus[1] = K[1];
            kontakt_aus[2] = K[2];
        }
        abstand = -f.hoehe / 2;
        return true;
    };
    // Squared horizontal lengths keep the square roots off the chain that
    // leads to the foot search.
    const double e2 = D[0] * D[0] + D[1] * D[1];
    double X[3];
    // The reciprocal is ready long before the foot height is; infinite on
    // a horizontal line, which never asks for a height.
    const double kehr_dz = 1 / D[2];
    const auto auf_hoehe = [&](double z) { linkomb3(1, P, (z - P[2]) * kehr_dz, D, X); };
    if (e2 < 1e-18) {
        // A vertical line.
        const double rho = betrag2(P);
        if (rho > b + 1e-9) {
            normale[0] = P[0] / rho;
            normale[1] = P[1] / rho;
            abstand = rho - b;
            if (kontakt_aus) {
                kontakt_aus[0] = b * P[0] / rho;
                kontakt_aus[1] = b * P[1] / rho;
                kontakt_aus[2] = zm;
            }
            return !N || skalar3(normale, N) >= 0;
        }
        X[0] = P[0];
        X[1] = P[1];
        X[2] = zm;
        if (rho <= c + 1e-9)
            return innen(X);
        return geradenpunkt(X, nullptr, N, F, normale, abstand, kontakt_aus);
    }
    // One division serves the nearest point to the axis and the curve's
    // sqrt(a) and 1/sqrt(a) below.
    const double kehr_e2 = 1 / e2;
    const double pd = skalar2(P, D), l0 = -pd * kehr_e2;
    double Y[3];
    linkomb3(1, P, l0, D, Y);
    const double l2 = Y[0] * Y[0] + Y[1] * Y[1];
    // The nearest point's height with its product ahead of the division,
    // which it then waits on alone.
    const double z0 = P[2] - (pd * D[2]) * kehr_e2;
    if (l2 < 1e-18) {
        // Through the axis: the line lies in a meridian plane, where its
        // trace decides as a plane's does.
        if (std::fabs(D[2]) < 1e-9) {
            X[0] = Y[0];
            X[1] = Y[1];
            X[2] = Y[2];
        } else if (std::fabs(zm - z0) < 1e-9) {
            const double K[3] = {0, 0, zm};
            return innen(K);
        } else {
            double G[3];
            linkomb3(1, P, (zm - P[2]) / D[2], D, G);
            const double o = betrag2(G);
            if (o <= c + 1e-9)
                return innen(G);
            double w;
            const double m = o / (zm - z0);
            spurfuss(o, m, 1 / (1 + m * m), w);
            auf_hoehe(zm + w);
        }
        return geradenpunkt(X, nullptr, N, F, normale, abstand, kontakt_aus);
    }
    const double a = e2 * (kehr_dz * kehr_dz);
    if (std::fabs(D[2]) < 1e-6 || a > 1e9) {
        // Both line slots take the same point, the bounds of the band
        // excluded: the storing one answers the distance the other does.
        kantenpunkt_waagrecht(P, D, Y, l0, false, X);
        return geradenpunkt(X, nullptr, N, F, normale, abstand, kontakt_aus);
    }
    // The hyperbola the line sweeps in the meridian half-plane; its radius
    // rm at the equator's height is compared squared, and the tests below
    // multiply out their divisions, so that they decide early.
    const double para[3] = {a, z0, std::sqrt(l2)};
    // 2/(1 + a) as 2 D.z^2/|D|^2, which needs D alone and is ready early.
    const double zwei_durch_1a = 2 * (D[2] * D[2]) / (e2 + D[2] * D[2]);
    const double wurzel_e2 = std::sqrt(e2);
    const Profilkurve kurve{a, z0, para[2], l2, wurzel_e2 * std::fabs(kehr_dz), std::fabs(D[2]) * wurzel_e2 * kehr_e2,
                            zwei_durch_1a};
    const double dm = zm - z0;
    const double rm2 = para[0] * dm * dm + l2;
    if (rm2 <= (c + 1e-9) * (c + 1e-9)) {
        auf_hoehe(zm);
        return innen(X);
    }
    // The point of the meridian plane whose foot on the curve is the
    // deciding height (none keeps the equator's height). The line's
    // position makes the choices unforeseeable; those known early pick
    // data by index instead of branching.
    enum Fuss { keiner, bogen_unten, bogen_oben, rand };
    int fuss = keiner;
    // The curve rises through the equator's height where dm > 0.
    const double anstieg_m = para[0] * dm;
    // Square roots and divisions share one unit, which the foot search
    // keeps busy: rm is taken only where it is needed.
    double rm = 0;
    if (rm2 <= (b + 1e-9) * (b + 1e-9)) {
        // |anstieg_m / rm| beyond kappa = versatz / (rm - c), that is
        // |anstieg_m| (rm - c) > versatz rm, squared (rm > c): no square
        // root before the choice.
        const double g = std::fabs(anstieg_m), ueber = g - std::fabs(versatz());
        if (ueber > 0 && rm2 * (ueber * ueber) > (g * c) * (g * c)) {
            fuss = anstieg_m > 0 ? bogen_unten : bogen_oben;
        } else {
            rm = std::sqrt(rm2);
            if (!N) {
                // The equator disc within the arcs, up to the rim: the mid
                // region, whose distance waits on rm alone, and without a
                // side normal no verdict needs the point or its frame.
                abstand = std::min(laenge(rm - c, zm - f.mittelpunkt_oben) - f.bogenradius, 0.0);
                if (kontakt_aus) {
                    auf_hoehe(zm);
                    std::copy(X, X + 3, kontakt_aus);
                }
                return true;
            }
        }
    } else if (anstieg_m * anstieg_m >= 1e-18 * rm2) {
        // Nearest below the equator when the curve rises there, above it
        // when it falls: the arc when the curve crosses the separating
        // line steeper than it, else the rim.
        const int unten = dm > 0;
        const int bogen = unten ? bogen_unten : bogen_oben;
        const double* const trenn[2] = {f.trenn_oben, f.trenn_unten};
        if (std::fabs(trenn[unten][1]) < 1e-9) {
            fuss = bogen;
        } else {
            // The arc when the curve crosses the separating line r = q z +
            // q0 before the height zs where its slope a (z - z0) / r meets
            // the line's normal (nr/nz = s, and s q = -1): a (zs - z0) = s
            // (q zs + q0). On the way from zm the curve meets that line
            // first on its falling side, where the line's radius exceeds b.
            const double anstiege[2] = {f.trenn_oben_anstieg, f.trenn_unten_anstieg};
            const double schwellen[2] = {f.trenn_oben_quer, f.trenn_unten_quer};
            const double q = anstiege[unten];
            const double q0 = b - zm * q;
            const double zs = (a * z0 + schwellen[unten] * q0) * (zwei_durch_1a / 2);
            fuss = rand;
            if ((unten ? zs < zm : zs > zm) && kreuzt_vor(a, z0, l2, q, q0, zm, zs))
                fuss = bogen;
        }
    }
    double z_stern = zm, rho_stern = rm;
    if (fuss == keiner) {
        if (rm == 0)
            rho_stern = std::sqrt(rm2);
    } else {
        // Here a branch: the foot search can start on the likely point long
        // before the choice, which waits on the crossing above, is known.
        double punkt[2] = {zm, b};
        if (fuss == bogen_unten)
            punkt[0] = f.mittelpunkt_unten, punkt[1] = c;
        else if (fuss == bogen_oben)
            punkt[0] = f.mittelpunkt_oben, punkt[1] = c;
        if (punkt[1] < 1e-9) {
            profil_abstand(para, punkt[0], z_stern);
            rho_stern = profil_radius(para, z_stern);
        } else {
            lotfuss::suche(punkt, kurve, z_stern, rho_stern);
        }
    }
    auf_hoehe(z_stern);
    const double fuss_punkt[2] = {z_stern, rho_stern};
    return geradenpunkt(X, fuss_punkt, N, F, normale, abstand, kontakt_aus);
}

bool Linse_flach::abstand_gerade(const double P[3], const double D[3], const double* N, const double* F,
                                 double normale[3], double& abstand)
{
    return gerade(P, D, N, F, normale, abstand, nullptr);
}

bool Linse_flach::abstand_gerade_kontakt(const double P[3], const double D[3], const double* N, const double* F,
                                         double normale[3], double& abstand)
{
    return gerade(P, D, N, F, normale, abstand, kontakt);
}

double Linse_flach::ebene(const double Q[3], const double n[3], double richtung[3], double* kontakt_aus) const
{
    const double b = f.durchmesser / 2, c = f.scheibenradius, R = f.bogenradius, zm = f.z_mitte;
    richtung[0] = n[0];
    richtung[1] = n[1];
    richtung[2] = n[2];
    const double e2 = n[0] * n[0] + n[1] * n[1];
    if (e2 < 1e-18) {
        if (kontakt_aus) {
            kontakt_aus[0] = kontakt_aus[1] = 0;
            kontakt_aus[2] = std::clamp(Q[2], f.z_unten, f.z_oben);
        }
        if (Q[2] > f.z_oben) {
            richtung[2] = 1;
            return Q[2] - f.z_oben;
        }
        if (Q[2] < f.z_unten) {
            richtung[2] = -1;
            return f.z_unten - Q[2];
        }
        if (std::fabs(Q[2] - zm) < 1e-9)
            return -f.hoehe / 2;
        return Q[2] < zm ? f.z_unten - Q[2] : Q[2] - f.z_oben;
    }
    // The meridian half-plane H that holds n's horizontal direction, its
    // radial axis u turned so that the plane's trace crosses the equator's
    // height at r = l >= 0; g is e times l before the turn. A plane through
    // the equator within the end discs' radius, a third of all, is known
    // without a square root or a division.
    const double g = -(skalar3(n, Q) - n[2] * zm);
    const bool innen = g * g <= (c + 1e-9) * (c + 1e-9) * e2;
    if (innen && !kontakt_aus)
        return -f.hoehe / 2;
    const double e = std::sqrt(e2);
    // Square roots and divisions share one unit, which bounds this query:
    // one division gives 1/e (as e/e^2) and the trace's 1/(1 + m^2) (as
    // e^2/(e^2 + n.z^2)), and it waits on n alone, beside the square root.
    const double e2_n2 = e2 + n[2] * n[2];
    const double kehr = 1 / (e2 * e2_n2);
    const double kehr_e = e * e2_n2 * kehr;
    const double kehr_1mm = e2 * e2 * kehr;
    // The turn by the sign of l, which the plane's position makes
    // unforeseeable, without a branch.
    const double l_ungedreht = g * kehr_e;
    const double dreh = std::copysign(kehr_e, l_ungedreht);
    const double u[2] = {-n[0] * dreh, -n[1] * dreh};
    const double l = std::fabs(l_ungedreht);
    // -n.z / ny, with ny = -e or, turned, e.
    const double m = n[2] * dreh;
    const auto zurueck = [&u](double r, double z, double out[3]) {
        out[0] = r * u[0];
        out[1] = r * u[1];
        out[2] = z;
    };
    if (innen) {
        zurueck(l, zm, kontakt_aus);
        return -f.hoehe / 2;
    }
    if (l <= b && std::fabs(m) * (l - c) < std::fabs(versatz())) {
        // Through the equator disc with a slope within the arcs' kappa =
        // versatz / (l - c) the deepest point is the crossing itself: the
        // commonest case after the one above, answered before the trace's
        // foot is sought.
        if (kontakt_aus)
            zurueck(l, zm, kontakt_aus);
        return laenge(l - c, versatz()) - R;
    }
    double w;
    const Merkmal merkmal = spurfuss(l, m, kehr_1mm, w);
    const double Fz = zm + w, Fr = l + m * w;
    const double zc = merkmal == Merkmal::bogen_unten ? f.mittelpunkt_unten : f.mittelpunkt_oben;
    if (l <= b) {
        // The plane cuts the equator disc: minus the depth of the trace's
        // deepest point.
        if (kontakt_aus)
            zurueck(Fr, Fz, kontakt_aus);
        if (merkmal == Merkmal::mitte)
            return laenge(l - c, versatz()) - R;
        return laenge(Fz - zc, Fr - c) - R;
    }
    if (merkmal == Merkmal::rand) {
        const double uz = Fz - zm, ur = Fr - b;
        const double L = laenge(uz, ur);
        if (L > 0)
            zurueck(ur * (1 / L), uz * (1 / L), richtung);
        else
            zurueck(1, 0, richtung);
        if (kontakt_aus)
            zurueck(b, zm, kontakt_aus);
        return L;
    }
    const double uz = Fz - zc, ur = Fr - c;
    // 1/L as L/L^2, the division beside the square root.
    const double L2 = uz * uz + ur * ur;
    const double kehr_l2 = 1 / L2;
    const double L = std::sqrt(L2), kehr_l = L * kehr_l2;
    zurueck(ur * kehr_l, uz * kehr_l, richtung);
    if (kontakt_aus) {
        if (L <= R)
            zurueck(Fr, Fz, kontakt_aus);
        else
            zurueck(c + R * ur / L, zc + R * uz / L, kontakt_aus);
    }
    return L - R;
}

double Linse_flach::abstand_ebene(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, nullptr);
}

double Linse_flach::abstand_ebene_kontakt(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, kontakt);
}

double Linse_flach::radius(double z) const
{
    if (z < f.z_unten || z > f.z_oben)
        return 0;
    if (z == f.z_mitte)
        return f.durchmesser / 2;
    const double R = f.bogenradius;
    const double dz = z - (z < f.z_mitte ? f.mittelpunkt_unten : f.mittelpunkt_oben);
    return f.scheibenradius + std::sqrt(std::max(0.0, R * R - dz * dz));
}

int Linse_flach::schnitt_gerade(const Punkt& punkt, const double d[3], double t[2]) const
{
    // Without a motion no parameter is defined (and every s would solve).
    if (betrag3(d) < 1e-9)
        throw WerkzeugFehler();
    // The solid is the common part of the two zones: the ray's interval is
    // the common part of theirs.
    double o[2], u[2];
    if (zone_oben->schnitt_gerade(punkt, d, o) == 0 || zone_unten->schnitt_gerade(punkt, d, u) == 0)
        return 0;
    double t0 = std::max(o[0], u[0]), t1 = std::min(o[1], u[1]);
    if (t0 > t1) {
        // A ray grazing the equator touches both zones at one point.
        if (t0 - t1 > 1e-10 * std::max(1.0, std::fabs(t0)))
            return 0;
        t0 = t1 = (t0 + t1) / 2;
    }
    t[0] = t0;
    t[1] = t1;
    return 2;
}

namespace {

// The extreme points of a flat lens in +n and -n (n a unit vector): the
// end discs' centres for a vertical n, the equator points while n stays
// within the rim's wedge, else the zones' support points.
void stuetzpunkte(const LinseFlachFelder& f, const double n[3], double A[3], double B[3])
{
    const double b = f.durchmesser / 2, c = f.scheibenradius, R = f.bogenradius;
    const double e = betrag2(n);
    if (e < 1e-9) {
        A[0] = A[1] = B[0] = B[1] = 0;
        A[2] = f.z_unten;
        B[2] = f.z_oben;
        return;
    }
    const double g[2] = {n[0] / e, n[1] / e};
    if (std::fabs(n[2]) / e <= (f.mittelpunkt_unten - f.z_mitte) / (b - c)) {
        A[0] = b * g[0];
        A[1] = b * g[1];
        B[0] = -A[0];
        B[1] = -A[1];
        A[2] = B[2] = f.z_mitte;
        return;
    }
    const double zc1 = n[2] > 0 ? f.mittelpunkt_oben : f.mittelpunkt_unten;
    const double zc2 = n[2] > 0 ? f.mittelpunkt_unten : f.mittelpunkt_oben;
    for (int i = 0; i < 2; ++i) {
        A[i] = c * g[i] + R * n[i];
        B[i] = -A[i];
    }
    A[2] = zc1 + R * n[2];
    B[2] = zc2 - R * n[2];
}

} // namespace

bool Linse_flach::schnitt_ebene(const double n[3], double h, double S[3]) const
{
    double A[3], B[3];
    stuetzpunkte(f, n, A, B);
    double V[3];
    linkomb3(1, B, -1, A, V);
    const double s = (-h - skalar3(n, A)) / skalar3(n, V);
    if (!(s >= -1e-9 && s <= 1 + 1e-9))
        return false;
    linkomb3(1, A, s, V, S);
    return true;
}

void Linse_flach::extrempunkte(const double d[3], double, Extrempunkt& erster, Extrempunkt& zweiter) const
{
    if (betrag2(d) < 1e-9) {
        // Both end discs, the bottom one first whatever the sign of d.z.
        erster.art = zweiter.art = 2;
        erster.kreisradius = zweiter.kreisradius = f.scheibenradius;
        erster.punkt[0] = erster.punkt[1] = zweiter.punkt[0] = zweiter.punkt[1] = 0;
        erster.punkt[2] = f.z_unten;
        zweiter.punkt[2] = f.z_oben;
        return;
    }
    erster.art = zweiter.art = 0;
    stuetzpunkte(f, d, erster.punkt, zweiter.punkt);
}

int Linse_flach::seite(const double X[3], const double D[3], const double*, int) const
{
    const double c = f.scheibenradius, R = f.bogenradius;
    const double rho = betrag2(X);
    const auto bogen = [&](double zc) {
        const double s = rho > 0 ? 1 - c / rho : 0;
        return (s * X[0] * D[0] + s * X[1] * D[1] + (X[2] - zc) * D[2]) / R;
    };
    const auto zeichen = [](double s, double band) { return s > band ? 1 : (s < -band ? -1 : 0); };
    if (std::fabs(X[2] - f.z_mitte) < 1e-9) {
        const double so = bogen(f.mittelpunkt_oben), su = bogen(f.mittelpunkt_unten);
        if (su > 1e-8 || so > 1e-8)
            return 1;
        if (su < -1e-8 && so < -1e-8)
            return -1;
        return 0;
    }
    if (X[2] >= f.z_unten + 1e-9 && X[2] <= f.z_mitte - 1e-9)
        return zeichen(bogen(f.mittelpunkt_unten), 1e-9);
    if (X[2] > f.z_mitte + 1e-9 && X[2] < f.z_oben - 1e-9)
        return zeichen(bogen(f.mittelpunkt_oben), 1e-8);
    const double nz = std::fabs(X[2] - f.z_unten) < 1e-9 ? -1.0 : 1.0;
    return zeichen(nz * D[2], 1e-8);
}

bool Linse_flach::zonen_extrem(double zc, const double n[3], double a, const double q[3], double psi_a,
                               double psi_b, bool nah, double X[3]) const
{
    // The zone's support point in the direction cos(psi) n + sin(psi) q
    // lies in the plane where F vanishes; psi in [0, pi] gives the extreme
    // towards +q, in [-pi, 0] the one towards -q.
    const double c = std::max(f.scheibenradius, 0.0), R = f.bogenradius;
    const double c1 = skalar2(n, n), c2 = skalar2(n, q), c3 = skalar2(q, q);
    // F is the plane's distance from the support point times R*wxy, wxy
    // the direction's horizontal length, tiny near the vertical for a nearly
    // horizontal plane: the zero band is taken on that distance, scaled by
    // wxy, or such a plane would pass for touching the zone where it cuts it.
    double wxy = 1;
    const auto F = [&](double psi) {
        const double cs = misc::Cos(psi), sn = misc::Sin(psi);
        wxy = std::sqrt(std::max(0.0, c1 * cs * cs + 2 * c2 * cs * sn + c3 * sn * sn));
        return c * R * (c1 * cs + c2 * sn) + R * (a + R * cs + zc * n[2]) * wxy;
    };
    const auto ist_null = [&](double wert) { return std::fabs(wert) < 1e-15 * wxy; };
    double psi0 = psi_a, psi1 = psi_b;
    double f0 = F(psi0);
    const double w0 = wxy;
    const bool null0 = ist_null(f0);
    double f1 = F(psi1);
    double psi;
    if (null0) {
        psi = psi0;
    } else if (ist_null(f1)) {
        psi = psi1;
    } else if ((f0 > 0) == (f1 > 0)) {
        // A plane admitted within the section test's band only touches:
        // the nearer support point is the touching point.
        if (!nah)
            return false;
        psi = std::fabs(f0) <= std::fabs(f1) ? psi0 : psi1;
    } else {
        // Near an end disc's rim the direction is nearly vertical and the
        // point turns about the axis by the angle error over its horizontal
        // part: the tolerance shrinks with that part.
        wxy = std::min(w0, wxy);
        for (int schritt = 0; std::fabs(psi0 - psi1) > 1e-10 * std::clamp(wxy, 1e-5, 1.0); ++schritt) {
            if (schritt >= maxWinkelSchritte) {
                melde("schnitt_kante: Winkelsuche ohne Konvergenz, phi0=%  phi1=%\n", {psi0, psi1});
                throw WerkzeugFehler();
            }
            const double psi2 = psi1 - f1 * (psi1 - psi0) / (f1 - f0);
            const double f2 = F(psi2);
            if (ist_null(f2)) {
                psi0 = psi1 = psi2;
                break;
            }
            if (f1 * f2 < 0) {
                psi0 = psi1;
                f0 = f1;
            } else {
                f0 = f0 * f1 / (f1 + f2);
            }
            psi1 = psi2;
            f1 = f2;
        }
        psi = (psi0 + psi1) / 2;
    }
    double Y[3];
    linkomb3(R * misc::Cos(psi), n, R * misc::Sin(psi), q, Y);
    const double rho = betrag2(Y);
    if (rho < 1e-15)
        throw WerkzeugFehler();
    X[0] = Y[0] * (1 + c / rho);
    X[1] = Y[1] * (1 + c / rho);
    X[2] = Y[2] + zc;
    return true;
}

void Linse_flach::schnitt_kante(const Kante& kante, const double d[3], const double n[3], double h,
                                const double q[3], double e, double& lambda_ein, int fest_ein, double& kante_ein,
                                double& lambda_aus, int fest_aus, double& kante_aus, int, const double*, int,
                                const double*, const double S[3]) const
{
    const double b = f.durchmesser / 2, c = f.scheibenradius, R = f.bogenradius;
    const double zu = f.z_unten, zm = f.z_mitte, zo = f.z_oben;
    const double Sn = betrag2(n);
    double X1[3], X2[3];
    double w1 = 0, w2 = 0;
    // How far off the solid the section test admits a plane: 1e-9 of the
    // solid's width along n.
    const double band = 2e-9 * std::max(1.0, umkreisradius);
    if (Sn < 1e-9) {
        // A horizontal plane: the section is a circle about the axis.
        const double zc = S[2] >= zm ? f.mittelpunkt_oben : f.mittelpunkt_unten;
        const double r = c + std::sqrt(std::max(0.0, R * R - (S[2] - zc) * (S[2] - zc)));
        double g[2] = {q[0], q[1]};
        normiere2(g);
        X1[0] = r * g[0], X1[1] = r * g[1], X1[2] = S[2];
        X2[0] = -r * g[0], X2[1] = -r * g[1], X2[2] = S[2];
    } else if (std::fabs(kante.D[2]) < 1e-9) {
        // A horizontal edge: the section's lowest and highest points lie on
        // its fall line, in the vertical plane of n's horizontal direction
        // g, where each zone is a stadium about its core segment [-c, c] at
        // its centre height. A nearly horizontal plane crosses the discs'
        // planes far out, so the fall line is measured from its point P0
        // nearest to the axis point of the equator, Y(mu) = P0 + mu (-n.z,
        // S), and each arc circle from its centre's foot on it.
        const double g[2] = {n[0] / Sn, n[1] / Sn};
        const double d0 = n[2] * zm + h;
        const double P0o = -Sn * d0, P0z = zm - n[2] * d0;
        const double ck = std::max(c, 0.0);
        double lo = -1e300, hi = 1e300;
        for (const double zc : {f.mittelpunkt_unten, f.mittelpunkt_oben}) {
            double z_lo = 1e300, z_hi = -1e300;
            const auto nimm = [&](double a0, double a1) {
                if (a0 <= a1) {
                    z_lo = std::min(z_lo, a0);
                    z_hi = std::max(z_hi, a1);
                }
            };
            for (const double sigma : {-1.0, 1.0}) {
                // A plane admitted within the band touches the arc.
                const Spurschnitt k = spurschnitt(Sn, n[2], h, g, sigma * ck, zc, R, zm, band);
                if (k.anzahl > 0)
                    nimm(k.lage[0], k.lage[1]);
            }
            // The band |o| <= c, |z - zc| <= R between the two circles.
            double a0 = (zc - R - P0z) / Sn, a1 = (zc + R - P0z) / Sn;
            if (std::fabs(n[2]) >= 1e-15) {
                double o0 = (P0o - ck) / n[2], o1 = (P0o + ck) / n[2];
                if (o0 > o1)
                    std::swap(o0, o1);
                a0 = std::max(a0, o0);
                a1 = std::min(a1, o1);
            } else if (std::fabs(P0o) > ck) {
                a1 = a0 - 1;
            }
            nimm(a0, a1);
            lo = std::max(lo, z_lo);
            hi = std::min(hi, z_hi);
        }
        const auto Y = [&](double mu, double X[3], double& w) {
            const double o = P0o - mu * n[2];
            X[0] = o * g[0];
            X[1] = o * g[1];
            X[2] = P0z + mu * Sn;
            const bool auf_scheibe = std::fabs(X[2] - zu) < 1e-9 || std::fabs(X[2] - zo) < 1e-9;
            w = auf_scheibe ? std::sqrt(std::max(0.0, ck * ck - o * o)) : 0.0;
        };
        if (lo > hi) {
            // A plane admitted within the band touches. At the equator the
            // zones' sections then miss each other by more than the band:
            // the touching point is the fall line's point nearest to the
            // equator. A plane that misses the solid farther has no section.
            const double Eo = -d0 / Sn >= 0 ? b : -b;
            if (lo - hi <= 1e-9)
                lo = hi = (lo + hi) / 2;
            else if (lo < 1e299 && hi > -1e299 && std::fabs(Sn * Eo + d0) <= band)
                lo = hi = -n[2] * Eo;
            else
                throw WerkzeugFehler();
        }
        Y(lo, X1, w1);
        Y(hi, X2, w2);
    } else {
        // The section is the common part of the zones' sections. An extreme
        // of the lower zone's section below the equator, or of the upper
        // zone's above it, lies in both; otherwise the extreme is where the
        // zones' boundaries meet, on the equator circle.
        // Each arc's support directions have their axial part, S' cos(psi -
        // phi), beyond -+t/R: the lower arc's lie within beta of phi + pi,
        // the upper arc's within beta of phi, beta = arccos(kappa). Only
        // those angles are searched; where neither arc holds the extreme,
        // it is where the zones' boundaries meet, on the equator circle.
        const double pi = 4 * std::atan(1.0);
        const double Ss = laenge(n[2], q[2]);
        const double phi = std::atan2(q[2], n[2]);
        const double kappa = Ss > 1e-15 ? std::clamp(versatz() / (R * Ss), 0.0, 1.0) : 1.0;
        const double beta = std::acos(kappa);
        const auto aequator = [&](int vorzeichen, double X[3]) {
            // A plane admitted within the band that passes just outside
            // the equator circle touches it.
            const double l0 = (-h - n[2] * zm) / Sn;
            if (std::fabs(l0) > b + 1e-9 && Sn * (std::fabs(l0) - b) > band)
                return false;
            const double l = std::clamp(l0, -b, b);
            const double gq = std::sqrt(std::max(0.0, b * b - l * l));
            const double ng[2] = {n[0] / Sn, n[1] / Sn}, qg[2] = {n[1] / Sn, -n[0] / Sn};
            const double s = vorzeichen * (qg[0] * q[0] + qg[1] * q[1]) >= 0 ? 1.0 : -1.0;
            X[0] = l * ng[0] + s * gq * qg[0];
            X[1] = l * ng[1] + s * gq * qg[1];
            X[2] = zm;
            return true;
        };
        const auto extrem = [&](int vorzeichen, double X[3]) {
            const double lo = vorzeichen > 0 ? 0.0 : -pi, hi = vorzeichen > 0 ? pi : 0.0;
            if (beta > 0) {
                for (const double mitte : {phi + pi, phi}) {
                    const double zc = mitte == phi ? f.mittelpunkt_oben : f.mittelpunkt_unten;
                    // The arc's range, turned by whole turns onto the side.
                    for (const double k : {-2 * pi, 0.0, 2 * pi}) {
                        const double a0 = std::max(lo, mitte + k - beta), a1 = std::min(hi, mitte + k + beta);
                        if (a1 > a0 && zonen_extrem(zc, n, h, q, vorzeichen > 0 ? a0 : a1, vorzeichen > 0 ? a1 : a0,
                                                    false, X))
                            return;
                    }
                }
            }
            if (aequator(vorzeichen, X))
                return;
            // A plane admitted within the band off the equator: the support
            // of a zone nearest to it, where that is a point of the solid
            // (the lower zone's below the equator, the upper's above) and
            // within the band of the plane. A plane that cuts a zone but
            // not the solid, or misses it farther, has no section.
            const auto im_band = [&] { return std::fabs(skalar3(n, X) + h) <= band; };
            zonen_extrem(f.mittelpunkt_unten, n, h, q, lo, hi, true, X);
            if (X[2] <= zm + 1e-9 && im_band())
                return;
            zonen_extrem(f.mittelpunkt_oben, n, h, q, lo, hi, true, X);
            if (X[2] >= zm - 1e-9 && im_band())
                return;
            throw WerkzeugFehler();
        };
        extrem(1, X1);
        extrem(-1, X2);
    }
    // The chord half lengths are lengths; the check scales them to edge
    // parameters.
    kantenberuehrungen(kante, d, q, e, X1, w1, X2, w2, lambda_ein, fest_ein, kante_ein, lambda_aus, fest_aus,
                       kante_aus);
}

} // namespace prof
