#pragma once

// The window fixture station (WindowFixtureStation.h) with a real controller
// for its robot, as the controller plug-in makes one, running the robot's
// task on program.u. Compile ControllerFixtureStation.cpp into the test
// program beside WindowFixtureStation.cpp (it needs the controller library
// besides).

#include <filesystem>
#include <functional>

namespace korvelle::test {

// Writes the station at `file` and leaves it open, its controller built with
// the task frame of WindowFixtureTaskFrame(), for a test to add to.
void OpenWindowFixtureStationWithController(const std::filesystem::path& file);
// Saves the open station and closes it with its controllers and tasks;
// `beforeClose` drops what else the test built (the simulation's objects).
void SaveAndCloseFixtureStation(const std::function<void()>& beforeClose = {});
// Writes the station with its controller into a folder kept for the rest of
// the process (its file into `file`, when given) and opens it through
// "vtl.openStation", as a user opens it; false when it did not open.
bool OpenControllerFixtureStation(std::filesystem::path* file = nullptr);

} // namespace korvelle::test
