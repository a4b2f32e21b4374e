#pragma once

#include <filesystem>
#include <optional>

namespace ulvar {

class ExecuteContext;
class Value;

// The argument tests of the native interface: true when the test passes;
// otherwise the language error is raised (thrown while the task runs).
// "err_type_invalid" unless the alias-resolved kind is kind and, when a name
// is given, the type has exactly that name.
bool checkArgType(ExecuteContext* context, Value* arg, int kind, const char* typeName);
// "err_argnotptr" unless the argument has storage of its own.
bool checkArgIsRef(ExecuteContext* context, Value* arg);
// an optional argument the caller left out
bool isOmitted(const Value* arg);

// The slot count of the native call in progress on this thread: its
// arguments, the context, and the entry's user data when it has any.
int nativeSlotCount(ExecuteContext* context);

struct MotionPointer {
    std::filesystem::path path;
    int line = 0;
};
// what native code last set for the context, if anything
std::optional<MotionPointer> motionPointer(const ExecuteContext* context);
void forgetMotionPointer(const ExecuteContext* context);

} // namespace ulvar
