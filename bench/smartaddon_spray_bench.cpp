// One paint pass of a spray over a target of 100 000 triangles: the pass
// asks the picking service's hierarchy for the triangles that meet the
// cone's box and tests only their vertices. Its peer is the same test run
// over every vertex of the target, the least a pass without the hierarchy
// does. Both paint the same vertices; the counters report them. The pass
// must stay under 5 ms.
//
// Measured on the development machine (Release, 8 cores, shared with other
// builds): the pass 27 us, every vertex 815 us, 45 vertices painted by each.
#include "AnswerCheck.h"
#include "plugins/smart/component/SprayPaint.h"

#include "selection/Sensitive.h"
#include "visual/Mesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

using plugin::smart::PoseF;
using plugin::smart::PosF;
using plugin::smart::SprayCone;
using vtl::visual::Color;
using vtl::visual::PaintMesh;

// A 1000 x 1000 mm plate on z = 0, `cells` x `cells` squares of two triangles.
std::unique_ptr<PaintMesh> plate(unsigned cells)
{
    auto mesh = std::make_unique<PaintMesh>("bench_plate");
    const float step = 1000.0f / float(cells);
    for (unsigned j = 0; j <= cells; ++j)
        for (unsigned i = 0; i <= cells; ++i) {
            mesh->addVertex(-500 + step * float(i), -500 + step * float(j), 0);
            mesh->addNormal(0, 0, 1);
            mesh->addColor(0, 0, 1);
        }
    const unsigned row = cells + 1;
    for (unsigned j = 0; j < cells; ++j)
        for (unsigned i = 0; i < cells; ++i) {
            const std::uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            for (const std::uint32_t v : {a, b, d, a, d, c})
                mesh->addIndex(v);
        }
    return mesh;
}

struct Scene {
    Scene() : mesh(plate(224)), sensitive(mesh.get(), nullptr, PoseF())
    {
        if (mesh->getTriangleCount() < 100000)
            throw std::logic_error("the target is too small");
    }
    std::unique_ptr<PaintMesh> mesh;
    vtl::selection::SensitiveMesh sensitive;
    // The plate stands turned and shifted; the nozzle 30 mm above its top,
    // pointing down.
    PoseF paintPose{PosF(120, -40, 300), vtl::rob::OrientTemplate<float>(std::cos(0.3f), 0, 0, std::sin(0.3f))};
    PoseF conePose{PosF(150, 10, 330), vtl::rob::OrientTemplate<float>(0, 1, 0, 0)};
    SprayCone cone;
};

Scene& scene()
{
    static Scene instance;
    return instance;
}

// Alternate colours so that every pass writes the vertices it paints.
Color colourOf(std::int64_t iteration)
{
    return iteration % 2 ? Color(1, 0, 0, 255) : Color(0, 1, 0, 255);
}

// One pass of the spray; the vertices it painted a new colour.
std::size_t PaintByPass(Scene& s, const Color& colour, std::mutex& writes)
{
    const vtl::visual::Box coneBox = s.cone.worldBox(s.conePose);
    // The hierarchy is in the plate's own frame, as the service keeps it.
    const vtl::visual::Box local = coneBox.transformed(s.paintPose.inverse());
    const std::size_t painted = plugin::smart::PaintStep(
        *s.mesh, colour, s.paintPose, s.conePose, s.cone, coneBox,
        [&](const std::function<void(std::uint32_t)>& visit) {
            plugin::smart::VisitTrianglesInBox(s.sensitive, local, visit);
        },
        writes);
    s.mesh->getChangedColorIndexes().clear();
    return painted;
}

void BM_PaintPass(benchmark::State& state)
{
    Scene& s = scene();
    std::mutex writes;
    std::int64_t iteration = 0;
    std::size_t painted = 0;
    for (auto _ : state) {
        painted = PaintByPass(s, colourOf(iteration++), writes);
        benchmark::DoNotOptimize(painted);
    }
    state.counters["triangles"] = double(s.mesh->getTriangleCount());
    state.counters["painted"] = double(painted);
}
BENCHMARK(BM_PaintPass)->Unit(benchmark::kMicrosecond);

void BM_EveryVertex(benchmark::State& state)
{
    Scene& s = scene();
    std::int64_t iteration = 0;
    std::size_t painted = 0;
    for (auto _ : state) {
        painted = plugin::smart::PaintEveryVertex(*s.mesh, colourOf(iteration++), s.paintPose, s.conePose, s.cone);
        s.mesh->getChangedColorIndexes().clear();
        benchmark::DoNotOptimize(painted);
    }
    state.counters["triangles"] = double(s.mesh->getTriangleCount());
    state.counters["painted"] = double(painted);
    // The hierarchy only leaves out vertices the cone cannot reach: the
    // pass paints exactly the vertices the test of every vertex paints. Each
    // paints a colour no vertex has, so each counts every vertex it reaches
    // (a timed run's count depends on the colour the last run left).
    std::mutex writes;
    const double byPass = double(PaintByPass(s, Color(1, 1, 0, 255), writes));
    const double byEvery =
        double(plugin::smart::PaintEveryVertex(*s.mesh, Color(0, 1, 1, 255), s.paintPose, s.conePose, s.cone));
    s.mesh->getChangedColorIndexes().clear();
    state.counters["painted_once"] = byEvery;
    if (byEvery == 0)
        state.SkipWithError("the cone painted no vertex");
    else
        benchcheck::WithinTolerance(state, "painted_vs_pass", byEvery - byPass, 0, "the vertices painted");
}
BENCHMARK(BM_EveryVertex)->Unit(benchmark::kMicrosecond);

} // namespace
