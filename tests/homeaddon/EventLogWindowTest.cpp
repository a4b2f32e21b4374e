// The "Event" panel of the real main window as a user works with it: the
// events the system reports (from any thread) and a user event listed,
// filtered by level and keyword, an event's detail opened, auto scroll, and
// the log cleared.
#include "support/MainWindowDriver.h"

#include "broker/SignalBroker.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <thread>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace event_log_window_test {

namespace {

using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::Settle;

QObject* logModel()
{
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    return engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QStringLiteral("logPaneModel")))
                  : nullptr;
}

int shownRows()
{
    QQuickItem* rows = FindByObjectName(QStringLiteral("eventLogRows"));
    return rows ? rows->property("count").toInt() : -1;
}

bool waitForShownRows(int count)
{
    return QTest::qWaitFor([count] { return shownRows() == count; }, 5000);
}

// Picks an entry of one of the panel's filter lists by its text. The list
// opens with a transition: its entry is looked up again once it stands, and
// a click that a busy machine lost is tried again.
bool choose(const QString& box, const QString& text)
{
    QQuickItem* list = FindByObjectName(box);
    if (!list)
        return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!list->property("popup").value<QObject*>()->property("visible").toBool())
            ClickItem(list);
        if (!FindShown(text, QStringLiteral("listBox_Item")))
            continue;
        QTest::qWait(150);
        if (QQuickItem* entry = FindShown(text, QStringLiteral("listBox_Item")))
            ClickItem(entry);
        if (QTest::qWaitFor([list, text] { return list->property("displayText").toString() == text; }, 2000))
            return true;
    }
    return false;
}

// Clicks the clear button until the log stays empty for a while.
bool clearUntilQuiet(QObject* log, QQuickItem* clear)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (log->property("count").toInt() > 0 && !ClickItem(clear))
            return false;
        if (QTest::qWaitFor([log] { return log->property("count").toInt() == 0; }, 3000) &&
            !QTest::qWaitFor([log] { return log->property("count").toInt() > 0; }, 500))
            return true;
    }
    return false;
}

// Shows the Event panel with its log emptied; its clear button, or null.
QQuickItem* showEmptyLog(QObject* log)
{
    if (!log || !korvelle::test::ClickText(QStringLiteral("Event")))
        return nullptr;
    QQuickItem* clear = FindByObjectName(QStringLiteral("eventClearButton"));
    return clear && clearUntilQuiet(log, clear) ? clear : nullptr;
}

class EventLogWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                 QStringLiteral(MODELING_PLUGIN_FILE)});
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }

    static inline QQuickWindow* window = nullptr;
};

TEST_F(EventLogWindowTest, ListsFiltersAndClearsTheReportedEvents)
{
    QObject* log = logModel();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Event")));
    ASSERT_NE(FindByObjectName(QStringLiteral("eventLogView")), nullptr);
    QQuickItem* clear = FindByObjectName(QStringLiteral("eventClearButton"));
    ASSERT_NE(clear, nullptr);
    // Whatever the window reported while it came up goes first; under load
    // its last reports may still be on their way.
    ASSERT_TRUE(clearUntilQuiet(log, clear));
    EXPECT_FALSE(clear->isEnabled());

    // Reported as the simulation and loader threads report them, and one
    // user event through the plug-in by name, as the SDK adds it.
    std::thread reporter([] {
        vtl::broker::SignalBroker::reportEvent("10009", "fixture.stp");
        vtl::broker::SignalBroker::reportEvent("10016", "robots");
        vtl::broker::SignalBroker::reportEvent("40003", "T_ROB1");
        vtl::broker::SignalBroker::reportEvent("40004", "T_ROB2");
    });
    reporter.join();
    vtl::PluginSpec* home = vtl::PluginManager::Spec(QStringLiteral("Home"));
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(home->plugin(), "addEventLog", Q_ARG(std::string, "Cell checked"),
                                          Q_ARG(std::string, "All fixtures in place")));
    ASSERT_TRUE(waitForShownRows(5));
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_NE(FindShown(QStringLiteral("CAD import failed: fixture.stp")), nullptr);
    EXPECT_NE(FindShown(QStringLiteral("Cell checked")), nullptr);
    Settle();
    Screenshot(QStringLiteral("eventlog_all"));

    // Errors only, then those whose title says "compile".
    ASSERT_TRUE(choose(QStringLiteral("eventLevelBox"), QStringLiteral("Error")));
    ASSERT_TRUE(waitForShownRows(2));
    QQuickItem* keyword = FindByObjectName(QStringLiteral("eventKeywordField"));
    ASSERT_TRUE(ClickItem(keyword));
    for (const char c : std::string("compile"))
        QTest::keyClick(window, c);
    EXPECT_EQ(shownRows(), 2) << "the keyword applies on Enter";
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(waitForShownRows(1));
    EXPECT_NE(FindShown(QStringLiteral("40004")), nullptr);
    Settle();
    Screenshot(QStringLiteral("eventlog_filtered"));
    // The detail of the one row shown.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("eventDetailIcon"))));
    QQuickItem* title = FindByObjectName(QStringLiteral("eventDetailTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([title] { return title->isVisible(); }, 3000));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Controller"));
    Settle();
    Screenshot(QStringLiteral("eventlog_detail"));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([title] { return !title->isVisible(); }, 3000));

    // Emptying the field drops the keyword at once.
    ASSERT_TRUE(ClickItem(keyword));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Delete);
    ASSERT_TRUE(waitForShownRows(2));

    // A new event of another level is not shown while "Error" is chosen,
    // and the choice survives the new entry in the list.
    vtl::broker::SignalBroker::reportEvent("10021", "MoveL Target_10");
    ASSERT_TRUE(QTest::qWaitFor([log] { return log->property("count").toInt() == 6; }, 3000));
    QTest::qWait(100);
    EXPECT_EQ(shownRows(), 2);
    EXPECT_EQ(FindByObjectName(QStringLiteral("eventLevelBox"))->property("displayText").toString(),
              QStringLiteral("Error"));

    // Clearing empties the table and puts every list back to "All".
    ASSERT_TRUE(ClickItem(clear));
    ASSERT_TRUE(waitForShownRows(0));
    QQuickItem* level = FindByObjectName(QStringLiteral("eventLevelBox"));
    EXPECT_TRUE(QTest::qWaitFor([level] { return level->property("displayText").toString() == "All"; }, 3000));
    EXPECT_EQ(level->property("count").toInt(), 1);
    EXPECT_FALSE(clear->isEnabled());
    Settle();
    Screenshot(QStringLiteral("eventlog_cleared"));
}

// Each row's icon follows its event's level: a collision during a run is a
// warning and must not look like information.
TEST_F(EventLogWindowTest, ARowsIconShowsItsEventsLevel)
{
    QObject* log = logModel();
    QQuickItem* clear = showEmptyLog(log);
    ASSERT_NE(clear, nullptr);
    vtl::broker::SignalBroker::reportEvent("30006", "Robot_1", "Fence_2");
    vtl::broker::SignalBroker::reportEvent("10009", "fixture.stp");
    vtl::broker::SignalBroker::reportEvent("40003", "T_ROB1");
    ASSERT_TRUE(waitForShownRows(3));
    Settle();
    const std::map<std::string, std::string> expected{{"30006", "event_warning.svg"},
                                                      {"10009", "event_error.svg"},
                                                      {"40003", "event_info.svg"}};
    std::map<std::string, std::string> shown;
    const std::function<void(QQuickItem*)> read = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (item->objectName() == QLatin1String("eventLogRow")) {
            QList<QQuickItem*> pending{item};
            while (!pending.isEmpty()) {
                QQuickItem* child = pending.takeFirst();
                if (child->objectName() == QLatin1String("eventDetailIcon"))
                    shown[item->property("event").toString().toStdString()] =
                        child->property("source").toUrl().fileName().toStdString();
                pending << child->childItems();
            }
            return;
        }
        for (QQuickItem* child : item->childItems())
            read(child);
    };
    read(FindByObjectName(QStringLiteral("eventLogRows")));
    EXPECT_EQ(shown, expected);
    Screenshot(QStringLiteral("eventlog_levels"));
    ASSERT_TRUE(clearUntilQuiet(log, clear));
}

TEST_F(EventLogWindowTest, FollowsNewEventsOnlyWithAutoScroll)
{
    QObject* log = logModel();
    ASSERT_NE(showEmptyLog(log), nullptr);
    QQuickItem* rows = FindByObjectName(QStringLiteral("eventLogRows"));
    ASSERT_NE(rows, nullptr);
    auto report = [log](int from, int to) {
        for (int i = from; i < to; ++i)
            vtl::broker::SignalBroker::reportEvent("40003", "T_ROB" + std::to_string(i));
        return QTest::qWaitFor([log, to] { return log->property("count").toInt() == to; }, 5000);
    };
    ASSERT_TRUE(report(0, 40));
    EXPECT_TRUE(QTest::qWaitFor([rows] { return rows->property("atYEnd").toBool(); }, 3000));
    Screenshot(QStringLiteral("eventlog_autoscroll"));

    QQuickItem* autoScroll = FindByObjectName(QStringLiteral("eventAutoScroll"));
    ASSERT_TRUE(ClickItem(autoScroll));
    ASSERT_TRUE(QTest::qWaitFor([log] { return !log->property("autoScroll").toBool(); }, 3000));
    QMetaObject::invokeMethod(rows, "positionViewAtBeginning");
    ASSERT_TRUE(report(40, 60));
    QTest::qWait(100);
    EXPECT_TRUE(rows->property("atYBeginning").toBool());
    ASSERT_TRUE(ClickItem(autoScroll));
    EXPECT_TRUE(QTest::qWaitFor([log] { return log->property("autoScroll").toBool(); }, 3000));
    QMetaObject::invokeMethod(log, "clearLogs");
}

TEST_F(EventLogWindowTest, AHeaderBorderDragsAsFarAsBothColumnsKeepEightyPixels)
{
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Event")));
    QQuickItem* border = FindByObjectName(QStringLiteral("columnBorder2"));
    QQuickItem* category = FindShown(QStringLiteral("Category"));
    QQuickItem* content = FindShown(QStringLiteral("Content"));
    ASSERT_TRUE(border && category && content);
    const qreal total = category->parentItem()->width() + content->parentItem()->width();
    auto drag = [border](int dx) {
        const QPoint from = korvelle::test::Centre(border);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, from + QPoint(dx * step / 10, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(dx, 0));
        Settle();
    };
    drag(-600);
    EXPECT_NEAR(category->parentItem()->width(), 80, 0.5);
    EXPECT_NEAR(content->parentItem()->width(), total - 80, 0.5);
    Screenshot(QStringLiteral("eventlog_dragged"));
    drag(800);
    EXPECT_NEAR(content->parentItem()->width(), 80, 0.5);
    EXPECT_NEAR(category->parentItem()->width(), total - 80, 0.5);
}

} // namespace

} // namespace event_log_window_test
