/*
 * Checks what is derived from a tree item's kind: its key name, its display name, its number in
 * QML and its icon, as well as the conversions from sdformat object types to kinds. The key name
 * links several of these, since the icon test picks the statuses to try by it. The C++ functions
 * answer a value they have no entry for with a std::logic_error of fixed text, which a small
 * helper turns into a string to compare.
 */
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeModel.h"

#include "sdformat/ObjectType.h"

#include <QFile>
#include <QImage>
#include <QMetaEnum>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using vtl::gui::TreeItemType;
using T = TreeItemType;

// Returns the message or a fixed text, so one comparison checks both that the call threw and what
// it said. An exception that is not a std::logic_error passes through and fails the test.
template <typename F>
std::string thrown(F&& f)
{
    try {
        f();
    } catch (const std::logic_error& error) {
        // The message is copied into the returned string, because what() points into an exception
        // that dies with this block.
        return error.what();
    }
    return "nothing thrown";
}

TEST(TreeItemType, KeyAndDisplayNames)
{
    struct Row
    {
        TreeItemType type;
        const char* key;
        const char* display; // null: throws
    };
    // Several kinds share a key, so a key does not lead back to one kind: four give "frame", and
    // the Links, Joints, Frames and Dependencies rows all give "mechanism". Mind the shift in the
    // Ulvar rows: UlvarModule gives "ulvar_task" and UlvarFile gives "ulvar_module".
    const Row rows[] = {
        {T::Station, "station", nullptr},
        {T::Manipulator, "manipulator", "Manipulator"},
        {T::SmartComponent, "smart_component", "SmartComponent"},
        {T::Link, "link", nullptr},
        {T::Frame, "frame", "Frame"},
        {T::ToolFrame, "frame", "Frame"},
        {T::DeviceFrame, "frame", "Frame"},
        {T::MountingFrame, "frame", "Frame"},
        {T::ToolData, "tooldata", "Tooldata"},
        {T::WObjData, "wobjdata", "Wobjdata"},
        {T::SpeedData, "speeddata", nullptr},
        {T::MoveJ, "movej", "Target"},
        {T::MoveAbsJ, "moveabsj", "Target"},
        {T::UlvarTask, "ulvar_task", nullptr},
        {T::UlvarModule, "ulvar_task", nullptr},
        {T::UlvarFile, "ulvar_module", nullptr},
        {T::Links, "mechanism", nullptr},
        {T::Joints, "mechanism", nullptr},
        {T::Frames, "mechanism", nullptr},
        {T::Dependencies, "mechanism", nullptr},
        {T::SideFace, "sideface", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        EXPECT_EQ(vtl::gui::typeKeyName(row.type), row.key);
        if (row.display)
            EXPECT_EQ(vtl::gui::typeDisplayName(row.type), row.display);
        else
            EXPECT_EQ(thrown([&] { vtl::gui::typeDisplayName(row.type); }), "ItemType display name not found");
    }
    // 0 and 67 are real kinds, UnknownType and Wrist, that have no key; 68 and -1 lie outside the
    // enumeration. All four must throw alike.
    for (int value : {0, 67, 68, -1}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(thrown([&] { vtl::gui::typeKeyName(static_cast<T>(value)); }), "ItemType string not found");
    }
}

TEST(TreeItemType, ObjectTypeConversions)
{
    using O = sdf::ObjectType;
    EXPECT_EQ(vtl::gui::instructionTypeToItemType(O::MoveL), T::MoveL);
    EXPECT_EQ(vtl::gui::instructionTypeToItemType(O::MoveAbsJ), T::MoveAbsJ);
    EXPECT_EQ(vtl::gui::instructionTypeToItemType(O::ActionInst), T::ActionInst);
    EXPECT_EQ(thrown([] { vtl::gui::instructionTypeToItemType(O::DataItem); }), "Instruction ObjectType not found");

    EXPECT_EQ(vtl::gui::operationTypeToItemType(O::GenericOperation), T::GenericOperation);
    EXPECT_EQ(vtl::gui::operationTypeToItemType(O::ProcessSubOperation), T::ProcessSubOperation);
    // Two object types end in the same kind, so the conversion cannot be reversed.
    EXPECT_EQ(vtl::gui::operationTypeToItemType(O::FeatureOperation), T::ProcessSubOperation);
    EXPECT_EQ(vtl::gui::operationTypeToItemType(O::ProcessOperation), T::ProcessOperation);
    EXPECT_EQ(thrown([] { vtl::gui::operationTypeToItemType(O::CompoundOperation); }),
              "Operation ObjectType not found");
}

TEST(TreeItemType, QmlEnumerationMatchesTheKinds)
{
    // QML sees the kinds through TreeModel's enumeration, while C++ code uses TreeItemType. Names
    // and numbers have to agree, or a delegate would compare with the wrong kind.
    const QMetaEnum kinds = QMetaEnum::fromType<vtl::gui::TreeModel::ItemType>();
    // 68 keys cover the values 0 to 67. With the count fixed, the checks at the start, in the
    // middle and at the end show an inserted or moved kind by its shifted number.
    ASSERT_EQ(kinds.keyCount(), 68);
    EXPECT_EQ(kinds.keyToValue("UnknownType"), 0);
    EXPECT_EQ(kinds.keyToValue("WObj_OFrame"), static_cast<int>(T::WObj_OFrame));
    EXPECT_EQ(kinds.keyToValue("ProcessSubOperation"), 62);
    EXPECT_EQ(kinds.keyToValue("Wrist"), 67);
}

TEST(TreeItemType, EveryKeyAndStatusHasItsIcon)
{
    vtl::gui::TreeModel model;
    const QStringList moves{"movel", "movec", "movej", "moveabsj"};
    // Stops short of 0 and 67, for which typeKeyName throws.
    for (int value = 1; value <= 66; ++value) {
        const auto type = static_cast<TreeItemType>(value);
        const QString key = vtl::gui::typeKeyName(type);
        // Starts with the empty status. Moves and mechanism rows replace it, as "movel" is tried
        // with "user" and "process" only, while a key such as "tool" keeps it and adds "library".
        QStringList statuses{QString()};
        if (moves.contains(key))
            statuses = {"user", "process"};
        else if (key == "mechanism")
            statuses = {"OK", "notOK"};
        else if (QStringList{"manipulator", "device", "tool", "smart_component"}.contains(key))
            statuses << "library";
        for (const QString& status : statuses) {
            const QString url = model.getNodeImage(type, status);
            SCOPED_TRACE(url.toStdString());
            const QString file = url.mid(3); // "qrc:/images/..." as ":/images/..."
            ASSERT_TRUE(QFile::exists(file));
            // Drawn, not blank.
            QImage image(file);
            // That the file exists does not mean it can be drawn: the image is also null when the
            // SVG is broken or Qt's SVG image plugin is absent.
            ASSERT_FALSE(image.isNull());
            // Counts the pixels that are not fully transparent. Asking for more than 10 keeps a
            // few stray dots from passing as an icon.
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    inked += qAlpha(image.pixel(x, y)) > 0;
            EXPECT_GT(inked, 10);
        }
    }
}

} // namespace
