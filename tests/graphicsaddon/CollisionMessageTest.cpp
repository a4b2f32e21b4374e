// The collision message list: one row per pair new within a check and the
// highlight announcements, one per check, a check late.
#include "GraphicsTestSupport.h"

#include "plugins/graphics/model/CollisionMessageModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "layout/Assembly.h"
#include "layout/LayoutApi.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"

#include <QSignalSpy>

namespace {

using namespace graphicstest;
using plugin::graphics::CollisionMessageModel;
using Highlight = std::pair<std::vector<uint>, std::vector<uint>>;

// Fixture that keeps a live listener on the broker's highlight signal while a test feeds it
// collision reports. A model built inside a test hears the same reports, so rows and highlights
// can be compared step by step.
class CollisionMessages : public GraphicsStation {
protected:
    // One entry per collisionHighlightChanged signal, in order of arrival: the ids newly
    // highlighted first, the ids taken back second.
    std::vector<Highlight> highlights;
    QMetaObject::Connection listener;

    void SetUp() override
    {
        // The base opens the station first, since object() writes into its element.
        GraphicsStation::SetUp();
        listener = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                    &vtl::broker::SignalBrokerPrivate::collisionHighlightChanged,
                                    [this](std::vector<uint> added, std::vector<uint> removed) {
                                        highlights.emplace_back(std::move(added), std::move(removed));
                                    });
    }
    void TearDown() override
    {
        // The lambda holds this fixture while the broker is a singleton that outlives it; a
        // connection left in place would write into a destroyed vector.
        QObject::disconnect(listener);
        // The assemblies go while their station is still open; the base closes it afterwards.
        for (const uint id : made)
            vtl::layout::Remove(id);
        GraphicsStation::TearDown();
    }
    // Writes an assembly element with a fresh id and parent 0, builds the layout object from it
    // and remembers the id for TearDown. The name given here is the text the message rows show.
    uint object(const std::string& name)
    {
        auto element = vtl::GetStationElem()->appendObject("assembly", sdf::SdfManager::GenerateNextId(), name);
        element->Set("parent", 0u);
        const uint id = vtl::layout::Assembly::Create(element)->getId();
        made.push_back(id);
        return id;
    }
    static void report(int check, bool hit, uint a, uint b)
    {
        // The broker's method is called by name, so each Q_ARG type must match its signature
        // exactly or the call finds nothing.
        QMetaObject::invokeMethod(vtl::broker::SignalBrokerPrivate::inst(), "detectCollision", Q_ARG(int, check),
                                  Q_ARG(bool, hit), Q_ARG(uint, a), Q_ARG(uint, b));
    }
    static QStringList row(const CollisionMessageModel& model, int r)
    {
        return {model.data(model.index(r, 0)).toString(), model.data(model.index(r, 1)).toString()};
    }

    std::vector<uint> made;
};

TEST_F(CollisionMessages, PairsNewWithinACheckGiveRowsAndChecksAnnounceTheHighlight)
{
    const uint a = object("Gripper"), b = object("Fixture"), c = object("Table");
    CollisionMessageModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // Check 5 reports a-b twice and a-c once: the repeat is dropped, which leaves two rows.
    report(5, true, a, b);
    report(5, true, a, b);
    report(5, true, a, c);
    EXPECT_TRUE(highlights.empty()) << "the first check begins on two empty lists";
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(row(model, 0), (QStringList{"Gripper", "Fixture"}));
    EXPECT_EQ(row(model, 1), (QStringList{"Gripper", "Table"}));

    // A new number ends check 5, whose ids are announced now. Object a was in two pairs but
    // appears once, and a report without a hit adds no row.
    report(6, false, 0, 0);
    ASSERT_EQ(highlights.size(), 1u);
    EXPECT_EQ(highlights[0], (Highlight{{a, b, c}, {}}));
    EXPECT_EQ(model.rowCount(), 2);

    // Check 6 had no hits, so its end takes back all three ids. The pair a-b gets a row again
    // because repeats are dropped within one check only.
    report(7, true, a, b);
    ASSERT_EQ(highlights.size(), 2u);
    EXPECT_EQ(highlights[1], (Highlight{{}, {a, b, c}}));
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(row(model, 2), (QStringList{"Gripper", "Fixture"}));
    EXPECT_EQ(inserted.count(), 3);

    // The reverse order is another pair within the check.
    report(7, true, b, a);
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(CollisionMessages, APauseOnACollisionAnnouncesThePausedPairAtOnce)
{
    const uint a = object("Gripper"), b = object("Fixture");
    CollisionMessageModel model;
    report(3, true, a, b);
    vtl::broker::SignalBroker::pauseSimulationOnCollision();
    // The pause posts its announcement, so nothing arrives until the event loop runs below.
    EXPECT_TRUE(highlights.empty()) << "after the check's queued messages";
    QCoreApplication::processEvents();
    ASSERT_EQ(highlights.size(), 1u) << "no further check comes while paused";
    EXPECT_EQ(highlights[0], (Highlight{{a, b}, {}}));
    // The check after the pause finds the pair highlighted already.
    report(4, true, a, b);
    // Check 3 ended with the same two ids that the pause announced; with no difference there is no
    // second signal.
    EXPECT_EQ(highlights.size(), 1u);
}

TEST_F(CollisionMessages, ClearHeadersAndTheTableShape)
{
    CollisionMessageModel model;
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // An empty list has no row range to remove, so no signal may go out.
    model.clear();
    EXPECT_EQ(removed.count(), 0);

    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Part");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), " with Part");
    EXPECT_FALSE(model.headerData(1, Qt::Vertical).isValid());
    EXPECT_EQ(model.columnCount(), 2);

    const uint a = object("Left"), b = object("Right");
    report(1, true, a, b);
    const QModelIndex first = model.index(0, 0);
    EXPECT_FALSE(model.data(first, Qt::EditRole).isValid());
    EXPECT_EQ(model.rowCount(first), 0);
    EXPECT_FALSE(model.parent(first).isValid());
    // Only row 0 exists, so row 1 gives an invalid index.
    EXPECT_FALSE(model.index(1, 0).isValid());
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);

    // Clearing resets the check: the same number starts a check again and lists the pair anew.
    model.clear();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);
    report(1, true, a, b);
    // Had the pair of check 1 been remembered across the clear, this report would count as a
    // repeat and the list would stay empty.
    EXPECT_EQ(model.rowCount(), 1);

    // A restore of the run empties the list as well.
    QMetaObject::invokeMethod(vtl::broker::SignalBrokerPrivate::inst(), "restoreSimulation");
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(CollisionMessages, TheNextStationStartsWithoutTheMessagesAndHighlightOfTheLast)
{
    CollisionMessageModel model;
    const uint a = object("Left"), b = object("Right");
    report(1, true, a, b);
    // Check 2 begins, which announces the pair of check 1 and leaves a highlight that a later
    // check would normally take back.
    report(2, false, 0, 0);
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_EQ(highlights, (std::vector<Highlight>{{{a, b}, {}}}));

    vtl::broker::SignalBroker::stationLoaded();
    EXPECT_EQ(model.rowCount(), 0);
    // The ids of the station before name nothing now: none is taken back.
    report(1, false, 0, 0);
    report(2, false, 0, 0);
    // A highlight kept across the load would have come back here as a removal of a and b, making
    // two entries.
    EXPECT_EQ(highlights.size(), 1u);
}

} // namespace
