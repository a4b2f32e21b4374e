#pragma once

namespace vtl::gui {

// Registers, once, the 3D view's QML types under "vantrel" 1.0. Qt Quick draws through
// OpenGL 3.3 core (set up by the plug-in manager), which the view shares.
void RegisterViewTypes();

} // namespace vtl::gui
