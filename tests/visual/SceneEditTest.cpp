// Poses, parents, local origins, temporary visuals, body faces and lights of
// the scene; solid faces hidden and shown, direction arrows and lit point
// clouds, on the fixture station in the real main window.
#include "FixtureStation.h"
#include "MainWindow.h"
#include "StationTest.h"

#include "visual/Camera.h"
#include "visual/CurveVisuals.h"
#include "visual/InstanceResources.h"
#include "visual/MeshManager.h"
#include "visual/Scene.h"
#include "visual/VisualStateManager.h"
#include "visual/Visuals.h"

#include "selection/VisualSelection.h"

#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include <OgreColourValue.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreInstanceBatch.h>
#include <OgreInstanceManager.h>
#include <OgreInstancedEntity.h>
#include <OgreLight.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreQuaternion.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreVector.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace scene_edit_test {
namespace {

using visualtest::FixtureIds;
using namespace vtl::visual;
using Pos = vtl::rob::PosTemplate<float>;
using Vec = vtl::rob::Vec3Template<float>;
using Pose = vtl::rob::PoseTemplate<float>;
using Orient = vtl::rob::OrientTemplate<double>;
using vtl::VisualType;

Scene* scene() { return Scene::Get(); }

// Compares each axis on its own with an absolute tolerance of 1e-3; the text is repeated on all
// three so that a failure names the step it belongs to.
void expectNear(const Pos& p, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-3) << what;
    EXPECT_NEAR(p.y, y, 1e-3) << what;
    EXPECT_NEAR(p.z, z, 1e-3) << what;
}

// Writes a picture only when the environment variable names a directory; otherwise the call does
// nothing. The result of saving is not checked, so it has no influence on the test.
void saveShot(const QImage& image, const char* name)
{
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + QLatin1String(name));
}

// Adds nothing to the base fixture; it gives the tests here a suite name of their own.
class SceneEditTest : public visualtest::StationTest
{
};

// Each step posts changes from the test thread, waits with Settle, and then reads the result on
// the render thread. The steps build on one another: the block's position and the curve's parent
// carry over from one to the next, so their order matters.
TEST_F(SceneEditTest, PosesParentsAndLocalOriginsFollowThePostedChanges)
{
    // Quaternions are given with the scalar part first. (h, 0, 0, h) is a quarter turn about z,
    // since cos 45° = sin 45° = sqrt(0.5), and (0, 1, 0, 0) is a half turn about x.
    const double h = std::sqrt(0.5);
    scene()->setVisualsOrientations({FixtureIds::block, FixtureIds::frame}, {Orient(h, 0, 0, h), Orient(0, 1, 0, 0)});
    // One id with no orientation is refused in the call itself, on the calling thread, so the
    // exception can be caught here without waiting for a render task.
    EXPECT_THROW(scene()->setVisualsOrientations({FixtureIds::block}, {}), std::invalid_argument);
    visualtest::Settle();
    onRenderThread([] {
        const auto block = scene()->GetVisual(FixtureIds::block)->getPose();
        EXPECT_NEAR(block.orient.q4, std::sqrt(0.5), 1e-6);
        expectNear(block.pos, 700, -200, 0, "an orientation keeps the position");
        EXPECT_NEAR(scene()->GetVisual(FixtureIds::frame)->getPose().orient.q2, 1, 1e-6);
    });
    // Back to the identity, so that the block's axes match the world's and the relative positions
    // below are plain differences.
    scene()->setVisualsOrientations({FixtureIds::block}, {Orient(1, 0, 0, 0)});

    // The origin moves by +100 in x; the body is corrected back, the local frame is not.
    scene()->setLocalOrigin(FixtureIds::block, Pose(Pos(800, -200, 0)), Pose(Pos(-100, 0, 0)));
    visualtest::Settle();
    onRenderThread([] {
        auto* part = static_cast<PartVisual*>(scene()->GetVisual(FixtureIds::block));
        expectNear(part->getWorldPosition(), 800, -200, 0, "the new origin");
        // The correction is relative to the new origin: 800 - 100 = 700, where the body stood
        // before.
        expectNear(scene()->GetVisual(FixtureIds::blockBody)->getWorldPosition(), 700, -200, 0, "the body stays put");
        expectNear(part->getLocalFrame()->getPosition(), 0, 0, 0, "the local frame stays on the origin");
    });

    // Below the block at a world pose, then back to the world keeping the relative pose.
    scene()->moveVisualToParent(FixtureIds::curve, FixtureIds::block, Pose(Pos(10, 20, 30)));
    visualtest::Settle();
    onRenderThread([] {
        Visual* curve = scene()->GetVisual(FixtureIds::curve);
        EXPECT_EQ(curve->getParent(), scene()->GetVisual(FixtureIds::block));
        expectNear(curve->getWorldPosition(), 10, 20, 30, "moved");
        // The pose passed in was a world pose, so the local one is the difference to the block at
        // (800, -200, 0): 10 - 800 = -790, 20 + 200 = 220, 30 - 0 = 30.
        expectNear(curve->getPosition(), -790, 220, 30, "relative to the block");
    });
    // Id 0 means the world here. Unlike moveVisualToParent, this call takes no pose and leaves the
    // local one as it is, so the curve jumps in the world from (10, 20, 30) to (-790, 220, 30).
    scene()->reparentVisual(FixtureIds::curve, 0);
    // A parent that is not registered fails the task and leaves the visual where it is.
    scene()->reparentVisual(FixtureIds::curve, 999999);
    visualtest::Settle();
    onRenderThread([] {
        Visual* curve = scene()->GetVisual(FixtureIds::curve);
        EXPECT_EQ(curve->getParent(), scene()->GetWorldVisual());
        expectNear(curve->getWorldPosition(), -790, 220, 30, "the relative pose is kept");
    });

    // A visual of no station object goes below a registered one and back to the world.
    FrameVisual* loose = nullptr;
    // The lambda writes a local through a reference, so the next line relies on onRenderThread
    // having run it before returning.
    onRenderThread([&] { loose = new FrameVisual(scene()->GetWorldVisual(), 50.0f); });
    scene()->attachVisual(FixtureIds::frame, loose);
    visualtest::Settle();
    onRenderThread([&] { EXPECT_EQ(loose->getParent(), scene()->GetVisual(FixtureIds::frame)); });
    scene()->detachVisual(loose);
    visualtest::Settle();
    // Detaching hands the visual back to the world without deleting it, so the test deletes it
    // itself once the new parent has been checked.
    onRenderThread([&] {
        EXPECT_EQ(loose->getParent(), scene()->GetWorldVisual());
        scene()->deleteVisual(loose);
    });
}

TEST_F(SceneEditTest, TheTreeWalkGoesLevelByLevelFromItsStart)
{
    onRenderThread([] {
        Visual* world = scene()->GetWorldVisual();
        std::vector<Visual*> order;
        // A new walker stands before its start: next() has to succeed once before current() is
        // read, and that first visual is the start itself.
        for (VisualTreeWalker walk(world); walk.next();)
            order.push_back(walk.current());
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.front(), world);
        // Counts the steps up to the world, which has depth 0. The loop ends only on reaching the
        // world, so it must be given visuals that hang below it.
        const auto depth = [world](const Visual* v) {
            int d = 0;
            for (; v != world; v = v->getParent())
                ++d;
            return d;
        };
        // Comparing neighbours is enough: if no depth is smaller than the one before it, the whole
        // list is sorted by level. Index 0 is left out because it is the world, which has no
        // parent in the list.
        for (std::size_t i = 1; i < order.size(); ++i) {
            EXPECT_LE(depth(order[i - 1]), depth(order[i])) << order[i]->getName();
            // Searches only the entries before i, so reaching the end of that range means the
            // parent was visited later or not at all.
            const auto parent = std::find(order.begin(), order.begin() + i, order[i]->getParent());
            EXPECT_NE(parent, order.begin() + i) << order[i]->getName() << " before its parent";
        }
        // A count of 1 rules out both a visual that was missed and one that was visited twice.
        for (std::uint32_t id : {FixtureIds::block, FixtureIds::blockBody, FixtureIds::frame})
            EXPECT_EQ(std::count(order.begin(), order.end(), scene()->GetVisual(id)), 1) << id;

        // Started below the world, it stays in that subtree.
        Visual* block = scene()->GetVisual(FixtureIds::block);
        VisualTreeWalker below(block);
        ASSERT_TRUE(below.next());
        EXPECT_EQ(below.current(), block);
        int visited = 1;
        while (below.next()) {
            ++visited;
            // A sibling of the block has the same depth and an ancestor a smaller one, so the
            // strict comparison rejects both.
            EXPECT_GT(depth(below.current()), depth(block));
        }
        EXPECT_GT(visited, 1) << "the block's body is below it";
    });
}

TEST_F(SceneEditTest, TemporaryVisualsLiveUntilRemovedOrUntilTheirParentGoes)
{
    constexpr std::uint32_t first = 4242, second = 4243;
    onRenderThread([&] {
        // The two arrows take different ways out: the first is removed by its id, the second goes
        // when the curve above it is removed.
        for (auto [id, parent] : {std::pair{first, FixtureIds::block}, std::pair{second, FixtureIds::curve}}) {
            ArrowVisual* arrow = ArrowVisual::Build(scene()->GetVisual(parent), Pos(0, 0, 0), Vec(0, 0, 1), "#00FF00");
            arrow->setId(id);
            scene()->addTempVisual(arrow);
        }
    });
    EXPECT_NE(scene()->getTempVisual(first), nullptr);
    EXPECT_FALSE(scene()->HasVisual(first)) << "never in the registry";

    scene()->removeTempVisual(first);
    scene()->removeTempVisual(777);  // not stored: nothing happens
    scene()->removeVisual(FixtureIds::curve);
    visualtest::Settle();
    // The lookup answers null for an id that is no longer stored, so this can be asked from the
    // test thread without touching a deleted visual.
    EXPECT_EQ(scene()->getTempVisual(first), nullptr);
    EXPECT_EQ(scene()->getTempVisual(second), nullptr) << "deleted with its parent, not left dangling";
    // Removing an id whose visual went with its parent must do nothing; a stale pointer in the
    // store would be deleted a second time here.
    scene()->removeTempVisual(second);
    visualtest::Settle();
    onRenderThread([] {
        // Looks at the tree as well as the store: forgetting the id is not enough, the arrow must
        // also be gone from the block's children.
        for (Visual* child : scene()->GetVisual(FixtureIds::block)->getChildren())
            EXPECT_FALSE(child->isType(VisualType::Mesh)) << child->getName();
    });
}

TEST_F(SceneEditTest, BodyFacesByIndexInTheBodyAndInTheWorld)
{
    // Returns {xmin, xmax, zmin, zmax}, in spite of its name; y is left out. Bnd_Box::Get widens
    // the values by the box's gap, so they are compared with a tolerance.
    const auto zRange = [](const TopoDS_Face& face) {
        Bnd_Box box;
        BRepBndLib::Add(face, box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        return std::array<double, 4>{x0, x1, z0, z1};
    };
    // Face 6 is the top of the 500 x 400 x 300 block, whose part stands at (700, -200, 0).
    const auto local = zRange(Scene::GetBodyFace(FixtureIds::blockBody, 6));
    EXPECT_NEAR(local[0], 0, 1e-6);
    EXPECT_NEAR(local[2], 300, 1e-6);
    // Lifting the part by 50 makes the two frames differ in z as well: the top face stays at 300
    // in the body and lies at 300 + 50 = 350 in the world.
    scene()->setVisualPose(FixtureIds::block, Pose(Pos(700, -200, 50)));
    visualtest::Settle();
    const auto world = zRange(Scene::GetBodyFaceInWorld(FixtureIds::blockBody, 6));
    EXPECT_NEAR(world[0], 700, 1e-3);
    // The block is 500 long in x and starts at 700, so its far side is at 1200.
    EXPECT_NEAR(world[1], 1200, 1e-3);
    EXPECT_NEAR(world[2], 350, 1e-3);

    EXPECT_THROW(Scene::GetBodyFace(999999, 1), std::out_of_range);
    EXPECT_THROW(Scene::GetBodyFace(FixtureIds::block, 1), std::invalid_argument) << "a part is no solid";
    // Faces count from 1 and a box has six, so 7 is the first index past the end. This error comes
    // from the geometry kernel, unlike the two standard exceptions above.
    EXPECT_THROW(Scene::GetBodyFace(FixtureIds::blockBody, 7), Standard_Failure);
}

TEST_F(SceneEditTest, LightsTakeTheirColoursAndDirections)
{
    onRenderThread([] {
        Ogre::SceneManager* manager = scene()->GetSceneManager();
        Ogre::Light* light = manager->getLight("light2");
        // These are copies, not references, so they still hold the old values when the light is
        // put back at the end of the test.
        const Ogre::ColourValue diffuse = light->getDiffuseColour(), specular = light->getSpecularColour();
        const Ogre::Quaternion turn = light->getParentSceneNode()->getOrientation();
        scene()->setLightDiffuse(2, 0.9f, 0.1f, 0.2f);
        scene()->setLightSpecular(2, 0.5f, 0.6f, 0.7f);
        // The vector has length 2 on purpose: the direction must be normalised on the way, since
        // the check below expects (0, 1, 0).
        scene()->setLightDir(2, 0, 2, 0);
        EXPECT_EQ(light->getDiffuseColour(), Ogre::ColourValue(0.9f, 0.1f, 0.2f, 1));
        EXPECT_EQ(light->getSpecularColour(), Ogre::ColourValue(0.5f, 0.6f, 0.7f, 1));
        // An Ogre light shines along the negative z axis of its node, so turning that axis by the
        // node's orientation gives the direction in which it shines.
        const Ogre::Vector3 shining = light->getParentSceneNode()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
        EXPECT_TRUE(shining.positionEquals(Ogre::Vector3(0, 1, 0), 1e-5f)) << shining;
        EXPECT_THROW(scene()->setLightDiffuse(9, 1, 1, 1), Ogre::Exception);
        light->setDiffuseColour(diffuse);
        light->setSpecularColour(specular);
        light->getParentSceneNode()->setOrientation(turn);
    });
}

TEST_F(SceneEditTest, CleaningUpFreesEmptiedInstanceBatchesAndKeepsTheUsedOnes)
{
    // The iterator has no size, so the batches are counted by walking it. Both uses are on the
    // render thread, where the batches are also created and freed.
    const auto batches = [] {
        std::size_t count = 0;
        Ogre::InstanceManager* arrows = Scene::GetInstanceMgr("InstancePathArrow");
        for (auto it = arrows->getInstanceBatchIterator("InstanceArrow"); it.hasMoreElements(); it.moveNext())
            ++count;
        return count;
    };
    std::size_t before = 0;
    Ogre::InstancedEntity* kept = nullptr;
    onRenderThread([&] {
        // Made before the first count, so that at least one batch exists and stays in use
        // throughout the test.
        kept = CreateInstance("InstancePathArrow", "InstanceArrow");
        before = batches();
        // Arrows until one more batch is opened, then all but the kept one go.
        std::vector<Ogre::InstancedEntity*> made;
        // How many arrows this takes depends on the free places in the existing batches. The last
        // one made sits alone in the new batch, so destroying them all leaves that batch empty.
        while (batches() == before)
            made.push_back(CreateInstance("InstancePathArrow", "InstanceArrow"));
        for (Ogre::InstancedEntity* entity : made)
            DestroyInstance(entity);
        EXPECT_EQ(batches(), before + 1) << "an emptied batch stays until the clean-up";
    });
    // Called between two render-thread blocks, so the emptied batch is counted first with it still
    // there and then with it gone.
    scene()->cleanupInstanceBatches();
    onRenderThread([&] {
        EXPECT_EQ(batches(), before);
        // Checked first because the next line dereferences the owner. A failed ASSERT leaves the
        // lambda, not the whole test.
        ASSERT_NE(kept->_getOwner(), nullptr);
        EXPECT_FALSE(kept->_getOwner()->isBatchUnused()) << "the batch holding an arrow stays";
        DestroyInstance(kept);
    });
}

TEST_F(SceneEditTest, HiddenFacesRebuildTheSolidAndShowingItBringsThemBack)
{
    auto* solid = static_cast<SolidVisual*>(scene()->GetVisual(FixtureIds::blockBody));
    std::uint64_t allTriangles = 0;
    onRenderThread([&] {
        allTriangles = solid->getTrianglesNum();
        EXPECT_EQ(solid->getFaceIndex(solid->getFace(6)), 6);
        const TopoDS_Shape other = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
        // A face of another box is not found, which is reported as index 0. That works because
        // valid indices start at 1, and it is also why getFace(0) throws.
        EXPECT_EQ(solid->getFaceIndex(TopoDS::Face(TopExp_Explorer(other, TopAbs_FACE).Current())), 0);
        EXPECT_THROW(solid->getFace(0), std::out_of_range);
        EXPECT_THROW(solid->clearSelectedFace(TopoDS_Face()), std::invalid_argument);

        solid->setFaceVisible(3, false);
        solid->setFaceVisible(1, false);
        solid->setFaceVisible(1, false);  // already hidden
        // The suffix lists the hidden faces in the order in which they were hidden, not sorted: 3
        // and then 1 gives "_3_1". Hiding 1 a second time adds nothing.
        EXPECT_EQ(solid->getCurrentMeshName(), solid->getMeshName() + "_3_1");
        EXPECT_EQ(solid->getEntity()->getMesh()->getName(), solid->getCurrentMeshName());
        EXPECT_LT(solid->getTrianglesNum(), allTriangles);
        solid->setFaceVisible(3, true);
        // Taking 3 out of the list leaves 1, so the name goes from "_3_1" to "_1" and the solid
        // changes to another mesh.
        EXPECT_EQ(solid->getCurrentMeshName(), solid->getMeshName() + "_1");
        EXPECT_EQ(MeshManager::Get()->shapeUsers(solid->getMeshName() + "_3_1"), 0u) << "the old mesh is released";
    });
    saveShot(visualtest::Settle(), "solid-face-hidden.png");

    onRenderThread([&] {
        // Colour by value, then back to the stored colour through the face itself.
        solid->setFaceColor(6, vtl::rob::ColorTemplate<float>(1, 0, 0));
        EXPECT_NEAR(MeshManager::GetFaceColor(solid, 6)[0], 1, 1e-3);
        solid->clearSelectedFace(solid->getFace(6));
        // Component 1 is green. Pure red has 0 there while the stored colour has 0xC0 / 255, about
        // 0.753, so the check fails if the red were still in place.
        EXPECT_NEAR(MeshManager::GetFaceColor(solid, 6)[1], float(0xC0) / 255, 1e-3);

        // Hiding and showing are not symmetric: hiding leaves the list of hidden faces alone,
        // while showing clears it, which brings back the mesh without a suffix and the full
        // triangle count.
        solid->setVisible(false, true);
        EXPECT_FALSE(solid->isFaceVisible(1)) << "hiding the body keeps its hidden faces";
        solid->setVisible(true, true);
        EXPECT_TRUE(solid->isFaceVisible(1));
        EXPECT_EQ(solid->getCurrentMeshName(), solid->getMeshName());
        EXPECT_EQ(solid->getTrianglesNum(), allTriangles);
    });
}

TEST_F(SceneEditTest, SolidsOfNoStationObjectTakeTheirThreeMaterials)
{
    onRenderThread([] {
        SolidVisual* solid = SolidVisual::Build(scene()->GetWorldVisual(), BRepPrimAPI_MakeBox(50, 50, 50).Shape(),
                                                "Body", "BodySelected", "BodyHighlighted");
        EXPECT_TRUE(scene()->HasVisual(solid->getId())) << "registered under its transient id";
        EXPECT_TRUE(vtl::selection::VisualSelection::Get()->hasVisual(solid));
        EXPECT_EQ(solid->getEntity()->getSubEntity(0)->getMaterialName(), "Body");
        solid->setSelected();
        EXPECT_EQ(solid->getEntity()->getSubEntity(0)->getMaterialName(), "BodySelected");
        // Ogre draws queue groups in ascending order and its main group is 50, so the selected
        // solid is drawn after what lies in the main group.
        EXPECT_EQ(solid->getEntity()->getRenderQueueGroup(), 51);
        solid->clearHighlightOrSelect();
        // Every facet body is coloured and given a material through one interface.
        FacetVisual* facets = solid;
        facets->useNamedMaterial("TransBody");
        EXPECT_EQ(facets->getEntity()->getSubEntity(0)->getMaterialName(), "TransBody");
        bool wireFrame = false;
        // The order of the children is not relied on; one wire frame anywhere among them is
        // enough.
        for (Visual* child : solid->getChildren())
            wireFrame = wireFrame || child->isType(VisualType::WireFrame);
        EXPECT_TRUE(wireFrame);
        scene()->deleteVisual(solid);
    });
}

TEST_F(SceneEditTest, ArrowsStartAtTheirPointAndPointAlongTheirDirection)
{
    // The tip lies 33 units along the arrow's +z axis.
    const auto tip = [](const Visual* arrow) { return arrow->getPose() * Pos(0, 0, 33); };
    onRenderThread([&] {
        Visual* world = scene()->GetWorldVisual();
        ArrowVisual* up = ArrowVisual::Build(world, Pos(10, 20, 30), Vec(0, 0, 5), "#FFA725");
        // The vector has length 5, yet the tip is at 30 + 33 = 63: only the direction counts, the
        // arrow is not scaled by it.
        expectNear(tip(up), 10, 20, 63, "along +z");
        EXPECT_EQ(up->getEntity()->getSubEntity(0)->getMaterialName(), "Axis");
        EXPECT_EQ(up->getEntity()->getRenderQueueGroup(), 60);
        // The colour is passed as custom parameter 0 of the sub-entity rather than through the
        // material name, which is "Axis" here. It is noted before selecting so that the two values
        // can be compared.
        const Ogre::Vector4 orange = up->getEntity()->getSubEntity(0)->getCustomParameter(0);
        up->setSelected();
        EXPECT_EQ(up->getEntity()->getSubEntity(0)->getCustomParameter(0), orange) << "selecting keeps the colour";
        expectNear(tip(ArrowVisual::Build(world, Pos(0, 0, 0), Vec(1, 0, 0), "#00FF00")), 33, 0, 0, "along +x");
        const std::size_t children = world->getChildren().size();
        // A zero vector has no direction. The number of children is taken just before, so an arrow
        // attached to the world ahead of the exception would show up in the next check.
        EXPECT_THROW(ArrowVisual::Build(world, Pos(0, 0, 0), Vec(0, 0, 0), "#00FF00"), std::overflow_error);
        EXPECT_EQ(world->getChildren().size(), children) << "a failed arrow leaves nothing behind";

        const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)).Edge();
        // Reversing flips the orientation flag of the shape; the curve beneath still runs from x =
        // 0 to x = 100.
        const TopoDS_Edge backwards = TopoDS::Edge(edge.Reversed());
        // The edge's own orientation and the reversed flag cancel each other out. If exactly one
        // is set, the arrow starts at the far end, x = 100, and points back to 100 - 33 = 67; with
        // none or both it starts at 0 and ends at 33.
        const struct
        {
            const TopoDS_Edge& edge;
            bool reversed;
            float tailX, tipX;
        } cases[] = {{edge, false, 0, 33}, {edge, true, 100, 67}, {backwards, false, 100, 67}, {backwards, true, 0, 33}};
        for (const auto& c : cases) {
            ArrowVisual* arrow = ArrowVisual::Build(world, c.edge, c.reversed);
            expectNear(arrow->getPosition(), c.tailX, 0, 0, "tail");
            expectNear(tip(arrow), c.tipX, 0, 0, "tip");
            scene()->deleteVisual(arrow);
        }
        for (Visual* child : world->getChildren())
            if (child->getName().rfind("mfg_arrow", 0) == 0)
                scene()->deleteVisual(child);
    });
}

// A cap of a sphere of radius 300 with outward normals, centred over (0, -800).
void sphereCap(std::vector<Pos>& points, std::vector<Vec>& normals)
{
    // 61 rings of 120 points give 7320 in all. The ring i = 0 has polar angle 0, so its 120 points
    // coincide at the top, (0, -800, 400). j stops at 119 because 120 would repeat the first point
    // of the ring.
    for (int i = 0; i <= 60; ++i)
        for (int j = 0; j < 120; ++j) {
            // The polar angle ends at 1.3 rad, about 74 degrees, so the lowest ring lies at z =
            // 100 + 300 * cos(1.3), about 180.2.
            const float polar = float(i) / 60 * 1.3f, azimuth = float(j) / 120 * 6.2832f;
            const Vec n(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar));
            // n has unit length by construction, and the point is the centre plus 300 * n. Both
            // lists grow together, so normal k belongs to point k.
            normals.push_back(n);
            points.emplace_back(n.x * 300, -800 + n.y * 300, 100 + n.z * 300);
        }
}

TEST_F(SceneEditTest, CloudsWithNormalsAreDrawnLitAndSelectedPointsInTheirOwnSection)
{
    std::vector<Pos> points;
    std::vector<Vec> normals;
    sphereCap(points, normals);
    PointCloudVisual* lit = nullptr;
    onRenderThread([&] {
        lit = PointCloudVisual::Build(scene()->GetWorldVisual(), points, normals);
        EXPECT_TRUE(lit->hasNormals());
        Ogre::ManualObject* object = lit->getManualObject();
        ASSERT_EQ(object->getSections().size(), 1u);
        EXPECT_EQ(object->getSections().at(0)->getMaterialName(), "PointCloudPhong");
        // Custom parameters 1 and 2 of a section hold the lower and upper corner of the cloud's
        // box. In z they are about 180.2 for the lowest ring and 100 + 300 = 400 for the top.
        const Ogre::Vector4 boxMin = object->getSections().at(0)->getCustomParameter(1);
        EXPECT_NEAR(boxMin.z, 100 + 300 * std::cos(1.3f), 0.5);
        EXPECT_NEAR(object->getSections().at(0)->getCustomParameter(2).z, 400, 1e-3);
    });
    scene()->setCameraPose(scene()->getViewPoseForDir(vtl::rob::DirTemplate<float>(-1, 1, -1)));
    saveShot(visualtest::Settle(), "pointcloud-lit.png");

    onRenderThread([&] {
        Ogre::ManualObject* object = lit->getManualObject();
        // The repeated 5 counts once and the index past the last point is dropped, so two points
        // are selected: 7320 - 2 = 7318 stay in section 0 and 2 go into section 1.
        lit->setSelectedIndices({2, 5, 5, 999999});
        ASSERT_EQ(object->getSections().size(), 2u);
        EXPECT_EQ(object->getSections().at(0)->getRenderOperation()->vertexData->vertexCount, points.size() - 2);
        EXPECT_EQ(object->getSections().at(1)->getRenderOperation()->vertexData->vertexCount, 2u);
        EXPECT_EQ(object->getSections().at(1)->getMaterialName(), "PointCloudPhongSelected");
        EXPECT_EQ(object->getSections().at(1)->getCustomParameter(0), Ogre::Vector4(1, 1, 0, 1));
        lit->setUnselectedVisible(false);
        ASSERT_EQ(object->getSections().size(), 1u) << "only the selected points";
        // Without the unselected points their section is left out altogether, so the selected ones
        // move from index 1 to index 0. Code that addresses sections by number has to allow for
        // that.
        EXPECT_EQ(object->getSections().at(0)->getRenderOperation()->vertexData->vertexCount, 2u);
        lit->setUnselectedVisible(true);
        // Clears the selection too, which brings all points together in a single section again.
        lit->resetAppearance();
        EXPECT_EQ(object->getSections().size(), 1u);
        EXPECT_TRUE(lit->getSelectedIndices().empty());

        // Normals that do not match the points leave the cloud unlit.
        normals.pop_back();
        // There is now one normal fewer than there are points, 7319 to 7320. The cloud is still
        // built, with the unlit material, instead of being refused.
        PointCloudVisual* flat = PointCloudVisual::Build(scene()->GetWorldVisual(), points, normals);
        EXPECT_FALSE(flat->hasNormals());
        EXPECT_EQ(flat->getManualObject()->getSections().at(0)->getMaterialName(), "PointCloud");
        // Naming the vector type selects the overload that takes points. An empty list is valid
        // there and gives an object without sections, so at(0) must not be used on it.
        PointCloudVisual* empty = PointCloudVisual::Build(scene()->GetWorldVisual(), std::vector<Pos>{});
        EXPECT_EQ(empty->getManualObject()->getSections().size(), 0u);
        // A braced empty list names the station-node overload: refused, not read through.
        EXPECT_THROW(PointCloudVisual::Build(scene()->GetWorldVisual(), {}), std::invalid_argument);
        for (Visual* v : {static_cast<Visual*>(lit), static_cast<Visual*>(flat), static_cast<Visual*>(empty)})
            scene()->deleteVisual(v);
    });
}

TEST_F(SceneEditTest, CloudsTakeTheirOwnLookBackAfterAMarkOrAParentsMaterial)
{
    std::vector<Pos> points;
    std::vector<Vec> normals;
    sphereCap(points, normals);
    PointCloudVisual* cloud = nullptr;
    // Captures the pointer by reference because the cloud is built later, and looks the section up
    // on every call rather than keeping it across changes of appearance.
    const auto material = [&] { return cloud->getManualObject()->getSections().at(0)->getMaterialName(); };
    onRenderThread([&] {
        // Built without normals, so the look to come back to is the unlit "PointCloud".
        cloud = PointCloudVisual::Build(scene()->GetWorldVisual(), points);
        ASSERT_EQ(material(), "PointCloud");
        VisualStateManager* states = scene()->GetStateManager();
        // Setting or clearing the layer is followed by refresh before the material is read, both
        // for putting the mark on and for taking it off.
        states->setLayer(cloud, VisualStateLayer::CollisionContact, true);
        states->refresh(cloud);
        EXPECT_EQ(material(), "CollisionContact");
        states->setLayer(cloud, VisualStateLayer::CollisionContact, false);
        states->refresh(cloud);
        EXPECT_EQ(material(), "PointCloud") << "the mark is taken off";
        // Takes the cloud out of the state manager, so the checks below concern the cloud's own
        // select and clear methods.
        states->remove(cloud);

        // Names handed down by a parent tint the selected look only.
        cloud->setMaterial("Body", "BodySelected", "BodyHighlighted");
        // The first of the three names, "Body", is not taken over: a cloud that is not selected
        // keeps its own material.
        EXPECT_EQ(material(), "PointCloud");
        cloud->setSelected();
        EXPECT_EQ(material(), "BodySelected");
        cloud->clearHighlightOrSelect();
        EXPECT_EQ(material(), "PointCloud");
    });
    scene()->setCameraPose(scene()->getViewPoseForDir(vtl::rob::DirTemplate<float>(-1, 1, -1)));
    saveShot(visualtest::Settle(), "pointcloud-restored.png");
    // Deleted in a call of its own, because the cloud has to be in the scene while the picture
    // above is taken.
    onRenderThread([&] { scene()->deleteVisual(cloud); });
}

TEST_F(SceneEditTest, TheStationCloudReadsItsPointsAndNormalsInPlace)
{
    onRenderThread([] {
        auto* cloud = static_cast<PointCloudVisual*>(scene()->GetVisual(FixtureIds::cloud));
        EXPECT_EQ(cloud->pointCount(), 1600u);
        // The station estimated normals for the flat cloud and stored them.
        EXPECT_TRUE(cloud->hasNormals());
        // The lit material follows from the normals, as for a cloud built from lists; without them
        // it would be "PointCloud".
        EXPECT_EQ(cloud->getManualObject()->getSections().at(0)->getMaterialName(), "PointCloudPhong");
        EXPECT_TRUE(vtl::selection::VisualSelection::Get()->hasVisual(cloud));
        const Box& box = cloud->getBoundingBox();
        // The point count and these limits describe the cloud of the fixture station, so a change
        // to that cloud has to be followed here.
        EXPECT_NEAR(box.min.x, -1600, 1e-3);
        EXPECT_NEAR(box.max.y, 90, 1e-3);
    });
}

} // namespace
} // namespace scene_edit_test
