#pragma once

#include <memory>

namespace prof {

class Kreisscheibe;
class Werkzeug;

// The part of a tool between two heights of its frame, closed at each end
// by a disc where the tool has a positive radius there. The tool is not
// owned and must outlive the slice.
class Werkzeugscheibe
{
public:
    // Throws WerkzeugFehler when unten >= oben; the tool's radius errors
    // pass through.
    Werkzeugscheibe(Werkzeug* werkzeug, double unten, double oben);
    virtual ~Werkzeugscheibe();
    Werkzeugscheibe(const Werkzeugscheibe&) = delete;
    Werkzeugscheibe& operator=(const Werkzeugscheibe&) = delete;

    Werkzeug* werkzeug() const { return tool; }
    Kreisscheibe* scheibe_unten() const { return untere.get(); }
    Kreisscheibe* scheibe_oben() const { return obere.get(); }
    double z_unten() const { return hoehe_unten; }
    double z_oben() const { return hoehe_oben; }
    double radius_unten() const { return r_unten; }
    double radius_oben() const { return r_oben; }

private:
    Werkzeug* tool;
    std::unique_ptr<Kreisscheibe> untere;
    std::unique_ptr<Kreisscheibe> obere;
    double hoehe_unten;
    double r_unten = 0;
    double hoehe_oben;
    double r_oben = 0;
};

} // namespace prof
