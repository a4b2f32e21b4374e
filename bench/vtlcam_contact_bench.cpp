// Sphere-triangle contact: the contact kernel's distance with contact point
// against FCL's sphere-triangle distance with its nearest points, on the same
// data. A thousand triangles in the plane z = 0 and one closed path of a
// thousand sphere poses above and beside them (never touching, since FCL
// answers only the separated case), the tool axis tilting along the way;
// each triangle meets the whole path in order, so the kernel's feature
// hints start where the last pose ended (warm). 10^6 queries per iteration.
#include "cam/prof/Abstand.h"
#include "cam/prof/DreieckDaten.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Lage.h"
#include "cam/prof/VectorOps.h"

#include <benchmark/benchmark.h>
#include <fcl/narrowphase/detail/primitive_shape_algorithm/sphere_triangle.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int triangleCount = 1000;
constexpr int poseCount = 1000;
constexpr double sphereRadius = 0.4;

struct Data
{
    std::vector<prof::DreieckDaten> triangles;
    std::vector<prof::Lage> poses;
    std::vector<fcl::Vector3d> corners; // three per triangle
    std::vector<fcl::Transform3d> transforms; // sphere centres
};

const Data& GetData()
{
    static const Data data = [] {
        Data d;
        std::mt19937_64 random(5);
        std::uniform_real_distribution<double> u(-1, 1);
        while (int(d.triangles.size()) < triangleCount) {
            double c[3][3];
            for (auto& p : c) {
                p[0] = u(random);
                p[1] = u(random);
                p[2] = 0;
            }
            double e0[3], e1[3], n[3];
            prof::linkomb3(1, c[1], -1, c[0], e0);
            prof::linkomb3(1, c[2], -1, c[0], e1);
            prof::kreuz3(e0, e1, n);
            if (prof::betrag3(n) < 0.1)
                continue;
            d.triangles.emplace_back(c[0], c[1], c[2]);
            for (auto& p : c)
                d.corners.emplace_back(p[0], p[1], p[2]);
        }
        // The sphere's lowest point is the tool origin; its centre runs a
        // Lissajous path at least 0.05 above the plane.
        const prof::Kugel sphere(sphereRadius, 0);
        for (int i = 0; i < poseCount; ++i) {
            const double s = 2 * M_PI * i / poseCount;
            const double centre[3] = {1.6 * std::sin(3 * s), 1.6 * std::sin(4 * s + 0.5),
                                      sphereRadius + 0.05 + 0.4 * (1 + std::sin(5 * s + 1))};
            double axis[3] = {0.3 * std::sin(2 * s), 0.3 * std::cos(3 * s), 1};
            prof::normiere3(axis);
            double origin[3];
            prof::linkomb3(1, centre, -sphere.z_mitte(), axis, origin);
            prof::Lage pose;
            pose.aus_achse(origin, axis);
            d.poses.push_back(pose);
            fcl::Transform3d tf = fcl::Transform3d::Identity();
            tf.translation() = fcl::Vector3d(centre[0], centre[1], centre[2]);
            d.transforms.push_back(tf);
        }
        return d;
    }();
    return data;
}

void Ours(benchmark::State& state)
{
    const Data& data = GetData();
    std::vector<prof::DreieckDaten> triangles = data.triangles;
    prof::Kugel sphere(sphereRadius, 0);
    double contact[3];
    for (auto _ : state) {
        double sum = 0;
        for (auto& t : triangles)
            for (const prof::Lage& pose : data.poses)
                sum += prof::dreieck_abstand_kontakt(pose, sphere, t, contact, &t.ecken_hinweis, &t.kanten_hinweis);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(contact);
    }
    state.counters["per_query"] = benchmark::Counter(double(triangleCount) * poseCount,
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

void Fcl(benchmark::State& state)
{
    const Data& data = GetData();
    const fcl::Sphered sphere(sphereRadius);
    fcl::Vector3d onSphere, onTriangle;
    for (auto _ : state) {
        double sum = 0;
        for (int t = 0; t < triangleCount; ++t) {
            const fcl::Vector3d* c = &data.corners[3 * t];
            for (const fcl::Transform3d& tf : data.transforms) {
                double distance;
                fcl::detail::sphereTriangleDistance(sphere, tf, c[0], c[1], c[2], &distance, &onSphere, &onTriangle);
                sum += distance;
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(onSphere);
    }
    state.counters["per_query"] = benchmark::Counter(double(triangleCount) * poseCount,
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

// Both answer the same question: their distances agree (printed once).
void Agreement(benchmark::State& state)
{
    const Data& data = GetData();
    std::vector<prof::DreieckDaten> triangles = data.triangles;
    prof::Kugel sphere(sphereRadius, 0);
    const fcl::Sphered fclSphere(sphereRadius);
    double largest = 0;
    for (auto _ : state) {
        largest = 0;
        for (int t = 0; t < triangleCount; ++t)
            for (int p = 0; p < poseCount; ++p) {
                double contact[3], distance;
                const double ours = prof::dreieck_abstand_kontakt(data.poses[p], sphere, triangles[t], contact,
                                                                  &triangles[t].ecken_hinweis,
                                                                  &triangles[t].kanten_hinweis);
                fcl::detail::sphereTriangleDistance(fclSphere, data.transforms[p], data.corners[3 * t],
                                                    data.corners[3 * t + 1], data.corners[3 * t + 2], &distance);
                largest = std::max(largest, std::fabs(ours - distance));
            }
    }
    state.counters["largest_difference"] = largest;
}

} // namespace

BENCHMARK(Ours)->Name("SphereTriangle/kernel_warm_hints")->Unit(benchmark::kMillisecond);
BENCHMARK(Fcl)->Name("SphereTriangle/fcl")->Unit(benchmark::kMillisecond);
BENCHMARK(Agreement)->Name("SphereTriangle/agreement")->Iterations(1)->Unit(benchmark::kMillisecond);
