#pragma once

#include "cam/prof/Werkzeug.h"

namespace prof {

// A flat disc of radius R in the plane z = z0 of the tool frame, centred on
// the axis: the cap of tool bands and slices. Its distances are never
// negative: whatever touches or pierces it is at distance 0.
class Kreisscheibe : public Werkzeug
{
public:
    // Never throws; nothing is checked.
    Kreisscheibe(double radius, double hoehe);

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
    // A disc has no profile over height: throws WerkzeugFehler.
    double radius(double z) const override;
    int schnitt_gerade(const Punkt& punkt, const double d[3], double t[2]) const override;
    bool schnitt_ebene(const double n[3], double h, double S[3]) const override;
    void extrempunkte(const double d[3], double w, Extrempunkt& erster, Extrempunkt& zweiter) const override;
    int seite(const double X[3], const double D[3], const double d[3], int r) const override;
    void schnitt_kante(const Kante& kante, const double d[3], const double n[3], double h, const double q[3],
                       double e, double& lambda_ein, int fest_ein, double& kante_ein, double& lambda_aus,
                       int fest_aus, double& kante_aus, int anzahl_a, const double t_a[2], int anzahl_b,
                       const double t_b[2], const double S[3]) const override;

    double scheibenradius() const { return R; }
    double hoehe() const { return z0; }

private:
    // The nearest disc point Q to P; returns the accepted flag.
    bool punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
               double& abstand, double Q[3]) const;
    // Slot 2's work; K receives the contact point. The contact form
    // measures nearly horizontal lines without the pierce test first.
    bool gerade(const double A[3], const double e[3], const double* F, double richtung[3], double& abstand,
                double K[3], bool kontaktform) const;
    double ebene(const double Q[3], const double n[3], double richtung[3], double K[3]) const;

    double R;
    double z0;
};

} // namespace prof
