#pragma once

#include <initializer_list>

class QString;

namespace vtl::gui {

// The one font family every window of the program and its tests draws with,
// named rather than left to fontconfig's "sans-serif", whose choice depends on
// the font packages a machine has. The install script installs it
// (fonts-dejavu-core).
QString ProgramFontFamily();
// Makes the application font the program's family at `pixelSize` pixels:
// pane sizes follow font.pixelSize.
void UseProgramFont(int pixelSize);
// Loads the application font at each of `pixelSizes`, regular and bold, with
// the advances of the printable ASCII characters: the font database, the
// font files and the glyph metrics that the first texts laid out at these
// sizes on this thread would otherwise wait for.
void PrepareProgramFont(std::initializer_list<int> pixelSizes);

} // namespace vtl::gui
