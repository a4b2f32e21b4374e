// The station data tree over a small task, its broker events, its questions,
// the sort proxy over it and the task list.
#include "task/OperationTestSupport.h"

#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/StationDataSortModel.h"
#include "qmlgui/model/TaskListModel.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeStorage.h"

#include "broker/SignalBrokerPrivate.h"
#include "layout/Layout.h"
#include "sdformat/SdfManager.h"
#include "task/Task.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace {

using vtl::gui::StationDataModel;
using vtl::gui::StationDataSortModel;
using vtl::gui::TreeItemType;
using vtl::gui::TreeModel;
using Broker = vtl::broker::SignalBrokerPrivate;

QStringList childTexts(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(parent); ++r)
        texts << model.index(r, 0, parent).data().toString();
    return texts;
}

// The ids of the instruction rows under `parent`, in the model's order.
QList<unsigned> instructionIds(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QList<unsigned> ids;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex row = model.index(r, 0, parent);
        const auto type = row.data(TreeModel::TypeRole).value<TreeItemType>();
        if (type >= TreeItemType::MoveL && type <= TreeItemType::ActionInst)
            ids << row.data(TreeModel::IDRole).toUInt();
    }
    return ids;
}

int allRows(const QAbstractItemModel& model, const QModelIndex& parent = {})
{
    int n = model.rowCount(parent);
    for (int r = 0; r < model.rowCount(parent); ++r)
        n += allRows(model, model.index(r, 0, parent));
    return n;
}

// A task with built-in and user speed data, a tool data, two work objects
// and a process operation whose path holds a user move, three process moves
// and an action, with a generic child operation.
struct StationData : tasktest::OperationFixture
{
    StationData()
    {
        userSpeed = vtl::task::SpeedDataItem::Build(task, next(), vtl::rob::SpeedData::v100, "vFast")->getId();
        gun = vtl::task::ToolDataItem::Build(task, next(), vtl::rob::ToolData(), "tGun")->getId();
        wobj = vtl::task::WObjDataItem::Build(task, next(), vtl::rob::WObjData(), "W", 0)->getId();
        process = buildProcess(task->getId());
        path = givePath(process);
        auto userMove = tasktest::detached(
            tasktest::appendInstruction(path->getElement(), next(), "MoveL", moveArgs("MoveL", robTarget("p0"))));
        userMove->set("source", "user");
        moves.push_back(dynamic_cast<vtl::task::MoveInst*>(path->createInstruction(0, userMove)));
        moves.push_back(addMove(path, "MoveL", "p1"));
        moves.push_back(addMove(path, "MoveJ", "p2"));
        moves.push_back(addMove(path, "MoveC", "p3"));
        action = addAction(path, "Set do1");
        generic = create(task->getElement(), "Generic");
        vtl::task::MoveOperation(generic->getId(), process->getId());
        hub.setSceneSelection([](const std::vector<unsigned>&) {});
        previousHub = std::exchange(vtl::gui::gTreeSelectionModel, &hub);
        proxy.setSourceModel(&model);
        proxy.sort(0);
        selection = std::make_unique<QItemSelectionModel>(&proxy);
        hub.addSelectionModelMap(&model, selection.get());
        hub.setSourceModel(&model);
    }
    ~StationData()
    {
        vtl::gui::gTreeSelectionModel = previousHub;
        // Loading the tree asks for the layout, which a station closed earlier
        // in the process still answers for: its objects are let go again.
        vtl::layout::ResetLayout();
    }

    QModelIndex row(unsigned id) { return model.indexFromVisualId(id); }
    void select(std::initializer_list<vtl::task::Instruction*> rows)
    {
        hub.clearSelection();
        for (const auto* inst : rows)
            hub.selectById(inst->getId(), &model, QItemSelectionModel::Select);
    }
    void place(int move, double x, double y)
    {
        moves[move]->getTargetItem()->setPose(vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(x, y, 0)));
    }

    StationDataModel model;
    StationDataSortModel proxy;
    vtl::gui::TreeSelectionModel hub;
    vtl::gui::TreeSelectionModel* previousHub = nullptr;
    std::unique_ptr<QItemSelectionModel> selection;
    unsigned userSpeed = 0, gun = 0, wobj = 0;
    vtl::task::ProcessOperation* process = nullptr;
    vtl::task::Path* path = nullptr;
    std::vector<vtl::task::MoveInst*> moves;
    vtl::task::ActionInst* action = nullptr;
    vtl::task::Operation* generic = nullptr;
};

TEST(StationDataModel, LoadsATaskAsGroupsDataAndOperations_SortedByTheProxy)
{
    StationData f;
    QAbstractItemModelTester modelTester(&f.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(&f.proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy hasTask(&f.model, &StationDataModel::hasTaskChanged);
    f.model.loadStationData();
    f.model.loadStationData(); // a second load starts over instead of meeting its ids again
    ASSERT_EQ(f.model.rowCount(), 1);
    EXPECT_TRUE(f.model.hasTask());
    EXPECT_EQ(hasTask.count(), 2);

    const QModelIndex taskRow = f.row(f.task->getId());
    EXPECT_EQ(taskRow.data(TreeModel::TypeRole).value<TreeItemType>(), TreeItemType::Task);
    EXPECT_EQ(childTexts(f.model, taskRow), (QStringList{"Speeddata", "Tooldata", "Workobjects", "Operations"}));
    const TreeItemType groups[] = {TreeItemType::SpeedDataGroup, TreeItemType::ToolDataGroup, TreeItemType::WObjGroup,
                                   TreeItemType::OperationGroup};
    for (int g = 0; g < 4; ++g) {
        const QModelIndex group = f.model.index(g, 0, taskRow);
        EXPECT_EQ(group.data(TreeModel::TypeRole).value<TreeItemType>(), groups[g]);
        EXPECT_EQ(group.data(TreeModel::TaskIdRole).toUInt(), f.task->getId());
    }
    EXPECT_EQ(childTexts(f.model, f.model.index(0, 0, taskRow)), QStringList{"vFast"}) << "built-in speeds get no row";
    EXPECT_EQ(childTexts(f.model, f.model.index(1, 0, taskRow)), (QStringList{"tool0", "tGun"}));
    EXPECT_EQ(childTexts(f.model, f.model.index(2, 0, taskRow)), (QStringList{"wobj0", "W"}));
    EXPECT_EQ(childTexts(f.model, f.row(f.wobj)), QStringList{"W_of"});
    EXPECT_EQ(f.model.index(0, 0, f.row(f.wobj)).data(TreeModel::TypeRole).value<TreeItemType>(),
              TreeItemType::WObj_OFrame);

    const QModelIndex op = f.row(f.process->getId());
    ASSERT_EQ(f.model.rowCount(op), 6);
    // A child operation goes to its place among its parent's children.
    EXPECT_EQ(f.row(f.generic->getId()).row(), 0);
    EXPECT_EQ(f.row(f.generic->getId()).data(TreeModel::TypeRole).value<TreeItemType>(),
              TreeItemType::GenericOperation);
    const QList<unsigned> path{f.moves[0]->getId(), f.moves[1]->getId(), f.moves[2]->getId(), f.moves[3]->getId(),
                               f.action->getId()};
    EXPECT_EQ(instructionIds(f.model, op), path);
    const char* statuses[] = {"user", "process", "process", "process", ""};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.row(path[i]).data(TreeModel::StatusRole).toString().toStdString(), statuses[i]);
    EXPECT_EQ(f.row(f.action->getId()).data(TreeModel::TypeRole).value<TreeItemType>(), TreeItemType::ActionInst);

    // The proxy orders the groups by kind: tool data before speed data.
    const QModelIndex shownTask = f.proxy.mapFromSource(taskRow);
    EXPECT_EQ(childTexts(f.proxy, shownTask), (QStringList{"Tooldata", "Speeddata", "Workobjects", "Operations"}));
    EXPECT_EQ(instructionIds(f.proxy, f.proxy.mapFromSource(op)), path);
}

TEST(StationDataModel, EachBrokerEventChangesItsRows)
{
    StationData f;
    f.model.loadStationData();
    QAbstractItemModelTester modelTester(&f.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(&f.proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* broker = Broker::inst();
    int rows = allRows(f.model);
    const auto grew = [&](int by) {
        const int now = allRows(f.model);
        const bool ok = now == rows + by && allRows(f.proxy) == now;
        rows = now;
        return ok;
    };

    const unsigned tool = vtl::task::ToolDataItem::Build(f.task, f.next(), vtl::rob::ToolData(), "tNew")->getId();
    emit broker->tooldataAdded(tool);
    EXPECT_TRUE(grew(1));
    EXPECT_EQ(f.row(tool).parent().data().toString(), "Tooldata");

    emit broker->speeddataAdded(f.task->getSpeedId("v200"), f.task->getId());
    EXPECT_TRUE(grew(0)) << "a built-in speed gets no row";

    emit broker->dataObjectRemoved(f.wobj, f.task->getId());
    EXPECT_TRUE(grew(-2)) << "the work object and its frame row";

    vtl::task::Operation* added = f.create(f.task->getElement(), "Generic");
    emit broker->operationAdded(added);
    EXPECT_TRUE(grew(1));
    EXPECT_EQ(f.row(added->getId()).parent().data().toString(), "Operations");

    emit broker->genericOperationMoved(f.generic->getId(), 0);
    EXPECT_TRUE(grew(0));
    EXPECT_EQ(f.row(f.generic->getId()).parent().data().toString(), "Operations");
    emit broker->operationRemoved(added->getId());
    EXPECT_TRUE(grew(-1));

    vtl::task::MoveInst* late = f.addMove(f.path, "MoveL", "p9");
    emit broker->instructionAdded(late, f.path, 4);
    EXPECT_TRUE(grew(1));
    EXPECT_EQ(f.row(late->getId()).row(), 4);

    // From another thread the pointers are read there and the ids resolved here.
    vtl::task::MoveInst* fromWorker = f.addMove(f.path, "MoveL", "p10");
    std::thread worker([&] { emit broker->instructionAdded(fromWorker, f.path, 0); });
    worker.join();
    EXPECT_TRUE(grew(0)) << "queued until the event loop runs";
    QCoreApplication::processEvents();
    EXPECT_TRUE(grew(1));

    f.model.controller().setItemData(f.model, f.model.storage().getItem(f.moves[1]->getId()), "stale",
                                     Qt::DisplayRole);
    emit broker->instructionChanged(f.moves[1]->getId(), f.path->getId());
    EXPECT_EQ(f.row(f.moves[1]->getId()).data().toString(),
              QString::fromStdString(f.moves[1]->getDisplayString()));

    auto* w0 = f.task->getWobj0();
    w0->setName("V");
    emit broker->updateWObj(w0->getId());
    EXPECT_EQ(f.row(w0->getId()).data().toString(), "V");
    EXPECT_EQ(f.model.index(0, 0, f.row(w0->getId())).data().toString(), "V_of");

    // The row's box is its eye: the check state reads as the visibility and
    // is announced with it.
    EXPECT_EQ(f.row(f.gun).data(TreeModel::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    std::vector<QList<int>> announced;
    const auto watch = QObject::connect(&f.model, &QAbstractItemModel::dataChanged,
                                        [&](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                                            announced.push_back(roles);
                                        });
    emit broker->visibilityChanged(f.gun, false);
    QObject::disconnect(watch);
    EXPECT_FALSE(f.row(f.gun).data(TreeModel::VisibilityRole).toBool());
    EXPECT_EQ(f.row(f.gun).data(TreeModel::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_NE(std::find(announced.begin(), announced.end(), QList<int>{TreeModel::CheckStateRole}), announced.end());
    emit broker->dataObjectRemoved(999999, 0);
    EXPECT_TRUE(grew(0)) << "an unknown id changes nothing";

    emit broker->stationLoaded();
    EXPECT_EQ(f.model.rowCount(), 1) << "a load starts from an empty tree";
}

TEST(StationDataModel, AMovedOperationKeepsReporting_TheObjectFrameRowIsRenamedAlone)
{
    StationData f;
    f.model.loadStationData();
    QAbstractItemModelTester modelTester(&f.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* broker = Broker::inst();
    const unsigned generic = f.generic->getId();

    emit broker->genericOperationMoved(generic, 0);
    ASSERT_EQ(f.row(generic).parent().data().toString(), "Operations");
    emit broker->genericOperationMoved(generic, f.process->getId());
    EXPECT_EQ(f.row(generic).parent(), f.row(f.process->getId()));
    EXPECT_EQ(f.row(generic).row(), f.model.rowCount(f.row(f.process->getId())) - 1) << "appended as the last row";

    QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);
    f.model.updateOperationDisplayText(generic, "Renamed");
    ASSERT_EQ(changed.count(), 1) << "the moved row still reports its text";
    EXPECT_EQ(changed.front().at(0).toModelIndex(), f.row(generic));
    EXPECT_EQ(changed.front().at(2).value<QList<int>>(), QList<int>{Qt::DisplayRole});
    EXPECT_EQ(f.row(generic).data().toString(), "Renamed");

    const QModelIndex wobj = f.row(f.wobj);
    f.model.renameWObjOf(f.wobj, "Frame_of");
    EXPECT_EQ(wobj.data().toString(), "W");
    EXPECT_EQ(childTexts(f.model, wobj), QStringList{"Frame_of"});
}

TEST(StationDataModel, AnswersTheDataAndSelectionQuestions)
{
    StationData f;
    f.model.loadStationData();
    EXPECT_FALSE(f.model.canSelectedConvertToMoveC()) << "empty selection";
    EXPECT_TRUE(f.model.areMoveInstructions());
    EXPECT_FALSE(f.model.haveSameParent());
    EXPECT_EQ(f.hub.getSelectedId(), 0u);
    EXPECT_EQ(f.hub.getSelectedType(), TreeItemType::UnknownType);

    f.place(0, 0, 0);
    f.place(1, 100, 0);
    f.place(2, 200, 0);
    struct Case
    {
        const char* what;
        std::vector<int> rows;
        bool expected;
    };
    const Case cases[] = {
        {"one move", {0}, false},
        {"three moves", {0, 1, 2}, false},
        {"a MoveC", {2, 3}, false},
        {"a gap", {0, 2}, false},
        {"the first moves of the path", {0, 1}, true},
        {"a collinear previous target", {1, 2}, false},
    };
    for (const Case& c : cases) {
        f.hub.clearSelection();
        for (const int r : c.rows)
            f.hub.selectById(f.moves[r]->getId(), &f.model, QItemSelectionModel::Select);
        EXPECT_EQ(f.model.canSelectedConvertToMoveC(), c.expected) << c.what;
    }
    f.place(2, 100, 100);
    EXPECT_TRUE(f.model.canSelectedConvertToMoveC()) << "a turn after the previous target";
    EXPECT_TRUE(f.model.haveSameParent());
    EXPECT_TRUE(f.model.areMoveInstructions());
    EXPECT_TRUE(f.model.belongToSameTask());

    f.hub.selectById(f.task->getWobj0()->getId(), &f.model, QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(f.hub.hasWObj0());
    f.hub.selectById(f.wobj, &f.model, QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(f.hub.hasWObj0());
    EXPECT_FALSE(f.model.areMoveInstructions());

    EXPECT_TRUE(f.model.existsWObjName(f.task->getId(), "W"));
    EXPECT_FALSE(f.model.existsWObjName(f.task->getId(), "w")) << "names compare case-sensitively";
    EXPECT_FALSE(f.model.canEditOperation(f.generic->getId()));
    EXPECT_FALSE(f.model.canEditOperation(f.process->getId()));
    f.process->getElement()->append("process_curveoffset");
    EXPECT_TRUE(f.model.canEditOperation(f.process->getId()));
    EXPECT_TRUE(f.model.operationHasMoveInstruction(f.process->getId()));
    EXPECT_TRUE(f.model.isTool0(f.task->getTool0()->getId()));
    EXPECT_EQ(f.model.getToTargetId(f.moves[0]->getId()), f.moves[0]->getTargetItemId());
    EXPECT_EQ(f.model.getTargetTaskId(f.path->getId()), 0u) << "a path is no data item";

    // Unknown ids and ids of other kinds give false, 0 or "".
    for (const unsigned id : {0u, 987654u, f.path->getId()}) {
        EXPECT_FALSE(f.model.isSpeeddataInUse(id));
        EXPECT_FALSE(f.model.isTool0(id));
        EXPECT_FALSE(f.model.canEditOperation(id));
        EXPECT_FALSE(f.model.hasDifferentRobhold(id, f.wobj));
        EXPECT_EQ(f.model.getCirTargetId(id), 0u);
        EXPECT_EQ(f.model.getToTargetName(id), "");
    }
    EXPECT_EQ(f.model.getDisplayName(0), "");
    EXPECT_EQ(f.model.getPathTaskId(f.path->getId()), f.task->getId());
}

TEST(StationDataSortModel, OrdersTopLevelByIdAndInstructionsByPlace_ResortingForShownIdsOnly)
{
    StationData f;
    f.model.loadStationData();
    QAbstractItemModelTester proxyTester(&f.proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Rebuilt top-level rows come last in the tree but keep their id order.
    vtl::task::Operation* later = f.create(f.task->getElement(), "Generic");
    f.model.onOperationAdded(later);
    f.model.onOperationRemoved(f.process->getId());
    f.model.onOperationAdded(f.process);
    const QModelIndex operations = f.model.index(3, 0, f.row(f.task->getId()));
    EXPECT_EQ(f.model.index(0, 0, operations).data(TreeModel::IDRole).toUInt(), later->getId());
    const QModelIndex shown = f.proxy.mapFromSource(operations);
    EXPECT_EQ(f.proxy.index(0, 0, shown).data(TreeModel::IDRole).toUInt(), f.process->getId());

    QSignalSpy resorted(&f.proxy, &QAbstractItemModel::layoutChanged);
    emit Broker::inst()->objectIndexChanged(987654, 0, 1);
    EXPECT_EQ(resorted.count(), 0) << "an id the tree does not show";

    f.path->moveInstruction(f.moves[0], f.moves[2]);
    emit Broker::inst()->objectIndexChanged(f.moves[0]->getId(), 0, 2);
    EXPECT_GE(resorted.count(), 1);
    EXPECT_EQ(instructionIds(f.proxy, f.proxy.mapFromSource(f.row(f.process->getId()))),
              (QList<unsigned>{f.moves[1]->getId(), f.moves[2]->getId(), f.moves[0]->getId(), f.moves[3]->getId(),
                               f.action->getId()}));

    // One inserted in front moves every sibling's place: what the last sort
    // read of them must not place the new row.
    auto* front = f.path->createInstruction(
        0, tasktest::detached(tasktest::appendInstruction(f.path->getElement(), f.next(), "MoveL",
                                                          f.moveArgs("MoveL", f.robTarget("p8")))));
    emit Broker::inst()->instructionAdded(front, f.path, 0);
    EXPECT_EQ(instructionIds(f.proxy, f.proxy.mapFromSource(f.row(f.process->getId()))),
              (QList<unsigned>{front->getId(), f.moves[1]->getId(), f.moves[2]->getId(), f.moves[0]->getId(),
                               f.moves[3]->getId(), f.action->getId()}));
}

TEST(TaskListModel, ListsTheRegisteredTasksInIdOrderWhateverTheRegistrysOrder)
{
    tasktest::TaskWithItems first, second, third;
    std::vector<unsigned> registry;
    sdf::SdfManager::ForEach<vtl::task::Task>([&](unsigned id, vtl::task::Task*) { registry.push_back(id); });
    ASSERT_FALSE(std::is_sorted(registry.begin(), registry.end())) << "the registry hands these out in id order";
    vtl::gui::TaskListModel list;
    std::vector<unsigned> shown;
    for (int r = 0; r < list.rowCount(); ++r)
        shown.push_back(list.index(r, 0).data(vtl::gui::TaskListModel::IdRole).toUInt());
    std::sort(registry.begin(), registry.end());
    EXPECT_EQ(shown, registry);
}

TEST(TaskListModel, InsertsBeforeTheFirstGreaterId_RemovesOneRow_AnUnknownIdIsLogged)
{
    vtl::gui::TaskListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int start = list.rowCount();
    const auto ids = [&] {
        QList<unsigned> shown;
        for (int r = start; r < list.rowCount(); ++r)
            shown << list.index(r, 0).data(vtl::gui::TaskListModel::IdRole).toUInt();
        return shown;
    };
    auto* broker = Broker::inst();
    // Ids above every registered object, so the list's own rows stay in front.
    const unsigned base = 4000000000u;
    emit broker->taskAdded(base + 5, 0);
    emit broker->taskAdded(base + 7, 0);
    emit broker->taskAdded(base + 3, 0);
    emit broker->taskAdded(base + 4, 0);
    EXPECT_EQ(ids(), (QList<unsigned>{base + 3, base + 4, base + 5, base + 7}));
    emit broker->taskRemoved(base + 5, 0);
    emit broker->taskRemoved(base + 99, 0);
    EXPECT_EQ(ids(), (QList<unsigned>{base + 3, base + 4, base + 7}));
    EXPECT_EQ(list.getTaskIndex(0), 0);
    EXPECT_EQ(list.getTaskIndex(base + 4), start + 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(list.getTaskIndex(base + 5), -1) << "QML gets no row for a task the list does not hold";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unknown task id"), std::string::npos);
    EXPECT_EQ(list.index(start, 0).data().toString(), "") << "an unregistered task shows no name";
    EXPECT_EQ(list.roleNames().value(258), "manipulatorId");
}

} // namespace
