#pragma once

#include "cam/prof/Simplex.h"
#include "cam/prof/VectorOps.h"

namespace prof {

// An obstacle edge from A to B; its parameter runs from 0 at A to 1 at B.
class Kante : public Simplex
{
public:
    // Throws KantenFehler for an edge shorter than 1e-9.
    Kante(const double start[3], const double ende[3]);

    // The parameter of the foot point of Q on the edge's line. Inline: every
    // edge section ends in it.
    double parameter(const double Q[3]) const
    {
        const double w[3] = {Q[0] - A[0], Q[1] - A[1], Q[2] - A[2]};
        return skalar3(w, D) * inv_dd;
    }

    double abstand(const Lage& lage, Werkzeug& werkzeug, double richtung[3]) override;
    double abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, double punkt[3]) override;
    double abstand_punkt(const double Q[3]) const override;
    int schnitt_strahl(const Lage& lage, Werkzeug& werkzeug, const double v[3], double intervall[2]) override;
    int seite(HohlWerkzeugTeil& teil, Motion& bewegung, double t) override;
    int kontaktintervalle(HohlWerkzeugTeil& aussen, HohlWerkzeugTeil& innen, Motion& bewegung, int kapazitaet,
                          double anfaenge[], double enden[], double t0, double t1) override;

    double A[3];
    double B[3];
    double D[3]; // B - A, not normalised
    double inv_dd; // 1 / |D|², for the foot point's parameter
    // The end point at which the next distance query starts (0 A, 1 B):
    // consecutive queries along a motion mostly find the same one nearest.
    int hinweis = 0;
};

} // namespace prof
