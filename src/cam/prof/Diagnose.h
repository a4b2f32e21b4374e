#pragma once

#include <initializer_list>

// The kernel's one-line diagnostics on the standard error stream. Numbers
// are written with ten decimals and a decimal point whatever the process
// locale, which a GUI host may have set from the environment.
namespace prof {

// Writes text as it is.
void melde(const char* text);

// Writes format with each "%" replaced by the next number (ten decimals).
void melde(const char* format, std::initializer_list<double> zahlen);

} // namespace prof
