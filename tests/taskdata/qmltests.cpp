#include "plugins/core/SignalBridge.h"
#include "plugins/core/Theme.h"
#include "plugins/taskdata/model/GridRenderer.h"
#include "qmlgui/Init.h"
#include "qmlgui/ProgramFont.h"
#include "support/Display.h"

#include <QFont>
#include <QGuiApplication>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQuickTest>

// Gives the test files the program's controls style and import folder, the
// host's theme `ui` and relay `signalBridge`, and the plug-in's types of the
// optimisation editor under their import.
class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Flat"));
        QQuickWindow::setDefaultAlphaBuffer(true);
        plugin::taskdata::RegisterOptimizeTypes("plugin.taskdata");
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(KORVELLE_QML_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("ui"), &theme);
        engine->rootContext()->setContextProperty(QStringLiteral("signalBridge"), &signalBridge);
        vtl::gui::UseProgramFont(theme.fontSize);
        (void)vtl::gui::IsInitialized();
    }

private:
    plugin::core::Theme theme;
    plugin::core::SignalBridge signalBridge;
};

int main(int argc, char** argv)
{
    testsupport::UseDisplayOrOffscreen(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "taskdataaddon", nullptr, &setup);
}

#include "qmltests.moc"
// The meta-objects of the headers this file already reads compile here, not
// in a unit of their own that would read the headers again.
#include "plugins/core/moc_SignalBridge.cpp"
#include "plugins/core/moc_Theme.cpp"
