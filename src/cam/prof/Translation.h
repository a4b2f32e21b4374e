#pragma once

#include "cam/prof/Motion.h"

namespace prof {

// The tool slides straight from P0 to P1 with a fixed axis.
class Translation : public Motion
{
public:
    // Throws TranslationsFehler when the ends are closer than 1e-7.
    Translation(const double start[3], const double achse[3], const double ende[3]);

    int erster_kontakt(Werkzeug& werkzeug, Simplex& simplex, double intervall[2], double t0,
                       double t1) const override;
    // The same as erster_kontakt: the sweep handles flat shapes too.
    int erster_kontakt_scheibe(Werkzeug& werkzeug, Simplex& simplex, double intervall[2], double t0,
                               double t1) const override;
    void lage(double t, Lage& lage) const override;
    // One linear piece.
    int hoehe(const double punkt[3], double t0, double t1, double tfeld[], double zfeld[]) const override;
    // 0 or 1 interval; the comparisons are exact.
    int hoehen_intervalle(const double punkt[3], double t0, double t1, double z_unten, double z_oben,
                          double t_anf[], double z_anf[], double t_end[], double z_end[]) const override;

    // The motion vector in the tool frame.
    const double* weg_im_werkzeug() const { return Rd; }

private:
    double P0[3];
    double P1[3];
    double achse[3];
    double R[9];
    double minus_R_P0[3];
    double R_transponiert[9];
    double P0_welt[3];
    double d[3];
    double Rd[3];
};

} // namespace prof
