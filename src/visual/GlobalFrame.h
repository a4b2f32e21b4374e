#pragma once

#include <cstdint>

namespace Ogre {
class SceneNode;
}

namespace vtl::visual {

class Camera;
class FrameListener;

// The axis triad drawn at a fixed place of the view, turned with the camera.
class GlobalFrame
{
public:
    explicit GlobalFrame(Camera* camera);
    ~GlobalFrame();

    void setScale(float s);
    void setScreenPos(std::uint16_t x, std::uint16_t y);

private:
    friend class FrameListener;
    void beforeRender();

    Ogre::SceneNode* node = nullptr;
    Ogre::SceneNode* letterNodes[3] = {nullptr, nullptr, nullptr};
    Camera* camera;
    FrameListener* listener = nullptr;
    std::uint16_t screenPos[2] = {50, 50};
    float scale = 1.0f;
};

} // namespace vtl::visual
