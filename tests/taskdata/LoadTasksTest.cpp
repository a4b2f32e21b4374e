// Building the tasks of an opened station with "vtl.loadTasks".
#include "TaskDataFixture.h"

#include "plugins/taskdata/TaskDataAddon.h"
#include "qmlgui/model/NameManager.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace taskdatatest;

namespace {

// Answers a joint target's pose with its first joint value as x.
class PoseController : public tasktest::FakeController
{
public:
    using FakeController::FakeController;
    // Since x repeats the first joint value, a test can tell from a stored pose which joint values
    // were passed in. The first argument plays no part.
    Pose getJointTargetPose(unsigned, const vtl::rob::JointTargetA& target) override
    {
        return pose(target.robJointA.j1, 0, 0);
    }
};

// Runs with a PoseController registered under the id of the station's own controller, so that
// loading a task finds it by that id.
class LoadTasksTest : public TaskDataTest
{
protected:
    // The station's controller has to go first, because the replacement takes the same id.
    LoadTasksTest()
    {
        vtl::gui::gNameManager = &names;
        sdf::SdfManager::Remove(s.controllerId);
        sdf::SdfManager::Add(&controller);
    }
    // `names` and `controller` are destroyed after this body, so the global pointer and the
    // registry entry must be cleared here. The check is needed because a test may have removed the
    // controller already.
    ~LoadTasksTest() override
    {
        vtl::gui::gNameManager = nullptr;
        if (sdf::SdfManager::Exists(s.controllerId) && sdf::SdfManager::Get(s.controllerId) == &controller)
            sdf::SdfManager::Remove(s.controllerId);
    }

    // Takes the built task out, leaving its element in the station as a
    // saved document has it, and runs the action.
    void reload()
    {
        // The id and the element are read before the removal, as `task` must not be used after it.
        const unsigned id = task->getId();
        const auto element = task->getElement();
        vtl::task::Remove(id);
        s.station->append(element);
        task = nullptr;
        failure.clear();
        auto connection = QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed,
                                           [this](const QString&, const QString& text) { failure = text; });
        vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.loadTasks"));
        // Disconnected right after the action, so a later failure does not overwrite `failure`.
        QObject::disconnect(connection);
        // A failed ASSERT leaves this helper but not the calling test.
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        task = sdf::SdfManager::Get<vtl::task::Task>(id);
        ASSERT_NE(task, nullptr);
        s.own(id);
    }

    // Built with an empty pose, so a pose of 250 after the reload can only have been worked out
    // while loading.
    unsigned jointTarget(const std::string& name, double firstJoint)
    {
        vtl::rob::JointTargetA value;
        value.robJointA.j1 = firstJoint;
        return vtl::task::JointTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), value, name, {})->getId();
    }

    vtl::gui::NameManager names;
    PoseController controller{s.controllerId};
};

} // namespace

TEST_F(LoadTasksTest, JointTargetsGetTheirPosesAndTargetNumbersContinue)
{
    const unsigned j1 = jointTarget("JointTarget_1", 250);
    const unsigned j2 = jointTarget("JointTarget_2", -40);
    vtl::task::RobTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), {}, "Target_10");
    vtl::task::RobTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), {}, "Target_3");
    reload();
    EXPECT_DOUBLE_EQ(sdf::SdfManager::Get<vtl::task::JointTargetDataItem>(j1)->getPose().pos.x, 250);
    EXPECT_DOUBLE_EQ(sdf::SdfManager::Get<vtl::task::JointTargetDataItem>(j2)->getPose().pos.x, -40);
    // The highest number counts, not the last built or how many there are: Target_10 and Target_3
    // give 11.
    EXPECT_EQ(names.getNextTargetId(task->getId()), 11u);
}

TEST_F(LoadTasksTest, ATaskWithoutItsControllerLoadsWithoutJointTargetPoses)
{
    const unsigned j1 = jointTarget("JointTarget_1", 250);
    sdf::SdfManager::Remove(s.controllerId);
    reload();
    ASSERT_TRUE(sdf::SdfManager::Exists(j1));
    // Without a controller there is nothing to work the pose out from, so x stays 0, but the item
    // itself must still load.
    EXPECT_DOUBLE_EQ(sdf::SdfManager::Get<vtl::task::JointTargetDataItem>(j1)->getPose().pos.x, 0);
}

// Other plug-ins and the QML find the plug-in's fifteen pane types under
// "plugin.taskdata" 1.0, registered in their documented order.
TEST(TaskDataQmlTypes, TheFifteenPaneTypesAreRegisteredInOrder)
{
    plugin::taskdata::TaskDataAddon::RegisterQmlTypes();
    const char* names[] = {"CalcTargetConfModel",         "OperationTreeModel",     "EditConfigurationModel",
                           "EditInstructionPaneModel",    "TeachInstructionModel",  "ModifyExtJointModel",
                           "ModifyJointTargetModel",      "RobExtJointEditorModel", "CreateWobjModel",
                           "WobjsModel",                  "OptimizeModel",          "GridRenderer",
                           "ActionInstructionModel",      "TrackConfigurationModel",
                           "PositionerConfigurationModel"};
    // qmlTypeId answers -1 for an unknown type, so starting at -1 makes a missing first type fail
    // as well. For the others, a rising id proves both presence and order.
    int previous = -1;
    for (const char* name : names) {
        const int id = qmlTypeId("plugin.taskdata", 1, 0, name);
        EXPECT_GT(id, previous) << name;
        previous = id;
    }
    // The configuration section's model is the calculation model's, not one QML makes.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import plugin.taskdata\nConfDataConfigurationModel {}", QUrl());
    std::unique_ptr<QObject> made(component.create());
    // create() returns null when the type is unknown or cannot be created from QML.
    EXPECT_EQ(made, nullptr);
}
