#pragma once

// The window fixture station with a real controller for its robot, for the
// window tests that load the controller and simulation plug-ins. Compile
// RunFixtureStation.cpp and WindowFixtureStation.cpp into the test program
// beside ControllerFixtureStation.cpp (with the controller, simulation and
// smart-component libraries).

#include <filesystem>
#include <functional>
#include <string>

namespace korvelle::test {

// Writes the window fixture station at `file` with its robot shaped for
// motion, a real controller as the controller plug-in makes one (in the
// scenario and the station logic), and its motion task running `program`
// (Ulvar text, compiled). `addToStation`, when given, runs on the open
// station before it is saved, to add objects of the test's own. Returns
// whether the program compiled.
bool WriteRunFixtureStation(const std::filesystem::path& file, const std::string& program,
                            const std::function<void()>& addToStation = {});

} // namespace korvelle::test
