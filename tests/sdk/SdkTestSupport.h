#pragma once

// What the SDK's window tests share.

#include "esys/CommandManager.h"

#include <functional>
#include <string>

namespace sdktest {

inline int undoIndex() { return vtl::CommandManager::inst()->index(); }

// The message of the E that `call` throws; "no exception" when none.
template <typename E>
std::string messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const E& error) {
        return error.what();
    }
    return "no exception";
}

} // namespace sdktest
