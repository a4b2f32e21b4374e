#include "support/ControllerFixtureStation.h"
#include "support/WindowFixtureStation.h"

#include "controller/Controller.h"
#include "controller/Manager.h"
#include "esys/ActionManager.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "physics/World.h"
#include "station/Manager.h"
#include "task/Manager.h"
#include "task/Task.h"

#include <QTemporaryDir>
#include <QVariant>

#include <vector>

namespace korvelle::test {

void OpenWindowFixtureStationWithController(const std::filesystem::path& file)
{
    using Ids = WindowFixtureIds;
    WriteWindowFixtureStation(file);
    ShapeWindowFixtureRobot(file);
    vtl::station::Load(file);
    vtl::task::Init();
    vtl::layout::Manipulator* robot = vtl::layout::Layout::inst()->manipulators().front();
    // As the plug-in makes it: the robot's base is where the robot stands,
    // then the task frame moves off it with the base kept in place.
    vtl::controller::Controller::Build(Ids::controller, robot, vtl::physics::GetWorldPose(Ids::robot));
    // The robot's task runs on the controller, as the plug-in sets it up.
    vtl::controller::StopAll();
    vtl::controller::Load();
    vtl::task::Load();
    vtl::controller::GetAllControllers().front()->createMotionTask(Ids::task);
    vtl::controller::GetAllControllers().front()->setTaskFrame(WindowFixtureTaskFrame(), true);
}

void SaveAndCloseFixtureStation(const std::function<void()>& beforeClose)
{
    vtl::station::Save();
    vtl::controller::StopAll();
    const auto tasks = vtl::task::GetAllTasks();
    for (vtl::task::Task* task : std::vector<vtl::task::Task*>(tasks.begin(), tasks.end()))
        vtl::task::Remove(task->getId());
    if (beforeClose)
        beforeClose();
    vtl::station::Close();
    vtl::layout::ResetLayout();
}

bool OpenControllerFixtureStation(std::filesystem::path* file)
{
    static QTemporaryDir folder;
    const auto station = std::filesystem::path(folder.path().toStdString()) / "Cell.msln";
    if (file)
        *file = station;
    OpenWindowFixtureStationWithController(station);
    SaveAndCloseFixtureStation();
    return vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                    {QString::fromStdString(station.string())}) == QVariant(true);
}

} // namespace korvelle::test
