/*
 * Checks how object kinds and tree kinds convert into each other, and that preview calls can be
 * made before a scene exists. The table is walked in both directions, so its pairs must be one to
 * one. The directions fail differently: an object kind without a tree kind gives UnknownType,
 * while a tree kind without an object kind throws.
 */
#include "qmlgui/Utils.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

using sdf::ObjectType;
using vtl::gui::TreeItemType;
using vtl::gui::Utils;

TEST(Utils, ObjectKindsAndTreeKindsConvertByTheTable)
{
    const std::pair<ObjectType, TreeItemType> both[] = {
        {ObjectType::Assembly, TreeItemType::Assembly},     {ObjectType::Part, TreeItemType::Part},
        {ObjectType::Body, TreeItemType::Body},             {ObjectType::Link, TreeItemType::Link},
        {ObjectType::Manipulator, TreeItemType::Manipulator}, {ObjectType::Tool, TreeItemType::Tool},
        {ObjectType::Device, TreeItemType::Device},         {ObjectType::MoveL, TreeItemType::MoveL},
        {ObjectType::MoveC, TreeItemType::MoveC},           {ObjectType::MoveJ, TreeItemType::MoveJ},
        {ObjectType::MoveAbsJ, TreeItemType::MoveAbsJ},     {ObjectType::WObjDataItem, TreeItemType::WObjData},
        {ObjectType::ToolDataItem, TreeItemType::ToolData}, {ObjectType::SpeedDataItem, TreeItemType::SpeedData},
        {ObjectType::ToolFrame, TreeItemType::ToolFrame},   {ObjectType::DeviceFrame, TreeItemType::DeviceFrame},
        {ObjectType::Wrist, TreeItemType::Wrist},
    };
    for (const auto& [object, kind] : both) {
        SCOPED_TRACE(static_cast<int>(object));
        EXPECT_EQ(Utils::ObjectTypeToGui(object), kind);
        EXPECT_EQ(Utils::GuiTypeToObject(kind), object);
    }

    // A process operation has a tree kind but no way back.
    EXPECT_EQ(Utils::ObjectTypeToGui(ObjectType::ProcessOperation), TreeItemType::ProcessOperation);
    // Caught by hand because the message is checked as well as the type; the line after the call
    // fails the test if nothing is thrown.
    try {
        Utils::GuiTypeToObject(TreeItemType::ProcessOperation);
        ADD_FAILURE() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid ItemType");
    }
    EXPECT_THROW(Utils::GuiTypeToObject(TreeItemType::Station), std::invalid_argument);
    // UnknownType is the exception among kinds without an object: it gives None and does not
    // throw.
    EXPECT_EQ(Utils::GuiTypeToObject(TreeItemType::UnknownType), ObjectType::None);

    // Kinds without a row, an action instruction among them, have no tree kind.
    for (ObjectType other : {ObjectType::ActionInst, ObjectType::Frame, ObjectType::Station, ObjectType::None})
        EXPECT_EQ(Utils::ObjectTypeToGui(other), TreeItemType::UnknownType) << static_cast<int>(other);
}

// There is no expectation to check; the test passes when each call returns.
TEST(Utils, PreviewForwardersWaitForAScene)
{
    // Before the scene exists there is nothing to draw into, and nothing breaks.
    Utils::AddPrimaryFrom({1, 2, 3});
    Utils::SetPrimaryLineSelected(true);
    Utils::AddPreviewUserFrame({});
}

} // namespace
