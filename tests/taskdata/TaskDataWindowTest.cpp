// The task-data pane and the work-object pane in the real main window, on
// the window fixture station, driven with the mouse.
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "task/PathTestSupport.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "plugins/taskdata/TaskDataAddon.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "sdformat/SdfManager.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"
#include "visual/PreviewVisualsHelper.h"
#include "visual/Scene.h"
#include "visual/Visual.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <optional>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using Ids = korvelle::test::WindowFixtureIds;

// Null while no fixture station is loaded, as in the time between a window reset and the next
// opening.
vtl::task::Task* fixtureTask()
{
    return sdf::SdfManager::Exists(Ids::task) ? sdf::SdfManager::Get<vtl::task::Task>(Ids::task) : nullptr;
}

// Gives 0 both for a missing task and for an unknown name, so a wait can poll it while the station
// changes.
unsigned wobjNamed(const std::string& name)
{
    vtl::task::Task* task = fixtureTask();
    auto* item = task ? tasktest::itemNamed<vtl::task::WObjDataItem>(*task, name) : nullptr;
    return item ? item->getId() : 0;
}

// The text stays readable after the event that set it, so by itself it does not tell one message
// from a repeated one.
QString coreMessage()
{
    return vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin()->property("message").toString();
}

QQuickWindow* actionDialog()
{
    return korvelle::test::ActionDialog();
}

// A tree row of the task-data pane by its text.
QQuickItem* row(const QString& text)
{
    return FindShown(text, QString());
}

// The scene's preview user frame's world position, read on the render
// thread; nothing while it is not shown.
std::optional<vtl::rob::PosTemplate<float>> previewUserFrame()
{
    // Set on the render thread and polled on this one. The position is written before it, so once
    // the flag reads true the position can be read without a lock.
    std::atomic<bool> done{false};
    std::optional<vtl::rob::PosTemplate<float>> position;
    // The visuals belong to the render thread, so the reading is queued there instead of being
    // done here.
    vtl::visual::Scene::Get()->addRenderTask([&] {
        auto* helper = vtl::visual::PreviewVisualsHelper::Get();
        vtl::visual::Visual* frame = helper ? helper->getVisual(vtl::visual::PreviewVisualsHelper::UserFrame) : nullptr;
        if (frame && frame->isVisible())
            position = frame->getWorldPose().pos;
        // Set even when the frame is missing or hidden, so "not shown" is answered after one frame
        // and not by running into the timeout.
        done = true;
    });
    if (!QTest::qWaitFor([&] {
            // A still window may draw no frame, and the queued task would then not run; each poll
            // asks for a new one.
            korvelle::test::MainWindow()->requestUpdate();
            return done.load();
        }, 5000))
        return std::nullopt;
    return position;
}

// The window and the station are opened once for the suite, so what one test leaves behind (items,
// undo steps, an open pane) is there for the next.
class TaskDataWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The home plug-in deletes the trees' selection.
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(TASKDATA_PLUGIN_FILE), QStringLiteral(HOME_PLUGIN_FILE)});
        // Without a display there is no window. The rest is left out, and SetUp then skips each
        // test instead of failing it.
        if (!window)
            return;
        // The application frees it at the end, after the window has gone.
        owner = new QObject(qApp);
        // The controller is there before the station is opened further down.
        korvelle::test::RegisterWindowFixtureController(owner);
        // Static, so the folder and the station file last until the program ends; a later test
        // opens the same file again.
        static QTemporaryDir folder;
        const auto file = std::filesystem::path(folder.path().toStdString()) / "Cell.msln";
        korvelle::test::WriteWindowFixtureStation(file);
        stationFile = QString::fromStdString(file.string());
        opened = open();
    }
    // Compares with a true value, so an action that returns nothing counts as a failure as well as
    // one that returns false.
    static bool open()
    {
        return vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"), {stationFile}) ==
               QVariant(true);
    }

    void SetUp() override
    {
        // The skip comes before the check of the opened flag, which is also false when there is no
        // window.
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    }

    static inline QQuickWindow* window = nullptr;
    static inline QObject* owner = nullptr;
    static inline bool opened = false;
    static inline QString stationFile;
};

} // namespace

// A row's menu closes with its row when an undo takes another row away and
// the tree builds its rows anew; nothing fails on the way, and the new row's
// menu works.
TEST_F(TaskDataWindowTest, AnOpenRowMenuClosesWithItsRowWhenTheRowsAreRebuilt)
{
    // Made through the action, which puts it on top of the undo stack; the undo further down takes
    // away this work object and nothing else.
    const QVariant made = vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("vtl.createWobjdata"),
        {Ids::task, 0u, QStringLiteral("Workobject_7"), QVariant::fromValue(vtl::rob::WObjData())});
    ASSERT_TRUE(made.isValid());
    ASSERT_NE(row(QStringLiteral("Workobject_7")), nullptr);
    // The pointer becomes null by itself when the row is destroyed, which is how the test notices
    // the rebuild without touching a dead item.
    QPointer<QQuickItem> oldRow = row(QStringLiteral("Workobject_1"));
    ASSERT_TRUE(ClickItem(oldRow, Qt::RightButton));
    ASSERT_NE(FindShown(QStringLiteral("Modify Workobject")), nullptr);
    // Drops the warnings gathered so far, so that those read after the undo come from the rebuild
    // and the closing menu.
    korvelle::test::TakeQmlWarnings();

    // Called directly instead of through the undo button, because a click outside the open menu
    // could close it before the rows are rebuilt.
    vtl::CommandManager::inst()->undo();
    ASSERT_TRUE(QTest::qWaitFor([] { return wobjNamed("Workobject_7") == 0; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return oldRow.isNull(); }, 3000))
        << "the tree kept its row; nothing was rebuilt under the menu";
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return korvelle::test::FindShownNow(QStringLiteral("Modify Workobject")) == nullptr; }, 3000));
    // Lets a few more frames pass first, so that warnings from late bindings of the dying row are
    // counted too.
    korvelle::test::Settle(4);
    const QStringList closing = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(closing.isEmpty()) << closing.join('\n').toStdString();

    // The row has to be looked up again, since the one clicked before no longer exists.
    ASSERT_TRUE(ClickItem(row(QStringLiteral("Workobject_1")), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Modify Workobject")));
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dialog->property("title").toString() == "Modify Workobject - Workobject_1"; }, 5000));
    korvelle::test::Settle(4);
    const QStringList opening = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(opening.isEmpty()) << opening.join('\n').toStdString();
    // The tests share this dialog, so it is closed for the next one.
    QMetaObject::invokeMethod(dialog, "close");
}

// The work-object pane's Create button, while it is off, says why when the
// pointer rests on it: a taken name, or a moved user frame with no unit.
// The tree is laid out once; the next station's rows expand themselves.
TEST_F(TaskDataWindowTest, TheTreeIsLaidOutOnceNotForEachStation)
{
    QQuickItem* pane = korvelle::test::FindByObjectName(QStringLiteral("taskDataPane"));
    ASSERT_NE(pane, nullptr);
    // The first layout has to be over before the spy starts, or its own change would be counted
    // below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->property("firstExpanded").toBool(); }, 5000));
    // The pane is a QML item whose signal has no C++ member to point to, hence the connection by
    // signature.
    QSignalSpy laidOut(pane, SIGNAL(firstExpandedChanged()));
    ASSERT_TRUE(korvelle::test::ResetWindow());
    ASSERT_TRUE(open());
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    // This row sits below the top level, so its showing means the new station's rows have
    // expanded.
    ASSERT_TRUE(QTest::qWaitFor([] { return korvelle::test::FindShown(QStringLiteral("wobj0")) != nullptr; }, 5000));
    korvelle::test::Settle();
    // The count also catches a flag that went to false and back to true, which the value checked
    // next would hide.
    EXPECT_EQ(laidOut.count(), 0);
    EXPECT_TRUE(pane->property("firstExpanded").toBool());
}

// Takes the two reasons in turn and clears the first before causing the second, so that each tip
// has a single cause.
TEST_F(TaskDataWindowTest, TheWorkObjectPaneSaysWhyCreateIsOff)
{
    ASSERT_TRUE(ClickItem(row(QStringLiteral("Workobjects")), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Create Workobject")));
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    QQuickItem* name = FindByObjectName(QStringLiteral("wobjNameInput"));
    QQuickItem* create = FindByObjectName(QStringLiteral("createWobjButton"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(create, nullptr);
    // Rests the pointer on the button, waits for the given text and takes the picture while the
    // tip is still up. The result is handed back after the pointer has left.
    const auto tipShows = [&](const QString& reason, const QString& shot) {
        korvelle::test::Settle();
        const QPoint centre = korvelle::test::Centre(create);
        // A first stop 5 pixels off the centre makes sure that a real movement arrives over the
        // button, even if the pointer was at the centre already.
        QTest::mouseMove(dialog, centre - QPoint(5, 0));
        QTest::mouseMove(dialog, centre);
        const bool shown =
            QTest::qWaitFor([&] { return korvelle::test::FindShownNow(reason) != nullptr; }, 5000);
        Screenshot(shot, dialog);
        // Moves the pointer off the button, so that the next call starts a new hover instead of
        // finding the old tip.
        QTest::mouseMove(dialog, QPoint(5, 5));
        return shown;
    };

    // The name the pane proposes is free; it is kept so that the button can be brought back on.
    const QString free = name->property("text").toString();
    // The fixture station already has a work object of this name, so the name is well formed but
    // taken.
    name->setProperty("text", QStringLiteral("Workobject_1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !create->isEnabled(); }, 3000));
    EXPECT_TRUE(
        tipShows(QStringLiteral("The name is empty, not valid or taken."), QStringLiteral("taskdata_create_name_why")));

    name->setProperty("text", free);
    // The button comes back on with the name alone restored, which shows that nothing else was
    // holding it off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000));
    // "False" here means that the user frame is moved by a mechanical unit, and none is chosen
    // yet.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("ufprogBox"))));
    ASSERT_TRUE(ClickText(QStringLiteral("False")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !create->isEnabled(); }, 3000));
    EXPECT_TRUE(tipShows(QStringLiteral("Choose the mechanical unit that moves the user frame."),
                         QStringLiteral("taskdata_create_unit_why")));
    QMetaObject::invokeMethod(dialog, "close");
}

// One long walk through the pane and the tree, in which each stage starts from the state the one
// before it left. The work object made first keeps its id through undo, redo, a rename and a
// delete.
TEST_F(TaskDataWindowTest, CreateUndoRedoModifyAndRefusedDeletes)
{
    ASSERT_NE(row(QStringLiteral("Workobject_1")), nullptr) << "the tree shows the fixture's work object";
    Screenshot(QStringLiteral("taskdata_pane"));

    // Workobjects → "Create Workobject".
    ASSERT_TRUE(ClickItem(row(QStringLiteral("Workobjects")), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Create Workobject")));
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Create Workobject"; }, 5000));
    QQuickItem* name = FindByObjectName(QStringLiteral("wobjNameInput"));
    ASSERT_NE(name, nullptr);
    // The station has Workobject_1, so the proposed name takes the next number.
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Workobject_2"));
    Screenshot(QStringLiteral("taskdata_create_pane"), dialog);
    // Opening draws no preview; the first edit does. Holding the work
    // object and letting go again puts the preview user frame on the task
    // frame, where an identity user frame of a fixed work object is.
    EXPECT_FALSE(previewUserFrame().has_value());
    // Two changes that end at the starting value: they count as an edit and so bring up the
    // preview, yet the work object to be created stays as it was.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("robholdBox"))));
    ASSERT_TRUE(ClickText(QStringLiteral("True")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("robholdBox"))));
    ASSERT_TRUE(ClickText(QStringLiteral("False")));
    const auto preview = previewUserFrame();
    ASSERT_TRUE(preview.has_value());
    // The preview is held in floats and the fixture's frame comes from the station's data, so they
    // are compared with a tolerance.
    EXPECT_NEAR(preview->y, korvelle::test::WindowFixtureTaskFrame().pos.y, 1e-3);
    Screenshot(QStringLiteral("taskdata_create_preview"));

    const int before = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createWobjButton"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return wobjNamed("Workobject_2") != 0; }, 5000));
    // Kept for the rest of the test: later checks compare with this id, not just with the name.
    const unsigned id = wobjNamed("Workobject_2");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    EXPECT_NE(row(QStringLiteral("Workobject_2")), nullptr);
    // The visual appears on a later frame than the item, so it is waited for, whereas the undo
    // stack can be read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return vtl::visual::Scene::Get()->HasVisual(id); }, 5000));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before + 1);
    Screenshot(QStringLiteral("taskdata_created"));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_EQ(wobjNamed("Workobject_2"), 0u);
    // The item is gone as soon as the click returns; its visual follows with a delay and needs the
    // wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !vtl::visual::Scene::Get()->HasVisual(id); }, 5000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    // Redo brings the work object back under its old id, so that anything referring to that id
    // still fits.
    EXPECT_EQ(wobjNamed("Workobject_2"), id);
    EXPECT_NE(row(QStringLiteral("Workobject_2")), nullptr);

    // "Modify Workobject" + "Apply" is one undo step.
    ASSERT_TRUE(ClickItem(row(QStringLiteral("Workobject_2")), Qt::RightButton));
    // The whole list is compared, so an added, missing or moved entry fails here as well.
    EXPECT_EQ(korvelle::test::ShownMenuEntries(QStringLiteral("Modify Workobject")),
              QStringList({"Modify Workobject", "Pose", "Rename", "Focus", "Delete"}));
    ASSERT_TRUE(ClickText(QStringLiteral("Modify Workobject")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dialog->property("title").toString() == "Modify Workobject - Workobject_2"; }, 5000));
    // Looked up again, because the dialog now shows the pane for modifying and the earlier field
    // may have gone with the other one.
    name = FindByObjectName(QStringLiteral("wobjNameInput"));
    ASSERT_NE(name, nullptr);
    name->setProperty("text", QStringLiteral("Workobject_9"));
    // The redo above left nothing undone on the stack, so a new step raises the count instead of
    // replacing an undone one.
    const int beforeApply = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(ClickText(QStringLiteral("Apply")));
    EXPECT_TRUE(QTest::qWaitFor([] { return wobjNamed("Workobject_9") != 0; }, 5000));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), beforeApply + 1);
    // Unlike Create, Apply leaves the pane open, and its title follows the new name.
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Modify Workobject - Workobject_9"));
    Screenshot(QStringLiteral("taskdata_modify_pane"), dialog);
    QMetaObject::invokeMethod(dialog, "close");
    // Takes back the rename, so the tree shows Workobject_2 again for the selections below. The
    // undone step stays on the stack, ready for redo.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_EQ(wobjNamed("Workobject_2"), id);

    // Workobject_1 is used by a move: neither it alone nor a selection
    // holding it goes, and the message shows once.
    vtl::task::Task* task = fixtureTask();
    // Path, target and move are built directly in the task and not by commands, so they add no
    // undo steps and no undo in this test removes them.
    auto* path = vtl::task::Path::Build(task, sdf::SdfManager::GenerateNextId(), 0);
    const unsigned target =
        vtl::task::RobTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), {}, "Target_1")->getId();
    tasktest::ArgList args{{"topoint", target},
                           {"speed", task->getSpeedId("v100")},
                           {"zone", tasktest::itemNamed<vtl::task::DataItem>(*task, "z10")->getId()},
                           {"tool", task->getTool0()->getId()},
                           {"wobj", Ids::wobj1}};
    path->createInstruction(
        0, tasktest::detached(tasktest::appendInstruction(path->getElement(), sdf::SdfManager::GenerateNextId(),
                                                          "MoveL", args)));
    // Makes sure the move really counts as a use; otherwise the refusals below would have no
    // cause.
    ASSERT_TRUE(task->isWobjdataInUse(Ids::wobj1));

    const QString inUse = QStringLiteral("Cannot delete workobject that is in use.");
    ASSERT_TRUE(ClickItem(row(QStringLiteral("Workobject_1")), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Delete")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return coreMessage() == inUse; }, 3000)) << coreMessage().toStdString();
    EXPECT_NE(wobjNamed("Workobject_1"), 0u);

    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    // A plain click starts a new selection with the unused work object, and the Ctrl click adds
    // the used one. The right click then lands on a row that is already selected.
    ASSERT_TRUE(ClickItem(row(QStringLiteral("Workobject_2"))));
    ASSERT_TRUE(ClickItem(row(QStringLiteral("Workobject_1")), Qt::LeftButton, Qt::ControlModifier));
    const int deletes = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(ClickItem(row(QStringLiteral("Workobject_1")), Qt::RightButton));
    // The several-rows menu: "Translate" and "Delete".
    ASSERT_NE(FindShown(QStringLiteral("Translate")), nullptr);
    Screenshot(QStringLiteral("taskdata_multi_menu"));
    // Started after the first refusal, whose text is the same as the one expected now. The text
    // alone could be left over from then; the count shows that a new message came.
    QSignalSpy messages(core, SIGNAL(messageChanged()));
    ASSERT_TRUE(ClickText(QStringLiteral("Delete")));
    // A fixed wait, because the check is that no second message follows; waiting for a condition
    // would end at the first.
    QTest::qWait(300);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(coreMessage(), inUse);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), deletes);
    EXPECT_NE(wobjNamed("Workobject_1"), 0u);
    // The unused work object stays as well: the selection is not deleted in part.
    EXPECT_NE(wobjNamed("Workobject_2"), 0u);
    Screenshot(QStringLiteral("taskdata_delete_refused"));
    // Asked past the menu's check, the deletion of the selection is refused
    // as a whole and leaves no undo step.
    auto* commands = vtl::CommandManager::inst();
    // The undone rename still lies above this index, so with an index of n the count is n + 1
    // here.
    const int index = commands->index();
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.deleteSelection"));
    EXPECT_NE(wobjNamed("Workobject_1"), 0u);
    EXPECT_EQ(wobjNamed("Workobject_2"), id);
    EXPECT_EQ(commands->index(), index);
    // The count has come down to the index: the step that could be redone is gone, and the refused
    // deletion has put none in its place.
    EXPECT_EQ(commands->count(), index);

    // Two unused work objects go together, as one undo step.
    const QVariant third = vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("vtl.createWobjdata"),
        {Ids::task, 0u, QStringLiteral("Workobject_3"), QVariant::fromValue(vtl::rob::WObjData())});
    // The new work object is not used by any move, so it can be deleted together with
    // Workobject_2.
    ASSERT_TRUE(third.isValid());
    ASSERT_TRUE(ClickItem(row(QStringLiteral("Workobject_2"))));
    ASSERT_TRUE(ClickItem(row(QStringLiteral("Workobject_3")), Qt::LeftButton, Qt::ControlModifier));
    ASSERT_TRUE(ClickItem(row(QStringLiteral("Workobject_3")), Qt::RightButton));
    // Read after the creation, which left nothing to redo, so the rise by one below is the
    // deletion's own step.
    const int beforeBoth = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(ClickText(QStringLiteral("Delete")));
    EXPECT_TRUE(QTest::qWaitFor([] { return wobjNamed("Workobject_2") == 0 && wobjNamed("Workobject_3") == 0; }, 3000));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), beforeBoth + 1);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    // One undo brings both back, each under its former id.
    EXPECT_EQ(wobjNamed("Workobject_2"), id);
    EXPECT_EQ(wobjNamed("Workobject_3"), third.toUInt());
}
