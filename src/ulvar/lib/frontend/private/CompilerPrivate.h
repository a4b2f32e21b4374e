#pragma once

#include "ulvar/lib/frontend/private/CompilerInput.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ulvar {

class Arena;
class FileWriterInterface;
class Module;
class Task;
class Type;
class UlvarParser;

// A writer for one output and how to finish it: false when the output could
// not be put in place.
struct OutputWriter {
    std::unique_ptr<FileWriterInterface> writer;
    std::function<bool()> finish;
};

class CompilerPrivate {
public:
    static constexpr std::uint32_t FormatVersion = 0x00020000;

    explicit CompilerPrivate(const std::vector<std::string>& libDirs);
    ~CompilerPrivate();
    CompilerPrivate(const CompilerPrivate&) = delete;
    CompilerPrivate& operator=(const CompilerPrivate&) = delete;

    int execute();
    Task* transferTask();

    // the writer for an output path: the compiled task file, or the listing
    // for ".asm"; replaceable so that callers can write elsewhere
    std::function<OutputWriter(const std::filesystem::path&)> writerFactory;

    bool debugInfo = true;
    bool parseOnly = false;
    std::string dllName;
    std::filesystem::path output = "task1.ubin";
    std::vector<CompilerInput> inputs;
    // modules in the order their folders were given
    std::vector<Module*> order;
    std::unordered_map<Module*, std::unique_ptr<UlvarParser>> parsers;
    std::vector<std::string> libDirs;
    std::vector<std::string> imports;
    Task* task = nullptr;

private:
    int compile();
    bool parseInput(CompilerInput& input);
    void sizeRecordFields(Module* module);
    void runPasses();
    int write();
    void destroyTask();

    // syntax trees and scopes of the compilations of this compiler
    std::vector<std::unique_ptr<Arena>> m_arenas;
};

// The default writer choice: ".asm" gives the listing, anything else the
// compiled task file.
OutputWriter MakeOutputWriter(const std::filesystem::path& output);

} // namespace ulvar
