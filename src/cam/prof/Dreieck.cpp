/*
 * Measures a triangle against a tool, a single point or a hollow tool part, at one pose or over a
 * stretch of motion. Tool distances are delegated to shared routines, while the point distance is
 * worked out here from the plane and the edge normals. The two hollow-part methods share one
 * scheme: sort the corners into below, within and above the part's height band, then test the
 * corners within it and the edge crossings at its ends. One does so at a single parameter, the
 * other on pieces of the range, narrowing an interval test by test.
 */
#include "cam/prof/Dreieck.h"

#include "cam/prof/Abstand.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/HohlKontakt.h"
#include "cam/prof/HohlWerkzeugTeil.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kreisscheibe.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Motion.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"

#include <cmath>
#include <vector>

namespace prof {

// The hints are passed by address and stay with the triangle between calls, so simultaneous
// queries on one object would share them.
double Dreieck::abstand(const Lage& lage, Werkzeug& werkzeug, double richtung[3])
{
    return dreieck_abstand(lage, werkzeug, *this, richtung, &ecken_hinweis, &kanten_hinweis);
}

double Dreieck::abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, double punkt[3])
{
    return dreieck_abstand_kontakt(lage, werkzeug, *this, punkt, &ecken_hinweis, &kanten_hinweis);
}

namespace {

// The position of X's foot point along edge i (0 at corner i, 1 at the next).
double kantenlage(const DreieckDaten& d, int i, const double X[3])
{
    double v[3];
    linkomb3(1, d.ecken[i], -1, X, v);
    return -skalar3(v, d.kanten[i]) / (d.kantenlaengen[i] * d.kantenlaengen[i]);
}

bool auf_kante(double lambda)
{
    return lambda > -1e-9 && lambda < 1.000000001;
}

double entfernung(const double X[3], const double Y[3])
{
    double v[3];
    linkomb3(1, X, -1, Y, v);
    return betrag3(v);
}

} // namespace

double Dreieck::abstand_punkt(const double X[3]) const
{
    // Signed step along the normal from X to the plane. With normal (0,0,1), ebenen_abstand -2 and
    // X at height 5, s is 2 - 5 = -3, the foot point lands at height 2, and the distance is 3 if
    // that point is inside.
    const double s = -ebenen_abstand - skalar3(normale, X);
    double fuss[3];
    linkomb3(1, X, s, normale, fuss);
    double a[3];
    int verletzt = 0;
    for (int i = 0; i < 3; ++i) {
        a[i] = skalar3(kanten_normalen[i], fuss) + kanten_abstaende[i];
        // Edge distances are positive towards the inside. The tolerance lets a foot point on an
        // edge, or a rounding error outside it, count as inside.
        if (a[i] <= -1e-9)
            ++verletzt;
    }
    if (verletzt == 0)
        return std::fabs(s);

    // The nearest point on edge i, or the corner its foot point lies beyond.
    auto naechster = [&](int i, double lambda, double Y[3]) {
        if (auf_kante(lambda))
            linkomb3(1, ecken[i], lambda, kanten[i], Y);
        else
            for (int j = 0; j < 3; ++j)
                Y[j] = ecken[lambda >= 0 ? (i + 1) % 3 : i][j];
    };
    double Y[3];
    if (verletzt == 1) {
        const int i = a[0] <= -1e-9 ? 0 : (a[1] <= -1e-9 ? 1 : 2);
        naechster(i, kantenlage(*this, i, X), Y);
        return entfernung(X, Y);
    }
    if (verletzt == 2) {
        // j is the one edge not violated. The other two meet at corner q = (j + 2) % 3, where edge
        // q starts: for j = 0 they are edges 1 and 2, meeting at corner 2. The foot point on edge
        // q therefore decides first.
        const int j = a[0] > -1e-9 ? 0 : (a[1] > -1e-9 ? 1 : 2);
        const int q = (j + 2) % 3;
        const double lambda = kantenlage(*this, q, X);
        if (auf_kante(lambda)) {
            naechster(q, lambda, Y);
        } else if (lambda <= 1.0) {
            // Beyond the start of edge q: the edge arriving there decides.
            const int q2 = (q + 2) % 3;
            naechster(q2, kantenlage(*this, q2, X), Y);
        } else {
            for (int k = 0; k < 3; ++k)
                Y[k] = ecken[(q + 1) % 3][k];
        }
        return entfernung(X, Y);
    }
    // A valid triangle has no point outside all three edge lines.
    throw DreiecksFehler();
}

// Returns 1 if the tested part of the triangle lies in the cavity, 0 if not, and -1 if seitenlage
// supplies no levels. Between the levels the triangle is a convex polygon whose vertices are the
// corners inside and the points where edges cross a level; each case below tests just those
// vertices.
int Dreieck::seite(HohlWerkzeugTeil& teil, Motion& bewegung, double t)
{
    Seitenlage lage;
    if (!seitenlage(teil, bewegung, t, *this, lage))
        return -1;
    const double zlo = lage.zlo, zhi = lage.zhi, rlo = lage.rlo, rhi = lage.rhi;
    const Lage& pose = lage.pose;
    double p[3][3];
    int lage_[3], unten = 0, oben = 0;
    for (int k = 0; k < 3; ++k) {
        pose.nach_werkzeug(ecken[k], p[k]);
        // A corner exactly on a level counts as within, so a corner marked 0 or 2 lies strictly
        // beyond.
        lage_[k] = p[k][2] < zlo ? 0 : (p[k][2] > zhi ? 2 : 1);
        unten += lage_[k] == 0;
        oben += lage_[k] == 2;
    }
    if (unten == 3 || oben == 3)
        throw HohlWerkzeugTeilFehler();
    auto ecke = [&](int c) {
        Punkt punkt(ecken[c]);
        return teil.abstand(t, bewegung, punkt) <= 0;
    };
    // The edge from a to b crosses the level within its radius.
    auto kreuzung = [&](int a, int b, bool unterer) {
        const double L = unterer ? zlo : zhi, r = unterer ? rlo : rhi;
        // The callers pass edges whose ends lie on different sides of the level, so the divisor is
        // not zero. With heights 1 and 5 and level 2, lambda is 0.25.
        const double lambda = (L - p[a][2]) / (p[b][2] - p[a][2]);
        const double x = (1 - lambda) * p[a][0] + lambda * p[b][0];
        const double y = (1 - lambda) * p[a][1] + lambda * p[b][1];
        return std::sqrt(x * x + y * y) <= r;
    };
    auto mit = [&](int wert) {
        for (int k = 0; k < 3; ++k)
            if (lage_[k] == wert)
                return k;
        return -1;
    };
    const int innen = 3 - unten - oben;
    bool ok;
    if (innen == 3) {
        ok = ecke(0) && ecke(1) && ecke(2);
    } else if (innen == 2) {
        // One corner beyond a face, two inside.
        const int aussen = unten ? mit(0) : mit(2);
        const int a = (aussen + 1) % 3, b = (aussen + 2) % 3;
        ok = ecke(a) && ecke(b) && kreuzung(aussen, a, unten == 1) && kreuzung(aussen, b, unten == 1);
    } else if (innen == 1 && (unten == 2 || oben == 2)) {
        const int i = mit(1);
        ok = ecke(i) && kreuzung(i, (i + 1) % 3, unten == 2) && kreuzung(i, (i + 2) % 3, unten == 2);
    } else if (innen == 1) {
        const int i = mit(1), u = mit(0), o = mit(2);
        // One corner in each zone gives five vertices: the inner corner, one crossing on each of
        // its two edges, and two on the edge running from below to above.
        ok = ecke(i) && kreuzung(i, u, true) && kreuzung(i, o, false) && kreuzung(u, o, true)
             && kreuzung(u, o, false);
    } else {
        // No corner inside: the corner alone on its side and its two edges.
        const int allein = unten == 1 ? mit(0) : mit(2);
        const int a = (allein + 1) % 3, b = (allein + 2) % 3;
        ok = kreuzung(allein, a, true) && kreuzung(allein, a, false) && kreuzung(allein, b, true)
             && kreuzung(allein, b, false);
    }
    return ok ? 1 : 0;
}

int Dreieck::kontaktintervalle(HohlWerkzeugTeil& aussen, HohlWerkzeugTeil& innen, Motion& bewegung, int kapazitaet,
                               double anfaenge[], double enden[], double t0, double t1)
{
    double u[2], w[2];
    // A result below 2 is already final; only otherwise are u and w used further.
    if (const int r = hohl_vorlauf(aussen, innen, bewegung, *this, kapazitaet, anfaenge, enden, t0, t1, u, w); r < 2)
        return r;
    std::vector<Bandgrenzen> grenzen;
    for (const auto& ecke : ecken)
        grenzen.push_back(band_grenzen(bewegung, innen, ecke, w[0], w[1]));
    const Stuecke stuecke = vereinige(grenzen);
    // The discs at the two ends of the cavity stand for its openings. The lambda below holds them
    // by reference, so they must outlive the call to hohl_intervalle.
    Kreisscheibe unten(innen.radius_unten(), innen.z_unten());
    Kreisscheibe oben(innen.radius_oben(), innen.z_oben());

    // Whether the triangle lies in the cavity, by its corners' band
    // positions: each test searches within p and replaces it.
    const Hohlraumkontakt hohlraum = [&](std::size_t k, double x0, double x1, double p[2]) {
        if (!innen.kontaktintervall(bewegung, *this, p, x0, x1))
            return 0;
        const std::vector<int>& l = stuecke.orte[k];
        // Counts the corners below, within and above the band on piece k; the counts choose the
        // case, as in seite.
        int zahl[3] = {0, 0, 0};
        for (int c : l)
            ++zahl[c];
        if (zahl[0] == 3 || zahl[2] == 3)
            throw HohlWerkzeugTeilFehler();
        auto ecke = [&](int c) {
            Punkt punkt(ecken[c]);
            const double a = p[0], b = p[1];
            return innen.kontaktintervall(bewegung, punkt, p, a, b) != 0;
        };
        auto kante = [&](int von, int nach, Kreisscheibe& scheibe) {
            Kante k_(ecken[von], ecken[nach]);
            const double a = p[0], b = p[1];
            return bewegung.erster_kontakt_scheibe(scheibe, k_, p, a, b) != 0;
        };
        auto lang = [&] { return p[1] - p[0] > 1e-7; };
        auto mit = [&](int wert) {
            for (int c = 0; c < 3; ++c)
                if (l[c] == wert)
                    return c;
            return -1;
        };
        bool gefunden;
        if (zahl[1] == 3) {
            // The && chains matter: each test starts from the interval the previous one left, and
            // a failed test stops the chain before its p is used again.
            gefunden = ecke(0) && ecke(1) && ecke(2);
        } else if (zahl[1] == 1 && (zahl[0] == 2 || zahl[2] == 2)) {
            // Reaching through an opening with one corner.
            const int spitze = mit(1);
            Kreisscheibe& s = zahl[0] == 2 ? unten : oben;
            const bool pruefe_laenge = zahl[0] == 2;
            gefunden = ecke(spitze) && (!pruefe_laenge || lang()) && kante(spitze, (spitze + 1) % 3, s)
                       && (!pruefe_laenge || lang()) && kante(spitze, (spitze + 2) % 3, s);
        } else if (zahl[1] == 2) {
            const int allein = zahl[0] == 1 ? mit(0) : mit(2);
            Kreisscheibe& s = zahl[0] == 1 ? unten : oben;
            const int a = (allein + 1) % 3, b = (allein + 2) % 3;
            gefunden = ecke(a) && ecke(b) && kante(allein, a, s) && kante(allein, b, s);
        } else if (zahl[1] == 1) {
            const int i = mit(1), lo = mit(0), hi = mit(2);
            // The edge from lo to hi passes both openings, so it is tested against both discs.
            gefunden = ecke(i) && kante(i, lo, unten) && kante(i, hi, oben) && kante(lo, hi, unten)
                       && kante(lo, hi, oben);
        } else {
            // No corner inside: the lone corner's edges through both faces.
            const int allein = zahl[0] == 1 ? mit(0) : mit(2);
            const int a = (allein + 1) % 3, b = (allein + 2) % 3;
            gefunden = kante(allein, a, oben) && kante(allein, a, unten) && kante(allein, b, oben)
                       && kante(allein, b, unten);
        }
        // A cavity stretch shorter than 1e-7 counts as none.
        return gefunden && p[1] - p[0] >= 1e-7 ? 2 : 0;
    };
    return hohl_intervalle(bewegung, aussen, *this, u[0], u[1], stuecke.grenzen, hohlraum, kapazitaet, anfaenge,
                           enden, false);
}

} // namespace prof
