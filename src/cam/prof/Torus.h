#pragma once

#include "cam/prof/Werkzeug.h"

namespace prof {

// The dimensions of a torus tool; the queries only read these.
struct TorusFelder
{
    double scheibenradius; // R: the core disc and the flat end discs
    double bogenradius; // r: the tube radius, half the height
    double z_unten;
    double z_mitte; // height of the core disc
    double z_oben;
};

// All points within bogenradius of a horizontal core disc of radius
// scheibenradius centred on the axis at z_unten + bogenradius: the outer
// half of a torus closed by two flat discs. Every query reduces to the core
// disc and then offsets by the tube radius. With scheibenradius 0 it is a
// ball. Refuses a tube radius below 1e-9 and a negative disc radius.
class Torus : public Werkzeug
{
public:
    Torus(double scheibenradius, double bogenradius, double z_unten);
    // For a shape that measures its own parts with tori and has checked its
    // dimensions itself: any positive tube radius is taken.
    struct Teil
    {
    };
    Torus(Teil, double scheibenradius, double bogenradius, double z_unten);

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

    const TorusFelder& felder() const { return f; }

private:
    // Slots 1/4, 2/5 and 3/6; the contact point goes to kontakt_aus when given.
    bool punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
               double& abstand, double* kontakt_aus) const;
    bool gerade(const double P[3], const double D[3], const double* N, double normale[3], double& abstand,
                double* kontakt_aus) const;
    double ebene(const double Q[3], const double n[3], double richtung[3], double* kontakt_aus) const;
    // The nearest point of the core disc.
    void kernpunkt(const double X[3], double K[3]) const;
    double begrenzt(double z) const;

    TorusFelder f;
};

} // namespace prof
