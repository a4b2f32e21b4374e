#pragma once

#include "sdk/Values.h"

#include <cstdint>
#include <string>

namespace vtl {

namespace sdk {
struct Access;
}

// A work object of a task, read at each call.
class VTL_SDK_EXPORT Wobjdata {
public:
    unsigned getId() const;
    std::string getName();

    bool isRobhold() const;
    bool isUfprog() const;
    std::string getUfmec();
    Pose getUframe();
    Pose getOframe();
    // Where the work object is now, for the given external axes (the present
    // ones when none is in use); std::runtime_error without a controller.
    Pose getActualWorldPose();
    Pose getActualWorldPose(const ExtJoint& ext);
    Pose getActualTaskPose();
    Pose getActualTaskPose(const ExtJoint& ext);
    std::string toString();

private:
    friend struct sdk::Access;
    explicit Wobjdata(unsigned id) : ref(id) {}

    // The item's object id, looked up at each call: a view never dangles.
    std::uintptr_t ref = 0;
};

} // namespace vtl
