#pragma once

#include "esys/CommandManager.h"
#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/TreeItemType.h"
#include "task/Instruction.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>
#include <string>

namespace plugin::taskdata {

// The object of that id and kind. Ids reach the plug-in from trees, panes
// and other plug-ins and may be dangling: a clear error, never a null object.
template <typename T>
T* Require(unsigned id, const char* what)
{
    T* object = sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get<T>(id) : nullptr;
    if (!object)
        throw std::invalid_argument(std::to_string(id) + " names no " + what);
    return object;
}

// Ends the macro also when a push throws, so the stack stays usable.
class MacroGuard {
public:
    MacroGuard() { vtl::CommandManager::inst()->beginMacro(); }
    ~MacroGuard() { vtl::CommandManager::inst()->endMacro(); }
    MacroGuard(const MacroGuard&) = delete;
    MacroGuard& operator=(const MacroGuard&) = delete;
};

// The object of that id and kind, or null: for ids that may name anything.
template <typename T>
T* Find(unsigned id)
{
    return id != 0 && sdf::SdfManager::ExistsAs<T>(id) ? sdf::SdfManager::Get<T>(id) : nullptr;
}

// The application's name manager; tests without the GUI start get one of
// their own.
inline vtl::gui::NameManager* Names()
{
    if (auto* manager = vtl::gui::NameManager::Get())
        return manager;
    static vtl::gui::NameManager fallback;
    return &fallback;
}

// The station tree's kind of an instruction; MoveL without one.
inline int ItemTypeOf(const vtl::task::Instruction* instruction)
{
    if (!instruction)
        return int(vtl::gui::TreeItemType::MoveL);
    try {
        return int(vtl::gui::instructionTypeToItemType(instruction->getType()));
    } catch (const std::logic_error&) {
        return int(vtl::gui::TreeItemType::MoveL);
    }
}

}  // namespace plugin::taskdata
