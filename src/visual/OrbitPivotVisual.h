#pragma once

#include "visual/Visuals.h"

namespace vtl::visual {

// The marker of a locked orbit pivot: a small frame that keeps about the
// same size on the screen while the camera zooms, never smaller than scale 1.
class OrbitPivotVisual : public FrameVisual
{
public:
    static constexpr float ScreenRatio = 0.06f;

    explicit OrbitPivotVisual(Visual* parent);
    ~OrbitPivotVisual() override;
    OrbitPivotVisual(const OrbitPivotVisual&) = delete;
    OrbitPivotVisual& operator=(const OrbitPivotVisual&) = delete;

    // Render thread (the camera calls it before every frame); skipped while
    // the marker is hidden.
    void updateScale();
    // The scale of the marker `distance` away from the camera.
    static float ScaleAt(float distance);

private:
    class CameraListener;
    CameraListener* listener = nullptr;
};

} // namespace vtl::visual
