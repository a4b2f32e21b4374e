#include "cam/prof/Punkt.h"

#include "cam/prof/Abstand.h"
#include "cam/prof/Fehler.h"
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
    lage.nach_werkzeug(P, p);
    return werkzeug.schnitt_gerade(Punkt(p), v, intervall);
}

// Hollow tools are not yet modelled: no part can be asked about a punkt.
int Punkt::seite(HohlWerkzeugTeil&, Motion&, double)
{
    throw WerkzeugFehler();
}

int Punkt::kontaktintervalle(HohlWerkzeugTeil&, HohlWerkzeugTeil&, Motion&, int, double[], double[], double, double)
{
    throw WerkzeugFehler();
}

} // namespace prof
