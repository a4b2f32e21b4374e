#pragma once

#include "rob/JointTarget.h"
#include "rob/RobJoint.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "rob/ZoneData.h"

#include <cstdint>

namespace vtl::rob {

// What one motion instruction hands to the motion planner. The producer fills
// the fields after construction; the planner completes `robJoint`.
//
// The destructor is virtual because the motion controller takes ownership of
// records through Move pointers and deletes them that way.
struct Move {
    // Set by the four records' constructors; a plain Move holds NoKind, which
    // no planner accepts.
    static constexpr std::uint32_t NoKind = 4294967295u;

    // 0 MoveL, 1 MoveC, 2 MoveJ, 3 MoveAbsJ.
    std::uint32_t kind{NoKind};
    RobTarget target;
    RobJoint robJoint;
    std::uint32_t instructionId{0};
    SpeedData speed;
    ZoneData zone{ZoneData::fine};
    ToolData tool;
    WObjData wobj;
    // Position of the instruction in the running program, set by the
    // producer; -1 until then.
    std::int32_t programPointer{-1};
    // The program source the instruction belongs to: not owned, never
    // dereferenced here; null until the producer sets it.
    const char* sourceFile{nullptr};

    Move() = default;
    Move(const Move&) = default;
    Move(Move&&) = default;
    Move& operator=(const Move&) = default;
    Move& operator=(Move&&) = default;
    virtual ~Move();
};

struct MoveL : Move {
    MoveL() { kind = 0; }
    MoveL(const MoveL&) = default;
    MoveL(MoveL&&) = default;
    MoveL& operator=(const MoveL&) = default;
    MoveL& operator=(MoveL&&) = default;

    // The end point uses at least one external axis.
    bool hasExtJoint() const { return target.hasExtJoint(); }
};

struct MoveC : Move {
    // The intermediate point: the circle runs from the current position
    // through it to `target`.
    RobTarget circlePoint;

    MoveC() { kind = 1; }
    MoveC(const MoveC&) = default;
    MoveC(MoveC&&) = default;
    MoveC& operator=(const MoveC&) = default;
    MoveC& operator=(MoveC&&) = default;

    // Only the end point counts; the circle point is not looked at.
    bool hasExtJoint() const { return target.hasExtJoint(); }
};

struct MoveJ : Move {
    MoveJ() { kind = 2; }
    MoveJ(const MoveJ&) = default;
    MoveJ(MoveJ&&) = default;
    MoveJ& operator=(const MoveJ&) = default;
    MoveJ& operator=(MoveJ&&) = default;
};

struct MoveAbsJ : Move {
    JointTarget jointTarget;

    MoveAbsJ() { kind = 3; }
    MoveAbsJ(const MoveAbsJ&) = default;
    MoveAbsJ(MoveAbsJ&&) = default;
    MoveAbsJ& operator=(const MoveAbsJ&) = default;
    MoveAbsJ& operator=(MoveAbsJ&&) = default;
};

} // namespace vtl::rob
