#pragma once

#include "task/PathGenParams.h"

#include "rob/Dir.h"
#include "rob/Pos.h"
#include "rob/Pose.h"

#include <cstdint>

namespace vtl::process {

using Pos = vtl::rob::PosTemplate<double>;
using Dir = vtl::rob::DirTemplate<double>;
using Vec3 = vtl::rob::Vec3Template<double>;
using Pose = vtl::rob::PoseTemplate<double>;

// One sampled point of a path before its orientation is known.
struct TargetData
{
    std::int32_t actionBefore = 0; // 1 process on, 2 process off
    std::int32_t actionAfter = 0;  // 2 process off
    Pos position;
    Dir tangent;
    Pos viaPosition;
    Dir viaTangent;
    Dir mfgVector;
    Dir viaMfgVector;
    std::int32_t moveType = 0; // 0 linear, 2 circular through the via point
};

// One robot target handed to the caller. Move types: 0 "MoveL", 1 "MoveJ", 2 "MoveC".
struct TargetPose
{
    std::int32_t moveType = 0;
    Pose pose;
    Pose viaPose;
    std::int32_t speedId = 0; // 0: the operation's own speed
    std::int32_t actionBefore = 0;
    std::int32_t actionAfter = 0;

    TargetPose() = default;
    TargetPose(std::int32_t type, const Pose& p)
        : moveType(type), pose(p)
    {
    }
    TargetPose(std::int32_t type, const Pose& p, const Pose& via)
        : moveType(type), pose(p), viaPose(via)
    {
    }
    TargetPose(std::int32_t type, const Pose& p, std::int32_t speed)
        : moveType(type), pose(p), speedId(speed)
    {
    }
    TargetPose(std::int32_t type, const Pose& p, std::int32_t before, std::int32_t after)
        : moveType(type), pose(p), actionBefore(before), actionAfter(after)
    {
    }
    TargetPose(std::int32_t type, const Pose& p, const Pose& via, std::int32_t before, std::int32_t after)
        : moveType(type), pose(p), viaPose(via), actionBefore(before), actionAfter(after)
    {
    }
};

// Tool frame with direction a on axisA and b on axisB; the third axis completes
// a right-handed frame when a and b are orthonormal on different letters.
Pose BuildPoseFromAxes(const Pos& position, const Dir& a, const Dir& b, Axis axisA, Axis axisB);

// Profile tracking: the movement axis follows the travel, the normal axis the
// manufacturing vector; angles in radians. Travel along the vector gives the
// bare position with the identity orientation.
Pose CalcTargetPose(const Pos& position, const Dir& travel, bool flip, const Dir& mfgVector, double workAngle,
                    double travelAngle, double spinAngle, double sideOffset, double normalOffset, Axis movementAxis,
                    Axis normalAxis);

// The movement axis follows the reference direction projected onto the plane
// normal to the manufacturing vector. std::overflow_error when the travel runs
// along the vector.
Pose CalcTargetPoseWithRefDir(const Pos& position, const Dir& travel, bool flip, const Dir& mfgVector,
                              const Dir& reference, double sideOffset, double normalOffset, Axis movementAxis,
                              Axis normalAxis);

// The work object's axis (sign ignored) in world coordinates; (1, 0, 0) for
// id 0. std::out_of_range for an id the registry does not hold,
// std::invalid_argument for an id of another kind of object.
Dir GetWobjAxisDir(std::uint32_t workObjectId, Axis axis);

} // namespace vtl::process
