/*
 * Checks the meshing helpers on boxes and on an unbounded plane by looking at what they leave
 * behind on the shape. Triangulations and polygons are stored in the shape itself, so the tests
 * call a helper for its side effect and then count or read the stored data. The same storage makes
 * the order of calls matter: a shape that has been meshed stays meshed for the checks that follow.
 */
#include "geometry/Mesh.h"
#include "geometry/MeshDetail.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <gp_Pln.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Polygon3D.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

namespace {

using namespace vtl::geometry;

int facesWithTriangulation(const TopoDS_Shape& shape)
{
    int count = 0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        if (!BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location).IsNull())
            ++count;
    }
    return count;
}

TEST(Mesh, DeflectionFollowsTheShapesSize)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 100, 100).Shape();
    // The extents sum to 300 here and the factor comes back unchanged as the deflection. In the
    // same proportion the tiny box below gets 0.0029 / 300, about 9.7e-6, and a factor of 10 lifts
    // it above the 1e-5 limit.
    EXPECT_DOUBLE_EQ(detail::MeshDeflection(box, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(detail::MeshDeflection(box, 0.01), 0.01);

    // The settings are shared by the whole process, so they are put back right after the check. A
    // factor of 0 stands for the configured value, here 0.5.
    const GeometrySettings saved = CurrentSettings();
    Init({0.5, 12.0});
    EXPECT_DOUBLE_EQ(detail::MeshDeflection(box, 0.0), 0.5);
    Init(saved);

    GenerateMesh(box, 1.0, 20.0);
    EXPECT_EQ(facesWithTriangulation(box), 6);

    // Extents summing to 0.0029: a deflection below 1e-5 meshes nothing.
    const TopoDS_Shape tiny = BRepPrimAPI_MakeBox(0.001, 0.001, 0.0009).Shape();
    GenerateMesh(tiny, 1.0, 20.0);
    EXPECT_EQ(facesWithTriangulation(tiny), 0);
    // With a larger factor the same shape is meshed.
    GenerateMesh(tiny, 10.0, 20.0);
    EXPECT_EQ(facesWithTriangulation(tiny), 6);
}

TEST(Mesh, SharedEdgesAreMeshedOnce)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
    int occurrences = 0;
    for (TopExp_Explorer it(box, TopAbs_EDGE); it.More(); it.Next())
        ++occurrences;
    // Six faces with four edges each give 24 visits for 12 edges.
    EXPECT_EQ(occurrences, 24); // every edge seen from both of its faces
    EXPECT_EQ(detail::DistinctEdges(box).size(), 12u);

    GenerateMeshForShapeEdges(box, 1.0, 20.0);
    for (TopExp_Explorer it(box, TopAbs_EDGE); it.More(); it.Next()) {
        TopLoc_Location location;
        EXPECT_FALSE(BRep_Tool::Polygon3D(TopoDS::Edge(it.Current()), location).IsNull());
    }
}

TEST(Mesh, FacesWithoutTriangulationAreRepaired)
{
    // A face the whole-shape meshing lost: meshed again on its own.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    GenerateMesh(box, 1.0, 20.0);
    // This face shares its underlying data with the box, so clearing its triangulation below also
    // takes it away from the box, and five remain.
    const TopoDS_Face lost = TopoDS::Face(TopExp_Explorer(box, TopAbs_FACE).Current());
    BRep_Builder().UpdateFace(lost, Handle(Poly_Triangulation)());
    ASSERT_EQ(facesWithTriangulation(box), 5);
    detail::RecoverFaceTriangulations(box, 0.1, 0.3);
    EXPECT_EQ(facesWithTriangulation(box), 6);

    // A face without wires on an infinite plane: an untrimmed patch of
    // [-50, 50] x [-50, 50] stands in for it.
    const TopoDS_Face endless = BRepBuilderAPI_MakeFace(gp_Pln()).Face();
    detail::RecoverFaceTriangulations(endless, 1.0, 0.3);
    TopLoc_Location location;
    const Handle(Poly_Triangulation) patch = BRep_Tool::Triangulation(endless, location);
    ASSERT_FALSE(patch.IsNull());
    Bnd_Box bounds;
    for (int i = 1; i <= patch->NbNodes(); ++i)
        bounds.Add(patch->Node(i));
    // The corners include the box's gap, so it is set to zero before they are compared.
    bounds.SetGap(0.0);
    EXPECT_NEAR(bounds.CornerMin().X(), -50.0, 1e-6);
    EXPECT_NEAR(bounds.CornerMax().Y(), 50.0, 1e-6);
}

TEST(Mesh, FaceDescriptionNamesTheFaceForTheLog)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
    const TopoDS_Face face = TopoDS::Face(TopExp_Explorer(box, TopAbs_FACE).Current());
    const std::string text = detail::DescribeFace(face, 3);
    // A result of 0 from rfind with position 0 means that the text starts with this prefix.
    EXPECT_EQ(text.rfind("Face 3 (surface Geom_Plane, orient ", 0), 0u) << text;
    EXPECT_NE(text.find("1 wires, 4 edges)"), std::string::npos) << text;
    // 2 is the value of TopAbs_INTERNAL, while 7 lies outside the orientation enum and must get
    // the fallback name.
    EXPECT_EQ(detail::OrientationName(2), "INTERNAL");
    EXPECT_EQ(detail::OrientationName(7), "OTHER");
}

} // namespace
