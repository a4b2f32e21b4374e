#include "ulvar/lib/basic/Type.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>
#include <vector>
#include <memory_resource>
#include <mutex>

namespace ulvar {

namespace {

constexpr std::string_view kTypeSource = "src/ulvar/lib/basic/Type";

// Longest chain of aliases and extern declarations followed before the chain
// is taken for a cycle (possible only with broken compiled files).
constexpr int MaxRealChain = 4096;

std::uint64_t typeAlignUp(std::uint64_t value, std::uint64_t alignment)
{
    return (value + alignment - 1) & (0 - alignment);
}

std::int32_t checkedSize(std::int64_t size)
{
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max())
        ThrowUnexpected(kTypeSource, __LINE__);
    return static_cast<std::int32_t>(size);
}

std::int32_t typeRecordSize(Type* record);
std::int32_t recordAlign(Type* record);

} // namespace

// --- construction ------------------------------------------------------------

Type::Type(std::int32_t kind, std::string_view name, Module* module, Scope scope,
           const Location& location)
{
    switch (kind) {
    case VoidKind:
        if (module)
            m_d = std::make_unique<TypePrivate>(VoidKind, name, module, scope, location);
        break;
    case BoolKind:
    case NumKind:
    case StringKind:
    case AnyKind:
        break;
    case RecordKind:
        m_d = std::make_unique<RecordType>(name, module, scope, location);
        break;
    case OpaqueKind:
        m_d = std::make_unique<OpaqueType>(name, module, scope, location);
        break;
    case EnumKind:
        m_d = std::make_unique<EnumType>(name, module, scope, location);
        break;
    default:
        ThrowUnexpected(kTypeSource, __LINE__);
    }
}

Type::Type(std::string_view name, Module* module, Type* aliased, Scope scope,
           const Location& location)
    : m_d(std::make_unique<AliasType>(name, module, aliased, scope, location))
{
}

Type::Type(std::string_view name, Module* module, Type* element, std::int32_t dimension)
    : m_d(std::make_unique<ArrayType>(name, module, element, dimension))
{
}

Type::Type(std::string_view name, Module* module, Type* returnType, TypeList* params, Scope scope,
           const Location& location)
    : m_d(std::make_unique<ProtoType>(name, module, returnType, params, scope, location))
{
}

Type::~Type() = default;

void Type::setPrivate(std::unique_ptr<TypePrivate> d)
{
    m_d = std::move(d);
}

TypePrivate& Type::data() const
{
    if (!m_d)
        ThrowUnexpected(kTypeSource, __LINE__);
    return *m_d;
}

// --- Symbol ------------------------------------------------------------------

std::string_view Type::name() const { return data().name; }
SymbolKind Type::symkind() const { return data().symkind; }
std::int32_t Type::index() const { return data().index; }
Scope Type::scope() const { return data().scope; }
Location Type::location() const { return data().location; }
Module* Type::module() const { return data().module; }
Symbol* Type::real() const { return data().real; }
std::string_view Type::getSymbolTypeName() const { return "TYPE"; }
bool Type::isUndefined() const { return data().undefined; }
bool Type::isExtern() const { return data().isExtern; }
void Type::setName(std::string_view name) { data().name = name; }
void Type::setSymbolKind(SymbolKind kind) { data().symkind = kind; }
void Type::setIndex(std::int32_t index) { data().index = index; }
void Type::setScope(Scope scope) { data().scope = scope; }
void Type::setLocation(const Location& location) { data().location = location; }
void Type::setModule(Module* module) { data().module = module; }
void Type::setReal(Symbol* real) { data().real = real; }
void Type::setUndefined(bool undefined) { data().undefined = undefined; }

void Type::setExtern(bool isExtern)
{
    data().isExtern = isExtern;
    if (isExtern)
        data().kind = ExternKind;
}

// --- queries -----------------------------------------------------------------

std::int32_t Type::kind() const { return data().kind; }
bool Type::isVoid() const { return kind() == VoidKind; }
bool Type::isAny() const { return kind() == AnyKind; }
bool Type::isAlias() const { return kind() == AliasKind; }
bool Type::isBool() const { return realType()->kind() == BoolKind; }
bool Type::isNum() const { return realType()->kind() == NumKind; }
bool Type::isString() const { return realType()->kind() == StringKind; }
bool Type::isRecord() const { return realType()->kind() == RecordKind; }
bool Type::isOpaque() const { return realType()->kind() == OpaqueKind; }
bool Type::isEnum() const { return realType()->kind() == EnumKind; }
bool Type::isArray() const { return realType()->kind() == ArrayKind; }
bool Type::isProto() const { return realType()->kind() == ProtoKind; }

bool Type::isAggregate() const
{
    const std::int32_t k = realType()->kind();
    return k == RecordKind || k == ArrayKind;
}

bool Type::isVoidProtoWithoutParams() const
{
    Type* type = realType();
    if (type->kind() != ProtoKind)
        return false;
    auto* proto = static_cast<ProtoType*>(type->d());
    return proto->returnType && proto->returnType->kind() == VoidKind
        && (!proto->params || proto->params->empty());
}

bool Type::isSignal() const
{
    const std::string_view typeName = realType()->name();
    const std::string_view prefix = typeName.substr(0, 6);
    return typeName.size() >= 6 && (prefix == "signal" || prefix == "SIGNAL");
}

bool Type::isOpenArray() const
{
    Type* type = realType();
    return type->kind() == ArrayKind && static_cast<ArrayType*>(type->d())->dimension == -2;
}

Type* Type::realType() const
{
    const Type* type = this;
    for (int step = 0; step < MaxRealChain; ++step) {
        Symbol* next = type->data().real;
        if (!next)
            return const_cast<Type*>(type);
        type = dynamic_cast<Type*>(next);
        if (!type || type == this)
            ThrowUnexpected(kTypeSource, __LINE__);
    }
    ThrowUnexpected(kTypeSource, __LINE__);
}

const char* Type::cStrName() const
{
    return data().name.c_str();
}

void Type::swap(Type& other)
{
    m_d.swap(other.m_d);
}

// --- size, alignment, equivalence ---------------------------------------------

namespace {

std::int32_t recordAlign(Type* record)
{
    RecordType* d = record->d()->asRecord();
    if (d->align != 0)
        return d->align;
    if (d->layingOut)
        ThrowUnexpected(kTypeSource, __LINE__);
    d->layingOut = true;
    std::int32_t largest = 0;
    try {
        for (Field* field : d->fields) {
            if (!field->type)
                ThrowUnexpected(kTypeSource, __LINE__);
            largest = std::max(largest, field->type->align());
        }
    } catch (...) {
        d->layingOut = false;
        throw;
    }
    d->layingOut = false;
    d->align = largest;
    return largest;
}

std::int32_t typeRecordSize(Type* record)
{
    RecordType* d = record->d()->asRecord();
    if (d->size != 0)
        return d->size;
    const std::int32_t alignment = recordAlign(record);
    if (d->layingOut)
        ThrowUnexpected(kTypeSource, __LINE__);
    d->layingOut = true;
    std::uint64_t offset = 0;
    try {
        for (Field* field : d->fields) {
            // a field type without alignment (void, any) is laid out at the next byte
            const std::int32_t fieldAlign = std::max(field->type->align(), 1);
            offset = typeAlignUp(offset, static_cast<std::uint64_t>(fieldAlign));
            field->offset = checkedSize(static_cast<std::int64_t>(offset));
            offset += static_cast<std::uint64_t>(field->type->size());
        }
    } catch (...) {
        d->layingOut = false;
        throw;
    }
    d->layingOut = false;
    offset = typeAlignUp(offset, static_cast<std::uint64_t>(std::max(alignment, 1)));
    d->size = checkedSize(static_cast<std::int64_t>(offset));
    return d->size;
}

} // namespace

std::int32_t Type::size() const
{
    switch (kind()) {
    case BoolKind:
        return 1;
    case NumKind:
    case StringKind:
    case OpaqueKind:
    case ProtoKind:
        return 8;
    case EnumKind:
        return 4;
    case VoidKind:
    case AnyKind:
        return 0;
    case AliasKind: {
        Type* type = realType();
        return type == this ? 0 : type->size();
    }
    case ArrayKind: {
        auto* array = static_cast<ArrayType*>(m_d.get());
        if (array->isUnbounded() || !array->element)
            return 0;
        return checkedSize(std::int64_t(array->element->size()) * array->dimension);
    }
    case RecordKind:
        return typeRecordSize(const_cast<Type*>(this));
    case ExternKind: {
        if (m_d->size != 0)
            return m_d->size;
        // an extern declaration without a definition has no size
        Type* type = realType();
        if (type == this)
            return 0;
        m_d->size = type->size();
        return m_d->size;
    }
    default:
        ThrowUnexpected(kTypeSource, __LINE__);
    }
}

std::int32_t Type::align() const
{
    switch (kind()) {
    case BoolKind:
        return 1;
    case NumKind:
    case StringKind:
    case OpaqueKind:
    case ProtoKind:
        return 8;
    case EnumKind:
        return 4;
    case VoidKind:
    case AnyKind:
        return 0;
    case AliasKind: {
        Type* type = realType();
        return type == this ? 0 : type->align();
    }
    case ArrayKind: {
        auto* array = static_cast<ArrayType*>(m_d.get());
        return array->element ? array->element->align() : 0;
    }
    case RecordKind:
        return recordAlign(const_cast<Type*>(this));
    case ExternKind: {
        if (m_d->align != 0)
            return m_d->align;
        Type* type = realType();
        if (type == this)
            return 0;
        m_d->align = type->align();
        return m_d->align;
    }
    default:
        ThrowUnexpected(kTypeSource, __LINE__);
    }
}

bool Type::isEquivalent(const Type* other) const
{
    if (!other)
        ThrowUnexpected(kTypeSource, __LINE__);
    Type* left = realType();
    Type* right = other->realType();
    if (left->kind() == ProtoKind && right->kind() == ProtoKind) {
        auto* a = static_cast<ProtoType*>(left->d());
        auto* b = static_cast<ProtoType*>(right->d());
        if (!a->params || !b->params || !a->returnType || !b->returnType)
            ThrowUnexpected(kTypeSource, __LINE__);
        // A prototype may name itself among its parameters (a placeholder
        // filled in place): a pair already being compared counts as equal
        // instead of recursing without end.
        thread_local std::vector<std::pair<const Type*, const Type*>> comparing;
        const std::pair<const Type*, const Type*> pair{left, right};
        if (std::find(comparing.begin(), comparing.end(), pair) != comparing.end())
            return true;
        comparing.push_back(pair);
        struct Pop {
            ~Pop() { comparing.pop_back(); }
        } pop;
        if (!a->returnType->isEquivalent(b->returnType) || a->params->size() != b->params->size())
            return false;
        for (std::size_t i = 0; i < a->params->size(); ++i) {
            Type* param = (*a->params)[i];
            if (!param || !param->isEquivalent((*b->params)[i]))
                return false;
        }
        return true;
    }
    if (left->kind() == AnyKind || right->kind() == AnyKind || left == right)
        return true;
    if (left->kind() == ArrayKind && right->kind() == ArrayKind)
        return static_cast<ArrayType*>(left->d())->equals(*static_cast<ArrayType*>(right->d()));
    return left->name() == right->name();
}

// --- factory -----------------------------------------------------------------

namespace {

template <typename... Args>
Type* newType(Module* module, Args&&... args)
{
    return std::pmr::polymorphic_allocator<>(module->arena())
        .new_object<Type>(std::forward<Args>(args)...);
}

void appendTypeToModule(Module* module, Type* type)
{
    ModulePrivate* d = module->d();
    d->symbolTable()->addSymbol(type->name(), type);
    type->setIndex(static_cast<std::int32_t>(d->types.size()));
    d->types.push_back(type);
}

} // namespace

Type* Type::CreateProto(Module* module, std::string_view name, Type* returnType, TypeList* params,
                        Scope scope, const Location& location)
{
    if (!module)
        ThrowUnexpected(kTypeSource, __LINE__);
    Type* proto = newType(module, name, module, returnType, params, scope, location);
    ModulePrivate* d = module->d();
    Type* found = d->symbolTable()->findType(name, false);
    if (!found) {
        appendTypeToModule(module, proto);
        return proto;
    }
    // The arena memory of the discarded handle is not given back.
    if (found->isUndefined()) {
        const std::int32_t index = found->index();
        found->swap(*proto);
        std::destroy_at(proto);
        if (index < 0 || static_cast<std::size_t>(index) >= d->types.size())
            ThrowUnexpected(kTypeSource, __LINE__);
        d->types[index] = found;
        found->setIndex(index);
        return found;
    }
    std::destroy_at(proto);
    return found;
}

Type* Type::CreateUndefined(Module* module, std::string_view name, const Location& location)
{
    if (!module)
        ThrowUnexpected(kTypeSource, __LINE__);
    Type* type = newType(module, VoidKind, name, module, ModuleScope, location);
    module->d()->symbolTable()->addSymbol(name, type);
    type->setUndefined(true);
    type->setIndex(static_cast<std::int32_t>(module->d()->types.size()));
    module->d()->types.push_back(type);
    return type;
}

Type* Type::CreateExtern(Module* module, std::string_view name, const Location& location)
{
    if (!module)
        ThrowUnexpected(kTypeSource, __LINE__);
    ModulePrivate* d = module->d();
    SymbolTable* taskScope = d->taskScope();
    Type* definition = taskScope ? taskScope->findType(name, true) : nullptr;
    Type* declaration = d->symbolTable()->findType(name, false);
    if (declaration && !declaration->isUndefined())
        ThrowUnexpected(kTypeSource, __LINE__);
    if (declaration) {
        declaration->setLocation(location);
        declaration->setExtern(true);
    } else {
        declaration = newType(module, VoidKind, name, module, ModuleScope, location);
        declaration->setExtern(true);
        appendTypeToModule(module, declaration);
    }
    declaration->setReal(definition);
    declaration->setUndefined(definition == nullptr);
    return declaration;
}

// --- built-in types ------------------------------------------------------------

namespace {

struct Builtin {
    Type type;
    std::once_flag once;
    // set once the type is complete: later look-ups are one load, without
    // call_once and its thread-local bookkeeping
    std::atomic<bool> ready{false};

    Builtin(std::int32_t kind, std::string_view name)
        : type(kind, name, nullptr, SharedScope, Location())
    {
    }
};

template <typename Setup>
Type* builtin(Builtin& entry, Setup setup)
{
    if (!entry.ready.load(std::memory_order_acquire)) {
        std::call_once(entry.once, [&] { setup(entry.type); });
        entry.ready.store(true, std::memory_order_release);
    }
    return &entry.type;
}

} // namespace

Type* voidType()
{
    static Builtin entry(VoidKind, "VOID");
    return builtin(entry, [](Type& type) {
        type.setPrivate(std::make_unique<TypePrivate>(VoidKind, "VOID", nullptr, SharedScope, Location()));
    });
}

Type* boolType()
{
    static Builtin entry(BoolKind, "BOOL");
    return builtin(entry, [](Type& type) {
        type.setPrivate(std::make_unique<BoolType>());
        RegisterBoolOperators(&type);
    });
}

Type* numType()
{
    static Builtin entry(NumKind, "NUM");
    return builtin(entry, [](Type& type) {
        type.setPrivate(std::make_unique<NumType>());
        RegisterNumOperators(&type);
    });
}

Type* stringType()
{
    static Builtin entry(StringKind, "STRING");
    return builtin(entry, [](Type& type) {
        type.setPrivate(std::make_unique<StringType>());
        RegisterStringOperators(&type);
    });
}

Type* anyType()
{
    static Builtin entry(AnyKind, "ANYTYPE");
    return builtin(entry, [](Type& type) {
        type.setPrivate(std::make_unique<TypePrivate>(AnyKind, "ANYTYPE", nullptr, SharedScope, Location()));
    });
}

Type* void_type = voidType();
Type* bool_type = boolType();
Type* num_type = numType();
Type* string_type = stringType();
Type* any_type = anyType();

} // namespace ulvar
