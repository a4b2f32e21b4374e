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

class Model : public TreeModel
{
public:
    using TreeModel::rootItem;
};

const QString kName = QStringLiteral("Part_1234");

void TreeModelFlat(benchmark::State& state)
{
    for (auto _ : state) {
        Model model;
        for (unsigned id = 1; id <= 10000; ++id)
            model.appendItem(model.rootItem(), kName, TreeItemType::Part, id);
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
            item->setData(id, 256);
            root->appendRow(item);
        }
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
            TreeItem* item = model.appendItem(model.rootItem(), kName, TreeItemType::Assembly, 100000 + parent);
            for (unsigned child = 0; child < 100; ++child)
                model.appendItem(item, kName, TreeItemType::Part, 1 + parent * 100 + child);
        }
        for (unsigned parent = 0; parent < 100; ++parent) {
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
            root->appendRow(item);
            for (unsigned child = 0; child < 100; ++child) {
                auto* leaf = new QStandardItem(kName);
                leaf->setData(1 + parent * 100 + child, 256);
                item->appendRow(leaf);
            }
        }
        for (unsigned parent = 0; parent < 100; ++parent) {
            QStandardItem* item = root->child(0);
            for (int child = 99; child >= 0; --child)
                item->removeRow(child);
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
