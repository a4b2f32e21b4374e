#pragma once

#include <QString>
#include <QStringList>

namespace vtl::detail {

// The file of the plug-in whose object is being created (empty otherwise):
// plug-in constructors look for their translations beside it.
QString LoadingPluginFile();
QStringList PluginFolders();

// Whether plug-in libraries are loaded to look their symbols up in their own
// dependency tree before the program's (off while anything is preloaded or the
// program brings its own allocator).
bool PluginLibrariesBindOwnSymbolsFirst();

}  // namespace vtl::detail
