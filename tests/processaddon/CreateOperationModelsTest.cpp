// Generic operations with their empty path and compound operations, each
// made in one undo step from their pages or the plug-in object.
#include "ProcessFixture.h"

#include "plugins/process/command/OperationCommands.h"
#include "plugins/process/model/CreateOperationModels.h"
#include "qmlgui/SignalAssistant.h"
#include "sdformat/Element.h"

#include <QUndoStack>

namespace processtest {
namespace {

using plugin::process::CreateCompoundOperationCommand;
using plugin::process::CreateCompoundOperationModel;
using plugin::process::GenericOperationModel;
using vtl::task::Operation;

// Shared ground for the tests of the generic and compound pages, their command and the plug-in
// object. The helpers read the task's element tree directly, so a test sees what was really stored
// and not what a page reports.
class CreateOperations : public ProcessTest
{
protected:
    // The tests below call through SignalAssistant::Get() without a null check, so one has to
    // exist before a page is made. It is created only if none is registered yet.
    CreateOperations()
    {
        if (!vtl::gui::SignalAssistant::Get())
            assistant = std::make_unique<vtl::gui::SignalAssistant>();
    }
    static bool exists(unsigned id) { return sdf::SdfManager::Exists(id); }
    // Needs a task with at least one child, because back() on an empty list is undefined.
    std::shared_ptr<sdf::Element> lastTaskChild() const { return task->getElement()->elements().back(); }
    std::size_t taskChildren() const { return task->getElement()->elements().size(); }
    // A generic operation adds two children to the task, itself and its path, so the last child
    // need not be an operation. The search runs from the back and goes by the label; 0 means the
    // task holds none.
    unsigned lastOperationId() const
    {
        const auto& children = task->getElement()->elements();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->label() == "operation")
                return (*it)->getId();
        return 0;
    }

    // Stays null when an assistant already existed, so the fixture destroys only one it made
    // itself.
    std::unique_ptr<vtl::gui::SignalAssistant> assistant;
};

TEST_F(CreateOperations, CompoundIsTheTasksLastChildUnderTheIdKnownBeforeThePush)
{
    // With another operation already in the task, being the last child differs from being the only
    // one.
    generic();
    auto command = std::make_unique<CreateCompoundOperationCommand>(task->getId(), QStringLiteral("Cell"));
    // Read before release() below, after which the test no longer owns the command.
    const unsigned id = command->getOperationId();
    EXPECT_FALSE(exists(id));
    Events events;
    vtl::CommandManager::inst()->pushInternal(command.release());
    // The first round checks the state after the push, the second the state after the redo that
    // ends the first. The operation is looked up afresh each time because the undo removed it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto* compound = sdf::Get<Operation>(id);
        ASSERT_NE(compound, nullptr);
        EXPECT_TRUE(compound->isType(sdf::ObjectType::CompoundOperation));
        EXPECT_EQ(compound->getName(), "Cell");
        EXPECT_FALSE(compound->hasParent());
        EXPECT_EQ(lastTaskChild(), compound->getElement());
        EXPECT_EQ(compound->getElement()->get("type", ""), "Compound");
        EXPECT_EQ(events.take(), std::vector<std::string>{Events::of("operationAdded", id)});
        // Unlike a generic operation, a compound is gone when its removal
        // is announced.
        bool goneWhenAnnounced = false;
        const std::size_t children = taskChildren();
        // The slot captures locals of this round by reference, so it must be disconnected before
        // the round ends.
        auto watch = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                      &vtl::broker::SignalBrokerPrivate::operationRemoved, [&](uint removed) {
                                          goneWhenAnnounced = removed == id && !exists(id) && taskChildren() == children - 1;
                                      });
        undo();
        QObject::disconnect(watch);
        EXPECT_TRUE(goneWhenAnnounced);
        EXPECT_FALSE(exists(id));
        EXPECT_EQ(events.take(), std::vector<std::string>{Events::of("operationRemoved", id)});
        redo();
    }
}

// An unsuitable parent id does not refuse the compound: it is still made, but without a parent,
// which the table writes as 0.
TEST_F(CreateOperations, ThePluginObjectPlacesCompoundsUnderACompoundOfTheSameTaskOnly)
{
    auto* outer = create(task->getElement(), "Compound");
    auto* other = generic();
    struct Case {
        const char* what;
        unsigned parentId;
        unsigned expectedParent;
    } const cases[] = {
        {"no parent", 0, 0},
        {"a compound of the task", outer->getId(), outer->getId()},
        {"a generic operation", other->getId(), 0},
        {"an id nothing has", 999999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint id = addon->createCompoundOperation(task->getId(), QStringLiteral("C"), c.parentId);
        ASSERT_TRUE(exists(id));
        EXPECT_EQ(sdf::Get<Operation>(id)->parentId(), c.expectedParent);
        // A nested compound is appended, so it is the outer one's last child.
        if (c.expectedParent != 0)
            EXPECT_EQ(outer->getObjChildren().back(), id);
    }
    // Both forms return the id that redo registers; a task nothing has gives 0.
    const uint top = addon->createCompoundOperation(task->getId(), QStringLiteral("D"));
    EXPECT_TRUE(exists(top));
    EXPECT_EQ(addon->createCompoundOperation(999999, QStringLiteral("E")), 0u);
}

TEST_F(CreateOperations, GenericPageNamesFromTheTaskAndCreatesWithAnEmptyPathInOneStep)
{
    GenericOperationModel page;
    QString title;
    // Connected after the page was built, so the title caught here can only come from the
    // paneOpened signal emitted next.
    auto watch = QObject::connect(vtl::gui::SignalAssistant::Get(), &vtl::gui::SignalAssistant::setActionDialogTitle,
                                  [&](const QString& text) { title = text; });
    emit vtl::gui::SignalAssistant::Get()->paneOpened({});
    QObject::disconnect(watch);
    EXPECT_EQ(title, QStringLiteral("Create a Generic Operation"));

    page.setTaskId(task->getId());
    EXPECT_EQ(page.opName(), QStringLiteral("GenericOperation_1"));
    page.setOpName(QStringLiteral("Mine"));
    // Setting the same task again must not overwrite a name that was typed in.
    page.setTaskId(task->getId());
    EXPECT_EQ(page.opName(), QStringLiteral("Mine"));

    const auto before = taskChildren();
    page.createGenericOperation(QStringLiteral("Mine"));
    ASSERT_EQ(taskChildren(), before + 2);  // the operation and its path
    auto* created = dynamic_cast<vtl::task::PathOperation*>(sdf::Get<Operation>(lastOperationId()));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getName(), "Mine");
    ASSERT_TRUE(created->hasPath());
    EXPECT_TRUE(created->getPath()->getInstructions().empty());
    // Kept as a number because the object behind the pointer is gone after the undo.
    const unsigned id = created->getId();
    undo();
    EXPECT_FALSE(exists(id));
    EXPECT_EQ(taskChildren(), before);
    redo();
    EXPECT_TRUE(exists(id));
    // The next name counts the one just made.
    page.setTaskId(0);
    // Setting the same id kept "Mine" above, so the page has to pass through task 0 before it
    // proposes a name again.
    page.setTaskId(task->getId());
    EXPECT_EQ(page.opName(), QStringLiteral("GenericOperation_1"));

    // A refused create (a task nothing has) leaves no undo step and the station unchanged.
    auto* commands = vtl::CommandManager::inst();
    // Marks the present position of the stack as clean. A step pushed by the refused create would
    // move the stack off it, which isClean() shows besides the plain count.
    commands->undoStack()->setClean();
    const int steps = commands->count();
    page.setTaskId(999999);
    page.createGenericOperation(QStringLiteral("Refused"));
    EXPECT_EQ(commands->count(), steps);
    EXPECT_TRUE(commands->undoStack()->isClean());
}

TEST_F(CreateOperations, CompoundPageNamesItsOperationAndWaitsForATask)
{
    CreateCompoundOperationModel page;
    emit vtl::gui::SignalAssistant::Get()->paneOpened({});
    const auto before = taskChildren();
    // No task is set yet, so this must add nothing.
    page.createOperation(QStringLiteral("Cell"));
    EXPECT_EQ(taskChildren(), before);

    page.setTaskId(task->getId());
    // The name is asked for explicitly here, while the generic page proposes one from setTaskId
    // alone.
    page.updateOpName();
    EXPECT_EQ(page.opName(), QStringLiteral("Compound_1"));
    page.createOperation(page.opName());
    auto* compound = sdf::Get<Operation>(lastOperationId());
    EXPECT_EQ(compound->getName(), "Compound_1");
    EXPECT_TRUE(compound->isType(sdf::ObjectType::CompoundOperation));
    // Compound_1 now exists in the task, so the proposal moves on to Compound_2.
    page.updateOpName();
    EXPECT_EQ(page.opName(), QStringLiteral("Compound_2"));
}

} // namespace
} // namespace processtest
