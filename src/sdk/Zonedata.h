#pragma once

#include "sdk/Values.h"

#include <cstdint>
#include <string>

namespace vtl {

namespace sdk {
struct Access;
}

// A zone data item of a task, read at each call.
class VTL_SDK_EXPORT Zonedata {
public:
    unsigned getId() const;
    std::string getName();

    bool getFinep() const;
    double getPzoneTcp() const;
    double getPzoneOri() const;
    double getPzoneEax() const;
    double getZoneOri() const;
    double getZoneLeax() const;
    double getZoneReax() const;

private:
    friend struct sdk::Access;
    explicit Zonedata(unsigned id) : ref(id) {}

    // The item's object id, looked up at each call: a view never dangles.
    std::uintptr_t ref = 0;
};

} // namespace vtl
