// The environment of a test program whose tests draw the 3D view.
#pragma once

#include "support/Display.h"

#include "esys/PluginManager.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

namespace korvelle::test {

// With a display the tests draw on it through OpenGL; without one they run
// offscreen and those that draw skip. Settings go to a folder of the test's
// own, shaders come from the built resource archive. Call before the
// application object exists.
inline void PrepareViewTests(int argc, char** argv, const QTemporaryDir& home, const char* resourceZip)
{
    testsupport::UseDisplayOrOffscreen(argc, argv);
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    qputenv("KORVELLE_RESOURCES", resourceZip);
    vtl::PluginManager::ConfigApplication();
}

} // namespace korvelle::test
