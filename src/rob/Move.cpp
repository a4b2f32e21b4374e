#include "rob/Move.h"

namespace vtl::rob {

// Out of line, so the type information lives in this library.
Move::~Move() = default;

} // namespace vtl::rob
