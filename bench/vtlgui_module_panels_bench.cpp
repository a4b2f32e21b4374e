// An operation pane of the three machining panels (trim and extend, drive
// settings, curve direction and order, each over its model) opened and
// closed in the action dialog, beside the same pane loaded into and dropped
// from a bare Loader in a window that stays open. The QML disk cache is off,
// as on a first start. A dialog with an empty pane shows what the window's
// own showing and hiding costs. Compare the times of one run.
#include "WidgetBenchHost.h"

#include "plugins/core/SignalBridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

const char* const kPanelsPane = R"(
import QtQuick
import vantrel
Rectangle {
    implicitWidth: 380
    implicitHeight: column.height
    color: ui.paneBgColor
    MachiningRangeModel { id: range }
    DriveSettingsModel { id: drive }
    IsoDirectionOrderModel { id: iso }
    Column {
        id: column
        width: parent.width
        MachiningRange { model: range }
        DriveSettings { model: drive }
        IsoDirectionOrder { model: iso }
    }
}
)";

const char* const kEmptyPane = R"(
import QtQuick
Item { implicitWidth: 380; implicitHeight: 400 }
)";

struct Host {
    Host()
    {
        widgetbench::StartHost(engine, theme, helpers);
        engine.rootContext()->setContextProperty(QStringLiteral("signalBridge"), &bridge);
        panels = write(QStringLiteral("PanelsPane.qml"), kPanelsPane);
        empty = write(QStringLiteral("EmptyPane.qml"), kEmptyPane);
        dialog.reset(make("import vantrel\nActionDialog { centered: true }\n"));
        loader.reset(make("import QtQuick\nimport QtQuick.Window\n"
                          "Window { width: 400; height: 560; visible: true; property alias loader: loader\n"
                          "         Loader { id: loader; anchors.fill: parent } }\n"));
    }

    QUrl write(const QString& name, const char* text) const
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return QUrl::fromLocalFile(path);
    }

    QObject* make(const char* source)
    {
        QQmlComponent component(&engine);
        component.setData(source, QUrl(QStringLiteral("file:///bench/Host.qml")));
        QObject* made = component.create();
        if (!made)
            qFatal("%s", qPrintable(component.errorString()));
        return made;
    }

    QQmlApplicationEngine engine;
    plugin::core::Theme theme;
    plugin::core::ActionProxy helpers;
    plugin::core::SignalBridge bridge;
    QTemporaryDir folder;
    QUrl panels;
    QUrl empty;
    std::unique_ptr<QObject> dialog;
    std::unique_ptr<QObject> loader;
};

Host* gHost = nullptr;

// Lets the windows show what changed and the dropped panes go.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void openAndClose(benchmark::State& state, const QUrl& pane)
{
    QObject* dialog = gHost->dialog.get();
    for (auto _ : state) {
        QVariant ignored;
        QMetaObject::invokeMethod(dialog, "openPane", Q_RETURN_ARG(QVariant, ignored),
                                  Q_ARG(QVariant, pane.toString()), Q_ARG(QVariant, QVariantList{}),
                                  Q_ARG(QVariant, QVariantMap{}));
        settle();
        benchmark::DoNotOptimize(dialog->property("height"));
        QMetaObject::invokeMethod(dialog, "close");
        settle();
    }
}

void BM_PanelsPaneInActionDialog(benchmark::State& state) { openAndClose(state, gHost->panels); }
void BM_EmptyPaneInActionDialog(benchmark::State& state) { openAndClose(state, gHost->empty); }

void BM_PanelsPaneInBareLoader(benchmark::State& state)
{
    QObject* loader = gHost->loader->property("loader").value<QObject*>();
    for (auto _ : state) {
        loader->setProperty("source", gHost->panels);
        settle();
        benchmark::DoNotOptimize(loader->property("item"));
        loader->setProperty("source", QUrl());
        settle();
    }
}

BENCHMARK(BM_PanelsPaneInActionDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelsPaneInBareLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyPaneInActionDialog)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Every file is compiled anew, as on a program's first start.
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    return widgetbench::Run(argc, argv, gHost);
}
