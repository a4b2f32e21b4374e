/*
 * Answers an obstacle edge's queries against a moving tool: distances, the contact interval of a
 * straight sweep, and its position and contact intervals against a hollow tool. The sweep query
 * turns the edge into the tool frame, tries to settle entry and exit on the rays of the two end
 * points and leaves the rest to the tool's schnitt_kante. The hollow query splits the time range
 * where an end crosses the cavity's band and narrows the cavity contact piece by piece. The tool
 * distance queries share the start hint kept in the edge, so they are not const.
 */
#include "cam/prof/Kante.h"

#include "cam/prof/Abstand.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/HohlKontakt.h"
#include "cam/prof/HohlWerkzeugTeil.h"
#include "cam/prof/Kreisscheibe.h"
#include "cam/prof/Motion.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Werkzeug.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace prof {

// D is declared before inv_dd and is therefore ready when inv_dd uses it. For a degenerate edge
// the division gives infinity, but the throw below keeps such an edge from coming into being. An
// edge from the origin to (3, 4, 0) gets inv_dd = 1/25 = 0.04.
Kante::Kante(const double start[3], const double ende[3])
    : A{start[0], start[1], start[2]},
      B{ende[0], ende[1], ende[2]},
      D{ende[0] - start[0], ende[1] - start[1], ende[2] - start[2]},
      inv_dd(1 / skalar3(D, D))
{
    if (betrag3(D) < 1e-9)
        throw KantenFehler();
}

double Kante::abstand(const Lage& lage, Werkzeug& werkzeug, double richtung[3])
{
    return kante_abstand(lage, werkzeug, *this, richtung, &hinweis);
}

double Kante::abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, double punkt[3])
{
    return kante_abstand_kontakt(lage, werkzeug, *this, punkt, &hinweis);
}

// The foot point on the edge's line is clamped to the nearer end. With A = (0, 0, 0), B = (10, 0,
// 0) and Q = (13, 4, 0) the parameter is 130/100 = 1.3, so B is taken and the result is 5.
double Kante::abstand_punkt(const double Q[3]) const
{
    const double u = parameter(Q);
    double naechster[3];
    if (u < -1e-9)
        linkomb3(1, A, 0, A, naechster);
    else if (u > 1 + 1e-9)
        linkomb3(1, B, 0, B, naechster);
    else
        linkomb3(1, A, u, D, naechster);
    const double d[3] = {naechster[0] - Q[0], naechster[1] - Q[1], naechster[2] - Q[2]};
    return betrag3(d);
}

namespace {

// The ray of one end point through the tool and the entry and exit it may
// settle. ende is 0 for A, 1 for B: A takes a contact where the tool's
// normal along the edge is >= 0, B where it is <= 0.
struct Endpunkt
{
    const double* X; // tool frame
    double kantenparameter;
    int anzahl = 0;
    double intervall[2] = {0, 0};

    // Keeps the count and the interval for later: schnitt_strahl passes both on to schnitt_kante,
    // where 0 stands for a ray that missed or was not cast.
    int strahl(const Werkzeug& werkzeug, const double v[3])
    {
        return anzahl = werkzeug.schnitt_gerade(Punkt(X), v, intervall);
    }

    // Needs a ray that hit. The end point at time s is X - s*v, so E and F are its places at entry
    // and exit. With nur_offene set, a time already settled by the other end is kept.
    void pruefe(const Werkzeug& werkzeug, const double D[3], const double v[3], bool nur_offene, double& t_ein,
                bool& ein, double& lambda_ein, double& t_aus, bool& aus, double& lambda_aus) const
    {
        // A tangent (0) is accepted by both ends, so an edge lying along the surface does not fall
        // between them.
        const auto nimmt = [&](int s) { return kantenparameter == 0 ? s >= 0 : s <= 0; };
        if (!(nur_offene && ein)) {
            double E[3];
            linkomb3(1, X, -intervall[0], v, E);
            if (nimmt(werkzeug.seite(E, D, v, 1))) {
                t_ein = intervall[0];
                ein = true;
                lambda_ein = kantenparameter;
            }
        }
        if (!(nur_offene && aus)) {
            double F[3];
            linkomb3(1, X, -intervall[1], v, F);
            if (nimmt(werkzeug.seite(F, D, v, -1))) {
                t_aus = intervall[1];
                aus = true;
                lambda_aus = kantenparameter;
            }
        }
    }
};

} // namespace

int Kante::schnitt_strahl(const Lage& lage, Werkzeug& werkzeug, const double v[3], double intervall[2])
{
    double a[3], b[3];
    lage.nach_werkzeug(A, a);
    lage.nach_werkzeug(B, b);
    const Kante kante(a, b);
    const double* d = kante.D;

    // Until something is settled the interval is inverted, entry 1 and exit 0; the flags ein and
    // aus, not these values, tell whether a time counts.
    double t_ein = 1.0, t_aus = 0.0;
    bool ein = false, aus = false;
    double lambda_ein = 0.0, lambda_aus = 0.0;

    double n[3];
    kreuz3(v, d, n);
    const double laenge_n = betrag3(n);
    if (laenge_n < 1e-9) {
        // Parallel to the sweep: B follows A's ray |D'|/|v| later or earlier.
        if (werkzeug.schnitt_gerade(Punkt(a), v, intervall) == 0)
            return 0;
        // v must have a length. With v = (2, 0, 0) and d = (6, 0, 0) the shift is 3: B passes each
        // place 3 later than A, and A's interval [1, 4] grows to [1, 7]. With d reversed B runs
        // ahead and it becomes [-2, 4].
        const double verschiebung = betrag3(d) / betrag3(v);
        if (skalar3(v, d) > 0)
            intervall[1] += verschiebung;
        else
            intervall[0] -= verschiebung;
        return 2;
    }
    n[0] /= laenge_n;
    n[1] /= laenge_n;
    n[2] /= laenge_n;
    const double c = -skalar3(a, n);
    double mitte_schnitt[3];
    // The whole sweep stays in the plane n.X + c = 0, so a plane that misses the tool ends the
    // query. The point written here lies in the section and tells below which end to try first.
    if (!werkzeug.schnitt_ebene(n, c, mitte_schnitt))
        return 0;

    // Offsets across the sweep inside the swept plane, A on the positive side.
    double M[3];
    linkomb3(0.5, a, 0.5, b, M);
    double w[3], u[3];
    kreuz3(v, n, w);
    normiere3(w);
    double hw = -skalar3(M, w);
    kreuz3(d, n, u);
    normiere3(u);
    const double hu = -skalar3(M, u);
    // Offsets are taken from the edge's midpoint, so sB = -sA, and after the flip sA is the
    // positive one.
    double sA = skalar3(a, w) + hw;
    double sB = skalar3(b, w) + hw;
    if (sA < 0) {
        for (double& x : w)
            x = -x;
        hw = -hw;
        sA = -sA;
        sB = -sB;
    }
    const double sC = skalar3(mitte_schnitt, w) + hw;

    Endpunkt endA{a, 0.0};
    Endpunkt endB{b, 1.0};
    const auto fertig = [&] {
        if (!(ein && aus))
            return false;
        intervall[0] = t_ein;
        intervall[1] = t_aus;
        return true;
    };
    bool a_fertig = false, b_fertig = false;
    // The section has a point at or beyond A's track. Being in one piece, it would have to cross
    // that track to reach the rest of the sweep, so a miss of A's ray means that the whole edge
    // misses. The test for B below is its mirror image. With sA = 5 and sB = -5, sC = 7 tries A,
    // sC = -6 tries B and sC = 0 neither.
    if (sC >= sA) {
        if (endA.strahl(werkzeug, v) == 0)
            return 0;
        endA.pruefe(werkzeug, d, v, false, t_ein, ein, lambda_ein, t_aus, aus, lambda_aus);
        a_fertig = true;
        if (fertig())
            return 2;
    }
    if (sB >= sC) {
        if (endB.strahl(werkzeug, v) == 0)
            return 0;
        endB.pruefe(werkzeug, d, v, false, t_ein, ein, lambda_ein, t_aus, aus, lambda_aus);
        b_fertig = true;
        if (fertig())
            return 2;
    }
    // A miss is not final here: the edge's interior may still touch although this end passes by.
    if (!a_fertig && endA.strahl(werkzeug, v) == 2) {
        endA.pruefe(werkzeug, d, v, true, t_ein, ein, lambda_ein, t_aus, aus, lambda_aus);
        if (fertig())
            return 2;
    }
    if (!b_fertig && endB.strahl(werkzeug, v) == 2) {
        endB.pruefe(werkzeug, d, v, true, t_ein, ein, lambda_ein, t_aus, aus, lambda_aus);
        if (fertig())
            return 2;
    }

    // The interior decides what the end points left open.
    werkzeug.schnitt_kante(kante, v, n, c, u, hu, t_ein, ein, lambda_ein, t_aus, aus, lambda_aus, endA.anzahl,
                           endA.intervall, endB.anzahl, endB.intervall, mitte_schnitt);
    intervall[0] = t_ein;
    intervall[1] = t_aus;
    return 2;
}

// Returns -1 when apart, 1 when the stretch of the edge within the band lies in the part, and 0
// when it sticks out. Testing the two ends of that stretch is enough for a part that bulges
// nowhere inwards.
int Kante::seite(HohlWerkzeugTeil& teil, Motion& bewegung, double t)
{
    Seitenlage lage;
    if (!seitenlage(teil, bewegung, t, *this, lage))
        return -1;
    const double zlo = lage.zlo, zhi = lage.zhi, rlo = lage.rlo, rhi = lage.rhi;
    const Lage& pose = lage.pose;
    double a[3], b[3];
    pose.nach_werkzeug(A, a);
    pose.nach_werkzeug(B, b);
    const double za = a[2], zb = b[2];
    if ((za < zlo && zb < zlo) || (za > zhi && zb > zhi))
        throw HohlWerkzeugTeilFehler();
    // The radial distance of the edge's crossing of height z.
    auto quer = [&](double z) {
        // The callers below have the two ends on different sides of z, so zb - za is not zero.
        // From za = -5 to zb = 5 the crossing of z = 0 has s = 0.5.
        const double s = (z - za) / (zb - za);
        const double x = (1 - s) * a[0] + s * b[0], y = (1 - s) * a[1] + s * b[1];
        return std::sqrt(x * x + y * y);
    };
    // Takes the world points A and B, not a and b, because the part's distance query applies the
    // motion itself. Touching counts as inside.
    auto innen = [&](double lage_[3]) {
        Punkt p(lage_);
        return teil.abstand(t, bewegung, p) <= 0;
    };
    const bool a_innen = za >= zlo && za <= zhi, b_innen = zb >= zlo && zb <= zhi;
    // One end within the band, the other beyond a face: the end must be in
    // the part and the crossing of that face within its radius.
    auto durch_flaeche = [&](double* ende, double z, double r) { return innen(ende) && quer(z) <= r ? 1 : 0; };
    if (za < zlo && b_innen)
        return durch_flaeche(B, zlo, rlo);
    if (zb < zlo && a_innen)
        return durch_flaeche(A, zlo, rlo);
    if (za > zhi && b_innen)
        return durch_flaeche(B, zhi, rhi);
    if (zb > zhi && a_innen)
        return durch_flaeche(A, zhi, rhi);
    if (!a_innen && !b_innen)
        return quer(zlo) <= rlo && quer(zhi) <= rhi ? 1 : 0;
    return innen(A) && innen(B) ? 1 : 0;
}

int Kante::kontaktintervalle(HohlWerkzeugTeil& aussen, HohlWerkzeugTeil& innen, Motion& bewegung, int kapazitaet,
                             double anfaenge[], double enden[], double t0, double t1)
{
    double u[2], w[2];
    if (const int r = hohl_vorlauf(aussen, innen, bewegung, *this, kapazitaet, anfaenge, enden, t0, t1, u, w); r < 2)
        return r;
    const Bandgrenzen ga = band_grenzen(bewegung, innen, A, w[0], w[1]);
    const Bandgrenzen gb = band_grenzen(bewegung, innen, B, w[0], w[1]);
    // The merged boundaries, with both ends' band positions on each piece.
    const Stuecke stuecke = vereinige({ga, gb});
    // The discs that close the cavity's band.
    Kreisscheibe links(innen.radius_unten(), innen.z_unten());
    Kreisscheibe rechts(innen.radius_oben(), innen.z_oben());
    Punkt punkt_a(A), punkt_b(B);
    const Hohlraumkontakt hohlraum = [&](std::size_t k, double x0, double x1, double y[2]) {
        if (!innen.kontaktintervall(bewegung, *this, y, x0, x1))
            return 0;
        // Both ends beyond the same face contradict a cavity contact on this piece, hence the
        // throw.
        const int oa = stuecke.orte[k][0], ob = stuecke.orte[k][1];
        if (oa == ob && oa != 1)
            throw HohlWerkzeugTeilFehler();
        // Each refinement searches within the current y and replaces it.
        auto lang = [&](int gefunden) { return gefunden && y[1] - y[0] >= 1e-7; };
        // The bounds are copied first because y is both the search range and the output.
        auto scheibe = [&](Kreisscheibe& s) {
            const double v0 = y[0], v1 = y[1];
            return bewegung.erster_kontakt_scheibe(s, *this, y, v0, v1);
        };
        auto punkt = [&](Punkt& p) {
            const double v0 = y[0], v1 = y[1];
            return innen.kontaktintervall(bewegung, p, y, v0, v1);
        };
        // The edge is in the cavity while both ends are. If y = [2, 9] and A narrows it to [3, 8],
        // B is searched within [3, 8]. A stretch below 1e-7 skips the second search.
        if (oa == 1 && ob == 1) {
            const int r = punkt(punkt_a);
            return lang(r) ? punkt(punkt_b) : r;
        }
        if (oa == 1 || ob == 1) {
            Punkt& drinnen = oa == 1 ? punkt_a : punkt_b;
            // The end outside the band tells which disc the edge passes through: position 0 means
            // the lower one, otherwise it is 2 and the upper one.
            Kreisscheibe& flaeche = (oa == 0 || ob == 0) ? links : rechts;
            const int r = punkt(drinnen);
            return lang(r) ? scheibe(flaeche) : r;
        }
        const int r = scheibe(links);
        return lang(r) ? scheibe(rechts) : r;
    };
    return hohl_intervalle(bewegung, aussen, *this, u[0], u[1], stuecke.grenzen, hohlraum, kapazitaet, anfaenge,
                           enden, true);
}

} // namespace prof
