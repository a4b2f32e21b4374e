#pragma once

namespace vtl::visual {

// Qt Quick changes GL state between OGRE's frames behind the back of OGRE's
// state cache: put the state OGRE assumes back and start its cache afresh.
// Render thread, with OGRE's context current.
void ResetOgreGlState();

} // namespace vtl::visual
