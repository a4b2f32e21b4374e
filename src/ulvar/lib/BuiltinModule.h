#pragma once

#include "ulvar/lib/UlvarNative.h"

namespace ulvar {

class Task;

// The native routines of the module "__builtin__", ended by a null name.
const ulvar_opaque_function* builtinFunctionTable();
// Registers the builtin module's native routines for the task; called when
// the task imports the library "builtin".
void registerBuiltinModule(Task* task);

} // namespace ulvar
