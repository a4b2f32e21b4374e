/*
 * Evaluates the distance between a tool in one pose and a point, an edge or a triangle. The
 * simplex is carried into the tool frame, then its corners, its edges and last its plane are put
 * to the tool until one is accepted as nearest; the signs left by refused corners decide which
 * edges are worth asking. The accepted answer returns to world coordinates through one shared
 * step. Templates hold the logic, and the exported functions at the end pick the plain or the
 * contact form. Hints are read to choose the first feature and updated in place, so callers keep
 * them between queries.
 */
#include "cam/prof/Abstand.h"

#include "cam/prof/Diagnose.h"
#include "cam/prof/DreieckDaten.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/Werkzeug.h"

namespace prof {

namespace {

// The plain and the contact form differ only in the tool operations they
// call and in what they hand back; Kontakt selects the pair.
template <bool Kontakt>
bool frage_punkt(Werkzeug& w, const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                 double normale[3], double& abstand)
{
    // The first direction and sign belong to the edge arriving at the point, the second pair to
    // the edge leaving it; null means there is no such neighbour. After a false answer the callers
    // use nothing but the signs.
    if constexpr (Kontakt)
        return w.abstand_punkt_kontakt(P, N1, S1, N2, S2, normale, abstand);
    else
        return w.abstand_punkt(P, N1, S1, N2, S2, normale, abstand);
}

// A lone edge passes null for N and F; a triangle passes the edge's own normal and the face
// normal, and goes on to its next edge when the tool refuses.
template <bool Kontakt>
bool frage_gerade(Werkzeug& w, const double P[3], const double D[3], const double* N, const double* F,
                  double normale[3], double& abstand)
{
    if constexpr (Kontakt)
        return w.abstand_gerade_kontakt(P, D, N, F, normale, abstand);
    else
        return w.abstand_gerade(P, D, N, F, normale, abstand);
}

// This question cannot be refused, so it can serve as the triangle's last resort.
template <bool Kontakt>
double frage_ebene(Werkzeug& w, const double Q[3], const double n[3], double richtung[3])
{
    if constexpr (Kontakt)
        return w.abstand_ebene_kontakt(Q, n, richtung);
    else
        return w.abstand_ebene(Q, n, richtung);
}

// The direction goes back only for a positive distance; the contact point
// always.
template <bool Kontakt>
double weltergebnis(const Lage& lage, const Werkzeug& w, double abstand, const double richtung[3], double out[3])
{
    // The contact point is fetched from the tool itself, so it must be read before the tool is
    // asked anything else.
    if constexpr (Kontakt) {
        double k[3];
        w.kontaktpunkt(k);
        lage.nach_welt(k, out);
    } else if (abstand > 0) {
        lage.richtung_nach_welt(richtung, out);
    }
    return abstand;
}

void null(double v[3])
{
    v[0] = v[1] = v[2] = 0;
}

template <bool Kontakt>
double punkt_auswerten(const Lage& lage, Werkzeug& w, const Punkt& punkt, double out[3])
{
    null(out);
    double p[3], richtung[3], abstand;
    lage.nach_werkzeug(punkt.P, p);
    // The yes or no is ignored: a lone point has no neighbouring feature that could be nearer.
    frage_punkt<Kontakt>(w, p, nullptr, nullptr, nullptr, nullptr, richtung, abstand);
    return weltergebnis<Kontakt>(lage, w, abstand, richtung, out);
}

template <bool Kontakt>
double kante_auswerten(const Lage& lage, Werkzeug& w, const Kante& kante, double out[3], int* hinweis)
{
    // Cleared first because the plain form writes no direction for a distance of zero or less, and
    // the exits by exception write nothing.
    null(out);
    double a[3], b[3], d[3];
    lage.nach_werkzeug(kante.A, a);
    lage.nach_werkzeug(kante.B, b);
    lage.richtung_nach_werkzeug(kante.D, d);

    int zeichen_a = 0, zeichen_b = 0;
    double richtung[3], abstand;
    for (int versuch = 0; versuch < 2; ++versuch) {
        // Hint 1 starts at B, any other value at A. Each refusal flips it, so two refusals (0, 1,
        // 0) restore it and an answer from inside the edge leaves the hint unchanged.
        const bool antwort = *hinweis == 1
            ? frage_punkt<Kontakt>(w, b, d, &zeichen_b, nullptr, nullptr, richtung, abstand)
            : frage_punkt<Kontakt>(w, a, nullptr, nullptr, d, &zeichen_a, richtung, abstand);
        if (antwort)
            return weltergebnis<Kontakt>(lage, w, abstand, richtung, out);
        *hinweis = (*hinweis + 1) % 2;
    }
    // Neither end is nearest, so the nearest point lies strictly inside.
    if (!(zeichen_a < 0 && zeichen_b > 0)) {
        if constexpr (!Kontakt)
            melde("Location 2\n");
        throw KantenFehler();
    }
    // A refusal here contradicts the two signs that have just placed the foot point between the
    // ends.
    if (!frage_gerade<Kontakt>(w, a, d, nullptr, nullptr, richtung, abstand)) {
        if constexpr (!Kontakt)
            melde("Location 1\n");
        throw KantenFehler();
    }
    return weltergebnis<Kontakt>(lage, w, abstand, richtung, out);
}

template <bool Kontakt>
double dreieck_auswerten(const Lage& lage, Werkzeug& w, const DreieckDaten& dreieck, double out[3],
                         int* ecken_hinweis, int* kanten_hinweis)
{
    null(out);
    double ecke[3][3], kante[3][3];
    int zeichen[3][2] = {}; // [vertex][0 leaving edge, 1 arriving edge]
    double richtung[3], abstand;

    // Corners, starting at the hinted one.
    int p = *ecken_hinweis;
    // The hint is used directly as an index and must be 0, 1 or 2. Edge p leaves corner p, so edge
    // r, the one before it, arrives there.
    for (int durchgang = 0; durchgang < 3; ++durchgang) {
        const int r = (p + 2) % 3;
        lage.nach_werkzeug(dreieck.ecken[p], ecke[p]);
        // Each edge is transformed once. Starting at corner 0, pass 0 converts edges 0 and 2, pass
        // 1 converts edge 1, and pass 2 finds edge 2 ready.
        if (durchgang < 2)
            lage.richtung_nach_werkzeug(dreieck.kanten[p], kante[p]);
        if (durchgang == 0)
            lage.richtung_nach_werkzeug(dreieck.kanten[r], kante[r]);
        if (frage_punkt<Kontakt>(w, ecke[p], kante[r], &zeichen[p][1], kante[p], &zeichen[p][0], richtung,
                                 abstand)) {
            *ecken_hinweis = p;
            return weltergebnis<Kontakt>(lage, w, abstand, richtung, out);
        }
        p = (p + 1) % 3;
    }

    // Edges whose corners' signs put the foot point inside them.
    double n[3];
    lage.richtung_nach_werkzeug(dreieck.normale, n);
    int q = *kanten_hinweis;
    for (int durchgang = 0; durchgang < 3; ++durchgang) {
        const int k = (q + 1) % 3;
        // Reaching this loop took three corner refusals, so all corners, edges and signs are
        // filled in whatever corner the hint named.
        if (zeichen[q][0] < 0 && zeichen[k][1] > 0) {
            double f[3];
            lage.richtung_nach_werkzeug(dreieck.kanten_normalen[q], f);
            if (frage_gerade<Kontakt>(w, ecke[q], kante[q], f, n, richtung, abstand)) {
                *kanten_hinweis = q;
                return weltergebnis<Kontakt>(lage, w, abstand, richtung, out);
            }
        }
        q = k;
    }

    // Any corner would do as the point of the plane. Both hints keep their values, since no corner
    // or edge answered.
    abstand = frage_ebene<Kontakt>(w, ecke[0], n, richtung);
    return weltergebnis<Kontakt>(lage, w, abstand, richtung, out);
}

} // namespace

double punkt_abstand(const Lage& lage, Werkzeug& werkzeug, const Punkt& punkt, double richtung[3])
{
    return punkt_auswerten<false>(lage, werkzeug, punkt, richtung);
}

double punkt_abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, const Punkt& punkt, double kontakt[3])
{
    return punkt_auswerten<true>(lage, werkzeug, punkt, kontakt);
}

double kante_abstand(const Lage& lage, Werkzeug& werkzeug, const Kante& kante, double richtung[3], int* hinweis)
{
    return kante_auswerten<false>(lage, werkzeug, kante, richtung, hinweis);
}

double kante_abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, const Kante& kante, double kontakt[3],
                             int* hinweis)
{
    return kante_auswerten<true>(lage, werkzeug, kante, kontakt, hinweis);
}

double dreieck_abstand(const Lage& lage, Werkzeug& werkzeug, const DreieckDaten& dreieck, double richtung[3],
                       int* ecken_hinweis, int* kanten_hinweis)
{
    return dreieck_auswerten<false>(lage, werkzeug, dreieck, richtung, ecken_hinweis, kanten_hinweis);
}

double dreieck_abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, const DreieckDaten& dreieck,
                               double kontakt[3], int* ecken_hinweis, int* kanten_hinweis)
{
    return dreieck_auswerten<true>(lage, werkzeug, dreieck, kontakt, ecken_hinweis, kanten_hinweis);
}

} // namespace prof
