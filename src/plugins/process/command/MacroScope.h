#pragma once

#include "esys/CommandManager.h"

namespace plugin::process {

// One undo step for the pushes made while it lives; the macro closes on
// every way out, an exception included.
class MacroScope {
public:
    MacroScope() { vtl::CommandManager::inst()->beginMacro(); }
    ~MacroScope() { vtl::CommandManager::inst()->endMacro(); }
    MacroScope(const MacroScope&) = delete;
    MacroScope& operator=(const MacroScope&) = delete;
};

}  // namespace plugin::process
