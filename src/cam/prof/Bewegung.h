#pragma once

#include "cam/prof/Motion.h"

namespace prof {

// The general move: the tip travels straight from P0 to P1 while the unit
// axis turns at a constant rate from a0 to a1 about a fixed direction. In
// the motion frame R the start axis is +z and the end axis
// (0, -sin theta, cos theta).
class Bewegung : public Motion
{
public:
    // Validates nothing: equal axes give a pure translation, equal points a
    // pure turn (or no motion at all).
    Bewegung(const double start[3], const double start_achse[3], const double ende[3], const double ende_achse[3]);

    int erster_kontakt(Werkzeug& werkzeug, Simplex& simplex, double intervall[2], double t0,
                       double t1) const override;
    int erster_kontakt_scheibe(Werkzeug& werkzeug, Simplex& simplex, double intervall[2], double t0,
                               double t1) const override;
    void lage(double t, Lage& lage) const override;
    int hoehe(const double punkt[3], double t0, double t1, double tfeld[], double zfeld[]) const override;
    int hoehen_intervalle(const double punkt[3], double t0, double t1, double z_unten, double z_oben,
                          double t_anf[], double z_anf[], double t_end[], double z_end[]) const override;

    const double* rotation() const { return R; }
    double winkel() const { return theta; }
    const double* weg_im_rahmen() const { return d_rahmen; }

    // A point of the search: parameter, signed distance, contact direction.
    struct Stelle
    {
        double t;
        double abstand;
        double richtung[3];
    };
    // Results of the approaches.
    enum Annaeherung
    {
        kein_kontakt = 1,
        beruehrung = 0,
        eindringen = -1, // for the flat approach: passing through
    };

    // The searches, exposed for tests; distances are the simplex's in the
    // pose at t. The approach moves `aktuell` to the last free point and
    // writes the trial point.
    Stelle auswerten(Werkzeug& werkzeug, Simplex& simplex, double t) const;
    int annaehern(Werkzeug& werkzeug, Simplex& simplex, Stelle& aktuell, double t_ende, int sinn,
                  Stelle& versuch) const;
    int annaehern_scheibe(Werkzeug& werkzeug, Simplex& simplex, Stelle& aktuell, double t_ende, int sinn,
                          Stelle& versuch) const;
    double grenze_halbieren(Werkzeug& werkzeug, Simplex& simplex, double ta, double da, double tb,
                            double db) const;
    double grenze_pegasus(Werkzeug& werkzeug, Simplex& simplex, double ta, double fa, double tb,
                          double fb) const;
    double grenze_richtung(Werkzeug& werkzeug, Simplex& simplex, const Stelle& a, const Stelle& b) const;
    // Height of the world point at t.
    double hoehe_bei(const double punkt[3], double t) const;

private:
    // Both approaches; a flat shape takes at least the minimal step and
    // reports passing through.
    int annaehern_mit(Werkzeug& werkzeug, Simplex& simplex, Stelle& aktuell, double t_ende, int sinn,
                      Stelle& versuch, bool flach) const;
    // The roots of atan(k (t - g)) - (theta t + delta) strictly inside
    // (t0, t1), appended in increasing order; returns the new count.
    int extrema_zweig(double k, double g, double delta, double t0, double t1, double* wurzeln, int anzahl) const;
    // The parameter on [ta, tb] where the height reaches the level.
    double hoehe_erreichen(const double punkt[3], double niveau, double ta, double ha, double tb, double hb) const;

    double P0[3];
    double P1[3];
    double a0[3];
    double a1[3];
    double R[9];
    double minus_R_P0[3];
    double R_transponiert[9];
    double P0_welt[3];
    double theta;
    double d[3];
    double d_rahmen[3];
    double d_laenge;
};

} // namespace prof
