#pragma once

#include <cstdint>

namespace vtl::visual {

// The view settings the 3D view item reads from the application settings and
// hands to the scene when it is created.
struct SceneSettings
{
    std::uint32_t frameSize = 40;
    std::uint32_t wobjFrameSize = 80;
    std::uint32_t instanceFrameSize = 50;
    std::uint32_t jointTargetFrameSize = 50;
    std::uint32_t tcpFrameSize = 50;
    std::uint32_t arrowSizeLevel = 5;
    float cameraTargetPos[3] = {0, 0, 0};
    float cameraFromPos[3] = {2000, -2000, 2000};
    float cameraClipDist[2] = {1, 100000};
    float cameraMaxAmount = 2000;
    float cameraMinDistance = 10;
    float cameraFixedZoomDistance = 160;
    bool drawSegVisual = true;
    bool drawPathArrow = true;
    bool drawTargetZAxisOnly = false;
    bool drawTargetVisual = true;
    std::int32_t gridNormalDir = 2;
    float handleScale = 1.0f;
};

} // namespace vtl::visual
