#pragma once

namespace vtl::detail {

// Whether plug-in libraries are loaded to look their symbols up in their own
// dependency tree before the program's (off while anything is preloaded or the
// program brings its own allocator).
bool PluginLibrariesBindOwnSymbolsFirst();

}  // namespace vtl::detail
