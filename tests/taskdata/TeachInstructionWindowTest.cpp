// Teaching in the real main window, on the window fixture station with the
// process plug-in: a new generic operation made by the plug-in's action and
// given an empty path; its "Teach Instruction" opens the pane with the
// handle on the TCP; steps jog the robot, "Teach at last" and "Teach after
// instruction" record where it stands, the path editor plans and plays the
// taught moves, and undo and redo take the last taught move away and bring
// the same one back. An unreachable jog shows the carried part's ghost.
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

#include <cmath>
#include <functional>
#include <iostream>
#include <mutex>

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
        // Away from the stretched-out home pose, where the wrist is singular.
        if (fixturePath()->size() == 0) {
            // Through the controller, whose joints the taught targets take.
            vtl::rob::JointTargetA bent;
            bent.robJointA.j1 = 20;
            bent.robJointA.j2 = 10;
            bent.robJointA.j3 = 10;
            bent.robJointA.j4 = 20;
            bent.robJointA.j5 = 40;
            bent.robJointA.j6 = 20;
            fixtureTask()->getController()->jumpToJointTarget(Ids::task, bent, 0);
            ASSERT_TRUE(QTest::qWaitFor(
                [] { return std::abs(vtl::physics::GetRobJoint(Ids::robot).j5 - 40) < 1e-6; }, 5000));
        }
    }

    // Opens the pane from the operation's menu; its model, or null.
    Model openPane()
    {
        if (!taskdatawindow::MenuEntry(kOperation, QStringLiteral("Teach Instruction"))) {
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
    EXPECT_FALSE(FindByObjectName(QStringLiteral("nextInstBtn"))->isEnabled());
    EXPECT_FALSE(FindByObjectName(QStringLiteral("deleteInstruction"))->isEnabled());
    EXPECT_TRUE(FindByObjectName(QStringLiteral("teachAtLast"))->isEnabled());
    EXPECT_TRUE(FindByObjectName(QStringLiteral("instName"))->property("text").toString().isEmpty());
    // A click on the disabled buttons teaches nothing.
    ClickItem(after);
    ClickItem(FindByObjectName(QStringLiteral("nextInstBtn")));
    korvelle::test::Settle();
    EXPECT_EQ(path->size(), before);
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
