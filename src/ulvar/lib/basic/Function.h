#pragma once

#include "ulvar/lib/basic/Symbol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ulvar {

class FunctionPrivate;
class Type;
class Var;

// Public handle of a function of a module: its prototype, variables, code and
// properties.
class Function : public Symbol {
public:
    Function(Module* module, std::string_view name, const Location& location, Scope scope);
    ~Function() override;
    Function(const Function&) = delete;
    Function& operator=(const Function&) = delete;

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
    void setExtern(bool isExtern) override;

    // return type of the prototype
    Type* type() const;
    Type* proto() const;
    const std::vector<Var*>& vars() const;
    const std::vector<std::uint32_t>& insns() const;
    // always false: properties are read through the flag queries
    bool hasProperty(std::string_view name) const;
    bool isOpaque() const;
    bool isInterruptible() const;
    bool isOverloadable() const;
    bool canMotion() const;
    bool noStepIn() const;
    bool hasVargs() const;
    std::uint32_t regSize() const;
    std::uint32_t requiredParamsCount() const;
    std::uint32_t optionalParamsCount() const;
    std::uint32_t paramsCount() const;
    // returns VOID (the built-in object itself) and takes no parameters
    bool isTrap() const;

    void addInsn(std::uint32_t word);
    // std::out_of_range past the end
    void setInsn(std::size_t index, std::uint32_t word);
    std::uint32_t getInsn(std::size_t index) const;
    Var* getVar(std::size_t index) const;
    // listing text of one instruction
    std::string insnToString(std::size_t index) const;
    // real when set (one step), else this
    Function* realFunction() const;
    std::string_view getPath() const;

    FunctionPrivate* d() const { return m_d.get(); }

    // the integer argument has no effect
    static Function* Create(Module* module, std::string_view name, Type* proto, int unused,
                            Scope scope, const Location& location);
    static Function* CreateExtern(Module* module, std::string_view name, const Location& location);
    static Function* CreateUndefined(Module* module, std::string_view name,
                                     const Location& location);

private:
    std::unique_ptr<FunctionPrivate> m_d;
};

} // namespace ulvar
