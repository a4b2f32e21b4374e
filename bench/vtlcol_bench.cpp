// The collision checks on 50 bodies of about 1600 triangles each, beside
// MuJoCo's own forward position stage on the same model and FCL's collide on
// the same triangle pairs. Compile times are reported by the setup.

#include "collision/FakeScene.h"

#include "AnswerCheck.h"
#include "TorusMesh.h"

#include "visual/MeshManager.h"

#include <benchmark/benchmark.h>
#include <fcl/fcl.h>
#include <mujoco/mujoco.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace coltest;

namespace {

constexpr int bodies = 50;

// A torus of 40 x 20 quads (1600 triangles).
std::shared_ptr<Mesh> torus(const std::string& name)
{
    return TorusMesh(name, 40, 20, 50, 15);
}

struct Station {
    Rig rig;
    std::shared_ptr<Mesh> shape = torus("torus 0");
    double firstCompile = 0;
    double recompile = 0;

    Station()
    {
        for (int i = 0; i < bodies; ++i)
            rig.scene().part(std::uint32_t(i + 1), torus("torus " + std::to_string(i)));
        rig.scene().part(999, torus("torus extra"));
        apart();
        vtl::collision::CollisionSet set;
        set.id = 1;
        for (int i = 0; i < bodies; ++i)
            set.groups[i % 2].push_back(std::uint32_t(i + 1));
        auto start = std::chrono::steady_clock::now();
        rig.system->addCollisionSet(set);
        rig.settle();
        firstCompile = seconds(start);
        // One more body: its mesh is new, the others' are known.
        set.id = 2;
        set.groups[0] = {999};
        set.groups[1].clear();
        start = std::chrono::steady_clock::now();
        rig.system->addCollisionSet(set);
        rig.settle();
        recompile = seconds(start);
        rig.host->setPose(999, 0, 0, 5000);
    }

    static double seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // A 10 x 5 grid, 200 mm apart: no hull touches another.
    void apart()
    {
        for (int i = 0; i < bodies; ++i)
            rig.host->setPose(std::uint32_t(i + 1), (i % 10) * 200.0, (i / 10) * 200.0, 0);
    }

    // Each odd body beside its even neighbour: the hulls overlap; for half of
    // the pairs the tubes cross, the others are chain links that do not touch.
    void touching()
    {
        const double s = std::sqrt(0.5);
        for (int i = 0; i < bodies; i += 2) {
            const double x = (i % 10) * 200.0, y = (i / 10) * 200.0;
            rig.host->setPose(std::uint32_t(i + 1), x, y, 0);
            if ((i / 2) % 2)
                rig.host->setPose(std::uint32_t(i + 2),
                                  PoseTemplate<double>(vtl::rob::PosTemplate<double>(x + 50, y, 0),
                                                       vtl::rob::OrientTemplate<double>(s, s, 0, 0)));
            else
                rig.host->setPose(std::uint32_t(i + 2), x + 20, y, 0);
        }
    }
};

Station& station()
{
    static Station s;
    return s;
}

// FCL's collide on the same triangle pairs (the simplified meshes), at the
// same relative poses as touching() sets: the peer of the confirmation per
// pair.
struct FclPair {
    std::shared_ptr<fcl::BVHModel<fcl::OBBRSSd>> model = std::make_shared<fcl::BVHModel<fcl::OBBRSSd>>();
    fcl::Transform3d crossing = fcl::Transform3d::Identity(), ringed = fcl::Transform3d::Identity();
    const fcl::Transform3d origin = fcl::Transform3d::Identity();

    FclPair()
    {
        std::vector<vtl::rob::PosTemplate<float>> points;
        std::vector<std::uint32_t> indices;
        const auto mesh = torus("peer");
        if (!vtl::visual::MeshManager::simplifyMesh(*mesh, points, indices)) {
            points = mesh->vertices;
            indices = mesh->indices;
        }
        std::vector<fcl::Vector3d> vertices;
        for (const auto& p : points)
            vertices.emplace_back(p.x * 0.001, p.y * 0.001, p.z * 0.001);
        std::vector<fcl::Triangle> triangles;
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            triangles.emplace_back(indices[i], indices[i + 1], indices[i + 2]);
        model->beginModel();
        model->addSubModel(vertices, triangles);
        model->endModel();
        crossing.translation() = fcl::Vector3d(0.020, 0, 0);
        ringed.linear() = Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitX()).toRotationMatrix();
        ringed.translation() = fcl::Vector3d(0.050, 0, 0);
    }

    bool collide(const fcl::Transform3d& at) const
    {
        fcl::CollisionRequestd request;
        fcl::CollisionResultd result;
        fcl::collide(model.get(), origin, model.get(), at, request, result);
        return result.isCollision();
    }

    // The pairs of touching() that FCL finds in contact: every other pair
    // crosses, the rest are chain links.
    std::size_t touchingPairs() const
    {
        std::size_t pairs = 0;
        for (int i = 0; i < bodies; i += 2)
            pairs += collide((i / 2) % 2 ? ringed : crossing);
        return pairs;
    }
};

void BM_DetectCollisionsApart(benchmark::State& state)
{
    Station& s = station();
    s.apart();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.rig.system->detectCollisions());
    state.counters["firstCompile_ms"] = s.firstCompile * 1e3;
    state.counters["recompile_ms"] = s.recompile * 1e3;
    const mjModel* model = s.rig.system->currentModel();
    state.counters["geoms"] = model->ngeom;
    state.counters["meshTriangles"] = double(model->nmeshface) / model->nmesh;
}
BENCHMARK(BM_DetectCollisionsApart)->Unit(benchmark::kMicrosecond);

// MuJoCo's forward position stage alone on the same model and poses.
void rawFwdPosition(benchmark::State& state, Station& s)
{
    s.rig.system->detectCollisions();
    const mjModel* model = s.rig.system->currentModel();
    mjData* data = mj_makeData(model);
    // Joints are in visual-id order: 1..50, then 999.
    for (int i = 0; i < model->njnt; ++i) {
        const auto pose = s.rig.host->worldPose(i < bodies ? std::uint32_t(i + 1) : 999u);
        mjtNum* q = data->qpos + model->jnt_qposadr[i];
        const double values[] = {pose.pos.x * 0.001, pose.pos.y * 0.001, pose.pos.z * 0.001, pose.orient.q1,
                                 pose.orient.q2,     pose.orient.q3,     pose.orient.q4};
        std::copy(std::begin(values), std::end(values), q);
    }
    for (auto _ : state) {
        mj_fwdPosition(model, data);
        benchmark::DoNotOptimize(data->ncon);
    }
    state.counters["contacts"] = data->ncon;
    mj_deleteData(data);
}

void BM_RawFwdPositionApart(benchmark::State& state)
{
    Station& s = station();
    s.apart();
    rawFwdPosition(state, s);
}
BENCHMARK(BM_RawFwdPositionApart)->Unit(benchmark::kMicrosecond);

void BM_DetectCollisionsTouching(benchmark::State& state)
{
    Station& s = station();
    s.touching();
    const auto before = s.rig.system->confirmStats();
    std::size_t pairs = 0;
    for (auto _ : state)
        pairs = s.rig.system->detectCollisions().size();
    const auto after = s.rig.system->confirmStats();
    const double confirmations = double(after.confirmations - before.confirmations);
    state.counters["pairs"] = double(pairs);
    state.counters["confirmations_per_check"] = confirmations / double(state.iterations());
    state.counters["confirm_us_per_pair"] = (after.seconds - before.seconds) / confirmations * 1e6;
    s.apart();
    // The colliding pairs are those FCL finds on the same meshes and poses.
    benchcheck::WithinTolerance(state, "pairs_vs_fcl", double(pairs) - double(FclPair().touchingPairs()), 0,
                                "the colliding pairs");
}
BENCHMARK(BM_DetectCollisionsTouching)->Unit(benchmark::kMicrosecond);

// The hull contacts MuJoCo reports there, before any confirmation.
void BM_RawFwdPositionTouching(benchmark::State& state)
{
    Station& s = station();
    s.touching();
    rawFwdPosition(state, s);
    s.apart();
}
BENCHMARK(BM_RawFwdPositionTouching)->Unit(benchmark::kMicrosecond);

void BM_FclCollideTouching(benchmark::State& state)
{
    const FclPair fclPair;
    int hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const auto* at : {&fclPair.crossing, &fclPair.ringed}) {
            fcl::CollisionRequestd request;
            fcl::CollisionResultd result;
            fcl::collide(fclPair.model.get(), fclPair.origin, fclPair.model.get(), *at, request, result);
            hits += result.isCollision();
        }
    }
    state.counters["collide_us_per_pair"] = Station::seconds(start) / (double(state.iterations()) * 2) * 1e6;
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_FclCollideTouching)->Unit(benchmark::kMicrosecond);

} // namespace
