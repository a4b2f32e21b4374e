#pragma once

#include "ulvar/lib/common/private/StringTable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ulvar {

class Arena;
class Module;
class ParseContext;
class SymbolTable;
class Task;
class Type;

// Storage behind a Module: what the type model needs of it so far (arena,
// module scope, type list, strings and the parse context while compiled).
class ModulePrivate {
public:
    ModulePrivate(Task* task, std::string_view name, std::string_view path);
    ~ModulePrivate();
    ModulePrivate(const ModulePrivate&) = delete;
    ModulePrivate& operator=(const ModulePrivate&) = delete;

    SymbolTable* symbolTable() const { return m_symbolTable; }
    StringTable& stringTable() { return *m_stringTable; }
    // the task scope, parent of the module scope
    SymbolTable* taskScope() const;
    std::string_view addString(std::string_view text);
    bool hasNoParseContext() const { return parseContext == nullptr; }
    // not owned yet: the compiler installs and clears it
    void setParseContext(ParseContext* context) { parseContext = context; }

    Task* task = nullptr;
    Arena* arena = nullptr;
    bool inputFlag = false;
    std::string name;
    std::string path;
    std::vector<std::string_view> depends;
    std::vector<Type*> types;
    std::vector<Type*> protoTypes;
    ParseContext* parseContext = nullptr;
    Module* owner = nullptr;

private:
    SymbolTable* m_symbolTable = nullptr;
    std::unique_ptr<StringTable> m_stringTable;
};

} // namespace ulvar
