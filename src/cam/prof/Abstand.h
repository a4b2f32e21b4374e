#pragma once

// Distance evaluations of the three simplex kinds in a pose: each carries
// the simplex into the tool frame and walks its features, asking the tool
// until a feature answers as the nearest one. The plain forms return the
// contact direction in world coordinates (zero unless the distance is
// positive); the contact forms return the tool's contact point in world
// coordinates. The edge and the triangle keep hints of the feature that
// answered, so the next query along a motion starts there.
namespace prof {

class Lage;
class Werkzeug;
class Punkt;
class Kante;
struct DreieckDaten;

double punkt_abstand(const Lage& lage, Werkzeug& werkzeug, const Punkt& punkt, double richtung[3]);
double punkt_abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, const Punkt& punkt, double kontakt[3]);

// Throw KantenFehler when the tool's answers contradict one another.
double kante_abstand(const Lage& lage, Werkzeug& werkzeug, const Kante& kante, double richtung[3], int* hinweis);
double kante_abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, const Kante& kante, double kontakt[3],
                             int* hinweis);

double dreieck_abstand(const Lage& lage, Werkzeug& werkzeug, const DreieckDaten& dreieck, double richtung[3],
                       int* ecken_hinweis, int* kanten_hinweis);
double dreieck_abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, const DreieckDaten& dreieck,
                               double kontakt[3], int* ecken_hinweis, int* kanten_hinweis);

} // namespace prof
