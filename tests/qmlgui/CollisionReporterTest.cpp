// The per-check collision reports of a simulation turned into highlight
// changes of the 3D view and event-log entries.
#include "qmlgui/CollisionReporter.h"

#include "broker/SignalBrokerPrivate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vtl::broker::SignalBrokerPrivate;

struct Recorder
{
    Recorder()
    {
        auto* broker = SignalBrokerPrivate::inst();
        connections.push_back(QObject::connect(
            broker, &SignalBrokerPrivate::collisionHighlightChanged, broker,
            [this](std::vector<uint> added, std::vector<uint> removed) { changes.push_back({added, removed}); },
            Qt::DirectConnection));
        connections.push_back(QObject::connect(
            broker, &SignalBrokerPrivate::reportEvent, broker,
            [this](std::string code, std::string a, std::string b, std::string) {
                events.push_back(code + ":" + a + "|" + b);
            },
            Qt::DirectConnection));
    }
    ~Recorder()
    {
        for (const auto& c : connections)
            QObject::disconnect(c);
    }
    struct Change
    {
        std::vector<uint> added, removed;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;
    std::vector<std::string> events;
    std::vector<QMetaObject::Connection> connections;
};

TEST(CollisionReporter, EachCheckAnnouncesWhatStartedAndStoppedAndLogsNewPairsOnce)
{
    Recorder record;
    vtl::gui::CollisionReporter reporter;
    using Change = Recorder::Change;

    reporter.onCheck(5, true, 3, 7);
    reporter.onCheck(5, true, 3, 7);  // the same pair again in the check
    reporter.onCheck(5, true, 9, 3);  // the larger id first
    EXPECT_TRUE(record.changes.empty()) << "a check is announced when the next one begins";
    EXPECT_EQ(record.events, (std::vector<std::string>{"30006:object 3|object 7", "30006:object 3|object 9"}));

    reporter.onCheck(6, true, 3, 7);  // still touching: no new entry
    EXPECT_EQ(record.changes, (std::vector<Change>{{{3, 7, 9}, {}}}));
    reporter.onCheck(7, false, 0, 0);
    EXPECT_EQ(record.changes.back(), (Change{{}, {9}}));
    reporter.onCheck(8, true, 3, 7);  // touching again after a free check: a new entry
    EXPECT_EQ(record.changes.back(), (Change{{}, {3, 7}}));
    EXPECT_EQ(record.events.size(), 3u);
    reporter.onCheck(8, true, 0, 4);  // no object: ignored
    reporter.onCheck(9, false, 0, 0);
    EXPECT_EQ(record.changes.back(), (Change{{3, 7}, {}}));
    EXPECT_EQ(reporter.highlightedIds(), (std::vector<uint>{3, 7}));

    // A restored station takes the colours back; the next run starts afresh.
    reporter.reset();
    EXPECT_EQ(record.changes.back(), (Change{{}, {3, 7}}));
    const std::size_t announced = record.changes.size();
    reporter.reset();
    EXPECT_EQ(record.changes.size(), announced) << "nothing left to take back";
    reporter.onCheck(1, true, 3, 7);
    EXPECT_EQ(record.events.size(), 4u);
}

} // namespace
