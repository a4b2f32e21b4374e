#pragma once

// Tasks stopped in the middle of a routine, for the tests that read and change
// a halted task: the test thread runs the task's instructions itself, so the
// frames stay exactly where the run stopped.
#include "ExecutorSupport.h"

#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"

#include <string>
#include <string_view>

namespace ulvar::test {

class HaltedTaskTest : public ExecutorTest {
protected:
    // Compiles the source (one module "m"), links it and runs it on this
    // thread up to the first instruction of that line in that routine.
    ExecuteContext* haltAt(const std::string& source, std::string_view routine, unsigned line,
                           bool inputFlag = true)
    {
        const std::filesystem::path bin = dir.path / "t.ubin";
        std::filesystem::create_directories(dir.path / "src" / "m");
        std::ofstream(dir.path / "src" / "m" / "main.u") << source;
        Compiler compiler;
        compiler.addInput(dir.path / "src" / "m", inputFlag);
        compiler.setOutput(bin);
        EXPECT_EQ(compiler.execute(), 0) << source;
        task = addTask("t", bin);
        ExecuteContext* context = contextOf(task);
        if (wpCallback)
            Executor::inst()->setWpCallbackInNonDebug(task, wpCallback);
        context->link(false);
        EXPECT_EQ(context->status(), Linked);
        context->callEntry();
        context->setStatus(Running);
        ExecutingScope scope(context, nullptr);
        while (Frame* frame = context->currentFrame()) {
            if (frame->fn->name() == routine && frame->fn->d()->getLine(frame->pc) == line)
                return context;
            if (context->status() != Running)
                break;
            context->step(*frame);
        }
        ADD_FAILURE() << "never reached " << routine << ":" << line;
        return context;
    }

    // runs the halted task on this thread to its end
    void finish(ExecuteContext* context) { context->runLoop(); }

    Task* task = nullptr;
    std::function<void(VarView&&)> wpCallback;
};

} // namespace ulvar::test
