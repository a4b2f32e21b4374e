#pragma once

#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/private/SymbolPrivate.h"

#include <string>
#include <vector>

namespace ulvar {

class Field;
class Value;
class TupleType;
class RecordType;
class EnumType;
class ArrayType;
class OpaqueType;
class ProtoType;

// Private part of a type. Behaviour switches on the kind; the only virtual
// operation is the destructor.
class TypePrivate : public SymbolPrivate {
public:
    TypePrivate(std::int32_t kind, std::string_view name, Module* module, Scope scope,
                const Location& location);
    virtual ~TypePrivate();

    void setSize(std::int32_t value) { size = value; }
    void setAlign(std::int32_t value) { align = value; }

    // this type, resolved through real, viewed as the named class;
    // BaseError "unexpected" for another kind
    TupleType* asTuple();
    RecordType* asRecord();
    EnumType* asEnum();
    ArrayType* asArray();
    OpaqueType* asOpaque();
    ProtoType* asProto();

    std::int32_t size = 0;  // cached byte size, 0 = not computed yet
    std::int32_t align = 0; // cached alignment, 0 = not computed yet
    std::int32_t kind = VoidKind;

private:
    TypePrivate* resolved();
};

// Common base of the aggregates: records and arrays.
class TupleType : public TypePrivate {
public:
    TupleType(std::int32_t kind, bool homogeneous, std::string_view name, Module* module,
              Scope scope, const Location& location);

    bool homogeneous = false; // every element has the same type (arrays)
};

class RecordType : public TupleType {
public:
    RecordType(std::string_view name, Module* module, Scope scope, const Location& location);

    // the first field of exactly that name, or null
    Field* findField(std::string_view name) const;
    // true when a field type includes this record or outer (reports 8 and 9)
    bool checkRecursive(Type* outer);

    std::vector<Field*> fields;
    // guards the layout against records that contain themselves
    bool layingOut = false;

private:
    bool checkRecursive(Type* outer, std::vector<const RecordType*>& visiting);
};

class ArrayType : public TupleType {
public:
    ArrayType(std::string_view name, Module* module, Type* element, std::int32_t dimension);

    // the innermost element type
    Type* elementType() const;
    bool isUnbounded() const { return dimension == -1 || dimension == -2; }
    std::int32_t dimensions() const;
    // the dimension value of level n, counting from 1
    std::int32_t sizeAt(int level) const;
    bool equals(const ArrayType& other) const;

    // NUM[3], NUM[2][3], NUM[][3], NUM[*]
    static std::string makeName(const Type* element, std::int32_t dimension);

    Type* element = nullptr;
    std::int32_t dimension = 0;
};

struct EnumMember {
    Location location;
    std::string name;
    std::int32_t value = 0;
};

class EnumType : public TypePrivate {
public:
    EnumType(std::string_view name, Module* module, Scope scope, const Location& location);

    // the first member of exactly that name, or null
    const EnumMember* findMember(std::string_view name) const;
    // the first member with that value, or null
    const EnumMember* findValue(std::int32_t value) const;

    std::vector<EnumMember> members;
};

class AliasType : public TypePrivate {
public:
    AliasType(std::string_view name, Module* module, Type* aliased, Scope scope,
              const Location& location);
};

// Native text conversions of an opaque type, set when a native library
// registers it.
using OpaqueToText = const char* (*)(Value*);
using OpaqueFromText = bool (*)(Value*, const char*);

class OpaqueType : public TypePrivate {
public:
    OpaqueType(std::string_view name, Module* module, Scope scope, const Location& location);

    OpaqueToText toText = nullptr;
    OpaqueFromText fromText = nullptr;
};

class ProtoType : public TypePrivate {
public:
    ProtoType(std::string_view name, Module* module, Type* returnType, TypeList* params,
              Scope scope, const Location& location);

    Type* returnType = nullptr;
    TypeList* params = nullptr;
};

class BoolType : public TypePrivate {
public:
    BoolType();
};

class NumType : public TypePrivate {
public:
    NumType();
};

class StringType : public TypePrivate {
public:
    StringType();
};

} // namespace ulvar
