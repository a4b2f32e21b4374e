#include "ulvar/lib/basic/Task.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <memory_resource>

namespace ulvar {

namespace {
constexpr std::string_view Source = "src/ulvar/lib/basic/Task";
}

TaskPrivate::TaskPrivate(Task* owner, Arena* arena) : arena(arena), owner(owner)
{
    if (!arena)
        ThrowUnexpected(Source, __LINE__);
    scope = std::pmr::polymorphic_allocator<>(arena).new_object<SymbolTable>(nullptr);
}

TaskPrivate::~TaskPrivate()
{
    for (Module* module : modules)
        std::destroy_at(module);
    std::destroy_at(scope);
}

Task::Task(Arena* arena) : m_d(std::make_unique<TaskPrivate>(this, arena))
{
}

Task::~Task() = default;

Arena* Task::arena() const { return m_d->arena; }
const std::vector<Module*>& Task::modules() const { return m_d->modules; }

Module* Task::addModule(std::string_view name, std::string_view path)
{
    if (getModule(name))
        return nullptr;
    auto* module = std::pmr::polymorphic_allocator<>(m_d->arena).new_object<Module>(this, name, path);
    m_d->modules.push_back(module);
    return module;
}

Module* Task::getModule(std::string_view name) const
{
    for (Module* module : m_d->modules) {
        if (module->name() == name)
            return module;
    }
    return nullptr;
}

} // namespace ulvar
