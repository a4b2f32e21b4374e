// Tool data and speed data deleted through the plug-in's handlers and undone.
#include "TaskDataFixture.h"

using namespace taskdatatest;

namespace {

// Reads the order from the task's SDF element instead of its item objects, so the last id shows
// where an undo put the element in the document.
std::vector<unsigned> itemElementIds(const vtl::task::Task& task)
{
    std::vector<unsigned> ids;
    for (const auto& child : task.getElement()->children("dataitem"))
        ids.push_back(child->getId());
    return ids;
}

} // namespace

// Each case runs delete, undo and redo on one item. The closing redo leaves it deleted, so the
// speed data is already gone when the tool's case starts.
TEST_F(TaskDataTest, DeletedDataItemsComeBackAppendedUnderTheirIds)
{
    const unsigned tool = vtl::task::ToolDataItem::Build(task, s.controller->getId() + 1000,
                                                         vtl::rob::ToolData(true, pose(0, 0, 150), {}), "gripper")
                              ->getId();
    const unsigned speed =
        vtl::task::SpeedDataItem::Build(task, tool + 1, vtl::rob::SpeedData(200, 30, 0, 0), "vslow")->getId();
    const std::string taskId = std::to_string(task->getId());
    struct Case {
        sdf::ObjectType type;
        unsigned id;
        std::vector<std::string> events;
    };
    // One delete and one undo give exactly two events per case, the removal first.
    const Case cases[] = {
        {sdf::ObjectType::SpeedDataItem, speed,
         {"speeddataRemoved:" + std::to_string(speed) + ":" + taskId,
          "speeddataAdded:" + std::to_string(speed) + ":" + taskId}},
        // The tool-data event carries the id alone.
        {sdf::ObjectType::ToolDataItem, tool,
         {"tooldataRemoved:" + std::to_string(tool) + ":" + taskId, "tooldataAdded:" + std::to_string(tool)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Made anew for each case, so it holds only that case's events.
        DataEvents events;
        // Fetched before the delete so that identity can be checked after the undo: a rebuilt
        // element with equal content would not pass.
        const auto element = sdf::SdfManager::Get(c.id)->getElement();
        ASSERT_TRUE(deleteObject(c.type, c.id)) << failure.toStdString();
        EXPECT_FALSE(sdf::SdfManager::Exists(c.id));
        vtl::CommandManager::inst()->undo();
        ASSERT_TRUE(sdf::SdfManager::IsA(c.id, c.type));
        // The same element, now the task's last item.
        EXPECT_EQ(sdf::SdfManager::Get(c.id)->getElement(), element);
        EXPECT_EQ(itemElementIds(*task).back(), c.id);
        // Must come before the redo, which deletes the item once more.
        EXPECT_EQ(events.take(), c.events);
        vtl::CommandManager::inst()->redo();
        EXPECT_FALSE(sdf::SdfManager::Exists(c.id));
    }
}

// Covers four grounds for refusal: a built-in tool, a tool in use, speed data in use, and an id
// whose object is not of the type asked for.
TEST_F(TaskDataTest, DataItemHandlersRefuseBuiltInAndUsedItems)
{
    const unsigned tool =
        vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(), vtl::rob::ToolData(), "torch")->getId();
    const unsigned speed = vtl::task::SpeedDataItem::Build(task, sdf::SdfManager::GenerateNextId(),
                                                           vtl::rob::SpeedData(100, 10, 0, 0), "vused")
                               ->getId();
    // This one move puts both the tool and the speed data in use.
    ASSERT_NE(addMove(0, tool, speed), nullptr);
    using plugin::taskdata::TaskDataAddon;
    struct Case {
        sdf::ObjectType type;
        unsigned id;
        QString message;
    };
    const Case cases[] = {
        {sdf::ObjectType::ToolDataItem, task->getTool0()->getId(), QStringLiteral("built-in")},
        {sdf::ObjectType::ToolDataItem, tool, TaskDataAddon::ToolInUseMessage()},
        {sdf::ObjectType::SpeedDataItem, speed, TaskDataAddon::SpeedInUseMessage()},
        {sdf::ObjectType::SpeedDataItem, tool, QStringLiteral("names no speed data")},
    };
    // The message is matched by part of its text, so the wording around it may change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_FALSE(deleteObject(c.type, c.id));
        EXPECT_TRUE(failure.contains(c.message)) << failure.toStdString();
        EXPECT_TRUE(sdf::SdfManager::Exists(c.id));
    }
    // The count includes the set-up: neither Build nor addMove leaves a command on the stack, so 0
    // shows that no refused delete did either.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
}
