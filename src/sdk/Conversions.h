/*
 * Translates positions, poses, joint values and configuration data between the SDK's types and the
 * robot records. The pose overloads build on the position ones, and the inline overloads apply no
 * unit scaling.
 */
#pragma once

// Conversions between the SDK's values and the robot records (internal).

#include "sdk/Values.h"

#include "rob/ConfData.h"
#include "rob/ExtJoint.h"
#include "rob/Pose.h"
#include "rob/RobJointA.h"
#include "sdformat/ObjectType.h"

namespace vtl::sdk {

inline rob::PosTemplate<double> ToRob(const Pos& p) { return {p.x, p.y, p.z}; }
inline Pos FromRob(const rob::PosTemplate<double>& p) { return {p.x, p.y, p.z}; }

// Normalises the quaternion; std::logic_error for one of zero length.
inline rob::Pose ToRob(const Pose& p)
{
    return rob::Pose(ToRob(p.pos), rob::OrientTemplate<double>(p.orient.q1, p.orient.q2, p.orient.q3, p.orient.q4));
}
inline Pose FromRob(const rob::Pose& p)
{
    return Pose(FromRob(p.pos), Orient(p.orient.q1, p.orient.q2, p.orient.q3, p.orient.q4));
}

// Slot order carries the meaning: values[0] is eax_a and values[5] is eax_f. FromRob must keep the
// same order, or a round trip would swap axes.
inline rob::ExtJoint ToRob(const ExtJoint& e)
{
    rob::ExtJoint r;
    r.eax_a = e.values[0];
    r.eax_b = e.values[1];
    r.eax_c = e.values[2];
    r.eax_d = e.values[3];
    r.eax_e = e.values[4];
    r.eax_f = e.values[5];
    return r;
}
inline ExtJoint FromRob(const rob::ExtJoint& r)
{
    ExtJoint e;
    const double values[6] = {r.eax_a, r.eax_b, r.eax_c, r.eax_d, r.eax_e, r.eax_f};
    for (int i = 0; i < 6; ++i)
        e.values[i] = values[i];
    return e;
}

// The array counts from 0 and the joints from 1, so values[3] becomes j4.
inline rob::RobJointA ToRob(const RobJoint& j)
{
    rob::RobJointA r;
    r.j1 = j.values[0];
    r.j2 = j.values[1];
    r.j3 = j.values[2];
    r.j4 = j.values[3];
    r.j5 = j.values[4];
    r.j6 = j.values[5];
    return r;
}
inline RobJoint FromRob(const rob::RobJointA& r) { return RobJoint(r.j1, r.j2, r.j3, r.j4, r.j5, r.j6); }

// The four numbers go by position, so both directions must keep the order cf1, cf4, cf6, cfx.
inline rob::ConfData ToRob(const ConfData& c) { return rob::ConfData(c.cf1, c.cf4, c.cf6, c.cfx); }
inline ConfData FromRob(const rob::ConfData& c) { return ConfData(c.cf1, c.cf4, c.cf6, c.cfx); }

// MoveL, MoveJ, MoveC, MoveAbsJ; std::logic_error "Invalid motion type" else.
sdf::ObjectType ToRob(MotionType type);
MotionType MotionTypeOf(sdf::ObjectType kind);

} // namespace vtl::sdk
