// The peer of the workstation's start-up: a bare Qt Quick window (one
// rectangle, the same OpenGL 3.3 core set-up and window size) that prints
// the wall clock of its first frame and quits, as korvelle does under
// KORVELLE_FIRST_FRAME_EXIT. bench/startup-vs-bare.sh runs both side by side.
#include "app/vantrel/FirstFrameExit.h"
#include "common/StartupStamp.h"
#include "esys/ViewSurfaceFormat.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[])
{
    vtl::common::StartupStamp("main");
    qputenv("QSG_RHI_BACKEND", "opengl");
    QSurfaceFormat::setDefaultFormat(vtl::ViewSurfaceFormat());

    QGuiApplication application(argc, argv);
    vtl::common::StartupStamp("application");
    new vtl::startup::FirstFrameExit(&application);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1280; height: 800; visible: true
    Rectangle { anchors.fill: parent; color: "#3c4654" }
})");
    vtl::common::StartupStamp("window-loaded");
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
