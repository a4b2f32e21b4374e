/*
 * Computes camera poses that bring the whole scene, the world origin or one visual into view; the
 * camera itself is only read, never moved. The scene methods gather a world bounding box under the
 * scene lock, and viewPositionForBox turns its size and the field of view into a distance along
 * the view direction. SmallestTurnTo supplies the orientation where the camera has to turn. Some
 * methods call others with the lock held, so sceneMutex must allow the same thread to lock it
 * again.
 */
#include "visual/Camera.h"
#include "visual/OgreConvert.h"
#include "visual/Scene.h"
#include "visual/ViewPoses.h"
#include "visual/Visual.h"

#include "rob/RobTarget.h"
#include "sdformat/SdfManager.h"
#include "task/MoveInst.h"
#include "task/WObjDataItem.h"

#include <Ogre.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

namespace vtl::visual {

// Steps back from the centre against dir until a sphere of radius halfSize fits the view. With
// halfSize 100, a vfov of 90 degrees and factor 1 the distance is 100 / sin(45°), about 141;
// factor 0.5 narrows the angle and gives about 261.
rob::PosTemplate<float> viewPositionForBox(const rob::PosTemplate<float>& centre, float halfSize,
                                           const rob::DirTemplate<float>& dir, float vfov, float aspect,
                                           float factor)
{
    assert(aspect > 0 && "ratio > 0");
    // Written as a negation so that NaN is refused too. It also holds in builds where the assert
    // is compiled out.
    if (!(aspect > 0))
        throw std::logic_error("the view has no size");
    // The floor of 10 keeps the camera from ending up inside a tiny or flat object.
    const float r = std::max(halfSize, 10.0f);
    // In a view taller than wide the width is the limit: at aspect 0.5 a radius of 100 counts as
    // 200.
    const float radius = aspect > 1 ? r : r / aspect;
    const float distance = radius / std::sin(vfov / 2 * factor);
    return centre - rob::Vec3Template<float>(dir) * distance;
}

// Turns the camera, which looks along its own -Z, by the shortest way onto target. Looking along
// (0, 0, -1) with target (1, 0, 0) gives a turn of 90 degrees about (0, -1, 0).
rob::RotationTemplate<float> SmallestTurnTo(const rob::RotationTemplate<float>& current,
                                            const rob::DirTemplate<float>& target)
{
    const rob::Vec3Template<float> looking = current * rob::Vec3Template<float>(0, 0, -1);
    const float k = looking.dot(target);
    // Near 1 and -1 the cross product below vanishes and gives no axis. Aligned directions need no
    // turn; opposite ones take a half turn about the camera's own X axis.
    if (k > 0.999999f)
        return current;
    if (k < -0.999999f)
        return rob::RotationTemplate<float>(float(M_PI), current * rob::Vec3Template<float>(1, 0, 0)) * current;
    const rob::DirTemplate<float> axis(looking.cross(target));
    const float angle = std::acos(std::clamp(k, -1.0f, 1.0f));
    return rob::RotationTemplate<float>(angle, axis) * current;
}

namespace {

bool drawsBody(const Visual* v) { return v->isType({VisualType::Solid, VisualType::Mesh}); }

Ogre::AxisAlignedBox worldBox(const Visual* v) { return v->getSceneNode()->_getWorldAABB(); }

// False for a box nothing was merged into, and for an infinite one.
bool usable(const Ogre::AxisAlignedBox& box) { return box.isFinite(); }

} // namespace

rob::PoseTemplate<float> Scene::getViewPoseForDir(const rob::DirTemplate<float>& dir)
{
    std::lock_guard lock(sceneMutex);
    Ogre::AxisAlignedBox box;
    for (const auto& [id, v] : visuals)
        if (v->isVisible() && drawsBody(v))
            box.merge(worldBox(v));
    // With no visible body a cube of side 200 around the origin is framed instead.
    if (!usable(box))
        box = Ogre::AxisAlignedBox(-100, -100, -100, 100, 100, 100);
    Camera* camera = Camera::Get();
    const auto position = viewPositionForBox(fromOgre(box.getCenter()), box.getHalfSize().length(), dir,
                                             camera->getVFOV(), camera->getAspectRatio(), 1);
    return {position, rob::OrientTemplate<float>(SmallestTurnTo(camera->getWorldRotation(), dir))};
}

rob::PoseTemplate<float> Scene::getViewPoseForDir(const rob::DirTemplate<float>& dir, const rob::DirTemplate<float>& up)
{
    const rob::PosTemplate<float> position = getViewPoseForDir(dir).pos;
    // The camera looks along -Z, hence z is -dir. For dir (0, 0, -1) and up (0, 1, 0) this gives
    // the identity. The two must be perpendicular unit vectors for the axes to form a pure
    // rotation.
    const rob::Vec3Template<float> x = rob::Vec3Template<float>(dir).cross(up);
    const rob::Vec3Template<float> y = x.cross(dir);
    const rob::Vec3Template<float> z = -rob::Vec3Template<float>(dir);
    // The rotation whose columns are x, y and z as they are.
    const Ogre::Matrix3 axes(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return {position, orientFromOgre(Ogre::Quaternion(axes))};
}

rob::PoseTemplate<float> Scene::getViewAllPose()
{
    std::lock_guard lock(sceneMutex);
    const Ogre::Vector3 d = Camera::Get()->ogreCamera()->getDerivedDirection();
    return getViewPoseForDir(rob::DirTemplate<float>(d.x, d.y, d.z));
}

rob::PoseTemplate<float> Scene::getViewCenterPose()
{
    std::lock_guard lock(sceneMutex);
    Camera* camera = Camera::Get();
    const rob::PosTemplate<float> p = camera->getWorldPosition();
    const rob::Vec3Template<float> u = rob::PosTemplate<float>() - p;
    const float n = u.length();
    // A camera at the origin has no direction towards it and looks along -Z instead.
    const rob::DirTemplate<float> t = n > 1e-6f ? rob::DirTemplate<float>(u * (1 / n)) : rob::DirTemplate<float>(0, 0, -1);
    return {p, rob::OrientTemplate<float>(SmallestTurnTo(camera->getWorldRotation(), t))};
}

rob::PoseTemplate<float> Scene::getVisualFocusPose(std::uint32_t visualId)
{
    std::lock_guard lock(sceneMutex);
    assert(HasVisual(visualId) && "HasVisual(visualId)");
    Visual* v = GetVisual(visualId);
    Camera* camera = Camera::Get();
    Ogre::AxisAlignedBox box;
    float factor = 1;
    using enum VisualType;
    if (v->isType({Frame, Tcp, WObj, PointCloud, Point})) {
        box = worldBox(v);
        factor = 0.5f;
    } else if (v->isType(MoveInstruction)) {
        auto* move = sdf::SdfManager::Get<task::MoveInst>(visualId);
        task::WObjDataItem* wobj = move ? move->getWObjItem() : nullptr;
        if (!wobj || !wobj->oframe())
            throw std::runtime_error("the move instruction has no work object");
        const rob::PosTemplate<float> target(rob::PosTemplate<double>(move->getRobTarget().pos));
        // The target is given in the oframe, whose world pose takes it to world coordinates.
        const rob::PosTemplate<float> g = GetVisual(wobj->oframe()->getId())->getWorldPose() * target;
        const float s = float(settings.instanceFrameSize);
        box = Ogre::AxisAlignedBox(toOgre(g), toOgre(g) + Ogre::Vector3(s, s, s));
        factor = 0.5f;
    } else {
        for (VisualTreeWalker walk(v); walk.next();)
            if (walk.current()->isType({Solid, Curve, Mesh, Point}))
                box.merge(worldBox(walk.current()));
    }
    // Nothing to frame: the camera's present pose is returned, so the view stays put.
    if (!usable(box))
        return camera->getWorldPose();
    const Ogre::Vector3 d = camera->ogreCamera()->getDerivedDirection();
    const auto position = viewPositionForBox(fromOgre(box.getCenter()), box.getHalfSize().length(),
                                             rob::DirTemplate<float>(d.x, d.y, d.z), camera->getVFOV(),
                                             camera->getAspectRatio(), factor);
    return {position, rob::OrientTemplate<float>(camera->getWorldRotation())};
}

} // namespace vtl::visual
