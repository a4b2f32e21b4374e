#pragma once

#include "visual/Visual.h"

#include "rob/Pose.h"
#include "rob/Vec2.h"
#include "rob/Vec3.h"

#include <atomic>
#include <memory>
#include <string>

namespace vtl::visual {

struct Ray;

// A visual that stands for a piece of the user interface in the 3D view (a
// handle) rather than for a station object. It hangs nowhere until attached.
class GuiVisual : public Visual
{
public:
    explicit GuiVisual(const std::string& name);
    GuiVisual(const GuiVisual&) = default;
    GuiVisual& operator=(const GuiVisual&) = default;

    // The world displacement along `axis` (in the handle's own frame) that a
    // mouse movement from `from` to `to` (viewport pixels) makes on a handle
    // at the world pose `pose`. Uses the scene camera; throws
    // std::logic_error "The line is parallel with the plane" when a view ray
    // runs along the drag plane.
    static rob::Vec3Template<float> MouseDisplacement(const rob::Vec2Template<float>& from,
                                                      const rob::Vec2Template<float>& to,
                                                      const rob::PoseTemplate<float>& pose,
                                                      const rob::Vec3Template<float>& axis);
    // The same for the view rays through the two positions.
    static rob::Vec3Template<float> MouseDisplacement(const Ray& from, const Ray& to,
                                                      const rob::PoseTemplate<float>& pose,
                                                      const rob::Vec3Template<float>& axis);
};

// A handle that keeps its size on the screen: before every frame it scales
// itself in proportion to its distance from the camera. Its mesh parts can
// be registered for picking with priority. Its parent's world scale must be 1.
class FixedSizeHandle : public GuiVisual
{
public:
    FixedSizeHandle(const std::string& name, Visual* parent);
    ~FixedSizeHandle() override;
    FixedSizeHandle(const FixedSizeHandle&) = delete;
    FixedSizeHandle& operator=(const FixedSizeHandle&) = delete;

    // Render thread (the camera calls it before every frame).
    void updateScale();
    // Any thread: the registration itself runs as a render task. Repeated
    // calls queue nothing; the flag tells what was last asked for.
    void registerToSelection(bool priority);
    void unregisterFromSelection();
    bool isRegisteredInSelection() const { return registered.load(); }

    // The user's handle scale as it is used: outside [0.5, 10] it counts as 1.
    static float HandleFactor(float handleScale);
    // The scale of a handle `distance` away from the camera.
    static float ScaleAt(double distance, float factor);

private:
    class CameraListener;
    CameraListener* listener = nullptr;
    // Written by the callers' threads, read by the render thread.
    std::atomic<bool> registered{false};
    // Queued registration tasks hold a weak copy and skip a handle that is gone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    float lastScale = -1;
};

} // namespace vtl::visual
