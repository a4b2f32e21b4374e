#pragma once

// One move of a tool: its tip runs from a start point to an end point and
// its axis turns, both in proportion to the parameter t (0 at the start, 1
// at the end; any range is accepted). Height means the tool-frame z of a
// world point in the pose at t.
namespace prof {

class Lage;
class Simplex;
class Werkzeug;

class Motion
{
public:
    // Room that the callers of hoehe and hoehen_intervalle give their
    // arrays; writes beyond it throw MathFehler.
    static constexpr int max_stuetzstellen = 8;
    static constexpr int max_bandintervalle = max_stuetzstellen - 1;

    Motion() = default;
    virtual ~Motion() = default;
    Motion(const Motion&) = default;
    Motion& operator=(const Motion&) = default;

    // 2 when the tool touches or penetrates the simplex for some t in
    // [t0, t1], with the contact interval (entry, exit); 0 otherwise, and
    // the interval is left alone. For shapes with a signed distance.
    virtual int erster_kontakt(Werkzeug& werkzeug, Simplex& simplex, double intervall[2], double t0,
                               double t1) const = 0;
    // The same for a shape whose distance never becomes negative (a flat
    // disc): passing through shows as the contact direction turning over.
    virtual int erster_kontakt_scheibe(Werkzeug& werkzeug, Simplex& simplex, double intervall[2], double t0,
                                       double t1) const = 0;
    // Fills the pose at t and marks it valid.
    virtual void lage(double t, Lage& lage) const = 0;
    // Breakpoints tfeld[0..n] with heights zfeld[0..n] of the world point: t0, the
    // interior extrema in increasing order, t1; the height is monotone
    // between consecutive ones. Returns n.
    virtual int hoehe(const double punkt[3], double t0, double t1, double tfeld[], double zfeld[]) const = 0;
    // The intervals of [t0, t1] in which z_unten <= height <= z_oben (within
    // 1e-9), in increasing order, with the heights recorded at their ends;
    // at most one per monotone piece. Returns their count.
    virtual int hoehen_intervalle(const double punkt[3], double t0, double t1, double z_unten, double z_oben,
                                  double t_anf[], double z_anf[], double t_end[], double z_end[]) const = 0;
};

} // namespace prof
