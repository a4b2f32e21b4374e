/*
 * Measures the tool once at both cut heights and keeps the radii and discs as a snapshot.
 */
#include "cam/prof/Werkzeugscheibe.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/Kreisscheibe.h"

namespace prof {

Werkzeugscheibe::Werkzeugscheibe(Werkzeug* werkzeug, double unten, double oben)
    : tool(werkzeug), hoehe_unten(unten), hoehe_oben(oben)
{
    if (unten >= oben)
        throw WerkzeugFehler();
    r_unten = tool->radius(unten);
    if (r_unten > 0)
        untere = std::make_unique<Kreisscheibe>(r_unten, unten);
    r_oben = tool->radius(oben);
    if (r_oben > 0)
        obere = std::make_unique<Kreisscheibe>(r_oben, oben);
}

// Defined here because unique_ptr needs Kreisscheibe complete to delete the discs.
Werkzeugscheibe::~Werkzeugscheibe() = default;

} // namespace prof
