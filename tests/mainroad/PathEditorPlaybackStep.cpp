// One step of the robot programmer's road, with the program synchronised
// and not yet run: the operation put into the Path Editor, planned, played
// to its end, jumped back to its start and played to its end again; then a
// target of the path moved away, which drops the plan, and moved back. The
// run that follows this step on the road starts from what the playback left.
#include "support/MainWindowDriver.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVector3D>

namespace {

QObject* pathEditor()
{
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    return engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QStringLiteral("pathEditorModel")))
                  : nullptr;
}

// Plays forward until the seek bar stands at the plan's end.
void playToTheEnd(QObject* editor, QObject* seek)
{
    using namespace korvelle::test;
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("playForwardButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seek->property("atEnd").toBool(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->property("inMotion").toBool(); }, 5000));
}

} // namespace

void MainRoadPathEditorPlaybackStep(const QString& operationRow, const QString& targetRow)
{
    using namespace korvelle::test;
    QObject* editor = pathEditor();
    ASSERT_NE(editor, nullptr);
    QObject* seek = editor->property("seekBarModel").value<QObject*>();
    ASSERT_NE(seek, nullptr);

    ASSERT_TRUE(ShowActivity(QStringLiteral("TaskData")));
    Settle(4);
    ASSERT_TRUE(ClickItem(FindShown(operationRow))) << operationRow.toStdString();
    ASSERT_TRUE(ClickText(QStringLiteral("Path Editor")));
    // "Add Path to Editor" plans at once.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addPathButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->property("planned").toBool(); }, 10000));
    // The seek bar shows over any tool group but the first.
    ASSERT_TRUE(ClickText(QStringLiteral("Simulation")));
    QQuickItem* bar = FindByObjectName(QStringLiteral("seekBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 5000));
    Settle(4);
    Screenshot(QStringLiteral("mainroad_09_path_planned"));

    ASSERT_NO_FATAL_FAILURE(playToTheEnd(editor, seek));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("jumpToStartButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seek->property("atBeginning").toBool(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(playToTheEnd(editor, seek));
    Settle(6);
    Screenshot(QStringLiteral("mainroad_09_path_played"));

    // One of the path's targets moved out of reach with "Manipulate Target":
    // the plan goes, the seek bar with it. Undo puts the target back.
    ASSERT_TRUE(ClickItem(FindShownOutside(targetRow, QStringLiteral("pathEditorTree")), Qt::RightButton))
        << targetRow.toStdString();
    ASSERT_TRUE(ClickText(QStringLiteral("Manipulate Target")));
    QQuickItem* pose = FindByObjectName(QStringLiteral("manipulatePoseEditor"));
    ASSERT_NE(pose, nullptr);
    QMetaObject::invokeMethod(pose, "setPos", Q_ARG(QVariant, QVariant::fromValue(QVector3D(2000, 0, 500))));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("applyPoseButton")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->property("planned").toBool(); }, 5000))
        << "the plan outlives the target's move";
    EXPECT_TRUE(QTest::qWaitFor([bar] { return !bar->isVisible(); }, 5000));
    Settle(6);
    Screenshot(QStringLiteral("mainroad_09_target_moved"));
    QQuickWindow* dialog = ActionDialog();
    ASSERT_NE(dialog, nullptr);
    QMetaObject::invokeMethod(dialog, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
}
