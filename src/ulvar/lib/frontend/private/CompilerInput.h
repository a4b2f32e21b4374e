#pragma once

#include <string>

namespace ulvar {

// One module folder given to the compiler, with its options.
struct CompilerInput {
    std::string path;
    // stored on the module: the link step makes no watch points for it
    bool inputFlag = false;
    // a file may not hold a function together with other declarations
    bool forbidMixedFile = false;
    // a file may hold at most one function
    bool singleFunctionFile = false;
};

} // namespace ulvar
