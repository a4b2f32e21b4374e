/*
 * Defines the virtual destructor out of line, which anchors the class's vtable here.
 */
#include "ulvar/lib/vmcore/DatabaseInstance.h"

namespace ulvar {

DatabaseInstance::~DatabaseInstance() = default;

} // namespace ulvar
