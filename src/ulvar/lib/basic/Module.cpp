#include "ulvar/lib/basic/Module.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <memory_resource>

namespace ulvar {

namespace {
constexpr std::string_view Source = "src/ulvar/lib/basic/Module";
}

ModulePrivate::ModulePrivate(Task* task, std::string_view name, std::string_view path)
    : task(task), arena(task ? task->arena() : nullptr), name(name), path(path),
      m_stringTable(std::make_unique<StringTable>())
{
    SymbolTable* parent = task ? task->d()->scope : nullptr;
    if (arena)
        m_symbolTable = std::pmr::polymorphic_allocator<>(arena).new_object<SymbolTable>(parent);
    else
        m_symbolTable = new SymbolTable(parent);
}

ModulePrivate::~ModulePrivate()
{
    // Types live in the arena: only their destructors run here.
    for (Type* type : types)
        std::destroy_at(type);
    for (Type* type : protoTypes)
        std::destroy_at(type);
    if (arena)
        std::destroy_at(m_symbolTable);
    else
        delete m_symbolTable;
}

SymbolTable* ModulePrivate::taskScope() const
{
    return m_symbolTable->enclosing();
}

std::string_view ModulePrivate::addString(std::string_view text)
{
    return *m_stringTable->intern(text);
}

Module::Module(Task* task, std::string_view name, std::string_view path)
    : m_d(std::make_unique<ModulePrivate>(task, name, path))
{
    m_d->owner = this;
}

Module::~Module() = default;

Arena* Module::arena() const
{
    if (!m_d->arena)
        ThrowUnexpected(Source, __LINE__);
    return m_d->arena;
}

std::string_view Module::name() const { return m_d->name; }
std::string_view Module::path() const { return m_d->path; }
const std::vector<Type*>& Module::types() const { return m_d->types; }
std::string_view Module::addString(std::string_view text) { return m_d->addString(text); }
ParseContext* Module::decl() const { return m_d->parseContext; }

} // namespace ulvar
