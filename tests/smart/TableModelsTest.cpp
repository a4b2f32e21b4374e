// The editor's signal, connection and binding tables: row order by id or by
// firing order, row-by-row updates from the editor model, and the property
// table over a property list.
#include "EditorTestSupport.h"

#include "plugins/smart/model/EditSmartComponentModel.h"
#include "plugins/smart/model/ListModels.h"
#include "plugins/smart/model/TableModels.h"

#include "esys/ActionManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/SCSignal.h"

#include <QSignalSpy>

#include <algorithm>

namespace smartaddontest {
namespace {

using namespace plugin::smart;
using vtl::smartcomp::Aggregation;
using vtl::smartcomp::Connection;
using vtl::smartcomp::SmartComponent;

// Ids the connections below use on the gates: the first three name signals, while Delay names a
// property.
constexpr unsigned InputA = 11, InputB = 12, Output = 13, Delay = 2;

// Arguments for adding several signals in one command. Names count up from startIndex, so the
// first one is S1. In the tables, type 2 shows as a digital input and type 3 as an output.
QVariantMap signalBatch(unsigned number, int type)
{
    return {{"number", number},    {"startIndex", 1},     {"step", 1},          {"baseName", "S"},
            {"description", "go"}, {"type", type},        {"autoReset", false}, {"uiVisible", true},
            {"value", 0}};
}

// The texts of one row across the model's current columns. A signal table without rows reports no
// columns, so the list would then be empty.
QStringList rowOf(const QAbstractItemModel& model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.index(row, column).data().toString();
    return texts;
}

// Component ids in display order, which lets a test compare row order in a single check.
std::vector<uint> idsOf(const SmartComponentTableModel& model)
{
    std::vector<uint> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.push_back(model.getItemId(uint(row)));
    return ids;
}

// Fixture with three gates in the user component, enough for one source with two targets. Their
// creation is cleared from the command stack, so an undo in a test reaches only that test's steps.
class TableModels : public EditorStation {
protected:
    void SetUp() override
    {
        EditorStation::SetUp();
        for (unsigned& gate : gates)
            gate = create(userId, "LogicGate");
        commands()->clear();
    }
    std::vector<uint> signalIds() const
    {
        std::vector<uint> ids;
        for (const auto& entry : user->getSignals())
            ids.push_back(entry.first);
        // Sorted here, so front() is the lowest id and back() the highest, whatever order
        // getSignals() yields.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    unsigned gates[3] = {};
};

TEST_F(TableModels, SignalRowsKeepIdOrderWhateverOrderTheyArriveIn)
{
    invoke("addComponentSignal", {signalBatch(3, 2), userId});
    const std::vector<uint> ids = signalIds();
    ASSERT_EQ(ids.size(), 3u);
    // Delete the third, first and second, then bring them back in the
    // opposite order: the rows arrive as second, first, third.
    for (uint id : {ids[2], ids[0], ids[1]})
        invoke("deleteComponentSignal", {id, userId});

    // The table is attached while the component has no signals, so the rows checked after the
    // undos can come only from the editor model's events. A table that simply appended would show
    // ids[1], ids[0], ids[2].
    SignalsTableModel table;
    table.setComponentId(userId);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.columnCount(), 0);
    commands()->undo();
    commands()->undo();
    commands()->undo();
    EXPECT_EQ(idsOf(table), ids);
    EXPECT_EQ(table.columnCount(), 4);
    EXPECT_EQ(rowOf(table, 0), (QStringList{"S1", "Input", "Digital", "0"}));

    invoke("addComponentSignal", {signalBatch(1, 3), userId});
    // The highest id is taken as the new signal, and the assertion after it confirms that it lies
    // above the earlier three.
    const uint added = signalIds().back();
    ASSERT_GT(added, ids[2]);
    EXPECT_EQ(idsOf(table), (std::vector<uint>{ids[0], ids[1], ids[2], added})) << "a new signal is appended";
    EXPECT_EQ(rowOf(table, 3)[1], "Output");

    // Removing the middle row makes the undo insert at row 1, between two existing rows, instead
    // of at an end.
    invoke("deleteComponentSignal", {ids[1], userId});
    EXPECT_EQ(idsOf(table), (std::vector<uint>{ids[0], ids[2], added}));
    commands()->undo();
    EXPECT_EQ(idsOf(table), (std::vector<uint>{ids[0], ids[1], ids[2], added})) << "back between its neighbours";

    table.setComponentId(userId);
    EXPECT_EQ(table.rowCount(), 4) << "the same id twice keeps one row each";
    // Rows 0 to 3 exist here. The largest uint and 4 both lie outside them, and the answer is 0
    // instead of a read past the end.
    EXPECT_EQ(table.getItemId(uint(-1)), 0u);
    EXPECT_EQ(table.getItemId(4), 0u);
}

TEST_F(TableModels, OnlyTheShownComponentsEventsChangeTheRowsAndAValueRewritesOnlyItsColumn)
{
    invoke("addComponentSignal", {signalBatch(2, 2), userId});
    const uint first = signalIds().front();
    SignalsTableModel table;
    table.setComponentId(userId);
    ASSERT_EQ(table.rowCount(), 2);

    auto* editor = EditSmartComponentModel::inst();
    // The events are emitted by hand with another component's id. The second names a signal that
    // does have a row here, so it is the component id that must keep the row in place.
    emit editor->componentSignalCreated(InputA, gates[0]);
    emit editor->componentSignalDeleted(first, gates[0]);
    EXPECT_EQ(table.rowCount(), 2) << "another component's events change nothing";
    emit editor->componentSignalDeleted(999, userId);
    emit editor->scSignalValueChanged(999, userId);
    EXPECT_EQ(table.rowCount(), 2) << "an id without a row is ignored";

    // Rename behind the table's back: a value change leaves the name alone.
    user->getSignals().at(first)->setName("Renamed");
    // The spy starts after the rename, so it records just what the value change causes. The number
    // of dataChanged signals is left open, but each must stay within column 3.
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    user->setStaticSignalValue(first, 1);
    emit editor->scSignalValueChanged(first, userId);
    EXPECT_EQ(rowOf(table, 0), (QStringList{"S1", "Input", "Digital", "1"}));
    ASSERT_GE(changed.count(), 1);
    for (const auto& args : changed) {
        EXPECT_EQ(args.at(0).toModelIndex().column(), 3);
        EXPECT_EQ(args.at(1).toModelIndex().column(), 3);
    }
    // The modified event rewrites the whole row, so the new name shows only now.
    emit editor->componentSignalModified(first, userId);
    EXPECT_EQ(rowOf(table, 0)[0], "Renamed");
    EXPECT_EQ(table.getItemId(0), first) << "rewritten in place";
}

TEST_F(TableModels, ConnectionRowsFollowTheFiringOrderAndNameAControllersEnds)
{
    // The last argument gives the place in the firing order. Connection 5, built with -1 between
    // two properties, shows up in the binding table and not among the signal connections.
    Connection::Build(user, 1, gates[0], Output, gates[1], InputA, 0);
    Connection::Build(user, 2, gates[0], Output, gates[2], InputA, 1);
    Connection::Build(user, 5, gates[0], Delay, gates[1], Delay, -1);
    SignalConnectionsTableModel connections;
    connections.setComponentId(userId);
    EXPECT_EQ(idsOf(connections), (std::vector<uint>{1, 2}));
    // The gate's name is read back from the object, so the check does not assume what name it was
    // given on creation.
    const QString gateName = QString::fromStdString(sdf::SdfManager::Get<SmartComponent>(gates[0])->getName());
    EXPECT_EQ(rowOf(connections, 0)[0], gateName);
    EXPECT_EQ(rowOf(connections, 0)[1], "Output");

    // Connection 2 stood second and now fires before 1, and the attached table reorders without
    // setComponentId being called again.
    invoke("moveSignalConnectionForward", {userId, 2u});
    EXPECT_EQ(idsOf(connections), (std::vector<uint>{2, 1})) << "the table follows a move forward";
    // The event names a gate instead of the shown component, so no row is looked up or added for
    // id 3.
    emit EditSmartComponentModel::inst()->signalConnectionCreated(3, gates[0]);
    EXPECT_EQ(connections.rowCount(), 2);

    PropertyConnectionsTableModel bindings;
    bindings.setComponentId(userId);
    EXPECT_EQ(idsOf(bindings), (std::vector<uint>{5}));
    EXPECT_EQ(rowOf(bindings, 0)[1], "Delay");

    const unsigned controller =
        standInController("IRC5_Sys", {{4, {"doGrip", vtl::SignalType::DigitalOutput}}}).getId();
    Connection::Build(user, 9, controller, 4, gates[2], InputB, 2);
    // The connection is built directly, so its creation is announced by hand. With firing order 2
    // it lands after the two existing rows.
    emit EditSmartComponentModel::inst()->signalConnectionCreated(9, userId);
    EXPECT_EQ(idsOf(connections), (std::vector<uint>{2, 1, 9}));
    EXPECT_EQ(rowOf(connections, 2)[0], "IRC5_Sys");
    EXPECT_EQ(rowOf(connections, 2)[1], "doGrip");
    user->deleteConnection(9);
}

TEST_F(TableModels, ThePropertyTableShowsItsSourcesPropertiesInThreeColumns)
{
    DynamicPropertyTableModel table;
    // The three columns are fixed and exist before any source is set, while rows come from the
    // source alone.
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_FALSE(table.data(table.index(0, 0)).isValid());

    invoke("addComponentProperty",
           {QVariantMap{{"name", "Speed"}, {"description", ""}, {"type", "Double"}, {"value", "2.5"},
                        {"isReadOnly", false}, {"isHidden", false}},
            userId});
    PropertyListModel list;
    list.setComponentId(userId);
    // The component may list other properties too, so the test asks for at least one and later
    // looks for Speed in the last row.
    ASSERT_GE(list.rowCount(), 1);
    QSignalSpy changed(&table, &DynamicPropertyTableModel::sourceModelChanaged);
    // Only the first of these three calls counts as a change. The same source again is ignored,
    // and null is refused, leaving the list attached.
    table.setSourceModel(&list);
    table.setSourceModel(&list);
    table.setSourceModel(nullptr);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(table.sourceModel(), &list);
    EXPECT_EQ(table.rowCount(), list.rowCount());
    const int last = table.rowCount() - 1;
    EXPECT_EQ(table.index(last, 0).data().toString(), "Speed");
    EXPECT_EQ(table.index(last, 1).data().toString(), "Double");
    EXPECT_EQ(table.index(last, 2).data().toString(), "2.5");
    // One row past the end yields an invalid value, just as the empty table did.
    EXPECT_FALSE(table.data(table.index(last + 1, 0)).isValid());
}

} // namespace
} // namespace smartaddontest
