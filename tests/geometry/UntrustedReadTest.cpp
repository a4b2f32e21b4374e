/*
 * Checks that shape data is read with floating-point traps on, so that a NaN, a division by zero
 * or an overflow ends the read and comes back as a text, while an empty text means no fault. The
 * first two tests pass small lambdas to untrustedRead to look at the traps and flags themselves.
 * The others give streams to readUntrustedShape: shapes built and written here, seed files, and
 * input that must be refused. Exceptions that are not faults pass through to the caller. Traps and
 * flags belong to the thread, so the tests turn traps off again before going on to ordinary work.
 */
#include "geometry/UntrustedRead.h"
#include "support/Deadline.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BinTools.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Message_ProgressRange.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <BRep_Builder.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <cfenv>
#include <csetjmp>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vtl::geometry::readUntrustedShape;
using vtl::geometry::untrustedRead;

// Inexact and underflow are left out because sound arithmetic raises them too: 1.0 / 3.0 is
// already inexact.
constexpr int Traps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Volatile makes the compiler do the arithmetic at run time, inside the read, instead of folding
// it beforehand. The value has to stay 0 from case to case: a trapped expression never gets to its
// assignment, and the first case computes 0 again.
volatile double zeroValue = 0.0;
// Its square would be 1e600, far above the largest double of about 1.8e308.
volatile double hugeValue = 1e300;

// Whatever floating-point state the caller had is the caller's again after a
// read, however the read ended; inside, exactly the three traps are on and
// no flag is left over from before.
TEST(UntrustedRead, TheCallersTrapsAndFlagsAreBackAfterTheRead)
{
    struct Case
    {
        const char* name;
        std::function<void()> read;
        // Just the start is given, because the description goes on with details such as the
        // address.
        const char* fault; // the start of the description; nullptr: none
        bool throws;
    };
    const Case cases[] = {
        {"a read that ends", [] { zeroValue = zeroValue + 1.0 / 3.0 - 1.0 / 3.0; }, nullptr, false},
        {"a NaN compared", [] { zeroValue = (zeroValue / zeroValue < 1.0) ? 1.0 : 0.0; },
         "invalid floating-point operation (SIGFPE)", false},
        {"a division by zero", [] { zeroValue = 1.0 / zeroValue; }, "floating-point division by zero (SIGFPE)", false},
        {"an overflow", [] { zeroValue = hugeValue * hugeValue; }, "floating-point overflow (SIGFPE)", false},
        {"a read that throws", [] { throw std::invalid_argument("damaged"); }, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Underflow is not among the three traps of a read, so the masks inside and after differ,
        // and a read that left its own traps on or restored none would show.
        const int callersTraps = FE_UNDERFLOW;
        std::feclearexcept(FE_ALL_EXCEPT);
        ::fedisableexcept(FE_ALL_EXCEPT);
        ::feenableexcept(callersTraps);
        // The caller's flag is raised while inexact is not trapped, so it is merely set. Inside
        // the read it must be gone, and afterwards it must be the only one: a FE_DIVBYZERO left by
        // the division case would fail the test.
        std::feraiseexcept(FE_INEXACT);

        // No real mask or flag set is -1, so a read that was never called fails the checks below.
        int trapsInside = -1;
        int flagsInside = -1;
        const auto read = [&] {
            trapsInside = ::fegetexcept();
            flagsInside = std::fetestexcept(FE_ALL_EXCEPT);
            c.read();
        };
        std::string fault;
        if (c.throws)
            EXPECT_THROW(fault = untrustedRead(read), std::invalid_argument);
        else
            fault = untrustedRead(read);

        // Both values are taken before any check runs, since the work of the checks could itself
        // change the flags. The underflow trap is switched off next for the same reason.
        const int trapsAfter = ::fegetexcept();
        const int flagsAfter = std::fetestexcept(FE_ALL_EXCEPT);
        ::fedisableexcept(FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);

        EXPECT_EQ(trapsInside, Traps);
        EXPECT_EQ(flagsInside, 0);
        EXPECT_EQ(trapsAfter, callersTraps);
        EXPECT_EQ(flagsAfter, FE_INEXACT);
        if (c.fault)
            EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
        else
            EXPECT_EQ(fault, "");
    }
    // Back to quiet arithmetic: the same NaN outside a read traps nothing.
    EXPECT_TRUE(std::isnan(zeroValue / zeroValue));
}

// OpenCASCADE's readers catch a failure of one entity and go on with the
// next; a trap caught that way must leave the traps on, so that a second NaN
// bound in the same file still stops the read instead of spinning.
TEST(UntrustedRead, TheReadGoesOnTrappingAfterATrapOpenCascadeCaught)
{
    int trapsAfterCatch = -1;
    bool reachedTheEnd = false;
    const std::string fault = untrustedRead([&] {
        {
            // The handler covers this block alone. The first NaN jumps back to setjmp, which then
            // returns nonzero, and Catches takes the failure; the second NaN comes after the
            // handler is gone, so it ends the read.
            Standard_ErrorHandler handler;
            if (setjmp(handler.Label()))
                handler.Catches(STANDARD_TYPE(Standard_Failure));
            else
                zeroValue = (zeroValue / zeroValue < 1.0) ? 1.0 : 0.0;
        }
        trapsAfterCatch = ::fegetexcept();
        zeroValue = (zeroValue / zeroValue < 1.0) ? 1.0 : 0.0;
        reachedTheEnd = true;
    });
    ::fedisableexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(trapsAfterCatch, Traps);
    // The second NaN has to stop the read before the last assignment. The text must count both
    // faults, including the one that was caught on the way.
    EXPECT_FALSE(reachedTheEnd);
    EXPECT_NE(fault.find(", 2 faults in all"), std::string::npos) << fault;
}

// Makes a face over the natural bounds of the surface; 1e-7 is the tolerance for finding
// degenerated edges.
TopoDS_Shape face(const Handle(Geom_Surface) & surface)
{
    return BRepBuilderAPI_MakeFace(surface, 1e-7).Shape();
}

Handle(Geom_BSplineCurve) wavyCurve()
{
    TColgp_Array1OfPnt points(1, 7);
    for (int i = 1; i <= 7; ++i)
        points(i) = gp_Pnt(i, std::sin(i * 0.9), 0.3 * i);
    return GeomAPI_PointsToBSpline(points).Curve();
}

// Approximates a grid of 5 by 6 points whose height varies in both directions, so the result is a
// true B-spline surface and not a flat one.
Handle(Geom_BSplineSurface) wavySurface()
{
    TColgp_Array2OfPnt points(1, 5, 1, 6);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 6; ++j)
            points(i, j) = gp_Pnt(i, j, std::sin(i * 0.7) * std::cos(j * 0.5));
    return GeomAPI_PointsToBSplineSurface(points).Surface();
}

TopoDS_Shape compound(std::initializer_list<TopoDS_Shape> shapes)
{
    BRep_Builder builder;
    TopoDS_Compound result;
    builder.MakeCompound(result);
    for (const TopoDS_Shape& shape : shapes)
        builder.Add(result, shape);
    return result;
}

// The triangulation is stored in data that copies of a shape share, so the caller's shape is
// meshed as well, although it is passed by value. The mesh may stray 0.05 units and 0.3 radians
// from the geometry.
TopoDS_Shape meshed(TopoDS_Shape shape)
{
    BRepMesh_IncrementalMesh(shape, 0.05, false, 0.3);
    return shape;
}

// The map keeps a shared sub-shape once, whatever its orientation: a box has 12 edges here, where
// an explorer would visit 24.
int count(const TopoDS_Shape& shape, TopAbs_ShapeEnum type)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, type, map);
    return map.Extent();
}

// Binary mode keeps every byte as it is on disk. A file that can't be opened gives an empty
// string, not an error.
std::string bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Valid shape files never trip a trap: files as bodies and edges are
// written (meshed, format 4), the fuzzer's seeds, and older formats with
// normals, over every kind of geometry a body holds.
TEST(UntrustedRead, ValidShapeFilesReadAsTheyWereWritten)
{
    BRepPrimAPI_MakeBox box(10.0, 20.0, 30.0);
    BRepFilletAPI_MakeFillet fillet(box.Shape());
    // The explorer reaches each box edge twice, once from either face, and an edge the fillet
    // already holds is not added again.
    for (TopExp_Explorer edges(box.Shape(), TopAbs_EDGE); edges.More(); edges.Next())
        fillet.Add(2.0, TopoDS::Edge(edges.Current()));
    // The cylinder runs from z = -1 to 39 and the box from 0 to 30, so the hole goes right through
    // and no end faces coincide.
    const TopoDS_Shape cut =
        BRepAlgoAPI_Cut(box.Shape(), BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp::DZ()), 3.0, 40.0).Shape())
            .Shape();
    const Handle(Geom_BSplineCurve) curve = wavyCurve();
    const TopoDS_Edge bsplineEdge = BRepBuilderAPI_MakeEdge(curve);
    TColgp_Array2OfPnt poles(1, 3, 1, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            poles(i, j) = gp_Pnt(i, j, (i == 2 && j == 2) ? 1.0 : 0.0);

    // Between them the entries cover elementary, swept, offset, trimmed and free-form geometry.
    // The unbounded pair matters for the overflow trap, because its parameter limits are huge.
    const std::vector<std::pair<std::string, TopoDS_Shape>> shapes = {
        {"primitives", compound({box.Shape(), BRepPrimAPI_MakeSphere(4.0).Shape(),
                                 BRepPrimAPI_MakeTorus(5.0, 1.0).Shape(),
                                 BRepPrimAPI_MakeCone(3.0, 0.0, 5.0).Shape()})},
        {"filleted box", fillet.Shape()},
        {"cut box", cut},
        {"B-spline and Bezier surfaces", compound({face(wavySurface()), face(new Geom_BezierSurface(poles))})},
        {"offset surface", face(new Geom_OffsetSurface(wavySurface(), 0.5))},
        {"trimmed and offset curves",
         compound({BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Circ(gp::XOY(), 4.0), 0.2, 2.5, true).Value()),
                   BRepBuilderAPI_MakeEdge(new Geom_OffsetCurve(curve, 0.4, gp::DZ())), bsplineEdge})},
        {"extrusion and revolution of a B-spline",
         compound({BRepPrimAPI_MakePrism(bsplineEdge, gp_Vec(0, 0, 5)).Shape(),
                   BRepPrimAPI_MakeRevol(bsplineEdge, gp::OZ(), 1.5).Shape()})},
        {"unbounded plane and line",
         compound({BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY())).Shape(),
                   BRepBuilderAPI_MakeEdge(gp_Lin(gp::OX())).Shape()})},
    };
    const struct
    {
        const char* name;
        BinTools_FormatVersion version;
        bool normals;
    } formats[] = {
        {"format 4, as bodies are saved", BinTools_FormatVersion_VERSION_4, false},
        {"format 4 with normals", BinTools_FormatVersion_VERSION_4, true},
        {"format 1", BinTools_FormatVersion_VERSION_1, false},
    };
    for (const auto& [name, original] : shapes) {
        // Meshing happens once per shape, before the format loop, so the three formats write the
        // same triangulation.
        const TopoDS_Shape shape = meshed(original);
        for (const auto& format : formats) {
            SCOPED_TRACE(name + ", " + format.name);
            std::stringstream file;
            BinTools::Write(shape, file, true, format.normals, format.version, Message_ProgressRange());
            TopoDS_Shape read;
            EXPECT_EQ(readUntrustedShape(read, file), "");
            // Stops the test here, as the counts below need a shape to walk through.
            ASSERT_FALSE(read.IsNull());
            // Because shared parts count once, a reader that lost the sharing would be noticed
            // too: the edges of a box would go from 12 to 24.
            for (const TopAbs_ShapeEnum type : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX})
                EXPECT_EQ(count(read, type), count(shape, type));
        }
    }

    const fs::path seeds = fs::path(KORVELLE_TEST_DATA_DIR).parent_path() / "fuzz" / "corpus" / "shape_read";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(seeds)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::istringstream file(bytes(entry.path()));
        TopoDS_Shape read;
        EXPECT_EQ(readUntrustedShape(read, file), "");
        EXPECT_FALSE(read.IsNull());
        ++files;
    }
    // Without this an empty seed folder would pass, as the loop would check nothing.
    EXPECT_GE(files, 3);
}

// A curve trimmed at NaN made the reader spin for ever; with the traps on it
// stops at the first comparison with the NaN.
TEST(UntrustedRead, ACurveTrimmedAtNanIsRefusedAtOnce)
{
    const fs::path findings = fs::path(KORVELLE_TEST_DATA_DIR).parent_path() / "fuzz" / "findings";
    std::istringstream file(bytes(findings / "shape_read" / "nan-trim-parameter.brep"));
    TopoDS_Shape read;
    // It needs a name to live until the end of the test; a temporary would be destroyed before the
    // read began.
    const korvelle::test::Deadline deadline(std::chrono::seconds(20), "reading a curve trimmed at NaN");
    EXPECT_EQ(readUntrustedShape(read, file).rfind("invalid floating-point operation (SIGFPE) at 0x", 0), 0u);
    // What is not a fault is OpenCASCADE's own failure, as before.
    std::istringstream notAShape("not a shape file");
    // The text holds no shape, so the reader throws, and that exception must reach the caller
    // instead of becoming a fault text.
    EXPECT_THROW(readUntrustedShape(read, notAShape), Standard_Failure);
}

} // namespace
