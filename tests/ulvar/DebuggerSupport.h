#pragma once

// Tasks compiled from one module "m" and added to the executor, not started,
// with a debugger over the executor: the debugger starts and halts them.
#include "NativeSupport.h"

#include "ulvar/lib/debug/Debugger.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace ulvar::test {

inline std::ostream& operator<<(std::ostream& os, DebugStatus status) { return os << int(status); }

class DebuggedTaskTest : public ExecutorTest {
protected:
    void TearDown() override
    {
        debugger.reset();
        ExecutorTest::TearDown();
    }

    std::filesystem::path compile(const std::string& name, const std::string& source)
    {
        const std::filesystem::path bin = dir.path / (name + ".ubin");
        compileTask(dir.path / name, source, bin);
        return bin;
    }
    // a task compiled from one module of source, added but not started
    Task* load(const std::string& name, const std::string& source)
    {
        const std::filesystem::path bin = compile(name, source);
        Task* task = Executor::inst()->addTask(name);
        task->setBin(bin);
        Executor::inst()->setPrintClient(task, &out);
        return task;
    }
    std::filesystem::path sourceOf(const std::string& name) const
    {
        return dir.path / name / "m" / "main.u";
    }
    static Var* varOf(Task* task, std::string_view name)
    {
        return task->getModule("m")->findVar(name, false);
    }
    static double numOf(Task* task, std::string_view name) { return varOf(task, name)->value()->getNum(); }

    OutputClient out;
    Debugger debugger{Executor::inst()};
};

} // namespace ulvar::test
