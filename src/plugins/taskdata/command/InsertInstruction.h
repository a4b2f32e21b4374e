#pragma once

#include "sdformat/SdfObject.h"

#include <optional>
#include <string>
#include <vector>

namespace vtl::task {
class ActionInst;
class Instruction;
class MoveInst;
class Path;
}  // namespace vtl::task

namespace plugin::taskdata {

// The path's typed instruction factory for a kind known by its object type:
// a new move at `index` under `id`, with "source" ("user" or "process") when
// `userTaught` is given and one argument per data-item id in the kind's
// argument order. Nothing stays in the path or the registry when it fails.
vtl::task::MoveInst* InsertMove(vtl::task::Path* path, sdf::ObjectType kind, unsigned index, unsigned id,
                                std::optional<bool> userTaught, const std::vector<unsigned>& argumentIds);
// A new action instruction with its "display" and "content", without source.
vtl::task::ActionInst* InsertAction(vtl::task::Path* path, unsigned index, unsigned id, const std::string& display,
                                    const std::string& content);

}  // namespace plugin::taskdata
