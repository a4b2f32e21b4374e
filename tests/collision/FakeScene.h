/*
 * Gives collision tests a scene, poses and threads that they control themselves. FakeScene owns a
 * tree of visuals and answers questions about it through handles, and FakeHost adds world poses, a
 * real render thread and a GUI queue that runs only when asked. Rig puts a MuJoCo collision system
 * on top of such a host. Work passes between these threads, so a test changes something, calls
 * settle, and only then looks at the result.
 */
#pragma once

// A visual tree, world poses, a render thread and a GUI queue of our own for
// the MuJoCo collision system.

#include "collision/backend/mujoco/CollisionHost.h"
#include "collision/backend/mujoco/MujocoCollisionSystem.h"
#include "common/TaskQueue.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace coltest {

using vtl::VisualType;
using vtl::collision::CollisionHost;
using vtl::collision::VisualSource;
using vtl::rob::PoseTemplate;
using vtl::visual::Mesh;

struct FakeVisual {
    std::uint32_t id = 0;
    VisualType kind = VisualType::None;
    std::string name;
    PoseTemplate<float> pose;
    std::string meshName;
    std::shared_ptr<const Mesh> mesh;
    // These pointers do not own anything; the scene's map keeps every visual alive.
    std::vector<FakeVisual*> children;
};

// A closed box mesh from min to max (millimetres).
inline std::shared_ptr<Mesh> BoxMesh(const std::string& name, std::array<float, 3> lo, std::array<float, 3> hi)
{
    auto mesh = std::make_shared<Mesh>(name);
    // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is binary
    // 101, so it has high x, low y and high z.
    for (int i = 0; i < 8; ++i)
        mesh->addVertex(i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]);
    // Each side is two triangles, wound so that their normals point outwards.
    const std::uint32_t faces[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (std::uint32_t f : faces)
        mesh->addIndex(f);
    return mesh;
}

// Several closed boxes in one mesh: a non-convex body when they are apart.
inline std::shared_ptr<Mesh> BoxesMesh(const std::string& name,
                                       const std::vector<std::pair<std::array<float, 3>, std::array<float, 3>>>& boxes)
{
    auto mesh = std::make_shared<Mesh>(name);
    for (const auto& [lo, hi] : boxes) {
        const auto one = BoxMesh(name, lo, hi);
        // Read before this box's vertices go in, since its indices count from there: the second
        // box starts at 8.
        const auto base = std::uint32_t(mesh->getVertexCount());
        for (const auto& v : one->vertices)
            mesh->addVertex(v);
        for (std::uint32_t i : one->indices)
            mesh->addIndex(base + i);
    }
    return mesh;
}

class FakeScene : public VisualSource {
public:
    FakeVisual* add(std::uint32_t id, VisualType kind, const std::string& name, FakeVisual* parent = nullptr,
                    PoseTemplate<float> pose = {})
    {
        // Ids must be unique within a scene. Adding one again destroys the earlier visual, while a
        // parent may still point to it.
        auto& visual = visuals[id];
        visual = std::make_unique<FakeVisual>();
        visual->id = id;
        visual->kind = kind;
        visual->name = name;
        visual->pose = pose;
        if (parent)
            parent->children.push_back(visual.get());
        return visual.get();
    }
    // A part holding one mesh body.
    FakeVisual* part(std::uint32_t id, std::shared_ptr<const Mesh> mesh, FakeVisual* parent = nullptr)
    {
        FakeVisual* p = add(id, VisualType::Part, "part " + std::to_string(id), parent);
        // The body takes the part's id plus 1000, so part 10 brings body 1010, and a test must not
        // use that id for something else.
        body(id + 1000, p, std::move(mesh));
        return p;
    }
    FakeVisual* body(std::uint32_t id, FakeVisual* parent, std::shared_ptr<const Mesh> mesh,
                     VisualType kind = VisualType::Mesh, PoseTemplate<float> pose = {})
    {
        FakeVisual* b = add(id, kind, "body " + std::to_string(id), parent, pose);
        // The name has to be read before the next line moves the mesh away, and the mesh must not
        // be null.
        b->meshName = mesh->getName();
        b->mesh = std::move(mesh);
        return b;
    }

    Handle find(std::uint32_t objectId) const override
    {
        const auto it = visuals.find(objectId);
        return it == visuals.end() ? nullptr : it->second.get();
    }
    std::uint32_t id(Handle v) const override { return get(v)->id; }
    VisualType kind(Handle v) const override { return get(v)->kind; }
    std::string name(Handle v) const override { return get(v)->name; }
    std::vector<Handle> children(Handle v) const override
    {
        return {get(v)->children.begin(), get(v)->children.end()};
    }
    PoseTemplate<float> pose(Handle v) const override { return get(v)->pose; }
    std::string meshName(Handle v) const override { return get(v)->meshName; }
    std::shared_ptr<const Mesh> mesh(Handle v) const override { return get(v)->mesh; }

private:
    // Handles come from find and children, which give out pointers to FakeVisual, so casting back
    // is valid only for those.
    static const FakeVisual* get(Handle v) { return static_cast<const FakeVisual*>(v); }
    std::map<std::uint32_t, std::unique_ptr<FakeVisual>> visuals;
};

class FakeHost : public CollisionHost {
public:
    FakeHost() { render.run(); }
    // The thread is stopped here, before the members go, because its tasks use the mutex and the
    // condition variable, which are destroyed before the queue.
    ~FakeHost() override { render.terminate(); }

    VisualSource& visuals() override { return scene; }
    void postRender(std::function<void()> task) override
    {
        render.addTask([this, task = std::move(task)] {
            std::unique_lock lock(mutex);
            opened.wait(lock, [&] { return !held; });
            // The lock is dropped before the task runs, since the task may call postGui or
            // worldPose, which take the same non-recursive mutex.
            lock.unlock();
            task();
        });
    }
    void postGui(std::function<void()> task) override
    {
        std::lock_guard lock(mutex);
        gui.push_back(std::move(task));
    }
    PoseTemplate<double> worldPose(std::uint32_t id) override
    {
        std::lock_guard lock(mutex);
        const auto it = poses.find(id);
        // An id without a pose sits at the default pose instead of failing.
        return it == poses.end() ? PoseTemplate<double>() : it->second;
    }
    std::shared_ptr<sdf::Element> station() override { return stationElement; }

    void setPose(std::uint32_t id, const PoseTemplate<double>& pose)
    {
        std::lock_guard lock(mutex);
        poses[id] = pose;
    }
    void setPose(std::uint32_t id, double x, double y, double z)
    {
        setPose(id, PoseTemplate<double>(vtl::rob::PosTemplate<double>(x, y, z)));
    }
    // Render tasks wait while held, as when the 3D view draws no frame.
    void hold(bool on)
    {
        {
            std::lock_guard lock(mutex);
            held = on;
        }
        // Notified after the lock is released, so the woken render thread does not run straight
        // into it.
        opened.notify_all();
    }
    // Runs the GUI tasks posted so far; false when there were none.
    bool runGui()
    {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex);
            // The tasks are swapped out and run without the lock, so they may post further tasks,
            // which wait for the next call.
            tasks.swap(gui);
        }
        for (auto& task : tasks)
            task();
        return !tasks.empty();
    }

    FakeScene scene;
    std::shared_ptr<sdf::Element> stationElement;
    vtl::common::TaskQueue render{"FakeRender"};

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool held = false;
    std::deque<std::function<void()>> gui;
    std::map<std::uint32_t, PoseTemplate<double>> poses;
};

// A system over a fake host that the test keeps a hand on.
struct Rig {
    // This is a plain pointer to the host that the system owns, valid only while the system lives.
    FakeHost* host;
    std::unique_ptr<vtl::collision::MujocoCollisionSystem> system;

    Rig()
    {
        auto owned = std::make_unique<FakeHost>();
        // Taken before the move below, which empties owned.
        host = owned.get();
        system = std::make_unique<vtl::collision::MujocoCollisionSystem>(std::move(owned));
    }
    ~Rig()
    {
        // A test may end while render tasks are held, and without this settle would wait for them
        // forever.
        host->hold(false);
        settle();
    }
    FakeScene& scene() { return host->scene; }

    // Until the render thread, the worker and the GUI queue have nothing left.
    void settle()
    {
        // A GUI task can post new work, so the round is repeated until one finds the GUI queue
        // empty.
        do {
            host->render.waitIdle();
            system->waitIdle();
        } while (host->runGui());
    }
};

} // namespace coltest
