#include "cam/prof/AbstandInLage.h"
#include "cam/prof/Bewegung.h"
#include "cam/prof/Dreieck.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/HohlWerkzeugTeil.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kreisscheibe.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/Translation.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Werkzeugscheibe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

using namespace prof;

namespace {

using V3 = std::array<double, 3>;

Translation Straight(V3 start, V3 axis, V3 end)
{
    return Translation(start.data(), axis.data(), end.data());
}

// Counts the sweeps asked of the point.
class ZaehlPunkt : public Punkt
{
public:
    using Punkt::Punkt;
    int schnitt_strahl(const Lage& lage, Werkzeug& werkzeug, const double v[3], double intervall[2]) override
    {
        ++sweeps;
        return Punkt::schnitt_strahl(lage, werkzeug, v, intervall);
    }
    int sweeps = 0;
};

// A hollow-tool part over a whole tool and a band.
class Teil : public HohlWerkzeugTeil
{
public:
    Teil(Werkzeug& werkzeug, double zlo, double rlo, double zhi, double rhi)
        : werkzeug(werkzeug), zlo(zlo), rlo(rlo), zhi(zhi), rhi(rhi)
    {
    }
    double z_unten() const override { return zlo; }
    double z_oben() const override { return zhi; }
    double radius_unten() const override { return rlo; }
    double radius_oben() const override { return rhi; }
    double abstand(double t, Motion& m, Simplex& s) override { return abstand_in_lage(m, t, werkzeug, s); }
    int kontaktintervall(Motion& m, Simplex& s, double iv[2], double t0, double t1) override
    {
        return m.erster_kontakt(werkzeug, s, iv, t0, t1);
    }

private:
    Werkzeug& werkzeug;
    double zlo, rlo, zhi, rhi;
};

// Claims contact of a solid tool over the whole range, whatever the
// geometry; discs get their true answer.
class Behauptung : public Translation
{
public:
    using Translation::Translation;
    int erster_kontakt(Werkzeug& w, Simplex& s, double iv[2], double t0, double t1) const override
    {
        if (dynamic_cast<Kreisscheibe*>(&w))
            return Translation::erster_kontakt(w, s, iv, t0, t1);
        iv[0] = t0;
        iv[1] = t1;
        return 2;
    }
};

// The nearest point of the triangle to x, by its features.
V3 Nearest(const V3 c[3], const V3& x)
{
    auto sub = [](V3 a, V3 b) { return V3{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
    auto dist = [&](V3 a) { return betrag3(sub(a, x).data()); };
    V3 best = c[0];
    auto consider = [&](V3 p) {
        if (dist(p) < dist(best))
            best = p;
    };
    for (int i = 0; i < 3; ++i) {
        const V3 a = c[i], b = c[(i + 1) % 3], e = sub(b, a);
        const double s = std::clamp(skalar3(sub(x, a).data(), e.data()) / skalar3(e.data(), e.data()), 0.0, 1.0);
        consider({a[0] + s * e[0], a[1] + s * e[1], a[2] + s * e[2]});
    }
    // The foot in the plane, when inside.
    V3 n;
    const V3 e0 = sub(c[1], c[0]), e1 = sub(c[2], c[0]);
    kreuz3(e0.data(), e1.data(), n.data());
    normiere3(n.data());
    const double h = skalar3(sub(x, c[0]).data(), n.data());
    const V3 f{x[0] - h * n[0], x[1] - h * n[1], x[2] - h * n[2]};
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        V3 m;
        kreuz3(sub(c[(i + 1) % 3], c[i]).data(), sub(f, c[i]).data(), m.data());
        inside = inside && skalar3(m.data(), n.data()) >= 0;
    }
    if (inside)
        consider(f);
    return best;
}

} // namespace

TEST(ContactTranslation, PosesAndHeights)
{
    EXPECT_THROW(Straight({0, 0, 0}, {0, 0, 1}, {5e-8, 0, 0}), TranslationsFehler);
    const Translation m = Straight({1, 2, 3}, {0, 0, -1}, {4, 6, 3});
    Lage a, b;
    m.lage(0, a);
    m.lage(1, b);
    const double origin[3] = {0, 0, 0};
    double tip[3];
    b.nach_welt(origin, tip);
    EXPECT_NEAR(tip[0], 4, 1e-12);
    EXPECT_NEAR(tip[1], 6, 1e-12);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(a.welt_nach_werkzeug_rotation[i], b.welt_nach_werkzeug_rotation[i]);
    // The axis points down: a half turn about x.
    EXPECT_EQ(a.welt_nach_werkzeug_rotation[4], -1);
    EXPECT_EQ(a.welt_nach_werkzeug_rotation[8], -1);

    // A motion normal to the axis keeps every height: none or all of [a, b].
    double st[Motion::max_bandintervalle], sh[Motion::max_bandintervalle], et[Motion::max_bandintervalle],
        eh[Motion::max_bandintervalle];
    const double q[3] = {0, 0, 1};
    EXPECT_EQ(m.hoehen_intervalle(q, 0.2, 0.7, 0, 1, st, sh, et, eh), 0);
    ASSERT_EQ(m.hoehen_intervalle(q, 0.2, 0.7, 1, 3, st, sh, et, eh), 1);
    EXPECT_EQ(st[0], 0.2);
    EXPECT_EQ(et[0], 0.7);
    EXPECT_EQ(sh[0], 2);
    // Along the axis the height is linear: the band is crossed.
    const Translation up = Straight({0, 0, 0}, {0, 0, 1}, {0, 0, 10});
    ASSERT_EQ(up.hoehen_intervalle(origin, 0, 1, -5, -2, st, sh, et, eh), 1);
    EXPECT_NEAR(st[0], 0.2, 1e-15);
    EXPECT_NEAR(et[0], 0.5, 1e-15);
}

TEST(ContactTranslation, FirstContact)
{
    Kugel sphere(1, 0);
    const Translation m = Straight({0, 0, 0}, {0, 0, 1}, {10, 0, 0});
    double iv[2] = {-1, -1};
    // Touching at t0: the sweep decides, from t0.
    ZaehlPunkt touching(V3{0, 0, 2}.data());
    ASSERT_EQ(m.erster_kontakt(sphere, touching, iv, 0, 1), 2);
    EXPECT_EQ(iv[0], 0);
    EXPECT_NEAR(iv[1], 0, 1e-12);
    // Beside the path, reached only after t1: no sweep at all.
    ZaehlPunkt late(V3{9, 0, 1}.data());
    iv[0] = iv[1] = -1;
    EXPECT_EQ(m.erster_kontakt(sphere, late, iv, 0, 0.5), 0);
    EXPECT_EQ(late.sweeps, 0);
    EXPECT_EQ(iv[0], -1);
    // A contact that straddles t0 starts at t0.
    ZaehlPunkt inside(V3{0.5, 0, 1}.data());
    ASSERT_EQ(m.erster_kontakt(sphere, inside, iv, 0.1, 1), 2);
    EXPECT_EQ(iv[0], 0.1);
    EXPECT_NEAR(iv[1], 0.15, 1e-12);
    // One that lies wholly before t0: none.
    EXPECT_EQ(m.erster_kontakt(sphere, inside, iv, 0.3, 1), 0);
    // Approaching, but passing above: the sweep misses, the interval is the range.
    ZaehlPunkt above(V3{5, 0, 3.5}.data());
    iv[0] = iv[1] = 7;
    EXPECT_EQ(m.erster_kontakt(sphere, above, iv, 0, 1), 0);
    EXPECT_EQ(above.sweeps, 1);
    EXPECT_EQ(iv[0], 0);
    EXPECT_EQ(iv[1], 1);
}

TEST(ContactTranslation, WitnessQueryMatchesBruteForce)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int k = 0; k < 10000; ++k) {
        V3 c[3];
        for (auto& p : c)
            p = {2 * u(random), 2 * u(random), 2 * u(random)};
        double e0[3], e1[3], n[3];
        linkomb3(1, c[1].data(), -1, c[0].data(), e0);
        linkomb3(1, c[2].data(), -1, c[0].data(), e1);
        kreuz3(e0, e1, n);
        if (betrag3(n) < 1e-3)
            continue;
        Dreieck triangle(c[0].data(), c[1].data(), c[2].data());
        const double r = 0.05 + std::fabs(u(random));
        V3 axis{u(random), u(random), u(random)};
        normiere3(axis.data());
        const V3 tip{u(random), u(random), u(random)};
        const V3 end{tip[0] + 1, tip[1], tip[2]};
        Translation motion(tip.data(), axis.data(), end.data());
        Kugel sphere(r, 0);
        double point[3];
        const double d = abstand_in_lage_kontakt(motion, 0, sphere, triangle, point);
        const V3 centre{tip[0] + r * axis[0], tip[1] + r * axis[1], tip[2] + r * axis[2]};
        const V3 nearest = Nearest(c, centre);
        double w[3];
        linkomb3(1, nearest.data(), -1, centre.data(), w);
        const double gap = betrag3(w);
        ASSERT_NEAR(d, gap - r, 1e-9) << k;
        // Apart: the sphere point facing the triangle; overlapping: the
        // triangle's nearest point itself.
        V3 expected = nearest;
        if (gap > r)
            for (int i = 0; i < 3; ++i)
                expected[i] = centre[i] + r * w[i] / gap;
        for (int i = 0; i < 3; ++i)
            ASSERT_NEAR(point[i], expected[i], 1e-7) << k;
    }
}

TEST(ContactSliceMotion, DistancesAndIntervals)
{
    Kugel sphere(1, 0);
    Werkzeugscheibe slice(&sphere, 0.5, 1.5);
    const V3 z{0, 0, 1};
    Translation still = Straight({0, 0, 0}, z, {1e-3, 0, 0});
    // The tool's contact above the upper face: the upper disc answers.
    Punkt above(V3{0, 0, 3}.data());
    EXPECT_NEAR(scheibe_abstand_in_lage(still, 0, slice, above), 1.5, 1e-12);
    EXPECT_NEAR(abstand_in_lage(still, 0, sphere, above), 1, 1e-12);
    // An overlap whose contact lies just above the lower face is no deeper
    // than the height over the face.
    Punkt low(V3{0, 0, 0.55}.data());
    const double d = scheibe_abstand_in_lage(still, 0, slice, low);
    EXPECT_NEAR(d, -0.05, 1e-12);
    EXPECT_LT(abstand_in_lage(still, 0, sphere, low), d);

    // Moving down onto a point: the tool alone holds it over [0.7, 0.9],
    // starting at height 0 below the lower face; the slice only from the
    // lower disc's contact (height 0.5) to the upper one's (1.5).
    Translation fall = Straight({0, 0, 7}, z, {0, 0, -3});
    Punkt target(V3{0, 0, 0}.data());
    double iv[2];
    ASSERT_EQ(fall.erster_kontakt(sphere, target, iv, 0, 1), 2);
    EXPECT_NEAR(iv[0], 0.7, 1e-9);
    ASSERT_EQ(scheibe_erster_kontakt(fall, slice, target, iv, 0, 1), 2);
    EXPECT_NEAR(iv[0], 0.75, 1e-9);
    EXPECT_NEAR(iv[1], 0.85, 1e-9);
    // A slice wholly above the contact, whose discs are never reached: none.
    Werkzeugscheibe top(&sphere, 1.5, 1.9);
    Punkt offAxis(V3{0.9, 0, 0}.data());
    EXPECT_EQ(scheibe_erster_kontakt(fall, top, offAxis, iv, 0, 1), 0);

    // A motion claiming contact where there is none: the probe refuses it.
    Behauptung claim(V3{0, 0, 5}.data(), z.data(), V3{0, 0, 6}.data());
    EXPECT_THROW(scheibe_erster_kontakt(claim, slice, target, iv, 0, 1), DecreaseIntervalMayHelpFehler);
}

// The plain slice distance asks its discs the plain question: a nearly
// level edge that pierces the lower disc is at distance 0 from it, where
// the contact form measures from the edge's point nearest the axis.
TEST(ContactSliceMotion, PlainDistanceAsksTheDiscsWithoutContact)
{
    Kugel sphere(1, 0);
    Werkzeugscheibe slice(&sphere, 0.5, 1.5);
    Translation still = Straight({0, 0, 0}, {0, 0, 1}, {1e-3, 0, 0});
    // Rises 5e-7 over its length, passing the axis 1e-7 below the lower
    // face and crossing the face at x = 0.4, inside the disc's rim.
    Kante edge(V3{-1, 0.1, 0.5 - 3.5e-7}.data(), V3{1, 0.1, 0.5 + 1.5e-7}.data());
    double punkt[3];
    const double kontakt = scheibe_abstand_in_lage_kontakt(still, 0, slice, edge, punkt);
    EXPECT_NEAR(kontakt, abstand_in_lage_kontakt(still, 0, *slice.scheibe_unten(), edge, punkt), 1e-15);
    EXPECT_GT(kontakt, 0);
    EXPECT_EQ(scheibe_abstand_in_lage(still, 0, slice, edge), abstand_in_lage(still, 0, *slice.scheibe_unten(), edge));
    EXPECT_EQ(scheibe_abstand_in_lage(still, 0, slice, edge), 0);
}

TEST(ContactHollow, PointAndEdgeIntervals)
{
    // Outer: a sphere of radius 2 about the origin; cavity: radius 1; band
    // [-1, 1].
    Kugel outerSphere(2, -2), innerSphere(1, -1);
    Teil outer(outerSphere, -1, std::sqrt(3.0), 1, std::sqrt(3.0));
    Teil inner(innerSphere, -1, 0, 1, 0);
    Translation pass = Straight({-5, 0, 0}, {0, 0, 1}, {5, 0, 0});
    double starts[2], ends[2];
    // Through the hole: contact, cavity, contact.
    Punkt centre(V3{0, 0, 0}.data());
    EXPECT_EQ(hohl_kontaktintervalle(pass, outer, inner, centre, 1, starts, ends, 0, 1), -1);
    EXPECT_NEAR(starts[0], 0.3, 1e-9);
    EXPECT_NEAR(ends[0], 0.4, 1e-9);
    ASSERT_EQ(hohl_kontaktintervalle(pass, outer, inner, centre, 2, starts, ends, 0, 1), 2);
    EXPECT_NEAR(starts[1], 0.6, 1e-9);
    EXPECT_NEAR(ends[1], 0.7, 1e-9);
    EXPECT_THROW(hohl_kontaktintervalle(pass, outer, inner, centre, 0, starts, ends, 0, 1), std::invalid_argument);
    EXPECT_THROW(centre.kontaktintervalle(outer, inner, pass, 0, starts, ends, 0, 1), std::invalid_argument);
    // Never in the cavity: the outer contact alone.
    Punkt aside(V3{0, 1.5, 0}.data());
    ASSERT_EQ(hohl_kontaktintervalle(pass, outer, inner, aside, 2, starts, ends, 0, 1), 1);
    const double half = std::sqrt(4 - 2.25) / 10;
    EXPECT_NEAR(starts[0], 0.5 - half, 1e-9);
    EXPECT_NEAR(ends[0], 0.5 + half, 1e-9);

    // Bands must agree within 1e-9.
    Teil shifted(innerSphere, -1 + 2e-9, 0, 1, 0), close(innerSphere, -1 + 0.5e-9, 0, 1, 0);
    EXPECT_THROW(hohl_kontaktintervalle(pass, outer, shifted, centre, 2, starts, ends, 0, 1), HohlWerkzeugFehler);
    EXPECT_EQ(hohl_kontaktintervalle(pass, outer, close, centre, 2, starts, ends, 0, 1), 2);
    Teil wide(innerSphere, -1, 2, 1, 0);
    EXPECT_THROW(hohl_kontaktintervalle(pass, outer, wide, centre, 2, starts, ends, 0, 1), HohlWerkzeugFehler);

    // Sides of edges and points.
    Kante vertical(V3{0, 0, -3}.data(), V3{0, 0, 3}.data());
    EXPECT_EQ(vertical.seite(outer, pass, 0.5), 1);
    Kante slanted(V3{0.5, 0, -2}.data(), V3{0, 0, 0}.data());
    EXPECT_EQ(slanted.seite(inner, pass, 0.5), 0);
    Kante far(V3{10, 10, -3}.data(), V3{10, 10, 3}.data());
    EXPECT_EQ(far.seite(outer, pass, 0.5), -1);
    EXPECT_EQ(centre.seite(inner, pass, 0.5), 1);
    EXPECT_EQ(aside.seite(inner, pass, 0.5), -1);

    // An edge across a band whose cavity has caps of radius sqrt(0.75): cut
    // out while the edge passes through both caps.
    Teil outerBand(outerSphere, -0.5, std::sqrt(3.75), 0.5, std::sqrt(3.75));
    Teil innerBand(innerSphere, -0.5, std::sqrt(0.75), 0.5, std::sqrt(0.75));
    Kante across(V3{0, 0, -3}.data(), V3{0, 0, 3}.data());
    ASSERT_EQ(hohl_kontaktintervalle(pass, outerBand, innerBand, across, 2, starts, ends, 0, 1), 2);
    const double cap = std::sqrt(0.75) / 10;
    EXPECT_NEAR(starts[0], 0.3, 1e-9);
    EXPECT_NEAR(ends[0], 0.5 - cap, 1e-9);
    EXPECT_NEAR(starts[1], 0.5 + cap, 1e-9);
    EXPECT_NEAR(ends[1], 0.7, 1e-9);
}
