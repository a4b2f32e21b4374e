// Broker announcements about station data, turned into scene work by the
// GUI's scene proxy, in the real main window.
#include "FixtureStation.h"
#include "StationTest.h"

#include "qmlgui/SceneProxy.h"

#include "broker/SignalBroker.h"
#include "layout/Mechanism.h"
#include "sdformat/SdfManager.h"
#include "physics/Mechanism.h"
#include "physics/World.h"
#include "smartcomp/StationLogic.h"
#include "visual/Scene.h"
#include "visual/Visual.h"

#include <gtest/gtest.h>

namespace {

using visualtest::FixtureIds;
using vtl::broker::SignalBroker;
using vtl::visual::Scene;

class SceneProxyTest : public visualtest::StationTest
{
protected:
    static Scene* scene() { return Scene::Get(); }
};

TEST_F(SceneProxyTest, MovedObjectsHangBelowTheirNewParentAndTheStationLogicMeansTheRoot)
{
    // The proxy has to exist before the announcements below, because it is what turns them into
    // changes of the scene.
    vtl::gui::SceneProxy proxy;
    SignalBroker::layoutObjectMoved(FixtureIds::block, 0, FixtureIds::frame);
    // The check runs as a render thread job sent after the announcement, so it sees the block
    // already hung below the frame.
    onRenderThread([&] {
        EXPECT_EQ(scene()->GetVisual(FixtureIds::block)->getParent(), scene()->GetVisual(FixtureIds::frame));
    });

    const unsigned logicId = vtl::smartcomp::StationLogic::inst()->getId();
    // The station logic has an id of its own but stands for the root here, so its id maps to 0 and
    // the block ends up below the world visual.
    EXPECT_EQ(vtl::gui::SceneProxy::ReparentTarget(FixtureIds::block, logicId), 0u);
    SignalBroker::layoutObjectMoved(FixtureIds::block, FixtureIds::frame, logicId);
    onRenderThread([&] {
        EXPECT_EQ(scene()->GetVisual(FixtureIds::block)->getParent(), scene()->GetWorldVisual());
    });

    // Ids that name nothing reach neither the emitter nor the render thread as errors.
    SignalBroker::layoutObjectMoved(424242, 0, FixtureIds::frame);
    SignalBroker::updateTarget(424242);
    SignalBroker::updateMechanismPose(424242);
    // An empty job makes the test wait until the render thread has got past whatever the three
    // calls above posted.
    onRenderThread([] {});

    SignalBroker::tooldataRemoved(FixtureIds::frame, 9);
    onRenderThread([&] { EXPECT_FALSE(scene()->HasVisual(FixtureIds::frame)) << "the parent id plays no part"; });
}

TEST_F(SceneProxyTest, MechanismPosesReachTheLinkVisuals)
{
    vtl::gui::SceneProxy proxy;
    // The view tests run without the simulation's models: build the robot's here.
    const bool built = !vtl::physics::World::HasMechanism(FixtureIds::robot);
    // The flag is kept so that the test removes at its end just the model it built itself and
    // leaves one that was there before.
    if (built)
        vtl::physics::CreateMechanism(sdf::SdfManager::Get<vtl::layout::Mechanism>(FixtureIds::robot));
    ASSERT_TRUE(vtl::physics::World::HasMechanism(FixtureIds::robot));
    auto* robot = vtl::physics::World::GetMechanism(FixtureIds::robot);
    robot->jogJoint(robot->joints().front()->index(), 40);
    SignalBroker::updateMechanismPose(FixtureIds::robot);
    // The second announcement comes without a jog in between and must leave the links in the same
    // poses.
    SignalBroker::updateMechanismPose(FixtureIds::robot);
    int drawn = 0, moved = 0;
    onRenderThread([&] {
        for (const auto& link : robot->links()) {
            // Links without a visual are passed over, which is why the drawn count is checked
            // afterwards: with no link drawn the loop would prove nothing.
            if (!scene()->HasVisual(link->id()))
                continue;
            ++drawn;
            const auto expected = vtl::rob::PoseTemplate<float>(robot->getLinkPose(link->id()));
            EXPECT_TRUE(scene()->GetVisual(link->id())->getPose().isApprox(expected)) << link->id();
            // The comparison adds 0 or 1. A jog without effect would leave the sum at 0 even
            // though the poses above matched.
            moved += !expected.isApprox(vtl::rob::PoseTemplate<float>(link->zeroPose()));
        }
    });
    EXPECT_GT(drawn, 0);
    EXPECT_GT(moved, 0) << "the jog moved some link away from its zero pose";
    // The joint goes back to 0 and the pose is announced while the model still exists; the empty
    // job then waits before the model may be removed.
    robot->jogJoint(robot->joints().front()->index(), 0);
    SignalBroker::updateMechanismPose(FixtureIds::robot);
    onRenderThread([] {});
    if (built)
        vtl::physics::RemoveMechanism(FixtureIds::robot);
}

} // namespace
