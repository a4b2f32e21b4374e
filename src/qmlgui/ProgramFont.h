#pragma once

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

} // namespace vtl::gui
