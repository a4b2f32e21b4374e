// Teaching in the real main window, on the window fixture station with the
// process plug-in: a new generic operation made by the plug-in's action and
// given an empty path; its "Teach Instruction" opens the pane with the
// handle on the TCP; steps jog the robot, "Teach at last" and "Teach after
// instruction" record where it stands, the path editor plans and plays the
// taught moves, and undo and redo take the last taught move away and bring
// the same one back. An unreachable jog shows the carried part's ghost.
// Twenty panes in a row on a loaded machine each teach, step and teach again
// where the robot stands; at the singular home pose the steps are refused and
// the next target stays on the first.
#include "InstructionWindowFixture.h"
#include "support/HandlePick.h"

#include "plugins/process/command/MoveInstructionCommands.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/AttachmentManager.h"
#include "physics/World.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/WObjDataItem.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QVector3D>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace teach_instruction_window_test {

namespace {

using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using taskdatawindow::ActionDialog;
using taskdatawindow::Ids;

vtl::task::Task* fixtureTask()
{
    return sdf::SdfManager::ExistsAs<vtl::task::Task>(Ids::task) ? sdf::SdfManager::Get<vtl::task::Task>(Ids::task)
                                                                 : nullptr;
}

const QString kOperation = QStringLiteral("Teach_1");

// The operation the process plug-in's action makes, with the empty path its
// command gives it; made once.
vtl::task::PathOperation* teachOperation()
{
    static unsigned id = 0;
    if (id == 0) {
        id = vtl::ActionManager::inst()
                 ->invokeAction(QStringLiteral("vtl.createGenericOperation"), {Ids::task, kOperation, 0u})
                 .toUInt();
        if (id == 0)
            return nullptr;
        vtl::CommandManager::inst()->pushInternal(new plugin::process::CreateEmptyPathCommand(id));
        vtl::CommandManager::inst()->clear();
    }
    return sdf::SdfManager::ExistsAs<vtl::task::PathOperation>(id) ? sdf::SdfManager::Get<vtl::task::PathOperation>(id)
                                                                    : nullptr;
}

vtl::task::Path* fixturePath()
{
    auto* operation = teachOperation();
    return operation && operation->hasPath() ? sdf::SdfManager::Get<vtl::task::Path>(operation->getPathId()) : nullptr;
}

// The path editor's model as QML reaches it.
QObject* pathEditor()
{
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    return engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QStringLiteral("pathEditorModel")))
                  : nullptr;
}

// An item of that name below `item`, shown or not: the pane's groups may lie
// outside its view.
QQuickItem* below(QQuickItem* item, const QString& name)
{
    if (!item || item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = below(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* inPane(const QString& name)
{
    return below(korvelle::test::FindByObjectName(QStringLiteral("teachInstructionPane")), name);
}

// The TCP position that the pane's pose editor shows, to its two decimals.
vtl::rob::Pose editorPose()
{
    QQuickItem* input = below(inPane(QStringLiteral("teachPoseEditor")), QStringLiteral("positionInput"));
    vtl::rob::Pose pose;
    if (!input) {
        ADD_FAILURE() << "no position input in the pane's pose editor";
        return pose;
    }
    pose.pos = {input->property("xValue").toDouble(), input->property("yValue").toDouble(),
                input->property("zValue").toDouble()};
    return pose;
}

// Chooses the entry of that text in the pane's list, with a click on the
// list and one on the entry; on a loaded machine the list may open late, and
// the user clicks again.
bool choose(const char* list, const QString& text)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        QQuickItem* box = korvelle::test::FindByObjectName(QString::fromLatin1(list));
        if (!box || !korvelle::test::ClickItem(box))
            return false;
        QQuickItem* entry = korvelle::test::FindShown(text, QStringLiteral("listBox_Item"));
        if (entry && korvelle::test::ClickItem(entry) &&
            QTest::qWaitFor([box, text] { return box->property("displayText").toString() == text; }, 3000))
            return true;
    }
    return false;
}

// 1 + the highest N of the task's "Target_N" robot targets.
unsigned nextTargetNumber(vtl::task::Task* task)
{
    unsigned highest = 0;
    for (vtl::task::DataItem* item : task->getDataItems()) {
        const std::string& name = item->getName();
        if (dynamic_cast<vtl::task::RobTargetDataItem*>(item) && name.rfind("Target_", 0) == 0)
            highest = std::max(highest, unsigned(std::stoul(name.substr(7))));
    }
    return highest + 1;
}

// A torch's TCP as attaching a torch gives it: tool data on the wrist, off
// the flange's axis and turned; made once.
vtl::task::ToolDataItem* torchData()
{
    static unsigned id = 0;
    if (id == 0) {
        vtl::rob::ToolData data;
        data.tframe = vtl::rob::Pose(vtl::rob::PosTemplate<double>(10, 0, 180),
                                     vtl::rob::OrientTemplate<double>(0.9659258, 0, 0.258819, 0));
        id = vtl::task::ToolDataItem::Build(fixtureTask(), sdf::SdfManager::GenerateNextId(), data, "torch")->getId();
    }
    return sdf::SdfManager::Get<vtl::task::ToolDataItem>(id);
}

// Joints away from the stretched-out home pose, where the wrist is singular.
vtl::rob::JointTargetA bentJoints()
{
    vtl::rob::JointTargetA bent;
    for (unsigned axis = 1; axis <= 6; ++axis)
        bent.robJointA.setJointValue(axis, std::array<double, 6>{20, 10, 10, 20, 40, 20}[axis - 1]);
    return bent;
}

// Sends the robot to those joints through its controller, whose joints the
// taught targets take; false when it does not get there.
bool jumpRobot(const vtl::rob::JointTargetA& joints)
{
    fixtureTask()->getController()->jumpToJointTarget(Ids::task, joints, 0);
    return QTest::qWaitFor([&] {
        const vtl::rob::RobJointA at = vtl::physics::GetRobJoint(Ids::robot);
        for (unsigned axis = 1; axis <= 6; ++axis)
            if (std::abs(at.getJointValue(axis) - joints.robJointA.getJointValue(axis)) > 1e-6)
                return false;
        return true;
    }, 5000);
}

// The pane's model, reached through its properties: the plug-in carries its
// own copy of the class.
struct Model
{
    QObject* object = nullptr;
    QVariant get(const char* name) const { return object->property(name); }
    bool pending() const { return get("motionPending").toBool(); }
};

double distance(const vtl::rob::Pose& a, const vtl::rob::Pose& b)
{
    return std::hypot(a.pos.x - b.pos.x, a.pos.y - b.pos.y, a.pos.z - b.pos.z);
}

class TeachInstructionWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        window = taskdatawindow::OpenWithStation("Teach.msln", [](vtl::task::Task*, vtl::task::Path*) {}, opened,
                                                 {QStringLiteral(PROCESS_PLUGIN_FILE)}, true);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
        ASSERT_NE(fixtureTask(), nullptr);
        ASSERT_NE(fixturePath(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(kOperation) != nullptr; }, 5000));
        if (fixturePath()->size() == 0)
            ASSERT_TRUE(jumpRobot(bentJoints()));
    }

    // Opens the pane from the operation's menu; its model, or null.
    Model openPane()
    {
        // A right click on a row that the tree is making anew (an undo
        // has just taken moves from it) may open no menu: the user clicks again.
        bool entered = false;
        for (int attempt = 0; attempt < 3 && !entered; ++attempt) {
            entered = taskdatawindow::MenuEntry(kOperation, QStringLiteral("Teach Instruction"));
            if (!entered) {
                QTest::keyClick(korvelle::test::MainWindow(), Qt::Key_Escape);
                korvelle::test::Settle();
            }
        }
        if (!entered) {
            ADD_FAILURE() << "no \"Teach Instruction\" entry on " << kOperation.toStdString();
            return {};
        }
        QQuickWindow* dialog = ActionDialog();
        if (!dialog || !QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000)) {
            ADD_FAILURE() << "the action dialog did not open";
            return {};
        }
        QQuickItem* pane = FindByObjectName(QStringLiteral("teachInstructionPane"));
        if (!pane) {
            ADD_FAILURE() << "no teach pane in the dialog";
            return {};
        }
        return {pane->property("model").value<QObject*>()};
    }

    // Clicks the pane's button and waits for the robot's answer.
    bool click(const char* name, const Model& model)
    {
        return korvelle::test::ClickWhenEnabled(QString::fromLatin1(name)) &&
               QTest::qWaitFor([&model] { return !model.pending(); }, 5000);
    }

    vtl::rob::Pose tcp() { return vtl::physics::GetWorldPose(fixtureTask()->getTool0()->getId()); }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

} // namespace

// The teach, modify, delete and handle keys sit on the title colour whatever
// their state, and the tip of a key the pointer rests on shows just below it.
TEST_F(TeachInstructionWindowTest, TheTeachKeysSitOnTheTitleColourWithTheirTipJustBelow)
{
    const Model model = openPane();
    ASSERT_NE(model.object, nullptr);
    const QString title = QStringLiteral("#2c3139");  // the theme's title colour
    for (const char* name :
         {"teachBefore", "teachAfter", "teachAtLast", "modifyInstruction", "deleteInstruction", "switchHandle"}) {
        QQuickItem* key = FindByObjectName(QString::fromLatin1(name));
        ASSERT_NE(key, nullptr) << name;
        auto* face = key->property("background").value<QQuickItem*>();
        ASSERT_NE(face, nullptr) << name;
        EXPECT_EQ(face->property("color").value<QColor>().name(), title) << name << (key->isEnabled() ? " on" : " off");
    }
    QQuickItem* atLast = FindByObjectName(QStringLiteral("teachAtLast"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atLast->isEnabled(); }, 5000));
    QTest::mouseMove(ActionDialog(), korvelle::test::Centre(atLast) + QPoint(1, 1));
    QTest::mouseMove(ActionDialog(), korvelle::test::Centre(atLast));
    QQuickItem* tip = FindShown(QStringLiteral("Teach at last"));
    ASSERT_NE(tip, nullptr);
    while (tip && !tip->inherits("QQuickPopupItem"))
        tip = tip->parentItem();
    ASSERT_NE(tip, nullptr) << "the text is no tip";
    EXPECT_EQ(tip->mapToScene(QPointF(0, 0)), atLast->mapToScene(QPointF(0, atLast->height() + 2)))
        << "left edges aligned, 2 pixels below the key";
    Screenshot(QStringLiteral("teach_keys_tip"), ActionDialog());
    QTest::mouseMove(ActionDialog(), QPoint(5, 5));
}

TEST_F(TeachInstructionWindowTest, DraggingTheHandlesArrowJogsTheTcpAlongItsOwnAxis)
{
    const Model model = openPane();
    ASSERT_NE(model.object, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending(); }, 5000));
    ASSERT_TRUE(click("teachAxisZ", model));
    korvelle::test::Settle(10);
    QQuickItem* view = FindByObjectName(QStringLiteral("ogreitemMouseArea"));
    ASSERT_NE(view, nullptr);
    const QPointF arrow = korvelle::test::HandlePart(view, vtl::visual::DragHandle::HandleType::X);
    ASSERT_GE(arrow.x(), 0) << "the handle's X arrow is not in view";
    const vtl::rob::Pose before = tcp();

    // What the 3D view's mouse area hands the mouse handler, in view coordinates.
    auto* mouse = vtl::gui::MouseHandler::Get();
    const float x = float(arrow.x());
    const float y = float(arrow.y());
    mouse->onMouseMove(x, y, 0, 0);
    mouse->onMousePress(x, y, Qt::LeftButton, 0);
    // Pressing the X arrow chose the axis X.
    EXPECT_EQ(model.get("axis").toInt(), 0);
    for (int dx = 10; dx <= 60; dx += 10) {
        mouse->onMouseMove(x + dx, y + dx / 3.0f, Qt::LeftButton, 0);
        QTest::qWait(30);
    }
    mouse->onMouseRelease(x + 60, y + 20, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending(); }, 5000));
    // The robot has taken the last asked pose when the pane's value and the TCP agree.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::abs(std::abs((before.inverse() * tcp()).pos.x) - std::abs(model.get("translationValue").toDouble())) < 0.01;
    }, 5000));
    korvelle::test::Settle(4);
    // Along the tool's own X by the value the pane shows, nowhere else.
    const vtl::rob::Pose moved = before.inverse() * tcp();
    EXPECT_GT(std::abs(moved.pos.x), 1);
    EXPECT_NEAR(moved.pos.y, 0, 1e-2);
    EXPECT_NEAR(moved.pos.z, 0, 1e-2);
    EXPECT_NEAR(model.get("translationValue").toDouble(), moved.pos.x, 0.01);
    Screenshot(QStringLiteral("teach_dragged"));
    // The robot goes back where it stood for the tests that follow.
    model.object->setProperty("translationStep", std::abs(moved.pos.x));
    ASSERT_TRUE(click(moved.pos.x > 0 ? "teachBackward" : "teachForward", model));
    EXPECT_TRUE(QTest::qWaitFor([&] { return distance(tcp(), before) < 0.01; }, 5000)) << distance(tcp(), before);
    QMetaObject::invokeMethod(ActionDialog(), "close");
    ASSERT_TRUE(QTest::qWaitFor([] { return !ActionDialog()->isVisible(); }, 5000));
}

TEST_F(TeachInstructionWindowTest, AnUnreachableJogReportsItsCodeShowsTheGhostAndTheNextGoodJogHidesIt)
{
    // The robot carries the block, whose ghost shows where it cannot go.
    const vtl::rob::Pose blockAt = vtl::physics::GetWorldPose(Ids::block);
    vtl::layout::AttachmentManager::inst()->attach(
        Ids::block, Ids::wrist, vtl::physics::GetWorldPose(Ids::wrist).inverse() * blockAt);
    Model model;
    if (QQuickItem* pane = korvelle::test::FindByObjectNameNow(QStringLiteral("teachInstructionPane")); pane && ActionDialog()->isVisible())
        model = {pane->property("model").value<QObject*>()};
    else
        model = openPane();
    ASSERT_NE(model.object, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending(); }, 5000));
    auto* scene = vtl::visual::Scene::Get();
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> events;
    auto connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                       &vtl::broker::SignalBrokerPrivate::reportEvent,
                                       [&](std::string id, std::string, std::string, std::string) { events.push_back(id); });
    const vtl::rob::Pose before = tcp();
    ASSERT_TRUE(click("teachAxisX", model));
    model.object->setProperty("translationStep", 2500.0);
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().rfind("5", 0), 0u) << events.back();
    EXPECT_LT(distance(tcp(), before), 1e-6);
    // The scene shows it with its next frame.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        korvelle::test::Settle(1);
        return scene->isCopiedVisualVisible();
    }, 3000));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("teach_unreachable"));
    // The answer came: teaching is offered again.
    EXPECT_TRUE(model.get("teachAtLastEnabled").toBool());

    // The handle stays at the asked pose: the step back is one the robot
    // can take, and it hides the ghost.
    const std::size_t reported = events.size();
    ASSERT_TRUE(click("teachBackward", model));
    EXPECT_EQ(events.size(), reported);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        korvelle::test::Settle(1);
        return !scene->isCopiedVisualVisible();
    }, 3000));
    EXPECT_LT(distance(tcp(), before), 1e-3);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("teach_reachable_again"));

    QObject::disconnect(connection);
    QMetaObject::invokeMethod(ActionDialog(), "close");
    vtl::layout::AttachmentManager::inst()->detachSource(Ids::block, blockAt);
}

TEST_F(TeachInstructionWindowTest, StepsTeachAtLastAndAfterPlayTheTaughtMovesAndUndoRedoTheLastOne)
{
    vtl::task::Path* path = fixturePath();
    ASSERT_EQ(path->size(), 0u);
    const Model model = openPane();
    ASSERT_NE(model.object, nullptr);
    EXPECT_TRUE(korvelle::test::PaneAreaIsDark(ActionDialog()));
    EXPECT_TRUE(model.get("errorText").toString().isEmpty()) << model.get("errorText").toString().toStdString();
    EXPECT_TRUE(model.get("isPathEmpty").toBool());
    EXPECT_EQ(model.get("robholdStatus").toInt(), 1);  // the robot holds the tool
    EXPECT_FALSE(FindByObjectName(QStringLiteral("teachAfter"))->isEnabled());
    {
        // Disabled, it looks so, and its tip says why.
        QQuickItem* after = FindByObjectName(QStringLiteral("teachAfter"));
        QQuickItem* picture = after->findChild<QQuickItem*>(QStringLiteral("picture"));
        ASSERT_NE(picture, nullptr);
        // Darkened through its layer's effect, at full opacity.
        QObject* layer = picture->property("layer").value<QObject*>();
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->property("enabled").toBool()) << "a disabled button looks disabled";
        EXPECT_EQ(picture->opacity(), 1.0);
        QTest::mouseMove(ActionDialog(), korvelle::test::Centre(after));
        const QString tip = QStringLiteral("Teach after instruction\nThe path is empty: Teach at last adds the first move");
        EXPECT_NE(FindShown(tip), nullptr) << after->property("tips").toString().toStdString();
        Screenshot(QStringLiteral("teach_after_disabled_tip"), ActionDialog());
        // With MoveC chosen no key teaches, and their tips say how a
        // circular move is made.
        QQuickItem* types = FindByObjectName(QStringLiteral("motionTypeList"));
        ASSERT_TRUE(ClickItem(types));
        ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("MoveC")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return types->property("displayText").toString() == "MoveC"; }, 3000));
        QQuickItem* atLast = FindByObjectName(QStringLiteral("teachAtLast"));
        EXPECT_FALSE(atLast->isEnabled());
        QTest::mouseMove(ActionDialog(), korvelle::test::Centre(atLast));
        const QString circular = QStringLiteral(
            "Teach at last\nA circular move is not taught:\nselect two moves, then Convert to Move Circular");
        EXPECT_NE(FindShown(circular), nullptr) << atLast->property("tips").toString().toStdString();
        Screenshot(QStringLiteral("teach_movec_tip"), ActionDialog());
        ASSERT_TRUE(ClickItem(types));
        ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("MoveL")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return types->property("displayText").toString() == "MoveL"; }, 3000));
        QTest::mouseMove(ActionDialog(), QPoint(5, 5));
    }
    EXPECT_FALSE(FindByObjectName(QStringLiteral("modifyInstruction"))->isEnabled());
    EXPECT_EQ(FindByObjectName(QStringLiteral("motionTypeList"))->property("displayText").toString(),
              QStringLiteral("MoveL"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending(); }, 5000));
    // The handle stands on the TCP: the pose editor shows where it is.
    EXPECT_LT(distance(editorPose(), tcp()), 0.01);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("teach_opened"));

    const vtl::rob::Pose start = tcp();
    ASSERT_TRUE(click("teachAxisX", model));
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_TRUE(QTest::qWaitFor([&] { return distance(tcp(), start) > 19; }, 5000));
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_TRUE(QTest::qWaitFor([&] { return distance(tcp(), start) > 39; }, 5000));
    EXPECT_NEAR(distance(tcp(), start), 40, 1e-3);
    EXPECT_DOUBLE_EQ(model.get("translationValue").toDouble(), 40);
    // The pane hears of the reached pose after the robot's answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return distance(editorPose(), tcp()) < 0.01; }, 3000))
        << distance(editorPose(), tcp());

    const unsigned number = nextTargetNumber(fixtureTask());
    ASSERT_TRUE(click("teachAtLast", model));
    ASSERT_EQ(path->size(), 1u);
    // The step boxes start again from zero.
    for (const char* box : {"translationValue", "rotationValue"})
        EXPECT_EQ(FindByObjectName(QString::fromLatin1(box))->property("text").toString(), "0") << box;
    auto* first = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getType(), sdf::ObjectType::MoveL);
    EXPECT_EQ(first->getElement()->asString("source"), "user");
    const std::string firstName = first->getTargetItem()->getName();
    EXPECT_EQ(firstName, "Target_" + std::to_string(number));
    EXPECT_NE(FindShown(QString::fromStdString("movel " + firstName)), nullptr);
    // The target is the TCP in the work object's object frame.
    auto* wobj = dynamic_cast<vtl::task::WObjDataItem*>(first->getWObjItem());
    ASSERT_NE(wobj, nullptr);
    const vtl::rob::Pose objectFrame = vtl::physics::GetWorldPose(wobj->getId()) * wobj->getWobjDataAsIs().oframe;
    EXPECT_LT(distance(first->getTargetItem()->getPose(), objectFrame.inverse() * tcp()), 1e-3);
    EXPECT_LT(distance(vtl::physics::GetWorldPose(first->getTargetItemId()), tcp()), 1e-3);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("teach_at_last"));

    ASSERT_TRUE(click("teachAxisZ", model));
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_TRUE(click("teachAfter", model));
    ASSERT_TRUE(click("teachAxisY", model));
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_TRUE(click("teachAfter", model));
    ASSERT_EQ(path->size(), 3u);
    std::vector<unsigned> targets;
    for (unsigned i = 0; i < 3; ++i) {
        auto* move = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(i));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getTargetItem()->getName(), "Target_" + std::to_string(number + i));
        targets.push_back(move->getTargetItemId());
    }
    auto* last = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(2));
    const unsigned lastId = last->getId();
    const unsigned lastTarget = last->getTargetItemId();
    const std::string lastName = last->getTargetItem()->getName();
    const vtl::rob::Pose lastPose = last->getTargetItem()->getPose();
    EXPECT_NEAR(distance(vtl::physics::GetWorldPose(lastTarget), vtl::physics::GetWorldPose(targets[1])), 20, 1e-3);
    EXPECT_TRUE(FindByObjectName(QStringLiteral("modifyInstruction"))->isEnabled());
    korvelle::test::Settle();
    Screenshot(QStringLiteral("teach_after"));
    Screenshot(QStringLiteral("teach_after_pane"), ActionDialog());

    ASSERT_TRUE(taskdatawindow::ClickUndo());
    ASSERT_TRUE(QTest::qWaitFor([&] { return path->size() == 2u; }, 3000));
    EXPECT_FALSE(sdf::SdfManager::Exists(lastTarget));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return path->size() == 3u; }, 3000));
    auto* again = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(2));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getId(), lastId);
    EXPECT_EQ(again->getTargetItemId(), lastTarget);
    EXPECT_EQ(again->getTargetItem()->getName(), lastName);
    EXPECT_LT(distance(again->getTargetItem()->getPose(), lastPose), 1e-9);

    // The path editor plans the taught moves and plays the robot through them.
    QMetaObject::invokeMethod(ActionDialog(), "close");
    ASSERT_TRUE(QTest::qWaitFor([] { return !ActionDialog()->isVisible(); }, 5000));
    ASSERT_NE(pathEditor(), nullptr);
    ASSERT_TRUE(korvelle::test::ClickText(kOperation));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("addPathButton")));
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("teach_added_to_editor"));
    std::vector<std::string> planEvents;
    auto planConnection = QObject::connect(
        vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::reportMotionEvent,
        [&](std::string id, uint inst, std::string b) { planEvents.push_back(id + " " + std::to_string(inst) + " " + b); });
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("planButton")));
    korvelle::test::Settle(4);
    for (const auto& e : planEvents)
        ADD_FAILURE() << "planning reported " << e;
    QObject::disconnect(planConnection);
    ASSERT_TRUE(QTest::qWaitFor([] { return pathEditor()->property("planned").toBool(); }, 10000));
    std::vector<vtl::rob::Pose> goals;
    for (const unsigned id : targets)
        goals.push_back(vtl::physics::GetWorldPose(id));
    std::vector<double> closest(goals.size(), 1e9);
    // Sampled at each joint change where it is made, not when the window
    // polls: under load a poll can miss the pass by a target.
    std::mutex sampleMutex;
    const auto sample = [&] {
        const vtl::rob::Pose at = tcp();
        std::lock_guard lock(sampleMutex);
        for (std::size_t i = 0; i < goals.size(); ++i)
            closest[i] = std::min(closest[i], distance(at, goals[i]));
        return closest[0];
    };
    auto sampleConnection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                             &vtl::broker::SignalBrokerPrivate::jointValueChanged, [&](uint) { sample(); });
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("playForwardButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return pathEditor()->property("inMotion").toBool(); }, 3000));
    bool shot = false;
    const bool ended = QTest::qWaitFor([&] {
        if (!shot && sample() < 12) {
            shot = true;
            Screenshot(QStringLiteral("teach_playing"));
        }
        return !pathEditor()->property("inMotion").toBool();
    }, 60000);
    QObject::disconnect(sampleConnection);
    ASSERT_TRUE(ended);
    // Within the taught zone of the first two, at the last.
    EXPECT_LT(closest[0], 12) << closest[0];
    EXPECT_LT(closest[1], 12) << closest[1];
    // The run's last pose may reach the window just after its end is told.
    EXPECT_TRUE(QTest::qWaitFor([&] { return distance(tcp(), goals[2]) < 1; }, 3000)) << distance(tcp(), goals[2]);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("teach_played"));
}

// The dialog is not modal: an undo takes the move the pane stands on away
// while it stays open. The pane then teaches only at last, and its navigator
// steps nowhere; "Teach after instruction" comes back with the move that
// "Teach at last" makes.
TEST_F(TeachInstructionWindowTest, AnUndoneTeachLeavesThePaneWithoutTheMoveUntilTheNextTeachAtLast)
{
    vtl::task::Path* path = fixturePath();
    const Model model = openPane();
    ASSERT_NE(model.object, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending(); }, 5000));
    // Two taught moves: the undo leaves the path with one.
    ASSERT_TRUE(click("teachAxisZ", model));
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_TRUE(click("teachAtLast", model));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending(); }, 5000));
    const std::size_t before = path->size();
    ASSERT_GE(before, 1u);
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_TRUE(click("teachAtLast", model));
    ASSERT_EQ(path->size(), before + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending(); }, 5000));
    ASSERT_TRUE(FindByObjectName(QStringLiteral("teachAfter"))->isEnabled());

    ASSERT_TRUE(taskdatawindow::ClickUndo());
    ASSERT_TRUE(QTest::qWaitFor([&] { return path->size() == before; }, 3000));
    QQuickItem* after = FindByObjectName(QStringLiteral("teachAfter"));
    ASSERT_TRUE(QTest::qWaitFor([after] { return !after->isEnabled(); }, 3000));
    EXPECT_FALSE(FindByObjectName(QStringLiteral("teachBefore"))->isEnabled());
    // The navigator keeps its steps: a step from nothing goes nowhere.
    EXPECT_TRUE(FindByObjectName(QStringLiteral("nextInstBtn"))->isEnabled());
    // The path still has a move: "Delete instruction" stays on, and deletes
    // nothing while the pane stands on no instruction.
    QQuickItem* remove = FindByObjectName(QStringLiteral("deleteInstruction"));
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(FindByObjectName(QStringLiteral("teachAtLast"))->isEnabled());
    EXPECT_TRUE(FindByObjectName(QStringLiteral("instName"))->property("text").toString().isEmpty());
    // A click on the disabled button teaches nothing, one on the navigator's
    // next step stands on nothing still.
    ClickItem(after);
    ClickItem(remove);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("nextInstBtn"))));
    korvelle::test::Settle();
    EXPECT_EQ(path->size(), before);
    EXPECT_TRUE(FindByObjectName(QStringLiteral("instName"))->property("text").toString().isEmpty());
    Screenshot(QStringLiteral("teach_undone_pane"), ActionDialog());

    // Standing on nothing, the navigator's last step goes nowhere; "Teach at
    // last" stands on the move it made.
    ClickItem(FindByObjectName(QStringLiteral("lastInstBtn")));
    korvelle::test::Settle();
    EXPECT_TRUE(FindByObjectName(QStringLiteral("instName"))->property("text").toString().isEmpty());
    ASSERT_TRUE(click("teachAtLast", model));
    EXPECT_EQ(path->size(), before + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending() && after->isEnabled(); }, 5000));
    EXPECT_FALSE(FindByObjectName(QStringLiteral("instName"))->property("text").toString().isEmpty());
    korvelle::test::Settle();
    Screenshot(QStringLiteral("teach_after_undone"), ActionDialog());
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(path->size(), before);
    QMetaObject::invokeMethod(ActionDialog(), "close");
    ASSERT_TRUE(QTest::qWaitFor([] { return !ActionDialog()->isVisible(); }, 5000));
}

// The pane's title is its own; a typed TCP pose applied with "Set Tcp Pose"
// moves the robot there; on a path whose moves use a tool and a work object
// of their own, the lists show them and taught moves take them.
TEST_F(TeachInstructionWindowTest, TaughtMovesTakeThePathsToolAndWorkObjectAndATypedTcpPoseIsApplied)
{
    vtl::task::Task* task = fixtureTask();
    vtl::task::Path* path = fixturePath();
    ASSERT_EQ(path->size(), 0u);
    {
        const Model model = openPane();
        ASSERT_NE(model.object, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending(); }, 5000));
        EXPECT_EQ(ActionDialog()->property("title").toString(), QStringLiteral("Teach Instruction"));
        // "Set Tcp Pose": the editor's pose 15 mm higher, applied.
        const vtl::rob::Pose before = tcp();
        QQuickItem* editor = inPane(QStringLiteral("teachPoseEditor"));
        ASSERT_NE(editor, nullptr);
        const vtl::rob::Pose shown = editorPose();
        QMetaObject::invokeMethod(editor, "setPos", Q_ARG(QVariant, QVariant::fromValue(QVector3D(
                                                        float(shown.pos.x), float(shown.pos.y), float(shown.pos.z + 15)))));
        ASSERT_TRUE(click("teachApplyPose", model));
        EXPECT_TRUE(model.get("errorText").toString().isEmpty()) << model.get("errorText").toString().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(tcp().pos.z - before.pos.z - 15) < 0.05; }, 5000))
            << tcp().pos.z - before.pos.z;
        EXPECT_LT(std::hypot(tcp().pos.x - before.pos.x, tcp().pos.y - before.pos.y), 0.05);
        korvelle::test::Settle();
        Screenshot(QStringLiteral("teach_tcp_pose_applied"), ActionDialog());
        QMetaObject::invokeMethod(ActionDialog(), "close");
        ASSERT_TRUE(QTest::qWaitFor([] { return !ActionDialog()->isVisible(); }, 5000));
    }

    vtl::rob::ToolData gunData;
    gunData.tframe.pos = {0, 0, 120};
    auto* gun = vtl::task::ToolDataItem::Build(task, sdf::SdfManager::GenerateNextId(), gunData, "gun");
    // Two moves near the TCP, in Workobject_1 with the gun.
    const vtl::rob::Pose at = vtl::physics::GetWorldPose(gun->getId());
    std::vector<vtl::rob::Pose> poses{at, at};
    poses[1].pos.x += 20;
    vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("Process"));
    ASSERT_NE(spec, nullptr);
    unsigned zone = 0;
    for (vtl::task::DataItem* item : task->getDataItems())
        if (item->getName() == "z10")
            zone = item->getId();
    ASSERT_TRUE(QMetaObject::invokeMethod(spec->plugin(), "createInstructions", Q_ARG(int, 32),
                                          Q_ARG(std::vector<vtl::rob::Pose>, poses), Q_ARG(uint, teachOperation()->getId()),
                                          Q_ARG(uint, task->getSpeedId("v100")), Q_ARG(uint, zone),
                                          Q_ARG(uint, Ids::wobj1), Q_ARG(uint, gun->getId())));
    path = fixturePath();
    ASSERT_EQ(path->size(), 2u);

    const Model model = openPane();
    ASSERT_NE(model.object, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending(); }, 5000));
    EXPECT_EQ(model.get("tooldataId").toUInt(), gun->getId());
    EXPECT_EQ(model.get("wobjId").toUInt(), Ids::wobj1);
    EXPECT_EQ(inPane(QStringLiteral("teachToolList"))->property("displayText").toString(), QStringLiteral("gun"));
    EXPECT_EQ(inPane(QStringLiteral("teachWobjList"))->property("displayText").toString(), QStringLiteral("Workobject_1"));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("teach_path_data"), ActionDialog());
    ASSERT_TRUE(click("teachAtLast", model));
    ASSERT_EQ(path->size(), 3u);
    auto* taught = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(2));
    ASSERT_NE(taught, nullptr);
    EXPECT_EQ(taught->getToolItemId(), gun->getId());
    EXPECT_EQ(taught->getWObjItemId(), Ids::wobj1);
    QMetaObject::invokeMethod(ActionDialog(), "close");
}


// The codes of the motion layer's refusals ("5..."), reported while it lives.
struct MotionRefusals
{
    MotionRefusals()
    {
        connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                      &vtl::broker::SignalBrokerPrivate::reportEvent,
                                      [this](std::string id, std::string, std::string, std::string) {
                                          if (id.rfind("5", 0) == 0)
                                              codes.push_back(id);
                                      });
    }
    ~MotionRefusals() { QObject::disconnect(connection); }
    MotionRefusals(const MotionRefusals&) = delete;
    MotionRefusals& operator=(const MotionRefusals&) = delete;

    std::vector<std::string> codes;
    QMetaObject::Connection connection;
};

// Two busy loops beside the window while it lives: on a two-core machine the
// window's events, the motion thread and the engine's thread then wait their
// turns as on a loaded one, and a parallel run of the suite is loaded already.
class BusyLoops
{
public:
    BusyLoops()
    {
        for (int i = 0; i < 2; ++i)
            loops.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyLoops()
    {
        stop = true;
        for (std::thread& loop : loops)
            loop.join();
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::atomic<bool> stop{false};
    std::vector<std::thread> loops;
};

// As a user teaches in a pane just opened: the torch and the work object
// chosen in its lists, "Teach at last", the Z axis and five steps back,
// "Teach at last" again, each key clicked once it is enabled. Each taught
// target is where the torch's TCP stands when its key is pressed, and the
// second lies the five steps back along the first one's own Z: twenty panes
// in a row, on a loaded machine.
TEST_F(TeachInstructionWindowTest, TeachAtLastAfterStepsInAFreshPaneTakesTheRobotsPoseOnALoadedMachine)
{
    vtl::task::Path* path = fixturePath();
    ASSERT_EQ(path->size(), 0u);
    vtl::task::ToolDataItem* torch = torchData();
    const auto torchTcp = [torch] { return vtl::physics::GetWorldPose(torch->getId()); };
    auto* wobj = dynamic_cast<vtl::task::WObjDataItem*>(sdf::SdfManager::Get(Ids::wobj1));
    ASSERT_NE(wobj, nullptr);
    // A refused step would leave the robot where it stood: none may be.
    const MotionRefusals refused;

    const BusyLoops load;
    for (int round = 0; round < 20 && !HasFailure(); ++round) {
        SCOPED_TRACE("pane " + std::to_string(round + 1));
        ASSERT_TRUE(jumpRobot(bentJoints()));
        const Model model = openPane();
        ASSERT_NE(model.object, nullptr);
        ASSERT_TRUE(choose("teachToolList", QStringLiteral("torch")));
        ASSERT_TRUE(choose("teachWobjList", QStringLiteral("Workobject_1")));

        std::vector<vtl::rob::Pose> pressedAt;
        const auto teachAtLast = [&] {
            QQuickItem* key = FindByObjectName(QStringLiteral("teachAtLast"));
            if (!key || !QTest::qWaitFor([key] { return key->isEnabled(); }, 5000))
                return false;
            pressedAt.push_back(torchTcp());
            return ClickItem(key);
        };
        ASSERT_TRUE(teachAtLast());
        ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("teachAxisZ")));
        for (int step = 0; step < 5; ++step)
            ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("teachBackward")));
        ASSERT_TRUE(teachAtLast());
        ASSERT_EQ(path->size(), 2u);
        EXPECT_TRUE(refused.codes.empty()) << refused.codes.front();

        // The targets are the TCP in the work object's object frame.
        const vtl::rob::Pose objectFrame = vtl::physics::GetWorldPose(Ids::wobj1) * wobj->getWobjDataAsIs().oframe;
        for (unsigned i = 0; i < 2; ++i) {
            auto* move = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(i));
            ASSERT_NE(move, nullptr);
            EXPECT_EQ(move->getToolItemId(), torch->getId());
            EXPECT_EQ(move->getWObjItemId(), Ids::wobj1);
            EXPECT_LT(distance(objectFrame * move->getTargetItem()->getPose(), pressedAt[i]), 1e-3)
                << move->getTargetItem()->getName();
        }
        // Five steps of 20 mm back along the TCP's own Z.
        const vtl::rob::Pose moved = pressedAt[0].inverse() * pressedAt[1];
        EXPECT_NEAR(moved.pos.z, -100, 1e-3);
        EXPECT_NEAR(std::hypot(moved.pos.x, moved.pos.y), 0, 1e-3);

        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending(); }, 5000));
        vtl::CommandManager::inst()->undo();
        vtl::CommandManager::inst()->undo();
        ASSERT_EQ(path->size(), 0u);
        QMetaObject::invokeMethod(ActionDialog(), "close");
        ASSERT_TRUE(QTest::qWaitFor([] { return !ActionDialog()->isVisible(); }, 5000));
    }
    vtl::CommandManager::inst()->clear();
}

// The same keys with the robot at its home pose, stretched out with its
// fifth axis at zero: the wrist is singular there, so the motion layer
// refuses every step. The pane tells each refusal and shows in its pose
// editor where the steps would have put the TCP, but the robot stays;
// "Teach at last" takes where the robot stands, so the second target is the
// first one's pose.
TEST_F(TeachInstructionWindowTest, StepsRefusedAtTheSingularHomePoseLeaveTheRobotAndTheNextTargetWhereTheyWere)
{
    vtl::task::Path* path = fixturePath();
    ASSERT_EQ(path->size(), 0u);
    vtl::task::ToolDataItem* torch = torchData();
    vtl::rob::JointTargetA home;
    for (unsigned axis = 1; axis <= 6; ++axis)
        home.robJointA.setJointValue(axis, 0);
    ASSERT_TRUE(jumpRobot(home));
    const MotionRefusals refused;
    const Model model = openPane();
    ASSERT_NE(model.object, nullptr);
    ASSERT_TRUE(choose("teachToolList", QStringLiteral("torch")));
    ASSERT_TRUE(choose("teachWobjList", QStringLiteral("Workobject_1")));
    const vtl::rob::Pose stands = vtl::physics::GetWorldPose(torch->getId());
    ASSERT_TRUE(click("teachAtLast", model));
    ASSERT_TRUE(click("teachAxisZ", model));
    for (int step = 0; step < 5; ++step)
        ASSERT_TRUE(click("teachBackward", model));
    // Each step refused as singular; the robot did not move.
    EXPECT_EQ(refused.codes, std::vector<std::string>(5, "50020"));
    EXPECT_LT(distance(vtl::physics::GetWorldPose(torch->getId()), stands), 1e-3);
    // The pane shows the pose the last step asked for.
    const vtl::rob::Pose asked = stands * vtl::rob::Pose(vtl::rob::PosTemplate<double>(0, 0, -100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return distance(editorPose(), asked) < 0.01; }, 3000))
        << distance(editorPose(), asked);
    ASSERT_TRUE(click("teachAtLast", model));
    ASSERT_EQ(path->size(), 2u);
    auto* first = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(0));
    auto* second = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(1));
    ASSERT_TRUE(first && second);
    EXPECT_LT(distance(vtl::physics::GetWorldPose(second->getTargetItemId()),
                       vtl::physics::GetWorldPose(first->getTargetItemId())), 1e-3);
    vtl::CommandManager::inst()->undo();
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(path->size(), 0u);
    QMetaObject::invokeMethod(ActionDialog(), "close");
    ASSERT_TRUE(QTest::qWaitFor([] { return !ActionDialog()->isVisible(); }, 5000));
}

// The tabbed teach pane, opened by its address: the same model behind the
// tabs "Translate", "Joint Jog", "External Axis" and "Set Tcp Pose", with the
// motion and the frames of a taught move on the right. A step from the
// translate tab jogs the TCP, "Teach at last" records where it stands, and
// each tab shows its own page.
TEST_F(TeachInstructionWindowTest, TheTabbedPaneJogsFromItsTranslateTabAndTeachesAtLast)
{
    vtl::task::Path* path = fixturePath();
    ASSERT_EQ(path->size(), 0u);
    emit vtl::gui::SignalAssistant::Get()->openActionDialog1(QStringLiteral("qrc:/taskdata/TeachInstructionPaneNew.qml"),
                                                             {teachOperation()->getId()});
    QQuickWindow* dialog = ActionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    QQuickItem* pane = FindByObjectName(QStringLiteral("teachInstructionPaneNew"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->implicitWidth(), 650);
    EXPECT_EQ(pane->implicitHeight(), 410);
    const Model model{pane->property("model").value<QObject*>()};
    ASSERT_NE(model.object, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.pending(); }, 5000));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Teach Instruction"));
    for (const char* text : {"Translate", "Joint Jog", "External Axis", "Set Tcp Pose", "MOTION", "FRAMES"})
        EXPECT_NE(FindShown(QString::fromLatin1(text)), nullptr) << text;

    const vtl::rob::Pose before = tcp();
    ASSERT_TRUE(click("teachForward", model));
    EXPECT_NEAR(distance(tcp(), before), 20, 0.01);
    EXPECT_DOUBLE_EQ(model.get("translationValue").toDouble(), 20);
    ASSERT_TRUE(click("teachAtLast", model));
    EXPECT_EQ(path->size(), 1u);
    EXPECT_FALSE(model.get("isPathEmpty").toBool());
    Screenshot(QStringLiteral("teach_tabs_translate"), dialog);

    const std::pair<const char*, const char*> tabs[] = {{"teachJointJogTab", "TeachJointJogPage"},
                                                        {"teachExternalAxisTab", "TeachExternalAxisPage"},
                                                        {"teachTcpPoseTab", "TeachTcpPosePage"}};
    for (const auto& [tab, page] : tabs) {
        ASSERT_TRUE(ClickItem(FindByObjectName(QString::fromLatin1(tab)))) << tab;
        QQuickItem* shown = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (shown = korvelle::test::FindByObjectNameNow(QString::fromLatin1(page))) && shown->isVisible(); },
            3000))
            << page;
        Screenshot(QStringLiteral("teach_tabs_") + QString::fromLatin1(page), dialog);
    }
    EXPECT_NE(FindShown(QStringLiteral("Apply")), nullptr);
    EXPECT_TRUE(FindByObjectName(QStringLiteral("TeachTcpPosePage"))->isEnabled());
    // While a step size is edited, the rest of the pane waits.
    model.object->setProperty("isStepEditing", true);
    for (const char* name : {"teachTabs", "teachSideColumn", "TeachTcpPosePage", "teachAtLast"})
        EXPECT_FALSE(FindByObjectName(QString::fromLatin1(name))->isEnabled()) << name;
    model.object->setProperty("isStepEditing", false);
    EXPECT_TRUE(FindByObjectName(QStringLiteral("teachTabs"))->isEnabled());

    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(path->size(), 0u);
    QMetaObject::invokeMethod(dialog, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
}

} // namespace teach_instruction_window_test
