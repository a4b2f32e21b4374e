/*
 * Wraps the engine camera and its scene node: placement, field of view, projection and the
 * conversion of window pixels to world rays. The constructor creates the node, the view controller
 * and the global frame, but the viewport comes only with setRenderTarget, which must run before
 * pixel queries. The horizontal field of view is the stored setting, and the vertical one is
 * derived from it and the viewport's shape. Mouse gestures and pivot changes are not applied
 * directly but passed to the scene as render tasks for the view controller.
 */
#include "visual/Camera.h"
#include "visual/Drawable.h"

#include "visual/CameraPreRender.h"
#include "visual/GlobalFrame.h"
#include "visual/OgreConvert.h"
#include "visual/OrbitViewController.h"
#include "visual/Scene.h"

#include "broker/SignalBroker.h"

#include <Ogre.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

namespace vtl::visual {

namespace {
// Each constructor overwrites this, so Get returns the camera built last, or null before the
// first.
Camera* theCamera = nullptr;
}

Camera* Camera::Get() { return theCamera; }

// Keeps the angle above 0 and below pi, so the tangent of its half stays positive and finite.
double Camera::LimitFOV(double angle) { return std::clamp(angle, 0.001, 3.138451); }

// Half the view's width and height at unit distance are the tangents of the half angles, and their
// ratio is the aspect. For h 1.0472 (60 degrees) and aspect 2, tan 30° / 2 is 0.2887, which gives
// about 0.562, or 32.2 degrees.
double Camera::VerticalFov(double h, double aspect) { return LimitFOV(2 * std::atan(std::tan(h / 2) / aspect)); }

// Each case flips two signs or none, so the distance from the origin stays the same: (1, 2, 3)
// with axis 0 becomes (1, -2, -3).
rob::PosTemplate<float> Camera::StartPosition(const rob::PosTemplate<float>& from, int upAxis)
{
    switch (upAxis) {
    case 0:
        return {from.x, -from.y, -from.z};
    case 1:
        return {-from.x, -from.y, from.z};
    default:
        return from;
    }
}

Camera::Camera(const std::string& cameraName, Scene* owner) : name(owner->GetName() + "::" + cameraName), scene(owner)
{
    theCamera = this;
    Ogre::SceneManager* manager = scene->GetSceneManager();
    sceneNode = manager->getRootSceneNode()->createChildSceneNode(name);
    camera = manager->createCamera(name);
    sceneNode->attachObject(camera);

    const SceneSettings& settings = scene->getSettings();
    targetPos = {settings.cameraTargetPos[0], settings.cameraTargetPos[1], settings.cameraTargetPos[2]};
    fromPos = {settings.cameraFromPos[0], settings.cameraFromPos[1], settings.cameraFromPos[2]};
    const int up = settings.gridNormalDir;
    // The fixed yaw axis has to be set before lookAt, which uses it to decide the roll.
    setVerticleDir(up);
    sceneNode->setPosition(toOgre(StartPosition(fromPos, up)));
    sceneNode->lookAt(toOgre(targetPos), Ogre::Node::TS_WORLD, Ogre::Vector3::NEGATIVE_UNIT_Z);

    camera->setAutoAspectRatio(true);
    sceneNode->setInheritScale(false);
    setHFOV(1.0471976f);
    // updateFOV sets the aspect ratio itself, from the viewport.
    camera->setAutoAspectRatio(false);
    setClipDist(settings.cameraClipDist[0], settings.cameraClipDist[1]);

    viewController = new OrbitViewController(this, "OrbitViewController");
    globalFrame = new GlobalFrame(this);
    globalFrame->setScale(1.5f);
}

// Gives the camera a viewport covering the whole target. The target should have none before,
// because updateFOV asserts that this one is its viewport 0.
void Camera::setRenderTarget(Ogre::RenderTarget* target)
{
    renderTarget = target;
    viewport = target->addViewport(camera, 0, 0, 0, 1, 1);
    viewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    viewport->setShadowsEnabled(true);
    viewport->setOverlaysEnabled(true);
    viewport->setBackgroundColour(Ogre::ColourValue(0.45f, 0.45f, 0.45f, 1.0f));
    updateFOV();
    // A new target brings a new viewport: the selection outline moves onto it.
    if (scene && scene->isBorderHighlightEnabled())
        scene->setBorderHighlightEnabled(true);
}

void Camera::setHFOV(float radians)
{
    hfov = radians;
    updateFOV();
}

float Camera::getVFOV() const { return camera->getFOVy().valueRadians(); }

float Camera::getAspectRatio() const { return camera->getAspectRatio(); }

void Camera::updateFOV()
{
    // Without a viewport there is no aspect ratio yet. hfov is already stored, and setRenderTarget
    // calls this again.
    if (!viewport)
        return;
    assert(viewport == renderTarget->getViewport(0));
    viewport->setDimensions(0, 0, 1, 1);
    // Both sizes are integers; without the casts 1920 / 1080 would be 1.
    const float aspect = float(viewport->getActualWidth()) / float(viewport->getActualHeight());
    camera->setAspectRatio(aspect);
    camera->setFOVy(Ogre::Radian(float(VerticalFov(hfov, aspect))));
}

void Camera::setClipDist(float nearDistance, float farDistance)
{
    camera->setNearClipDistance(nearDistance);
    camera->setFarClipDistance(farDistance);
    camera->setRenderingDistance(farDistance);
}

void Camera::setCameraProjection(const std::string& projection)
{
    if (projection == "perspective") {
        // Lets go of the orthographic fit, which has no use in a perspective view.
        orthoFit.reset();
        camera->setProjectionType(Ogre::PT_PERSPECTIVE);
        return;
    }
    if (projection != "orthographic")
        throw std::invalid_argument("unknown camera projection \"" + projection + "\"");
    camera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    // The window's height is that of the perspective view at the focal
    // point, so switching keeps what is looked at its size, and a zoom (which
    // moves the eye) still zooms.
    // The fit holds the engine handles, not this camera, so that a copy of
    // the camera (which shares the fit) never calls into one that is gone.
    const auto fit = [node = sceneNode, ogre = camera, controller = viewController, target = targetPos] {
        const Ogre::Vector3 eye = node->_getDerivedPosition();
        const rob::PosTemplate<float> focal = controller ? controller->getFocalPoint() : target;
        // The lower bound keeps the window height above zero when the eye sits on the focal point.
        const float distance = std::max(eye.distance(Ogre::Vector3(focal.x, focal.y, focal.z)), 1e-3f);
        // This is the height a perspective view covers at that distance: 100 away with a vertical
        // angle of 60 degrees, 2 * 100 * 0.577 gives about 115.5.
        ogre->setOrthoWindowHeight(2 * distance * std::tan(ogre->getFOVy().valueRadians() / 2));
    };
    // Run once at once, so the window height is right as soon as the projection changes. Calling
    // again while orthographic refits but creates no second CameraPreRender.
    fit();
    if (!orthoFit)
        orthoFit = std::make_shared<CameraPreRender>(fit);
}

void Camera::setVerticleDir(int axis)
{
    assert(axis >= 0 && axis <= 2);
    const Ogre::Vector3 up = axis == 0 ? Ogre::Vector3::UNIT_X : axis == 1 ? Ogre::Vector3::UNIT_Y : Ogre::Vector3::UNIT_Z;
    sceneNode->setFixedYawAxis(true, up);
}

void Camera::setWorldPosition(const rob::PosTemplate<float>& p)
{
    // A rejected position is reported and leaves the node as it was, with no cameraMoved signal.
    if (!Drawable(p))
        return ReportUndrawable("camera", "a position that is not finite or beyond ±1e9 mm");
    sceneNode->_setDerivedPosition(toOgre(p));
    sceneNode->needUpdate();
    broker::SignalBroker::cameraMoved();
}

void Camera::setWorldRotation(const rob::RotationTemplate<float>& r)
{
    if (!Drawable(r))
        return ReportUndrawable("camera", "a rotation whose quaternion is not finite or has no length");
    sceneNode->_setDerivedOrientation(toOgre(r));
    sceneNode->needUpdate();
    broker::SignalBroker::cameraMoved();
}

// The two halves are checked and signalled separately. A good pose sends cameraMoved twice, the
// first time with the old rotation still in place, and a rejected half does not hold back the
// other.
void Camera::setWorldPose(const rob::PoseTemplate<float>& pose)
{
    setWorldPosition(pose.pos);
    setWorldRotation(pose.rotation());
}

rob::PosTemplate<float> Camera::getWorldPosition() const { return fromOgre(sceneNode->_getDerivedPosition()); }

rob::RotationTemplate<float> Camera::getWorldRotation() const
{
    return rotationFromOgre(sceneNode->_getDerivedOrientation());
}

rob::PoseTemplate<float> Camera::getWorldPose() const
{
    return {getWorldPosition(), orientFromOgre(sceneNode->_getDerivedOrientation())};
}

int Camera::viewportWidth() const
{
    assert(renderTarget && "renderTarget");
    return renderTarget->getViewport(0)->getActualWidth();
}

int Camera::viewportHeight() const
{
    assert(renderTarget && "renderTarget");
    return renderTarget->getViewport(0)->getActualHeight();
}

void Camera::cameraToViewportRay(float x, float y, rob::PosTemplate<float>& origin,
                                 rob::PosTemplate<float>& direction) const
{
    // The engine expects window coordinates from 0 to 1: pixel 960 of a 1920 wide viewport becomes
    // 0.5.
    const Ogre::Ray ray = camera->getCameraToViewportRay(x / float(viewportWidth()), y / float(viewportHeight()));
    origin = fromOgre(ray.getOrigin());
    direction = fromOgre(ray.getDirection());
}

Ray Camera::getViewportRay(float x, float y) const
{
    rob::PosTemplate<float> o, d;
    cameraToViewportRay(x, y, o, d);
    return Ray(o, rob::DirTemplate<float>(d.x, d.y, d.z));
}

// Succeeds only for a plane in front of the ray's origin. The point is written in any case: for a
// parallel ray t is 0, so it is the origin itself, and for a plane behind it lies behind, both
// with a false result.
bool Camera::getWorldPointOnPlane(float x, float y, const Plane& plane, rob::PosTemplate<float>& point) const
{
    rob::PosTemplate<float> o, d;
    cameraToViewportRay(x, y, o, d);
    const float t = plane.intersect(o, d);
    point = {o.x + d.x * t, o.y + d.y * t, o.z + d.z * t};
    return t > 0;
}

void Camera::startRotating(float x, float y)
{
    // The coordinates are copied into the task but the camera is held by pointer, so it must
    // outlive any task the scene still holds. The same goes for the gestures below.
    scene->addRenderTask([this, x, y] { viewController->startRotating(x, y); });
}

void Camera::rotateScene(float dx, float dy)
{
    scene->addRenderTask([this, dx, dy] { viewController->rotateScene(dx, dy); });
}

void Camera::translateScene(float x, float y, float dx, float dy)
{
    scene->addRenderTask([this, x, y, dx, dy] { viewController->translateScene(x, y, dx, dy); });
}

void Camera::zoom(float x, float y, float deltaX, float deltaY)
{
    scene->addRenderTask([this, x, y, deltaX, deltaY] { viewController->zoom(x, y, deltaX, deltaY); });
}

void Camera::setOrbitPivot(const rob::PoseTemplate<float>& pivot)
{
    // The pivot is captured by value, because the caller's reference may be gone by the time the
    // task runs.
    scene->addRenderTask([this, pivot] { viewController->setOrbitPivot(pivot); });
}

void Camera::clearOrbitPivot()
{
    scene->addRenderTask([this] { viewController->clearOrbitPivot(); });
}

} // namespace vtl::visual
