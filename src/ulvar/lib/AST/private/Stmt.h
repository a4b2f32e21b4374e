#pragma once

#include "ulvar/lib/common/Location.h"

#include <cstdint>
#include <memory_resource>
#include <vector>

namespace ulvar {

class Expr;
class FuncDecl;
class LabelNode;
class Operand;
class Type;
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

    void generate(FuncDecl* fd) override;
};

class ContinueStmt : public Stmt {
public:
    explicit ContinueStmt(const Location& loc);
    ~ContinueStmt() override;

    void generate(FuncDecl* fd) override;
};

// An expression used as a statement; kind 6 when it is a call.
class ExprStmt : public Stmt {
public:
    ExprStmt(Expr* e, const Location& loc);
    ~ExprStmt() override;

    void resolve(ParseContext* ctx) override;
    void generate(FuncDecl* fd) override;

    Expr* expr = nullptr;
};

class AssignStmt : public Stmt {
public:
    AssignStmt(Expr* target, Expr* value, const Location& loc);
    ~AssignStmt() override;

    void resolve(ParseContext* ctx) override;
    void check(ParseContext* ctx, unsigned depth) override;
    void generate(FuncDecl* fd) override;

    Expr* target = nullptr;
    Expr* value = nullptr;
};

class ReturnStmt : public Stmt {
public:
    // value is null for a bare return
    ReturnStmt(Expr* value, const Location& loc);
    ~ReturnStmt() override;

    void resolve(ParseContext* ctx) override;
    void check(ParseContext* ctx, unsigned depth) override;
    void generate(FuncDecl* fd) override;

    Expr* value = nullptr;
};

class LabelStmt : public Stmt {
public:
    LabelStmt(LabelNode* label, const Location& loc);
    ~LabelStmt() override;

    void generate(FuncDecl* fd) override;

    LabelNode* label = nullptr;
};

class GotoStmt : public Stmt {
public:
    GotoStmt(LabelNode* label, const Location& loc);
    ~GotoStmt() override;

    void check(ParseContext* ctx, unsigned depth) override;
    void generate(FuncDecl* fd) override;

    LabelNode* label = nullptr;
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

// A CASE clause of a SWITCH (values) or an ELSEIF part of an IF (condition).
class CaseStmt : public Stmt {
public:
    CaseStmt(Expr* values, Stmt* body, const Location& loc, bool elseIf, LabelNode* bodyLabel,
             LabelNode* nextLabel);
    ~CaseStmt() override;

    void resolve(ParseContext* ctx) override;
    void check(ParseContext* ctx, unsigned depth) override;

    Expr* values = nullptr;
    Stmt* body = nullptr;
    LabelNode* bodyLabel = nullptr;
    LabelNode* nextLabel = nullptr;
    bool elseIf = false;
};

class IfStmt : public Stmt {
public:
    IfStmt(Expr* cond, Stmt* then, StmtList* elseIfs, Stmt* otherwise, const Location& loc,
           LabelNode* thenLabel, LabelNode* endLabel);
    ~IfStmt() override;

    void resolve(ParseContext* ctx) override;
    void check(ParseContext* ctx, unsigned depth) override;
    void generate(FuncDecl* fd) override;

    Expr* cond = nullptr;
    Stmt* then = nullptr;
    StmtList* elseIfs = nullptr;
    Stmt* otherwise = nullptr;
    LabelNode* thenLabel = nullptr;
    LabelNode* endLabel = nullptr;
};

class ForStmt : public Stmt {
public:
    ForStmt(Stmt* init, Expr* cond, Expr* stepExpr, Stmt* body, const Location& loc,
            LabelNode* headLabel, LabelNode* continueLabel, LabelNode* endLabel);
    ~ForStmt() override;

    void resolve(ParseContext* ctx) override;
    void check(ParseContext* ctx, unsigned depth) override;
    void generate(FuncDecl* fd) override;

    Stmt* init = nullptr;
    Expr* cond = nullptr;
    Expr* stepExpr = nullptr;
    Stmt* stepStmt = nullptr;
    Stmt* body = nullptr;
    LabelNode* headLabel = nullptr;
    LabelNode* continueLabel = nullptr;
    LabelNode* endLabel = nullptr;
};

class WhileStmt : public Stmt {
public:
    WhileStmt(Expr* cond, Stmt* body, const Location& loc, LabelNode* headLabel,
              LabelNode* endLabel);
    ~WhileStmt() override;

    void resolve(ParseContext* ctx) override;
    void check(ParseContext* ctx, unsigned depth) override;
    void generate(FuncDecl* fd) override;

    Expr* cond = nullptr;
    Stmt* body = nullptr;
    LabelNode* headLabel = nullptr;
    LabelNode* endLabel = nullptr;
};

class SwitchStmt : public Stmt {
public:
    SwitchStmt(Expr* tested, StmtList* cases, Stmt* defaultStmt, const Location& loc,
               LabelNode* endLabel, LabelNode* defaultLabel);
    ~SwitchStmt() override;

    void resolve(ParseContext* ctx) override;
    void check(ParseContext* ctx, unsigned depth) override;
    void generate(FuncDecl* fd) override;

    Expr* tested = nullptr;
    StmtList* cases = nullptr;
    Stmt* defaultStmt = nullptr;
    LabelNode* defaultLabel = nullptr;
    LabelNode* endLabel = nullptr;
};

// The error handler of a function: a SWITCH over the error number.
class ErrorStmt : public SwitchStmt {
public:
    ErrorStmt(Expr* tested, StmtList* cases, Stmt* defaultStmt, const Location& loc,
              LabelNode* endLabel, LabelNode* defaultLabel);
    ~ErrorStmt() override;

    void generate(FuncDecl* fd) override;
};

// Stores the value of e (an aggregate element by element) at the address.
void storeValue(FuncDecl* fd, Operand* address, Type* type, Expr* e);

// Generates one statement with its code block; every statement of a body goes
// through here.
void generateStatement(Stmt* stmt, ParseContext* ctx, FuncDecl* fd);

} // namespace ulvar
