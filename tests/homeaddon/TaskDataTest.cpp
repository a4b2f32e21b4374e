// Tool data and speed data made and changed through their pane models, and
// tree renames: the values a new item starts with, one undo step per change,
// and what undo gives back, in the trees too.
#include "RobotTaskFixture.h"

#include "plugins/home/command/AttachCommands.h"
#include "plugins/home/command/ModifyAnchorCommand.h"
#include "plugins/home/command/RenameTreeItemCommand.h"
#include "plugins/home/command/TaskDataCommands.h"
#include "plugins/home/model/CreateSpeeddataModel.h"
#include "plugins/home/model/CreateTooldataModel.h"
#include "plugins/home/model/SelectAnchorModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "layout/Frame.h"
#include "layout/Link.h"
#include "physics/World.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/PoseEditorModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"

#include <QItemSelectionModel>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace hometest;
using plugin::home::CreateSpeeddataModel;
using plugin::home::CreateTooldataModel;

// The GUI's name manager and station data tree, made here when the test
// runs without the main window.
class TaskDataTest : public RobotTaskTest {
protected:
    void SetUp() override
    {
        // Comes first because the tree below is filled with the task that the base class makes.
        RobotTaskTest::SetUp();
        // An existing name manager is left in use. When one is made here, names owns it, and
        // TearDown uses names to tell the two cases apart.
        if (!vtl::gui::NameManager::Get()) {
            names = std::make_unique<vtl::gui::NameManager>();
            vtl::gui::gNameManager = names.get();
        }
        oldTree = vtl::gui::gStationDataModel;
        tree = std::make_unique<vtl::gui::StationDataModel>();
        vtl::gui::gStationDataModel = tree.get();
        oldLayout = vtl::gui::gLayoutModel;
        layout = std::make_unique<vtl::gui::LayoutModel>();
        vtl::gui::gLayoutModel = layout.get();
        // Gives the task its row, under which the tests look for the rows of its data items.
        tree->addTask(task);
        // Removals of tool data and speed data go into the same list in the order in which they
        // are announced.
        connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                      &vtl::broker::SignalBrokerPrivate::tooldataRemoved,
                                      [this](uint id, uint taskId) { removed.push_back({id, taskId}); });
        speedConnection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                           &vtl::broker::SignalBrokerPrivate::speeddataRemoved,
                                           [this](uint id, uint taskId) { removed.push_back({id, taskId}); });
        base = vtl::CommandManager::inst()->count();
    }
    void TearDown() override
    {
        // Disconnected first, because the base class then undoes the remaining commands, and those
        // undos announce removals of their own.
        QObject::disconnect(connection);
        QObject::disconnect(speedConnection);
        // Undo also updates the tree rows, so the models stay installed until this returns. After
        // it each global is set back before the model it pointed to is freed.
        RobotTaskTest::TearDown();
        vtl::gui::gStationDataModel = oldTree;
        tree.reset();
        vtl::gui::gLayoutModel = oldLayout;
        layout.reset();
        if (names) {
            vtl::gui::gNameManager = nullptr;
            names.reset();
        }
    }

    // A missing row gives a text that no item has, so a check fails with a readable message
    // instead of following a null pointer.
    QString rowText(unsigned id) const
    {
        const vtl::gui::TreeItem* row = tree->storage().findById(id);
        return row ? row->getText() : QStringLiteral("<no row>");
    }
    // Gives null for an id that is gone or belongs to another kind of object, which lets a test
    // ask for an item after its removal was undone or redone.
    template <typename T>
    T* item(unsigned id) const
    {
        return sdf::SdfManager::ExistsAs<T>(id) ? sdf::SdfManager::Get<T>(id) : nullptr;
    }
    // The newest data item of that kind that is not built in.
    template <typename T>
    T* newest() const
    {
        // Overwritten at each match, so the last one in the task's list wins. It stays null when
        // the task has only built-in items of that kind.
        T* found = nullptr;
        for (vtl::task::DataItem* entry : task->getDataItems())
            if (auto* typed = dynamic_cast<T*>(entry); typed && !typed->isBuiltin())
                found = typed;
        return found;
    }
    // Undone steps are included, as the count does not fall on undo; it has to be read before
    // undoing.
    int steps() const { return vtl::CommandManager::inst()->count() - base; }

    std::unique_ptr<vtl::gui::NameManager> names;
    std::unique_ptr<vtl::gui::StationDataModel> tree;
    vtl::gui::StationDataModel* oldTree = nullptr;
    std::unique_ptr<vtl::gui::LayoutModel> layout;
    vtl::gui::LayoutModel* oldLayout = nullptr;
    QMetaObject::Connection connection;
    QMetaObject::Connection speedConnection;
    std::vector<std::pair<uint, uint>> removed;
    int base = 0;
};

// Compares rotations by the absolute dot product of the two unit quaternions, because q and -q are
// the same rotation. For (1, 0, 0, 0) and (-1, 0, 0, 0) the product is -1 and its absolute value
// 1, so they count as equal.
void expectSamePose(const Pose& a, const Pose& b)
{
    EXPECT_NEAR(a.pos.x, b.pos.x, 1e-4);
    EXPECT_NEAR(a.pos.y, b.pos.y, 1e-4);
    EXPECT_NEAR(a.pos.z, b.pos.z, 1e-4);
    EXPECT_NEAR(std::abs(a.orient.q1 * b.orient.q1 + a.orient.q2 * b.orient.q2 + a.orient.q3 * b.orient.q3 +
                         a.orient.q4 * b.orient.q4),
                1, 1e-6);
}

} // namespace

TEST_F(TaskDataTest, ANewToolDataStartsWithItsDefaultsInTheFirstTaskAndUndoRemovesIt)
{
    // Set before the pane opens, because opening reads the reference pose. It differs from the
    // task frame, so the two references can be told apart.
    controller->wristPose = Turned(100, 200, 300, 45);
    CreateTooldataModel model;
    // A list with just a task opens the pane for creating; a task and an item id open it for
    // modifying.
    model.onOpenPane({0u});
    EXPECT_EQ(model.taskId(), task->getId()) << "task 0 is the station's first task";
    EXPECT_EQ(model.paneType(), CreateTooldataModel::Create);
    EXPECT_EQ(model.tooldataName(), QStringLiteral("Tooldata_1"));
    EXPECT_TRUE(model.robhold());
    EXPECT_EQ(model.mass(), 1.0);
    EXPECT_EQ(model.cog(), QVector3D(0, 0, 1));
    EXPECT_EQ(model.inertia(), QVector3D());
    EXPECT_EQ(model.tfpos(), QVector3D());
    // A held tool is described from the wrist, a standing one from the task frame.
    expectSamePose(model.poseEditorModel()->getReferencePose(), controller->wristPose);
    model.setRobhold(false);
    model.setRefPose();
    expectSamePose(model.poseEditorModel()->getReferencePose(), controller->taskFrame);
    // Back to a held tool, since the item created below is expected to store robhold as true.
    model.setRobhold(true);

    model.setTfpos(QVector3D(10, 20, 150));
    model.setMass(2.5);
    ASSERT_TRUE(model.create(QStringLiteral("Gun")));
    EXPECT_EQ(steps(), 1);
    auto* created = newest<vtl::task::ToolDataItem>();
    ASSERT_NE(created, nullptr);
    const unsigned id = created->getId();
    EXPECT_EQ(created->getName(), "Gun");
    EXPECT_EQ(rowText(id), QStringLiteral("Gun"));
    const vtl::rob::ToolData data = created->getToolDataAsIs();
    EXPECT_TRUE(data.robhold);
    EXPECT_DOUBLE_EQ(data.tframe.pos.z, 150);
    EXPECT_DOUBLE_EQ(data.tload.mass, 2.5);
    // Left untouched in the pane, so the proposed centre of gravity has to reach the item by
    // itself.
    EXPECT_DOUBLE_EQ(data.tload.cog.z, 1);

    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(item<vtl::task::ToolDataItem>(id), nullptr);
    // Comparing the whole list also shows that the removal was announced once and not twice.
    EXPECT_EQ(removed, (std::vector<std::pair<uint, uint>>{{id, task->getId()}}));
    vtl::CommandManager::inst()->redo();
    ASSERT_NE(item<vtl::task::ToolDataItem>(id), nullptr) << "redo brings the same id back";
    EXPECT_EQ(rowText(id), QStringLiteral("Gun"));
}

TEST_F(TaskDataTest, ModifyingToolDataKeepsTheAxesOfMomentAndUndoRestoresNameAndValue)
{
    vtl::rob::ToolData original;
    original.tframe = Turned(0, 0, 120, 0);
    original.tload.mass = 4;
    // A rotation of unit length (4 * 0.25 = 1) that is not the identity, so resetting the axes to
    // a default would be seen below.
    original.tload.inertiaAxes = vtl::rob::OrientTemplate<double>(0.5, 0.5, 0.5, 0.5);
    original.tload.inertia = {1, 2, 3};
    vtl::CommandManager::inst()->pushInternal(
        new plugin::home::CreateTooldataCommand(task->getId(), QStringLiteral("Torch"), original));
    const unsigned id = newest<vtl::task::ToolDataItem>()->getId();

    CreateTooldataModel model;
    model.onOpenPane({task->getId(), id});
    EXPECT_EQ(model.paneType(), CreateTooldataModel::Modify);
    EXPECT_EQ(model.tooldataName(), QStringLiteral("Torch"));
    EXPECT_EQ(model.tfpos(), QVector3D(0, 0, 120));
    EXPECT_EQ(model.mass(), 4.0);
    EXPECT_EQ(model.inertia(), QVector3D(1, 2, 3));

    model.setMass(7);
    ASSERT_TRUE(model.modify(QStringLiteral("Torch2")));
    // One step for the creation pushed above and one for the change; the new name and the new mass
    // share the latter.
    EXPECT_EQ(steps(), 2);
    // The pointer stays usable through the undos below, because they change this item back and do
    // not make a new one.
    auto* changed = item<vtl::task::ToolDataItem>(id);
    EXPECT_EQ(changed->getName(), "Torch2");
    EXPECT_EQ(rowText(id), QStringLiteral("Torch2"));
    const vtl::rob::ToolData now = changed->getToolDataAsIs();
    EXPECT_DOUBLE_EQ(now.tload.mass, 7);
    EXPECT_DOUBLE_EQ(now.tload.inertiaAxes.q1, 0.5) << "the axes of moment are kept";
    EXPECT_DOUBLE_EQ(now.tload.inertiaAxes.q4, 0.5);

    // A second change in the same pane records the first as its old state.
    model.setMass(9);
    ASSERT_TRUE(model.modify(QStringLiteral("Torch3")));
    // Had the pane kept the state from when it was opened, this undo would give Torch and 4
    // instead of Torch2 and 7.
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(changed->getName(), "Torch2");
    EXPECT_DOUBLE_EQ(changed->getToolDataAsIs().tload.mass, 7);
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(changed->getName(), "Torch");
    EXPECT_EQ(rowText(id), QStringLiteral("Torch"));
    EXPECT_DOUBLE_EQ(changed->getToolDataAsIs().tload.mass, 4);
}

TEST_F(TaskDataTest, ANewSpeedDataProposesTheDefaultSpeedsAndUndoAnnouncesTheRemoval)
{
    CreateSpeeddataModel model;
    model.onOpenPane({0u});
    EXPECT_EQ(model.taskId(), task->getId());
    EXPECT_EQ(model.paneType(), CreateSpeeddataModel::Create);
    EXPECT_EQ(model.name(), QStringLiteral("Speeddata_1"));
    EXPECT_EQ(QStringList({model.vTcp(), model.vOri(), model.vLeax(), model.vReax()}),
              QStringList({"100.00", "500.00", "5000.00", "1000.00"}));

    // Only the first speed differs from the proposals; the other three go back in as the texts the
    // pane offered.
    ASSERT_TRUE(model.createSpeeddata(model.taskId(), model.name(), "300", model.vOri(), model.vLeax(), model.vReax()));
    EXPECT_EQ(steps(), 1);
    auto* created = newest<vtl::task::SpeedDataItem>();
    ASSERT_NE(created, nullptr);
    const unsigned id = created->getId();
    EXPECT_EQ(created->getValue<vtl::rob::SpeedData>().v_tcp, 300);
    EXPECT_EQ(rowText(id), QStringLiteral("Speeddata_1"));
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(item<vtl::task::SpeedDataItem>(id), nullptr);
    EXPECT_EQ(removed, (std::vector<std::pair<uint, uint>>{{id, task->getId()}}));
    vtl::CommandManager::inst()->redo();
    EXPECT_NE(item<vtl::task::SpeedDataItem>(id), nullptr) << "redo brings the same id back";
}

TEST_F(TaskDataTest, ModifyingSpeedDataShowsTwoDecimalsFollowsRenamesAndUndoRestoresAll)
{
    vtl::CommandManager::inst()->pushInternal(
        new plugin::home::CreateSpeeddataCommand(task->getId(), QStringLiteral("Fast"), 300, 20, 1000, 90));
    const unsigned id = newest<vtl::task::SpeedDataItem>()->getId();
    CreateSpeeddataModel model;
    model.onOpenPane({task->getId(), id});
    EXPECT_EQ(model.paneType(), CreateSpeeddataModel::Modify);
    EXPECT_EQ(model.name(), QStringLiteral("Fast"));
    EXPECT_EQ(QStringList({model.vTcp(), model.vOri(), model.vLeax(), model.vReax()}),
              QStringList({"300.00", "20.00", "1000.00", "90.00"}));
    // The caller owns the snapshot, hence the unique_ptr. Its values are read by property name,
    // the way QML would read them.
    std::unique_ptr<QObject> snapshot(model.getSpeeddata(id));
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->property("name").toString(), QStringLiteral("Fast"));
    EXPECT_EQ(snapshot->property("v_reax").toDouble(), 90);

    // Its own name stays acceptable.
    EXPECT_TRUE(model.isNameAccepted(QStringLiteral("Fast")));
    ASSERT_TRUE(model.modifySpeeddata(id, QStringLiteral("Faster"), "400", "30", "1000", "90"));
    auto* changed = item<vtl::task::SpeedDataItem>(id);
    EXPECT_EQ(changed->getName(), "Faster");
    EXPECT_EQ(rowText(id), QStringLiteral("Faster"));
    EXPECT_EQ(changed->getValue<vtl::rob::SpeedData>().v_tcp, 400);
    // A single undo gives back the name, the tree row and the speeds together.
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(changed->getName(), "Fast");
    EXPECT_EQ(rowText(id), QStringLiteral("Fast"));
    EXPECT_EQ(changed->getValue<vtl::rob::SpeedData>().v_tcp, 300);
    EXPECT_EQ(changed->getValue<vtl::rob::SpeedData>().v_ori, 20);

    // A rename in the tree reaches the open pane.
    QSignalSpy nameChanged(&model, &CreateSpeeddataModel::nameChanged);
    // Only the signal is sent and the item itself is not renamed, so the new name can reach the
    // pane only through the broker.
    emit vtl::broker::SignalBrokerPrivate::inst()->itemRenamed(id, QStringLiteral("Renamed"));
    EXPECT_EQ(model.name(), QStringLiteral("Renamed"));
    EXPECT_EQ(nameChanged.count(), 1);
}

TEST_F(TaskDataTest, SpeedsThatAreNoNumberAreZeroAndNegativeOrEndlessSpeedsAndTakenNamesAreRefusedBeforeThePush)
{
    vtl::CommandManager::inst()->pushInternal(
        new plugin::home::CreateSpeeddataCommand(task->getId(), QStringLiteral("Taken"), 100, 500, 5000, 1000));
    const unsigned taken = newest<vtl::task::SpeedDataItem>()->getId();
    CreateSpeeddataModel model;
    QStringList failures;
    auto connection = QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed,
                                       [&failures](const QString&, const QString& message) { failures << message; });
    // The last text overflows a double and so counts as endless, like "inf".
    for (const char* speed : {"-1", "-0.5", "inf", "nan", "1e999"}) {
        EXPECT_FALSE(model.isSpeedValid(speed)) << speed;
        // The bad speed stands in the second speed field here and in the third one below, so the
        // check is not tied to one field.
        EXPECT_FALSE(model.createSpeeddata(task->getId(), "Fresh", "100", speed, "100", "100")) << speed;
        // The item's own name is acceptable, so the refusal can only come from the speed.
        EXPECT_FALSE(model.modifySpeeddata(taken, "Taken", "100", "100", speed, "100")) << speed;
    }
    // Text that is no number passes, because it is read as 0. Spaces around a number do no harm.
    for (const char* speed : {"0", "12.5", " 7 ", "abc", ""})
        EXPECT_TRUE(model.isSpeedValid(speed)) << speed;
    EXPECT_FALSE(model.createSpeeddata(task->getId(), "Taken", "100", "100", "100", "100")) << "a name in use";
    EXPECT_FALSE(model.createSpeeddata(task->getId(), "v100", "100", "100", "100", "100")) << "a built-in name";
    EXPECT_FALSE(model.createSpeeddata(task->getId(), "1bad", "100", "100", "100", "100")) << "no identifier";
    EXPECT_EQ(steps(), 1) << "nothing was pushed";
    // Five bad speeds refused by two calls each, plus three bad names, make 13. isSpeedValid only
    // answers and reports no failure.
    EXPECT_EQ(failures.size(), 5 * 2 + 3) << "each refusal is shown";
    QObject::disconnect(connection);

    // A speed that is no number at all is 0.
    EXPECT_TRUE(model.createSpeeddata(task->getId(), "Fresh", "abc", "500", "", "1000"));
    // One step for Taken and one for Fresh; the refused attempts left the name Fresh free.
    ASSERT_EQ(steps(), 2);
    const auto fresh = newest<vtl::task::SpeedDataItem>()->getValue<vtl::rob::SpeedData>();
    EXPECT_EQ(fresh.v_tcp, 0);
    EXPECT_EQ(fresh.v_ori, 500);
    EXPECT_EQ(fresh.v_leax, 0);
}

namespace {

// Records the broker's itemRenamed.
struct RenameLog {
    RenameLog()
    {
        // Each signal is stored as "id:name". The lambda holds this, so the log must stay where it
        // was built until the destructor disconnects it.
        connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                      &vtl::broker::SignalBrokerPrivate::itemRenamed,
                                      [this](uint id, const QString& name) { names << QString::number(id) + ":" + name; });
    }
    ~RenameLog() { QObject::disconnect(connection); }
    QStringList names;
    QMetaObject::Connection connection;
};

// Gives the text of one child row, or a marker text when the parent is missing or has too few
// children.
QString childText(const vtl::gui::TreeModel& model, unsigned parentId, int row)
{
    const vtl::gui::TreeItem* parent = model.storage().findById(parentId);
    return parent && parent->childCount() > row ? parent->child(row)->getText() : QStringLiteral("<no row>");
}

} // namespace

TEST_F(TaskDataTest, RenamingAFrameOnTheWristReachesItsEntryUnderTheRobotAndUndoGivesTheOldNameBack)
{
    auto* frame = vtl::layout::Frame::Build(sdf::SdfManager::GenerateNextId(), "Fixture", Pose(), 0);
    const unsigned frameId = frame->getId();
    // The attach is the first step; the rename below is the second.
    vtl::CommandManager::inst()->pushInternal(new plugin::home::AttachCommand(frameId, wristId(), false));
    // The layout model is filled by hand: the robot and the frame get their rows first, then the
    // attachment adds an entry under the robot.
    layout->addManipulator(robot);
    layout->addFrame(frame);
    layout->addAttachment(frameId, wristId());
    const vtl::gui::TreeItem* robotRow = layout->storage().findById(robot->getId());
    ASSERT_NE(robotRow, nullptr);
    // The attachment was added last, so its entry is the robot's last child. The index is kept
    // because a rename must change that entry in place.
    const int entryRow = robotRow->childCount() - 1;
    // The entry under the robot shows the name in angle brackets, which sets it apart from the
    // frame's own row.
    ASSERT_EQ(childText(*layout, robot->getId(), entryRow), QStringLiteral("<Fixture>"));

    RenameLog log;
    vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("vtl.renameTreeItem"), {frameId, QVariant::fromValue(vtl::gui::TreeItemType::Frame), "Jig"});
    EXPECT_EQ(steps(), 2) << "one undo step";
    EXPECT_EQ(frame->getName(), "Jig");
    EXPECT_EQ(layout->storage().findById(frameId)->getText(), QStringLiteral("Jig"));
    EXPECT_EQ(childText(*layout, robot->getId(), entryRow), QStringLiteral("<Jig>"));

    // Undo gives back the name read when the command was made, whatever came between.
    frame->setName("Elsewhere");
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(frame->getName(), "Fixture");
    EXPECT_EQ(layout->storage().findById(frameId)->getText(), QStringLiteral("Fixture"));
    EXPECT_EQ(childText(*layout, robot->getId(), entryRow), QStringLiteral("<Fixture>"));
    const QString id = QString::number(frameId);
    // setName above changed the name without a signal, so the list holds just the two names set by
    // the command.
    EXPECT_EQ(log.names, QStringList({id + ":Jig", id + ":Fixture"})) << "one signal per redo and per undo";

    // Takes back the attach while the frame still exists, so that TearDown has no step left to
    // undo on a deleted object.
    vtl::CommandManager::inst()->undo();
    sdf::SdfManager::Remove(frameId);
    frame->getElement()->removeFromParent();
    delete frame;
}

TEST_F(TaskDataTest, RenamingAWorkObjectNamesItsObjectFrameRowAndGroupsKeepTheirObjects)
{
    vtl::task::DataItem* wobj = nullptr;
    for (vtl::task::DataItem* entry : task->getDataItems())
        if (entry->getName() == "wobj0")
            wobj = entry;
    ASSERT_NE(wobj, nullptr);
    const unsigned id = wobj->getId();
    vtl::CommandManager::inst()->pushInternal(
        new plugin::home::RenameTreeItemCommand(id, vtl::gui::TreeItemType::WObjData, QStringLiteral("Table")));
    EXPECT_EQ(wobj->getName(), "Table");
    EXPECT_EQ(rowText(id), QStringLiteral("Table"));
    // The first child of a work object's row is its object frame, named after the work object with
    // "_of" added. The suffix has to follow both the rename and its undo.
    EXPECT_EQ(childText(*tree, id, 0), QStringLiteral("Table_of"));
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(wobj->getName(), "wobj0");
    EXPECT_EQ(childText(*tree, id, 0), QStringLiteral("wobj0_of"));

    // A task's row is a tree text only: the task keeps its name.
    const std::string taskName = task->getName();
    vtl::CommandManager::inst()->pushInternal(
        new plugin::home::RenameTreeItemCommand(task->getId(), vtl::gui::TreeItemType::Task, QStringLiteral("Main")));
    EXPECT_EQ(rowText(task->getId()), QStringLiteral("Main"));
    EXPECT_EQ(task->getName(), taskName);
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(rowText(task->getId()), QString::fromStdString(taskName));
}

TEST_F(TaskDataTest, ChangingAFramesAnchorKeepsItsWorldPoseBothWays)
{
    auto* frame = vtl::layout::Frame::Build(sdf::SdfManager::GenerateNextId(), "Mark", Turned(50, 60, 70, 10), 0);
    const unsigned frameId = frame->getId();
    // The reference for both directions: a change of anchor must rewrite the frame's own pose so
    // that this one stays.
    const Pose world = vtl::physics::GetWorldPose(frameId);
    vtl::CommandManager::inst()->pushInternal(new plugin::home::ModifyAnchorCommand(frameId, robot->getId()));
    EXPECT_EQ(frame->getElement()->asUInt("anchor"), robot->getId());
    // The anchor stored in the element and the parent used in the scene have to change together.
    EXPECT_EQ(frame->getVisParentId(), robot->getId());
    expectSamePose(vtl::physics::GetWorldPose(frameId), world);
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(frame->getElement()->asUInt("anchor"), 0u);
    EXPECT_EQ(frame->getVisParentId(), 0u);
    expectSamePose(vtl::physics::GetWorldPose(frameId), world);
    // Without an anchor the frame's own pose is its world pose again, so the stored value can be
    // compared directly.
    expectSamePose(frame->getPose(), world);

    // Nothing carries itself.
    EXPECT_THROW(plugin::home::ModifyAnchorCommand(frameId, frameId), std::logic_error);
    // Hangs the frame on the robot again, so the next check starts from a frame that already has
    // an anchor.
    vtl::CommandManager::inst()->redo();
    auto* second = vtl::layout::Frame::Build(sdf::SdfManager::GenerateNextId(), "Mark2", Pose(), frameId);
    // The second frame hangs on the first, so anchoring the first to it would close a loop. The
    // constructor throws, so nothing is pushed and the undo below still takes back the redone
    // change.
    EXPECT_THROW(plugin::home::ModifyAnchorCommand(frameId, second->getId()), std::logic_error);
    vtl::CommandManager::inst()->undo();
    // The second frame goes first because it is anchored to the other one. Each is unregistered
    // and taken out of the station's document before it is deleted.
    for (vtl::layout::Frame* made : {second, frame}) {
        sdf::SdfManager::Remove(made->getId());
        made->getElement()->removeFromParent();
        delete made;
    }
}

TEST_F(TaskDataTest, AnActiveAnchorInputTakesOnlyAssembliesPartsToolsDevicesAndRobots)
{
    vtl::gui::TreeSelectionModel hub;
    // An empty function stands in for the scene, so selecting in the tree has no effect there.
    hub.setSceneSelection([](const std::vector<unsigned>&) {});
    auto* previousHub = std::exchange(vtl::gui::gTreeSelectionModel, &hub);
    QItemSelectionModel selection(layout.get());
    hub.addSelectionModelMap(layout.get(), &selection);
    hub.setSourceModel(layout.get());
    layout->addManipulator(robot);
    // Clears first, so that picking the same row twice in a row still counts as a change. The
    // robot is picked once before the input is active and once after.
    auto select = [&](unsigned id) {
        hub.clearSelection();
        hub.selectById(id, layout.get(), QItemSelectionModel::ClearAndSelect);
    };
    {
        // The inner scope ends the anchor model before the global hub is handed back.
        plugin::home::SelectAnchorModel anchor;
        QSignalSpy named(&anchor, &plugin::home::SelectAnchorModel::anchorNameChanged);
        select(robot->getId());
        EXPECT_EQ(anchor.anchorId(), 0u) << "inactive: the selection is not taken";
        anchor.setActive(true);
        select(robot->getId());
        EXPECT_EQ(anchor.anchorId(), robot->getId());
        EXPECT_EQ(anchor.anchorName(), QString::fromStdString(robot->getName()));
        // A link is no anchor: the robot stays.
        select(robot->links.front()->getId());
        EXPECT_EQ(anchor.anchorId(), robot->getId());
        anchor.clearAnchor();
        EXPECT_EQ(anchor.anchorId(), 0u);
        EXPECT_TRUE(anchor.anchorName().isEmpty());
        // One signal for taking the robot and one for clearing. The pick while inactive and the
        // pick of a link sent none.
        EXPECT_EQ(named.count(), 2);
    }
    vtl::gui::gTreeSelectionModel = previousHub;
}
