// Cards moved on the design canvas and the role object of a user component,
// each one undo step that reports the position or role it sets.
#include "EditorTestSupport.h"

#include "plugins/smart/model/EditSmartComponentModel.h"

#include "esys/ActionManager.h"
#include "smartcomp/Aggregation.h"

#include <QSignalSpy>

namespace smartaddontest {
namespace {

using plugin::smart::EditSmartComponentModel;
using vtl::smartcomp::Aggregation;

// Fixture with one child inside the user component. The step that creates the child is cleared
// from the command stack, so every index and count in the tests refers to the test's own commands.
class StructureCommands : public EditorStation {
protected:
    void SetUp() override
    {
        EditorStation::SetUp();
        childId = create(userId, "LogicGate");
        commands()->clear();
    }

    unsigned childId = 0;
};

TEST_F(StructureCommands, AMovedCardGoesBackOnUndoAndEachStepReportsItsPosition)
{
    // The starting place is written directly, before the spy exists, so it adds neither an undo
    // step nor a recorded signal.
    user->setChildXY(childId, 40, 60);
    QSignalSpy moved(EditSmartComponentModel::inst(), &EditSmartComponentModel::cardPositionChanged);

    // Negative coordinates are kept as given, here -20 for y.
    invoke("moveChildComponent", {childId, 300, -20});
    ASSERT_EQ(commands()->index(), 1);
    EXPECT_EQ(user->getChildXY(childId), (Aggregation::Position{300, -20}));
    commands()->undo();
    EXPECT_EQ(user->getChildXY(childId), (Aggregation::Position{40, 60}));
    // One signal comes from the move and one from the undo, and the second carries the old place,
    // so a view can follow the signal alone.
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(0), (QVariantList{childId, 300, -20}));
    EXPECT_EQ(moved.at(1), (QVariantList{childId, 40, 60}));
}

TEST_F(StructureCommands, AMoveToTheCurrentPlaceStillPushesAndReEmits)
{
    user->setChildXY(childId, 40, 60);
    QSignalSpy moved(EditSmartComponentModel::inst(), &EditSmartComponentModel::cardPositionChanged);
    // An unchanged position is not filtered out: the move, the undo and the redo each emit, giving
    // three signals with identical arguments.
    invoke("moveChildComponent", {childId, 40, 60});
    EXPECT_EQ(commands()->index(), 1);
    commands()->undo();
    commands()->redo();
    ASSERT_EQ(moved.count(), 3);
    for (const auto& args : moved)
        EXPECT_EQ(args, (QVariantList{childId, 40, 60}));
}

TEST_F(StructureCommands, ACardWithoutAPlaceOrAnUnknownIdPushesNothing)
{
    // Fifty past the manager's next id, so it lies beyond the ids handed out so far.
    const unsigned controllerLike = sdf::SdfManager::NextId() + 50;
    invoke("moveControllerSystem", {controllerLike, 10, 10});
    invoke("moveChildComponent", {controllerLike, 10, 10});
    EXPECT_EQ(commands()->count(), 0);
    // The refused moves must not leave a position behind either, so the lookup still returns an
    // empty optional.
    EXPECT_FALSE(vtl::smartcomp::StationLogic::inst()->getChildXY(controllerLike).has_value());
}

TEST_F(StructureCommands, AControllerCardMovesOnTheStationLogicsCanvas)
{
    auto* logicAggregation = vtl::smartcomp::StationLogic::inst();
    // This test creates no controller for the id. The position stored on the next line is enough
    // for the move to be accepted, in contrast to the test above, where the same command finds no
    // position and pushes nothing.
    const unsigned controllerId = 777;
    logicAggregation->setChildXY(controllerId, 60, 300);
    QSignalSpy moved(EditSmartComponentModel::inst(), &EditSmartComponentModel::cardPositionChanged);
    invoke("moveControllerSystem", {controllerId, 90, 320});
    EXPECT_EQ(logicAggregation->getChildXY(controllerId), (Aggregation::Position{90, 320}));
    commands()->undo();
    EXPECT_EQ(logicAggregation->getChildXY(controllerId), (Aggregation::Position{60, 300}));
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(1), (QVariantList{controllerId, 60, 300}));
}

TEST_F(StructureCommands, RoleZeroClearsTheRoleAndUndoRestoresIt)
{
    // The fixture's ordinary child serves as the role object.
    const unsigned toolId = childId;
    QSignalSpy roles(EditSmartComponentModel::inst(), &EditSmartComponentModel::componentRoleChanged);
    invoke("setUserComponentRole", {userId, toolId});
    ASSERT_EQ(user->getRoleObject(), toolId);
    // Clearing is a command of its own, so the stack holds two steps, and one undo brings back the
    // tool rather than the state before it was set.
    invoke("setUserComponentRole", {userId, 0u});
    EXPECT_EQ(user->getRoleObject(), 0u);
    EXPECT_EQ(commands()->count(), 2);
    commands()->undo();
    EXPECT_EQ(user->getRoleObject(), toolId);
    // Set, clear and undo each report the role that then holds: the tool, 0 and the tool again.
    ASSERT_EQ(roles.count(), 3);
    EXPECT_EQ(roles.at(1), (QVariantList{userId, 0u}));
    EXPECT_EQ(roles.at(2), (QVariantList{userId, toolId}));
}

} // namespace
} // namespace smartaddontest
