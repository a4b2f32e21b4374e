// CAD faces into the CAM kernel: their triangulations as kernel meshes, and
// the contour-offset calculation over them.
#include "process/ContourOffsetBuilder.h"
#include "process/ConvertFaceToTMesh.h"

#include "cadcam/ToolPath.h"
#include "camcore/GeoSet.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <Poly_Triangulation.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {

using vtl::process::ContourOffsetBuilder;
using vtl::process::ConvertFaceToTMesh;
using P3 = cadcam::TPoint3d<double>;

// The square [0, side]^2 in the plane z = 0, meshed by OpenCASCADE.
TopoDS_Face MeshedSquare(double side, double deflection = 0.1)
{
    TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, side, 0, side).Face();
    // The mesher's constructor does all the work and stores the triangulation in the face, so the
    // temporary can go at once. Without this step the conversion would find no triangles to read
    // and return null.
    BRepMesh_IncrementalMesh(face, deflection);
    return face;
}

// A unit square carrying a hand-made triangulation: nodes 1-4 at the
// corners (node 2 moved to where given), node 5 at the centre; four
// triangles round the centre.
TopoDS_Face FanSquare(const gp_Pnt& second)
{
    TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Face();
    Handle(Poly_Triangulation) triangulation = new Poly_Triangulation(5, 4, false);
    const gp_Pnt nodes[5] = {gp_Pnt(0, 0, 0), second, gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0), gp_Pnt(0.5, 0.5, 0)};
    for (int i = 0; i < 5; ++i)
        triangulation->SetNode(i + 1, nodes[i]);
    // Each triangle goes counterclockwise seen from above while node 2 is at (1, 0, 0), so a
    // forward face has normals along +Z; the reversal test relies on it.
    triangulation->SetTriangle(1, Poly_Triangle(1, 2, 5));
    triangulation->SetTriangle(2, Poly_Triangle(2, 3, 5));
    triangulation->SetTriangle(3, Poly_Triangle(3, 4, 5));
    triangulation->SetTriangle(4, Poly_Triangle(4, 1, 5));
    BRep_Builder().UpdateFace(face, triangulation);
    return face;
}

} // namespace

TEST(ConvertFaceToTMesh, AMeshedSquareGivesTwoTrianglesOnFourSharedPoints)
{
    const auto mesh = ConvertFaceToTMesh(MeshedSquare(10, 100));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetTriangleCount(), 2u);
    // Two triangles have six corners; four points in the mesh show that the two corners on the
    // diagonal are shared and not stored twice.
    EXPECT_EQ(mesh->GetPointCount(), 4u);
    for (std::size_t t = 0; t < 2; ++t)
        EXPECT_GT(mesh->GetTriangleNormal(t).GetZ(), 0);
}

TEST(ConvertFaceToTMesh, AReversedFaceSwapsTheFirstTwoCorners)
{
    const TopoDS_Face face = FanSquare(gp_Pnt(1, 0, 0));
    const auto forward = ConvertFaceToTMesh(face);
    // Reversed() returns a face with the opposite orientation flag on the same triangulation, so
    // each difference found below comes from how the conversion reads that flag. Nodes 1, 2, 5
    // become 2, 1, 5, which turns the normal to -Z.
    const auto reversed = ConvertFaceToTMesh(TopoDS::Face(face.Reversed()));
    ASSERT_EQ(forward->GetTriangleCount(), reversed->GetTriangleCount());
    for (std::size_t t = 0; t < forward->GetTriangleCount(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(reversed->GetTrianglePoint0(t), forward->GetTrianglePoint1(t));
        EXPECT_EQ(reversed->GetTrianglePoint1(t), forward->GetTrianglePoint0(t));
        EXPECT_EQ(reversed->GetTrianglePoint2(t), forward->GetTrianglePoint2(t));
        EXPECT_LT(reversed->GetTriangleNormal(t).GetZ(), 0);
    }
}

TEST(ConvertFaceToTMesh, NodesThatAreNotFiniteDropExactlyTheirTriangles)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const gp_Pnt& bad : {gp_Pnt(inf, 0, 0), gp_Pnt(1, nan, 0)}) {
        const auto mesh = ConvertFaceToTMesh(FanSquare(bad));
        ASSERT_NE(mesh, nullptr);
        // Node 2 belongs to the first two triangles only.
        EXPECT_EQ(mesh->GetTriangleCount(), 2u);
        // Nodes 1, 3, 4 and 5 remain: the bad node is missing from the points too, not just from
        // the triangles.
        EXPECT_EQ(mesh->GetPointCount(), 4u);
    }
}

TEST(ConvertFaceToTMesh, ALocatedFaceLiesWhereItIsPlaced)
{
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(5, -2, 7));
    const TopoDS_Face face = FanSquare(gp_Pnt(1, 0, 0));
    for (const bool located : {false, true}) {
        SCOPED_TRACE(located);
        // Moved() only adds a location to the face; the nodes of the triangulation keep their
        // local coordinates, so the conversion has to apply the shift itself. The box then runs
        // from (5, -2, 7) to (6, -1, 7).
        const TopoDS_Face placed = located ? TopoDS::Face(face.Moved(TopLoc_Location(shift))) : face;
        const auto mesh = ConvertFaceToTMesh(placed);
        const auto& box = mesh->GetBoundingBox();
        const P3 low = located ? P3(5, -2, 7) : P3(0, 0, 0);
        EXPECT_EQ(box.GetMin(), low);
        EXPECT_EQ(box.GetMax(), low + P3(1, 1, 0));
    }
}

TEST(ConvertFaceToTMesh, AFaceWithoutTriangulationGivesNoMesh)
{
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Face();
    // Capture has to start before the conversion runs and ends with GetCapturedStderr, which also
    // returns the text. The comparison covers the whole output, so an extra message would fail the
    // test.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ConvertFaceToTMesh(face), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to triangulate face\n");
}

TEST(ContourOffsetBuilder, CurvesChooseTheDriveInputAndContainmentTypes)
{
    // The face's bottom edge as a drive curve, its border as containment,
    // a point every unit.
    auto bottom = std::make_shared<cadcam::G3dPolyLine<double>>();
    for (double x = 0; x <= 100; x += 1)
        bottom->AddPoint(P3(x, 0, 0));
    auto border = std::make_shared<cadcam::G3dPolyLine<double>>();
    const P3 corners[5] = {P3(0, 0, 0), P3(100, 0, 0), P3(100, 100, 0), P3(0, 100, 0), P3(0, 0, 0)};
    // Each side stops one step short of its end corner, which the next side adds as its own start.
    // That gives 400 points without repeats, and the last AddPoint closes the border as point 401.
    for (int side = 0; side < 4; ++side)
        for (double t = 0; t < 100; t += 1)
            border->AddPoint(corners[side] + (corners[side + 1] - corners[side]) * (t / 100));
    border->AddPoint(corners[4]);
    const ContourOffsetBuilder::CurveList drive{bottom}, containment{border}, none;
    struct Case
    {
        bool drive, containment;
        int driveType, containmentType;
    };
    // With neither list both types are 0; a drive curve sets the input type to 3, and a
    // containment curve sets the containment type to 1.
    for (const Case& c : {Case{false, false, 0, 0}, Case{true, false, 3, 0}, Case{false, true, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "drive " << c.drive << ", containment " << c.containment);
        // A new builder for each case keeps the curves and meshes of one run out of the next; the
        // single machining mesh expected below depends on it.
        ContourOffsetBuilder builder;
        builder.addMachiningFace(MeshedSquare(100));
        builder.setStepover(10);
        if (c.drive)
            builder.setDriveCurves(drive);
        if (c.containment)
            builder.setContainmentCurves(containment);
        builder.calculateToolPaths();
        EXPECT_EQ(builder.params.getGeodesicDriveInputType(), c.driveType);
        EXPECT_EQ(builder.params.getGeodesicContainmentType(), c.containmentType);
        EXPECT_EQ(builder.geoSet->guideCurves, c.drive ? drive : none);
        EXPECT_EQ(builder.geoSet->containmentCurves, c.containment ? containment : none);
        EXPECT_EQ(builder.geoSet->machiningMeshes.size(), 1u);
        EXPECT_EQ(builder.toolPath->GetSlices().size(), 1u);
    }
}

TEST(ContourOffsetBuilder, ASquareFaceGivesClosedContoursInsideIt)
{
    ContourOffsetBuilder builder;
    builder.addMachiningFace(MeshedSquare(100));
    builder.setStepover(5);
    builder.calculateToolPaths();
    std::size_t contours = 0;
    for (const auto& slice : builder.toolPath->GetSlices())
        for (const auto& path : slice->GetPaths()) {
            const auto& points = path->GetPoints();
            if (points.empty())
                continue;
            ++contours;
            EXPECT_EQ(points.front().position, points.back().position);
            for (const auto& p : points) {
                EXPECT_GE(p.position.GetX(), -1e-6);
                EXPECT_LE(p.position.GetX(), 100 + 1e-6);
                EXPECT_GE(p.position.GetY(), -1e-6);
                EXPECT_LE(p.position.GetY(), 100 + 1e-6);
                EXPECT_NEAR(p.position.GetZ(), 0, 1e-6);
            }
        }
    // The centre is 50 from each side, so with a stepover of 5 about ten rings fit; the bound of
    // five leaves the kernel room in where it starts and stops.
    EXPECT_GE(contours, 5u);
}

TEST(ContourOffsetBuilder, ACopySharesTheGeometrySetAndTheToolPath)
{
    ContourOffsetBuilder builder;
    builder.addMachiningFace(MeshedSquare(100));
    builder.setStepover(20);
    // The copy is taken after the face and stepover are set but before the run. Both builders hold
    // the same pointers, so results calculated through the copy appear in the original.
    ContourOffsetBuilder copy = builder;
    EXPECT_EQ(copy.geoSet, builder.geoSet);
    EXPECT_EQ(copy.toolPath, builder.toolPath);
    copy.calculateToolPaths();
    EXPECT_EQ(builder.geoSet->machiningMeshes.size(), 1u);
    EXPECT_EQ(builder.toolPath->GetSlices().size(), 1u);
}

TEST(ContourOffsetBuilder, EveryRunAppendsTheMeshesOfAllFacesAgain)
{
    ContourOffsetBuilder builder;
    // Three squares side by side, one surface for the kernel.
    for (double x : {0.0, 100.0, 200.0}) {
        TopoDS_Face face = MeshedSquare(100);
        gp_Trsf shift;
        shift.SetTranslation(gp_Vec(x, 0, 0));
        builder.addMachiningFace(TopoDS::Face(face.Moved(TopLoc_Location(shift))));
    }
    builder.setStepover(20);
    builder.calculateToolPaths();
    ASSERT_EQ(builder.geoSet->machiningMeshes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(builder.geoSet->machiningMeshes[i]->GetBoundingBox().GetMinX(), 100.0 * double(i), 1e-9);
    // The kernel may refuse the doubled surface; the meshes are appended
    // before it runs either way.
    try {
        builder.calculateToolPaths();
    } catch (const std::exception&) {
    }
    // A run neither clears the geometry set nor forgets its faces: three meshes from the first run
    // and three from the second make six. Code that reuses a builder has to expect this growth.
    EXPECT_EQ(builder.geoSet->machiningMeshes.size(), 6u);
}
