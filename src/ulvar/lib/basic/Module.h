#pragma once

#include "ulvar/lib/basic/Symbol.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ulvar {

class Arena;
class Function;
class ModulePrivate;
class ParseContext;
class Task;
class Type;
class Value;
class Var;

using TypeList = std::vector<Type*>;

// One module of a task: a handle over its private part.
class Module {
public:
    Module(Task* task, std::string_view name, std::string_view path);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // BaseError "unexpected" when the module has no arena
    Arena* arena() const;
    std::string_view name() const;
    std::string_view path() const;
    const std::vector<std::string_view>& depends() const;
    const std::vector<Function*>& functions() const;
    const std::vector<Var*>& vars() const;
    const std::vector<Type*>& types() const;

    // Each returns the new symbol, or null when the name is already defined.
    Type* createOpaqueType(std::string_view name, Scope scope, const Location& location);
    Type* createAliasType(std::string_view name, Type* target, Scope scope,
                          const Location& location);
    Type* createEnumType(std::string_view name, Scope scope, const Location& location);
    void appendEnumMember(Type* enumeration, std::string_view name, std::int32_t value,
                          const Location& location);
    Type* createRecordType(std::string_view name, Scope scope, const Location& location);
    // a named prototype type, entered in the module scope
    Type* createProtoType(std::string_view name, Type* returnType, TypeList* params, Scope scope,
                          const Location& location);
    Var* createVar(std::string_view name, int varKind, Type* type, Scope scope,
                   const Location& location);
    Var* createAliasVar(std::string_view name, Var* var, Scope scope, const Location& location);
    Function* createFunction(std::string_view name, Type* type, Scope scope,
                             const Location& location);

    // interned copy of the text
    std::string_view addString(std::string_view text);
    // by index; std::out_of_range past the end
    Function* getFunction(std::size_t index) const;
    Var* getVar(std::size_t index) const;
    const Value* getLiteral(std::size_t index) const;
    // type code: -1 void, -2 bool, -3 num, -4 string, -5 any, else the position
    // in types(); BaseError "unexpected" for other negative codes
    Type* getType(std::int32_t code) const;
    Var* findVar(std::string_view name, bool searchEnclosing) const;
    Function* findFunction(std::string_view name, bool searchEnclosing) const;
    // the parse context while the module is compiled, else null
    ParseContext* decl() const;

    ModulePrivate* d() const { return m_d.get(); }

private:
    std::unique_ptr<ModulePrivate> m_d;
};

} // namespace ulvar
