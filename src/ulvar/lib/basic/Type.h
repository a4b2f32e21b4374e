#pragma once

#include "ulvar/lib/basic/OpKind.h"
#include "ulvar/lib/basic/Symbol.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ulvar {

class Type;
class TypePrivate;

// Parameter types of a prototype, in order; the list is not owned by the type.
using TypeList = std::vector<Type*>;

// The kinds of data type; the numbers are stored in compiled modules.
enum TypeKind : std::int32_t {
    VoidKind = 0, // "VOID" and placeholders of types used before their declaration
    BoolKind = 1,
    NumKind = 2,
    StringKind = 3,
    AnyKind = 4,
    RecordKind = 5,
    AliasKind = 6,
    OpaqueKind = 7,
    EnumKind = 8,
    ArrayKind = 9,
    ExternKind = 10,
    ProtoKind = 11,
};

// Public handle of a data type; owns its private part, which holds the symbol
// data and everything the kind needs.
class Type : public Symbol {
public:
    // kind 0 (with a module), 5 record, 7 opaque, 8 enum; kind 0 without a
    // module and kinds 1 to 4 get their private part from the built-in getters
    Type(std::int32_t kind, std::string_view name, Module* module, Scope scope,
         const Location& location);
    // alias of another type
    Type(std::string_view name, Module* module, Type* aliased, Scope scope, const Location& location);
    // array of dimension elements (-1: any length, -2: open array)
    Type(std::string_view name, Module* module, Type* element, std::int32_t dimension);
    // function prototype
    Type(std::string_view name, Module* module, Type* returnType, TypeList* params, Scope scope,
         const Location& location);
    ~Type() override;
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    // Symbol
    std::string_view name() const override;
    SymbolKind symkind() const override;
    std::int32_t index() const override;
    Scope scope() const override;
    Location location() const override;
    Module* module() const override;
    Symbol* real() const override;
    std::string_view getSymbolTypeName() const override;
    bool isUndefined() const override;
    bool isExtern() const override;
    void setName(std::string_view name) override;
    void setSymbolKind(SymbolKind kind) override;
    void setIndex(std::int32_t index) override;
    void setScope(Scope scope) override;
    void setLocation(const Location& location) override;
    void setModule(Module* module) override;
    void setReal(Symbol* real) override;
    void setUndefined(bool undefined) override;
    // true also turns the type into an extern type (kind 10)
    void setExtern(bool isExtern) override;

    // the private kind, aliases and externs not resolved
    std::int32_t kind() const;
    bool isVoid() const;
    bool isAny() const;
    bool isAlias() const;
    // resolved through realType()
    bool isBool() const;
    bool isNum() const;
    bool isString() const;
    bool isRecord() const;
    bool isOpaque() const;
    bool isEnum() const;
    bool isArray() const;
    bool isProto() const;
    bool isAggregate() const;
    bool isVoidProtoWithoutParams() const;
    bool isSignal() const;
    bool isOpenArray() const;

    // follows real until a type without one is reached
    Type* realType() const;
    const char* cStrName() const;
    // exchanges the private parts of the two handles
    void swap(Type& other);

    std::int32_t size() const;
    std::int32_t align() const;
    bool isEquivalent(const Type* other) const;
    // elements of a value of this type (operator 26): record fields, array
    // dimension, 2147483647 for open arrays
    std::int32_t elementCount(const OpErrorCallback& callback) const;

    TypePrivate* d() const { return m_d.get(); }
    void setPrivate(std::unique_ptr<TypePrivate> d);

    // placeholders, prototypes and extern declarations inside a module
    static Type* CreateProto(Module* module, std::string_view name, Type* returnType,
                             TypeList* params, Scope scope, const Location& location);
    static Type* CreateUndefined(Module* module, std::string_view name, const Location& location);
    static Type* CreateExtern(Module* module, std::string_view name, const Location& location);

private:
    TypePrivate& data() const;

    std::unique_ptr<TypePrivate> m_d;
};

// The process-wide built-in types.
Type* voidType();
Type* boolType();
Type* numType();
Type* stringType();
Type* anyType();

extern Type* void_type;
extern Type* bool_type;
extern Type* num_type;
extern Type* string_type;
extern Type* any_type;

} // namespace ulvar
