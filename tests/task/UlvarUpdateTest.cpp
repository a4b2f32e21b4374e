/*
 * Tests what updateUlvarObjects changes when a pose delta is applied to a task, and which events
 * it sends. The fixture builds a task and can add targets that are used by a real MoveL, since the
 * move tells the call which work object a target belongs to. The call handles tools first, then
 * work objects, then targets, and the tests pin down that order through the event log and through
 * what remains after a throw.
 */
#include "PathTestSupport.h"

#include "task/WObjDataItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace tasktest {
namespace {

using vtl::rob::PoseTemplate;
using vtl::rob::PosTemplate;
using vtl::task::RobTargetDataItem;
using vtl::task::ToolDataItem;
using vtl::task::WObjDataItem;

PoseTemplate<double> pose(double x, double y, double z, double angleZ = 0)
{
    // A turn about z in radians, written as a quaternion with half the angle: M_PI / 2 gives about
    // (0.707, 0, 0, 0.707), and the default 0 gives (1, 0, 0, 0), no turn.
    return {PosTemplate<double>(x, y, z),
            vtl::rob::OrientTemplate<double>(std::cos(angleZ / 2), 0, 0, std::sin(angleZ / 2))};
}

class UlvarUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vtl::task::Init();
        task = s.buildTask();
        wobj0 = dynamic_cast<WObjDataItem*>(task->getWobj0());
    }

    // Builds a target and a MoveL that uses it with the given work object. The first call also
    // makes the path; later calls append to it.
    RobTargetDataItem* targetInMove(const std::string& name, unsigned wobjItemId, const PoseTemplate<double>& at)
    {
        auto* target = RobTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), vtl::rob::RobTarget(at), name);
        if (!path)
            path = vtl::task::Path::Build(task, sdf::SdfManager::GenerateNextId(), 0);
        const ArgList args{{"topoint", target->getId()},
                           {"speed", task->getSpeedId("v100")},
                           {"zone", itemNamed<vtl::task::DataItem>(*task, "z10")->getId()},
                           {"tool", task->getTool0()->getId()},
                           {"wobj", wobjItemId}};
        const auto element =
            detached(appendInstruction(path->getElement(), sdf::SdfManager::GenerateNextId(), "MoveL", args));
        // The current size is the index behind the last instruction, so moves keep the order of
        // the calls.
        path->createInstruction(static_cast<unsigned>(path->size()), element);
        // Creating the move must have linked the target to it; without that link the update under
        // test would throw.
        EXPECT_NE(target->getInstructionId(), 0u);
        return target;
    }

    Station s;
    vtl::task::Task* task = nullptr;
    WObjDataItem* wobj0 = nullptr;
    vtl::task::Path* path = nullptr;
};

TEST_F(UlvarUpdate, RePosesStationaryToolsProgrammedUserFramesAndTargetsInWobj0)
{
    // A quarter turn about z, then 100 along x. The frame position (10, 20, 30) turns to (-20, 10,
    // 30) and ends at (80, 10, 30).
    const auto delta = pose(100, 0, 0, M_PI / 2);
    const auto frame = pose(10, 20, 30);

    auto* heldTool = ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(), vtl::rob::ToolData(), "held");
    heldTool->updateTFrame(frame);
    vtl::rob::ToolData stationary;
    stationary.robhold = false;
    stationary.tframe = frame;
    auto* fixedTool = ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(), stationary, "fixed");

    const auto newWobj = [&](const char* name, bool robhold, bool ufprog, unsigned anchor) {
        // ufprog and a mechanical unit exclude each other here: only the frame that is not
        // programmed names "STN1".
        vtl::rob::WObjData value(robhold, ufprog, ufprog ? "" : "STN1", frame, pose(1, 2, 3));
        return WObjDataItem::Build(task, sdf::SdfManager::GenerateNextId(), value, name, anchor);
    };
    // Only the first meets all three conditions: not held by the robot, programmed, and without an
    // anchor. Each of the others breaks exactly one of them and so must keep its frame.
    auto* programmed = newWobj("programmed", false, true, 0);
    auto* held = newWobj("held", true, true, 0);
    auto* anchored = newWobj("anchored", false, true, 77);
    auto* carried = newWobj("carried", false, false, 0);

    auto* inWobj0 = targetInMove("p10", wobj0->getId(), frame);
    auto* inOther = targetInMove("p20", programmed->getId(), frame);

    // Created after the setup, so events from building the items are not in the list.
    EventLog log;
    task->updateUlvarObjects(delta);

    EXPECT_EQ(heldTool->getPose(), frame);
    // The delta multiplies from the left: it moves the frame in its parent's coordinates, not in
    // its own.
    EXPECT_EQ(fixedTool->getPose(), delta * frame);
    EXPECT_EQ(programmed->getWobjDataAsIs().uframe, delta * frame);
    EXPECT_EQ(programmed->getWobjDataAsIs().oframe, pose(1, 2, 3));
    for (auto* kept : {held, anchored, carried})
        EXPECT_EQ(kept->getWobjDataAsIs().uframe, frame) << kept->getName();
    // wobj0 stays at identity, which is why targets in it are moved themselves. A target in
    // "programmed" already moves along with that user frame, so its own pose stays as it was.
    EXPECT_TRUE(wobj0->getWobjDataAsIs().uframe.isIdentity());
    EXPECT_EQ(inWobj0->getPose(), delta * frame);
    EXPECT_EQ(inOther->getPose(), frame);

    using E = EventLog;
    // The held tool sends nothing. "programmed" appears twice, once for its move and once in the
    // closing report over all four.
    const std::vector<std::string> expected{
        E::of("updateToolData", fixedTool->getId()),
        // Moving the frame announces it; the pass then reports every work object.
        E::of("updateWObj", programmed->getId()), E::of("worldPoseChanged", programmed->getId()),
        E::of("updateWObj", programmed->getId()), E::of("updateWObj", held->getId()),
        E::of("updateWObj", anchored->getId()),   E::of("updateWObj", carried->getId()),
    };
    EXPECT_EQ(log.events, expected);
}

TEST_F(UlvarUpdate, TheIdentityMovesNothingButStillReports)
{
    vtl::rob::ToolData stationary;
    stationary.robhold = false;
    auto* tool = ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(), stationary, "fixed");
    vtl::rob::WObjData value;
    value.robhold = true;
    auto* wobj = WObjDataItem::Build(task, sdf::SdfManager::GenerateNextId(), value, "w", 0);
    const auto elementText = task->getElement()->toXMLString();

    EventLog log;
    // The empty braces make an identity pose. The unchanged XML shows that nothing was rewritten,
    // yet the events still go out, without worldPoseChanged because no frame was moved.
    task->updateUlvarObjects({});
    EXPECT_EQ(task->getElement()->toXMLString(), elementText);
    EXPECT_EQ(log.events, (std::vector<std::string>{EventLog::of("updateToolData", tool->getId()),
                                                    EventLog::of("updateWObj", wobj->getId())}));
}

TEST_F(UlvarUpdate, ATargetWithoutARegisteredMoveEndsTheCallAfterTheEarlierPasses)
{
    vtl::rob::ToolData stationary;
    stationary.robhold = false;
    auto* tool = ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(), stationary, "fixed");
    auto* orphan = RobTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), vtl::rob::RobTarget(), "p1");
    // An id that was drawn but never registered, so looking up the move fails with out_of_range.
    orphan->setVisualParent(sdf::SdfManager::GenerateNextId());
    EXPECT_THROW(task->updateUlvarObjects(pose(1, 0, 0)), std::out_of_range);
    // The tool was moved before the target made the call throw, and it is not moved back.
    EXPECT_EQ(tool->getPose(), pose(1, 0, 0));

    // A target adopted by an object that is no move is a broken invariant.
    const unsigned otherId = sdf::SdfManager::GenerateNextId();
    s.addObject(new PlainObject(otherId));
    // Now the id is found but belongs to a part, which gives logic_error instead of out_of_range.
    orphan->setVisualParent(otherId);
    EXPECT_THROW(task->updateUlvarObjects(pose(1, 0, 0)), std::logic_error);
}

} // namespace
} // namespace tasktest
