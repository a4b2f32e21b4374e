// The controller plug-in's model and handlers over a real station: a robot
// gets its controller, the tree shows it, removal keeps what a returning
// robot needs, and the move actions convert nominal joint values.
#include "ControllerFixture.h"

#include "plugins/controller/ControllerAddon.h"
#include "plugins/controller/ControllerLifecycle.h"
#include "plugins/controller/model/ControllerModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "common/ZipManager.h"
#include "controller/Controller.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "editor/ScintillaItem.h"
#include "esys/ActionManager.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "motion/Settings.h"
#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"
#include "rob/JointTargetA.h"
#include "rob/RobJointA.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "simulation/Scenario.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "task/Task.h"

#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using plugin::controller::ControllerAddon;
using plugin::controller::ControllerLifecycle;
using plugin::controller::ControllerModel;
using vtl::gui::TreeItem;
namespace fs = std::filesystem;

// A file that is missing or can't be opened gives an empty string and no exception, so a
// comparison with the expected text then simply fails.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes the direct children in row order; grandchildren are not visited.
QStringList childTexts(const TreeItem* item)
{
    QStringList texts;
    for (int row = 0; row < item->childCount(); ++row)
        texts << item->child(row)->getText();
    return texts;
}

TEST_F(ControllerAddonTest, ARemovedControllerComesBackWithItsTaskAndProgramForTheSameRobot)
{
    auto* arm = robot();
    auto& lifecycle = ControllerLifecycle::inst();
    // A new controller is announced, and then the station is asked to be saved.
    std::vector<std::string> announced;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    // Connected before the controller is created, so that its announcement is caught. The lambdas
    // write to a local vector while the broker lives on, which is why both connections are cut
    // further down.
    const auto added = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::controllerAdded, broker,
                                        [&](uint c) { announced.push_back("added:" + std::to_string(c)); });
    const auto saved = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::saveStation, broker,
                                        [&] { announced.push_back("save"); });
    auto* controller = lifecycle.create(arm);
    const unsigned id = controller->getId();
    // The ids and the name are copied now, because `remove` takes the controller and its task away
    // and the pointer can't be used after it.
    const unsigned taskId = robotTaskOf(controller);
    const std::string name = controller->getName();
    // Comparing the whole list checks order and number: one announcement, followed by one request
    // to save.
    EXPECT_EQ(announced, (std::vector<std::string>{"added:" + std::to_string(id), "save"}));
    EXPECT_EQ(arm->getController(), controller);
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::Task>(taskId)->getControllerId(), id);
    ASSERT_NE(item(id), nullptr);
    EXPECT_NE(item(taskId), nullptr);
    EXPECT_EQ(model()->controllerCount(), 1);
    EXPECT_EQ(vtl::simulation::GetActiveScenario()->controllers().count(id), 1u);
    // This path is used again after the controller has come back, so finding the text there proves
    // that the files returned to the same place under the same task id.
    const fs::path program = vtl::controller::GetModules(taskId).front() / "program.u";
    std::ofstream(program) << "VOID main()\nEND\n";

    std::vector<std::pair<unsigned, std::string>> deleted;
    // The signal hands over the name together with the id, since a listener can't look up the name
    // of a controller that is gone.
    auto connection = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::controllerDeleted, broker,
                                       [&](uint c, std::string n) { deleted.emplace_back(c, n); });
    lifecycle.remove(id);
    QObject::disconnect(connection);
    EXPECT_EQ(deleted, (std::vector<std::pair<unsigned, std::string>>{{id, name}}));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs<sdf::SdfObject>(id));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs<sdf::SdfObject>(taskId));
    // The robot itself stays; it merely no longer points at a controller.
    EXPECT_EQ(arm->getController(), nullptr);
    EXPECT_EQ(item(id), nullptr);
    EXPECT_EQ(model()->controllerCount(), 0);
    // The controller's own folder is gone and the kept one has taken its place; the return further
    // down reverses this.
    EXPECT_FALSE(fs::exists(vtl::GetControllerDir(id)));
    EXPECT_TRUE(fs::exists(ControllerLifecycle::KeptDir(id)));
    // This was the station's one controller, so its document must not hold any "controller"
    // element now.
    EXPECT_FALSE(vtl::GetStationElem()->exists("controller"));
    EXPECT_EQ(vtl::simulation::GetActiveScenario()->controllers().count(id), 0u);

    // The robot comes back (an undo, a rebuilt mechanism): the old ids and files.
    announced.clear();
    // What was kept is found through the robot: creating for the same arm takes up the old entry
    // and does not hand out new ids.
    controller = lifecycle.create(arm);
    QObject::disconnect(added);
    QObject::disconnect(saved);
    EXPECT_EQ(announced, (std::vector<std::string>{"added:" + std::to_string(id), "save"}));
    EXPECT_EQ(controller->getId(), id);
    EXPECT_EQ(robotTaskOf(controller), taskId);
    EXPECT_EQ(readFile(program), "VOID main()\nEND\n");
    EXPECT_FALSE(fs::exists(ControllerLifecycle::KeptDir(id)));
    EXPECT_NE(item(id), nullptr);
    // Besides the ids and files, the motion task has to be running under its old id again, or the
    // robot could not be moved.
    EXPECT_EQ(vtl::controller::GetMotionTask(taskId) != nullptr, true);

    // Kept data stays while its robot is registered, and goes at close.
    lifecycle.remove(id);
    // False spares an entry whose robot still exists, as this arm does; the call with true below
    // drops the entry together with its folder.
    lifecycle.dropKept(false);
    // `isKept` is asked with the robot's id, while `KeptDir` takes the controller's id.
    EXPECT_TRUE(lifecycle.isKept(arm->getId()));
    lifecycle.dropKept(true);
    EXPECT_FALSE(lifecycle.isKept(arm->getId()));
    EXPECT_FALSE(fs::exists(ControllerLifecycle::KeptDir(id)));
}

// Kept folders last only as long as a kept entry waits for them, and never
// travel in the archive: a removal that kept no entry (its robot task was
// already gone) and a stray folder go at the save, a removal that may still
// be undone keeps its folder but only in the working folder.
TEST_F(ControllerAddonTest, NoKeptFolderOutlivesItsEntryOrReachesTheArchive)
{
    auto& lifecycle = ControllerLifecycle::inst();
    QObject receiver;
    // Makes the action invoked before the save available. The documents model created here belongs
    // to `receiver` and goes with it at the end of the test.
    registerActions(receiver);

    auto* lostArm = robot();
    auto* lost = lifecycle.create(lostArm);
    const unsigned lostId = lost->getId();
    const unsigned lostTask = robotTaskOf(lost);
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(lostTask);
    // The order matters: the wrist lets go of the task, the registry forgets its id, and then the
    // object is deleted. Deleting first would leave both with a dangling pointer.
    lostArm->getWrist()->setTask(nullptr);
    sdf::SdfManager::Remove(lostTask);
    delete task;
    lifecycle.remove(lostId);
    // A folder was written although there is no entry to wait for it. Asserted, because otherwise
    // its absence after the save would prove nothing.
    ASSERT_TRUE(fs::exists(ControllerLifecycle::KeptDir(lostId)));

    auto* arm = robot();
    auto* waiting = lifecycle.create(arm);
    const unsigned waitingId = waiting->getId();
    const fs::path program = vtl::controller::GetModules(robotTaskOf(waiting)).front() / "program.u";
    std::ofstream(program) << "VOID main()\nEND\n";
    lifecycle.remove(waitingId);
    ASSERT_TRUE(lifecycle.isKept(arm->getId()));
    // A folder made by hand, under an id for which no controller was removed here.
    const fs::path stray = ControllerLifecycle::KeptDir(987654);
    fs::create_directories(stray);

    // What a save runs first, then the save.
    vtl::ActionManager::inst()->invokeAction("vtl.dropKeptControllers");
    // Has to follow the action above, which clears out the folders that have no entry.
    vtl::station::Save();
    EXPECT_FALSE(fs::exists(ControllerLifecycle::KeptDir(lostId)));
    EXPECT_FALSE(fs::exists(stray));
    EXPECT_TRUE(fs::exists(ControllerLifecycle::KeptDir(waitingId)));
    const fs::path unpacked = dir / "unpacked";
    vtl::common::ZipManager::Unpack(dir / "Cell.x", unpacked);
    // An unpacking that produced nothing would also have no ".kept" folder, so this check gives
    // the next one its meaning.
    EXPECT_FALSE(fs::is_empty(unpacked));
    EXPECT_FALSE(fs::exists(unpacked / ".kept"));

    // The entry still waiting gets its files back.
    waiting = lifecycle.create(arm);
    // The save did not use up the entry: the old id comes back, and the program file with it.
    EXPECT_EQ(waiting->getId(), waitingId);
    EXPECT_EQ(readFile(program), "VOID main()\nEND\n");
}

TEST_F(ControllerAddonTest, TheTreeShowsEveryLoadedControllerOnceWithItsFiveFolders)
{
    auto& lifecycle = ControllerLifecycle::inst();
    model()->clearControllers();
    lifecycle.create(robot());
    lifecycle.create(robot());
    // A controller made in this run leaves the selection alone; a load selects.
    EXPECT_EQ(model()->selectedControllerId(), 0u);
    // As when a station is opened: controllers made from the document.
    vtl::controller::StopAll();
    // Controllers are stopped and the model is emptied before loading, so the rows checked below
    // can come only from the load and its announcements.
    model()->clearControllers();
    vtl::controller::Load();
    const auto& loaded = vtl::controller::GetAllControllers();
    // Asserted, since `front()` and `back()` are used on this list below.
    ASSERT_EQ(loaded.size(), 2u);
    // Announced twice, the tree still holds each controller once.
    vtl::broker::SignalBroker::stationLoaded();
    vtl::broker::SignalBroker::stationLoaded();
    ASSERT_EQ(model()->rowCount(), 2);
    // The comparison fixes the rows as well as the texts, which matters because the model's folder
    // constants are used as row numbers with `child`.
    const QStringList folders{"Task", "Mechanical Unit Group", "Mechanical Unit", "Signal", "Source"};
    for (auto* controller : loaded) {
        TreeItem* top = item(controller->getId());
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(childTexts(top), folders);
        EXPECT_EQ(childTexts(top->child(ControllerModel::UnitFolder)), QStringList{"robot1"});
        EXPECT_EQ(childTexts(top->child(ControllerModel::GroupFolder)), QStringList{"mecha_unit_group_1"});
    }
    // With several controllers loaded, the selection ends on the last one of the list.
    EXPECT_EQ(model()->selectedControllerId(), loaded.back()->getId());

    // Only regular ".u" files directly in a module folder are program files.
    QTemporaryDir folder;
    const fs::path module = folder.path().toStdString();
    // Each file but "a.u" breaks one condition: "b.U" has the wrong case, "notes.txt" the wrong
    // extension, and "sub/c.u" below lies one level too deep.
    for (const char* file : {"a.u", "b.U", "notes.txt"})
        std::ofstream(module / file) << "x";
    fs::create_directories(module / "sub");
    std::ofstream(module / "sub" / "c.u") << "x";
    auto* first = loaded.front();
    model()->addModuleItem(first->getId(), robotTaskOf(first), module);
    TreeItem* languageTask = item(first->getId())->child(ControllerModel::SourceFolder)->child(0);
    // The new module is appended behind those the task already has, so it is the last child.
    TreeItem* added = languageTask->child(languageTask->childCount() - 1);
    EXPECT_EQ(childTexts(added), QStringList{"a.u"});
}

TEST_F(ControllerAddonTest, FreeControllerObjectNamesContinueAfterTheHighestNumber)
{
    auto* controller = ControllerLifecycle::inst().create(robot());
    const uint id = controller->getId();
    // No object carries the base name yet, so numbering starts at 1.
    EXPECT_EQ(model()->nextControllerObjName("base", id), "base_1");
    controller->setName("base_1");
    sdf::SdfManager::Get<vtl::task::Task>(robotTaskOf(controller))->setName("base_3");
    // "base_" has no number and "base_9x" has more than a number after the underscore, so neither
    // counts. The highest is then the task's 3, which gives "base_4"; the free 2 is not filled.
    controller->createSignal(sdf::SdfManager::GenerateNextId(), "base_", vtl::SignalType::DigitalOutput, 0);
    controller->createSignal(sdf::SdfManager::GenerateNextId(), "base_9x", vtl::SignalType::DigitalOutput, 0);
    EXPECT_EQ(model()->nextControllerObjName("base", id), "base_4");
    // The controller's mechanical unit is called "robot1", without an underscore, and so does not
    // take part in the numbering.
    EXPECT_EQ(model()->nextControllerObjName("robot", id), "robot_1");
}

TEST_F(ControllerAddonTest, SomeVendorsRaiseTheTaskFrameByTheSecondJointsZeroHeight)
{
    // Vendor names are compared exactly: "fanuc" raises the frame and "FANUC" does not. An unknown
    // or empty name leaves it alone.
    for (const auto& [vendor, raises] : std::vector<std::pair<std::string, bool>>{
             {"fanuc", true}, {"gsk", true}, {"yaskawa", true}, {"FANUC", false}, {"none", false}, {"", false}})
        EXPECT_EQ(ControllerLifecycle::RaisesTaskFrame(vendor), raises) << vendor;

    auto* arm = robot();
    // Must be written before the controller is created, because the task frame is set during
    // creation.
    arm->getElement()->touch("vendor")->Set(std::string("fanuc"));
    ASSERT_EQ(arm->getElement()->get("vendor", ""), "fanuc");
    const auto world = vtl::physics::GetWorldPose(arm->getId());
    auto* controller = ControllerLifecycle::inst().create(arm);
    const double lift = arm->getJoint(2)->getZeroPose().pos.z;
    // With a lift of zero, a raised frame and an unraised one would be the same, and the next
    // check could not fail.
    ASSERT_GT(lift, 0);
    EXPECT_NEAR(controller->getTaskFramePose().pos.z, world.pos.z + lift, 1e-9);
    // The frame moves along z alone; x and the orientation stay those of the robot.
    EXPECT_NEAR(controller->getTaskFramePose().pos.x, world.pos.x, 1e-9);
    EXPECT_NEAR(controller->getTaskFramePose().orient.q1, world.orient.q1, 1e-12);

    auto* plain = ControllerLifecycle::inst().create(robot());
    // `robot()` stores the id of the newest arm in `base`, so this is the pose of the arm made on
    // the line before and not that of the first one.
    const auto plainWorld = vtl::physics::GetWorldPose(base);
    EXPECT_NEAR(plain->getTaskFramePose().pos.z, plainWorld.pos.z, 1e-9);
}

// The panes of other plug-ins find the twelve types under "plugin.controller"
// 1.0, registered in their documented order.
TEST(ControllerQmlTypes, TheTwelveTypesAreRegisteredInOrder)
{
    ControllerAddon::RegisterQmlTypes();
    const char* names[] = {"ControllerModel",        "ControllerSignalsTableModel", "AddMechanicalUnitModel",
                           "SetAsExternalAxisUnitModel", "ControllerSignalModel",   "MechanicalUnitModel",
                           "MechanicalUnitGroupModel", "TaskModel",                 "SynchronizationModel",
                           "JogJointModel",          "JogLinearModel",              "JogJointSliderModel"};
    // `qmlTypeId` returns -1 for a type it can't find. Starting from -1 and demanding a greater id
    // each time therefore checks both that a type is registered and that it comes after the
    // previous one.
    int previous = -1;
    for (const char* name : names) {
        const int id = qmlTypeId("plugin.controller", 1, 0, name);
        EXPECT_GT(id, previous) << name;
        previous = id;
    }
}

TEST(ControllerSettings, AMissingKeyIsWrittenWithItsDefaultAndAStoredValueIsKept)
{
    QTemporaryDir folder;
    // An INI file in a temporary folder keeps the test away from the user's real settings.
    QSettings store(folder.filePath("settings.ini"), QSettings::IniFormat);
    // A stored 0 has to survive; code that took zero for "not set" would replace it with the
    // default.
    store.setValue("fine_point_tolerance", 0);
    store.setValue("singularity_distance_tolerance", 2);
    const auto settings = ControllerAddon::ReadMotionSettings(store);
    EXPECT_EQ(settings.finePointTolerance, 0.0);
    EXPECT_EQ(settings.singularityDistanceTolerance, 2.0);
    EXPECT_EQ(settings.singularityAngleDegreeTolerance, 5.0);
    EXPECT_EQ(settings.controllerPrefetchTime, 0.5);
    // The missing keys are not merely answered with 5 and 0.5 but also written back to the store.
    EXPECT_EQ(store.value("prefetch_time").toDouble(), 0.5);
    EXPECT_EQ(store.value("singularity_angle_degree_tolerance").toDouble(), 5.0);
    // The key now exists, so the 0 is used in place of the default 0.5.
    store.setValue("prefetch_time", 0);
    EXPECT_EQ(ControllerAddon::ReadMotionSettings(store).controllerPrefetchTime, 0.0);
}

// Starting the plug-in on an empty store writes the motion settings'
// defaults and nothing else: how deep a task's calls may go is no setting.
TEST(ControllerSettings, StartingThePluginWritesOnlyTheMotionKeys)
{
    QTemporaryDir folder;
    QSettings store(folder.filePath("settings.ini"), QSettings::IniFormat);
    ControllerAddon::ApplySettings(store);
    QStringList keys = store.allKeys();
    // Sorting makes the joined string independent of the order in which the store lists its keys.
    // One key too many or too few changes the string.
    keys.sort();
    EXPECT_EQ(keys.join(' ').toStdString(), "fine_point_tolerance prefetch_time singularity_angle_degree_tolerance "
                                            "singularity_distance_tolerance");
}

// Starting the plug-in takes no program editor settings: what the store holds
// under other names leaves the program editor as it is.
TEST(ControllerSettings, StartingThePluginLeavesTheProgramEditorAsItIs)
{
    using vtl::editor::ScintillaItem;
    QTemporaryDir folder;
    QSettings store(folder.filePath("settings.ini"), QSettings::IniFormat);
    for (const char* key : {"editor_line_numbers", "editor_use_tabs"})
        store.setValue(QLatin1String(key), true);
    for (const char* key : {"editor_tab_width", "editor_indent_width"})
        store.setValue(QLatin1String(key), 7);
    store.sync();
    // Set to the opposite of what the store holds, false against true and 3 against 7, so that a
    // value taken over from the store would be seen.
    ScintillaItem::SetLineNumbers(false);
    ScintillaItem::SetUseTabs(false);
    ScintillaItem::SetTabWidth(3);
    ScintillaItem::SetIndentWidth(3);
    ControllerAddon::ApplySettings(store);
    EXPECT_FALSE(ScintillaItem::GetLineNumbers());
    EXPECT_FALSE(ScintillaItem::GetUseTabs());
    EXPECT_EQ(ScintillaItem::GetTabWidth(), 3);
    EXPECT_EQ(ScintillaItem::GetIndentWidth(), 3);
    // These settings are static and outlive the test, so line numbers are left off and both widths
    // at 0 for whatever runs next.
    ScintillaItem::SetLineNumbers(false);
    ScintillaItem::SetTabWidth(0);
    ScintillaItem::SetIndentWidth(0);
}

TEST_F(ControllerAddonTest, MoveActionsTakeNominalValuesAndReportFailuresWithIdZero)
{
    auto* arm = robot();
    auto* controller = ControllerLifecycle::inst().create(arm);
    const unsigned taskId = robotTaskOf(controller);
    // Joint 2 counts the other way round from 90.
    arm->joints[1]->reversed = true;
    // Makes nominal and standard values of joint 2 differ. If they were equal, the test could not
    // tell whether the action converts at all.
    arm->joints[1]->nominalZero = 90;
    QObject receiver;
    registerActions(receiver);

    vtl::rob::RobJointA nominal;
    nominal.j1 = 10;
    nominal.j2 = 75;
    nominal.j3 = -10;
    nominal.j4 = 15;
    nominal.j5 = 35;
    nominal.j6 = 20;
    // A copy, because the conversion changes the values in place and `nominal` is still needed for
    // the actions.
    vtl::rob::RobJointA standard = nominal;
    plugin::controller::ConvertNominalToStandard(taskId, standard);
    EXPECT_EQ(standard.j2, arm->joints[1]->convertToStdRobCfgValue(75));
    // Joint 1 keeps its default settings, so its value passes through unchanged.
    EXPECT_EQ(standard.j1, 10);
    standard.j2 = 15;
    // Worked back from the standard value 15, which is where the motion has to end if the action
    // converts the values exactly once.
    nominal.j2 = arm->joints[1]->convertToNominalValue(15);

    std::vector<std::string> failures;
    // With a direct connection the lambda runs on whichever thread emits the signal, so the list
    // is shared with this one and has to be locked.
    std::mutex mutex;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    auto connection = QObject::connect(
        broker, &vtl::broker::SignalBrokerPrivate::reportMotionEvent, broker,
        [&](std::string code, uint id, std::string) {
            std::lock_guard lock(mutex);
            failures.push_back(code + " " + std::to_string(id));
        },
        Qt::DirectConnection);
    auto* actions = vtl::ActionManager::inst();
    actions->invokeAction("vtl.moveRobJoint", {taskId, QVariant::fromValue(nominal)});
    auto& motion = vtl::controller::GetMotionTask(taskId)->getMotionController();
    // The action returns before the arm has arrived, so the position is polled until joint 2 is
    // within 1e-6 of 15.
    EXPECT_TRUE(simtest::waitUntil([&] { return std::abs(motion.getRobJoint().j2 - 15) < 1e-6; }))
        << motion.getRobJoint().j2;
    EXPECT_NEAR(motion.getRobJoint().j1, 10, 1e-6);

    // Far outside any joint's range, while the other values stay those of the move that has just
    // succeeded.
    nominal.j1 = 100000;
    actions->invokeAction("vtl.moveRobJoint", {taskId, QVariant::fromValue(nominal)});
    // The lock is taken anew for each poll and released in between; holding it throughout would
    // keep the failure from being recorded.
    EXPECT_TRUE(simtest::waitUntil([&] {
        std::lock_guard lock(mutex);
        return !failures.empty();
    }));
    // Cut before `failures` and `mutex` go out of scope, as the broker outlives both.
    QObject::disconnect(connection);
    std::lock_guard lock(mutex);
    // The connection was made before the first move, so finding this code at the front also shows
    // that the valid move reported no failure.
    EXPECT_EQ(failures.front(), "50019 0");
}

// An id that names something other than a task is refused with the reason,
// whichever move action receives it.
TEST_F(ControllerAddonTest, MoveActionsRefuseAnIdThatIsNoTask)
{
    // The controller's id belongs to an existing object, so the refusal is about its kind and not
    // about an id that can't be found.
    auto* controller = ControllerLifecycle::inst().create(robot());
    QObject receiver;
    registerActions(receiver);
    auto* actions = vtl::ActionManager::inst();
    QStringList failures;
    // Without a context object the lambda runs directly inside the emit, so each failure is in the
    // list by the time `invokeAction` returns, and no waiting is needed.
    auto connection = QObject::connect(actions, &vtl::ActionManager::actionFailed,
                                       [&](const QString&, const QString& why) { failures << why; });
    const QString expected = QString("object %1 is not a task").arg(controller->getId());
    actions->invokeAction("vtl.moveRobJoint", {controller->getId(), QVariant::fromValue(vtl::rob::RobJointA())});
    actions->invokeAction("vtl.moveJointTarget",
                          {controller->getId(), QVariant::fromValue(vtl::rob::JointTargetA())});
    QObject::disconnect(connection);
    // One entry for each action with the same text; a refusal reported twice, or by one action
    // alone, would fail.
    EXPECT_EQ(failures, (QStringList{expected, expected}));
}

} // namespace
