#pragma once

// What the instruction tests in the real main window share: the window
// fixture station with a real controller for its robot and moves in
// Operation_1's path, opened once per test suite, and the clicks on the
// task-data tree. Include after gtest and the main-window driver.
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "controller/Controller.h"
#include "controller/ControllerInterface.h"
#include "controller/Manager.h"
#include "esys/ActionManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnitGroup.h"
#include "physics/World.h"
#include "rob/JointTargetA.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <array>

#include <filesystem>
#include <functional>

namespace taskdatawindow {

using Ids = korvelle::test::WindowFixtureIds;

// Writes the fixture station at `file` with a controller and a motion task
// for the robot's task; `addMoves` fills Operation_1's path before it is
// saved and closed. With `baseWhereRobotStands` the controller is made as
// the plug-in makes it: its robot base where the robot stands, then the task
// frame moved off it with the base kept in place, so that the station's
// world poses and the controller's agree.
inline void WriteStation(const std::filesystem::path& file,
                         const std::function<void(vtl::task::Task*, vtl::task::Path*)>& addMoves,
                         bool baseWhereRobotStands = false)
{
    korvelle::test::WriteWindowFixtureStation(file);
    korvelle::test::ShapeWindowFixtureRobot(file);
    vtl::station::Load(file);
    vtl::task::Init();
    vtl::layout::Manipulator* robot = vtl::layout::Layout::inst()->manipulators().front();
    vtl::controller::Controller::Build(Ids::controller, robot,
                                       baseWhereRobotStands ? vtl::physics::GetWorldPose(Ids::robot)
                                                            : korvelle::test::WindowFixtureTaskFrame());
    vtl::controller::StopAll();
    vtl::controller::Load();
    vtl::task::Load();
    vtl::controller::GetAllControllers().front()->createMotionTask(Ids::task);
    if (baseWhereRobotStands)
        vtl::controller::GetAllControllers().front()->setTaskFrame(korvelle::test::WindowFixtureTaskFrame(), true);
    // The fixture's path names its operation, the operation not yet its path.
    sdf::SdfManager::Get<vtl::task::PathOperation>(Ids::genericOperation)->addPath(Ids::genericPath);
    addMoves(sdf::SdfManager::Get<vtl::task::Task>(Ids::task), sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath));
    vtl::station::Save();
    vtl::controller::StopAll();
    const auto tasks = vtl::task::GetAllTasks();
    for (vtl::task::Task* each : std::vector<vtl::task::Task*>(tasks.begin(), tasks.end()))
        vtl::task::Remove(each->getId());
    vtl::station::Close();
    vtl::layout::ResetLayout();
}

// The main window with the controller and task-data plug-ins (and
// `morePlugins`), null without a display; `opened` tells whether the
// station came up in it.
inline QQuickWindow* OpenWithStation(const char* name,
                                     const std::function<void(vtl::task::Task*, vtl::task::Path*)>& addMoves,
                                     bool& opened, const QStringList& morePlugins = {},
                                     bool baseWhereRobotStands = false)
{
    QQuickWindow* window = korvelle::test::OpenMainWindow(
        QStringLiteral(CORE_PLUGIN_FILE),
        QStringList{QStringLiteral(CONTROLLER_PLUGIN_FILE), QStringLiteral(TASKDATA_PLUGIN_FILE)} + morePlugins);
    if (!window)
        return nullptr;
    static QTemporaryDir folder;
    const auto file = std::filesystem::path(folder.path().toStdString()) / name;
    WriteStation(file, addMoves, baseWhereRobotStands);
    opened = vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                      {QString::fromStdString(file.string())}) == QVariant(true);
    return window;
}

// The station's device of that name, or null.
inline vtl::layout::Device* DeviceNamed(const std::string& name)
{
    vtl::layout::Device* found = nullptr;
    sdf::SdfManager::ForEach<vtl::layout::Device>([&](unsigned, vtl::layout::Device* each) {
        if (each->getName() == name)
            found = each;
    });
    return found;
}

// Makes the device an external unit of that name in the controller's first
// mechanical-unit group, mounted at its first frame.
inline void AddExternalUnit(vtl::layout::Device* device, const QString& unitName)
{
    unsigned group = 0;
    for (const auto& [id, each] : vtl::motion::GetMechanicalUnitGroups(Ids::controller))
        group = group ? group : id;
    vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("vtl.setAsExternalAxisUnit"),
        {device->getId(), Ids::controller, group, device->getDeviceFrames().front()->getId(), unitName});
}

// The id of the task's data item of that name, 0 when there is none.
inline unsigned DataItemNamed(vtl::task::Task* task, const std::string& name)
{
    for (vtl::task::DataItem* item : task->getDataItems()) {
        if (item->getName() == name)
            return item->getId();
    }
    return 0;
}

// The Cartesian target the robot reaches at these joints with tool0 in wobj0.
inline vtl::rob::RobTarget ReachedTarget(vtl::task::Task* task, const std::array<double, 6>& values)
{
    vtl::rob::JointTargetA joints;
    for (unsigned axis = 1; axis <= 6; ++axis)
        joints.robJointA.setJointValue(axis, values[axis - 1]);
    auto* controller = task->getController();
    const auto tool = task->getTool0()->getValue<vtl::rob::ToolData>();
    const auto wobj = task->getWobj0()->getValue<vtl::rob::WObjData>();
    const vtl::rob::Pose wrist = controller->getJointTargetPose(task->getId(), joints);
    const vtl::rob::Pose frame = controller->getWobjTaskPose(task->getId(), wobj, joints.extJoint);
    vtl::rob::RobTarget target(frame.inverse() * wrist * tool.tframe, joints.extJoint);
    target.confData = controller->getConfDataFromRobJoint(task->getId(), joints.robJointA);
    return target;
}

inline QQuickWindow* ActionDialog()
{
    return korvelle::test::ActionDialog();
}

inline bool ClickUndo()
{
    return korvelle::test::ClickItem(korvelle::test::FindByObjectName(QStringLiteral("undoButton")));
}

// Opens a row's context menu and clicks one of its entries.
inline bool MenuEntry(const QString& row, const QString& entry)
{
    QQuickItem* item = korvelle::test::FindShown(row);
    return item && korvelle::test::ClickItem(item, Qt::RightButton) && korvelle::test::ClickText(entry);
}

// Opens Operation_1's row with a click on its branch indicator, unless its
// first move's row shows already.
inline bool OpenOperation(const QString& firstMove)
{
    using korvelle::test::FindShown;
    // The tree's rows come together: once the operation's row shows, its
    // moves' rows show too if they are going to.
    (void)FindShown(QStringLiteral("Operation_1"));
    korvelle::test::Settle();
    if (korvelle::test::FindShownNow(firstMove))
        return true;
    QQuickItem* expander = nullptr;
    for (QQuickItem* item = FindShown(QStringLiteral("Operation_1")); item && !expander; item = item->parentItem())
        expander = item->findChild<QQuickItem*>(QStringLiteral("expander"));
    return expander && korvelle::test::ClickItem(expander) && FindShown(firstMove) != nullptr;
}

} // namespace taskdatawindow
