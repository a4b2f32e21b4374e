#pragma once

#include <QString>
#include <QStringList>

namespace vtl::detail {

// The file of the plug-in whose object is being created (empty otherwise):
// plug-in constructors look for their translations beside it.
QString LoadingPluginFile();
QStringList PluginFolders();

}  // namespace vtl::detail
