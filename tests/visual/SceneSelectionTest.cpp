// Selection, hover highlights, colours, collision marks and view poses of the
// scene, driven on the fixture station in the real main window and looked at
// in grabbed frames.
#include "FixtureStation.h"
#include "MainWindow.h"
#include "ProgramFixture.h"
#include "StationTest.h"

#include "visual/Camera.h"
#include "visual/CurveVisuals.h"
#include "visual/MeshManager.h"
#include "visual/Scene.h"
#include "visual/SelectedVisual.h"
#include "visual/VisualStateManager.h"
#include "visual/Visuals.h"

#include "esys/ActionManager.h"
#include "selection/VisualSelection.h"
#include "task/OperationTestSupport.h"

#include <gtest/gtest.h>

#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <OgreCamera.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>
#include <OgreEntity.h>
#include <OgreMovableObject.h>
#include <OgreRenderQueue.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreVector.h>
#include <OgreViewport.h>

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

namespace scene_selection_test {
namespace {

using visualtest::FixtureIds;
using namespace vtl::visual;
using Layer = VisualStateLayer;
using Pos = vtl::rob::PosTemplate<float>;
using Dir = vtl::rob::DirTemplate<float>;

Scene* scene() { return Scene::Get(); }

// Reads the layer in a render thread job and hands the answer back through a local, which works
// because the call waits for the job. Changes posted earlier from the test are therefore seen
// without a settle in between.
bool hasLayer(std::uint32_t id, Layer layer)
{
    bool on = false;
    visualtest::OnRenderThread([&] { on = scene()->GetStateManager()->hasLayer(scene()->GetVisual(id), layer); });
    return on;
}

// Gives the material of the first sub-entity of the first entity on the visual's own node;
// entities on child nodes are not looked at. Without an entity the name is empty, which matches
// none of the materials the tests expect. Call it from within a render thread job.
std::string entityMaterial(const Visual* visual)
{
    for (Ogre::MovableObject* object : visual->getSceneNode()->getAttachedObjects())
        if (auto* entity = dynamic_cast<Ogre::Entity*>(object))
            return entity->getSubEntity(0)->getMaterialName();
    return {};
}

// Gives the render queue group of the first entity on the visual's own node, or -1 if there is
// none. Ogre's groups are not negative, so -1 cannot be mistaken for one. Call it from within a
// render thread job.
int queueGroup(const Visual* visual)
{
    for (Ogre::MovableObject* object : visual->getSceneNode()->getAttachedObjects())
        if (dynamic_cast<Ogre::Entity*>(object))
            return object->getRenderQueueGroup();
    return -1;
}

// Tells whether the first compositor on the camera's viewport is switched on. A viewport that has
// no compositor chain yet counts as off. The size check also catches an outline that was added a
// second time by repeated selections.
bool borderHighlightEnabled()
{
    bool enabled = false;
    visualtest::OnRenderThread([&] {
        Ogre::Viewport* viewport = Camera::Get()->ogreCamera()->getViewport();
        auto& compositors = Ogre::CompositorManager::getSingleton();
        if (!compositors.hasCompositorChain(viewport))
            return;
        Ogre::CompositorChain* chain = compositors.getCompositorChain(viewport);
        EXPECT_EQ(chain->getCompositorInstances().size(), 1u) << "the outline is added once";
        enabled = chain->getCompositorInstances().at(0)->getEnabled();
    });
    return enabled;
}

// Pixels in the outline's colour.
int outlinePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by up to 3 from (255, 191, 0): a pixel of (253, 193, 2)
            // counts, one of (251, 191, 0) does not.
            if (std::abs(c.red() - 255) < 4 && std::abs(c.green() - 191) < 4 && c.blue() < 4)
                ++count;
        }
    return count;
}

// The window pixel where a world point is drawn.
QPoint windowPoint(const Pos& p)
{
    // Projects the point with the camera's own matrices and divides by w, which gives -1 to 1
    // across the view. The point has to lie in front of the camera for the result to mean a pixel.
    Ogre::Vector4 clip;
    visualtest::OnRenderThread([&] {
        Ogre::Camera* camera = Camera::Get()->ogreCamera();
        clip = camera->getProjectionMatrix() * (camera->getViewMatrix() * Ogre::Vector4(p.x, p.y, p.z, 1));
    });
    QQuickItem* view = visualtest::ViewItem();
    // In a view 800 wide, 0.5 after the division becomes (0.5 + 1) / 2 * 800 = 600.
    const double x = (clip.x / clip.w + 1) / 2 * view->width();
    // Height is flipped, since clip space counts upwards and pixels count downwards: 0.5 in a view
    // 600 high becomes 150 from the top.
    const double y = (1 - clip.y / clip.w) / 2 * view->height();
    // The result so far is relative to the view item; mapping adds the item's place in the window,
    // because the grabbed frames are indexed by window pixels.
    return view->mapToScene(QPointF(x, y)).toPoint();
}

// The sum of the three channels runs from 0 for black to 765 for white.
int brightness(const QImage& image, QPoint at)
{
    const QColor c = image.pixelColor(at);
    return c.red() + c.green() + c.blue();
}

void saveShot(const QImage& image, const char* name)
{
    // Without the variable, or with an empty one, nothing is written. The result of saving is
    // ignored, so a folder that does not exist leaves the test's outcome as it is.
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + QLatin1String(name));
}

// Gives the tests of the fixture station a common view and undoes their selection, hover and
// camera changes afterwards, so that one test's state does not show in the next one's frames.
class SceneSelectionTest : public visualtest::StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // A skip or a fatal failure in the base class leaves just that function and returns here,
        // so it has to be asked for before the scene is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Taken before the view is changed below; TearDown puts the camera back to it.
        onRenderThread([&] { start = Camera::Get()->getWorldPose(); });
        // Every test looks at the whole station from the same side.
        const vtl::rob::Vec3Template<float> along(-1, 1, -1), z(0, 0, 1);
        const Dir dir(along);
        // Up has to be at right angles to the viewing direction, so the part of z along it is
        // taken away. For the unit direction (-1, 1, -1) / 1.732 this leaves (-1/3, 1/3, 2/3),
        // whose product with the direction is 0.
        const Dir up(z - vtl::rob::Vec3Template<float>(dir) * dir.dot(z));
        scene()->setCameraPose(scene()->getViewPoseForDir(dir, up));
        visualtest::Settle();
    }

    void TearDown() override
    {
        // The scene is touched just when a window was found; a skipped test has nothing to undo.
        if (window) {
            scene()->clearHighlightedVisual();
            scene()->clearSelections();
            scene()->setCameraPose(start);
        }
        // Remembered before the base class tears down, so the decision below does not depend on
        // what that does with the window.
        const bool drawn = window != nullptr;
        StationTest::TearDown();
        // A test skipped for want of a display has no scene to settle.
        if (drawn)
            visualtest::Settle();
    }

    vtl::rob::PoseTemplate<float> start;
};

TEST_F(SceneSelectionTest, SelectedPartShowsItsFrameAndOutlineUntilCleared)
{
    // The frame without a selection is the baseline: if something in the station already had the
    // outline's colour, the counts further down would say nothing.
    const QImage before = visualtest::Settle();
    EXPECT_EQ(outlinePixels(before), 0);

    scene()->setVisualSelected(FixtureIds::block);
    const QImage selected = visualtest::Settle();
    saveShot(selected, "part-selected.png");
    // The list holds the id that was asked for, the part's, although it is the body below it that
    // changes its material.
    EXPECT_EQ(scene()->getSelectedVisuals(), std::vector<std::uint32_t>{FixtureIds::block});
    visualtest::OnRenderThread([&] {
        auto* part = static_cast<PartVisual*>(scene()->GetVisual(FixtureIds::block));
        EXPECT_TRUE(part->getLocalFrame()->isVisible());
        Visual* body = scene()->GetVisual(FixtureIds::blockBody);
        EXPECT_EQ(entityMaterial(body), "BodySelected");
        // Ogre's main queue is group 50, so a selected body moves to the group after it and must
        // be back in the main queue once cleared.
        EXPECT_EQ(queueGroup(body), 51) << "selected bodies are drawn into the outline's mask";
    });
    EXPECT_TRUE(borderHighlightEnabled());
    EXPECT_GT(outlinePixels(selected), 300) << "a border round the block";
    // A resized view draws into a new target and keeps the outline.
    const QSize size = window->size();
    // Enlarging the window changes the view's size and so forces a new target. The old size is put
    // back before the checks and settled afterwards, because the frames taken later are compared
    // at that size.
    window->resize(size + QSize(40, 20));
    const QImage resized = visualtest::Settle();
    window->resize(size);
    EXPECT_GT(outlinePixels(resized), 300) << "the outline follows the view onto its new target";
    visualtest::Settle();
    // Selection is inherited: the body is not in the list, yet counts as selected since its parent
    // is. The cloud has no selected parent and must not.
    EXPECT_TRUE(scene()->isSelected(scene()->GetVisual(FixtureIds::blockBody))) << "through its part";
    EXPECT_FALSE(scene()->isSelected(scene()->GetVisual(FixtureIds::cloud)));

    scene()->clearSelections();
    const QImage cleared = visualtest::Settle();
    saveShot(cleared, "part-cleared.png");
    EXPECT_TRUE(scene()->getSelectedVisuals().empty());
    // Clearing has to undo all that the selection changed: frame, material and queue group, then
    // the outline itself.
    visualtest::OnRenderThread([&] {
        auto* part = static_cast<PartVisual*>(scene()->GetVisual(FixtureIds::block));
        EXPECT_FALSE(part->getLocalFrame()->isVisible());
        Visual* body = scene()->GetVisual(FixtureIds::blockBody);
        EXPECT_EQ(entityMaterial(body), "Body");
        EXPECT_EQ(queueGroup(body), int(Ogre::RENDER_QUEUE_MAIN));
    });
    EXPECT_FALSE(borderHighlightEnabled());
    EXPECT_EQ(outlinePixels(cleared), 0);

    // The block's frame lies along its own edges; the point part's frame
    // stands free: its red and green axes appear at its origin.
    const QPoint origin = windowPoint(Pos(300, -900, 0));
    // Counts strongly red or green pixels in a square of 121 by 121 around the projected origin.
    // The limits on the other two channels keep out greys and mixed colours, such as the blue of
    // the block.
    const auto axisPixels = [&](const QImage& image) {
        int count = 0;
        for (int y = origin.y() - 60; y <= origin.y() + 60; ++y)
            for (int x = origin.x() - 60; x <= origin.x() + 60; ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool red = c.red() > 180 && c.green() < 60 && c.blue() < 60;
                const bool green = c.green() > 160 && c.red() < 60 && c.blue() < 60;
                // The condition groups as (red || green) ? 1 : 0, so a pixel adds at most one.
                count += red || green ? 1 : 0;
            }
        return count;
    };
    // With nothing selected the square must hold no such pixel, otherwise the count after
    // selecting could come from something else than the axes.
    EXPECT_EQ(axisPixels(cleared), 0);
    scene()->setVisualSelected(FixtureIds::point);
    const QImage pointSelected = visualtest::Settle();
    saveShot(pointSelected, "point-part-selected.png");
    EXPECT_GT(axisPixels(pointSelected), 10);
    scene()->clearSelections();
    EXPECT_EQ(axisPixels(visualtest::Settle()), 0);
}

TEST_F(SceneSelectionTest, HoveredBodyLightensButASelectedOneDoesNot)
{
    // Tests share one display: a window mapped under the pointer would end
    // the hover through the view's exit handler. This test hovers by hand.
    QObject* area = visualtest::ViewItem()->findChild<QObject*>(QStringLiteral("ogreitemMouseArea"));
    // The name is looked up in the view's object tree; without the item there is no hover to
    // switch off, and the test stops here.
    ASSERT_NE(area, nullptr);
    area->setProperty("hoverEnabled", false);
    // The pointer is null, but a shared_ptr built with a deleter still calls it at the end.
    // Hovering is thus switched on again however the test leaves, also after a failed assertion.
    const std::shared_ptr<void> restoreHover(nullptr, [area](void*) { area->setProperty("hoverEnabled", true); });

    Pos centre;
    visualtest::OnRenderThread([&] {
        // The centre of the body's world box is projected to a pixel, so that brightness is
        // measured on the body and not on its border or the background.
        const auto box = scene()->GetVisual(FixtureIds::blockBody)->getSceneNode()->_getWorldAABB();
        centre = Pos(box.getCenter().x, box.getCenter().y, box.getCenter().z);
    });
    const QPoint at = windowPoint(centre);
    // Measured before the hover, in the same view and at the same pixel as the later values, which
    // makes them comparable.
    const int plain = brightness(visualtest::Settle(), at);

    Visual* body = scene()->GetVisual(FixtureIds::blockBody);
    scene()->setVisualHighlighted(body);
    const QImage hovered = visualtest::Settle();
    saveShot(hovered, "body-hovered.png");
    // The margin applies to the sum of three channels: 11 more on each gives 33 and passes, 10 on
    // each gives 30 and does not.
    EXPECT_GT(brightness(hovered, at), plain + 30) << "the hovered body lightens";
    EXPECT_EQ(scene()->getHighlightedBody(), body);

    // Hovering it again posts nothing: a layer taken off behind the scene's
    // back stays off.
    visualtest::OnRenderThread([&] { scene()->GetStateManager()->setLayer(body, Layer::Highlighted, false); });
    scene()->setVisualHighlighted(body);
    EXPECT_FALSE(hasLayer(FixtureIds::blockBody, Layer::Highlighted));

    scene()->setVisualSelected(FixtureIds::blockBody);
    // The selected look is the reference for the next step, where a refused hover has to leave
    // exactly the same brightness.
    const int selected = brightness(visualtest::Settle(), at);
    EXPECT_EQ(scene()->getHighlightedBody(), nullptr) << "selecting clears the hover";
    scene()->setVisualHighlighted(body);
    EXPECT_EQ(brightness(visualtest::Settle(), at), selected) << "a selected body does not lighten";
    EXPECT_EQ(scene()->getHighlightedBody(), nullptr);
    EXPECT_FALSE(hasLayer(FixtureIds::blockBody, Layer::Highlighted));

    // A link inside a selected robot is selected too and gets no highlight.
    scene()->setVisualSelected(FixtureIds::robot);
    visualtest::Settle();
    // The robot itself was selected, not this link. The scene has to find that out through the
    // link's parents before it decides on a highlight.
    Visual* link = scene()->GetVisual(FixtureIds::firstLink + 2);
    EXPECT_TRUE(scene()->isSelected(link));
    scene()->setVisualHighlighted(link);
    EXPECT_EQ(scene()->getHighlightedBody(), nullptr);
    EXPECT_FALSE(hasLayer(FixtureIds::firstLink + 2, Layer::Highlighted));
}

TEST_F(SceneSelectionTest, SelectedRobotShowsItsBaseFrameOnlyWhileSelected)
{
    // Looks at the frame on the render thread and returns what it saw. A failed assertion leaves
    // just the inner job, in which case false is returned, but the failure is still recorded and
    // the test does not pass.
    const auto baseFrameShown = [] {
        bool shown = false;
        visualtest::OnRenderThread([&] {
            auto* robot = dynamic_cast<ManipulatorVisual*>(scene()->GetVisual(FixtureIds::robot));
            ASSERT_NE(robot, nullptr);
            ASSERT_NE(robot->getBaseFrame(), nullptr);
            // Searching backwards from position 0 can match nowhere but at the start, so this asks
            // whether the name begins with the prefix; anything may follow it.
            EXPECT_EQ(robot->getBaseFrame()->getName().rfind("Base Frame", 0), 0u);
            shown = robot->getBaseFrame()->isVisible();
        });
        return shown;
    };
    visualtest::Settle();
    EXPECT_FALSE(baseFrameShown()) << "hidden when built";

    scene()->setVisualHighlighted(FixtureIds::robot);
    visualtest::Settle();
    // Hover and selection are told apart here: both change the robot's look, but the base frame
    // belongs to the selection alone.
    EXPECT_FALSE(baseFrameShown()) << "a hover leaves it hidden";
    scene()->clearHighlightedVisual();

    scene()->setVisualSelected(FixtureIds::robot);
    saveShot(visualtest::Settle(), "robot-selected.png");
    EXPECT_TRUE(baseFrameShown());
    scene()->clearSelections();
    visualtest::Settle();
    EXPECT_FALSE(baseFrameShown());

    // Showing the robot shows the frame too (its name is no local frame's);
    // the next reset of its look hides it again.
    visualtest::OnRenderThread([] { scene()->GetVisual(FixtureIds::robot)->setVisible(true, true); });
    // This is the state the reset has to undo. Without seeing the frame shown first, the last
    // check would pass even if the reset did nothing.
    EXPECT_TRUE(baseFrameShown());
    visualtest::OnRenderThread([] { scene()->GetVisual(FixtureIds::robot)->clearHighlightOrSelect(); });
    EXPECT_FALSE(baseFrameShown());
}

TEST_F(SceneSelectionTest, SelectedFacesTakeTheirColourAndGiveItBack)
{
    // Fetches the colour the mesh currently has for the face. The cast is unchecked, so the id has
    // to belong to a solid, as the block's body does.
    const auto faceColour = [](std::uint32_t face) {
        vtl::rob::ColorTemplate<float> colour;
        visualtest::OnRenderThread([&] {
            colour = MeshManager::GetFaceColor(static_cast<SolidVisual*>(scene()->GetVisual(FixtureIds::blockBody)),
                                               face);
        });
        return colour;
    };
    // Colours are kept as 0 to 1 and compared on the scale of 0 to 255 with less than 1 of
    // difference, so 0.475 (121.1) matches 0x79 (121).
    const auto near = [](vtl::rob::ColorTemplate<float> c, int r, int g, int b) {
        return std::abs(c[0] * 255 - float(r)) < 1 && std::abs(c[1] * 255 - float(g)) < 1
               && std::abs(c[2] * 255 - float(b)) < 1;
    };
    // Face 6 is the green top, the others take the blue body colour.
    scene()->selectBaseFace(FixtureIds::blockBody, 6);
    scene()->selectSideFace(FixtureIds::blockBody, 6);  // already selected: keeps the base colour
    // Base and side faces have different colours. Selecting both kinds on one body shows that
    // neither selection replaces the other.
    scene()->selectSideFace(FixtureIds::blockBody, 2);
    saveShot(visualtest::Settle(), "faces-selected.png");
    EXPECT_TRUE(near(faceColour(6), 0x10, 0xC2, 0x79));
    EXPECT_TRUE(near(faceColour(2), 0x0D, 0x8D, 0xDF));

    // A selected face gets no hover highlight; another face does, lightened by 0.2.
    auto* solid = static_cast<SolidVisual*>(scene()->GetVisual(FixtureIds::blockBody));
    scene()->highlightFace(solid, 6);
    // An empty result means that no face is recorded as hovered, not just that the colour stayed
    // the same.
    EXPECT_TRUE(scene()->getHighlightedFace().empty());
    scene()->highlightFace(solid, 1);
    visualtest::Settle();
    const auto lit = faceColour(1);
    // The sum is 208 / 255 + 0.2 = 1.016, above 1. The stored colour is therefore not limited to
    // 1; a limited value would miss the tolerance of 0.001.
    EXPECT_NEAR(lit[2], float(0xD0) / 255 + 0.2f, 1e-3);

    scene()->clearSelectedFace(FixtureIds::blockBody, 2);
    EXPECT_TRUE(scene()->getHighlightedFace().empty()) << "clearing a face clears the hover";
    visualtest::Settle();
    EXPECT_TRUE(near(faceColour(2), 0x20, 0x50, 0xD0));
    // Face 1 was just hovered, not selected. It gets its own colour back as well, because the
    // hover ended when face 2 was cleared.
    EXPECT_TRUE(near(faceColour(1), 0x20, 0x50, 0xD0));
    scene()->clearSelections();
    visualtest::Settle();
    // The top's own green and the base selection colour are close in red and green and differ in
    // blue, 0x30 against 0x79, so this does tell the two apart.
    EXPECT_TRUE(near(faceColour(6), 0x10, 0xC0, 0x30)) << "the stored face colour";
    // An unknown id is reported to the caller at the call itself, not later on the render thread.
    EXPECT_THROW(scene()->selectBaseFace(999999, 1), std::out_of_range);
}

TEST_F(SceneSelectionTest, CollisionMarksEveryBodyBelowExceptASelectedOneUntilDeselected)
{
    std::vector<Visual*> robotBodies;
    visualtest::OnRenderThread([&] {
        // Walks the robot's visuals breadth first. The bodies sit several levels down, below links
        // and their parts, so looking at the direct children would miss them.
        std::deque<Visual*> pending{scene()->GetVisual(FixtureIds::robot)};
        while (!pending.empty()) {
            Visual* v = pending.front();
            pending.pop_front();
            if (v->isType({vtl::VisualType::Solid, vtl::VisualType::Mesh}))
                robotBodies.push_back(v);
            for (Visual* child : v->getChildren())
                pending.push_back(child);
        }
    });
    // With an empty list the loops below would pass without checking anything, so the number of
    // bodies is settled first.
    ASSERT_EQ(robotBodies.size(), 7u);
    scene()->setVisualSelected(FixtureIds::blockBody);
    // The ids name a robot and a part, and the marks have to reach the bodies below them. The
    // unknown id in the list must neither throw nor keep the others from being marked.
    scene()->setCollisionHighlights({FixtureIds::robot, FixtureIds::block, 999999}, true);
    saveShot(visualtest::Settle(), "collision.png");
    visualtest::OnRenderThread([&] {
        for (Visual* body : robotBodies)
            EXPECT_EQ(entityMaterial(body), "CollisionContact") << body->getName();
        // The selected body also got the contact mark, but selection has the higher priority and
        // hides it.
        EXPECT_EQ(entityMaterial(scene()->GetVisual(FixtureIds::blockBody)), "BodySelected");
    });
    scene()->clearSelections();
    visualtest::Settle();
    // Once the selection is gone the mark underneath comes through. This shows it was stored all
    // along and not dropped when it was set on a selected body.
    visualtest::OnRenderThread(
        [&] { EXPECT_EQ(entityMaterial(scene()->GetVisual(FixtureIds::blockBody)), "CollisionContact"); });

    // The block is cleared by its id and the robot by the call for all contacts, so both ways of
    // taking marks off are covered.
    scene()->setCollision(FixtureIds::block, false);
    scene()->clearAllCollisionContacts();
    visualtest::Settle();
    visualtest::OnRenderThread([&] {
        for (Visual* body : robotBodies)
            EXPECT_EQ(entityMaterial(body), "Mechanism");
        EXPECT_EQ(entityMaterial(scene()->GetVisual(FixtureIds::blockBody)), "Body");
    });

    // Emphasis groups: B after A leaves only B; None clears both.
    using State = Scene::VisualCollisionState;
    scene()->setVisualCollisionEmphasizeState(FixtureIds::blockBody, State::GroupA);
    scene()->setVisualCollisionEmphasizeState(FixtureIds::blockBody, State::GroupB);
    // The two groups exclude each other: setting B takes A off. If both stayed, A would win by
    // priority and the change to B would not be seen.
    EXPECT_FALSE(hasLayer(FixtureIds::blockBody, Layer::EmphasizeCollisionGroupA));
    EXPECT_TRUE(hasLayer(FixtureIds::blockBody, Layer::EmphasizeCollisionGroupB));
    scene()->clearVisualCollisionEmphasizeState(FixtureIds::blockBody);
    EXPECT_FALSE(hasLayer(FixtureIds::blockBody, Layer::EmphasizeCollisionGroupB));
}

TEST_F(SceneSelectionTest, ColoursAndMaterialsReachBodiesOnly)
{
    const std::uint32_t linkPart = FixtureIds::firstLinkPart + 1;
    const std::uint32_t linkBody = 302;
    // Reads the colour from the sub-entity's custom parameter 0, which is where the material gets
    // it. The id has to belong to a mesh or a visual derived from it, since the cast is unchecked.
    const auto bodyColour = [](std::uint32_t id) {
        Ogre::Vector4 colour;
        visualtest::OnRenderThread([&] {
            auto* mesh = static_cast<MeshVisual*>(scene()->GetVisual(id));
            colour = mesh->getEntity()->getSubEntity(0)->getCustomParameter(0);
        });
        return colour;
    };
    // Kept before the first change, so that the reset is compared with the real starting colour
    // and not with a number written here.
    const Ogre::Vector4 stored = bodyColour(linkBody);
    scene()->setVisualColor(FixtureIds::firstLink + 1, 1, 0, 0);  // a link: its children are parts, not bodies
    visualtest::Settle();
    // The colour goes from a visual to its direct children. Seen from the link the body is two
    // levels down and stays as it was; seen from its part it is one level down and changes.
    EXPECT_EQ(bodyColour(linkBody), stored) << "grandchildren are not coloured";
    scene()->setVisualColor(linkPart, 0, 1, 0);
    visualtest::Settle();
    // Three components are passed in and the fourth comes out as 1.
    EXPECT_EQ(bodyColour(linkBody), Ogre::Vector4(0, 1, 0, 1));
    scene()->resetColor(linkPart);
    scene()->setVisualColor(424242, 1, 1, 1);  // gone by the time it runs: nothing happens
    visualtest::Settle();
    EXPECT_EQ(bodyColour(linkBody), stored);

    scene()->bodyVisualUseMaterial(FixtureIds::blockBody, "CollisionNearMiss");
    scene()->bodyVisualUseMaterial(FixtureIds::frame, "CollisionNearMiss");  // no body: unchanged
    visualtest::Settle();
    visualtest::OnRenderThread([&] {
        EXPECT_EQ(entityMaterial(scene()->GetVisual(FixtureIds::blockBody)), "CollisionNearMiss");
        // The frame accepts the call without an error but gets no material layer, so there is
        // nothing to reset on it later.
        EXPECT_FALSE(scene()->GetStateManager()->hasLayer(scene()->GetVisual(FixtureIds::frame), Layer::BodyMaterial));
    });
    scene()->bodyVisualUseDefaultMaterial(FixtureIds::blockBody);
    visualtest::Settle();
    visualtest::OnRenderThread(
        [&] { EXPECT_EQ(entityMaterial(scene()->GetVisual(FixtureIds::blockBody)), "Body"); });
    // Unlike the colour call above, which lets an unknown id pass, the material and hover calls
    // throw at once.
    EXPECT_THROW(scene()->bodyVisualUseMaterial(999999, "x"), std::out_of_range);
    EXPECT_THROW(scene()->setVisualHighlighted(999999u), std::out_of_range);

    // The records hold a look while they live.
    {
        // Building a record sets the layer and leaving the block takes it off again, so both
        // objects need names: a temporary would be gone before the checks.
        HighlightedVisual hovered(scene()->GetVisual(FixtureIds::blockBody));
        SelectedVisual picked(scene()->GetVisual(FixtureIds::cloud));
        EXPECT_TRUE(hasLayer(FixtureIds::blockBody, Layer::Highlighted));
        EXPECT_TRUE(hasLayer(FixtureIds::cloud, Layer::Selected));
    }
    EXPECT_FALSE(hasLayer(FixtureIds::blockBody, Layer::Highlighted));
    EXPECT_FALSE(hasLayer(FixtureIds::cloud, Layer::Selected));
}

TEST_F(SceneSelectionTest, VisibilityCopiesAndGeneratedEdges)
{
    auto* selection = vtl::selection::VisualSelection::Get();
    scene()->setVisualSelected(FixtureIds::block);
    // The part is hidden, and the checks look at its body: visibility and picking both have to
    // follow from the parent down.
    scene()->setVisualVisible(FixtureIds::block, false);
    visualtest::Settle();
    Visual* body = scene()->GetVisual(FixtureIds::blockBody);
    EXPECT_FALSE(body->isVisible());
    EXPECT_FALSE(selection->isEnabled(body)) << "a hidden part cannot be picked";
    scene()->setVisualVisible(FixtureIds::block, true);
    scene()->setVisualVisible(1234567, false);  // no station object: nothing
    visualtest::Settle();
    EXPECT_TRUE(body->isVisible());
    EXPECT_TRUE(selection->isEnabled(body));

    // One copy at a time, of the last visual asked for.
    const auto copies = [] {
        // A copy carries the id of its original, so the id alone cannot tell them apart. The flag
        // picks out the copies, and the search covers the direct children of the world visual,
        // where they hang.
        std::vector<std::uint32_t> ids;
        visualtest::OnRenderThread([&] {
            for (Visual* child : scene()->GetWorldVisual()->getChildren())
                if (child->isCopied())
                    ids.push_back(child->getId());
        });
        return ids;
    };
    scene()->clearSelections();
    scene()->showCopiedVisual(FixtureIds::block, vtl::rob::PoseTemplate<float>(Pos(-200, 300, 200), {}));
    saveShot(visualtest::Settle(), "copied-visual.png");
    EXPECT_EQ(copies(), std::vector<std::uint32_t>{FixtureIds::block});
    scene()->showCopiedVisual(FixtureIds::curve, vtl::rob::PoseTemplate<float>(Pos(0, 0, 500), {}));
    // The block's copy has to be gone, not merely hidden, since hidden copies would be listed too.
    EXPECT_EQ(copies(), std::vector<std::uint32_t>{FixtureIds::curve});
    EXPECT_TRUE(scene()->isCopiedVisualVisible());
    scene()->hideCopiedVisual();
    visualtest::Settle();
    EXPECT_FALSE(scene()->isCopiedVisualVisible());
    // Hiding keeps the copy for another showing, deleting removes it. Both may be called with no
    // copy there.
    scene()->deleteCopiedVisual();
    scene()->hideCopiedVisual();  // no copy: nothing
    // An unknown id leaves the scene without a copy and raises no error.
    scene()->showCopiedVisual(999999, {});
    visualtest::Settle();
    EXPECT_TRUE(copies().empty());

    // Generated edges match by shape, location and orientation.
    TopoDS_Edge edge;
    visualtest::OnRenderThread([&] {
        // The edge is borrowed from the curve just to have a real shape at hand; it does not
        // belong to the block it is added to below.
        edge = static_cast<CurveVisual*>(scene()->GetVisual(FixtureIds::curveBody))->edgeVisuals()[0]->getEdge();
    });
    const auto generated = [] {
        // The pointers stay usable after the job as long as the edges exist. They must not be used
        // any more once the edge has been removed.
        std::vector<EdgeVisual*> found;
        visualtest::OnRenderThread([&] {
            for (Visual* child : scene()->GetVisual(FixtureIds::blockBody)->getChildren())
                if (child->isType(vtl::VisualType::GeneratedEdge))
                    found.push_back(static_cast<EdgeVisual*>(child));
        });
        return found;
    };
    scene()->addGeneratedEdge(FixtureIds::blockBody, edge);
    auto made = generated();
    ASSERT_EQ(made.size(), 1u);
    // A generated edge gets an id and is registered like other visuals, which is what lets it be
    // selected by id further down.
    EXPECT_TRUE(scene()->HasVisual(made[0]->getId()));
    EXPECT_EQ(made[0]->getName().rfind("genedge_", 0), 0u);
    scene()->selectGeneratedEdge(FixtureIds::blockBody, edge);
    visualtest::Settle();
    EXPECT_EQ(scene()->getSelectedVisuals(), std::vector<std::uint32_t>{made[0]->getId()});
    EXPECT_FALSE(borderHighlightEnabled()) << "an edge selection leaves the outline as it was";
    // Reversing gives the same shape and location with the other orientation, so the removal finds
    // no match and the edge stays.
    scene()->removeGeneratedEdge(FixtureIds::blockBody, TopoDS::Edge(edge.Reversed()));
    EXPECT_EQ(generated().size(), 1u) << "a reversed edge is another edge";
    scene()->removeGeneratedEdge(FixtureIds::blockBody, edge);
    EXPECT_TRUE(generated().empty());

    // The hover edge is rebuilt for the reversed edge, kept for the same one.
    Visual* curve = scene()->GetVisual(FixtureIds::curveBody);
    // Returns the id of the hover edge below the curve, or 0 if there is none. Ids are compared
    // instead of pointers, because a rebuilt visual could be given the address of the old one.
    const auto hoverEdge = [&] {
        std::uint32_t id = 0;
        visualtest::OnRenderThread([&] {
            for (Visual* child : curve->getChildren())
                if (child->getName().rfind("highlighted_edge", 0) == 0)
                    id = child->getId();
        });
        return id;
    };
    scene()->highlightEdge(curve, edge);
    const std::uint32_t first = hoverEdge();
    EXPECT_NE(first, 0u);
    scene()->highlightEdge(curve, edge);
    // The same id shows that the second call kept the visual and did not build an equal one in its
    // place.
    EXPECT_EQ(hoverEdge(), first);
    scene()->highlightEdge(curve, TopoDS::Edge(edge.Reversed()));
    const std::uint32_t second = hoverEdge();
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    scene()->clearHighlightedEdge();
    EXPECT_EQ(hoverEdge(), 0u);
}

TEST_F(SceneSelectionTest, ViewAllPutsEveryVisibleBodyInThePicture)
{
    // Look away first, then frame everything.
    scene()->setCameraPose(vtl::rob::PoseTemplate<float>(Pos(20000, 20000, 5000), {}));
    // The far pose has to take effect first. Otherwise the bodies might be in the picture merely
    // because the camera was already well placed.
    visualtest::Settle();
    scene()->setCameraPose(scene()->getViewAllPose());
    saveShot(visualtest::Settle(), "view-all.png");
    int bodies = 0;
    visualtest::OnRenderThread([&] {
        Ogre::Camera* camera = Camera::Get()->ogreCamera();
        // Starts at the world visual and not at the station's ids, so bodies are found at whatever
        // depth they hang.
        std::deque<Visual*> pending{scene()->GetWorldVisual()};
        while (!pending.empty()) {
            Visual* v = pending.front();
            pending.pop_front();
            for (Visual* child : v->getChildren())
                pending.push_back(child);
            // The id alone is not enough, since a copy shares it with its original: the scene must
            // return this very visual for it. Children were queued before this test, so a visual
            // that is passed over does not hide those below it.
            const bool registered = scene()->HasVisual(v->getId()) && scene()->GetVisual(v->getId()) == v;
            if (!registered || !v->isType({vtl::VisualType::Solid, vtl::VisualType::Mesh}) || !v->isVisible())
                continue;
            const auto box = v->getSceneNode()->_getWorldAABB();
            // An empty mesh has a null box, which has no corners to look for.
            if (box.isNull())
                continue;
            ++bodies;
            // The space the camera sees is convex, so if all eight corners are visible the whole
            // box is.
            for (const Ogre::Vector3& corner : box.getAllCorners())
                EXPECT_TRUE(camera->isVisible(corner)) << v->getName();
        }
    });
    EXPECT_GE(bodies, 8) << "seven robot links and the block";

    // An empty scene frames the box of +-100 from the current direction.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation"), {});
    // Closing the station has to be finished before the pose is asked for, or the old bodies would
    // still count.
    visualtest::Settle();
    float vfov = 0, aspect = 0;
    visualtest::OnRenderThread([&] {
        vfov = Camera::Get()->getVFOV();
        aspect = Camera::Get()->getAspectRatio();
    });
    // The expected distance below uses the vertical angle. That is the tighter one just in a view
    // wider than high, so the shape is made sure of first.
    ASSERT_GT(aspect, 1);
    const auto empty = scene()->getViewAllPose();
    // The box of +-100 fits in a sphere of radius 1.732 * 100 = 173.2. The sphere fills the angle
    // at radius / sin(vfov / 2), so 60 degrees would give 346.4.
    EXPECT_NEAR((empty.pos - Pos(0, 0, 0)).length(), std::sqrt(3.0f) * 100 / std::sin(vfov / 2), 0.5f);
}

} // namespace

// ---------------------------------------------------------------- programs and point clouds

namespace {

// A task with the program of ProgramFixture.h and a generic operation with
// a path of its own, drawn without a station file.
class ProgramSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!visualtest::MainWindow())
            GTEST_SKIP() << "drawing needs a display";
        ASSERT_TRUE(visualtest::WaitForScene());
        // Ids the program names itself (5 to 9) stay free.
        sdf::SdfManager::SetNextId(std::max(sdf::SdfManager::NextId(), 1000u));
        // Built after the next id was raised to at least 1000, because objects made here take ids
        // from that counter. A counter already at 5000 stays there.
        program = std::make_unique<tasktest::OperationFixture>();
        program->s.controller->taskFrame = visualtest::ProgramTaskFrame();
        task = program->task;
        visualtest::AddProgram(task);
        // The cast gives null if the type created is not a path operation, and the assertion then
        // ends the setup.
        operation = dynamic_cast<vtl::task::PathOperation*>(program->create(task->getElement(), "Generic"));
        ASSERT_NE(operation, nullptr);
        // The operation gets its path before the task is added to the scene, so that the path is
        // there when the task is drawn.
        operationPath = program->givePath(operation);
        scene()->addTaskFrame(program->s.controllerId, visualtest::ProgramTaskFrame());
        scene()->addTask(task->getId());
        visualtest::OnRenderThread([&] {
            // The robot's visual stands in for the manipulator of the task.
            const unsigned robot = task->getManipulatorId();
            // Registering is done just when the id is free, since the program may already have
            // brought a visual for its robot.
            if (!scene()->HasVisual(robot))
                scene()->registerVisual(new Visual(robot, "robot", scene()->GetWorldVisual()));
        });
    }

    void TearDown() override
    {
        // After a skip or an early failure no program was built, and there is nothing to close.
        if (!program)
            return;
        scene()->clearSelections();
        scene()->closeStation();
        // The scene is closed first and the empty job waits for work still queued. After that the
        // program can go without leaving jobs that refer to its task.
        visualtest::OnRenderThread([] {});
        program.reset();
    }

    // Owns the task's data. The three plain pointers below point into it and are good until
    // TearDown resets it.
    std::unique_ptr<tasktest::OperationFixture> program;
    vtl::task::Task* task = nullptr;
    vtl::task::PathOperation* operation = nullptr;
    vtl::task::Path* operationPath = nullptr;
};

TEST_F(ProgramSelectionTest, TaskSelectsItsPathsDataAndRobotWithOneOutline)
{
    // The list is compared element by element, so the order in which it is filled is part of the
    // check: paths, tool data, work objects, joint targets, then the robot.
    std::vector<std::uint32_t> expected;
    visualtest::OnRenderThread([&] {
        // Objects of the task that are not drawn have no visual and cannot be in the selection, so
        // they are left out here as well.
        const auto add = [&](unsigned id) {
            if (scene()->HasVisual(id))
                expected.push_back(id);
        };
        for (vtl::task::Path* path : task->getPaths())
            add(path->getId());
        // The argument serves just to name the type, and the null pointers passed in are not
        // followed. One pass over the data per type keeps the types together in the list.
        const auto items = [&]<typename Item>(Item*) {
            for (vtl::task::DataItem* item : task->getDataItems())
                if (dynamic_cast<Item*>(item))
                    add(item->getId());
        };
        items(static_cast<vtl::task::ToolDataItem*>(nullptr));
        items(static_cast<vtl::task::WObjDataItem*>(nullptr));
        items(static_cast<vtl::task::JointTargetDataItem*>(nullptr));
        add(task->getManipulatorId());
    });
    ASSERT_GE(expected.size(), 5u) << "two paths, tool data, work objects and the robot";
    scene()->setVisualSelected(task->getId());
    scene()->setVisualSelected(task->getId());  // again: the outline is not added twice
    visualtest::Settle();
    // Equality also rules out duplicates: the second call starts the selection over and does not
    // append to the first.
    EXPECT_EQ(scene()->getSelectedVisuals(), expected);
    EXPECT_TRUE(borderHighlightEnabled());

    // An id without visual that is neither task nor operation selects
    // nothing but still clears and turns the outline on.
    scene()->setVisualSelected(4000000);
    // The task was selected until here, so an empty list shows that the old selection was dropped
    // even though nothing took its place.
    visualtest::Settle();
    EXPECT_TRUE(scene()->getSelectedVisuals().empty());
    EXPECT_TRUE(borderHighlightEnabled());

    // An operation selects its own paths.
    scene()->setVisualSelected(operation->getId());
    visualtest::Settle();
    // The task's other paths stay out, although they belong to the same program.
    EXPECT_EQ(scene()->getSelectedVisuals(), std::vector<std::uint32_t>{operationPath->getId()});
}

TEST_F(ProgramSelectionTest, HidingAnOperationClearsSelectionsAndHidesItsPaths)
{
    const unsigned other = task->getPaths().front()->getId();
    // The path selected here must not be the operation's own. Otherwise the selection could have
    // ended because its own path was hidden.
    ASSERT_NE(other, operationPath->getId());
    scene()->setVisualSelected(other);
    visualtest::Settle();
    ASSERT_FALSE(scene()->getSelectedVisuals().empty());
    scene()->setVisualVisible(operation->getId(), false);
    visualtest::Settle();
    EXPECT_TRUE(scene()->getSelectedVisuals().empty());
    EXPECT_FALSE(borderHighlightEnabled());
    visualtest::OnRenderThread([&] {
        EXPECT_FALSE(scene()->GetVisual(operationPath->getId())->isVisible());
        // The other path loses its selection but stays visible, as it does not belong to the
        // hidden operation.
        EXPECT_TRUE(scene()->GetVisual(other)->isVisible());
    });
}

TEST_F(ProgramSelectionTest, PointSelectionsMarkEachCloudAndLeaveTheOutline)
{
    PointCloudVisual* clouds[2] = {};
    visualtest::OnRenderThread([&] {
        for (int i = 0; i < 2; ++i) {
            // Each cloud has three points, so the indices 0 to 2 used below are in range. Both are
            // registered, because the selection names them by id.
            clouds[i] = PointCloudVisual::Build(scene()->GetWorldVisual(),
                                                {Pos(0, 0, float(i)), Pos(10, 0, 0), Pos(20, 0, 0)});
            scene()->registerVisual(clouds[i]);
        }
    });
    scene()->selectPointCloud({{clouds[0]->getId(), {0, 2}}, {clouds[1]->getId(), {1}}});
    visualtest::Settle();
    auto selected = scene()->getSelectedVisuals();
    // Both lists are sorted before they are compared: the test asks which clouds are selected and
    // leaves the order open.
    std::sort(selected.begin(), selected.end());
    std::vector<std::uint32_t> both{clouds[0]->getId(), clouds[1]->getId()};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(selected, both);
    EXPECT_FALSE(borderHighlightEnabled());
    visualtest::OnRenderThread([&] {
        // The indices have to stay with their own cloud; a shared set would show 0, 1 and 2 on
        // both.
        EXPECT_EQ(clouds[0]->getSelectedIndices(), (std::unordered_set<std::uint64_t>{0, 2}));
        EXPECT_EQ(clouds[1]->getSelectedIndices(), (std::unordered_set<std::uint64_t>{1}));
    });
    // A new selection of the first cloud drops it from the list at once.
    scene()->selectPointCloud({{clouds[0]->getId(), {1}}});
    // Clearing follows the new selection without a settle, so the two are handled back to back.
    // The second cloud, which that selection did not name, must have lost its marks as well.
    scene()->clearSelections();
    visualtest::Settle();
    EXPECT_TRUE(scene()->getSelectedVisuals().empty());
    visualtest::OnRenderThread([&] { EXPECT_TRUE(clouds[1]->getSelectedIndices().empty()); });
}

} // namespace
} // namespace scene_selection_test
