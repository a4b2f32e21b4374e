// The writers' tree and the plug-in object that makes the writers.
#include "ExportFixture.h"

#include "qmlgui/model/TreeItem.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace exportertest {
namespace {

using vtl::gui::TreeItem;

// The texts of the direct children in row order. Deeper rows are left out, so the test checks the
// tree one level at a time.
QStringList names(TreeItem* item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out << item->child(i)->getText();
    return out;
}

// Follows one writer's tree from building to emptying. The spies are connected before setTaskId(),
// so their counts cover the whole build.
TEST(ExporterTree, GroupsListDataInOrderOfFirstUseAndMarkUserTaughtMoves)
{
    ExportTask task;
    auto moves = task.example();
    moves[0].tool = task.tool0; // tool0 first, then tool1
    task.generic("Path_1", moves);
    task.create(task.task->getElement(), "Generic")->setName("NoPath");
    task.generic("Path_2", {{"movel", "p9", at(1, 2, 3), true}, {"actioninst", ""}});
    Writer writer("Ulvar");
    QSignalSpy layout(writer.model, &plugin::exporter::ExporterModel::exporterLayoutChanged);
    QSignalSpy resets(writer.model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(writer.model, &QAbstractItemModel::rowsInserted);
    writer.model->setTaskId(task.task->getId());
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0); // built in one reset

    auto& model = *writer.model;
    ASSERT_EQ(model.rowCount(), 1);
    TreeItem* taskRow = model.itemFromIndex(model.index(0, 0));
    EXPECT_EQ(names(taskRow), (QStringList{"Workobject", "Tooldata", "Speeddata", "Operations"}));
    EXPECT_EQ(names(model.toolDataGroup()), (QStringList{"tool0", "tool1"}));
    EXPECT_EQ(names(model.speedDataGroup()), QStringList{"speed1"});
    EXPECT_EQ(names(model.workObjectGroup()), QStringList{"wobj1"});
    // An operation without a path gets no row.
    EXPECT_EQ(names(model.operationsGroup()), (QStringList{"Path_1", "Path_2"}));
    TreeItem* path = model.operationsGroup()->child(0);
    EXPECT_EQ(names(path), (QStringList{"movej p1", "movel p2", "movec c1 p3", "moveabsj j1"}));
    // An action instruction gets no row.
    EXPECT_EQ(names(model.operationsGroup()->child(1)), QStringList{"movel p9"});

    // Target Var: a check box on move rows only, ticked for user-taught moves.
    const QModelIndex pathIndex = model.indexFromItem(path);
    QList<QVariant> targetVar;
    for (int row = 0; row < 4; ++row)
        targetVar << model.data(model.index(row, 2, pathIndex), Qt::CheckStateRole);
    // The numbers are Qt::CheckState values, 0 for unchecked and 2 for checked. Row 1 is movel p2,
    // the only user-taught move of the example.
    EXPECT_EQ(targetVar, (QList<QVariant>{0, 2, 0, 0}));
    // An invalid value means that the operation's row has no box at all, which is different from
    // an unticked one.
    EXPECT_FALSE(model.data(pathIndex.siblingAtColumn(2), Qt::CheckStateRole).isValid());
    EXPECT_EQ(model.data(model.index(1, 0, pathIndex), vtl::gui::TreeModel::StatusRole), "user");
    EXPECT_EQ(model.data(model.index(0, 0, pathIndex), vtl::gui::TreeModel::StatusRole), "process");
    // Everything starts checked; unchecking a row with children unchecks them.
    EXPECT_EQ(model.data(pathIndex.siblingAtColumn(1), Qt::CheckStateRole).toInt(), Qt::Checked);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setCheckStateRecursively(int(path->getId()), Qt::Unchecked);
    EXPECT_EQ(model.data(model.index(3, 1, pathIndex), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Path_1 is now off with its four moves while Path_2 is still on, so the group above both
    // shows the state in between.
    EXPECT_EQ(model.data(model.indexFromItem(model.operationsGroup()).siblingAtColumn(1), Qt::CheckStateRole).toInt(),
              Qt::PartiallyChecked);
    EXPECT_GT(changed.count(), 0);

    // The same task again builds nothing; no task leaves an empty tree.
    model.setTaskId(task.task->getId());
    EXPECT_EQ(resets.count(), 1);
    model.setTaskId(0);
    EXPECT_EQ(model.rowCount(), 0);
}

// Names are matched as written: RAPID makes a writer, while rapid does not, and GSK gives none
// through this property either. A language without a writer still counts as a change, so the six
// rows give six signals.
TEST(ExporterAddon, LanguageMakesAFreshWriterOrNone)
{
    plugin::exporter::ExporterAddon addon;
    QSignalSpy changed(&addon, &plugin::exporter::ExporterAddon::languageChanged);
    const struct { const char* language; const char* writer; } rows[] = {
        {"RAPID", "plugin::exporter::RapidExporterModel"}, {"KRL", "plugin::exporter::KukaExporterModel"},
        {"Ulvar", "plugin::exporter::UlvarExporterModel"}, {"rapid", nullptr}, {"GSK", nullptr}, {"", nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        addon.setProperty("language", QString(row.language));
        const QVariant model = addon.property("exporterModel");
        if (!row.writer) {
            // Having no writer is reported as an invalid variant, not as a valid one that holds a
            // null pointer.
            EXPECT_FALSE(model.isValid());
            continue;
        }
        QObject* writer = model.value<plugin::exporter::ExporterModel*>();
        ASSERT_NE(writer, nullptr);
        EXPECT_STREQ(writer->metaObject()->className(), row.writer);
        // The add-on is the QObject parent, so it owns the writer and deletes it at the latest
        // with itself.
        EXPECT_EQ(writer->parent(), &addon);
    }
    EXPECT_EQ(changed.count(), 6);
    // The same language again: a new writer, the old one gone.
    addon.setLanguage("RAPID");
    // A QPointer turns null when its object is destroyed, so it can still be asked afterwards. No
    // events are processed between setLanguage() and the check, so the old writer has to be
    // deleted at once and not by deleteLater().
    QPointer<QObject> first = addon.writer();
    addon.setLanguage("RAPID");
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(addon.writer(), nullptr);

    // A writer outside the plug-in writes nothing.
    ExportTask task;
    task.generic("Path_1", task.example());
    // Made without an add-on as parent. exportCode() then returns quietly: it does not even report
    // the folder that cannot be used.
    plugin::exporter::UlvarExporterModel loose;
    loose.setTaskId(task.task->getId());
    QSignalSpy failed(&loose, &plugin::exporter::ExporterModel::exportFailed);
    loose.exportCode(true, "/nonexistent/folder");
    EXPECT_EQ(failed.count(), 0);
}

} // namespace
} // namespace exportertest
