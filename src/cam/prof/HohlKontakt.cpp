/*
 * Finds the time intervals in which a hollow tool, an outer part with a cavity given by an inner
 * part, is in contact with a simplex during a motion. hohl_vorlauf settles the cases that need no
 * cavity work. band_grenzen and vereinige cut time into stretches on which each corner stays
 * below, within or above the inner part's height band. hohl_intervalle then walks ascending
 * boundaries, takes the outer part's contact on each stretch, removes what the cavity frees and
 * joins pieces that touch.
 */
#include "cam/prof/HohlKontakt.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/HohlWerkzeugTeil.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Motion.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace prof {

void pruefe_kapazitaet(int kapazitaet)
{
    if (kapazitaet < 1)
        throw std::invalid_argument("hollow-tool contact intervals need room for at least one interval");
}

// Fills lage only when the distance at t is zero or less; on false it is left untouched.
bool seitenlage(HohlWerkzeugTeil& teil, Motion& bewegung, double t, Simplex& simplex, Seitenlage& lage)
{
    if (teil.abstand(t, bewegung, simplex) > 0)
        return false;
    lage.zlo = teil.z_unten();
    lage.zhi = teil.z_oben();
    lage.rlo = teil.radius_unten();
    lage.rhi = teil.radius_oben();
    bewegung.lage(t, lage.pose);
    return true;
}

// The result 2 is not a count of intervals: it tells the caller that u and w are set and the
// cavity must still be examined. With 0 or 1 the answer is final, and w is meaningless.
int hohl_vorlauf(HohlWerkzeugTeil& aussen, HohlWerkzeugTeil& innen, Motion& bewegung, Simplex& simplex,
                 int kapazitaet, double anfaenge[], double enden[], double t0, double t1, double u[2], double w[2])
{
    pruefe_kapazitaet(kapazitaet);
    if (!aussen.kontaktintervall(bewegung, simplex, u, t0, t1))
        return 0;
    if (!innen.kontaktintervall(bewegung, simplex, w, u[0], u[1])) {
        anfaenge[0] = u[0];
        enden[0] = u[1];
        return 1;
    }
    return 2;
}

// Entry i of ort holds from t[i] to t[i+1]: 0 below the band, 1 inside, 2 above. With band 0 to
// 10, times 0 to 8, entry at 2 through height 0 and exit at 5 through height 10, t is 0, 2, 5, 8
// and ort is 0, 1, 2, 1. The last ort has no stretch after it.
Bandgrenzen band_grenzen(Motion& bewegung, const HohlWerkzeugTeil& innen, const double punkt[3], double w0,
                         double w1)
{
    const double zlo = innen.z_unten(), zhi = innen.z_oben();
    double ta[Motion::max_bandintervalle], za[Motion::max_bandintervalle], te[Motion::max_bandintervalle],
        ze[Motion::max_bandintervalle];
    const int m = bewegung.hoehen_intervalle(punkt, w0, w1, zlo, zhi, ta, za, te, ze);
    Bandgrenzen g;
    auto ort_nach = [&](double z) { return std::fabs(z - zlo) < 1e-9 ? 0 : 2; };
    if (m == 0) {
        Lage pose;
        bewegung.lage(w0, pose);
        double p[3];
        pose.nach_werkzeug(punkt, p);
        // Without any band interval the point must stay on one side throughout, so a start
        // strictly inside is a contradiction.
        if (zlo < p[2] && p[2] < zhi)
            throw HohlWerkzeugTeilFehler();
        g.t = {w0, w1};
        g.ort = {zlo >= p[2] ? 0 : 2, 1};
        return g;
    }
    if (w0 < ta[0] - 1e-12) {
        g.t.push_back(w0);
        g.ort.push_back(ort_nach(za[0]));
    }
    for (int i = 0; i < m; ++i) {
        g.t.push_back(ta[i]);
        g.ort.push_back(1);
        g.t.push_back(te[i]);
        g.ort.push_back(te[i] < w1 - 1e-12 ? ort_nach(ze[i]) : 1);
    }
    if (w1 > te[m - 1]) {
        g.t.push_back(w1);
        g.ort.push_back(1);
    }
    return g;
}

// Needs at least one corner, and no empty list. Lists 0, 2, 8 and 0, 5, 8 merge to 0, 2, 5, 8;
// times within 1e-12 of a boundary fall together with it.
Stuecke vereinige(const std::vector<Bandgrenzen>& ecken)
{
    Stuecke s;
    std::vector<std::size_t> zeiger(ecken.size(), 0);
    std::vector<int> orte(ecken.size(), 1);
    double aktuell = ecken.front().t.front();
    for (const Bandgrenzen& g : ecken)
        aktuell = std::min(aktuell, g.t.front());
    for (;;) {
        // Every list moves past the entries at the boundary reached.
        bool offen = false;
        double naechste = 0;
        for (std::size_t c = 0; c < ecken.size(); ++c) {
            while (zeiger[c] < ecken[c].t.size() && ecken[c].t[zeiger[c]] <= aktuell + 1e-12)
                orte[c] = ecken[c].ort[zeiger[c]++];
            if (zeiger[c] < ecken[c].t.size()) {
                naechste = offen ? std::min(naechste, ecken[c].t[zeiger[c]]) : ecken[c].t[zeiger[c]];
                offen = true;
            }
        }
        s.grenzen.push_back(aktuell);
        s.orte.push_back(orte);
        if (!offen)
            return s;
        aktuell = naechste;
    }
}

// Returns the count, or -kapazitaet when another start finds no room; all slots then hold finished
// intervals. L must be non-empty and ascending.
int hohl_intervalle(Motion& bewegung, HohlWerkzeugTeil& aussen, Simplex& simplex, double u0, double u1,
                    const std::vector<double>& L, const Hohlraumkontakt& hohlraum, int kapazitaet,
                    double anfaenge[], double enden[], bool relativ)
{
    pruefe_kapazitaet(kapazitaet);
    int n = 0;
    // True while anfaenge[n] is written but enden[n] is not, which lets an interval run on across
    // stretches.
    bool offen = false;
    // Writing a start needs room; an end goes where its start went.
    auto beginne = [&](double t) {
        if (n + 1 > kapazitaet)
            return false;
        anfaenge[n] = t;
        offen = true;
        return true;
    };
    auto beende = [&](double t) {
        if (!offen)
            return;
        enden[n] = t;
        ++n;
        offen = false;
    };

    if (u0 < L.front() - 1e-7) {
        double c[2];
        if (!aussen.kontaktintervall(bewegung, simplex, c, u0, L.front()))
            throw HohlWerkzeugTeilFehler();
        if (!beginne(c[0]))
            return -kapazitaet;
        if (c[1] < L.front() - 1e-7)
            beende(c[1]);
    }
    for (std::size_t k = 0; k + 1 < L.size(); ++k) {
        if (L[k + 1] - L[k] < 1e-7)
            continue;
        // Each query reports a single interval, so halving lets one stretch yield two separate
        // contacts.
        const double mitte = (L[k] + L[k + 1]) / 2;
        for (const auto& [a, b] : {std::pair{L[k], mitte}, std::pair{mitte, L[k + 1]}}) {
            double x[2];
            if (!aussen.kontaktintervall(bewegung, simplex, x, a, b) || x[1] - x[0] < 1e-7 * (relativ ? b - a : 1)) {
                beende(a);
                continue;
            }
            if (a < x[0] - 1e-7)
                beende(a);
            double y[2];
            // y is the part of the contact the cavity frees: x = 2 to 6 with y = 3 to 5 leaves 2
            // to 3 and 5 to 6.
            if (hohlraum(k, x[0], x[1], y)) {
                if (x[0] < y[0] - 1e-7 && !offen && !beginne(x[0]))
                    return -kapazitaet;
                beende(y[0]);
                if (y[1] < x[1] - 1e-7 && !beginne(y[1]))
                    return -kapazitaet;
            } else if (!offen && !beginne(x[0])) {
                return -kapazitaet;
            }
            // Contact reaching b stays open, so the next half continues it instead of starting a
            // new interval.
            if (x[1] < b - 1e-7)
                beende(x[1]);
        }
    }
    const double l = L.back();
    if (l < u1 - 1e-7) {
        double z[2];
        if (!aussen.kontaktintervall(bewegung, simplex, z, l, u1))
            throw HohlWerkzeugTeilFehler();
        // A tail contact starting at l extends the open interval and takes no new slot.
        if (offen && l >= z[0] - 1e-7) {
            enden[n] = z[1];
            return n + 1;
        }
        beende(l);
        if (!beginne(z[0]))
            return -kapazitaet;
        beende(z[1]);
    } else {
        beende(u1);
    }
    return n;
}

} // namespace prof
