// The random checks of the contact kernel's shapes, compiled once and
// optimised: they and the reference they call take most of the suites' run.

#include "ShapeReferenceChecks.h"

#include "cam/prof/Dreieck.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Werkzeug.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace rotref {

// Seventeen significant digits let a double be read back exactly, so a reported case can be
// replayed. A null d leaves the second vector out.
std::string text(const char* was, const double* p, const double* d)
{
    std::ostringstream s;
    s.precision(17);
    s << was << " P=(" << p[0] << ", " << p[1] << ", " << p[2] << ")";
    if (d)
        s << " D=(" << d[0] << ", " << d[1] << ", " << d[2] << ")";
    return s.str();
}

// The long count applies only if the variable is set, not empty and not exactly "0"; any other
// text, even "00", selects it.
int faelle(int kurz, int lang)
{
    const char* wert = std::getenv("KORVELLE_LONG_RANDOM");
    return wert && *wert && std::string(wert) != "0" ? lang : kurz;
}

// Compares the tool's point distance, normal and contact point with the reference for random
// points, then asks for the same distance through a vertex. A wrong distance ends the case, since
// the later checks build on it.
Fehlschlaege Pruefung::punkte(int faelle)
{
    Fehlschlaege f;
    for (int i = 0; i < faelle; ++i) {
        double p[3];
        punkt(p);
        // Cases 0, 100, 200 lie on the axis, odd ones within a few 1e-9 of the mantle, and the
        // remaining even ones anywhere in the box.
        if (i % 100 == 0)
            p[0] = p[1] = 0;
        else if (i % 2)
            nah_am_mantel(p);
        double n[3];
        double d;
        werkzeug->abstand_punkt(p, nullptr, nullptr, nullptr, nullptr, n, d);
        const double soll = ref.abstand(p);
        // The negated form also fails a NaN, which a plain "greater than" would let through.
        if (!(std::fabs(d - soll) <= 1e-9)) {
            f.melde(text("distance", p));
            continue;
        }
        // How much nearer the nearest part of the profile is than the
        // next; a profile of one part (a torus without disc) has no next.
        const auto a = ref.teilabstaende(p[2], std::hypot(p[0], p[1]));
        const double luecke = a.size() > 1 ? a[1] - a[0] : std::numeric_limits<double>::infinity();
        const double laenge = prof::betrag3(n);
        // A zero normal is accepted where no single direction exists: near the axis, or where two
        // parts of the profile are equally near within 1e-8.
        if (laenge == 0) {
            if (luecke > 1e-8 && std::hypot(p[0], p[1]) >= 1e-9)
                f.melde(text("no normal", p));
        } else {
            double g[3];
            ref.gradient(p, g);
            // The length must be 1 in either case, but the direction is compared only away from
            // the surface and from a change of nearest part, where the gradient is well defined.
            if (std::fabs(laenge - 1) > 1e-12
                || (luecke > 1e-4 && std::fabs(soll) > 1e-4
                    && (std::fabs(g[0] - n[0]) > 1e-5 || std::fabs(g[1] - n[1]) > 1e-5 || std::fabs(g[2] - n[2]) > 1e-5)))
                f.melde(text("normal", p));
        }
        double n4[3];
        double d4;
        werkzeug->abstand_punkt_kontakt(p, nullptr, nullptr, nullptr, nullptr, n4, d4);
        double c[3];
        werkzeug->kontaktpunkt(c);
        // Exact comparison is intended: the contact variant has to give the same numbers as the
        // plain one, not merely close ones.
        if (d4 != d || n4[0] != n[0] || n4[1] != n[1] || n4[2] != n[2])
            f.melde(text("contact slot differs", p));
        // Outside, the contact point lies on the surface at distance d from P. Otherwise it is P
        // itself, exactly in z and within innen_spiel in x and y.
        if (d > 0) {
            const double abstand = std::hypot(p[0] - c[0], p[1] - c[1], p[2] - c[2]);
            if (std::fabs(ref.abstand(c)) > 1e-9 || std::fabs(abstand - d) > 1e-9)
                f.melde(text("contact point", p));
        } else if (!(std::fabs(c[0] - p[0]) <= innen_spiel) || !(std::fabs(c[1] - p[1]) <= innen_spiel)
                   || c[2] != p[2]) {
            f.melde(text("inner contact point", p));
        }
        // Through the vertex, in a pose that is the tool frame itself.
        prof::Punkt ecke(p);
        double r[3];
        if (ecke.abstand(lage, *werkzeug, r) != d)
            f.melde(text("vertex distance", p));
    }

    return f;
}

// Compares the two ray parameters with the reference and repeats each ray through a vertex. The
// member treffer is reset here and counts the rays that hit in this run.
Fehlschlaege Pruefung::strahlen(int faelle)
{
    Fehlschlaege f;
    treffer = 0;
    for (int i = 0; i < faelle; ++i) {
        double p[3];
        double d[3];
        punkt(p);
        richtung(d);
        if (i % 20 == 0)
            d[0] = d[1] = 0; // along the axis
        double soll[2];
        double tiefe;
        const int n_soll = ref.strahl(p, d, soll, tiefe);
        if (std::fabs(tiefe) < 1e-6)
            continue; // grazing: either answer is right
        double t[2];
        double t2[2] = {0, 0};
        int n;
        try {
            n = werkzeug->schnitt_gerade(prof::Punkt(p), d, t);
            prof::Punkt ecke(p);
            // The parameters are compared only when there is a hit, because t is not initialised
            // and may be unset otherwise.
            if (ecke.schnitt_strahl(lage, *werkzeug, d, t2) != n || (n && (t2[0] != t[0] || t2[1] != t[1])))
                f.melde(text("vertex ray differs", p, d));
        } catch (...) {
            f.melde(text("ray throws", p, d));
            continue;
        }
        if (n != n_soll) {
            f.melde(text("ray count", p, d));
            continue;
        }
        if (n == 0)
            continue;
        ++treffer;
        const double betrag = prof::betrag3(d);
        for (int k = 0; k < 2; ++k) {
            // The parameter runs against d: with P at x = 5, d = (1, 0, 0) and t = 2 the point is
            // at x = 3.
            const double X[3] = {p[0] - t[k] * d[0], p[1] - t[k] * d[1], p[2] - t[k] * d[2]};
            // Multiplying by the length of d turns the parameter error into a distance, so one
            // tolerance fits directions of differing length. Both ends must also lie on the
            // surface.
            if (std::fabs(ref.abstand(X)) > 1e-9 || std::fabs(t[k] - soll[k]) * betrag > 1e-6)
                f.melde(text("ray end", p, d));
        }
    }
    return f;
}

// Checks planes n.x + h = 0: whether they meet the solid, which common point is returned, and, for
// a tenth of them, the solid's extreme points along n.
Fehlschlaege Pruefung::ebenenschnitte(int faelle)
{
    Fehlschlaege f;
    std::uniform_real_distribution<double> versatz(-1.5 * weite, 1.5 * weite);
    // Samples of the solid's mantle: 720 directions round the axis at 257
    // heights, fine in height too, so that a curved mantle's extreme
    // lies within the tolerance of a sample. A sample's value n.q is
    // r (n_x cos phi + n_y sin phi) + n_z z, so over the directions its
    // extremes are r times the extremes of that sum, taken once a plane.
    std::vector<std::array<double, 2>> richtungen;
    for (int w = 0; w < 720; ++w) {
        const double phi = 2 * M_PI * w / 720;
        richtungen.push_back({std::cos(phi), std::sin(phi)});
    }
    std::vector<std::array<double, 2>> hoehen; // z and r
    for (int s = 0; s <= 256; ++s) {
        const double z = z_unten + (z_oben - z_unten) * s / 256;
        hoehen.push_back({z, werkzeug->radius(z)});
    }
    for (int i = 0; i < faelle; ++i) {
        double n[3];
        // These normals keep their random length, which is why the plane residual below is scaled
        // by the length of n.
        if (freie_normalen && i % 2)
            richtung(n);
        else
            normale(i, n);
        const double h = versatz(gen);
        // A negative minimum means the plane cuts the solid. Within 1e-9 of zero it merely
        // touches, and either answer passes.
        const double tief = ref.ebene_min(n, h);
        double S[3];
        const bool trifft = werkzeug->schnitt_ebene(n, h, S);
        if ((tief < -1e-9 && !trifft) || (tief > 1e-9 && trifft))
            f.melde(text("plane meets", n));
        // The point must lie on the plane, but may be anywhere in the solid, so only a positive
        // distance counts as an error.
        if (trifft && (std::fabs(prof::skalar3(n, S) + h) > 1e-9 * prof::betrag3(n) || ref.abstand(S) > 1e-9))
            f.melde(text("plane point", n));

        // Only every tenth plane goes through the sampled search, which visits 720 directions and
        // 257 heights.
        if (i % 10)
            continue;
        double quer_hoch = -1e300, quer_tief = 1e300;
        for (const auto& [c, s] : richtungen) {
            quer_hoch = std::max(quer_hoch, n[0] * c + n[1] * s);
            quer_tief = std::min(quer_tief, n[0] * c + n[1] * s);
        }
        double hoch = -1e300, tiefst = 1e300;
        for (const auto& [z, r] : hoehen) {
            // A negative radius swaps the extremes: with r = -2 and sums from -1 to 1, the maximum
            // is -2 times -1, that is 2.
            hoch = std::max(hoch, n[2] * z + r * (r >= 0 ? quer_hoch : quer_tief));
            tiefst = std::min(tiefst, n[2] * z + r * (r >= 0 ? quer_tief : quer_hoch));
        }
        prof::Extrempunkt plus{}, minus{};
        werkzeug->extrempunkte(n, h, plus, minus);
        // The sign turns the minimum into a maximum so that one set of conditions serves both
        // ends: a target of -5 and a value of -5.1 become 5 and 5.1.
        const auto pruefe = [&](const prof::Extrempunkt& e, double ziel, double vorzeichen) {
            if (e.art == 2)
                return;
            // With art 1 both points are tested; otherwise the first is simply tested twice, and
            // punkt2 is not read.
            for (const double* q : {e.punkt, e.art == 1 ? e.punkt2 : e.punkt}) {
                // The upper bound on this value applies only while stuetz_spiel is positive; the
                // other conditions hold regardless.
                const double wert = vorzeichen * prof::skalar3(n, q);
                // The samples lie on the solid, so none may pass the
                // support (nor, where they meet the extremes, lie far
                // behind it); and the plane through it must only touch,
                // which holds for curved profiles between samples too.
                if (wert < vorzeichen * ziel - 1e-9
                    || (stuetz_spiel > 0 && wert > vorzeichen * ziel + stuetz_spiel)
                    || std::fabs(ref.abstand(q)) > 1e-9
                    || ref.ebene_min(n, -prof::skalar3(n, q)) < -1e-9)
                    f.melde(text("support", n));
            }
        };
        pruefe(plus, hoch, 1);
        pruefe(minus, tiefst, -1);
    }

    return f;
}

// Measures the plane through p from both orientations of its normal, which must give the same
// distance, and hands the direction and contact point to ebenenantwort.
Fehlschlaege Pruefung::ebenenabstaende(int faelle)
{
    Fehlschlaege f;
    for (int i = 0; i < faelle; ++i) {
        double p[3];
        double n[3];
        ebene(i, p, n);
        // For n = (0, 0, 1) and p at z = 5 this gives h = -5, so a point at z = 7 has the value 2.
        const double h = -prof::skalar3(n, p);
        const double soll = ref.ebene_min(n, h);
        double r[3];
        const double d = werkzeug->abstand_ebene_kontakt(p, n, r);
        double c[3];
        // Read straight after the contact variant, so that c belongs to that call and not to the
        // reversed one below.
        werkzeug->kontaktpunkt(c);
        const double gegen[3] = {-n[0], -n[1], -n[2]};
        double r2[3];
        const double d2 = werkzeug->abstand_ebene(p, gegen, r2);
        if (!(std::fabs(d - soll) <= 1e-9) || !(std::fabs(d2 - soll) <= 1e-9)) {
            f.melde(text("plane distance", p, n));
            continue;
        }
        if (const char* fehler = ebenenantwort(n, h, d, r, c, r2))
            f.melde(text(fehler, p, n));
    }

    return f;
}

// Compares the distance of lines with the reference's minimum along them. A line with D[2] exactly
// zero is treated as the piece from P to P + D, the others as unbounded.
Fehlschlaege Pruefung::linien(int faelle)
{
    Fehlschlaege f;
    const double R = ref.umkreis() + 1;
    for (int i = 0; i < faelle; ++i) {
        double p[3];
        double D[3];
        punkt(p);
        richtung(D);
        if (i % 10 == 0)
            D[2] = 0; // horizontal: the piece P..P + D
        else if (i % 10 == 1)
            D[0] = D[1] = 0; // along the axis
        else if (i % 10 == 2)
            p[0] = p[1] = 0; // through the axis
        const bool waagrecht = D[2] == 0;
        // Almost horizontal lines are left out, while exactly horizontal ones stay. The size test
        // comes first and so keeps tiny values out of the division.
        if (!waagrecht && (std::fabs(D[2]) < 1e-6 || std::pow(prof::betrag2(D) / D[2], 2) > 1e9))
            continue;
        double soll;
        double tm;
        if (waagrecht) {
            soll = ref.linie_min(p, D, 0, 1, tm);
        } else {
            const double dd = prof::skalar3(D, D);
            // The search is centred on the line's point nearest the origin and reaches R to either
            // side. For P = (3, 0, 4), D = (0, 0, 2) and R = 5, the centre is t = -2 and the half
            // width 2.5, which covers z from -5 to 5.
            const double t_mitte = -prof::skalar3(p, D) / dd;
            const double w = R / std::sqrt(dd);
            soll = ref.linie_min(p, D, t_mitte - w, t_mitte + w, tm);
        }
        double n[3];
        double d;
        try {
            werkzeug->abstand_gerade(p, D, nullptr, nullptr, n, d);
        } catch (...) {
            f.melde(text("line throws", p, D));
            continue;
        }
        // Pieces have a fixed tolerance of 1e-8, whereas unbounded lines use the one set for the
        // shape in linien_toleranz.
        if (!(std::fabs(d - soll) <= (waagrecht ? 1e-8 : linien_toleranz))) {
            f.melde(text("line distance", p, D) + " " + std::to_string(d) + " " + std::to_string(soll));
            continue;
        }
        // The normal of a line outside: the unit vector from the solid.
        if (d > 1e-6 && std::fabs(prof::betrag3(n) - 1) > 1e-12)
            f.melde(text("line normal", p, D));
        double n5[3];
        double d5;
        try {
            // Only WerkzeugFehler is an allowed refusal, and only while linie_kontakt_immer is
            // false. Another exception type leaves this function and ends the run.
            werkzeug->abstand_gerade_kontakt(p, D, nullptr, nullptr, n5, d5);
        } catch (const prof::WerkzeugFehler&) {
            // A deepest point off the edge.
            if (linie_kontakt_immer)
                f.melde(text("line contact throws", p, D));
            continue;
        }
        double c[3];
        werkzeug->kontaktpunkt(c);
        // The contact variant may differ from the plain one by linie_kontakt_spiel, but where a
        // contact is always required it must match the reference too.
        if (std::fabs(d5 - d) > linie_kontakt_spiel
            || (linie_kontakt_immer && !(std::fabs(d5 - soll) <= (waagrecht ? 1e-8 : linien_toleranz))))
            f.melde(text("line contact slot differs", p, D));
        else if (d > 1e-9 && std::fabs(ref.abstand(c)) > 1e-9)
            f.melde(text("line contact point", p, D));
    }

    return f;
}

// Compares random triangles with the reference minimum. Each corner lies within 0.8 of a common
// random centre along each axis, so the triangles are small and may lie outside, across or inside
// the solid.
Fehlschlaege Pruefung::dreiecke(int faelle)
{
    Fehlschlaege f;
    std::uniform_real_distribution<double> ecke(-0.8, 0.8);
    for (int i = 0; i < faelle; ++i) {
        double m[3];
        punkt(m);
        double ecken[3][3];
        for (auto& e : ecken)
            for (int k = 0; k < 3; ++k)
                e[k] = m[k] + ecke(gen);
        // A skipped triangle is not replaced, so fewer than faelle cases may be compared.
        if (!flache_dreiecke && flache_kante(ecken))
            continue;
        prof::Dreieck dreieck(ecken[0], ecken[1], ecken[2]);
        const double soll = ref.dreieck_min(ecken[0], ecken[1], ecken[2]);
        double r[3];
        double d;
        try {
            d = dreieck.abstand(lage, *werkzeug, r);
        } catch (...) {
            f.melde(text("triangle throws", ecken[0], ecken[1]) + " " + text("and", ecken[2]));
            continue;
        }
        if (!(std::fabs(d - soll) <= 1e-9))
            f.melde(text("triangle distance", ecken[0], ecken[1]) + " " + text("and", ecken[2]) + " " +
                    std::to_string(d) + " " + std::to_string(soll) + " off by " + std::to_string(d - soll));
    }

    return f;
}

// Uses a triangle so large that it acts as a plane, and expects the plane's distance, direction
// and contact point from it. This ties the triangle code to the checks in ebenenabstaende.
Fehlschlaege Pruefung::ebenen_dreiecke(int faelle)
{
    Fehlschlaege f;
    std::uniform_real_distribution<double> winkel(0, 2 * M_PI);
    // The corners lie L from p, so the edges pass at L / 2: with weite = 5 that is 100 and 50, far
    // from the region where the points are drawn.
    const double L = 20 * weite;
    for (int i = 0; i < faelle; ++i) {
        double p[3];
        double n[3];
        ebene(i, p, n);
        // The helper axis must not be parallel to n, or the cross product would vanish. For n =
        // (1, 0, 0) the y axis is taken, for n = (0, 0, 1) the x axis.
        const double quer[3] = {std::fabs(n[0]) < 0.6 ? 1.0 : 0.0, std::fabs(n[0]) < 0.6 ? 0.0 : 1.0, 0};
        double u[3];
        double v[3];
        prof::kreuz3(n, quer, u);
        // Only u needs scaling; v is the product of two perpendicular unit vectors and already has
        // length 1.
        prof::normiere3(u);
        prof::kreuz3(n, u, v);
        // Either turning sense, so that the face normal takes both signs.
        const double sinn = i % 2 ? 1 : -1;
        const double phi = winkel(gen);
        double ecken[3][3];
        for (int k = 0; k < 3; ++k) {
            const double c = L * std::cos(phi + sinn * 2 * M_PI * k / 3);
            const double s = L * std::sin(phi + sinn * 2 * M_PI * k / 3);
            for (int j = 0; j < 3; ++j)
                ecken[k][j] = p[j] + c * u[j] + s * v[j];
        }
        // Applied here whatever flache_dreiecke says.
        if (flache_kante(ecken))
            continue;
        const double h = -prof::skalar3(n, p);
        const double soll = ref.ebene_min(n, h);
        prof::Dreieck dreieck(ecken[0], ecken[1], ecken[2]);
        double r[3];
        double c[3];
        double d;
        double d6;
        try {
            d = dreieck.abstand(lage, *werkzeug, r);
            d6 = dreieck.abstand_kontakt(lage, *werkzeug, c);
        } catch (...) {
            f.melde(text("plane triangle throws", p, n));
            continue;
        }
        // The two triangle calls must agree exactly; only the reference is given a tolerance.
        if (!(std::fabs(d - soll) <= 1e-9) || d6 != d) {
            f.melde(text("plane triangle distance", p, n) + " " + std::to_string(d) + " " + std::to_string(soll));
            continue;
        }
        // The direction the slot itself gives, for either orientation.
        double r3[3];
        werkzeug->abstand_ebene(p, n, r3);
        if (const char* fehler = ebenenantwort(n, h, d, r, c, r3))
            f.melde(text(fehler, p, n) + " through the triangle");
    }

    return f;
}

// Sweeps random edges along random directions and leaves the comparison to kantenstrahl, with
// grazing sweeps excluded. Resetting treffer belongs here, because kantenstrahl only adds to it.
Fehlschlaege Pruefung::kantenstrahlen(int faelle)
{
    Fehlschlaege f;
    std::uniform_real_distribution<double> ende(-1, 1);
    treffer = 0;
    for (int i = 0; i < faelle; ++i) {
        double A[3], B[3], v[3];
        punkt(A);
        // Each coordinate of B stays within 1 of A, which keeps the edges short.
        for (int k = 0; k < 3; ++k)
            B[k] = A[k] + ende(gen);
        if (i % 10 == 0)
            B[0] = A[0], B[1] = A[1]; // vertical edges
        else if (i % 10 == 1)
            B[2] = A[2]; // horizontal edges
        richtung(v);
        const std::string fehler = kantenstrahl(A, B, v, true);
        if (!fehler.empty())
            f.melde(fehler);
    }
    return f;
}

// Checks one edge moved along v and returns an empty string on success, otherwise a description of
// the failure. With ohne_streifende false, sweeps that barely touch must match the reference count
// as well.
std::string Pruefung::kantenstrahl(const double A[3], const double B[3], const double v[3], bool ohne_streifende)
{
    double soll[2];
    double tiefe;
    const int n_soll = ref.kantenstrahl(A, B, v, soll, tiefe);
    if (ohne_streifende && std::fabs(tiefe) < 1e-6)
        return {};
    prof::Kante kante(A, B);
    double t[2];
    int n;
    try {
        n = kante.schnitt_strahl(lage, *werkzeug, v, t);
    } catch (...) {
        return text("edge sweep throws", A, B) + " " + text("along", v);
    }
    if (n != n_soll)
        return text("edge sweep count", A, B) + " " + text("along", v);
    if (n == 0)
        return {};
    // Counted before the ends are checked, so a sweep with wrong ends still counts as a hit.
    ++treffer;
    const double E[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    for (int k = 0; k < 2; ++k) {
        // The edge is moved back by t times v: A at x = 3 with v = (2, 0, 0) and t = 1.5 arrives
        // at x = 0. There the whole piece must just touch the solid, so its smallest distance has
        // to be zero.
        const double Q[3] = {A[0] - t[k] * v[0], A[1] - t[k] * v[1], A[2] - t[k] * v[2]};
        double l;
        const double d = ref.linie_min(Q, E, 0, 1, l);
        if (std::fabs(d) > 1e-9 || std::fabs(t[k] - soll[k]) * prof::betrag3(v) > 1e-6)
            return text("edge sweep end", A, B) + " " + text("along", v) + " " + std::to_string(d) + " "
                   + std::to_string(t[k] - soll[k]);
    }
    return {};
}

// Of each 50 cases the first gets a normal along the axis and the second one square to it,
// positions random draws would hardly hit. Scaling comes last because zeroing components changes
// the length.
void Pruefung::normale(int i, double n[3])
{
    richtung(n);
    if (i % 50 == 0)
        n[0] = n[1] = 0;
    else if (i % 50 == 1)
        n[2] = 0;
    prof::normiere3(n);
}

void Pruefung::ebene(int i, double p[3], double n[3])
{
    punkt(p);
    normale(i, n);
}

// Judges the answer for a plane at distance d and returns null when it holds, otherwise a short
// label for the report. Both the direct plane check and the large triangle use it.
const char* Pruefung::ebenenantwort(const double n[3], double h, double d, const double r[3], const double c[3],
                          const double r_andere[3]) const
{
    // For d = 2 the contact lies on the surface, at reference distance 0. For d = -0.3 it is the
    // deepest point, at reference distance -0.3, and must lie in the plane.
    if (std::fabs(ref.abstand(c) - std::min(d, 0.0)) > 1e-9 || (d <= 0 && std::fabs(prof::skalar3(n, c) + h) > 1e-9))
        return "plane contact point";
    // A direction is required only for a plane clear of the solid.
    if (d <= 0)
        return nullptr;
    // Going d along r from the contact must land on the plane, which fixes the sign of r as
    // pointing away from the solid.
    const double X[3] = {c[0] + d * r[0], c[1] + d * r[1], c[2] + d * r[2]};
    if (std::fabs(prof::skalar3(n, X) + h) > 1e-9 || std::fabs(prof::betrag3(r) - 1) > 1e-12
        || std::fabs(r_andere[0] - r[0]) + std::fabs(r_andere[1] - r[1]) + std::fabs(r_andere[2] - r[2]) > 1e-12)
        return "plane direction";
    return nullptr;
}

// Tells whether an edge is nearly but not exactly horizontal: a height difference of 5e-7 counts,
// one of 0 does not. The limits match those for lines in linien.
bool Pruefung::flache_kante(const double ecken[3][3])
{
    for (int k = 0; k < 3; ++k) {
        const double* a = ecken[k];
        // The remainder closes the ring, so the third edge runs from corner 2 back to corner 0.
        const double* b = ecken[(k + 1) % 3];
        const double D[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        if (D[2] != 0 && (std::fabs(D[2]) < 1e-6 || std::pow(prof::betrag2(D) / D[2], 2) > 1e9))
            return true;
    }
    return false;
}

// Draws from the box of half width weite between z0 and z1. The draws advance the shared
// generator, so adding or reordering one changes the cases that follow.
void Pruefung::punkt(double p[3])
{
    std::uniform_real_distribution<double> xy(-weite, weite);
    std::uniform_real_distribution<double> z(z0, z1);
    p[0] = xy(gen);
    p[1] = xy(gen);
    p[2] = z(gen);
}

// Moves p to a new height and next to the mantle while keeping its angle round the axis. The
// offset of up to 3e-9 falls on both sides, so the sign change at the surface is exercised.
void Pruefung::nah_am_mantel(double p[3])
{
    std::uniform_real_distribution<double> z(z_unten, z_oben);
    std::uniform_real_distribution<double> spiel(-3e-9, 3e-9);
    p[2] = z(gen);
    const double rho = std::hypot(p[0], p[1]);
    const double r = werkzeug->radius(p[2]) + spiel(gen);
    // With p = (3, 4), rho is 5, and a target radius of 2.5 gives (1.5, 2). A point on the axis
    // would divide by zero, so the caller must not pass one.
    p[0] *= r / rho;
    p[1] *= r / rho;
}

// The vector is deliberately left unscaled, so callers meet lengths up to about 1.73; those
// needing a unit vector normalise it themselves.
void Pruefung::richtung(double d[3])
{
    std::uniform_real_distribution<double> e(-1, 1);
    for (int i = 0; i < 3; ++i)
        d[i] = e(gen);
}

} // namespace rotref
