#pragma once

#include "cam/prof/DreieckDaten.h"
#include "cam/prof/Simplex.h"

namespace prof {

struct Extrempunkt;

// The two cases of Dreieck::schnitt_strahl on a triangle already in the
// tool frame: the crossing case reads the window in out, the in-plane case
// (V along the plane) does not. Both return 0 or 2.
int schnitt_strahl_quer(const DreieckDaten& dreieck, Werkzeug& werkzeug, const double D[3], double out[2]);
int schnitt_strahl_parallel(const DreieckDaten& dreieck, Werkzeug& werkzeug, const double V[3], double out[2]);
// Whether a support feature, moved into the triangle's plane, touches the
// triangle.
bool merkmal_im_dreieck(const DreieckDaten& dreieck, const Extrempunkt& merkmal);

// An obstacle triangle. A value: copies keep the hints. The distance
// queries move the hints, so one triangle serves one thread at a time.
class Dreieck : public Simplex, public DreieckDaten
{
public:
    // Throws DreiecksFehler for collinear corners.
    Dreieck(const double A[3], const double B[3], const double C[3]) : DreieckDaten(A, B, C) {}

    double abstand(const Lage& lage, Werkzeug& werkzeug, double richtung[3]) override;
    double abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, double punkt[3]) override;
    // The nearest point is the foot point in the plane when that lies on
    // the inner side of all three edge lines (within 1e-9), else on an edge
    // or at a corner.
    double abstand_punkt(const double punkt[3]) const override;
    // The crossing case when the motion leaves the triangle's plane (|n.v|
    // of at least 1e-8), else the in-plane case, which ignores the window.
    // Throws TranslationsFehler where the tool's answers contradict the
    // picture they should form.
    int schnitt_strahl(const Lage& lage, Werkzeug& werkzeug, const double v[3], double intervall[2]) override;
    int seite(HohlWerkzeugTeil& teil, Motion& bewegung, double t) override;
    int kontaktintervalle(HohlWerkzeugTeil& aussen, HohlWerkzeugTeil& innen, Motion& bewegung, int kapazitaet,
                          double anfaenge[], double enden[], double t0, double t1) override;
};

} // namespace prof
