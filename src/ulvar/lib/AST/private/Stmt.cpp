#include "ulvar/lib/AST/private/Stmt.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/frontend/private/ParseContext.h"

namespace ulvar {

namespace {
constexpr std::string_view Source = "src/ulvar/lib/AST/private/Stmt";
}

Stmt::Stmt(std::int32_t kind, const Location& loc) : location(loc), kind(kind)
{
}

Stmt::~Stmt() = default;

void Stmt::resolve(ParseContext*)
{
}

void Stmt::check(ParseContext*, unsigned)
{
}

void Stmt::generate(FuncDecl*)
{
}

VoidStmt::VoidStmt(const Location& loc) : Stmt(VoidStmtKind, loc)
{
}

VoidStmt::~VoidStmt() = default;

BreakStmt::BreakStmt(const Location& loc) : Stmt(BreakStmtKind, loc)
{
}

BreakStmt::~BreakStmt() = default;

ContinueStmt::ContinueStmt(const Location& loc) : Stmt(ContinueStmtKind, loc)
{
}

ContinueStmt::~ContinueStmt() = default;

ExprStmt::ExprStmt(Expr* e, const Location& loc) : Stmt(ExprStmtKind, loc), expr(e)
{
    if (expr && expr->kind == CallExprKind)
        kind = CallStmtKind;
}

ExprStmt::~ExprStmt() = default;

ReturnStmt::ReturnStmt(Expr* value, const Location& loc) : Stmt(ReturnStmtKind, loc), value(value)
{
}

ReturnStmt::~ReturnStmt() = default;

void ReturnStmt::generate(FuncDecl* fd)
{
    // Returning a value needs the expression code of the statement passes,
    // which this node does not carry yet.
    if (value)
        ThrowUnexpected(Source, __LINE__);
    fd->emit(location, OpcodeReturn, fd->noOperand());
}

StmtList::StmtList(const Location& loc) : Stmt(StmtListKind, loc), items(DefaultArena())
{
}

StmtList::~StmtList() = default;

void StmtList::resolve(ParseContext* ctx)
{
    for (Stmt* item : items)
        item->resolve(ctx);
}

void StmtList::check(ParseContext* ctx, unsigned depth)
{
    for (Stmt* item : items)
        item->check(ctx, depth);
}

void StmtList::generate(FuncDecl* fd)
{
    for (Stmt* item : items)
        generateStatement(item, fd->ctx, fd);
}

void generateStatement(Stmt* stmt, ParseContext* ctx, FuncDecl* fd)
{
    if (!stmt || !ctx || !fd || !fd->function)
        ThrowUnexpected(Source, __LINE__);
    if (stmt->kind == VoidStmtKind)
        return;
    FunctionPrivate* function = fd->function->d();
    // blocks are addressed by index: the vector may grow while nested
    // statements open theirs
    std::size_t block = SIZE_MAX;
    if (stmt->kind != StmtListKind) {
        function->openBlock(stmt->kind);
        block = function->blocks.size() - 1;
    }
    for (std::size_t i = 0; i < FuncDecl::RegisterSlots; ++i) {
        if (ctx->operands[i].isAddr())
            ThrowUnexpected(Source, __LINE__);
    }
    ctx->currentStmt = stmt;
    stmt->generate(fd);
    if (block != SIZE_MAX) {
        CodeBlock* range = function->blocks[block];
        const auto count = static_cast<std::uint32_t>(function->insns.size());
        range->last = count > range->first ? count - 1 : range->first;
    }
}

} // namespace ulvar
