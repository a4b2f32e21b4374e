// Compile time of generated Ulvar source, per 1,000 lines.
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/frontend/Compiler.h"
#include "ulvar/lib/basic/Task.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

class QuietClient : public ulvar::DiagnosticClient {
public:
    void print(std::string_view) override {}
};

// A module of declarations: constants with folded expressions, arrays,
// records and routines; exactly `lines` lines.
std::string generatedSource(int lines)
{
    std::string text;
    int written = 0;
    for (int i = 0; written < lines; ++i) {
        const std::string n = std::to_string(i);
        const std::string block[] = {
            "CONST NUM c" + n + " := (" + n + " + 1) * 2 - 3 / 4 + 7 MOD 3;",
            "CONST BOOL b" + n + " := c" + n + " > 2 AND NOT (c" + n + " == 5) OR false;",
            "NUM v" + n + "[3][2];",
            "STRING s" + n + " := \"text " + n + "\";",
            "RECORD r" + n + " {",
            "  NUM a;",
            "  NUM b[2];",
            "}",
            "VOID f" + n + "(NUM x, NUM y)",
            "END",
        };
        for (const std::string& line : block) {
            if (written++ == lines)
                break;
            text += line + "\n";
        }
    }
    return text;
}

struct Folder {
    Folder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ulvar-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~Folder()
    {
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
    std::ofstream(folder.path / "bench_mod" / "main.u") << generatedSource(lines);
    QuietClient client;
    ulvar::SetDiagnosticClient(&client);
    for (auto _ : state) {
        ulvar::Compiler compiler;
        compiler.addInput(folder.path / "bench_mod");
        compiler.setOutput(folder.path / "out" / "task.ubin");
        if (compiler.execute() != 0) {
            state.SkipWithError("the generated source did not compile");
            break;
        }
        ulvar::Task* task = compiler.transferTask();
        std::destroy_at(task);
    }
    ulvar::SetDiagnosticClient(nullptr);
    // time per 1,000 lines
    state.counters["lines"] = lines;
    state.counters["per1000Lines"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * lines / 1000.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_CompilePer1000Lines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
