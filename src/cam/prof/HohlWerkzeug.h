#pragma once

#include "cam/prof/HohlWerkzeugTeil.h"

#include <memory>
#include <utility>

namespace prof {

class Werkzeug;
class Werkzeugscheibe;

// A part over a whole tool shape, with the band the maker read from it.
// The shape is not owned.
class HohlWerkzeugTeil_wz : public HohlWerkzeugTeil
{
public:
    HohlWerkzeugTeil_wz(Werkzeug* werkzeug, double unten, double r_unten, double oben, double r_oben);

    double z_unten() const override { return hoehe_unten; }
    double z_oben() const override { return hoehe_oben; }
    double radius_unten() const override { return rad_unten; }
    double radius_oben() const override { return rad_oben; }
    double abstand(double t, Motion& bewegung, Simplex& simplex) override;
    int kontaktintervall(Motion& bewegung, Simplex& simplex, double intervall[2], double t0, double t1) override;

private:
    Werkzeug* werkzeug;
    double hoehe_unten;
    double hoehe_oben;
    double rad_unten;
    double rad_oben;
};

// A part over a tool slice, which is not owned.
class HohlWerkzeugTeil_wzs : public HohlWerkzeugTeil
{
public:
    explicit HohlWerkzeugTeil_wzs(Werkzeugscheibe* scheibe) : scheibe(scheibe) {}

    double z_unten() const override;
    double z_oben() const override;
    double radius_unten() const override;
    double radius_oben() const override;
    double abstand(double t, Motion& bewegung, Simplex& simplex) override;
    int kontaktintervall(Motion& bewegung, Simplex& simplex, double intervall[2], double t0, double t1) override;

private:
    Werkzeugscheibe* scheibe;
};

// Makes parts; the caller owns them.
class HohlWerkzeugTeilMacher
{
public:
    virtual ~HohlWerkzeugTeilMacher() = default;

    // The shape's kind decides its band. A sphere, a disc and the shapes
    // not modelled as parts throw NichtAlsHohlWerkzeugTeilMoeglichFehler.
    std::unique_ptr<HohlWerkzeugTeil> aus_werkzeug(Werkzeug* werkzeug) const;
    // Throws HohlWerkzeugTeilFehler for a slice with a radius below 1e-9 at
    // either end.
    std::unique_ptr<HohlWerkzeugTeil> aus_werkzeugscheibe(Werkzeugscheibe* scheibe) const;
};

// A tool whose material lies between an outer shape and an inner cavity
// over one band of heights.
class HohlWerkzeug
{
public:
    // Each makes the outer, then the inner part and checks, in this order,
    // equal lower and upper heights (exactly) and inner radii not above the
    // outer ones: HohlWerkzeugFehler otherwise. The makers' errors pass
    // through; nothing is kept from a failed construction.
    HohlWerkzeug(Werkzeug* aussen, Werkzeug* innen);
    HohlWerkzeug(Werkzeug* aussen, Werkzeugscheibe* innen);
    HohlWerkzeug(Werkzeugscheibe* aussen, Werkzeug* innen);
    HohlWerkzeug(Werkzeugscheibe* aussen, Werkzeugscheibe* innen);
    virtual ~HohlWerkzeug() = default;

    virtual double z_unten() const { return aussen_teil->z_unten(); }
    virtual double z_oben() const { return aussen_teil->z_oben(); }
    virtual double radius_aussen_unten() const { return aussen_teil->radius_unten(); }
    virtual double radius_aussen_oben() const { return aussen_teil->radius_oben(); }
    virtual double radius_innen_unten() const { return innen_teil->radius_unten(); }
    virtual double radius_innen_oben() const { return innen_teil->radius_oben(); }

    HohlWerkzeugTeil& aussen() const { return *aussen_teil; }
    HohlWerkzeugTeil& innen() const { return *innen_teil; }

private:
    using Teile = std::pair<std::unique_ptr<HohlWerkzeugTeil>, std::unique_ptr<HohlWerkzeugTeil>>;
    explicit HohlWerkzeug(Teile teile);

    std::unique_ptr<HohlWerkzeugTeil> aussen_teil;
    std::unique_ptr<HohlWerkzeugTeil> innen_teil;
};

} // namespace prof
