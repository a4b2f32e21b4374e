#pragma once

namespace ulvar {

// Run status of a task. The numbers are fixed: hosts compare them.
enum TaskStatus : int {
    Finished = 0,
    Created = 1,
    Loaded = 2,
    Linked = 3,
    Running = 4,
    Error = 5,
    Stopped = 6,
    Paused = 7,
    Suspended = 8,
};

} // namespace ulvar
