#pragma once

// One entry of a native routine table that a library registers for a module;
// a table ends with an entry whose name is null. The function takes one
// 64-bit integer per slot: the data (when not null), the context handle, then
// the address of each argument's value.
extern "C" {
struct ulvar_opaque_function {
    const char* name;
    void* fn;
    void* data;
};
}
