/*
 * Checks the instruction editing model without a window: moves are added to a path, their ids go
 * to the model one by one, and the model's values or the effect of an edit are compared with the
 * moves themselves. Ids given with setObjectId add up, so one edit call reaches the moves handed
 * over before it. Edits run through the shared command manager, whose count and undo show that one
 * edit makes a single step.
 */
#include "InstructionFixture.h"

#include "plugins/taskdata/command/InstructionCommands.h"
#include "plugins/taskdata/model/EditInstructionPaneModel.h"

#include "task/Operation.h"

namespace taskdatatest {
namespace {

using plugin::taskdata::EditInstructionPaneModel;

class EditInstructionPane : public InstructionTest
{
protected:
    int count() const { return vtl::CommandManager::inst()->count(); }
    // A speed other than the fixture's own. It must exist, because id 0 is also what the model
    // reports for differing speeds.
    unsigned otherSpeed() const { return task->getSpeedId("v500"); }

    EditInstructionPaneModel model;
};

TEST_F(EditInstructionPane, SharedValuesAndNotConsistent)
{
    vtl::task::Path* path = newPath();
    auto* a = addMove(path, "MoveL");
    auto* b = addMove(path, "MoveL");
    model.setObjectId(a->getId());
    model.setObjectId(b->getId());
    EXPECT_EQ(model.taskId(), task->getId());
    EXPECT_EQ(model.type().toInt(), int(sdf::ObjectType::MoveL));
    EXPECT_EQ(model.speed(), speed);

    // Same zone, different speeds; MoveL and MoveJ have no common type.
    ASSERT_NE(otherSpeed(), 0u);
    auto* j = addMove(path, "MoveJ");
    model.setObjectId(j->getId());
    // The speed changes after the id was handed over, so the expectations below hold only if the
    // model reports the move's present value.
    vtl::CommandManager::inst()->pushInternal(new plugin::taskdata::SetInstructionArgumentValueCommand(
        j->getId(), "speed", QString::number(otherSpeed())));
    EXPECT_EQ(model.zone(), zone);
    EXPECT_EQ(model.speed(), 0u);
    EXPECT_EQ(model.tool(), tool0);
    EXPECT_EQ(model.wobj(), wobj0);
    EXPECT_FALSE(model.type().isValid());
}

TEST_F(EditInstructionPane, OkIsOneUndoStepAndUnchangedValuesPushNothing)
{
    vtl::task::Path* path = newPath();
    const unsigned a = addMove(path, "MoveL")->getId();
    const unsigned b = addMove(path, "MoveL")->getId();
    model.setObjectId(a);
    model.setObjectId(b);

    // The values they have, and "Keep Original": no instruction changes.
    InstructionEvents events;
    model.edit(int(sdf::ObjectType::MoveL), QString::number(zone), QString::number(speed), QString::number(tool0),
               QString::number(wobj0));
    // The base kind MoveInst stands for "Keep Original", and an empty string leaves that argument
    // as it is.
    model.edit(int(sdf::ObjectType::MoveInst), {}, {}, {}, {});
    EXPECT_EQ(events.take(), std::vector<std::string>{});
    const int before = count();

    // Two moves each change kind and speed, four changes in total, yet the count may grow by 1
    // only.
    model.edit(int(sdf::ObjectType::MoveJ), {}, QString::number(otherSpeed()), {}, {});
    EXPECT_EQ(count(), before + 1);
    for (const unsigned id : {a, b}) {
        EXPECT_EQ(get<vtl::task::MoveInst>(id)->getType(), sdf::ObjectType::MoveJ);
        EXPECT_EQ(get<vtl::task::MoveInst>(id)->getSpeedItemId(), otherSpeed());
    }
    vtl::CommandManager::inst()->undo();
    for (const unsigned id : {a, b}) {
        EXPECT_EQ(get<vtl::task::MoveInst>(id)->getType(), sdf::ObjectType::MoveL);
        EXPECT_EQ(get<vtl::task::MoveInst>(id)->getSpeedItemId(), speed);
    }
}

TEST_F(EditInstructionPane, AnOperationListsItsMovesAndEndsWithPathGeneration)
{
    auto* process = vtl::task::ProcessOperation::Build(next(), task->getId(), "P", 0, 0, nullptr, {}, {}, {});
    std::vector<unsigned> moves;
    // Two sub-operations with three moves each: the model has to gather six ids through both
    // paths, in the order they were added.
    for (int sub = 0; sub < 2; ++sub) {
        vtl::task::Path* path = givePath(vtl::task::ProcessSubOperation::Build(0, task->getId(), process->getId()));
        for (int k = 0; k < 3; ++k)
            moves.push_back(addMove(path, "MoveL")->getId());
    }
    // An action instruction has none of the arguments: it is not listed.
    ASSERT_TRUE(invoke("createActionInstruction", {moves.back(), true, "Open", "SetDO do1, 1;"}).isValid())
        << failure.toStdString();

    model.setObjectId(process->getId());
    EXPECT_EQ(model.instructions(), QList<uint>(moves.begin(), moves.end()));
    EXPECT_EQ(model.operationId(), process->getId());

    // Reads a missing "path_gen" or a missing "speed" in it as 0, so the values before the edit
    // and after the undo can be compared even if the edit created the element.
    auto speedSetting = [&] {
        const auto element = process->getElement();
        return element->exists("path_gen") && element->get("path_gen")->exists("speed")
                   ? element->get("path_gen")->asUInt("speed")
                   : 0u;
    };
    const unsigned settingBefore = speedSetting();
    model.edit(int(sdf::ObjectType::MoveInst), {}, QString::number(otherSpeed()), {}, {});
    const auto pathGen = process->getElement()->get("path_gen");
    ASSERT_TRUE(pathGen);
    EXPECT_EQ(pathGen->asUInt("speed"), otherSpeed());
    for (const unsigned id : moves)
        EXPECT_EQ(get<vtl::task::MoveInst>(id)->getSpeedItemId(), otherSpeed());
    // The one undo has to take back the operation's setting together with the six moves.
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(speedSetting(), settingBefore);
    for (const unsigned id : moves)
        EXPECT_EQ(get<vtl::task::MoveInst>(id)->getSpeedItemId(), speed);
}

}  // namespace
}  // namespace taskdatatest
