#pragma once

#include "ulvar/lib/vmcore/OpaqueFunction.h"

#include <cstddef>

namespace ulvar {

class SymbolTable;

// Marks vec3, vec4, mat3 and mat4 of a task's root table as uniform-element
// aggregates and gives them their operators and element access. Types the
// table lacks are skipped.
void registerMatrixOperators(SymbolTable* root);

// The native routines of those types, in table order, without a terminator:
// the builtin types table carries them after the pose routines.
inline constexpr std::size_t MatrixRoutineCount = 35;
extern const ulvar_opaque_function MatrixRoutines[MatrixRoutineCount];

} // namespace ulvar
