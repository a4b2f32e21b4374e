/*
 * Reads a height band with its two end radii from a tool shape or a tool slice, and pairs two such
 * parts into a tool with a cavity. The maker tests the shape's kind and returns a part that
 * forwards distance and contact queries, together with the borrowed shape, to the motion helpers.
 * The four public constructors go through teile, which makes both parts, and then through the
 * private constructor, which compares the two bands before it takes the parts over. Parts hold
 * plain pointers, so the shapes must outlive the hollow tool.
 */
#include "cam/prof/HohlWerkzeug.h"

#include "cam/prof/AbstandInLage.h"
#include "cam/prof/Fass.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Konus.h"
#include "cam/prof/LinseFlach.h"
#include "cam/prof/Motion.h"
#include "cam/prof/Torus.h"
#include "cam/prof/Werkzeugscheibe.h"
#include "cam/prof/Zylinder.h"

namespace prof {

// The band is stored as handed in and stays as it was at construction, whereas the slice part
// below asks its slice again on each call.
HohlWerkzeugTeil_wz::HohlWerkzeugTeil_wz(Werkzeug* werkzeug, double unten, double r_unten, double oben,
                                         double r_oben)
    : werkzeug(werkzeug), hoehe_unten(unten), hoehe_oben(oben), rad_unten(r_unten), rad_oben(r_oben)
{
}

double HohlWerkzeugTeil_wz::abstand(double t, Motion& bewegung, Simplex& simplex)
{
    return abstand_in_lage(bewegung, t, *werkzeug, simplex);
}

int HohlWerkzeugTeil_wz::kontaktintervall(Motion& bewegung, Simplex& simplex, double intervall[2], double t0,
                                          double t1)
{
    return bewegung.erster_kontakt(*werkzeug, simplex, intervall, t0, t1);
}

double HohlWerkzeugTeil_wzs::z_unten() const
{
    return scheibe->z_unten();
}
double HohlWerkzeugTeil_wzs::z_oben() const
{
    return scheibe->z_oben();
}
double HohlWerkzeugTeil_wzs::radius_unten() const
{
    return scheibe->radius_unten();
}
double HohlWerkzeugTeil_wzs::radius_oben() const
{
    return scheibe->radius_oben();
}

double HohlWerkzeugTeil_wzs::abstand(double t, Motion& bewegung, Simplex& simplex)
{
    return scheibe_abstand_in_lage(bewegung, t, *scheibe, simplex);
}

int HohlWerkzeugTeil_wzs::kontaktintervall(Motion& bewegung, Simplex& simplex, double intervall[2], double t0,
                                           double t1)
{
    return scheibe_erster_kontakt(bewegung, *scheibe, simplex, intervall, t0, t1);
}

std::unique_ptr<HohlWerkzeugTeil> HohlWerkzeugTeilMacher::aus_werkzeug(Werkzeug* werkzeug) const
{
    // Each cast yields null for another kind and also for a null werkzeug, so a null pointer runs
    // through all the tests and ends in the throw at the bottom. A shape kind derived from none of
    // these needs its own branch with two end radii, or it is refused in the same way.
    if (const auto* konus = dynamic_cast<const Konus*>(werkzeug)) {
        const KonusFelder& f = konus->felder();
        return std::make_unique<HohlWerkzeugTeil_wz>(werkzeug, f.z_unten, f.r_unten, f.z_unten + f.hoehe, f.r_oben);
    }
    if (const auto* zylinder = dynamic_cast<const Zylinder*>(werkzeug)) {
        const ZylinderFelder& f = zylinder->felder();
        return std::make_unique<HohlWerkzeugTeil_wz>(werkzeug, f.z_unten, f.zylinderradius, f.z_unten + f.hoehe,
                                                     f.zylinderradius);
    }
    if (const auto* torus = dynamic_cast<const Torus*>(werkzeug)) {
        // The tube bulges out between the end discs; the part is bounded by
        // the discs' height and radius.
        const TorusFelder& f = torus->felder();
        return std::make_unique<HohlWerkzeugTeil_wz>(werkzeug, f.z_unten, f.scheibenradius, f.z_oben,
                                                     f.scheibenradius);
    }
    if (const auto* fass = dynamic_cast<const AsyTonne*>(werkzeug)) {
        const FassFelder& f = fass->felder();
        return std::make_unique<HohlWerkzeugTeil_wz>(werkzeug, f.z_unten, f.r_unten, f.z_unten + f.hoehe, f.r_oben);
    }
    if (const auto* flach = dynamic_cast<const Linse_flach*>(werkzeug)) {
        // Bounded by its end discs; without them it closes on itself.
        const LinseFlachFelder& f = flach->felder();
        if (f.scheibenradius < 1e-9)
            throw NichtAlsHohlWerkzeugTeilMoeglichFehler();
        return std::make_unique<HohlWerkzeugTeil_wz>(werkzeug, f.z_unten, f.scheibenradius, f.z_oben,
                                                     f.scheibenradius);
    }
    // A sphere closes on itself, a disc has no height and a pointed lens
    // has no end discs.
    throw NichtAlsHohlWerkzeugTeilMoeglichFehler();
}

std::unique_ptr<HohlWerkzeugTeil> HohlWerkzeugTeilMacher::aus_werkzeugscheibe(Werkzeugscheibe* scheibe) const
{
    // Unlike aus_werkzeug, this dereferences its argument at once, so scheibe must not be null.
    if (scheibe->radius_unten() < 1e-9 || scheibe->radius_oben() < 1e-9)
        throw HohlWerkzeugTeilFehler();
    return std::make_unique<HohlWerkzeugTeil_wzs>(scheibe);
}

namespace {

// The two overloads are picked by the pointer's static type, which lets the template teile serve
// all four pairings of shape and slice with one body.
std::unique_ptr<HohlWerkzeugTeil> mache(const HohlWerkzeugTeilMacher& macher, Werkzeug* werkzeug)
{
    return macher.aus_werkzeug(werkzeug);
}

std::unique_ptr<HohlWerkzeugTeil> mache(const HohlWerkzeugTeilMacher& macher, Werkzeugscheibe* scheibe)
{
    return macher.aus_werkzeugscheibe(scheibe);
}

template <typename A, typename I>
std::pair<std::unique_ptr<HohlWerkzeugTeil>, std::unique_ptr<HohlWerkzeugTeil>> teile(A* aussen, I* innen)
{
    const HohlWerkzeugTeilMacher macher;
    // The outer part is held while the inner one is made.
    auto a = mache(macher, aussen);
    // If this throws, a releases the outer part on the way out; the shapes stay with the caller.
    auto i = mache(macher, innen);
    return {std::move(a), std::move(i)};
}

} // namespace

HohlWerkzeug::HohlWerkzeug(Teile teile)
{
    // The bindings refer into the by-value parameter, so ownership reaches the members only after
    // the check, and a refused pair dies with the parameter. The upper height of a cone, cylinder
    // or barrel is the sum z_unten + hoehe, so both parts have to arrive at the same double: 0.1 +
    // 0.2 does not match a stored 0.3. Equal radii pass.
    auto& [aussen, innen] = teile;
    // Exact equality: a NaN height fails as well.
    if (!(innen->z_unten() == aussen->z_unten()) || !(innen->z_oben() == aussen->z_oben())
        || innen->radius_unten() > aussen->radius_unten() || innen->radius_oben() > aussen->radius_oben())
        throw HohlWerkzeugFehler();
    aussen_teil = std::move(aussen);
    innen_teil = std::move(innen);
}

// teile runs before the delegated constructor, so a shape that cannot be a part is reported before
// any bands are compared.
HohlWerkzeug::HohlWerkzeug(Werkzeug* aussen, Werkzeug* innen) : HohlWerkzeug(teile(aussen, innen)) {}
HohlWerkzeug::HohlWerkzeug(Werkzeug* aussen, Werkzeugscheibe* innen) : HohlWerkzeug(teile(aussen, innen)) {}
HohlWerkzeug::HohlWerkzeug(Werkzeugscheibe* aussen, Werkzeug* innen) : HohlWerkzeug(teile(aussen, innen)) {}
HohlWerkzeug::HohlWerkzeug(Werkzeugscheibe* aussen, Werkzeugscheibe* innen) : HohlWerkzeug(teile(aussen, innen)) {}

} // namespace prof
