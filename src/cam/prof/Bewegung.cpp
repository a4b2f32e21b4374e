/*
 * Moves a tool in a straight line from P0 to P1 while its axis turns evenly from a0 to a1, and
 * finds when it touches a simplex and how high a point lies in its frame. The constructor fixes a
 * frame in which the turn is purely about x; the poses and the height formula both build on it.
 * Contact searches step forward by distances that a speed bound proves free, then refine the
 * bracket by Pegasus, bisection or direction reversal. Height searches split the motion at the
 * extrema, so that each piece is monotone and a band crossing can be bracketed.
 */
#include "cam/prof/Bewegung.h"

#include "cam/prof/Diagnose.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Simplex.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Werkzeug.h"

#include <algorithm>
#include <cmath>

namespace prof {

namespace {

// The angle constants of the height profile (not full-precision pi).
constexpr double pi_kern = 3.14159265359;
constexpr double pi_halbe = pi_kern / 2;

// Root searches converge in far fewer steps; more means the function is
// not what the search assumes (NaN, no sign change).
constexpr int max_suchschritte = 10000;

[[noreturn]] void suche_gescheitert(const char* suche)
{
    melde(suche);
    throw MathFehler();
}

// Regula falsi with the Pegasus modification on a sign change of f.
template <typename F>
double pegasus(F f, double ta, double fa, double tb, double fb)
{
    // f must have opposite signs at ta and tb. From f(0) = -4 and f(1) = 2 the secant gives tn = 1
    // - 2/6 = 2/3. The b end is the newest point throughout, so only its value is tested for
    // convergence.
    for (int schritt = 0; schritt < max_suchschritte; ++schritt) {
        if (std::fabs(tb - ta) <= 1e-12)
            return (ta + tb) / 2;
        if (std::fabs(fb) <= 1e-9)
            return tb;
        const double tn = tb - fb * (tb - ta) / (fb - fa);
        const double fn = f(tn);
        if (std::fabs(fn) <= 1e-9)
            return tn;
        if (fb * fn < 0) {
            ta = tb;
            fa = fb;
        } else {
            // The sign change still lies between a and tn, so a stays but its value shrinks;
            // otherwise the secant could creep up from one side. With fa = -4, fb = 2 and fn = 2
            // it becomes -2.
            fa = fa * fb / (fb + fn);
        }
        tb = tn;
        fb = fn;
    }
    suche_gescheitert("Pegasus-Suche ohne Ergebnis\n");
}

// Brings an angle into (-pi/2, pi/2] of the kernel's constant.
double reduziere(double phi)
{
    // One shift is enough because the callers pass atan2 results, which lie within a half turn
    // either way: 3 becomes about -0.1416 and -2 becomes about 1.1416.
    if (phi > pi_halbe)
        phi -= pi_kern;
    if (phi <= -pi_halbe)
        phi += pi_kern;
    return phi;
}

// Appends a breakpoint, refusing to write beyond the callers' room.
void anfuegen(double* werte, int& anzahl, int platz, double wert)
{
    if (anzahl >= platz) {
        melde("Zu viele Extrema der Hoehe\n");
        throw MathFehler();
    }
    werte[anzahl++] = wert;
}

} // namespace

Bewegung::Bewegung(const double start[3], const double start_achse[3], const double ende[3],
                   const double ende_achse[3])
{
    for (int i = 0; i < 3; ++i) {
        P0[i] = start[i];
        P1[i] = ende[i];
        a0[i] = start_achse[i];
        a1[i] = ende_achse[i];
    }
    // A takes a0 to +z.
    double A[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The rows below form a rotation only if the axis has unit length, since l*l + a0[2]*a0[2]
    // must be 1. Near the z direction l is too small to divide by; then the identity serves, or a
    // half turn about x for an axis pointing down.
    const double l = std::sqrt(a0[0] * a0[0] + a0[1] * a0[1]);
    if (l < 1e-9) {
        if (a0[2] < 0) {
            A[4] = -1;
            A[8] = -1;
        }
    } else {
        const double zeilen[9] = {a0[1] / l,         -a0[0] / l,        0, a0[0] * a0[2] / l, a0[1] * a0[2] / l,
                                  -l,                a0[0],             a0[1], a0[2]};
        std::copy(zeilen, zeilen + 9, A);
    }
    // B turns A*a1 about z into the y-z half-plane with y <= 0.
    double c[3];
    matvec3(A, a1, c);
    double B[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // With c[0] already zero, a half turn about z is enough to make y negative. Otherwise the rows
    // below turn, for example, c = (0.6, 0, 0.8) into (0, -0.6, 0.8).
    if (std::fabs(c[0]) < 1e-9) {
        if (c[1] > 0) {
            B[0] = -1;
            B[4] = -1;
        }
    } else {
        const double m = std::sqrt(c[0] * c[0] + c[1] * c[1]);
        const double zeilen[9] = {-c[1] / m, c[0] / m, 0, -c[0] / m, -c[1] / m, 0, 0, 0, 1};
        std::copy(zeilen, zeilen + 9, B);
    }
    matmul3(B, A, R);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            R_transponiert[3 * i + j] = R[3 * j + i];
    // A world point p has frame coordinates R*p + minus_R_P0, which puts P0 at the origin.
    matvec3(R, P0, minus_R_P0);
    for (int i = 0; i < 3; ++i) {
        minus_R_P0[i] = -minus_R_P0[i];
        P0_welt[i] = P0[i];
    }
    // Rounding can push the product of two unit vectors slightly past 1, where acos would return
    // NaN; hence the clamp.
    theta = std::acos(std::max(-1.0, std::min(1.0, skalar3(a0, a1))));
    linkomb3(1, P1, -1, P0, d);
    matvec3(R, d, d_rahmen);
    d_laenge = betrag3(d);
}

void Bewegung::lage(double t, Lage& lage) const
{
    // M turns about x by theta * t, so with theta = pi/2 the axis has tilted 45 degrees at t =
    // 0.5. Its last row (0, -s, c) is the tool axis in the frame, which reaches a1 at t = 1
    // because the constructor made a1's y negative or zero.
    const double c = std::cos(theta * t), s = std::sin(theta * t);
    const double M[9] = {1, 0, 0, 0, c, s, 0, -s, c};
    matmul3(M, R, lage.welt_nach_werkzeug_rotation);
    double m1[3], m2[3];
    matvec3(M, minus_R_P0, m1);
    matvec3(M, d_rahmen, m2);
    // The translation is -M*R*(P0 + t*d), so the moving tool point P0 + t*d maps to the origin of
    // the tool frame.
    linkomb3(1, m1, -t, m2, lage.welt_nach_werkzeug_translation);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            lage.werkzeug_nach_welt_rotation[3 * i + j] = lage.welt_nach_werkzeug_rotation[3 * j + i];
    linkomb3(1, P0_welt, t, d, lage.werkzeug_nach_welt_translation);
    lage.gueltig = true;
}

Bewegung::Stelle Bewegung::auswerten(Werkzeug& werkzeug, Simplex& simplex, double t) const
{
    Lage pose;
    lage(t, pose);
    Stelle stelle;
    stelle.t = t;
    stelle.abstand = simplex.abstand(pose, werkzeug, stelle.richtung);
    return stelle;
}

double Bewegung::grenze_pegasus(Werkzeug& werkzeug, Simplex& simplex, double ta, double fa, double tb,
                                double fb) const
{
    return pegasus([&](double t) { return auswerten(werkzeug, simplex, t).abstand; }, ta, fa, tb, fb);
}

double Bewegung::grenze_halbieren(Werkzeug& werkzeug, Simplex& simplex, double ta, double da, double tb,
                                  double db) const
{
    // Meant for contacts that merely touch, where the distance need not change sign. One end must
    // be free and the other in contact. If contact lasts until 0.4, a free end at 1 moves to 0.5,
    // and then the contact end moves from 0 to 0.25.
    const bool b_frei = db >= 1e-9;
    double t_frei = b_frei ? tb : ta, d_frei = b_frei ? db : da;
    double t_kontakt = b_frei ? ta : tb;
    for (int schritt = 0; std::fabs(t_kontakt - t_frei) > 1e-12; ++schritt) {
        if (schritt >= max_suchschritte)
            suche_gescheitert("Halbierung ohne Ergebnis\n");
        const double tm = (t_frei + t_kontakt) / 2;
        const double dm = auswerten(werkzeug, simplex, tm).abstand;
        if (dm > 1e-9) {
            t_frei = tm;
            d_frei = dm;
        } else if (dm >= -1e-9) {
            t_kontakt = tm;
        } else {
            // A penetrating midpoint does give a sign change against the free end, so the faster
            // search takes over.
            return grenze_pegasus(werkzeug, simplex, t_frei, d_frei, tm, dm);
        }
    }
    return (t_frei + t_kontakt) / 2;
}

double Bewegung::grenze_richtung(Werkzeug& werkzeug, Simplex& simplex, const Stelle& a_, const Stelle& b_) const
{
    Stelle a = a_, b = b_;
    for (int schritt = 0; std::fabs(b.t - a.t) > 1e-12; ++schritt) {
        if (schritt >= max_suchschritte)
            suche_gescheitert("Richtungssuche ohne Ergebnis\n");
        // Both distances are positive, and b's is treated as if it were negative. With distances 1
        // at t = 0 and 3 at t = 1 the next guess is 0.25.
        const double tm = a.t + (b.t - a.t) / (b.abstand + a.abstand) * a.abstand;
        const Stelle m = auswerten(werkzeug, simplex, tm);
        if (m.abstand < 1e-9)
            return tm;
        // A midpoint whose direction opposes a's lies on b's side of the passage, and the other
        // way round. The threshold assumes unit directions and allows less than one degree from
        // exact opposition.
        if (skalar3(m.richtung, a.richtung) < -0.9999)
            b = m;
        else if (skalar3(m.richtung, b.richtung) < -0.9999)
            a = m;
        else
            throw BewegungsFehler();
    }
    return (a.t + b.t) / 2;
}

int Bewegung::annaehern(Werkzeug& werkzeug, Simplex& simplex, Stelle& aktuell, double t_ende, int sinn,
                        Stelle& versuch) const
{
    return annaehern_mit(werkzeug, simplex, aktuell, t_ende, sinn, versuch, false);
}

int Bewegung::annaehern_scheibe(Werkzeug& werkzeug, Simplex& simplex, Stelle& aktuell, double t_ende, int sinn,
                                Stelle& versuch) const
{
    return annaehern_mit(werkzeug, simplex, aktuell, t_ende, sinn, versuch, true);
}

int Bewegung::annaehern_mit(Werkzeug& werkzeug, Simplex& simplex, Stelle& aktuell, double t_ende, int sinn,
                            Stelle& versuch, bool flach) const
{
    const double v_rot = theta * werkzeug.umkreis();
    const double v_max = d_laenge + v_rot;
    // Within this step no point of the tool moves more than about 1e-6.
    const double dt_min = 1e-6 / v_max;
    while (sinn * (aktuell.t - t_ende) < 0) {
        // The largest step the speed bound guarantees free of contact.
        double schritt;
        if (aktuell.abstand < 1e-8) {
            schritt = std::fabs(aktuell.abstand) / v_max;
            // A translation parallel to the contact plane cannot close the gap.
            if (!flach && theta == 0 && std::fabs(skalar3(aktuell.richtung, d)) < 1e-9)
                return kein_kontakt;
        } else {
            // The closing speed is the travel along the contact direction plus the largest speed
            // the turn can add. A distance of 2 with travel 3 and turn 1 allows a step of 0.5; at
            // zero or below the gap cannot close in this sense of motion.
            const double v = sinn * skalar3(aktuell.richtung, d) + v_rot;
            if (v <= 0)
                return kein_kontakt;
            schritt = aktuell.abstand / v;
        }
        double t_neu = aktuell.t + sinn * schritt;
        // This is tested before the minimal step is added, because only the guaranteed part proves
        // the rest of the way free.
        if (sinn * (t_neu - t_ende) > 0)
            return kein_kontakt;
        // The minimal step keeps a grazing approach from stalling.
        schritt = flach ? std::max(schritt, dt_min) : schritt + dt_min;
        t_neu = aktuell.t + sinn * schritt;
        if (sinn * (t_neu - t_ende) > 0) {
            t_neu = t_ende;
            schritt = sinn * (t_ende - aktuell.t);
        }
        // The step has fallen below the resolution of t, and the loop would otherwise repeat the
        // same position.
        if (t_neu == aktuell.t)
            suche_gescheitert("Annaeherung ohne Fortschritt\n");
        const Stelle neu = auswerten(werkzeug, simplex, t_neu);
        if (flach ? std::fabs(neu.abstand) < 1e-9 : neu.abstand <= 1e-9) {
            // After a long step the last free position may be far back. Two minimal steps before
            // the contact still lies in the stretch proved free, and gives the boundary searches a
            // tight bracket.
            if (schritt > 2 * dt_min)
                aktuell = auswerten(werkzeug, simplex, t_neu - sinn * 2 * dt_min);
            versuch = neu;
            return std::fabs(neu.abstand) <= 1e-9 ? beruehrung : eindringen;
        }
        // A flat shape never penetrates: passing through shows as the
        // contact direction turning over within one minimal step.
        if (flach && schritt <= dt_min && skalar3(aktuell.richtung, neu.richtung) < -0.9999) {
            versuch = neu;
            return eindringen;
        }
        aktuell = neu;
    }
    return kein_kontakt;
}

int Bewegung::erster_kontakt(Werkzeug& werkzeug, Simplex& simplex, double intervall[2], double t0,
                             double t1) const
{
    const double v_rot = theta * werkzeug.umkreis();
    const double eps = 1e-9;
    // Speed bounds first: no point of the tool closes a gap faster than the
    // travel along the contact direction plus the turn's lever.
    const Stelle ende = auswerten(werkzeug, simplex, t1);
    double t_spaetest = t1;
    if (ende.abstand > 1e-8) {
        const double c = v_rot - skalar3(ende.richtung, d);
        if (c <= 0)
            return 0;
        // Run backwards from t1, the gap needs at least abstand / c to close. With distance 2, c =
        // 4 and t1 = 1, no contact can come later than 0.5; a start distance of 3 at the same
        // speed allows none before 0.75, so there is none.
        t_spaetest = t1 - ende.abstand / c;
        if (t_spaetest < t0)
            return 0;
    }
    const Stelle anfang = auswerten(werkzeug, simplex, t0);
    if (anfang.abstand > 1e-8) {
        const double c = v_rot + skalar3(anfang.richtung, d);
        if (c <= 0)
            return 0;
        if (t0 + anfang.abstand / c > t_spaetest)
            return 0;
    }

    const double d0 = anfang.abstand, d1 = ende.abstand;
    double ein, aus;
    // The cases follow the ends: touching, penetrating or free. A touching end is refined by
    // bisection, a penetrating one by Pegasus because the sign changes. If both ends are in
    // contact the whole range is returned, without looking for a gap between them.
    if (d0 >= -eps && d0 <= eps) {
        ein = t0;
        aus = d1 <= eps ? t1 : grenze_halbieren(werkzeug, simplex, t0, d0, t1, d1);
    } else if (d0 < -eps) {
        ein = t0;
        aus = d1 <= eps ? t1 : grenze_pegasus(werkzeug, simplex, t0, d0, t1, d1);
    } else if (d1 >= -eps && d1 <= eps) {
        ein = grenze_halbieren(werkzeug, simplex, t0, d0, t1, d1);
        aus = t1;
    } else if (d1 < -eps) {
        ein = grenze_pegasus(werkzeug, simplex, t0, d0, t1, d1);
        aus = t1;
    } else {
        Stelle frei = anfang, versuch{};
        const int vorwaerts = annaehern(werkzeug, simplex, frei, t1, 1, versuch);
        if (vorwaerts == kein_kontakt)
            return 0;
        if (vorwaerts == beruehrung) {
            ein = grenze_halbieren(werkzeug, simplex, frei.t, frei.abstand, versuch.t, versuch.abstand);
            aus = grenze_halbieren(werkzeug, simplex, versuch.t, versuch.abstand, t1, d1);
        } else {
            ein = grenze_pegasus(werkzeug, simplex, frei.t, frei.abstand, versuch.t, versuch.abstand);
            // The exit is approached backwards from t1, down to the entry's penetrating position.
            // If that finds nothing, the penetrating position itself still brackets the exit with
            // the last free one.
            Stelle zurueck = ende, versuch_b{};
            const int rueckwaerts = annaehern(werkzeug, simplex, zurueck, versuch.t, -1, versuch_b);
            if (rueckwaerts == eindringen)
                aus = grenze_pegasus(werkzeug, simplex, versuch_b.t, versuch_b.abstand, zurueck.t, zurueck.abstand);
            else if (rueckwaerts == beruehrung)
                aus = grenze_halbieren(werkzeug, simplex, versuch_b.t, versuch_b.abstand, zurueck.t,
                                       zurueck.abstand);
            else
                aus = grenze_pegasus(werkzeug, simplex, versuch.t, versuch.abstand, zurueck.t, zurueck.abstand);
        }
    }
    // The result counts the interval ends written, not the intervals.
    intervall[0] = ein;
    intervall[1] = aus;
    return 2;
}

int Bewegung::erster_kontakt_scheibe(Werkzeug& werkzeug, Simplex& simplex, double intervall[2], double t0,
                                     double t1) const
{
    const double eps = 1e-9;
    const Stelle anfang = auswerten(werkzeug, simplex, t0);
    const Stelle ende = auswerten(werkzeug, simplex, t1);
    const double d0 = anfang.abstand, d1 = ende.abstand;
    if (d0 <= eps) {
        intervall[0] = t0;
        intervall[1] = d1 <= eps ? t1 : grenze_halbieren(werkzeug, simplex, t0, d0, t1, d1);
        return 2;
    }
    if (d1 <= eps) {
        intervall[0] = grenze_halbieren(werkzeug, simplex, t0, d0, t1, d1);
        intervall[1] = t1;
        return 2;
    }
    Stelle frei = anfang, versuch{};
    const int vorwaerts = annaehern_scheibe(werkzeug, simplex, frei, t1, 1, versuch);
    if (vorwaerts == kein_kontakt)
        return 0;
    const double ein = vorwaerts == beruehrung
                           ? grenze_halbieren(werkzeug, simplex, frei.t, frei.abstand, versuch.t, versuch.abstand)
                           : grenze_richtung(werkzeug, simplex, frei, versuch);
    Stelle zurueck = ende, versuch_b{};
    const int rueckwaerts = annaehern_scheibe(werkzeug, simplex, zurueck, versuch.t, -1, versuch_b);
    // If the backward approach meets nothing, the contact is a single instant and both ends of the
    // interval are equal.
    double aus = ein;
    if (rueckwaerts == beruehrung)
        aus = grenze_halbieren(werkzeug, simplex, versuch_b.t, versuch_b.abstand, zurueck.t, zurueck.abstand);
    else if (rueckwaerts == eindringen)
        aus = grenze_richtung(werkzeug, simplex, versuch_b, zurueck);
    intervall[0] = ein;
    intervall[1] = aus;
    return 2;
}

double Bewegung::hoehe_bei(const double punkt[3], double t) const
{
    double y[3];
    matvec3(R, punkt, y);
    const double yy = y[1] + minus_R_P0[1], yz = y[2] + minus_R_P0[2];
    // This is the z row of the pose that lage builds for the same t, without setting up a whole
    // pose; the two must stay in step.
    return std::cos(theta * t) * (yz - t * d_rahmen[2]) - std::sin(theta * t) * (yy - t * d_rahmen[1]);
}

int Bewegung::extrema_zweig(double k, double g, double delta, double t0, double t1, double* wurzeln,
                            int anzahl) const
{
    auto F = [&](double t) { return std::atan(k * (t - g)) - (theta * t + delta); };
    auto suche = [&](double a, double b, bool nur_innen) {
        const double fa = F(a), fb = F(b);
        // Written as a negation so that NaN values are turned away along with pieces that show no
        // sign change.
        if (!(fa * fb < 0))
            return;
        const double wurzel = pegasus(F, a, fa, b, fb);
        if (!nur_innen || (t0 < wurzel && wurzel < t1))
            anfuegen(wurzeln, anzahl, max_stuetzstellen - 2, wurzel);
    };
    // F' = k / (1 + k^2 (t - g)^2) - theta: without a rising stretch F
    // falls everywhere and has one root.
    if (k <= 0 || k <= theta) {
        suche(t0, t1, false);
        return anzahl;
    }
    // F' vanishes at g - m and g + m: F falls up to lo, rises to hi and falls again. For k = 2 and
    // theta = 1, m is 0.5 and A is atan(1), about 0.785.
    const double m = std::sqrt((k - theta) / (theta * k * k));
    const double lo = g - m, hi = g + m;
    const double A = std::atan(k * m);
    const double o = -delta / theta; // F(g) = theta (o - g)
    // The first test says the local maximum F(hi) is not positive, the second that the local
    // minimum F(lo) is not negative. Either way the sign changes once. In the example above, three
    // roots need o within about 0.285 of g.
    if (o <= hi - A / theta || o >= lo + A / theta) {
        suche(t0, t1, false);
        return anzahl;
    }
    // Here F(g) < 0, so the roots lie before o, between g and hi, and after hi. Each search covers
    // a piece with a single sign change, and the pieces run in rising t, so the extrema come out
    // sorted.
    if (o < g - 1e-12) {
        if (t0 < o)
            suche(t0, std::min(t1, o), false);
        if (g < t1 && std::max(t0, g) < std::min(t1, hi))
            suche(std::max(t0, g), std::min(t1, hi), true);
        if (std::max(t0, hi) < t1)
            suche(std::max(t0, hi), t1, true);
    } else if (std::fabs(o - g) <= 1e-12) {
        // F is zero at g itself, which is taken directly; the other two roots lie outside lo and
        // hi.
        if (t0 < std::min(t1, lo))
            suche(t0, std::min(t1, lo), true);
        if (t0 < g && g < t1)
            anfuegen(wurzeln, anzahl, max_stuetzstellen - 2, g);
        if (std::max(t0, hi) < t1)
            suche(std::max(t0, hi), t1, true);
    } else {
        // The mirrored case with F(g) > 0: the roots lie before lo, between lo and g, and after o.
        if (t0 < g) {
            if (t0 < std::min(t1, lo))
                suche(t0, std::min(t1, lo), true);
            if (std::max(t0, lo) < std::min(t1, g))
                suche(std::max(t0, lo), std::min(t1, g), true);
        }
        if (o < t1 && std::max(t0, o) < t1)
            suche(std::max(t0, o), t1, true);
    }
    return anzahl;
}

int Bewegung::hoehe(const double punkt[3], double t0, double t1, double tfeld[], double zfeld[]) const
{
    double extrema[max_stuetzstellen - 2];
    int anzahl = 0;
    auto einfuegen = [&](double t) { anfuegen(extrema, anzahl, max_stuetzstellen - 2, t); };

    double y[3];
    matvec3(R, punkt, y);
    const double yy = y[1] + minus_R_P0[1], yz = y[2] + minus_R_P0[2];
    const double dy = d_rahmen[1], dz = d_rahmen[2];
    const double e = std::sqrt(dy * dy + dz * dz);
    if (theta == 0) {
        // linear height
    } else if (e < 1e-10) {
        // No travel across the axis plane: a pure turn of the offset.
        if (std::sqrt(yy * yy + yz * yz) >= 1e-10) {
            // The derivative vanishes where tan(theta t) = -yy / yz. For yy = -1 and yz = 1 the
            // highest point is at an angle of pi/4.
            const double phi = reduziere(std::atan2(-theta * yy, theta * yz));
            if (theta * t0 < phi && phi < theta * t1)
                einfuegen(phi / theta);
        }
    } else {
        // g: where the point's y-z offset from the travel line is smallest.
        const double g = ((theta * yy + dz) * dy + (theta * yz - dy) * dz) / (theta * e * e);
        // P and Q are the factors of cos(theta t) and sin(theta t) in the derivative of the
        // height, taken at t = g. Away from g they change by theta (t - g) times dy and dz.
        const double P = -theta * yy - dz + theta * g * dy;
        const double Q = -theta * yz + dy + theta * g * dz;
        const double l = std::sqrt(P * P + Q * Q);
        if (l < 1e-8) {
            // With P and Q gone the derivative is theta (t - g) (cos(theta t) dy + sin(theta t)
            // dz), so its roots are g and the angle psi. They are inserted in rising order.
            const double psi = reduziere(std::atan2(dy, -dz));
            if (psi <= theta * t0 || psi >= theta * t1) {
                if (t0 < g && g < t1)
                    einfuegen(g);
            } else {
                const double tau = psi / theta;
                // A double root of the derivative is no extremum.
                if (std::fabs(g - tau) > 1e-8) {
                    if (t0 < g && g < tau)
                        einfuegen(g);
                    einfuegen(tau);
                    if (tau < g && g < t1)
                        einfuegen(g);
                }
            }
        } else {
            // h' = l (cos(theta t - u) + k (t - g) sin(theta t - u)); its
            // roots per arc-tangent branch j are those of
            // atan(k (t - g)) - (theta t + j pi - pi/2 - u).
            const double u = std::atan2(Q, P);
            double k = e * theta / l;
            if (-std::sin(u) * dy + std::cos(u) * dz < 0)
                k = -k;
            const double basis = theta * t0 - pi_halbe;
            int j = static_cast<int>(std::floor((u - basis) / pi_kern));
            // The two loops correct the division's rounding, so that u really lies in the
            // half-open strip of branch j.
            while (u < basis + j * pi_kern)
                --j;
            while (basis + (j + 1) * pi_kern <= u)
                ++j;
            auto zweig = [&](int jj) {
                const double w = jj * pi_kern - pi_halbe;
                anzahl = extrema_zweig(k, g, w - u, t0, t1, extrema, anzahl);
            };
            // Branch j + 1 holds the earlier parameters.
            if (u > theta * t0 + j * pi_kern) {
                // Branch j + 1 holds until theta t reaches u - j pi, where branch j takes over;
                // the second call is needed only if t1 lies beyond that change.
                zweig(j + 1);
                if (u < theta * t1 + j * pi_kern)
                    zweig(j);
            } else {
                zweig(j);
            }
            // This is only reported; the breakpoints found are still used.
            if (anzahl > 3)
                melde("KANN ICH MIR EIGENTLICH NICHT VORSTELLEN!!!!\n");
        }
    }
    tfeld[0] = t0;
    zfeld[0] = hoehe_bei(punkt, t0);
    for (int i = 0; i < anzahl; ++i) {
        tfeld[i + 1] = extrema[i];
        zfeld[i + 1] = hoehe_bei(punkt, extrema[i]);
    }
    tfeld[anzahl + 1] = t1;
    zfeld[anzahl + 1] = hoehe_bei(punkt, t1);
    // The number of monotone pieces is returned, not of breakpoints: one extremum gives three
    // breakpoints and the result 2. Both arrays need room for one entry more than the result.
    return anzahl + 1;
}

double Bewegung::hoehe_erreichen(const double punkt[3], double niveau, double ta, double ha, double tb,
                                 double hb) const
{
    // The level must lie between ha and hb. These are the heights already known at the two ends,
    // which saves evaluating them again.
    return pegasus([&](double t) { return niveau - hoehe_bei(punkt, t); }, ta, niveau - ha, tb, niveau - hb);
}

int Bewegung::hoehen_intervalle(const double punkt[3], double t0, double t1, double z_unten, double z_oben,
                                double t_anf[], double z_anf[], double t_end[], double z_end[]) const
{
    double ts[max_stuetzstellen], hs[max_stuetzstellen];
    const int n = hoehe(punkt, t0, t1, ts, hs);
    const double eps = 1e-9;
    int anzahl = 0;
    auto oeffnen = [&](double t, double h) {
        // Checking on opening is enough, because closing writes to the same index before the count
        // moves on.
        if (anzahl >= max_bandintervalle) {
            melde("Zu viele Hoehenintervalle\n");
            throw MathFehler();
        }
        t_anf[anzahl] = t;
        z_anf[anzahl] = h;
    };
    auto schliessen = [&](double t, double h) {
        t_end[anzahl] = t;
        z_end[anzahl] = h;
        ++anzahl;
    };
    // Piece i crosses a level between its breakpoints.
    auto kreuzung = [&](int i, double niveau) {
        return hoehe_erreichen(punkt, niveau, ts[i], hs[i], ts[i + 1], hs[i + 1]);
    };

    // 0 below, 1 on the lower edge (closed), 2 on the lower edge (open),
    // 3 inside, 4 on the upper edge (open), 5 on the upper edge (closed),
    // 6 above.
    enum Klasse { B, L, I, H, A };
    auto klasse = [&](double h) {
        if (h < z_unten - eps)
            return B;
        if (h <= z_unten + eps)
            return L;
        if (h < z_oben - eps)
            return I;
        if (h <= z_oben + eps)
            return H;
        return A;
    };
    int zustand;
    switch (klasse(hs[0])) {
    case B: zustand = 0; break;
    case L: zustand = 1; break;
    case I:
        zustand = 3;
        oeffnen(t0, hs[0]);
        break;
    case H: zustand = 5; break;
    default: zustand = 6; break;
    }

    // The open state a piece ends in, by the class of its end height.
    auto offen = [](Klasse k) { return k == L ? 2 : (k == I ? 3 : (k == H ? 4 : 6)); };
    // For a band from 1 to 3 and heights 0, 5, 0, the first piece opens at level 1, closes at 3
    // and ends above; the second opens at 3 and closes at 1. That makes two intervals.
    for (int i = 0; i < n; ++i) {
        const Klasse k = klasse(hs[i + 1]);
        switch (zustand) {
        case 0:
        case 1:
            // From below the band or from its lower edge.
            if (k == B) {
                zustand = 0;
            } else if (zustand == 0 && k == L) {
                // Reaching the lower edge from below opens nothing yet. If the next piece drops
                // again the touch leaves no interval; otherwise the interval starts at this
                // breakpoint.
                zustand = 1;
            } else {
                oeffnen(zustand == 0 ? kreuzung(i, z_unten) : ts[i], z_unten);
                if (k == A)
                    schliessen(kreuzung(i, z_oben), z_oben);
                zustand = offen(k);
            }
            break;
        case 2:
        case 3:
        case 4:
            if (k == B) {
                // On the edge already, the piece has no crossing to search for, so its starting
                // breakpoint closes the interval.
                schliessen(zustand == 2 ? ts[i] : kreuzung(i, z_unten), z_unten);
                zustand = 0;
            } else if (k == A) {
                schliessen(zustand == 4 ? ts[i] : kreuzung(i, z_oben), z_oben);
                zustand = 6;
            } else {
                zustand = offen(k);
            }
            break;
        default:
            // From above the band or from its upper edge. From above the
            // edges are tested from the top: in a band thinner than 2 eps a
            // height near both edges stays on the upper one.
            if (k == A) {
                zustand = 6;
            } else if (zustand == 6 && (k == H || (k == L && hs[i + 1] >= z_oben - eps))) {
                zustand = 5;
            } else {
                oeffnen(zustand == 6 ? kreuzung(i, z_oben) : ts[i], z_oben);
                if (k == B)
                    schliessen(kreuzung(i, z_unten), z_unten);
                zustand = k == B ? 0 : offen(k);
            }
            break;
        }
    }
    // An interval still open at t1 ends there with the height actually reached, not with a band
    // edge.
    if (zustand == 2 || zustand == 3 || zustand == 4)
        schliessen(ts[n], hs[n]);
    return anzahl;
}

} // namespace prof
