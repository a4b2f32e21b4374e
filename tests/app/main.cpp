/*
 * Points the home, library, log and runtime folders into a temporary folder, then runs the tests
 * under a Qt application.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toUtf8());
    qputenv("KORVELLE_LIBRARY", home.filePath("library").toUtf8());
    qputenv("KORVELLE_LOG_DIR", home.filePath("logs").toUtf8());
    // Qt wants a private runtime folder; the programs the tests start inherit it.
    QDir().mkpath(home.filePath("runtime"));
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", home.filePath("runtime").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The application picks its platform plug-in while it is constructed, so the environment must
    // be complete before this line; a platform set by the caller is kept.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
