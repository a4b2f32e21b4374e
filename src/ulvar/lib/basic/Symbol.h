#pragma once

#include "ulvar/lib/common/Location.h"

#include <cstdint>
#include <string_view>

namespace ulvar {

class Module;

// Where a symbol is visible: function locals, one module, the whole task,
// or shared between tasks.
enum Scope : std::int32_t {
    FunctionScope = 0,
    ModuleScope = 1,
    TaskScope = 2,
    SharedScope = 3,
};

// What a symbol is; compared when a placeholder meets its declaration.
enum SymbolKind : std::int32_t {
    DataSymbol = 0, // variables and the functions they hold
    TypeSymbol = 1,
    FieldSymbol = 2,
};

// Every named thing of a program: types, record fields, variables, functions.
class Symbol {
public:
    virtual ~Symbol();

    virtual std::string_view name() const = 0;
    virtual SymbolKind symkind() const = 0;
    virtual std::int32_t index() const = 0;
    virtual Scope scope() const = 0;
    virtual Location location() const = 0;
    virtual Module* module() const = 0;
    virtual Symbol* real() const = 0;
    // "TYPE", "DATA" or "FUNCTION"
    virtual std::string_view getSymbolTypeName() const = 0;
    virtual bool isUndefined() const = 0;
    virtual bool isExtern() const = 0;
    virtual void setName(std::string_view name) = 0;
    virtual void setSymbolKind(SymbolKind kind) = 0;
    virtual void setIndex(std::int32_t index) = 0;
    virtual void setScope(Scope scope) = 0;
    virtual void setLocation(const Location& location) = 0;
    virtual void setModule(Module* module) = 0;
    virtual void setReal(Symbol* real) = 0;
    virtual void setUndefined(bool undefined) = 0;
    virtual void setExtern(bool isExtern) = 0;

protected:
    Symbol() = default;
    Symbol(const Symbol&) = default;
    Symbol& operator=(const Symbol&) = default;
};

} // namespace ulvar
