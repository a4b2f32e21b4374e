#pragma once

#include "sdk/Values.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vtl {

namespace sdk {
struct Access;
}

// An operation whose children are operations, read at each call.
class VTL_SDK_EXPORT CompoundOperation {
public:
    unsigned getId() const;
    const std::string& getName() const;
    bool hasChildOperation() const;
    std::vector<unsigned> getChildOperationIds();
    std::string getComment();
    // One undo step.
    void setComment(const std::string& text);

private:
    friend struct sdk::Access;
    explicit CompoundOperation(unsigned id) : ref(id) {}

    // The operation's object id, looked up at each call.
    std::uintptr_t ref = 0;
};

} // namespace vtl
