#pragma once

#include <cstdint>

namespace sdf {

// The kind of a station object. Kinds that head a group keep their members on
// consecutive values (see SdfObject::asType), so values must not be reordered.
enum class ObjectType : std::uint64_t {
    None = 0,
    Station = 1,
    Assembly = 2,
    PointCloud = 3,
    Part = 4,
    Body = 5,
    Link = 6,
    Joint = 7,
    Mechanism = 8,
    Manipulator = 9,
    Tool = 10,
    Device = 11,
    SmartComponent = 12,
    UserComponent = 13,
    // The composite smart components (user components and the station logic).
    Aggregation = UserComponent,
    StationLogic = 14,
    Counter = 15,
    Attacher = 16,
    Detacher = 17,
    LogicGate = 18,
    LinearMover = 19,
    Queue = 20,
    RangedLinearMover = 21,
    PoseMover = 22,
    SetParent = 23,
    Sensor = 24,
    LineSensor = 25,
    PlaneSensor = 26,
    PulseGenerator = 27,
    Source = 28,
    Spray = 29,
    Instruction = 30,
    MoveInst = 31,
    MoveL = 32,
    MoveC = 33,
    MoveJ = 34,
    MoveAbsJ = 35,
    ActionInst = 36,
    DataItem = 37,
    WObjDataItem = 38,
    ToolDataItem = 39,
    ZoneDataItem = 40,
    SpeedDataItem = 41,
    RobTargetDataItem = 42,
    JointTargetDataItem = 43,
    Frame = 44,
    ToolFrame = 45,
    DeviceFrame = 46,
    Wrist = 47,
    Controller = 48,
    Path = 49,
    Task = 50,
    Operation = 51,
    PathOperation = 52,
    GenericOperation = 53,
    ProcessSubOperation = 54,
    FeatureOperation = 55,
    ProcessOperation = 56,
    CompoundOperation = 57,
    ViewPoint = 58,
    UlvarTask = 59,
};

// True when kind is t or, when t heads a group, one of its members.
bool isKindOf(ObjectType kind, ObjectType t);

} // namespace sdf
