#pragma once

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/basic/ContextInterface.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/vmcore/Operand.h"

#include <array>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace ulvar {

class Arena;
struct CodeBlock;
class FuncDecl;
class ParserBase;
class Stmt;
class StmtList;
class SymbolTable;
class Type;

// Compile-time state of one module: its declaration context, the state the
// parser writes for the declaration operations, and the context through which
// the type system's operators report failures while constants are folded.
class ParseContext : public ContextInterface, public ModuleDecl {
public:
    static constexpr std::size_t OperandCount = 32;
    static constexpr std::size_t FirstSlot = 16;

    enum BlockState : std::int32_t { ModuleLevel = 0, RecordBody = 1, ParamList = 2, Statements = 3 };

    ParseContext(ParserBase* parser, Module* module);
    ~ParseContext() override;

    Arena* arena() override;
    void reportOpError(OpKind op, OpError error, const Location& where) override;

    // the scope given to the declarations that follow: 3 shared, 1 local, 2 global
    void setScope(int value) { scope = static_cast<Scope>(value); }
    Type* createProtoType(std::string_view name, Type* returnType, TypeList* params, Scope scope,
                          const Location& location);
    // the innermost scope table
    SymbolTable* innermostScope() const { return scopes.empty() ? nullptr : scopes.front(); }

    Arena* arenaPtr = nullptr;
    Type* currentRecordType = nullptr;
    FuncDecl* currentFunc = nullptr;
    StmtList* currentStmtList = nullptr;
    Stmt* currentStmt = nullptr;
    std::array<Operand, OperandCount> operands{};
    std::deque<SymbolTable*> scopes; // innermost first
    std::int32_t blockState = ModuleLevel;
    std::int32_t loopDepth = 0;
    bool allowAggregate = true;
    bool bodyReturns = false;
    bool blockReturns = false;
    bool inErrorHandler = false;
    bool persDecl = false;
    bool constDecl = false;
    bool opaqueDecl = false;
    bool byRefDecl = false;
    std::set<std::string, std::less<>> properties;
    // Code generation's working lists: a routine's code, lines and blocks grow
    // here and are kept at their final size, so that the growing is paid once
    // per module and no routine holds lists up to half unused.
    std::vector<std::uint32_t> codeScratch;
    std::vector<std::uint32_t> lineScratch;
    std::vector<CodeBlock*> blockScratch;
};

} // namespace ulvar
