#pragma once

#include "sdk/Values.h"

#include <cstdint>
#include <string>

namespace vtl {

namespace sdk {
struct Access;
}

// A speed data item of a task, read at each call.
class VTL_SDK_EXPORT Speeddata {
public:
    unsigned getId() const;
    std::string getName();

    double getVTcp() const;
    double getVOri() const;
    double getVLeax() const;
    double getVReax() const;
    std::string toString();

private:
    friend struct sdk::Access;
    explicit Speeddata(unsigned id) : ref(id) {}

    // The item's object id, looked up at each call: a view never dangles.
    std::uintptr_t ref = 0;
};

} // namespace vtl
