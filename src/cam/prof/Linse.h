#pragma once

#include "cam/prof/LinseFlach.h"
#include "cam/prof/Werkzeug.h"

#include <optional>

namespace prof {

// The dimensions of a lens tool and what follows from them alone.
// Separating lines are (nz, nr, d) with nz*z + nr*r + d the signed distance
// of the meridian point (z, r) from the line.
struct LinseFelder
{
    double hoehe;
    double durchmesser; // of the equator circle
    double z_unten; // bottom apex
    double z_mitte; // equator
    double z_oben; // top apex
    double mittelpunkt_oben; // centre of the upper arc, at or below z_mitte
    double mittelpunkt_unten; // centre of the lower arc, at or above z_mitte
    double bogenradius;
    double trenn_oben[3]; // through the upper arc's centre and the equator point
    double trenn_unten[3]; // through the lower arc's centre and the equator point
};

// The solid common to two equal balls centred on the axis, symmetric about
// its equator at mid height, where the two spherical caps meet in a sharp
// rim. With hoehe equal to durchmesser it is a ball. Refuses a height above
// the diameter or below 1e-9.
class Linse : public Werkzeug
{
public:
    Linse(double hoehe, double durchmesser, double z_unten);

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

    // The line queries end here: distance, normal and verdict at the chosen
    // point X of the line (D is not read). N is the side normal (absent:
    // none) and F the face normal that decides on the mid plane.
    bool abstand_geradenpunkt(const double X[3], const double D[3], const double* N, const double* F,
                              double normale[3], double& abstand) const;
    bool abstand_geradenpunkt_kontakt(const double X[3], const double D[3], const double* N, const double* F,
                                      double normale[3], double& abstand);

    // The verdict on a point of the mid plane inside, whose contact normals
    // fan out between the two arcs' normals (radial 1, axial up to |k|);
    // N1, N2 are the neighbour vectors in the point's meridian frame.
    static bool keiltest_mitte(double k, const double* N1, int* S1, const double* N2, int* S2);
    // The verdict on a line point of the mid plane: the horizontal direction
    // of the face F, turned towards N, must not point towards the axis.
    // All in the point's meridian frame; X is not read.
    static bool quertest_mitte(const double* X, const double N[3], const double F[3]);

    const LinseFelder& felder() const { return f; }
    // The distance of either arc centre from the equator's height.
    double versatz() const { return f.z_mitte - f.mittelpunkt_oben; }

private:
    LinseFelder f;
    // Answers the distance queries: the same solid with end discs of radius 0.
    std::optional<Linse_flach> flach;
};

} // namespace prof
