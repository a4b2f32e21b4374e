// The user-library import pane's model: which named action each kind of
// library goes to, with which arguments.
#include "plugins/home/model/HomeMenuBarModel.h"
#include "plugins/home/model/ImportUserLibraryModel.h"

#include "esys/ActionManager.h"
#include "esys/MethodAction.h"
#include "rob/Pose.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QQuaternion>
#include <QVector3D>

namespace {

using plugin::home::ImportUserLibraryModel;

// Stands in for the import actions and notes what reaches them.
struct Recorder {
    // Each action gets a lambda holding this recorder's address, so the recorder must stay where
    // it was built until its destructor has run.
    Recorder()
    {
        for (const char* name : names)
            vtl::ActionManager::inst()->registerSlot(QString::fromLatin1(name), &receiver, [this, name] {
                // The arguments are read back from the receiver while the action runs, so each
                // call is stored with the values it was triggered with.
                calls.emplace_back(QString::fromLatin1(name), vtl::MethodAction::GetArgs(&receiver));
            });
    }
    // The action manager outlives the test, and a slot left behind would call into a destroyed
    // recorder.
    ~Recorder()
    {
        for (const char* name : names)
            vtl::ActionManager::inst()->unregisterSlot(QString::fromLatin1(name));
    }
    static constexpr const char* names[] = {"vtl.importManipulator", "vtl.importTool", "vtl.importDevice",
                                            "vtl.importSmartComponent"};
    QObject receiver;
    std::vector<std::pair<QString, QVariantList>> calls;
};

} // namespace

TEST(ImportUserLibrary, EachKindGoesToItsImportActionAndAnUnknownKindOnlyCloses)
{
    Recorder recorder;
    plugin::home::LibraryData data;
    data.setName(QStringLiteral("Grip"));
    data.setPath(QStringLiteral("/libs/Grip.vtlib"));
    const QVector3D at(10, 20, 30);
    // QQuaternion takes the scalar first, so this is a half turn about Z, which comes back as q4 =
    // 1 in the pose below.
    const QQuaternion turn(0, 0, 0, 1);
    // The order matters: the tool's call is expected at index 0 and the manipulator's at index 1.
    for (const char* type : {"Tool", "Manipulator", "Part"}) {
        ImportUserLibraryModel model;
        model.onOpenPane({QString::fromLatin1(type), QVariant::fromValue<QObject*>(&data)});
        EXPECT_EQ(model.name(), QStringLiteral("Grip"));
        EXPECT_EQ(model.path(), QStringLiteral("/libs/Grip.vtlib"));
        model.apply(QStringLiteral("Grip_1"), at, turn);
    }
    // This has to stop the test, since the lines below index both calls.
    ASSERT_EQ(recorder.calls.size(), 2u) << "\"Part\" imports nothing";
    const auto& [tool, toolArgs] = recorder.calls[0];
    EXPECT_EQ(tool, QStringLiteral("vtl.importTool"));
    ASSERT_EQ(toolArgs.size(), 4);
    EXPECT_EQ(toolArgs[0].toString(), QStringLiteral("Grip_1"));
    EXPECT_EQ(toolArgs[2].value<QVector3D>(), at);
    EXPECT_EQ(toolArgs[3].value<QQuaternion>(), turn);
    const auto& [arm, armArgs] = recorder.calls[1];
    EXPECT_EQ(arm, QStringLiteral("vtl.importManipulator"));
    // A tool gets position and rotation as two arguments, while a manipulator gets both folded
    // into one.
    ASSERT_EQ(armArgs.size(), 3) << "one pose";
    const auto pose = armArgs[2].value<vtl::rob::PoseTemplate<double>>();
    EXPECT_DOUBLE_EQ(pose.pos.y, 20);
    EXPECT_DOUBLE_EQ(pose.orient.q4, 1);
    // Type names are matched case-sensitively.
    EXPECT_EQ(ImportUserLibraryModel::TypeOf(QStringLiteral("tool")), ImportUserLibraryModel::LibraryType::InvalidType);
}
