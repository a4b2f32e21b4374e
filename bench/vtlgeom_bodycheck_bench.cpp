// Opening a station of 35 MB of body shape files: the open as it was (the
// archive unpacked and the document read), and the open with its bodies
// loaded whole by the child process first, the first time (no kept verdicts)
// and the second (every verdict kept). Beside them, the whole load of the
// same bodies in this process, which drawing the station costs either way.

#include "geometry/BodyCheck.h"

#include "sdformat/Element.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BinTools.hxx>
#include <TopoDS_Shape.hxx>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// 35 MiB, or 36,700,160 bytes. It is a threshold and not an exact size: bodies are added until the
// sum reaches it, so the last one may go past it.
constexpr std::uintmax_t StationBytes = std::uintmax_t(35) << 20;

// Describes the station on disk, not an open one. The body count is what the checks must find
// loadable, and bodyBytes sums the shape files as written, before the station is saved.
struct BenchStation
{
    fs::path folder;
    fs::path file;
    std::uintmax_t bodyBytes = 0;
    int bodies = 0;
};

// Finely meshed spheres and tori, stored with their triangles as imported
// bodies are, and every fourth body a box or a cylinder without triangles,
// which the load meshes.
const BenchStation& benchStation()
{
    // Built once, on the first call, and shared by all the benchmarks. They only open and close
    // the saved file, so their order does not change its content.
    static const BenchStation station = [] {
        BenchStation made;
        // The process id keeps runs at the same time apart; the removal below clears what an
        // earlier process with the same id may have left.
        made.folder = fs::temp_directory_path() / ("korvelle-bodycheck-bench-" + std::to_string(::getpid()));
        fs::remove_all(made.folder);
        fs::create_directories(made.folder / "cache");
        ::setenv("KORVELLE_CACHE_DIR", (made.folder / "cache").c_str(), 1);
        made.file = made.folder / "Plant.msln";
        vtl::station::Create(made.file);
        const auto station = vtl::GetStationElem();
        // The size written so far ends the loop, so the number of bodies follows from the shapes
        // and is counted in made.bodies.
        for (int i = 0; made.bodyBytes < StationBytes; ++i) {
            TopoDS_Shape shape;
            bool triangles = true;
            // In each run of eight, i = 3 gives a box and i = 7 a cylinder. Of the rest, even
            // numbers give spheres and odd ones tori, so i = 0, 1, 2 are a sphere, a torus and a
            // sphere. Sizes grow with i, so no two bodies are alike.
            if (i % 4 == 3) {
                shape = i % 8 == 3 ? BRepPrimAPI_MakeBox(10 + i, 20, 30).Shape()
                                   : BRepPrimAPI_MakeCylinder(5 + 0.1 * i, 40).Shape();
                triangles = false;
            } else {
                shape = i % 2 ? BRepPrimAPI_MakeTorus(40 + i, 10).Shape() : BRepPrimAPI_MakeSphere(50 + i).Shape();
                // The deflection of 0.05 is absolute (the false) and the angle is 0.2 radians. The
                // triangles are attached to the shape, from where the write below stores them.
                BRepMesh_IncrementalMesh(shape, 0.05, false, 0.2);
            }
            const std::string name = "Body_" + std::to_string(i) + ".brep";
            {
                // The inner block closes the stream before file_size is asked; bytes still in its
                // buffer would be missing from the sum.
                std::ofstream out(vtl::GetDataDir() / name, std::ios::binary);
                BinTools::Write(shape, out, triangles, false, BinTools_FormatVersion_CURRENT);
            }
            made.bodyBytes += fs::file_size(vtl::GetDataDir() / name);
            // Parts take even ids and bodies odd ones, so they never clash: i = 3 gives 1006 and
            // 1007.
            const auto part = station->appendObject("part", 1000 + 2 * i, "Part_" + std::to_string(i));
            const auto body = part->appendObject("body", 1001 + 2 * i, "Body_" + std::to_string(i));
            body->Set("geometry/file_type", std::string("brep"));
            body->Set("geometry/uri", "station://data/" + name);
            ++made.bodies;
        }
        // Saved and closed here, so that each benchmark starts with no station open and reads it
        // from the file.
        vtl::station::Save();
        vtl::station::Close();
        // A static, so its destructor removes the folder at program exit, after the last
        // benchmark. It holds its own copy of the path because the local object is gone by then.
        static const struct Cleanup {
            fs::path folder;
            ~Cleanup() { fs::remove_all(folder); }
        } cleanup{made.folder};
        return made;
    }();
    return station;
}

// Deleting the folder makes the next check start without kept verdicts. A folder that does not
// exist is no error for remove_all.
void clearVerdicts()
{
    fs::remove_all(vtl::geometry::bodyVerdictFolder());
}

// Needs a loaded station, as it takes the bodies from the current station element. Callers compare
// the result with the number of bodies written, so a refused body stops the run.
std::size_t checkOpenStation()
{
    const auto verdicts = vtl::geometry::checkBodies(vtl::geometry::stationBodies(vtl::GetStationElem()),
                                                     vtl::geometry::BodyCheckLimits{});
    std::size_t loadable = 0;
    for (const auto& verdict : verdicts)
        loadable += verdict.loadable ? 1 : 0;
    return loadable;
}

void report(benchmark::State& state, const BenchStation& station)
{
    state.counters["bodies"] = station.bodies;
    state.counters["MB"] = double(station.bodyBytes) / (1 << 20);
}

// The baseline: the same load and close as in the two checked variants, so the difference to them
// is the cost of the check.
void BM_OpenStation_WithoutCheck(benchmark::State& state)
{
    const BenchStation& station = benchStation();
    for (auto _ : state) {
        vtl::station::Load(station.file);
        vtl::station::Close();
    }
    report(state, station);
}
// Three fixed iterations keep the run short, as each one opens the whole station.
BENCHMARK(BM_OpenStation_WithoutCheck)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_OpenStation_FirstCheck(benchmark::State& state)
{
    const BenchStation& station = benchStation();
    for (auto _ : state) {
        // Deleting the verdicts is kept out of the timing, but must happen in every iteration: the
        // check of one iteration would otherwise serve the next.
        state.PauseTiming();
        clearVerdicts();
        state.ResumeTiming();
        vtl::station::Load(station.file);
        if (checkOpenStation() != std::size_t(station.bodies))
            throw std::logic_error("a good body was refused");
        vtl::station::Close();
    }
    report(state, station);
}
// Wall time is needed here, since the work of a child process does not appear in the CPU time of
// this thread.
BENCHMARK(BM_OpenStation_FirstCheck)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_OpenStation_SecondCheck(benchmark::State& state)
{
    const BenchStation& station = benchStation();
    // One untimed open and check leaves the verdicts that the timed opens then find; nothing
    // clears them inside the loop.
    vtl::station::Load(station.file);
    checkOpenStation();
    vtl::station::Close();
    for (auto _ : state) {
        vtl::station::Load(station.file);
        if (checkOpenStation() != std::size_t(station.bodies))
            throw std::logic_error("a good body was refused");
        vtl::station::Close();
    }
    report(state, station);
}
BENCHMARK(BM_OpenStation_SecondCheck)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// What drawing the bodies costs after either open (read, walks, meshing).
void BM_LoadBodiesInProcess(benchmark::State& state)
{
    const BenchStation& station = benchStation();
    vtl::station::Load(station.file);
    // The list is gathered once, outside the timing. The station stays open until after the loop,
    // while its body files are being read.
    const auto bodies = vtl::geometry::stationBodies(vtl::GetStationElem());
    for (auto _ : state) {
        for (const auto& body : bodies) {
            std::ifstream in(body.file, std::ios::binary);
            // An empty result means that the body loaded.
            if (!vtl::geometry::loadWholeBody(in).empty())
                throw std::logic_error("a good body did not load");
        }
    }
    vtl::station::Close();
    report(state, station);
}
BENCHMARK(BM_LoadBodiesInProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
