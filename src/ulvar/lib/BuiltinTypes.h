#pragma once

#include "ulvar/lib/vmcore/OpaqueFunction.h"

namespace ulvar {

class Task;

// Operators of the geometric value types and the native routines of the
// "__builtin_types__" module, for a task that has loaded its builtin library.
void registerBuiltinTypes(Task* task);

const ulvar_opaque_function* builtinTypesFunctionTable();

} // namespace ulvar
