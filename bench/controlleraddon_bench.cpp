// Synchronising a task of 200 operations of 500 moves each into a module's
// "program.u", beside the exporter's Ulvar writer producing the same pieces
// as one module text over the same task. The synchroniser parses the module
// file once per synchronisation: into a module that holds only its main
// routine, and again into one that already holds every piece (the parse
// then reads the whole 100 000-move file and every piece replaces its own).
#include "exporter/ExportFixture.h"

#include "plugins/controller/model/SynchronizationModel.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace exportertest;
namespace fs = std::filesystem;

constexpr int kOperations = 200;
constexpr int kMoves = 500;
const std::string kProgram = "// the robot program\n\nVOID main()\nEND\n";

// The task and a module folder for it, built once and kept to the end of the
// process: the registries the task lives in are gone by the time static
// objects are destroyed.
struct BigTask {
    BigTask()
    {
        std::vector<ExportTask::Move> moves;
        for (int n = 0; n < kMoves; ++n)
            moves.push_back({n % 4 == 0 ? "movej" : "movel", "t" + std::to_string(n),
                             at(300 + n * 0.5, -200 + n * 0.25, 400 + (n % 7)), n % 2 == 1});
        for (int op = 0; op < kOperations; ++op)
            task.generic("Operation_" + std::to_string(op + 1), moves);
        module = fs::path(folder.path().toStdString()) / "program";
        fs::create_directories(module);
        program = module / "program.u";
    }
    ExportTask task;
    QTemporaryDir folder;
    fs::path module;
    fs::path program;
};

BigTask& bigTask()
{
    static auto* task = new BigTask;
    return *task;
}

std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Synchronize(benchmark::State& state, bool filled)
{
    BigTask& big = bigTask();
    plugin::controller::SynchronizationModel model;
    model.setModuleLookup([&big](unsigned) { return std::vector<fs::path>{big.module}; });
    model.loadTask(int(big.task.task->getId()));
    std::ofstream(big.program, std::ios::binary) << kProgram;
    if (filled && !model.syncToUlvar())
        state.SkipWithError("the first synchronisation wrote nothing");
    const std::string start = read(big.program);
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(big.program, std::ios::binary) << start;
        state.ResumeTiming();
        if (!model.syncToUlvar())
            state.SkipWithError(model.lastMessage().toStdString().c_str());
        state.PauseTiming();
        bytes = fs::file_size(big.program);
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
    state.counters["module_bytes_before"] = double(start.size());
    state.counters["s_per_move"] = benchmark::Counter(double(kOperations * kMoves),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void SyncIntoMain(benchmark::State& state) { Synchronize(state, false); }
void SyncReplacing(benchmark::State& state) { Synchronize(state, true); }

// The peer: the exporter's Ulvar writer over the same task, one module text
// in memory, then written once.
void ExporterUlvar(benchmark::State& state)
{
    BigTask& big = bigTask();
    Writer writer("Ulvar");
    writer.model->setTaskId(big.task.task->getId());
    // Beside the module, not in it: the synchroniser parses the module's folder.
    const fs::path out = fs::path(big.folder.path().toStdString()) / "exported.u";
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = writer.model->generateCode();
        std::ofstream(out, std::ios::binary) << text;
        bytes = text.size();
    }
    state.counters["bytes"] = double(bytes);
    state.counters["s_per_move"] = benchmark::Counter(double(kOperations * kMoves),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

BENCHMARK(SyncIntoMain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SyncReplacing)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ExporterUlvar)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
