#pragma once

// Random cases of a contact-kernel shape against the sampled reference of
// its meridian profile: point, ray, plane section and support, plane, line,
// triangle, plane-through-triangle and edge-sweep queries, called directly
// and through the obstacle simplices in a pose that is the tool frame itself. Each check
// returns its failures; the first one's text says where.

#include "RotationReference.h"

#include "cam/prof/Dreieck.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Werkzeug.h"

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rotref {

// Keeps the first failure's text and counts them, to report once.
struct Fehlschlaege
{
    int anzahl = 0;
    std::string erster;
    void melde(const std::string& text)
    {
        if (anzahl++ == 0)
            erster = text;
    }
};

std::string text(const char* was, const double* p, const double* d = nullptr);

// How many random cases a check runs: kurz by default, lang when the
// environment sets KORVELLE_LONG_RANDOM (the long runs take minutes).
int faelle(int kurz, int lang);

class Pruefung
{
public:
    // The shape lies between the heights z_unten and z_oben within radius;
    // the cases fill a box 1.5 larger all round.
    Pruefung(prof::Werkzeug& werkzeug, Profil ref, double z_unten, double z_oben, double radius, unsigned saat)
        : werkzeug(&werkzeug), ref(std::move(ref)), z_unten(z_unten), z_oben(z_oben), z0(z_unten - 1.5),
          z1(z_oben + 1.5), weite(radius + 1.5)
    {
        gen.seed(saat);
        const double ursprung[3] = {0, 0, 0}, achse[3] = {0, 0, 1};
        lage.aus_achse(ursprung, achse);
    }

    // Hits of the last ray or edge-sweep check.
    int treffer = 0;

    // What a shape may be held to beyond the common checks.
    double innen_spiel = 0; // how far across the axis an inner contact point may lie from the point
    double linien_toleranz = 1e-8; // an oblique line's distance
    bool linie_kontakt_immer = false; // slot 5 answers every line, to that tolerance
    double linie_kontakt_spiel = 1e-12; // how far slot 5's distance may lie from slot 2's
    bool flache_dreiecke = false; // triangles with nearly horizontal edges are checked too
    bool freie_normalen = false; // plane sections take normals of any length
    double stuetz_spiel = 0; // when set, how far a support point may pass the best sample

    Fehlschlaege punkte(int faelle);

    Fehlschlaege strahlen(int faelle);

    Fehlschlaege ebenenschnitte(int faelle);

    Fehlschlaege ebenenabstaende(int faelle);

    Fehlschlaege linien(int faelle);

    Fehlschlaege dreiecke(int faelle);

    // Slots 3 and 6 through a triangle so large that its face decides: the
    // plane of the face is the random plane, its corners and edges far out.
    Fehlschlaege ebenen_dreiecke(int faelle);

    Fehlschlaege kantenstrahlen(int faelle);

    // The edge A-B swept along v, through the edge's own query, against the
    // reference: the count, and each end where the moved edge touches the
    // solid within 1e-9 and lies within 1e-6 of the reference's. What is
    // wrong, empty when nothing is; a sweep that only grazes the solid (a
    // depth below 1e-6) is not judged when ohne_streifende is set.
    std::string kantenstrahl(const double A[3], const double B[3], const double v[3], bool ohne_streifende = false);

private:
    // A random unit normal of the i-th plane: every 50th horizontal, the
    // next parallel to the axis.
    void normale(int i, double n[3]);
    // The i-th random plane, through p.
    void ebene(int i, double p[3], double n[3]);
    // What is wrong with a plane answer of distance d, direction r and
    // contact point c, r_andere being the direction of another call on the
    // same plane; null when nothing is.
    const char* ebenenantwort(const double n[3], double h, double d, const double r[3], const double c[3],
                              const double r_andere[3]) const;
    // Edges this flat count as horizontal by design, their tilt ignored.
    static bool flache_kante(const double ecken[3][3]);
    void punkt(double p[3]);
    // Within a few 1e-9 of the mantle, where the tolerances decide.
    void nah_am_mantel(double p[3]);
    void richtung(double d[3]);

    prof::Werkzeug* werkzeug;
    Profil ref;
    std::mt19937_64 gen;
    double z_unten, z_oben, z0, z1, weite;
    prof::Lage lage;
};

} // namespace rotref
