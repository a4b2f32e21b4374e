#include "ExecutorSupport.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/vmcore/DatabaseInstance.h"
#include "ulvar/lib/vmcore/UlvarError.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <stdexcept>

namespace ulvar::test {
namespace {

std::string logicErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return "no error";
}

TEST_F(ExecutorTest, TaskNamesMustBeValidAndUnique)
{
    Executor* executor = Executor::inst();
    Task* first = addTask("t1");
    struct Case {
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {"", "need specify a valid name for each task\n"},
        {"missing", "need specify a valid name for each task\n"},
        {"t1", "need specify a unique name for each task\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logicErrorOf([&] { executor->addTask(c.name); }), c.error) << c.name;
    }
    // nothing was created and the first task is untouched
    EXPECT_EQ(executor->tasks(), std::vector<Task*>{first});
    EXPECT_EQ(first->name(), "t1");
    EXPECT_EQ(executor->getTaskStatus(first), Created);
    // the lock was released: the table is still usable
    EXPECT_NE(executor->addTask("t2"), nullptr);
}

TEST_F(ExecutorTest, UnknownTasksAreRejected)
{
    Executor* executor = Executor::inst();
    Arena arena;
    Task stranger(&arena);
    EXPECT_THROW(executor->getTaskStatus(&stranger), std::out_of_range);
    EXPECT_THROW(executor->setPrintClient(&stranger, &client), std::out_of_range);
    EXPECT_THROW(executor->removeTask(&stranger), BaseError);
}

TEST_F(ExecutorTest, StatusTransitions)
{
    // setStatus(to) applied to a context in status from
    struct Case {
        int from;
        int to;
        int expected;
    };
    const Case cases[] = {
        {Created, Linked, Linked},      {Linked, Running, Running},   {Running, Paused, Paused},
        {Paused, Running, Running},     {Running, Error, Error},      {Error, Running, Running},
        {Error, Error, Error},          {Running, Finished, Finished}, {Finished, Running, Finished},
        {Finished, Stopped, Finished},  {Finished, Error, Finished},  {Stopped, Running, Stopped},
        {Stopped, Error, Stopped},      {Stopped, Finished, Stopped}, {Running, Suspended, Suspended},
    };
    int n = 0;
    for (const Case& c : cases) {
        Task* task = addTask("t" + std::to_string(n++));
        ExecuteContext* context = contextOf(task);
        context->setStatus(c.from);
        ASSERT_EQ(context->status(), c.from);
        context->setStatus(c.to);
        EXPECT_EQ(Executor::inst()->getTaskStatus(task), c.expected) << c.from << " -> " << c.to;
    }
}

TEST_F(ExecutorTest, BroadcastsSkipFinalTasksAndTheExcludedOne)
{
    Executor* executor = Executor::inst();
    const int start[] = {Finished, Stopped, Error, Paused, Linked};
    std::vector<Task*> tasks;
    for (int status : start) {
        tasks.push_back(addTask("t" + std::to_string(tasks.size())));
        contextOf(tasks.back())->setStatus(status);
    }
    executor->resumeTasks(tasks[3]);
    const std::vector<int> resumed = {Finished, Stopped, Running, Paused, Running};
    for (std::size_t i = 0; i < tasks.size(); ++i)
        EXPECT_EQ(executor->getTaskStatus(tasks[i]), resumed[i]) << i;

    executor->resumeTasks(nullptr);
    EXPECT_TRUE(executor->isTaskRunning(tasks[3]));
    executor->pauseTasks();
    EXPECT_TRUE(executor->isTaskPaused(tasks[2]));
    EXPECT_TRUE(executor->isTaskFinished(tasks[0]));
    executor->stopTask(tasks[0]);
    EXPECT_TRUE(executor->isTaskFinished(tasks[0]));
    executor->stopTasks();
    const std::vector<int> stopped = {Finished, Stopped, Stopped, Stopped, Stopped};
    for (std::size_t i = 0; i < tasks.size(); ++i)
        EXPECT_EQ(executor->getTaskStatus(tasks[i]), stopped[i]) << i;

    // nothing was started: waiting returns at once, twice
    executor->waitTasks();
    executor->waitTasks();
}

TEST_F(ExecutorTest, AckSignalWakesEveryWaitingTask)
{
    Executor* executor = Executor::inst();
    Task* first = addTask("first");
    Task* second = addTask("second");
    for (Task* task : {first, second}) {
        SCOPED_TRACE(task->name());
        EXPECT_TRUE(pokeEndsWait(contextOf(task), [executor] { executor->ackSignal(nullptr); }));
    }
}

TEST_F(ExecutorTest, ConfigurationOnlyBeforeLinking)
{
    Task* task = addTask("t");
    ExecuteContext* context = contextOf(task);
    context->setStatus(Linked);
    RecordingPrintClient other;
    Executor::inst()->setPrintClient(task, &other);
    EXPECT_EQ(context->status(), Error);
    EXPECT_EQ(context->printClient(), &client);

    Task* second = addTask("u");
    contextOf(second)->setStatus(Linked);
    contextOf(second)->link(false);
    EXPECT_EQ(contextOf(second)->status(), Error);
}

TEST_F(ExecutorTest, RunToTheEndFinishes)
{
    compileTask(dir.path / "src", "VOID main() END", dir.path / "t.ubin");
    Task* task = addTask("t", dir.path / "t.ubin");
    Executor::inst()->execute(task);
    Executor::inst()->waitTasks();
    EXPECT_EQ(Executor::inst()->getTaskStatus(task), Finished);
    EXPECT_EQ(client.errorTexts(), std::vector<std::string>{});
    EXPECT_EQ(contextOf(task)->currentFrame(), nullptr);
    EXPECT_EQ(contextOf(task)->vm().offset(), static_cast<std::int32_t>(contextOf(task)->vm().size()));
}

// An alias declared before its variable writes the variable when the task
// runs, also when the alias was used before either was declared (the alias
// then comes before its variable in the compiled file).
TEST_F(ExecutorTest, AnAliasDeclaredBeforeItsVariableWritesTheVariable)
{
    const char* sources[] = {
        "ALIAS later speed;\nNUM later := 3;\nVOID main() speed := 5; END\n",
        "VOID main() speed := 5; END\nALIAS later speed;\nNUM later := 3;\n",
    };
    int n = 0;
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        const std::string name = "t" + std::to_string(++n);
        compileTask(dir.path / name, source, dir.path / (name + ".ubin"));
        Task* task = addTask(name, dir.path / (name + ".ubin"));
        Executor::inst()->execute(task);
        Executor::inst()->waitTasks();
        EXPECT_EQ(Executor::inst()->getTaskStatus(task), Finished);
        EXPECT_EQ(client.errorTexts(), std::vector<std::string>{});
        ASSERT_NE(task->getVar("later"), nullptr);
        EXPECT_EQ(task->getVar("later")->value()->getNum(), 5);
    }
}

// A failing task stops the running ones; a task that finished keeps its status.
TEST_F(ExecutorTest, MissingBinaryEndsInErrorAndStopsTheOthers)
{
    Executor* executor = Executor::inst();
    compileTask(dir.path / "done", "VOID main() END", dir.path / "done.ubin");
    compileTask(dir.path / "idle", "VOID main() FOR (;;) ENDFOR END", dir.path / "idle.ubin");

    Task* done = addTask("done", dir.path / "done.ubin");
    executor->execute(done);
    executor->waitTasks();
    ASSERT_EQ(executor->getTaskStatus(done), Finished);

    Latch idling;
    Task* idle = addTask("idle", dir.path / "idle.ubin");
    installStandInRunners(contextOf(idle), &idling);
    executor->execute(idle);
    idling.wait();
    EXPECT_EQ(executor->getTaskStatus(idle), Running);

    RecordingPrintClient failingClient;
    Task* failing = executor->addTask("failing");
    failing->setBin(dir.path / "absent.ubin");
    executor->setPrintClient(failing, &failingClient);
    executor->execute(failing);
    executor->waitTasks();

    EXPECT_EQ(executor->getTaskStatus(failing), Error);
    EXPECT_EQ(failingClient.errorTexts(), std::vector<std::string>{"failed to load task binary\n"});
    EXPECT_EQ(executor->getTaskStatus(idle), Stopped);
    EXPECT_EQ(executor->getTaskStatus(done), Finished);
}

TEST_F(ExecutorTest, PauseHoldsTheTaskUntilResumed)
{
    Executor* executor = Executor::inst();
    compileTask(dir.path / "idle", "VOID main() FOR (;;) ENDFOR END", dir.path / "idle.ubin");
    Latch idling;
    Task* task = addTask("idle", dir.path / "idle.ubin");
    installStandInRunners(contextOf(task), &idling);
    executor->execute(task);
    idling.wait();
    executor->pauseTasks();
    EXPECT_TRUE(executor->isTaskPaused(task));
    executor->resumeTasks(nullptr);
    EXPECT_TRUE(executor->isTaskRunning(task));
    executor->stopTask(task);
    executor->waitTasks();
    EXPECT_EQ(executor->getTaskStatus(task), Stopped);
    // removing after the wait frees the task
    executor->removeTask(task);
    EXPECT_EQ(executor->tasks(), std::vector<Task*>{});
}

// Whatever a runner throws ends its task in Error; the process goes on and
// the other tasks are stopped.
TEST_F(ExecutorTest, InternalErrorsEndTheTaskInError)
{
    Executor* executor = Executor::inst();
    compileTask(dir.path / "src", "VOID main() END", dir.path / "t.ubin");
    struct Case {
        const char* what;
        std::function<void(ExecuteContext&)> thrower;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"broken invariant", [](ExecuteContext&) { ThrowUnexpected("unit", 7); },
         "internal error, in unit:7: unexpected\n"},
        {"standard exception", [](ExecuteContext&) { throw std::runtime_error("boom"); },
         "internal error: boom\n"},
        {"anything else", [](ExecuteContext&) { throw 42; }, "internal error: unknown exception\n"},
        {"no runner for the opcode", nullptr, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        RecordingPrintClient taskClient;
        Task* task = executor->addTask("t" + std::to_string(n++));
        task->setBin(dir.path / "t.ubin");
        executor->setPrintClient(task, &taskClient);
        Task* bystander = addTask("b" + std::to_string(n));
        contextOf(bystander)->setStatus(Running);
        if (c.thrower) {
            contextOf(task)->setRunner(
                OpcodeReturn, std::make_unique<LambdaRunner>(
                                  [&c](ExecuteContext& ctx, Frame&, std::uint32_t) { c.thrower(ctx); }));
        } else {
            contextOf(task)->setRunner(OpcodeReturn, nullptr);
        }
        executor->execute(task);
        executor->waitTasks();
        EXPECT_EQ(executor->getTaskStatus(task), Error) << c.what;
        EXPECT_EQ(executor->getTaskStatus(bystander), Stopped) << c.what;
        const std::vector<std::string> errors = taskClient.errorTexts();
        ASSERT_EQ(errors.size(), 1u) << c.what;
        if (c.message)
            EXPECT_EQ(errors[0], c.message);
        else
            EXPECT_EQ(errors[0].rfind("internal error", 0), 0u) << errors[0];
        executor->clearTasks();
    }
}

// A language error that no handler takes ends the task with the report of
// the failed instruction.
TEST_F(ExecutorTest, UnhandledLanguageErrorIsReported)
{
    compileTask(dir.path / "src", "VOID main()\nEND\n", dir.path / "t.ubin");
    Task* task = addTask("t", dir.path / "t.ubin");
    contextOf(task)->setRunner(OpcodeReturn,
                               std::make_unique<LambdaRunner>([](ExecuteContext& c, Frame&, std::uint32_t) {
                                   c.raiseError("err_divzero");
                               }));
    Executor::inst()->execute(task);
    Executor::inst()->waitTasks();
    ExecuteContext* context = contextOf(task);
    EXPECT_EQ(context->status(), Error);
    EXPECT_EQ(context->currentErrno(), task->getErrno("err_divzero"));
    ASSERT_EQ(client.errorTexts().size(), 1u);
    const std::string expected = "instruction error, in " + std::string(context->currentSourceFile()) +
                                 ":2: return\t%0, errno: " + std::to_string(context->currentErrno()) + "\n";
    EXPECT_EQ(client.errorTexts()[0], expected);
}

// The run loop hands a language error to the routine's handler, which goes
// on from its start with the failed instruction remembered.
TEST_F(ExecutorTest, HandledLanguageErrorContinuesInTheHandler)
{
    compileTask(dir.path / "src", "VOID main() NUM x; x := 1; x := 2; END", dir.path / "t.ubin");
    Task* task = addTask("t", dir.path / "t.ubin");
    ExecuteContext* context = contextOf(task);
    context->link(false);
    ASSERT_EQ(context->status(), Linked);
    Function* main = context->entry();
    ASSERT_EQ(main->insns().size(), 5u); // move, store, move, store, return
    main->d()->handlerStart = 2;         // the second assignment handles errors

    installStandInRunners(context);
    std::vector<std::uint32_t> executed;
    std::int32_t errPcInHandler = -2;
    auto nop = [&](ExecuteContext&, Frame& f, std::uint32_t) { executed.push_back(f.pc - 1); };
    context->setRunner(OpcodeMove, std::make_unique<LambdaRunner>(nop));
    context->setRunner(OpcodeStore, std::make_unique<LambdaRunner>(
                                        [&](ExecuteContext& c, Frame& f, std::uint32_t) {
                                            executed.push_back(f.pc - 1);
                                            if (f.pc == 2)
                                                c.raiseError("err_divzero");
                                            errPcInHandler = f.errPc;
                                        }));
    Executor::inst()->d()->startTask(task);
    Executor::inst()->waitTasks();
    EXPECT_EQ(context->status(), Finished);
    EXPECT_EQ(executed, (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(errPcInHandler, 1);
    EXPECT_EQ(context->currentErrno(), task->getErrno("err_divzero"));
    EXPECT_EQ(client.errorTexts(), std::vector<std::string>{});
}

TEST_F(ExecutorTest, LibDirsAreAbsoluteAndUnique)
{
    Executor* executor = Executor::inst();
    executor->addLibDir("");
    executor->addLibDir(dir.path.string());
    executor->addLibDir(dir.path.string());
    Task* task = addTask("t");
    const auto& dirs = task->libDirs();
    EXPECT_EQ(std::count(dirs.begin(), dirs.end(), dir.path.string()), 1);
}

TEST(StdoutPrintClient, FormattedOutputKeeps255Characters)
{
    StdoutPrintClient client;
    std::ostringstream captured;
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    client.print("%s", std::string(300, 'x').c_str());
    client.printError(std::string_view("plain"));
    client.flush();
    std::cout.rdbuf(old);
    EXPECT_EQ(captured.str(), std::string(255, 'x') + "plain");
}

} // namespace
} // namespace ulvar::test

namespace ulvar::test {
namespace {

// Says each store on the standard error stream, which outlives the executor.
class ReportingDatabase : public DatabaseInstance {
public:
    void load(Task* task, Module*, Var* var) override
    {
        loads.push_back(std::string(task->name()) + "." + std::string(var->name()));
    }
    void store(Task* task, Module*, Var* var) override
    {
        std::cerr << "[stored " << task->name() << "." << var->name() << "]" << std::flush;
    }
    std::vector<std::string> loads;
};

// Persistent variables are loaded at link time and stored when the executor
// goes at process exit: each task's own once, each shared one once.
TEST_F(ExecutorTest, PersistentVariablesAreStoredWhenTheProcessExits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Executor* executor = Executor::inst();
            auto database = std::make_shared<ReportingDatabase>();
            executor->setDatabase(database);
            compileTask(dir.path / "src", "PERS NUM p := 1; VOID main() END", dir.path / "t.ubin");
            for (const char* name : {"a", "b"}) {
                Task* task = addTask(name, dir.path / "t.ubin");
                contextOf(task)->link(false);
                if (contextOf(task)->status() != Linked)
                    std::_Exit(3);
                // a shared persistent variable, as a host library may declare one
                Module* module = task->getModule("m");
                Var* shared = Var::Create(module, "sp", numType(), PersVar, SharedScope, Location());
                shared->d()->allocate();
                shared->value()->set(4.0);
                if (!executor->d()->registerSharedVar(task, module, shared, false))
                    std::_Exit(4);
            }
            if (database->loads != std::vector<std::string>{"a.p", "a.sp", "b.p"} ||
                database->printClient() != &client)
                std::_Exit(5);
            std::cerr << "[exit]" << std::flush;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "\\[exit\\]\\[stored a\\.p\\]\\[stored a\\.sp\\]\\[stored b\\.p\\]$");
}

} // namespace
} // namespace ulvar::test
