/*
 * Rescales the marker from a camera callback, so that its scale follows the distance between the
 * two.
 */
#include "visual/OrbitPivotVisual.h"

#include "visual/Camera.h"
#include "visual/CameraPreRender.h"

#include <algorithm>

namespace vtl::visual {

class OrbitPivotVisual::CameraListener : public CameraPreRender
{
public:
    explicit CameraListener(OrbitPivotVisual* marker) : CameraPreRender([marker] { marker->updateScale(); }) {}
};

OrbitPivotVisual::OrbitPivotVisual(Visual* parent) : FrameVisual(parent, 1.0f), listener(new CameraListener(this)) {}

// The listener's callback holds a bare pointer to this marker, so it must not outlive it.
OrbitPivotVisual::~OrbitPivotVisual() { delete listener; }

// At distance 100 the scale is 6; below about 16.7 the minimum of 1 applies.
float OrbitPivotVisual::ScaleAt(float distance) { return std::max(distance * ScreenRatio, 1.0f); }

void OrbitPivotVisual::updateScale()
{
    const Camera* camera = Camera::Get();
    if (!sceneNode || !isVisible() || !camera)
        return;
    const float s = ScaleAt(camera->getWorldPosition().distance(getWorldPosition()));
    setScale(s, s, s);
}

} // namespace vtl::visual
