#pragma once

#include "ulvar/lib/basic/Symbol.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace ulvar {

class Function;
class Type;
class Value;
class VarDecl;
class VarPrivate;

// What a variable is; the numbers are stored in compiled modules.
enum VarKind : std::int32_t {
    ConstVar = 0,
    PersVar = 1,
    CommonVar = 2, // ordinary variables, function holders and placeholders
    ExternVar = 3,
    ParamVar = 4,
    AliasVar = 5,
};

// Public handle of a variable: a module variable, a variable or parameter of
// a function, or the module variable that holds a function.
class Var : public Symbol {
public:
    Var(Module* module, std::string_view name, const Location& location, Scope scope,
        VarKind kind, VarDecl* decl = nullptr);
    ~Var() override;
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;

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
    // the real symbol must be a variable; this variable takes its type
    void setReal(Symbol* real) override;
    // true also makes the variable an extern declaration (kind 3)
    void setExtern(bool isExtern) override;
    void setUndefined(bool undefined) override;

    VarKind varkind() const;
    // the value of realVar(): an alias or extern answers with its target's
    Value* value() const;
    std::uint32_t size() const;
    Type* type() const;
    void setType(Type* type);
    bool isByRef() const;
    void setByRef(bool byRef);
    bool isAllocated() const;
    bool isShared() const;
    bool isConst() const;
    bool isPers() const;
    bool isCommon() const;
    bool isParam() const;
    bool isAlias() const;
    bool isEnum() const;
    bool isArray() const;
    Var* realVar() const;
    void* dataPtr(unsigned offset) const;
    const char* cStrName() const;

    VarPrivate* d() const { return m_d.get(); }

    // a module variable; a redefinition is reported and the existing symbol returned
    static Var* Create(Module* module, std::string_view name, Type* type, int kind, Scope scope,
                       const Location& location);
    // this module's declaration of a variable of another module
    static Var* CreateExtern(Module* module, std::string_view name, const Location& location);
    // a placeholder for a variable used before its declaration
    static Var* CreateUndefined(Module* module, std::string_view name, const Location& location);

private:
    std::unique_ptr<VarPrivate> m_d;
};

// The module variable that holds a function, through which calls address it.
Var* createFunctionVar(Module* module, Function* function, std::string_view name, Type* type,
                       Scope scope, const Location& location);

} // namespace ulvar
