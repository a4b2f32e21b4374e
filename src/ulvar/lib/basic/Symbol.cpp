#include "ulvar/lib/basic/Symbol.h"

namespace ulvar {

Symbol::~Symbol() = default;

} // namespace ulvar
