#include "ulvar/lib/AST/private/Stmt.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/frontend/private/ParseContext.h"

#include <algorithm>

namespace ulvar {

namespace {
constexpr std::string_view kStmtSource = "src/ulvar/lib/AST/private/Stmt";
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

namespace {

void jumpToTop(FuncDecl* fd, const Location& loc, const std::pmr::vector<LabelNode*>& stack)
{
    if (stack.empty())
        ThrowUnexpected(kStmtSource, __LINE__);
    const Operand always(static_cast<unsigned char>(0));
    const Operand target(stack.back());
    fd->emit(loc, OpcodeJmp, &always, &target, fd->noOperand());
}

} // namespace

void BreakStmt::generate(FuncDecl* fd)
{
    jumpToTop(fd, location, fd->breakTargets);
}

void ContinueStmt::generate(FuncDecl* fd)
{
    jumpToTop(fd, location, fd->continueTargets);
}

ExprStmt::ExprStmt(Expr* e, const Location& loc) : Stmt(ExprStmtKind, loc), expr(e)
{
    if (expr && expr->kind == CallExprKind)
        kind = CallStmtKind;
}

ExprStmt::~ExprStmt() = default;

void ExprStmt::resolve(ParseContext* ctx)
{
    ctx->currentStmt = this;
    if (expr)
        expr->checkWith(false);
}

void ExprStmt::generate(FuncDecl* fd)
{
    if (expr)
        fd->releaseOperand(expr->generateValue(fd, 6));
}

// --- AssignStmt ------------------------------------------------------------------------

AssignStmt::AssignStmt(Expr* target, Expr* value, const Location& loc)
    : Stmt(AssignStmtKind, loc), target(target), value(value)
{
}

AssignStmt::~AssignStmt() = default;

void AssignStmt::resolve(ParseContext* ctx)
{
    ctx->currentStmt = this;
    if (!target->checkWith(false))
        return;
    if (!value->checkWith(true))
        return;
    value->checkType(target->type);
}

void AssignStmt::check(ParseContext* ctx, unsigned)
{
    ctx->currentStmt = this;
    if (!target->isLvalue()) {
        target->location.report(112);
        return;
    }
    Var* root = target->lvalueVar();
    if (root && root->realVar() && root->realVar()->isConst())
        target->location.report(89);
}

namespace {

OpErrorCallback reportingCallback(ParseContext* ctx, Type* declared)
{
    return [ctx, declared](OpKind op, OpError error) -> ContextInterface* {
        if (error == OpNoError)
            return ctx;
        ctx->reportOpError(op, error, Location());
        if (declared)
            ctx->reportOpError(op, OpDeclarationNote, declared->location());
        return nullptr;
    };
}

} // namespace

void storeValue(FuncDecl* fd, Operand* address, Type* type, Expr* e)
{
    if (!address || !address->isAddr() || !type)
        ThrowUnexpected(kStmtSource, __LINE__);
    Type* real = type->realType();
    if (type->size() <= 0 && !(real->isArray() && real->size() == -2))
        ThrowUnexpected(kStmtSource, __LINE__);
    if (e->isAggregate()) {
        auto* aggregate = static_cast<AggregateExpr*>(e);
        const std::int32_t count = type->elementCount(reportingCallback(fd->ctx, type));
        if (count < 0 || static_cast<std::size_t>(count) < aggregate->items.size())
            ThrowUnexpected(kStmtSource, __LINE__);
        Operand* p = fd->allocRegister(true);
        for (std::size_t k = 0; k < aggregate->items.size(); ++k) {
            Expr* item = aggregate->items[k];
            Operand* index = fd->literalOperand(Value(static_cast<double>(k)));
            fd->emit(item->location, OpcodeMove, p, index);
            fd->releaseOperand(index);
            fd->emit(item->location, OpcodeGetPtr, p, address);
            const std::optional<Type*> element = TypePrivate::elementTypeAt(
                real, static_cast<std::int32_t>(k), reportingCallback(fd->ctx, nullptr));
            if (!element || !*element)
                ThrowUnexpected(kStmtSource, __LINE__);
            storeValue(fd, p, *element, item);
        }
        fd->releaseOperand(p);
        return;
    }
    Operand* r = e->generateValue(fd, 4);
    fd->emit(e->location, OpcodeStore, address, r);
    fd->releaseOperand(r);
}

void AssignStmt::generate(FuncDecl* fd)
{
    Operand* address = target->generateValue(fd, 1);
    storeValue(fd, address, target->type, value);
    fd->releaseOperand(address);
}

// --- ReturnStmt ------------------------------------------------------------------------

ReturnStmt::ReturnStmt(Expr* value, const Location& loc) : Stmt(ReturnStmtKind, loc), value(value)
{
}

ReturnStmt::~ReturnStmt() = default;

void ReturnStmt::resolve(ParseContext* ctx)
{
    ctx->currentStmt = this;
    if (!value || !ctx->currentFunc)
        return;
    FuncDecl* fd = ctx->currentFunc;
    Function* function = fd->function;
    Type* returnType = function->type();
    if (value->isAggregate()) {
        Type* real = returnType ? returnType->realType() : nullptr;
        if (!real || !real->isRecord()) {
            value->location.report(51, returnType ? returnType->name() : "VOID");
            function->location().report(9);
            return;
        }
        StmtList* list = ctx->currentStmtList;
        auto here = list ? std::find(list->items.begin(), list->items.end(), this)
                         : std::pmr::vector<Stmt*>::iterator();
        if (!list || here == list->items.end()) {
            // nowhere to put the assignment that fills the hidden variable
            value->location.report(118, "aggregate return value outside a statement list");
            return;
        }
        const std::string varName = "__ret_" + std::string(function->name()) + "__";
        VarDecl* vd = fd->addVar(ctx->arena()->copyString(varName), returnType, location,
                                 CommonVar, nullptr, nullptr, false);
        std::pmr::polymorphic_allocator<> alloc(ctx->arena());
        Expr* target = alloc.new_object<EntireVarExpr>(ctx, vd->var, vd->var->location());
        auto* assign = alloc.new_object<AssignStmt>(target, value, vd->var->location());
        list->items.insert(here, assign);
        // The inserted assignment stands before the walk's position; it is
        // resolved here so that its aggregate is checked like any other.
        Stmt* saved = ctx->currentStmt;
        assign->resolve(ctx);
        ctx->currentStmt = saved;
        value = alloc.new_object<EntireVarExpr>(ctx, vd->var, vd->var->location());
    }
    if (!value->checkWith(true))
        return;
    auto* proto = function->d()->proto && function->d()->proto->kind() == ProtoKind
                      ? static_cast<ProtoType*>(function->d()->proto->d())
                      : nullptr;
    value->checkType(proto ? proto->returnType : returnType);
}

void ReturnStmt::check(ParseContext* ctx, unsigned depth)
{
    ctx->currentStmt = this;
    if (!value)
        return;
    if (depth == 1)
        ctx->bodyReturns = true;
    else
        ctx->blockReturns = true;
}

void ReturnStmt::generate(FuncDecl* fd)
{
    if (value) {
        Operand* r = value->generateValue(fd, 4);
        fd->emit(location, OpcodeReturn, r);
        fd->releaseOperand(r);
    }
    fd->emit(location, OpcodeReturn, fd->noOperand());
}

// --- labels ----------------------------------------------------------------------------

LabelStmt::LabelStmt(LabelNode* label, const Location& loc) : Stmt(LabelStmtKind, loc), label(label)
{
}

LabelStmt::~LabelStmt() = default;

void LabelStmt::generate(FuncDecl* fd)
{
    fd->placeLabel(label);
    fd->emit(location, OpcodeNop);
}

GotoStmt::GotoStmt(LabelNode* label, const Location& loc) : Stmt(GotoStmtKind, loc), label(label)
{
}

GotoStmt::~GotoStmt() = default;

void GotoStmt::check(ParseContext* ctx, unsigned)
{
    ctx->currentStmt = this;
    if (!ctx->currentFunc)
        ThrowUnexpected(kStmtSource, __LINE__);
    const auto& labels = ctx->currentFunc->function->d()->labels;
    const bool valid = label && std::find(labels.begin(), labels.end(), label) != labels.end()
                       && !label->forward && label->inHandler == ctx->inErrorHandler;
    if (!valid)
        label->location.report(122, label->name);
}

void GotoStmt::generate(FuncDecl* fd)
{
    const Operand always(static_cast<unsigned char>(0));
    const Operand target(label);
    fd->emit(location, OpcodeJmp, &always, &target, fd->noOperand());
}

// --- StmtList --------------------------------------------------------------------------

StmtList::StmtList(const Location& loc) : Stmt(StmtListKind, loc), items(DefaultArena())
{
}

StmtList::~StmtList() = default;

namespace {

// Restores the enclosing list when the walk over a nested one ends.
class ListScope {
public:
    ListScope(ParseContext* ctx, StmtList* list) : m_ctx(ctx), m_saved(ctx->currentStmtList)
    {
        ctx->currentStmtList = list;
    }
    ~ListScope() { m_ctx->currentStmtList = m_saved; }
    ListScope(const ListScope&) = delete;
    ListScope& operator=(const ListScope&) = delete;

private:
    ParseContext* m_ctx;
    StmtList* m_saved;
};

} // namespace

void StmtList::resolve(ParseContext* ctx)
{
    ListScope scope(ctx, this);
    // by index: resolving may insert statements before the current one
    for (std::size_t i = 0; i < items.size(); ++i) {
        Stmt* item = items[i];
        item->resolve(ctx);
        while (i < items.size() && items[i] != item)
            ++i;
    }
}

void StmtList::check(ParseContext* ctx, unsigned depth)
{
    ListScope scope(ctx, this);
    for (std::size_t i = 0; i < items.size(); ++i) {
        Stmt* item = items[i];
        item->check(ctx, depth);
        while (i < items.size() && items[i] != item)
            ++i;
    }
}

void StmtList::generate(FuncDecl* fd)
{
    ListScope scope(fd->ctx, this);
    for (std::size_t i = 0; i < items.size(); ++i)
        generateStatement(items[i], fd->ctx, fd);
}

// --- CaseStmt --------------------------------------------------------------------------

CaseStmt::CaseStmt(Expr* values, Stmt* body, const Location& loc, bool elseIf,
                   LabelNode* bodyLabel, LabelNode* nextLabel)
    : Stmt(CaseStmtKind, loc), values(values), body(body), bodyLabel(bodyLabel),
      nextLabel(nextLabel), elseIf(elseIf)
{
}

CaseStmt::~CaseStmt() = default;

void CaseStmt::resolve(ParseContext* ctx)
{
    if (elseIf && values) {
        ctx->currentStmt = this;
        values->checkWith(false);
    }
    if (body)
        body->resolve(ctx);
}

void CaseStmt::check(ParseContext* ctx, unsigned depth)
{
    if (body)
        body->check(ctx, depth);
}

namespace {

// Tests branches with depth + 1: true when every present one returns.
class ReturnAnalysis {
public:
    ReturnAnalysis(ParseContext* ctx, unsigned depth) : m_ctx(ctx), m_depth(depth) {}

    void branch(Stmt* stmt)
    {
        if (!stmt)
            return;
        m_ctx->blockReturns = false;
        stmt->check(m_ctx, m_depth + 1);
        if (!m_ctx->blockReturns)
            m_all = false;
    }

    void finish()
    {
        if (!m_all)
            m_ctx->blockReturns = false;
        else if (m_depth == 1)
            m_ctx->bodyReturns = true;
        else
            m_ctx->blockReturns = true;
    }

private:
    ParseContext* m_ctx;
    unsigned m_depth;
    bool m_all = true;
};

Location endOf(const Location& loc)
{
    return Location(loc.file, loc.position, loc.endLine, loc.endColumn, loc.endLine,
                    loc.endColumn);
}

const Operand& stmtCondition(int n)
{
    static const Operand conditions[4] = {Operand(static_cast<unsigned char>(0)),
                                          Operand(static_cast<unsigned char>(1)),
                                          Operand(static_cast<unsigned char>(2)),
                                          Operand(static_cast<unsigned char>(3))};
    return conditions[n];
}

void stmtJump(FuncDecl* fd, const Location& loc, int cond, LabelNode* label, const Operand* reg)
{
    const Operand target(label);
    fd->emit(loc, OpcodeJmp, &stmtCondition(cond), &target, reg ? reg : fd->noOperand());
}

} // namespace

// --- IfStmt ----------------------------------------------------------------------------

IfStmt::IfStmt(Expr* cond, Stmt* then, StmtList* elseIfs, Stmt* otherwise, const Location& loc,
               LabelNode* thenLabel, LabelNode* endLabel)
    : Stmt(IfStmtKind, loc), cond(cond), then(then), elseIfs(elseIfs), otherwise(otherwise),
      thenLabel(thenLabel), endLabel(endLabel)
{
}

IfStmt::~IfStmt() = default;

void IfStmt::resolve(ParseContext* ctx)
{
    ctx->currentStmt = this;
    cond->checkWith(false);
    if (then)
        then->resolve(ctx);
    if (elseIfs)
        elseIfs->resolve(ctx);
    if (otherwise)
        otherwise->resolve(ctx);
}

void IfStmt::check(ParseContext* ctx, unsigned depth)
{
    ctx->currentStmt = this;
    cond->checkType(boolType());
    ReturnAnalysis analysis(ctx, depth);
    analysis.branch(then);
    if (elseIfs) {
        for (Stmt* clause : elseIfs->items)
            analysis.branch(clause);
    }
    analysis.branch(otherwise);
    analysis.finish();
}

void IfStmt::generate(FuncDecl* fd)
{
    const Location end = endOf(location);
    Operand* r = cond->generateValue(fd, 4);
    stmtJump(fd, location, 1, thenLabel, r);
    fd->releaseOperand(r);
    if (elseIfs) {
        for (Stmt* item : elseIfs->items) {
            auto* clause = static_cast<CaseStmt*>(item);
            Operand* rc = clause->values->generateValue(fd, 4);
            stmtJump(fd, clause->location, 1, clause->bodyLabel, rc);
            fd->releaseOperand(rc);
            stmtJump(fd, clause->location, 0, clause->nextLabel, nullptr);
            fd->placeLabel(clause->bodyLabel);
            if (clause->body)
                generateStatement(clause->body, fd->ctx, fd);
            stmtJump(fd, end, 0, endLabel, nullptr);
            fd->placeLabel(clause->nextLabel);
        }
    }
    if (otherwise)
        generateStatement(otherwise, fd->ctx, fd);
    stmtJump(fd, end, 0, endLabel, nullptr);
    if (then) {
        fd->placeLabel(thenLabel);
        generateStatement(then, fd->ctx, fd);
    }
    fd->placeLabel(endLabel);
}

// --- loops -----------------------------------------------------------------------------

WhileStmt::WhileStmt(Expr* cond, Stmt* body, const Location& loc, LabelNode* headLabel,
                     LabelNode* endLabel)
    : Stmt(WhileStmtKind, loc), cond(cond), body(body), headLabel(headLabel), endLabel(endLabel)
{
}

WhileStmt::~WhileStmt() = default;

void WhileStmt::resolve(ParseContext* ctx)
{
    ctx->currentStmt = this;
    cond->checkWith(false);
    if (body)
        body->resolve(ctx);
}

namespace {

void expectBool(Expr* cond)
{
    if (cond && cond->type && !cond->type->realType()->isBool())
        cond->location.report(96);
}

} // namespace

void WhileStmt::check(ParseContext* ctx, unsigned depth)
{
    ctx->currentStmt = this;
    expectBool(cond);
    if (body)
        body->check(ctx, depth);
}

void WhileStmt::generate(FuncDecl* fd)
{
    fd->placeLabel(headLabel);
    Operand* r = cond->generateValue(fd, 4);
    fd->breakTargets.push_back(endLabel);
    fd->continueTargets.push_back(headLabel);
    stmtJump(fd, location, 2, endLabel, r);
    fd->releaseOperand(r);
    if (body)
        generateStatement(body, fd->ctx, fd);
    stmtJump(fd, location, 0, headLabel, nullptr);
    fd->placeLabel(endLabel);
    fd->breakTargets.pop_back();
    fd->continueTargets.pop_back();
}

ForStmt::ForStmt(Stmt* init, Expr* cond, Expr* stepExpr, Stmt* body, const Location& loc,
                 LabelNode* headLabel, LabelNode* continueLabel, LabelNode* endLabel)
    : Stmt(ForStmtKind, loc), init(init), cond(cond), stepExpr(stepExpr), body(body),
      headLabel(headLabel), continueLabel(continueLabel), endLabel(endLabel)
{
}

ForStmt::~ForStmt() = default;

void ForStmt::resolve(ParseContext* ctx)
{
    ctx->currentStmt = this;
    if (init)
        init->resolve(ctx);
    ctx->currentStmt = this;
    if (cond)
        cond->checkWith(false);
    if (stepExpr)
        stepExpr->checkWith(false);
    else if (stepStmt)
        stepStmt->resolve(ctx);
    if (body)
        body->resolve(ctx);
}

void ForStmt::check(ParseContext* ctx, unsigned depth)
{
    ctx->currentStmt = this;
    if (init)
        init->check(ctx, depth);
    expectBool(cond);
    if (body)
        body->check(ctx, depth);
}

void ForStmt::generate(FuncDecl* fd)
{
    if (init)
        generateStatement(init, fd->ctx, fd);
    fd->ctx->currentStmt = this;
    fd->placeLabel(headLabel);
    Operand* r = nullptr;
    if (cond) {
        r = cond->generateValue(fd, 4);
        stmtJump(fd, location, 2, endLabel, r);
    }
    fd->breakTargets.push_back(endLabel);
    fd->continueTargets.push_back(continueLabel);
    if (body)
        generateStatement(body, fd->ctx, fd);
    fd->placeLabel(continueLabel);
    if (stepStmt) {
        generateStatement(stepStmt, fd->ctx, fd);
        stmtJump(fd, location, 0, headLabel, nullptr);
    } else {
        // A step expression, or the bare jump back to the test, is a statement
        // of its own, so that TryNext after the body's last statement resumes
        // here rather than at the initialisation.
        FunctionPrivate* function = fd->function->d();
        CodeBlock* stepBlock = function->openBlock(ExprStmtKind);
        if (stepExpr)
            fd->releaseOperand(stepExpr->generateValue(fd, 7));
        stmtJump(fd, location, 0, headLabel, nullptr);
        stepBlock->last = static_cast<std::uint32_t>(function->insns.size()) - 1;
    }
    fd->placeLabel(endLabel);
    // held over the body and the step so that they cannot clobber it
    if (r)
        fd->releaseOperand(r);
    fd->breakTargets.pop_back();
    fd->continueTargets.pop_back();
}

// --- SwitchStmt ------------------------------------------------------------------------

SwitchStmt::SwitchStmt(Expr* tested, StmtList* cases, Stmt* defaultStmt, const Location& loc,
                       LabelNode* endLabel, LabelNode* defaultLabel)
    : Stmt(SwitchStmtKind, loc), tested(tested), cases(cases), defaultStmt(defaultStmt),
      defaultLabel(defaultLabel), endLabel(endLabel)
{
}

SwitchStmt::~SwitchStmt() = default;

void SwitchStmt::resolve(ParseContext* ctx)
{
    ctx->currentStmt = this;
    // the values of the clauses are compared with a tested expression of a
    // known type, also with one refused for its type
    bool testedOk = false;
    if (tested) {
        testedOk = tested->check() && tested->type;
        if (testedOk) {
            Type* real = tested->type->realType();
            if (!real->isBool() && !real->isNum() && !real->isString() && !real->isEnum())
                tested->location.report(109);
        }
    }
    if (tested && cases) {
        ListScope scope(ctx, cases);
        for (Stmt* item : cases->items) {
            auto* clause = static_cast<CaseStmt*>(item);
            bool fits = true;
            auto* list = clause->values && clause->values->kind == ExprListKind
                             ? static_cast<ExprList*>(clause->values)
                             : nullptr;
            if (list && testedOk) {
                for (Expr* value : list->items) {
                    ctx->currentStmt = this;
                    if (!value->checkWith(false) || !value->type)
                        continue;
                    Type* t = tested->type;
                    if (!t->isEquivalent(value->type)) {
                        if (t->isEnum() && value->type->isNum())
                            value->location.report(105);
                        else if (t->isNum() && value->type->isEnum())
                            value->location.report(106);
                        else {
                            value->location.report(107, value->type->name());
                            tested->location.report(108, t->name());
                        }
                        fits = false;
                        break;
                    }
                    if (!value->evaluate(value->type))
                        value->location.report(42);
                }
            }
            if (fits)
                clause->resolve(ctx);
        }
    }
    if (defaultStmt)
        defaultStmt->resolve(ctx);
}

void SwitchStmt::check(ParseContext* ctx, unsigned depth)
{
    ctx->currentStmt = this;
    ReturnAnalysis analysis(ctx, depth);
    if (cases) {
        ListScope scope(ctx, cases);
        for (Stmt* clause : cases->items)
            analysis.branch(clause);
    }
    analysis.branch(defaultStmt);
    analysis.finish();
}

void SwitchStmt::generate(FuncDecl* fd)
{
    fd->breakTargets.push_back(endLabel);
    if (tested) {
        Operand* r = tested->generateValue(fd, 4);
        if (cases && !cases->items.empty()) {
            FunctionPrivate* function = fd->function->d();
            const auto jumpIndex = static_cast<std::uint32_t>(function->insns.size());
            function->caseTables[jumpIndex];
            stmtJump(fd, tested->location, 3, defaultLabel, r);
            for (Stmt* item : cases->items) {
                auto* clause = static_cast<CaseStmt*>(item);
                auto* list = clause->values && clause->values->kind == ExprListKind
                                 ? static_cast<ExprList*>(clause->values)
                                 : nullptr;
                if (list) {
                    for (Expr* value : list->items) {
                        const std::optional<Value> constant = value->evaluate(value->type);
                        if (!constant)
                            ThrowUnexpected(kStmtSource, __LINE__);
                        const std::uint32_t literal = fd->literalIndex(*constant);
                        // a value listed twice keeps its first clause
                        function->caseTables[jumpIndex].emplace(
                            literal, static_cast<std::uint32_t>(function->insns.size()));
                    }
                }
                fd->placeLabel(clause->bodyLabel);
                if (clause->body)
                    generateStatement(clause->body, fd->ctx, fd);
                stmtJump(fd, clause->location, 0, endLabel, nullptr);
                // nothing jumps here; placed so that no label stays without position
                fd->placeLabel(clause->nextLabel);
            }
        }
        fd->releaseOperand(r);
    }
    fd->placeLabel(defaultLabel);
    if (defaultStmt)
        generateStatement(defaultStmt, fd->ctx, fd);
    fd->placeLabel(endLabel);
    fd->breakTargets.pop_back();
}

ErrorStmt::ErrorStmt(Expr* tested, StmtList* cases, Stmt* defaultStmt, const Location& loc,
                     LabelNode* endLabel, LabelNode* defaultLabel)
    : SwitchStmt(tested, cases, defaultStmt, loc, endLabel, defaultLabel)
{
    kind = ErrorStmtKind;
}

ErrorStmt::~ErrorStmt() = default;

void ErrorStmt::generate(FuncDecl* fd)
{
    SwitchStmt::generate(fd);
    fd->emit(location, OpcodeReturn, fd->noOperand());
}

void generateStatement(Stmt* stmt, ParseContext* ctx, FuncDecl* fd)
{
    if (!stmt || !ctx || !fd || !fd->function)
        ThrowUnexpected(kStmtSource, __LINE__);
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
            ThrowUnexpected(kStmtSource, __LINE__);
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
