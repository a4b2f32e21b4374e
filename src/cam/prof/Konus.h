#pragma once

#include "cam/prof/Werkzeug_irreg.h"

namespace prof {

// The dimensions of a cone segment and what follows from them alone; the
// queries only read these. Meridian vectors are (z, r); a line r = a*z + b
// is stored as {a, b}.
struct KonusFelder
{
    double hoehe;
    double r_unten;
    double r_oben;
    double z_unten;
    double z_mitte;
    double z_oben;
    double steigung; // radius change per unit height, never 0
    double mantel_normale[2]; // unit normal of the mantle line, towards the axis
    double mantel_abstand;
    double z_spitze; // where the mantle line meets the axis
    double r_halbierende_mitte; // low segments only: the bisectors' crossing radius
    double mantel_richtung[2]; // unit, from the lower rim towards the upper rim
    double grenze_unten;
    double mantel_richtung_neg[2];
    double grenze_oben;
    double z_knick_unten; // the lower corner's bisector meets the axis here
    double z_knick_oben;
    double halbierende_unten[2];
    double halbierende_oben[2];
};

// A truncated right circular cone about the z axis, from z_unten to
// z_unten + hoehe. The four concrete classes below fix whether the radius
// grows upwards (links) or shrinks (rechts), and whether the segment is low
// enough to hold a sphere touching both end discs (flach) or higher (hoch);
// each refuses dimensions of another case with WerkzeugFehler.
class Konus : public Werkzeug_irreg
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

    // The line members: the deciding point Q of a line along D measured
    // against the segment. The verdict tests the normal against the test
    // direction N (absent: none), and where the normal is undetermined a
    // cross test on the face normal W decides.
    bool abstand_linienpunkt(const double Q[3], const double D[3], const double* N, const double* W,
                             double normale[3], double& abstand) const;
    bool abstand_linienpunkt_kontakt(const double Q[3], const double D[3], const double* N, const double* W,
                                     double normale[3], double& abstand);

    const KonusFelder& felder() const { return f; }

protected:
    Konus(double hoehe, double r_unten, double r_oben, double z_unten, bool links, bool flach);

private:
    enum class Fund;
    // The meridian rotation of a point, the point turned and the meridian
    // normal that was fixed.
    struct Meridian
    {
        double M[9];
        double Pl[3];
        double grad[3];
    };
    // The classification shared by the point queries and the line members,
    // which differ in a few borders (Linie).
    template <bool Linie>
    Fund einordnen(const double P[3], Meridian& mer, double normale[3], double& abstand, double* kontakt_aus) const;
    bool linienpunkt(const double Q[3], const double D[3], const double* N, const double* W, double normale[3],
                     double& abstand, double* kontakt_aus) const;
    // Slots 2 and 5; the contact point goes to kontakt_aus when it is given.
    bool gerade(const double P[3], const double D[3], const double* N, const double* W, double normale[3],
                double& abstand, double* kontakt_aus) const;
    // Slots 1 and 4; the contact point goes to kontakt_aus when it is given.
    bool punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
               double& abstand, double* kontakt_aus) const;

    // Slots 3 and 6; the contact point goes to kontakt_aus when it is given.
    double ebene(const double P[3], const double N[3], double richtung[3], double* kontakt_aus) const;

    KonusFelder f;
    bool ist_links;
    bool ist_flach;
};

// One of the four cases; the concrete classes only name it.
template <bool Links, bool Flach>
class KonusFall : public Konus
{
public:
    KonusFall(double hoehe, double r_unten, double r_oben, double z_unten)
        : Konus(hoehe, r_unten, r_oben, z_unten, Links, Flach)
    {
    }
};

class Konus_links_flach : public KonusFall<true, true>
{
public:
    using KonusFall::KonusFall;
};

class Konus_links_hoch : public KonusFall<true, false>
{
public:
    using KonusFall::KonusFall;
};

class Konus_rechts_flach : public KonusFall<false, true>
{
public:
    using KonusFall::KonusFall;
};

class Konus_rechts_hoch : public KonusFall<false, false>
{
public:
    using KonusFall::KonusFall;
};

} // namespace prof
