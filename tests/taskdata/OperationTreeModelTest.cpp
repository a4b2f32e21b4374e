/*
 * Checks the tree model that shows an operation together with the targets of its path. The tree
 * tests build operations with the inherited fixture, hand one to setRootOperation and read rows,
 * ids and statuses back through the model interface. Reachability arrives by a static broker call
 * that does not name the model, so the status checks also cover the model's own connection to the
 * broker.
 */
#include "InstructionFixture.h"

#include "plugins/taskdata/model/OperationTreeModel.h"

#include "broker/SignalBroker.h"
#include "task/Operation.h"

namespace taskdatatest {
namespace {

using plugin::taskdata::OperationTreeModel;
using Reach = OperationTreeModel::Reachability;

class OperationTree : public InstructionTest
{
protected:
    // A role that yields nothing would read as the enumerator with value 0, because value<Reach>()
    // default-constructs when the conversion fails.
    Reach status(const QModelIndex& index) const { return model.data(index, Qt::UserRole + 2).value<Reach>(); }
    uint idAt(const QModelIndex& index) const { return model.data(index, Qt::UserRole + 1).toUInt(); }
    static void report(unsigned id, const char* text) { vtl::broker::SignalBroker::reachabilityChanged(id, text); }

    OperationTreeModel model;
};

TEST_F(OperationTree, PathTargetsAreLeavesWithCirclePointsFirst)
{
    vtl::task::Operation* generic = operation("Generic");
    vtl::task::Path* path = givePath(generic);
    auto* line = addMove(path, "MoveL");
    auto* circle = addMove(path, "MoveC");
    ASSERT_TRUE(invoke("createActionInstruction", {generic->getId(), false, "Open", "SetDO do1, 1;"}).isValid())
        << failure.toStdString();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);

    model.setRootOperation(generic);
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex root = model.index(0, 0);
    EXPECT_EQ(idAt(root), generic->getId());
    // MoveL gives one row and MoveC two, the circle point before the target; the action
    // instruction has no target and gives none.
    ASSERT_EQ(model.rowCount(root), 3);
    EXPECT_EQ(idAt(model.index(0, 0, root)), line->getTargetItemId());
    EXPECT_EQ(idAt(model.index(1, 0, root)), circle->getCircleItemId());
    EXPECT_EQ(idAt(model.index(2, 0, root)), circle->getTargetItemId());
    EXPECT_FALSE(model.index(3, 0, root).isValid());
    EXPECT_EQ(model.parent(model.index(2, 0, root)), root);
    EXPECT_FALSE(model.parent(root).isValid());
    EXPECT_EQ(model.data(model.index(0, 0, root), Qt::DisplayRole).toString(),
              QString::fromStdString(line->getTargetItem()->getDisplayString()));
}

TEST_F(OperationTree, StatusesSelectTheFirstFailureAndFollowUpward)
{
    // Process P without a path of its own: rows P 0, S1 1, its targets 2 and
    // 3, S2 4, its targets 5 and 6.
    auto* process = vtl::task::ProcessOperation::Build(next(), task->getId(), "P", 0, 0, nullptr, {}, {}, {});
    std::vector<vtl::task::MoveInst*> moves;
    std::vector<vtl::task::Operation*> subs;
    for (int k = 0; k < 2; ++k) {
        subs.push_back(vtl::task::ProcessSubOperation::Build(0, task->getId(), process->getId()));
        vtl::task::Path* path = givePath(subs.back());
        moves.push_back(addMove(path, "MoveL"));
        moves.push_back(addMove(path, "MoveAbsJ"));
    }
    model.setRootOperation(process);
    const QModelIndex root = model.index(0, 0);
    ASSERT_EQ(model.rowCount(root), 2);
    const QModelIndex second = model.index(1, 0, root);
    EXPECT_EQ(idAt(second), subs[1]->getId());
    EXPECT_EQ(model.parent(model.index(1, 0, second)), second);

    std::vector<uint> selected;
    QObject::connect(&model, &OperationTreeModel::selectedTargetChanged, [&](uint id) { selected.push_back(id); });
    report(moves[0]->getTargetItemId(), "NoConf");
    EXPECT_EQ(model.selectedRow(), 2);
    report(moves[3]->getTargetItemId(), "Unreachable");
    // A later failure takes over the selection although the earlier one still stands: S2 is row 4,
    // so its second target is row 6.
    EXPECT_EQ(model.selectedRow(), 6);
    // Reachable afterwards leaves the selection; an unknown text stores Unknown.
    report(moves[3]->getTargetItemId(), "Reachable");
    EXPECT_EQ(model.selectedRow(), 6);
    EXPECT_EQ(status(model.index(1, 0, second)), Reach::Reachable);
    // The parents take the status reported last below them, not the worst one: moves[0] is still
    // NoConf here, yet the root reads Reachable.
    EXPECT_EQ(status(second), Reach::Reachable);
    EXPECT_EQ(status(root), Reach::Reachable);
    report(moves[0]->getTargetItemId(), "Maybe");
    EXPECT_EQ(status(model.index(0, 0, model.index(0, 0, root))), Reach::Unknown);
    // This id belongs to no target of the tree, so it must neither move the selection nor emit;
    // the list holds just the two real failures.
    report(99999999, "NoConf");
    EXPECT_EQ(selected, (std::vector<uint>{moves[0]->getTargetItemId(), moves[3]->getTargetItemId()}));

    // A rebuild for another root keeps what was seen; a reset clears it.
    model.setRootOperation(subs[1]);
    // S2 is now the top row, so its second target, moves[3], sits one level higher than before.
    EXPECT_EQ(status(model.index(1, 0, model.index(0, 0))), Reach::Reachable);
    model.resetStatuses();
    EXPECT_EQ(status(model.index(1, 0, model.index(0, 0))), Reach::Unknown);
    EXPECT_EQ(model.selectedRow(), -1);
}

TEST_F(OperationTree, StatusColours)
{
    // 7 has no colour of its own and falls back to the white of value 0.
    const std::pair<int, const char*> cases[] = {
        {0, "white"}, {1, "springgreen"}, {2, "red"}, {3, "yellow"}, {7, "white"}};
    for (const auto& [value, colour] : cases)
        EXPECT_EQ(model.getStatusColor(Reach(value)), QString(colour)) << value;
}

}  // namespace
}  // namespace taskdatatest
