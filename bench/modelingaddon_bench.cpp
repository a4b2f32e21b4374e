// The modeling plug-in's geometry operations as a user runs them (kernel
// call, display mesh, colour transfer, body files and the undo command)
// beside the bare OpenCASCADE calls on the same shapes: a 200 x 200 x 20
// plate with 100 holes minus a cylinder, and fillets on the 12 edges of a
// cube and on the 100 vertical edges of a 100-cornered star prism; iso lines
// every 1 mm on a 1 m face; 1 mm Z sections of a B-spline patch. Each
// operation has two peers: the kernel call alone ("Bare"), and the kernel
// calls the result needs to be seen and kept ("BareKept": the same call, the
// display mesh at the same deflection and the binary BRep file).
#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/BooleanOperationModel.h"
#include "plugins/modeling/model/CreateIsoparametricCurvesModel.h"
#include "plugins/modeling/model/CreateSectionCurveModel.h"
#include "plugins/modeling/model/EdgeOperationModels.h"

#include "common/AtomicFile.h"
#include "geometry/Mesh.h"
#include "geometry/MeshDetail.h"
#include "esys/CommandManager.h"
#include "layout/Body.h"
#include "layout/Layout.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"

#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BinTools.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepAdaptor_Curve2d.hxx>
#include <Geom2dHatch_Hatcher.hxx>
#include <Geom2dHatch_Intersector.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <HatchGen_Domain.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Lin2d.hxx>
#include <BRep_Tool.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Surface.hxx>
#include <gp_Pln.hxx>
#include <TopoDS_Face.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>

#include <QGuiApplication>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Pose = vtl::rob::PoseTemplate<double>;

// The holes sit on a 10 by 10 grid with centres at 10, 30, up to 190, so with radius 4 there are
// 12 mm of material between neighbours and 6 mm to the plate's rim. Each cylinder runs from z = -5
// to 25, past both faces of the plate (0 to 20), so no end cap coincides with a plate face.
TopoDS_Shape holedPlate()
{
    TopTools_ListOfShape arguments;
    arguments.Append(BRepPrimAPI_MakeBox(200, 200, 20).Shape());
    TopTools_ListOfShape holes;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            holes.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10 + 20 * i, 10 + 20 * j, -5), gp::DZ()), 4, 30).Shape());
    // The plate and all hundred holes go into one cut as argument and tool lists, which have to be
    // set before Build(), instead of a hundred cuts in a row.
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(arguments);
    cut.SetTools(holes);
    cut.Build();
    return cut.Shape();
}

// The axis at (100, 100) falls midway between four holes. Those four (14.1 mm away) vanish
// entirely, the next eight (31.6 mm away, reaching from 27.6 to 35.6) are cut by the wall at
// radius 35, and the nearest of the others (42.4 mm away) stays clear. The height from -10 to 30
// passes right through the plate.
TopoDS_Shape cutter()
{
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(100, 100, -10), gp::DZ()), 35, 40).Shape();
}

// A sheet rising along y with a wave across it, flat along its two ends:
// every Z level inside it crosses it in one curve from side to side.
TopoDS_Shape risingPatch()
{
    // Both index ranges run from 1 to 21 inclusive, so at 5 mm a step the grid covers 0 to 100 in
    // x and y.
    TColgp_Array2OfPnt points(1, 21, 1, 21);
    for (int i = 1; i <= 21; ++i)
        for (int j = 1; j <= 21; ++j) {
            const double x = 5.0 * (i - 1);
            const double y = 5.0 * (j - 1);
            // The second sine is 0 at y = 0 and y = 100, which keeps those ends level at z = 0 and
            // z = 100. The wave changes the slope along y by at most 3 * pi / 100, about 0.09, so
            // z keeps rising with y and a level meets each x once. A much higher wave would break
            // that and split the sections.
            points(i, j) = gp_Pnt(x, y, y + 3 * std::sin(x / 15) * std::sin(std::numbers::pi * y / 100));
        }
    // The surface approximates the grid points within a tolerance, so its height can differ
    // slightly from the formula.
    const Handle(Geom_BSplineSurface) surface = GeomAPI_PointsToBSplineSurface(points).Surface();
    return BRepBuilderAPI_MakeFace(surface, 1e-6).Face();
}

// What the plug-in must do with a result to show and keep it, bare.
struct Keeper {
    // One path serves every call: each write replaces the previous file, also when a cut leaves
    // several pieces.
    fs::path file;
    void operator()(const TopoDS_Shape& shape) const
    {
        // The deflection is absolute (the first false) and the angle is 20 degrees in radians; the
        // last false keeps the mesher on one thread. The triangles are stored in the shape itself,
        // so a shape that has been through here is no longer unmeshed.
        BRepMesh_IncrementalMesh(shape, vtl::geometry::detail::MeshDeflection(shape, 0), false,
                                 20.0 / 180 * std::numbers::pi, false);
        if (!BinTools::Write(shape, file.c_str()))
            throw std::runtime_error("cannot write " + file.string());
    }
};

// Corners alternate between radius 100 and 85, so the count has to be even for the pattern to meet
// itself at the start. With 100 corners the walls are about 16 mm long, which leaves room for the
// 1 mm fillets on both ends of each.
TopoDS_Shape prism(int sides)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (int i = 0; i < sides; ++i) {
        // A star: alternate corners stand in, so every vertical edge is sharp.
        const double a = 2 * std::numbers::pi * i / sides;
        const double r = i % 2 == 0 ? 100 : 85;
        polygon.Add(gp_Pnt(r * std::cos(a), r * std::sin(a), 0));
    }
    // Adds the segment from the last corner back to the first; a face can only be made from the
    // closed wire.
    polygon.Close();
    return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(polygon.Wire()).Face(), gp_Vec(0, 0, 50)).Shape();
}

// The edges to round: all of them, or only those along Z.
std::vector<TopoDS_Edge> edgesOf(const TopoDS_Shape& shape, bool verticalOnly)
{
    // The map holds each edge once although two faces share it: a cube gives 12 edges, where
    // walking face by face would give 24. Its indices start at 1.
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, TopAbs_EDGE, map);
    std::vector<TopoDS_Edge> edges;
    for (int i = 1; i <= map.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(map(i));
        TopoDS_Vertex a, b;
        TopExp::Vertices(edge, a, b);
        // Only the heights of the two ends are compared. On the prism they differ by 50 for a wall
        // edge and by 0 for a top or bottom edge, so the limit of 1 separates them clearly.
        const bool vertical = std::abs(BRep_Tool::Pnt(a).Z() - BRep_Tool::Pnt(b).Z()) > 1;
        if (!verticalOnly || vertical)
            edges.push_back(edge);
    }
    return edges;
}

// One station with its source bodies, shared by all benchmarks here. The parts are created through
// the command manager, so their commands lie on the undo stack beneath those the benchmarks push;
// a benchmark may undo only what it did itself, or it would take a source body away from the ones
// that follow.
struct Fixture {
    fs::path folder;
    unsigned plateBody = 0;
    unsigned cutterBody = 0;
    unsigned cubeBody = 0;
    unsigned prismBody = 0;
    unsigned sheetBody = 0;
    unsigned patchBody = 0;
    Keeper keep;

    Fixture()
    {
        // QGuiApplication keeps referring to argc and argv for its whole life, hence the static
        // storage.
        static int argc = 1;
        static char name[] = "modelingaddon_bench";
        static char* argv[] = {name, nullptr};
        // Has to be set before the application is constructed, which is when Qt picks its platform
        // plug-in; offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // This static is complete before the Fixture that fixture() holds, so it is destroyed
        // after it, and the clean-up in ~Fixture still has an application.
        static QGuiApplication app(argc, argv);
        // mkdtemp replaces the six X in place, so the pattern must be a writable string, and it
        // holds the real folder name afterwards.
        std::string pattern = (vtl::common::GetPrivateTempDir() / "modeling-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        folder = pattern;
        vtl::station::Create(folder / "Bench.msln");
        vtl::layout::Layout::inst();
        plateBody = part("Plate", holedPlate());
        cutterBody = part("Cutter", cutter());
        cubeBody = part("Cube", BRepPrimAPI_MakeBox(100, 100, 100).Shape());
        prismBody = part("Prism", prism(100));
        sheetBody = part("Sheet", BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1000, 0, 1000).Face());
        patchBody = part("Patch", risingPatch());
        keep.file = folder / "bare.brep";
    }
    // The folder goes last, since the station's file lies in it.
    ~Fixture()
    {
        vtl::CommandManager::inst()->clear();
        vtl::station::Close();
        fs::remove_all(folder);
    }

    // Creates a part with one body and returns the body's id. The id is read before the command is
    // handed over, and the shape is loaded here so that no benchmark pays for loading it inside
    // its timed loop.
    static unsigned part(const char* name, const TopoDS_Shape& shape)
    {
        auto* command = new plugin::modeling::CreatePartMultiBodyCommand(name, {shape}, Pose());
        const unsigned id = command->getBodyIds().front();
        vtl::CommandManager::inst()->pushInternal(command);
        auto* body = sdf::SdfManager::Get<vtl::layout::Body>(id);
        body->ensureShapeLoaded();
        return id;
    }

    static const TopoDS_Shape& shapeOf(unsigned body) { return sdf::SdfManager::Get<vtl::layout::Body>(body)->getShape(); }
};

// Built on the first call. The benchmarks call it ahead of their loops, so the set-up stays out of
// the measured time.
Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// Times the whole user operation. The operands are set once, and the undo between rounds, untimed,
// takes the result back so that every round cuts the same plate.
void PlateMinusCylinderModel(benchmark::State& state)
{
    Fixture& f = fixture();
    plugin::modeling::BooleanOperationModel model;
    model.setLhsBodyId(f.plateBody);
    model.setRhsBodyId(f.cutterBody);
    for (auto _ : state) {
        // A result of 0 means that the cut failed. The loop is left before the undo, which would
        // otherwise remove something other than this round's cut.
        if (model.subtract() == 0) {
            state.SkipWithError("the cut failed");
            break;
        }
        state.PauseTiming();
        vtl::CommandManager::inst()->undo();
        state.ResumeTiming();
    }
}

void PlateMinusCylinderBare(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // The transform is the identity; with copying switched on it still gives the cutter new
        // geometry, and that copy is part of the time measured.
        const TopoDS_Shape moved =
            BRepBuilderAPI_Transform(Fixture::shapeOf(f.cutterBody), gp_Trsf(), Standard_True).Shape();
        BRepAlgoAPI_Cut cut(Fixture::shapeOf(f.plateBody), moved);
        // Walks the result's direct children, the separate solids, and hands their number to
        // DoNotOptimize so that the work has a visible use.
        int pieces = 0;
        for (TopoDS_Iterator it(cut.Shape()); it.More(); it.Next())
            ++pieces;
        benchmark::DoNotOptimize(pieces);
    }
}

// The display mesh of the cut's piece alone, ours (faces, then each edge on
// its own) and the kernel's single call at the same deflection.
void PlateMinusCylinderBareKept(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const TopoDS_Shape moved =
            BRepBuilderAPI_Transform(Fixture::shapeOf(f.cutterBody), gp_Trsf(), Standard_True).Shape();
        BRepAlgoAPI_Cut cut(Fixture::shapeOf(f.plateBody), moved);
        for (TopoDS_Iterator it(cut.Shape()); it.More(); it.Next())
            f.keep(it.Value());
    }
}

// The flag picks the mesher: true for the plug-in's two calls, false for the kernel's one. The cut
// itself is made once, outside the loop, and only its first piece is meshed.
template <bool Ours>
void PlateMinusCylinderDisplayMesh(benchmark::State& state)
{
    Fixture& f = fixture();
    BRepAlgoAPI_Cut cut(Fixture::shapeOf(f.plateBody), Fixture::shapeOf(f.cutterBody));
    TopoDS_Iterator first(cut.Shape());
    const TopoDS_Shape piece = first.Value();
    for (auto _ : state) {
        state.PauseTiming();
        // Every round needs a shape without triangles, because the mesher can reuse a stored mesh
        // that is fine enough and would then have little to do. The copy takes the geometry but
        // not the mesh, and Clean drops any triangulation still there.
        const TopoDS_Shape fresh = BRepBuilderAPI_Copy(piece, Standard_True, Standard_False).Shape();
        BRepTools::Clean(fresh);
        state.ResumeTiming();
        if (Ours) {
            vtl::geometry::GenerateMesh(fresh, 0, 0);
            vtl::geometry::GenerateMeshForShapeEdges(fresh, 0, 0);
        } else {
            BRepMesh_IncrementalMesh(fresh, vtl::geometry::detail::MeshDeflection(fresh, 0), false, 20.0 / 180 * std::numbers::pi,
                                     false);
        }
    }
}

// Prism selects the body, the edges and the radius together: the cube's 12 edges at 10 mm, or the
// prism's 100 vertical edges at 1 mm. The edge list is filled once for all rounds, which relies on
// create() and the undo leaving the list and the body's edges usable.
template <bool Prism>
void FilletModel(benchmark::State& state)
{
    Fixture& f = fixture();
    const unsigned body = Prism ? f.prismBody : f.cubeBody;
    // The same flag serves as verticalOnly: the cube gives all its edges, the prism only the
    // upright ones.
    const auto edges = edgesOf(Fixture::shapeOf(body), Prism);
    plugin::modeling::CreateFilletModel model;
    model.setRadius(Prism ? 1 : 10);
    for (const TopoDS_Edge& edge : edges) {
        vtl::gui::EdgeData entry;
        entry.bodyId = body;
        entry.edge = edge;
        model.getEdgeList()->edges.push_back(entry);
    }
    // Shows in the output that the expected 12 or 100 edges were found.
    state.counters["edges"] = double(edges.size());
    for (auto _ : state) {
        if (!model.create()) {
            state.SkipWithError("the fillet failed");
            break;
        }
        state.PauseTiming();
        vtl::CommandManager::inst()->undo();
        state.ResumeTiming();
    }
}

// Uses the same bodies, edges and radii as FilletModel. Kept adds meshing and writing the result;
// no undo is needed, as the rounded shape is a new one and never enters the station.
template <bool Prism, bool Kept = false>
void FilletBare(benchmark::State& state)
{
    Fixture& f = fixture();
    const unsigned body = Prism ? f.prismBody : f.cubeBody;
    const TopoDS_Shape& shape = Fixture::shapeOf(body);
    const auto edges = edgesOf(shape, Prism);
    state.counters["edges"] = double(edges.size());
    for (auto _ : state) {
        // A builder collects the edges added to it, so each round starts with a new one.
        BRepFilletAPI_MakeFillet fillet(shape);
        for (const TopoDS_Edge& edge : edges)
            fillet.Add(Prism ? 1 : 10, edge);
        fillet.Build();
        if (Kept)
            f.keep(fillet.Shape());
        benchmark::DoNotOptimize(fillet.Shape());
    }
}

// A new model each round starts without curves. Nothing is undone afterwards, as the loop only has
// the curves computed and counted.
void IsoLinesEveryMillimetreModel(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        plugin::modeling::CreateIsoparametricCurvesModel model;
        model.getDriveSettingsModel()->setStepover(1);
        model.faceClicked(f.sheetBody, 1);
        state.counters["lines"] = model.getCurvesCount();
    }
}

// Only extracts the curves: on a plane each iso line is unbounded, so nothing here stops at the
// face's rim. The trimmed variant below adds that step.
void IsoLinesEveryMillimetreBare(benchmark::State& state)
{
    Fixture& f = fixture();
    const TopoDS_Face face = TopoDS::Face(Fixture::shapeOf(f.sheetBody));
    for (auto _ : state) {
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        int lines = 0;
        // Both ends count, so v = 0, 1, up to 1000 gives 1001 lines. The small margin keeps the
        // last one if the step is ever changed to a value that does not add up exactly.
        for (double v = 0; v <= 1000 + 1e-9; v += 1) {
            const Handle(Geom_Curve) line = surface->VIso(v);
            lines += line.IsNull() ? 0 : 1;
        }
        state.counters["lines"] = lines;
    }
}

// Each iso line trimmed by the face's boundary, as the kernel's own hatcher
// does it.
void IsoLinesEveryMillimetreBareTrimmed(benchmark::State& state)
{
    Fixture& f = fixture();
    const TopoDS_Face face = TopoDS::Face(Fixture::shapeOf(f.sheetBody));
    for (auto _ : state) {
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        Geom2dHatch_Hatcher hatcher(Geom2dHatch_Intersector(1e-9, 1e-9), 1e-9, 1e-9, true, false);
        // The boundary is given as each edge's curve in the surface's own u, v plane; the edge's
        // orientation tells the hatcher on which side the face lies.
        for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
            double first = 0, last = 0;
            const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
            hatcher.AddElement(Geom2dAdaptor_Curve(pcurve, first, last), edge.Orientation());
        }
        // AddHatching returns an index, and the later queries go by that index.
        std::vector<int> hatchings;
        for (double v = 0; v <= 1000 + 1e-9; v += 1)
            hatchings.push_back(hatcher.AddHatching(Geom2dAdaptor_Curve(new Geom2d_Line(gp_Lin2d(gp_Pnt2d(0, v), gp::DX2d())))));
        // Comes after all boundary elements and hatch lines are in and before any domains are
        // computed, since the domains are built from the intersections found here.
        hatcher.Trim();
        int lines = 0;
        for (const int hatching : hatchings) {
            hatcher.ComputeDomains(hatching);
            if (!hatcher.IsDone(hatching))
                continue;
            // One hatch line can cross a face in several stretches, as it would around a hole, and
            // each counts as a line of its own. Domains are numbered from 1.
            for (int d = 1; d <= hatcher.NbDomains(hatching); ++d) {
                const HatchGen_Domain& domain = hatcher.Domain(hatching, d);
                // A domain lacking either point is open at that end, so it is not a stretch
                // bounded by the face.
                if (domain.HasFirstPoint() && domain.HasSecondPoint()) {
                    // The hatch line was placed at (0, v), so the Y of its location gives v back.
                    const Handle(Geom_Curve) line = surface->VIso(hatcher.HatchingCurve(hatching).Line().Location().Y());
                    lines += line.IsNull() ? 0 : 1;
                }
            }
        }
        state.counters["lines"] = lines;
    }
}

// The direction, the constant 1 mm step and the face are all set before compute(), on a new model
// each round. The wires are only computed and counted, so there is nothing to undo.
void SectionsEveryMillimetreModel(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        plugin::modeling::CreateSectionCurveModel model;
        model.setSectionDirection(plugin::modeling::CreateSectionCurveModel::Z);
        model.getDriveSettingsModel()->setStepoverType(vtl::gui::DriveSettingsModel::StepoverType::Constant);
        model.getDriveSettingsModel()->setStepover(1);
        model.getFacesModel()->addFace(f.patchBody, 1);
        if (!model.compute()) {
            state.SkipWithError("the sections failed");
            break;
        }
        state.counters["wires"] = double(model.getSectionWires().size());
    }
}

// A plane face every millimetre, the kernel's section with the patch, its
// pieces joined into a wire and meshed for display.
void SectionsEveryMillimetreBare(benchmark::State& state)
{
    Fixture& f = fixture();
    const TopoDS_Shape& patch = Fixture::shapeOf(f.patchBody);
    // Taken once, outside the timing. The box can reach slightly beyond the patch, so a level at
    // either end may miss it; the check for empty pieces below passes over such a level.
    Bnd_Box box;
    BRepBndLib::Add(patch, box, true);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    for (auto _ : state) {
        int wires = 0;
        for (double z = std::ceil(z0); z <= z1; z += 1) {
            // The plane face extends 10 mm past the box on all four sides, so its own rim never
            // cuts a section short.
            const TopoDS_Face plane =
                BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, z), gp::DZ()), x0 - 10, x1 + 10, y0 - 10, y1 + 10).Face();
            // The false postpones the computation, so that the request for curves on the second
            // shape, the patch, is in place before Build().
            BRepAlgoAPI_Section section(plane, patch, false);
            section.ComputePCurveOn2(true);
            section.Build();
            TopTools_ListOfShape pieces;
            // The section can hold loose vertices as well as edges, and only edges can go into a
            // wire.
            for (TopoDS_Iterator it(section.Shape()); it.More(); it.Next())
                if (it.Value().ShapeType() == TopAbs_EDGE)
                    pieces.Append(it.Value());
            if (pieces.IsEmpty())
                continue;
            // Given as a list, the edges need not be in order, but they must connect into one
            // wire; a level where they do not is left out of the count.
            BRepBuilderAPI_MakeWire wire;
            wire.Add(pieces);
            if (!wire.IsDone())
                continue;
            // Meshing a wire gives its edges the polylines used to draw them.
            BRepMesh_IncrementalMesh(wire.Wire(), vtl::geometry::detail::MeshDeflection(wire.Wire(), 0), false,
                                     20.0 / 180 * std::numbers::pi, false);
            ++wires;
        }
        state.counters["wires"] = wires;
    }
}

} // namespace

BENCHMARK(PlateMinusCylinderModel)->Unit(benchmark::kMillisecond);
BENCHMARK(PlateMinusCylinderBare)->Unit(benchmark::kMillisecond);
BENCHMARK(PlateMinusCylinderBareKept)->Unit(benchmark::kMillisecond);
// Name() replaces the template spelling in the output, so the two variants read as Ours and Bare.
BENCHMARK(PlateMinusCylinderDisplayMesh<true>)->Name("PlateCutDisplayMeshOurs")->Unit(benchmark::kMillisecond);
BENCHMARK(PlateMinusCylinderDisplayMesh<false>)->Name("PlateCutDisplayMeshBare")->Unit(benchmark::kMillisecond);
BENCHMARK(FilletModel<false>)->Name("Fillet12EdgesModel")->Unit(benchmark::kMillisecond);
BENCHMARK(FilletBare<false>)->Name("Fillet12EdgesBare")->Unit(benchmark::kMillisecond);
// The second template argument turns on the meshing and writing of the result.
BENCHMARK(FilletBare<false, true>)->Name("Fillet12EdgesBareKept")->Unit(benchmark::kMillisecond);
BENCHMARK(FilletModel<true>)->Name("Fillet100EdgesModel")->Unit(benchmark::kMillisecond);
BENCHMARK(FilletBare<true>)->Name("Fillet100EdgesBare")->Unit(benchmark::kMillisecond);
BENCHMARK(FilletBare<true, true>)->Name("Fillet100EdgesBareKept")->Unit(benchmark::kMillisecond);
BENCHMARK(IsoLinesEveryMillimetreModel)->Unit(benchmark::kMillisecond);
BENCHMARK(IsoLinesEveryMillimetreBare)->Unit(benchmark::kMillisecond);
BENCHMARK(IsoLinesEveryMillimetreBareTrimmed)->Unit(benchmark::kMillisecond);
BENCHMARK(SectionsEveryMillimetreModel)->Unit(benchmark::kMillisecond);
BENCHMARK(SectionsEveryMillimetreBare)->Unit(benchmark::kMillisecond);
