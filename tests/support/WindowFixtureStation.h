#pragma once

// The station that the main window's tests of the task-data, process and
// teaching panes open, and the controller that stands in for the simulation
// plug-in while they run. Compile WindowFixtureStation.cpp into the test
// program (it needs OpenCASCADE's TKPrim, TKFillet, TKBO, TKBRep and the
// task, layout and station libraries).

#include "rob/Pose.h"

#include <filesystem>
#include <functional>

class QObject;

namespace tasktest {
class FakeController;
}

namespace korvelle::test {

// Ids of the window fixture station's objects.
struct WindowFixtureIds
{
    static constexpr unsigned controller = 50;
    static constexpr unsigned robot = 100;       // six-axis arm, links 101..107 with parts 201..207
    static constexpr unsigned wrist = 120;
    static constexpr unsigned block = 400;       // the machined part
    static constexpr unsigned blockBody = 401;
    static constexpr unsigned task = 1000;       // the robot's task, a new task's default data
    static constexpr unsigned wobj1 = 1001;      // Workobject_1
    static constexpr unsigned genericOperation = 1010;
    static constexpr unsigned genericPath = 1011; // its path, without instructions
    static constexpr unsigned compoundOperation = 1020;
};

// The controller's task frame: off the origin and turned about z, so that
// frames given in it differ from the world's.
vtl::rob::PoseTemplate<double> WindowFixtureTaskFrame();
// Workobject_1's user and object frames (neither the identity).
vtl::rob::PoseTemplate<double> WindowFixtureUframe();
vtl::rob::PoseTemplate<double> WindowFixtureOframe();

// Writes the station at `file` (saved and closed): a six-axis robot (an
// orange box on each link) with its task; Workobject_1 on a turned and shifted user frame; a 200 x 150 x 60 mm
// blue block whose top edges are filleted (R 8) with a Ø20 through hole in its
// middle, at (900, -75, 0); a generic operation "Operation_1" whose path
// "Path_1" has no instructions; and a compound operation "Compound_1".
void WriteWindowFixtureStation(const std::filesystem::path& file);

// Registers "vtl.loadControllers", which gives every robot of an opened
// station a stand-in controller (registered under WindowFixtureIds::controller,
// task frame above), and "vtl.stopAllControllers", which removes the tasks and
// that controller before the station closes. Removed with `owner`.
void RegisterWindowFixtureController(QObject* owner);
// The same with the controller that `make` builds for that id, for tests
// whose controller answers more than the stand-in does.
void RegisterWindowFixtureController(QObject* owner, std::function<tasktest::FakeController*(unsigned id)> make);

// Writes the station into a folder kept for the rest of the process and
// opens it through "vtl.openStation"; false when it did not open.
bool OpenWindowFixtureStation();

// Reshapes the saved station's robot into a six-axis arm the motion layer can
// drive (kind "RRRRRR", axes limited to ±170°), for tests that give it a real
// controller.
void ShapeWindowFixtureRobot(const std::filesystem::path& file);

} // namespace korvelle::test
