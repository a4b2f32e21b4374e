// Robot programs in the 3D view: work objects, tool data, target markers,
// move instructions and path lines, built by the scene on the render thread
// of the real main window.
#include "MainWindow.h"
#include "ProgramFixture.h"

#include "visual/ProgramVisuals.h"
#include "visual/Scene.h"
#include "visual/TargetVisuals.h"

#include "task/DataItem.h"
#include "task/PathTestSupport.h"

#include "esys/ActionManager.h"
#include "task/Manager.h"

#include <gtest/gtest.h>

#include <OgreInstanceBatch.h>
#include <OgreInstancedEntity.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreSceneNode.h>

#include <QImage>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace vtl::visual;
using visualtest::MoveSpec;
using visualtest::OnRenderThread;
using visualtest::ProgramIds;
using visualtest::Translation;

namespace {

Scene* scene() { return Scene::Get(); }

// Null stands for two cases: no visual has this id, or it has one of another type. The tests call
// this inside render thread callbacks, where the scene's visuals can be read without racing the
// drawing.
template <typename T>
T* visualOf(unsigned id)
{
    return scene()->HasVisual(id) ? dynamic_cast<T*>(scene()->GetVisual(id)) : nullptr;
}

// Compares axis by axis, not by distance. Visuals hold float poses and the model double ones, so
// equality is only up to the tolerance.
bool near(const vtl::rob::PosTemplate<float>& a, const vtl::rob::PosTemplate<double>& b, double tolerance = 0.01)
{
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance && std::abs(a.z - b.z) < tolerance;
}

// A task in a station of its own (no station file), its controller's task
// frame drawn as the station load draws it.
class ProgramScene : public ::testing::Test
{
protected:
    // A skip or a failed wait returns before the station is made, which is what the null check in
    // TearDown relies on.
    void SetUp() override
    {
        if (!visualtest::MainWindow())
            GTEST_SKIP() << "drawing needs a display";
        ASSERT_TRUE(visualtest::WaitForScene());
        // Ids the tests name themselves (5, 6, 9) stay free.
        sdf::SdfManager::SetNextId(std::max(sdf::SdfManager::NextId(), 1000u));
        station = std::make_unique<tasktest::Station>();
        vtl::task::Init();
        station->controller->taskFrame = visualtest::ProgramTaskFrame();
        task = station->buildTask();
        // Drawn under the controller's id, which is how the tests find the task frame as a parent.
        scene()->addTaskFrame(station->controllerId, visualtest::ProgramTaskFrame());
    }

    void TearDown() override
    {
        if (!station)
            return;
        scene()->closeStation();
        // An empty callback works as a barrier: it returns once the work posted before it has run.
        // Without it the station could be freed while the render thread is still closing its
        // visuals.
        OnRenderThread([] {});
        station.reset();
    }

    unsigned next() const { return sdf::SdfManager::GenerateNextId(); }
    // The user frame stands at x and the object frame 100 above it, both under generated ids.
    unsigned addWObj(double x)
    {
        const unsigned id = next();
        visualtest::AddWObj(task, id, next(), Translation(x, 0, 0), Translation(0, 0, 100));
        return id;
    }
    // Moves and path lines hang under the object frame's visual, not the work object's own, so
    // parent checks need this id.
    unsigned oframeOf(unsigned wobj) const
    {
        return sdf::SdfManager::Get<vtl::task::WObjDataItem>(wobj)->oframe()->getId();
    }
    vtl::task::Path* newPath() { return vtl::task::Path::Build(task, next(), 0); }
    // The x is measured in the object frame, and a wobj of 0 means the task's wobj0.
    vtl::task::MoveInst* move(vtl::task::Path* path, const std::string& kind, double x, unsigned wobj)
    {
        return visualtest::AppendMove(task, path, {kind, Translation(x, 0, 0), wobj, {}});
    }

    std::unique_ptr<tasktest::Station> station;
    vtl::task::Task* task = nullptr;
};

} // namespace

// Moves 0 and 2 lie in a, 1 and 3 in b, so no two neighbours share a work object. That leaves
// every leg without an arrow and the path without a line.
TEST_F(ProgramScene, EachMoveHangsUnderItsOwnWorkObject)
{
    const unsigned a = addWObj(0);
    const unsigned b = addWObj(1000);
    vtl::task::Path* path = newPath();
    std::vector<vtl::task::MoveInst*> moves;
    for (int i = 0; i < 4; ++i)
        moves.push_back(move(path, "MoveL", 100.0 * i, i % 2 ? b : a));
    scene()->addTask(task->getId());
    OnRenderThread([&] {
        for (std::size_t i = 0; i < moves.size(); ++i) {
            auto* visual = visualOf<MoveInstructionVisual>(moves[i]->getId());
            // A failed ASSERT in a callback returns from the callback only; the test body goes on
            // after it.
            ASSERT_NE(visual, nullptr);
            EXPECT_EQ(visual->getParent(), scene()->GetVisual(oframeOf(i % 2 ? b : a))) << i;
            EXPECT_EQ(visual->getName(), "INSTRUCTION_" + std::to_string(moves[i]->getId()));
            EXPECT_EQ(visual->getArrowVisual(), nullptr) << "no leg joins two work objects";
        }
        EXPECT_TRUE(visualOf<PathVisual>(path->getId())->getLineVisuals().empty());
    });
    // The first move changes its work object: its visual follows.
    scene()->upadateInstructionParent(moves[0]->getId(), oframeOf(b));
    // Only the visual was told of the change; the model's move still names work object a.
    OnRenderThread([&] {
        EXPECT_EQ(scene()->GetVisual(moves[0]->getId())->getParent(), scene()->GetVisual(oframeOf(b)));
    });
}

// Builds two moves singly, without addTask, so the test itself has to supply the parents. Both
// moves name wobj0, yet the joint target's move is expected under the task frame, as joint values
// are not given in a work object.
TEST_F(ProgramScene, JointTargetMoveBuiltAloneHangsUnderTheTaskFrame)
{
    vtl::task::Path* path = newPath();
    vtl::task::MoveInst* absj = move(path, "MoveAbsJ", 0, 0);
    vtl::task::MoveInst* linear = move(path, "MoveL", 0, 0);
    // Comes before the builds because the linear move needs wobj0's object frame as its parent
    // visual.
    scene()->addWObj(task->getWobj0());
    scene()->buildMoveInstruction(absj);
    scene()->buildMoveInstruction(linear);
    OnRenderThread([&] {
        auto* joint = visualOf<MoveInstructionVisual>(absj->getId());
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->getParent(), scene()->GetVisual(station->controllerId));
        ASSERT_NE(joint->getTargetVisual(), nullptr);
        EXPECT_EQ(joint->getTargetVisual()->getName(), "JOINTTARGET_" + std::to_string(absj->getTargetItemId()));
        EXPECT_EQ(visualOf<MoveInstructionVisual>(linear->getId())->getParent(),
                  scene()->GetVisual(oframeOf(task->getWobj0()->getId())));
    });
}

// One call covers both paths, with a new move for each. Both new moves get visuals, but only the
// path of the last entry has its line drawn again.
TEST_F(ProgramScene, BuildMoveInstructionsRebuildsOnlyTheLastPath)
{
    const unsigned wobj0 = task->getWobj0()->getId();
    vtl::task::Path* first = newPath();
    vtl::task::Path* second = newPath();
    for (vtl::task::Path* path : {first, second}) {
        move(path, "MoveL", 0, wobj0);
        move(path, "MoveL", 100, wobj0);
    }
    scene()->addTask(task->getId());
    std::vector<unsigned> firstLines;
    OnRenderThread([&] {
        // Ids are noted instead of pointers, so that a line drawn anew can be told from the kept
        // one even if the old visual has been freed.
        for (PathLineVisual* line : visualOf<PathVisual>(first->getId())->getLineVisuals())
            firstLines.push_back(line->getId());
    });
    // Checked outside the callback so that a failure ends the test before firstLines[0] is read.
    ASSERT_EQ(firstLines.size(), 1u);

    // Read before the appends below; afterwards back() would give the new move instead of the one
    // before it.
    auto* firstLast = first->getMoveInstructions().back();
    auto* secondLast = second->getMoveInstructions().back();
    auto* firstNew = move(first, "MoveL", 200, wobj0);
    auto* secondNew = move(second, "MoveL", 200, wobj0);
    const unsigned parent = oframeOf(wobj0);
    // Each entry holds the move before, the new move and the id of the parent frame.
    scene()->buildMoveInstructions({{firstLast, firstNew, parent}, {secondLast, secondNew, parent}});
    OnRenderThread([&] {
        const auto firstNow = visualOf<PathVisual>(first->getId())->getLineVisuals();
        ASSERT_EQ(firstNow.size(), 1u);
        EXPECT_EQ(firstNow[0]->getId(), firstLines[0]) << "the first path keeps its old line";
        EXPECT_EQ(firstNow[0]->getLine()->getNumPoints(), 2u);
        const auto secondNow = visualOf<PathVisual>(second->getId())->getLineVisuals();
        ASSERT_EQ(secondNow.size(), 1u);
        // The points at 0, 100 and 200 make three; the first path still shows its two.
        EXPECT_EQ(secondNow[0]->getLine()->getNumPoints(), 3u) << "the last path is drawn again";
        EXPECT_NE(visualOf<MoveInstructionVisual>(firstNew->getId())->getArrowVisual(), nullptr);
    });
}

// A size is taken only when its kind is RobTarget and a target visual exists: 5 comes too early,
// 22 is accepted, and 3 for None changes nothing.
TEST_F(ProgramScene, FrameSizesChangeOnlyWithAFrameOfTheKind)
{
    scene()->setFrameSize(5, vtl::VisualType::RobTarget);
    OnRenderThread([] { EXPECT_EQ(scene()->getSettings().instanceFrameSize, 50u) << "no target visual yet"; });

    vtl::task::Path* path = newPath();
    auto* first = move(path, "MoveL", 0, 0);
    scene()->addTask(task->getId());
    scene()->setFrameSize(22, vtl::VisualType::RobTarget);
    scene()->setFrameSize(3, vtl::VisualType::None);
    OnRenderThread([&] {
        EXPECT_EQ(scene()->getSettings().instanceFrameSize, 22u);
        EXPECT_FLOAT_EQ(visualOf<InstanceFrameVisual>(first->getTargetItemId())->getFrameSize(), 22);
    });
    // The scene and its settings outlive this test, and other tests expect frames of 50, so the
    // size is put back.
    scene()->setFrameSize(50, vtl::VisualType::RobTarget);
    OnRenderThread([] {});
}

// A marker has up to three instances, for plain, highlighted and selected, of which at most one is
// shown. The last two are made on first use and kept.
TEST_F(ProgramScene, MarkersSwapInstancesMadeOnce)
{
    vtl::task::Path* path = newPath();
    auto* first = move(path, "MoveL", 0, 0);
    scene()->addTask(task->getId());
    OnRenderThread([&] {
        auto* marker = visualOf<InstanceFrameVisual>(first->getTargetItemId());
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->getName(), "ROBTARGET_" + std::to_string(first->getTargetItemId()));
        EXPECT_EQ(marker->getHighlightEntity(), nullptr);
        // Lists plain, highlighted, selected in that order. An instance not made yet counts as not
        // shown, so the list can be read right after the first highlight.
        auto shown = [&] {
            std::vector<bool> visible;
            for (Ogre::InstancedEntity* e :
                 {marker->getEntity(), marker->getHighlightEntity(), marker->getSelectedEntity()})
                visible.push_back(e && e->getVisible());
            return visible;
        };
        marker->setHighlighted();
        EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
        Ogre::InstancedEntity* highlight = marker->getHighlightEntity();
        marker->setSelected();
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
        Ogre::InstancedEntity* selected = marker->getSelectedEntity();
        marker->clearHighlightOrSelect();
        EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
        // The second round must find the instances of the first, hence the compare by pointer.
        marker->setHighlighted();
        marker->setSelected();
        EXPECT_EQ(marker->getHighlightEntity(), highlight) << "made once";
        EXPECT_EQ(marker->getSelectedEntity(), selected) << "made once";
        marker->setVisible(false, false);
        // Clearing the state would normally bring the plain instance back; on a hidden marker it
        // may only record the state. Showing the marker afterwards then gives the plain instance.
        marker->clearHighlightOrSelect();
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, false})) << "a hidden marker stays out of sight";
        marker->setVisible(true, false);
        EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    });

    scene()->setDrawTargetZAxisOnly(true);
    OnRenderThread([&] {
        auto* marker = visualOf<InstanceFrameVisual>(first->getTargetItemId());
        const Ogre::Vector3 scale = marker->getEntity()->getScale();
        // The x and y axes shrink to almost nothing while z keeps the full 50. The frame size
        // still reads 50, so it cannot be taken from the x scale in this mode.
        EXPECT_FLOAT_EQ(scale.x, 0.01f);
        EXPECT_FLOAT_EQ(scale.y, 0.01f);
        EXPECT_FLOAT_EQ(scale.z, 50);
        EXPECT_FLOAT_EQ(marker->getFrameSize(), 50);
    });
    // Put back because the scene is shared with the tests that follow.
    scene()->setDrawTargetZAxisOnly(false);
    OnRenderThread([] {});
}

// The arrow's size belongs to its instance: the mesh is left as it is and the scene node keeps
// unit scale, so scaling one arrow does not reach others or child nodes.
TEST_F(ProgramScene, PathArrowScalesItsInstanceOnly)
{
    OnRenderThread([] {
        auto* arrow = new PathArrowVisual(scene()->GetWorldVisual());
        arrow->setScale(0.5, 0.5, 0.5);
        const Ogre::AxisAlignedBox bounds = arrow->getEntity()->_getOwner()->_getMeshReference()->getBounds();
        // The mesh bounds are unscaled, so the instance's scale is multiplied in. Half the
        // resulting width is the radius: 5 wide gives 2.5.
        const Ogre::Vector3 size = bounds.getSize() * arrow->getEntity()->getScale();
        EXPECT_NEAR(size.x / 2, 2.5, 0.01) << "radius";
        EXPECT_NEAR(size.z, 10, 0.01) << "height";
        EXPECT_EQ(arrow->getSceneNode()->getScale(), Ogre::Vector3::UNIT_SCALE);
        arrow->setVisible(false, true);
        EXPECT_FALSE(arrow->getEntity()->getVisible());
        // The instance is hidden although isVisible() is still true, so code that wants to know
        // what is drawn has to ask the instance.
        EXPECT_TRUE(arrow->isVisible()) << "the visual's own flag stays";
        scene()->deleteVisual(arrow);
    });
}

// Uses the fixed ids that SetUp keeps out of the generated range, and looks each frame up by them.
// The object frame is found under its own id, 6, as well as through its work object.
TEST_F(ProgramScene, WorkObjectAndToolFramesByTheirIds)
{
    visualtest::AddWObj(task, 5, 6, Translation(0, 0, 0), visualtest::TurnedAboutZ(45, 0, 0, 300));
    vtl::task::ToolDataItem::Build(task, 9,
                                   vtl::rob::ToolData(false, Translation(100, 0, 0), vtl::rob::LoadData()), "tool9");
    scene()->addTask(task->getId());
    OnRenderThread([&] {
        auto* wobj = visualOf<WObjVisual>(5);
        ASSERT_NE(wobj, nullptr);
        // Names are compared by their start only, so a suffix after the id does not matter.
        EXPECT_TRUE(wobj->getName().starts_with("__WOBJ_5"));
        EXPECT_TRUE(wobj->getUFrameVisual()->getName().starts_with("uframe5"));
        EXPECT_TRUE(wobj->getOFrameVisual()->getName().starts_with("oframe6"));
        EXPECT_EQ(wobj->getUFrameVisual()->getType(), vtl::VisualType::UFrame);
        EXPECT_EQ(wobj->getOFrameVisual()->getType(), vtl::VisualType::OFrame);
        EXPECT_EQ(scene()->GetVisual(6), wobj->getOFrameVisual());
        EXPECT_TRUE(wobj->isAnchored());
        EXPECT_EQ(wobj->getParent(), scene()->GetVisual(station->controllerId)) << "under the task frame";
        auto* tcp = visualOf<TcpVisual>(9);
        ASSERT_NE(tcp, nullptr);
        EXPECT_TRUE(tcp->getName().starts_with("TCP_9"));
        EXPECT_TRUE(near(tcp->getPose().pos, vtl::rob::PosTemplate<double>(100, 0, 0)));
    });
    const auto moved = Translation(250, -40, 10);
    // Setting the pose changes the model alone; the visual follows once updateWObj has run.
    sdf::SdfManager::Get<vtl::task::WObjDataItem>(5)->setPose(moved);
    scene()->updateWObj(5);
    OnRenderThread([&] { EXPECT_TRUE(near(visualOf<WObjVisual>(5)->getPose().pos, moved.pos)); });
}

// Traces points by hand on the render thread, first few enough for one section and then enough for
// ten, and checks the seams between sections and the restart after clear().
TEST_F(ProgramScene, TcpTraceDrawsFromItsSecondPointAndRestartsAfterClear)
{
    OnRenderThread([] {
        auto* trace = new TcpTraceVisual(scene()->GetWorldVisual());
        // Counts the first section only, and gives 0 while there is none.
        auto vertices = [&] {
            const auto& sections = trace->getManualObject()->getSections();
            return sections.empty() ? 0u : unsigned(sections[0]->getRenderOperation()->vertexData->vertexCount);
        };
        EXPECT_EQ(vertices(), 0u);
        trace->addColorPoint({0, 0, 0}, {1, 0, 0});
        EXPECT_EQ(vertices(), 1u) << "one point: nothing to see yet, but held";
        trace->addColorPoint({100, 0, 0}, {0, 1, 0});
        EXPECT_EQ(vertices(), 2u);
        // A long trace goes on in further sections, each from the last point
        // of the one before.
        for (int i = 2; i < 2500; ++i)
            trace->addColorPoint({double(i), 0, 0}, {0, 1, 0});
        const auto& sections = trace->getManualObject()->getSections();
        ASSERT_EQ(sections.size(), 10u) << "sections of 256 points";
        std::size_t drawn = 0;
        for (auto* section : sections)
            drawn += section->getRenderOperation()->vertexData->vertexCount;
        // Each section after the first repeats one point, the last of the section before. Ten
        // sections have nine such seams, so 2500 points are drawn as 2509 vertices.
        EXPECT_EQ(drawn, 2500u + 9u);
        // A full section of 256 brings 255 points that the next one does not repeat. Nine of them
        // cover 2295, which leaves 205 for the last.
        EXPECT_EQ(sections[9]->getRenderOperation()->vertexData->vertexCount, 2500u - 9u * 255u);
        trace->clear();
        trace->addColorPoint({5, 5, 5}, {0, 0, 1});
        EXPECT_EQ(trace->pointCount(), 1u);
        EXPECT_EQ(vertices(), 1u) << "a new strip from the new point";
        // Handed to the scene so that clearTcpTrace below has a trace to take away.
        scene()->tcpTraceVisual = trace;
    });
    scene()->clearTcpTrace();
    OnRenderThread([] { EXPECT_EQ(scene()->tcpTraceVisual, nullptr); });
}

// Takes one path of three moves through the drawing settings in turn: lines, arrows, a moved
// target and markers. Each setting is switched back on before the next step, which also leaves the
// shared scene as it was.
TEST_F(ProgramScene, PathLinesFollowTheSettingAndTheModel)
{
    vtl::task::Path* path = newPath();
    auto* p1 = move(path, "MoveL", 0, 0);
    auto* p2 = move(path, "MoveL", 100, 0);
    move(path, "MoveL", 200, 0);
    scene()->addTask(task->getId());
    scene()->setDrawSegVisual(false);
    OnRenderThread([&] {
        auto* pathVisual = visualOf<PathVisual>(path->getId());
        // With lines off the path's visual stays and merely holds no lines, so selecting it can
        // still reach the targets.
        EXPECT_TRUE(pathVisual->getLineVisuals().empty());
        pathVisual->setSelected();
        EXPECT_TRUE(visualOf<InstanceFrameVisual>(p1->getTargetItemId())->getSelectedEntity()->getVisible())
            << "selecting the path still selects its targets";
        pathVisual->clearHighlightOrSelect();
    });
    scene()->setDrawSegVisual(true);
    OnRenderThread([&] {
        auto* pathVisual = visualOf<PathVisual>(path->getId());
        ASSERT_EQ(pathVisual->getLineVisuals().size(), 1u);
        // The second argument passes the flag on to what the path shows, its target markers and
        // its lines.
        pathVisual->setVisible(false, true);
        EXPECT_FALSE(visualOf<InstanceFrameVisual>(p1->getTargetItemId())->isVisible());
        EXPECT_FALSE(pathVisual->getLineVisuals()[0]->isVisible());
        pathVisual->setVisible(true, true);
        EXPECT_TRUE(visualOf<InstanceFrameVisual>(p1->getTargetItemId())->getEntity()->getVisible());
    });

    scene()->setDrawPathArrow(false);
    OnRenderThread([&] { EXPECT_EQ(visualOf<MoveInstructionVisual>(p2->getId())->getArrowVisual(), nullptr); });
    scene()->setDrawPathArrow(true);
    OnRenderThread([&] {
        // An arrow belongs to the move at the end of a leg, and no leg leads to the first move.
        EXPECT_EQ(visualOf<MoveInstructionVisual>(p1->getId())->getArrowVisual(), nullptr) << "the first has none";
        EXPECT_NE(visualOf<MoveInstructionVisual>(p2->getId())->getArrowVisual(), nullptr);
    });

    // A moved target: its marker and the legs on both sides are drawn again.
    const auto moved = Translation(100, 300, 0);
    p2->getTargetItem()->setPose(moved);
    scene()->updatePath(path->getId());
    OnRenderThread([&] {
        EXPECT_TRUE(near(visualOf<InstanceFrameVisual>(p2->getTargetItemId())->getPose().pos, moved.pos));
        auto* arrow = visualOf<MoveInstructionVisual>(p2->getId())->getArrowVisual();
        ASSERT_NE(arrow, nullptr);
        // Half-way along the leg from p1 at (0, 0, 0) to p2 at (100, 300, 0).
        EXPECT_TRUE(near(arrow->getPose().pos, vtl::rob::PosTemplate<double>(50, 150, 0)));
    });

    // Markers off and on again.
    scene()->setDrawTargetVisual(false);
    OnRenderThread([&] {
        // Switching markers off deletes them instead of hiding them, so the move's visual must
        // also let go of its pointer.
        EXPECT_FALSE(scene()->HasVisual(p1->getTargetItemId()));
        EXPECT_EQ(visualOf<MoveInstructionVisual>(p1->getId())->getTargetVisual(), nullptr);
    });
    scene()->setDrawTargetVisual(true);
    OnRenderThread([&] { EXPECT_NE(visualOf<InstanceFrameVisual>(p1->getTargetItemId()), nullptr); });
}

// A path's visual lists lines that hang under the object frame, so they can be deleted without the
// path taking part. The list must notice that, both when the path is updated and when its own
// visual is deleted.
TEST_F(ProgramScene, LinesGoneWithTheirWorkObjectAreNotDeletedAgain)
{
    const unsigned wobj = addWObj(0);
    vtl::task::Path* path = newPath();
    move(path, "MoveL", 0, wobj);
    move(path, "MoveL", 100, wobj);
    scene()->addTask(task->getId());
    // Makes sure a line existed, since otherwise the empty list below would prove nothing.
    OnRenderThread([&] { ASSERT_EQ(visualOf<PathVisual>(path->getId())->getLineVisuals().size(), 1u); });
    scene()->removeVisual(wobj);  // its object frame takes the line with it
    scene()->updatePath(path->getId());
    OnRenderThread([&] {
        EXPECT_TRUE(visualOf<PathVisual>(path->getId())->getLineVisuals().empty());
        scene()->deleteVisual(scene()->GetVisual(path->getId()));
    });
}

TEST_F(ProgramScene, RemovedModelObjectsAreSkippedByPostedWork)
{
    vtl::task::Path* path = newPath();
    auto* gone = move(path, "MoveL", 0, 0);
    // The id is copied first because the move cannot be read once it is removed.
    const unsigned goneId = gone->getId();
    // Both calls only post work here; the removal that follows gets in ahead of the render thread,
    // so the posted work has to cope with a move that no longer exists.
    scene()->buildMoveInstruction(gone);
    scene()->updatePath(path->getId());
    path->removeInstruction(gone);  // freed before the posted work runs
    OnRenderThread([&] { EXPECT_FALSE(scene()->HasVisual(goneId)); });
}

TEST_F(ProgramScene, PostedPathWorkDrawsThePathAsItWasWhenPosted)
{
    vtl::task::Path* path = newPath();
    move(path, "MoveL", 0, 0);
    auto* second = move(path, "MoveL", 100, 0);
    auto* third = move(path, "MoveL", 200, 0);
    scene()->addTask(task->getId());
    std::size_t drawn = 0;
    OnRenderThread([&] {
        const auto lines = visualOf<PathVisual>(path->getId())->getLineVisuals();
        ASSERT_EQ(lines.size(), 1u);
        drawn = lines[0]->getLine()->getNumPoints();
    });
    // More than two points means all three moves are in the line, so a redraw from the shortened
    // path could not give the same count.
    ASSERT_GT(drawn, 2u);
    // The moves go (and are freed) after the work was posted and before the
    // render thread runs it: it draws what it was given, not the path now.
    scene()->updatePath(path->getId());
    // Posted along with the path update, for a move that is freed two lines on; its work must not
    // reach back into the model.
    scene()->updateInstruction(second->getId());
    path->removeInstruction(third);
    path->removeInstruction(second);
    OnRenderThread([&] {
        const auto lines = visualOf<PathVisual>(path->getId())->getLineVisuals();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->getLine()->getNumPoints(), drawn);
    });
    // A fresh post reads the path as it is now: one move is left, so there is no leg and no line.
    scene()->updatePath(path->getId());
    OnRenderThread([&] { EXPECT_TRUE(visualOf<PathVisual>(path->getId())->getLineVisuals().empty()); });
}

TEST_F(ProgramScene, PostedMarkerWorkShowsTheTargetsAsTheyWereWhenPosted)
{
    vtl::task::Path* path = newPath();
    move(path, "MoveL", 0, 0);
    auto* second = move(path, "MoveL", 100, 0);
    move(path, "MoveL", 300, 0);
    scene()->addTask(task->getId());
    // Waits until the first build is done with the target at 100. The checks below then see the
    // updates and not a late build.
    OnRenderThread([&] { ASSERT_NE(visualOf<MoveInstructionVisual>(second->getId()), nullptr); });
    vtl::task::DataItem* target = second->getTargetItem();
    const unsigned secondId = second->getId();
    // Posted with the target at 200; the target moves on before the render
    // thread runs the work, and by then the move may even be gone.
    target->setPose(Translation(200, 0, 0));
    scene()->updatePath(path->getId());
    scene()->updateInstruction(secondId);
    // If the posted work read the target late, the marker would stand at 900 and the arrow at 450
    // instead of 200 and 100.
    target->setPose(Translation(900, 0, 0));
    OnRenderThread([&] {
        auto* visual = visualOf<MoveInstructionVisual>(secondId);
        ASSERT_NE(visual, nullptr);
        EXPECT_NEAR(visual->getTargetVisual()->getPosition().x, 200, 0.01);
        ASSERT_NE(visual->getArrowVisual(), nullptr);
        EXPECT_NEAR(visual->getArrowVisual()->getPosition().x, 100, 0.01) << "mid-way from 0 to 200";
    });
}

// Here the whole task build is posted, and a move is removed before it runs. The removed move gets
// no visual of its own, yet the path's line still has the points of all three.
TEST_F(ProgramScene, TaskBuildDrawsTheTaskAsItWasWhenPosted)
{
    vtl::task::Path* path = newPath();
    move(path, "MoveL", 0, 0);
    auto* second = move(path, "MoveL", 100, 0);
    auto* third = move(path, "MoveL", 200, 0);
    // Counted while all three moves exist. They share one work object and one kind, so run 0 is
    // the whole path.
    const std::size_t points = BuildPathLineRuns(path->getMoveInstructions()).at(0).points.size();
    const unsigned thirdId = third->getId();
    // The task is read when the work is posted: a move removed (and freed)
    // before the render thread builds is skipped, the line drawn as posted.
    scene()->addTask(task->getId());
    path->removeInstruction(third);
    second->getTargetItem()->setPose(Translation(900, 0, 0));
    OnRenderThread([&] {
        EXPECT_FALSE(scene()->HasVisual(thirdId));
        auto* pathVisual = visualOf<PathVisual>(path->getId());
        ASSERT_NE(pathVisual, nullptr);
        const auto lines = pathVisual->getLineVisuals();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->getLine()->getNumPoints(), points);
    });
}

// Covers two ways of posting a build, the whole task and a list of new moves. In both, the arrow
// has to stand where the targets were at the time of the post.
TEST_F(ProgramScene, PostedMoveBuildsShowTheMovesAsTheyWereWhenPosted)
{
    const unsigned wobj0 = task->getWobj0()->getId();
    vtl::task::Path* path = newPath();
    move(path, "MoveL", 0, wobj0);
    auto* second = move(path, "MoveL", 100, wobj0);
    const unsigned secondId = second->getId();
    // Posted with the second target at 100; it moves on before the render
    // thread builds, which draws the leg's arrow as posted.
    scene()->addTask(task->getId());
    // Read late, this would put the arrow at 450 instead of 50.
    second->getTargetItem()->setPose(Translation(900, 0, 0));
    OnRenderThread([&] {
        auto* visual = visualOf<MoveInstructionVisual>(secondId);
        ASSERT_NE(visual, nullptr);
        ASSERT_NE(visual->getArrowVisual(), nullptr);
        EXPECT_NEAR(visual->getArrowVisual()->getPosition().x, 50, 0.01) << "mid-way from 0 to 100";
    });
    auto* third = move(path, "MoveL", 300, wobj0);
    const unsigned thirdId = third->getId();
    // At this point the model has the second target at 900 and the third at 300, so the middle is
    // 600. The move to 700 that follows would make it 800 if it were read late.
    scene()->buildMoveInstructions({{second, third, oframeOf(wobj0)}});
    third->getTargetItem()->setPose(Translation(700, 0, 0));
    OnRenderThread([&] {
        auto* visual = visualOf<MoveInstructionVisual>(thirdId);
        ASSERT_NE(visual, nullptr);
        ASSERT_NE(visual->getArrowVisual(), nullptr);
        EXPECT_NEAR(visual->getArrowVisual()->getPosition().x, 600, 0.01) << "mid-way from 900 to 300";
    });
}

namespace {

// Pixels of the path lines' yellow and the arrows' orange.
struct ProgramHues
{
    int yellow = 0;
    int orange = 0;
};

// The ranges leave room for smoothed and shaded edges but cannot overlap: yellow needs green above
// 200 and orange green below 130, so no pixel is counted twice.
ProgramHues countProgramHues(const QImage& image)
{
    ProgramHues hues;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 220 && c.green() > 200 && c.blue() < 80)
                ++hues.yellow;
            if (c.red() > 150 && c.green() > 40 && c.green() < 130 && c.blue() < 40)
                ++hues.orange;
        }
    }
    return hues;
}

} // namespace

// The whole road: a saved station with a controller and a task is opened
// through the main window's File menu and open dialog; the load actions make
// the controller and the task.
TEST(ProgramStation, OpenedStationShowsWorkObjectsToolTargetsAndPath)
{
    // This test does not use the ProgramScene fixture, so it checks for a display itself.
    if (!visualtest::MainWindow())
        GTEST_SKIP() << "drawing needs a display";
    QTemporaryDir dir;
    const auto file = std::filesystem::path(dir.path().toStdString()) / "Program.msln";
    // The writer closes its station again, so what is shown later has come from the file.
    visualtest::WriteProgramStation(file);
    // The load actions last as long as this object, so it has to live until the station is closed
    // on the last line.
    QObject loaders;
    // Registered before the file is opened, as opening is what runs them.
    visualtest::RegisterProgramLoadActions(&loaders);
    auto* actions = vtl::ActionManager::inst();
    ASSERT_TRUE(visualtest::OpenThroughFileMenu(QString::fromStdString(file.string())));
    ASSERT_TRUE(visualtest::WaitForScene());
    // The picture is taken before the model is examined, and its colours are counted at the end.
    const QImage image = visualtest::Settle();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QString::fromLocal8Bit(shots) + QStringLiteral("/program-view.png"));

    // Also guards the front() calls below, which need a task to exist.
    ASSERT_EQ(vtl::task::GetAllTasks().size(), 1u);
    vtl::task::Task* task = vtl::task::GetAllTasks().front();
    vtl::task::Path* path = task->getPaths().front();
    const std::vector<vtl::task::MoveInst*> moves = path->getMoveInstructions();
    ASSERT_EQ(moves.size(), 4u);
    OnRenderThread([&] {
        Visual* taskFrame = scene()->GetVisual(ProgramIds::controller);
        EXPECT_TRUE(near(taskFrame->getWorldPosition(), visualtest::ProgramTaskFrame().pos));
        for (unsigned wobj : {ProgramIds::wobj, ProgramIds::wobj2}) {
            auto* visual = visualOf<WObjVisual>(wobj);
            ASSERT_NE(visual, nullptr) << wobj;
            EXPECT_EQ(visual->getParent(), taskFrame);
        }
        EXPECT_EQ(FrameVisual::FrameSizeOfType(vtl::VisualType::UFrame), 80u);
        auto* tcp = visualOf<TcpVisual>(ProgramIds::tool);
        ASSERT_NE(tcp, nullptr);
        EXPECT_EQ(tcp->getParent(), taskFrame);
        for (vtl::task::MoveInst* move : moves) {
            auto* marker = visualOf<InstanceFrameVisual>(move->getTargetItemId());
            ASSERT_NE(marker, nullptr);
            EXPECT_FLOAT_EQ(marker->getFrameSize(), 50);
        }
        const auto lines = visualOf<PathVisual>(path->getId())->getLineVisuals();
        // Four moves have three legs, but the last one changes work object, which leaves two
        // lines. They are separate lines because one leg is a joint move and the other linear.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0]->isJointMove());
        // Each dash is a piece of its own with two end points, so five dashes take ten points.
        EXPECT_EQ(lines[0]->getLine()->getNumPoints(), 10u) << "five dashes from p1 to p2";
        EXPECT_FALSE(lines[1]->isJointMove());
        EXPECT_EQ(lines[1]->getLine()->getNumPoints(), 2u) << "a solid line from p2 to p3";
        for (PathLineVisual* line : lines)
            EXPECT_EQ(line->getParent(), scene()->GetVisual(ProgramIds::oframe));
        EXPECT_NE(visualOf<MoveInstructionVisual>(moves[1]->getId())->getArrowVisual(), nullptr);
        EXPECT_NE(visualOf<MoveInstructionVisual>(moves[2]->getId())->getArrowVisual(), nullptr);
        EXPECT_EQ(visualOf<MoveInstructionVisual>(moves[3]->getId())->getArrowVisual(), nullptr)
            << "nothing joins the two work objects";
    });
    const ProgramHues hues = countProgramHues(image);
    // The limits are far below what a drawn program should give; they tell drawn from not drawn
    // and leave room for other renderers and window sizes.
    EXPECT_GT(hues.yellow, 40) << "path lines";
    EXPECT_GT(hues.orange, 10) << "path arrows";
    // Closed by the application's own action while the load actions are still registered, so that
    // the stop action can take out the tasks and the controller.
    actions->invokeAction(QStringLiteral("vtl.closeStation"), {});
}
