#pragma once

#include <cstdint>

// The settings with which the process library turns manufacturing shapes into
// targets. They are stored with the process operation that carries them, so
// the records live here, below the process library.
namespace vtl::process {

// Axes of a target frame.
enum Axis : unsigned {
    X = 0,
    NegX = 1,
    Y = 2,
    NegY = 3,
    Z = 4,
    NegZ = 5,
};

enum class ApproximationType : std::int32_t { Linear = 0, Circular = 1, Constant = 2 };
enum class ApproachMotionType : std::int32_t { MoveL = 0, MoveJ = 1, MoveC = 2 };
enum class EntryExitMethod : std::int32_t { TangentLine = 0, PerpendicularLine = 1, Arc = 2, LineAndArc = 3 };
enum class EntryExitSide : std::int32_t { Right = 0, Left = 1 };

// How targets are generated along a path. Angles in degrees, lengths in mm;
// the four ids name data items of the task.
struct PathGenParams
{
    bool sphericalInterpolation = false;
    bool zRotation = false;
    bool linearInterpolation = false;
    double sphSpinAngle = 0.0;
    double sphEndSpinAngle = 0.0;
    double workAngle = 0.0;
    double travelAngle = 0.0;
    double spinAngle = 0.0;
    double endWorkAngle = 0.0;
    double endTravelAngle = 0.0;
    double endSpinAngle = 0.0;
    double normalOffset = 0.0;
    double sideOffset = 0.0;
    unsigned movementAxis = Axis::X;
    unsigned normalAxis = Axis::Z;
    bool alternating = false;
    bool mergePaths = true;
    bool createMultipleOperations = false;
    ApproximationType approximationType = ApproximationType::Linear;
    double minDistance = 1.0;
    double maxDistance = 0.0;
    double maxAngle = 30.0;
    double maxRadius = 10000.0;
    double tolerance = 0.5;
    double targetSpacing = 10.0;
    std::uint32_t speed = 0;
    std::uint32_t zone = 0;
    std::uint32_t workobject = 0;
    std::uint32_t tooldata = 0;
};

// How a path is entered and left.
struct EntryAndExitParams
{
    bool enabled = false;
    bool entryEnabled = false;
    EntryExitMethod entryMethod = EntryExitMethod::TangentLine;
    EntryExitSide entrySide = EntryExitSide::Right;
    double entryLineLength = 10.0;
    double entryHeightOffset = 0.0;
    double entryArcRadius = 10.0;
    double entryArcAngle = 90.0;
    bool exitEnabled = false;
    EntryExitMethod exitMethod = EntryExitMethod::TangentLine;
    EntryExitSide exitSide = EntryExitSide::Right;
    double exitLineLength = 10.0;
    double exitHeightOffset = 0.0;
    double exitArcRadius = 10.0;
    double exitArcAngle = 90.0;
    double closedLoopOverlap = 0.0;
};

// The approach, retract, clearance and feed moves around each path.
struct ApproachRetractParams
{
    ApproachMotionType initialMotionType = ApproachMotionType::MoveJ;
    ApproachMotionType clearanceMotionType = ApproachMotionType::MoveL;
    ApproachMotionType approachMotionType = ApproachMotionType::MoveL;
    bool enabled = true;
    unsigned axis = Axis::Z;
    std::uint32_t initialSpeed = 0;
    bool clearanceEnabled = true;
    double clearanceDistance = 100.0;
    std::uint32_t clearanceSpeed = 0;
    bool beginEndOnly = true;
    bool approachEnabled = true;
    double approachDistance = 50.0;
    std::uint32_t approachSpeed = 0;
    bool feedEnabled = true;
    double feedHeight = 5.0;
};

} // namespace vtl::process
