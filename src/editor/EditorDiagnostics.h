#pragma once

// Runs an Ulvar compile whose diagnostics become program-error marks in the
// open code editors. Free of Qt and compiler headers, so any caller can
// include it.

#include <functional>

namespace vtl::editor {

// Clears the editors' marks, then runs `compile` and returns its result. The
// first call makes the open editors receive every compile's diagnostics from
// then on; they are still printed as before.
bool CompileIntoEditors(const std::function<bool()>& compile);

} // namespace vtl::editor
