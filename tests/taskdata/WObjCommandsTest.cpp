// Work objects made, changed and deleted through the plug-in's action, its
// delete handler and the undo stack.
#include "TaskDataFixture.h"

#include "plugins/taskdata/command/WObjCommands.h"

#include <stdexcept>

using namespace taskdatatest;

namespace {

// Compares field by field, each with its own ==. A field missing from this list would differ
// unnoticed in the tests below, so a new field of WObjData has to be added here too.
bool sameWObj(const vtl::rob::WObjData& a, const vtl::rob::WObjData& b)
{
    return a.robhold == b.robhold && a.ufprog == b.ufprog && a.ufmec == b.ufmec && a.uframe == b.uframe &&
           a.oframe == b.oframe;
}

// Neither frame is the default Pose(), so a frame that gets reset or swapped with the other one
// shows in a comparison. The last four numbers of kUframe have squares that add up to one (0.64 +
// 0.36).
const Pose kUframe = pose(100, -50, 20, 0.8, 0, 0, 0.6);
const Pose kOframe = pose(0, 10, 30);
// Differs from the anchors 4711 and 4712 used below, so a visual parent tells whether the anchor
// or the mounting frame chose it.
constexpr unsigned kTrackFrame = 90001;

} // namespace

TEST_F(TaskDataTest, CreateWobjdataStoresTheValueNormalisedByUfprog)
{
    // Must be set before the creation: with 0 here the moved case would be refused, as the next
    // test shows.
    s.controller->mountingFrameId = kTrackFrame;
    struct Case {
        const char* name;
        vtl::rob::WObjData given;
        vtl::rob::WObjData stored;
    };
    const Case cases[] = {
        // A fixed user frame names no unit; robhold and the frames stay.
        {"fixed", {true, true, "TRACK", kUframe, kOframe}, {true, true, "", kUframe, kOframe}},
        // A moved one is neither robot-held nor offset; the object frame stays.
        {"moved", {true, false, "TRACK", kUframe, kOframe}, {false, false, "TRACK", Pose(), kOframe}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned id = createWobj(c.name, c.given);
        ASSERT_NE(id, 0u) << failure.toStdString();
        ASSERT_NE(wobj(id), nullptr);
        // The expected value is the normalised one, not the one passed in: for the moved case
        // robhold goes from true to false and the user frame back to Pose().
        EXPECT_TRUE(sameWObj(wobj(id)->getWobjDataAsIs(), c.stored));
    }
    // The moved frame hangs under the unit's mounting frame.
    EXPECT_EQ(wobj(tasktest::itemNamed<vtl::task::WObjDataItem>(*task, "moved")->getId())->getVisParentId(),
              kTrackFrame);
}

TEST_F(TaskDataTest, CreateWobjdataRefusesBadInputAndPushesNothing)
{
    s.controller->mountingFrameId = 0; // no unit of that name has a mounting frame
    struct Case {
        const char* name;
        vtl::rob::WObjData value;
        const char* reason;
    };
    const Case cases[] = {
        {"Wobj_a", {false, false, "", kUframe, kOframe}, "ufmec cannot be empty when ufprog is false"},
        {"Wobj_b", {false, false, "NOWHERE", kUframe, kOframe}, "names no mechanical unit"},
    };
    // Counted before the attempts, so the test does not depend on how many items the fixture
    // starts with.
    const std::size_t items = task->getDataItems().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(createWobj(c.name, c.value), 0u);
        EXPECT_TRUE(failure.contains(QLatin1String(c.reason))) << failure.toStdString();
    }
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
    EXPECT_EQ(task->getDataItems().size(), items);
    // The value class throws by itself, so code that builds a NormalisedWObj directly must have
    // ruled out an empty ufmec with ufprog false beforehand.
    EXPECT_THROW(plugin::taskdata::NormalisedWObj({false, false, "", kUframe, kOframe}), std::logic_error);
}

// The name is the pane's to check: the action takes the one it is given.
TEST_F(TaskDataTest, CreateWobjdataTakesTheNameItIsGiven)
{
    auto* commands = vtl::CommandManager::inst();
    for (const char* name : {"wobj0", "WHILE", "1st", ""}) {
        SCOPED_TRACE(name);
        // The stack grows with each name, so the count is taken anew in each round; a creation
        // must add exactly one undo step.
        const int before = commands->count();
        const unsigned id = createWobj(name, {});
        ASSERT_NE(id, 0u) << failure.toStdString();
        EXPECT_EQ(commands->count(), before + 1);
        EXPECT_EQ(wobj(id)->getName(), name);
    }
}

TEST_F(TaskDataTest, AddUndoRedoBringsTheSameWorkObjectBack)
{
    // Listening starts before the creation, so its event is recorded too and the list at the end
    // has three entries.
    DataEvents events;
    // Already in normal form: ufprog is true and ufmec empty, so what is stored equals what is
    // given.
    const vtl::rob::WObjData value(false, true, "", kUframe, kOframe);
    const unsigned id = createWobj("Workobject_2", value, 4711);
    ASSERT_NE(id, 0u) << failure.toStdString();
    const std::string taskId = std::to_string(task->getId());
    auto* commands = vtl::CommandManager::inst();
    commands->undo();
    EXPECT_EQ(wobj(id), nullptr);
    EXPECT_EQ(tasktest::itemNamed<vtl::task::WObjDataItem>(*task, "Workobject_2"), nullptr);
    commands->redo();
    // Redo must restore the old id and not draw a new one, since commands such as
    // ModifyWObjCommand name their object by id.
    ASSERT_NE(wobj(id), nullptr);
    EXPECT_EQ(wobj(id)->getName(), "Workobject_2");
    EXPECT_TRUE(sameWObj(wobj(id)->getWobjDataAsIs(), value));
    EXPECT_EQ(wobj(id)->getParentPartId(), 4711u);
    EXPECT_EQ(wobj(id)->getTaskId(), task->getId());
    const std::string added = "wobjAdded:" + std::to_string(id) + ":" + taskId;
    const std::string removed = "wobjRemoved:" + std::to_string(id) + ":" + taskId;
    EXPECT_EQ(events.take(), (std::vector<std::string>{added, removed, added}));
}

TEST_F(TaskDataTest, DeleteAndUndoRebuildAnAnchoredWorkObject)
{
    const vtl::rob::WObjData value(false, true, "", kUframe, kOframe);
    const unsigned id = createWobj("Held", value, 4711);
    ASSERT_NE(id, 0u);
    // Created after the work object, so that adding is not in the list checked at the end.
    DataEvents events;
    ASSERT_TRUE(deleteObject(sdf::ObjectType::WObjDataItem, id)) << failure.toStdString();
    EXPECT_EQ(wobj(id), nullptr);
    vtl::CommandManager::inst()->undo();
    ASSERT_NE(wobj(id), nullptr);
    EXPECT_EQ(wobj(id)->getName(), "Held");
    EXPECT_TRUE(sameWObj(wobj(id)->getWobjDataAsIs(), value));
    EXPECT_EQ(wobj(id)->getParentPartId(), 4711u);
    EXPECT_EQ(wobj(id)->getTaskId(), task->getId());
    const std::string suffix = std::to_string(id) + ":" + std::to_string(task->getId());
    EXPECT_EQ(events.take(), (std::vector<std::string>{"wobjRemoved:" + suffix, "wobjAdded:" + suffix}));
}

TEST_F(TaskDataTest, ModifyAndUndoSwapNameAnchorValueAndVisualParent)
{
    s.controller->mountingFrameId = kTrackFrame;
    const vtl::rob::WObjData before(false, true, "", kUframe, kOframe);
    const unsigned id = createWobj("Before", before, 4711);
    ASSERT_NE(id, 0u);
    // With a fixed user frame the anchor is the visual parent, although the controller has a
    // mounting frame to offer.
    ASSERT_EQ(wobj(id)->getVisParentId(), 4711u);
    // A frame moved by a unit hangs under its mounting frame, whatever the anchor.
    const vtl::rob::WObjData after(false, false, "TRACK", Pose(), pose(1, 2, 3));
    // Pushing also carries the command out: the new state is checked right after, with no further
    // call.
    vtl::CommandManager::inst()->pushInternal(new plugin::taskdata::ModifyWObjCommand(id, "After", after, 4712));
    EXPECT_EQ(wobj(id)->getName(), "After");
    EXPECT_EQ(wobj(id)->getParentPartId(), 4712u);
    EXPECT_EQ(wobj(id)->getVisParentId(), kTrackFrame);
    EXPECT_TRUE(sameWObj(wobj(id)->getWobjDataAsIs(), after));
    // One undo has to bring back all four together: name, anchor, visual parent and value.
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(wobj(id)->getName(), "Before");
    EXPECT_EQ(wobj(id)->getParentPartId(), 4711u);
    EXPECT_EQ(wobj(id)->getVisParentId(), 4711u);
    EXPECT_TRUE(sameWObj(wobj(id)->getWobjDataAsIs(), before));
}

TEST_F(TaskDataTest, WorkObjectHandlerRefusesBuiltInAndUsedOnes)
{
    const unsigned used = createWobj("Used", {});
    ASSERT_NE(used, 0u);
    ASSERT_NE(addMove(used), nullptr);
    const unsigned wobj0 = task->getWobj0()->getId();
    EXPECT_FALSE(deleteObject(sdf::ObjectType::WObjDataItem, wobj0));
    EXPECT_TRUE(failure.contains(QLatin1String("built-in")));
    EXPECT_FALSE(deleteObject(sdf::ObjectType::WObjDataItem, used));
    EXPECT_EQ(failure, plugin::taskdata::TaskDataAddon::WObjInUseMessage());
    // A dangling id is refused, not dereferenced.
    EXPECT_FALSE(deleteObject(sdf::ObjectType::WObjDataItem, 987654));
    EXPECT_NE(wobj(wobj0), nullptr);
    EXPECT_NE(wobj(used), nullptr);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 1); // the creation only
}
