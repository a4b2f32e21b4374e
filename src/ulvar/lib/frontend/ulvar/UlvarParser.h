#pragma once

#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/frontend/private/CompilerInput.h"
#include "ulvar/lib/frontend/ulvar/ParserBase.h"
#include "ulvar/lib/frontend/ulvar/Token.h"
#include "ulvar/lib/frontend/ulvar/UlvarScanner.h"

#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ulvar {

class AliasDecl;
class Arena;
class Decl;
class Expr;
class ExprList;
class FuncDecl;
class Module;
class ParseContext;
class Stmt;
class StmtList;
class SymbolTable;

// A counter raised for the life of the guard.
class Raise {
public:
    explicit Raise(std::int32_t& counter) : m_counter(counter) { ++m_counter; }
    ~Raise() { --m_counter; }
    Raise(const Raise&) = delete;
    Raise& operator=(const Raise&) = delete;

private:
    std::int32_t& m_counter;
};

// The Ulvar parser: recursive descent with one token of look-ahead. It builds
// nothing itself: declarations go through the module's declaration context,
// nodes are allocated in the compiler's arena. Syntax errors are diagnostics;
// the parser re-synchronises and goes on.
class UlvarParser : public ParserBase {
public:
    UlvarParser(Task* task, Module* module, const CompilerInput& input);
    ~UlvarParser() override;

    bool parseDirectory(const std::filesystem::path& dir) override;
    bool isSourceFile(const std::filesystem::path& file) override;
    // A source file is read whole and scanned in memory, its tokens and
    // nodes several times its size: a larger one is refused with its size.
    static constexpr std::uintmax_t MaxSourceBytes = 64u << 20;
    bool parseFile(const std::string* fileName, std::istream& input) override;
    // parses a source text held in memory, which must outlive the call
    bool parseText(const std::string* fileName, std::string_view text);
    bool checkCall(std::string_view routineName, CallExpr* call) override;
    std::optional<Value> evaluateText(ExecuteContext* context, Frame* frame,
                                      std::string_view text) override;

    ParseContext* context() const { return ctx; }

    // token primitives
    void advance();
    std::optional<Token> take();
    std::optional<Token> expect(TokenKind kind);
    void skipUntil(TokenKind kind);
    void reportUnexpected(const Token& token);
    void discardUnexpected();
    void discardToSemicolon();
    SymbolTable* pushScope();
    void popScope(SymbolTable* table, bool destroy);
    // destroys the scopes opened above the task's and the module's tables
    void closeOpenScopes() noexcept;
    // destroys a closed scope table and keeps its slot for the next scope
    void destroyScope(SymbolTable* table) noexcept;

    // module level and declarations
    Decl* parseTopLevelDecl();
    bool parseProperties();
    Decl* parseDecl(Location first);
    Type* parseType();
    ExprList* parseDims();
    Decl* parseRecordDecl();
    Decl* parseEnumDecl();
    Decl* parseAliasDecl();
    Decl* parseOpaqueDecl();
    FuncDecl* finishFuncDecl(FuncDecl* fd, const Location& first, const Token& end);
    AliasDecl* makeAlias(std::string_view name, const Location& loc, const Token& base,
                         Type* target, TypeList* list);
    AliasDecl* makeAliasOfSymbol(std::string_view name, const Location& loc, const Token& base);

    // statements
    StmtList* parseStmtList();
    Stmt* parseStmt();
    Stmt* parseReturn();
    Stmt* parseExit();
    Stmt* parseContinue();
    Stmt* parseGoto();
    Stmt* parseLabel();
    // the name and ";" after GOTO or LABEL; none when either is missing
    std::optional<Token> takeLabelName();
    Stmt* parseIf();
    Stmt* parseLoop();
    Stmt* parseSwitch();
    Stmt* parseSimpleStmt();
    Stmt* parseLocalDecl();
    Stmt* parseCatch();

    // Expressions. Each gives null, without a report, when the current token
    // cannot begin an expression.
    Expr* parseExpr();
    // the value of an assignment: OR and tighter
    Expr* parseOrExpr();
    // indexes and array sizes: "+" and "-" and tighter
    Expr* parseAdditiveExpr();
    ExprList* parseExprList();
    // adds to args an argument naming a new function made from the
    // expression (a lazily bound argument) or from a statement body
    void makeLambda(Type* returnType, Expr* expression, const Token& first,
                    std::string_view argName, ExprList* args);

private:
    void begin();
    // parses with the scanner just made
    bool parseScanned();
    Expr* parseLevel(std::size_t level);
    Expr* parseUnary();
    Expr* parsePostfix();
    Expr* parsePrimary();
    // from "(" of a call; plain calls need commas and bind lazily
    Expr* parseCallArgs(std::string_view name, const Location& at, Expr* receiver, bool plain);
    Expr* voidPlaceholder(const Location& loc);
    bool is(TokenKind kind) const { return current && current->kind == kind; }
    bool nextIs(TokenKind kind) const { return next && next->kind == kind; }

    // Held by value, not on the heap: a large module has millions of tokens,
    // and the compile-speed work took the allocation for each out.
    std::optional<Token> current;
    std::optional<Token> next;
    std::unique_ptr<UlvarScanner> scanner;
    ParseContext* ctx = nullptr;
    Module* module = nullptr;
    Arena* arena = nullptr;
    bool forbidMixedFile = false;
    bool singleFunctionFile = false;
    bool m_started = false;
    // the scopes below the module's own: task and module tables
    std::size_t m_outerScopes = 0;
    std::uint32_t m_lambdaCount = 0;
    // Arena slots of the scope tables already closed. Every statement block
    // opens a scope, and the arena frees nothing: a closed table's slot is
    // taken by the next one instead of growing the tree's memory.
    std::vector<void*> m_spareScopes;
    // The parser recurses for each statement inside a statement and each
    // operand inside an operand, so a hostile module could exhaust the stack.
    // Beyond the limit the construct is reported and skipped.
    static constexpr std::int32_t MaxNesting = 256;
    bool tooDeep(std::int32_t nesting);
    // The syntax tree's passes (checking, folding, code generation, printing)
    // recurse once per level of the tree, and a chain of operators builds
    // one level per operator without nesting the parser at all: a node taller
    // than the limit is reported and the rest of its operand skipped.
    Expr* bounded(Expr* e);
    // up to what closes the enclosing bracket or statement, brackets balanced
    void skipOperand();
    std::int32_t m_stmtNesting = 0;
    std::int32_t m_exprNesting = 0;
    // the expression being read was reported too deep or too tall: once is enough
    bool m_exprTooDeep = false;
    // FOR and WHILE bodies only: CONTINUE needs a loop, EXIT a case branch will do
    std::int32_t m_realLoopDepth = 0;
};

} // namespace ulvar
