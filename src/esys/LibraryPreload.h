#pragma once

#include <string>
#include <vector>

namespace vtl::detail {

// What a shared object's dynamic section says about loading it.
struct DynamicInfo {
    std::vector<std::string> needed;  // DT_NEEDED, in order
    std::vector<std::string> runpath; // DT_RUNPATH entries, $ORIGIN expanded
    bool hasRpath = false;            // DT_RPATH (searched before everything else)
};

// Reads `file`'s dynamic section; false when it is not a readable ELF shared
// object of this machine or uses search tokens other than $ORIGIN.
bool ReadDynamicInfo(const std::string& file, DynamicInfo& info);

// The libraries `file` needs, directly or not, that are not loaded yet, in the
// order to load them one by one so that a library comes after the ones it
// needs: each an absolute path where the dynamic linker would find it through
// LD_LIBRARY_PATH or a run path, otherwise its bare name, which the linker
// looks up in the system's folders whoever asks. Libraries found only in the
// system's folders are not looked into. Empty when the linker could choose
// otherwise than this reading (a DT_RPATH, a hardware-capability folder, a
// name also present in this library's own run path), so that the caller loads
// `file` alone as before.
std::vector<std::string> UnloadedDependenciesInLoadOrder(const std::string& file);

// Loads each of UnloadedDependenciesInLoadOrder(file) on its own, looking its
// symbols up in its own dependency tree first. Stops at the first that fails
// to load, leaving the error to the loading of `file`.
void PreloadDependenciesOwnSymbolsFirst(const std::string& file);

}  // namespace vtl::detail
