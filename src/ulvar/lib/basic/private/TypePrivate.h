#pragma once

#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/private/SymbolPrivate.h"

#include "ulvar/lib/basic/OpKind.h"
#include "ulvar/lib/basic/Value.h"

#include <functional>
#include <optional>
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
class Operand;
class ExprList;
class FieldDecl;
class RecordDecl;

// An operator implementation: (result, value of the owning type, other value,
// error callback). Operands wrap temporary values.
using OperatorImpl = std::function<void(Operand&, Operand&, Operand&, const OpErrorCallback&)>;

// One operator a type carries.
struct OperatorEntry {
    OpKind kind = OpAdd;
    // true: the owning type is the right operand and rhsType the left one
    bool swapped = false;
    // "ANYTYPE": the result keeps the type the implementation gives it
    Type* resultType = nullptr;
    // the other operand's type; null for a unary operator (matches anything)
    Type* rhsType = nullptr;
    OperatorImpl impl;
};

// Private part of a type. Behaviour switches on the kind; the only virtual
// operation is the destructor.
class TypePrivate : public SymbolPrivate {
public:
    TypePrivate(std::int32_t kind, std::string_view name, Module* module, Scope scope,
                const Location& location);
    virtual ~TypePrivate();

    void setSize(std::int32_t value) { size = value; }

    // replaces the entry of the same kind, swapped flag and right type object
    void addOperator(OpKind kind, Type* resultType, Type* rhsType, OperatorImpl impl,
                     bool swapped = false);
    // on the left type first, then among the right type's swapped entries;
    // both types already alias-resolved; null when none
    static const OperatorEntry* findOperator(OpKind kind, Type* left, Type* right);
    // result receives the result; an invalid left operand makes it unary.
    // BaseError "unexpected" when no operator fits, or for an aggregate
    // result without a callback
    static void applyOperator(OpKind kind, Operand& result, Operand& left, Operand& right,
                              const OpErrorCallback& callback);
    // element at a position of an aggregate (operator 27), viewing its storage
    static std::optional<Value> elementAt(Operand& aggregate, double position,
                                          const OpErrorCallback& callback);
    // type of the element at a position; a negative position asks for the
    // element type of an array regardless of position
    static std::optional<Type*> elementTypeAt(Type* aggregate, std::int32_t position,
                                              const OpErrorCallback& callback);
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
    std::vector<OperatorEntry> operators;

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
    // the compiler's declaration node; syntax nodes live in the compiler's arena
    RecordDecl* decl = nullptr;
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
    // Same element type and levels, some length differs: what a store from
    // an open-array parameter meets at run time, the compiler not knowing
    // the argument's length.
    static bool differInLengthOnly(Type* a, Type* b);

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

namespace ulvar {

// Operators the module gives to the enumerations, records and arrays it makes.
void RegisterEnumOperators(Type* enumeration);
void RegisterRecordOperators(Type* record);
void RegisterArrayOperators(Type* array);

// Operators of the built-in types, registered once when each is created.
void RegisterBoolOperators(Type* type);
void RegisterNumOperators(Type* type);
void RegisterStringOperators(Type* type);

} // namespace ulvar
