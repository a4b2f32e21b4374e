#pragma once

#include "rob/ExtJoint.h"
#include "rob/Pose.h"
#include "sdformat/SdfObject.h"

#include <string>
#include <vector>

namespace plugin::process {

// What the plug-in object's invokables do, with failures as exceptions
// (std::logic_error, std::out_of_range) raised before anything is pushed.

// Appends moves to the path of the path operation; an operation without a
// path first gets an empty one, in the same undo step. `extJoints` empty:
// targets carry no external axes.
void CreateInstructions(sdf::ObjectType motionType, const std::vector<vtl::rob::Pose>& poses,
                        const std::vector<vtl::rob::ExtJoint>& extJoints, const std::vector<std::string>& comments,
                        unsigned opId, unsigned speeddataId, unsigned zonedataId, unsigned wobjId,
                        unsigned tooldataId);

// Replaces the path's instructions by moves to the poses, with the data
// items and motion type of its first MoveL or MoveJ. "Path has no move
// instruction" when it has none.
void ReplacePath(const std::vector<vtl::rob::Pose>& poses, const std::vector<std::string>& comments,
                 unsigned pathId);

}  // namespace plugin::process
