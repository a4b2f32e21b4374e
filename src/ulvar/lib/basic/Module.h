#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace ulvar {

class Arena;
class ModulePrivate;
class ParseContext;
class Task;
class Type;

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
    const std::vector<Type*>& types() const;
    // interned copy of the text
    std::string_view addString(std::string_view text);
    // the parse context while the module is compiled, else null
    ParseContext* decl() const;

    ModulePrivate* d() const { return m_d.get(); }

private:
    std::unique_ptr<ModulePrivate> m_d;
};

} // namespace ulvar
