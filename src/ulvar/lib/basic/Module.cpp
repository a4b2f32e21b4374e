#include "ulvar/lib/basic/Module.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <stdexcept>
#include <string>

namespace ulvar {

namespace {

constexpr std::string_view kModuleSource = "src/ulvar/lib/basic/Module";

template <typename T>
T* moduleEntryAt(const std::vector<T*>& list, std::size_t index, const char* what)
{
    if (index >= list.size())
        throw std::out_of_range(std::string(what) + " " + std::to_string(index) + " out of range");
    return list[index];
}

} // namespace

Module::Module(Task* task, std::string_view name, std::string_view path)
    : m_d(std::make_unique<ModulePrivate>(task, name, path))
{
    m_d->owner = this;
}

Module::~Module() = default;

Arena* Module::arena() const
{
    if (!m_d->arena)
        ThrowUnexpected(kModuleSource, __LINE__);
    return m_d->arena;
}

std::string_view Module::name() const { return m_d->name; }
std::string_view Module::path() const { return m_d->path; }
const std::vector<std::string_view>& Module::depends() const { return m_d->depends; }
const std::vector<Function*>& Module::functions() const { return m_d->functions; }
const std::vector<Var*>& Module::vars() const { return m_d->vars; }
const std::vector<Type*>& Module::types() const { return m_d->types; }

Type* Module::createOpaqueType(std::string_view name, Scope scope, const Location& location)
{
    return m_d->createOpaqueType(name, scope, location);
}

Type* Module::createAliasType(std::string_view name, Type* target, Scope scope,
                              const Location& location)
{
    return m_d->createAliasType(name, target, scope, location);
}

Type* Module::createEnumType(std::string_view name, Scope scope, const Location& location)
{
    return m_d->createEnumType(name, scope, location);
}

void Module::appendEnumMember(Type* enumeration, std::string_view name, std::int32_t value,
                              const Location& location)
{
    m_d->appendEnumMember(enumeration, name, value, location);
}

Type* Module::createRecordType(std::string_view name, Scope scope, const Location& location)
{
    return m_d->createRecordType(name, scope, location);
}

Type* Module::createProtoType(std::string_view name, Type* returnType, TypeList* params,
                              Scope scope, const Location& location)
{
    return Type::CreateProto(this, name, returnType, params, scope, location);
}

Var* Module::createVar(std::string_view name, int varKind, Type* type, Scope scope,
                       const Location& location)
{
    return m_d->createVar(name, varKind, type, scope, location);
}

Var* Module::createAliasVar(std::string_view name, Var* var, Scope scope, const Location& location)
{
    return m_d->createAliasVar(name, var, scope, location);
}

Function* Module::createFunction(std::string_view name, Type* type, Scope scope,
                                 const Location& location)
{
    return m_d->createFunction(name, type, scope, location);
}

std::string_view Module::addString(std::string_view text) { return m_d->addString(text); }

Function* Module::getFunction(std::size_t index) const
{
    return moduleEntryAt(m_d->functions, index, "function")->realFunction();
}

Var* Module::getVar(std::size_t index) const
{
    return moduleEntryAt(m_d->vars, index, "variable")->realVar();
}

const Value* Module::getLiteral(std::size_t index) const
{
    return m_d->getLiteral(index);
}

Type* Module::getType(std::int32_t code) const
{
    return m_d->getType(code);
}

Var* Module::findVar(std::string_view name, bool searchEnclosing) const
{
    return dynamic_cast<Var*>(m_d->symbolTable()->find(name, searchEnclosing));
}

Function* Module::findFunction(std::string_view name, bool searchEnclosing) const
{
    Var* var = findVar(name, searchEnclosing);
    return var ? Value::ValueToFunction(var->value()) : nullptr;
}

ParseContext* Module::decl() const { return m_d->parseContext; }

} // namespace ulvar
