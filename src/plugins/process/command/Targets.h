#pragma once

#include "rob/Pose.h"
#include "sdformat/SdfObject.h"

#include <string>

namespace vtl::rob {
class RobTarget;
}
namespace vtl::task {
class MoveInst;
class Path;
class Task;
}  // namespace vtl::task

namespace plugin::process {

// The data items every move of one command refers to.
struct MoveData {
    unsigned speed = 0;
    unsigned zone = 0;
    unsigned tool = 0;
    unsigned wobj = 0;
};

// The world pose of the work object's object frame, the frame generated
// targets are stored in.
vtl::rob::PoseTemplate<double> ObjectFrameWorldPose(unsigned wobjId);

// Adds a robtarget item under `id` to the task, named `name`, or when that is
// empty "Target_" followed by the task's next target number.
void BuildTarget(vtl::task::Task& task, unsigned id, const vtl::rob::RobTarget& value, const std::string& name = {});

// Refuses, before anything changes, data ids that are not items of the
// expected kinds in the task.
void CheckMoveData(const vtl::task::Task& task, const MoveData& data);

// Refuses a motion type other than MoveL and MoveJ: both builders make one
// target per pose, which a circular move cannot take.
void CheckLinearOrJoint(sdf::ObjectType motionType);

// A generated move (source "process") at `index`: MoveL and MoveJ to
// `target`, MoveC through `circle` to `target`. "invalid motion type" for
// any other kind.
vtl::task::MoveInst* InsertMove(vtl::task::Path& path, unsigned index, unsigned id, sdf::ObjectType type,
                                unsigned target, unsigned circle, const MoveData& data);

}  // namespace plugin::process
