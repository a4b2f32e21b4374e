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

// A new move of that kind at `index` of the path, under `id`: its element
// holds the kind's name, "source" ("user" or "process") when `userTaught` is
// given, and one argument per data-item id in the kind's argument order.
// Nothing stays in the path or the registry when it fails.
vtl::task::MoveInst* InsertMove(vtl::task::Path* path, sdf::ObjectType kind, unsigned index, unsigned id,
                                std::optional<bool> userTaught, const std::vector<unsigned>& argumentIds);
// A new action instruction with its "display" and "content", without source.
vtl::task::ActionInst* InsertAction(vtl::task::Path* path, unsigned index, unsigned id, const std::string& display,
                                    const std::string& content);

}  // namespace plugin::taskdata
