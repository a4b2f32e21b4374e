#include "ulvar/lib/basic/Task.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Symbol.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/BinaryFileLoader.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory_resource>
#include <mutex>
#include <system_error>

namespace ulvar {

namespace {

constexpr std::string_view kTaskSource = "src/ulvar/lib/basic/Task";
constexpr std::string_view SharedLibrarySuffix = ".so";

std::atomic<AutorunFunction> vendorAutorun{nullptr};
std::atomic<AutorunFunction> builtinModuleHook{nullptr};

std::filesystem::path makeAbsolute(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path result = std::filesystem::absolute(path, error);
    return error ? path : result;
}

// The folder a module's sources are in: its path, or the parent of a path
// that names a folder.
std::filesystem::path moduleSourceDir(const Module* module)
{
    std::filesystem::path path = std::filesystem::path(module->path()).lexically_normal();
    if (!path.has_filename())
        path = path.parent_path(); // a trailing separator
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return path.parent_path();
    return path;
}

} // namespace

void RegisterVendorAutorun(AutorunFunction function) { vendorAutorun = function; }
AutorunFunction RegisteredVendorAutorun() { return vendorAutorun; }
void RegisterBuiltinModuleHook(AutorunFunction function) { builtinModuleHook = function; }

std::string executablePath()
{
    char buffer[512];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

bool endsWith(const char* text, const char* suffix)
{
    if (!text || !suffix)
        return false;
    return std::string_view(text).ends_with(suffix);
}

int randomInt(int n)
{
    static std::once_flag seeded;
    std::call_once(seeded, [] { std::srand(static_cast<unsigned>(std::time(nullptr))); });
    // A modulus of 0 would divide by zero.
    if (n <= 0)
        return 0;
    // Two draws, in this order: the C library's generator may give only 15 bits.
    const int high = std::rand();
    const int low = std::rand();
    return (((high << 16) & 0x7fffffff) | (low & 0xffff)) % n;
}

bool isPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// --- TaskPrivate -------------------------------------------------------------

TaskPrivate::TaskPrivate(Task* owner, Arena* arena) : arena(arena), owner(owner)
{
    if (!arena)
        ThrowUnexpected(kTaskSource, __LINE__);
    scope = std::pmr::polymorphic_allocator<>(arena).new_object<SymbolTable>(nullptr);
}

TaskPrivate::~TaskPrivate()
{
    for (Module* module : modules)
        std::destroy_at(module);
    std::destroy_at(scope);
    kindHandlers = {};
}

void TaskPrivate::addLibDir(const std::filesystem::path& path)
{
    if (path.empty())
        return;
    const std::string text = makeAbsolute(path).string();
    for (const std::string& dir : libDirs) {
        if (dir == text)
            return;
    }
    libDirs.insert(libDirs.begin(), text);
}

std::optional<std::filesystem::path> TaskPrivate::findLib(std::string_view libName, bool isDll) const
{
    // Names come from compiled files: a folder part would load code from
    // anywhere.
    if (!isPlainFileName(libName))
        return std::nullopt;
    std::filesystem::path file(libName);
    file.replace_extension(isDll ? std::string(SharedLibrarySuffix) : std::string(".ubin"));
    if (!isPlainFileName(file.string()))
        return std::nullopt;
    for (const std::string& dir : libDirs) {
        const std::filesystem::path folder(dir);
        if (!folder.is_absolute())
            ThrowUnexpected(kTaskSource, __LINE__);
        std::filesystem::path candidate = folder / file;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

bool TaskPrivate::importLib(std::string_view libName)
{
    const std::string key(libName);
    // a library whose import is under way counts as imported: manifests that
    // name each other would otherwise recurse without end
    if (imported.count(key) || importing.count(key))
        return true;
    const std::optional<std::filesystem::path> file = findLib(libName, false);
    if (!file)
        return false;
    importing.insert(key);
    bool loaded = false;
    try {
        BinaryFileLoader loader;
        loaded = loader.load(owner, *file);
    } catch (...) {
        importing.erase(key);
        throw;
    }
    importing.erase(key);
    if (!loaded)
        return false;
    if (imported.count(key))
        return true;
    if (key == "builtin") {
        if (AutorunFunction hook = builtinModuleHook)
            hook(owner);
    }
    imported.insert(key);
    return true;
}

Var* TaskPrivate::findVar(std::string_view varName) const
{
    auto* var = dynamic_cast<Var*>(scope->find(varName, false));
    return var ? var->realVar() : nullptr;
}

Function* TaskPrivate::findFunctionVar(std::string_view functionName) const
{
    auto* var = dynamic_cast<Var*>(scope->find(functionName, false));
    return var ? Value::ValueToFunction(var->value()) : nullptr;
}

Function* TaskPrivate::findFunction(std::string_view functionName) const
{
    if (functionName.find("::") != std::string_view::npos)
        return findFunctionVar(functionName);
    Function* result = nullptr;
    int found = 0;
    for (Module* module : modules) {
        Function* function = module->findFunction(functionName, false);
        if (function && function->module() == module) {
            result = function;
            ++found;
        }
    }
    return found == 1 ? result : nullptr;
}

int TaskPrivate::getErrno(std::string_view varName) const
{
    Var* var = findVar(varName);
    if (!var)
        return 0;
    Value* value = var->value();
    Type* type = value->realType();
    if (!type || type->kind() != NumKind)
        return 0;
    const double number = value->getNum();
    // out-of-range numbers have no int; NaN neither
    if (!(number > -2147483649.0 && number < 2147483648.0))
        return 0;
    return static_cast<int>(number);
}

bool TaskPrivate::resolveSymbols(bool report)
{
    bool resolved = true;
    for (Module* module : modules) {
        if (!module->d()->symbolTable()->resolveUndefined(report))
            resolved = false;
    }
    return resolved;
}

std::string TaskPrivate::unresolvedSymbolsText() const
{
    std::string names;
    for (Module* module : modules) {
        for (const auto& entry : module->d()->symbolTable()->entries()) {
            const Symbol* symbol = entry.second;
            if (!symbol->isUndefined())
                continue;
            names += names.empty() ? "" : ", ";
            names += std::string(symbol->name()) + " (used in " + std::string(module->name()) + ")";
        }
    }
    std::string text = "unresolved symbols";
    if (!names.empty())
        text += ": " + names;
    if (libDirs.empty()) {
        text += "; no library folder was given to search";
    } else {
        text += "; library folders searched:";
        for (const std::string& dir : libDirs)
            text += " " + dir;
    }
    return text;
}

void TaskPrivate::setSourceRoot()
{
    if (modules.empty())
        return;
    sourceRoot = commonSourceDir();
    if (!sourceRoot.empty() && sourceRoot.back() != '/')
        sourceRoot += '/';
}

std::string TaskPrivate::commonSourceDir() const
{
    std::optional<std::filesystem::path> candidate;
    for (Module* module : modules) {
        if (module->d()->hasNoParseContext())
            continue;
        const std::filesystem::path dir = moduleSourceDir(module);
        if (!candidate) {
            candidate = dir;
            continue;
        }
        std::filesystem::path common;
        auto a = candidate->begin();
        auto b = dir.begin();
        for (; a != candidate->end() && b != dir.end() && *a == *b; ++a, ++b)
            common /= *a;
        candidate = common;
    }
    if (!candidate)
        ThrowUnexpected(kTaskSource, __LINE__);
    return candidate->string();
}

void TaskPrivate::addNativeTable(std::string_view library, const void* table)
{
    extFuncs.emplace(std::string(library), table);
}

void TaskPrivate::setKindHandlers(int kind, void* (*create)(std::size_t), void (*release)(void*),
                                  const char* (*toText)(void*),
                                  bool (*fromText)(void*, const char*))
{
    if (kind < 0 || static_cast<std::size_t>(kind) >= KindCount)
        return;
    kindHandlers[static_cast<std::size_t>(kind)] = {1, create, release, toText, fromText, nullptr};
}

void TaskPrivate::setKindConflict(int kind, bool (*conflict)(void*, std::uint64_t))
{
    if (kind < 0 || static_cast<std::size_t>(kind) >= KindCount)
        return;
    kindHandlers[static_cast<std::size_t>(kind)].conflict = conflict;
}

bool TaskPrivate::registerOpaqueTypes(std::string_view moduleName, const OpaqueTypeEntry* table)
{
    Module* module = owner->getModule(moduleName);
    if (!module)
        return false;
    for (const OpaqueTypeEntry* entry = table; entry && entry->name; ++entry) {
        Type* type = module->d()->symbolTable()->findType(entry->name, false);
        // A type that is not opaque is refused like a missing one: an
        // exception would unwind through the extension library's C frames.
        if (!type || type->kind() != OpaqueKind)
            return false;
        auto* opaque = type->d()->asOpaque();
        opaque->toText = entry->toText;
        opaque->fromText = entry->fromText;
    }
    return true;
}

AutorunFunction TaskPrivate::findAutorun(const std::filesystem::path& file, std::string_view library)
{
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    const std::string symbol = "ulvar_autorun_" + std::string(library);
    return reinterpret_cast<AutorunFunction>(::dlsym(handle, symbol.c_str()));
}

AutorunFunction TaskPrivate::findVendorAutorun()
{
    if (AutorunFunction registered = vendorAutorun)
        return registered;
    // the entry that the host program itself exports
    static void* const program = ::dlopen(nullptr, RTLD_NOW);
    return program ? reinterpret_cast<AutorunFunction>(::dlsym(program, "ulvar_autorun_vendor_builtin"))
                   : nullptr;
}

// --- Task ----------------------------------------------------------------------

Task::Task(Arena* arena, const std::vector<std::filesystem::path>& libDirs, int libFlags)
    : m_d(std::make_unique<TaskPrivate>(this, arena))
{
    const std::string program = executablePath();
    if (!program.empty()) {
        const std::filesystem::path folder = std::filesystem::path(program).parent_path();
        m_d->libDirs.push_back((folder.parent_path() / "ulvarlib").string());
    }
    for (const std::filesystem::path& dir : libDirs)
        m_d->addLibDir(dir);
    if (libFlags & ImportBuiltin)
        importLib("builtin");
    if (libFlags & ImportVendorBuiltin)
        importLib("vendor_builtin");
}

Task::~Task() = default;

Arena* Task::arena() const { return m_d->arena; }
std::string_view Task::name() const { return m_d->name; }
std::string_view Task::bin() const { return m_d->bin; }
std::string_view Task::entry() const { return m_d->entry; }
std::string_view Task::snapshotFile() const { return m_d->snapshotFile; }
bool Task::isBreakpointOnEntry() const { return m_d->breakpointOnEntry; }
bool Task::isNonDebugTask() const { return m_d->nonDebugTask; }
const std::vector<Module*>& Task::modules() const { return m_d->modules; }
const std::vector<std::string>& Task::libDirs() const { return m_d->libDirs; }
const std::unordered_map<std::string, const void*>& Task::extFuncs() const { return m_d->extFuncs; }

void Task::setName(std::string_view name) { m_d->name = name; }
void Task::setEntry(std::string_view entry) { m_d->entry = entry; }
void Task::setBin(const std::filesystem::path& path) { m_d->bin = makeAbsolute(path).string(); }
void Task::setSnapshotFile(const std::filesystem::path& path) { m_d->snapshotFile = path.string(); }
void Task::setBreakpointOnEntry(bool on) { m_d->breakpointOnEntry = on; }
void Task::setNonDebugTask(bool on) { m_d->nonDebugTask = on; }

void Task::addLibDir(const std::filesystem::path& path) { m_d->addLibDir(path); }
bool Task::importLib(std::string_view name) { return m_d->importLib(name); }

Module* Task::addModule(std::string_view name, std::string_view path)
{
    if (getModule(name))
        return nullptr;
    auto* module = std::pmr::polymorphic_allocator<>(m_d->arena).new_object<Module>(this, name, path);
    m_d->modules.push_back(module);
    return module;
}

Module* Task::getModule(std::string_view name) const
{
    for (Module* module : m_d->modules) {
        if (module->name() == name)
            return module;
    }
    return nullptr;
}

Var* Task::getVar(std::string_view name) const { return m_d->findVar(name); }
Function* Task::getFunction(std::string_view name) const { return m_d->findFunctionVar(name); }
Var* Task::getIntnoVar() const { return m_d->findVar("intno"); }
Var* Task::getErrnoVar() const { return m_d->findVar("errno"); }
int Task::getErrno(const char* name) const { return name ? m_d->getErrno(name) : 0; }

} // namespace ulvar
