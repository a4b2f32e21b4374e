#pragma once

// Distances and contacts of a tool, or a slice of one, with a simplex at
// parameters of a motion: one pose per evaluation, on the stack.
namespace prof {

class HohlWerkzeugTeil;
class Motion;
class Simplex;
class Werkzeug;
class Werkzeugscheibe;

double abstand_in_lage(Motion& bewegung, double t, Werkzeug& werkzeug, Simplex& simplex);
double abstand_in_lage_richtung(Motion& bewegung, double t, Werkzeug& werkzeug, Simplex& simplex,
                                double richtung[3]);
// punkt receives the tool's contact point in world coordinates.
double abstand_in_lage_kontakt(Motion& bewegung, double t, Werkzeug& werkzeug, Simplex& simplex, double punkt[3]);
// The tool's signed distance to a world point at t (negative inside),
// without neighbour normals for a wedge test.
double abstand_punkt_in_lage(Motion& bewegung, double t, Werkzeug& werkzeug, const double punkt[3]);

// The slice's distance: beyond a cut face the face's disc answers, and an
// overlap is no deeper than the contact point's depth below a face.
double scheibe_abstand_in_lage(Motion& bewegung, double t, Werkzeugscheibe& scheibe, Simplex& simplex);
// The same; punkt receives the contact point of whichever shape answered.
double scheibe_abstand_in_lage_kontakt(Motion& bewegung, double t, Werkzeugscheibe& scheibe, Simplex& simplex,
                                       double punkt[3]);
// The tool's contact interval trimmed to the slice: where the contact lies
// beyond a cut face, only the face's disc contact counts. 0 or 2. Throws
// DecreaseIntervalMayHelpFehler when a probe inside the interval finds no
// contact.
int scheibe_erster_kontakt(Motion& bewegung, Werkzeugscheibe& scheibe, Simplex& simplex, double intervall[2],
                           double t0, double t1);

// The contact intervals of the hollow tool of outer and inner part with the
// simplex: their count, or the negated capacity when more would not fit.
// Throws HohlWerkzeugFehler unless the parts share their band (within
// 1e-9) and the inner radii do not exceed the outer ones, and
// std::invalid_argument for a capacity below 1.
int hohl_kontaktintervalle(Motion& bewegung, HohlWerkzeugTeil& aussen, HohlWerkzeugTeil& innen, Simplex& simplex,
                           int kapazitaet, double anfaenge[], double enden[], double t0, double t1);

} // namespace prof
