#pragma once

#include "ulvar/lib/basic/ContextInterface.h"
#include "ulvar/lib/basic/Symbol.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/common/private/StringTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ulvar {

class Arena;
class ExprList;
class Function;
class Module;
class ParseContext;
class SymbolTable;
class Task;
class Type;
class Var;

using TypeList = std::vector<Type*>;

// An alias declaration of a module under compilation whose target was not
// defined yet. The module completes it when a type (or variable) of the
// target name is defined; the driver reports the ones left.
struct PendingAlias {
    std::string name;   // the alias's own name
    std::string target; // the name it waits for
    Scope scope = ModuleScope;
    Location location;
    void* declaration = nullptr; // the compiler's node, not owned
    // Declares the alias variable when a variable of the target name is
    // defined: the compiler's way (limits, declaration node). Without it the
    // module makes the alias variable itself.
    std::function<void(const PendingAlias&)> makeVariable;
};

// Storage behind a Module: everything one module of a task owns.
class ModulePrivate {
public:
    ModulePrivate(Task* task, std::string_view name, std::string_view path);
    ~ModulePrivate();
    ModulePrivate(const ModulePrivate&) = delete;
    ModulePrivate& operator=(const ModulePrivate&) = delete;

    SymbolTable* symbolTable() const { return m_symbolTable; }
    StringTable& stringTable() { return *m_stringTable; }
    // a table read back from a compiled module; the module owns it from now on
    void setStringTable(std::unique_ptr<StringTable> table) { m_stringTable = std::move(table); }
    // the task scope, parent of the module scope
    SymbolTable* taskScope() const;
    // the path without the task's source root
    std::string_view relativePath() const;
    std::string_view addString(std::string_view text);

    // --- the parse context while the module is compiled ---
    bool hasNoParseContext() const { return parseContext == nullptr; }
    // the module owns the context until clearParseContext
    template <typename Context>
    void installParseContext(std::unique_ptr<Context> context)
    {
        parseContext = context.get();
        m_ownedContext = std::move(context);
    }
    // a context the module does not own
    void setParseContext(ParseContext* context)
    {
        m_ownedContext.reset();
        parseContext = context;
    }
    void clearParseContext();

    // --- literal pool ---
    // index of an equal entry, or of a new entry holding a copy of the value
    std::uint32_t addLiteral(const Value& value);
    std::optional<std::uint32_t> findLiteral(const Value& value) const;
    // std::out_of_range past the end
    const Value* getLiteral(std::size_t index) const;

    // --- numbering ---
    Type* getType(std::int32_t code) const;
    std::int32_t typeIndex(Type* type) const;
    std::int32_t varIndex(Var* var) const;

    // --- lookups ---
    // the symbol of that name in the module scope only, externs resolved
    Symbol* lookupType(std::string_view name) const;
    Symbol* findVar(std::string_view name) const;
    // a type of this module, an extern declaration of another module's, or a
    // placeholder when there is none yet
    Type* findType(std::string_view name, const Location& location);

    // --- types ---
    Type* createOpaqueType(std::string_view name, Scope scope, const Location& location);
    Type* createAliasType(std::string_view name, Type* target, Scope scope,
                          const Location& location);
    Type* createEnumType(std::string_view name, Scope scope, const Location& location);
    void appendEnumMember(Type* enumeration, std::string_view name, std::int32_t value,
                          const Location& location);
    Type* createRecordType(std::string_view name, Scope scope, const Location& location);
    // dims: the compiler's pending dimension expressions, or null
    Symbol* addRecordField(Type* record, std::string_view name, Type* type, ExprList* dims,
                           const Location& location);
    Type* getArrayType(Type* element, std::int32_t dimension);
    // an unnamed-scope prototype kept in protoTypes
    Type* createProtoType(std::string_view name, Type* returnType, TypeList* params, Scope scope,
                          const Location& location);
    Type* importType(Type* type);
    // enters a freshly made type; null (after the scope's report) on a redefinition
    Type* registerType(Type* type);

    // --- variables and functions ---
    Var* createVar(std::string_view name, int varKind, Type* type, Scope scope,
                   const Location& location);
    Var* createAliasVar(std::string_view name, Var* var, Scope scope, const Location& location);
    Function* createFunction(std::string_view name, Type* type, Scope scope,
                             const Location& location);
    Function* createExternFunction(std::string_view name, const Location& location);
    Var* createExternVar(std::string_view name, const Location& location);
    Type* createExternType(std::string_view name, const Location& location);
    Type* createUndefinedType(std::string_view name);

    // completes the aliases waiting for a defined type or variable: in this
    // module for scope 1, in every module of the task for scopes 2 and 3
    void completePendingAliases(Symbol* defined);

    // A symbol made only to have a redefinition reported: the scope keeps
    // referring to it, so it lives (unlisted) as long as the module.
    void keepRejected(Symbol* symbol) { m_rejected.push_back(symbol); }
    // field of a record of this module, destroyed with the module
    void keepField(Symbol* field) { m_fields.push_back(field); }
    // parameter lists of prototypes this module made
    TypeList* newTypeList(const TypeList& types);

    Task* task = nullptr;
    Arena* arena = nullptr;
    bool inputFlag = false;
    std::string name;
    std::string path;
    std::vector<std::string_view> depends;
    std::vector<Function*> functions;
    std::vector<Var*> vars;
    std::vector<Value*> literals;
    std::vector<Type*> types;
    std::vector<Type*> protoTypes;
    std::vector<PendingAlias> pendingAliases;
    ParseContext* parseContext = nullptr;
    Module* owner = nullptr;

private:
    struct LiteralHash {
        std::size_t operator()(const Value& value) const;
    };
    struct LiteralEqual {
        bool operator()(const Value& a, const Value& b) const { return a == b; }
    };

    void completeAliasesHere(Symbol* defined);
    // complete false: array types enter neither the task scope nor complete aliases
    Type* registerType(Type* type, bool complete);
    Value copyIntoArena(const Value& value) const;

    std::vector<Symbol*> m_rejected;
    std::vector<Symbol*> m_fields;
    std::vector<std::unique_ptr<TypeList>> m_typeLists;
    SymbolTable* m_symbolTable = nullptr;
    std::unique_ptr<StringTable> m_stringTable;
    std::unordered_map<Value, std::uint32_t, LiteralHash, LiteralEqual> m_literalIndex;
    // entries of NUM literals by the bits of their number
    std::unordered_map<std::uint64_t, std::uint32_t> m_numberIndex;
    std::unique_ptr<ContextInterface> m_ownedContext;
};

} // namespace ulvar
