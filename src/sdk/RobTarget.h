#pragma once

#include "sdk/Values.h"

#include <cstdint>
#include <string>

namespace vtl {

namespace sdk {
struct Access;
}

// A robot target of a task, read at each call.
class VTL_SDK_EXPORT RobTarget {
public:
    unsigned getId() const;
    std::string getName();

    // The stored pose, relative to the object frame of its work object.
    Pose getPose();
    ConfData getConfData();
    ExtJoint getExtJoint();
    bool hasExtJoint() const;
    std::string toString();

private:
    friend struct sdk::Access;
    explicit RobTarget(unsigned id) : ref(id) {}

    // The item's object id, looked up at each call: a view never dangles.
    std::uintptr_t ref = 0;
};

} // namespace vtl
