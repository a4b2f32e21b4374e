// The picking hierarchy against OpenCASCADE's binned builder and tree on the
// same random boxes: build time for 1k, 10k and 100k boxes, and ray queries
// (time and node visits per ray). Both use 8 bins and leaves of at most 4.
#include "selection/BVH.h"

#include "visual/Camera.h"

#include <benchmark/benchmark.h>

#include <BVH_BinnedBuilder.hxx>
#include <BVH_PrimitiveSet.hxx>
#include <BVH_Traverse.hxx>
#include <BVH_Tree.hxx>

#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace {

using vtl::selection::BVHPrimitive;
using vtl::visual::Box;
using vtl::visual::Ray;
using Pos = vtl::rob::PosTemplate<float>;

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
        side = 1000 * std::cbrt(float(n) / 10000);
        std::uniform_real_distribution<float> where(0, side), size(0.5f, 30), around(-0.1f * side, 1.1f * side);
        for (int i = 0; i < n; ++i) {
            const float x = where(rng), y = where(rng), z = where(rng);
            boxes.emplace_back(x, y, z, x + size(rng), y + size(rng), z + size(rng));
        }
        for (int i = 0; i < 1000; ++i) {
            const Pos o(around(rng), around(rng), -0.2f * side), target(where(rng), where(rng), where(rng));
            rays.emplace_back(o, vtl::rob::DirTemplate<float>(target - o));
        }
    }
};

const Scene& sceneOf(int n)
{
    static std::map<int, Scene> scenes;
    auto it = scenes.find(n);
    if (it == scenes.end())
        it = scenes.emplace(n, Scene(n)).first;
    return it->second;
}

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
    BVH_Box<float, 3> Box(const Standard_Integer i) const override { return boxes[std::size_t(i)]; }
    float Center(const Standard_Integer i, const Standard_Integer axis) const override
    {
        return boxes[std::size_t(i)].Center(axis);
    }
    Standard_Integer Size() const override { return Standard_Integer(boxes.size()); }
    void Swap(const Standard_Integer a, const Standard_Integer b) override
    {
        std::swap(boxes[std::size_t(a)], boxes[std::size_t(b)]);
        std::swap(elements[std::size_t(a)], elements[std::size_t(b)]);
    }
    int Element(const Standard_Integer i) const { return elements[std::size_t(i)]; }

    std::vector<BVH_Box<float, 3>> boxes;
    std::vector<int> elements;
};

opencascade::handle<OccSet> occSet(const Scene& scene)
{
    opencascade::handle<OccSet> set = new OccSet(new OccBuilder(4, BVH_Constants_MaxTreeDepth));
    int i = 0;
    for (const Box& b : scene.boxes) {
        set->boxes.emplace_back(BVH_Vec3f(b.min.x, b.min.y, b.min.z), BVH_Vec3f(b.max.x, b.max.y, b.max.z));
        set->elements.push_back(i++);
    }
    set->MarkDirty();
    return set;
}

// The same slab test as the scene's boxes: from the origin up to the limit.
bool slab(const BVH_Vec3f& lo, const BVH_Vec3f& hi, const Ray& ray)
{
    float tNear = 0, tFar = ray.limit;
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[unsigned(i)], d = ray.direction[unsigned(i)];
        if (std::abs(d) < 0.001f) {
            if (o < lo[i] || o > hi[i])
                return false;
            continue;
        }
        const float t1 = ((d > 0 ? lo[i] : hi[i]) - o) / d;
        const float t2 = ((d > 0 ? hi[i] : lo[i]) - o) / d;
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar)
            break;
    }
    return tNear <= tFar;
}

class OccRaySelector : public BVH_Traverse<float, 3, OccSet, float>
{
public:
    const Ray* ray = nullptr;
    std::vector<int>* hits = nullptr;
    std::size_t visits = 0;

    Standard_Boolean RejectNode(const BVH_Vec3f& lo, const BVH_Vec3f& hi, float&) const override
    {
        ++const_cast<OccRaySelector*>(this)->visits;
        return !slab(lo, hi, *ray);
    }
    Standard_Boolean Accept(const Standard_Integer index, const float&) override
    {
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
        vtl::selection::BVHBuilder builder(ours.container.primitives);
        vtl::selection::BVH tree = builder.build();
        benchmark::DoNotOptimize(tree.root);
    }
}

void BM_BuildOcc(benchmark::State& state)
{
    const opencascade::handle<OccSet> set = occSet(sceneOf(int(state.range(0))));
    const OccBuilder builder(4, BVH_Constants_MaxTreeDepth);
    const BVH_Box<float, 3> all = set->Box();
    for (auto _ : state) {
        opencascade::handle<BVH_Tree<float, 3>> tree = new BVH_Tree<float, 3>();
        builder.Build(set.get(), tree.get(), all);
        benchmark::DoNotOptimize(tree->Length());
    }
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
            visits += ours.container.tree.rayQuery(ray, hits);
            found += hits.size();
        }
        rays += scene.rays.size();
    }
    state.counters["visits/ray"] = double(visits) / double(rays);
    state.counters["hits/ray"] = double(found) / double(rays);
    state.counters["time/ray"] = benchmark::Counter(double(rays), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RaysOcc(benchmark::State& state)
{
    const Scene& scene = sceneOf(int(state.range(0)));
    const opencascade::handle<OccSet> set = occSet(scene);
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
}

BENCHMARK(BM_BuildOurs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOcc)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaysOurs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaysOcc)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
