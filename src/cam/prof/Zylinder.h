#pragma once

#include "cam/prof/Werkzeug_irreg.h"

namespace prof {

// The dimensions of a cylinder segment and what follows from them alone.
// A separating line r = a*z + b of the meridian plane is stored as {a, b}.
struct ZylinderFelder
{
    double hoehe;
    double zylinderradius;
    double z_unten;
    double z_mitte;
    double z_oben;
    double r_innen; // low segments only: where the two separating lines meet
    double trenn_unten[2]; // equally far from the bottom disc and the mantle
    double trenn_oben[2]; // equally far from the top disc and the mantle
    double z_achse_unten; // trenn_unten reaches the axis here
    double z_achse_oben;
};

// The solid cylinder of radius zylinderradius about the z axis from z_unten
// to z_unten + hoehe. Its two classes differ only in the medial axis: in a
// low segment (Zylinder_flach, hoehe <= 2*R) the bisectors of the rims meet
// above the axis and the deepest points form a disc at mid height; in a
// high one (Zylinder_hoch) they reach the axis first and the deepest
// points are an axis segment. Each refuses the other's heights with
// WerkzeugFehler.
class Zylinder : public Werkzeug_irreg
{
public:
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

    // The line queries end here: distance, normal and verdict at the
    // chosen point C of the line. N is the side normal (absent: none), F the
    // face normal that decides on a separating line.
    bool abstand_geradenpunkt(const double C[3], const double* N, const double* F, double normale[3],
                              double& abstand) const;
    bool abstand_geradenpunkt_kontakt(const double C[3], const double* N, const double* F, double normale[3],
                                      double& abstand);

    const ZylinderFelder& felder() const { return f; }
    bool hoch() const { return ist_hoch; }

protected:
    Zylinder(double hoehe, double zylinderradius, double z_unten, bool hoch);

private:
    enum class Fund;
    struct Meridian
    {
        double M[9]; // rows turn the point to (0, rho, z)
        double Pl[3];
        double grad[3]; // the local normal where one was fixed
    };
    // The classification shared by points and line points; a line point
    // takes the mid height with a strict band.
    Fund einordnen(const double P[3], bool linie, Meridian& mer, double normale[3], double& abstand,
                   double* kontakt_aus) const;
    bool punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
               double& abstand, double* kontakt_aus) const;
    bool geradenpunkt(const double C[3], const double* N, const double* F, double normale[3], double& abstand,
                      double* kontakt_aus) const;
    bool gerade(const double P[3], const double D[3], const double* N, const double* F, double normale[3],
                double& abstand, double* kontakt_aus) const;
    double ebene(const double Q[3], const double n[3], double richtung[3], double* kontakt_aus) const;

    ZylinderFelder f;
    bool ist_hoch;
};

class Zylinder_flach : public Zylinder
{
public:
    Zylinder_flach(double hoehe, double zylinderradius, double z_unten)
        : Zylinder(hoehe, zylinderradius, z_unten, false)
    {
    }
};

class Zylinder_hoch : public Zylinder
{
public:
    Zylinder_hoch(double hoehe, double zylinderradius, double z_unten) : Zylinder(hoehe, zylinderradius, z_unten, true)
    {
    }
};

} // namespace prof
