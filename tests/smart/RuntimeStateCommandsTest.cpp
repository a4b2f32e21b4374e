// Queue, counter and saved-state edits as undo steps, and the counter's
// inputs during a run.
#include "SmartAddonTestSupport.h"

#include "plugins/smart/command/RuntimeStateCommands.h"
#include "plugins/smart/component/Counter.h"
#include "plugins/smart/component/LinearMover.h"
#include "plugins/smart/component/Queue.h"
#include "plugins/smart/component/UserComponent.h"

#include "esys/ActionManager.h"
#include "simulation/Manager.h"
#include "simulation/State.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"

#include <algorithm>

namespace {

using namespace smartaddontest;
using plugin::smart::Counter;
using plugin::smart::Queue;

// Queue property 1 names the object to add, 2 is the front id, 3 the list as text and 4 the number
// of entries; input 11 adds, 15 deletes all. The counter keeps its count in property 1, with input
// 11 to increase, 12 to decrease and 13 to reset.
class RuntimeStateTest : public SmartStation {
protected:
    // The stored form puts a space after every id, the last included, so ids 3 and 8 give "3 8 ";
    // an empty queue is stored as the word null.
    static std::string text(unsigned a, unsigned b) { return std::to_string(a) + " " + std::to_string(b) + " "; }
    static void expectQueue(Queue* queue, const std::string& queueText, unsigned front, int number)
    {
        EXPECT_EQ(queue->getProperty(3)->value(), queueText);
        EXPECT_EQ(queue->getProperty(2)->value(), std::to_string(front));
        EXPECT_EQ(queue->getProperty(4)->value(), std::to_string(number));
    }
    vtl::CommandManager* commands = vtl::CommandManager::inst();
};

TEST_F(RuntimeStateTest, QueueEditsUndoAndRedo)
{
    const unsigned a = part("A")->getId();
    const unsigned b = part("B")->getId();
    auto* queue = build<Queue>("Queue", "Queue_1");
    const unsigned q = queue->getId();

    // Pushing also carries the command out, so the queue has changed as soon as the call returns.
    commands->pushInternal(new plugin::smart::EnqueueObjectCommand(a, q));
    commands->pushInternal(new plugin::smart::EnqueueObjectCommand(b, q));
    expectQueue(queue, text(a, b), a, 2);
    commands->undo();
    expectQueue(queue, std::to_string(a) + " ", a, 1);
    commands->redo();
    expectQueue(queue, text(a, b), a, 2);

    // A dequeue undone goes back to the front, not the back.
    commands->pushInternal(new plugin::smart::DequeueObjectCommand(a, q));
    expectQueue(queue, std::to_string(b) + " ", b, 1);
    commands->undo();
    expectQueue(queue, text(a, b), a, 2);

    // A clear undone restores the former order.
    commands->pushInternal(new plugin::smart::ClearQueueCommand(q));
    expectQueue(queue, "null", 0, 0);
    commands->undo();
    expectQueue(queue, text(a, b), a, 2);
    commands->redo();
    expectQueue(queue, "null", 0, 0);

    // Out-of-order use is refused rather than corrupting the list.
    commands->undo();
    // Built on the stack and redone directly, so the undo history is not involved. It names b
    // while a is in front: redo has to throw before it touches the list.
    plugin::smart::DequeueObjectCommand wrongFront(b, q);
    EXPECT_THROW(wrongFront.redo(), std::logic_error);
    expectQueue(queue, text(a, b), a, 2);
    plugin::smart::EnqueueObjectCommand gone(a, 987654);
    EXPECT_THROW(gone.redo(), std::runtime_error);
}

TEST_F(RuntimeStateTest, DeleteAllIsOneStepThatBringsBackObjectsAndOrder)
{
    const unsigned a = part("A")->getId();
    const unsigned b = part("B")->getId();
    auto* queue = build<Queue>("Queue", "Queue_1");
    // At design time an object is added in two parts: property 1 selects it, then a 1 on input 11
    // queues it.
    for (const unsigned id : {a, b}) {
        queue->setPropertyValue(1, std::to_string(id));
        queue->setStaticSignalValue(11, 1);
    }
    // Taken after the two additions, so the difference of one below belongs to the delete alone,
    // although it empties the queue and removes two objects.
    const int steps = commands->index();
    queue->setStaticSignalValue(15, 1);
    EXPECT_EQ(commands->index(), steps + 1);
    expectQueue(queue, "null", 0, 0);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(a));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(b));
    commands->undo();
    expectQueue(queue, text(a, b), a, 2);
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(a));
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(b));
    commands->redo();
    expectQueue(queue, "null", 0, 0);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(a));
    commands->undo();
}

TEST_F(RuntimeStateTest, ACounterIncreaseIsAnUndoStepADecreaseOrResetIsNot)
{
    auto* counter = build<Counter>("Counter", "Counter_1");
    ASSERT_NE(counter, nullptr);
    // Refused without an error: the count stays 0, and the increases below start from there.
    counter->setPropertyValue(1, "40");
    EXPECT_EQ(counter->count(), 0) << "the count is read-only";

    commands->pushInternal(new plugin::smart::IncreaseCounterCommand(counter->getId()));
    commands->pushInternal(new plugin::smart::IncreaseCounterCommand(counter->getId()));
    EXPECT_EQ(counter->getProperty(1)->value(), "2");
    commands->undo();
    EXPECT_EQ(counter->count(), 1) << "two increases and one undo leave one above the start";
    commands->redo();
    EXPECT_EQ(counter->count(), 2);

    // The inputs at design time: an increase is an undo step, a decrease
    // and a reset are not, so undo after them reverts the last increase.
    counter->setStaticSignalValue(11, 1);
    EXPECT_EQ(counter->count(), 3);
    const int steps = commands->index();
    counter->setStaticSignalValue(12, 1);
    EXPECT_EQ(counter->count(), 2);
    EXPECT_EQ(commands->index(), steps);
    // Undo reverts the increase that went from 2 to 3. It puts back the 2 it had stored, where
    // taking one off the present 2 would give 1.
    commands->undo();
    EXPECT_EQ(counter->count(), 2) << "the undone increase gives back the count it found";
    commands->redo();
    EXPECT_EQ(counter->count(), 3);
    counter->setStaticSignalValue(13, 1);
    EXPECT_EQ(counter->getProperty(1)->value(), "0");
    EXPECT_EQ(commands->index(), steps) << "a reset pushes nothing";
    // A value of 0 changes nothing; the inputs' own values stay 0.
    counter->setStaticSignalValue(11, 0);
    EXPECT_EQ(counter->count(), 0);
    EXPECT_EQ(counter->getComponentSignal(11)->getDigitalValue(), 0);
}

TEST_F(RuntimeStateTest, CounterCountsRisingInputsDuringARunAndFeedsBindings)
{
    auto* user = build<plugin::smart::UserComponent>("UserComponent", "UserComponent_1");
    ASSERT_NE(user, nullptr);
    // Counter and mover are both built inside the user component, to which the connection between
    // them is added as well.
    auto* counter = dynamic_cast<Counter*>(
        vtl::smartcomp::Build("Counter", sdf::SdfManager::GenerateNextId(), "Counter_1", user->getId()));
    auto* mover = dynamic_cast<plugin::smart::LinearMover*>(
        vtl::smartcomp::Build("LinearMover", sdf::SdfManager::GenerateNextId(), "LinearMover_1", user->getId()));
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(mover, nullptr);
    // "Count" bound to the mover's "Speed".
    vtl::smartcomp::Connection::Build(user, sdf::SdfManager::GenerateNextId(), counter->getId(), 1, mover->getId(), 3,
                                      -1);

    // Only values of 1 count: two increases at 20 and 60 and a decrease at 80 leave 2 - 1 = 1, and
    // the 0 at 40 changes nothing.
    counter->handleSignalValue(11, 1, 20);
    counter->handleSignalValue(11, 0, 40);
    counter->handleSignalValue(11, 1, 60);
    counter->handleSignalValue(12, 1, 80);
    EXPECT_EQ(counter->count(), 1);
    EXPECT_EQ(mover->getProperty(3)->value(), "1");
    counter->handleSignalValue(13, 1, 100);
    // Input 12 gets a second 1 with no 0 in between, and it still counts: 0 after the reset, then
    // -1.
    counter->handleSignalValue(12, 1, 120);
    EXPECT_EQ(counter->count(), -1) << "no lower bound";
    EXPECT_EQ(mover->getProperty(3)->value(), "-1");
    EXPECT_EQ(counter->getProperty(1)->value(), "-1");
    // The stored count comes back with the component.
    counter->getProperty(1)->setValue("7");
    // setValue writes the stored property directly; this call takes it over into the count. Going
    // through setPropertyValue would not do, since the count is read-only there.
    counter->readPropertyValues();
    EXPECT_EQ(counter->count(), 7);
}

TEST_F(RuntimeStateTest, RemovedStateComesBackInPlaceNotCurrentAndIsSaved)
{
    using vtl::simulation::State;
    auto* first = State::Build(sdf::SdfManager::GenerateNextId(), "First", "", vtl::simulation::StateOption());
    // Built between the other two so that it has neighbours on both sides: a restore that merely
    // appended it would end up behind Last and fail the position check.
    auto* current = State::CreateAutoSaved();
    auto* last = State::Build(sdf::SdfManager::GenerateNextId(), "Last", "", vtl::simulation::StateOption());
    const unsigned firstId = first->getId();
    const unsigned currentId = current->getId();
    const unsigned lastId = last->getId();
    // Parent and index are noted now, because current is not used again after the removal; the
    // checks look the state up by its id.
    const auto states = current->getElement()->parent();
    const int position = current->getElement()->index();
    ASSERT_EQ(vtl::simulation::GetAutoSavedState(), current);

    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.removeState"), {currentId});
    EXPECT_FALSE(vtl::simulation::GetStates().contains(currentId));
    EXPECT_EQ(vtl::simulation::GetAutoSavedState(), nullptr);
    commands->undo();
    ASSERT_TRUE(vtl::simulation::GetStates().contains(currentId));
    EXPECT_EQ(vtl::simulation::GetAutoSavedState(), nullptr) << "back, but not current again";
    const auto element = vtl::simulation::GetState(currentId)->getElement();
    EXPECT_EQ(element->parent(), states);
    EXPECT_EQ(element->index(), position);
    // The second undo has to work from the state the first one brought back, and leaves it in
    // place for the save.
    commands->redo();
    EXPECT_FALSE(vtl::simulation::GetStates().contains(currentId));
    commands->undo();

    // A save after the undo still holds it.
    vtl::station::Save();
    // The path is asked for while the station is still open. History and components are then
    // dropped before the closing, so neither is left over from the old station when the file is
    // loaded.
    const auto file = vtl::GetStationFile();
    vtl::CommandManager::inst()->clear();
    vtl::smartcomp::ResetSmartComponents();
    vtl::station::Close();
    vtl::station::Load(file);
    vtl::simulation::Load();
    for (const unsigned id : {firstId, currentId, lastId})
        EXPECT_TRUE(vtl::simulation::GetStates().contains(id)) << id;
    // An unknown state is refused before anything is pushed.
    const int steps = commands->index();
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.removeState"), {987654u});
    EXPECT_EQ(commands->index(), steps);
}

} // namespace
