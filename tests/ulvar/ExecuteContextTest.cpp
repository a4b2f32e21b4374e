/*
 * Exercises ExecuteContext from the test's own thread: a test compiles a small source, links it,
 * then pushes frames, sets the status and calls one routine of the context at a time. The status
 * decides how a language error shows: under Running it is thrown as UlvarError, otherwise it is
 * recorded and the status becomes Error, so tests choose the status before they raise. Frames,
 * locals, registers and the value stack hang together, and pushFrame and popFrame move them as
 * one. The executor is shared by the whole process and emptied after each test, which lets tests
 * reuse task names such as "t".
 */
#include "ExecutorSupport.h"

#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/vmcore/Insn.h"
#include "ulvar/lib/vmcore/UlvarError.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace ulvar::test {
namespace {

// A linked task whose routines the test calls by hand.
class ContextTest : public ExecutorTest {
protected:
    // Takes a source to a linked context that has no frame yet. The source folder and the .ubin
    // file are both derived from name, so two calls in one test need different names. A maxDepth
    // of 0 sets no limit on the call depth.
    ExecuteContext* linked(const std::string& name, const std::string& source,
                           std::uint32_t maxDepth = 0)
    {
        const std::filesystem::path bin = dir.path / (name + ".ubin");
        // A fatal assertion inside compileTask returns from compileTask only; execution goes on
        // here, and the status check below is what stops the test.
        compileTask(dir.path / name, source, bin);
        Task* task = addTask(name, bin);
        ExecuteContext* context = contextOf(task);
        context->setMaxCallDepth(maxDepth);
        context->link(false);
        // The ASSERT macros of gtest need a function returning void, so this one reports failure
        // by throwing, which gtest counts as a failed test.
        if (context->status() != Linked)
            throw std::runtime_error("link failed: " +
                                     (client.errorTexts().empty() ? "" : client.errorTexts()[0]));
        // error numbers come from the builtin library every task imports
        if (!task->getErrnoVar() || task->getErrno("err_divzero") == 0)
            throw std::runtime_error("the builtin library was not imported");
        return context;
    }

    // Looks in module "m" because compileTask puts the source into a folder of that name.
    static Function* routine(ExecuteContext* context, std::string_view name)
    {
        return context->task()->getModule("m")->findFunction(name, false);
    }

    // pushes a by-value num argument the way a call does
    static void pushNum(ExecuteContext* context, double number)
    {
        // Takes 8 bytes off the value stack, which grows downwards, so the offset drops by 8 for
        // each argument pushed on an aligned stack.
        void* data = context->vm().alloc(*context, 8, 8);
        ASSERT_NE(data, nullptr);
        // The Value is a typed view of the stack memory: set() writes the number into those 8
        // bytes, and the callee reads it there.
        Value arg(numType(), data);
        arg.set(number);
        context->locals().push_back(arg);
    }
};

TEST_F(ContextTest, FramesSlotsAndTheValueStack)
{
    ExecuteContext* context = linked(
        "t", "ENUM colour { red := 3, green := 4 } RECORD pt { NUM x; NUM y; }\n"
             "pt g(NUM a) pt p; colour c; NUM n; RETURN p; END\n"
             "VOID h(NUM &a, NUM &b) END\n"
             "NUM k() RETURN 1; END\n"
             "VOID main() END\n");
    VirtualMachine& vm = context->vm();
    // An empty stack has its offset at the full size; allocations lower it towards 0.
    const auto full = static_cast<std::int32_t>(vm.size());
    EXPECT_EQ(context->currentLine(), 0u);
    EXPECT_EQ(context->currentSourceFile(), "");

    ASSERT_TRUE(context->pushFrame(context->entry(), 0, 0));
    Frame* caller = context->currentFrame();
    EXPECT_EQ(caller->fn, context->entry());
    // -1 stands for no failed instruction; enterErrorHandler later puts a real index here.
    EXPECT_EQ(caller->errPc, -1);
    EXPECT_EQ(context->currentLine(), routine(context, "main")->d()->getLine(0));

    // a record result gets storage just below the arguments, aligned down
    pushNum(context, 7);
    // The offset as it was before the argument. If the stack had 1024 bytes, the argument would
    // sit at 1016, argTop would be 1024 and the 16-byte record would start at 1008: the result is
    // measured from argTop, not from the current offset.
    const std::int32_t argTop = vm.offset() + 8;
    ASSERT_TRUE(context->pushFrame(routine(context, "g"), 0, 0));
    // Saving the offset from before the arguments means that popping the callee releases its
    // arguments together with its locals.
    EXPECT_EQ(caller->savedStack, argTop);
    EXPECT_EQ(caller->retValue.ptr(), vm.base() + ((argTop - 16) & -8));
    Frame* callee = context->currentFrame();
    EXPECT_EQ(context->callerFrame(), caller);
    // The argument was pushed before the call and becomes the callee's first local: one local
    // present, one parameter, so the base is 0.
    EXPECT_EQ(callee->localBase, 0u);
    EXPECT_EQ(context->locals()[0].getNum(), 7.0);
    // locals: a record, an enum at its first member, a zero num
    ASSERT_EQ(context->locals().size(), 4u);
    EXPECT_TRUE(context->locals()[1].isAllocated());
    EXPECT_EQ(context->locals()[2].getEnum(), 3);
    EXPECT_EQ(context->locals()[3].getNum(), 0.0);
    EXPECT_EQ(context->registers().size(), routine(context, "g")->regSize());

    // slots keep their addresses while many more are added
    Value* slot = &context->locals()[2];
    // Values elsewhere may be held by address, as slot is here; a container that moves its
    // elements when it grows, such as std::vector, would leave slot dangling.
    for (int i = 0; i < 600; ++i)
        context->locals().emplace_back();
    EXPECT_EQ(&context->locals()[2], slot);
    EXPECT_EQ(slot->getEnum(), 3);

    // Cuts the locals back to the callee's localBase of 0, so the 600 extra slots go as well as
    // the argument.
    context->popFrame();
    EXPECT_EQ(context->currentFrame(), caller);
    EXPECT_EQ(vm.offset(), caller->savedStack);
    EXPECT_EQ(context->locals().size(), 0u);

    // by-reference arguments only: the saved offset is the one of the call
    Value a(numType(), vm.base()), b(numType(), vm.base());
    context->locals().push_back(a);
    context->locals().push_back(b);
    // Nothing was allocated for a and b, since a reference uses the storage of its target, so
    // there are no argument bytes to add back to the offset.
    const std::int32_t before = vm.offset();
    ASSERT_TRUE(context->pushFrame(routine(context, "h"), 0, 0));
    EXPECT_EQ(caller->savedStack, before);
    context->popFrame();

    // a num result only gets its type
    caller->retValue = Value();
    // retValue was emptied first because the record call had left it pointing at its storage,
    // which would hide whether this call allocates.
    ASSERT_TRUE(context->pushFrame(routine(context, "k"), 0, 0));
    EXPECT_EQ(caller->retValue.type(), numType());
    EXPECT_FALSE(caller->retValue.isAllocated());
    context->popFrame();

    context->popFrame();
    // With the last frame gone the whole value stack is free again.
    EXPECT_EQ(vm.offset(), full);
}

TEST_F(ContextTest, InstructionFetchAndJumps)
{
    ExecuteContext* context = linked("t", "VOID main() NUM x; x := 1; END");
    ASSERT_TRUE(context->pushFrame(context->entry(), 0, 0));
    Frame& f = *context->currentFrame();
    const auto& insns = f.fn->insns();
    // Peeking leaves pc alone; the fetch on the next line returns the same instruction and moves
    // pc from 0 to 1.
    EXPECT_EQ(context->peekInsn(f), insns[0]);
    EXPECT_EQ(context->nextInsn(f), insns[0]);
    EXPECT_EQ(f.pc, 1u);
    context->jumpTo(f, static_cast<unsigned>(insns.size())); // the end is a valid target
    // At the end there is no instruction to read, so peeking answers with all bits set, while
    // fetching is an error.
    EXPECT_EQ(context->peekInsn(f), 0xFFFFFFFFu);
    EXPECT_THROW(context->nextInsn(f), BaseError);
    EXPECT_THROW(context->jumpTo(f, static_cast<unsigned>(insns.size() + 1)), BaseError);
}

TEST_F(ContextTest, CallDepthLimit)
{
    const std::string source = "VOID r() END VOID main() END";
    // A limit of 2 counts the entry routine too: main and one r fit, the second r does not.
    ExecuteContext* limited = linked("limited", source, 2);
    Function* r = routine(limited, "r");
    ASSERT_TRUE(limited->pushFrame(limited->entry(), 0, 0));
    ASSERT_TRUE(limited->pushFrame(r, 0, 0));
    // not running: the raise records the error and the call is refused
    EXPECT_FALSE(limited->pushFrame(r, 0, 0));
    EXPECT_EQ(limited->status(), Error);
    EXPECT_EQ(limited->currentErrno(), limited->task()->getErrno("err_callstack_depth_exceeded"));
    // The refused call leaves no partial frame behind.
    EXPECT_EQ(limited->frames().size(), 2u);

    // while running the raise leaves the call as a language error
    ExecuteContext* running = linked("running", source, 1);
    ASSERT_TRUE(running->pushFrame(running->entry(), 0, 0));
    running->setStatus(Running);
    EXPECT_THROW(running->pushFrame(r, 0, 0), UlvarError);

    // Linked with the default maxDepth of 0, so a hundred nested frames are accepted.
    ExecuteContext* unlimited = linked("unlimited", source);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(unlimited->pushFrame(routine(unlimited, "r"), 0, 0));
}

TEST_F(ContextTest, ValueStackAllocation)
{
    Executor* executor = Executor::inst();
    const unsigned saved = executor->stackSize();
    // The stack size is a setting of the whole executor. It is put back right after linking, and
    // the context keeps the 64 bytes it was created with.
    executor->setStackSize(64);
    // Nine nums of 8 bytes need 72 bytes, more than the 64 available; main has no locals and fits.
    ExecuteContext* context = linked(
        "t", "VOID big() NUM a; NUM b; NUM c; NUM d; NUM e; NUM f; NUM g; NUM h; NUM i; END\n"
             "VOID main() END\n");
    executor->setStackSize(saved);
    VirtualMachine& vm = context->vm();
    ASSERT_EQ(vm.size(), 64u);

    // locals that do not fit: the call is refused and leaves no frame behind
    ASSERT_TRUE(context->pushFrame(context->entry(), 0, 0));
    EXPECT_FALSE(context->pushFrame(routine(context, "big"), 0, 0));
    EXPECT_EQ(context->frames().size(), 1u);
    // Locals already set up for the refused call are taken away again, as is its frame.
    EXPECT_EQ(context->locals().size(), 0u);
    EXPECT_EQ(context->currentErrno(), context->task()->getErrno("err_nomem"));
    EXPECT_EQ(context->status(), Error);
    // Brings the offset back to 64, the starting point of the figures below.
    context->popFrame();

    EXPECT_EQ(vm.alloc(*context, 1, 1), vm.base() + 63);
    // 63 - 8 = 55, rounded down to 48; the 7 bytes from 56 to 62 are left as padding.
    EXPECT_EQ(vm.alloc(*context, 8, 8), vm.base() + 48); // the next lower multiple of 8
    // This size and alignment are refused with an exception instead of a null pointer, and the
    // offset stays at 48, as the next allocation shows.
    EXPECT_THROW(vm.alloc(*context, 4, 2), BaseError);
    EXPECT_EQ(vm.alloc(*context, 48, 1), vm.base()); // exactly to 0
    // An exhausted stack gives null and records err_nomem; nothing is thrown here because the
    // context is not Running.
    EXPECT_EQ(vm.alloc(*context, 1, 1), nullptr);
    EXPECT_EQ(context->currentErrno(), context->task()->getErrno("err_nomem"));
    EXPECT_EQ(vm.alloc(*context, 0x7FFFFFFF, 1), nullptr); // no wrap-around
    // A null pointer means the empty stack, so the offset returns to the full size.
    vm.restoreFrom(nullptr);
    EXPECT_EQ(vm.offset(), 64);
}

TEST_F(ContextTest, WaitsEndOnNotificationsAndStops)
{
    ExecuteContext* context = linked("t", "VOID main() END");
    context->setStatus(Running);
    // unwoken, a wait lasts its whole time and says so; a notification
    // (here a status change) ends it early
    EXPECT_GE(context->timedWait(2'000'000), 2'000'000u);
    // Setting the status it already has still has to notify the waiters, since the poke repeats
    // Running each time.
    EXPECT_TRUE(pokeEndsWait(context, [context] { context->setStatus(Running); }));
    context->sleepFor(10, 100); // below the slice: returns at once
    // a stop that came before the wait ends it at once: no lost wake-up
    context->setStatus(Stopped);
    // No assertion is needed: no other thread is left to wake these two waits, so a wait that
    // overlooked the stop would hang the test.
    context->waitForNotify();
    context->waitWhilePaused();
}

// Shared variables: one storage per name while the declarations agree.
TEST_F(ContextTest, SharedVariablesLinkByNameTypeAndInitialValue)
{
    ExecuteContext* a = linked("a", "SHARED NUM counter := 1; VOID main() END");
    // Both tasks have a module "m" with its own Var object for counter; what they share is the
    // storage behind the two objects.
    ExecuteContext* b = linked("b", "SHARED NUM counter := 1; VOID main() END");
    Var* va = a->task()->getModule("m")->findVar("counter", false);
    Var* vb = b->task()->getModule("m")->findVar("counter", false);
    ASSERT_NE(va, nullptr);
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(va->dataPtr(0), vb->dataPtr(0));
    EXPECT_TRUE(ExecutorPrivate::isSharedStorage(va->dataPtr(0)));
    // Written through one task's variable and read through the other's, which shows that the value
    // is not merely copied at link time.
    va->value()->set(5.0);
    EXPECT_EQ(vb->value()->getNum(), 5.0);

    // a differing initial value fails the link
    const std::filesystem::path bin = dir.path / "c.ubin";
    // Task c is set up by hand because linked() would throw on the failure expected here.
    compileTask(dir.path / "c", "SHARED NUM counter := 2; VOID main() END", bin);
    Task* c = addTask("c", bin);
    contextOf(c)->link(false);
    EXPECT_EQ(contextOf(c)->status(), Error);
    // Tasks a, b and c print to the same client, so the comparison also shows that the first two
    // linked without a message.
    EXPECT_EQ(client.errorTexts(),
              std::vector<std::string>{"conflict in the definition of shared var 'counter'\n"});

    // an emptied table starts the shared variables again
    Executor::inst()->clearTasks();
    // The same file that was refused now links and brings its own initial value: the conflict lay
    // with the other tasks' declaration, not with the file.
    Task* again = addTask("c", bin);
    contextOf(again)->link(false);
    ASSERT_EQ(contextOf(again)->status(), Linked);
    EXPECT_EQ(again->getModule("m")->findVar("counter", false)->value()->getNum(), 2.0);
}

TEST_F(ContextTest, EntryRoutineChecks)
{
    struct Case {
        const char* source;
        const char* entry;
        const char* message;
    };
    const Case cases[] = {
        {"VOID other() END", "main", "no valid entry function found\n"},
        {"VOID main() END", "absent", "no valid entry function found\n"},
        {"NUM main() RETURN 1; END", "main",
         "entry function should have void type and should not have params\n"},
        {"VOID main(NUM a) END", "main",
         "entry function should have void type and should not have params\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A client per case keeps the messages apart. The executor holds its address, so the task
        // is removed at the end of the loop body, before the client goes out of scope.
        RecordingPrintClient taskClient;
        const std::string name = "t" + std::to_string(n++);
        compileTask(dir.path / name, c.source, dir.path / (name + ".ubin"));
        Task* task = Executor::inst()->addTask(name);
        task->setBin(dir.path / (name + ".ubin"));
        // Chosen before linking, which is when the entry is looked up; linked() leaves it unset
        // and gets main.
        task->setEntry(c.entry);
        Executor::inst()->setPrintClient(task, &taskClient);
        contextOf(task)->link(false);
        EXPECT_EQ(contextOf(task)->status(), Error) << c.source;
        EXPECT_EQ(taskClient.errorTexts(), std::vector<std::string>{c.message}) << c.source;
        Executor::inst()->removeTask(task);
    }
}

TEST_F(ContextTest, ChildTasks)
{
    ExecuteContext* parent = linked("parent", "VOID main() END");
    compileTask(dir.path / "child", "VOID main() END", dir.path / "child.ubin");
    std::filesystem::path childBin = dir.path / "child.ubin";
    std::filesystem::path missing = dir.path / "missing.ubin";
    // The file linked() compiled for the parent, used below to try to load a task from the file of
    // its own loader.
    std::filesystem::path own = dir.path / "parent.ubin";
    Executor* executor = Executor::inst();

    // A file that does not exist gives an empty optional, not an exception.
    EXPECT_EQ(executor->preloadTask(parent->task(), "kid", missing, false, {}, nullptr, -1), std::nullopt);
    // A new task name does not help: the refusal goes by the file.
    EXPECT_EQ(executor->preloadTask(parent->task(), "kid", own, false, {}, nullptr, -1), std::nullopt);
    const std::optional<Task*> child =
        executor->preloadTask(parent->task(), "kid", childBin, false, {}, nullptr, -1);
    ASSERT_TRUE(child.has_value());
    ExecuteContext* childContext = contextOf(*child);
    // Preloading stops short of linking. The child takes over the loader's print client, so its
    // messages end up with the parent's.
    EXPECT_EQ(childContext->status(), Loaded);
    EXPECT_EQ(childContext->parent(), parent);
    EXPECT_EQ(childContext->printClient(), &client);
    // an existing name gives that task back, whatever the file
    EXPECT_EQ(executor->preloadTask(parent->task(), "parent", childBin, false, {}, nullptr, -1),
              std::optional<Task*>(parent->task()));
    // the child cannot load its own loader's file
    EXPECT_EQ(childContext->loadTask("grandchild", own, false, {}, nullptr, -1), std::nullopt);

    // the loader starts a loaded child on a thread of its own
    installStandInRunners(childContext);
    childContext->setStatus(Linked);
    parent->startLoadedTask(*child);
    // The child runs on another thread, so its status is read only after waiting for it.
    executor->waitTasks();
    EXPECT_EQ(childContext->status(), Finished);

    EXPECT_TRUE(parent->unloadTask(*child));
    // The task is no longer known, so a second unload answers false.
    EXPECT_FALSE(parent->unloadTask(*child));

    // a task that the child loaded goes to the child's own loader when the
    // child is removed, and its loaders' files stay refused to it
    compileTask(dir.path / "grandchild", "VOID main() END", dir.path / "grandchild.ubin");
    // The name "kid" is free again after the unload, so this loads a new task instead of handing
    // back an old one.
    const std::optional<Task*> again = executor->preloadTask(parent->task(), "kid", childBin, false, {}, nullptr, -1);
    ASSERT_TRUE(again.has_value());
    const std::optional<Task*> grandchild =
        contextOf(*again)->loadTask("grandkid", dir.path / "grandchild.ubin", false, {}, nullptr, -1);
    ASSERT_TRUE(grandchild.has_value());
    EXPECT_TRUE(parent->unloadTask(*again));
    ASSERT_EQ(contextOf(*grandchild)->parent(), parent);
    // The file refused here belongs to the parent, which loaded the grandchild only indirectly,
    // through the removed child.
    EXPECT_EQ(contextOf(*grandchild)->loadTask("x", own, false, {}, nullptr, -1), std::nullopt);
}

// --- language errors ------------------------------------------------------------

TEST_F(ContextTest, RaisingAndTheErrorHandler)
{
    ExecuteContext* context = linked("t", "VOID main() NUM x; x := 1; x := 2; END\n"
                                         "VOID inner() NUM y; y := 1; END\n");
    Function* main = context->entry();
    // the second assignment stands for the handler
    const std::uint32_t start = 2;
    ASSERT_GT(main->insns().size(), 3u);
    // Instructions 0 and 1 are now the guarded body and everything from 2 on is the handler.
    main->d()->handlerStart = static_cast<std::int32_t>(start);
    const int divzero = context->task()->getErrno("err_divzero");

    ASSERT_TRUE(context->pushFrame(main, 0, 0));
    Frame& f = *context->currentFrame();
    // Only a Running context throws the error; under Linked raiseError would just record it.
    context->setStatus(Running);
    try {
        context->raiseError("err_divzero");
        ADD_FAILURE() << "no language error";
    } catch (const UlvarError& error) {
        EXPECT_EQ(error.number(), divzero);
    }
    EXPECT_EQ(context->currentErrno(), divzero);

    // the last instruction before the handler is still covered
    f.pc = start;
    // pc has already moved past the failing instruction, so the failing one is pc - 1: with pc 2
    // that is 1, below the handler's start, and the handler is entered.
    EXPECT_TRUE(context->enterErrorHandler());
    EXPECT_EQ(f.errPc, static_cast<std::int32_t>(start) - 1);
    EXPECT_EQ(f.pc, start);
    // an error inside the handler is not
    f.pc = start + 1;
    // With pc 3 the failing instruction is 2, the handler's first, so the handler does not catch
    // its own errors and cannot loop on them.
    EXPECT_FALSE(context->enterErrorHandler());

    // a routine without handler passes nothing on
    ASSERT_TRUE(context->pushFrame(routine(context, "inner"), 0, 0));
    context->currentFrame()->pc = 1;
    EXPECT_FALSE(context->enterErrorHandler());

    // Raise(0): the error goes on to the nearest caller with a handler
    f.pc = 2;
    // main's pc was set back to 2, so its pending call again counts as instruction 1, inside the
    // guarded part. raise(0) carries no number of its own and uses this one.
    context->setErrno(divzero);
    EXPECT_THROW(context->raise(0), UlvarError);
    // The frame of inner was popped before the throw, so whoever catches the error finds main's
    // frame on top.
    EXPECT_EQ(context->currentFrame(), &f);
    // raise(0) unwinds but does not enter the handler; that is a separate step, which records
    // instruction 1 as the failed one.
    EXPECT_TRUE(context->enterErrorHandler());
    EXPECT_EQ(f.errPc, 1);

    // not running: the raise records the error and returns
    context->setStatus(Paused);
    // Paused counts as not running, so no exception leaves this call.
    context->raiseErrno(7);
    EXPECT_EQ(context->status(), Error);
    EXPECT_EQ(context->currentErrno(), 7);
}

TEST_F(ContextTest, RaiseToCallerUnwinds)
{
    struct Case {
        const char* what;
        int kind;
    };
    const Case cases[] = {{"callers without handler", 0}, {"from a trap routine", 1}};
    int n = 0;
    for (const Case& c : cases) {
        ExecuteContext* context =
            linked("t" + std::to_string(n++), "VOID main() NUM x; x := 1; x := 2; END\n"
                                              "VOID mid() END VOID inner() END\n");
        context->entry()->d()->handlerStart = 2; // main handles errors
        // Neither case may reach main's handler: in the first main is not on the stack at all, in
        // the second it is, but in a frame of kind 1, which is passed over.
        Function* outer = c.kind == 1 ? context->entry() : routine(context, "mid");
        ASSERT_TRUE(context->pushFrame(outer, c.kind, 0));
        ASSERT_TRUE(context->pushFrame(routine(context, "inner"), c.kind, 0));
        // raiseToCaller takes no number and passes on the current one, so it is set first.
        context->setErrno(3);
        context->raiseToCaller(); // not running: ends in Error
        EXPECT_EQ(context->currentFrame(), nullptr) << c.what;
        EXPECT_EQ(context->status(), Error) << c.what;
        EXPECT_EQ(context->currentErrno(), 3);
    }
}

TEST_F(ContextTest, OperatorErrors)
{
    ExecuteContext* context = linked("t", "VOID main() END");
    // Zeroed so that the check below can tell that an illegal operand sets no error number; it
    // prints a message and ends in Error.
    context->setErrno(0);
    context->reportOpError(OpAdd, OpIllegalOperand, Location());
    EXPECT_EQ(context->status(), Error);
    EXPECT_EQ(context->currentErrno(), 0);
    EXPECT_EQ(client.errorTexts(), std::vector<std::string>{"illegal operator for operand\n"});

    struct Case {
        OpError error;
        const char* name;
    };
    const Case cases[] = {{OpDivideByZero, "err_divzero"},
                          {OpNotInteger, "err_notintval"},
                          {OpOutOfBounds, "err_outofbnd"}};
    // The same operator is given each time: the error number follows from the kind of error, not
    // from the operator.
    for (const Case& c : cases) {
        context->reportOpError(OpDiv, c.error, Location());
        EXPECT_EQ(context->currentErrno(), context->task()->getErrno(c.name));
    }
}

// RETRY and TRYNEXT over a hand-made block list:
//   0 IF [0,9]: 1 assign [1,2]; 2 WHILE [3,8]: 3 assign [4,5]; 4 assign [6,7]
//   5 assign [10,11]
class BlockTest : public ContextTest {
protected:
    // Each case gets a task of its own, because a failed search leaves the context Stopped.
    ExecuteContext* prepared(int errPc)
    {
        ExecuteContext* context = linked("t" + std::to_string(m_count++), "VOID main() END");
        FunctionPrivate* f = context->entry()->d();
        // Twelve instructions, 0 to 11, match the ranges of the blocks; their content does not
        // matter, since the tests read only the blocks and pc.
        f->insns.assign(12, EncodeOpcode(OpcodeNop));
        f->blocks.clear();
        // The arguments are the kind and the first and last instruction, both inclusive. An
        // enclosing block is added before the blocks inside it.
        f->addBlock(10, 0, 9);
        f->addBlock(5, 1, 2);
        f->addBlock(12, 3, 8);
        f->addBlock(5, 4, 5);
        f->addBlock(5, 6, 7);
        f->addBlock(5, 10, 11);
        EXPECT_TRUE(context->pushFrame(context->entry(), 0, 0));
        context->currentFrame()->errPc = errPc;
        // Leaves pc where it stands after fetching the failing instruction, one past errPc.
        context->currentFrame()->pc = static_cast<std::uint32_t>(errPc + 1);
        return context;
    }

private:
    int m_count = 0;
};

TEST_F(BlockTest, RetryAndTryNextTargets)
{
    struct Case {
        const char* what;
        bool retry;
        int errPc;
        int target; // -1: not found, the task stops
    };
    // The innermost block around errPc decides. Instruction 5 lies in [0,9], [3,8] and [4,5], so a
    // retry goes to 4. Instruction 3 lies in the WHILE but in none of its statements, so there is
    // nothing to retry. For trynext, 1 lies in [1,2] and the next block starts at 3.
    const Case cases[] = {
        {"retry an assignment inside a WHILE inside an IF", true, 5, 4},
        {"retry the first assignment", true, 1, 1},
        {"retry in a WHILE condition", true, 3, -1},
        {"retry in an IF condition", true, 0, -1},
        {"trynext goes on with the next statement", false, 1, 3},
        {"trynext inside the body", false, 4, 6},
        {"trynext after the last statement of a loop body goes back to the loop", false, 7, 3},
        {"trynext with nothing after", false, 11, -1},
    };
    for (const Case& c : cases) {
        ExecuteContext* context = prepared(c.errPc);
        // The client collects messages over all cases, so only the growth since this point belongs
        // to the current one.
        const std::size_t before = client.errorTexts().size();
        if (c.retry)
            context->retry();
        else
            context->tryNext();
        if (c.target >= 0) {
            EXPECT_EQ(context->currentFrame()->pc, static_cast<std::uint32_t>(c.target)) << c.what;
            // A successful jump changes pc and leaves the status as linked() set it.
            EXPECT_EQ(context->status(), Linked) << c.what;
        } else {
            EXPECT_EQ(context->status(), Stopped) << c.what;
            ASSERT_EQ(client.errorTexts().size(), before + 1) << c.what;
            EXPECT_EQ(client.errorTexts().back(),
                      c.retry ? "retry: stmt not found\n" : "trynext: stmt not found\n");
        }
    }

    // Running off the end of a handler without choosing where to go on stops the task, with the
    // routine named in the message.
    ExecuteContext* context = prepared(2);
    context->errorHandlerEnd();
    EXPECT_EQ(context->status(), Stopped);
    EXPECT_EQ(client.errorTexts().back(), "the end of user defined error handler is reached, at main\n");
}


// One operator instruction executed again and again with operands of other
// types each time: every execution must use the operator of its own operand
// types, also after another type pair went through the same instruction.
TEST_F(ContextTest, OperatorInstructionFollowsItsOperandTypes)
{
    ExecuteContext* context =
        linked("t", "RECORD pt { NUM x; NUM y; } pt p; pt q; pt other; VOID main() END");
    Task* task = context->task();
    Value* p = task->d()->findVar("p")->value();
    Value* q = task->d()->findVar("q")->value();
    Value* other = task->d()->findVar("other")->value();
    // x is the first member, so a num view at the record's address writes x. p and q get equal
    // contents, other differs in x.
    Value(numType(), p->ptr()).set(1.0);
    Value(numType(), q->ptr()).set(1.0);
    Value(numType(), other->ptr()).set(2.0);
    // The copy lives in the context's arena, so the Value's text outlasts the call.
    auto text = [context](const char* t) { return Value(context->arena()->copyString(t)); };

    struct Case {
        std::uint32_t opcode;
        Value left;
        Value right;
        const char* result; // text of the result, or the error number's name
        bool error;
    };
    // Types alternate within an opcode on purpose: OpcodeEq sees num, text, bool, num, record,
    // then text again. The remainder keeps the sign of the dividend, so -7 mod 2 is -1. In bits,
    // 110 and 011 give 010, which is 2, and 101 xor 011 gives 110, which is 6.
    const Case cases[] = {
        {OpcodeEq, Value(2.0), Value(2.0), "true", false},
        {OpcodeEq, text("ab"), text("ab"), "true", false},
        {OpcodeEq, Value(true), Value(false), "false", false},
        {OpcodeEq, Value(1.0), Value(2.0), "false", false},
        {OpcodeEq, *p, *q, "true", false},
        {OpcodeEq, *p, *other, "false", false},
        {OpcodeEq, text("ab"), text("cd"), "false", false},
        {OpcodeAdd, Value(2.0), Value(3.0), "5", false},
        {OpcodeAdd, text("ab"), text("cd"), "abcd", false},
        {OpcodeAdd, Value(-1.5), Value(0.25), "-1.25", false},
        {OpcodeDiv, Value(1.0), Value(4.0), "0.25", false},
        {OpcodeDiv, Value(1.0), Value(0.0), "err_divzero", true},
        {OpcodeDiv, Value(3.0), Value(2.0), "1.5", false},
        {OpcodeMod, Value(-7.0), Value(2.0), "-1", false},
        {OpcodeMod, Value(7.5), Value(2.0), "err_notintval", true},
        {OpcodeAnd, Value(6.0), Value(3.0), "2", false},
        {OpcodeNe, Value(true), Value(false), "true", false},
        {OpcodeNe, text("ab"), text("ab"), "false", false},
        {OpcodeNe, Value(1.0), Value(1.0), "false", false},
        {OpcodeXor, Value(5.0), Value(3.0), "6", false},
    };
    Function* fn = context->entry();
    // One register each for the result and the two operands. Set before pushFrame, which sizes the
    // register area from it.
    fn->d()->regSize = 3;
    // one instruction per opcode, each executed for all its cases
    std::map<std::uint32_t, std::uint32_t> at;
    fn->d()->insns.clear();
    for (const Case& c : cases) {
        // emplace succeeds only for an opcode not seen before, so its index is noted just before
        // its one instruction is appended: OpcodeEq gets 0, OpcodeAdd 1, OpcodeDiv 2.
        if (at.emplace(c.opcode, static_cast<std::uint32_t>(fn->d()->insns.size())).second)
            fn->d()->insns.push_back(EncodeInsnB22C18D14(c.opcode, 1, 2, 3));
    }
    ASSERT_TRUE(context->pushFrame(fn, 0, 0));
    Frame* frame = context->currentFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OpcodeName(EncodeInsnB22C18D14(c.opcode, 1, 2, 3))) + " " +
                     c.left.toString(true) + ", " + c.right.toString(true));
        // An error case leaves Error and an error number behind; both are reset so that one case
        // cannot affect the next.
        context->setStatus(Running);
        context->setErrno(0);
        auto& registers = context->registers();
        // The result register is emptied so that a result left from the case before cannot pass
        // for this one. Registers 1, 2 and 3 of the instruction are regBase + 0, 1 and 2.
        registers[frame->regBase] = Value();
        registers[frame->regBase + 1] = c.left;
        registers[frame->regBase + 2] = c.right;
        // Goes back to the opcode's shared instruction, since the previous step moved pc on.
        frame->pc = at[c.opcode];
        context->step(*frame);
        if (c.error) {
            // main has no handler, so the error raised inside step ends as a status and does not
            // reach the test as an exception.
            EXPECT_EQ(context->status(), Error);
            EXPECT_EQ(context->currentErrno(), task->getErrno(c.result));
        } else {
            EXPECT_EQ(context->status(), Running);
            EXPECT_EQ(registers[frame->regBase].toString(false), c.result);
        }
    }
}

} // namespace
} // namespace ulvar::test
