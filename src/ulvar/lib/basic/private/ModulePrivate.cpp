#include "ulvar/lib/basic/private/ModulePrivate.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <memory_resource>
#include <stdexcept>

namespace ulvar {

namespace {

constexpr std::string_view kModulePrivateSource = "src/ulvar/lib/basic/private/ModulePrivate";

constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

std::uint64_t fnv1a(const unsigned char* bytes, std::size_t size)
{
    std::uint64_t hash = FnvOffset;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= FnvPrime;
    }
    return hash;
}

template <typename T, typename... Args>
T* makeModuleObject(Arena* arena, Args&&... args)
{
    if (!arena)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    return std::pmr::polymorphic_allocator<>(arena).new_object<T>(std::forward<Args>(args)...);
}

} // namespace

ModulePrivate::ModulePrivate(Task* task, std::string_view name, std::string_view path)
    : task(task), arena(task ? task->arena() : nullptr), name(name), path(path),
      m_stringTable(std::make_unique<StringTable>())
{
    SymbolTable* parent = task ? task->d()->scope : nullptr;
    if (arena)
        m_symbolTable = std::pmr::polymorphic_allocator<>(arena).new_object<SymbolTable>(parent);
    else
        m_symbolTable = new SymbolTable(parent);
}

ModulePrivate::~ModulePrivate()
{
    // Symbols live in the arena: only their destructors run here.
    for (Function* function : functions)
        std::destroy_at(function);
    for (Var* var : vars)
        std::destroy_at(var);
    for (Type* type : types)
        std::destroy_at(type);
    for (Type* type : protoTypes)
        std::destroy_at(type);
    for (Symbol* field : m_fields)
        std::destroy_at(field);
    for (Symbol* symbol : m_rejected)
        std::destroy_at(symbol);
    if (arena)
        std::destroy_at(m_symbolTable);
    else
        delete m_symbolTable;
    m_ownedContext.reset();
    parseContext = nullptr;
}

SymbolTable* ModulePrivate::taskScope() const
{
    return m_symbolTable->enclosing();
}

std::string_view ModulePrivate::relativePath() const
{
    const std::string_view full = path;
    if (!task || task->d()->sourceRoot.empty())
        return full;
    const std::size_t skip = task->d()->sourceRoot.size();
    return skip < full.size() ? full.substr(skip) : std::string_view();
}

std::string_view ModulePrivate::addString(std::string_view text)
{
    return *m_stringTable->intern(text);
}

void ModulePrivate::clearParseContext()
{
    m_ownedContext.reset();
    parseContext = nullptr;
}

TypeList* ModulePrivate::newTypeList(const TypeList& list)
{
    m_typeLists.push_back(std::make_unique<TypeList>(list));
    return m_typeLists.back().get();
}

// --- literal pool ------------------------------------------------------------------

std::size_t ModulePrivate::LiteralHash::operator()(const Value& value) const
{
    Type* real = value.realType();
    std::uint64_t hash = 0;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    if (real && real->kind() == StringKind) {
        const char* text = value.getString();
        bytes = reinterpret_cast<const unsigned char*>(text ? text : "");
        size = std::strlen(reinterpret_cast<const char*>(bytes));
    } else {
        bytes = static_cast<const unsigned char*>(value.storageData());
        size = value.isAllocated() ? value.getSize() : std::min<std::size_t>(value.getSize(), 8);
    }
    for (std::size_t i = 0; i < size; ++i)
        hash ^= fnv1a(bytes + i, 1) << (i % 64);
    if (real) {
        const std::string_view typeName = real->name();
        hash ^= fnv1a(reinterpret_cast<const unsigned char*>(typeName.data()), typeName.size()) << 1;
    }
    return static_cast<std::size_t>(hash);
}

Value ModulePrivate::copyIntoArena(const Value& value) const
{
    Type* real = value.realType();
    if (real && real->kind() == StringKind) {
        Value copy = value;
        copy.set(arena->copyString(value.getString() ? value.getString() : ""));
        return copy;
    }
    if (value.isAllocated()) {
        Value copy(value.type(), nullptr);
        copy.allocate(arena);
        if (copy.isAllocated())
            std::memcpy(copy.ptr(), const_cast<Value&>(value).ptr(), value.getSize());
        return copy;
    }
    return value;
}

std::uint32_t ModulePrivate::addLiteral(const Value& value)
{
    // The same few numbers come back in every routine (0, 1, loop bounds):
    // their entries are found by their bits before the general search, which
    // compares through the type's operator. A NaN equals no entry, so it
    // always takes the general road.
    std::uint64_t bits = 0;
    const bool plainNumber = value.type() == numType() && !std::isnan(value.getNum());
    if (plainNumber) {
        bits = std::bit_cast<std::uint64_t>(value.getNum());
        if (auto found = m_numberIndex.find(bits); found != m_numberIndex.end())
            return found->second;
    }
    std::uint32_t index = 0;
    if (auto found = m_literalIndex.find(value); found != m_literalIndex.end()) {
        index = found->second;
    } else {
        if (!arena)
            ThrowUnexpected(kModulePrivateSource, __LINE__);
        Value* copy = makeModuleObject<Value>(arena, copyIntoArena(value));
        index = static_cast<std::uint32_t>(literals.size());
        literals.push_back(copy);
        m_literalIndex.emplace(*copy, index);
    }
    if (plainNumber)
        m_numberIndex.emplace(bits, index);
    return index;
}

std::optional<std::uint32_t> ModulePrivate::findLiteral(const Value& value) const
{
    if (auto found = m_literalIndex.find(value); found != m_literalIndex.end())
        return found->second;
    return std::nullopt;
}

const Value* ModulePrivate::getLiteral(std::size_t index) const
{
    if (index >= literals.size())
        throw std::out_of_range("literal " + std::to_string(index) + " out of range");
    return literals[index];
}

// --- numbering ---------------------------------------------------------------------

Type* ModulePrivate::getType(std::int32_t code) const
{
    switch (code) {
    case -1: return voidType();
    case -2: return boolType();
    case -3: return numType();
    case -4: return stringType();
    case -5: return anyType();
    default:
        break;
    }
    if (code < 0)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    if (static_cast<std::size_t>(code) >= types.size())
        throw std::out_of_range("type " + std::to_string(code) + " out of range");
    return types[static_cast<std::size_t>(code)];
}

std::int32_t ModulePrivate::typeIndex(Type* type) const
{
    if (type == voidType())
        return -1;
    if (type == boolType())
        return -2;
    if (type == numType())
        return -3;
    if (type == stringType())
        return -4;
    if (type == anyType())
        return -5;
    if (!type)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    Type* found = m_symbolTable->findType(type->name(), false);
    if (!found)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    return found->index();
}

std::int32_t ModulePrivate::varIndex(Var* var) const
{
    if (!var)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    auto* found = dynamic_cast<Var*>(m_symbolTable->find(var->name(), false));
    if (!found)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    return found->index();
}

// --- lookups -----------------------------------------------------------------------

namespace {

Symbol* resolveExtern(Symbol* symbol)
{
    if (!symbol || !symbol->isExtern())
        return symbol;
    Symbol* real = symbol->real();
    if (real && real->isExtern())
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    return real;
}

} // namespace

Symbol* ModulePrivate::lookupType(std::string_view typeName) const
{
    return resolveExtern(m_symbolTable->find(typeName, false));
}

Symbol* ModulePrivate::findVar(std::string_view varName) const
{
    return resolveExtern(m_symbolTable->find(varName, false));
}

Type* ModulePrivate::findType(std::string_view typeName, const Location& location)
{
    if (Type* found = m_symbolTable->findType(typeName, true)) {
        // built-in types belong to no module and are used as they are
        if (found->module() == owner || !found->module())
            return found;
        return Type::CreateExtern(owner, typeName, location);
    }
    // Also when the name is taken by something that is not a type: entering
    // the placeholder reports the clash, and the task's resolution reports
    // the type as undefined, so the declaration that uses it is not lost.
    return Type::CreateUndefined(owner, typeName, location);
}

// --- types -------------------------------------------------------------------------

Type* ModulePrivate::registerType(Type* type)
{
    return registerType(type, true);
}

Type* ModulePrivate::registerType(Type* type, bool complete)
{
    if (!type)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    const std::string typeName(type->name());
    Symbol* existing = m_symbolTable->find(typeName, false);
    auto* placeholder = dynamic_cast<Type*>(existing);
    Type* result = nullptr;
    if (existing && !existing->isUndefined()) {
        // the scope reports the redefinition and keeps referring to the offer
        keepRejected(type);
        m_symbolTable->addSymbol(typeName, type);
        return nullptr;
    }
    if (placeholder) {
        const std::int32_t index = placeholder->index();
        type->setIndex(index);
        placeholder->swap(*type);
        std::destroy_at(type); // its arena memory is not given back
        result = placeholder;
    } else {
        // nothing of that name, or a placeholder of another kind of symbol,
        // whose clash the scope reports
        m_symbolTable->addSymbol(typeName, type);
        type->setIndex(static_cast<std::int32_t>(types.size()));
        types.push_back(type);
        result = type;
    }
    result->setUndefined(false);
    result->setExtern(false);
    if (!complete)
        return result;
    if (result->scope() == TaskScope) {
        if (SymbolTable* scope = taskScope())
            scope->addSymbol(typeName, result);
    }
    completePendingAliases(result);
    return result;
}

Type* ModulePrivate::createOpaqueType(std::string_view typeName, Scope scope,
                                      const Location& location)
{
    return registerType(makeModuleObject<Type>(arena, OpaqueKind, typeName, owner, scope, location));
}

Type* ModulePrivate::createAliasType(std::string_view typeName, Type* target, Scope scope,
                                     const Location& location)
{
    if (!target)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    Type* real = target->realType();
    // An alias that resolves to the placeholder of its own name would become
    // its own target once the placeholder is filled in.
    if (real->isUndefined() && m_symbolTable->find(typeName, false) == real) {
        location.report(85);
        return nullptr;
    }
    return registerType(makeModuleObject<Type>(arena, typeName, owner, real, scope, location));
}

Type* ModulePrivate::createEnumType(std::string_view typeName, Scope scope,
                                    const Location& location)
{
    Type* type = registerType(makeModuleObject<Type>(arena, EnumKind, typeName, owner, scope, location));
    if (type)
        RegisterEnumOperators(type);
    return type;
}

void ModulePrivate::appendEnumMember(Type* enumeration, std::string_view memberName,
                                     std::int32_t value, const Location& location)
{
    if (!enumeration)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    enumeration->d()->asEnum()->members.push_back({location, std::string(memberName), value});
}

Type* ModulePrivate::createRecordType(std::string_view typeName, Scope scope,
                                      const Location& location)
{
    Type* type = registerType(makeModuleObject<Type>(arena, RecordKind, typeName, owner, scope, location));
    if (type)
        RegisterRecordOperators(type);
    return type;
}

Symbol* ModulePrivate::addRecordField(Type* record, std::string_view fieldName, Type* type,
                                      ExprList* dims, const Location& location)
{
    if (!record)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    RecordType* d = record->d()->asRecord();
    Field* field = makeModuleObject<Field>(arena, owner, fieldName, type, location);
    keepField(field);
    field->dims = dims;
    field->setIndex(static_cast<std::int32_t>(d->fields.size()));
    d->fields.push_back(field);
    return field;
}

Type* ModulePrivate::getArrayType(Type* element, std::int32_t dimension)
{
    if (!element)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    const std::string typeName = ArrayType::makeName(element, dimension);
    Symbol* found = m_symbolTable->find(typeName, false);
    if (found && !found->isUndefined()) {
        if (auto* type = dynamic_cast<Type*>(resolveExtern(found)))
            return type;
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    }
    Type* type = registerType(makeModuleObject<Type>(arena, typeName, owner, element, dimension), false);
    if (!type)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    RegisterArrayOperators(type);
    return type;
}

Type* ModulePrivate::createProtoType(std::string_view typeName, Type* returnType, TypeList* params,
                                     Scope scope, const Location& location)
{
    Type* type = makeModuleObject<Type>(arena, typeName, owner, returnType, params, scope, location);
    protoTypes.push_back(type);
    return type;
}

Type* ModulePrivate::importType(Type* type)
{
    if (!type || !type->module() || type->module() == owner)
        return type;
    switch (type->kind()) {
    case AliasKind:
    case EnumKind:
    case OpaqueKind:
    case ProtoKind:
        return findType(type->name(), Location());
    case RecordKind:
        for (Field* field : type->d()->asRecord()->fields)
            importType(field->type);
        return findType(type->name(), Location());
    case ArrayKind: {
        const ArrayType* array = type->d()->asArray();
        return getArrayType(importType(array->element), array->dimension);
    }
    default:
        return type;
    }
}

// --- variables and functions -------------------------------------------------------

Var* ModulePrivate::createVar(std::string_view varName, int varKind, Type* type, Scope scope,
                              const Location& location)
{
    return Var::Create(owner, varName, type, varKind, scope, location);
}

Var* ModulePrivate::createAliasVar(std::string_view varName, Var* var, Scope scope,
                                   const Location& location)
{
    if (!var)
        ThrowUnexpected(kModulePrivateSource, __LINE__);
    Var* alias = Var::Create(owner, varName, var->type(), AliasVar, scope, location);
    if (alias && alias->isAlias())
        alias->setReal(var->realVar());
    return alias;
}

Function* ModulePrivate::createFunction(std::string_view functionName, Type* type, Scope scope,
                                        const Location& location)
{
    return Function::Create(owner, functionName, type, 0, scope, location);
}

Function* ModulePrivate::createExternFunction(std::string_view functionName,
                                              const Location& location)
{
    return Function::CreateExtern(owner, functionName, location);
}

Var* ModulePrivate::createExternVar(std::string_view varName, const Location& location)
{
    return Var::CreateExtern(owner, varName, location);
}

Type* ModulePrivate::createExternType(std::string_view typeName, const Location& location)
{
    return Type::CreateExtern(owner, typeName, location);
}

Type* ModulePrivate::createUndefinedType(std::string_view typeName)
{
    return Type::CreateUndefined(owner, typeName, Location());
}

// --- pending aliases -----------------------------------------------------------------

void ModulePrivate::completePendingAliases(Symbol* defined)
{
    if (!defined)
        return;
    auto* type = dynamic_cast<Type*>(defined);
    auto* var = dynamic_cast<Var*>(defined);
    // alias definitions complete nothing
    if ((type && type->kind() == AliasKind) || (var && var->isAlias()) || (!type && !var))
        return;
    if (defined->scope() == ModuleScope || !task) {
        completeAliasesHere(defined);
        return;
    }
    if (type && defined->scope() != TaskScope) {
        completeAliasesHere(defined);
        return;
    }
    // a copy: completing may add modules' aliases but never modules
    const std::vector<Module*> modules = task->modules();
    for (Module* module : modules)
        module->d()->completeAliasesHere(defined);
}

void ModulePrivate::completeAliasesHere(Symbol* defined)
{
    if (hasNoParseContext())
        return;
    // A waiting alias does not know whether its target will be a type or a
    // variable: the definition decides which alias it becomes.
    // Every entry that waits for the name is completed, not only the first:
    // a second alias of one target would otherwise be refused as an alias of
    // an unknown symbol although the symbol is defined.
    auto* var = dynamic_cast<Var*>(defined);
    const std::string target(defined->name());
    std::vector<PendingAlias> waiting;
    for (auto it = pendingAliases.begin(); it != pendingAliases.end();) {
        if (it->target == target) {
            waiting.push_back(std::move(*it));
            it = pendingAliases.erase(it);
        } else {
            ++it;
        }
    }
    for (const PendingAlias& entry : waiting) {
        if (var) {
            if (entry.makeVariable)
                entry.makeVariable(entry);
            else
                createAliasVar(entry.name, var, entry.scope, entry.location);
        } else if (Type* resolved = findType(target, Location())) {
            createAliasType(entry.name, resolved, entry.scope, entry.location);
        }
    }
}

} // namespace ulvar
