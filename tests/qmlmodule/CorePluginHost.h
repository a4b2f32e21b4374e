#pragma once
// The core plug-in loaded alone from a folder of its own, as a program lays
// it out, with a QML file shown in its main window's right pane.
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "support/ActionDialog.h"
#include "support/QuickItems.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>

namespace moduletest {

class CorePluginHost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A program's layout: plugins/ with the core plug-in alone, and qml/ beside it.
        folder = new QTemporaryDir;
        const QString plugin = QStringLiteral(CORE_PLUGIN_FILE);
        QDir(folder->path()).mkdir(QStringLiteral("plugins"));
        QFile::copy(plugin, folder->filePath(QStringLiteral("plugins/") + QFileInfo(plugin).fileName()));
        QFile::link(QStringLiteral(KORVELLE_QML_DIR), folder->filePath(QStringLiteral("qml")));
        vtl::PluginManager::SetIID(QStringLiteral(VTL_PLUGIN_IID));
        vtl::PluginManager::SetPluginPaths({folder->filePath(QStringLiteral("plugins"))});
    }

    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    void TearDown() override { vtl::PluginManager::inst()->shutdown(); }

    // Loads the plug-in and finds its main window; false when either fails.
    bool startCore()
    {
        if (!vtl::PluginManager::LoadPlugin(QStringLiteral("Core")))
            return false;
        core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
        if (!core)
            return false;
        for (QWindow* top : QGuiApplication::topLevelWindows())
            if (top->objectName() == QLatin1String("mainWindow"))
                window = qobject_cast<QQuickWindow*>(top);
        return window != nullptr;
    }

    // Loads the plug-in, opens `file` of the test data in the right pane and
    // returns the pane's item named `itemName`.
    QQuickItem* showInRightPane(const QString& title, const QString& file, const QString& itemName)
    {
        if (!startCore())
            return nullptr;
        const QString url = QUrl::fromLocalFile(QStringLiteral(MODULE_TEST_DATA_DIR "/") + file).toString();
        if (!QMetaObject::invokeMethod(core, "openRightPane", Q_ARG(QString, title), Q_ARG(QString, url)))
            return nullptr;
        QCoreApplication::processEvents();
        return testsupport::FindItem(window->contentItem(), itemName);
    }

    // The main window's action dialog of that name ("actionDialog" or
    // "childActionDialog"), made as the first pane asked for makes it.
    QQuickWindow* actionDialog(const char* name = "actionDialog") const
    {
        return testsupport::ActionDialogOf(window, name);
    }

    static inline QTemporaryDir* folder = nullptr;
    vtl::IPlugin* core = nullptr;
    QQuickWindow* window = nullptr;
};

} // namespace moduletest
