#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>

namespace vtl::common {

// Opens the module "file" from the folder of the shared object that holds
// "anchor" (a function of the calling library) and returns the address of its
// entry point "entry". A library keeps a heavy dependency in such a module
// when only some of its work needs it, so that loading the library does not
// load the dependency. The module stays loaded until the process ends.
// Throws std::runtime_error whose text starts with "failure" and says why.
// Header-only: libraries that do not link the common library use it too.
inline void *OpenModuleBeside(const void *anchor, const char *file, const char *entry, const std::string &failure)
{
    Dl_info self{};
    if (::dladdr(anchor, &self) == 0 || !self.dli_fname)
        throw std::runtime_error(failure + ": the folder of the library is unknown");
    const std::filesystem::path module = std::filesystem::path(self.dli_fname).parent_path() / file;
    void *handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *error = ::dlerror();
        throw std::runtime_error(failure + ": " + (error ? std::string(error) : module.string() + " could not be loaded"));
    }
    void *address = ::dlsym(handle, entry);
    if (!address) {
        ::dlclose(handle);
        throw std::runtime_error(failure + ": " + module.string() + " has no " + entry);
    }
    return address;
}

// The table of functions that the module's entry point "entry" (a function
// without arguments returning a pointer to a Table) gives, opened as
// OpenModuleBeside does on the first call; a failed load is tried again on
// the next call. One module per Table type.
template <typename Table>
const Table &ModuleTableBeside(const void *anchor, const char *file, const char *entry, const std::string &failure)
{
    static std::mutex mutex;
    static const Table *loaded = nullptr;
    const std::lock_guard lock(mutex);
    if (!loaded) {
        using Entry = const Table *(*)();
        loaded = reinterpret_cast<Entry>(OpenModuleBeside(anchor, file, entry, failure))();
    }
    return *loaded;
}

} // namespace vtl::common
