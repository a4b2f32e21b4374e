#pragma once

#include <cmath>

// The tool shape of the contact kernel: a solid of revolution about the z
// axis of its own frame, reference point at the origin, heights along z.
// Obstacle simplices carry themselves into this frame and ask the shape
// the twelve questions below; every concrete shape answers all of them.
namespace prof {

class Punkt;
class Kante;

// A support set of a shape in one direction.
struct Extrempunkt
{
    int art; // 0 a single point, 1 a segment, 2 a horizontal circle about the axis
    double punkt[3]; // the point, the segment's first end or the circle's centre
    double punkt2[3]; // the segment's second end (art 1 only)
    double kreisradius; // the circle's radius (art 2 only)
};

class Werkzeug
{
public:
    Werkzeug() = default;
    virtual ~Werkzeug() = default;
    Werkzeug(const Werkzeug&) = default;
    Werkzeug& operator=(const Werkzeug&) = default;

    // 1. Signed distance from P to the shape and the contact normal. N1 is
    // the edge arriving at P, N2 the edge leaving it (either may be null);
    // S1, S2 receive the signs of the normal against them. Returns whether P
    // is a valid nearest point of its neighbourhood (the wedge verdict).
    virtual bool abstand_punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                               double normale[3], double& abstand) = 0;
    // 2. Distance to the line P + s*D; N is the inward side normal of a
    // triangle edge and F its face normal (both null for a bare edge).
    virtual bool abstand_gerade(const double P[3], const double D[3], const double* N, const double* F,
                                double normale[3], double& abstand) = 0;
    // 3. Distance to the plane through Q with unit normal n.
    virtual double abstand_ebene(const double Q[3], const double n[3], double richtung[3]) = 0;
    // 4.-6. As 1.-3., and the contact point is stored (see kontaktpunkt).
    virtual bool abstand_punkt_kontakt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                       double normale[3], double& abstand) = 0;
    virtual bool abstand_gerade_kontakt(const double P[3], const double D[3], const double* N, const double* F,
                                        double normale[3], double& abstand) = 0;
    virtual double abstand_ebene_kontakt(const double Q[3], const double n[3], double richtung[3]) = 0;
    // 7. Radius of the cross-section at height z; 0 outside the shape.
    virtual double radius(double z) const = 0;
    // 8. The translations s (t[0] <= t[1]) for which the point X - s*d of
    // the vertex lies on the shape: 2, or 0 when it misses.
    virtual int schnitt_gerade(const Punkt& punkt, const double d[3], double t[2]) const = 0;
    // 9. Whether the plane n.x + h = 0 meets the shape; S a point of the section.
    virtual bool schnitt_ebene(const double n[3], double h, double S[3]) const = 0;
    // 10. The support sets in +d and in -d; w is the caller's plane offset.
    virtual void extrempunkte(const double d[3], double w, Extrempunkt& erster, Extrempunkt& zweiter) const = 0;
    // 11. Sign of the outward normal at the surface point X along D; d is
    // the motion direction, r +1 for an entry and -1 for an exit.
    virtual int seite(const double X[3], const double D[3], const double d[3], int r) const = 0;
    // 12. Entry and exit of an edge translated along d: the plane (n, h)
    // holds the edge and d, the line q.x + e = 0 is the edge inside it.
    // Pairs whose fixed flag is set are left alone.
    virtual void schnitt_kante(const Kante& kante, const double d[3], const double n[3], double h, const double q[3],
                               double e, double& lambda_ein, int fest_ein, double& kante_ein, double& lambda_aus,
                               int fest_aus, double& kante_aus, int anzahl_a, const double t_a[2], int anzahl_b,
                               const double t_b[2], const double S[3]) const = 0;

    // The lever arm of an axis rotation: no point of the shape lies farther
    // from the origin.
    double umkreis() const { return umkreisradius; }
    void kontaktpunkt(double out[3]) const
    {
        out[0] = kontakt[0];
        out[1] = kontakt[1];
        out[2] = kontakt[2];
    }

    // The vertex rule of the point queries: with both edge vectors, P is
    // nearest when s1 <= 0 and s2 >= 0; with one, unless its sign points
    // along it away from P; with none, always.
    static bool eckenregel(const double* N1, int s1, const double* N2, int s2)
    {
        if (N1 && N2)
            return s1 <= 0 && s2 >= 0;
        if (N1)
            return s1 != 1;
        if (N2)
            return s2 != -1;
        return true;
    }
    // The sign of a dot product: 0 within 1e-8.
    static int vorzeichen(double s) { return s > 1e-8 ? 1 : (s < -1e-8 ? -1 : 0); }

    // The interval between the roots of a t^2 + b t + c = 0 (one root
    // twice): 2, or 0 without roots. Throws WerkzeugFehler when every t is a
    // root (no motion, the point on the surface).
    static int strahl_intervall(double a, double b, double c, double t[2]);

    // One touching point of an edge sweep: X moved by t*d must lie on the
    // edge within the play (in edge parameters) and 1e-9; the edge
    // parameter goes to kante_par and t to lambda. Otherwise the message
    // (with the parameter) goes to the standard error stream and
    // WerkzeugFehler is thrown.
    static void kantenberuehrung(const Kante& kante, const double X[3], double t, const double d[3], double spiel,
                                 const char* meldung, double& kante_par, double& lambda);
    // Both touching points of an edge sweep: the translations at which the
    // edge line q.x + e = 0 reaches X1 and X2 order them into entry and
    // exit, each then checked as above with its play (a length) unless it
    // is fixed. A point or translation that is not a number throws
    // WerkzeugFehler.
    static void kantenberuehrungen(const Kante& kante, const double d[3], const double q[3], double e,
                                   const double X1[3], double spiel1, const double X2[3], double spiel2,
                                   double& lambda_ein, int fest_ein, double& kante_ein, double& lambda_aus,
                                   int fest_aus, double& kante_aus);

    // Meridian-plane helpers. A line P + t*e about the z axis sweeps the
    // curve rho(z) = sqrt(a*(z - b)^2 + c^2) in the (z, r) half-plane, with
    // the profile parameters para = (a, b, c).
    // Defined here, as every line query evaluates them in its inner loops.
    static double profil_radius(const double para[3], double z)
    {
        const double dz = z - para[1];
        return std::sqrt(para[0] * dz * dz + para[2] * para[2]);
    }
    // The curve's tangent dotted with the vector from the point (pz, pr) to
    // the curve point at z: zero at the foot point.
    static double profil_lotfunktion(const double punkt[2], const double para[3], double z)
    {
        const double rho = profil_radius(para, z);
        return (z - punkt[0]) + (para[0] * (z - para[1]) / rho) * (rho - punkt[1]);
    }
    // Distance from the meridian point to the curve; z receives the foot height.
    static double profil_lotfusspunkt(const double punkt[2], const double para[3], double& z);
    // The curve with what its foot searches take from it; a caller that has
    // sqrt(a) and its reciprocal at hand saves their square root and
    // division.
    struct Profilkurve
    {
        double a, b, c;
        double cc; // c^2
        double wurzel_a, kehr_wurzel_a; // sqrt(a) and 1/sqrt(a)
        double zwei_durch_1a; // 2/(1 + a)
    };
    static Profilkurve profilkurve(const double para[3])
    {
        const double w = std::sqrt(para[0]);
        return {para[0], para[1], para[2], para[2] * para[2], w, 1 / w, 2 / (1 + para[0])};
    }
    // The foot height z and the curve's radius there, without the distance.
    static void profil_lotfuss(const double punkt[2], const Profilkurve& kurve, double& z, double& rho);
    // Distance from the axis point at height x to the line; z its nearest height.
    static double profil_abstand(const double para[3], double x, double& z);
    // Heights where the curve meets r = m*z + k with r >= 0.
    static int profil_gerade_schnitt(const double para[3], double m, double k, double z[2]);

protected:
    // Bounds the whole shape about the origin; set by the shape's constructor.
    double umkreisradius = 0;
    // The last point stored by slots 4 to 6 (tool frame).
    double kontakt[3] = {0, 0, 0};
};

} // namespace prof
