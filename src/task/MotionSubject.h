#pragma once

#include <string>

namespace vtl::task {

// What a motion report names for an instruction: the move's name and its
// target ("MoveL Target_10"); empty when the id names no move (or one whose
// target is gone).
std::string MotionSubject(unsigned instructionId);

} // namespace vtl::task
