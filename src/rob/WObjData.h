#pragma once

#include "rob/Pose.h"

#include <iosfwd>
#include <string>

namespace vtl::rob {

// A work object. With `ufprog` true the user frame is the fixed pose
// `uframe`; otherwise it is carried by the mechanical unit named `ufmec`.
struct WObjData {
    bool robhold{false};
    bool ufprog{true};
    std::string ufmec;
    PoseTemplate<double> uframe;
    PoseTemplate<double> oframe;

    WObjData() = default;
    WObjData(bool robhold_, bool ufprog_, std::string ufmec_, const PoseTemplate<double>& uframe_,
             const PoseTemplate<double>& oframe_)
        : robhold(robhold_), ufprog(ufprog_), ufmec(std::move(ufmec_)), uframe(uframe_), oframe(oframe_)
    {
    }

    // The object frame in the frame in which uframe is given: uframe·oframe.
    PoseTemplate<double> getPose() const { return uframe * oframe; }

    std::string toString() const;
};

// Switches the stream to alphabetic booleans and leaves it so. With ufprog
// false the unit name is written as one word: an empty name or one with white
// space would not read back, so it throws std::runtime_error and writes nothing.
std::ostream& operator<<(std::ostream& os, const WObjData& wobj);
// Expects alphabetic booleans and leaves the stream so; reads ufmec only when
// ufprog is false. On a malformed or missing value the stream fails; the
// fields from that value on keep what they held.
std::istream& operator>>(std::istream& is, WObjData& wobj);

} // namespace vtl::rob
