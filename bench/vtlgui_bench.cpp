// Appending and removing 10,000 object-tree rows, flat under one parent and
// as 100 parents of 100 children each, beside Qt's QStandardItemModel doing
// the same row by row. Compare the TreeModel and StandardItemModel times of
// one shape: the goal is at most twice the standard model's time.
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeModel.h"

#include <QStandardItemModel>

#include <benchmark/benchmark.h>

namespace {

using vtl::gui::TreeItem;
using vtl::gui::TreeItemType;
using vtl::gui::TreeModel;

// The using-declaration makes rootItem() callable from the benchmarks, which need the root as the
// parent for top-level rows.
class Model : public TreeModel
{
public:
    using TreeModel::rootItem;
};

// QStringLiteral builds the text at compile time and copies of a QString share its data, so naming
// 10,000 rows adds no text copying to either side's time.
const QString kName = QStringLiteral("Part_1234");

void TreeModelFlat(benchmark::State& state)
{
    // The model is built and destroyed inside the loop, so both are part of the time, as they are
    // for the standard model below.
    for (auto _ : state) {
        Model model;
        for (unsigned id = 1; id <= 10000; ++id)
            model.appendItem(model.rootItem(), kName, TreeItemType::Part, id);
        // Removal goes by id, newest first, so the row taken out is the last one and no later rows
        // have to move up. The unsigned counter ends at 0, which is not an id in use.
        for (unsigned id = 10000; id >= 1; --id)
            model.controller().removeItem(model, id);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void StandardItemModelFlat(benchmark::State& state)
{
    for (auto _ : state) {
        QStandardItemModel model;
        QStandardItem* root = model.invisibleRootItem();
        for (unsigned id = 1; id <= 10000; ++id) {
            auto* item = new QStandardItem(kName);
            // Role 256 is Qt::UserRole, the first role Qt leaves to applications. It holds the id
            // here, giving each item data beyond its text.
            item->setData(id, 256);
            // The parent takes ownership, so removeRow() below also deletes the item.
            root->appendRow(item);
        }
        // The counter is signed because the loop ends when it reaches -1.
        for (int row = 9999; row >= 0; --row)
            root->removeRow(row);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void TreeModelNested(benchmark::State& state)
{
    for (auto _ : state) {
        Model model;
        for (unsigned parent = 0; parent < 100; ++parent) {
            // Parents take ids 100000 to 100099, clear of the children's 1 to 10000, because
            // removeItem() finds a row by id alone.
            TreeItem* item = model.appendItem(model.rootItem(), kName, TreeItemType::Assembly, 100000 + parent);
            // Child ids run on across parents: parent 2, child 5 gets 1 + 200 + 5 = 206, and the
            // last child of parent 99 gets 10000.
            for (unsigned child = 0; child < 100; ++child)
                model.appendItem(item, kName, TreeItemType::Part, 1 + parent * 100 + child);
        }
        for (unsigned parent = 0; parent < 100; ++parent) {
            // The test compares before it decrements, so the body sees 99 down to 0. A plain child
            // >= 0 test would never end with an unsigned counter.
            for (unsigned child = 100; child-- > 0;)
                model.controller().removeItem(model, 1 + parent * 100 + child);
            model.controller().removeItem(model, 100000 + parent);
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void StandardItemModelNested(benchmark::State& state)
{
    for (auto _ : state) {
        QStandardItemModel model;
        QStandardItem* root = model.invisibleRootItem();
        for (unsigned parent = 0; parent < 100; ++parent) {
            auto* item = new QStandardItem(kName);
            item->setData(100000 + parent, 256);
            // The parent joins the model before it has children, so each child added below is
            // announced by the model as its own insertion, row by row.
            root->appendRow(item);
            for (unsigned child = 0; child < 100; ++child) {
                auto* leaf = new QStandardItem(kName);
                leaf->setData(1 + parent * 100 + child, 256);
                item->appendRow(leaf);
            }
        }
        for (unsigned parent = 0; parent < 100; ++parent) {
            // Row 0 is always the next parent, since the previous one was removed at the end of
            // its turn.
            QStandardItem* item = root->child(0);
            for (int child = 99; child >= 0; --child)
                item->removeRow(child);
            // This deletes the parent, so item must not be used afterwards.
            root->removeRow(0);
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
}

} // namespace

BENCHMARK(TreeModelFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(StandardItemModelFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeModelNested)->Unit(benchmark::kMillisecond);
BENCHMARK(StandardItemModelNested)->Unit(benchmark::kMillisecond);

// The station data tree: loading 1 task of 10,000 instructions and 100 tasks
// of 100 instructions into the tree and reading every row through the sort
// proxy, beside a QStandardItemModel of the same rows built from the same
// task data under a QSortFilterProxyModel; one re-sort after an instruction
// moved among 5,000; and selecting 10,000 rows through the selection hub
// beside a bare QItemSelectionModel. Goals: a load under 1 s, a re-sort and
// a selection under 100 ms each.
#include "task/OperationTestSupport.h"

#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/StationDataSortModel.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "broker/SignalBrokerPrivate.h"

#include <QItemSelectionModel>
#include <QSortFilterProxyModel>

#include <memory>

namespace {

// Tasks, each with one generic operation whose path holds `moves` moves.
struct Tasks : tasktest::OperationFixture
{
    Tasks(int taskCount, int moves)
    {
        tasks.push_back(task);
        // The base fixture already supplies the first task, so names start at R2 and 100 tasks end
        // at R100.
        for (int t = 1; t < taskCount; ++t)
            tasks.push_back(s.buildTask("R" + std::to_string(t + 1)));
        for (vtl::task::Task* each : tasks) {
            // The inherited task pointer follows the loop and stays on the last task. With a
            // single task, as in the re-sort benchmarks, that is the task itself.
            task = each;
            auto* op = dynamic_cast<vtl::task::PathOperation*>(create(each->getElement(), "Generic"));
            vtl::task::Path* path = givePath(op);
            for (int m = 0; m < moves; ++m)
                last = addMove(path, "MoveL", "p" + std::to_string(m));
            paths.push_back(path);
        }
    }
    std::vector<vtl::task::Task*> tasks;
    // Runs parallel to tasks: paths[i] belongs to tasks[i], which fillStandard() relies on.
    std::vector<vtl::task::Path*> paths;
    // The last move of the last task, used by the re-sort benchmark. It stays null when moves is
    // 0.
    vtl::task::MoveInst* last = nullptr;
};

Tasks& fixture(int taskCount, int moves)
{
    // One registry for the whole run: the fixtures are never destroyed, as
    // the registry they would unregister from may be gone at exit.
    static auto* made = new std::map<std::pair<int, int>, Tasks*>;
    // A new key yields a null pointer, which triggers the build below. Benchmarks asking for the
    // same shape then share one fixture, and repeated calls to a benchmark function do not rebuild
    // it.
    auto& slot = (*made)[{taskCount, moves}];
    if (!slot)
        slot = new Tasks(taskCount, moves);
    return *slot;
}

// Walks depth first and returns the number of rows below parent, where an invalid parent means the
// top level. For fillStandard() with 100 tasks of 100 moves, each task gives 1 + 4 + 1 + 100 = 106
// rows, 10,600 in total.
int visitAll(const QAbstractItemModel& model, const QModelIndex& parent = {})
{
    int n = model.rowCount(parent);
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex child = model.index(r, 0, parent);
        benchmark::DoNotOptimize(child.data());
        n += visitAll(model, child);
    }
    return n;
}

// The same rows as the station data tree, from the same task data.
void fillStandard(QStandardItemModel& model, const Tasks& f)
{
    for (std::size_t t = 0; t < f.tasks.size(); ++t) {
        auto* taskRow = new QStandardItem(QString::fromStdString(f.tasks[t]->getName()));
        taskRow->setData(f.tasks[t]->getId(), 256);
        model.invisibleRootItem()->appendRow(taskRow);
        for (const char* group : {"Speeddata", "Tooldata", "Workobjects", "Operations"})
            taskRow->appendRow(new QStandardItem(QString::fromLatin1(group)));
        auto* opRow = new QStandardItem(QStringLiteral("Generic"));
        // Child 3 is "Operations", the fourth group appended above, so the order of that list
        // matters.
        taskRow->child(3)->appendRow(opRow);
        for (const vtl::task::Instruction* inst : f.paths[t]->getInstructions()) {
            auto* row = new QStandardItem(QString::fromStdString(inst->getDisplayString()));
            row->setData(inst->getId(), 256);
            opRow->appendRow(row);
        }
    }
}

void loadStationData(benchmark::State& state, int taskCount, int moves)
{
    Tasks& f = fixture(taskCount, moves);
    vtl::gui::StationDataModel model;
    vtl::gui::StationDataSortModel proxy;
    proxy.sort(0);
    proxy.setSourceModel(&model);
    for (auto _ : state) {
        model.resetTo(f.tasks);
        benchmark::DoNotOptimize(visitAll(proxy));
    }
}

void loadStandard(benchmark::State& state, int taskCount, int moves)
{
    Tasks& f = fixture(taskCount, moves);
    QStandardItemModel model;
    QSortFilterProxyModel proxy;
    // A QSortFilterProxyModel keeps source order until a column is named. Naming it before the
    // source is set makes each load come out sorted.
    proxy.sort(0);
    proxy.setSourceModel(&model);
    for (auto _ : state) {
        // From the second iteration on, this also deletes the previous load's rows, and that is
        // timed.
        model.clear();
        fillStandard(model, f);
        // The proxy maps and sorts a parent's children when they are first asked for, so without
        // this walk much of the sorting would go unmeasured.
        benchmark::DoNotOptimize(visitAll(proxy));
    }
}

// Both shapes hold 10,000 instructions: here as one long list of siblings to sort, in the 100x100
// pair as many short ones.
void StationDataLoad1x10000(benchmark::State& state) { loadStationData(state, 1, 10000); }
void StandardItemLoad1x10000(benchmark::State& state) { loadStandard(state, 1, 10000); }
void StationDataLoad100x100(benchmark::State& state) { loadStationData(state, 100, 100); }
void StandardItemLoad100x100(benchmark::State& state) { loadStandard(state, 100, 100); }

void StationDataResort5000(benchmark::State& state)
{
    Tasks& f = fixture(1, 5000);
    vtl::gui::StationDataModel model;
    vtl::gui::StationDataSortModel proxy;
    proxy.sort(0);
    proxy.setSourceModel(&model);
    model.addTask(f.task);
    // An untimed walk, so the first iteration does not pay for the proxy's initial mapping.
    visitAll(proxy);
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    for (auto _ : state) {
        // 4999 is the zero-based place of the last of 5,000 moves. The task itself is left
        // unchanged, so iterations start from the same data.
        emit broker->objectIndexChanged(f.last->getId(), 4999, 4999);
        benchmark::DoNotOptimize(visitAll(proxy));
    }
}

void StandardItemResort5000(benchmark::State& state)
{
    Tasks& f = fixture(1, 5000);
    QStandardItemModel model;
    QSortFilterProxyModel proxy;
    proxy.sort(0);
    proxy.setSourceModel(&model);
    fillStandard(model, f);
    visitAll(proxy);
    for (auto _ : state) {
        // Drops the proxy's whole mapping, which the walk then rebuilds in sorted order.
        proxy.invalidate();
        benchmark::DoNotOptimize(visitAll(proxy));
    }
}

void HubSelect10000(benchmark::State& state)
{
    Model model;
    std::vector<unsigned> ids;
    for (unsigned id = 1; id <= 10000; ++id) {
        model.appendItem(model.rootItem(), kName, TreeItemType::Part, id);
        ids.push_back(id);
    }
    // Declared after the model, and the hub after both, so that destruction runs in reverse and
    // neither outlives what it refers to.
    QItemSelectionModel selection(&model);
    vtl::gui::TreeSelectionModel hub;
    // The callback does no scene work, which keeps drawing costs out of the measurement.
    hub.setSceneSelection([](const std::vector<unsigned>& selected) { benchmark::DoNotOptimize(selected.data()); });
    hub.addSelectionModelMap(&model, &selection);
    for (auto _ : state) {
        hub.setSelected(&model, ids, QItemSelectionModel::ClearAndSelect);
        benchmark::DoNotOptimize(hub.getSelectedIds().size());
        // Clearing is left out of the time; it gives the next iteration an empty selection to
        // start from.
        state.PauseTiming();
        selection.clear();
        state.ResumeTiming();
    }
}

void ItemSelectionSelect10000(benchmark::State& state)
{
    QStandardItemModel model;
    for (unsigned id = 1; id <= 10000; ++id) {
        auto* item = new QStandardItem(kName);
        item->setData(id, 256);
        model.invisibleRootItem()->appendRow(item);
    }
    QItemSelectionModel selection(&model);
    for (auto _ : state) {
        QItemSelection rows;
        // Rows are added as 10,000 one-row ranges, because a single range from first to last would
        // be far cheaper than selecting separate ids.
        for (int r = 0; r < 10000; ++r)
            rows.select(model.index(r, 0), model.index(r, 0));
        selection.select(rows, QItemSelectionModel::ClearAndSelect);
        // What the hub reads back: every selected row's id.
        std::vector<unsigned> read;
        // The model has one column, so there is one index per selected row.
        for (const QModelIndex& index : selection.selectedIndexes())
            read.push_back(index.data(256).toUInt());
        benchmark::DoNotOptimize(read.size());
        state.PauseTiming();
        selection.clear();
        state.ResumeTiming();
    }
}

} // namespace

// Benchmarks run in the order registered, so each one is reported next to its peer.
BENCHMARK(StationDataLoad1x10000)->Unit(benchmark::kMillisecond);
BENCHMARK(StandardItemLoad1x10000)->Unit(benchmark::kMillisecond);
BENCHMARK(StationDataLoad100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(StandardItemLoad100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(StationDataResort5000)->Unit(benchmark::kMillisecond);
BENCHMARK(StandardItemResort5000)->Unit(benchmark::kMillisecond);
BENCHMARK(HubSelect10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ItemSelectionSelect10000)->Unit(benchmark::kMillisecond);
