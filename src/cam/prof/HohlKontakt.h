#pragma once

#include "cam/prof/Lage.h"

#include <functional>
#include <vector>

// The interval search shared by the point and the edge against a hollow
// tool: the outer part's contact with the stretches cut out in which the
// simplex sits in the cavity.
namespace prof {

class HohlWerkzeugTeil;
class Motion;
class Simplex;

// The band stretches of a world point over [w0, w1]: ascending boundaries,
// each with the band position of the piece starting there (0 below, 1
// within, 2 above). Throws HohlWerkzeugTeilFehler when the height stays
// inside the band but no stretch was found.
struct Bandgrenzen
{
    std::vector<double> t;
    std::vector<int> ort;
};
Bandgrenzen band_grenzen(Motion& bewegung, const HohlWerkzeugTeil& innen, const double punkt[3], double w0,
                         double w1);

// The boundaries of several corners merged in ascending order, each piece
// with every corner's band position on it.
struct Stuecke
{
    std::vector<double> grenzen;
    std::vector<std::vector<int>> orte;
};
Stuecke vereinige(const std::vector<Bandgrenzen>& ecken);

// The cavity contact within [x0, x1] on boundary piece k: 2 with y, or 0.
using Hohlraumkontakt = std::function<int(std::size_t k, double x0, double x1, double y[2])>;

// Steps through the pieces between the boundaries and writes the contact
// intervals. The outer contact [u0, u1] is known. An outer contact shorter
// than 1e-7 (times the half piece's width when relativ) counts as none.
// Returns the count, or the negated capacity when a further interval would
// not fit.
int hohl_intervalle(Motion& bewegung, HohlWerkzeugTeil& aussen, Simplex& simplex, double u0, double u1,
                    const std::vector<double>& grenzen, const Hohlraumkontakt& hohlraum, int kapazitaet,
                    double anfaenge[], double enden[], bool relativ);

// The side queries' start: false when the part's tool and the simplex are
// apart at t; else the part's band and the pose at t.
struct Seitenlage
{
    double zlo, zhi, rlo, rhi;
    Lage pose;
};
bool seitenlage(HohlWerkzeugTeil& teil, Motion& bewegung, double t, Simplex& simplex, Seitenlage& lage);

// Refuses a capacity below 1 (std::invalid_argument).
void pruefe_kapazitaet(int kapazitaet);

// The outer contact u on [t0, t1] and the cavity contact w within it.
// Returns 0 without an outer contact, 1 when the cavity is never touched
// (the outer contact written as the one interval), else 2: go on.
int hohl_vorlauf(HohlWerkzeugTeil& aussen, HohlWerkzeugTeil& innen, Motion& bewegung, Simplex& simplex,
                 int kapazitaet, double anfaenge[], double enden[], double t0, double t1, double u[2], double w[2]);

} // namespace prof
