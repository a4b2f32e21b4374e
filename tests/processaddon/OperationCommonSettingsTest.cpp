// The common settings page, its parent chooser and the move commands.
#include "ProcessFixture.h"

#include "plugins/process/command/MoveCommands.h"
#include "plugins/process/model/EditOperationParentModel.h"
#include "plugins/process/model/OperationCommonSettingsModel.h"

#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <QSignalSpy>

namespace {

using plugin::process::EditOperationParentModel;
using plugin::process::MoveObjectCommand;
using plugin::process::OperationCommonSettingsModel;
using processtest::ProcessTest;

// Expected values are looked up by name or taken from the fixture rather than written as numbers,
// because the models under test take and return ids.
class CommonSettingsTest : public ProcessTest
{
protected:
    // Gives the id of the first item with that display string, or 0 when the task has none. 0 is
    // also what the model reports for an unset id.
    unsigned item(vtl::task::Task* t, const std::string& name)
    {
        for (auto* i : t->getDataItems())
            if (i->getDisplayString() == name)
                return i->getId();
        return 0;
    }
    unsigned compound(unsigned parentId = 0) { return create(task->getElement(), "Compound", parentId)->getId(); }
    // The order of the returned ids is the order of the children, and the tests below compare it
    // as well as the content.
    std::vector<unsigned> children(unsigned parentId)
    {
        return sdf::SdfManager::Get<sdf::SdfContainer>(parentId)->getObjChildren();
    }
};

TEST_F(CommonSettingsTest, CreateModeNamesTheOperationAndChecksEveryId)
{
    OperationCommonSettingsModel model;
    ASSERT_NE(model.parentEditModel(), nullptr);
    // The spy is attached before the write, so the count of 1 further down covers exactly this one
    // change of task.
    QSignalSpy taskChanged(&model, &OperationCommonSettingsModel::taskIdChanged);
    model.setProperty("taskId", task->getId());
    EXPECT_TRUE(model.opName().startsWith("ProcessOperation_")) << model.opName().toStdString();
    EXPECT_EQ(model.speedId(), item(task, "v100"));
    EXPECT_EQ(model.zoneId(), item(task, "z0"));
    EXPECT_EQ(model.wobjId(), wobj0);
    EXPECT_EQ(model.tooldataId(), tool0);
    ASSERT_EQ(taskChanged.count(), 1);
    EXPECT_EQ(taskChanged.at(0).at(0).toUInt(), task->getId());

    // The second task has items of the same names under other ids. That shows whether a written id
    // is checked for belonging to the current task.
    vtl::task::Task* other = s.buildTask("R2");
    struct Case { const char* property; unsigned written; unsigned expected; };
    // The cases run in order on one model, so each starts from what the one before left. After
    // v300 was accepted, writing a zone id as the speed gives v100: a refused id falls back to the
    // task's default and does not keep the previous value. An explicit 0 is no error and stays 0.
    const Case cases[] = {
        {"speedId", 0, 0},
        {"speedId", item(other, "v100"), item(task, "v100")},
        {"speedId", item(task, "v300"), item(task, "v300")},
        {"speedId", zone, item(task, "v100")},
        {"zoneId", zone, zone},
        {"zoneId", item(other, "z10"), item(task, "z0")},
        {"wobjId", wobj1, wobj1},
        {"wobjId", item(other, "wobj0"), wobj0},
        {"tooldataId", item(other, "tool0"), tool0},
    };
    for (const Case& c : cases) {
        model.setProperty(c.property, c.written);
        EXPECT_EQ(model.property(c.property).toUInt(), c.expected) << c.property << " " << c.written;
    }

    // A task lacking "wobj0" gives 0; a task id that is no task takes a task.
    other->removeDataItem(other->getWobj0());
    // In create mode a change of task picks the defaults again by name, so the speed becomes the
    // other task's own v100.
    model.setTaskId(other->getId());
    EXPECT_EQ(model.wobjId(), 0u);
    EXPECT_EQ(model.speedId(), item(other, "v100"));
    model.setTaskId(999999);
    EXPECT_NE(model.taskId(), 0u);
    EXPECT_NE(model.taskId(), 999999u);
    other->addDataItem(other->getWobj0());
}

TEST_F(CommonSettingsTest, EditModeReadsTheOperationAndKeepsItsIdsOnAnotherTask)
{
    const unsigned parent = compound();
    // Siblings at index 0 and 2 put "Drill" in the middle, so its index 1 can be confused neither
    // with the first place nor with appending.
    buildProcess(task->getId(), parent, 0);
    vtl::process::PathGenParams pathGen;
    pathGen.speed = item(task, "v300");
    pathGen.zone = zone;
    pathGen.workobject = wobj1;
    pathGen.tooldata = tool0;
    const unsigned id = next();
    vtl::task::ProcessOperation::Build(id, task->getId(), "Drill", parent, 1, nullptr, pathGen, {}, {});
    buildProcess(task->getId(), parent, 2);
    // Removed only after the operation was built, so the operation still refers to a speed that is
    // gone. Reading it must replace that one id with v100 and leave zone, work object and tool
    // alone.
    vtl::task::DataItem::Remove(item(task, "v300"));

    OperationCommonSettingsModel model;
    model.init(id, true);
    EXPECT_EQ(model.opName(), "Drill");
    EXPECT_EQ(model.oldName(), "Drill");
    EXPECT_EQ(model.oldTaskId(), task->getId());
    EXPECT_EQ(model.speedId(), item(task, "v100")) << "the stored speed was deleted";
    EXPECT_EQ(model.zoneId(), zone);
    EXPECT_EQ(model.wobjId(), wobj1);
    EXPECT_EQ(model.parentId(), parent);
    EXPECT_EQ(model.insertIndex(), 1u) << "unchanged parent: the old place";

    // Another task: the name and the four ids stay; only later writes check them.
    vtl::task::Task* other = s.buildTask("R2");
    // The parent belongs to the first task and cannot be kept, which is why parentId and
    // insertIndex drop to 0 while the rest stays.
    model.setTaskId(other->getId());
    EXPECT_EQ(model.opName(), "Drill");
    EXPECT_EQ(model.oldName(), "Drill");
    EXPECT_EQ(model.speedId(), item(task, "v100"));
    EXPECT_EQ(model.zoneId(), zone);
    EXPECT_EQ(model.wobjId(), wobj1);
    EXPECT_EQ(model.tooldataId(), tool0);
    // Writes the value the model already holds. The write must not be skipped as unchanged, or the
    // id would never be checked against the new task.
    model.setWobjId(wobj1);
    EXPECT_EQ(model.wobjId(), item(other, "wobj0")) << "a write checks the id against the new task";
    EXPECT_EQ(model.parentId(), 0u);
    EXPECT_EQ(model.insertIndex(), 0u);

    OperationCommonSettingsModel moving;
    moving.init(id, true);
    // The target gets its three children, at 0 to 2, after init() but before the choice. The
    // expected index 3 therefore means behind the last child, not the old place 1.
    const unsigned target = compound();
    for (int i = 0; i < 3; ++i)
        buildProcess(task->getId(), target, unsigned(i));
    moving.parentEditModel()->choose(target);
    EXPECT_EQ(moving.insertIndex(), 3u);
}

TEST_F(CommonSettingsTest, ParentChooserRefusesWhatWouldChangeNothingOrLoop)
{
    const unsigned a = compound();
    const unsigned op = compound();
    const unsigned inner = compound(op);
    EditOperationParentModel chooser(false, nullptr);
    chooser.init(op);
    EXPECT_EQ(chooser.parentOperationName(), "no parent");
    // The operation has no parent yet, so having none chosen is no change and there is nothing to
    // apply. Clearing the parent leaves it that way.
    EXPECT_FALSE(chooser.enable());
    chooser.clearParent();
    EXPECT_FALSE(chooser.enable());

    vtl::task::Task* other = s.buildTask("R2");
    const unsigned foreign = create(other->getElement(), "Compound")->getId();
    // In turn: the operation itself, its own child, a compound of another task, an object that is
    // no operation, and no object. The first two would close a loop. A refused choice leaves the
    // former one, here 0, so the cases do not influence each other.
    for (unsigned refused : {op, inner, foreign, wobj1, 0u}) {
        chooser.choose(refused);
        EXPECT_EQ(chooser.getParentId(), 0u) << refused;
    }
    chooser.choose(a);
    EXPECT_EQ(chooser.getParentId(), a);
    EXPECT_TRUE(chooser.enable());
    EXPECT_EQ(chooser.parentOperationName().toStdString(), sdf::Get<sdf::SdfObject>(a)->getName());
}

TEST_F(CommonSettingsTest, ReparentingIsOneUndoStepThatPutsTheOperationLastUnderItsOldParent)
{
    const unsigned a = compound();
    const unsigned b = compound();
    // The first child is the one moved, since only then do its old place and the last place
    // differ: {first, second, third} becomes {second, third}, and undo makes it {second, third,
    // first}.
    const unsigned first = buildProcess(task->getId(), a, 0)->getId();
    const unsigned second = buildProcess(task->getId(), a, 1)->getId();
    const unsigned third = buildProcess(task->getId(), a, 2)->getId();

    std::vector<std::pair<uint, uint>> moved;
    // The lambda writes to a local vector and the broker lives longer than this test, so the
    // connection has to be cut before the vector goes.
    auto connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                       &vtl::broker::SignalBrokerPrivate::genericOperationMoved,
                                       [&](uint id, uint parent) { moved.emplace_back(id, parent); });
    EditOperationParentModel chooser(false, nullptr);
    chooser.init(first);
    chooser.choose(b);
    chooser.apply();
    EXPECT_EQ(children(b), std::vector<unsigned>({first}));
    EXPECT_EQ(children(a), std::vector<unsigned>({second, third}));
    undo();
    // Back under its old parent as that parent's last child, not at its old place.
    EXPECT_EQ(children(a), std::vector<unsigned>({second, third, first}));
    EXPECT_TRUE(children(b).empty());
    redo();
    EXPECT_EQ(children(b), std::vector<unsigned>({first}));
    QObject::disconnect(connection);
    // Doing, undoing and redoing announce the move once each, with the parent the operation
    // arrives at: b, a, b.
    EXPECT_EQ(moved, (std::vector<std::pair<uint, uint>>{{first, b}, {first, a}, {first, b}}));
}

TEST_F(CommonSettingsTest, MovingAnObjectAnnouncesBothIndices)
{
    vtl::task::Path* path = newPath();
    for (const char* name : {"t1", "t2", "t3", "t4"})
        addMove(path, "MoveL", name);
    // Takes "t3", at index 2 of four, so that moving it to 3 makes it the last instruction and
    // pushes "t4" down to 2.
    const unsigned moving = path->getInstructions().at(2)->getId();

    std::vector<std::tuple<uint, uint, uint>> events;
    auto connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                       &vtl::broker::SignalBrokerPrivate::objectIndexChanged,
                                       [&](uint id, uint from, uint to) { events.emplace_back(id, from, to); });
    vtl::CommandManager::inst()->pushInternal(new MoveObjectCommand(moving, 3));
    EXPECT_EQ(path->getInstructions().at(3)->getId(), moving);
    undo();
    EXPECT_EQ(path->getInstructions().at(2)->getId(), moving);
    QObject::disconnect(connection);
    // The undo is announced like a move of its own with the indices swapped: 2 to 3, then 3 to 2.
    EXPECT_EQ(events, (std::vector<std::tuple<uint, uint, uint>>{{moving, 2, 3}, {moving, 3, 2}}));
}

}  // namespace
