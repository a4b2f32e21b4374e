#pragma once

#include <functional>
#include <string>

namespace Ogre {
class Pass;
}

namespace vtl::visual {
class Scene;
}

namespace plugin::graphics {

// The render thread owns the scene's OGRE objects and holds the scene's lock
// for a whole frame. The GUI thread reads and changes them under that lock,
// or changes them through render tasks, so neither ever meets a half-drawn
// frame.

// The scene, or null with a log line naming what is skipped: the scene exists
// from the 3D view's first frame on.
vtl::visual::Scene* SceneOrSkip(const char* what);

// Runs read on the calling thread between two frames; false when there is no
// scene yet.
bool ReadScene(const char* what, const std::function<void(vtl::visual::Scene&)>& read);

// Runs change on the calling thread between two frames, so that the next
// read already sees it; false when there is no scene yet. The caller asks
// for the redraw once it has announced the change.
bool ChangeScene(const char* what, const std::function<void(vtl::visual::Scene&)>& change);

// Posts write to the render thread and asks for a redraw; false when there is
// no scene yet.
bool WriteScene(const char* what, std::function<void(vtl::visual::Scene&)> write);

// Render thread, or under the scene's lock: pass 0 of technique 0 of the
// material, or null when there is no such material, technique or pass.
Ogre::Pass* FirstPass(const std::string& material);

} // namespace plugin::graphics
