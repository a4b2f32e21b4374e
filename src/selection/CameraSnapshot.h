#pragma once

#include "visual/Camera.h"

#include "rob/Pos.h"
#include "rob/Rotation.h"

#include <array>
#include <memory>
#include <optional>

namespace vtl::selection {

// The camera as the render thread saw it at the end of a frame: what every
// pick, rectangle and lasso of any thread projects with, so no query reads
// the live camera while the render thread moves it.
struct CameraSnapshot
{
    int width = 0;
    int height = 0;
    float vfov = 0;
    rob::PosTemplate<float> eye;
    // Camera to world (the camera looks along its -z).
    rob::RotationTemplate<float> rotation;
    // Column-major 4x4: world to clip space (projection times view), and the
    // inverse of the projection alone: rays are made in camera space, where
    // coordinates stay small, and only then carried into the world.
    std::array<float, 16> viewProjection{};
    std::array<float, 16> inverseProjection{};

    // The live scene camera; empty without a camera or a viewport. Render
    // thread.
    static std::optional<CameraSnapshot> Take(const visual::Camera& camera);
    // A perspective camera at `eye` looking along -z of its rotation, for
    // callers without a render target.
    static CameraSnapshot Perspective(const rob::PoseTemplate<float>& eye, float vfov, int width, int height,
                                      float nearDistance = 1, float farDistance = 100000);

    // The snapshot queries read; empty until one was published.
    static std::shared_ptr<const CameraSnapshot> Current();
    static void Publish(std::optional<CameraSnapshot> snapshot);

    // The ray through a viewport pixel (origin top left, y down), from the
    // near plane.
    visual::Ray viewportRay(float x, float y) const;
    // Clip coordinates (x, y, z, w) of a world point.
    std::array<float, 4> project(const rob::PosTemplate<float>& p) const;
    // The world length of one pixel at that distance from the eye.
    float pixelSizeAt(float distance) const;
};

} // namespace vtl::selection
