#pragma once

// Value types that extension libraries exchange with the SDK. They own their
// data and stay valid whatever happens to the station. Their layout is part
// of the interface: fields and their order never change.

#include "sdk/SdkExport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vtl {

// A position in millimetres.
class VTL_SDK_EXPORT Pos {
public:
    double x = 0;
    double y = 0;
    double z = 0;

    Pos() = default;
    Pos(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};

// A quaternion, scalar first; stored as given (normalised only on its way
// into the system).
class VTL_SDK_EXPORT Orient {
public:
    double q1 = 1;
    double q2 = 0;
    double q3 = 0;
    double q4 = 0;

    Orient() = default;
    Orient(double q1_, double q2_, double q3_, double q4_) : q1(q1_), q2(q2_), q3(q3_), q4(q4_) {}
};

class VTL_SDK_EXPORT Pose {
public:
    Pos pos;
    Orient orient;

    Pose() = default;
    Pose(const Pos& p, const Orient& o) : pos(p), orient(o) {}

    // "{{x, y, z}, {q1, q2, q3, q4}}" with the orientation normalised;
    // std::logic_error for a quaternion of (nearly) zero length.
    std::string toString() const;
};

// Six external-axis values; 9e9 marks an axis that is not in use.
class VTL_SDK_EXPORT ExtJoint {
public:
    double values[6] = {9e9, 9e9, 9e9, 9e9, 9e9, 9e9};

    ExtJoint() = default;

    bool valid() const;
    // Indices 1 to 6; std::out_of_range otherwise.
    bool isValid(unsigned i) const;
    double getJointValue(unsigned i) const;
    std::string toString() const;
};

// Six arm joint values in degrees; 1e9 marks an unset joint.
class VTL_SDK_EXPORT RobJoint {
public:
    double values[6] = {1e9, 1e9, 1e9, 1e9, 1e9, 1e9};

    RobJoint() = default;
    RobJoint(double j1, double j2, double j3, double j4, double j5, double j6) : values{j1, j2, j3, j4, j5, j6} {}

    bool valid() const;
    // Indices 1 to 6; std::out_of_range otherwise.
    double getJointValue(unsigned i) const;
    bool isCritical(unsigned i) const;
    std::string toString() const;
};

class VTL_SDK_EXPORT ConfData {
public:
    std::int32_t cf1 = 0;
    std::int32_t cf4 = 0;
    std::int32_t cf6 = 0;
    std::int32_t cfx = 0;

    ConfData() = default;
    ConfData(std::int32_t cf1_, std::int32_t cf4_, std::int32_t cf6_, std::int32_t cfx_)
        : cf1(cf1_), cf4(cf4_), cf6(cf6_), cfx(cfx_)
    {
    }

    bool operator==(const ConfData& other) const;
    bool isAdjacent(const ConfData& other) const;
    std::string toString() const;
};

// A pose with the external axes and the comment of the move made to it.
class VTL_SDK_EXPORT AnnotatedPose {
public:
    Pose pose;
    ExtJoint extJoint;
    std::string comment;
};

// A piece of a path to preview.
class VTL_SDK_EXPORT Segment {
public:
    enum class Type : std::int32_t { Line = 0, Arc = 1, Direct = 2 };

    Type type = Type::Line;
    Pos start;
    Pos end;

    Segment() = default;
    Segment(Type t, const Pos& s, const Pos& e) : type(t), start(s), end(e) {}
};

enum class MotionType : std::int32_t { MoveL = 0, MoveJ = 1, MoveC = 2, MoveAbsJ = 3 };

// The layout that compiled extensions rely on.
static_assert(sizeof(Pos) == 24 && offsetof(Pos, x) == 0 && offsetof(Pos, y) == 8 && offsetof(Pos, z) == 16);
static_assert(sizeof(Orient) == 32 && offsetof(Orient, q1) == 0 && offsetof(Orient, q2) == 8
              && offsetof(Orient, q3) == 16 && offsetof(Orient, q4) == 24);
static_assert(sizeof(Pose) == 56 && offsetof(Pose, pos) == 0 && offsetof(Pose, orient) == 24);
static_assert(sizeof(ExtJoint) == 48 && offsetof(ExtJoint, values) == 0);
static_assert(sizeof(RobJoint) == 48 && offsetof(RobJoint, values) == 0);
static_assert(sizeof(ConfData) == 16 && offsetof(ConfData, cf1) == 0 && offsetof(ConfData, cf4) == 4
              && offsetof(ConfData, cf6) == 8 && offsetof(ConfData, cfx) == 12);
static_assert(offsetof(AnnotatedPose, pose) == 0 && offsetof(AnnotatedPose, extJoint) == 56
              && offsetof(AnnotatedPose, comment) == 104 && sizeof(AnnotatedPose) == 104 + sizeof(std::string));
static_assert(sizeof(Segment::Type) == 4 && sizeof(MotionType) == 4);
static_assert(sizeof(Segment) == 56 && offsetof(Segment, type) == 0 && offsetof(Segment, start) == 8
              && offsetof(Segment, end) == 32);

} // namespace vtl
