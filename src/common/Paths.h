#pragma once

#include <filesystem>

namespace vtl::common {

// $HOME (the password database's home when HOME is unset).
std::filesystem::path GetHomeDir();
// Settings and presets: $HOME/.config/Stavrin.
std::filesystem::path GetConfigDir();
// The model library folder: $KORVELLE_LIBRARY, else $HOME/.local/share/korvelle/library.
std::filesystem::path GetLibraryPath();
// The resource archive: $KORVELLE_RESOURCES, else resource.zip beside the program.
std::filesystem::path GetResourcePath();
// The running program's file.
std::filesystem::path GetMainProgramPath();
// The per-user log folder: $KORVELLE_LOG_DIR, else $XDG_STATE_HOME/korvelle/logs,
// else $HOME/.local/state/korvelle/logs. Not created here.
std::filesystem::path GetLogDir();

} // namespace vtl::common
