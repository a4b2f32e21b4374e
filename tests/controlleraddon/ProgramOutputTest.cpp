// What the robot programs print, put together into the lines of the output pane.
#include "plugins/controller/model/ProgramOutputModel.h"

#include "broker/SignalBroker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

#include <string>
#include <thread>
#include <vector>

namespace {

using plugin::controller::ProgramOutputModel;

QStringList linesOf(const ProgramOutputModel& model)
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row)
        lines << model.data(model.index(row)).toString();
    return lines;
}

TEST(ProgramOutput, PiecesContinueTheLastLineUntilALineFeedEndsIt)
{
    struct Case {
        const char* name;
        std::vector<QString> pieces;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"one printed line", {"world\n"}, {"world"}},
        {"a line in pieces", {"wor", "ld", "\n", "next\n"}, {"world", "next"}},
        {"several lines in one piece", {"a\nb\nc"}, {"a", "b", "c"}},
        {"empty lines are kept", {"a\n", "\n", "b\n"}, {"a", "", "b"}},
        {"an unended line goes on", {"x = ", "3"}, {"x = 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
    task.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.lineCount() == ProgramOutputModel::MaxLines; }, 10000))
        << model.lineCount();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("line 5"));
    EXPECT_EQ(model.data(model.index(model.rowCount() - 1)).toString(),
              QStringLiteral("line %1").arg(ProgramOutputModel::MaxLines + 4));

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    model.append(QStringLiteral("after\n"));
    EXPECT_EQ(linesOf(model), QStringList{QStringLiteral("after")});
}

} // namespace
