/*
 * Pins two things that other code relies on: how SignalType values match their texts and the four
 * questions a signal answers about its kind, and the order of some virtual functions in
 * ControllerInterface. The first needs a minimal signal that knows only its type; the second reads
 * slot numbers out of member pointers.
 */
#include "controller/ControllerInterface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using vtl::SignalType;

// The base class is told nothing about the type, so getTypeString, isDigital and the others can
// only learn it through getType. The remaining overrides are there to make the class concrete.
class KindOnly : public vtl::SignalInterface {
public:
    explicit KindOnly(SignalType type_) : type(type_) {}
    void setName(std::string) override {}
    const std::string& getName() const override { return name; }
    SignalType getType() const override { return type; }
    void setValue(Value) override {}
    void setValue(const std::string&) override {}
    Value getValue() const override { return 0; }
    int getDigitalValue() const override { return 0; }
    std::string getValueString() const override { return {}; }

    SignalType type;
    std::string name;
};

TEST(SignalType, TextsRoundTripAndClassifyEveryKind)
{
    const struct {
        const char* text;
        bool digital, analog, input, output;
    } kinds[] = {
        {"AnalogInput", false, true, true, false},   {"AnalogOutput", false, true, false, true},
        {"DigitalInput", true, false, true, false},  {"DigitalOutput", true, false, false, true},
        {"GroupInput", false, false, true, false},   {"GroupOutput", false, false, false, true},
    };
    // The index doubles as the enumerator's value, so the rows above must stay in the order of the
    // values 0 to 5.
    for (int value = 0; value < 6; ++value) {
        const auto& kind = kinds[value];
        SCOPED_TRACE(kind.text);
        EXPECT_EQ(vtl::SignalTypeFromString(kind.text), static_cast<SignalType>(value));
        KindOnly signal(static_cast<SignalType>(value));
        EXPECT_EQ(signal.getTypeString(), kind.text);
        EXPECT_EQ(signal.isDigital(), kind.digital);
        EXPECT_EQ(signal.isAnalog(), kind.analog);
        EXPECT_EQ(signal.isInput(), kind.input);
        EXPECT_EQ(signal.isOutput(), kind.output);
    }
    // The two directions differ on bad input: a value out of range gives an empty text, an unknown
    // text throws. Case matters too.
    EXPECT_EQ(vtl::SignalTypeToString(static_cast<SignalType>(6)), "");
    EXPECT_EQ(vtl::SignalTypeToString(static_cast<SignalType>(-1)), "");
    EXPECT_THROW(vtl::SignalTypeFromString("digitalinput"), std::invalid_argument);
    EXPECT_THROW(vtl::SignalTypeFromString(""), std::invalid_argument);
}

} // namespace

namespace {

// The virtual-table slot of a virtual member, as the Itanium ABI encodes it.
template <typename Member>
std::ptrdiff_t slotOf(Member member)
{
    std::ptrdiff_t raw = 0;
    // Copies only the first word of the member pointer; the second holds an adjustment of the
    // object's address. For a virtual function the first word is its byte offset in the table plus
    // 1, so with 8-byte pointers 17 means offset 16, slot 2. For a function that is not virtual
    // the result has no meaning.
    std::memcpy(&raw, &member, sizeof raw);
    return (raw - 1) / std::ptrdiff_t(sizeof(void*));
}

TEST(ControllerInterfaceSlots, LaterAdditionsComeAfterTheOperationsOtherLibrariesCall)
{
    using C = vtl::ControllerInterface;
    // A library built earlier calls by slot number, so inserting a function before these would
    // make it call the wrong one. The first three must be neighbours; the last may stand anywhere
    // after notifyValueChanged.
    EXPECT_EQ(slotOf(&C::getJointTarget), slotOf(&C::getRobTarget) + 1);
    EXPECT_EQ(slotOf(&C::getJointTargetPose), slotOf(&C::getRobTarget) + 2);
    EXPECT_GT(slotOf(&C::getTcpInActiveWobj), slotOf(&C::notifyValueChanged));
}

} // namespace
