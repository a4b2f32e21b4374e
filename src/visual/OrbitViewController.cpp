/*
 * Turns pointer movement into camera movement around a focal point. That point is the locked pivot
 * if one is set, else what lies under the cursor, else a fallback on the cursor's ray. Rotation
 * fixes it once in startRotating and rotateScene reuses it, while translateScene and zoom look it
 * up at each call. The fallbacks, ZoomEye and Orbit work purely on their arguments; the other
 * methods read and move the camera.
 */
#include "visual/OrbitViewController.h"

#include "visual/Camera.h"
#include "visual/Scene.h"

#include "broker/SignalBroker.h"
#include "selection/VisualSelection.h"

#include <algorithm>
#include <cmath>

namespace vtl::visual {

namespace {

float axisComponent(const rob::Posf& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

rob::Posf pointOnRay(const rob::Posf& o, const rob::Posf& d, float t) { return {o.x + d.x * t, o.y + d.y * t,
                                                                           o.z + d.z * t}; }

// Solves for the ray's crossing with the plane where the up coordinate is 0. The callers first
// rule out directions nearly parallel to it, which would divide by almost zero.
rob::Posf groundPoint(const rob::Posf& o, const rob::Posf& d, int sceneUpAxis)
{
    return pointOnRay(o, d, -axisComponent(o, sceneUpAxis) / axisComponent(d, sceneUpAxis));
}

int sceneUpAxis()
{
    const Scene* scene = Scene::Get();
    return scene ? scene->getSettings().gridNormalDir : 2;
}

} // namespace

OrbitViewController::OrbitViewController(Camera* camera, const std::string&) : camera(camera)
{
    const Scene* scene = Scene::Get();
    const SceneSettings settings = scene ? scene->getSettings() : SceneSettings();
    maxAmount = settings.cameraMaxAmount;
    minDistance = settings.cameraMinDistance;
}

rob::Posf OrbitViewController::RotateFallback(const rob::Posf& o, const rob::Posf& d, int k)
{
    // A ray that is level, rising or barely falling would meet the ground far away or not ahead,
    // so a point 100 along it is used. From height 50 with a slope of -0.5, the ground point is
    // also at 100.
    if (axisComponent(d, k) >= -0.1f)
        return pointOnRay(o, d, 100);
    return groundPoint(o, d, k);
}

rob::Posf OrbitViewController::PanFallback(const rob::Posf& o, const rob::Posf& d, int k)
{
    const float dk = axisComponent(d, k);
    // For a nearly level ray the scene's origin serves, as translateScene needs the point just for
    // its distance.
    if (dk >= -0.1f && dk < 0.1f)
        return {0, 0, 0};
    return groundPoint(o, d, k);
}

rob::Posf OrbitViewController::ZoomFallback(const rob::Posf& o, const rob::Posf& d, int k)
{
    const float dk = axisComponent(d, k);
    if (std::abs(dk) > 0.1f) {
        const float t = -axisComponent(o, k) / dk;
        // The ground counts only if it lies ahead of the eye; otherwise the zoom aims far along
        // the ray.
        if (t > 0)
            return pointOnRay(o, d, t);
    }
    return pointOnRay(o, d, 5000);
}

std::optional<rob::Posf> OrbitViewController::ZoomEye(const rob::Posf& eye, const rob::Posf& focal, float deltaY,
                                                      float maxAmount,
                                                float minDistance, bool hitObject)
{
    // Just the sign of deltaY matters; zero counts as zooming out.
    const float s = deltaY > 0 ? 1.0f : -1.0f;
    const float dist = eye.distance(focal);
    // Works out to 16 % of the distance, limited to maxAmount: from 1000 away the step is 160 if
    // the limit allows, leaving 840.
    const float step = std::clamp(s * 80 * 0.01f * (dist / 5), -maxAmount, maxAmount);
    float newDist = dist - step;
    if (newDist < minDistance && step > 0) {
        // On a real object the step is refused and the camera stays put; otherwise it stops at the
        // minimum distance. Zooming out is never held back here.
        if (hitObject)
            return std::nullopt;
        newDist = minDistance;
    }
    // Points from the eye to the focal point, despite its name, so subtracting it places the eye
    // newDist short of that point.
    const auto toEye = (focal - eye).normalized();
    return rob::Posf(focal.x - toEye.x * newDist, focal.y - toEye.y * newDist, focal.z - toEye.z * newDist);
}

rob::PoseTemplate<float> OrbitViewController::Orbit(const rob::PoseTemplate<float>& cameraPose, const rob::Posf& focal,
                                                    float a, float b)
{
    const rob::RotationTemplate<float> r = cameraPose.rotation();
    // A frame at the focal point with the camera's axes. Holding the camera's pose relative to it,
    // turning the frame and composing again swings the camera round at a constant distance. Since
    // q is multiplied on the right, a and b turn about the camera's own y and x axes, not the
    // scene's up axis.
    rob::PoseTemplate<float> frame(focal, rob::OrientTemplate<float>(r));
    const rob::PoseTemplate<float> relative = cameraPose.relativeTo(frame);
    const rob::RotationTemplate<float> q = rob::RotationTemplate<float>(a, rob::Vec3Template<float>(0, 1, 0)) *
                                           rob::RotationTemplate<float>(b, rob::Vec3Template<float>(1, 0, 0));
    frame.orient = rob::OrientTemplate<float>(r * q);
    return frame * relative;
}

void OrbitViewController::ray(float x, float y, rob::Posf& origin, rob::Posf& direction) const
{
    camera->cameraToViewportRay(x, y, origin, direction);
}

bool OrbitViewController::pickFocalPoint(float x, float y, rob::Posf& point, bool* hitObject) const
{
    auto* selection = selection::VisualSelection::Get();
    if (const selection::Result hit = selection->select(x, y); hit.hit) {
        // Set for objects but not for cloud points, and not cleared on a miss, so the caller must
        // start it at false. The point is also left alone on a miss.
        if (hitObject)
            *hitObject = true;
        point = hit.point;
        return true;
    }
    if (const selection::Result hit = selection->selectPointInCloud(x, y); hit.hit) {
        point = hit.point;
        return true;
    }
    return false;
}

void OrbitViewController::startRotating(float x, float y)
{
    if (hasPivot || pickFocalPoint(x, y, focalPoint, nullptr))
        return;
    rob::Posf o, d;
    ray(x, y, o, d);
    focalPoint = RotateFallback(o, d, sceneUpAxis());
}

void OrbitViewController::rotateScene(float dx, float dy)
{
    // A drag of 100 turns the camera by 0.4 radians, about 23 degrees.
    camera->setWorldPose(Orbit(camera->getWorldPose(), focalPoint, -dx * 0.004f, -dy * 0.004f));
    broker::SignalBroker::updateScene();
}

void OrbitViewController::translateScene(float x, float y, float dx, float dy)
{
    if (!hasPivot && !pickFocalPoint(x, y, focalPoint, nullptr)) {
        rob::Posf o, d;
        ray(x, y, o, d);
        focalPoint = PanFallback(o, d, sceneUpAxis());
    }
    const rob::Posf p = camera->getWorldPosition();
    // The lower limit keeps panning from stalling when the camera is very close to the point.
    const float dist = std::max(10.0f, p.distance(focalPoint));
    const float v = camera->getVFOV();
    const float h = 2 * std::atan(std::tan(v / 2) * camera->getAspectRatio());
    const float w = float(camera->viewportWidth());
    const float hgt = float(camera->viewportHeight());
    // The view is 2 * dist * tan(h / 2) wide at the focal distance, so the point there follows the
    // cursor. With h at 90 degrees, distance 100 and a width of 800, a drag of 80 moves the camera
    // by 20, against the drag.
    const float moveX = -(dx / w) * dist * std::tan(h / 2) * 2;
    const float moveY = (dy / hgt) * dist * std::tan(v / 2) * 2;
    const auto offset = camera->getWorldRotation() * rob::Vec3Template<float>(moveX, moveY, 0);
    camera->setWorldPosition(p + offset);
}

void OrbitViewController::zoom(float x, float y, float, float deltaY)
{
    bool hitObject = false;
    if (!hasPivot && !pickFocalPoint(x, y, focalPoint, &hitObject)) {
        rob::Posf o, d;
        ray(x, y, o, d);
        focalPoint = ZoomFallback(o, d, sceneUpAxis());
    }
    const rob::Posf eye = camera->getWorldPosition();
    // Eye and focal point coincide, so ZoomEye would have no direction to move along.
    if (eye.distance(focalPoint) < 1e-6f)
        return;
    if (auto next = ZoomEye(eye, focalPoint, deltaY, maxAmount, minDistance, hitObject))
        camera->setWorldPosition(*next);
}

void OrbitViewController::setOrbitPivot(const rob::PoseTemplate<float>& pivot)
{
    orbitPivotFrame = pivot;
    hasPivot = true;
    focalPoint = pivot.pos;
}

// The focal point keeps the pivot's position until the next rotation start, pan or zoom picks
// another.
void OrbitViewController::clearOrbitPivot() { hasPivot = false; }

} // namespace vtl::visual
