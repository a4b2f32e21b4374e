#pragma once

#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/SymbolPrivate.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ulvar {

class FuncDecl;
struct DecodedRoutine;

// The instructions one generated statement produced; kind is the statement's
// kind (9 also for the implicit final return).
struct CodeBlock {
    std::int32_t kind = 0;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// Statement kinds the block rules look at.
inline constexpr std::int32_t ReturnBlockKind = 9;
inline constexpr std::int32_t IfBlockKind = 10;
inline constexpr std::int32_t ForBlockKind = 11;

// A label of a function. While the function is generated, jumps carry the
// label's id; the fix-up turns them into displacements.
class LabelNode {
public:
    std::string name;
    std::int32_t position = -1; // instruction index, -1 until placed
    std::int32_t id = 0;
    Location location;
    bool forward = false;   // made by a GOTO before the label statement
    bool inHandler = false; // placed while the error handler was generated
};

// Storage behind a Function.
class FunctionPrivate : public SymbolPrivate {
public:
    FunctionPrivate(Module* module, std::string_view name, const Location& location, Scope scope);
    ~FunctionPrivate();
    FunctionPrivate(const FunctionPrivate&) = delete;
    FunctionPrivate& operator=(const FunctionPrivate&) = delete;

    // a variable of this function (scope 0) in the module's arena, appended
    Var* createVar(VarKind kind, std::string_view name, Type* type, const Location& location);
    std::optional<std::size_t> findVarIndex(std::string_view name) const;
    // this function's variable, else (searchModule) the module scope and its parents
    Var* findVar(std::string_view name, bool searchModule) const;

    // an empty name becomes the decimal text of id + 1
    LabelNode* createLabel(std::string_view name, const Location& location, bool forward);
    LabelNode* findLabel(std::string_view name) const;
    // name of the label at index + 1 + (sign-extended 20-bit field), or null
    const std::string* labelAt(std::size_t index, std::uint32_t field) const;

    // a block starting at the current instruction count; the caller sets last
    CodeBlock* openBlock(std::int32_t kind);
    CodeBlock* addBlock(std::int32_t kind, std::uint32_t first, std::uint32_t last);

    // innermost block containing pc; BaseError "unexpected" when none
    CodeBlock* findBlock(std::uint32_t pc) const;
    // 0 out of range
    std::uint32_t getLine(std::size_t index) const;
    std::uint32_t getFirstLine() const;
    bool hasNoInsnOnLine(std::uint32_t line) const;
    bool isNotBlockStartLine(std::uint32_t line) const;
    // where a breakpoint on the line stops: (instruction index, line)
    std::optional<std::pair<std::uint32_t, std::uint32_t>> findInsnForLine(std::uint32_t line) const;
    std::string_view getPath() const;

    // appends a word with its source line, keeping the line table parallel
    std::uint32_t addInsn(std::uint32_t word, std::uint32_t line);
    // Turns the label ids in jmp words into displacements and sorts the
    // labels by position, renumbering their ids. InsnFieldError when a jump
    // is too far; BaseError "unexpected" for a jump to an unknown or
    // unplaced label.
    void resolveJumps();

    std::string insnToString(std::size_t index) const;

    std::vector<Var*> vars;
    std::vector<CodeBlock*> blocks;
    std::vector<std::uint32_t> insns;
    std::vector<std::uint32_t> lines;
    std::vector<LabelNode*> labels;
    std::map<std::uint32_t, std::map<std::uint32_t, std::uint32_t>> caseTables;
    Type* proto = nullptr;
    // declaration node of a compiled function; syntax nodes live in the
    // compiler's arena and are not freed one by one
    FuncDecl* decl = nullptr;
    void* nativeEntry = nullptr;
    std::int32_t handlerStart = -1;
    std::uint32_t regSize = 0;
    std::uint32_t requiredParams = 0;
    std::uint32_t optionalParams = 0;
    bool opaque = false;
    bool interruptible = false;
    bool overloadable = false;
    bool canMotion = false;
    bool noStepIn = false;
    bool vargs = false;
    bool noCode = false;
    Function* owner = nullptr;
    // the virtual machine's decoded form of the code and the number of the
    // context that made it (one context at a time keeps it here; others look
    // it up); numbers are never reused, so a gone context never matches
    std::uint64_t decodedBy = 0;
    DecodedRoutine* decoded = nullptr;
    // Moves on with every change of insns (addInsn, setInsn, resolveJumps,
    // loading): the virtual machine reads its decoded form again when it
    // differs from the one that form was made at. Anything that writes insns
    // calls codeChanged() after the write.
    std::atomic<std::uint32_t> codeVersion{0};
    void codeChanged()
    {
        // one writer at a time (the compiler, the loader or the debugger)
        codeVersion.store(codeVersion.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
};

} // namespace ulvar
