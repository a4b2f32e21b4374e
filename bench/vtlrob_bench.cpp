/*
 * Times pose composition, pose inversion, orientation interpolation and the screw exponential, one
 * operation per iteration. Apart from the constant screw axis, the operands pass through
 * DoNotOptimize inside the loop, so the compiler can neither fold the result nor compute it once
 * ahead of the loop. The result passes through it too, or the work could be dropped as dead.
 */
#include "rob/Pose.h"
#include "rob/Rotation.h"
#include "rob/ScrewAxis.h"
#include "rob/Transform.h"

#include <benchmark/benchmark.h>

using namespace vtl::rob;

namespace {

const Pose kA(Pos(1, -2, 3), Orient(0.9, 0.1, -0.3, 0.2));
const Pose kB(Pos(0.5, 0.25, -4), Orient(0.5, 0.5, 0.5, 0.5));

void PoseCompose(benchmark::State& state)
{
    Pose a = kA, b = kB;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Pose c = a * b;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(PoseCompose);

void PoseInverse(benchmark::State& state)
{
    Pose a = kA;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        Pose c = a.inverse();
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(PoseInverse);

void OrientSlerp(benchmark::State& state)
{
    Orient a = kA.orient, b = kB.orient;
    double t = 0.37;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(t);
        Orient c = a.slerp(t, b);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(OrientSlerp);

void ScrewExponential(benchmark::State& state)
{
    // The direction has unit length: 0.6 * 0.6 + 0.8 * 0.8 = 1.
    const ScrewAxis s(0, 0.6, 0.8, 0.1, -0.4, 0.9);
    double theta = 1.234;
    for (auto _ : state) {
        benchmark::DoNotOptimize(theta);
        Transform t = s.T(theta);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(ScrewExponential);

} // namespace
