// The event log: its rows and filter lists, the events the broker reports
// from any thread, user events by name, and the filter the panel shows.
#include "HomeTestSupport.h"
#include "task/PathTestSupport.h"

#include "plugins/home/HomeAddon.h"
#include "plugins/home/model/EventLogFilterModel.h"
#include "plugins/home/model/LogPaneModel.h"

#include "broker/SignalBroker.h"
#include "qmlgui/EventBuilder.h"

#include <QSignalSpy>
#include <QTest>

#include <thread>

namespace {

using plugin::home::EventLogFilterModel;
using plugin::home::LogPaneModel;

// The parameters are not in the order of the event's fields: the category is given third but
// stored fifth. The detail is built from the title, and the time has a fixed default, so two calls
// with the same arguments give equal events.
vtl::Event event(const char* code, const char* level, const char* category, const char* title,
                 const char* time = "2026-12-18 10:00:00")
{
    return {code, level, title, QStringLiteral("<p>%1</p>").arg(title), category, time};
}

// Finds the role number from its name, so a test can name a column as the panel does. A name that
// does not exist gives role 0, and the column then holds empty texts.
QStringList column(const QAbstractItemModel& model, const char* role)
{
    const int id = model.roleNames().key(role);
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row, 0), id).toString();
    return values;
}

// Waits until the log holds `rows` rows (events arrive queued).
bool waitForRows(const LogPaneModel& log, int rows)
{
    // Waiting through qWaitFor keeps the event loop running, without which queued events would
    // never arrive. The count must match exactly, so the wait also fails when more rows come than
    // expected.
    return QTest::qWaitFor([&] { return log.rowCount() == rows; }, 5000);
}

} // namespace

TEST(LogPaneModel, RepeatsOnceAndAnnouncesEachNewCategoryLevelAndCodeOnce)
{
    LogPaneModel log;
    QSignalSpy rows(&log, &LogPaneModel::rowCountChanged);
    QSignalSpy sources(&log, &LogPaneModel::eventSourcesChanged);
    QSignalSpy types(&log, &LogPaneModel::eventTypesChanged);
    QSignalSpy names(&log, &LogPaneModel::eventNamesChanged);
    EXPECT_EQ(log.eventSources(), QStringList{"All"});

    log.addEvent(event("10009", "Error", "Geometry", "CAD import failed: a.stp"));
    log.addEvent(event("10009", "Error", "Geometry", "CAD import failed: a.stp")); // the same, once
    log.addEvent(event("10009", "Error", "Geometry", "CAD import failed: a.stp", "2026-12-18 10:00:01"));
    log.addEvent(event("10016", "Warning", "Library", "Model library folder missing: robots"));
    log.addEvent(event("10009", "Error", "Geometry", "CAD import failed: a.stp")); // not the last row: kept

    // Five events were added but only the second was dropped. An event counts as a repeat only if
    // it equals the last row in everything, time included, so the same event is listed again once
    // another stands between.
    EXPECT_EQ(log.count(), 4);
    EXPECT_EQ(rows.count(), 4);
    EXPECT_EQ(column(log, "event"), (QStringList{"10009", "10009", "10016", "10009"}));
    EXPECT_EQ(column(log, "time"), (QStringList{"2026-12-18 10:00:00", "2026-12-18 10:00:01",
                                                "2026-12-18 10:00:00", "2026-12-18 10:00:00"}));
    EXPECT_EQ(log.eventSources(), (QStringList{"All", "Geometry", "Library"}));
    EXPECT_EQ(log.eventTypes(), (QStringList{"All", "Error", "Warning"}));
    EXPECT_EQ(log.eventNames(), (QStringList{"All", "10009", "10016"}));
    // One announcement each for Geometry and Library. The All entry is there from the start and is
    // not announced.
    ASSERT_EQ(sources.count(), 2);
    EXPECT_EQ(types.count(), 2);
    EXPECT_EQ(names.count(), 2);
    // The signal carries the complete list and not just the new entry, so a listener can replace
    // what it shows.
    EXPECT_EQ(sources.last().at(0).toStringList(), log.eventSources());
    // Categories compare exactly.
    log.addEvent(event("10009", "Error", "geometry", "CAD import failed: b.stp"));
    // The lower case spelling counts as a category of its own and is announced as a third one.
    EXPECT_EQ(sources.count(), 3);
}

TEST(LogPaneModel, ScrollsToTheEndOnlyWithAutoScroll)
{
    LogPaneModel log;
    QSignalSpy scrolls(&log, &LogPaneModel::scrollToEnd);
    QSignalSpy switches(&log, &LogPaneModel::autoScrollChanged);
    EXPECT_TRUE(log.autoScroll());
    log.addEvent(event("10009", "Error", "Geometry", "one"));
    EXPECT_EQ(scrolls.count(), 1);
    log.setAutoScroll(false);
    log.setAutoScroll(false); // every write is announced
    log.addEvent(event("10009", "Error", "Geometry", "two"));
    log.addEvent(event("10009", "Error", "Geometry", "two"));
    // Neither of the two calls scrolls: the first because scrolling is off, the second because it
    // also repeats the last row.
    EXPECT_EQ(scrolls.count(), 1);
    EXPECT_EQ(switches.count(), 2);
    log.setAutoScroll(true);
    log.addEvent(event("10009", "Error", "Geometry", "three"));
    EXPECT_EQ(scrolls.count(), 2);
}

TEST(LogPaneModel, GetDataAnswersByRoleNameAndNothingOutside)
{
    LogPaneModel log;
    log.addEvent(event("10016", "Warning", "Library", "Model library folder missing: robots"));
    const QModelIndex first = log.index(0, 0);
    // Fixes the role numbers along with the names. They start at 257, one above Qt::UserRole, and
    // follow the order of the columns, so a role put in between would shift the later ones.
    const struct {
        const char* name;
        int role;
        const char* value;
    } roles[] = {{"time", 257, "2026-12-18 10:00:00"},
                 {"level", 258, "Warning"},
                 {"category", 259, "Library"},
                 {"event", 260, "10016"},
                 {"title", 261, "Model library folder missing: robots"},
                 {"detail", 262, "<p>Model library folder missing: robots</p>"}};
    for (const auto& c : roles) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(log.roleNames().value(c.role), c.name);
        EXPECT_EQ(log.getData(first, c.name), log.data(first, c.role));
        EXPECT_EQ(log.getData(first, c.name).toString(), c.value);
    }
    // An unknown role name, a role the model does not serve and a row past the end all give an
    // empty variant, so callers need no check of their own beforehand.
    EXPECT_FALSE(log.getData(first, "summary").isValid());
    EXPECT_FALSE(log.data(first, Qt::DisplayRole).isValid());
    EXPECT_FALSE(log.data(log.index(1, 0), LogPaneModel::LevelRole).isValid());
}

TEST(LogPaneModel, ClearLogsLeavesAllAloneInEachListAndAnnouncesIt)
{
    LogPaneModel log;
    log.addEvent(event("10009", "Error", "Geometry", "one"));
    log.addEvent(event("10016", "Warning", "Library", "two"));
    // The spies are created after the two events were added, so they count only what clearing
    // causes.
    QSignalSpy rows(&log, &LogPaneModel::rowCountChanged);
    QSignalSpy sources(&log, &LogPaneModel::eventSourcesChanged);
    QSignalSpy types(&log, &LogPaneModel::eventTypesChanged);
    QSignalSpy names(&log, &LogPaneModel::eventNamesChanged);
    QSignalSpy reset(&log, &QAbstractItemModel::modelReset);
    log.clearLogs();
    EXPECT_EQ(log.count(), 0);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(rows.count(), 1);
    // Each list announces itself once with just All left, however many entries it loses. A filter
    // box bound to it thus never stays empty.
    for (QSignalSpy* spy : {&sources, &types, &names}) {
        ASSERT_EQ(spy->count(), 1);
        EXPECT_EQ(spy->first().at(0).toStringList(), QStringList{"All"});
    }
    EXPECT_EQ(log.eventSources(), QStringList{"All"});
    EXPECT_EQ(log.eventTypes(), QStringList{"All"});
    EXPECT_EQ(log.eventNames(), QStringList{"All"});
    // The same event again is new after clearing.
    log.addEvent(event("10016", "Warning", "Library", "two"));
    EXPECT_EQ(log.eventSources(), (QStringList{"All", "Library"}));
}

TEST(LogPaneModel, ListsWhatTheBrokerReportsFromAnyThread)
{
    LogPaneModel log;
    std::thread reporter([] { vtl::broker::SignalBroker::reportEvent("10009", "cell.stp"); });
    // After the join the event has been reported but not necessarily listed: it is queued for the
    // thread of the log, which is why the test goes on to wait for the row.
    reporter.join();
    ASSERT_TRUE(waitForRows(log, 1));
    // Built from the same code and text, so the test follows the wording of the builder instead of
    // repeating it. The time is not compared, as the two are built at different moments.
    const vtl::Event expected = vtl::EventBuilder::inst()->build("10009", "cell.stp", "", "");
    EXPECT_EQ(log.getData(log.index(0, 0), "event").toString(), "10009");
    EXPECT_EQ(log.getData(log.index(0, 0), "category").toString(), expected.category);
    EXPECT_EQ(log.getData(log.index(0, 0), "level").toString(), expected.level);
    EXPECT_EQ(log.getData(log.index(0, 0), "title").toString(), expected.summary);
    EXPECT_TRUE(expected.summary.contains("cell.stp"));
}

TEST(LogPaneModel, MotionEventsNameTheTargetOrUnknownTarget)
{
    tasktest::TaskWithItems task;
    vtl::task::Path* path = task.newPath();
    vtl::task::MoveInst* live = task.addMove(path, "MoveL", "Target_10");
    vtl::task::MoveInst* doomed = task.addMove(path, "MoveL", "Target_20");
    // The id is read while the move exists, because the pointer is of no use once the move has
    // been removed.
    const unsigned doomedId = doomed->getId();
    // An action has an id in the same path but no target, so it shows that a valid id alone is not
    // enough to get a name.
    const unsigned action = task.addAction(path, "WaitTime 1")->getId();

    // Four codes whose titles show the target, so no row repeats the one before.
    LogPaneModel log;
    vtl::broker::SignalBroker::reportMotionEvent("50023", live->getId());
    vtl::broker::SignalBroker::reportMotionEvent("10022", 0);
    // Reported while the move still existed, delivered after it is gone.
    vtl::broker::SignalBroker::reportMotionEvent("10018", doomedId, "late");
    // Removed after the report but before the event loop runs. The target is looked up on
    // delivery, so the id leads nowhere by then and the title must say Unknown Target instead of
    // using a removed move.
    path->removeInstruction(doomed);
    vtl::broker::SignalBroker::reportMotionEvent("10021", action);
    ASSERT_TRUE(waitForRows(log, 4));
    QStringList expected;
    for (const auto& [code, target] : {std::pair{"50023", "Target_10"}, std::pair{"10022", "Unknown Target"},
                                       std::pair{"10018", "Unknown Target"}, std::pair{"10021", "Unknown Target"}})
        expected << vtl::EventBuilder::inst()->build(code, target, "", "").summary;
    EXPECT_EQ(column(log, "title"), expected);
}

TEST(LogPaneModel, MotionErrorsNameTheTargetOrTheProgramLine)
{
    tasktest::TaskWithItems task;
    vtl::task::Path* path = task.newPath();
    vtl::task::MoveInst* move = task.addMove(path, "MoveJ", "Target_30");
    LogPaneModel log;
    // The same move is reported twice, but with different codes, so the second is not taken for a
    // repeat.
    vtl::broker::SignalBroker::reportMotionEvent("50002", move->getId());
    vtl::broker::SignalBroker::reportMotionEvent("50006", move->getId());
    // With 0 there is no move to look up, and the given text takes the place of the target name.
    // The report after this one has neither a move nor a text and ends up as Unknown Target.
    vtl::broker::SignalBroker::reportMotionEvent("50002", 0, "line 7 of program.u");
    vtl::broker::SignalBroker::reportMotionEvent("50019", 0);
    ASSERT_TRUE(waitForRows(log, 4));
    EXPECT_EQ(column(log, "title"), (QStringList{"Position not reachable: Target_30",
                                                  "Configuration error: Target_30",
                                                  "Position not reachable: line 7 of program.u",
                                                  "Joint out of range: Unknown Target"}));
}

TEST(LogPaneModel, AddEventLogByNameAddsAUserEvent)
{
    hometest::TempFolder library;
    // Set before the addon is created, so that it starts with the temporary library. Since locals
    // are destroyed in reverse order, the addon is gone before the variable is restored and the
    // folder removed.
    hometest::EnvOverride env("KORVELLE_LIBRARY", library.path().string());
    plugin::home::HomeAddon addon;
    LogPaneModel* log = addon.logPaneModel();
    ASSERT_NE(log, nullptr);
    // Called by name, as a caller without the addon's header would do. The argument types must
    // match the declared ones exactly, otherwise invokeMethod returns false and nothing is called.
    ASSERT_TRUE(QMetaObject::invokeMethod(&addon, "addEventLog", Q_ARG(std::string, "Cell ready"),
                                          Q_ARG(std::string, "<b>not markup</b>")));
    ASSERT_EQ(log->count(), 1);
    const QModelIndex row = log->index(0, 0);
    EXPECT_EQ(log->getData(row, "event").toString(), "00000");
    EXPECT_EQ(log->getData(row, "level").toString(), "Info");
    EXPECT_EQ(log->getData(row, "category").toString(), "Customer");
    EXPECT_EQ(log->getData(row, "title").toString(), "Cell ready");
    // The text given as detail is shown as it was typed: its angle brackets are escaped, so it
    // cannot act as formatting inside the detail, which is itself markup.
    EXPECT_TRUE(log->getData(row, "detail").toString().contains("&lt;b&gt;not markup&lt;/b&gt;"));
}

namespace {

// A log of six events over two categories, three levels and four codes.
struct FilterFixture {
    // The numbers in the expected lists below are the positions of these calls, counted from 0, so
    // adding or moving an event changes them. The filter is connected last and must therefore pick
    // up rows that already exist.
    FilterFixture()
    {
        log.addEvent(event("10009", "Error", "Geometry", "CAD import failed: a.stp"));
        log.addEvent(event("10016", "Warning", "Library", "Model library folder missing: robots"));
        log.addEvent(event("40003", "Info", "Controller", "Task T_ROB1 compiled"));
        log.addEvent(event("40004", "Error", "Controller", "Task T_ROB2 failed to compile"));
        log.addEvent(event("10009", "Error", "Geometry", "CAD import failed: b(1).igs"));
        log.addEvent(event("40003", "Info", "Controller", "Task T_ROB2 compiled"));
        filter.setSourceModel(&log);
    }
    // Gives the rows of the log that pass the filter, in the order shown, by mapping each visible
    // row back to its source.
    std::vector<int> shown() const
    {
        std::vector<int> rows;
        for (int row = 0; row < filter.rowCount(); ++row)
            rows.push_back(filter.mapToSource(filter.index(row, 0)).row());
        return rows;
    }
    // Declared before the filter and so destroyed after it, which keeps the source model alive for
    // as long as the filter refers to it.
    LogPaneModel log;
    EventLogFilterModel filter;
};

} // namespace

TEST(EventLogFilterModel, ShowsTheRowsMatchingEveryChoiceAndTheKeyword)
{
    // An empty text means no restriction. The others must all hold at once: Controller matches
    // rows 2, 3 and 5, Error matches 0, 3 and 4, and together only row 3 is left.
    const struct {
        const char* category;
        const char* level;
        const char* code;
        const char* keyword;
        std::vector<int> rows;
    } cases[] = {
        {"", "", "", "", {0, 1, 2, 3, 4, 5}},
        {"Controller", "", "", "", {2, 3, 5}},
        {"", "Error", "", "", {0, 3, 4}},
        {"Controller", "Error", "", "", {3}},
        {"", "", "10009", "", {0, 4}},
        {"Geometry", "Info", "", "", {}},
        {"", "", "", "ROB2", {3, 5}},
        {"", "", "", "T_ROB\\d compiled$", {2, 5}}, // a regular expression
        {"", "", "", "^task", {}},                   // case counts
        {"", "", "", "b(1", {4}},                    // no valid expression: plain text
        {"Controller", "Info", "40003", "ROB1", {2}},
    };
    // One fixture serves all cases, because each call sets all four choices and leaves nothing
    // over from the case before.
    FilterFixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + "|" + c.level + "|" + c.code + "|" + c.keyword);
        f.filter.setFilters(c.category, c.level, c.code, c.keyword);
        EXPECT_EQ(f.shown(), c.rows);
        EXPECT_EQ(f.filter.count(), int(c.rows.size()));
        for (int row = 0; row < f.filter.rowCount(); ++row) {
            const QModelIndex source = f.filter.mapToSource(f.filter.index(row, 0));
            // Mapping to the source and back must return to the same row. A selection in the panel
            // would otherwise jump to another event.
            EXPECT_EQ(f.filter.mapFromSource(source).row(), row);
            EXPECT_EQ(f.filter.data(f.filter.index(row, 0), LogPaneModel::TitleRole), f.log.data(source, LogPaneModel::TitleRole));
        }
    }
}

TEST(EventLogFilterModel, FiltersAppendedRowsAsTheyComeAndFollowsAClear)
{
    FilterFixture f;
    // Rows 0, 3 and 4 pass this filter, so the next matching event has to appear as row 3 of the
    // filter.
    f.filter.setFilters("", "Error", "", "");
    // Created after the filter is set, so the signals caused by setting it are not counted.
    QSignalSpy inserted(&f.filter, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&f.filter, &QAbstractItemModel::modelReset);
    f.log.addEvent(event("40003", "Info", "Controller", "Task T_ROB3 compiled"));
    // The event became row 6 of the log but does not match, so views on the filter must not hear
    // of it.
    EXPECT_EQ(inserted.count(), 0);
    f.log.addEvent(event("40005", "Error", "Controller", "Task T_ROB3 ended with an error"));
    ASSERT_EQ(inserted.count(), 1);
    // Argument 1 of rowsInserted is the first new row. It counts in the filter, where the event is
    // row 3, and not in the log, where it is row 7.
    EXPECT_EQ(inserted.first().at(1).toInt(), 3);
    EXPECT_EQ(f.shown(), (std::vector<int>{0, 3, 4, 7}));
    // Row 6 is in the log but hidden, so it has no place in the filter and maps to an invalid
    // index.
    EXPECT_EQ(f.filter.mapFromSource(f.log.index(6, 0)), QModelIndex());
    // Appended events come in as single insertions. A reset would make a view lose its selection
    // and scroll position with every new event.
    EXPECT_EQ(reset.count(), 0);

    f.log.clearLogs();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(f.filter.rowCount(), 0);
    f.log.addEvent(event("10009", "Error", "Geometry", "CAD import failed: c.stp"));
    // The choice of Error is still in force after the clear, and numbering starts again at 0, so
    // no row mapping from before the clear is left.
    EXPECT_EQ(f.shown(), std::vector<int>{0});
}
