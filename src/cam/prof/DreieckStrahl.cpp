// The sweep interval of a tool translated past a triangle: the crossing
// case, where the triangle's plane sweeps through the tool, and the
// in-plane case, where the triangle slides through one plane section.
#include "cam/prof/Dreieck.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Werkzeug.h"

#include <cmath>
#include <utility>

namespace prof {

namespace {

// A procedure's verdict: go on, or the query's result.
constexpr int weiter = -1;

int plus1(int k)
{
    return (k + 1) % 3;
}
int plus2(int k)
{
    return (k + 2) % 3;
}

// The edge joining vertices i and j.
int kante_zwischen(int i, int j)
{
    // With (0, 1) the result is 0; with (0, 2), where 2 is not the successor of 0, it is 2, the
    // edge running from 2 back to 0.
    return j == plus1(i) ? i : j;
}

// One query's state: the tool-frame triangle, the vertex probes, the edge
// records and the two bounds.
class Strahlsuche
{
public:
    Strahlsuche(const DreieckDaten& dreieck, Werkzeug& werkzeug, double out[2])
        : dr(dreieck), wz(werkzeug), out(out)
    {
    }

    int quer(const double D[3]);
    int parallel(const double V[3]);

private:
    // --- shared steps ---
    bool probe(int k);
    // Takes both bounds that vertex k can settle alone. Signs of at least 0 along both edges mean
    // that neither edge runs on into the tool from the touch point, so the rest of the triangle
    // does not touch earlier. A bound already known is kept.
    void tests(int k)
    {
        if (!ein_bekannt && grad_ein[k][0] >= 0 && grad_ein[k][1] >= 0) {
            ein = iv[k][0];
            ein_bekannt = true;
        }
        austest(k);
    }
    void austest(int k)
    {
        if (!aus_bekannt && grad_aus[k][0] >= 0 && grad_aus[k][1] >= 0) {
            aus = iv[k][1];
            aus_bekannt = true;
        }
    }
    // Writes out only when both bounds are known, so a query that ends in 0 leaves the caller's
    // two values as they were.
    bool fertig()
    {
        if (!(ein_bekannt && aus_bekannt))
            return false;
        out[0] = ein;
        out[1] = aus;
        return true;
    }
    int ergebnis()
    {
        out[0] = ein;
        out[1] = aus;
        return 2;
    }
    void kantenruf(int i, int j, const double U[3], double a, const double O[3], double b, const double ref[3],
                   int fest_ein, int fest_aus, double& kt_ein, double& kt_aus);
    // The next vertex along the edge at k that runs into the tool.
    static int gang(int k, const int vorzeichen[2]) { return vorzeichen[0] <= 0 ? plus1(k) : plus2(k); }

    // --- crossing case ---
    struct Schwenkebene
    {
        double nv[3];
        double g;
        bool schnitt = false;
        double cp[3];
        double l_abst[2];
        bool eine_seite() const { return l_abst[0] * l_abst[1] > 0; }
    };
    Schwenkebene schwenkebene(int E, bool mit_schnitt);
    void kantenschritt_ein(int E, const Schwenkebene& s, const double ref[3]);
    void kantenschritt_aus(int E, const double ref[3]);
    int kantenverfahren(int k, bool eintritt);
    int eckenverfahren(int U, bool eintritt);
    // The edge at U whose sweep reaches the tool; false on a refusal.
    bool waehle_kante(int U, int& E, int& j, Schwenkebene& s);

    // --- in-plane case ---
    void kante_ein(int i, int j);
    void kante_aus(int i, int j);
    void u_ableiten(int t, int u, double rho);
    // Records a miss that the geometry already proves, so that a later edge call gets a definite 0
    // for this vertex without a ray query.
    void verfehlt(int k)
    {
        gefragt[k] = 1;
        erg[k] = 0;
    }

    const DreieckDaten& dr;
    Werkzeug& wz;
    double* out;
    const double* V = nullptr;
    double cp[3] = {0, 0, 0};

    int gefragt[3] = {0, 0, 0};
    int erg[3] = {0, 0, 0};
    // Parameters t at which the vertex P - t*V enters and leaves the tool; they mean something
    // only where erg is not 0.
    double iv[3][2] = {};
    // Index 0 is the direction along the edge leaving the vertex, index 1 the way back along the
    // arriving edge: positive out of the tool, negative into it, 0 along its surface.
    int grad_ein[3][2] = {};
    int grad_aus[3][2] = {};
    double pkt_ein[3][3] = {};
    double pkt_aus[3][3] = {};
    int knt_fertig[3] = {0, 0, 0};
    double knt_iv[3][2] = {};

    double ein = 0, aus = 0;
    bool ein_bekannt = false, aus_bekannt = false;
};

// Sends vertex k through the tool and, on a hit, rates both edges at the two touch points. The
// steps that read pkt or grad of a vertex rely on this call, or on u_ableiten, having filled them.
bool Strahlsuche::probe(int k)
{
    const double* P = dr.ecken[k];
    erg[k] = wz.schnitt_gerade(Punkt(P), V, iv[k]);
    gefragt[k] = 1;
    if (!erg[k])
        return false;
    // The triangle travels against V in the tool frame, hence the minus: a vertex at x = 9 with V
    // = (1, 0, 0) and iv = 2 touches at x = 7.
    linkomb3(1, P, -iv[k][0], V, pkt_ein[k]);
    linkomb3(1, P, -iv[k][1], V, pkt_aus[k]);
    const double* vor = dr.kanten[k];
    const double* rueck = dr.kanten[plus2(k)];
    grad_ein[k][0] = wz.seite(pkt_ein[k], vor, V, 1);
    grad_ein[k][1] = -wz.seite(pkt_ein[k], rueck, V, 1);
    grad_aus[k][0] = wz.seite(pkt_aus[k], vor, V, -1);
    grad_aus[k][1] = -wz.seite(pkt_aus[k], rueck, V, -1);
    return true;
}

// Hands the edge from i to j to the tool together with what the vertex queries found. U, a and O,
// b are two planes that contain the edge, and ref is a point of the section. A bound flagged as
// fixed goes in through kt_ein or kt_aus.
void Strahlsuche::kantenruf(int i, int j, const double U[3], double a, const double O[3], double b,
                            const double ref[3], int fest_ein, int fest_aus, double& kt_ein, double& kt_aus)
{
    const Kante kante(dr.ecken[i], dr.ecken[j]);
    double lambda_ein = 0, lambda_aus = 0;
    wz.schnitt_kante(kante, V, U, a, O, b, kt_ein, fest_ein, lambda_ein, kt_aus, fest_aus, lambda_aus, erg[i],
                     iv[i], erg[j], iv[j], ref);
}

// ---------------------------------------------------------------- crossing

Strahlsuche::Schwenkebene Strahlsuche::schwenkebene(int E, bool mit_schnitt)
{
    Schwenkebene s;
    double w[3];
    // Edge and motion span the swept plane. An edge along V sweeps only a line, so the length
    // check must come before the division.
    kreuz3(dr.kanten[E], V, w);
    const double l = betrag3(w);
    if (l < 1e-9)
        throw TranslationsFehler();
    for (int i = 0; i < 3; ++i)
        s.nv[i] = w[i] / l;
    s.g = -skalar3(s.nv, dr.ecken[E]);
    if (mit_schnitt && (s.schnitt = wz.schnitt_ebene(s.nv, s.g, s.cp))) {
        // Distances are taken across the motion, from the line through cp along V. Ends at 2 and 5
        // lie on one side of it, ends at -1 and 3 on both sides.
        double quer_[3];
        kreuz3(s.nv, V, quer_);
        normiere3(quer_);
        s.l_abst[0] = skalar3(quer_, dr.ecken[E]) - skalar3(quer_, s.cp);
        s.l_abst[1] = skalar3(quer_, dr.ecken[plus1(E)]) - skalar3(quer_, s.cp);
    }
    return s;
}

// Finds the entry on the edge itself once the end vertices have not given it. K lies in the swept
// plane at right angles to the edge, so the tool can look for the section's extreme points across
// the edge.
void Strahlsuche::kantenschritt_ein(int E, const Schwenkebene& s, const double ref[3])
{
    double K[3];
    kreuz3(s.nv, dr.kanten[E], K);
    normiere3(K);
    const double k_off = -skalar3(K, dr.ecken[E]);
    double kt_ein = 0, kt_aus = 0;
    int fest_aus = 0;
    // An exit that a vertex already gives is kept.
    const int F = plus1(E);
    // At E the edge in question leaves, so index 0 counts; at F it arrives, so index 1 counts.
    if (gefragt[E] && erg[E] == 2 && grad_aus[E][0] >= 0) {
        kt_aus = iv[E][1];
        fest_aus = 1;
    } else if (gefragt[F] && erg[F] == 2 && grad_aus[F][1] >= 0) {
        kt_aus = iv[F][1];
        fest_aus = 1;
    }
    kantenruf(E, F, s.nv, s.g, K, k_off, ref, 0, fest_aus, kt_ein, kt_aus);
    knt_iv[E][0] = kt_ein;
    knt_iv[E][1] = kt_aus;
    knt_fertig[E] = 1;
    ein = kt_ein;
    ein_bekannt = true;
}

// When the entry step already worked on this edge, its stored exit is used. Otherwise the entry is
// flagged as fixed, since ein is settled and only the exit is read from the call.
void Strahlsuche::kantenschritt_aus(int E, const double ref[3])
{
    if (!knt_fertig[E]) {
        const Schwenkebene s = schwenkebene(E, false);
        double K[3];
        kreuz3(s.nv, dr.kanten[E], K);
        normiere3(K);
        double kt_ein = 0, kt_aus = 0;
        kantenruf(E, plus1(E), s.nv, s.g, K, -skalar3(K, dr.ecken[E]), ref, 1, 0, kt_ein, kt_aus);
        knt_iv[E][0] = kt_ein;
        knt_iv[E][1] = kt_aus;
        knt_fertig[E] = 1;
    }
    aus = knt_iv[E][1];
    aus_bekannt = true;
}

// Handles a plane contact that lies beyond edge k alone. It tries the end vertices first and the
// edge last, because a vertex whose signs settle the bound makes the edge query unnecessary.
int Strahlsuche::kantenverfahren(int k, bool eintritt)
{
    const Schwenkebene s = schwenkebene(k, true);
    // No section with the swept plane means a miss on the entry pass. On the exit pass an entry
    // has been found before, so the same answer is a contradiction.
    if (!s.schnitt) {
        if (eintritt)
            return 0;
        throw TranslationsFehler();
    }
    const int k1 = plus1(k);
    if (s.eine_seite()) {
        // x is the end nearer to the line through cp. The section of a convex tool holds cp, so
        // when the ray through x misses, the one through y, farther out on the same side, misses
        // too.
        const int x = std::fabs(s.l_abst[1]) < std::fabs(s.l_abst[0]) ? k1 : k;
        const int y = x == k ? k1 : k;
        if (eintritt) {
            if (!probe(x))
                return 0;
            tests(x);
            if (fertig())
                return 2;
            if (!ein_bekannt) {
                if (probe(y))
                    tests(y);
                if (fertig())
                    return 2;
            }
            if (!ein_bekannt)
                kantenschritt_ein(k, s, s.cp);
            return weiter;
        }
        if (!gefragt[x])
            probe(x);
        if (!erg[x])
            throw TranslationsFehler();
        austest(x);
        if (fertig())
            return 2;
        if (!gefragt[y])
            probe(y);
        if (erg[y] == 2)
            austest(y);
        if (fertig())
            return 2;
        kantenschritt_aus(k, s.cp);
        return weiter;
    }
    if (eintritt) {
        if (probe(k))
            tests(k);
        if (fertig())
            return 2;
        if (!ein_bekannt) {
            if (probe(k1))
                tests(k1);
            if (fertig())
                return 2;
            if (!ein_bekannt)
                kantenschritt_ein(k, s, s.cp);
        }
        return weiter;
    }
    for (const int x : {k, k1}) {
        if (!gefragt[x])
            probe(x);
        if (erg[x] == 2)
            austest(x);
        if (fertig())
            return 2;
    }
    kantenschritt_aus(k, s.cp);
    return weiter;
}

bool Strahlsuche::waehle_kante(int U, int& E, int& j, Schwenkebene& s)
{
    // The edge leaving U is tried first, with U at index 0 of l_abst; on the edge arriving at U,
    // tried second, U is at index 1.
    E = U;
    j = plus1(U);
    s = schwenkebene(E, true);
    if (!s.schnitt)
        return false;
    // U on the near side of an edge whose ends lie on one side: that edge
    // cannot be touched.
    if (s.eine_seite() && std::fabs(s.l_abst[0]) < std::fabs(s.l_abst[1])) {
        E = plus2(U);
        j = plus2(U);
        s = schwenkebene(E, true);
        if (!s.schnitt)
            return false;
        if (s.eine_seite() && std::fabs(s.l_abst[1]) < std::fabs(s.l_abst[0]))
            return false;
    }
    return true;
}

// Handles a plane contact beyond the two edge lines that meet at U. If the ray through U hits, the
// signs at its touch point say which edge to follow; if it misses, waehle_kante picks the edge.
int Strahlsuche::eckenverfahren(int U, bool eintritt)
{
    if (eintritt || !gefragt[U])
        probe(U);
    if (erg[U] == 2) {
        if (eintritt)
            tests(U);
        else
            austest(U);
        if (fertig())
            return 2;
        const int* zeichen = eintritt ? grad_ein[U] : grad_aus[U];
        // Both edges running into the tool would put the contact inside the triangle, which the
        // plane features have already ruled out.
        if (zeichen[0] < 0 && zeichen[1] < 0)
            throw TranslationsFehler();
        const int j = gang(U, zeichen);
        const int E = kante_zwischen(U, j);
        if (eintritt) {
            if (probe(j))
                tests(j);
            if (fertig())
                return 2;
            if (!ein_bekannt) {
                kantenschritt_ein(E, schwenkebene(E, false), pkt_ein[U]);
                if (fertig())
                    return 2;
            }
            return weiter;
        }
        if (!gefragt[j])
            probe(j);
        if (erg[j] == 2)
            austest(j);
        if (fertig())
            return 2;
        kantenschritt_aus(E, pkt_aus[U]);
        return weiter;
    }
    int E, j;
    Schwenkebene s;
    if (!waehle_kante(U, E, j, s)) {
        if (eintritt)
            return 0;
        throw TranslationsFehler();
    }
    if (eintritt) {
        const bool treffer = probe(j);
        // With both ends on one side j is the nearer one, so its miss settles the edge.
        if (s.eine_seite() && !treffer)
            return 0;
        if (treffer)
            tests(j);
        if (fertig())
            return 2;
        if (!ein_bekannt)
            kantenschritt_ein(E, s, s.cp);
        return weiter;
    }
    if (!gefragt[j])
        probe(j);
    if (s.eine_seite()) {
        if (!erg[j])
            throw TranslationsFehler();
        austest(j);
    } else if (erg[j] == 2) {
        austest(j);
    }
    if (fertig())
        return 2;
    kantenschritt_aus(E, s.cp);
    return weiter;
}

// First treats the triangle as its whole plane: the tool's two extreme features along n give the
// plane's sweep interval. A bound stands when its feature lands in the triangle; otherwise the
// search moves to the edge or vertex that the feature lies beyond.
int Strahlsuche::quer(const double D[3])
{
    V = D;
    const double* n = dr.normale;
    const double d = dr.ebenen_abstand;
    Extrempunkt merkmal_ein, merkmal_aus;
    wz.extrempunkte(n, d, merkmal_ein, merkmal_aus);
    // The moved plane is n.x + d + t*nD = 0. With n = D = (0, 0, 1), d = -5 and features at
    // heights 0 and 10 the times are 5 and -5, so the swap below puts -5 first.
    // Dreieck::schnitt_strahl sends only motions with |nD| of at least 1e-8 here.
    const double nD = skalar3(n, D);
    double t_ein = -(skalar3(n, merkmal_ein.punkt) + d) / nD;
    double t_aus = -(skalar3(n, merkmal_aus.punkt) + d) / nD;
    if (t_ein > t_aus) {
        std::swap(merkmal_ein, merkmal_aus);
        std::swap(t_ein, t_aus);
    }
    // The window is read here, before the first write to out, and is compared with the plane's
    // interval; the final bounds are not clipped to it.
    if (out[0] > t_aus || t_ein > out[1])
        return 0;
    // The features where the plane passes them, in the plane.
    auto in_ebene = [&](double X[3], double t) {
        linkomb3(1, X, t, D, X);
        const double h = skalar3(n, X) + d;
        linkomb3(1, X, -h, n, X);
    };
    in_ebene(merkmal_ein.punkt, t_ein);
    in_ebene(merkmal_ein.punkt2, t_ein);
    in_ebene(merkmal_aus.punkt, t_aus);
    in_ebene(merkmal_aus.punkt2, t_aus);
    const bool in_ein = merkmal_im_dreieck(dr, merkmal_ein), in_aus = merkmal_im_dreieck(dr, merkmal_aus);
    if (in_ein && in_aus) {
        out[0] = t_ein;
        out[1] = t_aus;
        return 2;
    }
    ein = t_ein;
    ein_bekannt = in_ein;
    aus = t_aus;
    aus_bekannt = in_aus;

    // Beyond one edge line: that edge; beyond two: the vertex between them.
    auto phase = [&](const Extrempunkt& m, bool eintritt) {
        double a[3];
        int negativ = 0, erste_nicht = -1;
        for (int i = 0; i < 3; ++i) {
            a[i] = skalar3(dr.kanten_normalen[i], m.punkt) + dr.kanten_abstaende[i];
            if (a[i] < 0)
                ++negativ;
            else if (erste_nicht < 0)
                erste_nicht = i;
        }
        // The feature was outside by at least the 1e-9 band, so a distance must be negative, and
        // no point of the plane is outside all three lines.
        if (negativ == 0 || negativ == 3)
            throw TranslationsFehler();
        if (negativ == 1)
            return kantenverfahren(a[0] < 0 ? 0 : (a[1] < 0 ? 1 : 2), eintritt);
        // Edge i joins i and i + 1, so the corner shared by the other two is i + 2: if only edge 0
        // is not negative, corner 2 is taken.
        return eckenverfahren(plus2(erste_nicht), eintritt);
    };
    if (!ein_bekannt)
        if (const int r = phase(merkmal_ein, true); r != weiter)
            return r;
    if (!ein_bekannt)
        throw TranslationsFehler();
    if (fertig())
        return 2;
    if (const int r = phase(merkmal_aus, false); r != weiter)
        return r;
    return ergebnis();
}

// ---------------------------------------------------------------- in plane

void Strahlsuche::kante_ein(int i, int j)
{
    const int e = kante_zwischen(i, j);
    double kt_ein = 0, kt_aus = 0;
    // The exit is flagged as fixed only to skip it: just kt_ein is read afterwards. The triangle's
    // own plane is the section plane here, so its stored normals serve and no swept plane is
    // built.
    kantenruf(i, j, dr.normale, dr.ebenen_abstand, dr.kanten_normalen[e], dr.kanten_abstaende[e], cp, 0, 1,
              kt_ein, kt_aus);
    ein = kt_ein;
    ein_bekannt = true;
}

void Strahlsuche::kante_aus(int i, int j)
{
    const int e = kante_zwischen(i, j);
    double kt_ein = 0, kt_aus = 0;
    kantenruf(i, j, dr.normale, dr.ebenen_abstand, dr.kanten_normalen[e], dr.kanten_abstaende[e], cp, 1, 0,
              kt_ein, kt_aus);
    aus = kt_aus;
    aus_bekannt = true;
}

void Strahlsuche::u_ableiten(int t, int u, double rho)
{
    // u runs the path of t, rho earlier.
    gefragt[u] = 1;
    erg[u] = 2;
    // With t inside from 3 to 8 and rho = 2, u is inside from 1 to 6.
    iv[u][0] = iv[t][0] - rho;
    iv[u][1] = iv[t][1] - rho;
    for (int i = 0; i < 3; ++i) {
        pkt_ein[u][i] = pkt_ein[t][i];
        pkt_aus[u][i] = pkt_aus[t][i];
    }
    grad_ein[u][0] = wz.seite(pkt_ein[t], dr.kanten[u], V, 1);
    grad_ein[u][1] = -wz.seite(pkt_ein[t], dr.kanten[plus2(u)], V, 1);
    grad_aus[u][0] = wz.seite(pkt_aus[t], dr.kanten[u], V, -1);
    grad_aus[u][1] = -wz.seite(pkt_aus[t], dr.kanten[plus2(u)], V, -1);
    tests(u);
}

// The motion stays in the triangle's plane, so the tool reduces to one section of it. The vertices
// are ordered by their distance across V; which of them reach the section, and on which side u
// lies, decides which edges can carry a bound.
int Strahlsuche::parallel(const double V_[3])
{
    V = V_;
    const double* n = dr.normale;
    if (!wz.schnitt_ebene(n, dr.ebenen_abstand, cp))
        return 0;
    double quer_[3];
    kreuz3(V, n, quer_);
    normiere3(quer_);
    double s[3];
    // s[k] is measured from the line through cp along V, which runs through the section; two
    // values of one sign lie on the same side of it.
    for (int k = 0; k < 3; ++k)
        s[k] = skalar3(quer_, dr.ecken[k]) - skalar3(quer_, cp);

    // An edge along V: the pairs in order.
    const int paare[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& paar : paare) {
        const int i = paar[0], j = paar[1];
        if (std::fabs(s[i] - s[j]) >= 1e-9)
            continue;
        const int o = 3 - i - j;
        double w[3];
        linkomb3(1, dr.ecken[j], -1, dr.ecken[i], w);
        const double rho = betrag3(w) / betrag3(V);
        // t is the end farther along V and u trails it by rho; u therefore enters first and t
        // leaves last.
        const int t = skalar3(w, V) > 0 ? j : i;
        const int u = t == j ? i : j;
        if (s[o] * s[t] > 0) {
            const int k = std::fabs(s[o]) > std::fabs(s[t]) ? t : o;
            if (!probe(k))
                return 0;
            tests(k);
            if (fertig())
                return 2;
            if (k == t) {
                u_ableiten(t, u, rho);
                if (fertig())
                    return 2;
            }
            const int k2 = k == o ? t : o;
            if (probe(k2)) {
                tests(k2);
                if (fertig())
                    return 2;
                if (k2 == t) {
                    u_ableiten(t, u, rho);
                    if (fertig())
                        return 2;
                }
            } else if (k2 == t) {
                verfehlt(u);
            }
        } else {
            if (!probe(t)) {
                verfehlt(u);
            } else {
                tests(t);
                if (fertig())
                    return 2;
                u_ableiten(t, u, rho);
                if (fertig())
                    return 2;
            }
            if (probe(o)) {
                tests(o);
                if (fertig())
                    return 2;
            }
        }
        // The first contact lies on the edge at u, the last on the edge at t.
        if (!ein_bekannt)
            kante_ein(o, u);
        if (!aus_bekannt)
            kante_aus(o, t);
        return ergebnis();
    }

    // Lowest, highest and middle lateral distance (the first index wins ties).
    int o = 0, t = 0;
    for (int k = 1; k < 3; ++k) {
        if (s[k] < s[o])
            o = k;
        if (s[k] > s[t])
            t = k;
    }
    const int u = 3 - o - t;
    // f: u lies on the oncoming side of the edge from o to t.
    const bool f = !(skalar3(dr.kanten_normalen[plus1(u)], V) > 0);
    // The walk from u; both signs <= 0 leave no single edge to follow.
    auto gang_von_u = [&](const int zeichen[2]) {
        if (zeichen[0] <= 0 && zeichen[1] <= 0)
            throw TranslationsFehler();
        return gang(u, zeichen);
    };
    if (s[o] * s[t] > 0) {
        const int k = std::fabs(s[o]) > std::fabs(s[t]) ? t : o;
        // x is the farther outer vertex. u lies between k and x across the motion, so if the ray
        // through k misses, the other two miss as well and the query ends.
        const int x = k == o ? t : o;
        if (!probe(k))
            return 0;
        tests(k);
        if (fertig())
            return 2;
        if ((f && !ein_bekannt) || (!f && !aus_bekannt)) {
            const bool treffer = probe(u);
            if (treffer) {
                tests(u);
                if (fertig())
                    return 2;
            }
            if (treffer) {
                bool& eigen = f ? ein_bekannt : aus_bekannt;
                bool& ander = f ? aus_bekannt : ein_bekannt;
                if (!eigen) {
                    const int j = gang_von_u(f ? grad_ein[u] : grad_aus[u]);
                    if (j != k) {
                        if (probe(j))
                            tests(j);
                        if (fertig())
                            return 2;
                    }
                    if (!eigen)
                        f ? kante_ein(u, j) : kante_aus(u, j);
                }
                if (!ander) {
                    if (!gefragt[x] && probe(x)) {
                        tests(x);
                        if (fertig())
                            return 2;
                    }
                    if (!ander)
                        f ? kante_aus(k, x) : kante_ein(k, x);
                }
            } else if (f) {
                // u misses, so the section's reach ends between k and u. The entry is on that
                // edge, and x, farther out than u, is a miss without a query.
                if (!ein_bekannt)
                    kante_ein(k, u);
                if (!aus_bekannt) {
                    verfehlt(x);
                    kante_aus(k, x);
                }
            } else {
                if (!aus_bekannt)
                    kante_aus(k, u);
                if (!ein_bekannt) {
                    verfehlt(x);
                    kante_ein(k, x);
                }
            }
            return ergebnis();
        }
        // The bound on u's side is known: x may still improve either.
        if (probe(x)) {
            if (grad_ein[x][0] >= 0 && grad_ein[x][1] >= 0) {
                ein = iv[x][0];
                ein_bekannt = true;
            }
            if (grad_aus[x][0] >= 0 && grad_aus[x][1] >= 0) {
                aus = iv[x][1];
                aus_bekannt = true;
            }
            if (fertig())
                return 2;
        }
        f ? kante_aus(k, x) : kante_ein(k, x);
        return ergebnis();
    }

    if (probe(u)) {
        tests(u);
        if (fertig())
            return 2;
        for (const int k : {o, t})
            if (probe(k)) {
                tests(k);
                if (fertig())
                    return 2;
            }
        if (f) {
            if (!ein_bekannt)
                kante_ein(u, gang_von_u(grad_ein[u]));
            if (!aus_bekannt)
                kante_aus(o, t);
        } else {
            if (!aus_bekannt)
                kante_aus(u, gang_von_u(grad_aus[u]));
            if (!ein_bekannt)
                kante_ein(o, t);
        }
        return ergebnis();
    }
    // y is the outer vertex across the line from u. z lies beyond u on the missed side and is
    // recorded as a miss without a query.
    const int y = s[u] * s[o] > 0 ? t : o;
    const int z = y == o ? t : o;
    verfehlt(z);
    if (probe(y)) {
        tests(y);
        if (fertig())
            return 2;
    }
    if (f) {
        if (!ein_bekannt)
            kante_ein(u, y);
        if (!aus_bekannt)
            kante_aus(y, z);
    } else {
        if (!aus_bekannt)
            kante_aus(u, y);
        if (!ein_bekannt)
            kante_ein(y, z);
    }
    return ergebnis();
}

} // namespace

// art selects the shape: 0 a point, 1 the segment from punkt to punkt2, otherwise a disc about
// punkt. The feature must already lie in the plane, since the distances to the edge lines say
// nothing about height.
bool merkmal_im_dreieck(const DreieckDaten& dr, const Extrempunkt& m)
{
    // the point's signed distances to the three edge planes; true when it
    // lies inside all of them
    auto kantenwerte = [&](const double P[3], double w[3]) {
        bool innen = true;
        for (int i = 0; i < 3; ++i) {
            w[i] = skalar3(dr.kanten_normalen[i], P) + dr.kanten_abstaende[i];
            innen = innen && w[i] > -1e-9;
        }
        return innen;
    };
    double a[3];
    if (kantenwerte(m.punkt, a))
        return true;
    auto zwischen = [&](int i, const double X[3]) {
        return skalar3(dr.kanten_normalen[(i + 1) % 3], X) + dr.kanten_abstaende[(i + 1) % 3] >= -1e-9
               && skalar3(dr.kanten_normalen[(i + 2) % 3], X) + dr.kanten_abstaende[(i + 2) % 3] >= -1e-9;
    };
    if (m.art == 0)
        return false;
    if (m.art == 1) {
        double e[3];
        if (kantenwerte(m.punkt2, e))
            return true;
        for (int i = 0; i < 3; ++i)
            if (a[i] * e[i] < 0) {
                // Linear crossing of edge line i: distances -1 and 3 give tau = 0.25.
                const double tau = -a[i] / (e[i] - a[i]);
                double X[3];
                linkomb3(1 - tau, m.punkt, tau, m.punkt2, X);
                if (zwischen(i, X))
                    return true;
            }
        return false;
    }
    // A disc about P.
    for (const auto& ecke : dr.ecken) {
        double w[3];
        linkomb3(1, ecke, -1, m.punkt, w);
        if (betrag3(w) < m.kreisradius + 1e-9)
            return true;
    }
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i]) < m.kreisradius + 1e-9) {
            double X[3];
            linkomb3(1, m.punkt, -a[i], dr.kanten_normalen[i], X);
            if (zwischen(i, X))
                return true;
        }
    return false;
}

// The search object keeps the flags of one query and is not reset, so each call builds a new one.
int schnitt_strahl_quer(const DreieckDaten& dreieck, Werkzeug& werkzeug, const double D[3], double out[2])
{
    return Strahlsuche(dreieck, werkzeug, out).quer(D);
}

int schnitt_strahl_parallel(const DreieckDaten& dreieck, Werkzeug& werkzeug, const double V[3], double out[2])
{
    return Strahlsuche(dreieck, werkzeug, out).parallel(V);
}

int Dreieck::schnitt_strahl(const Lage& lage, Werkzeug& werkzeug, const double D[3], double out[2])
{
    // Only the corners pass through lage; D is used as it comes, in the tool's frame.
    double p[3][3];
    for (int k = 0; k < 3; ++k)
        lage.nach_werkzeug(ecken[k], p[k]);
    const DreieckDaten lokal(p[0], p[1], p[2]);
    const double x = skalar3(lokal.normale, D);
    // Taking out the small rest along the normal keeps V in the plane, which the in-plane search
    // assumes throughout.
    if (std::fabs(x) < 1e-8) {
        double in_ebene[3];
        linkomb3(1, D, -x, lokal.normale, in_ebene);
        return schnitt_strahl_parallel(lokal, werkzeug, in_ebene, out);
    }
    return schnitt_strahl_quer(lokal, werkzeug, D, out);
}

} // namespace prof
