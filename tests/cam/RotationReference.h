#pragma once

// A sampled reference for solids of revolution about the z axis, to check
// the contact kernel's shapes against. The solid is given by its meridian
// profile: a chain of segments and circular arcs in the (z, r) half-plane
// from an axis point to another axis point; the axis closes it. Its exact
// 2-D signed distance gives the 3-D one; minima along lines and over planes
// come from even samples refined by golden section until convexity bounds
// the rest (the signed distance of a convex solid is convex), intervals
// from bisection.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace rotref {

// The sampled searches evaluate these lengths millions of times; the
// library's hypot guards against overflow the reference's sizes never
// reach and costs most of the tests' run.
inline double laenge(double a, double b) { return std::sqrt(a * a + b * b); }
inline double laenge(double a, double b, double c) { return std::sqrt(a * a + b * b + c * c); }

class Profil
{
public:
    void strecke(double z0, double r0, double z1, double r1) { fuege_an({false, z0, r0, z1, r1, 0, 0, 0, 0, 0}); }
    // The arc about (zm, rm) of radius R from angle w0 through the signed
    // sweep dw; angles are measured from the z direction towards r.
    void bogen(double zm, double rm, double R, double w0, double dw)
    {
        fuege_an({true, zm + R * std::cos(w0), rm + R * std::sin(w0), zm + R * std::cos(w0 + dw),
                  rm + R * std::sin(w0 + dw), zm, rm, R, w0, dw});
    }
    // The same arc from the point (z0, r0) to (z1, r1), its sweep the short
    // way round; the ends are kept exactly, so that two arcs meet in one
    // point.
    void bogen_von_bis(double zm, double rm, double R, double z0, double r0, double z1, double r1);

    // Signed distance of the meridian point: negative inside. The searches
    // call it hundreds of millions of times and the tests compile with
    // little optimisation, which would leave each piece's distance a call.
    [[gnu::flatten]] double abstand2(double z, double r) const;

    // The distances of the meridian point to each piece, ascending.
    std::vector<double> teilabstaende(double z, double r) const;

    // Inline, so that the searches' lambdas call the meridian distance
    // directly.
    double abstand(const double X[3]) const { return abstand2(X[2], laenge(X[0], X[1])); }

    // Central differences of the signed distance.
    void gradient(const double X[3], double g[3], double h = 1e-6) const;

    // The radius of a sphere about the origin that holds the solid.
    double umkreis() const;

    // Least signed distance along X(t) = P + t*D for t in [a, b], as
    // minimum() gives it (t receives the minimiser). Not a template: the
    // search over the line is compiled once, in the reference's own unit,
    // and is never one symbol with a less optimised copy of the tests'.
    double linie_min(const double P[3], const double D[3], double a, double b, double& t, int n = 64,
                     double schranke = -std::numeric_limits<double>::infinity(),
                     double vermutung = std::numeric_limits<double>::quiet_NaN()) const;

    // Least signed distance over the plane n.X + h = 0 (n not zero). The
    // plane and the solid are symmetric about the meridian plane holding
    // n, so by convexity a minimiser lies on their common line.
    double ebene_min(const double n[3], double h) const;

private:
    // The signed distance along X(t) = P + t*D.
    auto entlang(const double P[3], const double D[3]) const
    {
        const double p[3] = {P[0], P[1], P[2]};
        const double d[3] = {D[0], D[1], D[2]};
        return [this, p, d](double t) {
            const double X[3] = {p[0] + t * d[0], p[1] + t * d[1], p[2] + t * d[2]};
            return abstand(X);
        };
    }

    struct Teil
    {
        bool bogen;
        double z0, r0, z1, r1; // ends
        double zm, rm, R, w0, dw; // arcs only
        // Kept from the ends and angles, as the distance asks for them at
        // every evaluation: a segment's direction and squared length; an
        // arc's start and end directions (cos, sin of w0 and w0 + dw), the
        // sense of its sweep and whether it sweeps more than half a turn.
        double ez = 0, er = 0, l2 = 0;
        double az = 0, ar = 0, bz = 0, br = 0, sinn = 1;
        bool weit = false;

        // Crossings count the arc without its end, where the next piece
        // starts, so that a ray through a joint of two arcs counts once.
        bool im_bogen(double w, bool mit_ende = true) const
        {
            const double zwei_pi = 2 * M_PI;
            double rel = std::fmod((dw >= 0 ? w - w0 : w0 - w), zwei_pi);
            if (rel < 0)
                rel += zwei_pi;
            return mit_ende ? rel <= std::fabs(dw) : rel < std::fabs(dw);
        }

        // Whether the direction (dz, dr) from the centre lies within the
        // sweep, ends included: the test of im_bogen on its angle, told by
        // the signs of its cross products with the start and end directions
        // rather than by an arc tangent. Where the two could disagree, on an
        // end's direction, the arc's distance and its end's are the same.
        bool im_sektor(double dz, double dr) const
        {
            const double nach_anfang = sinn * (az * dr - ar * dz);
            const double vor_ende = sinn * (dz * br - dr * bz);
            return weit ? nach_anfang >= 0 || vor_ende >= 0 : nach_anfang >= 0 && vor_ende >= 0;
        }

        // The distance of the meridian point, folded into the least so far:
        // the squares of the lengths apart, rooted once by the caller, as
        // the root of the least square is the least root.
        void abstand(double z, double r, double& quadrat, double& direkt) const
        {
            const auto quadrat_von = [](double a, double b) { return a * a + b * b; };
            if (bogen) {
                const double dz = z - zm;
                const double dr = r - rm;
                if (im_sektor(dz, dr))
                    direkt = std::min(direkt, std::fabs(laenge(dz, dr) - R));
                else
                    quadrat = std::min({quadrat, quadrat_von(z - z0, r - r0), quadrat_von(z - z1, r - r1)});
                return;
            }
            const double s = std::clamp(((z - z0) * ez + (r - r0) * er) / l2, 0.0, 1.0);
            quadrat = std::min(quadrat, quadrat_von(z - z0 - s * ez, r - r0 - s * er));
        }
        double abstand(double z, double r) const
        {
            double quadrat = std::numeric_limits<double>::infinity();
            double direkt = std::numeric_limits<double>::infinity();
            abstand(z, r, quadrat, direkt);
            return std::min(std::sqrt(quadrat), direkt);
        }

        // Crossings of the ray from (z, r) towards growing r.
        int schnitte(double z, double r) const
        {
            if (!bogen) {
                if ((z0 <= z) == (z1 <= z))
                    return 0;
                const double rs = r0 + (z - z0) / (z1 - z0) * (r1 - r0);
                return rs > r ? 1 : 0;
            }
            const double dz = z - zm;
            if (std::fabs(dz) >= R)
                return 0;
            const double w = std::sqrt(R * R - dz * dz);
            // An arc on the far side of its centre (angles in [0, pi]) runs
            // monotonously in z: it crosses once where its ends' heights
            // enclose z, half-open as a segment, so that a ray through the
            // joint of two pieces counts once.
            if (r0 >= rm && r1 >= rm && std::fabs(dw) <= M_PI) {
                if ((z0 <= z) == (z1 <= z))
                    return 0;
                return rm + w > r ? 1 : 0;
            }
            int n = 0;
            for (const double rs : {rm - w, rm + w})
                if (rs > r && im_bogen(std::atan2(rs - rm, dz), false))
                    ++n;
            return n;
        }
    };

    void fuege_an(Teil t);

    std::vector<Teil> teile;

public:
    // A lower bound of a convex function over [x[0], x[3]] from its values
    // there (x ascending): on each gap the function lies above the lines
    // through the neighbouring pairs of points, extended.
    static double konvex_untergrenze(const double x[4], const double v[4])
    {
        const auto gerade = [&](int i, double u) { return v[i] + (v[i + 1] - v[i]) / (x[i + 1] - x[i]) * (u - x[i]); };
        const double links = std::min(v[1], gerade(1, x[0]));
        const double rechts = std::min(v[2], gerade(1, x[3]));
        // In the middle gap the higher of the two outer lines; its least
        // lies at an end of the gap or where the lines cross.
        const auto hoeher = [&](double u) { return std::max(gerade(0, u), gerade(2, u)); };
        double mitte = std::min(hoeher(x[1]), hoeher(x[2]));
        const double sa = (v[1] - v[0]) / (x[1] - x[0]);
        const double sb = (v[3] - v[2]) / (x[3] - x[2]);
        if (sb > sa) {
            const double kreuz = (v[2] - v[1] + sa * x[1] - sb * x[2]) / (sa - sb);
            if (kreuz > x[1] && kreuz < x[2])
                mitte = std::min(mitte, hoeher(kreuz));
        }
        return std::min({links, mitte, rechts});
    }

    // Least value of a convex function on [a, b]: the least of n + 1 even
    // samples brackets it, golden section refines; t receives the
    // minimiser. The samples of a convex function fall, then rise, so the
    // least is found by bisecting on which way they go, each step settled
    // by two neighbours (a tie has the least on its left, as in order).
    // Given a guess of the minimiser (not NaN), the guess brackets it
    // instead where it is no higher than the ends of a stretch about it (by
    // convexity nothing beyond such an end is lower), the stretch widened
    // until it is or the samples remain. The stretch is no narrower than a
    // sixteenth of the samples' spacing: rounding in its values, amplified
    // by how far beyond the ends a lower point could lie, stays as small.
    // Given a bound, the search ends at the first value at or below it and
    // gives that value: the least value is at or below the bound exactly
    // when one is, as golden section only ever drops the higher of its two
    // inner values. Without one it ends once the convexity bound of the
    // bracket's values is within a hair of the least value found, giving
    // that value and its place; with one, once that bound passes it, giving
    // the bound.
    template <class F>
    static double minimum(const F& f, double a, double b, double& t, int n = 64,
                          double schranke = -std::numeric_limits<double>::infinity(),
                          double vermutung = std::numeric_limits<double>::quiet_NaN())
    {
        bool erreicht = false;
        double bester_wert = std::numeric_limits<double>::infinity();
        double bester_ort = a;
        const auto wert_bei = [&](double x) {
            const double v = f(x);
            if (v <= schranke && !erreicht) {
                erreicht = true;
                t = x;
            }
            if (v < bester_wert) {
                bester_wert = v;
                bester_ort = x;
            }
            return v;
        };
        double lo = a, hi = b, f_lo = 0, f_hi = 0, wert = 0;
        bool geklammert = false;
        if (vermutung == vermutung) {
            const double m = std::clamp(vermutung, a, b);
            const double fm = wert = wert_bei(m);
            if (erreicht)
                return fm;
            for (double h = (b - a) / n / 16; !geklammert && h < b - a; h *= 16) {
                lo = std::max(a, m - h);
                hi = std::min(b, m + h);
                f_lo = lo == m ? fm : wert_bei(lo);
                if (erreicht)
                    return f_lo;
                f_hi = hi == m ? fm : wert_bei(hi);
                if (erreicht)
                    return f_hi;
                geklammert = (lo == a || f_lo >= fm) && (hi == b || f_hi >= fm);
            }
        }
        if (!geklammert) {
            const auto stelle = [&](int i) { return a + (b - a) * i / n; };
            // On the stack for the usual counts: the searches run millions
            // of times.
            std::array<double, 65> puffer;
            std::vector<double> gross;
            double* werte = puffer.data();
            if (n + 1 > int(puffer.size())) {
                gross.resize(n + 1);
                werte = gross.data();
            }
            std::fill(werte, werte + n + 1, std::numeric_limits<double>::quiet_NaN());
            const auto probe = [&](int i) {
                if (!(werte[i] == werte[i]))
                    werte[i] = wert_bei(stelle(i));
                return werte[i];
            };
            int links = 0;
            int rechts = n;
            while (rechts - links > 1) {
                const int m = (links + rechts) / 2;
                const double vm = probe(m);
                if (erreicht)
                    return vm;
                const double vn = probe(m + 1);
                if (erreicht)
                    return vn;
                if (vm <= vn)
                    rechts = m;
                else
                    links = m + 1;
            }
            int beste = links;
            for (const int i : {links, rechts}) {
                const double v = probe(i);
                if (erreicht)
                    return v;
                if (v < werte[beste])
                    beste = i;
            }
            wert = werte[beste];
            lo = stelle(std::max(beste - 1, 0));
            hi = stelle(std::min(beste + 1, n));
            // The bracket's ends' values, for its convexity bound.
            f_lo = probe(std::max(beste - 1, 0));
            if (erreicht)
                return f_lo;
            f_hi = probe(std::min(beste + 1, n));
            if (erreicht)
                return f_hi;
        }
        const double g = (std::sqrt(5.0) - 1) / 2;
        double x1 = hi - g * (hi - lo);
        double x2 = lo + g * (hi - lo);
        double f1 = wert_bei(x1);
        double f2 = wert_bei(x2);
        const bool offen = schranke == -std::numeric_limits<double>::infinity();
        for (int i = 0; !erreicht && i < 200 && hi - lo > 1e-14 * (1 + std::fabs(lo)); ++i) {
            const double x[4] = {lo, x1, x2, hi};
            const double v[4] = {f_lo, f1, f2, f_hi};
            const double grenze = konvex_untergrenze(x, v);
            if (offen ? bester_wert - grenze <= 1e-13 * (1 + std::fabs(bester_wert)) : grenze > schranke) {
                t = bester_ort;
                return offen ? bester_wert : grenze;
            }
            if (f1 < f2) {
                hi = x2;
                f_hi = f2;
                x2 = x1;
                f2 = f1;
                x1 = hi - g * (hi - lo);
                f1 = wert_bei(x1);
            } else {
                lo = x1;
                f_lo = f1;
                x1 = x2;
                f1 = f2;
                x2 = lo + g * (hi - lo);
                f2 = wert_bei(x2);
            }
        }
        if (erreicht)
            return std::min(f1, f2);
        t = (lo + hi) / 2;
        return std::min({f(t), wert, f1, f2});
    }

    // Where a convex function is at most 0 on [a, b], f(a) and f(b) being
    // positive: 2 with the ends by bisection, or 0. tiefe receives the least
    // value, so that callers can leave grazing cases aside. wert(x) has the
    // sign of f(x) and a magnitude no greater, where a caller knows a
    // cheaper way to say so; f changes by at most lipschitz per unit of x,
    // so no end lies nearer to x than that magnitude allows, and each step
    // of the bisection moves its side on by so much.
    template <class F, class Wert>
    static int intervall(const F& f, const Wert& wert, double lipschitz, double a, double b, double t[2],
                         double& tiefe)
    {
        double tm;
        tiefe = minimum(f, a, b, tm);
        if (tiefe > 0)
            return 0;
        const auto nullstelle = [&](double aussen, double innen) {
            for (int i = 0; i < 200 && std::fabs(aussen - innen) > 1e-15 * (1 + std::fabs(innen)); ++i) {
                const double mitte = (aussen + innen) / 2;
                const double v = wert(mitte);
                // Less a margin for the rounding of the value.
                const double frei = std::max(std::fabs(v) - 1e-12, 0.0) / lipschitz;
                double& seite = v > 0 ? aussen : innen;
                const double gegen = v > 0 ? innen : aussen;
                seite = mitte;
                if (frei < std::fabs(gegen - mitte))
                    seite = mitte + (gegen > mitte ? frei : -frei);
            }
            return innen;
        };
        t[0] = nullstelle(a, tm);
        t[1] = nullstelle(b, tm);
        return 2;
    }
    template <class F>
    static int intervall(const F& f, double lipschitz, double a, double b, double t[2], double& tiefe)
    {
        return intervall(f, f, lipschitz, a, b, t, tiefe);
    }

    // Least signed distance over the triangle ABC: the least over each
    // line across it is convex in the line's position.
    double dreieck_min(const double A[3], const double B[3], const double C[3]) const;

    // The translations s for which P - s*D lies in the solid (D not zero).
    int strahl(const double P[3], const double D[3], double t[2], double& tiefe) const;

    // The translations s for which the edge A..B moved by -s*D meets the
    // solid: the least distance over the edge is convex in s.
    int kantenstrahl(const double A[3], const double B[3], const double D[3], double t[2], double& tiefe) const;
};

// The meridian profile of a cone segment.
Profil konus(double hoehe, double r_unten, double r_oben, double z_unten);

// The meridian profile of a cylinder segment.
Profil zylinder(double hoehe, double radius, double z_unten);

// The meridian profile of a barrel segment: an arc of radius R bulging
// outwards from the bottom rim to the top rim, closed by the two discs.
Profil fass(double r_unten, double r_oben, double hoehe, double R, double z_unten);

} // namespace rotref

namespace rotref {

// The meridian profile of a torus tool: the bottom disc, the outer half
// circle of the tube about the core disc's rim, the top disc.
Profil torus(double scheibenradius, double bogenradius, double z_unten);

// The torus tool measured independently of any profile: the distance of X
// to the core disc minus the tube radius.
double torus_kernabstand(double scheibenradius, double bogenradius, double z_unten, const double X[3]);

} // namespace rotref

namespace rotref {

// The meridian profile of a lens tool: the upper arc about the centre below
// the equator from the top apex to the rim, the lower arc about the centre
// above it from the rim to the bottom apex.
Profil linse(double hoehe, double durchmesser, double z_unten);

} // namespace rotref

namespace rotref {

// The meridian profile of a flat lens: the bottom disc, the lower arc about
// its centre on the disc radius above the equator up to the equator, the
// upper arc about the centre below it up to the top rim, the top disc.
Profil linse_flach(double hoehe, double durchmesser, double scheibenradius, double z_unten);

} // namespace rotref
