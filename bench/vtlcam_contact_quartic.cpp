// The shapes whose ray query solves a quartic, torus and barrel, beside
// Eigen's polynomial solver, which is the costliest to compile of all the
// contact benchmark's peers and so is built once, here.
//
// Torus queries: a torus tool (disc radius 3, tube radius 1) on the cone's
// inputs; its ray query (slot 8) on oblique rays through the tube beside
// Eigen's PolynomialSolver solving the same quartics, and its edge section
// (slot 12), which searches the normal's angle.
//
// Barrel queries: a low barrel segment's slots in ns per query on the
// cone's inputs. Its ray query solves a torus quartic; beside it Eigen's
// PolynomialSolver and the kernel's own quartic solver take the same
// quartics, built from the same rays.
#include "ContactBench.h"

#include "cam/prof/Fass.h"
#include "cam/prof/PolySolvers.h"
#include "cam/prof/Torus.h"
#include "cam/prof/VectorOps.h"

#include <benchmark/benchmark.h>
#include <unsupported/Eigen/Polynomials>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double torusDisc = 3;
constexpr double torusTube = 1;
constexpr int torusRays = 4096;

template <typename Query>
void TorusQuery(benchmark::State& state, Query query)
{
    prof::Torus torus(torusDisc, torusTube, 0);
    QueriesOn(state, torus, query);
}

struct TorusRay
{
    std::array<double, 3> point, direction;
    std::array<double, 5> quartic; // ascending, in units of the disc radius about its centre
};

// Rays from a box about the torus towards a point of the tube, oblique, and
// the quartic of each in the frame the query sets it up in.
const std::vector<TorusRay>& TorusRays()
{
    static const std::vector<TorusRay> rays = [] {
        std::mt19937 gen(7);
        std::uniform_real_distribution<double> u(-1, 1);
        std::vector<TorusRay> v;
        while (int(v.size()) < torusRays) {
            const double phi = 3.14159265358979 * u(gen), a = 3.14159265358979 * u(gen), s = 0.9 * std::fabs(u(gen));
            const double rho = torusDisc + s * torusTube * std::sin(a);
            const double target[3] = {rho * std::cos(phi), rho * std::sin(phi), torusTube + s * torusTube * std::cos(a)};
            TorusRay r;
            r.point = {8 * u(gen), 8 * u(gen), 1 + 6 * u(gen)};
            for (int k = 0; k < 3; ++k)
                r.direction[k] = r.point[k] - target[k];
            const double len = prof::betrag3(r.direction.data());
            if (std::fabs(r.direction[2]) < 0.05 * len || prof::betrag2(r.direction.data()) < 0.05 * len)
                continue;
            const double k = 1 / torusDisc, rr = torusTube * k;
            const double S0[3] = {r.point[0] * k, r.point[1] * k, (r.point[2] - torusTube) * k};
            const double w[3] = {r.direction[0] / len, r.direction[1] / len, r.direction[2] / len};
            const double A = 1, B = -2 * prof::skalar3(S0, w), C = prof::skalar3(S0, S0) + 1 - rr * rr;
            const double E1 = 4 * prof::skalar2(w, w), E2 = -8 * prof::skalar2(S0, w), E3 = 4 * prof::skalar2(S0, S0);
            r.quartic = {C * C - E3, 2 * B * C - E2, 2 * A * C + B * B - E1, 2 * A * B, A * A};
            v.push_back(r);
        }
        return v;
    }();
    return rays;
}

void TorusRaySlot(benchmark::State& state)
{
    const auto& rays = TorusRays();
    prof::Torus torus(torusDisc, torusTube, 0);
    double sum = 0;
    for (auto _ : state) {
        for (const TorusRay& r : rays) {
            double t[2] = {0, 0};
            try {
                sum += torus.schnitt_gerade(prof::Punkt(r.point.data()), r.direction.data(), t) + t[0];
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, torusRays);
}

void TorusRayQuartsolve(benchmark::State& state)
{
    const auto& rays = TorusRays();
    double sum = 0;
    for (auto _ : state) {
        for (const TorusRay& r : rays) {
            const auto& c = r.quartic;
            double x[4] = {0, 0, 0, 0};
            try {
                sum += prof::quartsolve(c[4], c[3], c[2], c[1], c[0], x) + x[0];
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, torusRays);
}

void TorusRayEigen(benchmark::State& state)
{
    const auto& rays = TorusRays();
    Eigen::PolynomialSolver<double, 4> solver;
    // Kept across calls, so that no allocation is timed.
    std::vector<double> real;
    real.reserve(4);
    double sum = 0;
    for (auto _ : state) {
        for (const TorusRay& r : rays) {
            const Eigen::Matrix<double, 5, 1> c(r.quartic.data());
            solver.compute(c);
            solver.realRoots(real, 1e-9);
            sum += double(real.size()) + (real.empty() ? 0 : real[0]);
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, torusRays);
}

// Slot 12, its plane's section point at the core disc's height; edges long
// enough for the wider torus.
void TorusEdgeSection(benchmark::State& state)
{
    const prof::Torus torus(torusDisc, torusTube, 0);
    const double S[3] = {0, 0, 1};
    EdgeSectionOn(state, torus, 100, S);
}

} // namespace

BENCHMARK_CAPTURE(TorusQuery, point, PointQuery)->Name("TorusQueries/slot1_point");
BENCHMARK_CAPTURE(TorusQuery, line, LineQuery)->Name("TorusQueries/slot2_line");
BENCHMARK_CAPTURE(TorusQuery, plane_distance, PlaneDistanceQuery)->Name("TorusQueries/slot3_plane_distance");
BENCHMARK_CAPTURE(TorusQuery, ray, RayQuery)->Name("TorusQueries/slot8_ray");
BENCHMARK(TorusRaySlot)->Name("TorusQueries/slot8_oblique_tube_rays/torus");
BENCHMARK(TorusRayQuartsolve)->Name("TorusQueries/slot8_oblique_tube_rays/quartsolve_alone");
BENCHMARK(TorusRayEigen)->Name("TorusQueries/slot8_oblique_tube_rays/eigen_polynomial_solver");
BENCHMARK(TorusEdgeSection)->Name("TorusQueries/slot12_edge_section");

namespace {

// Centre beyond the axis, so that the ray query takes the torus path.
prof::AsyTonne_flach MakeBarrel()
{
    return prof::AsyTonne_flach(1.2, 1.5, 2, 2.5, 0);
}

template <typename Query>
void BarrelQuery(benchmark::State& state, Query query)
{
    prof::AsyTonne_flach barrel = MakeBarrel();
    QueriesOn(state, barrel, query);
}

struct BarrelRay
{
    std::array<double, 3> point, direction;
    std::array<double, 5> quartic; // constant coefficient first
};

// The rays of the inputs that reach the torus, with the quartic the ray
// query forms for each: the line's point nearest to the axis as origin,
// the unit direction, lengths scaled by max(|mr|, 1).
const std::vector<BarrelRay>& BarrelRays()
{
    static const std::vector<BarrelRay> rays = [] {
        const ConeInputs& in = GetConeInputs();
        const prof::AsyTonne_flach barrel = MakeBarrel();
        const prof::FassFelder& f = barrel.felder();
        const double k = 1 / std::max(std::fabs(f.mittelpunkt_r), 1.0);
        const double R = f.bogenradius * k, mr = f.mittelpunkt_r * k, mz = f.mittelpunkt_z * k;
        std::vector<BarrelRay> out;
        for (int i = 0; i < coneInputs; ++i) {
            const double* X = in.points[i].data();
            const double* d = in.directions[i].data();
            const double dxy2 = prof::skalar2(d, d);
            if (dxy2 < 1e-6 || std::fabs(d[2]) < 1e-6)
                continue;
            const double sA = prof::skalar2(X, d) / dxy2;
            double A[3];
            prof::linkomb3(1, X, -sA, d, A);
            if (prof::betrag2(A) > f.bogenradius + f.mittelpunkt_r)
                continue;
            const double F[3] = {A[0] * k, A[1] * k, A[2] * k - mz};
            double E[3] = {d[0], d[1], d[2]};
            prof::normiere3(E);
            const double K = -2 * prof::skalar3(F, E);
            const double N = prof::skalar3(F, F) + mr * mr - R * R;
            const double m4 = 4 * mr * mr;
            out.push_back({in.points[i], in.directions[i],
                           {N * N - m4 * prof::skalar2(F, F), 2 * K * N + 2 * m4 * prof::skalar2(F, E),
                            2 * N + K * K - m4 * prof::skalar2(E, E), 2 * K, 1}});
        }
        return out;
    }();
    return rays;
}

void BarrelRaySlot(benchmark::State& state)
{
    const auto& rays = BarrelRays();
    prof::AsyTonne_flach barrel = MakeBarrel();
    double sum = 0;
    for (auto _ : state) {
        for (const BarrelRay& r : rays) {
            double t[2] = {0, 0};
            try {
                sum += barrel.schnitt_gerade(prof::Punkt(r.point.data()), r.direction.data(), t) + t[0];
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, double(rays.size()));
}

void BarrelQuarticKernel(benchmark::State& state)
{
    const auto& rays = BarrelRays();
    double sum = 0;
    for (auto _ : state) {
        for (const BarrelRay& r : rays) {
            double x[4] = {0, 0, 0, 0};
            const auto& c = r.quartic;
            try {
                sum += prof::quartsolve(c[4], c[3], c[2], c[1], c[0], x) + x[0];
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, double(rays.size()));
}

void BarrelQuarticEigen(benchmark::State& state)
{
    const auto& rays = BarrelRays();
    Eigen::PolynomialSolver<double, 4> solver;
    std::vector<double> roots;
    double sum = 0;
    for (auto _ : state) {
        for (const BarrelRay& r : rays) {
            const Eigen::Matrix<double, 5, 1> c(r.quartic.data());
            solver.compute(c);
            roots.clear();
            solver.realRoots(roots);
            sum += double(roots.size()) + (roots.empty() ? 0.0 : roots[0]);
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, double(rays.size()));
}

// Slot 12 alone on long edges through the barrel's middle, with the
// section point slot 9 gives for each plane.
void BarrelEdgeSection(benchmark::State& state)
{
    const prof::AsyTonne_flach barrel = MakeBarrel();
    EdgeSectionOn(state, barrel, 10, nullptr, true);
}

} // namespace

BENCHMARK_CAPTURE(BarrelQuery, point, PointQuery)->Name("BarrelQueries/slot1_point");
BENCHMARK_CAPTURE(BarrelQuery, line, LineQuery)->Name("BarrelQueries/slot2_line");
BENCHMARK_CAPTURE(BarrelQuery, plane_distance, PlaneDistanceQuery)->Name("BarrelQueries/slot3_plane_distance");
BENCHMARK_CAPTURE(BarrelQuery, radius, RadiusQuery)->Name("BarrelQueries/slot7_radius");
BENCHMARK_CAPTURE(BarrelQuery, ray, RayQuery)->Name("BarrelQueries/slot8_ray");
BENCHMARK_CAPTURE(BarrelQuery, plane, PlaneQuery)->Name("BarrelQueries/slot9_plane_section");
BENCHMARK_CAPTURE(BarrelQuery, support, SupportQuery)->Name("BarrelQueries/slot10_support");
BENCHMARK_CAPTURE(BarrelQuery, side, SideQuery)->Name("BarrelQueries/slot11_side");
BENCHMARK(BarrelEdgeSection)->Name("BarrelQueries/slot12_edge_section");
BENCHMARK(BarrelRaySlot)->Name("BarrelQuartics/slot8_ray_on_torus_rays");
BENCHMARK(BarrelQuarticKernel)->Name("BarrelQuartics/quartsolve");
BENCHMARK(BarrelQuarticEigen)->Name("BarrelQuartics/eigen_polynomial_solver");
