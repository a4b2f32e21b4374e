#include "ulvar/lib/basic/Var.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <memory_resource>

namespace ulvar {

namespace {

constexpr std::string_view kVarSource = "src/ulvar/lib/basic/Var";

Var* newVar(Module* module, std::string_view name, const Location& location, Scope scope,
            VarKind kind)
{
    if (!module)
        ThrowUnexpected(kVarSource, __LINE__);
    return std::pmr::polymorphic_allocator<>(module->arena())
        .new_object<Var>(module, name, location, scope, kind);
}

void appendVarToModule(Module* module, Var* var)
{
    ModulePrivate* d = module->d();
    var->setIndex(static_cast<std::int32_t>(d->vars.size()));
    d->symbolTable()->addSymbol(var->name(), var);
    d->vars.push_back(var);
}

} // namespace

VarPrivate::VarPrivate(Module* module, std::string_view name, const Location& location,
                       Scope scope, VarKind kind)
    : SymbolPrivate(DataSymbol, name, module, scope, location), varKind(kind)
{
}

void VarPrivate::allocate()
{
    if (!module)
        ThrowUnexpected(kVarSource, __LINE__);
    value.allocate(module->arena());
}

Var::Var(Module* module, std::string_view name, const Location& location, Scope scope,
         VarKind kind, VarDecl* decl)
    : m_d(std::make_unique<VarPrivate>(module, name, location, scope, kind))
{
    m_d->decl = decl;
}

Var::~Var() = default;

std::string_view Var::name() const { return m_d->name; }
SymbolKind Var::symkind() const { return m_d->symkind; }
std::int32_t Var::index() const { return m_d->index; }
Scope Var::scope() const { return m_d->scope; }
Location Var::location() const { return m_d->location; }
Module* Var::module() const { return m_d->module; }
Symbol* Var::real() const { return m_d->real; }
std::string_view Var::getSymbolTypeName() const { return "DATA"; }
bool Var::isUndefined() const { return m_d->undefined; }
bool Var::isExtern() const { return m_d->isExtern; }
void Var::setName(std::string_view name) { m_d->name = name; }
void Var::setSymbolKind(SymbolKind kind) { m_d->symkind = kind; }
void Var::setIndex(std::int32_t index) { m_d->index = index; }
void Var::setScope(Scope scope) { m_d->scope = scope; }
void Var::setLocation(const Location& location) { m_d->location = location; }
void Var::setModule(Module* module) { m_d->module = module; }
void Var::setUndefined(bool undefined) { m_d->undefined = undefined; }

void Var::setReal(Symbol* real)
{
    if (!real) {
        m_d->real = nullptr;
        return;
    }
    auto* var = dynamic_cast<Var*>(real);
    if (!var)
        ThrowUnexpected(kVarSource, __LINE__);
    m_d->real = var;
    m_d->value.setType(var->type());
}

void Var::setExtern(bool isExtern)
{
    m_d->isExtern = isExtern;
    m_d->varKind = ExternVar;
}

VarKind Var::varkind() const { return m_d->varKind; }
Value* Var::value() const { return &realVar()->m_d->value; }
std::uint32_t Var::size() const { return m_d->value.getSize(); }
Type* Var::type() const { return m_d->value.type(); }
void Var::setType(Type* type) { m_d->value.setType(type); }
bool Var::isByRef() const { return m_d->byRef; }
void Var::setByRef(bool byRef) { m_d->byRef = byRef; }
bool Var::isAllocated() const { return m_d->value.isAllocated(); }
bool Var::isShared() const { return realVar()->scope() == SharedScope; }
bool Var::isConst() const { return m_d->varKind == ConstVar; }
bool Var::isPers() const { return m_d->varKind == PersVar; }
bool Var::isCommon() const { return m_d->varKind == CommonVar; }
bool Var::isParam() const { return m_d->varKind == ParamVar; }
bool Var::isAlias() const { return m_d->varKind == AliasVar; }

bool Var::isEnum() const
{
    return m_d->varKind == ConstVar && type() && type()->isEnum();
}

bool Var::isArray() const
{
    return type() && type()->isArray();
}

Var* Var::realVar() const
{
    const Var* var = this;
    // a chain longer than this is a cycle (possible only in broken files)
    for (int step = 0; step < 4096; ++step) {
        if (!var->m_d->real)
            return const_cast<Var*>(var);
        var = static_cast<Var*>(var->m_d->real);
    }
    ThrowUnexpected(kVarSource, __LINE__);
}

void* Var::dataPtr(unsigned offset) const { return m_d->value.ptr(offset); }
const char* Var::cStrName() const { return m_d->name.c_str(); }

// --- creation ------------------------------------------------------------------

Var* Var::Create(Module* module, std::string_view name, Type* type, int kind, Scope scope,
                 const Location& location)
{
    if (!module)
        ThrowUnexpected(kVarSource, __LINE__);
    ModulePrivate* d = module->d();
    Symbol* existing = d->symbolTable()->find(name, false);
    auto* placeholder = dynamic_cast<Var*>(existing);
    if (existing && !(existing->isUndefined() && placeholder)) {
        // offered so that the scope reports the redefinition; kept until the
        // module goes, since the table now refers to it
        Var* rejected = newVar(module, name, location, scope, static_cast<VarKind>(kind));
        d->keepRejected(rejected);
        d->symbolTable()->addSymbol(name, rejected);
        return dynamic_cast<Var*>(existing);
    }
    Var* var = placeholder;
    if (!var)
        var = newVar(module, name, location, scope, static_cast<VarKind>(kind));
    var->setType(type);
    var->m_d->varKind = static_cast<VarKind>(kind);
    var->setLocation(location);
    var->setScope(scope);
    var->setUndefined(false);
    var->setByRef(false);
    // an unresolved extern declaration taken over is now the definition
    var->m_d->isExtern = false;
    var->m_d->real = nullptr;
    if (!placeholder)
        appendVarToModule(module, var);
    if (scope == TaskScope || scope == SharedScope) {
        if (SymbolTable* taskScope = d->taskScope())
            taskScope->addSymbol(name, var);
    }
    if (kind != AliasVar)
        d->completePendingAliases(var);
    return var;
}

Var* Var::CreateExtern(Module* module, std::string_view name, const Location& location)
{
    if (!module)
        ThrowUnexpected(kVarSource, __LINE__);
    ModulePrivate* d = module->d();
    SymbolTable* taskScope = d->taskScope();
    Var* definition = taskScope ? dynamic_cast<Var*>(taskScope->find(name, true)) : nullptr;
    Symbol* existing = d->symbolTable()->find(name, false);
    if (existing && !existing->isUndefined())
        ThrowUnexpected(kVarSource, __LINE__);
    auto* var = dynamic_cast<Var*>(existing);
    if (existing && !var)
        ThrowUnexpected(kVarSource, __LINE__);
    const bool isNew = var == nullptr;
    if (isNew)
        var = newVar(module, name, location, ModuleScope, ExternVar);
    var->m_d->real = definition;
    var->m_d->varKind = ExternVar;
    var->setUndefined(definition == nullptr);
    var->m_d->isExtern = true;
    var->setType(definition ? definition->type() : voidType());
    if (isNew) {
        var->setIndex(static_cast<std::int32_t>(d->vars.size()));
        d->symbolTable()->addSymbol(name, var);
        d->vars.push_back(var);
    }
    return var;
}

Var* Var::CreateUndefined(Module* module, std::string_view name, const Location& location)
{
    Var* var = newVar(module, name, location, ModuleScope, CommonVar);
    var->setType(voidType());
    var->setUndefined(true);
    appendVarToModule(module, var);
    return var;
}

Var* createFunctionVar(Module* module, Function* function, std::string_view name, Type*,
                       Scope scope, const Location& location)
{
    if (!module || !function)
        ThrowUnexpected(kVarSource, __LINE__);
    ModulePrivate* d = module->d();
    Symbol* existing = d->symbolTable()->find(name, false);
    auto* var = dynamic_cast<Var*>(existing);
    if (existing && !var)
        ThrowUnexpected(kVarSource, __LINE__);
    const bool isNew = var == nullptr;
    if (isNew) {
        var = newVar(module, name, location, scope, CommonVar);
    } else if (var->isUndefined()) {
        var->d()->varKind = CommonVar;
        var->setLocation(location);
        var->setScope(scope);
        var->setUndefined(false);
        var->setByRef(false);
    }
    var->d()->value = Value::ValueFromFunction(function);
    if (isNew)
        appendVarToModule(module, var);
    if (scope == TaskScope) {
        if (SymbolTable* taskScope = d->taskScope()) {
            if (d->inputFlag || name.find('.') != std::string_view::npos)
                taskScope->addSymbol(name, var);
            else
                taskScope->addSymbol(d->name + "::" + std::string(name), var);
        }
    }
    return var;
}

} // namespace ulvar
