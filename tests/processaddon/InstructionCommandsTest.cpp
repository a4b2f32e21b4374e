// Moves from world poses, empty paths, replaced paths and deleted
// instructions, each undone and redone.
#include "ProcessFixture.h"

#include "plugins/process/ProcessInstructions.h"
#include "plugins/process/command/DeleteInstructionsCommand.h"
#include "plugins/process/command/MoveInstructionCommands.h"

#include "task/ActionInst.h"
#include "task/DataItem.h"

#include <stdexcept>

namespace processtest {
namespace {

using plugin::process::CreateMoveInstructionsCommand;
using plugin::process::DeleteInstructionsCommand;
using vtl::task::MoveInst;
using vtl::task::Path;

// Checks the commands that add moves from world poses, give an operation its path, replace a
// path's contents and delete instructions. A typical test pushes a command through the shared
// command manager, compares the ids in the path and the recorded events, then undoes and often
// redoes it to see the same ids return. Requests that cannot be met must throw before anything
// changes, so the tests also check that path, data items or command count are as before. The later
// fixtures build on the helpers here; one starts its tests with a path of five instructions.
class InstructionCommands : public ProcessTest
{
protected:
    // The third pose differs from the others in height and in its axis of rotation, so a
    // transformation that loses either shows up.
    std::vector<Pose> threePoses() const
    {
        return {turned(900, 0, 300, 180, Dir(1, 0, 0)), turned(950, 20, 300, 180, Dir(1, 0, 0)),
                turned(1000, 40, 310, 90, Dir(0, 1, 0))};
    }

    // Work object comes before tool here, and both are plain ids, so swapping them still compiles.
    // The returned pointer stays readable after the push, also once the command is undone, but the
    // manager keeps the command. Comments are either left empty or given one per pose.
    CreateMoveInstructionsCommand* pushMoves(Path* path, const std::vector<Pose>& poses,
                                             sdf::ObjectType type = sdf::ObjectType::MoveL,
                                             std::vector<std::string> comments = {})
    {
        auto* command = new CreateMoveInstructionsCommand(poses, path->getId(), speed, zone, wobj1, tool0, type,
                                                          std::move(comments));
        vtl::CommandManager::inst()->pushInternal(command);
        return command;
    }

    std::vector<std::string> targetNames(Path& path)
    {
        std::vector<std::string> names;
        for (MoveInst* move : path.getMoveInstructions())
            names.push_back(move->getTargetName());
        return names;
    }

    bool exists(unsigned id) const { return sdf::SdfManager::Exists(id); }
};

TEST_F(InstructionCommands, MovesFromWorldPosesTargetTheObjectFrameOfTheWorkObject)
{
    Path* path = givePath(generic());
    const auto poses = threePoses();
    // Started after the path exists, so that only what the command sends is recorded.
    Events events;
    auto* command = pushMoves(path, poses);

    ASSERT_EQ(path->size(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* move = dynamic_cast<vtl::task::MoveL*>(path->getInstruction(i));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getId(), command->instructionIds()[i]);
        EXPECT_EQ(move->getTargetItemId(), command->targetIds()[i]);
        const auto element = move->getElement();
        EXPECT_EQ(element->asString("name"), "movel");
        EXPECT_EQ(element->asString("source"), "process");
        EXPECT_EQ(move->getSpeedItemId(), speed);
        EXPECT_EQ(move->getZoneItemId(), zone);
        EXPECT_EQ(move->getToolItemId(), tool0);
        EXPECT_EQ(move->getWObjItemId(), wobj1);
        // The target is the world pose seen from the object frame.
        expectPose(move->getTargetItem()->getPose(), objectFrame().inverse() * poses[i]);
        EXPECT_FALSE(move->getRobTarget().hasExtJoint());
    }
    EXPECT_EQ(targetNames(*path), (std::vector<std::string>{"Target_1", "Target_2", "Target_3"}));
    EXPECT_EQ(events.take(), (std::vector<std::string>{Events::of("instructionAdded", command->instructionIds()[0], 0),
                                                       Events::of("instructionAdded", command->instructionIds()[1], 1),
                                                       Events::of("instructionAdded", command->instructionIds()[2], 2)}));
}

// Ids are reserved once and come back on redo; target names are drawn again each time the command
// runs. Target_1 and Target_2 are not given out a second time although undo removed their items,
// so the redo arrives at Target_3 and Target_4.
TEST_F(InstructionCommands, RedoAfterUndoRebuildsTheSameIdsWithNewTargetNames)
{
    Path* path = givePath(generic());
    auto* command = pushMoves(path, {threePoses()[0], threePoses()[1]}, sdf::ObjectType::MoveJ, {"first", ""});
    const auto ids = path->getObjChildren();
    EXPECT_EQ(targetNames(*path), (std::vector<std::string>{"Target_1", "Target_2"}));

    undo();
    EXPECT_EQ(path->size(), 0u);
    for (const unsigned id : command->targetIds())
        EXPECT_FALSE(exists(id));

    redo();
    EXPECT_EQ(path->getObjChildren(), ids);
    EXPECT_EQ(tasktest::elementOrder(*path), ids);
    EXPECT_EQ(targetNames(*path), (std::vector<std::string>{"Target_3", "Target_4"}));
    EXPECT_EQ(path->getInstruction(0)->getComment(), "first");
    // An empty comment writes no attribute at all, rather than an empty one.
    EXPECT_FALSE(path->getInstruction(1)->getElement()->exists("comment"));
    EXPECT_TRUE(path->getInstruction(1)->isType(sdf::ObjectType::MoveJ));
}

// The constructor alone must refuse: the commands are built and never pushed. Counting the task's
// data items catches a target created before the check that fails.
TEST_F(InstructionCommands, RefusesBadRequestsBeforeAnythingChanges)
{
    Path* path = givePath(generic());
    const auto poses = threePoses();
    // A speed with a valid id but in another task, so checking that the id exists is not enough.
    auto otherTask = s.buildTask("R2");
    const unsigned foreignSpeed = otherTask->getSpeedId("v100");
    const unsigned dataCount = static_cast<unsigned>(task->getDataItems().size());
    const struct {
        const char* what;
        std::function<void()> build;
    } cases[] = {
        {"MoveC", [&] { CreateMoveInstructionsCommand(poses, path->getId(), speed, zone, wobj1, tool0, sdf::ObjectType::MoveC, {}); }},
        {"MoveAbsJ", [&] { CreateMoveInstructionsCommand(poses, path->getId(), speed, zone, wobj1, tool0, sdf::ObjectType::MoveAbsJ, {}); }},
        {"comments", [&] { CreateMoveInstructionsCommand(poses, path->getId(), speed, zone, wobj1, tool0, sdf::ObjectType::MoveL, {"a"}); }},
        {"ext joints", [&] { CreateMoveInstructionsCommand(poses, {vtl::rob::ExtJoint()}, path->getId(), speed, zone, wobj1, tool0, sdf::ObjectType::MoveL, {}); }},
        {"foreign speed", [&] { CreateMoveInstructionsCommand(poses, path->getId(), foreignSpeed, zone, wobj1, tool0, sdf::ObjectType::MoveL, {}); }},
        {"zone as tool", [&] { CreateMoveInstructionsCommand(poses, path->getId(), speed, zone, wobj1, zone, sdf::ObjectType::MoveL, {}); }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_THROW(entry.build(), std::logic_error);
    }
    // An id that names no object gives std::out_of_range. That type derives from std::logic_error,
    // so this check is narrower than the ones in the loop.
    EXPECT_THROW(CreateMoveInstructionsCommand(poses, next(), speed, zone, wobj1, tool0, sdf::ObjectType::MoveL, {}),
                 std::out_of_range);
    EXPECT_EQ(path->size(), 0u);
    EXPECT_EQ(task->getDataItems().size(), dataCount);
}

TEST_F(InstructionCommands, ExternalAxesAreKeptWithTheirTargets)
{
    Path* path = givePath(generic());
    vtl::rob::ExtJoint axes;
    // Axis 1 is set and axis 2 is not; the target must keep that difference. External axes go one
    // set per pose, which is why the single set for three poses is refused above.
    axes.setJointValue(1, 250.0);
    vtl::CommandManager::inst()->pushInternal(new CreateMoveInstructionsCommand(
        {threePoses()[0]}, {axes}, path->getId(), speed, zone, wobj1, tool0, sdf::ObjectType::MoveL, {}));
    const auto target = dynamic_cast<MoveInst*>(path->getInstruction(0))->getRobTarget();
    ASSERT_TRUE(target.extJoint.isValid(1));
    EXPECT_DOUBLE_EQ(target.extJoint.getJointValue(1), 250.0);
    EXPECT_FALSE(target.extJoint.isValid(2));
}

// The operation has no path, so the call has to make the path and fill it, yet the command count
// rises by one: a single undo takes back both.
TEST_F(InstructionCommands, CreateInstructionsOnAnOperationWithoutPathIsOneUndoStep)
{
    auto* operation = generic();
    const unsigned steps = vtl::CommandManager::inst()->count();
    addon->createInstructions(32, threePoses(), operation->getId(), speed, zone, wobj1, tool0);

    ASSERT_TRUE(operation->hasPath());
    Path* path = operation->getPath();
    EXPECT_EQ(path->size(), 3u);
    EXPECT_EQ(path->getOperationId(), operation->getId());
    EXPECT_EQ(vtl::CommandManager::inst()->count(), int(steps) + 1);

    // Kept as an id, since undo removes the path object and the pointer must not be used after it.
    // Redo builds the path under the same id, and it is fetched again from the operation.
    const unsigned pathId = path->getId();
    undo();
    EXPECT_FALSE(operation->hasPath());
    EXPECT_EQ(operation->getElement()->asUInt("pathid"), 0u);
    EXPECT_FALSE(exists(pathId));
    redo();
    ASSERT_TRUE(operation->hasPath());
    EXPECT_EQ(operation->getPathId(), pathId);
    EXPECT_EQ(operation->getPath()->size(), 3u);
}

TEST_F(InstructionCommands, CreateInstructionsRefusesWithoutLeavingAPath)
{
    auto* operation = generic();
    // A process operation takes no path of its own this way.
    auto* process = buildProcess(task->getId());
    EXPECT_THROW(plugin::process::CreateInstructions(sdf::ObjectType::MoveL, threePoses(), {}, {},
                                                     process->getId(), speed, zone, wobj1, tool0),
                 std::logic_error);
    // A work object in place of the tool. The operation is fine and would get a path, so the
    // instruction data must be checked before the path is made.
    EXPECT_THROW(plugin::process::CreateInstructions(sdf::ObjectType::MoveL, threePoses(), {}, {}, operation->getId(),
                                                     speed, zone, wobj1, wobj1),
                 std::logic_error);
    EXPECT_THROW(plugin::process::CreateInstructions(sdf::ObjectType::MoveL, threePoses(), {}, {}, speed, speed, zone,
                                                     wobj1, tool0),
                 std::logic_error);
    EXPECT_FALSE(operation->hasPath());
    EXPECT_FALSE(process->hasPath());
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
}

// Five instructions A..E (C an action) in one path.
class DeleteInstructions : public InstructionCommands
{
protected:
    // The positions in ids follow the names: A is 0, B is 1, C is 2, D is 3 and E is 4. These
    // instructions are added without commands, so the history is still empty when a test begins.
    void SetUp() override
    {
        path = givePath(generic());
        for (const char* name : {"A", "B"})
            ids.push_back(addMove(path, "MoveL", name)->getId());
        ids.push_back(addAction(path, "C")->getId());
        for (const char* name : {"D", "E"})
            ids.push_back(addMove(path, "MoveL", name)->getId());
    }

    // A request that is refused throws while the command is being built, before it reaches the
    // manager.
    bool pushDelete(const std::vector<unsigned>& which)
    {
        vtl::CommandManager::inst()->pushInternal(new DeleteInstructionsCommand(which));
        return true;
    }

    Path* path = nullptr;
    std::vector<unsigned> ids;
};

TEST_F(DeleteInstructions, SecondAndFourthComeBackInOrderWithTheirTargets)
{
    const unsigned targetB = sdf::Get<MoveInst>(ids[1])->getTargetItemId();
    const unsigned targetD = sdf::Get<MoveInst>(ids[3])->getTargetItemId();
    Events events;
    pushDelete({ids[1], ids[3]});
    EXPECT_EQ(path->getObjChildren(), (std::vector<unsigned>{ids[0], ids[2], ids[4]}));
    EXPECT_FALSE(exists(targetB));
    EXPECT_FALSE(exists(targetD));
    EXPECT_EQ(events.take(), (std::vector<std::string>{Events::of("instructionRemoved", ids[1]),
                                                       Events::of("instructionRemoved", ids[3])}));

    undo();
    EXPECT_EQ(path->getObjChildren(), ids);
    EXPECT_EQ(tasktest::elementOrder(*path), ids);
    EXPECT_EQ(sdf::Get<MoveInst>(ids[3])->getTargetItemId(), targetD);
    EXPECT_EQ(sdf::Get<MoveInst>(ids[3])->getTargetName(), "D");
    // The fourth went back first, at 2, after the second left; then the second at 1.
    EXPECT_EQ(events.take(), (std::vector<std::string>{Events::of("instructionAdded", ids[3], 2),
                                                       Events::of("instructionAdded", ids[1], 1)}));

    redo();
    EXPECT_EQ(path->getObjChildren(), (std::vector<unsigned>{ids[0], ids[2], ids[4]}));
    undo();
    EXPECT_EQ(path->getObjChildren(), ids);
}

TEST_F(DeleteInstructions, HandlersActionAndCircleTargets)
{
    auto* circle = addMove(path, "MoveC", "F");
    const unsigned circleId = circle->getId();
    const unsigned via = circle->getCircleItemId();
    const unsigned to = circle->getTargetItemId();
    // The handlers of the four move kinds and the action ("C") by ids.
    EXPECT_TRUE(vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(sdf::ObjectType::MoveC), circleId));
    EXPECT_FALSE(exists(via));
    EXPECT_FALSE(exists(to));
    pushDelete({ids[2]});
    EXPECT_FALSE(exists(ids[2]));
    // Undo runs backwards: the first brings back action C, the second the circle move. The path
    // then has its five instructions and F, six in all.
    undo();
    undo();
    EXPECT_EQ(path->size(), 6u);
    EXPECT_EQ(sdf::Get<MoveInst>(circleId)->getCircleItemId(), via);
    EXPECT_EQ(sdf::Get<MoveInst>(circleId)->getTargetItemId(), to);
    EXPECT_EQ(sdf::Get<vtl::task::ActionInst>(ids[2])->getDisplayString(), "C");
    for (const auto type : {sdf::ObjectType::MoveL, sdf::ObjectType::MoveJ, sdf::ObjectType::MoveAbsJ}) {
        auto* move = addMove(path, type == sdf::ObjectType::MoveAbsJ ? "MoveAbsJ" : type == sdf::ObjectType::MoveJ ? "MoveJ" : "MoveL", "X");
        const unsigned id = move->getId();
        EXPECT_TRUE(vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(type), id));
        EXPECT_FALSE(exists(id));
    }
}

TEST_F(DeleteInstructions, ATargetAnotherMoveStillUsesIsKept)
{
    // E's target is also D's.
    auto* d = sdf::Get<MoveInst>(ids[3]);
    auto* e = sdf::Get<MoveInst>(ids[4]);
    const unsigned ownTargetE = e->getTargetItemId();
    e->setTarget(d->getTargetItemId());
    // E's first target has no user after the switch, so it is removed by hand; only the shared
    // item is left to follow.
    vtl::task::DataItem::Remove(ownTargetE);
    const unsigned shared = d->getTargetItemId();

    // D goes but E still points at the item, so it must stay. Were it removed, E would be left
    // with the id of nothing.
    pushDelete({ids[3]});
    EXPECT_TRUE(exists(shared));
    EXPECT_EQ(e->getTargetItemId(), shared);
    undo();
    EXPECT_EQ(sdf::Get<MoveInst>(ids[3])->getTargetItemId(), shared);

    // Both users in one command: the item goes with the last and returns.
    pushDelete({ids[3], ids[4]});
    EXPECT_FALSE(exists(shared));
    undo();
    // The item went when its last user did, so undo has to bring it back under the old id for both
    // moves.
    EXPECT_EQ(sdf::Get<MoveInst>(ids[4])->getTargetItemId(), shared);
}

TEST_F(DeleteInstructions, TheActionDeletesTheSelectedInstructionsOnly)
{
    // Without a tree selection the action has nothing to delete and makes no step.
    invoke(QStringLiteral("deleteInstructions"), {});
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
    EXPECT_EQ(path->size(), 5u);
    // Unknown ids and other kinds are refused by id before any change.
    EXPECT_THROW(DeleteInstructionsCommand(std::vector<unsigned>{ids[0], path->getId()}), std::logic_error);
    // The first id is good in both lists; it must not be deleted before the second is found to be
    // bad.
    EXPECT_THROW(DeleteInstructionsCommand(std::vector<unsigned>{ids[0], next()}), std::out_of_range);
    EXPECT_EQ(path->size(), 5u);
}

// Adds nothing; it only gathers the path replacement tests under a name of their own.
class ReplacePath : public InstructionCommands
{
};

TEST_F(ReplacePath, TakesTheDataOfTheFirstLinearOrJointMoveAndUndoRestoresEverything)
{
    Path* path = givePath(generic());
    // A MoveC comes first and an action second, neither of which can lend its data. The new moves
    // must therefore take type, speed and work object from B, the third instruction.
    auto* leading = addMove(path, "MoveC", "Arc");
    const unsigned action = addAction(path, "wireon")->getId();
    // The second move, a MoveJ, with its own speed and work object.
    auto* second = addMove(path, "MoveJ", "B", wobj1);
    const unsigned slow = task->getSpeedId("v50");
    second->setArgValue("speed", std::to_string(slow));
    const auto oldIds = path->getObjChildren();
    const unsigned arcVia = leading->getCircleItemId();

    Events events;
    addon->replacePath(threePoses(), {}, path->getId());
    ASSERT_EQ(path->size(), 3u);
    for (MoveInst* move : path->getMoveInstructions()) {
        EXPECT_TRUE(move->isType(sdf::ObjectType::MoveJ));
        EXPECT_EQ(move->getSpeedItemId(), slow);
        EXPECT_EQ(move->getWObjItemId(), wobj1);
    }
    EXPECT_FALSE(exists(arcVia));
    EXPECT_FALSE(exists(action));
    const auto fired = events.take();
    // Only the start of each event is compared. Three go, the circle move, the action and B, and
    // three come, one for each pose.
    EXPECT_EQ(std::count_if(fired.begin(), fired.end(), [](const std::string& e) { return e.starts_with("instructionRemoved"); }), 3);
    EXPECT_EQ(std::count_if(fired.begin(), fired.end(), [](const std::string& e) { return e.starts_with("instructionAdded"); }), 3);

    // One undo is enough, so emptying and refilling the path form one step.
    undo();
    EXPECT_EQ(path->getObjChildren(), oldIds);
    EXPECT_EQ(tasktest::elementOrder(*path), oldIds);
    EXPECT_EQ(sdf::Get<vtl::task::ActionInst>(action)->getDisplayString(), "wireon");
    EXPECT_EQ(sdf::Get<MoveInst>(oldIds[0])->getCircleItemId(), arcVia);
    EXPECT_EQ(sdf::Get<MoveInst>(oldIds[2])->getTargetName(), "B");
    redo();
    EXPECT_EQ(path->size(), 3u);
}

TEST_F(ReplacePath, RefusesAPathWithoutLinearOrJointMove)
{
    Path* path = givePath(generic());
    addMove(path, "MoveC", "Arc");
    addAction(path, "wireon");
    // The path holds only a circle move and an action, so no move can supply the data. The free
    // function throws, while the invokable below lets no exception through to its caller.
    EXPECT_THROW(plugin::process::ReplacePath(threePoses(), {}, path->getId()), std::logic_error);
    EXPECT_EQ(path->size(), 2u);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
    // The invokable reports the refusal and pushes nothing.
    addon->replacePath(threePoses(), {}, path->getId());
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
}

} // namespace
} // namespace processtest
