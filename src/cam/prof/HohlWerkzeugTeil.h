#pragma once

namespace prof {

class Motion;
class Simplex;

// One half of a hollow tool (its outer shape or its cavity) over a height
// band of the tool frame.
class HohlWerkzeugTeil
{
public:
    HohlWerkzeugTeil() = default;
    virtual ~HohlWerkzeugTeil() = default;
    HohlWerkzeugTeil(const HohlWerkzeugTeil&) = delete;
    HohlWerkzeugTeil& operator=(const HohlWerkzeugTeil&) = delete;

    virtual double z_unten() const = 0;
    virtual double z_oben() const = 0;
    virtual double radius_unten() const = 0;
    virtual double radius_oben() const = 0;
    // Signed distance between the part's tool and the simplex at t.
    virtual double abstand(double t, Motion& bewegung, Simplex& simplex) = 0;
    // 2 with the contact interval within [t0, t1], or 0 (as the motion's
    // first contact).
    virtual int kontaktintervall(Motion& bewegung, Simplex& simplex, double intervall[2], double t0, double t1) = 0;
};

} // namespace prof
