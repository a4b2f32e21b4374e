/*
 * Builds small OpenCASCADE shapes in memory and compares the text the dump functions print for
 * them, in full where every number is known and otherwise by its start or by fragments. Edge and
 * face dumps go to a stream the test hands in, while the compound dump goes to stderr and has to
 * be captured. The numbers in the expected text are OpenCASCADE enum values, so 6 is an edge as a
 * shape type but a B-spline as a surface type. The last test writes to disk and moves the working
 * directory of the whole process while it runs.
 */
#include "geometry/ShapeDump.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace shape_dump_test {
namespace {

using namespace vtl::geometry;

TopoDS_Edge line(const gp_Pnt& a, const gp_Pnt& b)
{
    return BRepBuilderAPI_MakeEdge(a, b).Edge();
}

// The end of the dump for an edge that lies on no surface: the parameter curve section stays
// empty, and the two end vertices carry OpenCASCADE's default tolerance of 1e-07.
const std::string lineWithoutPcurves = "\npcurve information:\n"
                                       "vertex tolerance: 1e-07\n"
                                       "vertex tolerance: 1e-07\n\n\n";

TEST(ShapeDump, ReversedEdgeStartsAtTheLastParameter)
{
    // Reverse() flips the orientation flag and leaves the curve and its parameter range alone, so
    // the dump has to swap the ends itself. The middle point (5, 0.25, 0) is the same in both
    // directions.
    TopoDS_Edge edge = line(gp_Pnt(0, 0, 0), gp_Pnt(10, 0.5, 0));
    edge.Reverse();
    std::ostringstream out;
    DumpEdge(edge, out);
    EXPECT_EQ(out.str(), "\n\nedge type: 6\nOrient: 1\n10 0.5 0 -> 5 0.25 0 -> 0 0 0\n" + lineWithoutPcurves);
}

TEST(ShapeDump, FaceWithoutSurfaceSaysSoAndListsItsEdges)
{
    BRep_Builder builder;
    TopoDS_Face face;
    // This overload makes a face with no surface at all. The wire is then added by hand, so the
    // dump still finds an edge below the face.
    builder.MakeFace(face);
    const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(line(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0))).Wire();
    builder.Add(face, wire);
    std::ostringstream out;
    DumpFace(face, out);
    EXPECT_EQ(out.str(), "face type: 4\n  No geometric surface associated with this face.\n"
                         "\n\nedge type: 6\nOrient: 0\n0 0 0 -> 1 0 0 -> 2 0 0\n" +
                             lineWithoutPcurves);
}

TEST(ShapeDump, PlanarFaceListsTypeAndParameterCurves)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape();
    const TopoDS_Face face = TopoDS::Face(TopExp_Explorer(box, TopAbs_FACE).Current());
    std::ostringstream out;
    out.precision(3);
    DumpFace(face, out);
    const std::string text = out.str();
    // rfind with position 0 can match at the very start only, so this is a prefix test. Surface
    // type 0 is a plane.
    EXPECT_EQ(text.rfind("face type: 4\n  Surface Geometry Type: 0\n\n\nedge type: 6\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nCurveOnSurface infor:\n2d point1: "), std::string::npos);
    EXPECT_NE(text.find("pcurve infor:\nfirst param: 0\nlast param: "), std::string::npos);
}

TEST(ShapeDump, BsplineSurfaceDetails)
{
    // Rational in one direction only.
    TColgp_Array2OfPnt poles(1, 2, 1, 3);
    // The weights change with j and not with i, so exactly one of the two rational flags is set,
    // which the ASSERT_NE below confirms. The dump must say Yes when either flag is set.
    TColStd_Array2OfReal weights(1, 2, 1, 3);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 3; ++j) {
            poles(i, j) = gp_Pnt(i, j, j == 2 ? 1.0 : 0.0);
            weights(i, j) = j == 2 ? 0.7 : 1.0;
        }
    }
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0.0;
    knots(2) = 1.0;
    // The constructor throws unless the multiplicities fit the poles: their sum less the degree
    // less 1 is the pole count. In U that is 4 - 1 - 1 = 2, in V 6 - 2 - 1 = 3.
    TColStd_Array1OfInteger uMults(1, 2), vMults(1, 2);
    uMults.Init(2);
    vMults.Init(3);
    const Handle(Geom_BSplineSurface) surface =
        new Geom_BSplineSurface(poles, weights, knots, knots, uMults, vMults, 1, 2);
    ASSERT_NE(surface->IsURational(), surface->IsVRational());
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
    std::ostringstream out;
    DumpFace(face, out);
    EXPECT_EQ(out.str().rfind("face type: 4\n"
                              "  Surface Geometry Type: 6\n"
                              "  --- BSpline Surface Details ---\n"
                              "  Degree:    U=1 V=2\n"
                              "  Poles:     2 (U) x 3 (V)\n"
                              "  Knots:     2 (U) x 2 (V)\n"
                              "  Rational:  Yes\n"
                              "  Periodic:  U=No V=No\n\n\nedge type: 6\n",
                              0),
              0u)
        << out.str();
}

TEST(ShapeDump, CompoundOfCompoundDumpsTheInnerEdges)
{
    BRep_Builder builder;
    TopoDS_Compound inner, outer;
    builder.MakeCompound(inner);
    builder.Add(inner, line(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)));
    builder.MakeCompound(outer);
    // Outer holds inner and inner holds the edge, so the text shows two levels: a compound with a
    // child of type 0, then a compound with a child of type 6.
    builder.Add(outer, inner);
    testing::internal::CaptureStderr();
    DumpCompound(outer);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, "Dump shape:0\nchild type: 0\nDump shape:0\nchild type: 6\n\n\nedge type: 6\nOrient: 0\n"
                    "0 0 0 -> 0.5 0 0 -> 1 0 0\n" +
                        lineWithoutPcurves);
}

TEST(ShapeDump, SaveShapeOverwritesTestcaseBrepInTheWorkingFolder)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "save-shape-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Kept so that the directory can be put back before the folder is removed; later tests in this
    // process would otherwise start in a deleted directory.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    SaveShape(BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape());
    TopoDS_Compound two;
    BRep_Builder builder;
    builder.MakeCompound(two);
    builder.Add(two, BRepPrimAPI_MakeBox(1.0, 1.0, 1.0).Shape());
    builder.Add(two, BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 1.0, 1.0, 1.0).Shape());
    SaveShape(two);
    std::filesystem::current_path(before);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // One name after two saves also shows that no temporary or numbered file stays behind.
    EXPECT_EQ(names, (std::vector<std::string>{"testcase.brep"}));
    TopoDS_Shape read;
    ASSERT_TRUE(BRepTools::Read(read, (folder / "testcase.brep").c_str(), builder));
    // Two separate boxes give 6 + 6 = 12 faces; the file of the first save would give 6.
    int faces = 0;
    for (TopExp_Explorer it(read, TopAbs_FACE); it.More(); it.Next())
        ++faces;
    EXPECT_EQ(faces, 12) << "the second shape replaced the first";
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace shape_dump_test
