#pragma once

#include "sdk/Values.h"

#include <cstdint>
#include <string>

namespace vtl {

namespace sdk {
struct Access;
}

// A tool data item of a task, read at each call.
class VTL_SDK_EXPORT Tooldata {
public:
    unsigned getId() const;
    std::string getName();

    bool isRobhold() const;
    Pose getTFrame();
    // Where the tool frame is now, through the frames it hangs on.
    Pose getWorldPose();
    std::string toString();

private:
    friend struct sdk::Access;
    explicit Tooldata(unsigned id) : ref(id) {}

    // The item's object id, looked up at each call: a view never dangles.
    std::uintptr_t ref = 0;
};

} // namespace vtl
