// Previews of edges, wires, curves, points, targets, faces, joints and
// frames, and the scene's measurement, envelope, setting and body-rebuild
// operations, on the fixture station in the real main window.
#include "FixtureStation.h"
#include "StationView.h"
#include "ViewProbe.h"

#include "visual/CurveVisuals.h"
#include "visual/DimensionVisual.h"
#include "visual/PreviewVisualsHelper.h"
#include "visual/ProgramVisuals.h"
#include "visual/Scene.h"
#include "visual/TargetVisuals.h"
#include "visual/Visuals.h"

#include "geometry/Mesh.h"
#include "geometry/PointList.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <OgreEntity.h>
#include <OgreMaterial.h>
#include <OgreSubEntity.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <string>
#include <vector>

namespace preview_view_test {
using namespace vtl::visual;
using namespace visualtest;
using Pos = vtl::rob::PosTemplate<float>;
using PosD = vtl::rob::PosTemplate<double>;
using Pose = vtl::rob::PoseTemplate<float>;

namespace {

// Drives the scene's preview, measurement and rebuild calls from the test thread and then looks at
// what the scene holds. Visuals are read inside OnRenderThread, and Settle() supplies the picture
// for pixel checks and screenshots. Small helpers build meshed wires and edges, camera poses and
// the names that the visuals should carry. The scene is a single object shared by the tests, so
// PreviewView clears the previews after each one, and a test resets whatever else it changes.
Scene* scene() { return Scene::Get(); }

// A polyline wire through the points, meshed for display.
TopoDS_Wire polyline(const std::vector<gp_Pnt>& points)
{
    // Joins neighbouring points, so n points give n - 1 edges.
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : points)
        polygon.Add(p);
    TopoDS_Wire wire = polygon.Wire();
    // Previews are drawn from the display polygon that meshing attaches to an edge; without it the
    // edge would be skipped.
    vtl::geometry::MeshForDisplay(wire);
    return wire;
}

// Gives the edge the display polygon that previews need. The wires test also passes an edge built
// without this step, to show that it is left out.
TopoDS_Edge meshedEdge(const gp_Pnt& a, const gp_Pnt& b)
{
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(a, b).Edge();
    vtl::geometry::MeshForDisplay(edge);
    return edge;
}

// Copies the names out, so they can still be compared after the visuals themselves have been
// deleted.
std::vector<std::string> namesOf(const std::vector<Visual*>& visuals)
{
    std::vector<std::string> names;
    for (const Visual* v : visuals)
        names.push_back(v->getName());
    return names;
}

// The name a builder gives: the prefix followed by the visual's id.
std::string named(const std::string& prefix, const Visual* v) { return prefix + std::to_string(v->getId()); }

// A camera pose at `from` looking at `target` with Z up (the camera looks
// along its -Z with +Y up).
Pose lookingAt(const Pos& from, const Pos& target)
{
    using Vec = vtl::rob::Vec3Template<float>;
    using Dir = vtl::rob::DirTemplate<float>;
    // Points from the target to the camera, because the camera looks along its own -Z.
    const Vec back = (from - target).normalized();
    // Horizontal, since it is perpendicular to world Z. The camera must not be straight above or
    // below the target, where this cross product is zero and has no direction.
    const Vec side = Vec(0, 0, 1).cross(back).normalized();
    // Already of unit length, as back and side are perpendicular unit vectors.
    const Vec up = back.cross(side);
    const auto dir = [](const Vec& v) { return Dir(v.x, v.y, v.z); };
    // The axes are passed as x, y and z and form a right-handed set: side × up = back.
    return {from, vtl::rob::OrientTemplate<float>(vtl::rob::RotationTemplate<float>::FromAxes(dir(side), dir(up), dir(back)))};
}

// Adds cleanup to the station fixture, so that previews left by one test do not show up in the
// counts of the next.
class PreviewView : public StationView
{
protected:
    void TearDown() override
    {
        // The scene is cleaned only if the window exists.
        if (window) {
            // Level 5 is the size at which arrows have scale 1; the wires test leaves this level
            // on the way.
            scene()->setArrowSizeLevel(5);
            scene()->removePreviewCurves();
            scene()->removePreviewedPoints();
            scene()->removePreviewFaces();
            scene()->removeDimensionVisual();
            scene()->removeWorkEnvelopeVisual(FixtureIds::robot);
        }
        // Comes last, so the removals above still find the station and its robot.
        StationView::TearDown();
    }
};

TEST_F(PreviewView, WiresShowNamedEdgePreviewsWithStartArrowsScaledByTheLevel)
{
    // Two wires of three edges in front of the block, above the floor.
    const std::vector<TopoDS_Wire> wires{
        polyline({{0, -900, 600}, {500, -900, 600}, {500, -900, 1000}, {900, -900, 1000}}),
        polyline({{0, -600, 200}, {0, -600, 700}, {-500, -600, 700}, {-500, -600, 1100}})};
    scene()->setCameraPose(lookingAt({2000, -2000, 2000}, {0, 0, 0}));
    // Two wires of four points each give six edges, numbered 0 to 5 across both wires.
    scene()->previewCurves(wires, Pose());
    const QImage edges = Settle();
    saveShot(edges, "preview-edges.png");
    std::vector<std::string> shownNames;
    OnRenderThread([&] {
        const auto& shown = scene()->getPreviewCurves();
        shownNames = namesOf(shown);
        // An ASSERT inside a lambda leaves only the lambda; the rest of the test still runs.
        ASSERT_EQ(shown.size(), 6u);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            auto* edge = dynamic_cast<EdgeVisual*>(shown[i]);
            ASSERT_NE(edge, nullptr);
            // The id follows the number with no separator: edge 0 with id 57 is called
            // "previewed_edge_057".
            EXPECT_EQ(edge->getName(), named("previewed_edge_" + std::to_string(i), edge));
            EXPECT_EQ(edge->getParent(), scene()->GetWorldVisual());
            EXPECT_EQ(edge->lineObject().getRenderQueueGroup(), 80) << "drawn over the scene";
            EXPECT_EQ(edge->lineObject().getMaterial()->getName(), "PreviewCurve");
            // With three edges to a wire, indices 0 and 3 are the first edges of the two wires.
            EXPECT_EQ(edge->getArrow() != nullptr, i == 0 || i == 3) << "a start arrow on each wire's first edge, " << i;
        }
        // The arrow sits at the start of the wire and points along it.
        auto* first = static_cast<EdgeVisual*>(shown[0]);
        EXPECT_NEAR(first->getArrow()->getWorldPosition().distance(Pos(0, -900, 600)), 0, 1e-2);
        EXPECT_FLOAT_EQ(first->getArrow()->getSceneNode()->getScale().x, 1);
    });
    // Preview pixels show around the middle of the first edge.
    const auto previewYellow = [](const QColor& c) { return c.red() > 200 && c.green() > 170 && c.blue() < 120; };
    // (250, -900, 600) is the midpoint of the edge from x = 0 to x = 500. Searching 4 pixels
    // around its projection allows for rounding and line width.
    EXPECT_FALSE(extentNear(edges, windowPixel(Pos(250, -900, 600)), 4, previewYellow).isEmpty())
        << "the edge previews are drawn";

    // The size grows in proportion to the level: 10 / 5 = 2. The existing arrows must follow
    // without a new preview call.
    scene()->setArrowSizeLevel(10);
    saveShot(Settle(), "preview-edges-level-10.png");
    OnRenderThread([&] {
        for (std::size_t i : {0u, 3u})
            EXPECT_FLOAT_EQ(static_cast<EdgeVisual*>(scene()->getPreviewCurves()[i])->getArrow()->getSceneNode()->getScale().x,
                            2)
                << "twice the size at level 10";
    });
    // Closer to the first wire's start, at level 5 and 10.
    OnRenderThread([&] {
        Pose view = Camera::Get()->getWorldPose();
        const Pos forward = view.rotation() * Pos(0, 0, -1);
        // Steps back 400 units from the wire's start against the view direction. The orientation
        // is kept, so the start ends up in the middle of the picture.
        view.pos = Pos(0, -900, 600) - (forward * 400.0f).toVec3();
        Camera::Get()->setWorldPose(view);
    });
    saveShot(Settle(), "preview-arrow-level-10.png");
    scene()->setArrowSizeLevel(5);
    saveShot(Settle(), "preview-arrow-level-5.png");

    // A wire of two edges replaces them; its numbers start at 1, no arrow.
    scene()->previewWire(polyline({{0, 0, 1500}, {300, 0, 1500}, {300, 300, 1500}}), Pose());
    OnRenderThread([&] {
        // The new wire has two edges, so any count above 2 would mean that old previews were kept.
        const auto& curves = scene()->getPreviewCurves();
        ASSERT_EQ(curves.size(), 2u);
        EXPECT_EQ(curves[0]->getName(), named("previewed_edge_1", curves[0]));
        EXPECT_EQ(curves[1]->getName(), named("previewed_edge_2", curves[1]));
        for (Visual* v : curves)
            EXPECT_EQ(static_cast<EdgeVisual*>(v)->getArrow(), nullptr);
        // Names contain the visual's id, so a match with the list saved earlier would be an old
        // visual and not a new one with the same number.
        for (const std::string& name : namesOf(scene()->GetWorldVisual()->getChildren()))
            EXPECT_EQ(std::count(shownNames.begin(), shownNames.end(), name), 0) << "still shown: " << name;
    });

    // Single edges add up; a list of edges replaces everything.
    scene()->removePreviewCurves();
    // The preceding removal gives the count below a known start: two meshed edges make 2, and the
    // third call must not change it.
    scene()->previewEdge(meshedEdge({0, 0, 0}, {100, 0, 0}), Pose());
    scene()->previewEdge(meshedEdge({0, 0, 0}, {0, 100, 0}), Pose());
    // An edge without display polygon is skipped.
    scene()->previewEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 100)).Edge(), Pose());
    OnRenderThread([&] { EXPECT_EQ(scene()->getPreviewCurves().size(), 2u); });
    // A pose 50 units up and not turned, to show that the edges are placed by it and not left at
    // the origin.
    const Pose lifted(Pos(0, 0, 50), {});
    scene()->previewEdges({meshedEdge({0, 0, 0}, {0, 0, 100}), meshedEdge({0, 0, 0}, {-100, 0, 0}),
                           meshedEdge({0, 0, 0}, {0, -100, 0})},
                          lifted);
    OnRenderThread([&] {
        const auto& curves = scene()->getPreviewCurves();
        // Three and not five, since the two single edges had to go.
        ASSERT_EQ(curves.size(), 3u);
        for (Visual* v : curves) {
            // Edges passed as a list carry a prefix with a leading underscore and no running
            // number, so only the id tells them apart.
            EXPECT_EQ(v->getName(), named("_previewed_edge_", v));
            EXPECT_NEAR(v->getPosition().distance(Pos(0, 0, 50)), 0, 1e-4) << "placed by the pose";
        }
    });

    // Point-list curves join the edge previews, named by the owner's id.
    auto* lists = new vtl::geometry::PointList(3);
    for (int i = 0; i < 3; ++i)
        (*lists)[i] = {{0, 0, 100.0 * i}, {100, 0, 100.0 * i}};
    scene()->addPreviewCurves(7, lists);
    OnRenderThread([&] {
        const auto& curves = scene()->getPreviewCurves();
        // The three lifted edges stay and the three curves follow them, so the curves are found at
        // indices 3 to 5.
        ASSERT_EQ(curves.size(), 6u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(curves[3 + i]->getName(), named("previewed_curve_7_" + std::to_string(i), curves[3 + i]));
    });
    scene()->removePreviewCurves();
    OnRenderThread([&] { EXPECT_TRUE(scene()->getPreviewCurves().empty()); });
}

TEST_F(PreviewView, EdgeArrowsGoOnTheGeneratedEdgeThatHoldsTheEdge)
{
    // Both edges start at the same point, so a lookup that compared only the start would confuse
    // them.
    const TopoDS_Edge held = meshedEdge({700, -200, 300}, {1200, -200, 300});
    const TopoDS_Edge other = meshedEdge({700, -200, 300}, {700, 200, 300});
    // Filled on the render thread and then kept, so that later steps can look at the same visual
    // again.
    EdgeVisual* generated = nullptr;
    OnRenderThread([&] {
        Visual* block = scene()->GetVisual(FixtureIds::block);
        // Made a child of the block, because addEdgeArrow searches the children of the visual
        // whose id it is given.
        generated = *CreateEdgeVisual(block, "generated_", held, "BodyCurve", "BodyCurveHighlighted",
                                      "BodyCurveSelected", true);
    });
    scene()->addEdgeArrow(FixtureIds::block, other, false);
    OnRenderThread([&] { EXPECT_EQ(generated->getArrow(), nullptr) << "no child holds that edge"; });
    // The same edge reversed is another use of it.
    scene()->addEdgeArrow(FixtureIds::block, TopoDS::Edge(held.Reversed()), false);
    OnRenderThread([&] { EXPECT_EQ(generated->getArrow(), nullptr); });
    scene()->addEdgeArrow(FixtureIds::block, held, true);
    OnRenderThread([&] {
        ASSERT_NE(generated->getArrow(), nullptr);
        // The last argument chooses the end: with true the arrow sits at x = 1200 and not at the
        // start, x = 700.
        EXPECT_NEAR(generated->getArrow()->getPosition().distance(Pos(1200, -200, 300)), 0, 1e-2) << "at the end";
    });
    // Takes the arrow away but leaves the edge visual, which the next check still reads.
    scene()->clearEdgeArrow(FixtureIds::block, held);
    OnRenderThread([&] {
        EXPECT_EQ(generated->getArrow(), nullptr);
        // The test made this visual itself, and no preview removal in TearDown would find it.
        scene()->deleteVisual(generated);
    });
}

TEST_F(PreviewView, PointsTargetsAndFacesReplaceTheirOwnKind)
{
    scene()->previewPoints({gp_Pnt(0, -500, 500), gp_Pnt(100, -500, 500)}, FixtureIds::block, {1, 0, 0});
    // Each call adds one visual, however many points it holds: two calls give two visuals, the
    // first of them with 2 points.
    scene()->previewPoints({gp_Pnt(0, -500, 600)}, FixtureIds::block, {0, 1, 0});
    std::vector<std::string> pointNames;
    OnRenderThread([&] {
        const auto& points = scene()->getPreviewPoints();
        pointNames = namesOf(points);
        ASSERT_EQ(points.size(), 2u) << "point previews add up";
        EXPECT_EQ(static_cast<PointsVisual*>(points[0])->pointCount(), 2u);
        EXPECT_EQ(points[0]->getParent(), scene()->GetVisual(FixtureIds::block));
    });
    // Targets share the list of the point previews, so the count of 2 below is made up of targets
    // alone.
    scene()->previewTargets({Pose(Pos(0, -800, 800), {}), Pose(Pos(200, -800, 800), {})});
    OnRenderThread([&] {
        const auto& targets = scene()->getPreviewPoints();
        ASSERT_EQ(targets.size(), 2u);
        for (Visual* v : targets)
            EXPECT_NE(dynamic_cast<RobtargetVisual*>(v), nullptr);
        EXPECT_NEAR(targets[1]->getWorldPosition().distance(Pos(200, -800, 800)), 0, 1e-3);
        // Checks the block's children as well as the list, because a visual dropped from the list
        // could still hang in the tree.
        for (const std::string& name : namesOf(scene()->GetVisual(FixtureIds::block)->getChildren()))
            EXPECT_EQ(std::count(pointNames.begin(), pointNames.end(), name), 0)
                << "point previews leave the tree when targets replace them: " << name;
    });
    scene()->removePreviewedPoints();
    OnRenderThread([&] { EXPECT_TRUE(scene()->getPreviewPoints().empty()); });

    // The block's top face (z = 300 in the part's frame), previewed twice.
    TopoDS_Face top;
    // Each pass overwrites the face, so the last one explored remains. The test counts on that
    // being the top one; another order of faces would move the preview away from the pixel checked
    // below.
    for (TopExp_Explorer it(BRepPrimAPI_MakeBox(500.0, 400.0, 300.0).Shape(), TopAbs_FACE); it.More(); it.Next())
        top = TopoDS::Face(it.Current());
    scene()->setCameraPose(lookingAt({2000, -2000, 2000}, {0, 0, 0}));
    scene()->previewFace(top, FixtureIds::block);
    // The repeated call shows that a face preview does not pile up, unlike points.
    scene()->previewFace(top, FixtureIds::block);
    const QImage face = Settle();
    saveShot(face, "preview-face.png");
    const auto pink = [](const QColor& c) { return c.red() > 150 && c.blue() > 80; };
    // The block's frame has to put (950, 0, 300) on the previewed face, so moving the block in the
    // fixture means moving this point.
    EXPECT_FALSE(extentNear(face, windowPixel(Pos(950, 0, 300)), 3, pink).isEmpty()) << "the face shows pink";
    OnRenderThread([&] {
        const auto& faces = scene()->getPreviewFaces();
        ASSERT_EQ(faces.size(), 1u) << "a face preview replaces the earlier one";
        auto* solid = dynamic_cast<SolidVisual*>(faces[0]);
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->getParent(), scene()->GetVisual(FixtureIds::block));
        ASSERT_NE(solid->getEntity(), nullptr);
        // The material name shows that the solid was made as a preview and not with the block's
        // own look.
        EXPECT_EQ(solid->getEntity()->getSubEntity(0)->getMaterialName(), "PreviewFace");
    });
    std::vector<TopoDS_Face> two;
    // Stops after two of the cube's six faces.
    for (TopExp_Explorer it(BRepPrimAPI_MakeBox(50.0, 50.0, 50.0).Shape(), TopAbs_FACE); it.More() && two.size() < 2;
         it.Next())
        two.push_back(TopoDS::Face(it.Current()));
    scene()->previewFaces(two, FixtureIds::block);
    // Two and not three: a list of faces also replaces the single face shown before.
    OnRenderThread([&] { EXPECT_EQ(scene()->getPreviewFaces().size(), 2u); });
    scene()->removePreviewFaces();
    OnRenderThread([&] { EXPECT_TRUE(scene()->getPreviewFaces().empty()); });
}

TEST_F(PreviewView, JointAndFramePreviewsShowHideAndGo)
{
    // Removing before creating does nothing; showing right after creating
    // shows the axis.
    scene()->removePreviewedJointVisual();
    scene()->createPreviewedJointVisual();
    // Showing takes the two ends of the axis, and the arrow is expected at the second one.
    scene()->setPreviewedJointVisible(PosD(0, -500, 0), PosD(0, -500, 800));
    OnRenderThread([&] {
        PreviewedJointVisual* joint = scene()->getPreviewedJointVisual();
        ASSERT_NE(joint, nullptr);
        EXPECT_TRUE(joint->isVisible());
        EXPECT_NEAR(joint->getArrow()->getWorldPosition().distance(Pos(0, -500, 800)), 0, 1e-2);
    });
    scene()->setPreviewedJointInvisible();
    // Hiding keeps the visual, so it can be shown again; only removing it makes the getter return
    // null.
    OnRenderThread([&] { EXPECT_FALSE(scene()->getPreviewedJointVisual()->isVisible()); });
    scene()->removePreviewedJointVisual();
    OnRenderThread([&] { EXPECT_EQ(scene()->getPreviewedJointVisual(), nullptr); });

    // The flag chooses solid or dashed axes. The two ids show that frames are kept apart and each
    // one answers to its own.
    scene()->createPreviewedFrameVisual(3, true);
    scene()->createPreviewedFrameVisual(4, false);
    OnRenderThread([&] {
        ASSERT_NE(scene()->getPreviewedFrameVisual(3), nullptr);
        ASSERT_NE(scene()->getPreviewedFrameVisual(4), nullptr);
        EXPECT_FALSE(scene()->getPreviewedFrameVisual(3)->isVisible()) << "made hidden";
        // Solid axes are one segment; the others three dashes.
        for (const auto& [id, points] : {std::pair{3u, 2u}, std::pair{4u, 6u}})
            for (const DynamicLines* axis : scene()->getPreviewedFrameVisual(id)->getLines())
                EXPECT_EQ(axis->getNumPoints(), points) << "frame " << id;
    });
    // Frame 3 has to survive this, since the next call shows it.
    scene()->removePreviewedFrameVisual(4);
    // Sets the pose and shows the frame in one step, which is why it is visible below without
    // another call.
    scene()->setPreviewedFrameVisible(3, vtl::rob::PoseTemplate<double>(PosD(100, 200, 300), {}));
    OnRenderThread([&] {
        FrameVisual* frame = scene()->getPreviewedFrameVisual(3);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_NEAR(frame->getWorldPosition().distance(Pos(100, 200, 300)), 0, 1e-3);
    });
    scene()->setPreviewedFrameInvisible(3);
    OnRenderThread([&] { EXPECT_FALSE(scene()->getPreviewedFrameVisual(3)->isVisible()); });
    // Also clears up for later tests, because TearDown does not remove frame previews.
    scene()->removePreviewedFrameVisual(3);
    OnRenderThread([&] { EXPECT_EQ(scene()->getPreviewedFrameVisual(3), nullptr); });
}

TEST_F(PreviewView, MeasurementsEnvelopesSettingsTraceAndBodyRebuilds)
{
    // Two distances go with one removal.
    scene()->createDistanceVisual(PosD(0, -800, 0), PosD(0, -800, 1000));
    scene()->createDistanceVisual(PosD(0, 0, 0), PosD(0, 0, 100));
    OnRenderThread([&] { EXPECT_EQ(scene()->getDimensionVisuals().size(), 2u); });
    scene()->removeDimensionVisual();
    OnRenderThread([&] { EXPECT_TRUE(scene()->getDimensionVisuals().empty()); });

    // A dimension line and an angle arc, over a robot with its envelope.
    scene()->createDistanceVisual(PosD(-300, -800, 0), PosD(-300, -800, 1200));
    // The legs run 400 units along x and 400 units along z from (700, -600, 300), which makes the
    // right angle passed as the last argument.
    scene()->createAngleVisual(PosD(700, -600, 300), PosD(1100, -600, 300), PosD(700, -600, 700), M_PI / 2);
    using D = vtl::rob::DirTemplate<double>;
    const std::vector<PosD> profile{PosD(300, 0, 100), PosD(900, 0, 600), PosD(300, 0, 1300)};
    // One normal for each of the three profile points.
    const std::vector<D> normals(3, D(1, 0, 0));
    // The envelope is attached by way of a link, while the robot is what it is looked up by.
    const std::uint32_t anchor = FixtureIds::firstLink + 1;
    scene()->addWorkEnvelopeVisual(FixtureIds::robot, anchor, profile, normals, 0, float(M_PI));
    // Repeated on purpose with the same values: the second pair must replace the first, as the
    // count below confirms.
    scene()->addWorkEnvelopeVisual(FixtureIds::robot, anchor, profile, normals, 0, float(M_PI));
    scene()->updateWorkEnvelopeVisual(FixtureIds::robot, true, true);
    saveShot(Settle(), "measure-and-envelope.png");
    OnRenderThread([&] {
        auto* robot = dynamic_cast<ManipulatorVisual*>(scene()->GetVisual(FixtureIds::robot));
        ASSERT_NE(robot, nullptr);
        const std::string base = "work_envelope_" + std::to_string(FixtureIds::robot);
        Visual* swept = robot->getWorkEnvelope3DVisual();
        Visual* flat = robot->getWorkEnvelope2DVisual();
        ASSERT_NE(swept, nullptr);
        ASSERT_NE(flat, nullptr);
        EXPECT_EQ(swept->getName(), named(base + "_3d", swept));
        // The swept and the flat visual differ in the suffix before the id, so each getter is
        // checked against its own name.
        EXPECT_EQ(flat->getName(), named(base + "_2d", flat));
        std::vector<std::string> envelopes;
        // The visuals may hang under the robot or under the anchor link, so both lists of children
        // are searched before counting.
        for (Visual* child : robot->getChildren())
            if (child->getName().starts_with("work_envelope_"))
                envelopes.push_back(child->getName());
        for (Visual* child : scene()->GetVisual(anchor)->getChildren())
            if (child->getName().starts_with("work_envelope_"))
                envelopes.push_back(child->getName());
        EXPECT_EQ(envelopes.size(), 2u) << "one pair after adding twice";
        // The distance and the angle; the envelope does not count as a dimension.
        EXPECT_EQ(scene()->getDimensionVisuals().size(), 2u);
    });

    // The settings change at once, before the task runs.
    scene()->setHandleScale(2);
    // Read on the test thread straight after the call, without waiting for a frame.
    EXPECT_FLOAT_EQ(scene()->getSettings().handleScale, 2);
    // TearDown does not touch the handle scale or the grid direction, so the test sets them again
    // itself.
    scene()->setHandleScale(1);
    scene()->setGridNormalDir(1);
    EXPECT_EQ(scene()->getSettings().gridNormalDir, 1);
    scene()->setGridNormalDir(2);
    // Gives the tasks queued by the setters time to run before the trace is created.
    Settle();

    // The trace goes with its children and picking entries.
    OnRenderThread([&] {
        scene()->tcpTraceVisual = new TcpTraceVisual(scene()->GetWorldVisual());
        // No pointer to this child is kept; it has to go when its parent trace is cleared.
        new FrameVisual(scene()->tcpTraceVisual, 10.0f);
    });
    scene()->clearTcpTrace();
    OnRenderThread([&] {
        EXPECT_EQ(scene()->tcpTraceVisual, nullptr);
        // A null member alone would not prove removal, so the world's children are searched for a
        // leftover trace.
        for (Visual* child : scene()->GetWorldVisual()->getChildren())
            EXPECT_EQ(dynamic_cast<TcpTraceVisual*>(child), nullptr);
    });

    // A body's solid is rebuilt from its new shape under the same parent;
    // a node without a solid is left alone.
    Visual* parent = nullptr;
    // Remembered before the rebuild, which puts a new solid in place of the old one.
    OnRenderThread([&] { parent = scene()->GetVisual(FixtureIds::blockBody)->getParent(); });
    const TopoDS_Shape smaller = BRepPrimAPI_MakeBox(200.0, 200.0, 600.0).Shape();
    scene()->updateSolidVisual(sdf::SdfManager::Get<sdf::SdfNode>(FixtureIds::blockBody), smaller);
    // The frame has no solid to replace, so the call must neither create one nor delete the
    // frame's visual.
    scene()->updateSolidVisual(sdf::SdfManager::Get<sdf::SdfNode>(FixtureIds::frame), smaller);
    saveShot(Settle(), "solid-rebuilt.png");
    OnRenderThread([&] {
        auto* solid = dynamic_cast<SolidVisual*>(scene()->GetVisual(FixtureIds::blockBody));
        ASSERT_NE(solid, nullptr);
        // IsSame holds only if the solid refers to the very shape passed in, not to one of equal
        // size.
        EXPECT_TRUE(solid->getShape().IsSame(smaller));
        EXPECT_EQ(solid->getParent(), parent);
        // Copied once, so that begin and end below belong to the same list.
        const auto children = parent->getChildren();
        // The new solid takes over the body's id, so finding 2 here would mean that the old one
        // still hangs under the parent.
        EXPECT_EQ(std::count_if(children.begin(), children.end(),
                                [](const Visual* v) { return v->getId() == FixtureIds::blockBody; }),
                  1)
            << "the old solid is gone";
        EXPECT_TRUE(scene()->HasVisual(FixtureIds::frame));
    });
}

} // namespace
} // namespace preview_view_test
