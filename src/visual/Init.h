#pragma once

#include "visual/SceneSettings.h"

#include <functional>
#include <string>
#include <vector>

namespace Ogre {
class RenderWindow;
}

namespace vtl::visual {

// Starts the 3D scene on the render thread with the GL context of the view
// current, in this order: render engine, render window "ogrewindow" over
// that context, resources, mesh manager, scene, preview helper, grid, drag
// handle, vector handle, path-ends handle. Runs once; a later call is
// ignored with a warning and returns the first result. A start that fails
// is logged and returns false with the reason in `error`: the view then
// shows the message instead of the scene.
bool Init(int width, int height, const SceneSettings& settings, std::string* error = nullptr);

// The steps of the start that have run, in order, by the names above.
std::vector<std::string> StartSteps();

// Render thread: drops the preview helper; nothing when there is none.
void ReleaseResources();

// The view puts the scene's start off until after its window's first frame.
// Work that needs the scene before then starts it through the view's
// starter (GUI thread): true when the scene exists afterwards, false when
// there is no starter or the view cannot start it (not shown, no OpenGL).
bool EnsureStarted();
// Set by the view while it exists; empty clears it.
void SetStarter(std::function<bool()> starter);

} // namespace vtl::visual
