/*
 * Checks how tasks are built, loaded from station XML and removed. Each test sets up a Station,
 * which registers a wrist and a controller and supplies the station element that new tasks are
 * written under. Tasks come from Build, Create or Load, and ids passed to Station::own are removed
 * when the Station ends. Results are compared in the places a task shows up: the id registry, the
 * GetAllTasks list, the element tree and the wrist's task pointer. The failure tests look at the
 * same places to show that a throw leaves no half-made task.
 */
#include "TaskDefaults.h"
#include "TaskTestSupport.h"

#include "task/WObjDataItem.h"

#include "sdformat/SDF.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tasktest {
namespace {

using vtl::task::Task;

// The 15 zones expected while GetZoneUsePercent is false, each name paired with its value.
std::vector<NamedZone> metricZones()
{
    using Z = vtl::rob::ZoneData;
    return {{"fine", Z::fine}, {"z0", Z::z0},   {"z1", Z::z1},     {"z5", Z::z5},     {"z10", Z::z10},
            {"z15", Z::z15},   {"z20", Z::z20}, {"z30", Z::z30},   {"z40", Z::z40},   {"z50", Z::z50},
            {"z60", Z::z60},   {"z80", Z::z80}, {"z100", Z::z100}, {"z150", Z::z150}, {"z200", Z::z200}};
}

TEST(Task, BuildWritesTheDefaultDataAndDrawsIdsInOrder)
{
    Station s;
    // The zone list compared below holds only for this setting, so a flag left on elsewhere stops
    // the test here instead of showing up as wrong zone data.
    ASSERT_FALSE(Task::GetZoneUsePercent());
    // Drawn just before Build, so that the default items can be expected to start at taskId + 1.
    // Another id drawn in between would shift them all.
    const unsigned taskId = sdf::SdfManager::GenerateNextId();
    Task* task = Task::Build(taskId, "R1", fakeManipulator(), s.wrist, s.controllerId);
    s.own(taskId);

    EXPECT_EQ(task->getName(), "R1_Task");
    EXPECT_EQ(task->getId(), taskId);
    EXPECT_EQ(sdf::Get(taskId), task);
    EXPECT_TRUE(listed(task));
    EXPECT_EQ(task->getControllerId(), s.controllerId);
    EXPECT_EQ(task->getController(), s.controller);
    EXPECT_EQ(task->getManipulator(), fakeManipulator());
    EXPECT_EQ(task->getManipulatorId(), 4242u);
    EXPECT_EQ(task->getWristId(), s.wristId);
    EXPECT_EQ(task->getObjParentId(), 0u);
    // Build leaves binding the wrist to the caller.
    EXPECT_EQ(s.wrist->getTask(), nullptr);

    const auto element = task->getElement();
    EXPECT_EQ(element->parent(), s.station);
    EXPECT_EQ(element->asUInt("wrist_id"), s.wristId);
    EXPECT_EQ(element->asUInt("controller_id"), s.controllerId);
    EXPECT_EQ(element->asString("name"), "R1_Task");

    expectDefaultData(*task, metricZones(), taskId + 1);
    EXPECT_EQ(task->getDataItems().size(), 42u);
}

// Create has to match both name and kind. The element is written by hand because Build would add
// the proper tool0 and wobj0.
TEST(Task, ToolAndWorkObjectZeroAreTakenOnlyFromItemsOfTheirKind)
{
    Station s;
    const unsigned taskId = sdf::SdfManager::GenerateNextId();
    auto element = s.station->appendObject("task", taskId, "T");
    element->set("wrist_id", s.wristId);
    // A "tool0" that is speed data and a "wobj0" that is tool data.
    vtl::task::DataItem::BuildElement(element, sdf::SdfManager::GenerateNextId(), "tool0",
                                      vtl::rob::SpeedData::v10, true);
    vtl::task::DataItem::BuildElement(element, sdf::SdfManager::GenerateNextId(), "wobj0", vtl::rob::ToolData(),
                                      true);
    Task* task = Task::Create(element, fakeManipulator(), s.wrist);
    s.own(taskId);
    // The oddly named items are still loaded as ordinary data; only the two shortcuts stay null.
    EXPECT_EQ(task->getDataItems().size(), 2u);
    EXPECT_EQ(task->getTool0(), nullptr);
    EXPECT_EQ(task->getWobj0(), nullptr);
}

// 0 is the answer for "not found". "V100" differs from an existing name only in case, while "z100"
// and "tool0" do exist but are not speed data.
TEST(Task, SpeedIdsAreFoundByExactName)
{
    Station s;
    Task* task = s.buildTask();
    EXPECT_EQ(task->getSpeedId("v100"), itemNamed<vtl::task::DataItem>(*task, "v100")->getId());
    EXPECT_EQ(task->getSpeedId("V100"), 0u);
    EXPECT_EQ(task->getSpeedId("z100"), 0u);
    EXPECT_EQ(task->getSpeedId("tool0"), 0u);
}

// Build accepts the id of any registered object as controller; the kind is checked by
// getController, which answers null instead of a wrongly cast pointer.
TEST(Task, ControllerLookupIsNullForAnObjectOfAnotherKind)
{
    Station s;
    const unsigned otherId = sdf::SdfManager::GenerateNextId();
    s.addObject(new PlainObject(otherId));
    Task* task = Task::Build(sdf::SdfManager::GenerateNextId(), "R2", fakeManipulator(), s.wrist, otherId);
    s.own(task->getId());
    EXPECT_EQ(task->getController(), nullptr);
}

TEST(Task, RemovingATaskTakesItsItemsAndItsRegistryEntryAlong)
{
    Station s;
    Task* task = s.buildTask();
    const unsigned taskId = task->getId();
    // The ids are copied out first, because after the removal there is no task left to ask for
    // them.
    std::vector<unsigned> ids;
    for (const auto* item : task->getDataItems())
        ids.push_back(item->getId());
    // The object frame of wobj0 has a registry entry of its own and is not among the data items,
    // so the loop over ids would miss it.
    const unsigned frameId = dynamic_cast<vtl::task::WObjDataItem*>(task->getWobj0())->getOframeId();
    // This shared pointer keeps the element alive after the removal, so that its lost parent can
    // be checked.
    const auto element = task->getElement();
    const std::size_t before = vtl::task::GetAllTasks().size();

    vtl::task::Remove(taskId);

    EXPECT_FALSE(sdf::Contains(taskId));
    for (const unsigned id : ids)
        EXPECT_FALSE(sdf::Contains(id)) << id;
    EXPECT_FALSE(sdf::Contains(frameId));
    EXPECT_EQ(element->parent(), nullptr);
    EXPECT_EQ(s.station->get("task"), nullptr);
    EXPECT_EQ(vtl::task::GetAllTasks().size(), before - 1);
    // The pointer is only compared here, not followed, so it may refer to a removed task.
    EXPECT_FALSE(listed(task));
}

// Runs through a taken task id, a taken item id and id 0, then loads the very element that failed
// before. That last step would throw if a failed attempt had left one of its ids registered.
TEST(Task, FailedCreateAndBuildLeaveNothingBehind)
{
    Station s;
    const std::size_t tasksBefore = vtl::task::GetAllTasks().size();

    // The task's own id is taken.
    const unsigned takenId = sdf::SdfManager::GenerateNextId();
    s.addObject(new PlainObject(takenId));
    // NextId reads the counter without drawing. If it gives 50 here and 60 after the failed Build,
    // the loop checks 50 to 59, which are the ids drawn in between.
    const unsigned firstItemId = sdf::SdfManager::NextId();
    EXPECT_THROW(Task::Build(takenId, "R1", fakeManipulator(), s.wrist, s.controllerId), std::logic_error);
    EXPECT_EQ(s.station->get("task"), nullptr);
    for (unsigned id = firstItemId; id < sdf::SdfManager::NextId(); ++id)
        EXPECT_FALSE(sdf::Contains(id)) << id;
    EXPECT_EQ(vtl::task::GetAllTasks().size(), tasksBefore);

    // A data item id that is taken, after some items were made already.
    const unsigned taskId = sdf::SdfManager::GenerateNextId();
    auto element = s.station->appendObject("task", taskId, "T");
    element->set("wrist_id", s.wristId);
    element->set("controller_id", s.controllerId);
    const unsigned toolId = sdf::SdfManager::GenerateNextId();
    const unsigned wobjId = sdf::SdfManager::GenerateNextId();
    // Set by hand on the wobj0 element, so that the test knows which frame id to look for after
    // the failure.
    const unsigned frameId = sdf::SdfManager::GenerateNextId();
    vtl::task::DataItem::BuildElement(element, toolId, "tool0", vtl::rob::ToolData(), true);
    vtl::task::DataItem::BuildElement(element, wobjId, "wobj0", vtl::rob::WObjData(), true)->set("oframeid", frameId);
    // The clash comes last on purpose: tool0, wobj0 and its frame are made before it and have to
    // be taken back.
    vtl::task::DataItem::BuildElement(element, takenId, "v5", vtl::rob::SpeedData::v5, true);
    // Create works on an element the caller owns, so on failure the element must keep its text and
    // its place under the station. Build differs: it removes the element it added itself.
    const std::string text = element->toXMLString();

    EXPECT_THROW(Task::Create(element, fakeManipulator(), s.wrist), std::logic_error);
    for (const unsigned id : {taskId, toolId, wobjId, frameId})
        EXPECT_FALSE(sdf::Contains(id)) << id;
    EXPECT_EQ(vtl::task::GetAllTasks().size(), tasksBefore);
    EXPECT_EQ(element->toXMLString(), text);
    EXPECT_EQ(element->parent(), s.station);

    // Takes out only the v5 item with the clashing id; tool0 and wobj0 stay for the later
    // attempts.
    element->remove("dataitem", [takenId](const ElementPtr& item) { return item->getId() == takenId; });

    // Id 0 means "none" and is no object's id.
    auto withoutId = s.station->append("task");
    withoutId->set("wrist_id", s.wristId);
    // A missing id gives runtime_error, while a taken one gives logic_error.
    EXPECT_THROW(Task::Create(withoutId, fakeManipulator(), s.wrist), std::runtime_error);
    EXPECT_FALSE(sdf::Contains(0));
    // The same rule holds one level down: the task's own id is valid here, but an item with id 0
    // still makes the whole Create fail.
    vtl::task::DataItem::BuildElement(element, 0, "v0", vtl::rob::SpeedData::v5, true);
    EXPECT_THROW(Task::Create(element, fakeManipulator(), s.wrist), std::runtime_error);
    EXPECT_FALSE(sdf::Contains(taskId));
    EXPECT_FALSE(sdf::Contains(0));
    element->remove("dataitem", [](const ElementPtr& item) { return item->getId() == 0; });
    withoutId->removeFromParent();

    // With the clash gone the same element loads.
    Task* task = Task::Create(element, fakeManipulator(), s.wrist);
    // Handed over only now, since the earlier attempts registered nothing that needs removing.
    s.own(taskId);
    // Left are tool0 and wobj0; the v5 and v0 items were removed above.
    EXPECT_EQ(task->getDataItems().size(), 2u);
}

TEST(Task, BuildNeedsAnOpenStation)
{
    Station s;
    // Undoes what the Station constructor set. buildTask notes its id before Build throws, which
    // does no harm because the cleanup skips ids that are not registered as tasks.
    vtl::task::SetStationElementSource({});
    EXPECT_THROW(s.buildTask(), std::logic_error);
}

// --- loading ---

class TaskLoad : public ::testing::Test
{
protected:
    // A second wrist, for a second task.
    sdf::WristInterface* addWrist(unsigned id)
    {
        // The Station owns this wrist and unregisters it at the end. Its manipulator id 7 differs
        // from the 4242 of the first wrist.
        return s.addObject(new sdf::WristInterface(std::make_shared<sdf::Element>()->setId(id), fakeManipulator(), 7));
    }

    Station s;
};

// A round trip: two tasks are built, saved as text, removed and loaded again from a newly parsed
// document.
TEST_F(TaskLoad, CreatesTheTasksInDocumentOrderAndBindsTheirWrists)
{
    // Ids above 2^31 are read as the unsigned numbers they are.
    const unsigned secondWristId = 3000000000u;
    sdf::WristInterface* second = addWrist(secondWristId);
    Task* built = s.buildTask("R1");
    const unsigned firstTaskId = built->getId();
    const unsigned secondTaskId = sdf::SdfManager::GenerateNextId();
    Task::Build(secondTaskId, "R2", fakeManipulator(), second, s.controllerId);
    s.own(secondTaskId);

    // Must be taken before the removals, which also take the task elements out of the tree.
    const std::string text = s.root->toXMLString();
    vtl::task::Remove(firstTaskId);
    vtl::task::Remove(secondTaskId);
    // buildTask bound this wrist. Clearing it makes sure that the binding checked below was made
    // by Load; the second wrist was never bound.
    s.wrist->setTask(nullptr);

    const auto document = sdf::SDF::ReadSdfFromString(text);
    const auto station = document->Root()->get("station");
    // Load reads from the current source, so it has to be switched to the parsed document first.
    // The loaded tasks carry the old ids, which the Station already knows and will remove.
    Station::use(station);
    const std::size_t before = vtl::task::GetAllTasks().size();
    vtl::task::Load();

    const auto& tasks = vtl::task::GetAllTasks();
    // Has to stop the test on failure, since the next lines step into the list at this position.
    ASSERT_EQ(tasks.size(), before + 2);
    // New tasks are appended, so the old size is the index of the first new one: with 0 tasks
    // before, index 0 is R1 and the last is R2.
    const Task* first = *std::next(tasks.begin(), static_cast<long>(before));
    const Task* last = tasks.back();
    EXPECT_EQ(first->getId(), firstTaskId);
    EXPECT_EQ(last->getId(), secondTaskId);
    EXPECT_EQ(s.wrist->getTask(), first);
    EXPECT_EQ(second->getTask(), last);
    EXPECT_EQ(last->getWristId(), secondWristId);
    EXPECT_EQ(last->getName(), "R2_Task");
    EXPECT_EQ(first->getDataItems().size(), 42u);
}

TEST_F(TaskLoad, AStationWithoutTasksCreatesNothing)
{
    const std::size_t before = vtl::task::GetAllTasks().size();
    vtl::task::Load();
    EXPECT_EQ(vtl::task::GetAllTasks().size(), before);
}

// Load does not undo tasks that it finished before the bad one. An unregistered wrist id gives
// out_of_range, an object of another kind runtime_error.
TEST_F(TaskLoad, StopsAtATaskWhoseWristIsMissingOrNoWrist)
{
    const unsigned plainId = sdf::SdfManager::GenerateNextId();
    s.addObject(new PlainObject(plainId));
    const unsigned missingId = sdf::SdfManager::GenerateNextId();
    for (const unsigned badWrist : {missingId, plainId}) {
        SCOPED_TRACE(badWrist);
        // Takes over as the station source for this round and clears it when it ends; the next
        // round's Station sets it again.
        Station fresh;
        const unsigned goodId = sdf::SdfManager::GenerateNextId();
        auto good = fresh.station->appendObject("task", goodId, "good");
        good->set("wrist_id", fresh.wristId);
        const unsigned badId = sdf::SdfManager::GenerateNextId();
        auto bad = fresh.station->appendObject("task", badId, "bad");
        bad->set("wrist_id", badWrist);
        const unsigned itemId = sdf::SdfManager::GenerateNextId();
        // Gives the bad task an item, so the test also sees that none of its data stays
        // registered.
        vtl::task::DataItem::BuildElement(bad, itemId, "tool0", vtl::rob::ToolData(), true);
        fresh.own(goodId);

        if (badWrist == missingId)
            EXPECT_THROW(vtl::task::Load(), std::out_of_range);
        else
            EXPECT_THROW(vtl::task::Load(), std::runtime_error);
        // The good task comes first in the document and stays complete, wrist binding included.
        EXPECT_TRUE(sdf::Contains<Task>(goodId));
        EXPECT_FALSE(sdf::Contains(badId));
        EXPECT_FALSE(sdf::Contains(itemId));
        EXPECT_EQ(fresh.wrist->getTask(), sdf::Get<Task>(goodId));
    }
}

TEST(TaskRemove, AnUnknownIdThrowsAndChangesNothing)
{
    Station s;
    Task* task = s.buildTask();
    const std::size_t items = task->getDataItems().size();
    // Drawn but never registered, so it cannot belong to some other object by chance.
    const unsigned unknown = sdf::SdfManager::GenerateNextId();
    EXPECT_THROW(vtl::task::Remove(unknown), std::out_of_range);
    EXPECT_THROW(vtl::task::DataItem::Remove(unknown), std::out_of_range);
    EXPECT_EQ(task->getDataItems().size(), items);
    EXPECT_TRUE(sdf::Contains<Task>(task->getId()));
}

} // namespace
} // namespace tasktest
