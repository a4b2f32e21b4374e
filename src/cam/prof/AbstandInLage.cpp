/*
 * Answers distance and contact questions about a tool, or a slice of one, at parameters of a
 * motion. The plain queries build the pose for t and hand it to the simplex or the tool. The slice
 * queries ask the whole tool first, carry its contact point back into the tool frame and compare
 * its height with the cut faces, turning to a face's disc where the contact lies beyond it. The
 * interval query does the same by trimming the tool's contact interval, and the hollow query
 * validates its parts before the simplex does the work.
 */
#include "cam/prof/AbstandInLage.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/HohlWerkzeugTeil.h"
#include "cam/prof/Kreisscheibe.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Motion.h"
#include "cam/prof/Simplex.h"
#include "cam/prof/Werkzeug.h"
#include "cam/prof/Werkzeugscheibe.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace prof {

double abstand_in_lage(Motion& bewegung, double t, Werkzeug& werkzeug, Simplex& simplex)
{
    double richtung[3];
    return abstand_in_lage_richtung(bewegung, t, werkzeug, simplex, richtung);
}

double abstand_in_lage_richtung(Motion& bewegung, double t, Werkzeug& werkzeug, Simplex& simplex,
                                double richtung[3])
{
    Lage pose;
    bewegung.lage(t, pose);
    return simplex.abstand(pose, werkzeug, richtung);
}

double abstand_in_lage_kontakt(Motion& bewegung, double t, Werkzeug& werkzeug, Simplex& simplex, double punkt[3])
{
    Lage pose;
    bewegung.lage(t, pose);
    return simplex.abstand_kontakt(pose, werkzeug, punkt);
}

double abstand_punkt_in_lage(Motion& bewegung, double t, Werkzeug& werkzeug, const double punkt[3])
{
    Lage pose;
    bewegung.lage(t, pose);
    double p[3];
    pose.nach_werkzeug(punkt, p);
    double richtung[3], abstand = 0;
    // The answer flag is dropped because no neighbour directions are given; only the distance
    // matters here.
    werkzeug.abstand_punkt(p, nullptr, nullptr, nullptr, nullptr, richtung, abstand);
    return abstand;
}

namespace {

// The height of a world point in the tool frame at t.
double hoehe_in_lage(Motion& bewegung, double t, const double welt[3])
{
    Lage pose;
    bewegung.lage(t, pose);
    double p[3];
    pose.nach_werkzeug(welt, p);
    return p[2];
}

// The slice distance. The tool always answers with its contact point, whose
// height picks the face; a disc beyond it is asked in the caller's form, as
// a disc's plain and contact distances of a nearly level line differ.
double scheibe_abstand(Motion& bewegung, double t, Werkzeugscheibe& scheibe, Simplex& simplex, double punkt[3],
                       bool kontakt)
{
    const auto scheibe_frage = [&](Kreisscheibe& s) {
        return kontakt ? abstand_in_lage_kontakt(bewegung, t, s, simplex, punkt)
                       : abstand_in_lage(bewegung, t, s, simplex);
    };
    // Even in the plain form punkt is overwritten here, as working storage for the height test.
    const double d = abstand_in_lage_kontakt(bewegung, t, *scheibe.werkzeug(), simplex, punkt);
    Kreisscheibe* unten = scheibe.scheibe_unten();
    Kreisscheibe* oben = scheibe.scheibe_oben();
    if (!unten && !oben)
        return d;
    const double z = hoehe_in_lage(bewegung, t, punkt);
    // The comparisons are strict: a contact exactly on a face stays with the tool, and an overlap
    // there is then limited to depth 0.
    if (unten && z < scheibe.z_unten())
        return scheibe_frage(*unten);
    if (oben && z > scheibe.z_oben())
        return scheibe_frage(*oben);
    double ergebnis = d;
    // Both terms are zero or negative, so the maximum picks the shallowest depth. With a band from
    // 0 to 3, a contact at height 2 and d = -5, the lower face gives -2 and the upper face -1, so
    // the result is -1.
    if (ergebnis < 0) {
        if (unten)
            ergebnis = std::max(ergebnis, scheibe.z_unten() - z);
        if (oben)
            ergebnis = std::max(ergebnis, z - scheibe.z_oben());
    }
    return ergebnis;
}

} // namespace

double scheibe_abstand_in_lage(Motion& bewegung, double t, Werkzeugscheibe& scheibe, Simplex& simplex)
{
    double punkt[3];
    return scheibe_abstand(bewegung, t, scheibe, simplex, punkt, false);
}

double scheibe_abstand_in_lage_kontakt(Motion& bewegung, double t, Werkzeugscheibe& scheibe, Simplex& simplex,
                                       double punkt[3])
{
    return scheibe_abstand(bewegung, t, scheibe, simplex, punkt, true);
}

int scheibe_erster_kontakt(Motion& bewegung, Werkzeugscheibe& scheibe, Simplex& simplex, double q[2], double t0,
                           double t1)
{
    int r = bewegung.erster_kontakt(*scheibe.werkzeug(), simplex, q, t0, t1);
    if (r == 0)
        return 0;
    // The height of the tool's contact point at m, which must be a contact.
    auto mitte = [&](double m) {
        double punkt[3];
        // The limit is looser than the 1e-9 to which the motion's searches work, so a probe that
        // is only just touching still passes.
        if (abstand_in_lage_kontakt(bewegung, m, *scheibe.werkzeug(), simplex, punkt) > 2e-9)
            throw DecreaseIntervalMayHelpFehler();
        return hoehe_in_lage(bewegung, m, punkt);
    };
    // Cuts the stretches before and after the disc's contact where the
    // tool's contact lies beyond the face.
    auto kappen = [&](Kreisscheibe* scheibe_, auto jenseits) {
        double k[2];
        if (bewegung.erster_kontakt_scheibe(*scheibe_, simplex, k, q[0], q[1])) {
            // One probe in the middle decides for a whole stretch. With q = [0, 1] and a disc
            // contact of [0.25, 0.75] the probes are at 0.125 and 0.875. An empty stretch is not
            // probed.
            if (k[0] > q[0] && jenseits(mitte((q[0] + k[0]) / 2)))
                q[0] = k[0];
            if (q[1] > k[1] && jenseits(mitte((q[1] + k[1]) / 2)))
                q[1] = k[1];
        } else if (jenseits(mitte((q[0] + q[1]) / 2))) {
            // Without disc contact the interval is kept or dropped as a whole. When dropped, q
            // still holds the tool's interval, so the caller must go by the returned 0.
            r = 0;
        }
    };
    if (Kreisscheibe* unten = scheibe.scheibe_unten())
        kappen(unten, [&](double z) { return z < scheibe.z_unten(); });
    // The upper face works on the interval the lower face has already shortened, and is skipped
    // once nothing is left.
    if (r != 0)
        if (Kreisscheibe* oben = scheibe.scheibe_oben())
            kappen(oben, [&](double z) { return z > scheibe.z_oben(); });
    return r;
}

int hohl_kontaktintervalle(Motion& bewegung, HohlWerkzeugTeil& aussen, HohlWerkzeugTeil& innen, Simplex& simplex,
                           int kapazitaet, double anfaenge[], double enden[], double t0, double t1)
{
    if (std::fabs(aussen.z_unten() - innen.z_unten()) > 1e-9 || std::fabs(aussen.z_oben() - innen.z_oben()) > 1e-9
        || innen.radius_unten() > aussen.radius_unten() || innen.radius_oben() > aussen.radius_oben())
        throw HohlWerkzeugFehler();
    // A full result is reported as the negated capacity; with capacity 0 that would read the same
    // as a count of no intervals.
    if (kapazitaet < 1)
        throw std::invalid_argument("hollow-tool contact intervals need room for at least one interval");
    return simplex.kontaktintervalle(aussen, innen, bewegung, kapazitaet, anfaenge, enden, t0, t1);
}

} // namespace prof
