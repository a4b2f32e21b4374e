#pragma once

#include "sdk/Values.h"

#include <cstdint>
#include <string>

namespace vtl {

namespace sdk {
struct Access;
}

// An instruction of a path (a move or an action), read at each call.
class VTL_SDK_EXPORT Instruction {
public:
    unsigned getId() const;
    // The text the station tree shows, "movel Target_1" say.
    std::string getName();

protected:
    friend struct sdk::Access;
    explicit Instruction(unsigned id) : ref(id) {}

    // The instruction's object id, looked up at each call: a view never
    // dangles.
    std::uintptr_t ref = 0;
};

} // namespace vtl
