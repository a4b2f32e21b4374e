#pragma once

#include "cam/prof/Werkzeug_irreg.h"

namespace prof {

// The dimensions of a barrel segment and what follows from them alone.
// Meridian 2-vectors hold z first, then r.
struct FassFelder
{
    double hoehe;
    double r_unten;
    double r_oben;
    double bogenradius;
    double z_unten;
    double z_mitte;
    double z_oben;
    double r_mitte; // low barrels only: where the two medial branches meet
    double mittelpunkt_z; // centre of the profile arc
    double mittelpunkt_r; // negative when the centre lies beyond the axis
    double winkel_unten; // polar angles of the rims about the centre
    double winkel_oben;
    double trenn_oben[2]; // the line through the centre and the top rim
    double trenn_unten[2]; // the line through the centre and the bottom rim
    double trenn_oben_d;
    double trenn_unten_d;
    double z_achse_unten; // high barrels only: the medial branches reach the axis here
    double z_achse_oben;
};

// The solid of revolution whose meridian profile is a circular arc bulging
// outwards from the bottom rim (z_unten, r_unten) to the top rim, closed by
// flat end discs. Its two classes differ only in the medial axis: in a low
// barrel (AsyTonne_flach) the branches from the rims meet above the axis
// and the deepest points form a disc at mid height; in a high one
// (AsyTonne_hoch) they reach the axis first, and between those heights the
// whole arc circle is nearest. Each refuses the other's dimensions with
// WerkzeugFehler.
class AsyTonne : public Werkzeug_irreg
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

    // The r at height z of the points as deep under the bottom (top) disc
    // as under the arc.
    double mittelachse_unten(double z) const;
    double mittelachse_oben(double z) const;
    // Where the meridian line r = alpha*(z - z_mitte) + beta meets the lower
    // (upper) medial branch: the count, 0 to 2, and the heights ascending.
    // Both halves of the branch's parabola count.
    int mittelachse_unten_schnitt(double alpha, double beta, double hoehen[2]) const;
    int mittelachse_oben_schnitt(double alpha, double beta, double hoehen[2]) const;
    // The height where the meridian hyperbola para of a line crosses the
    // upper (lower) medial branch, searched from the mid plane to z1 until
    // the gap is at most rest. Throws WerkzeugFehler when the two ends of
    // that bracket lie on one side of the branch.
    double astsuche(const double para[3], bool oben, double z1, double rest) const;

    // The line queries end here: distance, normal and verdict at the
    // chosen point X of the line. n is the side normal (absent: none), m
    // the face normal that decides on a medial branch.
    bool abstand_geradenpunkt(const double X[3], const double D[3], const double* n, const double* m,
                              double normale[3], double& abstand) const;
    bool abstand_geradenpunkt_kontakt(const double X[3], const double D[3], const double* n, const double* m,
                                      double normale[3], double& abstand);

    const FassFelder& felder() const { return f; }
    bool hoch() const { return ist_hoch; }

protected:
    AsyTonne(double r_unten, double r_oben, double hoehe, double bogenradius, double z_unten, bool hoch);

private:
    bool punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
               double& abstand, double* kontakt_aus) const;
    // The support point in the direction s*d (a = |d_xy| > 0): the arc
    // circle's, or the rim it passes beyond.
    void stuetzpunkt(const double d[3], double a, double s, double out[3]) const;
    // Outside the mantle wedge: the discs and their rims give the local
    // normal (gr, gz) and the distance d; false at a low barrel's mid
    // height, where the depth is hoehe/2 and no normal is fixed.
    bool scheibenseite(const double M[9], const double X[3], double r, double z, double* kontakt_aus, double& gr,
                       double& gz, double& d) const;
    bool geradenpunkt(const double X[3], const double D[3], const double* n, const double* m, double normale[3],
                      double& abstand, double* kontakt_aus) const;
    bool gerade(const double P[3], const double D[3], const double* n, const double* m, double normale[3],
                double& abstand, double* kontakt_aus) const;
    double ebene(const double Q[3], const double n[3], double richtung[3], double* kontakt_aus) const;
    // The deepest point of the meridian ray from the axis point (z0, 0)
    // along the unit vector (dz, dr), dr > 0, in a high barrel: its depth,
    // negative when the ray misses the solid, and the point (z, r).
    double tiefster_strahlpunkt(double z0, double dz, double dr, double& z, double& r) const;
    // Inside a high barrel: the depth of the meridian point (z, r >= 0).
    double tiefe_hoch(double z, double r) const;
    // Where the meridian line r = H*(z - z_achse), w at the mid plane, meets
    // the lower (upper) medial branch: the larger (smaller) height, as
    // mittelachse_unten_schnitt (_oben_schnitt) gives them. A steep line, a
    // nearly horizontal plane's trace or a nearly horizontal line's, meets
    // the parabola's two halves within a hair of each other far from the
    // mid plane, where that quadratic's discriminant drowns in rounding: it
    // is solved in z - z_achse, where the numbers stay small. Throws
    // WerkzeugFehler when the line misses the branch.
    double ast_hoehe(bool unten, double H, double z_achse, double w) const;

    FassFelder f;
    bool ist_hoch;
};

class AsyTonne_flach : public AsyTonne
{
public:
    AsyTonne_flach(double r_unten, double r_oben, double hoehe, double bogenradius, double z_unten)
        : AsyTonne(r_unten, r_oben, hoehe, bogenradius, z_unten, false)
    {
    }
};

class AsyTonne_hoch : public AsyTonne
{
public:
    AsyTonne_hoch(double r_unten, double r_oben, double hoehe, double bogenradius, double z_unten)
        : AsyTonne(r_unten, r_oben, hoehe, bogenradius, z_unten, true)
    {
    }
};

} // namespace prof
