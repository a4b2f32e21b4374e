/*
 * Answers distance, contact, intersection and side queries for a flat disc lying across the tool
 * axis. Each plain distance query and its contact twin share one private worker that also yields a
 * contact point: the plain form drops it into a local, the contact form lets the worker write
 * straight into the member kontakt. That member is the only state these queries change, so it
 * holds the result of the latest contact query. The motion queries leave the object untouched,
 * treat the disc as moving by a parameter times the motion vector, and hand root finding and edge
 * contacts to shared helpers.
 */
#include "cam/prof/Kreisscheibe.h"

#include "cam/prof/Diagnose.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace prof {

namespace {

void setzeDrei(double out[3], double x, double y, double z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// Distance from the axis when given a point, horizontal length when given a direction; the workers
// below use it both ways.
double betrag_xy(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1]);
}

} // namespace

Kreisscheibe::Kreisscheibe(double radius, double hoehe) : R(radius), z0(hoehe)
{
    // Distance from the frame origin to the rim, the farthest the disc reaches from it: R = 3 and
    // z0 = 4 give 5.
    umkreisradius = std::sqrt(z0 * z0 + R * R);
}

bool Kreisscheibe::punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2, double normale[3],
                         double& abstand, double Q[3]) const
{
    const double rho = betrag_xy(P);
    // Over the disc the nearest point is straight above or below P; outside it is the rim point on
    // P's side. Only the second form divides by rho, so a point on the axis never causes a
    // division by zero.
    if (rho < R + 1e-9)
        setzeDrei(Q, P[0], P[1], z0);
    else
        setzeDrei(Q, R * P[0] / rho, R * P[1] / rho, z0);
    double w[3];
    linkomb3(1, P, -1, Q, w);
    const double d = betrag3(w);
    // P touches the disc, so there is no direction to normalise: normale receives the tiny raw
    // difference, and S1 and S2 are not written. A caller has to check the distance before reading
    // the signs.
    if (d < 1e-9) {
        setzeDrei(normale, w[0], w[1], w[2]);
        abstand = 0;
        return true;
    }
    abstand = d;
    setzeDrei(normale, w[0] / d, w[1] / d, w[2] / d);
    // The signs stay 0 for an absent normal, and S1 or S2 is dereferenced only when its normal is
    // given.
    int s1 = 0, s2 = 0;
    if (N1)
        *S1 = s1 = vorzeichen(skalar3(normale, N1));
    if (N2)
        *S2 = s2 = vorzeichen(skalar3(normale, N2));
    return eckenregel(N1, s1, N2, s2);
}

bool Kreisscheibe::abstand_punkt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                 double normale[3], double& abstand)
{
    double Q[3];
    return punkt(P, N1, S1, N2, S2, normale, abstand, Q);
}

bool Kreisscheibe::abstand_punkt_kontakt(const double P[3], const double* N1, int* S1, const double* N2, int* S2,
                                         double normale[3], double& abstand)
{
    return punkt(P, N1, S1, N2, S2, normale, abstand, kontakt);
}

bool Kreisscheibe::gerade(const double A[3], const double e[3], const double* F, double richtung[3],
                          double& abstand, double K[3], bool kontaktform) const
{
    // The exits at distance 0 leave this zero vector, or a tiny unnormalised difference, so
    // richtung has unit length only for a positive distance.
    setzeDrei(richtung, 0, 0, 0);
    // A positive distance is accepted where the contact direction does not
    // point against the edge's inward normal.
    auto seitentest = [&] { return !F || skalar3(richtung, F) >= -1e-8; };
    // The line's point in the disc plane.
    auto in_ebene = [&](double X[3]) { linkomb3(1, A, (z0 - A[2]) / e[2], e, X); };
    // From the rim or disc point K to the line point G.
    auto von_nach = [&](const double Kp[3], const double G[3]) {
        linkomb3(1, G, -1, Kp, richtung);
        abstand = betrag3(richtung);
        // Touching is accepted without the side test, since the difference is too short to have a
        // meaningful direction.
        if (abstand < 1e-9)
            return true;
        normiere3(richtung);
        return seitentest();
    };
    const double L = betrag_xy(e);
    // Plan view reduces this line to one point, and the division by L * L further down would fail.
    // Its height range is ignored: with R = 5 and A at 8 from the axis the distance is 3, whatever
    // A[2] is.
    if (L < 1e-9) {
        // Vertical line.
        const double rho = betrag_xy(A);
        if (rho <= R + 1e-9) {
            abstand = 0;
            setzeDrei(K, A[0], A[1], z0);
            return true;
        }
        setzeDrei(richtung, A[0] / rho, A[1] / rho, 0);
        abstand = rho - R;
        setzeDrei(K, R * A[0] / rho, R * A[1] / rho, z0);
        return seitentest();
    }
    // t0: the line's point nearest to the axis in plan view.
    const double t0 = -(A[0] * e[0] + A[1] * e[1]) / (L * L);
    double G[3];
    linkomb3(1, A, t0, e, G);
    const double c = betrag_xy(G);
    // The contact point is the axis point if the edge spans the axis, otherwise whichever end lies
    // over the disc, A being tried first. The contact form throws WerkzeugFehler when neither end
    // does.
    if (c < 1e-9 && std::fabs(e[2]) < 1e-9) {
        // Horizontal through the axis.
        if (t0 >= -1e-9 && t0 <= 1 + 1e-9) {
            setzeDrei(K, 0, 0, z0);
        } else if (betrag_xy(A) <= R + 1e-9) {
            setzeDrei(K, A[0], A[1], z0);
        } else {
            double B[3];
            linkomb3(1, A, 1, e, B);
            if (kontaktform && betrag_xy(B) > R + 1e-9)
                throw WerkzeugFehler();
            setzeDrei(K, B[0], B[1], z0);
        }
        if (A[2] > z0 + 1e-9) {
            setzeDrei(richtung, 0, 0, 1);
            abstand = A[2] - z0;
            return seitentest();
        }
        if (A[2] < z0 - 1e-9) {
            setzeDrei(richtung, 0, 0, -1);
            abstand = z0 - A[2];
            return seitentest();
        }
        abstand = 0;
        return true;
    }
    if (c < 1e-9) {
        // Through the axis, not horizontal.
        double X[3];
        in_ebene(X);
        const double rho = betrag_xy(X);
        if (rho <= R + 1e-9) {
            abstand = 0;
            setzeDrei(K, X[0], X[1], X[2]);
            return true;
        }
        // The line lies in a plane through the axis, so the nearest rim point is on the side where
        // it pierces the disc plane. With R = 5, z0 = 0, A = (0, 0, -10) and e = (1, 0, 1) it
        // pierces at x = 10; K = (5, 0, 0) then projects to Y = (7.5, 0, -2.5), about 3.54 away.
        setzeDrei(K, R * X[0] / rho, R * X[1] / rho, z0);
        const double s = (skalar3(K, e) - skalar3(A, e)) / skalar3(e, e);
        double Y[3];
        linkomb3(1, A, s, e, Y);
        return von_nach(K, Y);
    }
    // This exit leaves K unset. Only the form without contact takes it, and its caller discards K.
    if (!kontaktform && std::fabs(e[2]) > 1e-9) {
        double X[3];
        in_ebene(X);
        if (betrag_xy(X) <= R + 1e-9) {
            abstand = 0;
            return true;
        }
    }
    // Horizontal run per unit of height. e[2] can be 0 here; the first half of the next test
    // catches that before the quotient is used.
    const double steigung = L / e[2];
    // Here t0 is clamped to the edge from A to A + e, unlike in the vertical and general cases,
    // which take the line as unbounded. With t0 = 1.4 the end A + e is measured.
    if (std::fabs(e[2]) < 1e-6 || steigung * steigung > 1e9) {
        // Nearly horizontal: from the point nearest the axis, kept on the edge.
        if (t0 < -1e-9)
            setzeDrei(G, A[0], A[1], A[2]);
        if (t0 > 1 + 1e-9)
            linkomb3(1, A, 1, e, G);
        const double g = betrag_xy(G);
        if (g <= R + 1e-9)
            setzeDrei(K, G[0], G[1], z0);
        else
            setzeDrei(K, R * G[0] / g, R * G[1] / g, z0);
        return von_nach(K, G);
    }
    // General line: the surface it sweeps about the axis against the rim.
    const double para[3] = {steigung * steigung, G[2], c};
    // At height z the swept surface has the squared radius c * c + steigung² * (z - G[2])². With c
    // = 3, steigung = 2 and G[2] two below z0 that is 9 + 16, so the line passes the disc plane at
    // radius 5.
    if (profil_radius(para, z0) <= R + 1e-9) {
        abstand = 0;
        in_ebene(K);
        return true;
    }
    const double rand[2] = {z0, R};
    double z_fuss;
    abstand = profil_lotfusspunkt(rand, para, z_fuss);
    double Y[3];
    linkomb3(1, A, (z_fuss - A[2]) / e[2], e, Y);
    // Scaling Y by f subtracts the rim point on Y's side: for R = 5 and Y = (6, 8) f is 0.5,
    // leaving (3, 4) as the offset from the rim point (3, 4).
    const double f = 1 - R / betrag_xy(Y);
    setzeDrei(richtung, f * Y[0], f * Y[1], Y[2] - z0);
    const double laenge = betrag3(richtung);
    if (laenge < 1e-9) {
        setzeDrei(K, Y[0], Y[1], Y[2]);
        if (kontaktform)
            abstand = laenge;
        return true;
    }
    normiere3(richtung);
    // Walks back from the line by the distance, which ends on the rim.
    linkomb3(1, Y, -abstand, richtung, K);
    return seitentest();
}

// Only the first of the two optional vectors takes part, as the inward normal of the side test;
// the second is ignored.
bool Kreisscheibe::abstand_gerade(const double P[3], const double D[3], const double* N, const double*,
                                  double normale[3], double& abstand)
{
    double K[3];
    return gerade(P, D, N, normale, abstand, K, false);
}

bool Kreisscheibe::abstand_gerade_kontakt(const double P[3], const double D[3], const double* N, const double*,
                                          double normale[3], double& abstand)
{
    return gerade(P, D, N, normale, abstand, kontakt, true);
}

// N must have unit length, because h is returned as a distance without being scaled. richtung
// points from the disc towards the plane and stays zero when they meet.
double Kreisscheibe::ebene(const double Q[3], const double N[3], double richtung[3], double K[3]) const
{
    setzeDrei(richtung, 0, 0, 0);
    const double l = betrag_xy(N);
    if (l < 1e-9) {
        setzeDrei(K, 0, 0, z0);
        if (std::fabs(Q[2] - z0) < 1e-9)
            return 0;
        if (Q[2] >= z0) {
            setzeDrei(richtung, 0, 0, 1);
            return Q[2] - z0;
        }
        setzeDrei(richtung, 0, 0, -1);
        return z0 - Q[2];
    }
    // s: the offset, along the plane normal's horizontal part, of the
    // plane's trace in the disc plane.
    const double s = (skalar3(N, Q) - z0 * N[2]) / l;
    const double nx = N[0] / l, ny = N[1] / l;
    // The trace crosses the disc, and K is the trace's point nearest the axis.
    if (std::fabs(s) <= R) {
        setzeDrei(K, s * nx, s * ny, z0);
        return 0;
    }
    const double seite = s > R ? 1.0 : -1.0;
    setzeDrei(K, seite * R * nx, seite * R * ny, z0);
    // Signed height of the nearest rim point over the plane. For N = (0.6, 0, 0.8), Q = (0, 0,
    // 10), z0 = 0 and R = 5, s is about 13.3, K = (5, 0, 0) and h = 3 - 8 = -5: the plane lies 5
    // away along N.
    const double h = skalar3(N, K) - skalar3(N, Q);
    if (h <= 0) {
        setzeDrei(richtung, N[0], N[1], N[2]);
        return -h;
    }
    setzeDrei(richtung, -N[0], -N[1], -N[2]);
    return h;
}

double Kreisscheibe::abstand_ebene(const double Q[3], const double n[3], double richtung[3])
{
    double K[3];
    return ebene(Q, n, richtung, K);
}

double Kreisscheibe::abstand_ebene_kontakt(const double Q[3], const double n[3], double richtung[3])
{
    return ebene(Q, n, richtung, kontakt);
}

double Kreisscheibe::radius(double) const
{
    throw WerkzeugFehler();
}

int Kreisscheibe::schnitt_gerade(const Punkt& punkt, const double v[3], double t[2]) const
{
    const double* P = punkt.P;
    if (std::fabs(v[2]) < 1e-9) {
        // Moving parallel to the disc: only a point in its plane meets it. Without
        // a motion the quadratic holds for every parameter only on the rim.
        if (std::fabs(P[2] - z0) > 1e-9)
            return 0;
        // Solves |P - t * v| = R in plan view: P = (8, 0), v = (1, 0) and R = 5 give the
        // parameters 3 and 13.
        return strahl_intervall(v[0] * v[0] + v[1] * v[1], -2 * (P[0] * v[0] + P[1] * v[1]),
                                P[0] * P[0] + P[1] * P[1] - R * R, t);
    }
    const double s = (P[2] - z0) / v[2];
    double Q[3];
    linkomb3(1, P, -s, v, Q);
    if (betrag_xy(Q) > R)
        return 0;
    // A motion across the disc plane meets the point at a single parameter, reported as an
    // interval of zero length.
    t[0] = t[1] = s;
    return 2;
}

bool Kreisscheibe::schnitt_ebene(const double N[3], double d, double S[3]) const
{
    const double l = betrag_xy(N);
    const double M[3] = {0, 0, z0};
    // With a horizontal plane or a radius of 0 the divisor further down, -2 * R * l, would vanish,
    // so the centre alone decides.
    if (l < 1e-9 || R == 0) {
        if (skalar3(N, M) + d != 0)
            return false;
        setzeDrei(S, 0, 0, z0);
        return true;
    }
    // Along the disc's diameter across the plane.
    const double S1[3] = {R * N[0] / l, R * N[1] / l, z0};
    const double S2[3] = {-S1[0], -S1[1], z0};
    double diff[3];
    linkomb3(1, S2, -1, S1, diff);
    // lambda runs from 0 at S1 through 0.5 at the centre to 1 at S2. For N = (1, 0, 0), d = -2 and
    // R = 5 it is (2 - 5) / -10 = 0.3, which gives x = 2.
    const double lambda = (-d - skalar3(N, S1)) / skalar3(N, diff);
    if (lambda < -1e-9 || lambda > 1 + 1e-9)
        return false;
    linkomb3(1, S1, lambda, diff, S);
    return true;
}

void Kreisscheibe::extrempunkte(const double u[3], double, Extrempunkt& erster, Extrempunkt& zweiter) const
{
    const double l = betrag_xy(u);
    if (l < 1e-9) {
        // Along the axis no single point is extreme: both results describe the whole rim by its
        // centre and radius, marked with art 2 instead of the 0 used for single points.
        for (Extrempunkt* e : {&erster, &zweiter}) {
            e->art = 2;
            setzeDrei(e->punkt, 0, 0, z0);
            e->kreisradius = R;
        }
        return;
    }
    erster.art = zweiter.art = 0;
    setzeDrei(erster.punkt, R * u[0] / l, R * u[1] / l, z0);
    setzeDrei(zweiter.punkt, -R * u[0] / l, -R * u[1] / l, z0);
}

int Kreisscheibe::seite(const double X[3], const double D[3], const double v[3], int sinn) const
{
    // With a positive sinn the answer is -1 only if D runs straight against v; with a negative one
    // it is always -1. Both vectors need a nonzero length, as the cosine divides by them.
    if (std::fabs(v[2]) < 1e-9) {
        const double c = skalar3(D, v) / (betrag3(D) * betrag3(v));
        return std::fabs(c + 1) * sinn < 1e-9 ? -1 : 1;
    }
    if (betrag_xy(X) < R - 1e-9) {
        // Inside the rim: the flat face decides by the motion's side.
        if (std::fabs(D[2]) < 1e-9)
            return 0;
        const double g = D[2] * sinn;
        if (g > 0)
            return v[2] > 0 ? 1 : -1;
        return v[2] > 0 ? -1 : 1;
    }
    // On the rim.
    const double p = X[0] * D[0] + X[1] * D[1];
    // p is the outward part of D and q its axial part, mirrored when v[2] * sinn is negative. One
    // clearly positive part is enough for 1, while -1 needs both clearly negative; what remains is
    // grazing and gives 0.
    const double q = (v[2] * sinn < 0 ? -1.0 : 1.0) * D[2];
    if (p > 1e-8 || q > 1e-8)
        return 1;
    if (p < -1e-8 && q < -1e-8)
        return -1;
    return 0;
}

// Reduces the disc's section with the edge's plane to two candidate points, each with some play
// along the edge, and leaves the parameters to kantenberuehrungen. The plane is given as U * X + a
// = 0.
void Kreisscheibe::schnitt_kante(const Kante& kante, const double v[3], const double U[3], double a,
                                 const double O[3], double b, double& lambda_ein, int fest_ein, double& kante_ein,
                                 double& lambda_aus, int fest_aus, double& kante_aus, int, const double*, int,
                                 const double*, const double*) const
{
    const double laenge = betrag3(kante.D);
    const double ex = kante.D[0] / laenge, ey = kante.D[1] / laenge, ez = kante.D[2] / laenge;
    double X1[3], X2[3];
    double spiel1 = 0, spiel2 = 0;
    const double lu = betrag_xy(U);
    if (lu < 1e-9) {
        // The disc's own plane: its diameter across the edge.
        const double le = std::sqrt(ex * ex + ey * ey);
        // The edge needs a horizontal part here, since le is a divisor; an edge lying in this
        // horizontal plane has one.
        setzeDrei(X1, R * ey / le, -R * ex / le, z0);
        setzeDrei(X2, -R * ey / le, R * ex / le, z0);
    } else {
        const double s = (-a - z0 * U[2]) / lu;
        const double ux = U[0] / lu, uy = U[1] / lu;
        // Half the chord length: R = 5 and s = 3 give 4. Clamping at 0 keeps the root real when
        // the plane passes just outside the rim; both chord ends then coincide.
        const double rho = std::sqrt(std::max(0.0, R * R - s * s));
        if (std::fabs(ez) < 1e-9) {
            // The chord runs along the edge: its middle, with half its
            // length of play along the edge.
            setzeDrei(X1, s * ux, s * uy, z0);
            setzeDrei(X2, s * ux, s * uy, z0);
            spiel1 = spiel2 = rho;
        } else {
            setzeDrei(X1, s * ux + rho * uy, s * uy - rho * ux, z0);
            setzeDrei(X2, s * ux - rho * uy, s * uy + rho * ux, z0);
        }
    }
    kantenberuehrungen(kante, v, O, b, X1, spiel1, X2, spiel2, lambda_ein, fest_ein, kante_ein, lambda_aus, fest_aus,
                       kante_aus);
}

} // namespace prof
