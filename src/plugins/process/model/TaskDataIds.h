#pragma once

#include <string>

namespace plugin::process {

enum class DataKind { Speed, Zone, Workobject, Tooldata };

// Whether a task of that id is registered.
bool IsTask(unsigned taskId);

// The id a pane may keep for a data item of one kind: 0 stays 0, and so does
// anything without a task; an item of that kind in the task keeps its id;
// anything else (another task's item, a deleted one) falls back to the task's
// first item of that kind named defaultName, or 0 when the task has none.
unsigned DataIdOrDefault(unsigned taskId, DataKind kind, unsigned id, const std::string& defaultName);

// The id of the task's first item of that kind named name; 0 when none.
unsigned DataIdNamed(unsigned taskId, DataKind kind, const std::string& name);

}  // namespace plugin::process
