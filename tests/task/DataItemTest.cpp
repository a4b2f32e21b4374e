/*
 * Exercises the data items of a task (tools, speeds, robot targets, joint targets) through three
 * views that must agree: the task's item list, the id registry and the element tree. Items come
 * either from Build, which makes the element itself, or from Create, which takes an existing
 * element and picks the item type from its value. Counts are compared with ones taken beforehand,
 * because a new task already has items of its own. An EventLog made after the items are built
 * shows which changes are announced, and refused calls are checked for what they leave behind.
 */
#include "TaskTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace tasktest {
namespace {

using vtl::rob::PoseTemplate;
using vtl::rob::PosTemplate;
using vtl::task::DataItem;
using vtl::task::JointTargetDataItem;
using vtl::task::RobTargetDataItem;
using vtl::task::SpeedDataItem;
using vtl::task::ToolDataItem;

PoseTemplate<double> pose(double x, double y, double z)
{
    return PoseTemplate<double>(PosTemplate<double>(x, y, z));
}

// GoogleTest makes a new fixture for each test, so the station and its task start afresh every
// time. Ids come from the registry's own generator, which keeps them clear of those the station
// already uses.
class DataItems : public ::testing::Test
{
protected:
    void SetUp() override { task = s.buildTask(); }

    unsigned newId() { return sdf::SdfManager::GenerateNextId(); }

    Station s;
    vtl::task::Task* task = nullptr;
};

TEST_F(DataItems, BuiltItemsAreNotBuiltInAndJoinTheirTask)
{
    const std::size_t before = task->getDataItems().size();
    vtl::rob::ToolData tool;
    tool.robhold = false;
    std::vector<DataItem*> items{
        ToolDataItem::Build(task, newId(), tool, "t1"),
        SpeedDataItem::Build(task, newId(), vtl::rob::SpeedData::v100, "s1"),
        RobTargetDataItem::Build(task, newId(), vtl::rob::RobTarget(), "p1"),
        JointTargetDataItem::Build(task, newId(), vtl::rob::JointTargetA(), "j1", pose(1, 2, 3)),
    };
    ASSERT_EQ(task->getDataItems().size(), before + items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        DataItem* item = items[i];
        SCOPED_TRACE(item->getName());
        // New items go to the end of the list in the order they were built, after the items the
        // task started with.
        EXPECT_EQ(task->getDataItems()[before + i], item);
        EXPECT_FALSE(item->isBuiltin());
        // The fallback is true, so an element that lacks the entry fails here as well: Build has
        // to write false explicitly.
        EXPECT_FALSE(item->getElement()->valueOr<bool>("is_builtin", true));
        EXPECT_EQ(item->getTask(), task);
        EXPECT_EQ(item->getObjParentId(), task->getId());
        EXPECT_EQ(sdf::Get(item->getId()), item);
        EXPECT_EQ(item->getElement()->parent(), task->getElement());
    }
    const std::vector<std::string> typeNames{"tooldata", "speeddata", "robtarget", "jointtarget"};
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_NE(items[i]->getElement()->get("value")->toXMLString().find("type='" + typeNames[i] + "'"),
                  std::string::npos)
            << typeNames[i];
}

TEST_F(DataItems, CreateAppendsUnderTheGivenTaskOrExpectsTheElementInPlace)
{
    // A second tree of the same station and task shape, unconnected with the fixture's task, gives
    // the element a parent that Create must not accept.
    auto scratch = sdf::SpawnRootElement()->append("station")->append("task");
    auto loose = DataItem::BuildElement(scratch, newId(), "s9", vtl::rob::SpeedData::v5, false);
    // Still under another element: refused, and nothing registered.
    EXPECT_THROW(DataItem::Create(loose, task), std::logic_error);
    EXPECT_FALSE(sdf::Contains(loose->getId()));
    EXPECT_EQ(loose->parent(), scratch);

    // Once detached, the very same element is accepted. Its id is still free because the refused
    // call registered nothing.
    loose->removeFromParent();
    DataItem* item = DataItem::Create(loose, task);
    EXPECT_EQ(item->getType(), sdf::ObjectType::SpeedDataItem);
    EXPECT_EQ(loose->parent(), task->getElement());
    EXPECT_EQ(task->getDataItems().back(), item);

    // Without a task the element must already sit under a task.
    auto stray = DataItem::BuildElement(scratch, newId(), "x", vtl::rob::SpeedData::v5, false);
    stray->removeFromParent();
    EXPECT_THROW(DataItem::Create(stray, nullptr), std::logic_error);
    EXPECT_FALSE(sdf::Contains(stray->getId()));
}

TEST_F(DataItems, AValueOfAnotherTypeMakesAPlainItem)
{
    // Built right under the task's element, so Create can do without a task argument. A pose is
    // not one of the value types with an item class of their own, which is why the exact base
    // class is expected.
    auto element = DataItem::BuildElement(task->getElement(), newId(), "frame1", pose(1, 2, 3), false);
    DataItem* item = DataItem::Create(element, nullptr);
    EXPECT_EQ(typeid(*item), typeid(DataItem));
    EXPECT_EQ(item->getType(), sdf::ObjectType::DataItem);
    EXPECT_EQ(sdf::Get(item->getId()), item);
    // The pose held as the value is not the item's pose: a plain item reports the identity and
    // ignores setPose, while getValue still gives (1, 2, 3).
    EXPECT_TRUE(item->getPose().isIdentity());
    item->setPose(pose(5, 5, 5));
    EXPECT_TRUE(item->getPose().isIdentity());
    EXPECT_EQ(item->getValue<PoseTemplate<double>>(), pose(1, 2, 3));
    EXPECT_THROW(item->getValue<vtl::rob::ToolData>(), std::bad_any_cast);
}

TEST_F(DataItems, ToolItemsSitOnTheWristOrTheControllerAndAnnounceChanges)
{
    // With robhold false the tool is shown on the controller; the switch to true further down
    // moves it to the wrist.
    vtl::rob::ToolData tool;
    tool.robhold = false;
    tool.tframe = pose(0, 0, 100);
    auto* item = ToolDataItem::Build(task, newId(), tool, "gun");
    EXPECT_EQ(item->getVisParentId(), s.controllerId);
    EXPECT_EQ(item->getPose(), pose(0, 0, 100));
    EXPECT_FALSE(item->isTool0());
    EXPECT_TRUE(dynamic_cast<ToolDataItem*>(task->getTool0())->isTool0());
    EXPECT_EQ(task->getTool0()->getVisParentId(), s.wristId);

    EventLog log;
    item->updateTFrame(pose(0, 0, 200));
    EXPECT_EQ(item->getToolDataAsIs().tframe, pose(0, 0, 200));
    EXPECT_FALSE(item->getToolDataAsIs().robhold);
    EXPECT_TRUE(log.events.empty());
    // A tool's pose is its tool frame, and setPose leaves that alone: z stays at 200. The frame
    // changes through updateTFrame, which is silent, or modifyToolData, which announces.
    item->setPose(pose(9, 9, 9));
    EXPECT_EQ(item->getPose(), pose(0, 0, 200));

    tool.robhold = true;
    item->modifyToolData(tool);
    EXPECT_EQ(item->getVisParentId(), s.wristId);
    EXPECT_EQ(log.events, std::vector<std::string>{EventLog::of("updateToolData", item->getId())});
}

TEST_F(DataItems, SpeedItemsAnnounceWithTheirTask)
{
    auto* item = SpeedDataItem::Build(task, newId(), vtl::rob::SpeedData::v100, "s1");
    EventLog log;
    item->modify(vtl::rob::SpeedData::v200);
    EXPECT_EQ(item->getValue<vtl::rob::SpeedData>().v_tcp, 200);
    // The event carries two ids, first the item's and then its task's, whereas a tool's event
    // names the item alone.
    EXPECT_EQ(log.events, std::vector<std::string>{"updateSpeedData:" + std::to_string(item->getId()) + ":"
                                                   + std::to_string(task->getId())});
    EXPECT_EQ(item->getVisParentId(), 0u);
}

TEST_F(DataItems, RobTargetSettersChangeOnePartAndAnnounceNothing)
{
    vtl::rob::RobTarget value(pose(1, 2, 3));
    value.confData = vtl::rob::ConfData(1, 0, -1, 2);
    auto* item = RobTargetDataItem::Build(task, newId(), value, "p1");
    EXPECT_EQ(item->getInstructionId(), 0u);
    EXPECT_FALSE(item->hasExtJoint());

    EventLog log;
    // Cosine and sine of 45 degrees make a quarter turn about z, since a quaternion holds half the
    // angle.
    const vtl::rob::OrientTemplate<double> quarter(std::cos(M_PI / 4), 0, 0, std::sin(M_PI / 4));
    item->setOrient(quarter);
    EXPECT_EQ(item->getPose(), PoseTemplate<double>(PosTemplate<double>(1, 2, 3), quarter));
    item->setPose(pose(4, 5, 6));
    EXPECT_EQ(item->getPose(), pose(4, 5, 6));
    EXPECT_EQ(item->getConfData(), vtl::rob::ConfData(1, 0, -1, 2));
    item->setConfData(vtl::rob::ConfData(0, 1, 0, 0));
    EXPECT_EQ(item->getConfData(), vtl::rob::ConfData(0, 1, 0, 0));
    EXPECT_EQ(item->getPose(), pose(4, 5, 6));

    vtl::rob::ExtJoint axes;
    // Zero is a real position for an axis and counts as set; an axis left at its default does not,
    // as the reset with a default ExtJoint shows below.
    axes.eax_c = 0.0;
    item->setExtJoint(axes);
    EXPECT_TRUE(item->hasExtJoint());
    // What the station could not read back is not stored: an axis that is
    // not a number, a position out of reach, a quaternion without length.
    axes.eax_c = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(item->setExtJoint(axes), std::invalid_argument);
    EXPECT_THROW(item->setPose(pose(1e308, 0, 0)), std::invalid_argument);
    vtl::rob::OrientTemplate<double> noRotation;
    noRotation.q1 = 0;
    EXPECT_THROW(item->setOrient(noRotation), std::invalid_argument);
    // Each refused setter has left the previous value in place, so a caller may catch the
    // exception and go on with the item.
    EXPECT_EQ(item->getExtJoint().eax_c, 0.0);
    EXPECT_EQ(item->getPose(), pose(4, 5, 6));
    item->setExtJoint(vtl::rob::ExtJoint());
    EXPECT_FALSE(item->hasExtJoint());
    EXPECT_TRUE(log.events.empty());
    vtl::rob::RobTarget far(pose(0, 0, 2e9));
    EXPECT_THROW(RobTargetDataItem::Build(task, newId(), far, "far"), std::invalid_argument);
    vtl::rob::ToolData heavy;
    heavy.tload.mass = -5;
    EXPECT_THROW(ToolDataItem::Build(task, newId(), heavy, "heavy"), std::invalid_argument);
}

TEST_F(DataItems, JointTargetsKeepTheirPoseWithTheObjectOnly)
{
    vtl::rob::JointTargetA value;
    value.robJointA.j1 = 10;
    auto* built = JointTargetDataItem::Build(task, newId(), value, "j1", pose(1, 2, 3));
    EXPECT_EQ(built->getPose(), pose(1, 2, 3));
    EXPECT_EQ(built->getRobJointA().j1, 10);
    EXPECT_FALSE(built->getElement()->exists("pose"));
    vtl::rob::ExtJoint axes;
    axes.eax_a = 5;
    built->setExtJoint(axes);
    EXPECT_EQ(built->getExtJoint().eax_a, 5);
    EXPECT_EQ(built->getJointTargetA().robJointA.j1, 10);

    // Made from the element again, as when loading: the identity pose.
    const unsigned id = built->getId();
    auto element = built->getElement();
    task->removeDataItem(built);
    sdf::SdfManager::Remove(id);
    delete built;
    auto* loaded = dynamic_cast<JointTargetDataItem*>(DataItem::Create(element, nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->getPose().isIdentity());
    EXPECT_EQ(loaded->getExtJoint().eax_a, 5);
    EXPECT_EQ(loaded->getInstructionId(), 0u);
}

TEST_F(DataItems, RemoveTakesTheItemOutOfItsTaskAndTheDocument)
{
    auto* item = SpeedDataItem::Build(task, newId(), vtl::rob::SpeedData::v5, "gone");
    // Id and element are taken before the removal, so that the checks after it need not touch the
    // item.
    const unsigned id = item->getId();
    const auto element = item->getElement();
    const std::size_t before = task->getDataItems().size();

    DataItem::Remove(id);
    EXPECT_FALSE(sdf::Contains(id));
    EXPECT_EQ(element->parent(), nullptr);
    EXPECT_EQ(task->getDataItems().size(), before - 1);

    // The general removal leaves the list to the caller.
    auto* other = SpeedDataItem::Build(task, newId(), vtl::rob::SpeedData::v5, "other");
    // The count before included the first item, which is gone by now, so the second brings it back
    // to that number. It stays there after the general removal and drops by one only with
    // removeDataItem.
    vtl::task::Remove(other->getId());
    EXPECT_EQ(task->getDataItems().size(), before);
    task->removeDataItem(other);
    EXPECT_EQ(task->getDataItems().size(), before - 1);

    // A registered object that is no data item is refused.
    EXPECT_THROW(DataItem::Remove(task->getId()), std::logic_error);
    EXPECT_TRUE(sdf::Contains(task->getId()));
}

TEST_F(DataItems, ADuplicateIdLeavesNothingBehind)
{
    const std::size_t before = task->getDataItems().size();
    const std::size_t children = task->getElement()->count();
    // The id of the task's own tool0 is certain to be registered already. The failing builds must
    // neither replace that object nor leave an element or list entry of their own.
    const unsigned taken = task->getTool0()->getId();
    EXPECT_THROW(SpeedDataItem::Build(task, taken, vtl::rob::SpeedData::v5, "dup"), std::logic_error);
    EXPECT_THROW(RobTargetDataItem::Build(task, taken, vtl::rob::RobTarget(), "dup"), std::logic_error);
    EXPECT_EQ(task->getDataItems().size(), before);
    EXPECT_EQ(task->getElement()->count(), children);
    EXPECT_EQ(sdf::Get(taken), task->getTool0());

    auto element = DataItem::BuildElement(sdf::SpawnRootElement()->append("station")->append("task"), taken, "dup",
                                          vtl::rob::SpeedData::v5, false);
    element->removeFromParent();
    EXPECT_THROW(DataItem::Create(element, task), std::logic_error);
    // Create was given a task to append to, so a failure must also undo that step: the element
    // ends up detached, as it was before the call.
    EXPECT_EQ(element->parent(), nullptr);
    EXPECT_EQ(task->getElement()->count(), children);
    EXPECT_EQ(task->getDataItems().size(), before);
}

} // namespace
} // namespace tasktest
