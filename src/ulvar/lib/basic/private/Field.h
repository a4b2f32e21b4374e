#pragma once

#include "ulvar/lib/basic/Symbol.h"
#include "ulvar/lib/basic/private/SymbolPrivate.h"

namespace ulvar {

class ExprList;
class FieldDecl;
class Type;

// A data field of a record; keeps its symbol data itself.
class Field : public Symbol {
public:
    Field(Module* module, std::string_view name, Type* type, const Location& location);
    ~Field() override;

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
    void setExtern(bool isExtern) override;

    SymbolPrivate data;
    std::int32_t offset = 0; // byte offset in the record, set by the layout
    Type* type = nullptr;
    // array dimensions declared in source, until the compiler builds the
    // field's array type; syntax nodes live in the compiler's arena
    ExprList* dims = nullptr;
    FieldDecl* decl = nullptr;
};

} // namespace ulvar
