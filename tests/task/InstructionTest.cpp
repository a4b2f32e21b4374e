/*
 * Checks how path instructions are looked up by kind, built from elements, edited and removed. A
 * test hangs an instruction element under the fixture's path element and then builds the object,
 * either through Instruction::CreateInstruction or through the path itself. Results are read back
 * from several places that must agree: the object's getters, the element's text and the global id
 * registry. The failure tests depend on that registry too, since a refused build may not leave an
 * id behind in it. Argument positions matter throughout, because a kind's metadata fixes the order
 * in which its arguments are stored.
 */
#include "PathTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tasktest {
namespace {

using vtl::task::ActionInst;
using vtl::task::Instruction;
using vtl::task::MoveInst;

// Exception comes first so that a caller names only that type and Call is deduced from the lambda.
// An exception of another type is not caught here and fails the test by itself.
template <typename Exception, typename Call>
std::string errorOf(Call call)
{
    try {
        call();
    } catch (const Exception& error) {
        return error.what();
    }
    // A call that succeeds yields this text, so the comparison in the caller fails with a readable
    // message.
    return "no error";
}

class Instructions : public ::testing::Test, public TaskWithItems
{
protected:
    // newPath() comes from the TaskWithItems base, which is fully built before this body runs.
    Instructions() { path = newPath(); }

    // An instruction element placed in the path element, then built alone.
    Instruction* load(const std::string& kind, const ArgList& args)
    {
        return Instruction::CreateInstruction(appendInstruction(path->getElement(), next(), kind, args));
    }

    vtl::task::Path* path = nullptr;
};

// Lookup ignores letter case, so "movel" finds the entry named "MoveL", but a failed lookup must
// quote the name as it was given. "MoveX" is reported as "unregistered: MoveX", not in its lowered
// form.
TEST_F(Instructions, KindsAreFoundInAnyLetterCaseAndUnknownNamesFailAsWritten)
{
    struct Case
    {
        const char* written;
        const char* kind;
    };
    for (const Case& c : {Case{"MoveL", "MoveL"}, Case{"movel", "MoveL"}, Case{"MOVEL", "MoveL"},
                          Case{"moveabsj", "MoveAbsJ"}, Case{"MOVEC", "MoveC"}, Case{"actioninst", "ActionInst"}}) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(Instruction::GetMeta(c.written).name, c.kind);
    }

    // The element itself carries the lower-case kind, which shows that building goes through the
    // same case-blind lookup as GetMeta.
    auto* lower = dynamic_cast<MoveInst*>(path->createInstruction(
        0, detached(appendInstruction(path->getElement(), next(), "movel", moveArgs("MoveL", robTarget("p1"))))));
    // An ASSERT, because the lines below dereference the pointer and would crash on null.
    ASSERT_NE(dynamic_cast<vtl::task::MoveL*>(lower), nullptr);
    EXPECT_EQ(lower->className(), "MoveL");
    EXPECT_EQ(lower->getType(), sdf::ObjectType::MoveL);

    for (const char* unknown : {"MoveX", "Möve", ""}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(errorOf<std::runtime_error>([&] { Instruction::GetMeta(unknown); }),
                  std::string("unregistered: ") + unknown);
    }
    // The id is kept in a variable so that the registry can be asked about it after the build has
    // failed.
    const unsigned id = next();
    const auto element = appendInstruction(path->getElement(), id, "MoveZ", moveArgs("MoveL", robTarget("p2")));
    EXPECT_EQ(errorOf<std::runtime_error>([&] { Instruction::CreateInstruction(element); }), "unregistered: MoveZ");
    EXPECT_FALSE(sdf::Contains(id));
    // Bytes above 127 are no capitals and pass unchanged.
    EXPECT_EQ(Instruction::ToLower("AbC\xC3\x96"), "abc\xC3\x96");
}

TEST_F(Instructions, TheRegistryHoldsTheFiveKindsOnce)
{
    vtl::task::Init(); // a second call changes nothing
    const auto& metas = Instruction::GetAllTypeMetas();
    // If the second Init() had appended its entries again, the size here would be ten.
    ASSERT_EQ(metas.size(), 5u);
    struct Case
    {
        const char* kind;
        unsigned count;
        sdf::ObjectType type;
        // The names are listed in index order and must number exactly count, since the loop below
        // reads names[i] without a bounds check.
        std::vector<std::string> names;
    };
    // MoveC stores cirpoint first, which pushes topoint to index 1; in the other moves topoint is
    // index 0. Code that addresses arguments by position relies on this.
    const std::vector<Case> cases{
        {"MoveL", 5, sdf::ObjectType::MoveL, {"topoint", "speed", "zone", "tool", "wobj"}},
        {"MoveC", 6, sdf::ObjectType::MoveC, {"cirpoint", "topoint", "speed", "zone", "tool", "wobj"}},
        {"MoveJ", 5, sdf::ObjectType::MoveJ, {"topoint", "speed", "zone", "tool", "wobj"}},
        {"MoveAbsJ", 5, sdf::ObjectType::MoveAbsJ, {"topoint", "speed", "zone", "tool", "wobj"}},
        {"ActionInst", 2, sdf::ObjectType::ActionInst, {"display", "content"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto& meta = Instruction::GetMeta(c.kind);
        EXPECT_EQ(meta.argCount, c.count);
        EXPECT_EQ(meta.objectType, c.type);
        for (unsigned i = 0; i < c.count; ++i)
            EXPECT_EQ(meta.argName(i), c.names[i]);
        // Valid indexes run from 0 to count - 1. For MoveL that is 0 to 4, so 5 is the first one
        // refused.
        EXPECT_THROW(meta.argName(c.count), std::out_of_range);
    }
}

// A build can fail on the third argument as well as on the first, so the test looks at the
// argument ids and not just at the instruction's own id. Arguments registered before the faulty
// one would otherwise stay behind.
TEST_F(Instructions, AWrongArgumentCountOrItemKindIsAnErrorAndRegistersNothing)
{
    const unsigned p1 = robTarget("p1");
    ArgList tooFew = moveArgs("MoveL", p1);
    tooFew.pop_back();
    ArgList tooMany = moveArgs("MoveL", p1);
    tooMany.emplace_back("extra", wobj0);
    // Index 1 is the speed. The zone's id put there belongs to a registered item, so the lookup
    // succeeds and only the check of the item's kind can refuse it.
    ArgList speedIsZone = moveArgs("MoveL", p1);
    speedIsZone[1].second = zone;
    ArgList targetIsTool = moveArgs("MoveL", tool0);
    ArgList absjToRobTarget = moveArgs("MoveAbsJ", p1);
    // The joint target goes in as the circle point while p1 remains a valid target. The mistake
    // therefore concerns one of two targets, and the good one must not be claimed on the way.
    ArgList circleIsJoint = moveArgs("MoveC", p1, jointTarget("j1"));

    struct Case
    {
        const char* what;
        const char* kind;
        ArgList args;
    };
    // The count is checked against the kind at hand: six arguments are wrong for MoveL although
    // MoveC takes six, and five are wrong for MoveC although MoveL takes five.
    const std::vector<Case> cases{
        {"four arguments", "MoveL", tooFew},
        {"six arguments", "MoveL", tooMany},
        {"five arguments to MoveC", "MoveC", moveArgs("MoveL", p1)},
        {"three arguments to an action", "ActionInst", {{"display", 1}, {"content", 2}, {"more", 3}}},
        {"a zone as speed", "MoveL", speedIsZone},
        {"a tool as target", "MoveL", targetIsTool},
        {"a robot target to MoveAbsJ", "MoveAbsJ", absjToRobTarget},
        {"a joint target as circle point", "MoveC", circleIsJoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned id = next();
        const auto element = appendInstruction(path->getElement(), id, c.kind, c.args);
        EXPECT_THROW(Instruction::CreateInstruction(element), std::runtime_error);
        EXPECT_FALSE(sdf::Contains(id));
        for (const auto& argument : element->children("argument"))
            EXPECT_FALSE(sdf::Contains(argument->getId()));
        // The refused element is still in the path element, so it is taken out before the next
        // case adds its own.
        element->removeFromParent();
    }
    // p1 was a valid target in several of the failed builds. An instruction id of 0 shows that
    // none of them left it tied to an instruction that does not exist.
    EXPECT_EQ(itemNamed<vtl::task::RobTargetDataItem>(*task, "p1")->getInstructionId(), 0u);

    // An id that nothing has is the registry's not-found error.
    ArgList unknownTool = moveArgs("MoveL", p1);
    // Index 3 is the tool. This error is std::out_of_range, a logic_error, and so is distinct from
    // the runtime_error expected for a wrong count or kind.
    unknownTool[3].second = next();
    const auto element = appendInstruction(path->getElement(), next(), "MoveL", unknownTool);
    EXPECT_THROW(Instruction::CreateInstruction(element), std::out_of_range);
    for (const auto& argument : element->children("argument"))
        EXPECT_FALSE(sdf::Contains(argument->getId()));
}

// The display string is the lower-case kind followed by the target names in argument order. For
// the MoveC that puts the via point first: "movec p11_via p11".
TEST_F(Instructions, DisplayStringsAndTargetArgumentIndexes)
{
    struct Case
    {
        const char* kind;
        const char* target;
        const char* display;
        unsigned targetIndex;
        // -1 marks a kind without a circle point; the loop tests the sign before using the value
        // as an index.
        int circleIndex;
        bool robTarget;
    };
    const std::vector<Case> cases{
        {"MoveL", "p10", "movel p10", 0, -1, true},
        {"MoveC", "p11", "movec p11_via p11", 1, 0, true},
        {"MoveJ", "p13", "movej p13", 0, -1, true},
        {"MoveAbsJ", "j14", "moveabsj j14", 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MoveInst* move = addMove(path, c.kind, c.target);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getDisplayString(), c.display);
        EXPECT_EQ(move->className(), c.kind);
        EXPECT_EQ(move->getArgs().size(), Instruction::GetMeta(c.kind).argCount);
        // The argument's text is the decimal id of the target item, so the stored text and the id
        // held by the move must match.
        EXPECT_EQ(move->getArgs()[c.targetIndex]->asString(), std::to_string(move->getTargetItemId()));
        EXPECT_EQ(move->getTargetName(), c.target);
        EXPECT_EQ(move->isRobTargetInst(), c.robTarget);
        EXPECT_EQ(move->isJointTargetInst(), !c.robTarget);
        EXPECT_TRUE(move->isMoveInst());
        EXPECT_FALSE(move->isActionInst());
        EXPECT_TRUE(move->asType(sdf::ObjectType::MoveInst));
        EXPECT_TRUE(move->hasTarget(move->getTargetItemId()));
        // Targets are attached to the move that uses them; the via point of a MoveC is checked the
        // same way below.
        EXPECT_EQ(move->getTargetItem()->getVisParentId(), move->getId());
        EXPECT_EQ(move->hasCircleTarget(), c.circleIndex >= 0);
        if (c.circleIndex >= 0) {
            EXPECT_EQ(move->getArgs()[c.circleIndex]->asString(), std::to_string(move->getCircleItemId()));
            EXPECT_TRUE(move->hasTarget(move->getCircleItemId()));
            EXPECT_EQ(move->getCircleItem()->getVisParentId(), move->getId());
        }
        EXPECT_EQ(move->getSpeedName(), "v100");
        EXPECT_EQ(move->getZoneName(), "z10");
        EXPECT_EQ(move->getToolDataName(), "tool0");
        EXPECT_EQ(move->getWObjName(), "wobj0");
        EXPECT_EQ(move->getTcpPathZone(), vtl::rob::ZoneData::z10.pzoneTcp);
        EXPECT_EQ(move->getSpeedData().v_tcp, vtl::rob::SpeedData::v100.v_tcp);
        EXPECT_EQ(move->getTaskId(), task->getId());
        EXPECT_EQ(move->getTask(), task);
        EXPECT_EQ(move->getPath(), path);
        EXPECT_EQ(move->getPathId(), path->getId());
    }
    // The MoveL's target is not its neighbour's via point.
    auto* moveL = dynamic_cast<MoveInst*>(path->getInstruction(0));
    auto* moveC = dynamic_cast<MoveInst*>(path->getInstruction(1));
    EXPECT_FALSE(moveL->hasTarget(moveC->getCircleItemId()));
    // Asking for a target of a sort the move does not have throws instead of returning null, so
    // callers check hasCircleTarget() or isRobTargetInst() first.
    EXPECT_THROW(moveL->getCircleItem(), std::logic_error);
    EXPECT_THROW(moveL->getJointTargetA(), std::logic_error);
    EXPECT_THROW(dynamic_cast<MoveInst*>(path->getInstruction(3))->getRobTarget(), std::logic_error);
}

// A refused value must leave the object and its element exactly as they were. The test first makes
// one valid change, then runs the bad inputs against that state.
TEST_F(Instructions, SetArgValueChecksTheTextAndTheItemKindBeforeWriting)
{
    MoveInst* move = addMove(path, "MoveC", "p1");
    const unsigned v200 = task->getSpeedId("v200");
    move->setArgValue("speed", std::to_string(v200));
    EXPECT_EQ(move->getSpeedItemId(), v200);
    EXPECT_EQ(move->getSpeedName(), "v200");
    EXPECT_EQ(move->getArg("speed")->asString(), std::to_string(v200));
    EXPECT_TRUE(task->isSpeeddataInUse(v200));
    // Usage follows the reference: with the only move switched to v200, the speed it was built
    // with is free again.
    EXPECT_FALSE(task->isSpeeddataInUse(speed));

    const unsigned unregistered = next();
    struct Case
    {
        const char* argument;
        std::string text;
    };
    // The first rows are not usable as numbers: "12x" has a numeric start only, "-3" is negative,
    // and 99999999999 exceeds 4294967295, the largest 32-bit unsigned value. Next come ids of the
    // wrong kind or of no item. The topoint and cirpoint rows hold proper robot targets and are
    // still refused, because targets change through setTarget and setCircleTarget. "Speed" fails
    // since argument names, unlike kinds, are case-sensitive.
    const std::vector<Case> cases{
        {"speed", "abc"},
        {"speed", ""},
        {"speed", "12x"},
        {"speed", "-3"},
        {"speed", "99999999999"},
        {"speed", std::to_string(zone)},
        {"zone", std::to_string(v200)},
        {"tool", std::to_string(wobj0)},
        {"wobj", std::to_string(tool0)},
        {"wobj", std::to_string(unregistered)},
        {"topoint", std::to_string(robTarget("p2"))},
        {"cirpoint", std::to_string(robTarget("p3"))},
        {"Speed", std::to_string(v200)},
    };
    // Comparing the whole element as text also catches a change to an argument other than the one
    // being set.
    const std::string before = move->getElement()->toXMLString();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.argument) + " = '" + c.text + "'");
        // The exception type differs from case to case, so any is accepted here; the lines after
        // the loop pin down the types.
        EXPECT_ANY_THROW(move->setArgValue(c.argument, c.text));
        EXPECT_EQ(move->getElement()->toXMLString(), before);
        EXPECT_EQ(move->getSpeedItemId(), v200);
        EXPECT_EQ(move->getZoneItemId(), zone);
        EXPECT_EQ(move->getToolItemId(), tool0);
        EXPECT_EQ(move->getWObjItemId(), wobj0);
    }
    EXPECT_THROW(move->setArgValue("speed", "abc"), std::invalid_argument);
    EXPECT_THROW(move->setArgValue("speed", "99999999999"), std::out_of_range);
    EXPECT_THROW(move->setArgValue("wobj", std::to_string(unregistered)), std::out_of_range);
    EXPECT_THROW(move->setArgValue("speed", std::to_string(zone)), std::runtime_error);

    // Blanks around the id are taken.
    move->setArgValue("zone", " " + std::to_string(itemNamed<vtl::task::DataItem>(*task, "fine")->getId()) + " ");
    EXPECT_EQ(move->getZoneName(), "fine");
}

// Changing a target must update the argument text and the display string along with the id. In a
// MoveC, setTarget writes index 1 and setCircleTarget index 0.
TEST_F(Instructions, TargetsChangeThroughTheirOwnSetters)
{
    MoveInst* moveC = addMove(path, "MoveC", "p1");
    const unsigned to = robTarget("p2");
    const unsigned via = robTarget("p3");
    moveC->setTarget(to);
    moveC->setCircleTarget(via);
    EXPECT_EQ(moveC->getArgs()[1]->asString(), std::to_string(to));
    EXPECT_EQ(moveC->getArgs()[0]->asString(), std::to_string(via));
    EXPECT_EQ(moveC->getDisplayString(), "movec p3 p2");
    // A tool is refused because of its kind, and the target set just before stays in place.
    EXPECT_THROW(moveC->setTarget(tool0), std::runtime_error);
    EXPECT_EQ(moveC->getTargetItemId(), to);

    MoveInst* moveL = addMove(path, "MoveL", "p4");
    EXPECT_THROW(moveL->setCircleTarget(via), std::logic_error);
    MoveInst* absJ = addMove(path, "MoveAbsJ", "j1");
    // setTarget refuses a MoveAbsJ even when given a joint target, the sort of item that kind is
    // built with, and j1 remains.
    EXPECT_THROW(absJ->setTarget(jointTarget("j2")), std::logic_error);
    EXPECT_EQ(absJ->getTargetName(), "j1");
}

TEST_F(Instructions, ArgumentsCommentsAndSource)
{
    MoveInst* move = addMove(path, "MoveL", "p1");
    EXPECT_EQ(move->getArg("speed"), move->getArgs()[1]);
    // getArg answers an unknown name with null, while setArgValue throws for one.
    EXPECT_EQ(move->getArg("Speed"), nullptr);
    EXPECT_FALSE(move->isUserTaught());
    EXPECT_EQ(move->getElement()->asString("source"), "");

    EXPECT_EQ(move->getComment(), "");
    EXPECT_FALSE(move->getElement()->exists("comment"));
    move->setComment("");
    EXPECT_TRUE(move->getElement()->exists("comment"));
    move->setComment("check clearance");
    EXPECT_EQ(move->getComment(), "check clearance");
    move->setComment("");
    EXPECT_FALSE(move->getElement()->exists("comment"));
    EXPECT_EQ(move->getComment(), "");

    // Only the exact text "user" marks a move as taught; "User" does not count.
    for (const char* source : {"user", "process", "User", ""}) {
        SCOPED_TRACE(source);
        auto element = detached(appendInstruction(path->getElement(), next(), "MoveJ",
                                                  moveArgs("MoveJ", robTarget(std::string("t") + source))));
        // The source is written before the instruction is created, so the value comes from the
        // element and not from a setter.
        element->set("source", std::string(source));
        auto* taught = dynamic_cast<MoveInst*>(path->createInstruction(0, element));
        EXPECT_EQ(taught->isUserTaught(), std::string(source) == "user");
    }
}

TEST_F(Instructions, RemovingAMoveCUnregistersItsSixArguments)
{
    MoveInst* move = addMove(path, "MoveC", "p1");
    // The ids are copied first, because the argument objects cannot be asked for them once the
    // move is removed.
    std::vector<unsigned> argumentIds;
    for (const auto* argument : move->getArgs())
        argumentIds.push_back(argument->getId());
    ASSERT_EQ(argumentIds.size(), 6u);
    for (const unsigned argumentId : argumentIds)
        EXPECT_NE(dynamic_cast<vtl::task::InstArg*>(sdf::Get(argumentId)), nullptr);
    const unsigned targetId = move->getTargetItemId();

    EXPECT_EQ(path->removeInstruction(move), 0u);
    for (const unsigned argumentId : argumentIds)
        EXPECT_FALSE(sdf::Contains(argumentId));
    // The arguments go with the instruction, but the target is an item of the task and stays
    // registered.
    EXPECT_TRUE(sdf::Contains(targetId));
    EXPECT_TRUE(elementOrder(*path).empty());
}

// An action has two texts, display at index 0 and content at index 1, and setting one must not
// touch the other.
TEST_F(Instructions, ActionsKeepTheirTextsInStepWithTheElement)
{
    ActionInst* action = addAction(path, "open gripper");
    EXPECT_EQ(action->getDisplayString(), "open gripper");
    EXPECT_EQ(action->getContent(), "! open gripper");
    EXPECT_TRUE(action->isActionInst());
    EXPECT_FALSE(action->isMoveInst());
    EXPECT_EQ(action->className(), "ActionInst");

    action->setArgValue("content", "SetDO doGrip, 1;");
    EXPECT_EQ(action->getContent(), "SetDO doGrip, 1;");
    EXPECT_EQ(action->getDisplayString(), "open gripper");
    // The new content has to reach the argument's element as well as the getter.
    EXPECT_EQ(action->getArgs()[1]->getElement()->asString("value"), "SetDO doGrip, 1;");
    EXPECT_THROW(action->setArgValue("label", "x"), std::logic_error);

    auto* blank = dynamic_cast<ActionInst*>(
        path->createInstruction(1, detached(appendAction(path->getElement(), next(), "", "WaitTime 1;"))));
    EXPECT_EQ(blank->getDisplayString(), "");
}

} // namespace
} // namespace tasktest
