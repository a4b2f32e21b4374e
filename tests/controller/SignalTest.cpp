/*
 * Checks signals from three sides: the table that creates and removes them, the controller that
 * sets and announces their values, and the signal manager that binds program variables to them by
 * name. They all work on signal elements below one controller element, which also holds the stored
 * values. Tests that need prepared elements therefore add them before they make the controller,
 * because its construction reads them.
 */
#include "ControllerTestSupport.h"

#include "controller/Signal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace controllertest {
namespace {

using vtl::SignalType;
using vtl::controller::Signal;

class Signals : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        element = station->appendObject("controller", 7, "Controller_7");
    }

    // Each call makes a new controller with id 7 on the shared element, so it starts with whatever
    // signals the element holds at that moment.
    std::unique_ptr<FakeController> controller()
    {
        return std::make_unique<FakeController>(7, element);
    }

    std::shared_ptr<sdf::Element> element;
};

TEST_F(Signals, DigitalKindsHoldIntsAndTheOthersDoubles)
{
    auto c = controller();
    // The stored type follows from the kind of signal, not from the initial value: the int 2 given
    // to an analog input is held as the double 2.0, written with type 'double' and shown as
    // "2.000000".
    const struct {
        unsigned id;
        SignalType type;
        int initial;
        const char* stored;
        const char* text;
    } cases[] = {
        {1, SignalType::DigitalOutput, 1, "int", "1"},
        {2, SignalType::AnalogInput, 2, "double", "2.000000"},
        {3, SignalType::GroupOutput, 5, "double", "5.000000"},
        {4, SignalType::DigitalInput, 0, "int", "0"},
    };
    for (const auto& k : cases) {
        c->table.createSignal(k.id, "s" + std::to_string(k.id), k.type, k.initial);
        auto* signal = static_cast<Signal*>(c->getSignal(k.id));
        const auto value = signal->getValue();
        EXPECT_EQ(std::holds_alternative<int>(value), std::string(k.stored) == "int") << k.id;
        EXPECT_EQ(signal->getValueString(), k.text) << k.id;
        const std::string xml = signal->getElement()->get("value")->toXMLString();
        EXPECT_NE(xml.find(std::string("type='") + k.stored + "'"), std::string::npos) << xml;
    }
    // a controller made anew reads the same values back
    auto again = std::make_unique<FakeController>(8, element);
    EXPECT_EQ(again->getSignal(1)->getDigitalValue(), 1);
    EXPECT_EQ(std::get<double>(again->getSignal(2)->getValue()), 2.0);

    auto* digital = static_cast<Signal*>(c->getSignal(1));
    // Reading a signal as the other kind throws instead of converting the value.
    EXPECT_THROW(digital->getAnalogValue(), std::logic_error);
    EXPECT_THROW(c->getSignal(2)->getDigitalValue(), std::logic_error);
}

TEST_F(Signals, TextValuesAreReadAsTheSignalsKindHoldsThem)
{
    auto c = controller();
    c->table.createSignal(1, "do1", SignalType::DigitalOutput, 1);
    c->table.createSignal(2, "ao1", SignalType::AnalogOutput, 0);
    // Both texts differ from the initial values 1 and 0, so a call without effect would show. 0.25
    // has an exact binary form, which allows the comparison without a tolerance.
    c->getSignal(1)->setValue(std::string("0"));
    c->getSignal(2)->setValue(std::string("0.25"));
    EXPECT_EQ(std::get<int>(c->getSignal(1)->getValue()), 0);
    EXPECT_EQ(std::get<double>(c->getSignal(2)->getValue()), 0.25);
    EXPECT_EQ(c->getSignal(2)->getValueString(), "0.250000");
}

TEST_F(Signals, AChangedValueIsAnnouncedAndAnOutputPropagated)
{
    auto c = controller();
    c->table.createSignal(1, "do1", SignalType::DigitalOutput, 0);
    c->table.createSignal(2, "di1", SignalType::DigitalInput, 0);
    BrokerEvents events;
    c->setSignalValue(1, 0, true); // unchanged: nothing at all
    EXPECT_EQ(c->notified, 0);
    c->setSignalValue(1, 1, true);
    c->setSignalValue(2, 1, false);
    EXPECT_EQ(c->notified, 2);
    // Two changes give three lines: the output signal is announced and then propagated with its
    // type and value, while the input, set with false, is only announced.
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"changed 7 1", "propagate 7 1 int 1 true", "changed 7 2"}));
    EXPECT_EQ(c->getSignal(2)->getDigitalValue(), 1);
}

TEST_F(Signals, IdsFromDocumentsAndPanesAreCheckedAlways)
{
    auto c = controller();
    c->table.createSignal(1, "do1", SignalType::DigitalOutput, 0);
    // The exception type tells the cases apart: a duplicate id is a logic_error, id 0 a
    // runtime_error, and an unknown id an out_of_range. The count afterwards shows that the
    // refused signals left nothing behind.
    EXPECT_THROW(c->table.createSignal(1, "again", SignalType::DigitalOutput, 0), std::logic_error);
    EXPECT_THROW(c->table.createSignal(0, "zero", SignalType::DigitalOutput, 0), std::runtime_error);
    EXPECT_THROW(c->table.removeSignal(9), std::out_of_range);
    EXPECT_THROW(c->setSignalValue(9, 1, true), std::out_of_range);
    EXPECT_THROW(c->getSignal(9), std::out_of_range);
    EXPECT_EQ(c->getSignals().size(), 1u);
    // a stored signal without id is refused with a clear error
    auto stray = element->append("signal");
    stray->Set("type", std::string("DigitalInput"));
    EXPECT_THROW(FakeController(9, element), std::runtime_error);
    stray->removeFromParent();
}

TEST_F(Signals, NamesAreExactAndTheFirstOfOneIdStays)
{
    // Both elements carry id 5 before the controller reads them. The first in document order
    // becomes the signal, and the name of the second is not known to the table.
    auto first = element->appendObject("signal", 5, "Start");
    first->Set("type", std::string("DigitalInput"));
    auto second = element->appendObject("signal", 5, "Other");
    second->Set("type", std::string("DigitalInput"));
    auto c = controller();
    EXPECT_EQ(c->getSignals().size(), 1u);
    EXPECT_EQ(c->getSignal(5)->getName(), "Start");
    EXPECT_TRUE(c->table.signalExists("Start"));
    EXPECT_FALSE(c->table.signalExists("start"));
    EXPECT_FALSE(c->table.signalExists("Other"));

    // Removal reaches the table, the manager and the element tree. It takes out one element, not
    // every element with id 5, so "Other" remains.
    c->table.removeSignal(5);
    EXPECT_FALSE(c->table.signalExists("Start"));
    // The fixture's address merely serves as some variable address to bind.
    EXPECT_FALSE(c->manager.aliasIo(this, "Start")); // gone from the manager too
    EXPECT_EQ(element->children("signal").begin()->get()->getId(), 5u); // only the second element is left
}

TEST_F(Signals, ASignalWithoutNameKeepsTheEmptyName)
{
    auto bare = element->append("signal");
    bare->setId(3);
    bare->Set("type", std::string("AnalogOutput"));
    // With the name child gone, setName does not create one, and the signal goes on answering with
    // the empty name.
    bare->remove("name");
    auto c = controller();
    c->getSignal(3)->setName("renamed");
    EXPECT_EQ(c->getSignal(3)->getName(), "");
}

TEST_F(Signals, TheManagerBindsKnownNamesAndForgetsARun)
{
    auto c = controller();
    c->table.createSignal(1, "do1", SignalType::DigitalOutput, 0);
    int variable = 0;
    EXPECT_FALSE(c->manager.aliasIo(&variable, "nope"));
    EXPECT_TRUE(c->manager.aliasIo(&variable, "do1"));
    // The signal is found by the address of the variable, not by its name, and takes the value
    // given as the last argument.
    c->manager.setDo(nullptr, &variable, 1);
    EXPECT_EQ(c->getSignal(1)->getDigitalValue(), 1);
    c->manager.clear();
    EXPECT_EQ(c->manager.aliasCount(), 0u);
    // without its binding the variable cannot be set
    try {
        c->manager.setDo(nullptr, &variable, 0);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "err_aliasio_def");
    }
    // The failed call left the signal at the value set before the clear.
    EXPECT_EQ(c->getSignal(1)->getDigitalValue(), 1);
}

} // namespace
} // namespace controllertest
