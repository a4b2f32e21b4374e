// The inputs and passes the contact benchmark's shape queries share.
#include "ContactBench.h"

#include "cam/prof/Dreieck.h"
#include "cam/prof/Kante.h"
#include "cam/prof/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <random>


// Draws one fixed set of pseudo-random points, directions and offsets, plus points on a cone's
// side, and times shape queries over it. Triangles are derived from these inputs, and edges from
// the triangles or the normals, so different shapes get the same work. Each pass builds its
// objects before the timed loop, sums the results so that the calls can't be optimised away, and
// then reports the query count through PerQuery.
const ConeInputs& GetConeInputs()
{
    static const ConeInputs inputs = [] {
        ConeInputs c;
        std::mt19937_64 random(17);
        std::uniform_real_distribution<double> xy(-3, 3), z(-1.5, 3.5), e(-1, 1), h(-3, 3);
        // The draws share one generator, so adding, removing or reordering one changes the inputs
        // that follow it.
        for (int i = 0; i < coneInputs; ++i) {
            c.points.push_back({xy(random), xy(random), z(random)});
            c.directions.push_back({e(random), e(random), e(random)});
            c.offsets.push_back(h(random));
            const double phi = 2 * M_PI * i / coneInputs;
            // Heights run from 0.1 to just under 1.9 in 64 steps, and the radius follows the cone
            // of radius 1 at z = 0 and 2 at z = 2: i = 32 gives zm = 1 and r = 1.5.
            const double zm = 0.1 + 1.8 * (i % 64) / 64.0;
            const double r = 1 + zm / 2;
            c.mantle.push_back({r * std::cos(phi), r * std::sin(phi), zm});
            std::array<double, 3> n = c.directions.back();
            prof::normiere3(n.data());
            c.normals.push_back(n);
        }
        return c;
    }();
    return inputs;
}

std::vector<std::array<double, 9>> ConeTriangles()
{
    const ConeInputs& in = GetConeInputs();
    std::vector<std::array<double, 9>> t;
    for (int i = 0; i < coneInputs; ++i) {
        const auto& p = in.points[i];
        const auto& d = in.directions[i];
        const auto& e = in.directions[(i + 1) % coneInputs];
        // Three corners back to back, each coordinate within 0.8 of the point's, since direction
        // components stay within -1 to 1.
        t.push_back({p[0] + 0.8 * d[0], p[1] + 0.8 * d[1], p[2] + 0.8 * d[2], p[0] - 0.8 * e[0], p[1] - 0.8 * e[1],
                     p[2] - 0.8 * e[2], p[0] + 0.8 * e[1], p[1] - 0.8 * d[2], p[2] + 0.8 * e[0]});
    }
    return t;
}

prof::Lage ToolFramePose()
{
    prof::Lage pose;
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    pose.aus_achse(origin, axis);
    return pose;
}

void EdgeSweepOn(benchmark::State& state, prof::Werkzeug& shape)
{
    const ConeInputs& in = GetConeInputs();
    std::vector<prof::Kante> edges;
    for (const auto& t : ConeTriangles())
        edges.emplace_back(t.data(), t.data() + 3);
    const prof::Lage pose = ToolFramePose();
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < coneInputs; ++i) {
            double t[2] = {0, 0};
            try {
                // The shift by 7 takes a direction other than the two (i and i + 1) that shaped
                // this edge; it wraps at the end. A query that throws adds nothing to the sum but
                // still counts as a query.
                sum += edges[i].schnitt_strahl(pose, shape, in.directions[(i + 7) % coneInputs].data(), t) + t[0];
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

void TriangleDistanceOn(benchmark::State& state, prof::Werkzeug& shape)
{
    std::vector<prof::Dreieck> triangles;
    for (const auto& t : ConeTriangles())
        triangles.emplace_back(t.data(), t.data() + 3, t.data() + 6);
    const prof::Lage pose = ToolFramePose();
    double sum = 0;
    for (auto _ : state) {
        for (auto& t : triangles) {
            double r[3];
            try {
                sum += t.abstand(pose, shape, r);
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

std::vector<double> TriangleDistances(prof::Werkzeug& shape)
{
    const prof::Lage pose = ToolFramePose();
    std::vector<double> distances;
    for (const auto& c : ConeTriangles()) {
        prof::Dreieck t(c.data(), c.data() + 3, c.data() + 6);
        double r[3];
        try {
            distances.push_back(t.abstand(pose, shape, r));
        } catch (...) {
            // NaN holds the place of a failed query, so that index i still means triangle i; the
            // FCL comparison skips it.
            distances.push_back(std::nan(""));
        }
    }
    return distances;
}

void EdgeSectionOn(benchmark::State& state, const prof::Werkzeug& shape, double halfLength, const double* S,
                   bool planeSections)
{
    const ConeInputs& in = GetConeInputs();
    struct Sweep
    {
        prof::Kante edge;
        double d[3], n[3], h, q[3], e, S[3];
    };
    std::vector<Sweep> sweeps;
    const double l = halfLength;
    for (int i = 0; i < coneInputs; ++i) {
        const auto& a = in.normals[i];
        // The normal has unit length, so the edge is 2 * halfLength long and centred on (0, 0, 1).
        const double A[3] = {-l * a[0], -l * a[1], 1 - l * a[2]}, B[3] = {l * a[0], l * a[1], 1 + l * a[2]};
        Sweep s{prof::Kante(A, B), {}, {}, 0, {}, 0, {}};
        std::copy(in.directions[(i + 7) % coneInputs].begin(), in.directions[(i + 7) % coneInputs].end(), s.d);
        prof::kreuz3(s.edge.D, s.d, s.n);
        // Skips sweeps within about 17 degrees of the edge (sine below 0.3), where the cross
        // product gets too short to give a reliable plane normal.
        if (prof::betrag3(s.n) < 0.3 * prof::betrag3(s.edge.D) * prof::betrag3(s.d))
            continue;
        prof::normiere3(s.n);
        // The plane n * x + h = 0 contains both the edge and its sweep direction; q and e below
        // describe the edge's line within it.
        s.h = -prof::skalar3(s.n, A);
        prof::kreuz3(s.n, s.edge.D, s.q);
        prof::normiere3(s.q);
        s.e = -prof::skalar3(s.q, A);
        // The section is computed here, outside the timed loop, and sweeps whose plane yields none
        // are dropped.
        if (planeSections && !shape.schnitt_ebene(s.n, s.h, s.S))
            continue;
        sweeps.push_back(s);
    }
    double sum = 0;
    for (auto _ : state) {
        for (const Sweep& s : sweeps) {
            double le = 0, ke = 0, la = 0, ka = 0;
            try {
                shape.schnitt_kante(s.edge, s.d, s.n, s.h, s.q, s.e, le, 0, ke, la, 0, ka, 0, nullptr, 0, nullptr,
                                    planeSections ? s.S : S);
            } catch (...) {
            }
            sum += le + la;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts the sweeps kept, which can be fewer than coneInputs.
    PerQuery(state, double(sweeps.size()));
}
