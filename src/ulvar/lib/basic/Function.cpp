#include "ulvar/lib/basic/Function.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <memory_resource>
#include <stdexcept>
#include <string>

namespace ulvar {

namespace {

constexpr std::string_view kFunctionSource = "src/ulvar/lib/basic/Function";

Function* newFunction(Module* module, std::string_view name, const Location& location, Scope scope)
{
    if (!module)
        ThrowUnexpected(kFunctionSource, __LINE__);
    return std::pmr::polymorphic_allocator<>(module->arena())
        .new_object<Function>(module, name, location, scope);
}

void appendFunctionToModule(Module* module, Function* function)
{
    ModulePrivate* d = module->d();
    function->setIndex(static_cast<std::int32_t>(d->functions.size()));
    d->functions.push_back(function);
}

void checkIndex(std::size_t index, std::size_t size)
{
    if (index >= size)
        throw std::out_of_range("index " + std::to_string(index) + " out of range (size "
                                + std::to_string(size) + ")");
}

} // namespace

Function::Function(Module* module, std::string_view name, const Location& location, Scope scope)
    : m_d(std::make_unique<FunctionPrivate>(module, name, location, scope))
{
    m_d->owner = this;
}

Function::~Function() = default;

std::string_view Function::name() const { return m_d->name; }
SymbolKind Function::symkind() const { return m_d->symkind; }
std::int32_t Function::index() const { return m_d->index; }
Scope Function::scope() const { return m_d->scope; }
Location Function::location() const { return m_d->location; }
Module* Function::module() const { return m_d->module; }
Symbol* Function::real() const { return m_d->real; }
std::string_view Function::getSymbolTypeName() const { return "FUNCTION"; }
bool Function::isUndefined() const { return m_d->undefined; }
bool Function::isExtern() const { return m_d->isExtern; }
void Function::setName(std::string_view name) { m_d->name = name; }
void Function::setSymbolKind(SymbolKind kind) { m_d->symkind = kind; }
void Function::setIndex(std::int32_t index) { m_d->index = index; }
void Function::setScope(Scope scope) { m_d->scope = scope; }
void Function::setLocation(const Location& location) { m_d->location = location; }
void Function::setModule(Module* module) { m_d->module = module; }
void Function::setReal(Symbol* real) { m_d->real = real; }
void Function::setUndefined(bool undefined) { m_d->undefined = undefined; }
void Function::setExtern(bool isExtern) { m_d->isExtern = isExtern; }

Type* Function::type() const
{
    if (!m_d->proto)
        return nullptr;
    Type* proto = m_d->proto->realType();
    if (proto->kind() != ProtoKind)
        return proto; // a function declared with a plain type (VOID without prototype)
    return static_cast<ProtoType*>(proto->d())->returnType;
}

Type* Function::proto() const { return m_d->proto; }
const std::vector<Var*>& Function::vars() const { return m_d->vars; }
const std::vector<std::uint32_t>& Function::insns() const { return m_d->insns; }
bool Function::hasProperty(std::string_view) const { return false; }
bool Function::isOpaque() const { return m_d->opaque; }
bool Function::isInterruptible() const { return m_d->interruptible; }
bool Function::isOverloadable() const { return m_d->overloadable; }
bool Function::canMotion() const { return m_d->canMotion; }
bool Function::noStepIn() const { return m_d->noStepIn; }
bool Function::hasVargs() const { return m_d->vargs; }
std::uint32_t Function::regSize() const { return m_d->regSize; }
std::uint32_t Function::requiredParamsCount() const { return m_d->requiredParams; }
std::uint32_t Function::optionalParamsCount() const { return m_d->optionalParams; }
std::uint32_t Function::paramsCount() const { return m_d->requiredParams + m_d->optionalParams; }

bool Function::isTrap() const
{
    return type() == voidType() && paramsCount() == 0;
}

void Function::addInsn(std::uint32_t word)
{
    m_d->insns.push_back(word);
    m_d->codeChanged();
}

void Function::setInsn(std::size_t index, std::uint32_t word)
{
    checkIndex(index, m_d->insns.size());
    m_d->insns[index] = word;
    m_d->codeChanged();
}

std::uint32_t Function::getInsn(std::size_t index) const
{
    checkIndex(index, m_d->insns.size());
    return m_d->insns[index];
}

Var* Function::getVar(std::size_t index) const
{
    checkIndex(index, m_d->vars.size());
    return m_d->vars[index];
}

std::string Function::insnToString(std::size_t index) const
{
    return m_d->insnToString(index);
}

Function* Function::realFunction() const
{
    if (m_d->real) {
        if (auto* function = dynamic_cast<Function*>(m_d->real))
            return function;
        ThrowUnexpected(kFunctionSource, __LINE__);
    }
    return const_cast<Function*>(this);
}

std::string_view Function::getPath() const
{
    return m_d->getPath();
}

// --- creation ------------------------------------------------------------------

Function* Function::Create(Module* module, std::string_view name, Type* proto, int, Scope scope,
                           const Location& location)
{
    if (!module)
        ThrowUnexpected(kFunctionSource, __LINE__);
    ModulePrivate* d = module->d();
    Symbol* existing = d->symbolTable()->find(name, false);
    if (existing && !existing->isUndefined()) {
        // offered so that the scope reports the redefinition
        auto* rejected = std::pmr::polymorphic_allocator<>(module->arena())
                             .new_object<Var>(module, name, location, scope, CommonVar);
        d->keepRejected(rejected);
        d->symbolTable()->addSymbol(name, rejected);
        auto* holder = dynamic_cast<Var*>(existing);
        return holder ? Value::ValueToFunction(holder->value()) : nullptr;
    }
    Function* function = newFunction(module, name, location, scope);
    function->d()->proto = proto;
    appendFunctionToModule(module, function);
    return function;
}

Function* Function::CreateExtern(Module* module, std::string_view name, const Location& location)
{
    if (!module)
        ThrowUnexpected(kFunctionSource, __LINE__);
    ModulePrivate* d = module->d();
    Function* realFunction = nullptr;
    if (SymbolTable* taskScope = d->taskScope()) {
        if (auto* holder = dynamic_cast<Var*>(taskScope->find(name, true)))
            realFunction = Value::ValueToFunction(holder->value());
    }
    Function* function = newFunction(module, name, location, ModuleScope);
    function->setExtern(true);
    function->setReal(realFunction);
    function->setUndefined(realFunction == nullptr);
    Type* proto = voidType();
    if (realFunction && realFunction->proto() && realFunction->proto()->isProto()) {
        Type* realProto = realFunction->proto()->realType();
        auto* p = static_cast<ProtoType*>(realProto->d());
        TypeList* params = d->newTypeList(p->params ? *p->params : TypeList());
        proto = Type::CreateProto(module, realProto->name(), p->returnType, params, ModuleScope,
                                  location);
    }
    function->d()->proto = proto;
    appendFunctionToModule(module, function);
    return function;
}

Function* Function::CreateUndefined(Module* module, std::string_view name, const Location& location)
{
    Function* function = newFunction(module, name, location, ModuleScope);
    function->setUndefined(true);
    appendFunctionToModule(module, function);
    return function;
}

} // namespace ulvar
