#pragma once

#include <cstdint>

namespace vtl {

// The kind of a visual; each concrete visual class sets its own value.
enum class VisualType : std::uint64_t {
    None = 0,
    World = 1,
    Manipulator = 2,
    Tool = 3,
    Device = 4,
    Link = 5,
    Assembly = 7,
    PointCloud = 8,
    Part = 9,
    Solid = 10,
    Curve = 11,
    Edge = 12,
    WireFrame = 13,
    Mesh = 14,
    Point = 15,
    Path = 16,
    MoveInstruction = 17,
    Gui = 19,
    Frame = 20,
    Tcp = 21,
    RobTarget = 22,
    JointTarget = 23,
    WObj = 24,
    UFrame = 25,
    OFrame = 26,
    UserComponent = 27,
    Sensor = 28,
    Paint = 29,
    Wrist = 30,
    PreviewCurve = 31,
    GeneratedEdge = 32,
    UVIndicator = 33,
    WorkEnvelope = 34,
};

} // namespace vtl
