/*
 * Builds the syntax tree for a module's types, variables, functions and statements, and runs the
 * resolve and check steps on variables and functions. ModuleDecl acts as the factory: it reads the
 * current block state, function and record from the shared ParseContext, asks the Module for the
 * matching type, variable or function, and links that object to a new declaration node. User
 * errors are reported at a Location, often with a null result, while broken internal assumptions
 * go to ThrowUnexpected. VarDecl::resolve has to run before VarDecl::checkInitializer, which reads
 * the state that resolve leaves behind.
 */
#include "ulvar/lib/AST/private/Decl.h"

#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/AST/private/Stmt.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/private/SymbolTable.h"
#include "ulvar/lib/frontend/private/ParseContext.h"

#include <memory_resource>

namespace ulvar {

namespace {

// Passed with the line number to ThrowUnexpected. Code after such calls goes on to use the pointer
// just tested, so it relies on that function not returning.
constexpr std::string_view kDeclSource = "src/ulvar/lib/AST/private/Decl";
// Limit for one variable list, applied separately to the module and to each function. It is
// compared with >= before a variable is added, so a list of 32767 accepts one more and a list of
// 32768 refuses.
constexpr std::size_t MaxVariables = 32768;

// Constructs a node in the context's arena and forwards the arguments to its constructor. Nothing
// in these methods deletes a node, so the pointers stored in lists and back links depend on the
// arena outliving them.
template <typename Node, typename... Args>
Node* makeDeclNode(ParseContext* ctx, Args&&... args)
{
    return std::pmr::polymorphic_allocator<>(ctx->arena())
        .new_object<Node>(std::forward<Args>(args)...);
}

// Picks the memory for containers inside a node. A pmr container keeps the resource it is
// constructed with, so the choice has to be made in the constructor's initialiser list; a null
// context falls back to DefaultArena().
std::pmr::memory_resource* nodeMemory(ParseContext* ctx)
{
    return ctx ? static_cast<std::pmr::memory_resource*>(ctx->arena()) : DefaultArena();
}

// Tells whether a type falls under the placement rules for interrupt numbers and signals. Null
// gives false, which lets addVar and makeGlobalVarDecl pass a type that was not given.
bool isInterruptType(Type* type)
{
    if (!type)
        return false;
    return type->name() == "INTNUM" || type->isSignal();
}

} // namespace

// --- Decl --------------------------------------------------------------------------

Decl::Decl(std::int32_t kind, std::string_view name, const Location& loc, Scope scope,
           ParseContext* ctx)
    : name(name), scope(scope), location(loc), kind(kind), ctx(ctx)
{
}

Decl::~Decl() = default;

RecordDecl::RecordDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx,
                       Type* recordType)
    : Decl(RecordDeclKind, name, loc, scope, ctx), members(nodeMemory(ctx)), recordType(recordType)
{
}

RecordDecl::~RecordDecl() = default;

// Adds a member in source order. A field that follows a method is reported at the record's own
// location but is still appended, so the member list stays complete after the error.
void RecordDecl::addMember(Decl* member)
{
    if (member && member->kind == FieldDeclKind) {
        for (Decl* existing : members) {
            if (existing->kind == FuncDeclKind)
                location.report(98, member->name);
        }
    }
    members.push_back(member);
}

FieldDecl::FieldDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx,
                     Field* field)
    : Decl(FieldDeclKind, name, loc, scope, ctx), field(field)
{
}

FieldDecl::~FieldDecl() = default;

EnumDecl::EnumDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx,
                   Type* enumType)
    : Decl(EnumDeclKind, name, loc, scope, ctx), enumType(enumType)
{
}

EnumDecl::~EnumDecl() = default;

// Gives a member without an explicit value the last member's value plus one, starting at 0. Two
// such members get 0 and 1; after one stored as 10 the next gets 11, and after one stored as -5 it
// gets -4. The count follows the last member appended, not the largest value.
void EnumDecl::addMember(std::string_view memberName, const Location& loc)
{
    const auto& members = enumType->d()->asEnum()->members;
    const int value = members.empty() ? 0 : members.back().value + 1;
    addMemberValue(memberName, loc, value, false);
}

// Common end point for the three ways to add a member, so the duplicate test lives here. A
// repeated name is reported at both places and nothing is appended, which keeps the first value
// and leaves the automatic numbering where it was.
void EnumDecl::addMemberValue(std::string_view memberName, const Location& loc, int value,
                              bool negate)
{
    if (const EnumMember* existing = enumType->d()->asEnum()->findMember(memberName)) {
        loc.report(111, memberName);
        existing->location.report(9);
        return;
    }
    ctx->module->appendEnumMember(enumType, memberName, negate ? -value : value, loc);
}

// Takes the value from a member already present in the same enum, so a name declared further down
// is not found and is reported. With negate set, a target holding 3 yields a new member holding
// -3.
void EnumDecl::addMemberAlias(std::string_view memberName, const Location& loc,
                              std::string_view other, bool negate)
{
    if (const EnumMember* target = enumType->d()->asEnum()->findMember(other)) {
        addMemberValue(memberName, loc, target->value, negate);
        return;
    }
    loc.report(11, name, other);
}

OpaqueDecl::OpaqueDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx,
                       Type* opaqueType)
    : Decl(OpaqueDeclKind, name, loc, scope, ctx), opaqueType(opaqueType)
{
}

OpaqueDecl::~OpaqueDecl() = default;

AliasDecl::AliasDecl(std::string_view name, const Location& loc, Scope scope,
                     std::string_view target, const Location& targetLoc, ParseContext* ctx)
    : Decl(AliasDeclKind, name, loc, scope, ctx), target(target, nodeMemory(ctx)),
      targetLocation(targetLoc)
{
}

AliasDecl::~AliasDecl() = default;

// --- VarDecl -----------------------------------------------------------------------

VarDecl::VarDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx,
                 Var* var, Type* declaredType)
    : Decl(VarDeclKind, name, loc, scope, ctx), var(var), declaredType(declaredType)
{
}

VarDecl::~VarDecl() = default;

// Fixes the variable's final type and constant value, at most once. State guards the work:
// Resolving is set before the dimensions and initialiser are looked at, so a call that arrives in
// that state means the variable depends on itself. Extern variables and signals return early with
// their state untouched.
void VarDecl::resolve()
{
    if (var->isExtern() || state == Resolved || state == Failed)
        return;
    if (var->type() && var->type()->isSignal())
        return;
    // Example: if evaluating a's initialiser leads to b and b's leads back to a, the inner call on
    // a reports the cycle and sets Failed. The outer call then finds Failed and does not overwrite
    // it with Resolved.
    if (state == Resolving) {
        location.report(85);
        state = Failed;
        return;
    }
    state = Resolving;
    // The dimensions come first because they replace the variable's type, and the initialiser is
    // evaluated against that type and its size. A failure here makes evaluateInitializer return at
    // once, since it requires the Resolving state.
    resolveDims();
    evaluateInitializer();
    if (state != Failed)
        state = Resolved;
}

// Turns the declared element type into an array type built from the dimension list. Without
// dimensions the type stays as declared; an undefined element type or a dimension list that gives
// no array marks the variable Failed.
void VarDecl::resolveDims()
{
    if (!dims)
        return;
    if (dims->kind != ExprListKind)
        ThrowUnexpected(kDeclSource, __LINE__);
    Type* element = var->type();
    if (!element || element->realType()->isUndefined()) {
        state = Failed;
        return;
    }
    const std::optional<Type*> array = arrayTypeFromDims(dims, ctx->module, element);
    if (!array) {
        state = Failed;
        return;
    }
    Type* real = (*array)->realType();
    // An array without a fixed bound is accepted just for a parameter. The test uses the real
    // type, so an alias name cannot hide an unbounded array.
    if (real->isArray() && real->d()->asArray()->isUnbounded() && !var->isParam()) {
        dims->location.report(123);
        state = Failed;
        return;
    }
    var->setType(*array);
}

// Computes the initialiser as a constant and stores it in the variable's own value. By-reference
// variables and those of size 0 are skipped without being marked Failed. A failure is recorded in
// state without a report here; checkInitializer reports it later.
void VarDecl::evaluateInitializer()
{
    if (state != Resolving || !init || var->isByRef() || var->size() == 0)
        return;
    // Storage has to exist before the result is assigned at the end, so it is created here on
    // first need.
    if (!var->isAllocated())
        var->d()->allocate();
    const std::optional<Value> value = init->evaluate(var->type());
    // A constant of another type (a name the initialiser refers to may have
    // any) is not a value for this variable; the type check reports it.
    Type* type = var->type();
    // The tests run from left to right, so a missing value or type is caught before it is used.
    // Equal sizes are required besides equivalent types. A value that is not allocated is accepted
    // up to sizeof(double): with 8-byte doubles, a 16-byte type needs an allocated value.
    if (!value || !value->type() || !type->isEquivalent(value->type())
        || value->type()->size() != type->size()
        || (!value->isAllocated() && type->size() > static_cast<std::int32_t>(sizeof(double)))) {
        state = Failed;
        return;
    }
    Value copy = *value;
    var->value()->assign(&copy);
}

// Reports problems with the initialiser after resolve has run. By-reference variables and the void
// literal carry no constant to verify, so they leave before the state is examined.
void VarDecl::checkInitializer()
{
    if (var->isExtern())
        return;
    if (!init) {
        // the parser accepts the form; a constant has no other way to a value
        if (var->isConst())
            location.report(80, name);
        return;
    }
    if (var->isByRef() || init->isVoidLiteral())
        return;
    // When the expression itself fails its check, the method stops here, so the type and constant
    // tests below do not add reports about the same expression.
    if (!init->checkWith(true)) {
        state = Failed;
        return;
    }
    init->checkType(var->type());
    // A state other than Resolved means that no usable constant came out of resolve, even though
    // the expression passed its own check.
    if (state != Resolved) {
        init->location.report(42);
        state = Failed;
    }
}

// Rejects void and ANY as variable types, then checks visibility: a variable with task or shared
// scope may not use a type whose real type is confined to module scope. The real type is used so
// that an alias does not hide the narrower scope.
void VarDecl::checkType()
{
    if (var->isExtern())
        return;
    Type* type = var->type();
    if (!type)
        return;
    if (type->isVoid())
        var->location().report(67, var->name());
    else if (type->isAny())
        var->location().report(68, var->name());
    if ((var->scope() == TaskScope || var->scope() == SharedScope)
        && type->realType()->scope() == ModuleScope)
        location.report(12, name, type->name());
}

// --- FuncDecl: declaration and passes -----------------------------------------------

FuncDecl::FuncDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx,
                   Function* function)
    : Decl(FuncDeclKind, name, loc, scope, ctx), function(function),
      breakTargets(nodeMemory(ctx)), continueTargets(nodeMemory(ctx)), protoName(nodeMemory(ctx))
{
}

FuncDecl::~FuncDecl() = default;

// Creates a parameter or local variable together with its declaration node. Errors are reported
// but do not stop the creation, so later uses of the name still find a variable and the result can
// be used without a null test. For parameters it also updates the function's counters and
// prototype, which makes the call order the parameter order.
VarDecl* FuncDecl::addVar(std::string_view varName, Type* type, const Location& loc, VarKind kind,
                          Expr* init, ExprList* dims, bool byRef)
{
    FunctionPrivate* f = function->d();
    if (kind == ParamVar) {
        // The counters hold the parameters added before this one. The 127th sees 126 and passes,
        // the 128th sees 127 and is reported. A method's implicit "this" goes through here too and
        // uses up one place.
        if (f->requiredParams + f->optionalParams > 126)
            loc.report(32);
        if (!f->opaque && type && type->isAny())
            loc.report(31);
        // Once a parameter with a default has been counted, each later one needs a default as
        // well, so required parameters stay in front.
        if (!init && f->optionalParams > 0)
            loc.report(28, varName);
        // A by-reference parameter takes no real default; the void literal is let through and
        // makes the parameter optional.
        if (byRef && init && !init->isVoidLiteral())
            init->location.report(33);
        if (init)
            ++f->optionalParams;
        else
            ++f->requiredParams;
        // Keeps the prototype's type list and its name in step. A function returning void starts
        // as "VOID(", becomes "VOID(A" after a parameter of type A and "VOID(A, B" after one of
        // type B. The comma depends on the list being non-empty, so that test comes before
        // push_back.
        if (auto* proto = f->proto && f->proto->kind() == ProtoKind
                              ? static_cast<ProtoType*>(f->proto->d())
                              : nullptr) {
            if (proto->params) {
                if (!proto->params->empty())
                    protoName += ", ";
                protoName += type ? std::string(type->name()) : std::string("VOID");
                proto->params->push_back(type);
                f->proto->setName(protoName);
            }
        }
    }
    Var* var = f->createVar(kind, varName, type, loc);
    var->setByRef(byRef);
    auto* vd = std::pmr::polymorphic_allocator<>(ctx->arena())
                   .new_object<VarDecl>(var->name(), loc, FunctionScope, ctx, var, type);
    vd->init = init;
    vd->dims = dims;
    // Back link that resolveVars and checkVarInitializers follow from the variable to its
    // declaration; a variable without it is skipped by both.
    var->d()->decl = vd;
    if (!byRef && isInterruptType(type))
        var->location().report(76);
    return vd;
}

// Marks the function as taking variable arguments. Optional parameters and functions that are not
// opaque are reported, yet the flag is set in either case. The opaque flag must already be in
// place, which declareFunction sees to.
void FuncDecl::setVarArgs(const Location& loc)
{
    FunctionPrivate* f = function->d();
    if (f->optionalParams > 0)
        loc.report(49);
    if (!f->opaque)
        loc.report(15);
    f->vargs = true;
}

void FuncDecl::setCanMotion(bool canMotion)
{
    function->d()->canMotion = canMotion;
}

void FuncDecl::resolveVars()
{
    // The loop walks a copy of the list, so variables added to the function while one is being
    // resolved cannot invalidate the iteration; they are not visited in this run.
    const std::vector<Var*> vars = function->vars();
    for (Var* var : vars) {
        if (VarDecl* vd = var->d()->decl)
            vd->resolve();
    }
}

void FuncDecl::checkVarInitializers()
{
    const std::vector<Var*> vars = function->vars();
    for (Var* var : vars) {
        if (VarDecl* vd = var->d()->decl)
            vd->checkInitializer();
    }
}

// Resolves the body and then the error handler, with the context describing where the code sits.
// currentFunc is set even for a function marked notCompiled, which otherwise does nothing here.
void FuncDecl::resolve()
{
    ctx->currentFunc = this;
    if (notCompiled)
        return;
    // A method is recognised by its "this" parameter, whose type becomes the current record while
    // the body and handler are resolved. It is cleared at the end so that the next function does
    // not inherit it.
    if (auto index = function->d()->findVarIndex("this"))
        ctx->currentRecordType = function->getVar(*index)->type();
    if (body)
        body->resolve(ctx);
    if (errorHandler) {
        ctx->inErrorHandler = true;
        errorHandler->resolve(ctx);
        ctx->inErrorHandler = false;
    }
    ctx->currentRecordType = nullptr;
}

// Checks variable types first, then the body, the return rule and the error handler. Opaque
// functions stop after the variable types.
void FuncDecl::check()
{
    ctx->currentFunc = this;
    // The flag is shared through the context, so it has to be cleared for each function; otherwise
    // a return seen in an earlier function would satisfy this one.
    ctx->bodyReturns = false;
    for (Var* var : function->vars()) {
        Type* type = var->type();
        if (!type)
            continue;
        // ANY is tolerated for parameters here because addVar has already reported it where the
        // function is not opaque.
        if (type->isVoid())
            var->location().report(67, var->name());
        else if (!var->isParam() && type->isAny())
            var->location().report(68, var->name());
    }
    if (function->isOpaque())
        return;
    if (body)
        body->check(ctx, 1);
    Type* returnType = function->type();
    // The flag is read before the handler is checked, so a return inside the error handler does
    // not count as one in the body.
    if (returnType && !returnType->isVoid() && !ctx->bodyReturns)
        function->location().report(30, function->name());
    if (errorHandler) {
        ctx->inErrorHandler = true;
        errorHandler->check(ctx, 1);
        ctx->inErrorHandler = false;
    }
}

// --- ModuleDecl --------------------------------------------------------------------

ModuleDecl::ModuleDecl(Module* module, ParseContext* ctx)
    : Decl(ModuleDeclKind, module ? module->name() : std::string_view(), Location(), TaskScope,
           ctx),
      module(module)
{
    // The base class is initialised before this test runs, which is why the name above is chosen
    // with a null test of its own.
    if (!module)
        ThrowUnexpected(kDeclSource, __LINE__);
}

ModuleDecl::~ModuleDecl() = default;

EnumDecl* ModuleDecl::declareEnum(std::string_view declName, const Location& loc, Scope declScope)
{
    Type* type = module->createEnumType(declName, declScope, loc);
    if (!type)
        return nullptr;
    auto* ed = makeDeclNode<EnumDecl>(ctx, type->name(), loc, declScope, ctx, type);
    typeDecls.push_back(ed);
    return ed;
}

// Creates the record type and makes it the current record, which declareField and declareFunction
// then use as the owner. The assignment happens before the null test, so after a failure the
// context does not still point at a previous record.
RecordDecl* ModuleDecl::declareRecord(std::string_view declName, const Location& loc,
                                      Scope declScope)
{
    Type* type = module->createRecordType(declName, declScope, loc);
    ctx->currentRecordType = type;
    if (!type)
        return nullptr;
    auto* rd = makeDeclNode<RecordDecl>(ctx, type->name(), loc, declScope, ctx, type);
    // Lets code that holds just the type reach the declaration node.
    type->d()->asRecord()->decl = rd;
    typeDecls.push_back(rd);
    return rd;
}

// Adds a field to the current record, or returns null after one of the rejections. The tests on
// type, opaque context and default value come before the field is created, so a rejected field
// leaves no trace in the record.
FieldDecl* ModuleDecl::declareField(std::string_view declName, Type* type, ExprList* dims,
                                    Expr* init, const Location& loc)
{
    if (type && type->isOpaque()) {
        loc.report(99, declName);
        return nullptr;
    }
    if (type && type->isAny()) {
        loc.report(100, declName);
        return nullptr;
    }
    if (ctx->opaqueDecl) {
        loc.report(16, declName);
        return nullptr;
    }
    if (init) {
        loc.report(65, declName);
        return nullptr;
    }
    Type* record = ctx->currentRecordType;
    if (!record)
        ThrowUnexpected(kDeclSource, __LINE__);
    // The inclusion test looks at the fields a record already has, so it
    // cannot see a record holding itself while that record is being read.
    if (type && type->realType() == record->realType()) {
        loc.report(8, record->name());
        record->location().report(9);
        return nullptr;
    }
    // Catches inclusion through other records: if B already holds an A, adding a B field to A
    // would make A contain itself.
    if (type && type->isRecord() && type->realType()->d()->asRecord()->checkRecursive(record))
        return nullptr;
    Symbol* symbol = module->d()->addRecordField(record, declName, type, dims, loc);
    auto* field = dynamic_cast<Field*>(symbol);
    // The module answers with a general Symbol, so the cast filters out both null and a symbol
    // that is not a field.
    if (!field)
        return nullptr;
    auto* fd = makeDeclNode<FieldDecl>(ctx, field->name(), loc, record->scope(), ctx, field);
    field->decl = fd;
    return fd;
}

OpaqueDecl* ModuleDecl::declareOpaque(std::string_view declName, const Location& loc,
                                      Scope declScope)
{
    Type* type = module->createOpaqueType(declName, declScope, loc);
    if (!type)
        return nullptr;
    auto* od = makeDeclNode<OpaqueDecl>(ctx, type->name(), loc, declScope, ctx, type);
    typeDecls.push_back(od);
    return od;
}

// Creates a function with a prototype that starts with an empty parameter list; addVar fills it in
// as the parameters are read. It returns a declaration even for a taken name, so the parser can go
// on reading parameters and body.
FuncDecl* ModuleDecl::declareFunction(std::string_view declName, Type* returnType,
                                      const Location& loc)
{
    // A function declared inside a record body is a method and is listed under a combined name:
    // "move" in record "point" becomes "point.move". The joined string is a temporary, so the
    // module has to store it before functionName can view it.
    const bool method = ctx->blockState == ParseContext::RecordBody && ctx->currentRecordType;
    std::string protoName = std::string(returnType ? returnType->name() : "VOID") + "(";
    TypeList* params = module->d()->newTypeList(TypeList());
    Type* proto = module->d()->createProtoType(protoName, returnType, params, scope, loc);

    std::string_view functionName = declName;
    if (method)
        functionName = module->addString(std::string(ctx->currentRecordType->name()) + "."
                                          + std::string(declName));

    // A name already taken is reported here and the declaration is read into
    // a function of its own that the module does not list, so the first
    // definition stays intact.
    Function* function = nullptr;
    bool duplicate = false;
    if (Symbol* existing = module->d()->symbolTable()->find(functionName, false);
        existing && !existing->isUndefined()) {
        loc.report(111, functionName);
        existing->location().report(9);
        duplicate = true;
    } else {
        // A symbol that is merely undefined is a use seen earlier and does not block the
        // definition. If the function that comes back already has a declaration, it was defined
        // before and counts as a duplicate.
        function = Function::Create(module, functionName, proto, 0, scope, loc);
        if (function && function->d()->decl)
            duplicate = true;
    }
    if (!function || duplicate) {
        function = std::pmr::polymorphic_allocator<>(module->arena())
                       .new_object<Function>(module, functionName, loc, scope);
        function->d()->proto = proto;
        // Unlisted, so the module's list would never destroy it.
        module->d()->keepRejected(function);
        duplicate = true;
    }

    auto* fd = makeDeclNode<FuncDecl>(ctx, function->name(), loc, scope, ctx, function);
    fd->protoName = protoName;
    fd->duplicate = duplicate;
    function->d()->decl = fd;
    // The opaque flag and the start of the prototype name must be set before the first addVar,
    // which reads the flag and appends to the name.
    function->d()->opaque = ctx->opaqueDecl;
    ctx->currentFunc = fd;
    // "this" is added before the written parameters, so it is first in the prototype, and by
    // reference, so the method works on the caller's record.
    if (method)
        fd->addVar("this", ctx->currentRecordType, Location(), ParamVar, nullptr, nullptr, true);
    decls.push_back(fd);
    return fd;
}

// Handles module variables, parameters and locals, told apart by the block state. Reports about
// shared, constant or opaque context do not stop the declaration; a full variable list does and
// returns null.
VarDecl* ModuleDecl::declareVar(std::string_view declName, Type* type, ExprList* dims, Expr* init,
                                const Location& loc)
{
    if (scope == SharedScope) {
        if (ctx->constDecl)
            loc.report(82, declName);
        if (dims)
            loc.report(83, declName);
    }
    if (ctx->blockState != ParseContext::ParamList && ctx->opaqueDecl)
        loc.report(16, declName);
    const bool moduleLevel = ctx->blockState == ParseContext::ModuleLevel;
    if (moduleLevel && module->vars().size() >= MaxVariables) {
        loc.report(62);
        return nullptr;
    }
    if (!moduleLevel) {
        if (!ctx->currentFunc)
            ThrowUnexpected(kDeclSource, __LINE__);
        if (ctx->currentFunc->function->vars().size() >= MaxVariables) {
            loc.report(63);
            return nullptr;
        }
    }
    int varKind = ctx->constDecl ? ConstVar : CommonVar;
    if (moduleLevel) {
        // PERS wins over CONST if both flags are set.
        if (ctx->persDecl)
            varKind = PersVar;
        Var* var = module->createVar(declName, varKind, type, scope, loc);
        if (!var)
            return nullptr;
        return makeGlobalVarDecl(var, dims, init, loc);
    }
    const bool param = ctx->blockState == ParseContext::ParamList;
    if (param)
        varKind = ParamVar;
    // byRefDecl counts for parameters alone, so a flag left over from the parameter list cannot
    // turn a local into a reference.
    VarDecl* vd = ctx->currentFunc->addVar(declName, type, loc, static_cast<VarKind>(varKind), init,
                                           dims, param && ctx->byRefDecl);
    // Entering the variable in the innermost scope is what lets lookupVarExpr find it ahead of a
    // module variable with the same name.
    if (SymbolTable* table = ctx->innermostScope())
        table->addSymbol(vd->var->name(), vd->var);
    return vd;
}

// Links a module-level variable to a new declaration and lists it in decls. It serves ordinary
// variables and aliases alike. Constant and persistent variables of an interrupt type are reported
// but still declared.
VarDecl* ModuleDecl::makeGlobalVarDecl(Var* var, ExprList* dims, Expr* init, const Location& loc)
{
    // A redefinition answers the first variable: its declaration stays as it was.
    if (var->d()->decl)
        return var->d()->decl;
    auto* vd = makeDeclNode<VarDecl>(ctx, var->name(), loc, var->scope(), ctx, var, var->type());
    var->d()->decl = vd;
    vd->dims = dims;
    vd->init = init;
    if (isInterruptType(var->type())) {
        if (var->isConst())
            var->location().report(77);
        if (var->isPers())
            var->location().report(78);
    }
    decls.push_back(vd);
    return vd;
}

VarDecl* ModuleDecl::declareAliasVar(std::string_view declName, std::string_view target,
                                     Scope declScope, const Location& loc)
{
    if (module->vars().size() >= MaxVariables) {
        loc.report(62);
        return nullptr;
    }
    Var* targetVar = lookupModuleVar(target, loc);
    if (!targetVar)
        return nullptr;
    // "ALIAS x x;" after x was used as a variable would name itself
    if (module->d()->symbolTable()->find(declName, false) == targetVar->realVar()) {
        loc.report(85);
        return nullptr;
    }
    Var* alias = module->createAliasVar(declName, targetVar, declScope, loc);
    if (!alias)
        return nullptr;
    return makeGlobalVarDecl(alias, nullptr, nullptr, loc);
}

// Turns a name into an expression, nearest scope first. A field becomes a component of "this", a
// variable of this module is used directly, and anything not found there or owned by another
// module goes to lookupModuleVar. Symbols that are not data, such as types, are reported and give
// null.
Expr* ModuleDecl::lookupVarExpr(std::string_view varName, const Location& loc)
{
    SymbolTable* table = ctx->innermostScope();
    Symbol* symbol = table ? table->find(varName, true) : nullptr;
    if (symbol && symbol->symkind() == FieldSymbol) {
        // A field names a value only inside a method body; a dimension or a
        // default value written in a record is not one.
        if (ctx->blockState != ParseContext::Statements) {
            loc.report(112);
            return nullptr;
        }
        // a field used alone in a method is a field of "this"
        auto* self = dynamic_cast<Var*>(table->find("this", true));
        if (!self)
            ThrowUnexpected(kDeclSource, __LINE__);
        Expr* base = makeDeclNode<EntireVarExpr>(ctx, ctx, self, self->location());
        return makeDeclNode<ComponentExpr>(ctx, ctx, base, symbol->name(), loc);
    }
    if (symbol && symbol->symkind() != DataSymbol) {
        loc.report(112);
        return nullptr;
    }
    if (auto* var = dynamic_cast<Var*>(symbol); var && var->module() == module)
        return makeDeclNode<EntireVarExpr>(ctx, ctx, var, loc);
    Var* var = lookupModuleVar(varName, loc);
    if (!var)
        return nullptr;
    return makeDeclNode<EntireVarExpr>(ctx, ctx, var, loc);
}

Var* ModuleDecl::lookupModuleVar(std::string_view varName, const Location& loc)
{
    if (module->vars().size() >= MaxVariables) {
        loc.report(62);
        return nullptr;
    }
    Symbol* symbol = module->d()->symbolTable()->find(varName, true);
    if (symbol) {
        auto* var = dynamic_cast<Var*>(symbol);
        if (!var)
            return nullptr;
        if (var->module() == module)
            return var;
        return Var::CreateExtern(module, varName, loc);
    }
    return Var::CreateUndefined(module, varName, loc);
}

// An undefined type is accepted because its definition may follow later in the source. The member
// name is stored without being looked up here.
Expr* ModuleDecl::createEnumConstExpr(std::string_view typeName, std::string_view memberName,
                                      const Location& loc)
{
    Type* type = module->d()->findType(typeName, loc);
    if (!type || (!type->isUndefined() && !type->isEnum())) {
        loc.report(17, typeName);
        return nullptr;
    }
    return makeDeclNode<EnumConstExpr>(ctx, ctx, type, ctx->arena()->copyString(memberName), loc);
}

// Builds a call. For a method call the receiver is also wrapped as an argument named "this",
// matching the parameter that declareFunction adds. The callee name is copied into the arena
// because a string_view does not own its characters.
Expr* ModuleDecl::createCallExpr(std::string_view name, ExprList* args, Expr* receiver,
                                 const Location& loc)
{
    const std::string_view callee =
        name.empty() ? std::string_view() : ctx->arena()->copyString(name);
    ArgExpr* self = receiver ? makeDeclNode<ArgExpr>(ctx, ctx, "this", receiver, receiver->location)
                             : nullptr;
    return makeDeclNode<CallExpr>(ctx, ctx, receiver, callee, self, args, loc);
}

ArgExpr* ModuleDecl::createArgExpr(std::string_view name, Expr* value, const Location& loc)
{
    const std::string_view argName =
        name.empty() ? std::string_view() : ctx->arena()->copyString(name);
    return makeDeclNode<ArgExpr>(ctx, ctx, argName, value, loc);
}

ExprList* ModuleDecl::createExprList(Expr* first, const Location& loc)
{
    return makeDeclNode<ExprList>(ctx, ctx, first, loc);
}

// Appends an expression and stretches the list's location to end where that expression ends; the
// start stays put. Both pointers must be non-null.
ExprList* ModuleDecl::appendExprList(ExprList* list, Expr* e)
{
    list->items.push_back(e);
    list->growOver(e);
    list->location.endLine = e->location.endLine;
    list->location.endColumn = e->location.endColumn;
    list->location.file = e->location.file;
    return list;
}

LiteralExpr* ModuleDecl::createVoidLiteral(const Location& loc)
{
    return makeDeclNode<LiteralExpr>(ctx, ctx, loc);
}

// --- statements ----------------------------------------------------------------------

namespace {

// Creates an unnamed jump target in the current function. The statement factories below use it, so
// those that need labels can run just while a function is being read. They call it in separate
// statements because C++ leaves the evaluation order of function arguments open, and this fixes
// the order of creation.
LabelNode* newDeclLabel(ParseContext* ctx)
{
    if (!ctx->currentFunc || !ctx->currentFunc->function)
        ThrowUnexpected(kDeclSource, __LINE__);
    return ctx->currentFunc->function->d()->createLabel("", Location(), false);
}

} // namespace

Stmt* ModuleDecl::createVoidStmt(const Location& loc)
{
    return makeDeclNode<VoidStmt>(ctx, loc);
}

StmtList* ModuleDecl::createStmtList(Stmt* first, const Location& loc)
{
    auto* list = makeDeclNode<StmtList>(ctx, loc);
    if (first)
        list->items.push_back(first);
    return list;
}

// Accepts a null list and starts one at the statement's location, so the caller has to keep the
// returned pointer. A null statement is an internal error, not an empty statement; createVoidStmt
// serves for that.
StmtList* ModuleDecl::appendStmt(StmtList* list, Stmt* stmt)
{
    if (!stmt)
        ThrowUnexpected(kDeclSource, __LINE__);
    if (!list)
        return createStmtList(stmt, stmt->location);
    list->items.push_back(stmt);
    return list;
}

Stmt* ModuleDecl::createIfStmt(Expr* cond, Stmt* then, StmtList* elseIfs, Stmt* otherwise,
                               const Location& loc)
{
    LabelNode* thenLabel = newDeclLabel(ctx);
    LabelNode* endLabel = newDeclLabel(ctx);
    return makeDeclNode<IfStmt>(ctx, cond, then, elseIfs, otherwise, loc, thenLabel, endLabel);
}

Stmt* ModuleDecl::createCaseStmt(Expr* values, Stmt* body, const Location& loc, bool elseIf)
{
    LabelNode* bodyLabel = newDeclLabel(ctx);
    LabelNode* nextLabel = newDeclLabel(ctx);
    return makeDeclNode<CaseStmt>(ctx, values, body, loc, elseIf, bodyLabel, nextLabel);
}

Stmt* ModuleDecl::createWhileStmt(Expr* cond, Stmt* body, const Location& loc)
{
    LabelNode* head = newDeclLabel(ctx);
    LabelNode* end = newDeclLabel(ctx);
    return makeDeclNode<WhileStmt>(ctx, cond, body, loc, head, end);
}

Stmt* ModuleDecl::createForStmt(Stmt* init, Expr* cond, Expr* stepExpr, Stmt* body,
                                const Location& loc)
{
    LabelNode* head = newDeclLabel(ctx);
    LabelNode* next = newDeclLabel(ctx);
    LabelNode* end = newDeclLabel(ctx);
    return makeDeclNode<ForStmt>(ctx, init, cond, stepExpr, body, loc, head, next, end);
}

Stmt* ModuleDecl::createSwitchStmt(Expr* tested, StmtList* cases, Stmt* defaultStmt,
                                   const Location& loc)
{
    LabelNode* end = newDeclLabel(ctx);
    LabelNode* def = newDeclLabel(ctx);
    return makeDeclNode<SwitchStmt>(ctx, tested, cases, defaultStmt, loc, end, def);
}

Stmt* ModuleDecl::createErrorStmt(Expr* tested, StmtList* cases, Stmt* defaultStmt,
                                  const Location& loc)
{
    LabelNode* end = newDeclLabel(ctx);
    LabelNode* def = newDeclLabel(ctx);
    return makeDeclNode<ErrorStmt>(ctx, tested, cases, defaultStmt, loc, end, def);
}

// Jumps to a named label, which may not have been seen yet. In that case a label marked as forward
// is created, and createLabelStmt completes it later; several jumps to one name share the same
// label.
Stmt* ModuleDecl::createGotoStmt(std::string_view labelName, const Location& loc,
                                 const Location& labelLoc)
{
    if (!ctx->currentFunc)
        ThrowUnexpected(kDeclSource, __LINE__);
    FunctionPrivate* f = ctx->currentFunc->function->d();
    LabelNode* label = f->findLabel(labelName);
    if (!label)
        label = f->createLabel(labelName, labelLoc, true);
    return makeDeclNode<GotoStmt>(ctx, label, loc);
}

// Defines a label. For "goto done" followed by the label "done", the jump has created a forward
// entry, which receives its real location here and loses the forward mark, so the jump's pointer
// stays valid. A label that is already defined is reported at both places.
Stmt* ModuleDecl::createLabelStmt(std::string_view labelName, const Location& loc)
{
    if (!ctx->currentFunc)
        ThrowUnexpected(kDeclSource, __LINE__);
    FunctionPrivate* f = ctx->currentFunc->function->d();
    LabelNode* label = f->findLabel(labelName);
    if (label && !label->forward) {
        loc.report(111, labelName);
        label->location.report(9);
        // An empty statement takes the place of the rejected label, since appendStmt does not
        // accept null.
        return createVoidStmt(loc);
    }
    if (label) {
        label->location = loc;
        label->forward = false;
    } else {
        label = f->createLabel(labelName, loc, false);
    }
    // Records whether the label lies in the error handler, for new and completed labels alike,
    // because a label made by a jump does not know where it will be defined.
    label->inHandler = ctx->inErrorHandler;
    return makeDeclNode<LabelStmt>(ctx, label, loc);
}

// Returns the aliases of this declaration that the module still lists as pending, in the order in
// which they were declared. Entries are matched by declaration pointer, and the break keeps an
// alias from being added twice for repeated entries.
std::vector<AliasDecl*> ModuleDecl::stillPendingAliases() const
{
    std::vector<AliasDecl*> result;
    for (AliasDecl* alias : pendingAliases) {
        for (const PendingAlias& entry : module->d()->pendingAliases) {
            if (entry.declaration == alias) {
                result.push_back(alias);
                break;
            }
        }
    }
    return result;
}

// Generates functions in source order. decls mixes functions with module variables, so the kind
// test is what makes the static_cast valid. Functions declared under a taken name are in the list
// as well and reach generate() too.
void ModuleDecl::generateFunctions()
{
    for (Decl* decl : decls) {
        if (decl->kind == FuncDeclKind)
            static_cast<FuncDecl*>(decl)->generate();
    }
}

} // namespace ulvar
