#pragma once

// An obstacle element of the contact kernel (point, edge, triangle). The
// simplex carries itself into the tool frame of a pose and asks the tool,
// so each question dispatches twice: on the simplex, then on the shape.
namespace prof {

class HohlWerkzeugTeil;
class Lage;
class Motion;
class Werkzeug;

class Simplex
{
public:
    Simplex() = default;
    virtual ~Simplex() = default;
    Simplex(const Simplex&) = default;
    Simplex& operator=(const Simplex&) = default;

    // Signed distance from the tool in the pose to the simplex (negative
    // when they overlap). richtung: the unit contact direction from the tool
    // towards the simplex in world coordinates when the distance is
    // positive, the zero vector otherwise.
    virtual double abstand(const Lage& lage, Werkzeug& werkzeug, double richtung[3]) = 0;
    // The same distance; punkt receives the tool's contact point in world
    // coordinates, always.
    virtual double abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, double punkt[3]) = 0;
    // Euclidean distance from the simplex to a point (no tool involved).
    virtual double abstand_punkt(const double punkt[3]) const = 0;
    // The interval of t in which the simplex, carried into the tool frame of
    // the pose and moved by -t*v (v in tool coordinates), meets the tool:
    // 2 with the interval written, or 0.
    virtual int schnitt_strahl(const Lage& lage, Werkzeug& werkzeug, const double v[3], double intervall[2]) = 0;
    // At t: -1 when the part's tool and the simplex are apart, otherwise 1
    // or 0 by whether the simplex lies within the part.
    virtual int seite(HohlWerkzeugTeil& teil, Motion& bewegung, double t) = 0;
    // The contact intervals of a hollow tool (outer part with the inner
    // cavity cut out) with the simplex along the motion on [t0, t1]: their
    // count, written to starts and ends, or the negated count when the
    // capacity ran out after that many.
    virtual int kontaktintervalle(HohlWerkzeugTeil& aussen, HohlWerkzeugTeil& innen, Motion& bewegung,
                                  int kapazitaet, double anfaenge[], double enden[], double t0, double t1) = 0;
};

} // namespace prof
