// One object tree of 50,000 nodes (a path of 20,000 instructions among 300
// parts of 100 bodies) in the module's tree view and in a stock TreeView with
// the Basic style's delegate, side by side: the first frame, scrolling a page,
// expanding the path, collapsing it, selecting 10,000 of its rows (at once,
// and as a Shift press does through the selection hub) and collapsing them.
// Goal: at most twice the stock view's time per frame, and under 100 ms a step.
#include "../tests/qmlmodule/FakeTreeModel.h"
#include "WidgetBenchHost.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using vtl::gui::TreeItemType;

struct Host {
    Host()
    {
        widgetbench::StartHost(engine, theme, helpers);
        // No action dialog is open: the delete action stays enabled.
        noDialog.setVisible(false);
        engine.rootContext()->setContextProperty(QStringLiteral("actionDialog"), &noDialog);
        const auto node = [this](QStandardItem* parent, const QString& name, TreeItemType type) {
            auto* item = new QStandardItem(name);
            item->setData(++lastId, moduletest::FakeTreeModel::Id);
            item->setData(QVariant::fromValue(int(type)), moduletest::FakeTreeModel::Type);
            parent->appendRow(item);
            return item;
        };
        QStandardItem* station = node(model.invisibleRootItem(), QStringLiteral("Cell"), TreeItemType::Part);
        path = node(station, QStringLiteral("Path_10"), TreeItemType::Path);
        for (int i = 0; i < 20000; ++i)
            node(path, QStringLiteral("Target_%1").arg(i), TreeItemType::MoveL);
        for (int p = 0; p < 300; ++p) {
            QStandardItem* part = node(station, QStringLiteral("Part_%1").arg(p), TreeItemType::Part);
            for (int b = 0; b < 99; ++b)
                node(part, QStringLiteral("Body_%1").arg(b), TreeItemType::Body);
        }
        window.resize(400, 800);
        window.show();
    }

    QQmlApplicationEngine engine;
    plugin::core::Theme theme;
    plugin::core::ActionProxy helpers;
    QQuickItem noDialog;
    moduletest::FakeTreeModel model;
    QStandardItem* path = nullptr;
    int lastId = 0;
    QQuickWindow window;
};

Host* gHost = nullptr;

const char* const kOurs = R"(
import QtQuick
import vantrel
TTreeView { width: 400; height: 800; visibleCheckBoxEnabled: true }
)";

const char* const kPeer = R"(
import QtQuick
import QtQuick.Controls.Basic
import QtQml.Models
TreeView {
    width: 400; height: 800
    delegate: TreeViewDelegate {}
    selectionModel: ItemSelectionModel {}
}
)";

// Draws one frame of the window with what the view shows now.
void frame(QQuickItem* view)
{
    QMetaObject::invokeMethod(view, "forceLayout");
    benchmark::DoNotOptimize(gHost->window.grabWindow());
}

void run(benchmark::State& state, const char* source, int step)
{
    Host& h = *gHost;
    QQmlComponent component(&h.engine);
    component.setData(source, QUrl(QStringLiteral("file:///bench/Tree.qml")));
    if (!component.isReady()) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QObject> made(component.beginCreate(h.engine.rootContext()));
        auto* view = qobject_cast<QQuickItem*>(made.get());
        view->setProperty("model", QVariant::fromValue<QObject*>(&h.model));
        view->setParentItem(h.window.contentItem());
        if (step != 0) {
            component.completeCreate();
            // The station open, the path (row 1) folded.
            QMetaObject::invokeMethod(view, "expand", Q_ARG(int, 0));
            frame(view);
        }
        const QModelIndex pathIndex = h.model.indexFromItem(h.path);
        auto* selection = view->property("selectionModel").value<QItemSelectionModel*>();
        if (step >= 3) {
            QMetaObject::invokeMethod(view, "expand", Q_ARG(int, 1));
            frame(view);
        }
        if (step == 6) {
            // The press on the first instruction made it current.
            selection->setCurrentIndex(h.model.index(0, 0, pathIndex), QItemSelectionModel::ClearAndSelect);
            frame(view);
        }
        if (step == 5) {
            selection->select(QItemSelection(h.model.index(0, 0, pathIndex), h.model.index(9999, 0, pathIndex)),
                              QItemSelectionModel::ClearAndSelect);
            frame(view);
        }
        state.ResumeTiming();
        switch (step) {
        case 0: // first frame
            component.completeCreate();
            QMetaObject::invokeMethod(view, "expand", Q_ARG(int, 0));
            frame(view);
            break;
        case 1: // scroll a page
            view->setProperty("contentY", 790.0);
            frame(view);
            break;
        case 2: // expand the path
            QMetaObject::invokeMethod(view, "expand", Q_ARG(int, 1));
            frame(view);
            break;
        case 3: // fold it
            QMetaObject::invokeMethod(view, "collapse", Q_ARG(int, 1));
            frame(view);
            break;
        case 4: // select 10,000 instructions
            selection->select(QItemSelection(h.model.index(0, 0, pathIndex), h.model.index(9999, 0, pathIndex)),
                              QItemSelectionModel::ClearAndSelect);
            frame(view);
            break;
        case 6: { // Shift-press the 10,000th: the selection hub walks the rows in between
            auto* hub = vtl::gui::TreeSelectionModel::Get();
            selection->select(hub->selectRange(view, selection->currentIndex(), h.model.index(9999, 0, pathIndex)),
                              QItemSelectionModel::ClearAndSelect);
            frame(view);
            break;
        }
        case 5: // fold the selected instructions
            QMetaObject::invokeMethod(view, "collapse", Q_ARG(int, 1));
            frame(view);
            break;
        }
        state.PauseTiming();
        made.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_Tree_Ours(benchmark::State& state) { run(state, kOurs, int(state.range(0))); }
void BM_Tree_StockBasic(benchmark::State& state) { run(state, kPeer, int(state.range(0))); }

// Steps: 0 first frame, 1 scroll, 2 expand, 3 collapse, 4 select 10,000, 5 collapse them,
// 6 select 10,000 as a Shift press does.
BENCHMARK(BM_Tree_Ours)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tree_StockBasic)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return widgetbench::Run(argc, argv, gHost); }
