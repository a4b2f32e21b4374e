// Faces cut out of a picked face by a polygon of picked points: the holes
// they keep, cross or leave out, and the polygons they refuse.
#include "ModelingFixture.h"
#include "ModelingWindowFixture.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/CreateTrimmedSurfaceModel.h"

#include "layout/Body.h"
#include "layout/Part.h"
#include "physics/World.h"
#include "qmlgui/MouseHandler.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

namespace {

using namespace modelingtest;
using plugin::modeling::BuildTrimmedFace;

// 100 x 100 on the XY plane with a hole of radius 10 at (50, 50).
TopoDS_Face HoledSquare()
{
    const TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 100, 0, 100).Face();
    TopoDS_Wire hole = BRepBuilderAPI_MakeWire(
                           BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(50, 50, 0), gp::DZ()), 10)).Edge())
                           .Wire();
    // The hole must run against the outer boundary; otherwise the wire would not take the disc out
    // of the face.
    hole.Reverse();
    return BRepBuilderAPI_MakeFace(square, hole).Face();
}

// Counts the direct children of a face, which are its wires here: 1 for a plain outline, 2 with
// one hole.
int WireCount(const TopoDS_Shape& face)
{
    int n = 0;
    for (TopoDS_Iterator it(face); it.More(); it.Next())
        ++n;
    return n;
}

// For surface properties the mass is the area, with holes taken off.
double Area(const TopoDS_Shape& face)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.Mass();
}

TEST(TrimmedFace, HolesAreKeptCrossedOrLeftOut)
{
    const TopoDS_Face face = HoledSquare();
    struct Case {
        const char* name;
        std::vector<gp_Pnt> points;
        bool ignoreFeatures;
        const char* failure;  // empty on success
        int wires;
        double area;
    };
    const double hole = M_PI * 100;
    // Areas by hand: the corner triangle is 25 * 25 / 2 = 312.5; the one round the hole is 80 * 80
    // / 2 = 3200 less about 314; the last is 100 * 25 / 2 = 1250. That one counts in full although
    // it reaches to X = 150, since with features ignored the edge of the face does not limit it.
    // The chord at y = 59 is short, about 45.6 to 54.4 in X, and has a failure code of its own.
    const Case cases[] = {
        {"hole outside", {{5, 5, 0}, {30, 5, 0}, {5, 30, 0}}, false, "", 1, 312.5},
        {"hole inside kept", {{10, 10, 0}, {90, 10, 0}, {50, 90, 0}}, false, "", 2, 3200 - hole},
        {"side through the hole", {{20, 50, 0}, {80, 50, 0}, {50, 90, 0}}, false, "60004", 0, 0},
        // A chord of the hole at y = 59 that no sample of the side falls into.
        {"side crossing the rim", {{0, 59, 0}, {60, 59, 0}, {30, 95, 0}}, false, "60005", 0, 0},
        {"repeated point", {{5, 5, 0}, {30, 5, 0}, {30, 5, 0}}, false, "60004", 0, 0},
        {"leaves the face", {{50, 5, 0}, {150, 5, 0}, {50, 30, 0}}, false, "60004", 0, 0},
        {"leaves the face, features ignored", {{50, 5, 0}, {150, 5, 0}, {50, 30, 0}}, true, "", 1, 1250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TopoDS_Shape> result;
        std::string failure;
        const bool built = BuildTrimmedFace(face, c.points, result, c.ignoreFeatures, 1e-6, &failure);
        // An empty failure text in the table means success, so the result must be true exactly
        // when the first character is the terminator.
        EXPECT_EQ(built, *c.failure == 0);
        if (!built) {
            EXPECT_EQ(failure, c.failure);
            // A refused polygon has no face to measure, so the checks on the result are left out.
            continue;
        }
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result.front().ShapeType(), TopAbs_FACE);
        EXPECT_EQ(WireCount(result.front()), c.wires);
        EXPECT_NEAR(Area(result.front()), c.area, 0.5);
    }
}

// A body's faces carry a location when its solid came placed inside a
// compound: the hole has to stay where the face is.
TEST(TrimmedFace, ALocatedFaceKeepsItsHoleWhereTheFaceIs)
{
    gp_Trsf up;
    up.SetTranslation(gp_Vec(0, 0, 10));
    // The location moves the outline and the hole together without touching the geometry below,
    // and the polygon is given at the same height of 10.
    const TopoDS_Face face = TopoDS::Face(HoledSquare().Moved(TopLoc_Location(up)));
    std::vector<TopoDS_Shape> result;
    std::string failure;
    ASSERT_TRUE(BuildTrimmedFace(face, {{10, 10, 10}, {90, 10, 10}, {50, 90, 10}}, result, false, 1e-6, &failure))
        << failure;
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(WireCount(result.front()), 2);
    EXPECT_NEAR(Area(result.front()), 3200 - M_PI * 100, 0.5);
    Bnd_Box box;
    BRepBndLib::Add(result.front(), box);
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    box.Get(x0, y0, z0, x1, y1, z1);
    // Both Z limits must be 10. A lost location would give 0 and one applied twice would give 20.
    // The tolerance is wider here because a bounding box is enlarged by the tolerance of the
    // shape.
    EXPECT_NEAR(z0, 10, 1e-3);
    EXPECT_NEAR(z1, 10, 1e-3);
}

class TrimmedSurfaceTest : public StationTest
{
};

TEST_F(TrimmedSurfaceTest, ThreePickedPointsMakeAPartAtTheBodysPose)
{
    // The part stands at Z = 100 while the plate in it lies at Z = 0, so a mix-up of world and
    // body coordinates would show.
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Plate", {HoledSquare()}, pose(0, 0, 100));
    const unsigned body = command->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(command);

    plugin::modeling::CreateTrimmedSurfaceModel model;
    EXPECT_FALSE(model.getIsFaceSelected());
    model.setFace(body, 1);
    EXPECT_TRUE(model.getIsFaceSelected());
    EXPECT_EQ(model.getFaceText(), QStringLiteral("Plate - Face(1)"));
    // Point picking is switched on before the clicks are sent.
    model.getPointSelectModel()->setProperty("pointSelectionChecked", true);
    auto* mouse = vtl::gui::MouseHandler::Get();
    // The clicks carry the body, the face and a point at Z = 0, which is the plate's height in the
    // body's own coordinates and not the 100 it has in the world.
    for (const auto& [x, y] : {std::pair{5.f, 5.f}, {30.f, 5.f}, {5.f, 30.f}})
        emit mouse->facePointClicked(body, 1, x, y, 0);
    ASSERT_EQ(model.getPointCount(), 3);
    // The same face again keeps the points.
    model.setFace(body, 1);
    // Setting the face already chosen must not count as a change, or a second click on it would
    // lose the points picked so far.
    EXPECT_EQ(model.getPointCount(), 3);

    ASSERT_TRUE(model.create());
    const unsigned part = named<vtl::layout::Part>("Trimmed surface_1");
    ASSERT_NE(part, 0u);
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().size(), 1u);
    // The new face is built in the body's coordinates, so its part needs the pose of the source
    // part to lie on the plate.
    EXPECT_NEAR(vtl::physics::GetWorldPose(part).pos.z, 100, 1e-9);
    // A successful create() empties the list, so the next surface starts without old points.
    EXPECT_EQ(model.getPointCount(), 0);
}

TEST_F(TrimmedSurfaceTest, APlacedFaceOfABodyGivesAPartWithTheHole)
{
    gp_Trsf up;
    up.SetTranslation(gp_Vec(0, 0, 10));
    // The reverse of the test above: the height of 10 comes from the shape's location and the part
    // stays at the origin.
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand(
        "Plate", {HoledSquare().Moved(TopLoc_Location(up))}, pose(0, 0, 0));
    const unsigned body = command->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(command);

    plugin::modeling::CreateTrimmedSurfaceModel model;
    model.setFace(body, 1);
    model.getPointSelectModel()->setProperty("pointSelectionChecked", true);
    auto* mouse = vtl::gui::MouseHandler::Get();
    // The points have Z = 10 because the location belongs to the shape and so counts in body
    // coordinates.
    for (const auto& [x, y] : {std::pair{10.f, 10.f}, {90.f, 10.f}, {50.f, 90.f}})
        emit mouse->facePointClicked(body, 1, x, y, 10);
    ASSERT_TRUE(model.create());
    const unsigned part = named<vtl::layout::Part>("Trimmed surface_1");
    ASSERT_NE(part, 0u);
    // Read back from the body's file.
    const unsigned made = sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId();
    // Fetched by the new body's id, with face numbers starting at 1. The hole must be there in
    // what was stored, not just in the face held in memory.
    const TopoDS_Face shape = vtl::layout::Body::GetBodyFace(made, 1);
    EXPECT_EQ(WireCount(shape), 2);
    EXPECT_NEAR(Area(shape), 3200 - M_PI * 100, 0.5);
}

}  // namespace
