// Action instructions through their three named actions.
#include "InstructionFixture.h"

#include "esys/CommandManager.h"
#include "task/ActionInst.h"

#include <gtest/gtest.h>

namespace taskdatatest {
namespace {

// Both tests call the actions by name through invoke() and then check three things: the path, the
// shared undo stack and the message left in failure.
class ActionInstructions : public InstructionTest
{
protected:
    vtl::task::ActionInst* action(unsigned id) { return get<vtl::task::ActionInst>(id); }
};

TEST_F(ActionInstructions, CreateGoesBeforeOrAfterTheReferenceOrToThePathEnd)
{
    vtl::task::Path* path = newPath();
    for (int i = 0; i < 5; ++i)
        addMove(path, "MoveL");
    // The reference is the fourth of five moves. Inserting before it takes index 3 and pushes the
    // reference to 4; inserting after it takes index 4.
    const unsigned reference = path->getInstruction(3)->getId();
    for (const auto& [succeeding, index] : {std::pair{false, 3u}, {true, 4u}}) {
        SCOPED_TRACE(succeeding);
        const QVariant id = invoke("vtl.createActionInstruction", {reference, succeeding, "Open", "SetDO do1, 1;"});
        ASSERT_TRUE(id.isValid()) << failure.toStdString();
        EXPECT_EQ(path->instructionIndex(id.toUInt()), index);
        EXPECT_EQ(action(id.toUInt())->getDisplayString(), "Open");
        EXPECT_EQ(action(id.toUInt())->getContent(), "SetDO do1, 1;");
        EXPECT_FALSE(action(id.toUInt())->getElement()->exists("source"));
        // Undo has to remove the object itself and not just its place in the path, and redo has to
        // bring it back under the same id and index. The last undo leaves five moves again, so the
        // second round starts from the same indices.
        vtl::CommandManager::inst()->undo();
        EXPECT_FALSE(sdf::SdfManager::Exists(id.toUInt()));
        EXPECT_EQ(path->size(), 5u);
        vtl::CommandManager::inst()->redo();
        EXPECT_EQ(path->instructionIndex(id.toUInt()), index);
        vtl::CommandManager::inst()->undo();
    }

    // A path operation's reference appends, whatever succeeding says.
    vtl::task::Operation* generic = operation("Generic");
    vtl::task::Path* own = givePath(generic);
    addMove(own, "MoveL");
    addMove(own, "MoveJ");
    // Inserting before one of the two moves would give index 0 or 1, so index 2 shows that false
    // was ignored and the instruction went to the end.
    const QVariant last = invoke("createActionInstruction", {generic->getId(), false, "End", ""});
    ASSERT_TRUE(last.isValid()) << failure.toStdString();
    EXPECT_EQ(own->instructionIndex(last.toUInt()), 2u);

    // References that are neither: refused before anything is pushed.
    const int before = vtl::CommandManager::inst()->count();
    // The bad references are an operation that was given no path, zero, a negative number, and the
    // task, which exists but is neither an instruction nor an operation.
    for (const QVariant& bad : {QVariant(operation("Generic")->getId()), QVariant(0), QVariant(-4),
                                QVariant(task->getId())}) {
        EXPECT_FALSE(invoke("vtl.createActionInstruction", {bad, true, "x", "y"}).isValid());
        EXPECT_FALSE(failure.isEmpty());
    }
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before);
}

TEST_F(ActionInstructions, ModifyAndDeleteUndoWithTheirEvents)
{
    vtl::task::Path* path = newPath();
    addMove(path, "MoveL");
    addMove(path, "MoveL");
    // Placed after move 0, the instruction has index 1, between the moves, and the undone delete
    // must put it back there. toUInt() turns an invalid result into 0, which the next check
    // catches.
    const unsigned id =
        invoke("vtl.createActionInstruction", {path->getInstruction(0)->getId(), true, "Open", "a"}).toUInt();
    ASSERT_NE(id, 0u);
    const std::string pathId = std::to_string(path->getId());
    // Recording starts after the creation, so no event of that step appears in the lists below.
    InstructionEvents events;

    invoke("vtl.modifyActionInstruction", {id, "Close", "b"});
    EXPECT_EQ(action(id)->getDisplayString(), "Close");
    EXPECT_EQ(action(id)->getContent(), "b");
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(action(id)->getDisplayString(), "Open");
    EXPECT_EQ(action(id)->getContent(), "a");
    const std::string changed = "changed:" + std::to_string(id) + ":" + pathId;
    // The change and its undo report the same text. The later take() returns just the events that
    // follow this one.
    EXPECT_EQ(events.take(), (std::vector<std::string>{changed, changed}));

    invoke("vtl.deleteActionInstruction", {id});
    EXPECT_FALSE(sdf::SdfManager::Exists(id));
    EXPECT_EQ(path->size(), 2u);
    vtl::CommandManager::inst()->undo();
    ASSERT_NE(action(id), nullptr);
    EXPECT_EQ(path->instructionIndex(id), 1u);
    EXPECT_EQ(action(id)->getDisplayString(), "Open");
    EXPECT_EQ(action(id)->getContent(), "a");
    EXPECT_EQ(events.take(), (std::vector<std::string>{"removed:" + std::to_string(id) + ":" + pathId,
                                                       "added:" + std::to_string(id) + ":" + pathId + ":1"}));

    // Moves are no action instructions.
    const int before = vtl::CommandManager::inst()->count();
    // Instruction 0 is a MoveL, so both calls must fail with a message and leave the undo count
    // unchanged.
    invoke("vtl.deleteActionInstruction", {path->getInstruction(0)->getId()});
    EXPECT_FALSE(failure.isEmpty());
    invoke("vtl.modifyActionInstruction", {path->getInstruction(0)->getId(), "x", "y"});
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before);
}

} // namespace
} // namespace taskdatatest
