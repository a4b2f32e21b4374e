#pragma once

#include "rob/Pose.h"

#include <filesystem>
#include <string>
#include <vector>

class QObject;

namespace vtl::task {
class MoveInst;
class Path;
class Task;
} // namespace vtl::task

namespace visualtest {

// Ids of the robot program's objects.
struct ProgramIds
{
    static constexpr unsigned controller = 50;
    static constexpr unsigned wobj = 5;    // work object with a rotated user frame
    static constexpr unsigned oframe = 6;  // its object frame
    static constexpr unsigned wobj2 = 7;   // a second work object
    static constexpr unsigned oframe2 = 8;
    static constexpr unsigned tool = 9;    // a stationary tool
};

// The controller's task frame: off the origin and turned about z.
vtl::rob::PoseTemplate<double> ProgramTaskFrame();

vtl::rob::PoseTemplate<double> Translation(double x, double y, double z);
vtl::rob::PoseTemplate<double> TurnedAboutZ(double degrees, double x, double y, double z);

// A move appended to a path: its kind ("MoveL", "MoveJ", "MoveC",
// "MoveAbsJ"), its new target's pose in the object frame (MoveC: the circle
// point's too) and its work object.
struct MoveSpec
{
    std::string kind;
    vtl::rob::PoseTemplate<double> target;
    unsigned wobj = 0;  // 0: the task's wobj0
    vtl::rob::PoseTemplate<double> circle;
};

// A work object with fixed user frame and its object frame under these ids.
void AddWObj(vtl::task::Task* task, unsigned id, unsigned oframeId, const vtl::rob::PoseTemplate<double>& uframe,
             const vtl::rob::PoseTemplate<double>& oframe);

vtl::task::MoveInst* AppendMove(vtl::task::Task* task, vtl::task::Path* path, const MoveSpec& move);

// The work objects 5/6 and 7/8, tool data 9 and a path of MoveL p1, MoveJ
// p2, MoveL p3 in work object 5 and a MoveL in work object 7, added to the
// task. The task's controller must be registered.
vtl::task::Path* AddProgram(vtl::task::Task* task);

// The fixture station of FixtureStation.h with the robot's task holding
// that program, saved at `file` and closed.
void WriteProgramStation(const std::filesystem::path& file);

// Registers the load actions that, for an opened station, make its
// controller (with the task frame above) and load its tasks, and the stop
// action that takes both out again before the station closes. Removed with
// `owner`.
void RegisterProgramLoadActions(QObject* owner);

} // namespace visualtest
