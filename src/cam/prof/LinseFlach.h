#pragma once

#include "cam/prof/Torus.h"
#include "cam/prof/Werkzeug.h"

#include <optional>

namespace prof {

// The dimensions of a flat lens and what follows from them alone.
// Separating lines are (nz, nr, d) with nz*z + nr*r + d the signed distance
// of the meridian point (z, r) from the line.
struct LinseFlachFelder
{
    double hoehe;
    double durchmesser; // of the equator circle
    double scheibenradius; // of the flat end discs; the arc centres lie on this radius
    double z_unten; // bottom disc
    double z_mitte; // equator
    double z_oben; // top disc
    double mittelpunkt_oben; // height of the upper arc's centre circle, at or below z_mitte
    double mittelpunkt_unten; // height of the lower arc's centre circle, at or above z_mitte
    double bogenradius;
    double trenn_oben[3]; // through the upper arc's centre and the equator point
    double trenn_unten[3]; // through the lower arc's centre and the equator point
    // Each separating line's nr/nz, and its slope dr/dz where nr is not 0
    // (else 0): constants of every line query.
    double trenn_oben_quer, trenn_unten_quer;
    double trenn_oben_anstieg, trenn_unten_anstieg;
};

// A lens whose two arcs are centred off the axis on a circle of radius
// scheibenradius, closed at top and bottom by flat discs of that radius. It
// is the solid common to two torus tools of tube radius bogenradius whose
// core discs lie at the two centre heights: the upper zone bounds it above
// the equator, the lower one below. With scheibenradius 0 it is a pointed
// lens; when durchmesser - 2 scheibenradius equals hoehe the arcs join into
// one half circle and it is a torus tool. Refuses a height below 1e-9, a
// negative disc radius, a diameter below 2 scheibenradius + hoehe, and arcs
// that leave no room between the disc's rim and the equator.
class Linse_flach : public Werkzeug
{
public:
    Linse_flach(double hoehe, double durchmesser, double scheibenradius, double z_unten);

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

    const LinseFlachFelder& felder() const { return f; }
    // The distance of either arc centre from the equator's height.
    double versatz() const { return f.z_mitte - f.mittelpunkt_oben; }

private:
    bool punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
               double& abstand, double* kontakt_aus) const;
    // fuss, where given, is X's height and radius as the caller found them
    // (X's own to rounding, and known before X is).
    bool geradenpunkt(const double X[3], const double* fuss, const double* N, const double* F, double normale[3],
                      double& abstand, double* kontakt_aus) const;
    bool gerade(const double P[3], const double D[3], const double* N, const double* F, double normale[3],
                double& abstand, double* kontakt_aus) const;
    // The deepest or nearest point of the meridian trace r = o + m*(z -
    // z_mitte) (o > scheibenradius) of a plane or of a line through the
    // axis, kehr_1mm = 1/(1 + m^2): its height over z_mitte goes to w;
    // returns the deciding feature.
    enum class Merkmal { mitte, bogen_unten, bogen_oben, rand };
    Merkmal spurfuss(double o, double m, double kehr_1mm, double& w) const;
    double ebene(const double Q[3], const double n[3], double richtung[3], double* kontakt_aus) const;
    // The extreme point of the zone with centre height zc within the plane
    // n.x + a = 0 whose support direction cos(psi) n + sin(psi) q has psi
    // in [psi_a, psi_b] (either order). Without a sign change in that range
    // it is false, or, when nah is set, the end nearer to the plane.
    bool zonen_extrem(double zc, const double n[3], double a, const double q[3], double psi_a, double psi_b,
                      bool nah, double X[3]) const;

    LinseFlachFelder f;
    // The two torus tools whose common part this is.
    std::optional<Torus> zone_oben, zone_unten;
};

} // namespace prof
