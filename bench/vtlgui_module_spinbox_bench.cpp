// A pane of numeric inputs built as a pane is opened: 100 spin boxes with
// formula entry, 20 XYZ boxes and one pose editor, created and laid out in a
// window, beside a pane of 100 of the Basic style's SpinBox, the goal being
// at most twice its time. Compare the two times of one run.
#include "WidgetBenchHost.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Host {
    Host()
    {
        widgetbench::StartHost(engine, theme, helpers);
        window.resize(400, 800);
        window.show();
    }

    QQmlApplicationEngine engine;
    plugin::core::Theme theme;
    plugin::core::ActionProxy helpers;
    QQuickWindow window;
};

Host* gHost = nullptr;

Host& host()
{
    return *gHost;
}

const char* const kOurs = R"(
import QtQuick
import vantrel
Column {
    width: 380
    Repeater { model: 100; TSpinBox { width: 120; value: index } }
    Repeater { model: 20; XYZSpinBox { width: 380 } }
    PoseEditor { width: 380; model: PoseEditorModel {} }
}
)";

// The spin boxes alone, for the per-field cost.
const char* const kSpinBoxes = R"(
import QtQuick
import vantrel
Column {
    width: 380
    Repeater { model: 100; TSpinBox { width: 120; value: index } }
}
)";

const char* const kPeer = R"(
import QtQuick
import QtQuick.Controls.Basic
Column {
    width: 380
    Repeater { model: 100; SpinBox { width: 120; value: index } }
}
)";

void buildPane(benchmark::State& state, const char* source)
{
    Host& h = host();
    QQmlComponent component(&h.engine);
    component.setData(source, QUrl(QStringLiteral("file:///bench/Pane.qml")));
    if (!component.isReady()) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<QObject> pane(component.create());
        auto* item = qobject_cast<QQuickItem*>(pane.get());
        item->setParentItem(h.window.contentItem());
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(item->height());
        pane.reset();
        QCoreApplication::processEvents();
    }
}

void BM_NumericInputsPane(benchmark::State& state) { buildPane(state, kOurs); }
void BM_SpinBoxesPane(benchmark::State& state) { buildPane(state, kSpinBoxes); }
void BM_BasicSpinBoxesPane(benchmark::State& state) { buildPane(state, kPeer); }

BENCHMARK(BM_NumericInputsPane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinBoxesPane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasicSpinBoxesPane)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return widgetbench::Run(argc, argv, gHost); }
