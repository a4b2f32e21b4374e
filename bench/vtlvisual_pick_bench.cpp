// The picking hierarchy against OpenCASCADE's binned builder and tree on the
// same random boxes: build time for 1k, 10k and 100k boxes, and ray queries
// (time and node visits per ray). Both use 8 bins and leaves of at most 4.
//
// The picking service in a real 3D view (run under xvfb-run -a -s "-screen 0
// 1280x800x24"): `update` of 10k objects and of a 2 M-triangle assembly, the
// median and 99th percentile of `select` over 10k pixels, and lassos of 50
// and 1000 vertices over 1 M points; each beside a brute force over the same
// objects or points without the hierarchies.
#include "AnswerCheck.h"
#include "selection/BVH.h"
#include "selection/CameraSnapshot.h"
#include "selection/SelectableObject.h"
#include "selection/VisualSelection.h"

#include "qmlgui/ViewTypes.h"
#include "visual/Mesh.h"
#include "visual/MeshManager.h"
#include "visual/Camera.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include "esys/PluginManager.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

#include "visual/Camera.h"

#include <benchmark/benchmark.h>

#include <BVH_BinnedBuilder.hxx>
#include <BVH_PrimitiveSet.hxx>
#include <BVH_Traverse.hxx>
#include <BVH_Tree.hxx>

#include <cmath>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using vtl::selection::BVHPrimitive;
using vtl::visual::Box;
using vtl::visual::Ray;
using Pos = vtl::rob::PosTemplate<float>;

// Holds a bare box and no shape of its own, so the tree cases measure building and box tests
// alone.
struct BoxPrimitive : BVHPrimitive
{
    explicit BoxPrimitive(const Box& b) { box = b; }
};

// Boxes of 0.5 to 30 units, spread so that the density stays that of 10,000
// boxes in a cube of 1000.
struct Scene
{
    std::vector<Box> boxes;
    std::vector<Ray> rays;
    float side = 0;

    explicit Scene(int n)
    {
        std::mt19937 rng(11);
        // Volume grows in step with the count, at 100,000 cubic units per box: side is about 464
        // for 1,000 boxes, 1000 for 10,000 and 2154 for 100,000. Hits per ray then change with the
        // depth of the scene, not because the boxes crowd together.
        side = 1000 * std::cbrt(float(n) / 10000);
        std::uniform_real_distribution<float> where(0, side), size(0.5f, 30), around(-0.1f * side, 1.1f * side);
        for (int i = 0; i < n; ++i) {
            const float x = where(rng), y = where(rng), z = where(rng);
            boxes.emplace_back(x, y, z, x + size(rng), y + size(rng), z + size(rng));
        }
        for (int i = 0; i < 1000; ++i) {
            // Rays start below the cube, up to a tenth of its side beyond its edges, and aim at a
            // point inside it. The target lies at least 0.2 of a side above the origin, so the
            // difference is never a zero vector.
            const Pos o(around(rng), around(rng), -0.2f * side), target(where(rng), where(rng), where(rng));
            rays.emplace_back(o, vtl::rob::DirTemplate<float>(target - o));
        }
    }
};

const Scene& sceneOf(int n)
{
    // Each size is generated once and kept for the whole run, so both trees get identical boxes
    // and rays. Handing out references is sound because a std::map never moves its elements when
    // others are added.
    static std::map<int, Scene> scenes;
    auto it = scenes.find(n);
    if (it == scenes.end())
        it = scenes.emplace(n, Scene(n)).first;
    return it->second;
}

// Puts one primitive per scene box into the container. The tree is asked for separately:
// BM_BuildOurs runs the builder itself in its timed loop, while BM_RaysOurs calls buildTree before
// timing.
struct Ours
{
    vtl::selection::PrimitiveContainer container;
    explicit Ours(const Scene& scene)
    {
        for (const Box& b : scene.boxes)
            container.add(new BoxPrimitive(b));
    }
};

using OccBuilder = BVH_BinnedBuilder<float, 3, 8>;

// Boxes with their numbers (the packaged box set of floats does not compile:
// its centre is declared double).
class OccSet : public BVH_PrimitiveSet<float, 3>
{
public:
    explicit OccSet(const opencascade::handle<BVH_Builder<float, 3>>& builder) : BVH_PrimitiveSet<float, 3>(builder) {}
    using BVH_PrimitiveSet<float, 3>::Box;
    // Declaring this overload hides the base's Box() without arguments, the bounds of the whole
    // set, which BM_BuildOcc calls; the using line above brings it back.
    BVH_Box<float, 3> Box(const Standard_Integer i) const override { return boxes[std::size_t(i)]; }
    float Center(const Standard_Integer i, const Standard_Integer axis) const override
    {
        return boxes[std::size_t(i)].Center(axis);
    }
    Standard_Integer Size() const override { return Standard_Integer(boxes.size()); }
    // The builder sorts primitives into leaves by swapping them in place. Both vectors must change
    // together, or Element would give the wrong scene number: after Swap(0, 7) on a fresh set, box
    // 7 stands at index 0 and elements[0] is 7.
    void Swap(const Standard_Integer a, const Standard_Integer b) override
    {
        std::swap(boxes[std::size_t(a)], boxes[std::size_t(b)]);
        std::swap(elements[std::size_t(a)], elements[std::size_t(b)]);
    }
    int Element(const Standard_Integer i) const { return elements[std::size_t(i)]; }

    // Parallel vectors of equal length, filled by occSet: boxes[i] is the box now at position i,
    // and elements[i] its number in Scene::boxes.
    std::vector<BVH_Box<float, 3>> boxes;
    std::vector<int> elements;
};

opencascade::handle<OccSet> occSet(const Scene& scene)
{
    // The set's own builder, used when BVH() is called; BM_BuildOcc makes another with the same
    // leaf size and depth limit for its timed builds.
    opencascade::handle<OccSet> set = new OccSet(new OccBuilder(4, BVH_Constants_MaxTreeDepth));
    int i = 0;
    for (const Box& b : scene.boxes) {
        set->boxes.emplace_back(BVH_Vec3f(b.min.x, b.min.y, b.min.z), BVH_Vec3f(b.max.x, b.max.y, b.max.z));
        set->elements.push_back(i++);
    }
    // A set builds its tree on request only while it is marked dirty, and filling the vectors
    // directly does not mark it. Without this call BVH() would hand back a tree without the boxes.
    set->MarkDirty();
    return set;
}

// The same slab test as the scene's boxes: from the origin up to the limit.
bool slab(const BVH_Vec3f& lo, const BVH_Vec3f& hi, const Ray& ray)
{
    // Starting at 0 rather than at minus infinity drops boxes wholly behind the origin and accepts
    // a ray that starts inside a box.
    float tNear = 0, tFar = ray.limit;
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[unsigned(i)], d = ray.direction[unsigned(i)];
        // A ray almost parallel to this pair of planes can't be divided by d reliably. It passes
        // if its origin lies between them, borders included, and this axis then leaves the
        // interval as it was.
        if (std::abs(d) < 0.001f) {
            if (o < lo[i] || o > hi[i])
                return false;
            continue;
        }
        // The sign of d picks the plane met first, so t1 is the entry and t2 the exit without a
        // swap. With o = 0, d = -0.5 and a slab from -10 to -5, t1 = -5 / -0.5 = 10 and t2 = -10 /
        // -0.5 = 20.
        const float t1 = ((d > 0 ? lo[i] : hi[i]) - o) / d;
        const float t2 = ((d > 0 ? hi[i] : lo[i]) - o) / d;
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar)
            break;
    }
    // Equality counts as a hit, so a box with no thickness along an axis, or one touched at an
    // edge, is still met.
    return tNear <= tFar;
}

// Collects every box a ray meets rather than the nearest. The set, ray and hits must be given
// before Select; visits keeps adding up across rays until the selector is destroyed.
class OccRaySelector : public BVH_Traverse<float, 3, OccSet, float>
{
public:
    const Ray* ray = nullptr;
    std::vector<int>* hits = nullptr;
    std::size_t visits = 0;

    Standard_Boolean RejectNode(const BVH_Vec3f& lo, const BVH_Vec3f& hi, float&) const override
    {
        // The base declares this test const, so the counter is raised through a cast, which is
        // legal because the selectors here are not const objects. The count covers rejected nodes
        // as well as entered ones.
        ++const_cast<OccRaySelector*>(this)->visits;
        return !slab(lo, hi, *ray);
    }
    Standard_Boolean Accept(const Standard_Integer index, const float&) override
    {
        // A leaf may hold up to four boxes, and passing the leaf's bounds says nothing about each
        // of them, so the box itself is tested. The index is a position after sorting, hence the
        // step through Element.
        const BVH_Box<float, 3>& box = myBVHSet->boxes[std::size_t(index)];
        if (!slab(box.CornerMin(), box.CornerMax(), *ray))
            return Standard_False;
        hits->push_back(myBVHSet->Element(index));
        return Standard_True;
    }
};

void BM_BuildOurs(benchmark::State& state)
{
    Ours ours(sceneOf(int(state.range(0))));
    for (auto _ : state) {
        // Builder and tree are created and destroyed within the iteration, so the time includes
        // freeing the tree, as it does in BM_BuildOcc.
        vtl::selection::BVHBuilder builder(ours.container.primitives);
        vtl::selection::BVH tree = builder.build();
        benchmark::DoNotOptimize(tree.root);
    }
}

void BM_BuildOcc(benchmark::State& state)
{
    const opencascade::handle<OccSet> set = occSet(sceneOf(int(state.range(0))));
    const OccBuilder builder(4, BVH_Constants_MaxTreeDepth);
    // Taken once outside the loop: a build only reorders the boxes, so the bounds of the whole set
    // stay valid for each iteration.
    const BVH_Box<float, 3> all = set->Box();
    for (auto _ : state) {
        opencascade::handle<BVH_Tree<float, 3>> tree = new BVH_Tree<float, 3>();
        builder.Build(set.get(), tree.get(), all);
        benchmark::DoNotOptimize(tree->Length());
    }
}

// How many boxes each ray met in our tree, per scene size, for the peer's check.
std::map<int, std::vector<std::size_t>>& ourHitsPerRay()
{
    static std::map<int, std::vector<std::size_t>> hits;
    return hits;
}

void BM_RaysOurs(benchmark::State& state)
{
    const Scene& scene = sceneOf(int(state.range(0)));
    Ours ours(scene);
    ours.container.buildTree();
    std::vector<BVHPrimitive*> hits;
    std::size_t visits = 0, found = 0, rays = 0;
    for (auto _ : state) {
        for (const Ray& ray : scene.rays) {
            hits.clear();
            // The query returns the number of nodes it visited and puts the boxes it met into
            // hits.
            visits += ours.container.tree.rayQuery(ray, hits);
            found += hits.size();
        }
        rays += scene.rays.size();
    }
    state.counters["visits/ray"] = double(visits) / double(rays);
    state.counters["hits/ray"] = double(found) / double(rays);
    // As an inverted rate this shows elapsed time divided by rays: 1,000 rays in 2 ms read as 2
    // µs.
    state.counters["time/ray"] = benchmark::Counter(double(rays), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    auto& perRay = ourHitsPerRay()[int(state.range(0))];
    // The library may call this function several times while it settles the iteration count.
    // Without clearing, the list would outgrow the number of rays and BM_RaysOcc would skip its
    // comparison. This second pass over the rays lies outside the timed loop.
    perRay.clear();
    for (const Ray& ray : scene.rays) {
        hits.clear();
        ours.container.tree.rayQuery(ray, hits);
        perRay.push_back(hits.size());
    }
}

void BM_RaysOcc(benchmark::State& state)
{
    const Scene& scene = sceneOf(int(state.range(0)));
    const opencascade::handle<OccSet> set = occSet(scene);
    // The first call builds the tree, so that cost falls before the timing.
    const opencascade::handle<BVH_Tree<float, 3>>& tree = set->BVH();
    OccRaySelector selector;
    selector.SetBVHSet(set.get());
    std::vector<int> hits;
    selector.hits = &hits;
    std::size_t found = 0, rays = 0;
    for (auto _ : state) {
        for (const Ray& ray : scene.rays) {
            hits.clear();
            selector.ray = &ray;
            ++selector.visits; // the root, which the traversal takes without a test
            selector.Select(tree);
            found += hits.size();
        }
        rays += scene.rays.size();
    }
    state.counters["visits/ray"] = double(selector.visits) / double(rays);
    state.counters["hits/ray"] = double(found) / double(rays);
    state.counters["time/ray"] = benchmark::Counter(double(rays), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Both trees give each ray every box its slab test passes: as many per
    // ray, or the case fails.
    const auto ours = ourHitsPerRay().find(int(state.range(0)));
    // Nothing is compared when BM_RaysOurs has not run for this size, for example because a filter
    // left it out.
    if (ours != ourHitsPerRay().end() && ours->second.size() == scene.rays.size()) {
        double differ = 0;
        for (std::size_t i = 0; i < scene.rays.size(); ++i) {
            hits.clear();
            selector.ray = &scene.rays[i];
            // These walks raise selector.visits too, which does no harm because visits/ray was
            // stored above.
            selector.Select(tree);
            differ += hits.size() != ours->second[i] ? 1 : 0;
        }
        benchcheck::WithinTolerance(state, "rays_differing", differ, 0, "the boxes met per ray");
    }
}

BENCHMARK(BM_BuildOurs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOcc)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Must stay registered before BM_RaysOcc, which compares its hits with the counts this case leaves
// in ourHitsPerRay.
BENCHMARK(BM_RaysOurs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaysOcc)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// --- The service in a live view ----------------------------------------------

using vtl::selection::CameraSnapshot;
using vtl::selection::Result;
using vtl::selection::VisualSelection;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One view for every benchmark of the process; null without a display.
QQuickItem* liveView()
{
    // The lambda runs once and its result is kept, null included, so without a usable view each
    // later case skips at once instead of waiting again.
    static QQuickItem* item = [] () -> QQuickItem* {
        // QGuiApplication keeps references to argc and argv, so they must live as long as the
        // application; hence the statics.
        static int argc = 1;
        static char name[] = "vtlvisual_pick_bench";
        static char* argv[] = {name, nullptr};
        vtl::PluginManager::ConfigApplication();
        static QGuiApplication app(argc, argv);
        vtl::gui::RegisterViewTypes();
        // The platform is known only once the application exists. Any other than xcb, such as
        // offscreen, counts as having no view.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        static QQuickView view;
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 800);
        view.setSource(QUrl(QStringLiteral("qrc:/vtlgui/StationView.qml")));
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        QQuickItem* root = view.rootObject();
        // qWaitFor keeps the event loop running meanwhile, which loading and drawing the scene
        // need; after 20 s without sceneReady the view is given up.
        if (!QTest::qWaitFor([&] { return root->property("sceneReady").toBool(); }, 20000))
            return nullptr;
        return root;
    }();
    return item;
}

// Runs work on the render thread and blocks until it has finished, so after a normal return its
// results can be read, and work may capture the caller's locals by reference. Call it from the
// thread that runs the event loop.
void onRenderThread(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    vtl::visual::Scene::Get()->addRenderTask([&] {
        work();
        done = true;
    });
    if (!QTest::qWaitFor([&] {
            // A new frame is requested at each poll, since an idle view draws none and the queued
            // task would wait for one.
            liveView()->update();
            return done.load();
        }, 60000))
        throw std::runtime_error("the render thread ran no task within 60 s");
}

// Builds the trees with the scene held still; the view's own rebuild waits.
double timedUpdate()
{
    std::lock_guard lock(vtl::visual::Scene::Get()->mutex());
    // The clock starts once the lock is held, so waiting for the render thread is not counted.
    const auto start = Clock::now();
    VisualSelection::Get()->update();
    return msSince(start);
}

// 10k small meshes on a 100 × 100 grid in front of the camera, under one
// parent, and a 2 M-triangle assembly of 20 spheres beside them.
struct LiveScene
{
    vtl::visual::Visual* grid = nullptr;
    vtl::visual::Visual* assembly = nullptr;
    std::vector<vtl::visual::MeshVisual*> meshes;
    // Milliseconds of the update right after each group was added, measured once in liveScene. The
    // cases report them beside the updates that follow a move.
    double firstGridUpdate = 0;
    double firstAssemblyUpdate = 0;
};

LiveScene* liveScene()
{
    static LiveScene* scene = [] () -> LiveScene* {
        if (!liveView())
            return nullptr;
        // Never freed: the visuals and the pointers to them serve all later cases until the
        // process ends.
        auto* s = new LiveScene;
        onRenderThread([s] {
            auto* world = vtl::visual::Scene::Get()->GetWorldVisual();
            s->grid = new vtl::visual::Visual(world);
            for (int i = 0; i < 10000; ++i) {
                auto* mesh = new vtl::visual::MeshVisual("BenchCone", s->grid);
                mesh->attachMesh("joint_arrow_head");
                // Steps of 50 along x, then y: mesh 0 stands at (-2500, -2500), mesh 100 at
                // (-2500, -2450) and mesh 9999 at (2450, 2450).
                mesh->setPosition(-2500 + 50 * float(i % 100), -2500 + 50 * float(i / 100), 0);
                s->meshes.push_back(mesh);
                VisualSelection::Get()->addMeshVisual(mesh);
            }
            // Here, before the view's own rebuild after this frame can run.
            const auto start = Clock::now();
            VisualSelection::Get()->update();
            s->firstGridUpdate = msSince(start);
        });
        // A task of its own, run after the first has finished, so that firstGridUpdate is measured
        // before the assembly exists.
        onRenderThread([s] {
            auto* manager = vtl::visual::MeshManager::Get();
            auto sphere = vtl::visual::MeshManager::MakeSphere("BenchSphere", 150, 250, 200);
            // Upload comes before release(), which empties the pointer. The mesh must also be with
            // the manager before the parts below attach it by name.
            vtl::visual::MeshManager::loadToGpu(sphere.get());
            manager->addMesh(sphere.release());
            s->assembly = new vtl::visual::Visual(vtl::visual::Scene::Get()->GetWorldVisual());
            s->assembly->setType(vtl::VisualType::Assembly);
            for (int i = 0; i < 20; ++i) {
                auto* part = new vtl::visual::MeshVisual("BenchSphere", s->assembly);
                part->attachMesh("BenchSphere");
                // Four rows of five, 400 apart: part 0 is at (3500, -800) and part 19 at (5100,
                // 400), clear of the grid, which ends at x = 2450.
                part->setPosition(3500 + 400 * float(i % 5), -800 + 400 * float(i / 5), 150);
            }
            // Only the parent is handed over; BM_SelectTenThousandPixels later looks up its parts
            // one by one through getObject.
            VisualSelection::Get()->addMeshVisual(s->assembly);
            const auto start = Clock::now();
            VisualSelection::Get()->update();
            s->firstAssemblyUpdate = msSince(start);
        });
        return s;
    }();
    return scene;
}

void BM_UpdateTenThousandObjects(benchmark::State& state)
{
    LiveScene* scene = liveScene();
    if (!scene) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        // Every object moved: poses, boxes and the service's trees anew.
        onRenderThread([scene, runs] { scene->grid->setPosition(0, 0, float(runs % 2)); });
        const double ms = timedUpdate();
        total += ms;
        ++runs;
        // Manual time is given in seconds, while timedUpdate returns milliseconds.
        state.SetIterationTime(ms / 1000);
    }
    state.counters["first_update_ms"] = scene->firstGridUpdate;
    state.counters["triangles"] = double(scene->meshes.front()->getMesh()->getTriangleCount() * scene->meshes.size());
    state.counters["moved_update_ms"] = total / runs;
}

void BM_UpdateTwoMillionTriangleAssembly(benchmark::State& state)
{
    LiveScene* scene = liveScene();
    if (!scene) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    std::uint64_t triangles = 0;
    // The cast holds because liveScene puts nothing but MeshVisual objects under the assembly.
    // Twenty parts share one mesh, which is counted once per part.
    for (vtl::visual::Visual* part : scene->assembly->getChildren())
        triangles += static_cast<vtl::visual::MeshVisual*>(part)->getMesh()->getTriangleCount();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        onRenderThread([scene, runs] { scene->assembly->setPosition(0, 0, float(runs % 2)); });
        const double ms = timedUpdate();
        total += ms;
        ++runs;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["triangles"] = double(triangles);
    state.counters["first_update_ms"] = scene->firstAssemblyUpdate;
    state.counters["moved_update_ms"] = total / runs;
}

// Takes a copy so that sorting leaves the caller's order alone, and needs at least one value. The
// index is size times p, rounded down and held to the last element: 10,000 values at 0.99 give
// index 9900, and 4 values at 0.5 give index 2.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(double(v.size()) * p))];
}

// Every registered object asked in turn, no hierarchy: the brute force peer.
Result bruteSelect(const vtl::visual::Ray& ray, const std::vector<vtl::selection::SelectableObject*>& objects)
{
    Result best;
    for (auto* object : objects) {
        Result r = static_cast<vtl::selection::BVHPrimitive*>(object)->select(ray);
        // The strict comparison keeps the earlier object when two depths are equal. It relies on a
        // fresh Result having a greater depth than any real hit.
        if (r.hit && best.depth > r.depth)
            best = r;
    }
    return best;
}

void BM_SelectTenThousandPixels(benchmark::State& state)
{
    LiveScene* scene = liveScene();
    if (!scene) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    // Look down on the grid and the assembly.
    onRenderThread([] {
        vtl::visual::Camera::Get()->setWorldPose(vtl::rob::PoseTemplate<float>(
            Pos(500, -6000, 5000), vtl::rob::OrientTemplate<float>(
                                        vtl::rob::RotationTemplate<float>(0.9f, vtl::rob::Vec3Template<float>(1, 0, 0)))));
    });
    // Each empty task waits for the render thread in turn, which gives the new camera pose time to
    // arrive before the snapshot below is taken.
    for (int i = 0; i < 5; ++i)
        onRenderThread([] {});
    // Brings the trees up to date with the last positions before picking; the time returned is not
    // used.
    timedUpdate();
    const auto camera = CameraSnapshot::Current();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(0, float(camera->width)), y(0, float(camera->height));
    std::vector<std::pair<float, float>> pixels;
    for (int i = 0; i < 10000; ++i)
        pixels.emplace_back(x(rng), y(rng));
    std::vector<vtl::selection::SelectableObject*> objects;
    // getObject returns a const pointer, while bruteSelect calls select on objects that are not
    // const.
    for (auto* mesh : scene->meshes)
        objects.push_back(const_cast<vtl::selection::SelectableObject*>(VisualSelection::Get()->getObject(mesh)));
    for (auto* part : scene->assembly->getChildren())
        objects.push_back(const_cast<vtl::selection::SelectableObject*>(VisualSelection::Get()->getObject(part)));

    std::vector<double> ours, brute;
    int hits = 0, agree = 0;
    for (auto _ : state) {
        ours.clear();
        brute.clear();
        for (const auto& [px, py] : pixels) {
            auto start = Clock::now();
            const Result r = VisualSelection::Get()->select(px, py);
            ours.push_back(msSince(start) * 1000);
            hits += r.hit;
            // One brute force pick asks all 10,020 objects, so only the first 500 pixels get one:
            // about 5 million object queries instead of 100 million.
            if (brute.size() < 500) {
                start = Clock::now();
                const Result b = bruteSelect(camera->viewportRay(px, py), objects);
                brute.push_back(msSince(start) * 1000);
                // Agreement needs the same visual as well as the same hit flag; depths are not
                // compared.
                agree += b.hit == r.hit && b.visual == r.visual;
            }
        }
    }
    state.counters["select_median_us"] = percentile(ours, 0.5);
    state.counters["select_p99_us"] = percentile(ours, 0.99);
    state.counters["brute_median_us"] = percentile(brute, 0.5);
    state.counters["ratio_median"] = percentile(brute, 0.5) / percentile(ours, 0.5);
    // hits adds up over all iterations, whereas ours is cleared in each and holds one round of
    // 10,000, hence the product.
    state.counters["hit_share"] = double(hits) / double(ours.size() * state.iterations());
    state.counters["brute_agrees"] = double(agree) / double(brute.size() * state.iterations());
}

vtl::visual::PointCloudVisual* millionPoints()
{
    static vtl::visual::PointCloudVisual* cloud = [] () -> vtl::visual::PointCloudVisual* {
        if (!liveScene())
            return nullptr;
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> spread(-1500, 1500);
        std::vector<Pos> points;
        points.reserve(1000000);
        for (int i = 0; i < 1000000; ++i)
            points.emplace_back(500 + spread(rng), spread(rng), 200 + spread(rng) * 0.1f);
        vtl::visual::PointCloudVisual* visual = nullptr;
        onRenderThread([&] {
            visual = vtl::visual::PointCloudVisual::Build(vtl::visual::Scene::Get()->GetWorldVisual(), points);
            VisualSelection::Get()->addPointCloudVisual(visual);
        });
        // Builds the trees with the cloud in them now, so the first lasso does not meet a service
        // that has yet to take it in.
        timedUpdate();
        return visual;
    }();
    return cloud;
}

void BM_LassoOverAMillionPoints(benchmark::State& state)
{
    vtl::visual::PointCloudVisual* cloud = millionPoints();
    if (!cloud) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    // Sizes the lasso and projects the points of the brute force. No pose is set here, so the
    // camera stands where the cases before left it.
    const auto camera = CameraSnapshot::Current();
    const int vertices = int(state.range(0));
    std::vector<Pos> lasso;
    for (int i = 0; i < vertices; ++i) {
        const float a = float(i) * 6.2831853f / float(vertices);
        // A star of seven lobes around the middle of the view, its radius running from 180 to 420
        // pixels. Being concave, it can't be answered by a convex test. The last vertex stops
        // short of the first, so the closing edge is implied.
        const float r = 300 + 120 * std::sin(7 * a);
        lasso.emplace_back(float(camera->width) / 2 + r * std::cos(a), float(camera->height) / 2 + r * std::sin(a), 0);
    }
    std::size_t selected = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto found = VisualSelection::Get()->lassoSelectPointCloud(lasso);
        state.SetIterationTime(msSince(start) / 1000);
        // The result is keyed by visual id; a cloud without an entry counts as zero, where at()
        // alone would throw.
        selected = found.count(cloud->getId()) ? found.at(cloud->getId()).size() : 0;
    }
    // The peer: every point projected and tested against the polygon.
    const auto& points = cloud->getPoints();
    const auto pose = VisualSelection::Get()->getObject(cloud)->worldPose;
    const auto start = Clock::now();
    std::size_t bruteCount = 0;
    std::vector<std::pair<float, float>> ndc;
    for (const Pos& p : lasso)
        ndc.emplace_back(2 * p.x / float(camera->width) - 1, 1 - 2 * p.y / float(camera->height));
    for (const Pos& local : points) {
        const auto c = camera->project(pose * local);
        // Points at or behind the eye have no valid projection, and dividing by a negative w would
        // mirror them into view. Written as a negation, the test also drops NaN.
        if (!(c[3] > 0))
            continue;
        const float x = c[0] / c[3], y = c[1] / c[3];
        bool in = false;
        // Even-odd rule: each edge crossed to the right of the point flips the answer. j trails i
        // and starts at the last vertex, which closes the polygon. Comparing with < at both ends
        // counts a shared vertex once and skips level edges, so the divisor is never zero. For an
        // edge from (0, 0) to (1, 1) and y = 0.25 the crossing is at x = 0.25, so a point at x =
        // 0.1 flips.
        for (std::size_t i = 0, j = ndc.size() - 1; i < ndc.size(); j = i++)
            if ((y < ndc[i].second) != (y < ndc[j].second)
                && x < (ndc[j].first - ndc[i].first) * (y - ndc[i].second) / (ndc[j].second - ndc[i].second)
                           + ndc[i].first)
                in = !in;
        bruteCount += in;
    }
    const double bruteMs = msSince(start);
    // Comes from the last iteration and is shown beside the brute force count; a difference does
    // not fail the case.
    state.counters["selected"] = double(selected);
    state.counters["brute_selected"] = double(bruteCount);
    state.counters["brute_single_thread_ms"] = bruteMs;
}

// A fixed count keeps the run short: each iteration also waits for a frame that manual time leaves
// out, so the library could otherwise ask for far more rounds.
BENCHMARK(BM_UpdateTenThousandObjects)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateTwoMillionTriangleAssembly)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
// The time the library prints covers both kinds of pick together; the comparison is in the
// counters.
BENCHMARK(BM_SelectTenThousandPixels)->Iterations(1)->Unit(benchmark::kMillisecond);
// Stays last, because the cloud is not removed once registered and its million points would weigh
// on updates and picks in the cases above.
BENCHMARK(BM_LassoOverAMillionPoints)->Arg(50)->Arg(1000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
