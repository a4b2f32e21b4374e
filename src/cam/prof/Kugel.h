#pragma once

#include "cam/prof/Werkzeug.h"

namespace prof {

// A sphere of radius r whose lowest point lies at height zb of the tool
// frame; its centre is (0, 0, zb + r). Lines are taken as unbounded.
class Kugel : public Werkzeug
{
public:
    // Throws WerkzeugFehler for a radius below 1e-9.
    Kugel(double r, double zb);

    bool abstand_punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
                       double& abstand) override;
    bool abstand_gerade(const double P[3], const double D[3], const double* N, const double* F, double normale[3],
                        double& abstand) override;
    double abstand_ebene(const double Q[3], const double n[3], double richtung[3]) override;
    bool abstand_punkt_kontakt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                               double normale[3], double& abstand) override;
    bool abstand_gerade_kontakt(const double P[3], const double D[3], const double* N, const double* F,
                                double normale[3], double& abstand) override;
    double abstand_ebene_kontakt(const double Q[3], const double n[3], double richtung[3]) override;
    double radius(double z) const override;
    int schnitt_gerade(const Punkt& punkt, const double d[3], double t[2]) const override;
    bool schnitt_ebene(const double n[3], double h, double S[3]) const override;
    void extrempunkte(const double d[3], double w, Extrempunkt& erster, Extrempunkt& zweiter) const override;
    int seite(const double X[3], const double D[3], const double d[3], int r) const override;
    void schnitt_kante(const Kante& kante, const double d[3], const double n[3], double h, const double q[3],
                       double e, double& lambda_ein, int fest_ein, double& kante_ein, double& lambda_aus,
                       int fest_aus, double& kante_aus, int anzahl_a, const double t_a[2], int anzahl_b,
                       const double t_b[2], const double S[3]) const override;

    double kugelradius() const { return r; }
    double z_unten() const { return zb; }
    double z_oben() const { return zt; }
    double z_mitte() const { return zc; }

private:
    // Distance d of X from the centre, returned; the signed distance and
    // the unit direction from the centre towards X.
    double zur_mitte(const double X[3], double normale[3], double& abstand) const;
    // Slot 1's work; d receives the distance of P from the centre.
    bool punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
               double& abstand, double& d) const;
    // Slot 2's work; X the foot point on the line, d its distance from the centre.
    bool gerade(const double P[3], const double D[3], const double* N, double normale[3], double& abstand,
                double X[3], double& d) const;

    double r;
    double zb;
    double zt;
    double zc;
};

} // namespace prof
