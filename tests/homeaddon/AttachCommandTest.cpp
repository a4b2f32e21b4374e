// Attaching a library tool to a robot's wrist with its tool data, and
// detaching it: one undo step each, and the same objects over undo and redo.
#include "RobotTaskFixture.h"

#include "plugins/home/HomeAddon.h"
#include "plugins/home/command/AttachCommands.h"
#include "plugins/home/model/AttachObjectPaneModel.h"
#include "plugins/home/model/AttachmentModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "layout/AttachmentManager.h"
#include "layout/LayoutApi.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Tool.h"
#include "layout/ToolFrame.h"
#include "layout/Wrist.h"
#include "physics/World.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "support/ControllerStub.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/Task.h"

#include <QCoreApplication>
#include <QQuaternion>
#include <QVector3D>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace hometest;
using vtl::layout::AttachmentManager;

// Positions are compared axis by axis within 1e-6. Orientations are compared by the size of the
// quaternion dot product, because q and -q describe the same rotation: a dot product of -1 passes
// just like 1. For unit quaternions the product is cos(angle/2), so the 1e-9 margin allows a turn
// of about 9e-5 radians.
void expectSamePose(const Pose& a, const Pose& b, const char* what)
{
    EXPECT_NEAR(a.pos.x, b.pos.x, 1e-6) << what;
    EXPECT_NEAR(a.pos.y, b.pos.y, 1e-6) << what;
    EXPECT_NEAR(a.pos.z, b.pos.z, 1e-6) << what;
    EXPECT_NEAR(std::abs(a.orient.q1 * b.orient.q1 + a.orient.q2 * b.orient.q2 + a.orient.q3 * b.orient.q3 +
                         a.orient.q4 * b.orient.q4),
                1, 1e-9)
        << what;
}

// Records tool data and attachment announcements.
struct AttachLog {
    // The lambdas capture this, so a log must stay where it was built for as long as it is
    // connected. They have no context object, so each one runs directly on the thread that emits
    // the signal.
    AttachLog()
    {
        auto* broker = vtl::broker::SignalBrokerPrivate::inst();
        // The handles are kept because a lambda connection can only be cut through its handle.
        // Each signal becomes one short text with its ids, for example "+td 12" or "-td 12 5", so
        // a test can compare the whole sequence, order included, in one expectation.
        connections = {
            QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::tooldataAdded,
                             [this](uint id) { events.push_back("+td " + std::to_string(id)); }),
            QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::tooldataRemoved,
                             [this](uint id, uint task) {
                                 events.push_back("-td " + std::to_string(id) + " " + std::to_string(task));
                             }),
            QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::attachmentAdded,
                             [this](uint s, uint t) {
                                 events.push_back("+at " + std::to_string(s) + " " + std::to_string(t));
                             }),
            QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::attachmentDeleted,
                             [this](uint s) { events.push_back("-at " + std::to_string(s)); }),
        };
    }
    // The broker is a singleton that outlives the log. Without this disconnect, a later signal
    // would write into a destroyed vector.
    ~AttachLog()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    // Texts stand in the order the signals were emitted. Tests clear this between steps to look at
    // one step alone.
    std::vector<std::string> events;
    std::vector<QMetaObject::Connection> connections;
};

// Every test starts with a robot from the base fixture and an unattached library tool beside it.
// Undo counts are checked relative to base, so the steps made by the preparation do not matter.
class AttachCommandTest : public RobotTaskTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the import and the later tests use the task,
        // robot and controller it prepares.
        RobotTaskTest::SetUp();
        // The tool is placed well away from the wrist and unturned, so a move onto the flange and
        // a return to this place both show up in the pose checks.
        toolId = invoke("vtl.importTool", {QStringLiteral("Gripper"), QString::fromStdString(gripper().string()),
                                           QVector3D(900, 400, 100), QQuaternion()});
        DrainSimulation();
        ASSERT_NE(toolId, 0u);
        // Read after the import, so base already includes the import's own undo step. One attach
        // then gives base + 1, and attach followed by detach gives base + 2.
        base = vtl::CommandManager::inst()->count();
    }

    static fs::path gripper() { return BuiltLibrary() / "tools/Gripper-2F.vtlib"; }
    static unsigned invoke(const char* action, const QVariantList& args)
    {
        // An action that returns nothing usable gives 0 here, since toUInt answers 0 for a variant
        // it cannot convert. SetUp relies on this to notice a failed import.
        return vtl::ActionManager::inst()->invokeAction(QString::fromLatin1(action), args).toUInt();
    }
    // Collects the task's tool data in the order the task lists it, leaving out the task's own
    // tool0. An empty result therefore means that no attachment has added any. Tests pair this
    // order with the order of the tool's frames, so it must not be sorted here.
    std::vector<const vtl::task::DataItem*> toolData() const
    {
        std::vector<const vtl::task::DataItem*> items;
        for (const vtl::task::DataItem* item : task->getDataItems())
            if (item->getType() == sdf::ObjectType::ToolDataItem && item != task->getTool0())
                items.push_back(item);
        return items;
    }
    // Looked up by id on each call instead of keeping a pointer, so the answer always reflects
    // what the manager holds now.
    vtl::layout::Tool* tool() const { return sdf::SdfManager::Get<vtl::layout::Tool>(toolId); }

    unsigned toolId = 0;
    int base = 0; // the import's step
};

} // namespace

TEST_F(AttachCommandTest, AToolOnTheWristGetsOneToolDataPerFrameAndUndoRedoKeepTheirIds)
{
    AttachLog log;
    // Taken before the attach, as the reference for the undo check further down.
    const Pose before = vtl::physics::GetWorldPose(toolId);
    plugin::home::AttachmentModel::inst()->attachTo(toolId, wristId(), false);
    auto* commands = vtl::CommandManager::inst();
    ASSERT_EQ(commands->count(), base + 1) << "one undo step";
    ASSERT_TRUE(AttachmentManager::inst()->isAttached(toolId));
    // Without keep position the tool's origin sits on the flange.
    expectSamePose(vtl::physics::GetWorldPose(toolId), vtl::physics::GetWorldPose(wristId()), "on the wrist");

    const auto& frames = tool()->getToolFrames();
    // The number of frames is fixed at two here because the loop and the id comparisons below
    // index both lists with 0 and 1.
    ASSERT_EQ(frames.size(), 2u);
    std::vector<unsigned> ids;
    std::vector<std::string> expected;
    // The ids are remembered, not the pointers, because undo takes the items out of the manager
    // and redo has to bring back the same ids.
    for (const auto* item : toolData())
        ids.push_back(item->getId());
    ASSERT_EQ(ids.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The lookup by id also shows that the item is registered with the manager and not merely
        // listed in the task.
        const auto* item = sdf::SdfManager::Get<vtl::task::ToolDataItem>(ids[i]);
        // The item's id is part of its name, which keeps names apart when two tools have frames of
        // the same name. A frame called Grip whose item has id 57 gives Grip_57.
        EXPECT_EQ(item->getName(), frames[i]->getName() + "_" + std::to_string(ids[i]));
        const vtl::rob::ToolData data = item->getToolDataAsIs();
        EXPECT_TRUE(data.robhold);
        // When the tool sits on the flange, the frame's own tool frame is already relative to the
        // wrist, so it is taken over unchanged. The keep position test shows the other case.
        expectSamePose(data.tframe, frames[i]->getToolData().tframe, "the frame's own tool frame");
        expected.push_back("+td " + std::to_string(ids[i]));
    }
    // Added last because the attachment is announced after both tool data items. A listener that
    // reacts to the attachment can thus already find the tool data.
    expected.push_back("+at " + std::to_string(toolId) + " " + std::to_string(wristId()));
    EXPECT_EQ(log.events, expected);

    // Emptied so that the next comparison sees the announcements of the undo alone.
    log.events.clear();
    commands->undo();
    EXPECT_FALSE(AttachmentManager::inst()->isAttached(toolId));
    EXPECT_TRUE(toolData().empty());
    // Checks the manager as well as the task: an item only dropped from the task's list would
    // still be found by its id.
    EXPECT_FALSE(sdf::SdfManager::Exists(ids[0]));
    expectSamePose(vtl::physics::GetWorldPose(toolId), before, "back where it stood");
    const std::string taskText = std::to_string(task->getId());
    // Undo announces in the same order as the attach, with tool data first and the attachment
    // last, and the two items go in creation order, not in reverse. Each removal also names the
    // task, since the item can no longer be asked for it.
    EXPECT_EQ(log.events, (std::vector<std::string>{"-td " + std::to_string(ids[0]) + " " + taskText,
                                                    "-td " + std::to_string(ids[1]) + " " + taskText,
                                                    "-at " + std::to_string(toolId)}));

    commands->redo();
    std::vector<unsigned> again;
    for (const auto* item : toolData())
        again.push_back(item->getId());
    // Compares ids and order together. Anything that refers to tool data by id stays valid over
    // undo and redo only if the ids come back unchanged.
    EXPECT_EQ(again, ids);
    EXPECT_TRUE(AttachmentManager::inst()->isAttached(toolId));
}

TEST_F(AttachCommandTest, KeepPositionLeavesTheToolAndDescribesItsFramesFromTheCurrentToolPoint)
{
    // Set before the attach, because with keep position the tool data is worked out from the tool
    // point the controller reports at that moment. The turn of 90 makes a wrong multiplication
    // order or a missing inverse visible.
    controller->toolPoint = Turned(450, 20, 600, 90);
    const Pose before = vtl::physics::GetWorldPose(toolId);
    plugin::home::AttachmentModel::inst()->attachTo(toolId, wristId(), true);
    ASSERT_TRUE(AttachmentManager::inst()->isAttached(toolId));
    expectSamePose(vtl::physics::GetWorldPose(toolId), before, "kept");
    const auto items = toolData();
    ASSERT_EQ(items.size(), 2u);
    // The stub's tool point is relative to the task frame, so the task frame is multiplied from
    // the left to get the tool point in world coordinates.
    const Pose toolPoint = controller->taskFrame * controller->toolPoint;
    for (std::size_t i = 0; i < 2; ++i) {
        const Pose frameWorld = vtl::physics::GetWorldPose(tool()->getToolFrames()[i]->getId());
        // Checks the relation without computing an inverse: the tool point times the stored frame
        // must land on the frame's world pose. The stored frame is thus the tool frame as seen
        // from the tool point. The static_cast holds because toolData() returns only items of the
        // tool data type.
        expectSamePose(toolPoint * static_cast<const vtl::task::ToolDataItem*>(items[i])->getToolDataAsIs().tframe,
                       frameWorld, "tool data relative to the tool point");
    }
    // The tool never moved during this attach, so undo must not move it either.
    vtl::CommandManager::inst()->undo();
    expectSamePose(vtl::physics::GetWorldPose(toolId), before, "undo keeps it too");
}

TEST_F(AttachCommandTest, DetachIsOneStepThatUndoReattachesAndRefusalsPushNothing)
{
    plugin::home::AttachmentModel::inst()->attachTo(toolId, wristId(), false);
    // Read after the attach, so this is the pose on the flange, and not the import pose that a
    // detach without keep position returns to.
    const Pose onWrist = vtl::physics::GetWorldPose(toolId);
    const std::size_t items = toolData().size();
    auto* commands = vtl::CommandManager::inst();
    auto* model = plugin::home::AttachmentModel::inst();
    EXPECT_TRUE(model->canDetach(toolId));
    // An attached tool can be detached but is no longer offered as a source, so it has to be
    // detached before it can go anywhere else.
    EXPECT_FALSE(model->canSourceBeAttached(toolId, int(vtl::gui::TreeItemType::Tool)));

    // An attached source and a second attach are refused before a push.
    QString failure;
    // The lambda writes into the local string by reference, so the connection must be cut before
    // the test returns. Only the latest message is kept, which is why the string is cleared before
    // the second refusal.
    auto connection = QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed,
                                       [&failure](const QString&, const QString& message) { failure = message; });
    invoke("vtl.attach", {toolId, wristId(), false, false, QVariant()});
    EXPECT_FALSE(failure.isEmpty());
    // The refusal leaves the undo history alone: the count still shows the first attach only, so
    // the user does not get an undo step that does nothing.
    EXPECT_EQ(commands->count(), base + 1);

    // Detach with keep position: the tool stays where the wrist carried it.
    invoke("vtl.detach", {toolId, true});
    ASSERT_EQ(commands->count(), base + 2);
    EXPECT_FALSE(AttachmentManager::inst()->isAttached(toolId));
    expectSamePose(vtl::physics::GetWorldPose(toolId), onWrist, "kept on detach");
    // Detaching is not the reverse of attaching with respect to tool data: only undoing the attach
    // removes the items, while a detach leaves them in the task.
    EXPECT_EQ(toolData().size(), items) << "detaching keeps the tool data";
    commands->undo();
    EXPECT_TRUE(AttachmentManager::inst()->isAttached(toolId));
    expectSamePose(vtl::physics::GetWorldPose(toolId), onWrist, "reattached");
    // The redo also prepares the next step, which needs a tool that is not attached.
    commands->redo();
    EXPECT_FALSE(AttachmentManager::inst()->isAttached(toolId));

    // Detaching what is not attached is refused too.
    failure.clear();
    invoke("vtl.detach", {toolId, false});
    EXPECT_FALSE(failure.isEmpty());
    // Still the attach and the detach, so the refused second detach added no step.
    EXPECT_EQ(commands->count(), base + 2);
    QObject::disconnect(connection);
}

TEST_F(AttachCommandTest, DetachWithoutKeepPositionReturnsToTheStoredPose)
{
    const Pose before = vtl::physics::GetWorldPose(toolId);
    plugin::home::AttachmentModel::inst()->attachTo(toolId, wristId(), false);
    // Without keep position the tool does not stay on the flange but goes back to the pose it had
    // before the attach, even though this is a new step and not an undo.
    plugin::home::AttachmentModel::inst()->detach(toolId, int(vtl::gui::TreeItemType::Tool), false);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), base + 2);
    expectSamePose(vtl::physics::GetWorldPose(toolId), before, "stored pose");
}

TEST_F(AttachCommandTest, ThePaneOffersTheWristAndLinksOfARobotAndAChosenCandidateWins)
{
    plugin::home::AttachObjectPaneModel pane;
    pane.setSourceId(toolId);
    EXPECT_TRUE(pane.sourceBeAttached());
    EXPECT_EQ(pane.sourceName(), QStringLiteral("Gripper"));
    // The target is the robot as a whole. The pane turns it into candidates, meaning the parts of
    // the robot that a tool can go on.
    pane.setTarget(robot->getId());
    EXPECT_TRUE(pane.isTargetMechanism());
    EXPECT_TRUE(pane.targetAttachable());
    const auto& candidates = pane.candidates();
    // One entry for the wrist plus one for each link, with the wrist in front. A robot with seven
    // links would give eight candidates, and link n would stand at index n + 1.
    ASSERT_EQ(candidates.size(), 1 + robot->links.size());
    EXPECT_EQ(candidates[0]->entryId(), wristId());
    EXPECT_EQ(candidates[0]->property("name").toString(), QStringLiteral("tool0"));
    EXPECT_EQ(candidates[0]->itemType(), vtl::gui::TreeItemType::Wrist);
    EXPECT_EQ(candidates[1]->itemType(), vtl::gui::TreeItemType::Link);
    EXPECT_EQ(candidates[1]->property("name").toString().toStdString(), robot->links[0]->getName());

    // The wrist entry chosen: the tool goes on with its tool data.
    pane.candidateSelected(wristId(), int(vtl::gui::TreeItemType::Wrist));
    pane.attachTo(false);
    ASSERT_TRUE(AttachmentManager::inst()->isAttached(toolId));
    // The robot was set as the target, yet the attachment names the wrist: the chosen candidate
    // takes the place of the robot. That choice is also what produces the two tool data items,
    // since a plain attachment to the robot makes none.
    EXPECT_EQ(AttachmentManager::inst()->getAttachmentTarget(toolId), wristId());
    EXPECT_EQ(toolData().size(), 2u);
    // The same question was answered with true at the start of the test. The pane follows the
    // attachment state without the source being set again.
    EXPECT_FALSE(pane.sourceBeAttached());
}

TEST_F(AttachCommandTest, ARobotSourceGoesToTheControllerAndIsOfferedNoLinks)
{
    // Filled by the slot below through a reference, so it has to be declared before the slot and
    // outlive its registration.
    QVariantList received;
    // Takes the place of the controller's side of this action. The arguments are not passed to the
    // lambda but read through GetArgs for the object the slot was registered with, so both calls
    // must name the same addon.
    vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.attachManipulatorToExternalAxis"), addon.get(),
                                             [this, &received] { received = vtl::MethodAction::GetArgs(addon.get()); });
    plugin::home::AttachObjectPaneModel pane;
    pane.setSourceId(robot->getId());
    pane.setTarget(toolId);
    // A tool target offers its tool frames only, no links, to a robot.
    ASSERT_EQ(pane.candidates().size(), tool()->getToolFrames().size());
    for (const auto* entry : pane.candidates())
        EXPECT_EQ(entry->itemType(), vtl::gui::TreeItemType::ToolFrame);
    pane.attachTo(true);
    // Unregistered before the test ends, because the slot refers to a local variable.
    vtl::ActionManager::inst()->unregisterSlot(QStringLiteral("vtl.attachManipulatorToExternalAxis"));
    // The order of the arguments is the contract with the controller: the robot, then the target,
    // then the keep position flag.
    EXPECT_EQ(received, (QVariantList{robot->getId(), toolId, true}));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), base) << "nothing of its own pushed";
}

TEST_F(AttachCommandTest, OpeningThePaneForARobotPicksWholeMechanismsInTheView)
{
    vtl::gui::GeometryToolsModel tools;
    // The model is reached through a global pointer, so the previous value is kept and put back at
    // the end.
    vtl::gui::GeometryToolsModel* const before = vtl::gui::gGeometryToolsModel;
    vtl::gui::gGeometryToolsModel = &tools;
    using Mode = vtl::gui::GeometrySelectModel::GeometrySelectMode;
    // Starts from a mode that is not Mechanism, so that both the unchanged case and the switched
    // case can be told apart.
    tools.setSelectMode(Mode::Face);
    {
        // Each pane lives in its own block, so the first one is gone before the second one opens.
        plugin::home::AttachObjectPaneModel pane;
        pane.onOpenPane({toolId, int(vtl::gui::TreeItemType::Tool)});
        EXPECT_EQ(tools.getSelectMode(), Mode::Face) << "a tool source keeps the selection mode";
    }
    {
        plugin::home::AttachObjectPaneModel pane;
        pane.onOpenPane({robot->getId(), int(vtl::gui::TreeItemType::Manipulator)});
        EXPECT_EQ(tools.getSelectMode(), Mode::Mechanism);
    }
    // The local model dies with this function, so leaving the pointer on it would make it dangle
    // for the following tests.
    vtl::gui::gGeometryToolsModel = before;
}

TEST_F(AttachCommandTest, AttachKeepsTheWorldPoseUnderATurnedTargetOrPutsTheSourceOnItsOrigin)
{
    // The robot stands turned and shifted, so its origin is no identity.
    const Pose before = vtl::physics::GetWorldPose(toolId);
    auto* commands = vtl::CommandManager::inst();
    // Both passes start from the same state, because each one ends with its attach undone.
    for (const bool keep : {true, false}) {
        // Created anew in each pass, so the events of the other pass are not in it.
        AttachLog log;
        // The target is the robot itself and not its wrist, which is why no tool data is expected.
        invoke("vtl.attach", {toolId, robot->getId(), keep, false, QVariant()});
        // Also base + 1 in the second pass: the step undone at the end of the first pass is
        // replaced by the new one and does not add up.
        ASSERT_EQ(commands->count(), base + 1) << keep;
        expectSamePose(vtl::physics::GetWorldPose(toolId), keep ? before : vtl::physics::GetWorldPose(robot->getId()),
                       keep ? "kept" : "on the target's origin");
        EXPECT_TRUE(toolData().empty()) << "a plain attachment makes no tool data";
        commands->undo();
        expectSamePose(vtl::physics::GetWorldPose(toolId), before, "undo puts it back");
        // Compared before the redo, which would add another attach announcement.
        EXPECT_EQ(log.events, (std::vector<std::string>{
                                  "+at " + std::to_string(toolId) + " " + std::to_string(robot->getId()),
                                  "-at " + std::to_string(toolId)}));
        commands->redo();
        EXPECT_TRUE(AttachmentManager::inst()->isAttached(toolId));
        // Leaves the tool unattached at its old place. Otherwise the second pass would be refused,
        // as its source would already be attached.
        commands->undo();
    }
}

TEST_F(AttachCommandTest, AttachAndDetachAskedFromAnotherThreadArePushedOnTheGuiThread)
{
    auto* commands = vtl::CommandManager::inst();
    std::vector<QString> failures;
    // The lambda below has no context object and therefore runs on whichever thread emits the
    // failure, so the vector needs a lock.
    std::mutex guard;
    auto connection = QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed,
                                       [&](const QString&, const QString& message) {
                                           std::lock_guard lock(guard);
                                           failures.push_back(message);
                                       });
    // The join makes the calls run strictly one after another and keeps the captured references
    // valid. It also blocks the GUI thread meanwhile, so nothing that was queued for it can run
    // before processEvents is called.
    auto fromThread = [](const char* action, const QVariantList& args) {
        std::thread([&] { invoke(action, args); }).join();
    };
    // Asked twice before the GUI thread runs: the second no longer applies there.
    fromThread("vtl.attach", {toolId, robot->getId(), true, false, QVariant()});
    // Also accepted by the asking thread, since the first request is still waiting and the tool is
    // not attached yet. The check therefore has to be repeated when the request is carried out.
    fromThread("vtl.attach", {toolId, robot->getId(), true, false, QVariant()});
    EXPECT_FALSE(AttachmentManager::inst()->isAttached(toolId)) << "nothing happens on the asking thread";
    EXPECT_EQ(commands->count(), base);
    // Carries out the two waiting requests in order. The first attaches the tool, and the second
    // then finds it attached.
    QCoreApplication::processEvents();
    EXPECT_TRUE(AttachmentManager::inst()->isAttached(toolId));
    EXPECT_EQ(commands->count(), base + 1) << "the second request is dropped";

    // A detach of what is not attached is refused on the asking thread itself.
    fromThread("vtl.detach", {robot->getId(), false});
    // One failure in total, which shows two things: this detach was refused at once, without
    // processEvents, and the attach dropped earlier reported no failure.
    EXPECT_EQ(failures.size(), 1u);
    fromThread("vtl.detach", {toolId, false});
    QCoreApplication::processEvents();
    EXPECT_FALSE(AttachmentManager::inst()->isAttached(toolId));
    EXPECT_EQ(commands->count(), base + 2);
    // The lambda refers to the local vector and mutex, so it must not stay connected after they
    // are gone.
    QObject::disconnect(connection);
}
