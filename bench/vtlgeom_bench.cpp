// Importing a STEP file of a few hundred faces into station elements, against
// reading and meshing the same file with OpenCASCADE alone.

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

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// 40 boxes and 20 cylinders as parts of one assembly: 300 faces.
struct Fixture
{
    fs::path dir;
    fs::path file;

    Fixture()
    {
        // as the application does at start-up, before any import
        vtl::geometry::InstallStepDefaults();
        std::string pattern = (vtl::common::GetPrivateTempDir() / "geometry-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        dir = pattern;
        file = dir / "cell.step";
        Handle(TDocStd_Document) document = new TDocStd_Document("BinXCAF");
        XCAFDoc_DocumentTool::Set(document->Main(), false);
        const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
        const TDF_Label assembly = shapes->NewShape();
        for (int i = 0; i < 60; ++i) {
            const TopoDS_Shape shape = i < 40 ? BRepPrimAPI_MakeBox(10.0 + i, 20.0, 30.0).Shape()
                                              : BRepPrimAPI_MakeCylinder(5.0 + i, 40.0).Shape();
            const TDF_Label part = shapes->AddShape(shape, false);
            TDataStd_Name::Set(part, TCollection_ExtendedString(("Part" + std::to_string(i)).c_str()));
            gp_Trsf place;
            place.SetTranslation(gp_Vec(100.0 * i, 0, 0));
            shapes->AddComponent(assembly, part, TopLoc_Location(place));
        }
        shapes->UpdateAssemblies();
        STEPCAFControl_Writer writer;
        if (!writer.Transfer(document, STEPControl_AsIs) || writer.Write(file.c_str()) != IFSelect_RetDone)
            throw std::runtime_error("STEP file not written");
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

void BM_ImportStep(benchmark::State& state)
{
    const fs::path file = fixture().file;
    for (auto _ : state) {
        auto loader = vtl::geometry::importStep(file, {}, 1.0, 20.0, false, 1, 1);
        benchmark::DoNotOptimize(loader->topLevelEl);
    }
}
BENCHMARK(BM_ImportStep)->Unit(benchmark::kMillisecond);

// The same reading and meshing (deflection rule and angle alike) without the
// element building.
void BM_OpenCascadeReadAndMesh(benchmark::State& state)
{
    const fs::path file = fixture().file;
    for (auto _ : state) {
        STEPCAFControl_Reader reader;
        reader.SetColorMode(true);
        reader.SetNameMode(true);
        reader.SetLayerMode(true);
        reader.SetSHUOMode(true);
        if (reader.ReadFile(file.c_str()) != IFSelect_RetDone)
            state.SkipWithError("read failed");
        Handle(TDocStd_Document) document = new TDocStd_Document("BinXCAF");
        XCAFDoc_DocumentTool::Set(document->Main(), false);
        reader.Transfer(document);
        TDF_LabelSequence labels;
        XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetFreeShapes(labels);
        for (int i = 1; i <= labels.Length(); ++i) {
            const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(labels.Value(i));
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
    }
}
BENCHMARK(BM_OpenCascadeReadAndMesh)->Unit(benchmark::kMillisecond);

} // namespace
