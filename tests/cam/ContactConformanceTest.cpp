#include "ShapeReferenceChecks.h"

#include "cam/prof/Dreieck.h"
#include "cam/prof/Fass.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Konus.h"
#include "cam/prof/Kreisscheibe.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Linse.h"
#include "cam/prof/LinseFlach.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/Torus.h"
#include "cam/prof/Translation.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Zylinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace prof;

// Every tool shape of the contact kernel held to the slot contract in one
// table, and the flat lens held to the shapes it turns into.
namespace konformitaet {

struct Form
{
    std::string name;
    std::function<std::unique_ptr<Werkzeug>()> mache;
    rotref::Profil ref;
    double z_unten, z_oben, radius;
    bool scheiben; // closed by flat discs at both ends
    int bewegungen = 400; // edges and triangles passed by the moving shape
};

std::vector<Form> formen()
{
    const auto um = [](auto* w) { return std::unique_ptr<Werkzeug>(w); };
    return {
        {"Kugel", [=] { return um(new Kugel(1, 0)); }, rotref::linse(2, 2, 0), 0, 2, 1, false},
        {"Kreisscheibe", [=] { return um(new Kreisscheibe(1.5, 0.5)); }, rotref::zylinder(0, 1.5, 0.5), 0.5, 0.5,
         1.5, false},
        {"Konus_links_flach", [=] { return um(new Konus_links_flach(1.5, 1, 2, -0.3)); },
         rotref::konus(1.5, 1, 2, -0.3), -0.3, 1.2, 2, true},
        {"Konus_links_hoch", [=] { return um(new Konus_links_hoch(4, 0.5, 1.5, 0.2)); },
         rotref::konus(4, 0.5, 1.5, 0.2), 0.2, 4.2, 1.5, true},
        {"Konus_rechts_flach", [=] { return um(new Konus_rechts_flach(1.2, 2, 0.8, -0.5)); },
         rotref::konus(1.2, 2, 0.8, -0.5), -0.5, 0.7, 2, true},
        {"Konus_rechts_hoch", [=] { return um(new Konus_rechts_hoch(5, 1.2, 0.3, 0.1)); },
         rotref::konus(5, 1.2, 0.3, 0.1), 0.1, 5.1, 1.2, true},
        {"Zylinder_flach", [=] { return um(new Zylinder_flach(1.5, 1.2, -0.3)); }, rotref::zylinder(1.5, 1.2, -0.3),
         -0.3, 1.2, 1.2, true},
        {"Zylinder_hoch", [=] { return um(new Zylinder_hoch(4, 0.8, 0.2)); }, rotref::zylinder(4, 0.8, 0.2), 0.2,
         4.2, 0.8, true},
        {"AsyTonne_flach", [=] { return um(new AsyTonne_flach(1.2, 1.2, 1.5, 2, -0.3)); },
         rotref::fass(1.2, 1.2, 1.5, 2, -0.3), -0.3, 1.2, 1.6, true},
        {"AsyTonne_hoch", [=] { return um(new AsyTonne_hoch(0.8, 1, 4, 3, 0.2)); }, rotref::fass(0.8, 1, 4, 3, 0.2),
         0.2, 4.2, 2, true},
        // Tall and slender, their arc centres far beyond the axis.
        {"AsyTonne_hoch_schmal", [=] { return um(new AsyTonne_hoch(0.5, 0.7, 5, 4, -1)); },
         rotref::fass(0.5, 0.7, 5, 4, -1), -1, 4, 1.5, true, 20000},
        {"AsyTonne_hoch_schlank", [=] { return um(new AsyTonne_hoch(0.3, 0.4, 6, 5, 0)); },
         rotref::fass(0.3, 0.4, 6, 5, 0), 0, 6, 1.4, true, 20000},
        {"Torus", [=] { return um(new Torus(1, 0.5, 0)); }, rotref::torus(1, 0.5, 0), 0, 1, 1.5, true},
        {"Linse", [=] { return um(new Linse(2, 4, 0)); }, rotref::linse(2, 4, 0), 0, 2, 2, false},
        {"Linse_flach", [=] { return um(new Linse_flach(2, 6, 1, 0)); }, rotref::linse_flach(2, 6, 1, 0), 0, 2, 3,
         true},
    };
}

TEST(ContactConformance, PointVerdictsRaysAndDeletion)
{
    std::mt19937_64 gen(61);
    for (const Form& form : formen()) {
        SCOPED_TRACE(form.name);
        // Deleted through the base.
        std::unique_ptr<Werkzeug> w = form.mache();
        std::uniform_real_distribution<double> xy(-form.radius - 1.5, form.radius + 1.5);
        std::uniform_real_distribution<double> z(form.z_unten - 1.5, form.z_oben + 1.5), e(-1, 1);
        int falsch = 0, schlecht = 0;
        for (int i = 0; i < 2000; ++i) {
            double P[3] = {xy(gen), xy(gen), z(gen)};
            if (i % 50 == 0)
                P[0] = P[1] = 0;
            double n[3], a;
            if (!w->abstand_punkt(P, nullptr, nullptr, nullptr, nullptr, n, a))
                ++falsch;
            double d[3] = {e(gen), e(gen), e(gen)};
            if (i % 10 == 0)
                d[0] = d[1] = 0;
            else if (i % 10 == 1)
                d[2] = 0;
            double t[2] = {0, 0};
            const Punkt Q(P);
            try {
                const int k = w->schnitt_gerade(Q, d, t);
                if (!((k == 0) || (k == 2 && t[0] <= t[1])))
                    ++schlecht;
            } catch (const std::exception& x) {
                ADD_FAILURE() << rotref::text("ray throws", P, d) << " " << x.what();
            } catch (...) {
                ADD_FAILURE() << rotref::text("ray throws", P, d);
            }
        }
        EXPECT_EQ(falsch, 0);
        EXPECT_EQ(schlecht, 0);

        // Above the top the normal is +z: a neighbour 2e-8 along it lies
        // beyond the sign band, 0.5e-8 within it.
        const double oben[3] = {0, 0, form.z_oben + 1};
        const double weit[3] = {1, 0, 2e-8}, knapp[3] = {1, 0, 0.5e-8};
        double n[3], a;
        int s = 7;
        EXPECT_FALSE(w->abstand_punkt(oben, weit, &s, nullptr, nullptr, n, a));
        EXPECT_EQ(s, 1);
        EXPECT_TRUE(w->abstand_punkt(oben, knapp, &s, nullptr, nullptr, n, a));
        EXPECT_EQ(s, 0);

        // A ray without direction is refused, without a diagnostic: none
        // of the kernel's messages names this state. The sphere and the disc
        // solve the still point's quadratic instead, which off their surface
        // has no root.
        const double null[3] = {0, 0, 0};
        double t[2];
        const Punkt Q(oben);
        testing::internal::CaptureStderr();
        if (form.name == std::string("Kugel") || form.name == std::string("Kreisscheibe"))
            EXPECT_EQ(w->schnitt_gerade(Q, null, t), 0);
        else
            EXPECT_THROW(w->schnitt_gerade(Q, null, t), WerkzeugFehler);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// Nearly horizontal rays just under a top disc that the arc meets
// tangentially pass between the two circles in which their plane cuts the
// mantle: the quartic's roots come in two nearly equal complex pairs. Each
// ray misses the solid clearly; its answer is the reference's.
TEST(ContactConformance, RaysJustUnderATangentTopDisc)
{
    struct Strahl
    {
        const char* name;
        std::function<std::unique_ptr<Werkzeug>()> mache;
        rotref::Profil ref;
        double P[3], d[3];
    };
    const auto torus = [] { return std::make_unique<Torus>(3, 1, 0); };
    const auto linse = [] { return std::make_unique<Linse_flach>(2, 8, 3, 0); };
    const auto fass = [] { return std::make_unique<AsyTonne_flach>(12, 2, 10, 10, 0); };
    const Strahl strahlen[] = {
        {"Torus", torus, rotref::torus(3, 1, 0),
         {4.9724030323210826, 8.0193073160471897, 1.9999999737982312},
         {0.83367491560418805, 0.54489594457139479, -2.5639020331930751e-09}},
        {"Torus", torus, rotref::torus(3, 1, 0),
         {-0.002974088982817813, -4.8311905099851735, 1.9999999934949619},
         {-0.94207513079494742, 0.94249591737766814, 2.2435490499578757e-09}},
        {"Linse_flach", linse, rotref::linse_flach(2, 8, 3, 0),
         {4.9724030323210826, 8.0193073160471897, 1.9999999737982312},
         {0.83367491560418805, 0.54489594457139479, -2.5639020331930751e-09}},
        {"AsyTonne_flach", fass, rotref::fass(12, 2, 10, 10, 0),
         {-4.7998222428791566, 5.9024996338272935, 9.9999998241172854},
         {0.63407072205602777, 0.69544390856338767, -3.8463254333708272e-09}},
        {"AsyTonne_flach", fass, rotref::fass(12, 2, 10, 10, 0),
         {-7.5633509465918669, -12.193455132296306, 9.9999998785294579},
         {-0.70925970513845038, -0.093655400696753932, -2.9218985406752343e-09}},
    };
    for (const Strahl& s : strahlen) {
        SCOPED_TRACE(rotref::text(s.name, s.P, s.d));
        double soll[2], tiefe;
        const int n_soll = s.ref.strahl(s.P, s.d, soll, tiefe);
        ASSERT_GT(std::fabs(tiefe), 1e-6); // not a graze
        double t[2];
        int n = -1;
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(n = s.mache()->schnitt_gerade(Punkt(s.P), s.d, t));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(n, n_soll);
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(t[k], soll[k], 1e-6) << k;
    }
}

TEST(ContactConformance, EdgeFitAtTheExit)
{
    // A horizontal edge swept across the section of a horizontal plane; its
    // contact point at x = 0 lies just beyond the edge's end.
    for (const Form& form : formen()) {
        SCOPED_TRACE(form.name);
        std::unique_ptr<Werkzeug> w = form.mache();
        const double zs = form.z_oben == form.z_unten ? form.z_unten : (form.z_unten + form.z_oben) / 2;
        const double n[3] = {0, 0, 1}, q[3] = {0, -1, 0}, d[3] = {0, -1, 0}, S[3] = {0, 0, zs};
        for (const double ende : {1.0000000005, 1.000000002}) {
            const double A[3] = {-1, 5, zs}, B[3] = {-1 + 1 / ende, 5, zs};
            const Kante k(A, B);
            double lambda_ein = 99, kante_ein = 99, lambda_aus = 99, kante_aus = 99;
            const auto rufe = [&] {
                w->schnitt_kante(k, d, n, -zs, q, -skalar3(q, A), lambda_ein, 1, kante_ein, lambda_aus, 0, kante_aus,
                                 0, nullptr, 0, nullptr, S);
            };
            if (ende < 1.000000001) {
                EXPECT_NO_THROW(rufe());
                EXPECT_NE(lambda_aus, 99);
            } else {
                testing::internal::CaptureStderr();
                EXPECT_THROW(rufe(), WerkzeugFehler);
                EXPECT_EQ(testing::internal::GetCapturedStderr(), "lambda_aus passt nicht: 1.0000000020\n");
                EXPECT_EQ(lambda_aus, 99);
                EXPECT_NEAR(kante_aus, 1.000000002, 1e-12);
            }
            EXPECT_EQ(lambda_ein, 99);
        }
    }
}

TEST(ContactConformance, DiscEndedSupportAlongTheAxis)
{
    for (const Form& form : formen()) {
        if (!form.scheiben)
            continue;
        SCOPED_TRACE(form.name);
        std::unique_ptr<Werkzeug> w = form.mache();
        for (const double s : {1.0, -1.0}) {
            const double d[3] = {0, 0, s};
            Extrempunkt e1, e2;
            w->extrempunkte(d, 0, e1, e2);
            EXPECT_NEAR(e1.punkt[2], form.z_unten, 1e-12) << s;
            EXPECT_NEAR(e2.punkt[2], form.z_oben, 1e-12) << s;
        }
    }
}

TEST(ContactConformance, SupportRecordsWriteOnlyTheirKindsFields)
{
    // Along the axis, sideways and oblique: a point keeps the caller's
    // second end and radius, a segment its radius, a circle its second end.
    const double s = std::sqrt(0.5);
    const double richtungen[][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {s, 0, s}, {0, -s, -s}};
    for (const Form& form : formen()) {
        SCOPED_TRACE(form.name);
        std::unique_ptr<Werkzeug> w = form.mache();
        for (const auto& d : richtungen) {
            SCOPED_TRACE(testing::Message() << d[0] << " " << d[1] << " " << d[2]);
            Extrempunkt e[2];
            for (Extrempunkt& x : e) {
                x.art = 77;
                std::fill(x.punkt, x.punkt + 3, 77.0);
                std::fill(x.punkt2, x.punkt2 + 3, 77.0);
                x.kreisradius = 77;
            }
            w->extrempunkte(d, 5, e[0], e[1]);
            for (const Extrempunkt& x : e) {
                ASSERT_GE(x.art, 0);
                ASSERT_LE(x.art, 2);
                EXPECT_NE(x.punkt[2], 77);
                if (x.art != 1) {
                    EXPECT_EQ(x.punkt2[0], 77);
                    EXPECT_EQ(x.punkt2[1], 77);
                    EXPECT_EQ(x.punkt2[2], 77);
                }
                if (x.art != 2)
                    EXPECT_EQ(x.kreisradius, 77);
            }
        }
    }
}

TEST(ContactConformance, TranslationIntervalsOfEdgesAndTriangles)
{
    // Each shape moves along x while edges and triangles stand still: at
    // both ends of every contact interval the simplex touches the reference.
    std::mt19937_64 gen(62);
    for (const Form& form : formen()) {
        SCOPED_TRACE(form.name);
        std::unique_ptr<Werkzeug> w = form.mache();
        const double start[3] = {-6, 0, 0}, achse[3] = {0, 0, 1}, ende[3] = {6, 0, 0};
        const Translation m(start, achse, ende);
        std::uniform_real_distribution<double> yz(-1.5, 1.5), e(-1, 1);
        std::uniform_real_distribution<double> hz(form.z_unten - 0.5, form.z_oben + 0.5);
        int fehler = 0, treffer = 0;
        std::string erster;
        for (int i = 0; i < form.bewegungen; ++i) {
            double A[3] = {e(gen), yz(gen) * form.radius, hz(gen)};
            double B[3] = {A[0] + e(gen), A[1] + e(gen), A[2] + e(gen)};
            double C[3] = {A[0] + e(gen), A[1] + e(gen), A[2] + e(gen)};
            const bool dreieck = i % 2 == 1;
            std::unique_ptr<Simplex> s;
            if (dreieck)
                s = std::make_unique<Dreieck>(A, B, C);
            else
                s = std::make_unique<Kante>(A, B);
            double iv[2];
            int k;
            try {
                k = m.erster_kontakt(*w, *s, iv, 0, 1);
            } catch (...) {
                ++fehler;
                if (erster.empty())
                    erster = rotref::text("throws", A, B);
                continue;
            }
            if (k == 0)
                continue;
            ++treffer;
            for (const double t : {iv[0], iv[1]}) {
                if (t <= 0 || t >= 1)
                    continue; // clipped to the motion's range, not a touching
                Lage L;
                m.lage(t, L);
                double a[3], b[3], c[3];
                L.nach_werkzeug(A, a);
                L.nach_werkzeug(B, b);
                L.nach_werkzeug(C, c);
                double dist;
                if (dreieck) {
                    dist = form.ref.dreieck_min(a, b, c);
                } else {
                    const double E[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                    double l;
                    dist = form.ref.linie_min(a, E, 0, 1, l);
                }
                if (std::fabs(dist) > 1e-9) {
                    ++fehler;
                    if (erster.empty())
                        erster = rotref::text(dreieck ? "triangle end" : "edge end", A, B) + " " +
                                 std::to_string(dist);
                }
            }
        }
        EXPECT_EQ(fehler, 0) << erster;
        EXPECT_GT(treffer, 40);
    }
}

// Two shapes that describe one solid answer every query alike.
struct Paar
{
    std::string name;
    std::function<std::unique_ptr<Werkzeug>()> flach, anders;
    double z_unten, z_oben, radius;
};

class FlatLensEquivalence : public ::testing::TestWithParam<int>
{
protected:
    static std::vector<Paar> paare()
    {
        const auto um = [](auto* w) { return std::unique_ptr<Werkzeug>(w); };
        // Linse_flach(h, 2c + h, c, z) is Torus(c, h/2, z); with c = 0 it is
        // Linse(h, D, z), and with D = h the ball of radius h/2.
        return {
            {"Torus", [=] { return um(new Linse_flach(1.2, 3.2, 1, -0.4)); },
             [=] { return um(new Torus(1, 0.6, -0.4)); }, -0.4, 0.8, 1.6},
            {"Linse", [=] { return um(new Linse_flach(1.5, 3, 0, 0.2)); }, [=] { return um(new Linse(1.5, 3, 0.2)); },
             0.2, 1.7, 1.5},
            {"Kugel", [=] { return um(new Linse_flach(2, 2, 0, -1)); }, [=] { return um(new Kugel(1, -1)); }, -1, 1,
             1},
        };
    }
};

void PrintTo(int, std::ostream*) {}

TEST_P(FlatLensEquivalence, EverySlotAgrees)
{
    const Paar p = paare()[GetParam()];
    SCOPED_TRACE(p.name);
    std::unique_ptr<Werkzeug> a = p.flach(), b = p.anders();
    std::mt19937_64 gen(70 + GetParam());
    std::uniform_real_distribution<double> xy(-p.radius - 1.5, p.radius + 1.5);
    std::uniform_real_distribution<double> zz(p.z_unten - 1.5, p.z_oben + 1.5), e(-1, 1);
    const auto punkt = [&](double P[3]) {
        P[0] = xy(gen), P[1] = xy(gen), P[2] = zz(gen);
    };
    const auto richtung = [&](int i, double d[3]) {
        d[0] = e(gen), d[1] = e(gen), d[2] = e(gen);
        if (i % 20 == 0)
            d[0] = d[1] = 0;
        else if (i % 20 == 1)
            d[2] = 0;
    };
    const double tol = 1e-9;
    const auto gleich3 = [&](const double* u, const double* v) {
        return std::fabs(u[0] - v[0]) <= tol && std::fabs(u[1] - v[1]) <= tol && std::fabs(u[2] - v[2]) <= tol;
    };
    int fehler[8] = {};
    std::string erster;
    const auto melde = [&](int slot, const double* P, const double* D = nullptr) {
        if (fehler[slot]++ == 0 && erster.empty())
            erster = rotref::text(("slot " + std::to_string(slot)).c_str(), P, D);
    };
    constexpr int faelle = 10000;
    Lage lage;
    const double ursprung[3] = {0, 0, 0}, zachse[3] = {0, 0, 1};
    lage.aus_achse(ursprung, zachse);
    for (int i = 0; i < faelle; ++i) {
        double P[3], D[3];
        punkt(P);
        richtung(i, D);
        // Slots 1 and 4: distance, normal, contact point.
        double na[3], nb[3], da, db, ka[3], kb[3];
        a->abstand_punkt_kontakt(P, nullptr, nullptr, nullptr, nullptr, na, da);
        b->abstand_punkt_kontakt(P, nullptr, nullptr, nullptr, nullptr, nb, db);
        a->kontaktpunkt(ka);
        b->kontaktpunkt(kb);
        if (std::fabs(da - db) > tol || (da > 1e-7 && (!gleich3(na, nb) || !gleich3(ka, kb))))
            melde(0, P);
        // Slot 11 at that surface point, towards D.
        if (da > 1e-7 && a->seite(ka, D, nullptr, 1) != b->seite(ka, D, nullptr, 1))
            melde(7, ka, D);
        // Slots 2 and 5 on the edge through P along D, centred on its point
        // nearest to the axis: the ball measures the whole line, the lenses
        // keep a nearly horizontal one to its edge.
        double G[3] = {P[0], P[1], P[2]};
        if (betrag2(D) > 1e-9)
            linkomb3(1, P, -skalar2(P, D) / skalar2(D, D) - 0.5, D, G);
        a->abstand_gerade_kontakt(G, D, nullptr, nullptr, na, da);
        b->abstand_gerade_kontakt(G, D, nullptr, nullptr, nb, db);
        a->kontaktpunkt(ka);
        b->kontaktpunkt(kb);
        // A nearly horizontal edge is measured at its point nearest to the
        // axis by the lenses, at the true nearest point by the ball.
        const bool fast_waagrecht = D[2] != 0 && (std::fabs(D[2]) < 1e-6 || std::pow(betrag2(D) / D[2], 2) > 1e9);
        if (!fast_waagrecht && (std::fabs(da - db) > tol || (da > 1e-7 && !gleich3(na, nb))))
            melde(1, P, D);
        // Slots 3 and 6.
        double n[3] = {D[0], D[1], D[2]};
        normiere3(n);
        da = a->abstand_ebene_kontakt(P, n, na);
        db = b->abstand_ebene_kontakt(P, n, nb);
        if (std::fabs(da - db) > tol || (da > 1e-7 && !gleich3(na, nb)))
            melde(2, P, n);
        // Slot 7.
        if (std::fabs(a->radius(P[2]) - b->radius(P[2])) > tol)
            melde(3, P);
        // Slot 8.
        double ta[2] = {0, 0}, tb[2] = {0, 0};
        const Punkt Q(P);
        const int ra = a->schnitt_gerade(Q, D, ta), rb = b->schnitt_gerade(Q, D, tb);
        if (ra != rb || (ra == 2 && (std::fabs(ta[0] - tb[0]) > 1e-8 || std::fabs(ta[1] - tb[1]) > 1e-8)))
            melde(4, P, D);
        // Slots 9 and 10.
        const double h = -skalar3(n, P);
        double Sa[3], Sb[3];
        const bool sa = a->schnitt_ebene(n, h, Sa), sb = b->schnitt_ebene(n, h, Sb);
        Extrempunkt ea1, ea2, eb1, eb2;
        a->extrempunkte(n, 0, ea1, ea2);
        b->extrempunkte(n, 0, eb1, eb2);
        // Along the axis the order of the two supports is the shape's own.
        const double a1 = skalar3(n, ea1.punkt), a2 = skalar3(n, ea2.punkt);
        const double b1 = skalar3(n, eb1.punkt), b2 = skalar3(n, eb2.punkt);
        if (sa != sb || (sa && std::fabs(skalar3(n, Sa) + h) > tol) ||
            std::fabs(std::max(a1, a2) - std::max(b1, b2)) > tol || std::fabs(std::min(a1, a2) - std::min(b1, b2)) > tol)
            melde(5, P, n);
        // Slot 12 through the edge sweep from P to P + E along D.
        double E[3];
        richtung(i + 1, E);
        double B[3];
        linkomb3(1, P, 1, E, B);
        Kante kante(P, B);
        int ka_n, kb_n;
        double ia[2], ib[2];
        try {
            ka_n = kante.schnitt_strahl(lage, *a, D, ia);
            kb_n = kante.schnitt_strahl(lage, *b, D, ib);
        } catch (...) {
            melde(6, P, B);
            continue;
        }
        if (ka_n != kb_n || (ka_n > 0 && (std::fabs(ia[0] - ib[0]) > 1e-8 || std::fabs(ia[1] - ib[1]) > 1e-8)))
            melde(6, P, B);
    }
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(fehler[s], 0) << "query " << s << ": " << erster;
}

INSTANTIATE_TEST_SUITE_P(Shapes, FlatLensEquivalence, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 0 ? "Torus" : i.param == 1 ? "Linse" : "Kugel");
                         });

} // namespace konformitaet
