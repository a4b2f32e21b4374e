// Conversion of move kinds: ids, places, events and what undo gives back.
#include "InstructionFixture.h"

#include "plugins/taskdata/command/ModifyInstsTypeCommand.h"

#include "esys/CommandManager.h"

#include <gtest/gtest.h>

namespace taskdatatest {
namespace {

using plugin::taskdata::ModifyInstsTypeCommand;
using Type = sdf::ObjectType;

// Gives the name addMove takes for a kind, so a table of kinds can also create its source moves.
std::string kindName(Type type)
{
    switch (type) {
    case Type::MoveL:
        return "MoveL";
    case Type::MoveJ:
        return "MoveJ";
    case Type::MoveC:
        return "MoveC";
    case Type::MoveAbsJ:
        return "MoveAbsJ";
    default:
        return "?";
    }
}

class ModifyInstsType : public InstructionTest
{
protected:
    // The moves are already converted when this returns. Tests keep the returned pointer to read
    // the entries, including the id of a second move.
    ModifyInstsTypeCommand* push(const std::vector<unsigned>& ids, Type target)
    {
        auto* command = new ModifyInstsTypeCommand(ids, target);
        vtl::CommandManager::inst()->pushInternal(command);
        return command;
    }
    // Looks the move up by id at each call, so a test needs no pointer from before a conversion.
    Type kindOf(unsigned id) { return get<vtl::task::MoveInst>(id)->getType(); }
};

// Runs the eight supported pairs through push and undo. Six convert a move in its place and send
// one change event; the two that start from MoveC split it into two moves and send remove and add
// events instead.
TEST_F(ModifyInstsType, EveryCodeConvertsAndUndoesWithItsEvents)
{
    struct Case
    {
        Type source;
        Type target;
        int code;
        // The letters stand for ids that are not known until the moves exist; `expand` fills them
        // in.
        std::vector<std::string> redoEvents;  // I: the move, S: the second move, P: the path
        std::vector<std::string> undoEvents;
    };
    const std::vector<std::string> changed{"changed:I:P"};
    // The trailing numbers are places in the path. The tested move is at 1, behind a neighbour at
    // 0, so the second half of a split lands at 2.
    const std::vector<Case> cases = {
        {Type::MoveL, Type::MoveJ, 0, changed, changed},
        {Type::MoveJ, Type::MoveL, 1, changed, changed},
        {Type::MoveC, Type::MoveL, 2, {"removed:I:P", "added:I:P:1", "added:S:P:2"},
         {"removed:I:P", "removed:S:P", "added:I:P:1"}},
        {Type::MoveC, Type::MoveJ, 3, {"removed:I:P", "added:I:P:1", "added:S:P:2"},
         {"removed:I:P", "removed:S:P", "added:I:P:1"}},
        {Type::MoveL, Type::MoveAbsJ, 4, changed, changed},
        {Type::MoveJ, Type::MoveAbsJ, 5, changed, changed},
        {Type::MoveAbsJ, Type::MoveL, 6, changed, changed},
        {Type::MoveAbsJ, Type::MoveJ, 7, changed, changed},
    };
    // One solution is enough for the pairs that end in MoveAbsJ, which need joint values for the
    // target.
    controller->solutions.joints = {vtl::rob::RobJointA()};
    controller->solutions.confs = {vtl::rob::ConfData()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        vtl::task::Path* path = newPath();
        // Neighbours on both sides show whether a conversion keeps its place or shifts the moves
        // around it.
        const unsigned before = addMove(path, "MoveL")->getId();
        vtl::task::MoveInst* move = addMove(path, kindName(c.source), pose(300, 10, 500));
        const unsigned id = move->getId();
        const unsigned after = addMove(path, "MoveL")->getId();
        const unsigned targetId = move->getTargetItemId();
        const std::string targetName = move->getTargetItem()->getName();
        // The recorder starts after the moves are added, and the scene's earlier calls are
        // drained, so what follows comes from the conversion alone.
        InstructionEvents events;
        scene.take();

        ASSERT_EQ(ModifyInstsTypeCommand::Code(c.source, c.target), c.code);
        ModifyInstsTypeCommand* command = push({id}, c.target);
        ASSERT_EQ(command->entries().size(), 1u);
        const unsigned second = command->entries()[0].secondId;
        // Zero means that no second move was made.
        EXPECT_EQ(second != 0, c.code == 2 || c.code == 3);
        // Replaces the letter after a colon with its id: with move 7 in path 3, "changed:I:P"
        // becomes "changed:7:3". A letter missing from the pattern is skipped, and `text` is a
        // copy, so the table stays as it is.
        auto expand = [&](const std::vector<std::string>& pattern) {
            std::vector<std::string> out;
            for (std::string text : pattern) {
                for (const auto& [key, value] : {std::pair<std::string, unsigned>{"I", id}, {"S", second},
                                                 {"P", path->getId()}}) {
                    const auto at = text.find(":" + key);
                    if (at != std::string::npos)
                        text.replace(at + 1, 1, std::to_string(value));
                }
                out.push_back(text);
            }
            return out;
        };
        EXPECT_EQ(events.take(), expand(c.redoEvents));
        std::vector<unsigned> converted{before, id, after};
        if (second)
            converted = {before, id, second, after};
        EXPECT_EQ(ids(path), converted);
        EXPECT_EQ(kindOf(id), c.target);
        if (second)
            EXPECT_EQ(kindOf(second), c.target);
        // The target item keeps its id, of the kind the new move takes.
        EXPECT_EQ(get<vtl::task::MoveInst>(second ? second : id)->getTargetItemId(), targetId);
        // The same id must now name a joint target for MoveAbsJ and a robot target otherwise.
        EXPECT_EQ(sdf::SdfManager::IsA(targetId, Type::JointTargetDataItem), c.target == Type::MoveAbsJ);
        const auto calls = scene.take();
        // The last scene update must name the move that holds the end point: the second one after
        // a split, otherwise the converted one.
        EXPECT_EQ(calls.back(), "updateInstruction:" + std::to_string(second ? second : id));

        vtl::CommandManager::inst()->undo();
        EXPECT_EQ(events.take(), expand(c.undoEvents));
        EXPECT_EQ(ids(path), (std::vector<unsigned>{before, id, after}));
        EXPECT_EQ(kindOf(id), c.source);
        EXPECT_EQ(get<vtl::task::MoveInst>(id)->getTargetItemId(), targetId);
        EXPECT_EQ(get<vtl::task::DataItem>(targetId)->getName(), targetName);
        EXPECT_EQ(scene.take().back(), "updateInstruction:" + std::to_string(id));
    }
}

TEST_F(ModifyInstsType, ASplitMoveCJoinsAgainAndSplitsUnderTheSameSecondId)
{
    vtl::task::Path* path = newPath();
    vtl::task::MoveInst* circular = addMove(path, "MoveC", pose(1, 2, 3));
    const unsigned id = circular->getId();
    // All ids are read before the push, because `circular` may no longer be valid once the move is
    // converted.
    const unsigned via = circular->getCircleItemId();
    const unsigned to = circular->getTargetItemId();
    ModifyInstsTypeCommand* command = push({id}, Type::MoveL);
    const unsigned second = command->entries()[0].secondId;
    // The circle point becomes the end of the first line and the old end point that of the second,
    // so the two lines pass through both taught points in order.
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getTargetItemId(), via);
    EXPECT_EQ(get<vtl::task::MoveInst>(second)->getTargetItemId(), to);

    vtl::CommandManager::inst()->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(second));
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getCircleItemId(), via);
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getTargetItemId(), to);

    vtl::CommandManager::inst()->redo();
    // Redo has to use the same second id again; with a new one, an id kept since the first split
    // would name nothing.
    EXPECT_EQ(ids(path), (std::vector<unsigned>{id, second}));
}

TEST_F(ModifyInstsType, RepeatedIdsAndMovesOfTheKindAlreadyMakeNoEntry)
{
    vtl::task::Path* path = newPath();
    const unsigned a = addMove(path, "MoveL")->getId();
    const unsigned b = addMove(path, "MoveJ")->getId();
    // Of the four ids, b is a MoveJ already and a counts once, which leaves a single entry. The
    // command is not pushed, so b keeps its kind for the next check.
    ModifyInstsTypeCommand command({a, b, a, a}, Type::MoveJ);
    ASSERT_EQ(command.entries().size(), 1u);
    EXPECT_EQ(command.entries()[0].id, a);
    EXPECT_TRUE(ModifyInstsTypeCommand({b}, Type::MoveJ).entries().empty());
}

TEST_F(ModifyInstsType, RefusedPairsAndNonMovesThrowBeforeAnyPush)
{
    vtl::task::Path* path = newPath();
    const unsigned l = addMove(path, "MoveL")->getId();
    const unsigned c = addMove(path, "MoveC")->getId();
    const unsigned j = addMove(path, "MoveAbsJ")->getId();
    auto element = tasktest::appendAction(path->getElement(), next(), "Hello", "! hello");
    const unsigned action = path->createInstruction(3, tasktest::detached(element))->getId();
    // Nothing converts into a MoveC, and a MoveC does not convert into a MoveAbsJ.
    for (const auto& [id, target] : {std::pair{l, Type::MoveC}, {c, Type::MoveAbsJ}, {j, Type::MoveC}}) {
        SCOPED_TRACE(int(target));
        EXPECT_THROW(ModifyInstsTypeCommand({id}, target), std::runtime_error);
    }
    // A good entry before a refused one does not make the command either.
    EXPECT_THROW(ModifyInstsTypeCommand({l, c}, Type::MoveAbsJ), std::runtime_error);
    // An instruction that is no move gives a different exception from a refused pair.
    // std::invalid_argument does not derive from std::runtime_error, so a handler for one misses
    // the other.
    EXPECT_THROW(ModifyInstsTypeCommand({action}, Type::MoveL), std::invalid_argument);

    // Through the action, a refusal must show as an invalid result and a failure text, not as an
    // exception, and must leave the undo stack as long as before.
    const int count = vtl::CommandManager::inst()->count();
    EXPECT_FALSE(invoke("vtl.modifyInstType", {action, uint(Type::MoveL)}).isValid());
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(invoke("vtl.modifyInstType", {l, uint(Type::MoveC)}).isValid());
    EXPECT_EQ(vtl::CommandManager::inst()->count(), count);
    EXPECT_EQ(kindOf(l), Type::MoveL);

    // Through the action manager, as the path table converts: one undo step.
    invoke("modifyInstType", {l, uint(Type::MoveJ)});
    // This holds only if the text left by the refused calls above has been cleared by the new
    // call.
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(vtl::CommandManager::inst()->count(), count + 1);
    EXPECT_EQ(kindOf(l), Type::MoveJ);
}

TEST_F(ModifyInstsType, AJointMoveTakesTheNearestSolutionTheFirstOfEqualsOrUnsetAxes)
{
    vtl::task::Path* path = newPath();
    // j1 serves as a label that tells which solution was taken.
    auto solution = [](double j1) {
        vtl::rob::RobJointA joints;
        joints.j1 = j1;
        joints.j2 = joints.j3 = joints.j4 = joints.j5 = joints.j6 = 0;
        return joints;
    };
    // The target's configuration is (0, 0, 0); differences 3, 1, 1, 2.
    controller->solutions.joints = {solution(10), solution(20), solution(30), solution(40)};
    // The difference adds up the absolute distances of the first three values, so -1 counts as 1.
    // The second and third solutions tie at 1 and the earlier one wins, giving j1 = 20.
    controller->solutions.confs = {{1, 1, 1, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {2, 0, 0, 0}};
    vtl::rob::RobTarget target(pose(5, 6, 7));
    // The external axis is no part of the solver's answer and must be carried over from the robot
    // target.
    target.extJoint.eax_a = 250;
    vtl::task::MoveInst* move = addMove(path, "MoveL");
    dynamic_cast<vtl::task::RobTargetDataItem*>(move->getTargetItem())->setValue(target);
    const unsigned id = move->getId();
    push({id}, Type::MoveAbsJ);
    vtl::rob::JointTargetA joints = get<vtl::task::MoveInst>(id)->getJointTargetA();
    EXPECT_EQ(joints.robJointA.j1, 20);
    EXPECT_EQ(joints.extJoint.eax_a, 250);
    auto* item = get<vtl::task::JointTargetDataItem>(get<vtl::task::MoveInst>(id)->getTargetItemId());
    EXPECT_EQ(item->getName().rfind("JointTarget_", 0), 0u) << item->getName();
    // The new item's pose is worked out from the chosen joints, so it shows 20 as well.
    EXPECT_EQ(item->getPose().pos.x, 20);

    vtl::CommandManager::inst()->undo();
    // With no solution the conversion still succeeds and marks the axes as unset: 1e9 for the
    // robot axes and 9e9 for the external ones. The 250 carried over before is not kept in this
    // case.
    controller->solutions = {};
    push({id}, Type::MoveAbsJ);
    joints = get<vtl::task::MoveInst>(id)->getJointTargetA();
    for (unsigned axis = 1; axis <= 6; ++axis) {
        EXPECT_EQ(joints.robJointA.getJointValue(axis), 1e9);
        EXPECT_EQ(joints.extJoint.getJointValue(axis), 9e9);
    }
}

TEST_F(ModifyInstsType, AJointMoveBecomesTheTargetItsJointsReachInItsWorkObject)
{
    // Read with the scalar part first, the user frame turns 90 degrees about z. The wrist less the
    // offset is (200, 200, 800); turning back gives (200, -200, 800), and the object frame's 50
    // leaves (200, -200, 750).
    const vtl::rob::WObjData frame(false, true, "", pose(400, 100, 0, 0.7071067811865476, 0, 0, 0.7071067811865476),
                                   pose(0, 0, 50));
    const unsigned wobj = vtl::task::WObjDataItem::Build(task, next(), frame, "Workobject_1", 0)->getId();
    vtl::task::Path* path = newPath();
    vtl::task::MoveInst* move = addMove(path, "MoveAbsJ", pose(600, 300, 800), wobj);
    const unsigned id = move->getId();
    vtl::rob::JointTargetA stored = move->getJointTargetA();
    stored.robJointA.j4 = 180;
    stored.extJoint.eax_b = 12;
    // The changed values are written back before the conversion, as `stored` is a separate copy.
    dynamic_cast<vtl::task::JointTargetDataItem*>(move->getTargetItem())->setJointTargetA(stored);
    const std::string storedName = move->getTargetItem()->getName();

    push({id}, Type::MoveL);
    auto* target = get<vtl::task::RobTargetDataItem>(get<vtl::task::MoveInst>(id)->getTargetItemId());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getName().rfind("Target_", 0), 0u);
    // (uframe * oframe)^-1 * wrist, the wrist at (600, 300, 800).
    const Pose expected = (frame.uframe * frame.oframe).inverse() * controller->getJointTargetPose(0, stored);
    EXPECT_NEAR(target->getPose().pos.x, expected.pos.x, 1e-9);
    EXPECT_NEAR(target->getPose().pos.y, expected.pos.y, 1e-9);
    EXPECT_NEAR(target->getPose().pos.z, expected.pos.z, 1e-9);
    EXPECT_EQ(target->getConfData(), (vtl::rob::ConfData{2, 0, 0, 1}));
    EXPECT_EQ(target->getExtJoint().eax_b, 12);

    // Undo gives back the joint target as it was, name and values.
    vtl::CommandManager::inst()->undo();
    // The lookup by type also checks the kind: the id that named a robot target after the push
    // must name a joint target again.
    auto* joints = get<vtl::task::JointTargetDataItem>(get<vtl::task::MoveInst>(id)->getTargetItemId());
    ASSERT_NE(joints, nullptr);
    EXPECT_EQ(joints->getName(), storedName);
    EXPECT_EQ(joints->getJointTargetA().robJointA.j4, 180);
    EXPECT_EQ(joints->getPose().pos.x, 600);
}

TEST_F(ModifyInstsType, SourceAndCommentSurviveConversionAndUndo)
{
    controller->solutions.joints = {vtl::rob::RobJointA()};
    controller->solutions.confs = {vtl::rob::ConfData()};
    vtl::task::Path* path = newPath();
    for (const std::string source : {"user", "process"}) {
        // MoveJ leaves the target a robot target, while MoveAbsJ changes the kind of the target
        // too, so both ways of converting are checked for each source.
        for (Type target : {Type::MoveJ, Type::MoveAbsJ}) {
            SCOPED_TRACE(source + " " + kindName(target));
            vtl::task::MoveInst* move = addMove(path, "MoveL", {}, 0, source);
            const unsigned id = move->getId();
            // Set before the push, so both the conversion and its undo have to carry the comment
            // along.
            move->setComment("check the clamp");
            push({id}, target);
            EXPECT_EQ(get<vtl::task::MoveInst>(id)->getElement()->asString("source"), source);
            EXPECT_EQ(get<vtl::task::MoveInst>(id)->getComment(), "check the clamp");
            vtl::CommandManager::inst()->undo();
            EXPECT_EQ(get<vtl::task::MoveInst>(id)->getElement()->asString("source"), source);
            EXPECT_EQ(get<vtl::task::MoveInst>(id)->getComment(), "check the clamp");
        }
    }
}

TEST_F(ModifyInstsType, AFailingConversionRollsBackTheOthersAndPushesNothing)
{
    controller->solutions.joints = {vtl::rob::RobJointA()};
    controller->solutions.confs = {vtl::rob::ConfData()};
    vtl::task::Path* path = newPath();
    vtl::task::MoveInst* first = addMove(path, "MoveL", pose(1, 0, 0));
    // The circular move is not part of the command. It stands between the two converted moves, so
    // the order check after the rollback also covers a move that was left alone.
    vtl::task::MoveInst* circular = addMove(path, "MoveC", pose(2, 0, 0));
    const unsigned a = first->getId();
    const unsigned c = circular->getId();
    const unsigned b = addMove(path, "MoveJ", pose(3, 0, 0))->getId();
    const unsigned firstTarget = first->getTargetItemId();
    const std::string firstTargetName = first->getTargetItem()->getName();
    // The second entry's solver call fails, after the first converted.
    controller->failOnCall = 2;
    const int count = vtl::CommandManager::inst()->count();
    EXPECT_THROW(vtl::CommandManager::inst()->pushInternal(new ModifyInstsTypeCommand({a, b}, Type::MoveAbsJ)),
                 std::runtime_error);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), count);
    EXPECT_EQ(ids(path), (std::vector<unsigned>{a, c, b}));
    EXPECT_EQ(kindOf(a), Type::MoveL);
    EXPECT_EQ(kindOf(b), Type::MoveJ);
    // The first target had become a joint target by then. The rollback must restore its kind under
    // the same id, together with its name and its pose, where x is 1.
    EXPECT_EQ(get<vtl::task::RobTargetDataItem>(firstTarget)->getName(), firstTargetName);
    EXPECT_EQ(get<vtl::task::RobTargetDataItem>(firstTarget)->getPose().pos.x, 1);
}

} // namespace
} // namespace taskdatatest
