#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korvelle::test {

// Points the user's folders (home, logs at trace level, Qt's runtime folder)
// into `home`, and Qt at the offscreen platform unless one is chosen.
// Before the application object exists.
inline void UsePrivateHome(const QTemporaryDir& home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("KORVELLE_LOG_DIR", home.filePath("logs").toUtf8());
    qputenv("KORVELLE_LOG_LEVEL", "trace");
    QDir().mkpath(home.filePath("runtime"));
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", home.filePath("runtime").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace korvelle::test
