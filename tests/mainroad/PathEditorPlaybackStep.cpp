// One step of the robot programmer's road, with the program synchronised
// and not yet run: the operation put into the Path Editor, planned, played
// to its end, jumped back to its start and played to its end again. The run
// that follows this step on the road starts from what the playback left.
#include "support/MainWindowDriver.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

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

void MainRoadPathEditorPlaybackStep(const QString& operationRow)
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
}
