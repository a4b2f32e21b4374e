// What the robot programs print, put together into the lines of the output pane.
#include "plugins/controller/model/ProgramOutputModel.h"

#include "broker/SignalBroker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using plugin::controller::ProgramOutputModel;

// Reads the rows through rowCount and data with the default role, so the tests compare the text a
// view would show.
QStringList linesOf(const ProgramOutputModel& model)
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row)
        lines << model.data(model.index(row)).toString();
    return lines;
}

TEST(ProgramOutput, PiecesContinueTheLastLineUntilALineFeedEndsIt)
{
    // One run of the table below: the pieces as they are appended, the rows expected afterwards,
    // and a name that SCOPED_TRACE prints when the case fails.
    struct Case {
        const char* name;
        std::vector<QString> pieces;
        QStringList lines;
    };
    // A line feed ends its line but opens no row by itself. "wor", "ld", "\n" make one row,
    // "world", and "next\n" adds a second, not a third empty one. A lone "\n" after an ended line
    // is an empty row of its own.
    const std::vector<Case> cases = {
        {"one printed line", {"world\n"}, {"world"}},
        {"a line in pieces", {"wor", "ld", "\n", "next\n"}, {"world", "next"}},
        {"several lines in one piece", {"a\nb\nc"}, {"a", "b", "c"}},
        {"empty lines are kept", {"a\n", "\n", "b\n"}, {"a", "", "b"}},
        {"an unended line goes on", {"x = ", "3"}, {"x = 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case, since an unended last line such as "c" would be continued
        // by the next case's first piece.
        ProgramOutputModel model;
        for (const QString& piece : c.pieces)
            model.append(piece);
        EXPECT_EQ(linesOf(model), c.lines);
        EXPECT_EQ(model.lineCount(), c.lines.size());
    }
}

TEST(ProgramOutput, TheTasksThreadsReachTheModelInOrderAndOnlyTheNewestLinesStay)
{
    ProgramOutputModel model;
    std::thread task([] {
        for (int i = 0; i < ProgramOutputModel::MaxLines + 5; ++i)
            vtl::broker::SignalBroker::appendOutputContent("line " + std::to_string(i) + "\n");
    });
    // No event is processed before this join, so appendOutputContent has to return without waiting
    // for the GUI thread, or the test would hang here.
    task.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.lineCount() == ProgramOutputModel::MaxLines; }, 10000))
        << model.lineCount();
    // The row count can reach MaxLines while the last five lines are still to come, so one more
    // pass runs before the contents are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("line 5"));
    EXPECT_EQ(model.data(model.index(model.rowCount() - 1)).toString(),
              QStringLiteral("line %1").arg(ProgramOutputModel::MaxLines + 4));

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    model.append(QStringLiteral("after\n"));
    EXPECT_EQ(linesOf(model), QStringList{QStringLiteral("after")});
}

// A program that prints without end, with and without line feeds: the pane
// keeps its newest lines, none longer than it shows, and the GUI thread keeps up.
TEST(ProgramOutput, AnEndlessPrintKeepsTheNewestLinesAndTheGuiThreadKeepsUp)
{
    // With feeds the number of rows is put to the test, without them the length of a single row.
    for (const bool feeds : {true, false}) {
        SCOPED_TRACE(feeds ? "lines" : "one endless line");
        ProgramOutputModel model;
        std::atomic<bool> printing{true};
        std::atomic<long> printed{0};
        std::thread task([&] {
            const std::string text = feeds ? "1e+100\n" : "1e+100";
            while (printing.load()) {
                vtl::broker::SignalBroker::appendOutputContent(text);
                ++printed;
            }
        });
        QElapsedTimer clock;
        clock.start();
        int passes = 0;
        while (clock.elapsed() < 1500) {
            QCoreApplication::processEvents();
            ++passes;
        }
        printing = false;
        task.join();
        // What was printed last arrives with one more take.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        // Printing must not be slowed to the pace of the GUI thread, while the passes below show
        // that no single pass is kept busy by the flood.
        EXPECT_GT(printed.load(), 100000) << "the task prints freely";
        EXPECT_GT(passes, 20) << "the GUI thread is not flooded";
        const QStringList lines = linesOf(model);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_LE(lines.size(), ProgramOutputModel::MaxLines);
        for (const QString& line : lines)
            ASSERT_LE(line.size(), ProgramOutputModel::MaxLineLength);
        // Without feeds the last row may end anywhere inside the repeated text, so just its length
        // is checked.
        if (feeds)
            EXPECT_EQ(lines.last(), QStringLiteral("1e+100"));
    }
}

// More than the pending bound between two passes of the GUI thread: the
// oldest goes, the pane says so, and what is kept begins at a line.
TEST(ProgramOutput, OutputBeyondThePendingBoundIsCutAtALineAndTold)
{
    ProgramOutputModel model;
    EXPECT_FALSE(model.outputDropped());
    // 99 characters and the line feed make 100 bytes, so the loop's division by 100 sends about
    // three times MaxPendingBytes.
    const std::string line(99, 'x');
    std::thread task([&] {
        for (std::size_t i = 0; i < 3 * ProgramOutputModel::MaxPendingBytes / 100; ++i)
            vtl::broker::SignalBroker::appendOutputContent(line + "\n");
        vtl::broker::SignalBroker::appendOutputContent("last\n");
    });
    // The GUI thread waits here until everything is printed, so nothing is taken in between and
    // the bound is surely passed.
    task.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.lineCount() > 0 && linesOf(model).last() == "last"; }, 5000));
    EXPECT_TRUE(model.outputDropped());
    const QStringList lines = linesOf(model);
    // The final row, "last", is left out. Comparing the others in full would reveal a first row
    // cut in its middle.
    for (int i = 0; i + 1 < lines.size(); ++i)
        ASSERT_EQ(lines[i], QString::fromStdString(line)) << i;
    model.clear();
    EXPECT_FALSE(model.outputDropped());
}

} // namespace
