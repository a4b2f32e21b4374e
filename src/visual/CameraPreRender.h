#pragma once

// Internal to the library: includes OGRE.
#include <OgreCamera.h>

#include <functional>

namespace vtl::visual {

// Runs a callback before every rendering of the scene by the scene camera.
// It hooks itself to the camera that exists when it is made (none: it never
// runs) and unhooks from that camera when destroyed.
class CameraPreRender : public Ogre::Camera::Listener
{
public:
    explicit CameraPreRender(std::function<void()> callback);
    ~CameraPreRender() override;
    CameraPreRender(const CameraPreRender&) = delete;
    CameraPreRender& operator=(const CameraPreRender&) = delete;

    void cameraPreRenderScene(Ogre::Camera*) override { callback(); }
    bool isHooked() const { return camera != nullptr; }

private:
    std::function<void()> callback;
    Ogre::Camera* camera = nullptr;
};

} // namespace vtl::visual
