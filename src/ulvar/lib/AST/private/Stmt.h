#pragma once

#include "ulvar/lib/common/Location.h"

#include <cstdint>
#include <memory_resource>
#include <vector>

namespace ulvar {

class Expr;
class FuncDecl;
class ParseContext;

// Statement kinds; the kind is also recorded in the function's code blocks.
enum StmtKind : std::int32_t {
    VoidStmtKind = 0,
    BreakStmtKind = 1,
    ContinueStmtKind = 2,
    LabelStmtKind = 4,
    AssignStmtKind = 5,
    CallStmtKind = 6,
    ExprStmtKind = 7,
    GotoStmtKind = 8,
    ReturnStmtKind = 9,
    IfStmtKind = 10,
    ForStmtKind = 11,
    WhileStmtKind = 12,
    SwitchStmtKind = 13,
    CaseStmtKind = 14,
    StmtListKind = 15,
    ErrorStmtKind = 16,
};

// Base of every statement node. Nodes live in the compiler's arena.
class Stmt {
public:
    Stmt(std::int32_t kind, const Location& loc);
    virtual ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // first pass: names and sub-statements
    virtual void resolve(ParseContext* ctx);
    // second pass: types and the return analysis
    virtual void check(ParseContext* ctx, unsigned depth);
    virtual void generate(FuncDecl* fd);

    Location location;
    std::int32_t kind = 0;
};

// Stands for nothing: an empty body, or a statement that failed to parse.
class VoidStmt : public Stmt {
public:
    explicit VoidStmt(const Location& loc);
    ~VoidStmt() override;
};

class BreakStmt : public Stmt {
public:
    explicit BreakStmt(const Location& loc);
    ~BreakStmt() override;
};

class ContinueStmt : public Stmt {
public:
    explicit ContinueStmt(const Location& loc);
    ~ContinueStmt() override;
};

// An expression used as a statement; kind 6 when it is a call.
class ExprStmt : public Stmt {
public:
    ExprStmt(Expr* e, const Location& loc);
    ~ExprStmt() override;

    Expr* expr = nullptr;
};

class ReturnStmt : public Stmt {
public:
    // value is null for a bare return
    ReturnStmt(Expr* value, const Location& loc);
    ~ReturnStmt() override;

    void generate(FuncDecl* fd) override;

    Expr* value = nullptr;
};

class StmtList : public Stmt {
public:
    explicit StmtList(const Location& loc);
    ~StmtList() override;

    void resolve(ParseContext* ctx) override;
    void check(ParseContext* ctx, unsigned depth) override;
    void generate(FuncDecl* fd) override;

    std::pmr::vector<Stmt*> items;
};

// Generates one statement with its code block; every statement of a body goes
// through here.
void generateStatement(Stmt* stmt, ParseContext* ctx, FuncDecl* fd);

} // namespace ulvar
