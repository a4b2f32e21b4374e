#pragma once

#include "rob/Pos.h"
#include "rob/Pose.h"

#include <optional>
#include <string>

namespace vtl::visual {

class Camera;

// Turns mouse gestures into camera motion: orbit about a focal point, pan
// parallel to the view plane, zoom toward the point under the cursor. Runs on
// the render thread (the camera posts the gestures there).
class OrbitViewController
{
public:
    using Pos = rob::PosTemplate<float>;

    OrbitViewController(Camera* camera, const std::string& name);

    const Pos& getFocalPoint() const { return focalPoint; }
    rob::PoseTemplate<float> getOrbitPivotFrame() const { return orbitPivotFrame; }
    bool hasOrbitPivot() const { return hasPivot; }

    void startRotating(float x, float y);
    void rotateScene(float dx, float dy);
    void translateScene(float x, float y, float dx, float dy);
    void zoom(float x, float y, float deltaX, float deltaY);
    void setOrbitPivot(const rob::PoseTemplate<float>& pivot);
    void clearOrbitPivot();

    // The pure steps of the gestures, for the view ray (origin o, unit
    // direction d) and the up axis k.
    static Pos RotateFallback(const Pos& o, const Pos& d, int upAxis);
    static Pos PanFallback(const Pos& o, const Pos& d, int upAxis);
    static Pos ZoomFallback(const Pos& o, const Pos& d, int upAxis);
    // The eye after one wheel step; empty when the camera must not move.
    static std::optional<Pos> ZoomEye(const Pos& eye, const Pos& focal, float deltaY, float maxAmount,
                                      float minDistance, bool hitObject);
    // The camera pose after orbiting by (a, b) radians about the focal point.
    static rob::PoseTemplate<float> Orbit(const rob::PoseTemplate<float>& camera, const Pos& focal, float a, float b);

private:
    bool pickFocalPoint(float x, float y, Pos& point, bool* hitObject) const;
    void ray(float x, float y, Pos& origin, Pos& direction) const;

    Camera* camera;
    float maxAmount;
    float minDistance;
    Pos focalPoint{0, 0, 0};
    rob::PoseTemplate<float> orbitPivotFrame;
    bool hasPivot = false;
};

} // namespace vtl::visual
