// The contact benchmark's shape queries share these: the inputs every shape
// answers (points and ray origins in a box about the cone, directions and
// plane normals of random sign, points on the cone's mantle), triangles and
// edges made of them, and the passes of a query, an edge sweep and an edge
// section over them. Each shape group's rows are a source of their own, so
// that the groups compile side by side.
#pragma once

#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/Werkzeug.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

constexpr int coneInputs = 4096;

// The same inputs for every shape: points and ray origins in the box about
// the cone, directions and plane normals of random sign.
struct ConeInputs
{
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<double, 3>> directions;
    std::vector<double> offsets;
    std::vector<std::array<double, 3>> mantle; // points on the cone's mantle
    std::vector<std::array<double, 3>> normals; // the directions made unit
};

const ConeInputs& GetConeInputs();

// Triangles of edge about 1.6 about the inputs' points.
std::vector<std::array<double, 9>> ConeTriangles();

// The pose that is the tool frame itself.
prof::Lage ToolFramePose();

// Time per query, from the queries of one iteration.
inline void PerQuery(benchmark::State& state, double queries)
{
    state.counters["per_query"] =
        benchmark::Counter(queries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One query over all inputs an iteration.
template <typename Query>
void QueriesOn(benchmark::State& state, prof::Werkzeug& shape, Query query)
{
    const ConeInputs& in = GetConeInputs();
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < coneInputs; ++i)
            sum += query(shape, in, i);
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

// Edge sweeps through the edge's ray query, which asks slots 8, 9, 11 and 12:
// the first edge of each triangle along another input's direction.
void EdgeSweepOn(benchmark::State& state, prof::Werkzeug& shape);

// The triangles' distances in the tool frame.
void TriangleDistanceOn(benchmark::State& state, prof::Werkzeug& shape);
// The same distances once, untimed (NaN where the shape refuses a triangle).
std::vector<double> TriangleDistances(prof::Werkzeug& shape);

// Slot 12 alone, on the plane and edge line that the edge query derives
// from each edge and translation: edges of half length halfLength through
// the shape's middle (height 1), so that the plane meets it and the
// contacts lie on the edge; S the plane's section point, where the shape
// takes one, or with planeSections the one slot 9 gives for each plane
// (the planes it finds none on left out).
void EdgeSectionOn(benchmark::State& state, const prof::Werkzeug& shape, double halfLength, const double* S,
                   bool planeSections = false);

// The queries, one input each. File-local, so that the cone's passes keep
// the names bench/vtlcam-cone-ratios.sh finds them by under callgrind; not
// every source asks every query.
namespace {

[[maybe_unused]] double PointQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    double n[3];
    double d;
    w.abstand_punkt(in.points[i].data(), nullptr, nullptr, nullptr, nullptr, n, d);
    return d + n[0];
}

[[maybe_unused]] double LineQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    double n[3];
    double d = 0;
    try {
        w.abstand_gerade(in.points[i].data(), in.directions[i].data(), nullptr, nullptr, n, d);
    } catch (...) {
    }
    return d;
}

[[maybe_unused]] double RadiusQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    return w.radius(in.points[i][2]);
}

[[maybe_unused]] double RayQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    double t[2] = {0, 0};
    try {
        return w.schnitt_gerade(prof::Punkt(in.points[i].data()), in.directions[i].data(), t) + t[0];
    } catch (...) {
        return 0;
    }
}

[[maybe_unused]] double PlaneQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    double S[3] = {0, 0, 0};
    return w.schnitt_ebene(in.directions[i].data(), in.offsets[i], S) + S[2];
}

[[maybe_unused]] double PlaneDistanceQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    double r[3];
    return w.abstand_ebene(in.points[i].data(), in.normals[i].data(), r) + r[2];
}

[[maybe_unused]] double SupportQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    prof::Extrempunkt plus, minus;
    w.extrempunkte(in.directions[i].data(), 0, plus, minus);
    return plus.punkt[2] + minus.punkt[0];
}

[[maybe_unused]] double SideQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    return w.seite(in.mantle[i].data(), in.directions[i].data(), in.directions[i].data(), 1);
}

using Query = double (*)(prof::Werkzeug&, const ConeInputs&, int);

} // namespace
