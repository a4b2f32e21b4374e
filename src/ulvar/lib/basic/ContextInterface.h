#pragma once

#include "ulvar/lib/basic/OpKind.h"

namespace ulvar {

class Arena;
class Location;

// Where operators of the type system allocate their results and report their
// failures: the compiler's parse context turns failures into diagnostics, the
// virtual machine's execution context into task errors.
class ContextInterface {
public:
    virtual ~ContextInterface();

    virtual Arena* arena() = 0;
    // op is passed along for the reporter; the error code decides the report
    virtual void reportOpError(OpKind op, OpError error, const Location& where) = 0;

protected:
    ContextInterface() = default;
    ContextInterface(const ContextInterface&) = default;
    ContextInterface& operator=(const ContextInterface&) = default;
};

} // namespace ulvar
