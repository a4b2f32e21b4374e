#include "NativeSupport.h"

#include "ulvar/lib/BuiltinModule.h"
#include "ulvar/lib/UlvarNative.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/vmcore/DatabaseInstance.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <thread>

#include <gtest/gtest.h>


namespace ulvar::test {
namespace {

using BuiltinModule = ProgramTest;

// The native table is the builtin module's published list: its names in this
// order, each without user data.
TEST(BuiltinModuleTable, ListsTheRoutinesInTheirOrder)
{
    const std::vector<std::string> expected = {
        "ABS", "ACOS", "ASIN", "ATAN", "ATAN2", "CEIL", "COS", "DEG2RAD", "EXP", "FLOOR", "FMOD",
        "FREXP", "LDEXP", "LOG", "LOG10", "MAX", "MIN", "MODF", "POW", "RAD2DEG", "SIN", "SQRT", "TAN",
        "LoadTask", "store_pers", "load_pers", "UnloadTask", "waitsynctask", "IDelete", "IDisable",
        "IEnable", "IPers", "IError", "ISleep", "ITimer", "IWatch", "IConnect", "Dim", "Exit", "SysErr",
        "IsVoid", "Print", "Raise", "Retry", "StrLen", "Timestamp", "MemUsed", "TryNext", "TypeOf",
        "SizeOf", "WaitTime", "WaitUntil", "SOCKET", "CONNECT", "SEND", "RECV", "CLOSE", "BIND", "LISTEN",
        "ACCEPT", "SENDTO", "RECVFROM", "GETSOCKSTATUS", "PEEK", "SETSOCKOPT", "GETSOCKOPT"};
    std::vector<std::string> names;
    for (const ulvar_opaque_function* entry = builtinFunctionTable(); entry->name; ++entry) {
        names.emplace_back(entry->name);
        EXPECT_EQ(entry->data, nullptr) << entry->name;
    }
    EXPECT_EQ(names, expected);
}

TEST_F(BuiltinModule, PrintFormats)
{
    // formats the compiler cannot see may have more or fewer placeholders
    Run r = run("VOID main() NUM total := 0; NUM i := 1; STRING f;\n"
                "WHILE (i <= 10) total := total + i; i++; ENDWHILE\n"
                "Print(\"sum={}\\n\", total); f := \"a{}b{}c\"; Print(f, 1); Print(\"|x\");\n"
                "f := \"|v={}\"; Print(f, 2, 3); END\n");
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "sum=55\na1b|x|v=2");
}

} // namespace
} // namespace ulvar::test

namespace ulvar::test {
namespace {

// The task whose compiled file was loaded last, and what the text conversion
// of its opaque value found: whether another thread could take the task's
// wait mutex meanwhile.
std::atomic<Task*> loadedTask{nullptr};
std::atomic<int> mutexFreeWhileConverting{-1};

const char* probeText(void*)
{
    ExecuteContext* context = contextOf(loadedTask);
    bool free = false;
    std::thread([&] {
        std::unique_lock<std::mutex> lock(context->waitMutex(), std::try_to_lock);
        free = lock.owns_lock();
    }).join();
    mutexFreeWhileConverting = free ? 1 : 0;
    return "probe";
}

void registerProbeType(Task* task)
{
    static const ulvar_opaque_type types[] = {{"probe", probeText, nullptr}, {nullptr, nullptr, nullptr}};
    if (ulvar_register_opaque_types(task, "m", types))
        loadedTask = task;
}

// Print turns its arguments into text under the task's wait mutex.
TEST_F(BuiltinModule, PrintConvertsUnderTheWaitMutex)
{
    RegisterVendorAutorun(registerProbeType);
    Run r = run("OPAQUE probe; probe p; VOID main() Print(\"<{}>\", p); END\n");
    RegisterVendorAutorun(nullptr);
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "<probe>");
    EXPECT_EQ(mutexFreeWhileConverting, 0);
}

TEST_F(BuiltinModule, MathsAndValueQueries)
{
    const struct {
        const char* expr;
        const char* text;
    } cases[] = {
        {"MAX(SQRT(-1), 1)", "1"},
        {"ABS(MIN(SQRT(-1), 1))", "nan"},
        {"MIN(1, SQRT(-1))", "1"},
        {"DEG2RAD(180) == 3.141592653589793", "true"},
        {"RAD2DEG(3.141592653589793)", "180"},
        {"StrLen(\"\")", "0"},
        {"StrLen(\"\xc3\xa9\")", "2"},
        {"Dim(g, 0)", "2"},
        {"Dim(g, 1)", "2"},
        {"Dim(g, 2)", "3"},
        {"ATAN2(1, -1) * 4 / 3.141592653589793", "3"},
        {"FMOD(-7, 3)", "-1"},
        {"FREXP(8, e) + e", "4.5"},
        {"MODF(-2.5, e) + e * 10", "-20.5"},
        {"LDEXP(3, 2.9)", "12"},
        {"SizeOf(g)", "48"},
        {"TypeOf(g)", "NUM[2][3]"},
        {"IsVoid(g)", "false"},
        {"Timestamp() > 1700000000", "true"},
        {"MemUsed() > 0", "true"},
    };
    std::string body = "NUM g[2][3]; NUM e;\n";
    std::string expected;
    for (const auto& c : cases) {
        body += std::string("Print(\"{}|\", ") + c.expr + ");\n";
        expected += std::string(c.text) + "|";
    }
    Run r = run("VOID main() " + body + "END\n");
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, expected);
}

TEST_F(BuiltinModule, RoutineErrors)
{
    const struct {
        const char* statement;
        const char* error;
    } cases[] = {
        {"Raise(n := 91)", "err_illraise"},
        {"Raise(n := -1)", "err_illraise"},
        {"Raise(n := 5.9)", "5"},
        {"x := Dim(g, 3)", "err_outofbnd"},
        {"x := ACOS(1.5)", "err_argvalerr"},
        {"WaitTime(-1)", "err_argvalerr"},
        {"WaitUntil(e > 1, 0.0003, 0)", "err_argvalerr"},
        {"WaitUntil(e > 1, 0.01, -1)", "err_argvalerr"},
        {"WaitUntil(e > 1, 0.01, 0.05)", "err_wait_maxtime"},
    };
    for (const auto& c : cases) {
        Run r = run(std::string("NUM e; VOID main() NUM g[2][3]; NUM x; ") + c.statement +
                    "; Print(\"no error\"); CATCH Print(\"{}\", errno == " + c.error +
                    "); ENDCATCH END\n");
        EXPECT_EQ(r.output, "true") << c.statement << r.errors;
    }
}

TEST_F(BuiltinModule, WaitsAndTheirLimits)
{
    Run r = run("NUM level; BOOL high() level := level + 1; RETURN level > 3; END\n"
                "VOID main() BOOL late := false;\n"
                "WaitTime(0); WaitTime(0.000001); WaitTime(0.00005); Print(\"quick \");\n"
                "WaitUntil(high, 0.001, 0); Print(\"{} \", level);\n"
                "WaitUntil(level > 100, 0.01, 0.05, timedOut := late); Print(\"{}\", late); END\n");
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "quick 4 true");
}


// Lets the test wait for a text to appear in a task's output.
class SignallingClient : public OutputClient {
public:
    void print(std::string_view text) override
    {
        OutputClient::print(text);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_condition.notify_all();
    }
    bool waitFor(const std::string& text)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_condition.wait_for(lock, std::chrono::seconds(20),
                                    [&] { return output().find(text) != std::string::npos; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
};

TEST_F(BuiltinModule, WaitTimeRunsTrapsMeanwhile)
{
    SignallingClient out;
    const std::filesystem::path bin = dir.path / "w.ubin";
    compileTask(dir.path / "w",
                "NUM ino; VOID tr() Print(\"trap \"); END\n"
                "VOID main() IConnect(ino, tr); Print(\"waiting \"); WaitTime(0.5); Print(\"done\"); END\n",
                bin);
    Task* task = Executor::inst()->addTask("w");
    task->setBin(bin);
    Executor::inst()->setPrintClient(task, &out);
    Executor::inst()->execute(task);
    ASSERT_TRUE(out.waitFor("waiting"));
    ExecuteContext* ctx = contextOf(task);
    auto* ino = static_cast<double*>(task->getVar("ino")->value()->ptr());
    // a signal interrupt of the host: kind 0 comes with the builtin module
    ASSERT_NE(ulvar_add_irq_handler(ctx, 0, 0, ino, 0), nullptr);
    EXPECT_NE(ulvar_ack_irq(ctx, ino), 0);
    Executor::inst()->waitTasks();
    EXPECT_EQ(Executor::inst()->getTaskStatus(task), Finished) << out.errors();
    EXPECT_EQ(out.output(), "waiting trap done");
}

TEST_F(BuiltinModule, LoadAndUnloadChildTasks)
{
    // the child runs until it is stopped
    compileTask(dir.path / "child", "VOID main() WHILE (true) WaitTime(0.01); ENDWHILE END",
                dir.path / "child.ubin");
    const std::string file =
        "TEMP:/" + std::filesystem::relative(dir.path, std::filesystem::temp_directory_path()).string() +
        "/child.ubin";
    // a task that is not the caller's child cannot be removed by it
    OutputClient siblingOut;
    Task* sibling = start("sibling", "VOID main() WHILE (true) WaitTime(0.01); ENDWHILE END", siblingOut);
    const std::string siblingId = std::to_string(reinterpret_cast<std::uintptr_t>(sibling));
    SignallingClient out;
    Task* parent = start("parent", "VOID main() NUM id; NUM again; Print(\"{} \", UnloadTask(" + siblingId + "));\n"
                "Print(\"{} \", LoadTask(\"kid\", \"" + file + "\", false, taskId := id));\n"
                "Print(\"{} {} \", LoadTask(\"kid\", \"" + file + "\", false, taskId := again), again);\n"
                "Print(\"{} \", LoadTask(\"other\", \"TEMP:/no/such.ubin\", false));\n"
                "Print(\"{} \", UnloadTask(0)); Print(\"{} \", UnloadTask(id + 8));\n"
                "Print(\"{} \", UnloadTask(id)); Print(\"{} end\", UnloadTask(id)); END\n", out);
    ASSERT_TRUE(out.waitFor("end"));
    EXPECT_EQ(out.output(), "false true false 0 false false false true false end") << out.errors();
    for (Task* task : Executor::inst()->tasks())
        EXPECT_NE(task->name(), "kid");
    EXPECT_TRUE(Executor::inst()->isTaskRunning(sibling));
    // the parent may still be flushing its last line into `out`
    Executor::inst()->stopTask(sibling);
    Executor::inst()->waitTasks();
    EXPECT_NE(Executor::inst()->getTaskStatus(parent), Error);
}

class CountingDatabase : public DatabaseInstance {
public:
    void load(Task*, Module*, Var* var) override { loads.push_back(std::string(var->name())); }
    void store(Task*, Module*, Var* var) override { stores.push_back(std::string(var->name())); }
    std::vector<std::string> loads;
    std::vector<std::string> stores;
};

TEST_F(BuiltinModule, PersistentVariablesGoThroughTheDatabase)
{
    auto db = std::make_shared<CountingDatabase>();
    Executor::inst()->setDatabase(db);
    Run r = run("PERS NUM p := 1; NUM plain; VOID main() NUM local;\n"
                "store_pers(p); load_pers(p); store_pers(plain); load_pers(local); END\n");
    Executor::inst()->setDatabase(nullptr);
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(db->stores, std::vector<std::string>{"p"});
    // the link loads it once, the routine once more
    EXPECT_EQ(db->loads, (std::vector<std::string>{"p", "p"}));
}

} // namespace
} // namespace ulvar::test
