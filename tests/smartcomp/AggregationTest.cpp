/*
 * Checks how a composite component keeps its connections, bindings, child entries and diagram
 * positions, both in the live objects and in the stored elements behind them. The fixture builds a
 * composite with two children, a and b, before each test. Some tests then wire them through the
 * live calls; others write raw entries into the station and let Create read them, which brings in
 * gaps, repeats and fractions. The order of connections is held twice, as a list of ids and as an
 * index in each entry, so the tests compare the two.
 */
#include "SmartTestSupport.h"

using namespace smarttest;
using namespace vtl::smartcomp;

namespace {

class AggregationTest : public SmartStationTest
{
protected:
    void SetUp() override
    {
        SmartStationTest::SetUp();
        // The composite has to come first, since its id is passed as the parent of a and b.
        composite = user("Composite");
        a = build("A", composite->getId());
        b = build("B", composite->getId());
    }

    // A stored user component with the given connection indices (-1: binding)
    // in document order, ids 1, 2, ...
    Aggregation* stored(const std::vector<int>& indices, const std::vector<vtl::rob::Vec3Template<double>>& xy = {})
    {
        // A newly generated id lets several stored owners stand in one station, as the table of
        // index cases needs.
        auto element = station->appendObject("smart_component", sdf::SdfManager::GenerateNextId(), "Stored");
        element->Set("type", std::string("TestUser"));
        element->Set("parent", logic()->getId());
        unsigned id = 1;
        for (const int index : indices) {
            auto entry = element->append("connection");
            entry->setId(id);
            entry->Set("source", Connection::Key(a->getId(), 2));
            entry->Set("destination", Connection::Key(b->getId(), id));
            // Leaving the index out is what makes the entry a binding. It still uses up an id: {7,
            // -1, 3} gives connections 1 and 3 with binding 2 between them.
            if (index >= 0)
                entry->Set("index", static_cast<unsigned>(index));
            ++id;
        }
        // Each vector holds the child id first and then the two coordinates, all as doubles, which
        // is why ids can be stored with a fraction too.
        for (const auto& position : xy)
            element->append("xy")->Set(position);
        return dynamic_cast<Aggregation*>(Create(element));
    }

    // Reads the elements instead of the Connection objects, so a test sees the stored state. The
    // result follows document order, not signal order, with -1 for an entry that has no index.
    static std::vector<int> storedIndices(const Aggregation* owner)
    {
        std::vector<int> indices;
        for (const auto& entry : owner->getElement()->children("connection"))
            indices.push_back(entry->get("index") ? static_cast<int>(entry->Get<unsigned int>("index")) : -1);
        return indices;
    }

    // The index is the wanted place in the order, so a low one pushes the connections already
    // there back.
    Connection* wire(unsigned id, int index)
    {
        return Connection::Build(composite, id, a->getId(), 2, b->getId(), 1, index);
    }

    TestUser* composite = nullptr;
    TestComponent* a = nullptr;
    TestComponent* b = nullptr;
};

TEST_F(AggregationTest, Keys_PackComponentAboveSignal)
{
    // The component id fills the upper 32 bits and the signal id the lower ones: 7 * 4294967296 +
    // 11 = 30064771083.
    EXPECT_EQ(Connection::Key(7, 11), 30064771083u);
    auto* connection = Connection::Build(composite, 1, 7, 11, 8, 12, 0);
    EXPECT_EQ(connection->getElement()->Get<std::uint64_t>("source"), 30064771083u);
    EXPECT_EQ(connection->getSrcComponentId(), 7u);
    EXPECT_EQ(connection->getSrcSignalId(), 11u);
    EXPECT_TRUE(connection->matchSrc(7, 11));
    EXPECT_TRUE(connection->matchDst(8));
    const auto key = connection->getElement()->get("source");
    // Replacing the component half must leave the signal half alone, so the low 32 bits still read
    // 11 afterwards.
    Connection::SetComponentId(key, 9);
    EXPECT_EQ(Connection::GetComponentId(key), 9u);
    EXPECT_EQ(key->Get<std::uint64_t>() & 0xffffffffu, 11u);
}

TEST_F(AggregationTest, BindingsHaveNoIndex)
{
    auto* binding = Connection::Build(composite, 4, a->getId(), 11, b->getId(), 11, -1);
    EXPECT_TRUE(binding->isBinding());
    EXPECT_EQ(binding->getElement()->get("index"), nullptr);
    EXPECT_THROW(binding->getIndex(), std::logic_error);
    EXPECT_EQ(composite->getBinding(4), binding);
    // The id of a binding gives null here, while an id that is neither binding nor connection
    // throws; a caller has to expect both.
    EXPECT_EQ(composite->getConnection(4), nullptr);
    EXPECT_THROW(composite->getConnection(99), std::out_of_range);
    EXPECT_TRUE(composite->signalConnectionOrder().empty());
}

TEST_F(AggregationTest, Order_InsertDeleteAndMove)
{
    wire(1, 0);
    wire(2, 1);
    // Inserting at 0 turns [1, 2] into [3, 1, 2]. In document order the entries 1, 2 and 3 then
    // hold 1, 2 and 0, and the binding added next stays without an index.
    wire(3, 0);
    Connection::Build(composite, 9, a->getId(), 11, b->getId(), 11, -1);
    EXPECT_EQ(composite->signalConnectionOrder(), (std::vector<unsigned>{3, 1, 2}));
    EXPECT_EQ(storedIndices(composite), (std::vector<int>{1, 2, 0, -1}));

    // The first cannot move forward, the last not backward; nothing changes.
    EXPECT_THROW(composite->moveSgConnOrderForward(3), std::out_of_range);
    EXPECT_THROW(composite->moveSgConnOrderBackward(2), std::out_of_range);
    EXPECT_EQ(composite->signalConnectionOrder(), (std::vector<unsigned>{3, 1, 2}));
    EXPECT_EQ(storedIndices(composite), (std::vector<int>{1, 2, 0, -1}));

    // Connection 2 changes places with its neighbour 1, and both stored indices follow.
    composite->moveSgConnOrderForward(2);
    EXPECT_EQ(composite->signalConnectionOrder(), (std::vector<unsigned>{3, 2, 1}));
    EXPECT_EQ(storedIndices(composite), (std::vector<int>{2, 1, 0, -1}));

    // Deleting closes the hole, so connection 1 drops from index 2 to 1, and binding 9 stays.
    composite->deleteConnection(2);
    EXPECT_EQ(composite->signalConnectionOrder(), (std::vector<unsigned>{3, 1}));
    EXPECT_EQ(composite->getConnection(1)->getIndex(), 1u);
    EXPECT_EQ(composite->bindings().size(), 1u);
    EXPECT_THROW(composite->deleteConnection(2), std::out_of_range);

    // An index beyond the end is placed, and stored, at the end.
    auto* far = wire(5, 9);
    EXPECT_EQ(far->getIndex(), 2u);
    EXPECT_EQ(far->getElement()->Get<unsigned int>("index"), 2u);
}

TEST_F(AggregationTest, StoredIndicesAreRenumberedByIndexThenDocumentOrder)
{
    struct Case {
        std::vector<int> stored;
        std::vector<unsigned> order;
        std::vector<int> rewritten;
    };
    // In {1, 1, 0}, connection 3 leads with index 0; 1 and 2 share an index and fall back on
    // document order. The order is 3, 1, 2, and the entries are rewritten as 1, 2, 0.
    const Case cases[] = {
        {{0, 1, 2}, {1, 2, 3}, {0, 1, 2}},
        {{2, 0, 1}, {2, 3, 1}, {2, 0, 1}},
        {{0, 5}, {1, 2}, {0, 1}},            // a gap
        {{1, 1, 0}, {3, 1, 2}, {1, 2, 0}},   // a repeat
        {{7, -1, 3}, {3, 1}, {1, -1, 0}},    // beyond the end, with a binding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        Aggregation* owner = stored(c.stored);
        EXPECT_EQ(owner->signalConnectionOrder(), c.order);
        EXPECT_EQ(storedIndices(owner), c.rewritten);
        for (std::size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(owner->getConnection(c.order[i])->getIndex(), i);
    }
}

TEST_F(AggregationTest, NextIds)
{
    EXPECT_EQ(composite->getNextPropertyId(), 11u);
    EXPECT_EQ(composite->getNextSgConnId(), 1u);
    // An id below the current next one changes nothing, whereas 15 below moves the next one to 16.
    Property::Create(composite, addProperty(composite->getElement(), 3, "Small", "Int32", 1));
    EXPECT_EQ(composite->getNextPropertyId(), 11u);
    Property::Create(composite, addProperty(composite->getElement(), 15, "Large", "Int32", 1));
    EXPECT_EQ(composite->getNextPropertyId(), 16u);
    EXPECT_EQ(composite->getNextSignalId(), 3u);
    // Bindings and connections draw on the same ids, so binding 4 alone makes 5 the next one.
    Connection::Build(composite, 4, a->getId(), 11, b->getId(), 11, -1);
    EXPECT_EQ(composite->getNextSgConnId(), 5u);
}

TEST_F(AggregationTest, DiagramPositions)
{
    // Coordinates are cut towards zero, not floored: -3.2 gives -3 and -0.9 gives 0. Child 101 is
    // stored twice, and the first entry counts.
    Aggregation* owner = stored({}, {{101, 120.7, -3.2}, {101, 5, 5}, {102, -0.9, 7.99}});
    EXPECT_EQ(owner->getChildXY(101), std::make_optional(std::make_pair(120, -3)));
    EXPECT_EQ(owner->getChildXY(102), std::make_optional(std::make_pair(0, 7)));
    EXPECT_FALSE(owner->getChildXY(103));

    composite->setChildXY(a->getId(), 10, 20);
    composite->setChildXY(b->getId(), 30, 40);
    // The second call for a rewrites its entry, which leaves two entries rather than three.
    composite->setChildXY(a->getId(), 11, 21);
    std::size_t entries = 0;
    for (const auto& entry : composite->getElement()->children("xy")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
    // A child that already has a place keeps it when it is added again.
    composite->removeChildComponent(b->getId());
    EXPECT_FALSE(composite->getChildXY(b->getId()));
    composite->addChildComponent(b->getId(), std::make_pair(1, 2));
    EXPECT_EQ(composite->getChildXY(b->getId()), std::make_optional(std::make_pair(1, 2)));
    composite->addChildComponent(sdf::SdfManager::GenerateNextId());
    EXPECT_EQ(childEntries(composite->getElement()).size(), 3u);
}

TEST_F(AggregationTest, StoredChildIdsOfPositionsAreTruncatedLikeTheirCoordinates)
{
    // 101.7 is cut to 101 and, being first, wins over the exact 101 behind it; 0.4 stands for
    // child 0.
    Aggregation* owner = stored({}, {{101.7, 5, 6}, {101, 9, 9}, {0.4, 1, 2}});
    EXPECT_EQ(owner->getChildXY(101), std::make_optional(std::make_pair(5, 6)));
    EXPECT_EQ(owner->getChildXY(0), std::make_optional(std::make_pair(1, 2)));

    // A new place is written into the entry that stood for the child, so that
    // it is the one read back.
    owner->setChildXY(101, 30, 40);
    const unsigned ownerId = owner->getId();
    reopen();
    Load();
    auto* reopened = sdf::SdfManager::Get<Aggregation>(ownerId);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getChildXY(101), std::make_optional(std::make_pair(30, 40)));
}

TEST_F(AggregationTest, StoredDiagramPositionsOutOfRangeAreALoadError)
{
    // 1e12 does not fit a 32-bit coordinate, and -4 cannot be an unsigned child id.
    EXPECT_THROW(stored({}, {{101, 1e12, 0}}), std::runtime_error);
    EXPECT_THROW(stored({}, {{-4, 1, 0}}), std::runtime_error);
}

TEST_F(AggregationTest, ModifyAndRoleObject)
{
    auto* connection = wire(1, 0);
    // Setting the present ends again is accepted; the next call swaps the components while the
    // signals stay 2 and 1.
    connection->modify(a->getId(), 2, b->getId(), 1);
    connection->modify(b->getId(), 2, a->getId(), 1);
    EXPECT_EQ(connection->getElement()->Get<std::uint64_t>("source"), Connection::Key(b->getId(), 2));
    EXPECT_EQ(connection->getElement()->Get<std::uint64_t>("destination"), Connection::Key(a->getId(), 1));
    composite->setRoleObject(12);
    EXPECT_EQ(composite->getElement()->Get<unsigned int>("role_object"), 12u);
}

} // namespace
