// Task snapshots: the text form of a task's state at a line start, and the
// rebuilding of a freshly added task from it.
//
// Tokens are separated by blanks and line ends; a name or path that would not
// read back as one token (white space, a leading quote, empty) is written
// quoted with escapes, and every token is read with std::quoted, which takes
// plain tokens as they are. Value lines are read whole.
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/private/ReplaceFile.h"
#include "ulvar/lib/common/private/SymbolTable.h"
#include "ulvar/lib/vmcore/UlvarError.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <istream>
#include <locale>
#include <ostream>
#include <string>
#include <vector>

namespace ulvar {

namespace {

// Turns a running task's state into text and rebuilds a task from it. takeRequestedSnapshot picks
// the moment, writeSnapshotFile handles the temporary file and the swap, and writeSnapshot puts
// out the bin and name, then the IRQHANDLER, ICONNECT, GLOBALS and FRAMES sections, each with its
// entry count. recover links the task and has readSnapshot take the sections in that same order,
// so a change to what is written needs its counterpart in the reader. Frames go outermost first,
// because a by-reference parameter is stored as a variable's name, looked up in the caller's
// frame. Writers report failure by returning false, readers by setting the status to Error.
constexpr std::string_view kSnapshotSource = "src/ulvar/lib/vmcore/private/Snapshot";
// Variables with this prefix are left out of the VARS list. At a line start their contents are not
// needed by the format, and the reader finds the other variables by name.
constexpr std::string_view TempVarPrefix = "__var_";
// A routine with this prefix ends the list of saved frames, together with the frames called from
// it.
constexpr std::string_view LambdaPrefix = "lambda_";

// Numbers in the text never follow the user's locale.
class ClassicLocale {
public:
    // Swaps in the classic locale until the end of the scope, early returns and exceptions
    // included. Under a locale with digit grouping 1234.5 could go out as 1.234,5 and not read
    // back. The guard holds a reference, so the stream must outlive it.
    explicit ClassicLocale(std::ios_base& stream)
        : m_stream(stream), m_previous(stream.imbue(std::locale::classic()))
    {
    }
    ~ClassicLocale() { m_stream.imbue(m_previous); }
    ClassicLocale(const ClassicLocale&) = delete;
    ClassicLocale& operator=(const ClassicLocale&) = delete;

private:
    std::ios_base& m_stream;
    std::locale m_previous;
};

// Only the first character matters for a quote mark: a"b reads back as a plain token, while "ab
// would be taken for the start of a quoted one. An empty token has to be written as a pair of
// quotes, or the next token on the line would slide into its place.
bool needsQuotes(std::string_view token)
{
    if (token.empty() || token.front() == '"')
        return true;
    return std::any_of(token.begin(), token.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

void writeToken(std::ostream& out, std::string_view token)
{
    if (needsQuotes(token))
        out << std::quoted(std::string(token));
    else
        out << token;
}

// Leading white space is skipped, line ends included, so a token may stand on a later line than
// the one before it. False means the stream has failed or ended.
bool readToken(std::istream& in, std::string& token)
{
    token.clear();
    return static_cast<bool>(in >> std::quoted(token));
}

// the rest of the current line, after the white space that separates it
bool readLine(std::istream& in, std::string& line)
{
    // only blanks: an empty value line still counts as the line it is
    while (in.peek() == ' ' || in.peek() == '\t')
        in.get();
    // After the last header token the stream stands at that line's end. For "x NUM", line end, "
    // 5", the first line end is consumed here and getline then returns "  5": blanks are skipped
    // only before the line end, so those that begin a value are kept.
    if (in.peek() == '\n' || in.peek() == '\r') {
        if (in.get() == '\r' && in.peek() == '\n')
            in.get();
        // the header's line end; the value line follows
    }
    if (!std::getline(in, line))
        return false;
    // A file with CR LF line ends leaves the CR in the line, where it would become part of the
    // value.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool isTemporary(const Var* var) { return startsWith(var->name(), TempVarPrefix); }

std::uint32_t lineOf(const Function* fn, std::int64_t index)
{
    if (index < 0)
        return 0;
    return fn->d()->getLine(static_cast<std::size_t>(index));
}

// The snapshot point rule: the instruction at pc begins a source line.
bool isLineStart(const Function* fn, std::uint32_t pc)
{
    const std::uint32_t line = lineOf(fn, pc);
    return line >= fn->d()->getFirstLine() && lineOf(fn, std::int64_t(pc) - 1) < line;
}

// The routine as named in a connection line: its plain name when the task
// finds it by that, else qualified with its module.
std::string snapshotRoutineName(Task* task, Function* fn)
{
    // The comparison is by routine, not by name: when the plain name leads to a different routine
    // of the same name, the module is put in front, as in "mod::run". A routine without a module
    // can only be given its plain name.
    const std::string name(fn->name());
    if (task->d()->findFunction(name) == fn || !fn->module())
        return name;
    return std::string(fn->module()->name()) + "::" + name;
}

// The inverse of snapshotRoutineName. Null means the routine cannot be found, which readSnapshot
// takes as a dropped connection and not as an error.
Function* findRoutine(Task* task, std::string_view name)
{
    const std::size_t colons = name.find("::");
    if (colons == std::string_view::npos)
        return task->d()->findFunction(name);
    Module* module = task->getModule(name.substr(0, colons));
    Function* fn = module ? module->findFunction(name.substr(colons + 2), false) : nullptr;
    // The lookup may yield a routine that belongs to another module; such a hit is not accepted,
    // and the whole qualified name is tried below.
    if (fn && fn->module() == module)
        return fn;
    return task->d()->findFunctionVar(name);
}

// Keeps the order of fn->vars(), in which the parameters come first. readSnapshot relies on that
// when it matches the first entries of a frame to parameter positions.
std::vector<Var*> savedVars(const Function* fn)
{
    std::vector<Var*> vars;
    for (Var* var : fn->vars()) {
        if (!isTemporary(var))
            vars.push_back(var);
    }
    return vars;
}

// The writer uses this to choose the globals and the reader to decide which entries to fill, so
// both must agree. Routine and signal variables are excluded, as are those without storage.
bool isSavedGlobal(Var* var)
{
    if (!var->isCommon())
        return false;
    Type* type = var->type();
    Type* real = type ? type->realType() : nullptr;
    return real && !real->isProto() && !real->isSignal() && var->isAllocated();
}

} // namespace

// --- lookups ---------------------------------------------------------------------------

Var* ExecuteContext::findGlobalByAddress(const void* p) const
{
    // A null address would otherwise match the first variable whose dataPtr(0) is null.
    if (!p)
        return nullptr;
    for (Module* module : m_task->modules()) {
        for (Var* var : module->vars()) {
            // Compares the address of a variable's first element, so a pointer into the middle of
            // an array finds nothing.
            if (var->dataPtr(0) == p)
                return var;
        }
    }
    return nullptr;
}

// Variable i of a frame has the slot localBase + i, so the index of the matching slot also gives
// the variable. The comparison is by the storage the slot points to, which is why a caller's own
// by-reference parameter is found as well.
Var* ExecuteContext::findLocalByAddress(std::uint64_t p, const Frame& frame)
{
    const std::vector<Var*>& vars = frame.fn->vars();
    for (std::size_t i = 0; i < vars.size(); ++i) {
        const std::size_t slot = frame.localBase + i;
        if (slot >= m_locals.size())
            break;
        if (reinterpret_cast<std::uint64_t>(m_locals[slot].ptr()) == p)
            return vars[i];
    }
    return nullptr;
}

// --- writing -----------------------------------------------------------------------------

bool ExecuteContext::writeValue(std::ostream& out, Var* var, const Value& value)
{
    Type* type = var->type();
    if (!type)
        return false;
    writeToken(out, var->name());
    out << ' ';
    writeToken(out, type->name());
    out << '\n';
    std::string line;
    if (var->isByRef()) {
        // the variable it refers to: a local of the caller, else a global
        const auto address = reinterpret_cast<std::uint64_t>(const_cast<Value&>(value).ptr());
        // A reference passed on is saved link by link. If A passes its x to B as p, and B passes p
        // to C as q, then q is written as "p" and p as "x". Reading goes from A to C, so each name
        // is already in place when it is needed.
        Var* target = nullptr;
        // the frame whose slot this is; its caller is the frame below it
        for (auto it = m_frames.begin(); it != m_frames.end() && !target; ++it) {
            const std::size_t count = it->fn->vars().size();
            for (std::size_t i = 0; i < count && it->localBase + i < m_locals.size(); ++i) {
                // Identity of the slot, not equality of the contents, tells which frame the value
                // belongs to. The caller must therefore pass the slot in m_locals itself; a copy
                // would match no frame and leave only the globals to search.
                if (&m_locals[it->localBase + i] != &value)
                    continue;
                if (auto caller = std::next(it); caller != m_frames.end())
                    target = findLocalByAddress(address, *caller);
                break;
            }
        }
        // Reached when the value belongs to the outermost frame, or when its caller has no
        // variable with that storage.
        if (!target)
            target = findGlobalByAddress(reinterpret_cast<const void*>(address));
        // The target has no name that could be looked up on recovery, so the whole snapshot is
        // given up.
        if (!target)
            return false;
        line = target->name();
    } else if (type->isOpaque()) {
        // An opaque type without a toText conversion leaves the line empty. The line is still
        // written, since the reader expects one value line for each entry.
        Type* real = type->realType();
        auto* opaque = real ? dynamic_cast<OpaqueType*>(real->d()) : nullptr;
        if (opaque && opaque->toText) {
            const char* text = opaque->toText(const_cast<Value*>(&value));
            line = text ? text : "";
        }
    } else {
        line = value.toPrintableString();
    }
    // The reader takes exactly one line as the value; a line break inside it would shift
    // everything that follows.
    if (line.find_first_of("\r\n") != std::string::npos)
        return false;
    out << line << '\n';
    return static_cast<bool>(out);
}

// On false the stream already holds part of the text, so the output is usable only when the result
// is true. Section counts are written ahead of their entries, which is why handlers, globals and
// frames are gathered into lists first.
bool ExecuteContext::writeSnapshot(std::ostream& out)
{
    ClassicLocale classic(out);
    writeToken(out, m_task->bin());
    out << '\n';
    writeToken(out, m_task->name());
    out << '\n';

    // interrupt requests; the snapshot request itself is not saved
    std::vector<InterruptHandler> handlers;
    // Copied under the mutex together with the handlers, so that the slower formatting below runs
    // without holding it and the counts agree with the entries written.
    std::vector<std::pair<double*, Function*>> connections;
    {
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        for (const InterruptHandler& handler : m_handlers) {
            if (handler.kind != SnapshotKind)
                handlers.push_back(handler);
        }
        connections.assign(m_connections.begin(), m_connections.end());
    }
    out << "IRQHANDLER " << handlers.size() << '\n';
    for (InterruptHandler& handler : handlers) {
        Var* var = findGlobalByAddress(handler.var);
        const KindHandler* entry = kindEntry(handler.kind);
        // The reader refuses a kind that is not known or not enabled, so such a request already
        // fails the snapshot here.
        if (!var || !entry || !entry->enabled)
            return false;
        writeToken(out, var->module() ? var->module()->name() : std::string_view());
        out << ' ';
        writeToken(out, var->name());
        out << ' ' << handler.mode << ' ' << (handler.sleeping ? 1 : 0) << ' '
            << (handler.fired ? 1 : 0) << ' ' << handler.kind << '\n';
        std::string text;
        if (entry->toText) {
            // the kind's conversions see the record they were given, not a copy
            InterruptHandler* live = nullptr;
            {
                std::lock_guard<std::mutex> lock(m_handlerMutex);
                for (InterruptHandler& h : m_handlers) {
                    if (h.var == handler.var)
                        live = &h;
                }
            }
            if (!live)
                return false;
            try {
                const char* converted = entry->toText(live);
                text = converted ? converted : "";
            } catch (const std::exception&) {
                return false;
            }
        }
        // The text gets a line of its own after the request's numbers, even when the kind has no
        // conversion and the line is empty.
        if (text.find_first_of("\r\n") != std::string::npos)
            return false;
        out << text << '\n';
    }

    out << "ICONNECT " << connections.size() << '\n';
    for (const auto& [address, fn] : connections) {
        Var* var = findGlobalByAddress(address);
        if (!var || !fn)
            return false;
        writeToken(out, var->module() ? var->module()->name() : std::string_view());
        out << ' ';
        writeToken(out, var->name());
        out << ' ';
        // The name is chosen so that findRoutine can lead back to this routine, qualified only
        // where the plain name would not.
        writeToken(out, snapshotRoutineName(m_task, fn));
        out << '\n';
    }

    std::vector<std::pair<Module*, Var*>> globals;
    for (Module* module : m_task->modules()) {
        for (Var* var : module->vars()) {
            if (isSavedGlobal(var))
                globals.emplace_back(module, var);
        }
    }
    out << "GLOBALS " << globals.size() << '\n';
    for (const auto& [module, var] : globals) {
        writeToken(out, module->name());
        out << ' ';
        if (!writeValue(out, var, *var->value()))
            return false;
    }

    // from the entry routine towards the current one, up to the first
    // anonymous routine
    std::vector<Frame*> frames;
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        if (startsWith(it->fn->name(), LambdaPrefix))
            break;
        frames.push_back(&*it);
    }
    // m_frames begins with the current frame, hence the reverse walk. With main calling work
    // calling lambda_1 calling f, two frames are written: main and work.
    out << "FRAMES " << frames.size() << '\n';
    for (Frame* frame : frames) {
        Function* fn = frame->fn;
        const std::vector<Var*> vars = savedVars(fn);
        // The frame that is inside a native call is stored with the pc of its line's beginning,
        // worked out by takeRequestedSnapshot; the other frames keep their own pc.
        const std::uint32_t pc = frame == m_snapshotCallFrame ? m_snapshotCallPc : frame->pc;
        out << "FRAME\n";
        writeToken(out, fn->module() ? fn->module()->name() : std::string_view());
        out << ' ';
        writeToken(out, fn->name());
        // savedStack goes out as unsigned and is cast back when read, so -1 is written as
        // 4294967295 and returns as -1. The two numbers after VARS are the parameter count and the
        // count of entries that follow, parameters included.
        out << ' ' << frame->kind << ' ' << static_cast<std::uint32_t>(frame->savedStack) << ' ' << pc
            << " VARS " << fn->paramsCount() << ' ' << vars.size() << '\n';
        const std::vector<Var*>& all = fn->vars();
        for (Var* var : vars) {
            // The slot offset is the position among all variables, temporaries included. The
            // position in the filtered list would point to the wrong slot as soon as a temporary
            // comes before the variable.
            const std::size_t index =
                static_cast<std::size_t>(std::find(all.begin(), all.end(), var) - all.begin());
            const std::size_t slot = frame->localBase + index;
            if (slot >= m_locals.size())
                return false;
            if (!writeValue(out, var, m_locals[slot]))
                return false;
        }
    }
    // Errors held back by buffering show up in the stream state only after the flush.
    out.flush();
    return static_cast<bool>(out);
}

// The text is written to a temporary file next to the target, which is replaced only after a
// complete write. A bin that is empty or not an existing file, or an empty target path, gives
// false before anything is written.
bool ExecuteContext::writeSnapshotFile()
{
    const std::filesystem::path target(std::string(m_task->snapshotFile()));
    std::error_code error;
    bool written = false;
    std::filesystem::path temporary;
    if (!m_task->bin().empty() && std::filesystem::exists(std::string(m_task->bin()), error) &&
        !target.empty()) {
        temporary = temporaryBeside(target);
        if (!temporary.empty()) {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            written = out && writeSnapshot(out);
            // Closing can fail when the last data is put out, so the stream is checked again
            // before the replacement. It also has to be closed before the file is moved.
            out.close();
            written = written && !out.fail() && replaceWith(temporary, target).empty();
        }
    }
    if (!temporary.empty() && !written)
        std::filesystem::remove(temporary, error);
    return written;
}

// False means that this is no point for a snapshot and that nothing has changed. True means that
// the request has been dealt with, and the status tells how: Finished when the file was written,
// Error when it was not.
bool ExecuteContext::takeRequestedSnapshot()
{
    Frame* current = currentFrame();
    if (!current)
        return false;
    // A snapshot inside a native call (a wait, a motion) restarts the call's
    // line on recovery instead of skipping the rest of the call.
    Frame* inCall = nativeCallFrame();
    std::uint32_t callPc = 0;
    if (inCall) {
        const Function* fn = inCall->fn;
        // The pc has already moved past the call, so pc - 1 is the calling instruction; at pc 0
        // there is none.
        if (inCall->pc == 0)
            return false;
        const std::uint32_t line = lineOf(fn, inCall->pc - 1);
        callPc = inCall->pc - 1;
        while (callPc > 0 && lineOf(fn, callPc - 1) == line)
            --callPc;
        // The run may follow a higher line, as after a loop's jump back; then its first
        // instruction is no snapshot point by the rule of isLineStart.
        if (!isLineStart(fn, callPc))
            return false;
    }
    // Without a native call this tests the current frame. With one, it applies when another
    // routine is running on top of the calling frame, and both then have to be at a permitted
    // point.
    if (current != inCall && !isLineStart(current->fn, current->pc))
        return false;

    m_snapshotCallFrame = inCall;
    m_snapshotCallPc = callPc;
    bool written = false;
    try {
        written = writeSnapshotFile();
    } catch (const std::exception& error) {
        std::cerr << "writing the snapshot failed: " << error.what() << '\n';
    }
    // writeSnapshot compares frames with this pointer, so it is cleared on success and on failure
    // alike. The catch above makes sure that a std::exception does not skip it.
    m_snapshotCallFrame = nullptr;
    if (written) {
        setStatus(Finished);
        return true;
    }
    // the old snapshot file stays as it was; the task does not pass for saved
    printError("failed to write snapshot file '%s'\n", std::string(m_task->snapshotFile()).c_str());
    setErrno(m_task->getErrno("err_fileacc"));
    setStatus(Error);
    return true;
}

// --- reading -------------------------------------------------------------------------------

bool ExecuteContext::recover(std::istream& in)
{
    // Must cover the header and the sections alike. True is returned only when the status is not
    // Error at the end, whichever step set it.
    ClassicLocale classic(in);
    try {
        std::string bin;
        std::string name;
        if (!readToken(in, bin) || !readToken(in, name)) {
            printError("the snapshot has no task header\n");
            setStatus(Error);
            return false;
        }
        // A bin the task already has takes precedence over the one in the snapshot; the name is
        // taken from the snapshot in either case.
        if (m_task->bin().empty())
            m_task->setBin(bin);
        m_task->setName(name);
        // Linking comes before the sections, which look up modules, variables and routines in the
        // task.
        link(true);
        if (status() == Error)
            return false;
        readSnapshot(in);
    } catch (const UlvarError& error) {
        printError("failed to recover the task: %s\n", error.what());
        setStatus(Error);
    } catch (const BaseError&) {
        // Passed on to the caller, unlike the failures handled in the clauses around it. Clauses
        // are tried in order, so UlvarError has to stay ahead of this one.
        throw;
    } catch (const std::exception& error) {
        printError("failed to recover the task: %s\n", error.what());
        setStatus(Error);
    }
    return status() != Error;
}

// Stops at the first entry that does not fit, after fail or readValue has set the status to Error.
// What was restored up to then stays in the task, so the caller must look at the status before
// running it.
void ExecuteContext::readSnapshot(std::istream& in)
{
    ClassicLocale classic(in);
    auto fail = [this](const char* what) {
        printError("snapshot does not fit the task: %s\n", what);
        setStatus(Error);
    };
    std::string token;
    std::size_t count = 0;
    // Reads a keyword and its count into the shared variable that the following loop uses as its
    // limit. A missing or misplaced section is reported by its keyword.
    auto section = [&](const char* keyword) {
        if (!readToken(in, token) || token != keyword || !(in >> count)) {
            fail(keyword);
            return false;
        }
        return true;
    };
    // a global's or a handler's variable by module and name
    auto readGlobal = [&](bool searchEnclosing, Module** moduleOut) -> Var* {
        std::string moduleName;
        std::string varName;
        if (!readToken(in, moduleName) || !readToken(in, varName))
            return nullptr;
        Module* module = m_task->getModule(moduleName);
        if (moduleOut)
            *moduleOut = module;
        return module ? module->findVar(varName, searchEnclosing) : nullptr;
    };
    // Used when an entry's name has been read but its variable is not wanted: takes the type token
    // and the value line, which leaves the stream at the next entry.
    auto skipEntry = [&] {
        std::string line;
        return readToken(in, token) && readLine(in, line);
    };

    if (!section("IRQHANDLER"))
        return;
    for (std::size_t i = 0; i < count; ++i) {
        Var* var = readGlobal(true, nullptr);
        int mode = 0;
        int sleeping = 0;
        int fired = 0;
        int kind = 0;
        std::string text;
        if (!var || !var->dataPtr(0)) {
            fail("interrupt variable");
            return;
        }
        if (!(in >> mode >> sleeping >> fired >> kind) || !readLine(in, text)) {
            fail("interrupt request");
            return;
        }
        const KindHandler* entry = kindEntry(kind);
        // writeSnapshot does not save the snapshot request itself, so an entry of that kind cannot
        // come from it.
        if (kind == SnapshotKind || !entry || !entry->enabled) {
            fail("interrupt kind");
            return;
        }
        InterruptHandler* handler =
            addInterruptHandler(kind, mode, static_cast<double*>(var->dataPtr(0)), 0);
        if (!handler || status() == Error) {
            fail("interrupt request");
            return;
        }
        {
            // The request is already in m_handlers at this point, so its flags are changed under
            // the mutex that guards the list.
            std::lock_guard<std::mutex> lock(m_handlerMutex);
            handler->sleeping = sleeping != 0;
            handler->fired = fired != 0;
        }
        // a kind without conversions (a host's signals) keeps no data
        if (entry->fromText && !entry->fromText(handler, text.c_str())) {
            fail("interrupt data");
            return;
        }
    }

    if (!section("ICONNECT"))
        return;
    for (std::size_t i = 0; i < count; ++i) {
        Var* var = readGlobal(true, nullptr);
        std::string routine;
        if (!var || !var->dataPtr(0) || !readToken(in, routine)) {
            fail("connected variable");
            return;
        }
        // A routine that is no longer found loses its connection without an error, whereas a
        // missing variable above ends the recovery.
        if (Function* fn = findRoutine(m_task, routine))
            connectRoutine(static_cast<double*>(var->dataPtr(0)), fn);
    }

    if (!section("GLOBALS"))
        return;
    for (std::size_t i = 0; i < count; ++i) {
        Module* module = nullptr;
        std::string moduleName;
        std::string varName;
        if (!readToken(in, moduleName) || !readToken(in, varName)) {
            fail("global");
            return;
        }
        module = m_task->getModule(moduleName);
        // Only a missing variable may be passed over; without its module the snapshot is refused.
        if (!module) {
            fail("module of a global");
            return;
        }
        Var* var = module->findVar(varName, false);
        // a global the compiled file no longer has is passed over
        if (!var || !isSavedGlobal(var)) {
            if (!skipEntry()) {
                fail("global");
                return;
            }
            continue;
        }
        if (!readValue(in, var, *var->value(), module))
            return;
    }

    if (!section("FRAMES"))
        return;
    for (std::size_t i = 0; i < count; ++i) {
        std::string moduleName;
        std::string fnName;
        if (!readToken(in, token) || token != "FRAME" || !readToken(in, moduleName) ||
            !readToken(in, fnName)) {
            fail("FRAME");
            return;
        }
        Module* module = m_task->getModule(moduleName);
        if (!module) {
            fail("module of a frame");
            return;
        }
        Function* fn = nullptr;
        // The routine is reached through the module variable of its name, which has to be of a
        // routine type. Otherwise fn stays null and is refused once the frame line has been read.
        if (Var* holder = module->findVar(fnName, false)) {
            Type* type = holder->type() ? holder->type()->realType() : nullptr;
            if (type && type->isProto())
                fn = Value::ValueToFunction(holder->value());
        }
        int kind = 0;
        std::uint32_t savedStack = 0;
        std::uint32_t pc = 0;
        std::uint32_t params = 0;
        std::uint32_t vars = 0;
        if (!(in >> kind >> savedStack >> pc) || !readToken(in, token) || token != "VARS" ||
            !(in >> params >> vars)) {
            fail("frame line");
            return;
        }
        // The module may hold a routine that belongs elsewhere, or one without instructions to
        // resume; neither can take the saved pc.
        if (!fn || fn->isOpaque() || fn->module() != module) {
            fail("routine of a frame");
            return;
        }
        // a call needs exactly the routine's parameters, in order
        if (params != fn->paramsCount() || vars < params || pc > fn->insns().size() ||
            (kind != 0 && kind != 1)) {
            fail("frame of another routine");
            return;
        }
        const std::vector<Var*>& fnVars = fn->vars();
        // Parameters are pushed onto m_locals before pushFrame, as for a call. Until then
        // currentFrame() is the caller, which readValue needs to resolve by-reference parameters.
        for (std::uint32_t k = 0; k < params; ++k) {
            std::string varName;
            if (!readToken(in, varName)) {
                fail("parameter");
                return;
            }
            // Parameters have to keep both name and position: the k-th entry must be variable k.
            // The variables after them are matched by name alone.
            const std::optional<std::size_t> index = fn->d()->findVarIndex(varName);
            if (!index || *index != k) {
                fail("parameter of another routine");
                return;
            }
            Var* var = fnVars[k];
            if (var->isByRef()) {
                // No storage is allocated for a reference; readValue sets the slot from the
                // variable it names.
                m_locals.emplace_back();
                if (!readValue(in, var, m_locals.back(), module))
                    return;
                continue;
            }
            Type* type = var->type();
            Type* real = type ? type->realType() : nullptr;
            if (!real) {
                fail("parameter type");
                return;
            }
            // No snapshot of a sound task holds such a parameter: the caller
            // learns of a broken invariant, not of a snapshot that does not fit.
            if (real->size() < 1 || real->align() < 1) {
                printError("the parameter '%s' of '%s' has a type without size or alignment\n", var->cStrName(),
                           std::string(fn->name()).c_str());
                ThrowUnexpected(kSnapshotSource, __LINE__);
            }
            // err_nomem is recorded by the allocation
            void* data = m_vm.alloc(*this, var->size(), static_cast<std::uint32_t>(real->align()));
            if (!data) {
                printError("the value stack has no room for the parameter '%s' of '%s'\n", var->cStrName(),
                           std::string(fn->name()).c_str());
                ThrowUnexpected(kSnapshotSource, __LINE__);
            }
            m_locals.emplace_back(type, data);
            // The storage is initialised before the text is applied to it, since readValue may
            // work on the value already there.
            initValue(m_locals.back());
            if (!readValue(in, var, m_locals.back(), module))
                return;
        }
        // The slots just pushed become the parameters of the new frame. Only after this do its
        // other variables have slots to be read into.
        if (!pushFrame(fn, kind, params) || status() == Error) {
            fail("call");
            return;
        }
        Frame* frame = currentFrame();
        // Replaces what pushFrame has set, so that the frame continues at the saved place rather
        // than at the routine's start.
        frame->savedStack = static_cast<std::int32_t>(savedStack);
        frame->pc = pc;
        for (std::uint32_t k = params; k < vars; ++k) {
            std::string varName;
            if (!readToken(in, varName)) {
                fail("variable");
                return;
            }
            const std::optional<std::size_t> index = fn->d()->findVarIndex(varName);
            // a variable the routine no longer has (or a parameter) is passed over
            if (!index || *index < params || *index >= fnVars.size()) {
                if (!skipEntry()) {
                    fail("variable");
                    return;
                }
                continue;
            }
            // Variables may come in a different order than they were written, as the slot follows
            // from the index found by name.
            if (!readValue(in, fnVars[*index], m_locals[frame->localBase + *index], module))
                return;
        }
    }
}

// Expects that the entry's name has been read, and takes the type token and the value line. On
// failure it prints the message and sets the status itself, so callers just return.
bool ExecuteContext::readValue(std::istream& in, Var* var, Value& value, Module* module)
{
    auto fail = [this, var](const char* what) {
        printError("snapshot does not fit the task: %s of '%s'\n", what, var->cStrName());
        setStatus(Error);
        return false;
    };
    std::string typeName;
    if (!readToken(in, typeName))
        return fail("type");
    Type* type = nullptr;
    if (typeName == "BOOL")
        type = boolType();
    else if (typeName == "NUM")
        type = numType();
    else if (typeName == "STRING")
        type = stringType();
    else if (module && module->d()->symbolTable())
        type = module->d()->symbolTable()->findType(typeName, false);
    // types from other modules (arrays, the builtin records) are not in the
    // module's own scope: the variable's own type is taken by its name
    if (!type && var->type() && var->type()->name() == typeName)
        type = var->type();
    // The type must fit the variable as it is now declared. A variable saved as NUM that has since
    // become a STRING ends the recovery.
    if (!type || !var->type() || !type->isEquivalent(var->type()))
        return fail("type");
    std::string line;
    if (!readLine(in, line))
        return fail("value");

    if (var->isByRef()) {
        // during a frame's parameters the current frame is its caller
        if (Frame* caller = currentFrame()) {
            // The caller's variables are searched before the globals, in the order writeValue
            // uses. For the outermost frame's parameters there is no current frame yet, and the
            // name can only be a global.
            if (const std::optional<std::size_t> index = caller->fn->d()->findVarIndex(line)) {
                const std::size_t slot = caller->localBase + *index;
                if (slot < m_locals.size() && m_locals[slot].isAllocated()) {
                    value = m_locals[slot];
                    return true;
                }
            }
        }
        Var* target = module ? module->findVar(line, true) : nullptr;
        if (!target || !target->value()->isAllocated())
            return fail("referenced variable");
        value = *target->value();
        return true;
    }
    Type* real = type->realType();
    if (real && real->isOpaque()) {
        auto* opaque = dynamic_cast<OpaqueType*>(real->d());
        // Without a fromText conversion the line is ignored and the value stays as it is, the
        // counterpart of the empty line writeValue puts out.
        if (opaque && opaque->fromText && !opaque->fromText(&value, line.c_str()))
            return fail("value");
        return true;
    }
    // Simple values may be read into a slot that has no storage yet. An array or a record needs
    // its storage beforehand.
    if (!value.isAllocated() && !(real && (real->isBool() || real->isNum() || real->isString() ||
                                           real->isEnum())))
        return fail("storage");
    if (!value.fromPrintableString(m_arena, line))
        return fail("value");
    return true;
}

} // namespace ulvar
