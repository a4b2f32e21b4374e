// Call expressions: finding the callee, matching arguments to parameters and
// the call sequence.
#include "ulvar/lib/AST/private/Expr.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Stmt.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/private/SymbolTable.h"
#include "ulvar/lib/frontend/private/ParseContext.h"
#include "ulvar/lib/frontend/ulvar/ParserBase.h"
#include "ulvar/lib/vmcore/Operand.h"

#include <algorithm>

namespace ulvar {

namespace {

constexpr std::string_view kCallExprSource = "src/ulvar/lib/AST/private/CallExpr";
// An argument is one of the expression nodes, whose unit names its errors.
constexpr std::string_view kArgExprSource = "src/ulvar/lib/AST/private/Expr";
// Internal errors name their case by a fixed line number under the unit's
// source name, whatever this file's own layout.
constexpr int kAggregateArgumentLine = 687;
constexpr int kCallWithoutCalleeLine = 758;
constexpr int kCallWithoutFunctionLine = 774;
constexpr int kNamedArgumentMismatchLine = 780;

template <typename Node, typename... Args>
Node* makeCallNode(ParseContext* ctx, Args&&... args)
{
    // The node's memory belongs to the context's arena, so nothing here deletes a node and none
    // may be used after the arena is gone.
    return std::pmr::polymorphic_allocator<>(ctx->arena())
        .new_object<Node>(std::forward<Args>(args)...);
}

// The function a variable holds, or null.
Function* heldFunction(Var* var)
{
    // realVar is followed first, so an extern gives the function of the routine it stands for.
    // Null covers several cases alike: no variable, an undefined one, a type that is no routine
    // type, and a routine type without a value.
    Var* real = var ? var->realVar() : nullptr;
    if (!real || real->isUndefined())
        return nullptr;
    Type* type = real->type();
    if (!type || !type->realType()->isProto() || !real->value())
        return nullptr;
    return Value::ValueToFunction(real->value());
}

ProtoType* protoOf(Type* type)
{
    // Working on the real type lets an alias of a routine type count as a routine type.
    Type* real = type ? type->realType() : nullptr;
    return real && real->isProto() ? static_cast<ProtoType*>(real->d()) : nullptr;
}

bool isBefore(const Location& a, const Location& b)
{
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// Puts stmt before the statement being checked; false when there is no list
// that holds it (a call outside a routine body).
bool insertBeforeCurrent(ParseContext* ctx, Stmt* stmt)
{
    StmtList* list = ctx->currentStmtList;
    if (!list || !ctx->currentStmt)
        return false;
    auto here = std::find(list->items.begin(), list->items.end(), ctx->currentStmt);
    if (here == list->items.end())
        return false;
    // Each new statement lands directly in front of the current one, so several insertions for one
    // call run in the order in which they were made.
    list->items.insert(here, stmt);
    return true;
}

} // namespace

// --- ArgExpr -----------------------------------------------------------------------

ArgExpr::ArgExpr(ParseContext* ctx, std::string_view name, Expr* expr, const Location& loc)
    : Expr(ArgExprKind, ctx, voidType(), loc), name(name), expr(expr)
{
    growOver(expr);
}

ArgExpr::~ArgExpr() = default;

bool ArgExpr::check()
{
    const bool result = expr->checkWith(true);
    type = expr->type;
    // A call through a local variable carries the variable's routine type as its own type, while
    // the argument's value is what the routine returns. The type is therefore replaced by the
    // return type.
    if (expr->isCall() && type && type->realType()->isProto())
        type = static_cast<ProtoType*>(type->realType()->d())->returnType;
    return result;
}

Operand* ArgExpr::generate(FuncDecl* fd)
{
    if (expr->isAggregate())
        ThrowUnexpected(kArgExprSource, kAggregateArgumentLine);
    // The mode tells the push whether the argument goes by reference, 1, or by value, 0. checkArg
    // sets byRef, so it has to run before this.
    const Operand mode(static_cast<unsigned char>(byRef ? 1 : 0));
    if (expr->isCall()) {
        // the result goes through a hidden variable, which is what is pushed
        FunctionPrivate* f = fd->function->d();
        // The number of variables so far keeps hidden names apart: in a routine main with 3
        // variables this one is __var_main_3. Those made in checkArg end in two more underscores
        // and cannot clash with it.
        const std::string varName = "__var_" + std::string(fd->function->name()) + "_"
                                    + std::to_string(f->vars.size());
        Var* var = f->createVar(CommonVar, fd->function->module()->addString(varName), type,
                                expr->location);
        auto* ref = makeCallNode<EntireVarExpr>(ctx, ctx, var, expr->location);
        Operand* address = ref->generateValue(fd, 1);
        storeValue(fd, address, type, expr);
        fd->emit(location, OpcodePush, &mode, address);
        fd->releaseOperand(address);
        return fd->noOperand();
    }
    Operand* value = expr->generateValue(fd, 7);
    fd->emit(location, OpcodePush, &mode, value);
    fd->releaseOperand(value);
    return fd->noOperand();
}

// --- CallExpr ----------------------------------------------------------------------

CallExpr::CallExpr(ParseContext* ctx, Expr* qualifier, std::string_view name, ArgExpr* first,
                   ExprList* list, const Location& loc)
    : Expr(CallExprKind, ctx, voidType(), loc), qualifier(qualifier), name(name),
      args(ctx ? static_cast<std::pmr::memory_resource*>(ctx->arena()) : DefaultArena()),
      namedArgs(ctx ? static_cast<std::pmr::memory_resource*>(ctx->arena()) : DefaultArena())
{
    if (first)
        args.push_back(first);
    growOver(qualifier);
    growOver(first);
    if (!list)
        return;
    for (Expr* item : list->items) {
        growOver(item);
        // Tested before the cast below, which would be undefined on another kind of node.
        if (item->kind != ArgExprKind)
            ThrowUnexpected(kCallExprSource, __LINE__);
        // A name marks an argument for an optional parameter. In f(a, x=1, b) with a as first,
        // args becomes a, b and namedArgs becomes x; the order between the two groups is lost.
        auto* arg = static_cast<ArgExpr*>(item);
        (arg->name.empty() ? args : namedArgs).push_back(arg);
    }
}

CallExpr::~CallExpr() = default;

bool CallExpr::check()
{
    // The result is kept because checking changes the node: it can put "this" in front of args,
    // fill defaults into namedArgs and insert statements. An argument that is a call gets checked
    // more than once, from signatureName and again from checkArg, and a second run would do all
    // this twice.
    if (!m_checked)
        m_checked = checkOnce();
    return *m_checked;
}

bool CallExpr::checkOnce()
{
    if (!ctx)
        ThrowUnexpected(kCallExprSource, __LINE__);
    FuncDecl* caller = ctx->currentFunc;
    Module* module = ctx->module;

    // 1. a callable local variable or parameter; a module-level initialiser
    // has none
    static const std::vector<Var*> none;
    const std::vector<Var*>& locals = caller ? caller->function->vars() : none;
    for (std::size_t i = 0; i < locals.size(); ++i) {
        Var* var = locals[i];
        if (var->name() != name)
            continue;
        // The first local of that name ends the search. It hides a routine of the same name in the
        // module, and a failed check below does not fall back to that routine.
        callee = var;
        type = var->type();
        viaVariable = true;
        if (i < caller->function->paramsCount()) {
            if (!namedArgs.empty()) {
                namedArgs.front()->location.report(36);
                return false;
            }
        } else if (isBefore(location, var->location())) {
            location.report(124);
            return false;
        }
        ProtoType* proto = protoOf(var->type());
        if (!proto) {
            // reported here: a call statement never asks for a type, and a
            // variable that holds no routine cannot be called
            location.report(71, var->name());
            return false;
        }
        // A routine type without parameters may have no list at all, which counts as 0. The loop
        // below touches the list only when there are arguments, and by then the counts are equal.
        const std::size_t count = proto->params ? proto->params->size() : 0;
        if (args.size() != count) {
            location.report(48);
            return false;
        }
        for (std::size_t k = 0; k < args.size(); ++k) {
            ArgExpr* arg = args[k];
            if (!arg->checkWith(false))
                return false;
            // A routine type gives types but no parameter variables, so these arguments are
            // compared here and do not go through checkArg.
            Type* expected = (*proto->params)[k];
            if (!arg->expr->type || !expected || !expected->isEquivalent(arg->expr->type)) {
                arg->location.report(51, expected ? expected->name() : "VOID");
                return false;
            }
        }
        return true;
    }

    // 2. the full name
    std::string fullName(name);
    if (qualifier) {
        if (!qualifier->checkWith(false))
            return false;
        Type* real = qualifier->type ? qualifier->type->realType() : nullptr;
        if (!real || !real->isRecord()) {
            qualifier->location.report(64);
            return false;
        }
        // The real type's name is used, so a variable declared through an alias finds the same
        // routines. For p of record type Point, p.shift looks for Point.shift.
        fullName = std::string(real->name()) + "." + std::string(name);
    } else if (ctx->currentRecordType) {
        // A bare name inside a record is first tried as a routine of that record. In Point,
        // reset(5) becomes Point.reset with the arguments this and 5, and the later steps count
        // and check "this" like a written argument. When no such routine is found, the bare name
        // stays.
        const std::string qualified =
            std::string(ctx->currentRecordType->name()) + "." + std::string(name);
        Var* sibling = module->findVar(qualified, false);
        Function* siblingFunction = heldFunction(sibling);
        if (siblingFunction && !siblingFunction->vars().empty()) {
            Var* self = siblingFunction->getVar(0);
            auto* ref = makeCallNode<EntireVarExpr>(ctx, ctx, self, location);
            args.insert(args.begin(), makeCallNode<ArgExpr>(ctx, ctx, "this", ref, location));
            fullName = qualified;
        }
    }

    // 3. resolution
    const std::string resolved = resolveCallee(fullName);
    if (!callee) {
        location.report(39, fullName);
        return false;
    }
    if (!protoOf(callee->type())) {
        location.report(71, callee->name());
        return false;
    }
    // Fetched before step 4 may exchange callee for an extern, so the parameters, defaults and
    // result type below are read from the routine itself.
    Function* function = heldFunction(callee);
    if (!function) {
        location.report(39, fullName);
        return false;
    }

    // 4. a routine of another module is declared here as an extern
    if (callee->module() != module) {
        const std::string_view externName = module->addString(resolved);
        // An extern left by an earlier call is used again, and a new one is made only when the
        // name is free. If the name belongs to some other symbol, callee stays the variable of the
        // other module.
        auto* existing = dynamic_cast<Var*>(module->d()->symbolTable()->find(externName, false));
        if (existing && existing->isExtern()) {
            callee = existing;
        } else if (!existing) {
            Var* externVar = module->d()->createExternVar(externName, location);
            Function* externFunction = module->d()->createExternFunction(externName, location);
            if (externVar->isUndefined()) {
                // the task scope knows the routine by another name
                externVar->setReal(callee->realVar());
                externVar->setUndefined(false);
                externVar->setType(callee->type());
            }
            if (externFunction->isUndefined()) {
                externFunction->setReal(function);
                externFunction->setUndefined(false);
            }
            callee = externVar;
        }
    }

    // 5. the result type
    Type* returnType = function->type();
    // Only a type that belongs to another module and is not yet known here by name gets an extern.
    // A type without a module is left alone.
    if (returnType && returnType->module() && returnType->module() != module
        && !module->d()->symbolTable()->findType(returnType->name(), false))
        module->d()->createExternType(returnType->name(), location);
    type = returnType ? returnType : voidType();

    // 6. natives take at most 127 arguments
    if (function->isOpaque() && args.size() + namedArgs.size() > 127)
        location.report(32);

    // 7. arity
    const std::size_t required = function->requiredParamsCount();
    // Named arguments do not count here, as they go to optional parameters. With two required
    // parameters f(1, 2, x=3) passes and f(1, x=3) fails; a "this" added above counts as one of
    // the two.
    if (args.size() != required && !function->hasVargs()) {
        location.report(48);
        function->location().report(9);
        return false;
    }

    // 8. positional arguments
    for (std::size_t k = 0; k < args.size(); ++k) {
        ArgExpr* arg = args[k];
        arg->callee = function;
        // A null parameter marks an extra argument of a variable list: with one required parameter
        // and three arguments, the first is checked against its parameter and the other two get
        // null.
        if (!checkArg(k < required ? function->getVar(k) : nullptr, arg))
            return false;
    }

    // 9. no aggregates in a variable argument list
    if (function->hasVargs()) {
        for (std::size_t k = required; k < args.size(); ++k) {
            if (args[k]->expr->isAggregate()) {
                args[k]->location.report(50);
                return false;
            }
        }
    }

    // 10. optional parameters in declaration order
    const bool isRaise = function->name() == "Raise";
    // The written arguments move to given, and namedArgs is rebuilt with exactly one entry for
    // each optional parameter, in declaration order, which generate relies on. With optional x, y
    // and z, f(z=3, x=1) becomes x=1, y with its default, z=3.
    std::pmr::vector<ArgExpr*> given(std::move(namedArgs));
    // A vector that was moved from has no specified content, so a fresh one takes its place, on
    // the same memory resource.
    namedArgs = std::pmr::vector<ArgExpr*>(given.get_allocator());
    for (std::size_t j = required; j < function->paramsCount(); ++j) {
        Var* param = function->getVar(j);
        auto found = std::find_if(given.begin(), given.end(),
                                  [param](ArgExpr* a) { return a->name == param->name(); });
        ArgExpr* arg = nullptr;
        if (found == given.end()) {
            // A by-reference parameter gets a literal without a value even if it has a default, as
            // a default has no variable to refer to. The writable test in checkArg lets a void
            // literal pass.
            LiteralExpr* value = nullptr;
            if (param->isByRef() || !param->value() || !param->value()->type())
                value = makeCallNode<LiteralExpr>(ctx, ctx, param->location());
            else
                value = makeCallNode<LiteralExpr>(ctx, ctx, *param->value(), param->location());
            arg = makeCallNode<ArgExpr>(ctx, ctx, param->name(), value, location);
            if (isRaise && !ctx->inErrorHandler)
                location.report(90);
        } else {
            arg = *found;
            // Taking out each argument that found its parameter leaves just the unmatched ones for
            // step 11. Of f(x=1, x=2) the first is used and the second stays behind and is
            // reported.
            given.erase(found);
            if (isRaise && ctx->inErrorHandler)
                arg->location.report(91);
        }
        arg->callee = function;
        if (!checkArg(param, arg))
            return false;
        namedArgs.push_back(arg);
    }

    // 11. names that match no parameter
    if (!given.empty()) {
        // All of them are reported before the call fails, so one run shows each wrong name.
        for (ArgExpr* arg : given)
            arg->location.report(54);
        return false;
    }

    // 12. the checks of particular routines
    ParserBase* parser = ctx->parser;
    return parser ? parser->checkCall(function->name(), this) : true;
}

bool CallExpr::checkArg(Var* param, ArgExpr* arg)
{
    // 1. a boolean expression bound lazily
    if (arg->expr->isEntireVar() && arg->lazyExpr) {
        // Here expr is a variable that can hold a function, and lazyExpr is the expression itself.
        // A boolean parameter or a variable argument list wants the value, so the expression takes
        // the variable's place and the function is marked as not compiled. For other parameter
        // types the variable stays.
        Type* paramType = param ? param->type() : nullptr;
        if (!param || (paramType && paramType->realType()->isBool())) {
            if (Function* lambda = heldFunction(static_cast<EntireVarExpr*>(arg->expr)->var)) {
                if (FuncDecl* decl = lambda->d()->decl)
                    decl->notCompiled = true;
            }
            arg->expr = arg->lazyExpr;
        } else if (arg->lazyExpr->kind == BinaryOpExprKind
                   || arg->lazyExpr->kind == UnaryOpExprKind) {
            auto* op = static_cast<OpExpr*>(arg->lazyExpr);
            bool ok = true;
            // Either of the two can be null, depending on the operator. A plain variable among
            // them must be known to the module's symbol table; both are looked at before failing,
            // so two unknown names give two reports.
            for (Expr* operand : {op->lhs, op->operand}) {
                if (!operand || !operand->isEntireVar())
                    continue;
                Var* var = static_cast<EntireVarExpr*>(operand)->var;
                Symbol* known = ctx->module->d()->symbolTable()->find(var->name(), true);
                if (!known || known->isUndefined()) {
                    operand->location.report(73, var->name());
                    ok = false;
                }
            }
            if (!ok)
                return false;
        }
    }

    // 2. an extra argument of a variable argument list
    if (!param) {
        arg->checkWith(true);
        return true;
    }

    // 3. an argument for a parameter
    if (!arg->check())
        return false;
    // The parameter's type may belong to another module, so the comparisons below use what this
    // module imports for it.
    Type* imported = ctx->module->d()->importType(param->type());
    Type* p = imported ? imported->realType() : nullptr;
    if (!p)
        return false;
    if (arg->expr->isCall()) {
        auto* inner = static_cast<CallExpr*>(arg->expr);
        if (inner->callee && inner->callee->type() && inner->callee->type()->isAlias()) {
            inner->location.report(38);
            return false;
        }
        // A routine that can cause motion may not run while arguments are being evaluated;
        // checkPrint keeps the same rule for its arguments.
        Function* innerFunction = heldFunction(inner->callee);
        if (innerFunction && innerFunction->canMotion()) {
            inner->location.report(37);
            return false;
        }
    }
    bool rewritten = false;
    if (arg->expr->isAggregate()) {
        if (!p->isRecord() && !p->isArray()) {
            arg->location.report(51, p->name());
            param->location().report(9);
            return false;
        }
        FuncDecl* caller = ctx->currentFunc;
        if (!caller) {
            // a module-level initialiser has no statement to fill a variable
            arg->location.report(118, "aggregate argument outside a routine");
            return false;
        }
        // An aggregate cannot be pushed, so a hidden variable takes its value in a statement
        // placed before the current one. In main with 4 variables, f([1, 2]) becomes
        // __var_main_4__ := [1, 2] followed by f(__var_main_4__).
        const std::string varName = "__var_" + std::string(caller->function->name()) + "_"
                                    + std::to_string(caller->function->vars().size()) + "__";
        VarDecl* vd = caller->addVar(ctx->module->addString(varName), p, Location(), CommonVar,
                                     nullptr, nullptr, false);
        Expr* aggregate = arg->expr;
        auto* target = makeCallNode<EntireVarExpr>(ctx, ctx, vd->var, aggregate->location);
        auto* assign = makeCallNode<AssignStmt>(ctx, target, aggregate, aggregate->location);
        Stmt* current = ctx->currentStmt;
        if (!insertBeforeCurrent(ctx, assign)) {
            aggregate->location.report(118, "aggregate argument outside a statement list");
            return false;
        }
        assign->resolve(ctx);
        // Put back after resolving the assignment, because a further aggregate of the same call
        // looks for this statement in the list to find its place.
        ctx->currentStmt = current;
        arg->expr = makeCallNode<EntireVarExpr>(ctx, ctx, vd->var, aggregate->location);
        arg->type = vd->var->type();
        rewritten = true;
    }
    Type* argType = arg->type;
    // The hidden variable was declared with the parameter's own type and needs no comparison. A
    // missing or void type also passes, which lets the literal without a value stand for an
    // omitted parameter.
    const bool fits = rewritten || !argType || argType->isVoid() || argType->isEquivalent(p);
    if (!fits) {
        if (p->isVoidProtoWithoutParams()) {
            arg->location.report(26);
        } else {
            arg->location.report(51, p->name());
            param->location().report(9);
        }
        return false;
    }
    if (param->isByRef()) {
        // A hidden variable is refused although it could be written: the routine would change a
        // copy that the caller never sees. The void literal stands for an optional parameter that
        // was left out.
        const bool writable = arg->expr->isVoidLiteral() || (arg->expr->isLvalue() && !rewritten);
        if (!writable) {
            arg->location.report(112);
            param->location().report(9);
            return false;
        }
    }
    arg->byRef = param->isByRef();
    return true;
}

void CallExpr::checkType(Type* expected)
{
    if (!callee || !expected)
        return;
    ProtoType* proto = protoOf(callee->type());
    if (!proto)
        return; // check() reported it
    Type* r = proto->returnType;
    // Where a routine is expected and the call yields something else, the message names the
    // callee, as the routine itself may have been meant and not its result. In the other cases the
    // result type is compared with the expected one.
    const bool expectedProto = expected->realType()->isProto();
    const bool resultProto = r && r->realType()->isProto();
    if (!expectedProto || resultProto) {
        if (!r || !expected->isEquivalent(r))
            location.report(117, expected->name());
    } else {
        location.report(74, callee->name());
    }
}

bool CallExpr::checkPrint()
{
    // The first argument is the format, so a call without arguments has nothing to print.
    if (args.empty()) {
        location.report(53);
        return false;
    }
    for (ArgExpr* arg : args) {
        if (arg->expr->isCall()) {
            Function* f = heldFunction(static_cast<CallExpr*>(arg->expr)->callee);
            if (f && f->canMotion()) {
                arg->expr->location.report(37);
                return false;
            }
        }
        if (arg->expr->isEntireVar() && arg->expr->type && arg->expr->type->realType()->isProto()) {
            arg->expr->location.report(70, static_cast<EntireVarExpr*>(arg->expr)->var->name());
            return false;
        }
    }
    Expr* format = args.front()->expr;
    if (format->isLiteral()) {
        // Placeholders can be counted only when the format is a literal; a format held in a
        // variable is not known yet and passes. "{} of {}" has two placeholders and needs three
        // arguments with the format itself.
        const Value& value = static_cast<LiteralExpr*>(format)->value;
        if (value.realType() && value.realType()->isString()) {
            const char* text = value.getString();
            std::size_t placeholders = 0;
            for (const char* c = text; c && *c; ++c) {
                // Looking one character ahead stays inside the text: at the last character it
                // reads the closing zero.
                if (c[0] == '{' && c[1] == '}')
                    ++placeholders;
            }
            if (placeholders != args.size() - 1) {
                args.front()->location.report(52);
                return false;
            }
        }
    }
    return true;
}

Operand* CallExpr::generate(FuncDecl* fd)
{
    if (!callee)
        ThrowUnexpected(kCallExprSource, kCallWithoutCalleeLine);
    // The positional arguments are pushed first, then the named ones, and the call carries the
    // count of both. With one required parameter and two optional ones, f(a) pushes three values,
    // the last two being the defaults that checkOnce filled in.
    for (ArgExpr* arg : args)
        arg->generate(fd);
    std::size_t count = args.size();
    bool result = false;
    if (viaVariable) {
        for (ArgExpr* arg : namedArgs) {
            arg->generate(fd);
            ++count;
        }
        result = !(callee->type() && callee->type()->isVoid());
    } else {
        Function* function = heldFunction(callee);
        // An extern only stands for the routine; the parameters to compare with are those of the
        // real function.
        if (function && function->isExtern())
            function = function->realFunction();
        if (!function)
            ThrowUnexpected(kCallExprSource, kCallWithoutFunctionLine);
        const std::size_t required = function->requiredParamsCount();
        for (std::size_t j = required; j < function->paramsCount(); ++j) {
            // Optional parameter j belongs to entry j - required: with 2 required out of 4,
            // parameters 2 and 3 take entries 0 and 1. A missing entry or another name means that
            // namedArgs is not in the order checkOnce builds, and the pushed values would reach
            // the wrong parameters.
            const std::size_t k = j - required;
            if (k >= namedArgs.size() || namedArgs[k]->name != function->getVar(j)->name())
                ThrowUnexpected(kCallExprSource, kNamedArgumentMismatchLine);
            namedArgs[k]->generate(fd);
            ++count;
        }
        result = function->type() && !function->type()->isVoid();
    }
    Operand* target = fd->variableOperand(callee);
    const Operand number(static_cast<unsigned char>(count & 0xFF));
    fd->emit(location, OpcodeCall, target, &number);
    fd->releaseOperand(target);
    // Without a result there is nothing on the stack to pop, and no register is taken.
    if (!result)
        return fd->noOperand();
    Operand* reg = fd->allocRegister(false);
    fd->emit(location, OpcodePop, reg);
    Type* real = type ? type->realType() : nullptr;
    if (real && real->isRecord() && fd->function) {
        // A record result sits in the callee's return slot, which the next
        // call reuses: each call keeps its own copy until the expression is done.
        const std::string varName = "__call_" + std::string(fd->function->name()) + "_"
                                    + std::to_string(fd->function->vars().size()) + "__";
        VarDecl* vd = fd->addVar(ctx->module->addString(varName), type, Location(), CommonVar,
                                 nullptr, nullptr, false);
        Operand* address = fd->variableOperand(vd->var);
        // The result is first stored in the copy; then reg is loaded from the copy, since what it
        // held still refers to the return slot.
        fd->emit(location, OpcodeStore, address, reg);
        fd->emit(location, OpcodeMove, reg, address);
        fd->releaseOperand(address);
    }
    return reg;
}

// --- callee resolution -------------------------------------------------------------

std::string CallExpr::resolveCallee(const std::string& fullName)
{
    // Three tries, from exact to loose: the plain name, the name with the argument types, then a
    // search through the overloads. For add(1, 2) with num arguments these are "add", "add(num,
    // num)" and whatever findAll gives for "add". A hit on the plain name wins without a look at
    // the arguments.
    SymbolTable* table = ctx->module->d()->symbolTable();
    if (auto* var = dynamic_cast<Var*>(table->find(fullName, true))) {
        callee = var;
        return fullName;
    }
    const std::string signature = signatureName(fullName);
    // Getting the plain name back means that no signature could be formed, and that name has just
    // been tried.
    if (signature != fullName) {
        if (auto* var = dynamic_cast<Var*>(table->find(signature, true))) {
            callee = var;
            return signature;
        }
    }
    return findOverload(fullName);
}

std::string CallExpr::signatureName(const std::string& fullName)
{
    // Builds the form in which overloads are named, a trailing = marking an optional parameter: f
    // with a num, a string and a named num gives "f(num, string, num=)". Named arguments appear in
    // the order of the call, so another order than the declared one can miss here and is left to
    // findOverload.
    std::string text = fullName + "(";
    for (std::size_t k = 0; k < args.size(); ++k) {
        ArgExpr* arg = args[k];
        if (arg->expr->type && arg->expr->type->realType()->isProto())
            return fullName;
        // The type is known only after the check. A failure is not acted on here, since checkArg
        // checks the argument again and ends the call.
        arg->check();
        if (k > 0)
            text += ", ";
        text += arg->type ? std::string(arg->type->name()) : std::string("VOID");
    }
    for (std::size_t l = 0; l < namedArgs.size(); ++l) {
        ArgExpr* arg = namedArgs[l];
        if (arg->expr->type && arg->expr->type->realType()->isProto())
            return fullName;
        if (l > 0 || !args.empty())
            text += ", ";
        arg->check();
        text += arg->type ? std::string(arg->type->name()) : std::string("VOID");
        text += "=";
    }
    return text + ")";
}

std::string CallExpr::findOverload(const std::string& fullName)
{
    SymbolTable* table = ctx->module->d()->symbolTable();
    const std::vector<Symbol*> candidates = table->findAll(fullName, true);
    const bool withAggregate = std::any_of(args.begin(), args.end(),
                                           [](ArgExpr* a) { return a->expr->isAggregate(); });
    for (Symbol* candidate : candidates) {
        auto* var = dynamic_cast<Var*>(candidate);
        if (!var)
            continue;
        const std::string candidateName(candidate->name());
        // Only names that carry a parameter list can be compared; a candidate without brackets is
        // passed over.
        const std::size_t open = candidateName.find('(');
        const std::size_t close =
            open == std::string::npos ? std::string::npos : candidateName.find(')', open);
        if (close == std::string::npos)
            continue;
        const std::vector<ParamDescriptor> params =
            splitParams(std::string_view(candidateName).substr(open + 1, close - open - 1));
        // a candidate with fewer parameters cannot take the call; later ones may
        if (params.size() < args.size())
            continue;
        std::size_t required = 0;
        std::size_t optional = 0;
        for (const ParamDescriptor& p : params)
            ++(p.optional ? optional : required);
        // Positional arguments must match the required parameters in number, while optional ones
        // may be left out. "f(num, num=)" takes f(1) and f(1, x=2), but not f(1, 2).
        if (args.size() != required || optional < namedArgs.size())
            continue;
        std::vector<Type*> expected;
        // An aggregate has no type name to compare, so with one among the positional arguments the
        // parameter types are looked up by name and every argument is compared with its type by
        // structure. Otherwise the arguments' own types serve and names are compared. A null entry
        // in either case rules the candidate out.
        if (withAggregate) {
            for (const ParamDescriptor& p : params)
                expected.push_back(table->findType(p.typeName, true));
        } else {
            for (ArgExpr* a : args)
                expected.push_back(a->type);
            for (ArgExpr* a : namedArgs)
                expected.push_back(a->type);
        }
        auto matches = [&](std::size_t k, ArgExpr* arg) {
            if (k >= expected.size() || !expected[k] || k >= params.size())
                return false;
            if (withAggregate)
                return aggregateMatches(expected[k], arg->expr);
            const std::string argName(arg->type ? arg->type->name() : std::string_view());
            return argName == params[k].typeName || typeNamesMatch(params[k].typeName, argName);
        };
        bool all = true;
        for (std::size_t k = 0; k < args.size() && all; ++k)
            all = matches(k, args[k]);
        // A signature holds types but no parameter names, so the named arguments are compared with
        // the optional types in sequence; checkOnce matches the names later.
        for (std::size_t l = 0; l < namedArgs.size() && all; ++l)
            all = matches(required + l, namedArgs[l]);
        if (all) {
            callee = var;
            // The first candidate that fits wins, so the order of findAll decides between several.
            // If none fits, callee stays null.
            break;
        }
    }
    return qualifiedName(callee, fullName);
}

std::vector<CallExpr::ParamDescriptor> CallExpr::splitParams(std::string_view text)
{
    std::vector<ParamDescriptor> result;
    // Without this an empty list, as in "f()", would yield one parameter with an empty type name.
    if (text.empty())
        return result;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        std::string_view piece =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                               : comma - start);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
            piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t'))
            piece.remove_suffix(1);
        ParamDescriptor descriptor;
        // The blanks have to be gone by now, or the = would not be the last character. "num,
        // string=" gives a required num and an optional string.
        if (!piece.empty() && piece.back() == '=') {
            descriptor.optional = true;
            piece.remove_suffix(1);
        }
        descriptor.typeName = std::string(piece);
        result.push_back(std::move(descriptor));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return result;
}

bool CallExpr::typeNamesMatch(std::string_view param, std::string_view arg)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < param.size() && j < arg.size()) {
        if (param[i] == '[' && arg[j] == '[') {
            const std::size_t pe = param.find(']', i);
            const std::size_t ae = arg.find(']', j);
            if (pe == std::string_view::npos || ae == std::string_view::npos)
                return false;
            const std::string_view pc = param.substr(i + 1, pe - i - 1);
            const std::string_view ac = arg.substr(j + 1, ae - j - 1);
            // A star in the parameter takes any bound, but not the other way round: "num[*]"
            // matches "num[5]", while "num[3]" matches neither "num[5]" nor "num[*]".
            if (pc != "*" && pc != ac)
                return false;
            i = pe + 1;
            j = ae + 1;
            continue;
        }
        if (param[i] != arg[j])
            return false;
        ++i;
        ++j;
    }
    // Both names must be used up, or "num" would match "num[5]" as its beginning.
    return i == param.size() && j == arg.size();
}

bool CallExpr::aggregateMatches(Type* type, Expr* e)
{
    if (!type)
        return false;
    Type* real = type->realType();
    // Goes down item by item, as an aggregate is judged by its shape. For a record of a num and an
    // array of two nums, [1, [2, 3]] fits and [1, [2]] does not. An aggregate never fits a type
    // that is neither array nor record.
    if (e->isAggregate()) {
        auto* aggregate = static_cast<AggregateExpr*>(e);
        if (real->isArray()) {
            const ArrayType* array = real->d()->asArray();
            // an unbounded array takes any count, each of its element type
            if (array->dimension != -1
                && aggregate->items.size() != static_cast<std::size_t>(array->dimension))
                return false;
            return std::all_of(aggregate->items.begin(), aggregate->items.end(),
                               [array](Expr* item) { return aggregateMatches(array->element, item); });
        }
        if (real->isRecord()) {
            const auto& fields = real->d()->asRecord()->fields;
            if (aggregate->items.size() != fields.size())
                return false;
            for (std::size_t k = 0; k < fields.size(); ++k) {
                if (!aggregateMatches(fields[k]->type, aggregate->items[k]))
                    return false;
            }
            return true;
        }
        return false;
    }
    // An item that is no aggregate needs a type of its own, even where the expected type takes
    // anything.
    return e->type && (type->isEquivalent(e->type) || type->isAny());
}

std::string CallExpr::qualifiedName(Var* var, const std::string& fullName)
{
    // Without an overload the plain name goes back, which is what the message about the unknown
    // routine shows. Otherwise the module is put in front: go(num) in module arm becomes
    // "arm::go(num)".
    if (!var)
        return fullName;
    return std::string(var->module()->name()) + "::" + std::string(var->name());
}

} // namespace ulvar
