// Faces picked on one part copied into a new part, sewn or not, and the
// part's other faces copied in body and face-map order.
#include "ModelingFixture.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/ExtractFacesModel.h"
#include "plugins/modeling/model/PartPrimitives.h"

#include "layout/Body.h"
#include "layout/Part.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

namespace {

using namespace modelingtest;
namespace prim = plugin::modeling::primitives;

// Extracts faces from parts made of boxes and checks the part that comes out. part() creates the
// source part through a command and returns its body ids, by which the tests select faces together
// with a face number counted from 1. shapeOf() goes the other way, from a new part's id to the
// shape of its first body.
class ExtractFacesTest : public StationTest
{
protected:
    std::vector<unsigned> part(std::vector<TopoDS_Shape> shapes)
    {
        auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Block", shapes, pose(5, 0, 0));
        // The ids are read before the push, so the command is not touched after it is handed over.
        const auto ids = command->getBodyIds();
        vtl::CommandManager::inst()->pushInternal(command);
        return ids;
    }

    static TopoDS_Shape shapeOf(unsigned partId)
    {
        auto* body = sdf::SdfManager::Get<vtl::layout::Part>(partId)->getBodies().front();
        // getShape is read after this call, since the shape may not be in memory yet.
        body->ensureShapeLoaded();
        return body->getShape();
    }

    static gp_Pnt centre(const TopoDS_Shape& face)
    {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        return props.CentreOfMass();
    }

    static int children(const TopoDS_Shape& shape)
    {
        int n = 0;
        // The iterator visits direct children, so a compound of faces counts its faces and not
        // their edges.
        for (TopoDS_Iterator it(shape); it.More(); it.Next())
            ++n;
        return n;
    }
};

TEST_F(ExtractFacesTest, TwoAdjacentFacesSewIntoAShellOrStayACompound)
{
    const unsigned body = part({prim::Box(10, 10, 10)}).front();
    for (const bool sew : {true, false}) {
        SCOPED_TRACE(sew);
        plugin::modeling::ExtractFacesModel model;
        model.setSewFaces(sew);
        EXPECT_FALSE(model.hasSelectedFaces());
        // Faces 1 and 3 share an edge, which sewing needs to join them into one shell.
        model.getFaceSelModel()->addFace(body, 1);
        model.getFaceSelModel()->addFace(body, 3);
        ASSERT_TRUE(model.hasSelectedFaces());
        const unsigned made = model.extractFaces();
        ASSERT_NE(made, 0u);
        EXPECT_EQ(sdf::SdfManager::Get(made)->getName(), "ExtractedFaces");
        EXPECT_TRUE(sdf::GetPose(made).isApprox(pose(5, 0, 0)));
        const TopoDS_Shape shape = shapeOf(made);
        EXPECT_EQ(shape.ShapeType(), sew ? TopAbs_SHELL : TopAbs_COMPOUND);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        EXPECT_EQ(faces.Extent(), 2);
    }
}

TEST_F(ExtractFacesTest, RemainingFacesFollowBodyAndFaceMapOrderAndMayBeNone)
{
    gp_Trsf aside;
    // The shift keeps the two boxes apart, so that a face centre tells which box it belongs to.
    aside.SetTranslation(gp_Vec(50, 0, 0));
    const auto bodies = part({prim::Box(10, 10, 10), BRepBuilderAPI_Transform(prim::Box(20, 20, 20), aside, true).Shape()});
    plugin::modeling::ExtractFacesModel model;
    model.getFaceSelModel()->addFace(bodies[0], 1);
    const unsigned made = model.extractRemainingFaces();
    ASSERT_NE(made, 0u);
    EXPECT_EQ(sdf::SdfManager::Get(made)->getName(), "RemainingFaces");
    const TopoDS_Shape shape = shapeOf(made);
    // Twelve faces less the picked one leave eleven.
    ASSERT_EQ(children(shape), 11);
    std::vector<TopoDS_Shape> listed;
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
        listed.push_back(it.Value());
    // The copies are read back from the new part's file: compared by place.
    EXPECT_LT(centre(listed[0]).Distance(centre(vtl::layout::Body::GetBodyFace(bodies[0], 2))), 1e-9);
    // Places 0 to 4 hold faces 2 to 6 of the first body, so the second body starts at place 5 and
    // ends at 10.
    EXPECT_LT(centre(listed[5]).Distance(centre(vtl::layout::Body::GetBodyFace(bodies[1], 1))), 1e-9);
    EXPECT_LT(centre(listed[10]).Distance(centre(vtl::layout::Body::GetBodyFace(bodies[1], 6))), 1e-9);

    plugin::modeling::ExtractFacesModel all;
    for (unsigned i = 1; i <= 6; ++i) {
        all.getFaceSelModel()->addFace(bodies[0], i);
        all.getFaceSelModel()->addFace(bodies[1], i);
    }
    const unsigned none = all.extractRemainingFaces();
    // With nothing left over a part is still made, so 0 is not the answer for an empty result.
    ASSERT_NE(none, 0u);
    EXPECT_EQ(children(shapeOf(none)), 0) << "an empty compound";
}

} // namespace
