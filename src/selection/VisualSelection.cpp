/*
 * Keeps a registry of pickable visuals and answers ray, rectangle, lasso and contact queries from
 * two bounding volume trees. Registration, removal and enabling edit the map and the object lists
 * under the exclusive lock and raise `dirty`; `update` then refreshes the world boxes, rebuilds
 * both trees and clears the flag. Picking and selection queries take the shared lock and return an
 * empty or invalid result while `dirty` is set, so a newly added visual can be found only after
 * the next `update`. Queries in view coordinates go through the latest camera snapshot first.
 */
#include "selection/VisualSelection.h"

#include "selection/CameraSnapshot.h"
#include "selection/LassoSelector.h"
#include "selection/PlaneBoundedVolume.h"
#include "selection/SelectableObject.h"

#include "visual/Camera.h"
#include "visual/CurveVisuals.h"
#include "visual/PaintVisual.h"
#include "visual/Scene.h"
#include "visual/TargetVisuals.h"
#include "visual/Visual.h"
#include "visual/Visuals.h"

#include "broker/SignalBroker.h"

#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <stdexcept>

#include <unistd.h>

namespace vtl::selection {

namespace {

// The visual and its descendants, breadth first; `into` decides whether the
// walk descends below a visual.
void walkVisuals(visual::Visual* root, const std::function<void(visual::Visual*)>& f,
                 const std::function<bool(visual::Visual*)>& into = {})
{
    // The root is visited without asking `into`, so a caller's filter applies to descendants only.
    // A child that is refused takes its whole subtree out of the walk.
    std::deque<visual::Visual*> pending{root};
    while (!pending.empty()) {
        visual::Visual* current = pending.front();
        pending.pop_front();
        f(current);
        for (visual::Visual* child : current->getChildren())
            if (!into || into(child))
                pending.push_back(child);
    }
}

int gridAxis()
{
    const visual::Scene* scene = visual::Scene::Get();
    // Used as an index into ray vectors, hence the clamp to 0..2; without a scene the third axis
    // is taken.
    return scene ? std::clamp(scene->getSettings().gridNormalDir, 0, 2) : 2;
}

} // namespace

namespace {
// Made once by Init and never destroyed: visuals still registered at exit
// belong to a scene that is not torn down either.
std::atomic<VisualSelection*> instance{nullptr};
std::once_flag serviceMade;
} // namespace

VisualSelection* VisualSelection::Get() { return instance.load(); }

void Init()
{
    std::call_once(serviceMade, [] { instance = new VisualSelection(); });
}

void Finish() {}

void VisualSelection::MarkRenderThread()
{
    // The id is written before the atomic flag. A thread that sees the flag set therefore also
    // sees the finished id, which is why readers test the flag first.
    std::call_once(renderThreadOnce, [this] {
        renderThreadId = std::this_thread::get_id();
        renderThreadMarked = true;
    });
}

bool VisualSelection::isRenderThread() const
{
    return renderThreadMarked && renderThreadId == std::this_thread::get_id();
}

// Registration is safe from any thread under the lock; a call from another
// thread than the scene's is still reported, since the visual it names may
// be changing under the render thread, and so is one made before the scene
// ran its tasks at all. The call goes on: assertions stay on in every build
// here, and a diagnostic must not end the program.
void VisualSelection::checkThread() const
{
    if (!renderThreadMarked || renderThreadId != std::this_thread::get_id()) {
        std::printf("Catch non render thread: %u\n", unsigned(gettid()));
        std::fflush(stdout);
    }
}

// glibc's reader-writer lock lets a stream of readers starve a writer; a
// writer that waits holds new readers back, so the render thread's
// registrations never wait behind a busy query loop.
std::unique_lock<std::shared_mutex> VisualSelection::writeLock() const
{
    // Raised before blocking on the mutex, which makes `readLock` hold back newcomers, and lowered
    // once the lock is held, when the mutex itself keeps readers out.
    ++writersWaiting;
    std::unique_lock lock(mutex);
    --writersWaiting;
    return lock;
}

std::shared_lock<std::shared_mutex> VisualSelection::readLock() const
{
    // This wait only gives writers precedence; exclusion comes from the shared lock below. A
    // thread must not call it while already holding the lock: a waiting writer would need the
    // first hold released, and the second call would spin forever.
    while (writersWaiting > 0)
        std::this_thread::yield();
    return std::shared_lock(mutex);
}

std::size_t VisualSelection::containerOf(const visual::Visual* visual)
{
    return visual->isType(VisualType::PointCloud) ? 1 : 0;
}

bool VisualSelection::hasVisual(visual::Visual* visual) const
{
    auto lock = readLock();
    return visToObject.contains(visual);
}

const SelectableObject* VisualSelection::getObject(visual::Visual* visual) const
{
    // The lock covers the lookup, not the use of the result. Removing the visual deletes the
    // object, so the pointer must not be kept beyond that.
    auto lock = readLock();
    return visToObject.at(visual);
}

bool VisualSelection::isEnabled(visual::Visual* visual) const
{
    auto lock = readLock();
    const auto it = visToObject.find(visual);
    return it != visToObject.end() && it->second->enabled;
}

template <typename Object, typename V>
void VisualSelection::addObject(V* visual, std::size_t container)
{
    // Expects the write lock to be held. Testing before allocating keeps one object per visual,
    // listed once in the map and once in a container; `removeLocked` relies on that pairing.
    if (visToObject.contains(visual))
        return;
    auto* object = new Object(visual);
    containers[container].add(object);
    visToObject.emplace(visual, object);
}

void VisualSelection::addShape(const TopoDS_Shape& shape, visual::SolidVisual* visual, bool detectable)
{
    checkThread();
    auto lock = writeLock();
    // Set ahead of the duplicate test, so even a repeated registration causes a rebuild at the
    // next `update`.
    dirty = true;
    if (visToObject.contains(visual))
        return;
    auto* object = new ShapeObject(shape, visual);
    object->detectable = detectable;
    containers[0].add(object);
    visToObject.emplace(visual, object);
}

void VisualSelection::addMeshVisual(visual::Visual* root, bool detectable, bool priority)
{
    checkThread();
    auto lock = writeLock();
    dirty = true;
    walkVisuals(root, [&](visual::Visual* v) {
        // Visuals of other types are passed over, but their children are still walked. One already
        // registered keeps its object and its flags, whatever this call asks for.
        if (!v->isType({VisualType::Mesh, VisualType::Paint}) || visToObject.contains(v))
            return;
        MeshObject* object = nullptr;
        // The paint cast is tried first, so a visual that satisfies both casts gets the paint
        // constructor.
        if (auto* paint = dynamic_cast<visual::PaintVisual*>(v))
            object = new MeshObject(paint);
        else if (auto* mesh = dynamic_cast<visual::MeshVisual*>(v))
            object = new MeshObject(mesh);
        else
            return;
        object->priority = priority;
        object->detectable = detectable;
        containers[0].add(object);
        visToObject.emplace(v, object);
    });
}

void VisualSelection::addFrameVisual(visual::InstanceFrameVisual* visual)
{
    checkThread();
    auto lock = writeLock();
    dirty = true;
    addObject<LineObject>(visual, 0);
}

void VisualSelection::addLineVisual(visual::LineVisual* visual)
{
    checkThread();
    auto lock = writeLock();
    dirty = true;
    addObject<LineObject>(visual, 0);
}

void VisualSelection::addPointCloudVisual(visual::PointCloudVisual* visual, bool detectable)
{
    checkThread();
    auto lock = writeLock();
    dirty = true;
    if (visToObject.contains(visual))
        return;
    auto* object = new PointCloudObject(visual);
    object->detectable = detectable;
    containers[containerOf(visual)].add(object);
    visToObject.emplace(visual, object);
}

void VisualSelection::addPointVisual(visual::PointVisual* visual, bool detectable)
{
    checkThread();
    auto lock = writeLock();
    dirty = true;
    if (visToObject.contains(visual))
        return;
    auto* object = new PointObject(visual);
    object->detectable = detectable;
    containers[0].add(object);
    visToObject.emplace(visual, object);
}

void VisualSelection::addCurveVisual(const TopoDS_Shape& shape, visual::CurveVisual* visual, bool detectable)
{
    checkThread();
    auto lock = writeLock();
    dirty = true;
    if (visToObject.contains(visual))
        return;
    auto* object = new CurveObject(shape, visual);
    object->detectable = detectable;
    containers[0].add(object);
    visToObject.emplace(visual, object);
}

// The old tree still points at the object until the next update; no query
// walks it meanwhile, since `dirty` is set under the same lock.
void VisualSelection::removeLocked(visual::Visual* visual)
{
    // The caller holds the write lock, which lets `removeCompoundObject` drop a whole subtree in
    // one exclusive section. An unregistered visual is ignored and does not raise `dirty`.
    const auto it = visToObject.find(visual);
    if (it == visToObject.end())
        return;
    dirty = true;
    SelectableObject* object = it->second;
    visToObject.erase(it);
    // The list is chosen by object kind here but by `containerOf` or a fixed index on
    // registration. The two must agree, or the erase would search the wrong list and leave a
    // pointer to the deleted object behind.
    auto& list = containers[object->kind == SelectableObject::PointCloud ? 1 : 0].primitives;
    list.erase(std::remove(list.begin(), list.end(), static_cast<BVHPrimitive*>(object)), list.end());
    delete object;
}

void VisualSelection::removeObject(visual::Visual* visual)
{
    checkThread();
    auto lock = writeLock();
    removeLocked(visual);
}

void VisualSelection::removeCompoundObject(visual::Visual* visual)
{
    auto lock = writeLock();
    dirty = true;
    if (visToObject.empty())
        return;
    walkVisuals(visual, [this](visual::Visual* v) {
        if (!visToObject.contains(v))
            return;
        // Checked per registered visual rather than on entry, so removing a subtree that holds
        // nothing pickable prints no diagnostic from another thread.
        checkThread();
        removeLocked(v);
    });
}

void VisualSelection::setObjectEnabled(visual::Visual* visual, bool enabled)
{
    checkThread();
    auto lock = writeLock();
    if (const auto it = visToObject.find(visual); it != visToObject.end()) {
        dirty = true;
        it->second->enabled = enabled;
    }
}

void VisualSelection::setCompoundObjectEnabled(visual::Visual* visual, bool enabled)
{
    auto lock = writeLock();
    dirty = true;
    // The given visual is switched even if it is itself attached or anchored; attached or anchored
    // descendants keep their state, along with everything below them.
    walkVisuals(
        visual,
        [&](visual::Visual* v) {
            if (const auto it = visToObject.find(v); it != visToObject.end())
                it->second->enabled = enabled;
        },
        [](visual::Visual* child) { return !child->isAttached() && !child->isAnchored(); });
}

void VisualSelection::setDetectable(visual::Visual* visual, bool detectable)
{
    checkThread();
    auto lock = writeLock();
    // `dirty` stays as it is: `senseWith` reads this flag from each candidate after the tree
    // query, so the change takes effect without a rebuild.
    if (const auto it = visToObject.find(visual); it != visToObject.end())
        it->second->detectable = detectable;
}

// A line object switched on is brought up to date at once. The selection
// proxy switches on the simulation thread, which also runs `update`, while
// no frame renders.
void VisualSelection::setLineEnabled(bool enabled)
{
    auto lock = writeLock();
    linesEnabled = enabled;
    bool changed = false;
    for (auto& [visual, object] : visToObject) {
        if (object->kind != SelectableObject::Line)
            continue;
        // Accumulates over all line objects, so one that flips is enough to have the trees
        // rebuilt. If every one already has the wanted state, the trees stay valid for queries.
        changed = changed || object->enabled != enabled;
        object->enabled = enabled;
        if (enabled)
            object->update();
    }
    if (changed)
        dirty = true;
}

void VisualSelection::updateShapeFaces(visual::SolidVisual* visual)
{
    bool detectable = false;
    {
        // Read before the removal deletes the object that holds the flag. The inner block releases
        // the shared lock first, since the calls below take the same mutex exclusively and would
        // otherwise block on this thread's own hold. An unregistered visual throws here, before
        // anything has been removed.
        auto lock = readLock();
        detectable = visToObject.at(visual)->detectable;
    }
    removeCompoundObject(visual);
    addShape(visual->getShape(), visual, detectable);
}

void VisualSelection::markDirty(visual::Visual* visual)
{
    auto lock = writeLock();
    if (visToObject.empty())
        return;
    walkVisuals(visual, [this](visual::Visual* v) {
        if (const auto it = visToObject.find(v); it != visToObject.end()) {
            // Two flags are set: the object's own, marking it as moved, and the service's, which
            // turns queries away until `update` has run. A subtree without registered visuals sets
            // neither.
            it->second->dirty = true;
            dirty = true;
        }
    });
}

void VisualSelection::update()
{
    {
        auto lock = writeLock();
        if (!dirty)
            return;
        // Must precede the build, because both the validity test and the trees work from these
        // boxes.
        updateWorldBoxes();
        for (PrimitiveContainer& container : containers) {
            // Objects without geometry have no box and take no part.
            std::vector<BVHPrimitive*> placed;
            placed.reserve(container.primitives.size());
            for (BVHPrimitive* p : container.primitives)
                if (p->box.isValid())
                    placed.push_back(p);
            // The tree gets only the placed objects while `primitives` keeps them all. With three
            // objects, one of them without a valid box, the tree covers two, and the third joins
            // in a later update once it has a box.
            container.tree = BVHBuilder(placed).build();
        }
        dirty = false;
    }
    // Sent after the write lock is released, so a listener that queries the service in response
    // can take the shared lock. The early return above sends nothing.
    broker::SignalBroker::snapResultInvalidated();
}

// Under the write lock of update.
void VisualSelection::updateWorldBoxes()
{
    for (PrimitiveContainer& container : containers)
        for (BVHPrimitive* p : container.primitives)
            static_cast<SelectableObject*>(p)->update();
}

void VisualSelection::takeCameraSnapshot()
{
    // Without a camera nothing is published here, and queries go on with whatever snapshot is
    // current.
    if (const visual::Camera* camera = visual::Camera::Get())
        CameraSnapshot::Publish(CameraSnapshot::Take(*camera));
}

// --- Queries -----------------------------------------------------------------

Result VisualSelection::pick(const visual::Ray& ray, std::size_t container,
                             const std::function<bool(const Result&)>& wanted) const
{
    std::vector<BVHPrimitive*> candidates;
    // The caller must hold the shared lock and have found `dirty` clear, because the tree may
    // point at deleted objects until it is rebuilt. The tree only narrows by box; `select` on each
    // candidate decides the real hit.
    containers[container].tree.rayQuery(ray, candidates);
    Result best;
    for (BVHPrimitive* p : candidates) {
        const auto* object = static_cast<SelectableObject*>(p);
        // Handles hide parts they keep registered (the drag handle's
        // assists); a hidden part must not take the pick from a shown one.
        if (object->priority && !object->visual->isVisible())
            continue;
        Result r = p->select(ray);
        if (!r.hit || (wanted && !wanted(r)))
            continue;
        // A priority object wins regardless of depth: its accepted hit at depth 9 is returned even
        // if an ordinary object was hit at depth 2.
        if (object->priority)
            return r;
        // The comparison is strict, so of two hits at equal depth the earlier candidate is kept.
        if (best.depth > r.depth)
            best = std::move(r);
    }
    return best;
}

Result VisualSelection::select(const visual::Ray& ray) const
{
    auto lock = readLock();
    if (dirty)
        return {};
    Result best = pick(ray, 0);
    if (!best.hit) {
        const int a = gridAxis();
        const auto& o = ray.origin;
        const auto& d = ray.direction;
        // A ray running almost parallel to the grid plane has no usable crossing and would divide
        // by nearly zero, so the origin is given instead.
        if (std::abs(d[a]) < 1.1920929e-7f) {
            best.point = rob::Posf(0, 0, 0);
        } else {
            // For axis 2, origin (1, 2, 10) and direction (0, 0.6, -0.8), t is 12.5 and the point
            // (1, 9.5, 0). `hit` stays false, which tells callers this is a grid point and not an
            // object.
            const float t = -o[a] / d[a];
            best.point = rob::Posf(o.x + t * d.x, o.y + t * d.y, o.z + t * d.z);
        }
    }
    return best;
}

Result VisualSelection::select(float x, float y) const
{
    const auto camera = CameraSnapshot::Current();
    if (!camera)
        return {};
    return select(camera->viewportRay(x, y));
}

Result VisualSelection::selectFace(const visual::Ray& ray) const
{
    auto lock = readLock();
    if (dirty)
        return {};
    // The filter runs before the priority rule in `pick`, so even a priority object is looked
    // through when its hit carries no face.
    return pick(ray, 0, [](const Result& r) { return bool(r.face); });
}

Result VisualSelection::selectFace(float x, float y) const
{
    const auto camera = CameraSnapshot::Current();
    if (!camera)
        return {};
    return selectFace(camera->viewportRay(x, y));
}

Result VisualSelection::selectPointInCloud(const visual::Ray& ray) const
{
    auto lock = readLock();
    if (dirty)
        return {};
    return pick(ray, 1);
}

Result VisualSelection::selectPointInCloud(float x, float y) const
{
    const auto camera = CameraSnapshot::Current();
    if (!camera)
        return {};
    return selectPointInCloud(camera->viewportRay(x, y));
}

template <typename Shape>
Result VisualSelection::senseWith(const Shape& shape, TreeQuery<Shape> query) const
{
    auto lock = readLock();
    Result result;
    if (dirty) {
        // Separates "cannot tell yet" from a real miss, which a plain empty result would not do.
        result.valid = false;
        return result;
    }
    std::vector<BVHPrimitive*> candidates;
    (containers[0].tree.*query)(shape, candidates);
    for (BVHPrimitive* p : candidates) {
        if (!static_cast<SelectableObject*>(p)->detectable)
            continue;
        result = p->sense(shape);
        // Stops at the first contact in the order the tree yields candidates, so the object
        // reported need not be the nearest one.
        if (result.hit)
            break;
    }
    return result;
}

Result VisualSelection::sense(const rob::TriangleTemplate<float>& triangle) const
{
    return senseWith(triangle, &BVH::triangleQuery);
}

Result VisualSelection::sense(const rob::LineTemplate<float>& segment) const
{
    return senseWith(segment, &BVH::lineQuery);
}

std::vector<visual::Visual*> VisualSelection::boxSelect(float x0, float y0, float x1, float y1) const
{
    std::vector<visual::Visual*> out;
    const auto camera = CameraSnapshot::Current();
    auto lock = readLock();
    if (dirty || !camera)
        return out;
    const PlaneBoundedVolume volume(*camera, x0, y0, x1, y1);
    std::vector<BVHPrimitive*> candidates;
    containers[0].tree.volumeQuery(volume, candidates);
    // Each candidate is tested again with its own box. Boxes alone decide: a visual whose box
    // reaches into the rectangle is selected even if its geometry does not.
    for (BVHPrimitive* p : candidates)
        if (volume.intersects(p->box) != PlaneBoundedVolume::Intersection::Outside)
            out.push_back(static_cast<SelectableObject*>(p)->visual);
    return out;
}

VisualSelection::PointSelection VisualSelection::boxSelectPointCloud(float x0, float y0, float x1, float y1) const
{
    PointSelection out;
    const auto camera = CameraSnapshot::Current();
    auto lock = readLock();
    if (dirty || !camera)
        return out;
    const PlaneBoundedVolume volume(*camera, x0, y0, x1, y1);
    for (BVHPrimitive* p : containers[1].primitives) {
        // This loop goes through the object list, not the tree, so it has to skip disabled objects
        // and those without a valid box itself.
        if (!p->enabled || !p->box.isValid()
            || volume.intersects(p->box) == PlaneBoundedVolume::Intersection::Outside)
            continue;
        auto* object = static_cast<SelectableObject*>(p);
        std::vector<std::size_t> indices;
        // Clouds without a selected point get no entry, so a caller can take each key as a visual
        // with at least one index.
        if (volume.selectPoints(*object, indices) > 0)
            out[object->visual->getId()] = std::move(indices);
    }
    return out;
}

VisualSelection::PointSelection VisualSelection::lassoSelectPointCloud(const std::vector<rob::Posf>& lasso) const
{
    PointSelection out;
    const auto camera = CameraSnapshot::Current();
    auto lock = readLock();
    if (dirty || !camera)
        return out;
    const LassoSelector selector(*camera, lasso);
    for (const auto& [kind, primitive] : selector.collect(containers[1].tree, rob::PoseTemplate<float>())) {
        // The downcast holds because container 1 receives nothing but point cloud objects.
        auto* object = static_cast<PointCloudObject*>(primitive);
        if (!object->enabled)
            continue;
        if (kind == LassoSelector::CandidateKind::Whole) {
            // A cloud classed as wholly inside skips the per-point lasso test, but points with a
            // non-finite coordinate are still left out. With four points and a NaN in the third,
            // the entry becomes 0, 1, 3.
            const auto& points = object->cloud()->getPoints();
            std::vector<std::size_t>& entry = out[object->visual->getId()];
            entry.clear();
            entry.reserve(points.size());
            for (std::size_t i = 0; i < points.size(); ++i)
                if (std::isfinite(points[i].x) && std::isfinite(points[i].y) && std::isfinite(points[i].z))
                    entry.push_back(i);
        } else {
            selector.selectPointCloud(object, out);
        }
    }
    return out;
}

} // namespace vtl::selection
