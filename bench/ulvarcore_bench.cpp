// Compile time of generated Ulvar source, per 1,000 lines.
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/frontend/Compiler.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/debug/Debugger.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/TaskStatus.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Keeps the first diagnostic, for the error a failed compile reports.
class QuietClient : public ulvar::DiagnosticClient {
public:
    // The text is copied into the string, so it stays valid after the call. An empty message
    // doesn't count as the first; the next one with text takes its place.
    void print(std::string_view text) override
    {
        if (first.empty())
            first = text;
    }
    std::string first;
};

// A module of declarations: constants with folded expressions, arrays,
// records and routines; exactly `lines` lines. Its names keep clear of the
// predefined data (speeds such as v5 are built in).
std::string generatedSource(int lines)
{
    // Each pass of the outer loop makes one block of ten lines whose names carry the pass number,
    // so no name repeats.
    std::string text;
    int written = 0;
    for (int i = 0; written < lines; ++i) {
        const std::string n = std::to_string(i);
        const std::string block[] = {
            "CONST NUM c" + n + " := (" + n + " + 1) * 2 - 3 / 4 + 7 MOD 3;",
            "CONST BOOL b" + n + " := c" + n + " > 2 AND NOT (c" + n + " == 5) OR false;",
            "NUM arr" + n + "[3][2];",
            "STRING s" + n + " := \"text " + n + "\";",
            "RECORD r" + n + " {",
            "  NUM a;",
            "  NUM b[2];",
            "}",
            "VOID f" + n + "(NUM x, NUM y)",
            "END",
        };
        for (const std::string& line : block) {
            // The test comes before the append, so a block can be cut short. With 12 lines, the
            // second block adds two and stops at its third, leaving `written` at 13, which also
            // ends the outer loop. A count that isn't a multiple of ten can cut a RECORD or VOID
            // open.
            if (written++ == lines)
                break;
            text += line + "\n";
        }
    }
    return text;
}

// Owns a fresh temporary directory and deletes it with its contents on destruction. Pass it by
// reference: a copy would delete the same directory when it dies.
struct Folder {
    Folder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ulvar-bench-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string, and
        // holds the real path only afterwards.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~Folder()
    {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do. A failed removal is ignored.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

void BM_CompilePer1000Lines(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    Folder folder;
    std::filesystem::create_directories(folder.path / "bench_mod");
    // The temporary stream closes at the end of this statement, so the source is on disk before
    // the compiler reads it.
    std::ofstream(folder.path / "bench_mod" / "main.u") << generatedSource(lines);
    QuietClient client;
    ulvar::SetDiagnosticClient(&client);
    for (auto _ : state) {
        ulvar::Compiler compiler;
        compiler.addInput(folder.path / "bench_mod");
        compiler.setOutput(folder.path / "out" / "task.ubin");
        if (compiler.execute() != 0) {
            // SkipWithError doesn't leave the loop by itself. A break, not a return, keeps the
            // path through the client reset below.
            state.SkipWithError(("the generated source did not compile: " + client.first).c_str());
            break;
        }
        ulvar::Task* task = compiler.transferTask();
        std::destroy_at(task);
    }
    // The client is a local, so it must be unregistered before it goes out of scope.
    ulvar::SetDiagnosticClient(nullptr);
    // time per 1,000 lines
    state.counters["lines"] = lines;
    // A rate divides the value by the time, and the inversion turns that into time per unit. Five
    // iterations of 10,000 lines make 50 units; if they take 2 s, the counter shows 0.04 s.
    state.counters["per1000Lines"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * lines / 1000.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// --- running compiled programs ------------------------------------------------------

const char* const NumericLoop =
    "NUM s; VOID main() FOR (NUM i := 1; i <= 10000000; i := i + 1) s := s + i; ENDFOR END";
// fib(27) makes 635,621 calls in all, so call and return dominate the work.
const char* const RecursiveFib =
    "NUM r; NUM fib(NUM n) IF (n < 2) RETURN n; ENDIF RETURN fib(n - 1) + fib(n - 2); END "
    "VOID main() r := fib(27); END";
// The inner body runs 1,000,000 times, with two element writes and two element reads each time.
const char* const ElementLoop =
    "RECORD pt { NUM x; NUM y; } pt pts[100]; NUM s; "
    "VOID main() FOR (NUM k := 0; k < 10000; k := k + 1) FOR (NUM i := 0; i < 100; i := i + 1) "
    "pts[i].x := i; pts[i].y := pts[i].x * 2; s := s + pts[i].y; ENDFOR ENDFOR END";

// Runs the compiled program once; with count, returns the instructions executed.
std::uint64_t runOnce(const std::filesystem::path& bin, bool count)
{
    ulvar::Executor* executor = ulvar::Executor::inst();
    ulvar::Task* task = executor->addTask("bench");
    task->setBin(bin);
    std::uint64_t executed = 0;
    if (count) {
        // The hook goes on after the task exists and before it executes. It refers to the local
        // counter, which stays alive because waitTasks comes before the return.
        executor->d()->findContext(task)->preInstructionHook = [&executed](ulvar::ExecuteContext*) {
            ++executed;
        };
    }
    executor->execute(task);
    executor->waitTasks();
    // The status is read before the task is removed, and the throw comes after, so a failed run
    // leaves no task behind in the shared executor.
    const int status = executor->getTaskStatus(task);
    executor->removeTask(task);
    if (status != ulvar::Finished)
        throw std::runtime_error("the program did not finish");
    return executed;
}

// Compiles one module of source into folder/task.ubin; false (and the
// benchmark skipped) when it does not compile.
bool compileProgram(benchmark::State& state, const Folder& folder, const char* source)
{
    std::filesystem::create_directories(folder.path / "m");
    std::ofstream(folder.path / "m" / "main.u") << source;
    QuietClient client;
    ulvar::SetDiagnosticClient(&client);
    ulvar::Compiler compiler;
    compiler.addInput(folder.path / "m");
    compiler.setOutput(folder.path / "task.ubin");
    const int result = compiler.execute();
    // Unregistered before either outcome is handled, since the client dies with this function; its
    // saved text is still readable below.
    ulvar::SetDiagnosticClient(nullptr);
    if (result != 0)
        state.SkipWithError(("the program did not compile: " + client.first).c_str());
    return result == 0;
}

void runProgram(benchmark::State& state, const char* source)
{
    Folder folder;
    if (!compileProgram(state, folder, source))
        return;
    try {
        // The counting run stays outside the timed loop, so the hook's cost isn't measured. Its
        // count stands for every timed run, which holds only while the program executes the same
        // instructions each time.
        const std::uint64_t instructions = runOnce(folder.path / "task.ubin", true);
        for (auto _ : state)
            runOnce(folder.path / "task.ubin", false);
        state.counters["instructions"] = static_cast<double>(instructions);
        // time per executed instruction
        state.counters["perInstruction"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * static_cast<double>(instructions),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    } catch (const std::exception& error) {
        // An exception from the counting run or a timed one ends up here and marks the benchmark
        // as failed instead of ending the process.
        state.SkipWithError(error.what());
    }
}

void BM_RunNumericLoop(benchmark::State& state) { runProgram(state, NumericLoop); }

// The numeric loop run by the debugger without breakpoints: the cost of its
// instruction hooks, to compare with BM_RunNumericLoop.
void BM_RunNumericLoopUnderDebugger(benchmark::State& state)
{
    Folder folder;
    if (!compileProgram(state, folder, NumericLoop))
        return;
    ulvar::Executor* executor = ulvar::Executor::inst();
    ulvar::Debugger debugger(executor);
    for (auto _ : state) {
        ulvar::Task* task = executor->addTask("bench");
        task->setBin(folder.path / "task.ubin");
        // Task setup and removal are inside the timed loop, as they are in runOnce, so the two
        // results compare like with like.
        const ulvar::DebugStatus status = debugger.run(task);
        debugger.reset();
        executor->removeTask(task);
        // Checked after the reset and the removal, so a failure also leaves the executor without
        // this task.
        if (status != ulvar::DebugStatus::Finished) {
            state.SkipWithError("the program did not finish under the debugger");
            break;
        }
    }
}
void BM_RunRecursiveFib(benchmark::State& state) { runProgram(state, RecursiveFib); }
void BM_RunElementLoop(benchmark::State& state) { runProgram(state, ElementLoop); }

} // namespace

// Wall time also covers work done on threads other than the benchmark's own, and the rate counters
// then use it too.
BENCHMARK(BM_RunNumericLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RunNumericLoopUnderDebugger)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RunRecursiveFib)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RunElementLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// Both sizes are multiples of ten, so the source ends on a whole block. Similar per1000Lines
// values for the two mean that compile time grows linearly.
BENCHMARK(BM_CompilePer1000Lines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
