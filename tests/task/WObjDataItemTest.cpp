/*
 * Tests work objects: which object they hang on visually, how anchors and frames are stored and
 * resolved, and how the separate proxy for the object frame behaves. The fixture builds items in a
 * Station task whose FakeController supplies the mounting frame id and the anchor poses. An item
 * and its proxy are two registry entries with one life, so several tests check that they appear,
 * change and vanish together. The last test covers builds that fail at different points.
 */
#include "TaskTestSupport.h"

#include "task/WObjDataItem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tasktest {
namespace wobj_data_item_test {
namespace {

using vtl::rob::PoseTemplate;
using vtl::rob::PosTemplate;
using vtl::rob::WObjData;
using vtl::task::WObjDataItem;
using vtl::task::WObjOFramePositionalProxy;

PoseTemplate<double> pose(double x, double y, double z)
{
    // Has no rotation, so multiplying two of these poses just adds their positions.
    return PoseTemplate<double>(PosTemplate<double>(x, y, z));
}

class WorkObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        task = s.buildTask();
        // The controller's answer for every mechanical unit. It is only compared as a number and
        // needs no registered object.
        s.controller->mountingFrameId = 555;
    }

    WObjDataItem* build(const WObjData& value, const std::string& name = "wobj1", unsigned anchor = 0)
    {
        return WObjDataItem::Build(task, sdf::SdfManager::GenerateNextId(), value, name, anchor);
    }

    Station s;
    vtl::task::Task* task = nullptr;
};

// Several conditions hold at once in some rows, so the expected id shows which one is asked first:
// mechanical unit, robot, anchor, then controller.
TEST_F(WorkObjects, TheVisualParentIsDecidedInOrder)
{
    struct Case
    {
        bool ufprog;
        bool robhold;
        unsigned anchor;
        unsigned expected;
        const char* why;
    };
    const unsigned wrist = s.wristId;
    const unsigned controller = s.controllerId;
    const std::vector<Case> cases{
        {false, true, 77, 555, "a mechanical unit wins over the robot"},
        {false, false, 0, 555, "a mechanical unit alone"},
        {true, true, 77, wrist, "the robot wins over an anchor"},
        {true, false, 77, 77, "an anchor wins over the controller"},
        {true, false, 0, controller, "nothing else: the controller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // All rows share one controller, so questions from the previous row have to be dropped.
        s.controller->mountingAsked.clear();
        const WObjData value(c.robhold, c.ufprog, c.ufprog ? "" : "STN1", pose(1, 0, 0), pose(0, 1, 0));
        WObjDataItem* item = build(value, "w", c.anchor);
        EXPECT_EQ(item->getVisParentId(), c.expected);
        EXPECT_EQ(item->getObjParentId(), task->getId());
        // The controller is asked exactly once, with the task's id and the unit's name, and only
        // if the user frame is not programmed.
        if (!c.ufprog)
            EXPECT_EQ(s.controller->mountingAsked,
                      (std::vector<std::pair<unsigned, std::string>>{{task->getId(), "STN1"}}));
        else
            EXPECT_TRUE(s.controller->mountingAsked.empty());
    }
}

TEST_F(WorkObjects, AnchorsAreWrittenAndRemovedWithoutAnnouncement)
{
    WObjDataItem* item = build(WObjData());
    // A new item writes the anchor even when it is 0, while setting it back to 0 later removes the
    // entry. Both forms mean "no anchor".
    ASSERT_TRUE(item->getElement()->exists("anchor"));
    EXPECT_EQ(item->getElement()->asUInt("anchor"), 0u);
    EXPECT_FALSE(item->hasAnchor());

    EventLog log;
    const unsigned visualParent = item->getVisParentId();
    item->setParentPartId(42);
    EXPECT_TRUE(item->hasAnchor());
    EXPECT_EQ(item->getParentPartId(), 42u);
    EXPECT_EQ(item->getElement()->asUInt("anchor"), 42u);
    item->setParentPartId(0);
    EXPECT_FALSE(item->getElement()->exists("anchor"));
    EXPECT_FALSE(item->hasAnchor());
    // Compared once the anchor is back to 0; setting and clearing it leaves the visual parent from
    // the build in place.
    EXPECT_EQ(item->getVisParentId(), visualParent);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(WorkObjects, AnAnchoredWorkObjectIsResolvedByTheController)
{
    // Has to be there before getWobjData is called, as the controller throws for an anchor it has
    // no pose for.
    s.controller->anchorPoses[42] = pose(0, 0, 500);
    WObjDataItem* anchored = build(WObjData(false, true, "", pose(10, 0, 0), {}), "a", 42);
    // The stored value stays relative to the anchor; only getWobjData adds the anchor's 500 in z.
    EXPECT_EQ(anchored->getWobjDataAsIs().uframe, pose(10, 0, 0));
    EXPECT_EQ(anchored->getWobjData().uframe, pose(10, 0, 500));

    // No pose is entered for anchor 0, so the stub would throw if it were asked. That this call
    // succeeds shows that a work object without an anchor skips the controller.
    WObjDataItem* free = build(WObjData(false, true, "", pose(10, 0, 0), {}), "f");
    EXPECT_EQ(free->getWobjData().uframe, pose(10, 0, 0));
}

TEST_F(WorkObjects, FlagsAndUserFrame)
{
    WObjDataItem* carried = build(WObjData(true, false, "STN1", pose(1, 2, 3), {}));
    EXPECT_TRUE(carried->isRobhold());
    EXPECT_FALSE(carried->hasFixedUFrame());
    EXPECT_EQ(carried->getUfmec(), std::optional<std::string>("STN1"));
    // A carried frame reports no fixed pose, but setPose still writes it.
    EXPECT_TRUE(carried->getPose().isIdentity());
    carried->setPose(pose(7, 8, 9));
    // Read through the stored data, because getPose would go on reporting identity for a carried
    // frame.
    EXPECT_EQ(carried->getWobjDataAsIs().uframe, pose(7, 8, 9));

    WObjDataItem* fixed = build(WObjData(false, true, "", pose(1, 2, 3), {}));
    // With a programmed user frame no mechanical unit is reported, and the frame's pose becomes
    // visible through getPose.
    EXPECT_EQ(fixed->getUfmec(), std::nullopt);
    EXPECT_EQ(fixed->getPose(), pose(1, 2, 3));
    EXPECT_FALSE(fixed->isWObj0());
    EXPECT_TRUE(dynamic_cast<WObjDataItem*>(task->getWobj0())->isWObj0());
}

TEST_F(WorkObjects, TheProxyStandsForTheObjectFrameUnderItsOwnId)
{
    WObjDataItem* first = build(WObjData(), "table");
    WObjDataItem* second = build(WObjData(), "fixture");
    EXPECT_NE(first->getOframeId(), second->getOframeId());
    // The frame's id is saved with the work object, so that loading can give the proxy the same id
    // again.
    EXPECT_EQ(first->getElement()->asUInt("oframeid"), first->getOframeId());

    WObjOFramePositionalProxy* frame = first->oframe();
    EXPECT_EQ(frame->getId(), first->getOframeId());
    EXPECT_EQ(sdf::Get(frame->getId()), frame);
    EXPECT_EQ(frame->getType(), sdf::ObjectType::None);
    EXPECT_EQ(frame->getVisParentId(), first->getId());
    EXPECT_FALSE(frame->isObjParentSet());
    // The proxy has an element of its own outside the document; its data lives in the work object.
    EXPECT_EQ(frame->getElement()->parent(), nullptr);
    EXPECT_EQ(frame->getDisplayString(), "table_of");
    // The display name follows the work object's current name, so a rename needs no step for the
    // proxy.
    first->setName("bench");
    EXPECT_EQ(frame->getDisplayString(), "bench_of");
}

TEST_F(WorkObjects, MovingTheProxyChangesOnlyTheObjectFrame)
{
    // Flags, user frame and anchor all differ from the defaults, so a setPose that rebuilt the
    // data and dropped one of them would show.
    WObjDataItem* item = build(WObjData(true, true, "", pose(1, 2, 3), pose(4, 5, 6)), "w", 9);
    WObjOFramePositionalProxy* frame = item->oframe();
    EXPECT_EQ(frame->getPose(), pose(4, 5, 6));

    EventLog log;
    frame->setPose(pose(40, 50, 60));
    const WObjData value = item->getWobjDataAsIs();
    EXPECT_EQ(value.oframe, pose(40, 50, 60));
    EXPECT_EQ(frame->getPose(), pose(40, 50, 60));
    EXPECT_EQ(value.uframe, pose(1, 2, 3));
    EXPECT_TRUE(value.robhold);
    EXPECT_TRUE(value.ufprog);
    EXPECT_EQ(item->getParentPartId(), 9u);
    // Both events carry the work object's id, not the frame's.
    EXPECT_EQ(log.events, (std::vector<std::string>{EventLog::of("updateWObj", item->getId()),
                                                    EventLog::of("worldPoseChanged", item->getId())}));
}

TEST_F(WorkObjects, RemovingTheItemUnregistersTheProxy)
{
    WObjDataItem* item = build(WObjData());
    const unsigned frameId = item->getOframeId();
    // The frame goes only with its work object.
    EXPECT_THROW(vtl::task::Remove(frameId), std::logic_error);
    EXPECT_TRUE(sdf::Contains(frameId));

    vtl::task::DataItem::Remove(item->getId());
    EXPECT_FALSE(sdf::Contains(frameId));
}

// Each build fails at a later point than plain input checks would: at the proxy's id, at the
// item's id, and at the lookup of the controller. The counts of items and child elements show what
// was taken back.
TEST_F(WorkObjects, FailuresLeaveNothingBehind)
{
    const std::size_t before = task->getDataItems().size();
    const std::size_t children = task->getElement()->count();

    // The object frame id is taken: the item is neither registered nor listed.
    const unsigned itemId = sdf::SdfManager::GenerateNextId();
    auto element = vtl::task::DataItem::BuildElement(task->getElement(), itemId, "w", WObjData(), false);
    // The task's own id is certainly in use, so registering the frame must clash.
    element->set("oframeid", task->getId());
    EXPECT_THROW(WObjDataItem::Create(element), std::logic_error);
    EXPECT_FALSE(sdf::Contains(itemId));
    EXPECT_EQ(sdf::Get(task->getId()), task);
    EXPECT_EQ(task->getDataItems().size(), before);
    // Create left the element in place because the caller made it, so it is removed here to bring
    // the child count back.
    element->removeFromParent();

    // The item's own id is taken: the proxy registered first is taken back.
    const unsigned frameBefore = sdf::SdfManager::NextId();
    // The id of tool0 is taken, but the new frame id is free. The loop below checks every id drawn
    // during the call, the proxy's included.
    EXPECT_THROW(WObjDataItem::Build(task, task->getTool0()->getId(), WObjData(), "dup", 0), std::logic_error);
    for (unsigned id = frameBefore; id < sdf::SdfManager::NextId(); ++id)
        EXPECT_FALSE(sdf::Contains(id)) << id;
    EXPECT_EQ(task->getDataItems().size(), before);
    // Build added the element itself, so it also has to take it out again.
    EXPECT_EQ(task->getElement()->count(), children);

    // A carried work object of a task whose controller is missing.
    auto* other = s.addObject(new PlainObject(sdf::SdfManager::GenerateNextId()));
    auto otherTaskElement = s.station->appendObject("task", sdf::SdfManager::GenerateNextId(), "T");
    otherTaskElement->set("wrist_id", s.wristId);
    // Names a registered object that is not a controller, so the task can be created but its
    // getController is null.
    otherTaskElement->set("controller_id", other->getId());
    auto* otherTask = vtl::task::Task::Create(otherTaskElement, fakeManipulator(), s.wrist);
    s.own(otherTask->getId());
    const unsigned carriedId = sdf::SdfManager::GenerateNextId();
    // Without a programmed user frame the mounting frame must come from the controller. There is
    // none, so the build throws and both the item and its element are withdrawn.
    EXPECT_THROW(WObjDataItem::Build(otherTask, carriedId, WObjData(false, false, "STN1", {}, {}), "c", 0),
                 std::runtime_error);
    EXPECT_FALSE(sdf::Contains(carriedId));
    EXPECT_TRUE(otherTask->getDataItems().empty());
    EXPECT_EQ(otherTaskElement->get("dataitem"), nullptr);
}

} // namespace
} // namespace wobj_data_item_test
} // namespace tasktest
