#pragma once

#include "sdk/Values.h"

#include <cstdint>
#include <string>

namespace vtl {

namespace sdk {
struct Access;
}

// A joint target of a task, read at each call.
class VTL_SDK_EXPORT JointTarget {
public:
    unsigned getId() const;
    std::string getName();

    RobJoint getRobJoint();
    ExtJoint getExtJoint();
    std::string toString();

private:
    friend struct sdk::Access;
    explicit JointTarget(unsigned id) : ref(id) {}

    // The item's object id, looked up at each call: a view never dangles.
    std::uintptr_t ref = 0;
};

} // namespace vtl
