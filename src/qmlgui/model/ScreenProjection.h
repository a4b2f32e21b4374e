#pragma once

#include <functional>

namespace vtl::gui {

// World point to 3D-view pixels; false for a point at or behind the camera.
using ScreenProjection = std::function<bool(float x, float y, float z, int* px, int* py)>;

// The projection the measurement labels and the snap marker use: the 3D
// view's own (WorldToScreen) unless replaced; an empty function restores it.
void SetScreenProjection(ScreenProjection projection);
bool ProjectToScreen(float x, float y, float z, int* px, int* py);

} // namespace vtl::gui
