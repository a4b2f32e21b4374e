#include "app/vantrel/CrashHandler.h"
#include "app/vantrel/FirstFrameExit.h"
#include "app/vantrel/InterruptWatcher.h"
#include "app/vantrel/LibrarySeed.h"
#include "app/vantrel/ObjectHook.h"
#include "app/vantrel/StartupRules.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "common/Paths.h"
#include "common/StartupStamp.h"
#include "esys/CommandLineParser.h"
#include "esys/PathText.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "network/WebDownloader.h"

#include <QCommandLineOption>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

// Compiled task files that name no extension library of their own call this
// entry of the program when they are loaded. The vendor routines need the
// motion task that runs the program, so the controller registers them with
// each task itself before it links; the program has nothing to add here.
extern "C" __attribute__((visibility("default"))) void ulvar_autorun_vendor_builtin(void* /*task*/) {}

namespace {

const char* const kLoadErrorText = "CorePlugin load error!";

// "--help" and "--version" are answered before any Qt object exists, so
// they work without a display.
bool hasArgument(int argc, char* argv[], std::initializer_list<std::string_view> names)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--")
            return false;
        for (const std::string_view name : names) {
            if (argument == name)
                return true;
        }
    }
    return false;
}

void printHelp()
{
    std::string text = "Usage: korvelle [options]\n"
                       "Offline programming and simulation of robot cells.\n\n"
                       "Options:\n";
    const auto line = [&text](const QString& names, const QString& description) {
        const std::string left = "  " + names.toStdString();
        text += left + std::string(left.size() < 26 ? 26 - left.size() : 1, ' ') + description.toStdString() + "\n";
    };
    line("-h, --help", "Displays help on commandline options.");
    line("-v, --version", "Displays version information.");
    for (const QCommandLineOption& option : vtl::startup::programOptions()) {
        QStringList names;
        for (const QString& name : option.names())
            names << (name.size() == 1 ? "-" : "--") + name;
        line(names.join(", ") + " <" + option.valueName() + ">", option.description());
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// While the application object is made: a platform that cannot start (no
// display) is a plain error with Qt's message and exit code 1, not a crash.
QtMessageHandler previousHandler = nullptr;

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// Platforms without a screen or a user: nobody could close a dialog there.
bool interactivePlatform()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// A small modal message with one OK button, built from Qt Quick alone so it
// works before (and without) any plug-in.
void showLoadErrorDialog(QQmlEngine& engine)
{
    static const char* const source = R"(
import QtQuick
Window {
    id: dialog
    title: "Korvelle"
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: Math.max(message.implicitWidth + 64, 260)
    height: message.implicitHeight + okButton.height + 60
    visible: true
    Text {
        id: message
        text: "CorePlugin load error!"
        anchors.top: parent.top
        anchors.topMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Rectangle {
        id: okButton
        width: 88; height: 28; radius: 3
        border.color: "#8a8a8a"
        color: okArea.pressed ? "#d8d8d8" : "#f2f2f2"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        Text { anchors.centerIn: parent; text: "OK" }
        MouseArea { id: okArea; anchors.fill: parent; onClicked: dialog.close() }
    }
    Item {
        focus: true
        Keys.onReturnPressed: dialog.close()
        Keys.onEnterPressed: dialog.close()
        Keys.onEscapePressed: dialog.close()
    }
}
)";
    QQmlComponent component(&engine);
    component.setData(source, QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        vtl::AppLogger::inst().warn(component.errorString().toStdString());
        return;
    }
    QEventLoop loop;
    QObject::connect(window, &QWindow::visibleChanged, &loop, [&loop](bool visible) {
        if (!visible)
            loop.quit();
    });
    if (window->isVisible())
        loop.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    // Only the rounding mode; exception masks and denormal handling stay as they are.
    std::fesetround(FE_TONEAREST);
    vtl::common::StartupStamp("main");
    if (hasArgument(argc, argv, {"-h", "--help", "-?"})) {
        printHelp();
        return 0;
    }
    if (hasArgument(argc, argv, {"-v", "--version"})) {
        std::printf("korvelle %s\n", KORVELLE_VERSION);
        return 0;
    }
    vtl::InterruptWatcher::install();

    int result = 0;
    {
        // Prints a stack trace on fatal signals until main returns.
        vtl::CrashHandler crashHandler;

        vtl::PluginManager::ConfigApplication();
        vtl::CommandLineParser::AddOptions(vtl::startup::programOptions());

        previousHandler = qInstallMessageHandler(startupMessageHandler);
        QGuiApplication application(argc, argv);
        qInstallMessageHandler(previousHandler);
        vtl::common::StartupStamp("application");
        QGuiApplication::setDesktopFileName("korvelle");
        vtl::InterruptWatcher::attach();
        if (qEnvironmentVariableIsSet("KORVELLE_FIRST_FRAME_EXIT"))
            new vtl::startup::FirstFrameExit(&application);
        vtl::network::WebDownloader::Init();
        vtl::AppLogger::inst().info(
            vtl::common::format("{}", QGuiApplication::platformName().toStdString()));

        auto engine = std::make_unique<QQmlApplicationEngine>();
        vtl::common::StartupStamp("qml-engine");

        // argc and argv as the application object left them.
        if (vtl::startup::automationRequested(argc, argv))
            application.setProperty("vtlhook", QVariant::fromValue(vtl::ObjectHook::inst(&application)));
        application.setProperty("qmlengine", QVariant::fromValue(engine.get()));

        // The shipped model library, before any plug-in reads the library folder.
        vtl::startup::SeedLibrary(vtl::ToPath(QCoreApplication::applicationDirPath()) / "library",
                                  vtl::common::GetLibraryPath());

        vtl::PluginManager::SetIID("io.stavrin.KorvellePlugin");
        vtl::PluginManager::SetPluginPaths({QCoreApplication::applicationDirPath() + "/plugins"});
        vtl::common::StartupStamp("library-seeded");
        vtl::PluginManager::LoadPlugin("Core");
        vtl::common::StartupStamp("plugins-loaded");

        vtl::PluginSpec* core = vtl::PluginManager::Spec("Core");
        if (!core || core->hasError()) {
            std::fprintf(stderr, "%s\n", kLoadErrorText);
            std::fflush(stderr);
            vtl::AppLogger::inst().error(kLoadErrorText);
            if (interactivePlatform())
                showLoadErrorDialog(*engine);
            engine.reset();
            return -1;
        }

        QObject::connect(&application, &QCoreApplication::aboutToQuit, vtl::PluginManager::inst(),
                         &vtl::PluginManager::shutdown);

        vtl::common::StartupStamp("event-loop");
        const int loopResult = QGuiApplication::exec();
        result = vtl::startup::exitCode(application.property("_vtl_exit_code"), loopResult);
        engine.reset();
    }
    return result;
}
