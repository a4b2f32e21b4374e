// The path table follows the task model through the broker and the object
// tree's selection; its structure stays sound under the model tester.
#include "PathEditorFixture.h"

#include "plugins/process/command/MoveCommands.h"
#include "plugins/process/model/PathColumnModels.h"

#include "broker/SignalBroker.h"
#include "esys/CommandManager.h"
#include "task/DataItem.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>
#include <map>

namespace {

using plugin::process::PathColumn;
using plugin::process::PathTableModel;
using processtest::PathEditorTest;

// Fixture for the table's tests. The table is the only observer under test, and the tester beside
// it checks the model's structure on every change, so the tests themselves compare just rows,
// cells and signals.
class PathTableTest : public PathEditorTest
{
protected:
    // In Fatal mode a broken rule, such as a row count that disagrees with the announced insert,
    // ends the program at the signal that showed it, not at a later comparison.
    PathTableTest()
        : tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
    }

    // The ids of the rows under parent, in order.
    std::vector<unsigned> rowIds(const QModelIndex& parent = {}) const
    {
        // Reads one level only; the default invalid parent stands for the top-level rows.
        std::vector<unsigned> ids;
        for (int row = 0; row < table.rowCount(parent); ++row)
            ids.push_back(table.index(row, 0, parent).data(PathTableModel::IdRole).toUInt());
        return ids;
    }
    // The rows under parent as labels, each operation row's children in
    // brackets; ids without a label show as "?".
    std::string dump(const std::map<unsigned, std::string>& labels, const QModelIndex& parent = {}) const
    {
        // Calls itself for a row's children, so a compound C with operation G1 holding instruction
        // g1, followed by an operation G holding g, gives "C[G1[g1]] G[g]".
        std::string text;
        for (int row = 0; row < table.rowCount(parent); ++row) {
            const QModelIndex index = table.index(row, 0, parent);
            const auto label = labels.find(index.data(PathTableModel::IdRole).toUInt());
            text += (text.empty() ? "" : " ") + (label == labels.end() ? std::string("?") : label->second);
            // A row without children gets no brackets, which lets a test tell an emptied compound,
            // "C", from one that still has rows.
            if (table.rowCount(index) > 0)
                text += "[" + dump(labels, index) + "]";
        }
        return text;
    }
    void add(const std::vector<unsigned>& ids)
    {
        // addOperation takes no ids; it works on what the tree has selected, so the selection has
        // to be made first.
        selectInTree(ids);
        table.addOperation();
    }

    // Must stay declared before the tester: members are built in this order and destroyed in
    // reverse, so the tester gets a finished table and is gone before the table is.
    PathTableModel table;
    QAbstractItemModelTester tester;
};

TEST_F(PathTableTest, OperationsNestTheirInstructionsAndChildOperations)
{
    // A process operation with a path and two sub-operations; the second
    // sub-operation was put into the editor on its own first.
    auto* process = buildProcess(task->getId());
    vtl::task::Path* processPath = givePath(process);
    addMove(processPath, "MoveL", "p1");
    auto* subA = vtl::task::ProcessSubOperation::Build(0, task->getId(), process->getId());
    auto* subB = vtl::task::ProcessSubOperation::Build(0, task->getId(), process->getId());
    addMove(givePath(subB), "MoveJ", "b1");
    // Puts the sub-operation in as a top-level row. Adding its process below has to take that row
    // over, not leave a second one.
    add({subB->getId()});
    ASSERT_EQ(rowIds(), std::vector<unsigned>{subB->getId()});

    add({process->getId()});
    ASSERT_EQ(rowIds(), std::vector<unsigned>{process->getId()}) << "the sub-operation moved under its process";
    const QModelIndex processRow = table.index(0, 0);
    // The id is read back from the path because the instruction's row is identified by it, not by
    // the target name p1.
    const unsigned p1 = processPath->getInstruction(0)->getId();
    // A process row lists the instructions of its own path first and its sub-operations after
    // them, in the order they were built. subA has no path and still gets a row.
    EXPECT_EQ(rowIds(processRow), (std::vector<unsigned>{p1, subA->getId(), subB->getId()}));
    // Row 2 is subB, after p1 at 0 and subA at 1; its only child is the move b1.
    EXPECT_EQ(rowIds(table.index(2, 0, processRow)), std::vector<unsigned>{subB->getPath()->getInstruction(0)->getId()});
    // subB has a path too and is shown below the process, yet its id is left out of the list.
    EXPECT_EQ(table.getPathIds(), std::vector<unsigned>{processPath->getId()}) << "a process with a path gives only its own";
    EXPECT_EQ(table.getTaskId(), task->getId());

    // Cells: names, icons, types and the read-only rule.
    EXPECT_EQ(processRow.data().toString().toStdString(), process->getName());
    EXPECT_EQ(processRow.data(PathTableModel::ImageSourceRole).toString(), "qrc:/images/process_operation.svg");
    // Column 2 is read-only on an operation's row and editable on a move's row, checked a few
    // lines below, so the rule depends on the row as well as the column.
    EXPECT_TRUE(processRow.siblingAtColumn(2).data(PathTableModel::ReadonlyRole).toBool());
    const QModelIndex move = table.index(0, 0, processRow);
    // The icon depends on whether the move counts as user taught. The flag is read from the
    // instruction, so the check holds for either value.
    const bool taught = dynamic_cast<vtl::task::MoveInst*>(processPath->getInstruction(0))->isUserTaught();
    EXPECT_EQ(move.data(PathTableModel::ImageSourceRole).toString(),
              taught ? "qrc:/images/movel_user.svg" : "qrc:/images/movel_process.svg");
    EXPECT_EQ(move.siblingAtColumn(1).data().toString(), "MoveL");
    EXPECT_EQ(move.siblingAtColumn(2).data().toString(), "z10");
    EXPECT_FALSE(move.siblingAtColumn(2).data(PathTableModel::ReadonlyRole).toBool());
    EXPECT_EQ(move.siblingAtColumn(2).data(PathTableModel::ColumnTypeRole).value<PathColumn::Type>(),
              PathColumn::Type::Zone);
    // The header list leaves out the name column, so entry i names column i + 1: "Zone" is entry 1
    // and column 2, as the cell checks above show.
    EXPECT_EQ(table.headerList(), (QStringList{"Motion Type", "Zone", "Speed"}));
}

TEST_F(PathTableTest, ACompoundAddedWithItsChildInEitherOrderShowsOnce)
{
    auto* compound = create(task->getElement(), "Compound");
    auto* child = operationWith({"MoveL"}, compound->getId());
    // The child already carries the compound's id as its parent; this call also enters it in the
    // compound's list of children.
    dynamic_cast<vtl::task::CompoundOperation*>(compound)->addChildOperation(child);
    // With the compound first, the child arrives when its row already exists. With the child
    // first, its top-level row has to move below the compound. Both must end in the same two rows.
    for (const auto& order : {std::vector<unsigned>{compound->getId(), child->getId()},
                              std::vector<unsigned>{child->getId(), compound->getId()}}) {
        SCOPED_TRACE(order.front() == compound->getId() ? "compound first" : "child first");
        table.clear();
        add(order);
        EXPECT_EQ(rowIds(), std::vector<unsigned>{compound->getId()});
        EXPECT_EQ(rowIds(table.index(0, 0)), std::vector<unsigned>{child->getId()});
        // A compound without a path of its own passes on the path of its child, unlike the process
        // with a path in the test above.
        EXPECT_EQ(table.getPathIds(), std::vector<unsigned>{child->getPathId()});
    }
}

TEST_F(PathTableTest, BrokerEventsMoveInsertAndRemoveRows)
{
    auto* operation = operationWith({"MoveL", "MoveL", "MoveL", "MoveL", "MoveL", "MoveL"});
    add({operation->getId()});
    // This index is kept through the whole test. It stays usable because the operation remains the
    // first top-level row and only the rows below it change, until the operation itself is removed
    // at the end.
    const QModelIndex opRow = table.index(0, 0);
    vtl::task::Path* path = operation->getPath();
    // A copy of the ids from before the changes, so ids[0] still names the first of the six moves
    // later.
    const auto ids = path->getObjChildren();
    QSignalSpy operations(&table, &PathTableModel::operationsChanged);
    QSignalSpy addable(&table, &PathTableModel::addableChanged);

    // An instruction at index 3.
    auto* added = addMove(path, "MoveJ", "extra");
    // The path holds the move at index 3 before the event names that index, so the row order and
    // the path order agree when the table reacts.
    path->moveChild(added->getId(), 3);
    vtl::broker::SignalBroker::instructionAdded(added, path, 3);
    EXPECT_EQ(rowIds(opRow)[3], added->getId());
    // Neither signal may fire for an instruction: the set of operations in the table is the same
    // as before.
    EXPECT_EQ(operations.count(), 0);
    EXPECT_EQ(addable.count(), 0);

    // Index changes, as the move command announces them.
    struct Case
    {
        unsigned from, to;
        // Qt counts the destination before the moved row is taken out. Moving row 1 to index 4
        // therefore announces 5, the row it lands in front of, while moving row 4 up to 1
        // announces 1. Qt does not accept a move onto the row's own place, so 2 to 2 must announce
        // nothing.
        int destination;  // announced; -1 for none
    };
    for (const Case& c : {Case{1, 4, 5}, Case{4, 1, 1}, Case{2, 2, -1}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        QSignalSpy moved(&table, &QAbstractItemModel::rowsAboutToBeMoved);
        // The id is looked up anew for each case, since the moves are not undone and every case
        // starts from the order the last one left.
        const unsigned id = rowIds(opRow)[c.from];
        vtl::CommandManager::inst()->pushInternal(new plugin::process::MoveObjectCommand(id, c.to));
        if (c.destination < 0) {
            EXPECT_EQ(moved.count(), 0);
        } else {
            ASSERT_EQ(moved.count(), 1);
            // Argument 4 of rowsAboutToBeMoved is the destination row, after the source parent,
            // first row, last row and destination parent.
            EXPECT_EQ(moved.front().at(4).toInt(), c.destination);
        }
        EXPECT_EQ(rowIds(opRow)[c.to], id);
        // Compares the whole order with the path, so a move that puts its own row right but
        // disturbs its neighbours also fails.
        std::vector<unsigned> inPath;
        for (vtl::task::Instruction* instruction : path->getInstructions())
            inPath.push_back(instruction->getId());
        EXPECT_EQ(rowIds(opRow), inPath);
    }

    // Removed instructions and operations take their rows.
    const unsigned gone = ids[0];
    // Taken before the row goes. A plain QModelIndex is not updated when rows are removed, so the
    // model itself has to recognise that this one no longer has a row.
    const QModelIndex stale = table.findIndex(gone);
    // The test does not take the instruction out of the path; the row has to go on the event's id
    // alone.
    vtl::broker::SignalBroker::instructionRemoved(gone, path->getId());
    EXPECT_EQ(table.findIndex(gone), QModelIndex());
    // The panel's bindings may read an index once more after its row went.
    EXPECT_FALSE(table.parent(stale).isValid());
    EXPECT_FALSE(table.data(stale).isValid());
    EXPECT_EQ(table.rowCount(stale), 0);
    vtl::broker::SignalBroker::operationRemoved(operation->getId());
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_TRUE(table.isEmpty());
    // One signal for the whole test: the inserted, moved and removed instructions gave none, only
    // the removed operation did.
    EXPECT_EQ(operations.count(), 1);
}

TEST_F(PathTableTest, BrokerReactionsOnOperationRows)
{
    // A compound C with one child G1 shown, and a task-level operation G
    // shown beside it.
    auto* compound = create(task->getElement(), "Compound");
    auto* g1 = operationWith({"MoveL"}, compound->getId());
    dynamic_cast<vtl::task::CompoundOperation*>(compound)->addChildOperation(g1);
    auto* g = operationWith({"MoveL"});
    // This compound is not put into the table, so its id stands for a real object without a row.
    auto* hidden = create(task->getElement(), "Compound");
    // Stays changeable because the last case adds labels for the operation it creates. The
    // operation put under the hidden compound gets no label, so a row for it would show as "?".
    std::map<unsigned, std::string> labels{{compound->getId(), "C"}, {g1->getId(), "G1"}, {g->getId(), "G"},
                                           {g1->getPath()->getInstruction(0)->getId(), "g1"},
                                           {g->getPath()->getInstruction(0)->getId(), "g"}};
    struct Case
    {
        const char* what;
        std::function<void()> event;
        std::string rows;
        int operationsChanged;
    };
    // The order matters at the end: the last case leaves G2 in the compound, so any case after it
    // would no longer start from "C[G1[g1]] G[g]".
    const Case cases[] = {
        {"a top-level operation moved under a shown compound",
         [&] {
             vtl::CommandManager::inst()->pushInternal(
                 new plugin::process::MoveOperationCommand(g->getId(), compound->getId()));
         },
         "C[G1[g1] G[g]]", 0},
        {"an operation added under a parent without a row",
         [&] {
             // The parent has no row, so the new operation must not turn up as a top-level row
             // instead.
             auto* lost = operationWith({"MoveL"}, hidden->getId());
             dynamic_cast<vtl::task::CompoundOperation*>(hidden)->addChildOperation(lost);
             vtl::broker::SignalBroker::operationAdded(lost);
         },
         "C[G1[g1]] G[g]", 0},
        {"ids without rows",
         [&] {
             vtl::broker::SignalBroker::instructionRemoved(hidden->getId(), 0);
             vtl::broker::SignalBroker::instructionChanged(hidden->getId(), 0);
             vtl::broker::SignalBroker::genericOperationMoved(hidden->getId(), 0);
         },
         "C[G1[g1]] G[g]", 0},
        {"a top-level row's index change moves no row",
         [&] { vtl::broker::SignalBroker::objectIndexChanged(g->getId(), 1, 0); }, "C[G1[g1]] G[g]", 0},
        {"a removed child operation", [&] { vtl::broker::SignalBroker::operationRemoved(g1->getId()); }, "C G[g]",
         1},
        {"an operation added under a shown row",
         [&] {
             // Created inside the event and not beforehand, because adding the compound shows its
             // children and G2 would already be in the starting rows.
             auto* g2 = operationWith({"MoveL"}, compound->getId());
             dynamic_cast<vtl::task::CompoundOperation*>(compound)->addChildOperation(g2);
             labels[g2->getId()] = "G2";
             labels[g2->getPath()->getInstruction(0)->getId()] = "g2";
             vtl::broker::SignalBroker::operationAdded(g2);
         },
         "C[G1[g1] G2[g2]] G[g]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the starting rows for each case. The case that announces G1 as removed does not
        // take it out of the compound, so adding the compound again brings its row back.
        table.clear();
        add({compound->getId(), g->getId()});
        ASSERT_EQ(dump(labels), "C[G1[g1]] G[g]");
        // The spies start after the table is filled, so they count only what the case's event
        // causes.
        QSignalSpy operations(&table, &PathTableModel::operationsChanged);
        QSignalSpy moved(&table, &QAbstractItemModel::rowsMoved);
        c.event();
        EXPECT_EQ(dump(labels), c.rows);
        EXPECT_EQ(operations.count(), c.operationsChanged);
        // Even the operation moved below the compound reaches its new place without a rowsMoved
        // signal.
        EXPECT_EQ(moved.count(), 0);
        // The search is case sensitive, so the instruction label "g1" is not mistaken for the
        // operation "G1".
        EXPECT_EQ(table.hasOperation(g1->getId()), c.rows.find("G1") != std::string::npos);
        // The station back for the next case (the added operation comes last).
        if (g->parentId() != 0)
            undo();
    }

    // An instruction's change refreshes its whole row, every role.
    table.clear();
    add({g->getId()});
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    vtl::broker::SignalBroker::instructionChanged(g->getPath()->getInstruction(0)->getId(), g->getPathId());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().at(0).value<QModelIndex>().column(), 0);
    EXPECT_EQ(changed.front().at(1).value<QModelIndex>().column(), table.columnCount() - 1);
    // An empty role list in dataChanged means that every role may have changed; together with the
    // first and last column above, this makes a view read the whole row again.
    EXPECT_TRUE(changed.front().at(2).value<QList<int>>().isEmpty());
}

TEST_F(PathTableTest, AddableOnlyForOperationsOfTheTablesTask)
{
    auto* first = operationWith({"MoveL"});
    EXPECT_FALSE(table.isAddable()) << "nothing selected";
    selectInTree({first->getId()});
    EXPECT_TRUE(table.isAddable());
    table.addOperation();
    EXPECT_FALSE(table.isAddable()) << "already in the table";

    // Another task's operation.
    vtl::task::Task* other = s.buildTask("R2");
    auto* foreign = vtl::task::Operation::Create(operationElement(other->getElement(), "Generic"));
    ASSERT_NE(foreign, nullptr);
    auto* mine = operationWith({"MoveL"});
    // One operation of another task makes the whole selection unfit, although the other one could
    // be added on its own, as the next check shows.
    selectInTree({mine->getId(), foreign->getId()});
    EXPECT_FALSE(table.isAddable());
    selectInTree({mine->getId()});
    EXPECT_TRUE(table.isAddable());
    // A selected instruction is no operation.
    selectInTree({mine->getId(), mine->getPath()->getInstruction(0)->getId()});
    EXPECT_FALSE(table.isAddable());
}

TEST_F(PathTableTest, SelectionFollowsTheTreeAndRowMovesPushCommands)
{
    auto* operation = operationWith({"MoveL", "MoveL", "MoveL"});
    add({operation->getId()});
    const auto ids = operation->getPath()->getObjChildren();
    // Selecting in the tree has to reach the table's own selection model, which the checks below
    // read.
    selectInTree({ids[1]});
    auto* selection = table.selectionModel();
    ASSERT_TRUE(selection->isSingle());
    EXPECT_TRUE(selection->hasOnlyInstructions());
    EXPECT_FALSE(selection->areAllTopLevel());
    EXPECT_EQ(selection->getSelectedId(), ids[1]);

    auto* commands = vtl::CommandManager::inst();
    const int before = commands->index();
    // The row moves work on the selection: ids[1] goes from index 1 to 0, giving 1, 0, 2.
    table.moveUp();
    EXPECT_EQ(operation->getPath()->getObjChildren(), (std::vector<unsigned>{ids[1], ids[0], ids[2]}));
    EXPECT_EQ(rowIds(table.index(0, 0)), operation->getPath()->getObjChildren());
    // Nothing is selected anew, so the selection must have followed the row to index 0. From there
    // the same instruction goes to the end, giving 0, 2, 1.
    table.moveToBottom();
    EXPECT_EQ(operation->getPath()->getObjChildren(), (std::vector<unsigned>{ids[0], ids[2], ids[1]}));
    EXPECT_EQ(commands->index(), before + 2);
    // Takes back only the move to the bottom; the table has to follow an undone command as well as
    // a new one.
    undo();
    EXPECT_EQ(rowIds(table.index(0, 0)), (std::vector<unsigned>{ids[1], ids[0], ids[2]}));
}

TEST_F(PathTableTest, ConversionToMoveCNeedsTwoNeighboursOffOneLine)
{
    using Pose = vtl::rob::PoseTemplate<double>;
    using Pos = vtl::rob::PosTemplate<double>;
    auto place = [](vtl::task::Instruction* instruction, double x, double y) {
        dynamic_cast<vtl::task::MoveInst*>(instruction)->getTargetItem()->setPose(Pose(Pos(x, y, 0)));
    };
    auto* first = operationWith({"MoveL", "MoveL", "MoveL", "MoveL"});
    auto* second = operationWith({"MoveL"});
    vtl::task::Path* path = first->getPath();
    add({first->getId(), second->getId()});
    const QModelIndex firstRow = table.index(0, 0);
    const QModelIndex secondRow = table.index(1, 0);
    // Selects in the table directly and not through the tree, clearing first so that rows of an
    // earlier case do not count.
    auto selectRows = [&](std::vector<QModelIndex> rows) {
        table.selectionModel()->clear();
        for (const QModelIndex& row : rows)
            table.selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    struct Case
    {
        const char* what;
        std::vector<std::pair<double, double>> points;  // targets of the four moves
        std::vector<std::pair<bool, int>> rows;         // (in the second operation, row)
        bool otherTool;
        bool convertible;
    };
    // With rows 1 and 2 selected, the previous move at (0, 0) and the targets (100, 0) and (150,
    // 50) form a real bend, so an arc can go through them. In the collinear case all three have y
    // = 0 and no circle fits.
    const std::vector<std::pair<double, double>> bent{{0, 0}, {100, 0}, {150, 50}, {200, 200}};
    // The case without a previous move uses collinear points on purpose: rows 0 and 1 have no
    // start point before them, so there is nothing to test the line against and the conversion is
    // allowed.
    const Case cases[] = {
        {"bent", bent, {{false, 1}, {false, 2}}, false, true},
        {"collinear", {{0, 0}, {100, 0}, {200, 0}, {300, 0}}, {{false, 1}, {false, 2}}, false, false},
        {"no previous move", {{0, 0}, {100, 0}, {200, 0}, {300, 0}}, {{false, 0}, {false, 1}}, false, true},
        {"different tools", bent, {{false, 1}, {false, 2}}, true, false},
        {"rows 2 and 4", bent, {{false, 1}, {false, 3}}, false, false},
        {"different parent rows", bent, {{false, 1}, {true, 0}}, false, false},
        {"coincident points", {{0, 0}, {100, 0}, {100, 0}, {300, 0}}, {{false, 1}, {false, 2}}, false, false},
    };
    const unsigned otherTool = vtl::task::ToolDataItem::Build(task, next(), vtl::rob::ToolData(), "tool1")->getId();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (unsigned i = 0; i < 4; ++i)
            place(path->getInstruction(i), c.points[i].first, c.points[i].second);
        // Set in every case, not only where the tools differ, because the cases share the same
        // moves and the other tool would otherwise stay on.
        path->getInstruction(2)->setArgValue("tool", std::to_string(c.otherTool ? otherTool : tool0));
        // The other operation's move stands off the line, so only the parent
        // rows tell the neighbours apart.
        place(second->getPath()->getInstruction(0), 150, 50);
        std::vector<QModelIndex> rows;
        for (const auto& [inSecond, row] : c.rows)
            rows.push_back(table.index(row, 0, inSecond ? secondRow : firstRow));
        selectRows(rows);
        EXPECT_EQ(table.canSelectedConvertToMoveC(), c.convertible);
    }
}

} // namespace
