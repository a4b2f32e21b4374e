// Importing STEP assemblies into station elements (a 60-part cell and a
// 1,600-part plant), against reading and meshing the same files with
// OpenCASCADE alone.

#include "AnswerCheck.h"
#include "geometry/CADLoader.h"
#include "geometry/GeometryImport.h"

#include "common/AtomicFile.h"
#include "station/Manager.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Bnd_Box.hxx>
#include <IMeshTools_Parameters.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <TopExp_Explorer.hxx>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// A box or a cylinder whose size follows its number, so that no two are alike.
TopoDS_Shape partShape(int i)
{
    if (i % 3 == 2)
        return BRepPrimAPI_MakeCylinder(5.0 + 0.01 * i, 40.0).Shape();
    return BRepPrimAPI_MakeBox(10.0 + 0.01 * i, 20.0, 30.0).Shape();
}

TDF_Label namedPart(const Handle(XCAFDoc_ShapeTool)& shapes, int i)
{
    const TDF_Label part = shapes->AddShape(partShape(i), false);
    TDataStd_Name::Set(part, TCollection_ExtendedString(("Part" + std::to_string(i)).c_str()));
    return part;
}

TopLoc_Location placed(double x, double y)
{
    gp_Trsf place;
    place.SetTranslation(gp_Vec(x, y, 0));
    return TopLoc_Location(place);
}

// A STEP file of `groups` sub-assemblies of `perGroup` distinct parts each;
// with one group, the parts sit directly in the top assembly.
void writeAssembly(const fs::path& file, int groups, int perGroup)
{
    Handle(TDocStd_Document) document = new TDocStd_Document("BinXCAF");
    XCAFDoc_DocumentTool::Set(document->Main(), false);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    const TDF_Label top = shapes->NewShape();
    for (int g = 0; g < groups; ++g) {
        TDF_Label group = top;
        if (groups > 1) {
            group = shapes->NewShape();
            TDataStd_Name::Set(group, TCollection_ExtendedString(("Station" + std::to_string(g)).c_str()));
        }
        for (int i = 0; i < perGroup; ++i)
            shapes->AddComponent(group, namedPart(shapes, g * perGroup + i), placed(100.0 * i, 0));
        if (groups > 1)
            shapes->AddComponent(top, group, placed(0, 200.0 * g));
    }
    shapes->UpdateAssemblies();
    STEPCAFControl_Writer writer;
    if (!writer.Transfer(document, STEPControl_AsIs) || writer.Write(file.c_str()) != IFSelect_RetDone)
        throw std::runtime_error("STEP file not written");
}

// 60 parts of one assembly (300 faces), and 1,600 parts in 40 stations.
struct Fixture
{
    fs::path dir;
    fs::path cell;
    fs::path plant;

    Fixture()
    {
        // as the application does at start-up, before any import
        vtl::geometry::InstallStepDefaults();
        std::string pattern = (vtl::common::GetPrivateTempDir() / "geometry-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        dir = pattern;
        cell = dir / "cell.step";
        plant = dir / "plant.step";
        writeAssembly(cell, 1, 60);
        writeAssembly(plant, 40, 40);
        vtl::station::Create(dir / "Bench.x");
    }

    ~Fixture()
    {
        vtl::station::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// The parts made, for the check against the peer's solids.
std::size_t importWithLoader(const fs::path& file)
{
    auto loader = vtl::geometry::importStep(file, {}, 1.0, 20.0, false, 1, 1);
    benchmark::DoNotOptimize(loader->topLevelEl);
    return loader->partEls.size();
}

// The same reading and meshing (deflection rule and angle alike) without the
// element building; gives the solids read.
std::size_t readAndMeshWithOpenCascade(const fs::path& file)
{
    STEPCAFControl_Reader reader;
    reader.SetColorMode(true);
    reader.SetNameMode(true);
    reader.SetLayerMode(true);
    reader.SetSHUOMode(true);
    if (reader.ReadFile(file.c_str()) != IFSelect_RetDone)
        throw std::runtime_error("read failed");
    Handle(TDocStd_Document) document = new TDocStd_Document("BinXCAF");
    XCAFDoc_DocumentTool::Set(document->Main(), false);
    reader.Transfer(document);
    TDF_LabelSequence labels;
    XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetFreeShapes(labels);
    std::size_t solids = 0;
    for (int i = 1; i <= labels.Length(); ++i) {
        const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(labels.Value(i));
        for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next())
            ++solids;
        Bnd_Box box;
        BRepBndLib::Add(shape, box, true);
        box.SetGap(0.0);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        IMeshTools_Parameters params;
        params.Deflection = ((x1 - x0) + (y1 - y0) + (z1 - z0)) / 300.0;
        params.Angle = 20.0 / 180.0 * M_PI;
        params.AllowQualityDecrease = true;
        BRepMesh_IncrementalMesh(shape, params);
    }
    benchmark::DoNotOptimize(document);
    return solids;
}

// Both sides read every part of the file: one part a solid.
void CheckParts(benchmark::State& state, std::size_t parts, std::size_t solids)
{
    benchcheck::WithinTolerance(state, "parts_vs_solids", double(parts) - double(solids), 0,
                                "the parts imported (against the solids read)");
}

void BM_ImportStep(benchmark::State& state)
{
    const fs::path file = fixture().cell;
    std::size_t parts = 0;
    for (auto _ : state)
        parts = importWithLoader(file);
    CheckParts(state, parts, readAndMeshWithOpenCascade(file));
}
BENCHMARK(BM_ImportStep)->Unit(benchmark::kMillisecond);

void BM_OpenCascadeReadAndMesh(benchmark::State& state)
{
    const fs::path file = fixture().cell;
    std::size_t solids = 0;
    for (auto _ : state)
        solids = readAndMeshWithOpenCascade(file);
    CheckParts(state, importWithLoader(file), solids);
}
BENCHMARK(BM_OpenCascadeReadAndMesh)->Unit(benchmark::kMillisecond);

// The 1,600-part plant: our import and OpenCASCADE's read + mesh taken in
// turns, so that a busy machine disturbs both alike; the best run of each
// counts, in process CPU time and in wall time.
void BM_PlantImportOverOpenCascade(benchmark::State& state)
{
    const fs::path file = fixture().plant;
    struct Best
    {
        double cpu = 1e300;
        double wall = 1e300;
    } ours, peer;
    auto measure = [](Best& best, auto&& work) {
        timespec c0{}, c1{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
        const auto w0 = std::chrono::steady_clock::now();
        work();
        const auto w1 = std::chrono::steady_clock::now();
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
        best.cpu = std::min(best.cpu, double(c1.tv_sec - c0.tv_sec) + 1e-9 * double(c1.tv_nsec - c0.tv_nsec));
        best.wall = std::min(best.wall, std::chrono::duration<double>(w1 - w0).count());
    };
    bool oursFirst = true;
    std::size_t parts = 0, solids = 0;
    for (auto _ : state) {
        // the order alternates, so that neither always follows the other
        if (oursFirst)
            measure(ours, [&] { parts = importWithLoader(file); });
        measure(peer, [&] { solids = readAndMeshWithOpenCascade(file); });
        if (!oursFirst)
            measure(ours, [&] { parts = importWithLoader(file); });
        oursFirst = !oursFirst;
    }
    CheckParts(state, parts, solids);
    state.counters["ours_cpu_s"] = ours.cpu;
    state.counters["occt_cpu_s"] = peer.cpu;
    state.counters["cpu_ratio"] = ours.cpu / peer.cpu;
    state.counters["ours_wall_s"] = ours.wall;
    state.counters["occt_wall_s"] = peer.wall;
    state.counters["wall_ratio"] = ours.wall / peer.wall;
}
BENCHMARK(BM_PlantImportOverOpenCascade)->Unit(benchmark::kSecond)->Iterations(4)->UseRealTime();

} // namespace
