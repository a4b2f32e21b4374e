/*
 * Implements the checked downcasts, lookups and structural queries behind the language's types.
 * The cast methods go through resolved(), so an alias answers as the type it stands for, and a
 * kind test comes before each static_cast, so a mismatch throws instead of giving a wrong pointer.
 * Arrays nest: one ArrayType per level holds its own length and its element, with -1 and -2 as the
 * two unbounded forms, and the array queries walk down these levels. Records are searched depth
 * first for a type that contains itself.
 */
#include "ulvar/lib/basic/private/TypePrivate.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/private/Field.h"

#include <algorithm>

namespace ulvar {

namespace {
constexpr std::string_view kTypePrivateSource = "src/ulvar/lib/basic/private/TypePrivate";
}

TypePrivate::TypePrivate(std::int32_t kind, std::string_view name, Module* module, Scope scope,
                         const Location& location)
    : SymbolPrivate(TypeSymbol, name, module, scope, location), kind(kind)
{
}

TypePrivate::~TypePrivate() = default;

TypePrivate* TypePrivate::resolved()
{
    // Without a real symbol the type stands for itself, which ends the lookup for anything but an
    // alias.
    if (!real)
        return this;
    // real is a plain Symbol pointer, so the dynamic_cast is what rejects a symbol that is not a
    // type.
    auto* type = dynamic_cast<Type*>(real);
    if (!type)
        ThrowUnexpected(kTypePrivateSource, __LINE__);
    TypePrivate* d = type->realType()->d();
    if (!d)
        ThrowUnexpected(kTypePrivateSource, __LINE__);
    return d;
}

TupleType* TypePrivate::asTuple()
{
    TypePrivate* d = resolved();
    // Two kinds pass here because both RecordType and ArrayType derive from TupleType; a new
    // aggregate kind has to be added to this test.
    if (d->kind != RecordKind && d->kind != ArrayKind)
        ThrowUnexpected(kTypePrivateSource, __LINE__);
    return static_cast<TupleType*>(d);
}

RecordType* TypePrivate::asRecord()
{
    TypePrivate* d = resolved();
    if (d->kind != RecordKind)
        ThrowUnexpected(kTypePrivateSource, __LINE__);
    return static_cast<RecordType*>(d);
}

EnumType* TypePrivate::asEnum()
{
    TypePrivate* d = resolved();
    if (d->kind != EnumKind)
        ThrowUnexpected(kTypePrivateSource, __LINE__);
    return static_cast<EnumType*>(d);
}

ArrayType* TypePrivate::asArray()
{
    TypePrivate* d = resolved();
    if (d->kind != ArrayKind)
        ThrowUnexpected(kTypePrivateSource, __LINE__);
    return static_cast<ArrayType*>(d);
}

OpaqueType* TypePrivate::asOpaque()
{
    TypePrivate* d = resolved();
    if (d->kind != OpaqueKind)
        ThrowUnexpected(kTypePrivateSource, __LINE__);
    return static_cast<OpaqueType*>(d);
}

ProtoType* TypePrivate::asProto()
{
    TypePrivate* d = resolved();
    if (d->kind != ProtoKind)
        ThrowUnexpected(kTypePrivateSource, __LINE__);
    return static_cast<ProtoType*>(d);
}

TupleType::TupleType(std::int32_t kind, bool homogeneous, std::string_view name, Module* module,
                     Scope scope, const Location& location)
    : TypePrivate(kind, name, module, scope, location), homogeneous(homogeneous)
{
}

// --- records ---------------------------------------------------------------

RecordType::RecordType(std::string_view name, Module* module, Scope scope,
                       const Location& location)
    : TupleType(RecordKind, false, name, module, scope, location)
{
}

Field* RecordType::findField(std::string_view fieldName) const
{
    for (Field* field : fields) {
        if (field->name() == fieldName)
            return field;
    }
    return nullptr;
}

bool RecordType::checkRecursive(Type* outer)
{
    // Each outside call starts with an empty path, so results of an earlier check cannot influence
    // this one.
    std::vector<const RecordType*> visiting;
    return checkRecursive(outer, visiting);
}

bool RecordType::checkRecursive(Type* outer, std::vector<const RecordType*>& visiting)
{
    if (!outer)
        ThrowUnexpected(kTypePrivateSource, __LINE__);
    visiting.push_back(this);
    for (Field* field : fields) {
        Type* type = field->type;
        if (!type)
            ThrowUnexpected(kTypePrivateSource, __LINE__);
        // The comparison is by name, and it comes before the descent so that a direct hit is
        // reported at the offending field as well as at outer.
        if (type->name() == outer->name()) {
            field->location().report(8, outer->name());
            outer->location().report(9);
            return true;
        }
        // Catches a nested record that contains itself while outer is some other record.
        if (type->name() == name) {
            location.report(8, name);
            return true;
        }
        // asRecord() resolves aliases, so visiting holds the real record objects and the pointer
        // search below also sees a cycle that runs through an alias.
        if (type->isRecord()) {
            RecordType* inner = type->d()->asRecord();
            // A cycle that passes neither this record nor outer (possible in
            // compiled files) would otherwise never end.
            if (std::find(visiting.begin(), visiting.end(), inner) != visiting.end()) {
                inner->location.report(8, inner->name);
                return true;
            }
            if (inner->checkRecursive(outer, visiting))
                return true;
        }
    }
    // Popping keeps visiting a path, not a history: a record used by two sibling fields is no
    // cycle. The true returns skip the pop because every caller passes true straight up and the
    // list is then dropped.
    visiting.pop_back();
    return false;
}

// --- arrays ----------------------------------------------------------------

ArrayType::ArrayType(std::string_view name, Module* module, Type* element, std::int32_t dimension)
    : TupleType(ArrayKind, true, name, module, TaskScope, Location()), element(element),
      dimension(dimension)
{
}

Type* ArrayType::elementType() const
{
    // Recurses one level at a time: NUM[2][3] has element NUM[3], whose element is NUM. With
    // dimension -2 the element is returned as it stands.
    if (dimension != -2 && element && element->isArray())
        return element->d()->asArray()->elementType();
    return element;
}

std::int32_t ArrayType::dimensions() const
{
    // An open array counts as no level, so NUM[2][3] gives 1 + 1 = 2 while a -2 array gives 0.
    if (dimension == -2)
        return 0;
    if (element && element->isArray())
        return 1 + element->d()->asArray()->dimensions();
    return 1;
}

std::int32_t ArrayType::sizeAt(int level) const
{
    const ArrayType* array = this;
    // Takes level - 1 steps inward: for NUM[2][3], level 1 gives 2 and level 2 gives 3. Asking for
    // a deeper level than exists throws.
    for (int step = 1; step < level; ++step) {
        if (!array->element || !array->element->isArray())
            ThrowUnexpected(kTypePrivateSource, __LINE__);
        array = array->element->d()->asArray();
    }
    return array->dimension;
}

bool ArrayType::equals(const ArrayType& other) const
{
    // With -2 on neither side the levels must match one by one, and -1 fits any length. The
    // relation is therefore not transitive: NUM[*] equals both NUM[2] and NUM[3], which differ
    // from each other.
    if (dimension != -2 && other.dimension != -2) {
        if (!element || !element->isEquivalent(other.element))
            return false;
        return dimension == other.dimension || dimension == -1 || other.dimension == -1;
    }
    // With -2 on either side only the innermost element types count, so an open array of NUM
    // equals NUM[2][3].
    Type* mine = elementType();
    return mine && mine->isEquivalent(other.elementType());
}

bool ArrayType::differInLengthOnly(Type* a, Type* b)
{
    if (!a || !b)
        return false;
    a = a->realType();
    b = b->realType();
    // Equivalent arrays leave here, so if the loop ends on matching elements, a length must have
    // differed on the way.
    if (!a->isArray() || !b->isArray() || a->isEquivalent(b))
        return false;
    while (a->isArray() && b->isArray()) {
        const ArrayType* left = a->d()->asArray();
        const ArrayType* right = b->d()->asArray();
        // an open array hides its levels: nothing to compare it with
        if (left->dimension == -2 || right->dimension == -2 || !left->element || !right->element)
            return false;
        a = left->element->realType();
        b = right->element->realType();
    }
    // Both sides must run out of levels together: NUM[2] against NUM[4][3] stops at NUM and NUM[3]
    // and gives false.
    return !a->isArray() && !b->isArray() && a->isEquivalent(b);
}

std::string ArrayType::makeName(const Type* element, std::int32_t dimension)
{
    if (!element)
        ThrowUnexpected(kTypePrivateSource, __LINE__);
    std::string bracket = "[";
    if (dimension == -1)
        bracket += '*';
    else if (dimension != -2)
        bracket += std::to_string(dimension);
    bracket += ']';
    std::string name(element->name());
    // The new level is the outermost, so its bracket goes before the existing ones: element NUM[3]
    // with dimension 2 becomes NUM[2][3], not NUM[3][2].
    const auto first = name.find('[');
    if (first == std::string::npos)
        name += bracket;
    else
        name.insert(first, bracket);
    return name;
}

// --- enumerations, aliases, opaque types, prototypes, built-ins ------------

EnumType::EnumType(std::string_view name, Module* module, Scope scope, const Location& location)
    : TypePrivate(EnumKind, name, module, scope, location)
{
}

// The result points into members, so it is valid only until that vector changes.
const EnumMember* EnumType::findMember(std::string_view memberName) const
{
    for (const EnumMember& member : members) {
        if (member.name == memberName)
            return &member;
    }
    return nullptr;
}

const EnumMember* EnumType::findValue(std::int32_t value) const
{
    for (const EnumMember& member : members) {
        if (member.value == value)
            return &member;
    }
    return nullptr;
}

AliasType::AliasType(std::string_view name, Module* module, Type* aliased, Scope scope,
                     const Location& location)
    : TypePrivate(AliasKind, name, module, scope, location)
{
    // This link is what resolved() follows. A null aliased type leaves the alias resolving to
    // itself, and every cast method then throws.
    real = aliased;
}

OpaqueType::OpaqueType(std::string_view name, Module* module, Scope scope,
                       const Location& location)
    : TypePrivate(OpaqueKind, name, module, scope, location)
{
}

ProtoType::ProtoType(std::string_view name, Module* module, Type* returnType, TypeList* params,
                     Scope scope, const Location& location)
    : TypePrivate(ProtoKind, name, module, scope, location), returnType(returnType), params(params)
{
}

// Built-in types belong to no module and have an empty location, so code that reaches a type's
// module must allow for null.
BoolType::BoolType() : TypePrivate(BoolKind, "BOOL", nullptr, TaskScope, Location())
{
}

NumType::NumType() : TypePrivate(NumKind, "NUM", nullptr, TaskScope, Location())
{
}

StringType::StringType() : TypePrivate(StringKind, "STRING", nullptr, TaskScope, Location())
{
}

} // namespace ulvar
