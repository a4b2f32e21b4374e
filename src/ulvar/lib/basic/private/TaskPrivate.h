#pragma once

#include "ulvar/lib/basic/Task.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ulvar {

class Arena;
class Function;
class Module;
class SymbolTable;
class Task;
class Var;

class TaskPrivate {
public:
    static constexpr std::size_t KindCount = 10;

    TaskPrivate(Task* owner, Arena* arena);
    ~TaskPrivate();
    TaskPrivate(const TaskPrivate&) = delete;
    TaskPrivate& operator=(const TaskPrivate&) = delete;

    void addLibDir(const std::filesystem::path& path);
    // The library file in the first library directory that holds it: name
    // with its extension replaced by ".ubin", or by the platform's shared
    // library suffix for an extension library. Only plain file names are
    // looked up; anything else is not found.
    std::optional<std::filesystem::path> findLib(std::string_view name, bool isDll) const;
    bool importLib(std::string_view name);

    // real variable of the task-scope symbol, or null
    Var* findVar(std::string_view name) const;
    Function* findFunctionVar(std::string_view name) const;
    // "m::f" as findFunctionVar; a plain name must belong to exactly one module
    Function* findFunction(std::string_view name) const;
    int getErrno(std::string_view name) const;
    // false when any module still has undefined symbols
    bool resolveSymbols(bool report);
    // why resolveSymbols failed, for a host to act on: the names still
    // undefined and the library folders that were searched
    std::string unresolvedSymbolsText() const;

    // the common folder of the compiled modules, ending in '/'
    void setSourceRoot();
    std::string commonSourceDir() const;

    // native registration; the first table registered under a name stays
    void addNativeTable(std::string_view library, const void* table);
    // kinds of 10 and above have no entry and are ignored
    // the clash test of a registered kind (null: requests never clash)
    void setKindConflict(int kind, bool (*conflict)(void*, std::uint64_t));
    void setKindHandlers(int kind, void* (*create)(std::size_t), void (*release)(void*),
                         const char* (*toText)(void*), bool (*fromText)(void*, const char*));
    bool registerOpaqueTypes(std::string_view module, const OpaqueTypeEntry* table);

    // the autorun entry of an extension library file, or null; the library
    // stays loaded for the life of the process
    static AutorunFunction findAutorun(const std::filesystem::path& file, std::string_view library);
    static AutorunFunction findVendorAutorun();

    Arena* arena = nullptr;
    SymbolTable* scope = nullptr; // parent of every module scope
    std::string name;
    std::string bin;
    // folder the module paths are relative to; empty when not set
    std::string sourceRoot;
    std::string entry = "main";
    std::string snapshotFile = "snapshot.txt";
    std::vector<Module*> modules; // owned, in load order
    std::vector<std::string> libDirs;
    std::unordered_map<std::string, const void*> extFuncs;
    // the library table: libraries imported, and archive names of loaded files
    std::set<std::string> imported;
    // libraries whose import is under way (breaks import cycles)
    std::set<std::string> importing;
    std::array<KindHandler, KindCount> kindHandlers{};
    std::uint32_t version = 0;
    bool nonDebugTask = false;
    bool breakpointOnEntry = true;
    Task* owner = nullptr;
};

// The running program's file path; empty when unknown.
std::string executablePath();
// Whether text ends with suffix; false when either is null.
bool endsWith(const char* text, const char* suffix);
// Whether x equals its truncation to a 64-bit integer (the integral test of
// the number operators too, hence inline).
[[gnu::always_inline]] inline bool isIntegral(double x)
{
    // 2^63 and beyond (and NaN) have no 64-bit truncation to equal.
    constexpr double Limit = 9223372036854775808.0;
    if (!(x > -Limit && x < Limit))
        return x == -Limit;
    return x == static_cast<double>(static_cast<std::int64_t>(x));
}
// A pseudo-random number from 0 to n - 1 from the C library's generator, which
// is seeded with the current time on first use; 0 when n is not positive.
int randomInt(int n);
// Whether the text can be a library file name: no folder part, not "." or "..".
bool isPlainFileName(std::string_view name);

} // namespace ulvar
