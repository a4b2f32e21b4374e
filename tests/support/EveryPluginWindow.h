#pragma once

// The real main window with every plug-in of the workstation loaded, for the
// window tests that go through all of it. The test target defines the
// plug-in files (CORE_PLUGIN_FILE, HOME_PLUGIN_FILE, ...).

#include "support/MainWindowDriver.h"

#include "app/vantrel/LibrarySeed.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>

namespace korvelle::test {

// Points the model library at `library` and fills it with the library the
// program ships, then opens the window.
inline QQuickWindow* OpenMainWindowWithEveryPlugin(const QTemporaryDir& library)
{
    qputenv("KORVELLE_LIBRARY", library.path().toUtf8());
    vtl::startup::SeedLibrary(std::filesystem::path(KORVELLE_BIN_DIR) / "library", library.path().toStdString());
    QStringList plugins{QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(TASKDATA_PLUGIN_FILE),
                        QStringLiteral(CONTROLLER_PLUGIN_FILE), QStringLiteral(SIMULATION_PLUGIN_FILE),
                        QStringLiteral(EXPORTER_PLUGIN_FILE), QStringLiteral(PROCESS_PLUGIN_FILE),
                        QStringLiteral(SMART_PLUGIN_FILE), QStringLiteral(MODELING_PLUGIN_FILE)};
#ifdef GRAPHICS_PLUGIN_FILE
    plugins << QStringLiteral(GRAPHICS_PLUGIN_FILE);
#endif
    return OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE), plugins);
}

} // namespace korvelle::test
