#pragma once

#include "selection/BVH.h"
#include "selection/Result.h"

#include "rob/Line.h"
#include "rob/Pos.h"
#include "rob/Triangle.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class TopoDS_Shape;

namespace vtl::visual {
class Visual;
class SolidVisual;
class LineVisual;
class InstanceFrameVisual;
class PointCloudVisual;
class PointVisual;
class CurveVisual;
struct Ray;
} // namespace vtl::visual

namespace vtl::selection {

class SelectableObject;

// The process-wide picking service: one selectable object per registered
// visual, and a hierarchy over their world boxes (container 0 for every kind
// but point clouds, container 1 for point clouds).
//
// Threads: one shared mutex guards the registry, the objects and the trees.
// Queries (picks, rectangles, lassos, senses) hold it shared and may run on
// any thread at once; registration, removal, flag changes and `update` hold
// it exclusively. Queries project with the camera snapshot that the render
// thread publishes once per frame, never with the live camera. `update`
// reads the visuals' poses, so its caller keeps the scene still (the scene's
// lock or the render thread).
class VisualSelection
{
public:
    using PointSelection = std::unordered_map<unsigned, std::vector<std::size_t>>;

    // Null until Init has made the service.
    static VisualSelection* Get();

    // Records the calling thread as the render thread on the first call.
    void MarkRenderThread();
    bool isRenderThread() const;

    bool hasVisual(visual::Visual* visual) const;
    // Throws std::out_of_range for a visual that is not registered.
    const SelectableObject* getObject(visual::Visual* visual) const;

    // Registration; a visual already registered keeps its object.
    void addShape(const TopoDS_Shape& shape, visual::SolidVisual* visual, bool detectable = true);
    // Every mesh visual of the subtree.
    void addMeshVisual(visual::Visual* visual, bool detectable = true, bool priority = false);
    void addFrameVisual(visual::InstanceFrameVisual* visual);
    void addLineVisual(visual::LineVisual* visual);
    void addPointCloudVisual(visual::PointCloudVisual* visual, bool detectable = true);
    void addPointVisual(visual::PointVisual* visual, bool detectable = true);
    void addCurveVisual(const TopoDS_Shape& shape, visual::CurveVisual* visual, bool detectable = true);

    void removeObject(visual::Visual* visual);
    void removeCompoundObject(visual::Visual* visual);
    void setObjectEnabled(visual::Visual* visual, bool enabled);
    void enableObject(visual::Visual* visual) { setObjectEnabled(visual, true); }
    void disableObject(visual::Visual* visual) { setObjectEnabled(visual, false); }
    void setCompoundObjectEnabled(visual::Visual* visual, bool enabled);
    void setDetectable(visual::Visual* visual, bool detectable);
    void setLineEnabled(bool enabled);
    // The last setLineEnabled: whether line objects take part in picks.
    bool isLineEnabled() const { return linesEnabled; }
    // Rebuilds a solid's object after the set of its visible faces changed.
    void updateShapeFaces(visual::SolidVisual* visual);
    bool isEnabled(visual::Visual* visual) const;

    // The visual (and its subtree) moved.
    void markDirty(visual::Visual* visual);
    // Brings the objects and the trees up to date when anything changed.
    void update();
    bool isDirty() const { return dirty; }

    // Render thread, once per frame: the camera the queries project with.
    void takeCameraSnapshot();

    // The nearest hit under a view pixel; when nothing is hit, `point` is
    // where the ray meets the grid plane.
    Result select(float x, float y) const;
    Result select(const visual::Ray& ray) const;
    // The nearest face under a view pixel: what lies in front of it without
    // a face (a curve drawn on it, a frame) is looked through.
    Result selectFace(float x, float y) const;
    Result selectFace(const visual::Ray& ray) const;
    Result selectPointInCloud(float x, float y) const;
    Result selectPointInCloud(const visual::Ray& ray) const;
    // The first detectable object the triangle or segment touches; `valid`
    // is false while the trees are being rebuilt.
    Result sense(const rob::TriangleTemplate<float>& triangle) const;
    Result sense(const rob::LineTemplate<float>& segment) const;
    std::vector<visual::Visual*> boxSelect(float x0, float y0, float x1, float y1) const;
    PointSelection boxSelectPointCloud(float x0, float y0, float x1, float y1) const;
    // Point indices come out ascending per cloud.
    PointSelection lassoSelectPointCloud(const std::vector<rob::PosTemplate<float>>& lasso) const;
    PointSelection convexSelectPointCloud(const std::vector<rob::PosTemplate<float>>& lasso) const
    {
        return lassoSelectPointCloud(lasso);
    }

private:
    friend void Init();
    VisualSelection() = default;
    void checkThread() const;
    // Brings every dirty object's pose and world box up to date.
    void updateWorldBoxes();
    std::unique_lock<std::shared_mutex> writeLock() const;
    std::shared_lock<std::shared_mutex> readLock() const;
    template <typename Object, typename V>
    void addObject(V* visual, std::size_t container);
    void removeLocked(visual::Visual* visual);
    static std::size_t containerOf(const visual::Visual* visual);
    // The nearest hit that `wanted` (when given) accepts.
    Result pick(const visual::Ray& ray, std::size_t container,
                const std::function<bool(const Result&)>& wanted = {}) const;
    template <typename Shape>
    using TreeQuery = std::size_t (BVH::*)(const Shape&, std::vector<BVHPrimitive*>&) const;
    template <typename Shape>
    Result senseWith(const Shape& shape, TreeQuery<Shape> query) const;

    mutable std::shared_mutex mutex;
    mutable std::atomic<int> writersWaiting{0};
    std::unordered_map<visual::Visual*, SelectableObject*> visToObject;
    std::array<PrimitiveContainer, 2> containers;
    std::atomic<bool> dirty{false};
    std::atomic<bool> linesEnabled{true};
    std::once_flag renderThreadOnce;
    std::atomic<bool> renderThreadMarked{false};
    // The platform's own thread id; the printed diagnostic gives the kernel's.
    std::thread::id renderThreadId;
};

// Creates the service; calling it again does nothing. The application's
// start calls it before the 3D scene exists.
void Init();
void Finish();

} // namespace vtl::selection
