/*
 * Turns mouse movement into motion along a handle's axis, and keeps handles the same size on
 * screen. A drag intersects two view rays with a plane through the handle and keeps the part along
 * the axis. A fixed-size handle rescales itself from a camera listener before rendering and marks
 * its pick data dirty when the scale changes. Registration for picking is recorded in an atomic
 * flag at once, while the picking service is changed in a render task.
 */
#include "visual/GuiVisual.h"

#include "visual/Camera.h"
#include "visual/CameraPreRender.h"
#include "visual/Scene.h"

#include "selection/VisualSelection.h"

#include <Ogre.h>

#include <cassert>
#include <cmath>
#include <stdexcept>

namespace vtl::visual {

GuiVisual::GuiVisual(const std::string& name) : Visual(name) { type = VisualType::Gui; }

rob::Vec3f GuiVisual::MouseDisplacement(const rob::Vec2Template<float>& from, const rob::Vec2Template<float>& to,
                                        const rob::PoseTemplate<float>& pose, const rob::Vec3f& axis)
{
    const Camera* camera = Camera::Get();
    if (!camera)
        throw std::logic_error("no scene camera");
    return MouseDisplacement(camera->getViewportRay(from.x, from.y), camera->getViewportRay(to.x, to.y), pose, axis);
}

rob::Vec3f GuiVisual::MouseDisplacement(const Ray& from, const Ray& to, const rob::PoseTemplate<float>& pose,
                                        const rob::Vec3f& axis)
{
    // Two planes contain the axis; the one that faces the viewer more
    // squarely is the drag plane, the other's normal lies in it across the
    // axis.
    rob::Vec3f n, m;
    // The axis is expected to be one positive coordinate axis. For X, n becomes Z and m becomes Y,
    // the normals of the two planes that contain it.
    if (axis.z > 0) {
        n.y = 1;
        m.x = 1;
    } else if (axis.x > 0) {
        n.z = 1;
        m.y = 1;
    }
    if (axis.y > 0) {
        n.z = 1;
        m.x = 1;
    }
    const rob::RotationTemplate<float> rotation = pose.rotation();
    n = rotation * n;
    m = rotation * m;
    const rob::Vec3f& d = to.direction;
    // The larger dot product means the ray hits that plane less obliquely, so small mouse steps
    // make smaller jumps. A tie keeps n.
    const bool second = std::abs(d.dot(m)) > std::abs(d.dot(n));
    const rob::Vec3f normal = (second ? m : n).normalized();
    const rob::Vec3f across = second ? n : m;
    const float offset = normal.dot(pose.pos.toVec3());
    auto meet = [&](const Ray& ray) {
        const float along = normal.dot(ray.direction);
        if (std::abs(along) < 0.001f)
            throw std::logic_error("The line is parallel with the plane");
        // Solves for the ray's distance to the plane. From z = 10 looking along -Z at the plane z
        // = 0, t is -(10 - 0) / -1 = 10.
        const float t = -(normal.dot(ray.origin.toVec3()) - offset) / along;
        return ray.origin + rob::Vec3f(ray.direction) * t;
    };
    const rob::Vec3f w = meet(to) - meet(from);
    // The difference lies in the drag plane, so removing its part across the axis leaves the part
    // along it: for X with Y across, (3, 2, 0) becomes (3, 0, 0).
    return w - across * w.dot(across);
}

// ---------------------------------------------------------------- fixed size

class FixedSizeHandle::CameraListener : public CameraPreRender
{
public:
    explicit CameraListener(FixedSizeHandle* handle) : CameraPreRender([handle] { handle->updateScale(); }) {}
};

FixedSizeHandle::FixedSizeHandle(const std::string& name, Visual* parent) : GuiVisual(name)
{
    if (parent)
        attachTo(parent);
    listener = new CameraListener(this);
}

FixedSizeHandle::~FixedSizeHandle()
{
    // Runs on the render thread, where the picking service takes changes:
    // the parts leave it now, before they are destroyed.
    if (registered.exchange(false))
        selection::VisualSelection::Get()->removeCompoundObject(this);
    // Expires the weak copies, so that tasks still queued skip this handle.
    alive.reset();
    delete listener;
}

float FixedSizeHandle::HandleFactor(float handleScale)
{
    return handleScale < 0.5f || handleScale > 10.0f ? 1.0f : handleScale;
}

// Proportional to the distance, which offsets perspective: 4000 away with factor 1 gives 1, and
// 8000 gives 2.
float FixedSizeHandle::ScaleAt(double distance, float factor) { return float(distance * 0.00025 * factor); }

void FixedSizeHandle::updateScale()
{
    const Camera* camera = Camera::Get();
    if (!camera || !sceneNode)
        return;
    const double distance = camera->getWorldPosition().distance(getWorldPosition());
    const Scene* scene = Scene::Get();
    const float s = ScaleAt(distance, HandleFactor(scene ? scene->getSettings().handleScale : 1.0f));
    if (const Ogre::SceneNode* parent = sceneNode->getParentSceneNode()) {
        [[maybe_unused]] const Ogre::Vector3 parentScale = parent->_getDerivedScale();
        // The scale set below is local, so a scaled parent would multiply it and spoil the screen
        // size.
        assert(parentScale.positionEquals(Ogre::Vector3::UNIT_SCALE, 0.001f));
    }
    setScale(s, s, s);
    // The pick data follow the size; a frame that kept it needs no rebuild.
    if (s != lastScale && registered.load())
        selection::VisualSelection::Get()->markDirty(this);
    lastScale = s;
}

void FixedSizeHandle::registerToSelection(bool priority)
{
    // exchange returns the former value, so of several threads calling at once only one queues the
    // task.
    if (registered.exchange(true))
        return;
    std::weak_ptr<int> life = alive;
    Scene::Get()->addRenderTask([this, life, priority] {
        if (!life.expired())
            selection::VisualSelection::Get()->addMeshVisual(this, false, priority);
    });
}

void FixedSizeHandle::unregisterFromSelection()
{
    if (!registered.exchange(false))
        return;
    std::weak_ptr<int> life = alive;
    Scene::Get()->addRenderTask([this, life] {
        if (!life.expired())
            selection::VisualSelection::Get()->removeCompoundObject(this);
    });
}

} // namespace vtl::visual
