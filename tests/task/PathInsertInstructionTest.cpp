/*
 * Tests Path::insertInstruction, which builds the element for an instruction kind from item ids,
 * puts it at an index of the path and returns the new instruction. The tests follow an insertion
 * into the element's arguments, the resolved items, and the two orders that must agree: the path's
 * child list and its elements. A refused insertion must change neither order.
 */
#include "PathTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tasktest {
namespace {

using vtl::task::ActionInst;
using vtl::task::MoveC;
using vtl::task::MoveInst;
using vtl::task::MoveJ;
using vtl::task::MoveL;
using vtl::task::Path;

class InsertInstruction : public ::testing::Test, public TaskWithItems
{
};

TEST_F(InsertInstruction, WritesTheKindsElementAndResolvesItsItems)
{
    Path* path = newPath();
    const unsigned target = robTarget("T1");
    const unsigned id = next();
    // The argument after the id decides the source: false writes "process" and makes
    // isUserTaught() false, true writes "user", and the nullopt given for an action writes no
    // source at all.
    MoveL* move = path->insertInstruction<MoveL>(0, id, false, target, speed, zone, tool0, wobj0);

    ASSERT_NE(move, nullptr);
    EXPECT_EQ(sdf::Get<MoveL>(id), move);
    const auto element = move->getElement();
    EXPECT_EQ(element->parent(), path->getElement());
    EXPECT_EQ(element->getId(), id);
    EXPECT_EQ(element->asString("name"), "movel");
    EXPECT_EQ(element->asString("source"), "process");
    std::vector<std::string> names;
    for (const auto& argument : element->children("argument"))
        names.push_back(argument->asString("name"));
    // Comparing whole vectors fixes the order of the argument elements as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"topoint", "speed", "zone", "tool", "wobj"}));
    EXPECT_EQ(move->getTargetItemId(), target);
    EXPECT_EQ(move->getSpeedItemId(), speed);
    EXPECT_EQ(move->getZoneItemId(), zone);
    EXPECT_EQ(move->getToolItemId(), tool0);
    EXPECT_EQ(move->getWObjItemId(), wobj0);
    EXPECT_FALSE(move->isUserTaught());
}

TEST_F(InsertInstruction, PlacesEachKindAtItsIndexInListAndElement)
{
    Path* path = newPath();
    const unsigned first = next();
    const unsigned second = next();
    const unsigned third = next();
    const unsigned fourth = next();
    path->insertInstruction<MoveJ>(0, first, true, robTarget("A"), speed, zone, tool0, wobj0);
    path->insertInstruction<ActionInst>(1, second, std::nullopt, "wireon", "");
    path->insertInstruction<MoveC>(1, third, std::nullopt, robTarget("Via"), robTarget("B"), speed, zone, tool0,
                                   wobj0);
    path->insertInstruction<MoveL>(0, fourth, false, robTarget("C"), speed, zone, tool0, wobj0);

    // Each index refers to the list as it is at that call: first; then first, second; third at 1
    // gives first, third, second; fourth at 0 pushes all of them back by one.
    const std::vector<unsigned> order{fourth, first, third, second};
    EXPECT_EQ(path->getObjChildren(), order);
    EXPECT_EQ(elementOrder(*path), order);

    auto* action = sdf::Get<ActionInst>(second);
    EXPECT_EQ(action->getDisplayString(), "wireon");
    EXPECT_EQ(action->getContent(), "");
    EXPECT_FALSE(action->getElement()->exists("source"));
    EXPECT_EQ(action->getElement()->asString("name"), "actioninst");
    EXPECT_EQ(sdf::Get<MoveInst>(first)->getElement()->asString("source"), "user");
    EXPECT_TRUE(sdf::Get<MoveInst>(third)->hasCircleTarget());
}

TEST_F(InsertInstruction, RefusesALargeIndexAndATakenIdLeavingThePathAsItWas)
{
    Path* path = newPath();
    const unsigned taken = next();
    path->insertInstruction<MoveL>(0, taken, false, robTarget("A"), speed, zone, tool0, wobj0);
    const unsigned target = robTarget("B");

    // The path holds one instruction, so index 1 would append and 2 is already past the end.
    EXPECT_THROW(path->insertInstruction<MoveL>(2, next(), false, target, speed, zone, tool0, wobj0),
                 std::out_of_range);
    // The index is valid here, so the exception comes from the id alone.
    EXPECT_THROW(path->insertInstruction<MoveL>(1, taken, false, target, speed, zone, tool0, wobj0),
                 std::logic_error);
    EXPECT_EQ(path->getObjChildren(), std::vector<unsigned>{taken});
    EXPECT_EQ(elementOrder(*path), std::vector<unsigned>{taken});
}

} // namespace
} // namespace tasktest
