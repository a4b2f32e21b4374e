#pragma once

#include "cam/prof/Simplex.h"

namespace prof {

// An obstacle vertex. Temporary points are made on the stack wherever a
// point must be asked as a simplex (tool-frame points, edge ends).
class Punkt : public Simplex
{
public:
    explicit Punkt(const double p[3]) : P{p[0], p[1], p[2]} {}

    double abstand(const Lage& lage, Werkzeug& werkzeug, double richtung[3]) override;
    double abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, double punkt[3]) override;
    double abstand_punkt(const double punkt[3]) const override;
    int schnitt_strahl(const Lage& lage, Werkzeug& werkzeug, const double v[3], double intervall[2]) override;
    int seite(HohlWerkzeugTeil& teil, Motion& bewegung, double t) override;
    int kontaktintervalle(HohlWerkzeugTeil& aussen, HohlWerkzeugTeil& innen, Motion& bewegung, int kapazitaet,
                          double anfaenge[], double enden[], double t0, double t1) override;

    double P[3];
};

} // namespace prof
