// A tiny extension library: its initialisation entry registers a native table
// and marks the task, so tests can see that (and how often) it ran.
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"

#include <string>

namespace {
const int nativeTable = 42;
}

extern "C" void ulvar_autorun_extension_test(ulvar::Task* task)
{
    task->d()->addNativeTable("extension_test", &nativeTable);
    task->setName(std::string(task->name()) + "+autorun");
}
