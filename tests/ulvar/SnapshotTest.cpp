/*
 * Tests that a running task can be written to a text snapshot and brought back from it. Typically
 * a hook on the task's own thread watches variables, frames or lines and asks for the snapshot at
 * a chosen moment; the task then saves itself and ends, and the test reads the file once waitTasks
 * has returned. The text is checked as it stands, edited to provoke refusals, and handed to
 * recover, which only rebuilds the state, or to recoverExec, which also runs it. Results are
 * copied out of a task before removeTask is called.
 */
#include "NativeSupport.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/vmcore/UlvarError.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace ulvar::test {
namespace {

// A file that cannot be opened gives an empty string, so a snapshot that was not written shows up
// in the checks on its text, not here.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// getline drops the line end, and a final newline adds no empty last entry, so tests can index the
// snapshot by line, counted from 0.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Gives -1 for a name the task does not have. The hooks compare with values above 0, so an unknown
// name makes their condition false instead of dereferencing null.
double numberOf(Task* task, const char* name)
{
    Var* var = task->getVar(name);
    return var ? var->value()->getNum() : -1;
}

// Holds the two halves of a round trip: startWithHook makes a task that saves itself, resume runs
// the saved text in a new task. GoogleTest builds a new fixture object for each test.
class Snapshots : public ProgramTest {
protected:
    // Compiles and starts a task whose hook runs on its thread after every
    // instruction; the task saves itself into its snapshot file on request.
    Task* startWithHook(const std::string& name, const std::string& source, OutputClient& out,
                        std::function<void(ExecuteContext*)> hook)
    {
        // The compiled file and the snapshot take their names from the task, so tasks with
        // different names do not overwrite each other's files.
        const std::filesystem::path bin = dir.path / (name + ".ubin");
        compileTask(dir.path / name, source, bin);
        Task* task = Executor::inst()->addTask(name);
        task->setBin(bin);
        task->setSnapshotFile(dir.path / (name + ".snap"));
        // The task prints through this pointer while it runs on its own thread, so out has to live
        // until the caller has waited for the task.
        Executor::inst()->setPrintClient(task, &out);
        // Set before execute, because the task's thread uses the hook from then on and a later
        // change would race with it. An empty hook leaves the context as it is.
        if (hook)
            contextOf(task)->postInstructionHook = std::move(hook);
        Executor::inst()->execute(task);
        return task;
    }

    // the output of an uninterrupted run
    std::string plainRun(const std::string& source)
    {
        Run r = run(source);
        // EXPECT does not leave the function, so the output is returned even when the run went
        // wrong.
        EXPECT_EQ(r.status, Finished) << r.errors;
        return r.output;
    }

    // Recovers a fresh task from the snapshot text and runs it to its end.
    Run resume(const std::string& snapshot, OutputClient& out)
    {
        // The counter keeps the names apart: the first task is added as resumed1, the next as
        // resumed2.
        Task* task = Executor::inst()->addTask("resumed" + std::to_string(++m_resumed));
        // Attached before recoverExec so that errors raised while the snapshot is read land in out
        // too.
        Executor::inst()->setPrintClient(task, &out);
        std::istringstream in(snapshot);
        const bool recovered = Executor::inst()->recoverExec(task, in);
        Executor::inst()->waitTasks();
        // Status and texts are copied now because the task may not be used after removeTask.
        Run result{Executor::inst()->getTaskStatus(task), out.output(), out.errors()};
        EXPECT_TRUE(recovered) << result.errors;
        Executor::inst()->removeTask(task);
        return result;
    }

    // a hook that asks once for a snapshot when the condition first holds
    static std::function<void(ExecuteContext*)> requestWhen(std::function<bool(ExecuteContext*)> when)
    {
        // std::function may copy the lambda, and the lambda's call operator is const. A shared
        // flag serves both: copies see the same value, and it can still be changed. With a plain
        // bool in a mutable lambda, each copy could ask once more.
        auto asked = std::make_shared<bool>(false);
        return [when = std::move(when), asked](ExecuteContext* c) {
            // The flag is tested first, so the condition is not called again once it has held.
            if (!*asked && when(c)) {
                *asked = true;
                c->requestSnapshot();
            }
        };
    }

    int m_resumed = 0;
};

// A loop with calls passing a variable by reference two levels down, and
// globals and locals of several types.
const std::string Looping =
    "RECORD pt { NUM x; NUM y; }\n"
    "NUM total; NUM i; STRING label := \"a b\"; BOOL flag; pt where; NUM arr[3];\n"
    "VOID inner(NUM& q, NUM step)\n"
    "  q := q + step;\n"
    "  total := total + q;\n"
    "END\n"
    "VOID outer(NUM& p)\n"
    "  NUM local := 2;\n"
    "  inner(p, local);\n"
    "  where.x := where.x + p;\n"
    "END\n"
    "VOID main()\n"
    "  NUM acc := 1;\n"
    "  STRING word := \"w\";\n"
    "  WHILE (i < 40)\n"
    "    outer(acc);\n"
    "    i++;\n"
    "    arr[1] := arr[1] + i / 3;\n"
    "    flag := NOT flag;\n"
    "    word := label;\n"
    "  ENDWHILE\n"
    "  Print(\"{} {} {} {} {} {} {}\", total, i, acc, where.x, arr[1], flag, word);\n"
    "END\n";

TEST_F(Snapshots, RecoveredTaskEndsLikeAnUninterruptedRun)
{
    // Each of the 40 passes adds 2 to acc, which therefore ends at 81, and total collects 3 + 5 +
    // ... + 81 = 1680. A pass lost or repeated by the resumed run would change these numbers.
    const std::string expected = plainRun(Looping);
    // The member when picks the moment of the snapshot, and frames is the call depth the file then
    // has to report. Both moments fall inside the loop, at i 7 and 11 of 40, so the resumed run
    // still has passes to do.
    const struct {
        const char* name;
        std::function<bool(ExecuteContext*)> when;
        std::size_t frames;
    } cases[] = {
        // somewhere in the loop of the entry routine
        {"loop", [](ExecuteContext* c) { return c->frames().size() == 1 && numberOf(c->task(), "i") == 7; }, 1},
        // inside inner, whose parameter refers to main's variable through outer's
        {"two calls deep",
         [](ExecuteContext* c) {
             // Depth and name together make the saved stack main, outer, inner, with both
             // reference parameters live.
             return c->frames().size() == 3 && numberOf(c->task(), "i") == 11 &&
                    c->currentFrame()->fn->name() == "inner";
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputClient first;
        // resume raises m_resumed at the end of each pass, so the tasks are called s0 and s1.
        Task* task = startWithHook(std::string("s") + std::to_string(m_resumed), Looping, first, requestWhen(c.when));
        // The task's thread writes the file, so it is read only after this wait.
        Executor::inst()->waitTasks();
        // A task that saved itself on request counts as Finished although main did not reach its
        // end.
        EXPECT_EQ(Executor::inst()->getTaskStatus(task), Finished) << first.errors();
        EXPECT_EQ(first.output(), ""); // saved before its end
        const std::string snapshot = readFile(std::string(task->snapshotFile()));
        Executor::inst()->removeTask(task);

        const std::vector<std::string> lines = linesOf(snapshot);
        ASSERT_GT(lines.size(), 4u);
        // Whole lines are compared, so FRAMES 1 would not match a line such as FRAMES 12.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "FRAMES " + std::to_string(c.frames)), lines.end())
            << snapshot;
        OutputClient second;
        Run r = resume(snapshot, second);
        EXPECT_EQ(r.status, Finished) << r.errors;
        EXPECT_EQ(r.output, expected) << snapshot;
    }
}

TEST_F(Snapshots, ByReferenceParameterSharesTheCallersCallersVariable)
{
    OutputClient out;
    Task* task = startWithHook("deep", Looping, out, requestWhen([](ExecuteContext* c) {
                                   return c->frames().size() == 3 && c->currentFrame()->fn->name() == "inner";
                               }));
    Executor::inst()->waitTasks();
    const std::string snapshot = readFile(std::string(task->snapshotFile()));
    Executor::inst()->removeTask(task);
    // the writer names outer's parameter, not main's variable
    EXPECT_NE(snapshot.find("\nq NUM\np\n"), std::string::npos) << snapshot;
    EXPECT_NE(snapshot.find("\np NUM\nacc\n"), std::string::npos) << snapshot;

    Task* restored = Executor::inst()->addTask("restored");
    std::istringstream in(snapshot);
    // recover rebuilds the task without starting it. It stays Linked, so frames and locals can be
    // read here with no thread changing them.
    ASSERT_TRUE(Executor::inst()->recover(restored, in)) << snapshot;
    ExecuteContext* c = contextOf(restored);
    EXPECT_EQ(c->status(), Linked);
    ASSERT_EQ(c->frames().size(), 3u);
    // The innermost frame comes first and the entry routine's last, so front is inner and back is
    // main.
    const Frame& innerFrame = c->frames().front();
    const Frame& mainFrame = c->frames().back();
    // localBase is where a frame's variables begin in locals(), and findVarIndex gives the offset
    // of acc from there. q needs no offset because it is the first variable of inner.
    const std::size_t acc = *mainFrame.fn->d()->findVarIndex("acc");
    // inner's q, outer's p and main's acc are one storage
    EXPECT_EQ(c->locals()[innerFrame.localBase].ptr(), c->locals()[mainFrame.localBase + acc].ptr());
    // The name comes from the snapshot and replaces the one given to addTask.
    EXPECT_EQ(restored->name(), "deep");
}

TEST_F(Snapshots, MidLineRequestWaitsForTheNextLine)
{
    // The three assignments share one source line and n++ has the next. All four numbers start at
    // 0 and grow by 1 a pass.
    const std::string source = "NUM a; NUM b; NUM c; NUM n;\n"
                               "VOID main()\n"
                               "  WHILE (n < 20)\n"
                               "    a := a + 1; b := b + 1; c := c + 1;\n"
                               "    n++;\n"
                               "  ENDWHILE\n"
                               "END\n";
    OutputClient out;
    // asked right after a's store, in the middle of the line
    Task* task = startWithHook("midline", source, out, requestWhen([](ExecuteContext* c) {
                                   // The hook runs after an instruction, when pc already points at
                                   // the next one. Equal lines for pc - 1 and pc mean that a line
                                   // is half done. The test pc > 0 comes first so that getLine is
                                   // not asked for a position before the routine.
                                   const Frame* f = c->currentFrame();
                                   const std::uint32_t line = f->fn->d()->getLine(f->pc);
                                   // This is the sixth pass: n is still 5, a has just become 6 and
                                   // b is still 5.
                                   return numberOf(c->task(), "n") == 5 && numberOf(c->task(), "a") == 6 &&
                                          f->pc > 0 && f->fn->d()->getLine(f->pc - 1) == line &&
                                          numberOf(c->task(), "b") == 5;
                               }));
    Executor::inst()->waitTasks();
    EXPECT_EQ(Executor::inst()->getTaskStatus(task), Finished) << out.errors();
    const std::string snapshot = readFile(std::string(task->snapshotFile()));
    Executor::inst()->removeTask(task);

    Task* restored = Executor::inst()->addTask("restored");
    std::istringstream in(snapshot);
    ASSERT_TRUE(Executor::inst()->recover(restored, in)) << snapshot;
    // the whole line ran before the snapshot: the three agree
    EXPECT_EQ(numberOf(restored, "a"), 6);
    EXPECT_EQ(numberOf(restored, "b"), 6);
    EXPECT_EQ(numberOf(restored, "c"), 6);
    const Frame& f = contextOf(restored)->frames().front();
    const std::uint32_t line = f.fn->d()->getLine(f.pc);
    // The saved pc begins a line, as the instruction before it belongs to an earlier one. For pc 0
    // there is no instruction before it, and 0 is used as a number below the first line.
    EXPECT_GT(line, f.pc == 0 ? 0u : f.fn->d()->getLine(f.pc - 1));
}

// A snapshot taken while the task waits inside a native routine goes back to
// the start of the waiting line: the restored task waits again instead of
// going on as if its condition had come true.
TEST_F(Snapshots, SnapshotDuringAWaitRestartsTheWaitingLine)
{
    // Nothing in the program sets go to 1, so the first task ends only through the snapshot, and
    // "went" can appear only after the saved text has been edited.
    const std::string source = "NUM go;\n"
                               "VOID main()\n"
                               "  go := 0;\n"
                               "  WaitUntil(go == 1, 0.001, 0);\n"
                               "  Print(\"went\");\n"
                               "END\n";
    OutputClient out;
    // The hook sets the latch on the task's thread while the test waits on its own. Shared
    // ownership keeps the latch alive for as long as the stored hook holds it.
    auto waiting = std::make_shared<Latch>();
    Task* task = startWithHook("waiter", source, out, [waiting](ExecuteContext* c) {
        // the condition is evaluated by an anonymous routine inside the wait
        if (c->currentFrame()->fn->name().substr(0, 7) == "lambda_")
            waiting->set();
    });
    // Without this wait the request could arrive before the task has entered WaitUntil, and
    // another line might be the one saved.
    waiting->wait();
    // Here the request comes from the test's thread through the executor, not from the hook.
    Executor::inst()->triggerSnapshot();
    Executor::inst()->waitTasks();
    EXPECT_EQ(Executor::inst()->getTaskStatus(task), Finished) << out.errors();
    EXPECT_EQ(out.output(), "");
    std::string snapshot = readFile(std::string(task->snapshotFile()));
    Executor::inst()->removeTask(task);
    // the anonymous routine's frame is not saved
    EXPECT_NE(snapshot.find("\nFRAMES 1\n"), std::string::npos) << snapshot;

    Task* restored = Executor::inst()->addTask("restored");
    std::istringstream in(snapshot);
    ASSERT_TRUE(Executor::inst()->recover(restored, in)) << snapshot;
    const Frame& f = contextOf(restored)->frames().front();
    // Source lines count from 1, so 4 is the WaitUntil call.
    EXPECT_EQ(f.fn->d()->getLine(f.pc), 4u);
    Executor::inst()->removeTask(restored);

    // with the condition true in the snapshot, the restored task passes the wait
    const std::size_t at = snapshot.find("\nm go NUM\n0\n");
    // replace throws when it is given npos, so the entry must have been found.
    ASSERT_NE(at, std::string::npos) << snapshot;
    snapshot.replace(at, 12, "\nm go NUM\n1\n");
    OutputClient second;
    Run r = resume(snapshot, second);
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "went");
}

TEST_F(Snapshots, TimerAndConnectionAreRestored)
{
    // count := 0 follows arm := 1, so the resumed run executes it, and the two ticks that count >
    // 1 needs have to come from the restored timer. If the timer or its connection were lost, the
    // task would go on waiting.
    const std::string source = "NUM ino; NUM count; NUM arm;\n"
                               "VOID tr() count++; END\n"
                               "VOID main()\n"
                               "  IConnect(ino, tr);\n"
                               "  ITimer(0.05, ino, SINGLEMODE::REPEAT);\n"
                               "  arm := 1;\n"
                               "  count := 0;\n"
                               "  WaitUntil(count > 1, 0.001, 0);\n"
                               "  Print(\"ticked\");\n"
                               "END\n";
    OutputClient out;
    Task* task = startWithHook("timer", source, out,
                               requestWhen([](ExecuteContext* c) { return numberOf(c->task(), "arm") == 1; }));
    Executor::inst()->waitTasks();
    EXPECT_EQ(Executor::inst()->getTaskStatus(task), Finished) << out.errors();
    const std::string snapshot = readFile(std::string(task->snapshotFile()));
    Executor::inst()->removeTask(task);
    const std::vector<std::string> lines = linesOf(snapshot);
    // Guards the fixed indexes used below, up to lines[6].
    ASSERT_GT(lines.size(), 7u) << snapshot;
    // the snapshot request itself is not among the handlers
    EXPECT_EQ(lines[2], "IRQHANDLER 1");
    // The fields are separated by spaces. The numbers begin at -1, so a field absent from the end
    // of the line keeps a value that the checks refuse. fired is read only to reach kind behind
    // it.
    std::istringstream handler(lines[3]);
    std::string module, var;
    int mode = -1, sleeping = -1, fired = -1, kind = -1;
    handler >> module >> var >> mode >> sleeping >> fired >> kind;
    EXPECT_EQ(var, "ino");
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(sleeping, 0);
    EXPECT_EQ(kind, 6);
    // The data of a request follows on a line of its own, here the interval 0.05 with six
    // decimals.
    EXPECT_EQ(lines[4], "0.050000");
    EXPECT_EQ(lines[5], "ICONNECT 1");
    // A connection names the module, the interrupt variable and the routine.
    EXPECT_EQ(lines[6], "m ino tr") << lines[6];

    OutputClient second;
    Run r = resume(snapshot, second);
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "ticked");
    // resume has removed the task by now, so its repeating timer must be gone from the executor's
    // list as well.
    EXPECT_EQ(Executor::inst()->d()->timers.size(), 0u);
}

TEST_F(Snapshots, MismatchingSnapshotGivesErrorAndNoThread)
{
    OutputClient out;
    // IError puts 42 on the data line of the one request, where a case can damage it. last is set
    // after the loop, so last == 1 shows that a recovered task ran on to its end.
    const std::string source = "NUM ino; NUM n; STRING s := \"x\"; NUM last;\n"
                               "VOID tr() END\n"
                               "VOID main() IConnect(ino, tr); IError(42, ino, SINGLEMODE::REPEAT);\n"
                               "  WHILE (n < 10)\n"
                               "    n++;\n"
                               "  ENDWHILE\n"
                               "  last := 1;\n"
                               "END\n";
    Task* task = startWithHook("good", source, out, requestWhen([](ExecuteContext* c) {
                                   return numberOf(c->task(), "n") == 3;
                               }));
    Executor::inst()->waitTasks();
    const std::string good = readFile(std::string(task->snapshotFile()));
    Executor::inst()->removeTask(task);
    ASSERT_NE(good.find("\nIRQHANDLER 1\n"), std::string::npos) << good;

    // Changes the first match only. The patterns passed below begin with a newline, so they match
    // at the start of a line. A pattern that is not found fails the test and returns the text
    // unchanged.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // the header and value line of global n replaced
    const std::size_t header = good.find("\nm n NUM\n");
    ASSERT_NE(header, std::string::npos) << good;
    // The pattern is 9 characters long, so header + 9 is the first character of the value line,
    // and valueEnd is the newline that closes it.
    const std::size_t valueEnd = good.find('\n', header + 9);
    auto entryReplaced = [&](const std::string& to) {
        // The cut starts at the newline before the header and stops short of the one after the
        // value, so a replacement begins with a newline and ends without one. good is const, hence
        // the copy.
        return std::string(good).replace(header, valueEnd - header, to);
    };
    // The cases that do not fit each damage one place in good, and fits is the result recoverExec
    // must give for the text.
    const struct {
        const char* name;
        std::string text;
        bool fits;
    } cases[] = {
        {"as written", good, true},
        {"section keyword", replaced("\nICONNECT", "\nICONNECTS"), false},
        {"interrupt data refused", replaced("\n42\n", "\nforty-two\n"), false},
        {"unknown module", replaced("\nm n NUM", "\nnowhere n NUM"), false},
        {"type name", replaced("\nm n NUM", "\nm n STRING"), false},
        {"value line", entryReplaced("\nm n NUM\nthree"), false},
        {"unknown routine", replaced("\nFRAME\nm main", "\nFRAME\nm gone"), false},
        {"truncated", good.substr(0, good.find("FRAMES")), false},
        // a global the program no longer has is passed over, whatever its value line
        {"unknown global", entryReplaced("\nm gone NUM\nGLOBALS 9 \""), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* t = Executor::inst()->addTask("recovered");
        Executor::inst()->setPrintClient(t, &out);
        std::istringstream in(c.text);
        EXPECT_EQ(Executor::inst()->recoverExec(t, in), c.fits);
        ExecuteContext* context = contextOf(t);
        if (!c.fits) {
            EXPECT_EQ(Executor::inst()->getTaskStatus(t), Error);
            EXPECT_FALSE(context->hasThread());
        }
        // The values below are read only after the thread of a fitting case has ended; a refused
        // text has started none.
        Executor::inst()->waitTasks();
        if (c.fits) {
            EXPECT_EQ(Executor::inst()->getTaskStatus(t), Finished) << out.errors();
            EXPECT_EQ(numberOf(t, "last"), 1);
            // In the unknown global case it is the entry of n that was overwritten, so n gets no
            // value from the text; the loop still stops at 10.
            EXPECT_EQ(numberOf(t, "n"), 10);
        }
        Executor::inst()->removeTask(t);
    }
}

// Parameters that cannot be placed are no mismatch of the snapshot: the
// internal check reaches the caller of recover; a value stack without room
// records the language's err_nomem first.
TEST_F(Snapshots, ParameterThatCannotBePlacedThrowsToTheCaller)
{
    const std::string source = "VOID anyLength(NUM values[*]) END\n"
                               "VOID twoNumbers(NUM a, NUM b) END\n"
                               "VOID main() END\n";
    const std::filesystem::path bin = dir.path / "params.ubin";
    compileTask(dir.path / "params", source, bin);
    // Builds a text with empty request, connection and global sections and a single frame, so that
    // recovery gets as far as placing that frame's variables.
    auto snapshot = [](const std::string& frame) {
        return "- params\nIRQHANDLER 0\nICONNECT 0\nGLOBALS 0\nFRAMES 1\nFRAME\n" + frame;
    };
    // A NUM takes one double, so a stack size of 8 holds a and leaves no room for b, while
    // 0x100000 lets the first case fail on its type alone. nomem marks the case that must leave
    // err_nomem behind.
    const struct {
        const char* name;
        unsigned stackSize;
        std::string text;
        bool nomem;
    } cases[] = {
        {"a type without size", 0x100000, snapshot("m anyLength 0 0 0 VARS 1 1\nvalues NUM[*]\n[1, 2]\n"), false},
        {"no room for the second", 8, snapshot("m twoNumbers 0 0 0 VARS 2 2\na NUM\n1\nb NUM\n2\n"), true},
    };
    Executor* executor = Executor::inst();
    const unsigned saved = executor->stackSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size has to be in place when addTask runs. It is put back right after that, before
        // recover, whose exception would skip a later reset.
        executor->setStackSize(c.stackSize);
        Task* task = executor->addTask("recovered");
        executor->setStackSize(saved);
        // The text written by hand gives no path to a compiled file, so the task gets it here.
        task->setBin(bin);
        OutputClient out;
        executor->setPrintClient(task, &out);
        std::istringstream in(c.text);
        // Handlers are tried in order. UlvarError stands first, so a language error is reported as
        // a failure even if it could also be caught as a BaseError.
        try {
            executor->recover(task, in);
            ADD_FAILURE() << "recover returned; errors: " << out.errors();
        } catch (const UlvarError& error) {
            ADD_FAILURE() << "a language error left recover: " << error.what();
        } catch (const BaseError& error) {
            EXPECT_STREQ(error.what(), "unexpected");
        }
        ExecuteContext* context = contextOf(task);
        EXPECT_FALSE(context->hasThread());
        if (c.nomem) {
            EXPECT_EQ(executor->getTaskStatus(task), Error);
            EXPECT_EQ(context->currentErrno(), task->getErrno("err_nomem"));
        }
        executor->removeTask(task);
    }
}

// The old snapshot file stays when the new one cannot be written, and the
// task does not pass for saved.
TEST_F(Snapshots, FailedWriteKeepsTheOldFileAndEndsInError)
{
    // The programs loop far beyond 5, the value of n at which the hook asks, so the write fails in
    // the middle of a run.
    const struct {
        const char* name;
        const char* source;
        bool removeBin;
    } cases[] = {
        // a request on a local variable cannot be named in the snapshot
        {"local interrupt variable",
         "NUM n; VOID main() NUM mine; ITimer(60, mine, SINGLEMODE::REPEAT);\n"
         "  WHILE (n < 1000000)\n    n++;\n  ENDWHILE\nEND\n",
         false},
        {"compiled file gone", "NUM n; VOID main()\n  WHILE (n < 1000000)\n    n++;\n  ENDWHILE\nEND\n", true},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "fail" + std::to_string(++k);
        OutputClient out;
        const std::filesystem::path snap = dir.path / (name + ".snap");
        // The temporary stream is closed at the end of this statement, so the old text is written
        // before the task starts.
        std::ofstream(snap) << "old";
        // The hook captures copies of the flag and the path, so it does not depend on the loop's
        // variables while it runs on the other thread.
        const bool removeBin = c.removeBin;
        const std::filesystem::path bin = dir.path / (name + ".ubin");
        Task* task = startWithHook(name, c.source, out, requestWhen([removeBin, bin](ExecuteContext* ctx) {
                                       // n reaches 5 only while the program runs, so the compiled
                                       // file has been loaded before it is removed. The removal
                                       // goes with the answer true, after which requestWhen does
                                       // not call this condition again.
                                       if (numberOf(ctx->task(), "n") != 5)
                                           return false;
                                       if (removeBin)
                                           std::filesystem::remove(bin);
                                       return true;
                                   }));
        Executor::inst()->waitTasks();
        EXPECT_EQ(Executor::inst()->getTaskStatus(task), Error);
        EXPECT_EQ(contextOf(task)->currentErrno(), task->getErrno("err_fileacc"));
        EXPECT_NE(out.errors().find("failed to write snapshot file"), std::string::npos) << out.errors();
        EXPECT_EQ(readFile(snap), "old");
        Executor::inst()->removeTask(task);
    }
    // no temporary file is left beside the snapshots
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(Snapshots, NamesAndPathsWithSpacesReadBack)
{
    // Folder, compiled file and task name each contain a space, so a reader that split them at
    // blanks would not get them back whole.
    const std::filesystem::path folder = dir.path / "with space";
    const std::filesystem::path bin = folder / "my task.ubin";
    std::filesystem::create_directories(folder);
    compileTask(dir.path / "src", "NUM n := 4; VOID main() n++; END\n", bin);
    Task* task = Executor::inst()->addTask("robot one");
    task->setBin(bin);
    ExecuteContext* c = contextOf(task);
    // Linking without running is enough for a snapshot: n holds its initial 4.
    c->link(false);
    ASSERT_EQ(c->status(), Linked);
    std::ostringstream text;
    ASSERT_TRUE(c->writeSnapshot(text));
    EXPECT_EQ(c->status(), Linked); // writing alone ends nothing
    Executor::inst()->removeTask(task);

    Task* restored = Executor::inst()->addTask("other");
    std::istringstream in(text.str());
    ASSERT_TRUE(Executor::inst()->recover(restored, in)) << text.str();
    EXPECT_EQ(restored->name(), "robot one");
    EXPECT_EQ(std::filesystem::path(std::string(restored->bin())), bin);
    // A value of 5 would mean that main had run.
    EXPECT_EQ(numberOf(restored, "n"), 4);
}

// Host signal requests (kind 0) survive with the conversions the host gives;
// without them the request survives without its data.
TEST_F(Snapshots, SignalRequestsSurviveWithHostConversions)
{
    const std::filesystem::path bin = dir.path / "signals.ubin";
    compileTask(dir.path / "signals", "NUM sig; NUM other; VOID main() END\n", bin);
    // toText hands out a pointer, so the text has to outlive the call; it stays valid until the
    // next call on the same thread. Static storage also lets the lambda use it without a capture,
    // and so remain convertible to a plain function pointer.
    static thread_local std::string text;
    const auto toText = [](void* object) -> const char* {
        text = std::to_string(static_cast<InterruptHandler*>(object)->data);
        return text.c_str();
    };
    const auto fromText = [](void* object, const char* t) {
        static_cast<InterruptHandler*>(object)->data = std::stoull(t);
        return true;
    };
    for (const bool converted : {true, false}) {
        SCOPED_TRACE(converted);
        Task* task = Executor::inst()->addTask("signals");
        task->setBin(bin);
        if (converted)
            task->d()->setKindHandlers(0, nullptr, nullptr, toText, fromText);
        ExecuteContext* c = contextOf(task);
        c->link(false);
        ASSERT_EQ(c->status(), Linked);
        // A request is found by the address of its interrupt variable, so the same pointer goes to
        // addInterruptHandler and sleepInterrupt.
        auto* sig = static_cast<double*>(task->getVar("sig")->dataPtr(0));
        ASSERT_NE(c->addInterruptHandler(0, 1, sig, 4711), nullptr);
        c->sleepInterrupt(sig);
        std::ostringstream out;
        ASSERT_TRUE(c->writeSnapshot(out));
        Executor::inst()->removeTask(task);

        Task* restored = Executor::inst()->addTask("restored");
        // Set before recover, which needs fromText while it reads the request.
        if (converted)
            restored->d()->setKindHandlers(0, nullptr, nullptr, toText, fromText);
        std::istringstream in(out.str());
        ASSERT_TRUE(Executor::inst()->recover(restored, in)) << out.str();
        ExecuteContext* rc = contextOf(restored);
        // The restored task has its own storage, so the address is taken anew; sig pointed into
        // the removed task.
        auto* restoredSig = static_cast<double*>(restored->getVar("sig")->dataPtr(0));
        InterruptHandler* handler = rc->findInterruptHandler(restoredSig);
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->kind, 0);
        EXPECT_EQ(handler->mode, 1);
        EXPECT_TRUE(handler->sleeping);
        EXPECT_EQ(handler->data, converted ? 4711u : 0u);
        Executor::inst()->removeTask(restored);
    }
}

} // namespace
} // namespace ulvar::test
