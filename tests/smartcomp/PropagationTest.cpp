/*
 * Checks how a signal or property value set on one smart component travels along the connections
 * of a composite, on the static path (setStaticSignalValue) and on the dynamic one
 * (handleSignalValue). The fixture puts three test components under one composite; a test wires
 * them, sets a value at the start of the chain and compares the shared deliveries() log and the
 * events caught by a BrokerRecorder. The log keeps arrival order, so the comparisons pin the order
 * as well as the values. A loop that returns with a different value shows up as report 10008 for
 * signals and 10007 for properties, and the first value stays.
 */
#include "SmartTestSupport.h"

using namespace smarttest;
using namespace vtl::smartcomp;

namespace {

class PropagationTest : public SmartStationTest
{
protected:
    // The base SetUp must run first: it registers the test types, clears the log and opens the
    // station that user() and build() add to. The composite comes next because its id is the
    // parent of the other three.
    void SetUp() override
    {
        SmartStationTest::SetUp();
        composite = user("Composite");
        source = build("Source", composite->getId());
        first = build("First", composite->getId());
        second = build("Second", composite->getId());
    }

    // The destination is a bare id, not a component pointer, so that a controller can be wired
    // too. The index is the place in the composite's firing order; property bindings are built
    // directly with index -1 instead.
    Connection* wire(unsigned id, SmartComponent* from, unsigned fromSignal, unsigned to, unsigned toSignal, int index)
    {
        return Connection::Build(composite, id, from->getId(), fromSignal, to, toSignal, index);
    }

    std::vector<Delivery> deliveredTo(unsigned component)
    {
        std::vector<Delivery> found;
        for (const Delivery& delivery : deliveries()) {
            if (delivery.component == component)
                found.push_back(delivery);
        }
        return found;
    }

    TestUser* composite = nullptr;
    TestComponent* source = nullptr;
    TestComponent* first = nullptr;
    TestComponent* second = nullptr;
};

TEST_F(PropagationTest, ConnectionsFireByIndexWhateverTheirIds)
{
    // Connection 9 takes place 0, 3 takes place 1, and 5 is then inserted at 0 and pushes both
    // back. The firing order is 5, 9, 3, so second is reached twice before first.
    wire(9, source, 2, second->getId(), 1, 0);
    wire(3, source, 2, first->getId(), 1, 1);
    wire(5, source, 2, second->getId(), 1, 0); // inserted first
    BrokerRecorder events;
    source->setStaticOutputSignal(2, 1);
    EXPECT_EQ(deliveries(), (std::vector<Delivery>{{second->getId(), 1, 1, false},
                                                    {second->getId(), 1, 1, false},
                                                    {first->getId(), 1, 1, false}}));
    EXPECT_EQ(source->getComponentSignal(2)->getValue(), SignalValue(1));
    // The source announces its own change before a destination announces one, so its pair stands
    // at the front.
    EXPECT_EQ(events.signalChanges.front(), std::make_pair(source->getId(), 2u));
    EXPECT_EQ(first->getComponentSignal(1)->getValue(), SignalValue(1));

    // An unchanged value writes, announces and passes on nothing.
    deliveries().clear();
    events.signalChanges.clear();
    source->setStaticOutputSignal(2, 1);
    EXPECT_TRUE(deliveries().empty());
    EXPECT_TRUE(events.signalChanges.empty());
    // The time is new but the value is not: the dynamic path stops at an equal value just as the
    // static one does.
    source->handleSignalValue(2, 1, 100);
    EXPECT_TRUE(deliveries().empty());
}

TEST_F(PropagationTest, AutoResetDeliversOneThenZeroOnBothPaths)
{
    source->getComponentSignal(2)->setAutoReset(true);
    wire(1, source, 2, first->getId(), 1, 0);
    wire(2, source, 2, second->getId(), 1, 1);

    // The pulse is sent per connection: first gets its 1 and 0 before second gets its 1. The
    // output is back at 0 when the call returns, so the same pulse can be sent again below without
    // counting as an unchanged value.
    source->setStaticSignalValue(2, 1);
    EXPECT_EQ(source->getComponentSignal(2)->getValue(), SignalValue(0));
    EXPECT_EQ(deliveries(), (std::vector<Delivery>{{first->getId(), 1, 1, false},
                                                    {first->getId(), 1, 0, false},
                                                    {second->getId(), 1, 1, false},
                                                    {second->getId(), 1, 0, false}}));

    deliveries().clear();
    source->handleSignalValue(2, 1, 250);
    EXPECT_EQ(source->getComponentSignal(2)->getValue(), SignalValue(0));
    EXPECT_EQ(deliveries(), (std::vector<Delivery>{{first->getId(), 1, 1, true},
                                                    {first->getId(), 1, 0, true},
                                                    {second->getId(), 1, 1, true},
                                                    {second->getId(), 1, 0, true}}));
    // The time handed to the source arrives unchanged at the destination's input handler.
    EXPECT_EQ(first->handleTime, 250);
}

// source.Out -> first.In, first relays to first.Out -> source.In, source
// relays to source.Out: the loop closes on the signal that started it.
TEST_F(PropagationTest, Cycles)
{
    // The offset of source stays 0, so only first alters the value on its way round. With offset 0
    // the value comes back equal and ends the loop silently; with 1 it comes back different and is
    // refused.
    wire(1, source, 2, first->getId(), 1, 0);
    wire(2, first, 2, source->getId(), 1, 1);
    source->relay = true;
    first->relay = true;
    struct Case {
        int offset;
        bool dynamic;
        std::size_t reports;
    };
    for (const Case c : {Case{0, false, 0}, Case{1, false, 1}, Case{0, true, 0}, Case{1, true, 1}}) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset << (c.dynamic ? " dynamic" : " static"));
        first->offset = c.offset;
        // Starting from the current value makes each case a real change; a repeated number would
        // stop at the source. Out goes 10, 20, 30, 40. In the second case 20 is set, first relays
        // 21, and source tries to put 21 on Out while Out is still being set to 20: one report,
        // and Out stays 20.
        const int value = source->getComponentSignal(2)->getDigitalValue() + 10;
        BrokerRecorder events;
        if (c.dynamic)
            source->handleSignalValue(2, value, 5);
        else
            source->setStaticSignalValue(2, value);
        // This has to be an ASSERT, since reports[0] is read below.
        ASSERT_EQ(events.reports.size(), c.reports);
        if (c.reports)
            EXPECT_EQ(events.reports[0], (BrokerRecorder::Event{"10008", "Source", "Out", ""}));
        EXPECT_EQ(source->getComponentSignal(2)->getValue(), SignalValue(value)) << "the later value is dropped";
    }
}

// A listener of the change that sets the same output again must not leave the
// destinations with another value than the source.
TEST_F(PropagationTest, AnOutputSetAgainWhileItsChangeIsAnnouncedIsReportedAndDropped)
{
    wire(1, source, 2, first->getId(), 1, 0);
    for (const bool dynamic : {false, true}) {
        SCOPED_TRACE(dynamic ? "dynamic" : "static");
        const int value = source->getComponentSignal(2)->getDigitalValue() + 1;
        BrokerRecorder events;
        bool again = false;
        // The listener runs inside the outer set, before that set has ended. In the first round
        // the outer value is 1 and the listener asks for 6; the 6 is refused with a report, and
        // source and destination both end at 1.
        const auto listener = QObject::connect(
            vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::scSignalValueChanged,
            [&](uint signal, uint component) {
                // The change of first's input is announced through the same broker signal, so the
                // source's output is picked out here. The flag limits the listener to one nested
                // set.
                if (again || component != source->getId() || signal != 2)
                    return;
                again = true;
                if (dynamic)
                    source->handleSignalValue(2, value + 5, 7);
                else
                    source->setStaticSignalValue(2, value + 5);
            });
        if (dynamic)
            source->handleSignalValue(2, value, 7);
        else
            source->setStaticSignalValue(2, value);
        // The lambda refers to locals of this round, so it must be disconnected before they go out
        // of scope.
        QObject::disconnect(listener);
        ASSERT_TRUE(again);
        EXPECT_EQ(source->getComponentSignal(2)->getValue(), SignalValue(value));
        EXPECT_EQ(first->getComponentSignal(1)->getValue(), SignalValue(value));
        ASSERT_EQ(events.reports.size(), 1u);
        EXPECT_EQ(events.reports[0], (BrokerRecorder::Event{"10008", "Source", "Out", ""}));
    }
}

TEST_F(PropagationTest, ControllersReceiveThroughSetSignalValue)
{
    // own() registers the controller, so the connection can reach it by id. Signal 7 is declared
    // nowhere: the fake logs whatever number it is given, together with the dynamic flag.
    auto* controller = own(new FakeController(sdf::SdfManager::GenerateNextId()));
    wire(1, source, 2, controller->getId(), 7, 0);
    source->setStaticSignalValue(2, 1);
    source->handleSignalValue(2, 0, 10);
    EXPECT_EQ(deliveries(), (std::vector<Delivery>{{controller->getId(), 7, 1, false},
                                                    {controller->getId(), 7, 0, true}}));
}

TEST_F(PropagationTest, AggregationInputsReachTheChildren)
{
    // The composite is the source of its own connection here: its input, not an output, starts the
    // delivery to the child.
    Connection::Build(composite, 1, composite->getId(), 1, first->getId(), 1, 0);
    composite->setStaticSignalValue(1, 1);
    composite->handleSignalValue(1, 0, 3);
    EXPECT_EQ(deliveries(), (std::vector<Delivery>{{first->getId(), 1, 1, false}, {first->getId(), 1, 0, true}}));
    EXPECT_EQ(composite->getComponentSignal(1)->getValue(), SignalValue(0));
}

TEST_F(PropagationTest, BindingsCarryPropertiesAndReportConflicts)
{
    // Index -1 makes this a property binding. Length of source is copied to Length of first, whose
    // setter writes Echo with a 0 appended, so 4.5 gives 4.50.
    Connection::Build(composite, 1, source->getId(), 11, first->getId(), 11, -1);
    BrokerRecorder events;
    source->setPropertyValue(11, "4.5");
    EXPECT_EQ(first->getProperty(11)->value(), "4.5");
    EXPECT_EQ(first->getProperty(12)->value(), "4.50");
    EXPECT_TRUE(events.reports.empty());
    EXPECT_EQ(events.propertyChanges.front(), std::make_pair(source->getId(), 11u));

    // first.Echo -> source.Length closes a loop with a different text.
    Connection::Build(composite, 2, first->getId(), 12, source->getId(), 11, -1);
    // The 6 reaches first.Length, first.Echo becomes 60, and 60 returns to source.Length while
    // that is still being set to 6. The report carries the refused text.
    source->setPropertyValue(11, "6");
    ASSERT_EQ(events.reports.size(), 1u);
    EXPECT_EQ(events.reports[0], (BrokerRecorder::Event{"10007", "Source", "Length", "60"}));
    EXPECT_EQ(source->getProperty(11)->value(), "6");
}

TEST_F(PropagationTest, ObjectBindingsAskTheDestination)
{
    auto* part = own(new TestNode(station->appendObject("frame", sdf::SdfManager::GenerateNextId(), "Part"),
                                  sdf::ObjectType::Part));
    Property::Create(source, addProperty(source->getElement(), 20, "Target", "ObjectId", 0u));
    Property::Create(first, addProperty(first->getElement(), 20, "Target", "ObjectId", 0u));
    Property::Create(composite, addProperty(composite->getElement(), 20, "Target", "ObjectId", 0u));
    Connection::Build(composite, 1, source->getId(), 20, first->getId(), 20, -1);
    Connection::Build(composite, 2, source->getId(), 20, composite->getId(), 20, -1);

    BrokerRecorder events;
    const std::string text = std::to_string(part->getId());
    // Both bindings start from this property. The refusal by first is reported under its name and
    // leaves its 0 in place, but does not keep the value from the composite.
    source->setPropertyValue(20, text);
    ASSERT_EQ(events.reports.size(), 1u);
    EXPECT_EQ(events.reports[0], (BrokerRecorder::Event{"10007", "First", "Target", text}));
    EXPECT_EQ(first->getProperty(20)->value(), "0");
    EXPECT_EQ(composite->getProperty(20)->value(), text) << "a composite takes any object";
}

// A failed delivery must not leave the source marked as being set, which
// would drop every later value of it.
TEST_F(PropagationTest, AFailedPropagationEndsItsRecords)
{
    wire(1, source, 2, first->getId(), 1, 0);
    first->failInput = true;
    // The throw comes before first logs anything, yet source.Out has already taken the 1. That is
    // why the 0 set below counts as a change and gives the single entry in the log.
    EXPECT_THROW(source->setStaticSignalValue(2, 1), std::runtime_error);
    first->failInput = false;
    BrokerRecorder events;
    source->setStaticSignalValue(2, 0);
    EXPECT_TRUE(events.reports.empty());
    EXPECT_EQ(deliveries(), (std::vector<Delivery>{{first->getId(), 1, 0, false}}));

    Connection::Build(composite, 2, source->getId(), 11, 999999, 11, -1);
    EXPECT_THROW(source->setPropertyValue(11, "1"), std::out_of_range);
    Connection* binding = composite->getBinding(2);
    // The same binding is pointed at a real component. The next text is 2, not 1 again, so the set
    // cannot be skipped as unchanged.
    binding->modify(source->getId(), 11, first->getId(), 11);
    source->setPropertyValue(11, "2");
    EXPECT_TRUE(events.reports.empty());
    EXPECT_EQ(first->getProperty(11)->value(), "2");
}

} // namespace
