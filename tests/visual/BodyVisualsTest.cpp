// Curve, point, edge, wire-frame, frame, polyline, wrist and reach-envelope
// visuals, and the camera poses that frame the scene, on the fixture station
// in the real main window.
#include "FixtureStation.h"
#include "MainWindow.h"
#include "StationView.h"

#include "visual/Camera.h"
#include "visual/CurveVisuals.h"
#include "visual/EnvelopeVisuals.h"
#include "visual/MeshManager.h"
#include "visual/Scene.h"
#include "visual/TargetVisuals.h"
#include "visual/ViewPoses.h"
#include "visual/Visuals.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "station/Manager.h"
#include "selection/SelectableObject.h"
#include "selection/VisualSelection.h"
#include "support/Files.h"
#include "visual/MeshManager.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <Poly_Polygon3D.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <OgreEntity.h>
#include <OgreSubEntity.h>
#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgreSceneNode.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>

using namespace vtl::visual;
using visualtest::FixtureIds;
using Pos = vtl::rob::PosTemplate<float>;
using Dir = vtl::rob::DirTemplate<float>;

namespace {

// ---------------------------------------------------------------- without a scene

TEST(WorkEnvelopeSweep, RingsAndTrianglesFollowTheProfile)
{
    using P = vtl::rob::PosTemplate<double>;
    using D = vtl::rob::DirTemplate<double>;
    // The expected counts come from 51 rings with 50 gaps between them. Each ring holds one vertex
    // per profile point, and each gap holds two triangles per profile segment. Three points give 3
    // * 51 = 153 vertices and 2 * 50 * 2 = 200 triangles. A single point gives 51 vertices and no
    // segment, so no triangles.
    const struct
    {
        std::vector<P> profile;
        std::size_t vertices;
        std::size_t triangles;
    } cases[] = {
        {{P(1000, 0, 0), P(1200, 0, 500), P(900, 0, 1100)}, 153, 200},
        {{P(1000, 0, 0), P(1000, 0, 800)}, 102, 100},
        {{P(1000, 0, 0)}, 51, 0},
    };
    for (const auto& c : cases) {
        // The sweep takes one normal per profile point, so this list is sized from the profile. A
        // list of another length is refused, as the last check of the test shows.
        const std::vector<D> normals(c.profile.size(), D(1, 0, 0));
        const auto sweep = WorkEnvelope3DVisual::SweepProfile(c.profile, normals, 0, float(M_PI));
        EXPECT_EQ(sweep.vertices.size(), c.vertices);
        EXPECT_EQ(sweep.indices.size() / 3, c.triangles);
        // An index past the vertex list would make a triangle read memory outside it, so the loop
        // stops at the first bad one instead of reporting hundreds.
        for (std::uint32_t index : sweep.indices)
            ASSERT_LT(index, sweep.vertices.size());
    }

    // A straight two-point profile at radius 1000 keeps the expected positions simple. A quarter
    // turn takes (1000, 0) to (0, 1000), and a half turn takes it to (-1000, 0).
    const std::vector<P> profile{P(1000, 0, 0), P(1000, 0, 800)};
    const std::vector<D> normals{D(1, 0, 0), D(1, 0, 0)};
    // The first ring lies at the start angle, the last at the end angle.
    auto sweep = WorkEnvelope3DVisual::SweepProfile(profile, normals, float(M_PI / 2), float(M_PI));
    // Vertices are stored ring by ring, so front() belongs to the start angle and back() to the
    // end angle. Normals follow the same order and turn with the points.
    EXPECT_NEAR(sweep.vertices.front().y, 1000, 1e-3);
    EXPECT_NEAR(sweep.vertices.back().x, -1000, 1e-3);
    EXPECT_NEAR(sweep.normals.back().x, -1, 1e-6);
    // An end below the start sweeps the other way about Z.
    sweep = WorkEnvelope3DVisual::SweepProfile(profile, normals, 0, -float(M_PI / 2));
    EXPECT_NEAR(sweep.vertices.back().y, -1000, 1e-3);
    // Equal angles give coincident rings, not an error.
    sweep = WorkEnvelope3DVisual::SweepProfile(profile, normals, 1, 1);
    EXPECT_EQ(sweep.vertices.size(), 102u);
    // With two points per ring, vertex 100 is the first point of ring 51. It can therefore be
    // compared with vertex 0, the same profile point on the first ring.
    EXPECT_NEAR(sweep.vertices[0].x, sweep.vertices[100].x, 1e-9);

    // Two profile points with one normal is a length mismatch. It must be reported as an invalid
    // argument rather than read past the end of the shorter list.
    EXPECT_THROW(WorkEnvelope3DVisual::SweepProfile(profile, {D(1, 0, 0)}, 0, 1), std::invalid_argument);
}

TEST(ViewPoses, DistanceFramesTheBoxInTheVerticalFieldOfView)
{
    // The angle is in radians, about 36 degrees. The expected distances below use half of it, the
    // angle between the view axis and the upper or lower edge of the view.
    const float vfov = 0.6280f;
    const Dir along(0, 1, 0);
    // The box is centred on the origin, so the length of the returned position is the camera's
    // distance from the centre, whatever the viewing direction.
    const auto distance = [&](float halfSize, float aspect, float factor) {
        return (Pos(0, 0, 0) - viewPositionForBox(Pos(0, 0, 0), halfSize, along, vfov, aspect, factor)).length();
    };
    // The half-size is treated as the radius of a sphere that must touch the edges of the view,
    // hence the sine and not the tangent: 173.2 / sin(0.314) is about 561.
    EXPECT_NEAR(distance(173.2f, 2, 1), 173.2f / std::sin(vfov / 2), 0.01);
    EXPECT_FLOAT_EQ(distance(3, 2, 1), distance(10, 2, 1)) << "tiny boxes count as half-size 10";
    // An aspect of 2 needs no correction because the height is the tighter side. At 0.5 the width
    // is, and the distance is multiplied by 1 / 0.5 = 2.
    EXPECT_FLOAT_EQ(distance(100, 0.5f, 1), 2 * distance(100, 2, 1)) << "portrait views stand back by 1/aspect";
    // The factor scales the angle, not the distance. For half-size 100 the distance goes from
    // about 324 to 100 / sin(0.157), about 640, which is a little less than double, so the bound
    // is 1.9.
    EXPECT_GT(distance(100, 2, 0.5f), 1.9f * distance(100, 2, 1)) << "half the angle stays farther away";
    // Looking along +y only moves the camera in y. It ends up about 324 units before the centre,
    // near y = -304, while x stays at 10.
    const Pos p = viewPositionForBox(Pos(10, 20, 30), 100, along, vfov, 2, 1);
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_LT(p.y, 20) << "the camera stands behind the centre, looking along the direction";
}

TEST(ViewPoses, SmallestTurnTowardsADirection)
{
    // The start is deliberately not the identity, so a result worked out in world axes instead of
    // the camera's own would show up. The camera looks along its local -Z.
    const vtl::rob::RotationTemplate<float> current(0.3f, Dir(0, 1, 0));
    const vtl::rob::Vec3Template<float> looking = current * vtl::rob::Vec3Template<float>(0, 0, -1);
    EXPECT_TRUE(SmallestTurnTo(current, Dir(looking)).isApprox(current)) << "already looking there";

    // For the opposite direction the shortest turn has no unique axis, because every axis at right
    // angles to the view is equally good. The choice has to be fixed, or the camera could roll
    // unpredictably.
    const auto back = SmallestTurnTo(current, Dir(-looking));
    const auto backLooking = back * vtl::rob::Vec3Template<float>(0, 0, -1);
    EXPECT_NEAR(backLooking.dot(-looking), 1, 1e-5);
    // A half turn about the camera's X axis leaves that axis where it was, so comparing it before
    // and after tells this turn apart from one about Y.
    const auto xBefore = current * vtl::rob::Vec3Template<float>(1, 0, 0);
    const auto xAfter = back * vtl::rob::Vec3Template<float>(1, 0, 0);
    EXPECT_NEAR(xBefore.dot(xAfter), 1, 1e-5) << "a half turn about the camera's own X axis";

    // This direction is neither parallel nor opposite to the current view, so it takes the general
    // case, where the rotation axis follows from the two directions.
    const Dir target(1, 1, -1);
    const auto turned = SmallestTurnTo(current, target) * vtl::rob::Vec3Template<float>(0, 0, -1);
    EXPECT_NEAR(turned.dot(target), 1, 1e-5);
}

// ---------------------------------------------------------------- in the main window

// The camera is put back after each test: one of them places it on a part.
class BodyVisualsTest : public visualtest::StationView
{
protected:
    static Scene* scene() { return Scene::Get(); }

    // Looks a visual up by id and casts it. The result is null both for an id that is not
    // registered and for a visual of another type, so callers assert on it before use.
    template <typename T>
    static T* visual(std::uint32_t id)
    {
        return scene()->HasVisual(id) ? dynamic_cast<T*>(scene()->GetVisual(id)) : nullptr;
    }

    // Gives the material of the first sub-entity of the first entity attached to the visual's
    // node. Attached objects that are not entities are passed over, and a node without an entity
    // gives an empty string.
    static std::string entityMaterial(const Visual* visual)
    {
        for (Ogre::MovableObject* object : visual->getSceneNode()->getAttachedObjects())
            if (auto* entity = dynamic_cast<Ogre::Entity*>(object))
                return entity->getSubEntity(0)->getMaterialName();
        return {};
    }

    // A line without a material gives an empty string, so a comparison with an expected name fails
    // cleanly instead of dereferencing null.
    static std::string materialOf(const DynamicLines& line)
    {
        return line.getMaterial() ? line.getMaterial()->getName() : std::string();
    }

};

TEST_F(BodyVisualsTest, BodiesAreDrawnByTheirShapeType)
{
    // The scene is inspected inside a lambda on the render thread. A failed ASSERT in it returns
    // from the lambda alone: the rest of its steps are skipped, but code after the call would
    // still run.
    onRenderThread([&] {
        // A wire of three edges gives three edge visuals, in wire order.
        auto* curve = visual<CurveVisual>(FixtureIds::curveBody);
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->getType(), vtl::VisualType::Curve);
        EXPECT_EQ(curve->getParent(), scene()->GetVisual(FixtureIds::curve));
        const auto edges = curve->edgeVisuals();
        ASSERT_EQ(edges.size(), 3u);
        EXPECT_EQ(edges[0]->lineObject().getNumPoints(), 2u) << "a straight edge";
        EXPECT_GT(edges[1]->lineObject().getNumPoints(), 5u) << "the half circle";
        // rfind with start position 0 matches at the very beginning or not at all, so this is a
        // prefix test. What follows the path in the name is left open.
        EXPECT_EQ(edges[0]->getName().rfind("station://data/curve.brep", 0), 0u) << edges[0]->getName();

        // Selecting is done on the curve and checked on its edges, since the edges carry the lines
        // and the curve has to pass its state on to them.
        curve->setSelected();
        for (EdgeVisual* edge : edges)
            EXPECT_EQ(materialOf(edge->lineObject()), "BodyCurveSelected");
        curve->clearHighlightOrSelect();
        for (EdgeVisual* edge : edges)
            EXPECT_EQ(materialOf(edge->lineObject()), "BodyCurve");

        // Unlike the curve, a point shows its state through a colour and not a material name, so
        // the checks compare colour values before, during and after the selection.
        auto* point = visual<PointVisual>(FixtureIds::pointBody);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->getType(), vtl::VisualType::Point);
        EXPECT_LT((point->getPntPos() - Pos(25, 50, 75)).length(), 1e-6);
        EXPECT_EQ(point->getColor(), vtl::rob::ColorTemplate<float>(0.8f, 0.8f, 0.8f));
        point->setSelected();
        EXPECT_EQ(point->getColor(), vtl::rob::ColorTemplate<float>(0, 0.184f, 0.655f));
        point->clearHighlightOrSelect();
        EXPECT_EQ(point->getColor(), vtl::rob::ColorTemplate<float>(0.8f, 0.8f, 0.8f));

        // A preview point is gold and keeps its material when selected.
        auto* preview = static_cast<PointVisual*>(PointVisual::Build(scene()->GetWorldVisual(), Pos(1, 2, 3)));
        EXPECT_EQ(preview->getColor(), vtl::rob::ColorTemplate<float>(1, 0.843f, 0));
        preview->setSelected();
        EXPECT_EQ(preview->getColor(), vtl::rob::ColorTemplate<float>(0, 0.184f, 0.655f));
        // The preview hangs under the world visual and not under a fixture part, so it has to be
        // deleted here or it would stay in the scene for later tests.
        scene()->deleteVisual(preview);

        // The block's wire frame draws the box's twelve edges once each.
        Visual* block = scene()->GetVisual(FixtureIds::blockBody);
        // The wire frame is a child of the body's visual and is found by type. It stays null if
        // the body has none, which the assertion below catches.
        WireFrameVisual* frame = nullptr;
        for (Visual* child : block->getChildren())
            if (child->isType(vtl::VisualType::WireFrame))
                frame = static_cast<WireFrameVisual*>(child);
        ASSERT_NE(frame, nullptr);
        // Every box edge is met twice by the explorer (two faces), drawn once.
        const TopoDS_Shape& box = static_cast<SolidVisual*>(block)->getShape();
        // The indexed map keeps a shared edge once although two faces refer to it, so a box has 12
        // entries and not the 24 met while walking its faces.
        TopTools_IndexedMapOfShape boxEdges;
        TopExp::MapShapes(box, TopAbs_EDGE, boxEdges);
        ASSERT_EQ(boxEdges.Extent(), 12);
        std::size_t points = 0;
        // The shape maps number their entries from 1, so the loop runs up to and including
        // Extent().
        for (int i = 1; i <= boxEdges.Extent(); ++i) {
            TopTools_IndexedDataMapOfShapeListOfShape faces;
            TopExp::MapShapesAndAncestors(box, TopAbs_EDGE, TopAbs_FACE, faces);
            TopLoc_Location location;
            // An edge's polygon is stored per triangulation, so one of the adjoining faces is
            // needed to reach it. Either of the two will do; the first is taken.
            const TopoDS_Face& face = TopoDS::Face(faces.FindFromKey(boxEdges(i)).First());
            const auto triangulation = BRep_Tool::Triangulation(face, location);
            const auto polygon = BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(boxEdges(i)), triangulation, location);
            ASSERT_FALSE(polygon.IsNull());
            // A line list stores both ends of each segment. A polygon with 2 nodes adds 2 points
            // and one with 5 nodes adds 2 * 4 = 8, inner nodes being stored twice.
            points += 2 * std::size_t(polygon->NbNodes() - 1);

        }
        EXPECT_EQ(frame->lineObject().getNumPoints(), points);
        EXPECT_EQ(materialOf(frame->lineObject()), "WireFrame");
        // Each set of hidden faces names its own mesh.
        auto* solid = static_cast<SolidVisual*>(block);
        // Each call replaces the whole set of hidden faces rather than adding to it: after {3, 1},
        // passing {1} makes face 3 visible again.
        solid->setHiddenFaces({3, 1});
        EXPECT_EQ(solid->getCurrentMeshName(), solid->getMeshName() + "_3_1");
        EXPECT_FALSE(solid->isFaceVisible(3));
        solid->setHiddenFaces({1});
        EXPECT_EQ(solid->getCurrentMeshName(), solid->getMeshName() + "_1");
        EXPECT_TRUE(solid->isFaceVisible(3));
        // The empty set brings the full body back.
        solid->setHiddenFaces({});
        // A part passing its look down leaves the lines their own.
        scene()->GetVisual(FixtureIds::block)->setMaterial("MeshBody", "MeshBodySelected", "MeshBodyHighlighted");
        EXPECT_EQ(materialOf(frame->lineObject()), "WireFrame");
    });
}

TEST_F(BodyVisualsTest, ColourTextsOfAnotherFormAreRefusedInWords)
{
    const auto data = vtl::GetDataDir();
    {
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the file is complete before a visual reads it.
        std::ofstream(data / "hidden_color.xml") << "<root><bodycolor><color>magenta</color></bodycolor></root>";
        // The body colour is well formed and the colour of face 6 is not, so below the same file
        // must work for face 2 and be refused for face 6.
        std::ofstream(data / "block_color.xml")
            << "<root><bodycolor><color>#2050D0</color></bodycolor>"
               "<facecolor><index>6</index><color>#10C0</color></facecolor></root>";
    }
    vtl::AppLogger& log = vtl::AppLogger::inst();
    ASSERT_FALSE(log.file().empty());
    const std::string refusal = "the colour text \"magenta\" is not of the form #RRGGBB";
    // The log can already hold this text, so the check compares the count before and after rather
    // than looking for the text alone.
    const std::size_t before = korvelle::test::occurrences(log.file(), refusal);
    onRenderThread([&] {
        auto* mesh = visual<MeshVisual>(701);
        ASSERT_NE(mesh, nullptr);
        // Resetting reads the colour file again, so the bad text written above reaches a visual
        // that was built earlier. The exception comes straight to the caller here, unlike during a
        // build.
        EXPECT_THROW(mesh->resetColor(), std::runtime_error);
        // Five digits are refused, while the eight digits of the next call are accepted although
        // the message mentions only the six-digit form.
        EXPECT_THROW(mesh->setColor("#FF00F"), std::runtime_error);
        mesh->setColor("#FF00FF80");

        // Drawn again from the bad file, the body is refused with the reason
        // and leaves nothing registered; the part itself stays.
        auto* node = sdf::SdfManager::Get<sdf::SdfNode>(FixtureIds::hidden);
        // The part is deleted with its body and built again from the same node. The node belongs
        // to the station description and outlives its visual.
        scene()->deleteVisual(scene()->GetVisual(FixtureIds::hidden));
        EXPECT_NO_THROW(PartVisual::Build(scene()->buildChildVisual(node), node));
        EXPECT_TRUE(scene()->HasVisual(FixtureIds::hidden));
        EXPECT_FALSE(scene()->HasVisual(701));
        // Exactly one more line: the refusal is written once for the failed build, and the direct
        // calls above that threw added none.
        EXPECT_EQ(korvelle::test::occurrences(log.file(), refusal), before + 1);
        // A colour file that names no colour gives no text to refuse.
        std::ofstream(data / "hidden_color.xml") << "<root></root>";
        // The part's visual survived the failed build without a body, so it is deleted before the
        // second build to avoid two visuals for one id.
        scene()->deleteVisual(scene()->GetVisual(FixtureIds::hidden));
        PartVisual::Build(scene()->buildChildVisual(node), node);
        EXPECT_TRUE(scene()->HasVisual(701));

        auto* solid = visual<SolidVisual>(FixtureIds::blockBody);
        ASSERT_NE(solid, nullptr);
        // Clearing a face's highlight puts its own colour back, which means reading that colour
        // from the file. Face 6 has a bad entry there; face 2 has none and falls back to the body
        // colour.
        EXPECT_THROW(solid->clearHighLightFace(6), std::runtime_error);
        EXPECT_THROW(solid->setFaceColor(2, std::string("green")), std::runtime_error);
        EXPECT_NO_THROW(solid->clearHighLightFace(2)) << "the body colour still reads";
        // Replacing the file takes effect at the next call, with no rebuild of the body in
        // between.
        std::ofstream(data / "block_color.xml") << "<root></root>";
        EXPECT_NO_THROW(solid->clearHighLightFace(6));
        EXPECT_NO_THROW(solid->setFaceColor(6, std::string()));
    });
}

TEST_F(BodyVisualsTest, EveryFaceVisibilityCallRebuildsTheBodyInItsNormalLook)
{
    onRenderThread([&] {
        auto* solid = visual<SolidVisual>(FixtureIds::blockBody);
        ASSERT_NE(solid, nullptr);
        const std::string normal = entityMaterial(solid);
        // Each value comes twice, so the list covers real changes as well as calls that ask for
        // the state the face already has. Both must rebuild the body.
        for (const bool visible : {false, false, true, true}) {
            // The body is selected before each call so that the normal material afterwards proves
            // a rebuild. Without this step an unchanged entity would pass the check too.
            solid->setSelected();
            ASSERT_NE(entityMaterial(solid), normal);
            solid->setFaceVisible(3, visible);
            EXPECT_EQ(entityMaterial(solid), normal) << "face 3 made " << (visible ? "visible" : "hidden");
            EXPECT_EQ(solid->isFaceVisible(3), visible);
        }
        EXPECT_EQ(solid->getEntity()->getName(), solid->getName());

        // A ghost of a body with a hidden face shows the mesh drawn now, under
        // the name of that mesh and the ghost's id.
        solid->setFaceVisible(3, false);
        // The copy gives a wrapped result, which is unwrapped before the cast. The ghost is put
        // under the world visual and not beside the original.
        auto* ghost = static_cast<SolidVisual*>(*solid->copy(scene()->GetWorldVisual()));
        EXPECT_EQ(ghost->getEntity()->getMesh()->getName(), solid->getCurrentMeshName());
        // The id keeps the ghost's entity name apart from others that show the same mesh, since
        // Ogre refuses two entities of one name in a scene manager.
        EXPECT_EQ(ghost->getEntity()->getName(), solid->getCurrentMeshName() + std::to_string(ghost->getId()));
        EXPECT_EQ(entityMaterial(ghost), "TransBody");
        delete ghost;
        solid->setFaceVisible(3, true);
    });
}

TEST_F(BodyVisualsTest, AnUnknownRenderOperationTypeIsAProgrammingError)
{
    // A process with a render thread cannot simply be forked and carried on. The threadsafe style
    // runs the test binary anew for the death check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The value 3 is cast to the enumeration to get past the type system. The death happens in the
    // child process, so the station of this process is untouched.
    EXPECT_DEATH(onRenderThread([] { DynamicLines lines(static_cast<RenderOpType>(3)); }),
                 "unknown render operation type");
}

TEST_F(BodyVisualsTest, BodiesTakeTheSensingOfTheirPartAndTheMaterialOfTheirElement)
{
    onRenderThread([&] {
        auto* selection = vtl::selection::VisualSelection::Get();
        // One body each of a solid part, a robot link and a curve, so the rule is checked on
        // different kinds of visual.
        const std::uint32_t bodies[] = {FixtureIds::blockBody, FixtureIds::firstLinkPart + 100, FixtureIds::curveBody};
        for (std::uint32_t id : bodies) {
            Visual* body = scene()->GetVisual(id);
            ASSERT_TRUE(selection->hasVisual(body)) << id;
            EXPECT_TRUE(selection->getObject(body)->detectable) << id;
        }
        Visual* point = scene()->GetVisual(FixtureIds::pointBody);
        ASSERT_TRUE(selection->hasVisual(point));
        EXPECT_FALSE(selection->getObject(point)->detectable) << "points are picked, never sensed";
        // The block's body names no material: it is drawn in "Body", whose
        // selected and highlighted forms tint it.
        auto* block = visual<SolidVisual>(FixtureIds::blockBody);
        EXPECT_EQ(entityMaterial(block), "Body");
        block->setSelected();
        EXPECT_EQ(entityMaterial(block), "BodySelected");
        block->clearHighlightOrSelect();

        // Parts that sensors must not see: their bodies, built again, are
        // still pickable but never sensed.
        for (std::uint32_t id : bodies) {
            auto* node = sdf::SdfManager::Get<sdf::SdfNode>(id);
            // The flag is set on the parent element, the part, and not on the body. The visual
            // keeps what it was built with, so the body has to be built again to pick up the
            // change.
            node->getElement()->parent()->Set("detectable", false);
            // The parent has to be fetched before the body's visual is deleted, because the
            // pointer is reached through that visual.
            Visual* part = scene()->GetVisual(id)->getParent();
            scene()->deleteVisual(scene()->GetVisual(id));
            Visual* rebuilt = PartVisual::BuildBody(part, node);
            ASSERT_NE(rebuilt, nullptr) << id;
            ASSERT_TRUE(selection->hasVisual(rebuilt)) << id;
            EXPECT_FALSE(selection->getObject(rebuilt)->detectable) << id;
            // A face hidden and shown again registers the body anew: it
            // stays out of the sensors' sight.
            if (auto* solid = dynamic_cast<SolidVisual*>(rebuilt)) {
                // Changing a face's visibility swaps the body's entity, and a new registration
                // that fell back to a default would make the body detectable again.
                solid->setFaceVisible(1, false);
                EXPECT_FALSE(selection->getObject(solid)->detectable) << id;
                solid->setVisible(true, true);
                EXPECT_FALSE(selection->getObject(solid)->detectable) << id;
            }
        }

        // A solid of no station object: red, its faces counted with or
        // without an entity, and the one-material solid in the registry.
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
        // This solid is built from a bare shape with no node behind it, so there is no colour file
        // and no part to take settings from.
        auto* loose = SolidVisual::Build(scene()->GetWorldVisual(), box, "Body", "BodySelected", "BodyHighlighted");
        EXPECT_EQ(loose->getFacesNum(), 6u);
        const auto red = MeshManager::GetFaceColor(loose, 1);
        // The components are fractions of 255: 0xED is 237, giving about 0.929, 0x1C gives about
        // 0.110 and 0x24 about 0.141.
        EXPECT_NEAR(red[0], 0xED / 255.f, 1e-4);
        EXPECT_NEAR(red[1], 0x1C / 255.f, 1e-4);
        EXPECT_NEAR(red[2], 0x24 / 255.f, 1e-4);
        scene()->deleteVisual(loose);
        // This kind of solid is registered with the scene but not with the selection, so it can be
        // found by id and yet not picked.
        auto* preview = SolidVisual::BuildWithMaterial(scene()->GetWorldVisual(), box, "PreviewFace");
        EXPECT_TRUE(scene()->HasVisual(preview->getId()));
        EXPECT_FALSE(selection->hasVisual(preview));
        preview->setSelected();
        EXPECT_EQ(entityMaterial(preview), "PreviewFace") << "no selected material of its own";
        scene()->deleteVisual(preview);
        // A default-constructed shape is null. It must give a visual without an entity and with
        // zero counts, not an exception.
        auto* empty = SolidVisual::BuildWithMaterial(scene()->GetWorldVisual(), TopoDS_Shape(), "PreviewFace");
        EXPECT_TRUE(empty->hasNoEntity());
        EXPECT_EQ(empty->getFacesNum(), 0u);
        EXPECT_EQ(empty->getTrianglesNum(), 0u);
        scene()->deleteVisual(empty);
        auto* faces = SolidVisual::BuildWithMaterial(scene()->GetWorldVisual(), box, "PreviewFace");
        // Faces are numbered from 1. Hiding them one by one also passes through the step where the
        // last visible face goes and no mesh is left to draw.
        for (int i = 1; i <= 6; ++i)
            faces->setFaceVisible(std::uint64_t(i), false);
        EXPECT_TRUE(faces->hasNoEntity()) << "every face hidden";
        EXPECT_EQ(faces->getFacesNum(), 6u) << "faces still count the face map";
        scene()->deleteVisual(faces);
    });
}

TEST_F(BodyVisualsTest, APreviewedCurveIsOneStripThroughItsPointsRegisteredNowhere)
{
    onRenderThread([&] {
        const std::vector<Pos> points{Pos(0, 0, 0), Pos(100, 0, 0), Pos(100, 50, 20)};
        // The three points make a strip with two segments. A line list would store the middle
        // point twice and hold four points, so the size check below tells the two forms apart.
        LineVisual* line = LineVisual::Build(scene()->GetWorldVisual(), &points);
        EXPECT_EQ(line->getName().rfind("previewedCurveVisual", 0), 0u) << line->getName();
        ASSERT_EQ(line->getLines().size(), 1u);
        const auto& drawn = line->getLines()[0]->getPoints();
        ASSERT_EQ(drawn.size(), points.size());
        // The distance must be exactly 0: the points reach the line unchanged, without offset or
        // rounding.
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ((drawn[i] - points[i]).length(), 0) << i;
        EXPECT_EQ(materialOf(*line->getLines()[0]), "PreviewCurve");
        EXPECT_FALSE(scene()->HasVisual(line->getId()));
        EXPECT_FALSE(vtl::selection::VisualSelection::Get()->hasVisual(line));
        // The scene has no entry for this visual, so it is deleted directly and not by way of the
        // scene.
        delete line;
    });
}

// A body with one face that carries no triangulation is drawn from the
// others; the missing face is logged once the mesh is built, and a body with
// nothing visible to draw gives no mesh and no such line.
TEST_F(BodyVisualsTest, APreviewedTriangleMeshIsOneLineListOfItsSegmentsInOrder)
{
    onRenderThread([&] {
        // The segments share the point (10, 0, 0). A line list keeps it twice, at positions 1 and
        // 2, so two segments give four points.
        const std::vector<std::pair<Pos, Pos>> segments{{Pos(0, 0, 0), Pos(10, 0, 0)}, {Pos(10, 0, 0), Pos(0, 10, 5)}};
        Visual* preview = CreateTriangleMeshVisual(segments, scene()->GetWorldVisual());
        auto* lines = dynamic_cast<LineVisual*>(preview);
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(preview->getName().rfind("previewed mesh", 0), 0u) << preview->getName();
        EXPECT_EQ(preview->getType(), vtl::VisualType::None);
        ASSERT_EQ(lines->getLines().size(), 1u);
        EXPECT_EQ(lines->getLines()[0]->getOperationType(), RenderOpType::LineList);
        const auto& drawn = lines->getLines()[0]->getPoints();
        ASSERT_EQ(drawn.size(), 4u);
        // Segment i occupies positions 2 * i and 2 * i + 1, start before end. Swapped ends or
        // merged points would break this mapping.
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(drawn[2 * i].distance(segments[i].first), 0) << i;
            EXPECT_EQ(drawn[2 * i + 1].distance(segments[i].second), 0) << i;
        }
        EXPECT_EQ(materialOf(*lines->getLines()[0]), "PreviewCurve");
        preview->setSelected();
        EXPECT_EQ(materialOf(*lines->getLines()[0]), "PreviewCurve") << "selecting it keeps its look";
        scene()->deleteVisual(preview);
    });
}

TEST_F(BodyVisualsTest, FaceWithoutTriangulationIsReportedAfterTheBuild)
{
    // The faces are built by hand to control which of them has triangles. Making a face creates
    // its geometry only; nothing here runs a mesher.
    TopoDS_Face meshed = BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), 0, 10, 0, 10).Face();
    // Three nodes, one triangle and no texture coordinates. Nodes and triangles are numbered from
    // 1, and the triangle refers to its nodes by those numbers.
    Handle(Poly_Triangulation) triangulation = new Poly_Triangulation(3, 1, Standard_False);
    triangulation->SetNode(1, gp_Pnt(0, 0, 0));
    triangulation->SetNode(2, gp_Pnt(10, 0, 0));
    triangulation->SetNode(3, gp_Pnt(0, 10, 0));
    triangulation->SetTriangle(1, Poly_Triangle(1, 2, 3));
    BRep_Builder builder;
    // Attaches the triangulation to the face. This has to come before the face is added to the
    // compound and the visual is built from it.
    builder.UpdateFace(meshed, triangulation);
    const TopoDS_Face bare = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 5), gp::DZ()), 0, 10, 0, 10).Face();
    TopoDS_Compound body;
    builder.MakeCompound(body);
    // The order of adding sets the face numbers: the meshed face becomes 1 and the bare one 2,
    // which is the number in the expected warning.
    builder.Add(body, meshed);
    builder.Add(body, bare);

    vtl::AppLogger& log = vtl::AppLogger::inst();
    ASSERT_FALSE(log.file().empty());
    const std::string warning = "Face 2 of 'Patchy' has no triangulation, it is missing in rendering";
    const std::size_t before = korvelle::test::occurrences(log.file(), warning);
    onRenderThread([&] {
        auto* solid = SolidVisual::Build(scene()->GetWorldVisual(), body, "Patchy");
        ASSERT_NE(solid, nullptr);
        EXPECT_FALSE(solid->hasNoEntity()) << "the triangulated face is drawn";
        EXPECT_EQ(korvelle::test::occurrences(log.file(), warning), before + 1);
        // Asking for the mesh directly builds it again and so logs the warning a second time. Its
        // 3 vertices are those of the single triangle.
        const std::unique_ptr<Mesh> mesh =
            MeshManager::getShapeMesh(solid->getShape(), solid->getFaceMap(), solid, nullptr);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getVertexCount(), 3u);
        EXPECT_EQ(korvelle::test::occurrences(log.file(), warning), before + 2);
        // With face 1 hidden the remaining face has no triangles, so no mesh comes back. The
        // warning belongs to a finished mesh, so its count stays at before + 2.
        solid->setHiddenFaces({1});
        EXPECT_EQ(MeshManager::getShapeMesh(solid->getShape(), solid->getFaceMap(), solid, nullptr), nullptr)
            << "only the bare face is left";
        EXPECT_EQ(korvelle::test::occurrences(log.file(), warning), before + 2);
        solid->setHiddenFaces({});

        // A body with nothing to draw keeps its user count without a mesh;
        // another load builds again and keeps the count, a release ends it.
        testing::internal::CaptureStdout();
        solid->setFaceVisible(1, false);
        EXPECT_EQ(testing::internal::GetCapturedStdout().find("no mesh: "), std::string::npos)
            << "only the factory of station bodies says so";
        EXPECT_TRUE(solid->hasNoEntity());
        // The name depends on the hidden faces, so it is read while face 1 is hidden. The user
        // count below is kept under this name.
        const std::string name = solid->getCurrentMeshName();
        EXPECT_EQ(MeshManager::Get()->shapeUsers(name), 1u);
        // The load fails for want of triangles, yet it must neither add a user nor drop the
        // existing one: the count is 1 before and after.
        EXPECT_THROW(MeshManager::Get()->loadShape(solid), vtl::visual::NoTriangleMesh);
        EXPECT_EQ(MeshManager::Get()->shapeUsers(name), 1u);
        MeshManager::Get()->removeOgreMesh(name);
        EXPECT_EQ(MeshManager::Get()->shapeUsers(name), 0u);
        // Showing the face again gives the body a drawable mesh after its earlier one was
        // released, so the release must not have left it unusable.
        solid->setFaceVisible(1, true);
        EXPECT_FALSE(solid->hasNoEntity());
        scene()->deleteVisual(solid);
    });
}

TEST_F(BodyVisualsTest, CurveArrowsMarkTheStartOrTheReversedEnd)
{
    // The flag picks the end of the curve: false puts the arrow on the first edge, true on the
    // last, pointing back along it.
    scene()->addCurveArrow(FixtureIds::curveBody, false);
    visualtest::Settle();
    onRenderThread([&] {
        const auto edges = visual<CurveVisual>(FixtureIds::curveBody)->edgeVisuals();
        ASSERT_EQ(edges.size(), 3u);
        MeshVisual* arrow = edges.front()->getArrow();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(edges.back()->getArrow(), nullptr);
        EXPECT_EQ(arrow->getMeshName(), "mfg_arrow");
        // The first edge runs from (0, 0, 0) to (600, 0, 0): the tail sits on
        // its start and the tip 33 units along +x.
        const auto pose = arrow->getPose();
        EXPECT_LT((pose.pos - Pos(0, 0, 0)).length(), 1e-3);
        // The arrow model points along its local Z and is 33 long. Transforming (0, 0, 33) by the
        // pose therefore gives the tip and checks position and direction together.
        const Pos tip = pose * Pos(0, 0, 33);
        EXPECT_LT((tip - Pos(33, 0, 0)).length(), 1e-3);
    });
    // The first arrow is removed before the reversed one is asked for, so the check that the first
    // edge has none also covers the removal.
    scene()->clearCurveArrow(FixtureIds::curveBody);
    scene()->addCurveArrow(FixtureIds::curveBody, true);
    visualtest::Settle();
    onRenderThread([&] {
        const auto edges = visual<CurveVisual>(FixtureIds::curveBody)->edgeVisuals();
        EXPECT_EQ(edges.front()->getArrow(), nullptr);
        MeshVisual* arrow = edges.back()->getArrow();
        ASSERT_NE(arrow, nullptr);
        // The last edge runs from (600, 400, 0) to (0, 400, 0): the tail on
        // its end, pointing back along it (+x).
        const auto pose = arrow->getPose();
        EXPECT_LT((pose.pos - Pos(0, 400, 0)).length(), 1e-3);
        EXPECT_LT((pose * Pos(0, 0, 33) - Pos(33, 400, 0)).length(), 1e-3);
    });
}

TEST_F(BodyVisualsTest, EdgePolylinesDropPointsThatAreNotFinite)
{
    onRenderThread([&] {
        const double inf = std::numeric_limits<double>::infinity();
        // The array runs from 1 to 5, hence the shift by one when it is filled from the C array
        // below.
        TColgp_Array1OfPnt nodes(1, 5);
        const gp_Pnt points[5] = {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(inf, 0, 0), gp_Pnt(3, 0, 0),
                                  gp_Pnt(4, 0, 0)};
        for (int i = 0; i < 5; ++i)
            nodes(i + 1) = points[i];
        TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0)).Edge();
        // Attaches the polygon to the edge. The visuals draw from these nodes, so the infinite one
        // reaches them although the edge's own line is finite.
        BRep_Builder().UpdateEdge(edge, new Poly_Polygon3D(nodes));

        // The wire frame drops both segments touching the node; the edge
        // visual only the node, joining its neighbours.
        auto* frame = WireFrameVisual::Build(scene()->GetWorldVisual(), edge);
        // Five nodes make four segments. The two that touch node 3 are dropped, leaving 0-1 and
        // 3-4, each stored as two points.
        EXPECT_EQ(frame->lineObject().getNumPoints(), 4u);
        // The material names are passed as normal, highlighted, selected. The edge visual is a
        // strip, so its count of 4 means five nodes less one, not two segments as in the wire
        // frame.
        const auto built = CreateEdgeVisual(scene()->GetWorldVisual(), "test_edge_", edge, "BodyCurve",
                                            "BodyCurveHighlighted", "BodyCurveSelected", true);
        ASSERT_TRUE(built.has_value());
        EXPECT_EQ((*built)->lineObject().getNumPoints(), 4u);
        EXPECT_EQ((*built)->getType(), vtl::VisualType::GeneratedEdge);
        (*built)->setHighlighted();
        EXPECT_EQ(materialOf((*built)->lineObject()), "BodyCurveHighlighted") << "highlighted name comes first";

        // One node gives no segment; no polygon gives no edge visual.
        TColgp_Array1OfPnt one(1, 1);
        one(1) = gp_Pnt(0, 0, 0);
        TopoDS_Edge single = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge();
        BRep_Builder().UpdateEdge(single, new Poly_Polygon3D(one));
        auto* empty = WireFrameVisual::Build(scene()->GetWorldVisual(), single);
        // With nothing to draw the wire frame still exists, only without points, whereas
        // CreateEdgeVisual reports a missing polygon by returning no value.
        EXPECT_EQ(empty->lineObject().getNumPoints(), 0u);
        const TopoDS_Edge bare = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge();
        EXPECT_FALSE(CreateEdgeVisual(scene()->GetWorldVisual(), "x", bare, "a", "b", "c", false).has_value());

        // The casts give the braced list one common element type, since the three pointers have
        // different classes.
        for (Visual* v : {static_cast<Visual*>(frame), static_cast<Visual*>(*built), static_cast<Visual*>(empty)})
            scene()->deleteVisual(v);
    });
}

TEST_F(BodyVisualsTest, RobotHasItsWristAndItsReachEnvelopes)
{
    using P = vtl::rob::PosTemplate<double>;
    using D = vtl::rob::DirTemplate<double>;
    const std::uint32_t wristId = 120;
    // The profile is attached to this link and not to the robot's base, so that the flat outline
    // follows the link's motion.
    const std::uint32_t anchor = FixtureIds::firstLink + 1;
    const std::vector<P> profile{P(300, 0, 100), P(600, 0, 500), P(200, 0, 900)};
    const std::vector<D> normals(3, D(1, 0, 0));
    scene()->addWorkEnvelopeVisual(FixtureIds::robot, anchor, profile, normals, 0, float(M_PI));
    // Adding again replaces the pair.
    scene()->addWorkEnvelopeVisual(FixtureIds::robot, anchor, profile, normals, 0, float(M_PI));
    visualtest::Settle();
    // Both pointers are filled in the first lambda and used again in a later one. They stay valid
    // until the envelopes are removed further down.
    WorkEnvelope2DVisual* flat = nullptr;
    WorkEnvelope3DVisual* swept = nullptr;
    onRenderThread([&] {
        Visual* wrist = scene()->GetVisual(wristId);
        EXPECT_EQ(wrist->getType(), vtl::VisualType::Wrist);
        EXPECT_EQ(wrist->getParent(), scene()->GetVisual(FixtureIds::firstLink + 6));

        auto* robot = visual<ManipulatorVisual>(FixtureIds::robot);
        ASSERT_NE(robot, nullptr);
        flat = dynamic_cast<WorkEnvelope2DVisual*>(robot->getWorkEnvelope2DVisual());
        swept = dynamic_cast<WorkEnvelope3DVisual*>(robot->getWorkEnvelope3DVisual());
        ASSERT_NE(flat, nullptr);
        ASSERT_NE(swept, nullptr);
        // The same arithmetic as in the sweep test: three profile points on 51 rings give 153
        // vertices, and two segments over 50 gaps give 200 triangles.
        EXPECT_EQ(swept->vertexCount(), 153u);
        EXPECT_EQ(swept->triangleCount(), 200u);
        EXPECT_EQ(swept->getParent(), robot);
        EXPECT_EQ(flat->getParent(), scene()->GetVisual(anchor)) << "the outline turns with the first axis";
        EXPECT_EQ(flat->pointCount(), 3u);
        EXPECT_FALSE(swept->isVisible()) << "the surface starts hidden";
        EXPECT_TRUE(flat->isVisible());
        int envelopes = 0;
        // Adds 1 for each child of the envelope type. The outline hangs under the anchor link, so
        // what is counted here is the swept surface.
        for (Visual* child : robot->getChildren())
            envelopes += child->isType(vtl::VisualType::WorkEnvelope);
        EXPECT_EQ(envelopes, 1) << "one surface after adding twice";
    });
    // The first flag is for the flat outline and the second for the swept surface. This call
    // reverses the state the pair starts in.
    scene()->updateWorkEnvelopeVisual(FixtureIds::robot, false, true);
    visualtest::Settle();
    onRenderThread([&] {
        EXPECT_FALSE(flat->isVisible());
        EXPECT_TRUE(swept->isVisible());
    });
    const QImage shown = visualtest::Settle();
    // The picture is saved only if the variable names a directory; without it the test leaves no
    // file behind.
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        shown.save(QString::fromLocal8Bit(shots) + QStringLiteral("/work-envelope.png"));
    scene()->removeWorkEnvelopeVisual(FixtureIds::robot);
    visualtest::Settle();
    onRenderThread([&] {
        auto* robot = visual<ManipulatorVisual>(FixtureIds::robot);
        // The robot must drop its own pointers on removal. The local ones dangle by now, so the
        // check goes through the robot, and the visibility call after it has to cope with null.
        EXPECT_EQ(robot->getWorkEnvelope2DVisual(), nullptr);
        EXPECT_EQ(robot->getWorkEnvelope3DVisual(), nullptr);
        robot->setWorkEnvelopeVisible(true, true);  // nothing to show
    });
}

TEST_F(BodyVisualsTest, ViewPosesFrameTheSceneOrOneVisual)
{
    Camera* camera = Camera::Get();
    vtl::rob::PoseTemplate<float> start;
    {
        // The camera is shared with the render thread, so it is read from this thread under the
        // scene's mutex. The inner block ends the lock before the pose functions are called.
        std::lock_guard lock(scene()->mutex());
        start = camera->getWorldPose();
    }
    // The camera looks along its local -Z, so turning that axis by a pose's rotation gives the
    // viewing direction in the world.
    const auto looking = [](const vtl::rob::PoseTemplate<float>& pose) {
        return pose.rotation() * vtl::rob::Vec3Template<float>(0, 0, -1);
    };

    // Looking along the current direction keeps the orientation.
    const auto all = scene()->getViewAllPose();
    EXPECT_NEAR(looking(all).dot(looking(start)), 1, 1e-5);

    // Focus on a part keeps the orientation and puts the part ahead.
    const auto onBlock = scene()->getVisualFocusPose(FixtureIds::block);
    EXPECT_TRUE(onBlock.rotation().isApprox(start.rotation()));
    Pos blockCentre;
    float vfov = 0;
    {
        std::lock_guard lock(scene()->mutex());
        // The box is read in world coordinates, since the focus pose is in world coordinates too
        // and the part may be placed anywhere.
        const auto box = scene()->GetVisual(FixtureIds::blockBody)->getSceneNode()->_getWorldAABB();
        blockCentre = Pos(box.getCenter().x, box.getCenter().y, box.getCenter().z);
        vfov = camera->getVFOV();
    }
    const auto toCentre = blockCentre - onBlock.pos;
    // The block's half extents are 250, 200 and 150, so its half diagonal is sqrt(125000), about
    // 353.6. The distance is this radius over the sine of half the field of view.
    EXPECT_NEAR(toCentre.length(), std::sqrt(250.0f * 250 + 200 * 200 + 150 * 150) / std::sin(vfov / 2), 1.0f);
    // Dividing by the length turns the dot product into a cosine. A value of 1 means the centre
    // lies exactly ahead.
    EXPECT_NEAR(looking(onBlock).dot(toCentre) / toCentre.length(), 1, 1e-4);

    // A frame is framed with half the angle; a joint has nothing to frame.
    const auto onFrame = scene()->getVisualFocusPose(FixtureIds::frame);
    EXPECT_TRUE(onFrame.rotation().isApprox(start.rotation()));
    const auto onJoint = scene()->getVisualFocusPose(111);
    // With no box to frame, the position has to stay at the camera's current place rather than
    // jump to the origin.
    EXPECT_LT((onJoint.pos - start.pos).length(), 1e-3);

    // A standard view: looking along +y with Z up.
    const auto fromFront = scene()->getViewPoseForDir(Dir(0, 1, 0), Dir(0, 0, 1));
    EXPECT_NEAR(looking(fromFront).y, 1, 1e-5);
    // The viewing direction alone leaves the roll open. Checking that the camera's local Y points
    // along world Z fixes it.
    EXPECT_NEAR((fromFront.rotation() * vtl::rob::Vec3Template<float>(0, 1, 0)).z, 1, 1e-5);

    // The view centre turns towards the origin without moving.
    const auto centre = scene()->getViewCenterPose();
    EXPECT_LT((centre.pos - start.pos).length(), 1e-3);
    const auto toOrigin = Pos(0, 0, 0) - start.pos;
    EXPECT_NEAR(looking(centre).dot(toOrigin) / toOrigin.length(), 1, 1e-5);

    // Placing the camera at once.
    scene()->setCameraPose(onBlock);
    // The pose is read back only after the scene has settled, and again under the mutex.
    visualtest::Settle();
    std::lock_guard lock(scene()->mutex());
    EXPECT_LT((camera->getWorldPosition() - onBlock.pos).length(), 1e-2);
}

// ---------------------------------------------------------------- frames and polylines

// A frame's axes as the points of its three line lists, x first.
std::vector<std::vector<float>> axisStations(const FrameVisual& frame)
{
    // Only the coordinate along each axis is kept, so {0, 40} describes one segment from the
    // origin to 40. Offsets to the side do not appear in the result.
    std::vector<std::vector<float>> axes;
    for (std::size_t axis = 0; axis < frame.getLines().size(); ++axis) {
        std::vector<float>& along = axes.emplace_back();
        for (const Pos& p : frame.getLines()[axis]->getPoints())
            along.push_back(p[unsigned(axis)]);
    }
    return axes;
}

TEST_F(BodyVisualsTest, FramesTakeTheirKindsSizeAndPreviewFramesAreGoldenDashes)
{
    // The lengths below are worked out for a frame size of 40. With another setting each of them
    // would be off, so the test stops here first.
    ASSERT_EQ(scene()->getSettings().frameSize, 40u);
    onRenderThread([&] {
        // Kind 0 stands for a plain frame.
        auto* plain = new FrameVisual(scene()->GetWorldVisual(), 12, "", vtl::VisualType::None);
        EXPECT_EQ(plain->getType(), vtl::VisualType::Frame);
        EXPECT_EQ(plain->getId(), 12u);
        EXPECT_EQ(plain->getName().rfind("__FRAME_12__", 0), 0u) << plain->getName();
        for (const auto& along : axisStations(*plain))
            EXPECT_EQ(along, (std::vector<float>{0, 40}));
        delete plain;
    });

    // Dashes 1.618 steps long with gaps of one step, cut to whole units.
    scene()->createPreviewedFrameVisual(5, false);
    scene()->createPreviewedFrameVisual(6, true);
    onRenderThread([&] {
        FrameVisual* dashed = scene()->getPreviewedFrameVisual(5);
        ASSERT_NE(dashed, nullptr);
        EXPECT_EQ(dashed->getName().rfind("frame", 0), 0u) << dashed->getName();
        EXPECT_EQ(dashed->getType(), vtl::VisualType::Frame);
        EXPECT_FALSE(dashed->isVisible());
        EXPECT_EQ(materialOf(*dashed->getLines()[0]), "RedFrameLineSelected");
        EXPECT_EQ(materialOf(*dashed->getLines()[2]), "BlueFrameLineSelected");
        // Three dashes and two gaps make 3 * 1.618 + 2 = 6.854 steps, so a step is 40 / 6.854,
        // about 5.84. A dash of 9.44 is cut to 9 and a gap to 5, which gives 0-9, 14-23 and 28-40.
        // The last dash runs on to the full length and takes up the remainder.
        for (const auto& along : axisStations(*dashed))
            EXPECT_EQ(along, (std::vector<float>{0, 9, 14, 23, 28, 40}));
        for (const auto& along : axisStations(*scene()->getPreviewedFrameVisual(6)))
            EXPECT_EQ(along, (std::vector<float>{0, 40}));

        // Count 0 counts as 1: one solid segment per axis.
        FrameVisual* single = FrameVisual::Build(scene()->GetWorldVisual(), 0u);
        for (const auto& along : axisStations(*single))
            EXPECT_EQ(along, (std::vector<float>{0, 40}));
        EXPECT_FALSE(scene()->HasVisual(single->getId()));
        scene()->deleteVisual(single);
    });
    // Previewed frames are held by the scene under their own ids, so they are removed through it
    // and not deleted as visuals.
    scene()->removePreviewedFrameVisual(5);
    scene()->removePreviewedFrameVisual(6);
}

TEST_F(BodyVisualsTest, PolylinesCarryTheOrangeArrowAndGoWithTheirParent)
{
    const std::vector<Pos> corner{Pos(0, 0, 0), Pos(10, 0, 0), Pos(10, 10, 0)};
    scene()->drawPolyline(corner, 0, true);
    scene()->drawPolyline({Pos(0, 0, 0)}, 0, false);
    visualtest::Settle();
    onRenderThread([&] {
        // The list keeps the order of drawing, so index 0 is the corner with the arrow and index 1
        // is the single point.
        const auto& polylines = scene()->getPolylineVisuals();
        ASSERT_EQ(polylines.size(), 2u);
        EXPECT_NE(polylines[0]->getId(), polylines[1]->getId());
        for (Visual* polyline : polylines) {
            EXPECT_EQ(polyline->getName(), "polyline" + std::to_string(polyline->getId()));
            EXPECT_FALSE(scene()->HasVisual(polyline->getId()));
            EXPECT_FALSE(vtl::selection::VisualSelection::Get()->hasVisual(polyline));
        }
        EXPECT_TRUE(polylines[1]->getChildren().empty()) << "one point, no arrow";

        // The arrow is the orange "mfg_arrow", tail on the first point,
        // 33 long along the first segment.
        ASSERT_EQ(polylines[0]->getChildren().size(), 1u);
        auto* arrow = dynamic_cast<MeshVisual*>(polylines[0]->getChildren()[0]);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->getMeshName(), "mfg_arrow");
        EXPECT_EQ(entityMaterial(arrow), "Axis");
        // The colour is not part of the shared material "Axis" but a parameter set on the
        // sub-entity. 0xA7 is 167, about 0.655, and 0x25 is 37, about 0.145.
        const Ogre::Vector4 orange(1, 0xA7 / 255.0f, 0x25 / 255.0f, 1);
        EXPECT_TRUE(arrow->getEntity()->getSubEntity(0)->getCustomParameter(0).positionEquals(orange, 1e-4f));
        const auto pose = arrow->getPose();
        EXPECT_LT(pose.pos.length(), 1e-4);
        EXPECT_LT((pose * Pos(0, 0, 33) - Pos(33, 0, 0)).length(), 1e-3);
    });
    scene()->removePolylines();
    visualtest::Settle();
    onRenderThread([&] { EXPECT_TRUE(scene()->getPolylineVisuals().empty()); });

    // A polyline deleted with its parent leaves the scene's list with it, so
    // the next removal does not delete it again.
    unsigned holderId = 0;
    onRenderThread([&] {
        // A generated transient id avoids a clash with the fixture's own ids. The holder is
        // registered so that the drawing call below can find it as a parent.
        holderId = sdf::SdfManager::GenerateTransientId();
        scene()->registerVisual(new Visual(holderId, "polyline holder", scene()->GetWorldVisual()));
    });
    scene()->drawPolylines({corner, corner}, holderId, true);
    visualtest::Settle();
    onRenderThread([&] {
        ASSERT_EQ(scene()->getPolylineVisuals().size(), 2u);
        EXPECT_EQ(scene()->getPolylineVisuals()[0]->getParent(), scene()->GetVisual(holderId));
        // The holder takes its two children with it. The list has to lose their pointers at the
        // same moment, because the scene would otherwise keep pointers to deleted visuals.
        scene()->deleteVisual(scene()->GetVisual(holderId));
        EXPECT_TRUE(scene()->getPolylineVisuals().empty());
    });
    scene()->removePolylines();
    visualtest::Settle();
}

} // namespace
