// Translating robot targets: a circular move brings its target and its via
// point, and targets move through one multi-target step without task frames.
#include "task/PathTestSupport.h"

#include "plugins/home/model/ManipulateObjectModel.h"
#include "plugins/home/model/TranslateObjectsModel.h"

#include "esys/CommandManager.h"
#include "physics/World.h"

#include <gtest/gtest.h>

namespace {

using Pose = vtl::rob::PoseTemplate<double>;

TEST(TranslateTargets, ACircularMoveGivesTwoTargetsThatMoveAsOneStep)
{
    // Start with an empty stack, so that the index checked below counts this test's step alone.
    vtl::CommandManager::inst()->clear();
    tasktest::TaskWithItems items;
    vtl::task::Path* path = items.newPath();
    vtl::task::MoveInst* circular = items.addMove(path, "MoveC", "p1");
    vtl::task::MoveInst* linear = items.addMove(path, "MoveL", "p2");
    const unsigned target = circular->getTargetItemId();
    const unsigned via = circular->getCircleItemId();

    plugin::home::TranslateObjectsModel model;
    // The model is given move instructions and resolves them to points: the circular move yields
    // its target and then its via point, the linear move just its target.
    model.collect({circular->getId(), linear->getId()});
    EXPECT_EQ(model.objectIds(), (std::vector<unsigned>{target, via, linear->getTargetItemId()}));
    EXPECT_TRUE(model.targetsMode());
    EXPECT_FALSE(model.property("isManipulator").toBool());

    const Pose before = vtl::physics::GetWorldPose(via);
    model.setAxis(plugin::home::TranslateObjectsModel::AxisKind::Y);
    model.translateForward();
    auto* commands = vtl::CommandManager::inst();
    // Three points moved, but the stack advanced by one.
    EXPECT_EQ(commands->index(), 1);
    // This checks world y itself and not a difference, so it also depends on where the helper
    // places the points.
    for (unsigned id : {target, via, linear->getTargetItemId()})
        EXPECT_NEAR(vtl::physics::GetWorldPose(id).pos.y, 100, 1e-6) << id;
    commands->undo();
    EXPECT_NEAR(vtl::physics::GetWorldPose(via).pos.distance(before.pos), 0, 1e-9);
    // Drops the commands while the task items they worked on still exist; items is destroyed when
    // the test returns.
    commands->clear();
}

} // namespace

namespace {

TEST(ManipulateTargets, ACircularMovesPointsAreSwitchedAndAMoveInstructionIsPicked)
{
    vtl::CommandManager::inst()->clear();
    tasktest::TaskWithItems items;
    vtl::task::Path* path = items.newPath();
    vtl::task::MoveInst* circular = items.addMove(path, "MoveC", "p1");
    vtl::task::MoveInst* linear = items.addMove(path, "MoveL", "p2");

    plugin::home::ManipulateObjectModel model;
    model.onOpenPane({circular->getTargetItemId()});
    EXPECT_EQ(model.objectTypeName(), QStringLiteral("Target"));
    EXPECT_EQ(model.uiMode(), int(plugin::home::UIManager::UIMode::MoveC));
    // Type 1 switches the pane to the via point and type 0 back to the end target.
    model.setTargetType(1);
    EXPECT_EQ(model.objectId(), circular->getCircleItemId());
    model.setTargetType(0);
    EXPECT_EQ(model.objectId(), circular->getTargetItemId());

    // Selection expects the id of a move instruction and resolves its target itself.
    EXPECT_FALSE(model.selectTargetObject(circular->getTargetItemId())) << "a target is no move";
    ASSERT_TRUE(model.selectTargetObject(linear->getId()));
    EXPECT_EQ(model.objectId(), linear->getTargetItemId());
    // A linear move has no via point to switch to, so the pane leaves MoveC mode.
    EXPECT_EQ(model.uiMode(), int(plugin::home::UIManager::UIMode::Default));
    // No axis was set here, and the move goes along x.
    model.translateForward();
    EXPECT_NEAR(vtl::physics::GetWorldPose(linear->getTargetItemId()).pos.x, 100, 1e-6);
    vtl::CommandManager::inst()->undo();
    vtl::CommandManager::inst()->clear();
}

} // namespace
