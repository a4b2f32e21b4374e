/*
 * Registers the object as an OGRE camera listener; the stored pointer, null when no camera
 * existed, decides whether the destructor unregisters.
 */
#include "visual/CameraPreRender.h"

#include "visual/Camera.h"

namespace vtl::visual {

CameraPreRender::CameraPreRender(std::function<void()> f) : callback(std::move(f))
{
    if (Camera* scene = Camera::Get()) {
        camera = scene->ogreCamera();
        camera->addListener(this);
    }
}

CameraPreRender::~CameraPreRender()
{
    if (camera)
        camera->removeListener(this);
}

} // namespace vtl::visual
