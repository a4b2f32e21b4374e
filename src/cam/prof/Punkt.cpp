/*
 * Answers the contact kernel's questions for a single vertex. Distances are left to helper
 * functions that receive the point itself, the ray query first carries the vertex into the tool
 * frame, and the hollow-tool query combines the outer part's contact with the cavity's.
 */
#include "cam/prof/Punkt.h"

#include "cam/prof/Abstand.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/HohlKontakt.h"
#include "cam/prof/HohlWerkzeugTeil.h"
#include "cam/prof/Lage.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Werkzeug.h"

namespace prof {

double Punkt::abstand(const Lage& lage, Werkzeug& werkzeug, double richtung[3])
{
    return punkt_abstand(lage, werkzeug, *this, richtung);
}

double Punkt::abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, double punkt[3])
{
    return punkt_abstand_kontakt(lage, werkzeug, *this, punkt);
}

double Punkt::abstand_punkt(const double punkt[3]) const
{
    const double d[3] = {P[0] - punkt[0], P[1] - punkt[1], P[2] - punkt[2]};
    return betrag3(d);
}

int Punkt::schnitt_strahl(const Lage& lage, Werkzeug& werkzeug, const double v[3], double intervall[2])
{
    double p[3];
    // Only the vertex is transformed: v already comes in tool coordinates.
    lage.nach_werkzeug(P, p);
    return werkzeug.schnitt_gerade(Punkt(p), v, intervall);
}

// A distance of exactly 0 yields 1, so a touching point counts as within the part; 0 is never
// returned.
int Punkt::seite(HohlWerkzeugTeil& teil, Motion& bewegung, double t)
{
    // A point is never only partly inside.
    return teil.abstand(t, bewegung, *this) > 0 ? -1 : 1;
}

int Punkt::kontaktintervalle(HohlWerkzeugTeil& aussen, HohlWerkzeugTeil& innen, Motion& bewegung, int kapazitaet,
                             double anfaenge[], double enden[], double t0, double t1)
{
    double u[2], w[2];
    // A result below 2, negated counts included, is final and goes straight to the caller; u and w
    // are read only beyond this return.
    if (const int r = hohl_vorlauf(aussen, innen, bewegung, *this, kapazitaet, anfaenge, enden, t0, t1, u, w); r < 2)
        return r;
    const Bandgrenzen grenzen = band_grenzen(bewegung, innen, P, w[0], w[1]);
    // The index stays unused, as the same point is asked whichever stretch x0 to x1 is given.
    const Hohlraumkontakt hohlraum = [&](std::size_t, double x0, double x1, double y[2]) {
        return innen.kontaktintervall(bewegung, *this, y, x0, x1);
    };
    return hohl_intervalle(bewegung, aussen, *this, u[0], u[1], grenzen.t, hohlraum, kapazitaet, anfaenge, enden, true);
}

} // namespace prof
