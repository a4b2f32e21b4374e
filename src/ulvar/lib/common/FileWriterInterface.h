#pragma once

#include <cstdint>
#include <string_view>

namespace ulvar {

class Module;
class Task;

// Where the compiler hands a finished task: the compiled task file or a listing.
class FileWriterInterface {
public:
    virtual ~FileWriterInterface() = default;
    virtual bool writeModule(Module* module, bool debugInfo) = 0;
    // once, before the modules
    virtual bool writeManifest(Task* task, std::uint32_t version, std::string_view dllName) = 0;
};

} // namespace ulvar
