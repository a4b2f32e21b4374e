#pragma once

#include "visual/Box.h"

#include "rob/Dir.h"
#include "rob/Pos.h"
#include "rob/Pose.h"
#include "rob/Rotation.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace Ogre {
class Camera;
class RenderTarget;
class SceneNode;
class Viewport;
} // namespace Ogre

namespace vtl::visual {

class CameraPreRender;
class GlobalFrame;
class OrbitViewController;
class Scene;

// A pick ray from the camera.
struct Ray
{
    rob::PosTemplate<float> origin;
    rob::DirTemplate<float> direction;
    float limit = std::numeric_limits<float>::max();

    Ray(const rob::PosTemplate<float>& o, const rob::DirTemplate<float>& d) : origin(o), direction(d) {}
    Ray(float ox, float oy, float oz, float dx, float dy, float dz) : origin(ox, oy, oz), direction(dx, dy, dz) {}
    Ray transformed(const rob::PoseTemplate<float>& pose) const
    {
        return Ray(pose * origin, pose.rotation() * direction);
    }
};

// The one point of view of the 3D scene. Queries and setters run on the
// render thread; the view gestures may be called from any thread: they post
// render tasks to the orbit view controller.
class Camera
{
public:
    Camera(const std::string& name, Scene* scene);

    static Camera* Get();

    const std::string& getName() const { return name; }
    Scene* getScene() const { return scene; }
    Ogre::SceneNode* getSceneNode() const { return sceneNode; }
    Ogre::Camera* ogreCamera() const { return camera; }
    OrbitViewController* getViewController() const { return viewController; }
    std::uint32_t getRenderRate() const { return renderRate; }
    bool isRenderTargetValid() const { return renderTarget != nullptr; }
    void setTargetPos(const rob::PosTemplate<float>& p) { targetPos = p; }
    const rob::PosTemplate<float>& getTargetPos() const { return targetPos; }
    void setFromPos(const rob::PosTemplate<float>& p) { fromPos = p; }
    const rob::PosTemplate<float>& getFromPos() const { return fromPos; }

    void setRenderTarget(Ogre::RenderTarget* target);
    void setHFOV(float radians);
    float getHFOV() const { return hfov; }
    float getVFOV() const;
    float getAspectRatio() const;
    void updateFOV();
    void setClipDist(float nearDistance, float farDistance);
    // "perspective" or "orthographic"; std::invalid_argument for another
    // name. An orthographic view shows at the focal point what the
    // perspective one shows there, and follows zooming the same way.
    void setCameraProjection(const std::string& projection);
    bool isOrthographic() const { return orthoFit != nullptr; }
    void setVerticleDir(int axis);

    void setWorldPosition(const rob::PosTemplate<float>& p);
    void setWorldRotation(const rob::RotationTemplate<float>& r);
    void setWorldPose(const rob::PoseTemplate<float>& pose);
    rob::PosTemplate<float> getWorldPosition() const;
    rob::RotationTemplate<float> getWorldRotation() const;
    rob::PoseTemplate<float> getWorldPose() const;

    int viewportWidth() const;
    int viewportHeight() const;
    void cameraToViewportRay(float x, float y, rob::PosTemplate<float>& origin, rob::PosTemplate<float>& direction) const;
    Ray getViewportRay(float x, float y) const;
    bool getWorldPointOnPlane(float x, float y, const Plane& plane, rob::PosTemplate<float>& point) const;

    void startRotating(float x, float y);
    void rotateScene(float dx, float dy);
    void translateScene(float x, float y, float dx, float dy);
    void zoom(float x, float y, float deltaX, float deltaY);
    void setOrbitPivot(const rob::PoseTemplate<float>& pivot);
    void clearOrbitPivot();

    // The vertical field of view that keeps hfov for a view of that shape.
    static double VerticalFov(double hfov, double aspect);
    static double LimitFOV(double angle);
    // Where the camera starts for the configured eye and up axis.
    static rob::PosTemplate<float> StartPosition(const rob::PosTemplate<float>& from, int upAxis);

private:
    std::string name;
    Ogre::SceneNode* sceneNode = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::Viewport* viewport = nullptr;
    Scene* scene = nullptr;
    Ogre::RenderTarget* renderTarget = nullptr;
    OrbitViewController* viewController = nullptr;
    GlobalFrame* globalFrame = nullptr;
    std::uint32_t renderRate = 60;
    float hfov = 1.0471976f;
    rob::PosTemplate<float> targetPos;
    rob::PosTemplate<float> fromPos;
    // Fits the orthographic window before each frame; none in perspective.
    // Shared, so that copies of the camera share it as they share the
    // engine objects.
    std::shared_ptr<CameraPreRender> orthoFit;
};

} // namespace vtl::visual
