/*
 * Checks the shared undo stack: pushing a command runs its redo(), and undo(), redo() and
 * setIndex() then move through the recorded steps. The commands used here change a plain counter,
 * so its value shows which steps are in effect. Macros, merging and a throwing redo() are the
 * cases where the number of pushes differs from the number of steps kept.
 */
#include "esys/ActionCommand.h"
#include "esys/CommandManager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUndoStack>

#include <stdexcept>

using vtl::CommandManager;

namespace {

// Adds `delta` to a counter; commands with the same merge id add up.
class AddCommand : public vtl::ActionCommand {
public:
    // The default merge id of -1 is Qt's value for a command that does not merge, so plain pushes
    // stay separate steps.
    AddCommand(int& value, int delta, int mergeId = -1, bool* destroyed = nullptr)
        : ActionCommand(QVariantList{delta}), m_value(value), m_delta(delta), m_mergeId(mergeId),
          m_destroyed(destroyed)
    {
    }
    ~AddCommand() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    void redo() override { m_value += m_delta; }
    void undo() override { m_value -= m_delta; }
    int id() const override { return m_mergeId; }
    // Qt calls this only for equal ids other than -1, and only AddCommand sets one here, which
    // makes the cast valid. The other command's redo() has already changed the counter, so only
    // the deltas are added: 1 and 2 become 3, and one undo takes 3 back to 0.
    bool mergeWith(const QUndoCommand* other) override
    {
        m_delta += static_cast<const AddCommand*>(other)->m_delta;
        return true;
    }

private:
    int& m_value;
    int m_delta;
    int m_mergeId;
    bool* m_destroyed;
};

class FailingCommand : public vtl::ActionCommand {
public:
    explicit FailingCommand(bool& destroyed) : m_destroyed(destroyed) {}
    ~FailingCommand() override { m_destroyed = true; }
    // Throws before anything is changed, so there is nothing to undo.
    void redo() override { throw std::runtime_error("redo failed"); }
    void undo() override {}

private:
    bool& m_destroyed;
};

class CommandManagerTest : public ::testing::Test {
protected:
    // The stack outlives each test while its commands refer to members or locals of one test, so
    // it is emptied on both sides.
    void SetUp() override { commands->clear(); }
    void TearDown() override { commands->clear(); }
    CommandManager* commands = CommandManager::inst();
    int value = 0;
};

TEST_F(CommandManagerTest, PushRunsRedo_UndoRedoFollowTheStack)
{
    QSignalSpy done(commands, &CommandManager::commandDone);
    auto* first = new AddCommand(value, 1);
    // The stack owns the command from here on; the pointer returned is the command that stands on
    // the stack.
    EXPECT_EQ(commands->pushInternal(first), first);
    commands->pushInternal(new AddCommand(value, 10));
    EXPECT_EQ(value, 11);
    EXPECT_EQ(done.count(), 2);
    EXPECT_EQ(commands->index(), 2);

    commands->undo();
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(commands->canUndo());
    EXPECT_TRUE(commands->canRedo());
    commands->undo();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(commands->canUndo());
    commands->redo();
    commands->redo();
    EXPECT_EQ(value, 11);
    EXPECT_FALSE(commands->canRedo());

    // Back to an index, as a simulation run does when it is reset.
    commands->setIndex(0);
    EXPECT_EQ(value, 0);
    // Index 2 means two steps applied: 0 + 1 + 10 = 11.
    commands->setIndex(2);
    EXPECT_EQ(value, 11);
}

TEST_F(CommandManagerTest, Macro_UndoesAndRedoesAsOneStep)
{
    QSignalSpy done(commands, &CommandManager::commandDone);
    commands->pushInternal(new AddCommand(value, 1));
    commands->beginMacro(QStringLiteral("two steps"));
    commands->pushInternal(new AddCommand(value, 10));
    commands->beginMacro(QStringLiteral("nested"));
    commands->pushInternal(new AddCommand(value, 100));
    commands->endMacro();
    commands->endMacro();
    EXPECT_EQ(value, 111);
    // Three pushes but two steps: the single command, and the outer macro that holds the 10 and
    // the nested 100.
    EXPECT_EQ(commands->count(), 2);
    EXPECT_EQ(done.count(), 2); // the single command and the whole macro

    commands->undo();
    EXPECT_EQ(value, 1);
    commands->redo();
    EXPECT_EQ(value, 111);

    commands->endMacro(); // unbalanced: ignored
    EXPECT_EQ(commands->count(), 2);
}

TEST_F(CommandManagerTest, MacroThatPushesNothing_LeavesNoStepAndKeepsTheStackClean)
{
    commands->pushInternal(new AddCommand(value, 1));
    // Marks the present position as clean, so even an empty step left behind by the macros would
    // show in isClean().
    commands->undoStack()->setClean();
    QSignalSpy done(commands, &CommandManager::commandDone);
    commands->beginMacro(QStringLiteral("refused"));
    commands->beginMacro(QStringLiteral("nested, refused too"));
    commands->endMacro();
    commands->endMacro();
    EXPECT_EQ(commands->count(), 1);
    EXPECT_TRUE(commands->undoStack()->isClean());
    EXPECT_EQ(done.count(), 0);

    // An outer macro whose inner one pushed still makes its one step.
    commands->beginMacro(QStringLiteral("outer"));
    commands->beginMacro(QStringLiteral("inner"));
    commands->pushInternal(new AddCommand(value, 10));
    commands->endMacro();
    commands->pushInternal(new AddCommand(value, 100));
    commands->endMacro();
    EXPECT_EQ(commands->count(), 2);
    EXPECT_EQ(done.count(), 1);
    commands->undo();
    EXPECT_EQ(value, 1);
}

TEST_F(CommandManagerTest, MergedCommand_ReturnsTheCommandItJoined)
{
    auto* first = new AddCommand(value, 1, 7);
    commands->pushInternal(first);
    bool secondDestroyed = false;
    // The new command is merged into the first and deleted, so the caller gets the survivor and
    // must not use the pointer it passed in.
    EXPECT_EQ(commands->pushInternal(new AddCommand(value, 2, 7, &secondDestroyed)), first);
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(commands->count(), 1);
    commands->undo();
    EXPECT_EQ(value, 0);
}

TEST_F(CommandManagerTest, RedoThrowing_DeletesCommandAndLeavesStack)
{
    bool destroyed = false;
    // The command is deleted before the exception reaches the caller, who therefore must not
    // delete it again.
    EXPECT_THROW(commands->pushInternal(new FailingCommand(destroyed)), std::runtime_error);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(commands->count(), 0);
    EXPECT_FALSE(commands->canUndo());
}

}  // namespace
