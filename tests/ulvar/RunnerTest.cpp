// Compiled programs on the real runners: results, errors, linking checks,
// shared storage and interrupts.
#include "ExecutorSupport.h"

#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/common/BinaryFileLoader.h"
#include "ulvar/lib/vmcore/Insn.h"
#include "ulvar/lib/vmcore/OpaqueFunction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace ulvar::test {
namespace {

ExecuteContext* contextArg(std::uint64_t slot) { return reinterpret_cast<ExecuteContext*>(slot); }
Value* valueArg(std::uint64_t slot) { return reinterpret_cast<Value*>(slot); }
double* storageOf(Value* value) { return static_cast<double*>(value->ptr()); }

// The builtin routines the error tests need (a table registered earlier for
// the builtin module takes precedence), and stand-ins for IDisable and IEnable.
void nativeTryNext(std::uint64_t context) { contextArg(context)->tryNext(); }
void nativeRaise(std::uint64_t context, std::uint64_t n)
{
    contextArg(context)->raise(static_cast<int>(valueArg(n)->getNum()));
}
void nativeSysErr(std::uint64_t context) { contextArg(context)->raiseToCaller(); }
void nativeIDisable(std::uint64_t context) { contextArg(context)->setInterruptsDisabled(true); }
void nativeIEnable(std::uint64_t context) { contextArg(context)->setInterruptsDisabled(false); }

const ulvar_opaque_function BuiltinTable[] = {
    {"TryNext", reinterpret_cast<void*>(&nativeTryNext), nullptr},
    {"Raise", reinterpret_cast<void*>(&nativeRaise), nullptr},
    {"SysErr", reinterpret_cast<void*>(&nativeSysErr), nullptr},
    {nullptr, nullptr, nullptr},
};

// Raises the interrupt of its first argument as often as the second says and
// keeps what each raise returned.
std::vector<unsigned> g_raises;
void nativeFire(std::uint64_t context, std::uint64_t ino, std::uint64_t times)
{
    for (int i = 0; i < static_cast<int>(valueArg(times)->getNum()); ++i)
        g_raises.push_back(contextArg(context)->raiseConnected(storageOf(valueArg(ino))));
}

// The same from another thread, as a timer or a signal raises: done before
// the routine returns, so all the raises wait for one instruction boundary.
void nativeFireAway(std::uint64_t context, std::uint64_t ino, std::uint64_t times)
{
    std::thread raiser([&] { nativeFire(context, ino, times); });
    raiser.join();
}

// Blocks until the trap of the raised interrupt has run (Mark), which can
// only happen while the routine blocks when the trap runs on another thread.
std::mutex g_markMutex;
std::condition_variable g_markCondition;
bool g_marked = false;
std::atomic<bool> g_trapRanWhileBlocked{false};
void nativeBlock(std::uint64_t context, std::uint64_t ino)
{
    contextArg(context)->raiseConnected(storageOf(valueArg(ino)));
    std::unique_lock<std::mutex> lock(g_markMutex);
    // bounded, so that a broken delivery fails the test instead of hanging it
    g_trapRanWhileBlocked = g_markCondition.wait_for(lock, std::chrono::seconds(20), [] { return g_marked; });
}
void nativeMark(std::uint64_t)
{
    std::lock_guard<std::mutex> lock(g_markMutex);
    g_marked = true;
    g_markCondition.notify_all();
}
void nativeTwice(std::uint64_t context, std::uint64_t x)
{
    contextArg(context)->pushNumRetValue(2 * valueArg(x)->getNum());
}
void nativeFail(std::uint64_t context) { contextArg(context)->raiseError("err_notintval"); }

// Puts a break word at the first instruction of the routine fib, as a
// debugger sets a breakpoint: on the task's own thread, while its calls run.
Function* g_armed = nullptr;
std::uint32_t g_armedWord = 0;
void nativeArm(std::uint64_t context)
{
    for (Module* module : contextArg(context)->task()->modules()) {
        for (Function* fn : module->functions()) {
            if (fn && fn->name() == "fib")
                g_armed = fn;
        }
    }
    g_armedWord = g_armed->getInsn(0);
    g_armed->setInsn(0, EncodeOpcode(OpcodeIBreak));
}

// The routine named name in the task of the context.
Function* routineNamed(std::uint64_t context, const char* name)
{
    for (Module* module : contextArg(context)->task()->modules()) {
        for (Function* fn : module->functions()) {
            if (fn && fn->name() == name)
                return fn;
        }
    }
    return nullptr;
}

// Makes the variable f hold the routine g, as a reload of f's holder would:
// call sites naming f call g from then on, without a word of theirs changing.
void nativeSwap(std::uint64_t context)
{
    *contextArg(context)->task()->d()->findVar("f")->value() = Value::ValueFromFunction(routineNamed(context, "g"));
}

// Puts the word of f's second call (of g) in place of its third (f's call of
// itself), as an edit of f's code while it runs.
void nativeRedirect(std::uint64_t context)
{
    Function* f = routineNamed(context, "f");
    std::vector<std::size_t> calls;
    for (std::size_t k = 0; k < f->insns().size(); ++k) {
        if (DecodeOpcode(f->getInsn(k)) == OpcodeCall)
            calls.push_back(k);
    }
    ASSERT_EQ(calls.size(), 3u);
    f->setInsn(calls[2], f->getInsn(calls[1]));
}

const ulvar_opaque_function MainTable[] = {
    {"Fire", reinterpret_cast<void*>(&nativeFire), nullptr},
    {"FireAway", reinterpret_cast<void*>(&nativeFireAway), nullptr},
    {"Block", reinterpret_cast<void*>(&nativeBlock), nullptr},
    {"Mark", reinterpret_cast<void*>(&nativeMark), nullptr},
    {"Twice", reinterpret_cast<void*>(&nativeTwice), nullptr},
    {"Fail", reinterpret_cast<void*>(&nativeFail), nullptr},
    {"Off", reinterpret_cast<void*>(&nativeIDisable), nullptr},
    {"On", reinterpret_cast<void*>(&nativeIEnable), nullptr},
    {"Arm", reinterpret_cast<void*>(&nativeArm), nullptr},
    {"Swap", reinterpret_cast<void*>(&nativeSwap), nullptr},
    {"Redirect", reinterpret_cast<void*>(&nativeRedirect), nullptr},
    {nullptr, nullptr, nullptr},
};

const char* const NativeDeclarations =
    "OPAQUE VOID Fire(NUM &ino, NUM times);\n"
    "OPAQUE VOID FireAway(NUM &ino, NUM times);\n"
    "@property(\"interruptible\") OPAQUE VOID Block(NUM &ino);\n"
    "OPAQUE VOID Mark();\n"
    "OPAQUE NUM Twice(NUM x);\n"
    "@property(\"interruptible\") OPAQUE VOID Fail();\n"
    "OPAQUE VOID Off();\n"
    "OPAQUE VOID On();\n"
    "OPAQUE VOID Arm();\n"
    "OPAQUE VOID Swap();\n"
    "OPAQUE VOID Redirect();\n";

class RunnerTest : public ExecutorTest {
protected:
    // compiles the source into a task (not started), natives registered
    Task* prepare(const std::string& source, const std::string& name = "t")
    {
        const std::filesystem::path bin = dir.path / (name + ".ubin");
        compileTask(dir.path / ("src-" + name), source, bin);
        Task* task = addTask(name, bin);
        task->d()->addNativeTable("__builtin__", BuiltinTable);
        task->d()->addNativeTable("m", MainTable); // the module is named after its folder
        return task;
    }

    // compiles, runs to the end and returns the final status
    int run(const std::string& source)
    {
        task = prepare(source);
        Executor::inst()->execute(task);
        Executor::inst()->waitTasks();
        return contextOf(task)->status();
    }

    // Starts a task whose loop sums into s on its own thread and waits
    // until the sum passes 1e10 (the loop's sequences armed long since).
    ExecuteContext* startSumming(const std::string& source, const Value*& s)
    {
        task = prepare(source);
        ExecuteContext* context = contextOf(task);
        context->link(false);
        EXPECT_EQ(context->status(), Linked);
        s = task->d()->findVar("s")->value();
        context->callEntry();
        Executor::inst()->d()->startThread(context, ExecutorPrivate::Body::Resume);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (s->getNum() < 1e10 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GE(s->getNum(), 1e10);
        return context;
    }

    double num(const char* name) const
    {
        Var* var = task->d()->findVar(name);
        EXPECT_NE(var, nullptr) << name;
        return var ? var->value()->getNum() : -1e300;
    }

    Task* task = nullptr;
};

// --- programs and their results ------------------------------------------------------

TEST_F(RunnerTest, ProgramsLeaveTheirResults)
{
    struct Case {
        const char* what;
        std::string source;
        std::map<std::string, double> values;
        int status;
        const char* error; // errno name, or null for none
    };
    const std::string fib = "NUM fib(NUM n) IF (n < 2) RETURN n; ENDIF RETURN fib(n - 1) + fib(n - 2); END\n";
    const std::vector<Case> cases = {
        {"FOR loop", "NUM total; VOID main() FOR (NUM i := 1; i <= 10; i := i + 1) total := total + i; ENDFOR END",
         {{"total", 55}}, Finished, nullptr},
        {"WHILE loop and increments", "NUM n; NUM k; VOID main() WHILE (n < 7) n++; k--; ENDWHILE n--; END",
         {{"n", 6}, {"k", -7}}, Finished, nullptr},
        {"recursion", fib + "NUM r; VOID main() r := fib(20); END", {{"r", 6765}}, Finished, nullptr},
        // frame records come in blocks: deeper calls cross into new ones and back
        {"recursion deeper than a block of frames, repeated",
         "NUM depth(NUM n) IF (n == 0) RETURN 0; ENDIF RETURN 1 + depth(n - 1); END\n"
         "NUM r; NUM s; VOID main() r := depth(200); FOR (NUM i := 0; i < 3; i := i + 1) s := s + depth(100 + i); "
         "ENDFOR END",
         {{"r", 200}, {"s", 303}}, Finished, nullptr},
        // three arguments a frame: some frames' arguments straddle two
        // blocks of value slots, the others lie in one
        {"recursion with arguments across blocks of value slots, repeated",
         "NUM sum3(NUM a, NUM b, NUM n) IF (n == 0) RETURN a + b; ENDIF RETURN sum3(a + 1, b + n, n - 1); END\n"
         "NUM r; NUM s; VOID main() r := sum3(0, 0, 150); FOR (NUM i := 0; i < 3; i := i + 1) "
         "s := s + sum3(i, 0, 100 + i); ENDFOR END",
         {{"r", 11475}, {"s", 15760}}, Finished, nullptr},
        // results of calls inside expressions, as arguments and in tests,
        // from routines with locals of their own calling ones without
        {"results of calls in expressions, arguments and tests",
         "NUM sq(NUM x) RETURN x * x; END\n"
         "NUM step(NUM a) NUM t := a + 1; RETURN sq(t) - sq(a); END\n"
         "NUM r; NUM s; NUM c; VOID main() r := sq(sq(2) + sq(1)) - step(3); "
         "FOR (NUM i := 0; i < 20; i := i + 1) IF (sq(i) > step(i) * 4) c := c + 1; ENDIF "
         "s := s + sq(i) * step(i); ENDFOR END",
         {{"r", 18}, {"s", 74670}, {"c", 11}}, Finished, nullptr},
        {"early RETURN from a loop inside a routine called in a loop",
         "NUM firstOver(NUM limit) FOR (NUM i := 0; i < 100; i := i + 1) IF (i * i > limit) RETURN i; ENDIF "
         "ENDFOR RETURN -1; END\n"
         "NUM s; NUM never; VOID main() FOR (NUM j := 0; j < 50; j := j + 1) s := s + firstOver(j); ENDFOR "
         "never := firstOver(10000); END",
         {{"s", 260}, {"never", -1}}, Finished, nullptr},
        {"an error deep in recursion passed on frame by frame to the entry routine's handler",
         "NUM zero; NUM r; NUM seen; NUM after; NUM again;\n"
         "NUM down(NUM n) IF (n == 0) RETURN 1 / zero; ENDIF RETURN down(n - 1); CATCH Raise(); ENDCATCH END\n"
         "NUM up(NUM n) IF (n == 0) RETURN 0; ENDIF RETURN 1 + up(n - 1); END\n"
         "VOID main() r := down(150); after := 1; again := up(150); CATCH seen := errno; TryNext(); ENDCATCH END",
         {{"r", 0}, {"after", 1}, {"again", 150}}, Finished, "err_divzero"},
        {"index out of bounds in a loop that ran as fused sequences before",
         "NUM v[3]; NUM last := -1; VOID main() FOR (NUM i := 0; i <= 3; i := i + 1) v[i] := i + 1; last := i; "
         "ENDFOR END",
         {{"last", 2}}, Error, "err_outofbnd"},
        // a loop whose every turn is one run goes round on its own once its
        // sequences are armed, and hands back whatever it does not take
        {"index out of bounds after many turns of a loop that goes round on its own",
         "NUM v[50]; NUM last := -1; VOID main() FOR (NUM i := 0; i <= 50; i := i + 1) v[i] := i; last := i; "
         "ENDFOR END",
         {{"last", 49}}, Error, "err_outofbnd"},
        {"nested loops going round on their own, with element access and a test in the body",
         "NUM v[100]; NUM s; NUM big; VOID main() FOR (NUM i := 0; i < 100; i := i + 1) v[i] := i; ENDFOR "
         "FOR (NUM k := 0; k < 3; k := k + 1) FOR (NUM j := 0; j < 100; j := j + 1) s := s + v[j]; "
         "IF (j > 89) big := big + 1; ENDIF ENDFOR ENDFOR END",
         {{"s", 14850}, {"big", 30}}, Finished, nullptr},
        {"a division in a loop's body, by zero on a late turn",
         "NUM q; NUM zero := 8; NUM turns; VOID main() FOR (NUM i := 0; i < 100; i := i + 1) q := 8 / zero; "
         "zero := zero - 1; turns := turns + 1; ENDFOR END",
         {{"q", 8}, {"turns", 8}, {"zero", 0}}, Error, "err_divzero"},
        // a fused test whose branch is not taken runs the jump past the
        // other branch with it; a call's arguments and registers vary in count
        {"IF, ELSEIF and ELSE in a loop, each branch taken on some turns",
         "NUM a; NUM b; NUM c; VOID main() FOR (NUM i := 0; i < 30; i := i + 1) IF (i < 10) a := a + i; "
         "ELSEIF (i < 20) b := b + i; ELSE c := c + i; ENDIF ENDFOR END",
         {{"a", 45}, {"b", 145}, {"c", 245}}, Finished, nullptr},
        {"routines with one to many registers and no to four arguments, called in a loop",
         "NUM one() RETURN 1; END\nNUM id(NUM x) RETURN x; END\n"
         "NUM mix(NUM a, NUM b, NUM c, NUM d) RETURN (a + b) * (c - d) + (a * d - b * c) * (a + d); END\n"
         "NUM s; NUM m; VOID main() FOR (NUM i := 0; i < 200; i := i + 1) s := s + one() + id(i); "
         "m := m + mix(i, 1, 2, 3); ENDFOR END",
         {{"s", 20100}, {"m", 8058100}}, Finished, nullptr},
        {"DIV and MOD signs",
         "NUM a; NUM b; NUM c; NUM d; NUM e; VOID main() a := -7 DIV 2; b := -7 MOD 2; c := 7 DIV -2; "
         "d := 7 MOD -2; e := 7 / 2; END",
         {{"a", -3}, {"b", -1}, {"c", -3}, {"d", 1}, {"e", 3.5}}, Finished, nullptr},
        {"short-circuit AND and OR",
         "NUM calls; BOOL t() calls := calls + 1; RETURN true; END\n"
         "NUM r1; NUM r2; NUM r3; VOID main() IF (false AND t()) r1 := 1; ENDIF IF (true OR t()) r2 := 1; ENDIF "
         "IF (true AND t()) r3 := 1; ENDIF END",
         {{"calls", 1}, {"r1", 0}, {"r2", 1}, {"r3", 1}}, Finished, nullptr},
        {"records returned from routines",
         "RECORD pt { NUM x; NUM y; }\npt mk(NUM a) pt p; p.x := a; p.y := a * 2; RETURN p; END\n"
         "NUM rx; NUM ry; VOID main() pt q; q := mk(3); rx := q.x; ry := q.y + mk(5).y; END",
         {{"rx", 3}, {"ry", 16}}, Finished, nullptr},
        {"two record results in one expression keep their own values",
         "RECORD r { NUM x; NUM y; }\nr f(NUM a, NUM b) r p; p.x := a; p.y := b; RETURN p; END\n"
         "NUM sum2(r a, r b) RETURN a.x + b.x; END\n"
         "NUM s; NUM d; NUM eq; NUM loop; VOID main() s := sum2(f(1, 2), f(3, 4)); d := f(1, 2).y - f(3, 4).y; "
         "IF (f(1, 2) == f(3, 4)) eq := 1; ENDIF "
         "FOR (NUM i := 0; i < 5000; i := i + 1) loop := loop + sum2(f(i, 0), f(1, 0)); ENDFOR END",
         {{"s", 4}, {"d", -2}, {"eq", 0}, {"loop", 12502500}}, Finished, nullptr},
        {"arrays",
         "NUM v[5]; NUM s; VOID main() FOR (NUM i := 0; i < 5; i := i + 1) v[i] := i * i; ENDFOR "
         "FOR (NUM j := 0; j < 5; j := j + 1) s := s + v[j]; ENDFOR END",
         {{"s", 30}}, Finished, nullptr},
        {"SWITCH with a matching CASE",
         "NUM x; VOID f(NUM n) SWITCH (n) CASE 1, 2: x := 10; CASE 3: x := 30; DEFAULT: x := 99; ENDSWITCH END\n"
         "VOID main() f(3); END",
         {{"x", 30}}, Finished, nullptr},
        {"SWITCH default",
         "NUM x; VOID f(NUM n) SWITCH (n) CASE 1, 2: x := 10; CASE 3: x := 30; DEFAULT: x := 99; ENDSWITCH END\n"
         "VOID main() f(17); END",
         {{"x", 99}}, Finished, nullptr},
        {"native routine with a result", std::string(NativeDeclarations) + "NUM r; VOID main() r := Twice(21) + 1; END",
         {{"r", 43}}, Finished, nullptr},
        // four-instruction sequences (two loads, an operator, a store or a
        // conditional jump) run as one once their sites have seen the types
        {"fused comparisons in both directions and fused stores",
         "NUM lt; NUM le; NUM gt; NUM ge; NUM eq; NUM ne; NUM down; NUM prod; NUM half;\n"
         "VOID main() NUM p := 1; NUM h := 96; FOR (NUM i := 0; i < 6; i := i + 1) "
         "IF (i < 3) lt := lt + 1; ENDIF IF (i <= 3) le := le + 1; ENDIF IF (i > 3) gt := gt + 1; ENDIF "
         "IF (i >= 3) ge := ge + 1; ENDIF IF (i == 3) eq := eq + 1; ENDIF IF (i != 3) ne := ne + 1; ENDIF "
         "down := down - i; p := p * 2; h := h / 2; ENDFOR prod := p; half := h; END",
         {{"lt", 3}, {"le", 4}, {"gt", 2}, {"ge", 3}, {"eq", 1}, {"ne", 5}, {"down", -15}, {"prod", 64},
          {"half", 1.5}},
         Finished, nullptr},
        {"a persistent variable changed in a fused sequence raises its interrupt each time, also once "
         "the sequence ran as one before the request",
         "PERS NUM watched; NUM w; NUM hits; VOID tr() hits := hits + 1; END\n"
         "VOID main() IConnect(w, tr); FOR (NUM i := 0; i < 6; i := i + 1) "
         "IF (i == 3) IPers(watched, w, SINGLEMODE::REPEAT); ENDIF watched := watched + 1; ENDFOR END",
         {{"watched", 6}, {"hits", 3}}, Finished, nullptr},
        // operators on values held in registers (call results) take a
        // shorter path once their site has seen the types; others keep theirs
        {"operators on call results, repeated, then a division by zero among them",
         "NUM two() RETURN 2; END\nNUM three() RETURN 3; END\nSTRING sa() RETURN \"a\"; END\n"
         "NUM s; NUM d; NUM p; NUM lt; NUM ge; NUM ne; NUM cat; NUM q := 7;\n"
         "VOID main() FOR (NUM i := 0; i < 4; i := i + 1) s := s + (two() + three()); "
         "d := d + (two() - three()); p := p + two() * three(); IF (two() < three()) lt := lt + 1; ENDIF "
         "IF (two() >= three()) ge := ge + 1; ENDIF IF (two() != two()) ne := ne + 1; ENDIF "
         "IF (sa() + sa() == \"aa\") cat := cat + 1; ENDIF "
         "IF (i == 3) q := two() / (three() - three()); ENDIF ENDFOR END",
         {{"s", 20}, {"d", -4}, {"p", 24}, {"lt", 4}, {"ge", 0}, {"ne", 0}, {"cat", 4}, {"q", 7}}, Error,
         "err_divzero"},
        {"division by zero", "NUM x; NUM y; NUM zero; VOID main() y := 1; x := 1 / zero; y := 2; END", {{"y", 1}}, Error,
         "err_divzero"},
        {"MOD by zero", "NUM x; NUM zero; VOID main() x := 5 MOD zero; END", {}, Error, "err_divzero"},
        {"DIV of a fraction", "NUM x; NUM y := 5.5; VOID main() x := y DIV 2; END", {}, Error, "err_notintval"},
        {"index out of bounds", "NUM v[3]; NUM i := 3; VOID main() v[i] := 1; END", {}, Error, "err_outofbnd"},
        {"index not integral", "NUM v[3]; NUM i := 1.5; VOID main() v[i] := 1; END", {}, Error, "err_notintval"},
        {"native routine raising on its call thread", std::string(NativeDeclarations) + "VOID main() Fail(); END",
         {}, Error, "err_notintval"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int status = run(c.source);
        EXPECT_EQ(status, c.status);
        for (const auto& [name, value] : c.values)
            EXPECT_EQ(num(name.c_str()), value) << name;
        EXPECT_EQ(contextOf(task)->currentErrno(), c.error ? task->getErrno(c.error) : 0);
        Executor::inst()->clearTasks();
    }
}

// Call sites remember their routine and argument types; later calls through
// them build the frame directly. Results, by-reference arguments, the value
// stack and the call depth limit must come out as on the first call.
TEST_F(RunnerTest, RepeatedCallsThroughOneSite)
{
    EXPECT_EQ(run("NUM acc; NUM t; NUM deep;\n"
                  "NUM g(NUM &r, NUM v, STRING s) r := r + v; RETURN v * 2; END\n"
                  "NUM h(NUM n) NUM k := n; IF (n <= 0) RETURN 0; ENDIF RETURN k + h(n - 1); END\n"
                  "VOID main() FOR (NUM i := 1; i <= 100000; i := i + 1) t := t + g(acc, i, \"x\"); ENDFOR "
                  "deep := h(300); END"),
              Finished);
    // more calls than the value stack could hold if a call kept its arguments' storage
    EXPECT_EQ(num("acc"), 5000050000.0);
    EXPECT_EQ(num("t"), 10000100000.0);
    EXPECT_EQ(num("deep"), 45150);
    Executor::inst()->clearTasks();

    // the limit holds for calls after the site was cached, and the error can be handled
    task = prepare("NUM reached; NUM handled; NUM r;\n"
                   "NUM down(NUM n) reached := n; RETURN down(n + 1); CATCH handled := errno; RETURN n; ENDCATCH END\n"
                   "VOID main() r := down(1); END");
    contextOf(task)->setMaxCallDepth(50);
    Executor::inst()->execute(task);
    Executor::inst()->waitTasks();
    EXPECT_EQ(contextOf(task)->status(), Finished);
    EXPECT_EQ(num("reached"), 49);
    EXPECT_EQ(num("r"), 49);
    EXPECT_EQ(num("handled"), task->getErrno("err_callstack_depth_exceeded"));
    Executor::inst()->clearTasks();

    // without a limit the arguments fill the value stack: the push that
    // does not fit raises, and nothing of it is left behind
    EXPECT_EQ(run("NUM reached; NUM handled; NUM r;\n"
                  "NUM down(NUM n) reached := n; RETURN down(n + 1); CATCH handled := errno; RETURN n; ENDCATCH END\n"
                  "VOID main() r := down(1); END"),
              Finished);
    EXPECT_EQ(num("handled"), task->getErrno("err_nomem"));
    // one NUM argument per call: the stack holds that many
    EXPECT_EQ(num("reached"), Executor::inst()->stackSize() / 8.0);
    EXPECT_EQ(num("r"), num("reached"));
}

// Routines run as threaded code, and leave it for the general path at
// whatever that path must handle (errors, call depth, a full value stack,
// types without a typed path). A hook between instructions keeps every
// instruction on the general path: results, statuses and error texts must be
// the same either way.
TEST_F(RunnerTest, ThreadedRoutinesEndAsTheGeneralPathDoes)
{
    struct Case {
        const char* what;
        std::string source;
        std::uint32_t maxCallDepth; // 0: none
        int status;
        std::vector<const char*> values;
    };
    const std::vector<Case> cases = {
        {"a division by zero in a routine that ran many times before",
         "NUM d := 1;\nNUM r;\nNUM f(NUM n)\n  IF (n == 0)\n    RETURN 1 / d;\n  ENDIF\n  RETURN f(n - 1) + 1;\nEND\n"
         "VOID main()\n  FOR (NUM i := 0; i < 100; i := i + 1)\n    r := r + f(30);\n  ENDFOR\n  d := 0;\n"
         "  r := f(30);\nEND\n",
         0, Error, {"r", "d"}},
        {"the call depth limit in a routine whose frame is its argument",
         "NUM r;\nNUM down(NUM n)\n  RETURN down(n + 1);\nEND\nVOID main()\n  r := down(1);\nEND\n", 40, Error, {"r"}},
        {"the call depth limit handled deep in the recursion",
         "NUM handled; NUM reached; NUM r;\n"
         "NUM down(NUM n) reached := n; RETURN down(n + 1); CATCH handled := errno; RETURN n; ENDCATCH END\n"
         "VOID main() r := down(1); END\n",
         60, Finished, {"handled", "reached", "r"}},
        {"the value stack filled by arguments",
         "NUM r;\nNUM down(NUM n)\n  RETURN down(n + 1);\nEND\nVOID main()\n  r := down(1);\nEND\n", 0, Error, {"r"}},
        {"two routines calling each other, and a test of their result",
         "BOOL even(NUM n) IF (n == 0) RETURN true; ENDIF RETURN odd(n - 1); END\n"
         "BOOL odd(NUM n) IF (n == 0) RETURN false; ENDIF RETURN even(n - 1); END\n"
         "NUM r; NUM s; VOID main() FOR (NUM i := 0; i < 40; i := i + 1) IF (even(i * 7)) r := r + 1; ENDIF "
         "ENDFOR IF (odd(301)) s := 1; ENDIF END\n",
         0, Finished, {"r", "s"}},
        {"by-reference arguments, strings and a routine without a result",
         "NUM t; NUM k;\nVOID acc(NUM &sum, NUM n, STRING tag) IF (n == 0) RETURN; ENDIF sum := sum + n; "
         "acc(sum, n - 1, tag + \"x\"); END\n"
         "NUM fib(NUM n) IF (n < 2) RETURN n; ENDIF RETURN fib(n - 1) + fib(n - 2); END\n"
         "VOID main() acc(t, 150, \"\"); k := fib(18) - fib(17); END\n",
         0, Finished, {"t", "k"}},
        {"an error in a routine called many times through a site of another routine",
         "NUM d := 1;\nNUM r;\nNUM leaf(NUM n)\n  RETURN n / d;\nEND\nNUM f(NUM n)\n  IF (n == 0)\n"
         "    RETURN leaf(n);\n  ENDIF\n  RETURN f(n - 1) + leaf(n);\nEND\n"
         "VOID main()\n  FOR (NUM i := 0; i < 100; i := i + 1)\n    r := r + f(20);\n  ENDFOR\n  d := 0;\n"
         "  r := f(20);\nEND\n",
         0, Error, {"r", "d"}},
        {"new frames on registers that frames of other routines and types left",
         "NUM r; NUM z; NUM d := 1;\nNUM f(NUM n) IF (n < 1) RETURN 0; ENDIF RETURN f(n - 1) + n * 2 / d; END\n"
         "STRING g(NUM n, STRING t) IF (n < 1) RETURN t; ENDIF RETURN g(n - 1, t + \"ab\"); END\n"
         "BOOL h(NUM n) IF (n < 1) RETURN n == z; ENDIF RETURN h(n - 1); END\n"
         "VOID main() FOR (NUM i := 0; i < 30; i := i + 1) IF (g(i, \"\") == \"\") r := r + 100; ENDIF "
         "IF (h(i)) r := r + f(i) + f(i - 3); ENDIF ENDFOR d := 0; r := r + f(12); END\n",
         0, Error, {"r", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> values[2];
        int statuses[2] = {};
        std::vector<std::string> errors[2];
        for (int general = 0; general < 2; ++general) {
            const std::size_t before = client.errorTexts().size();
            task = prepare(c.source);
            ExecuteContext* context = contextOf(task);
            if (c.maxCallDepth)
                context->setMaxCallDepth(c.maxCallDepth);
            if (general)
                context->preInstructionHook = [](ExecuteContext*) {};
            Executor::inst()->execute(task);
            Executor::inst()->waitTasks();
            statuses[general] = context->status();
            for (const char* name : c.values)
                values[general].push_back(num(name));
            const std::vector<std::string> texts = client.errorTexts();
            errors[general].assign(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end());
            Executor::inst()->clearTasks();
        }
        EXPECT_EQ(statuses[0], c.status);
        EXPECT_EQ(statuses[0], statuses[1]);
        EXPECT_EQ(values[0], values[1]);
        EXPECT_EQ(errors[0], errors[1]);
        EXPECT_EQ(errors[0].size(), c.status == Error ? 1u : 0u);
    }
}

// Call sites that name their routine by a fixed variable know it from the
// time their routine was decoded; a change of the variable's routine, or of
// the site's word, while the calls run is followed at the next call, on the
// threaded path as on the general one.
TEST_F(RunnerTest, CallSitesFollowTheirRoutineWhenItChangesDuringTheRun)
{
    struct Case {
        const char* what;
        const char* change;
        double expected;
    };
    // f(100) counts down to f(50), which makes the change; its call of f
    // (or, after it, g) then goes on
    const std::vector<Case> cases = {
        {"the variable holds another routine", "Swap", 200},
        {"the call's word names another routine", "Redirect", 200},
        {"nothing changes", "Mark", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int general = 0; general < 2; ++general) {
            SCOPED_TRACE(general ? "general path" : "threaded");
            task = prepare(std::string(NativeDeclarations) + "NUM r;\nNUM g(NUM n) RETURN 100 + n; END\n" +
                           "NUM f(NUM n) IF (n == 50) " + c.change +
                           "(); ENDIF IF (n == 0) RETURN g(n) - 100; ENDIF RETURN f(n - 1) + 1; END\n"
                           "VOID main() r := f(100); END\n");
            if (general)
                contextOf(task)->preInstructionHook = [](ExecuteContext*) {};
            Executor::inst()->execute(task);
            Executor::inst()->waitTasks();
            EXPECT_EQ(contextOf(task)->status(), Finished);
            EXPECT_EQ(num("r"), c.expected);
            Executor::inst()->clearTasks();
        }
    }
}

// A word of a routine changed while its calls run as threaded code (a
// breakpoint set from inside the recursion): the next call stops at it, and
// the restored word runs on as before.
TEST_F(RunnerTest, ABreakWordSetInsideARunningRecursionStopsTheNextCall)
{
    task = prepare(std::string(NativeDeclarations) +
                   "NUM r; NUM leaves;\n"
                   "NUM fib(NUM n) IF (n < 2) leaves := leaves + 1; IF (leaves == 100) Arm(); ENDIF RETURN n; ENDIF "
                   "RETURN fib(n - 1) + fib(n - 2); END\n"
                   "VOID main() r := fib(20); END\n");
    ExecuteContext* context = contextOf(task);
    int hits = 0;
    double leavesAtHit = 0;
    context->breakHook = [&](ExecuteContext* c) {
        Frame* frame = c->currentFrame();
        ++hits;
        EXPECT_EQ(frame->fn, g_armed);
        EXPECT_EQ(frame->pc, 1u);
        leavesAtHit = num("leaves");
        // the routine's own word again, run now
        g_armed->setInsn(0, g_armedWord);
        c->jumpTo(*frame, 0);
    };
    Executor::inst()->execute(task);
    Executor::inst()->waitTasks();
    EXPECT_EQ(context->status(), Finished);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(leavesAtHit, 100);
    EXPECT_EQ(num("r"), 6765);
    EXPECT_EQ(num("leaves"), 10946);
}

// A program edited and run again: the routines of the same names run their
// new code, threaded as before.
TEST_F(RunnerTest, AnEditedProgramRunsItsNewCode)
{
    const std::string program = "NUM r;\nNUM f(NUM n) IF (n < 2) RETURN n; ENDIF RETURN f(n - 1) + f(n - 2)STEP; END\n"
                                "VOID main() r := f(20); END\n";
    const std::vector<std::pair<std::string, double>> versions = {{"", 6765}, {" + 1", 17710}, {"", 6765}};
    for (const auto& [step, expected] : versions) {
        SCOPED_TRACE("step '" + step + "'");
        std::string source = program;
        source.replace(source.find("STEP"), 4, step);
        EXPECT_EQ(run(source), Finished);
        EXPECT_EQ(num("r"), expected);
        Executor::inst()->clearTasks();
    }
}

TEST_F(RunnerTest, UnhandledErrorPrintsOneLine)
{
    EXPECT_EQ(run("NUM x;\nNUM zero;\nVOID main()\n  x := 1 / zero;\nEND\n"), Error);
    ExecuteContext* context = contextOf(task);
    const std::vector<std::string> errors = client.errorTexts();
    ASSERT_EQ(errors.size(), 1u);
    const std::string prefix =
        "instruction error, in " + std::string(context->currentSourceFile()) + ":4: ";
    const std::string suffix = ", errno: " + std::to_string(task->getErrno("err_divzero")) + "\n";
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
    EXPECT_EQ(errors[0].substr(prefix.size(), 3), "div") << errors[0];
    EXPECT_TRUE(errors[0].size() > suffix.size() &&
                errors[0].compare(errors[0].size() - suffix.size(), suffix.size(), suffix) == 0)
        << errors[0];
}

TEST_F(RunnerTest, ErrorHandlersContinueOrPassTheErrorOn)
{
    // TryNext goes on with the statement after the failed one
    EXPECT_EQ(run("NUM x; NUM y; NUM h; NUM zero; VOID main() x := 1 / zero; y := 2; "
                  "CATCH h := h + 1; TryNext(); ENDCATCH END"),
              Finished);
    EXPECT_EQ(num("y"), 2);
    EXPECT_EQ(num("h"), 1);
    EXPECT_EQ(num("x"), 0);
    Executor::inst()->clearTasks();

    // Raise(0) passes the error to the nearest caller with a handler
    EXPECT_EQ(run("NUM seen; NUM after; NUM zero;\n"
                  "VOID inner() NUM z; z := 1 / zero; CATCH Raise(); ENDCATCH END\n"
                  "VOID middle() inner(); END\n"
                  "VOID main() middle(); after := 1; CATCH seen := errno; TryNext(); ENDCATCH END"),
              Finished);
    EXPECT_EQ(num("seen"), task->getErrno("err_divzero"));
    EXPECT_EQ(num("after"), 1);
}

TEST_F(RunnerTest, TryNextAfterTheLastStatementOfAForBodyGoesOnWithTheStep)
{
    // The handler gives up after 10 errors, so that resuming at the
    // initialisation (an endless loop) ends as well.
    const std::string handler = "CATCH h := h + 1; IF (h > 10) RETURN; ENDIF TryNext(); ENDCATCH END";
    struct Case {
        const char* what;
        std::string loop;
    };
    const Case cases[] = {
        {"counting up", "FOR (NUM i := 0; i < 3; i++) n := n + 1; x := 1 / zero; ENDFOR"},
        {"counting down", "FOR (NUM i := 3; i > 0; i--) n := n + 1; x := 1 / zero; ENDFOR"},
        {"step written as an assignment", "FOR (NUM i := 0; i < 3; i := i + 1) n := n + 1; x := 1 / zero; ENDFOR"},
        {"no step", "FOR (NUM i := 0; i < 3;) i := i + 1; n := n + 1; x := 1 / zero; ENDFOR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run("NUM n; NUM h; NUM x; NUM zero; NUM after; VOID main() " + c.loop + " after := 1; " + handler),
                  Finished);
        EXPECT_EQ(num("n"), 3);
        EXPECT_EQ(num("h"), 3);
        EXPECT_EQ(num("after"), 1);
        Executor::inst()->clearTasks();
    }
}

TEST_F(RunnerTest, ArraySizeMismatchAtRunTimeIsACatchableError)
{
    const std::string copy = "VOID f(NUM a[*]) NUM x[3]; x := a; done := 1; ";
    const std::string main = "VOID main() NUM v[4]; f(v); after := 1; END";
    // unhandled: the task ends in Error with the error's number
    EXPECT_EQ(run("NUM done; NUM after;\n" + copy + "END\n" + main), Error);
    EXPECT_EQ(contextOf(task)->currentErrno(), task->getErrno("err_arrsize"));
    EXPECT_NE(task->getErrno("err_arrsize"), 0);
    EXPECT_EQ(num("done"), 0);
    Executor::inst()->clearTasks();

    // handled like any other run-time error
    EXPECT_EQ(run("NUM done; NUM after; NUM seen;\n" + copy + "CATCH seen := errno; TryNext(); ENDCATCH END\n" + main),
              Finished);
    EXPECT_EQ(num("seen"), task->getErrno("err_arrsize"));
    EXPECT_EQ(num("done"), 1);
    EXPECT_EQ(num("after"), 1);
    Executor::inst()->clearTasks();

    // a mismatch in an inner level is found as well
    EXPECT_EQ(run("VOID f(NUM a[*][*]) NUM x[2][3]; x := a; END\nVOID main() NUM v[2][4]; f(v); END"), Error);
    EXPECT_EQ(contextOf(task)->currentErrno(), task->getErrno("err_arrsize"));
    Executor::inst()->clearTasks();

    // arrays of the same size still copy
    EXPECT_EQ(run("NUM s;\nVOID f(NUM a[*]) NUM x[3]; x := a; s := x[0] + x[2]; END\n"
                  "VOID main() NUM v[3]; v[0] := 1; v[2] := 5; f(v); END"),
              Finished);
    EXPECT_EQ(num("s"), 6);
}

// --- linking ----------------------------------------------------------------------------------

TEST_F(RunnerTest, LinkFailuresAreReported)
{
    struct Case {
        const char* what;
        std::function<void(Task*)> setup;
        std::string source;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no entry", [](Task* t) { t->setEntry("start"); }, "VOID main() END", "no valid entry function found\n"},
        {"entry with a parameter", [](Task* t) { t->setEntry("go"); }, "VOID go(NUM n) END VOID main() END",
         "entry function should have void type and should not have params\n"},
        {"entry with a result", [](Task* t) { t->setEntry("go"); }, "NUM go() RETURN 1; END VOID main() END",
         "entry function should have void type and should not have params\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPrintClient own;
        Task* t = prepare(c.source);
        Executor::inst()->setPrintClient(t, &own);
        c.setup(t);
        Executor::inst()->execute(t);
        Executor::inst()->waitTasks();
        EXPECT_EQ(contextOf(t)->status(), Error);
        EXPECT_EQ(own.errorTexts(), std::vector<std::string>{c.message});
        Executor::inst()->clearTasks();
    }

    // two modules that each define main
    std::filesystem::create_directories(dir.path / "two" / "a");
    std::filesystem::create_directories(dir.path / "two" / "b");
    std::ofstream(dir.path / "two" / "a" / "a.u") << "LOCAL VOID main() END\n";
    std::ofstream(dir.path / "two" / "b" / "b.u") << "LOCAL VOID main() END\n";
    Compiler compiler;
    compiler.addInput(dir.path / "two" / "a", true);
    compiler.addInput(dir.path / "two" / "b", true);
    compiler.setOutput(dir.path / "two.ubin");
    ASSERT_EQ(compiler.execute(), 0);
    Task* t = addTask("two", dir.path / "two.ubin");
    Executor::inst()->execute(t);
    Executor::inst()->waitTasks();
    EXPECT_EQ(contextOf(t)->status(), Error);
    EXPECT_EQ(client.errorTexts(), std::vector<std::string>{"multiple 'main' functions found\n"});
}

// A host that forgot the library folder learns what is missing and where
// the task looked.
TEST_F(RunnerTest, UnresolvedSymbolsAreNamedWithTheFoldersSearched)
{
    const auto libs = dir.path / "libs";
    std::filesystem::create_directories(dir.path / "lib" / "helpers");
    std::ofstream(dir.path / "lib" / "helpers" / "helpers.u") << "VOID helper() END\n";
    Compiler library;
    library.addInput(dir.path / "lib" / "helpers", true);
    library.setOutput(libs / "extra.ubin");
    ASSERT_EQ(library.execute(), 0);
    std::filesystem::create_directories(dir.path / "app" / "m");
    std::ofstream(dir.path / "app" / "m" / "main.u") << "VOID main() helper(); END\n";
    Compiler compiler;
    compiler.addLibDir(libs);
    compiler.addImport("extra");
    compiler.addInput(dir.path / "app" / "m", true);
    compiler.setOutput(dir.path / "app.ubin");
    ASSERT_EQ(compiler.execute(), 0);

    Task* t = addTask("app", dir.path / "app.ubin");
    testing::internal::CaptureStderr();
    Executor::inst()->execute(t);
    Executor::inst()->waitTasks();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(contextOf(t)->status(), Error);
    EXPECT_EQ(client.errorTexts(), std::vector<std::string>{"failed to load task binary\n"});
    EXPECT_NE(log.find("unresolved symbols: helper"), std::string::npos) << log;
    EXPECT_NE(log.find("library folders searched:"), std::string::npos) << log;
    EXPECT_EQ(log.find(libs.string()), std::string::npos) << log;
    Executor::inst()->clearTasks();

    // with the folder the same file links and runs
    Task* again = addTask("again", dir.path / "app.ubin");
    again->addLibDir(libs);
    Executor::inst()->execute(again);
    Executor::inst()->waitTasks();
    EXPECT_EQ(contextOf(again)->status(), Finished);
}

// Compiled files are outside input: a damaged instruction word is found when
// the task is linked, before anything runs.
TEST_F(RunnerTest, CorruptedInstructionsFailTheLink)
{
    const std::string source =
        "NUM x; VOID main() NUM n := 2; SWITCH (n) CASE 1: x := 1; DEFAULT: x := 2; ENDSWITCH x := 7; END";
    compileTask(dir.path / "src", source, dir.path / "good.ubin");
    // the words of main as compiled
    Arena arena;
    Task loaded(&arena);
    {
        BinaryFileLoader loader;
        ASSERT_TRUE(loader.load(&loaded, dir.path / "good.ubin")) << loader.errorText();
    }
    Function* main = loaded.getModule("m")->findFunction("main", false);
    ASSERT_NE(main, nullptr);
    const std::vector<std::uint32_t> words = main->insns();
    auto find = [&](auto predicate) -> std::uint32_t {
        for (std::uint32_t w : words) {
            if (predicate(w))
                return w;
        }
        ADD_FAILURE() << "no such word";
        return 0;
    };
    const std::uint32_t store = find([](std::uint32_t w) { return DecodeOpcode(w) == OpcodeStore; });
    const std::uint32_t switchJump =
        find([](std::uint32_t w) { return DecodeOpcode(w) == OpcodeJmp && ((w >> 28) & 3) == JumpTable; });
    const std::uint32_t plainJump =
        find([](std::uint32_t w) { return DecodeOpcode(w) == OpcodeJmp && ((w >> 28) & 3) == JumpAlways; });

    struct Case {
        const char* what;
        std::uint32_t from;
        std::uint32_t to;
    };
    const std::vector<Case> cases = {
        {"opcode 33", store, 0xFC000000u},
        {"local variable out of range", store, EncodeInsnB8C4(OpcodeStore, (1u << 15) | 300u, 1)},
        {"register out of range", store, EncodeInsnB8C4(OpcodeStore, (2u << 15) | 0u, 15)},
        {"jump out of the routine", plainJump, EncodeInsn(OpcodeJmp, JumpAlways, 5000, 0)},
        {"switch jump without table", plainJump, plainJump | (JumpTable << 28)},
        {"switch table replaced by a plain jump", switchJump, switchJump & ~(3u << 28)},
    };
    // the switch table stays; turning its jump into a plain one is harmless
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entries entries = readZip(dir.path / "good.ubin");
        int patched = 0;
        for (auto& [name, bytes] : entries) {
            for (std::size_t offset = 0; offset + 4 <= bytes.size() && !patched; ++offset) {
                if (wordAt(bytes, offset) == c.from) {
                    setWordAt(bytes, offset, c.to);
                    ++patched;
                }
            }
        }
        ASSERT_EQ(patched, 1);
        writeZip(dir.path / "bad.ubin", entries);
        RecordingPrintClient own;
        Task* t = addTask("bad", dir.path / "bad.ubin");
        Executor::inst()->setPrintClient(t, &own);
        Executor::inst()->execute(t);
        Executor::inst()->waitTasks();
        const bool harmless = c.from == switchJump;
        EXPECT_EQ(contextOf(t)->status(), harmless ? Finished : Error);
        if (!harmless) {
            EXPECT_EQ(own.errorTexts(), std::vector<std::string>{"failed to load task binary\n"});
            EXPECT_EQ(contextOf(t)->currentFrame(), nullptr) << "nothing ran";
        }
        Executor::inst()->clearTasks();
    }
}

// The idle jump sleeps until something wakes the task; a stop ends it.
TEST_F(RunnerTest, IdleJumpSleepsUntilStopped)
{
    task = prepare("VOID main() FOR (;;) ENDFOR END");
    ExecuteContext* context = contextOf(task);
    Latch idling;
    // the hook runs once the word is fetched
    context->preInstructionHook = [&idling](ExecuteContext* c) {
        const Frame* f = c->currentFrame();
        if (f->pc > 0 && f->fn->getInsn(f->pc - 1) == ExecuteContext::IdleInsn)
            idling.set();
    };
    Executor::inst()->execute(task);
    idling.wait();
    Executor::inst()->stopTasks();
    Executor::inst()->waitTasks();
    EXPECT_EQ(context->status(), Stopped);
}

// A breakpoint word outside the debugger is an internal error of the task,
// and the debugger can ask which routine a call would enter.
TEST_F(RunnerTest, BreakWordWithoutDebuggerEndsInError)
{
    task = prepare("NUM r; NUM g() RETURN 4; END VOID main() r := g(); END");
    ExecuteContext* context = contextOf(task);
    context->link(false);
    ASSERT_EQ(context->status(), Linked);
    Function* main = context->entry();
    std::size_t call = 0;
    while (DecodeOpcode(main->getInsn(call)) != OpcodeCall)
        ++call;
    context->callEntry();
    EXPECT_EQ(context->calleeOf(*context->currentFrame(), main->getInsn(call)),
              task->getModule("m")->findFunction("g", false));
    EXPECT_EQ(context->calleeOf(*context->currentFrame(), main->getInsn(main->insns().size() - 1)), nullptr);
    main->setInsn(call, 0xF4000000u);
    Executor::inst()->d()->startThread(context, ExecutorPrivate::Body::Resume);
    Executor::inst()->waitTasks();
    EXPECT_EQ(context->status(), Error);
    ASSERT_FALSE(client.errorTexts().empty());
    EXPECT_EQ(client.errorTexts()[0].rfind("internal error", 0), 0u) << client.errorTexts()[0];
    // the report names the check that failed: its file and its real line
    const std::string report = client.errorTexts()[0];
    const std::size_t in = report.find(", in ");
    const std::size_t colon = report.find(':', in);
    ASSERT_NE(colon, std::string::npos) << report;
    const std::string file = report.substr(in + 5, colon - in - 5);
    const int line = std::stoi(report.substr(colon + 1));
    std::ifstream source(std::filesystem::path(ULVAR_PROJECT_SOURCE_DIR) / (file + ".cpp"));
    ASSERT_TRUE(source) << file;
    std::string text;
    for (int i = 0; i < line && std::getline(source, text); ++i) {
    }
    EXPECT_NE(text.find("ThrowUnexpected"), std::string::npos) << file << ":" << line << ": " << text;
}

// A break word written into a loop body while the loop runs its fused
// sequences (armed by then) stops the loop when it next comes there, as any
// other changed word does: the routine's writer tells the running task.
TEST_F(RunnerTest, BreakWordSetWhileFusedLoopRunsStopsIt)
{
    // the add of s := s + i, inside the fused load, load, add, store; and the
    // jump back after the step i := i + 1, which runs with the step's fused store
    for (const bool onJumpBack : {false, true}) {
        SCOPED_TRACE(onJumpBack ? "on the jump back" : "on the add");
        const Value* s = nullptr;
        ExecuteContext* context = startSumming(
            "NUM s; VOID main() FOR (NUM i := 1; i <= 200000000; i := i + 1) s := s + i; ENDFOR END", s);
        ASSERT_GE(s->getNum(), 1e10);
        Function* main = context->entry();
        std::size_t at = 0;
        if (onJumpBack) {
            // the last jump of the routine
            for (std::size_t k = 0; k < main->d()->insns.size(); ++k) {
                if (DecodeOpcode(main->getInsn(k)) == OpcodeJmp)
                    at = k;
            }
            ASSERT_EQ(DecodeOpcode(main->getInsn(at - 1)), OpcodeStore);
        } else {
            while (DecodeOpcode(main->getInsn(at)) != OpcodeAdd)
                ++at;
            ASSERT_EQ(DecodeOpcode(main->getInsn(at - 2)), OpcodeLoad);
        }
        main->setInsn(at, 0xF4000000u);
        Executor::inst()->waitTasks();
        EXPECT_EQ(context->status(), Error);
        EXPECT_LT(s->getNum(), 2e16); // far from the sum of all 2e8 turns
        ASSERT_FALSE(client.errorTexts().empty());
        EXPECT_EQ(client.errorTexts().back().rfind("internal error", 0), 0u) << client.errorTexts().back();
        Executor::inst()->clearTasks();
    }
}

TEST_F(RunnerTest, StopEndsALoopThatGoesRoundOnItsOwn)
{
    const Value* s = nullptr;
    ExecuteContext* context =
        startSumming("NUM s; VOID main() FOR (NUM i := 1; i <= 1e15; i := i + 1) s := s + i; ENDFOR END", s);
    ASSERT_GE(s->getNum(), 1e10);
    Executor::inst()->stopTask(task);
    Executor::inst()->waitTasks();
    EXPECT_EQ(context->status(), Stopped);
    EXPECT_LT(s->getNum(), 1e20);
    Executor::inst()->clearTasks();
}

// A fused sequence leaves in its registers what the code after it reads.
// Loop bodies changed by hand read a register of a fused sequence later on:
// the second statement reads the first one's sum, or the code after the loop
// reads the limit its test loaded. The fused run ends with what single steps
// (a hook between instructions) give.
TEST_F(RunnerTest, FusedSequencesKeepRegistersTheCodeAfterThemReads)
{
    // the index of the n-th word with the opcode
    auto find = [](Function* main, std::uint32_t opcode, int n) {
        std::size_t k = 0;
        for (;; ++k) {
            if (DecodeOpcode(main->getInsn(k)) == opcode && n-- == 0)
                return k;
        }
    };
    // word k (`load %a, ...`) becomes `move %a, %r`
    auto readRegister = [](Function* main, std::size_t k, std::uint32_t r) {
        std::uint32_t fields[9];
        DecodeOperands(main->getInsn(k), fields);
        ASSERT_EQ(fields[0], OpcodeLoad);
        main->setInsn(k, EncodeInsnB22C4(OpcodeMove, fields[1], r));
    };
    struct Case {
        const char* what;
        const char* source;
        std::function<void(Function*)> patch;
        double t;
    };
    const Case cases[] = {
        {"the second statement takes the first one's sum: t := (s + i) + 1",
         "NUM s; NUM t; VOID main() FOR (NUM i := 1; i <= 50; i := i + 1) s := s + i; t := t + 1; ENDFOR END",
         [&](Function* main) {
             const std::size_t store = find(main, OpcodeStore, 1); // store s
             std::uint32_t fields[9];
             DecodeOperands(main->getInsn(store), fields);
             readRegister(main, store + 1, fields[2]);
         },
         1276},
        {"after the loop, the limit its test loaded: t := 50 + 1",
         "NUM s; NUM t; VOID main() FOR (NUM i := 1; i <= 50; i := i + 1) s := s + i; ENDFOR t := s + 1; END",
         [&](Function* main) {
             std::size_t jump = 0;
             std::uint32_t fields[9];
             for (;; ++jump) {
                 DecodeOperands(main->getInsn(jump), fields);
                 if (fields[0] == OpcodeJmp && fields[1] != JumpAlways)
                     break;
             }
             const std::size_t exit = jump + 1 + JumpDisplacement(fields[2]);
             DecodeOperands(main->getInsn(jump - 1), fields); // le %c, %a, %b
             readRegister(main, exit, fields[3]);
         },
         51},
    };
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::pair<double, double> results[2];
        for (int single = 0; single < 2; ++single) {
            Task* task = prepare(c.source, "t" + std::to_string(count++));
            ExecuteContext* context = contextOf(task);
            context->link(false);
            ASSERT_EQ(context->status(), Linked);
            c.patch(context->entry());
            if (single)
                context->preInstructionHook = [](ExecuteContext*) {};
            context->callEntry();
            Executor::inst()->d()->startThread(context, ExecutorPrivate::Body::Resume);
            Executor::inst()->waitTasks();
            EXPECT_EQ(context->status(), Finished);
            results[single] = {task->d()->findVar("s")->value()->getNum(), task->d()->findVar("t")->value()->getNum()};
        }
        EXPECT_EQ(results[1], std::pair(1275.0, c.t));
        EXPECT_EQ(results[0], results[1]);
    }
}

// --- shared storage --------------------------------------------------------------------------

TEST_F(RunnerTest, SharedCounterIncrementsAreIndivisible)
{
    const std::string source =
        "SHARED NUM counter; VOID main() FOR (NUM i := 1; i <= 100000; i := i + 1) counter := counter + 1; "
        "ENDFOR END";
    Task* a = prepare(source, "a");
    Task* b = prepare(source, "b");
    Executor::inst()->execute(a);
    Executor::inst()->execute(b);
    Executor::inst()->waitTasks();
    EXPECT_EQ(contextOf(a)->status(), Finished);
    EXPECT_EQ(contextOf(b)->status(), Finished);
    EXPECT_EQ(a->d()->findVar("counter")->value()->getNum(), 200000);
    EXPECT_EQ(b->d()->findVar("counter")->value()->getNum(), 200000);
}

// --- interrupts ------------------------------------------------------------------------------------

class InterruptTest : public RunnerTest {
protected:
    void SetUp() override
    {
        g_raises.clear();
        g_marked = false;
        g_trapRanWhileBlocked = false;
    }

    // links the program, asks for a request on each interrupt variable
    // (mode per variable) connected to the trap of the same number, and runs
    void runWithRequests(const std::string& body, const std::vector<int>& modes)
    {
        std::string source = std::string(NativeDeclarations) + "NUM log[20]; NUM n; NUM marker;\n";
        for (std::size_t i = 0; i < modes.size(); ++i) {
            const std::string k = std::to_string(i + 1);
            source += "NUM ino" + k + ";\nVOID trap" + k + "() log[n] := " + k + " * 1000 + intno; n := n + 1; "
                      "IF (marker > 0) log[n] := marker; n := n + 1; ENDIF END\n";
        }
        source += "VOID main() " + body + " END\n";
        task = prepare(source);
        task->d()->setKindHandlers(0, nullptr, nullptr, nullptr, nullptr);
        ExecuteContext* context = contextOf(task);
        context->link(false);
        ASSERT_EQ(context->status(), Linked);
        for (std::size_t i = 0; i < modes.size(); ++i) {
            const std::string k = std::to_string(i + 1);
            double* ino = storageOf(task->d()->findVar("ino" + k)->value());
            context->addInterruptHandler(0, modes[i], ino, 0);
            context->connectRoutine(ino, task->getModule("m")->findFunction("trap" + k, false));
        }
        Executor::inst()->d()->startTask(task);
        Executor::inst()->waitTasks();
        EXPECT_EQ(context->status(), Finished);
        EXPECT_EQ(client.errorTexts(), std::vector<std::string>{});
    }

    std::vector<double> log()
    {
        std::vector<double> values;
        Value* array = task->d()->findVar("log")->value();
        const auto* data = static_cast<const double*>(array->ptr());
        for (int i = 0; i < static_cast<int>(num("n")); ++i)
            values.push_back(data[i]);
        return values;
    }
};

TEST_F(InterruptTest, DeliveredInRaiseOrderAfterTheInstruction)
{
    runWithRequests("Fire(ino2, 1); Fire(ino1, 2); Fire(ino2, 1);", {0, 0});
    EXPECT_EQ(g_raises, (std::vector<unsigned>{1, 2, 3, 4}));
    // one after the other, not nested; the variable keeps its last number
    EXPECT_EQ(log(), (std::vector<double>{2001, 1003, 1003, 2004}));
}

TEST_F(InterruptTest, RaisesFromAnotherThreadLeaveTheLatestNumberForEveryDelivery)
{
    runWithRequests("FireAway(ino1, 3); marker := 1; Fire(ino1, 1); FireAway(ino2, 1); Fire(ino2, 1);",
                    {0, 0});
    EXPECT_EQ(g_raises, (std::vector<unsigned>{1, 2, 3, 4, 5, 6}));
    // three raises before one boundary: each delivery sees the last number;
    // a later raise of the task's own and one from elsewhere keep theirs
    EXPECT_EQ(log(), (std::vector<double>{1003, 1003, 1003, 1004, 1, 2005, 1, 2006, 1}));
    EXPECT_EQ(num("ino1"), 4);
    EXPECT_EQ(num("ino2"), 6);
}

TEST_F(InterruptTest, SingleRequestCountsOnlyTheFirstRaise)
{
    runWithRequests("Fire(ino1, 2); Fire(ino1, 1); Fire(ino2, 2);", {1, 0});
    EXPECT_EQ(g_raises, (std::vector<unsigned>{1, 0, 0, 2, 3}));
    EXPECT_EQ(log(), (std::vector<double>{1001, 2003, 2003}));
}

TEST_F(InterruptTest, DisabledInterruptsWaitInTheQueue)
{
    runWithRequests("Off(); Fire(ino1, 2); marker := 5; On(); marker := 6;", {0});
    // both delivered after On, before the next statement, with the last number
    EXPECT_EQ(log(), (std::vector<double>{1002, 5, 1002, 5}));
}

TEST_F(InterruptTest, TrapRunsWhileAnInterruptibleRoutineBlocks)
{
    // the routine raises and then waits for the trap's Mark
    std::string body = "Block(ino1); marker := 1;";
    std::string source = std::string(NativeDeclarations) +
                         "NUM ino1; NUM trapped; NUM marker;\nVOID trap1() trapped := trapped + 1; Mark(); END\n"
                         "VOID main() " + body + " END\n";
    task = prepare(source);
    task->d()->setKindHandlers(0, nullptr, nullptr, nullptr, nullptr);
    ExecuteContext* context = contextOf(task);
    context->link(false);
    ASSERT_EQ(context->status(), Linked);
    double* ino = storageOf(task->d()->findVar("ino1")->value());
    context->addInterruptHandler(0, 0, ino, 0);
    context->connectRoutine(ino, task->getModule("m")->findFunction("trap1", false));
    Executor::inst()->d()->startTask(task);
    Executor::inst()->waitTasks();
    EXPECT_EQ(context->status(), Finished);
    EXPECT_TRUE(g_trapRanWhileBlocked);
    EXPECT_EQ(num("trapped"), 1);
    EXPECT_EQ(num("marker"), 1);
    EXPECT_TRUE(context->locals().empty());
}

TEST(RequestQueueTest, CounterSkipsZero)
{
    RequestQueue queue;
    double var = 0;
    queue.setCounter(0xFFFFFFFFu);
    EXPECT_EQ(queue.push(&var), 1u);
    EXPECT_EQ(var, 1.0);
    EXPECT_FALSE(queue.empty());
    EXPECT_EQ(queue.tryPop(), std::optional<double*>(&var));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.tryPop(), std::nullopt);
}

} // namespace
} // namespace ulvar::test
