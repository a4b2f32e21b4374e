/*
 * Keeps a signal's members in step with its document element. The constructor reads the entries
 * once, the getters answer from the members, and a setter writes the element before the member.
 * The signal type settles how a value read from the element is held: as a double for analog types,
 * as an int for the others.
 */
#include "smartcomp/SCSignal.h"

#include "smartcomp/SmartComponent.h"
#include "smartcomp/ValueText.h"

#include "sdformat/Element.h"

#include <cmath>
#include <stdexcept>

namespace vtl::smartcomp {

SCSignal::SCSignal(std::shared_ptr<sdf::Element> signalElement)
    : element(std::move(signalElement))
{
    id = element->getId(true);
    if (id == 0)
        throw std::runtime_error("a signal has the id 0");
    name = element->get("name", "");
    typeName = element->get("type", "");
    // Has to come before the value is read: holdsReal() goes through getType() to signalType,
    // which until here has its default, DigitalInput.
    signalType = vtl::SignalTypeFromString(typeName);
    const auto valueEntry = element->get("value");
    if (holdsReal())
        value = valueEntry ? readReal(*valueEntry, 0.0) : 0.0;
    else
        value = valueEntry ? readInteger(*valueEntry, 0) : 0;
    autoReset = element->Get<bool>("auto_reset", false);
    visible = element->Get<bool>("uivisible", true);
    descriptionText = element->get("description", "");
}

SCSignal::~SCSignal() = default;

SCSignal* SCSignal::Create(SmartComponent* owner, std::shared_ptr<sdf::Element> element)
{
    // The raw pointer is owned by nobody only until addSignal, which wraps it at once and deletes
    // the signal if its id is taken.
    auto* signal = new SCSignal(std::move(element));
    owner->addSignal(signal);
    return signal;
}

void SCSignal::setName(std::string newName)
{
    const auto entry = element->get("name");
    if (!entry)
        return;
    entry->Set(newName);
    name = std::move(newName);
}

void SCSignal::setDescription(const std::string& text)
{
    element->Set("description", text);
    descriptionText = text;
}

void SCSignal::setVisible(bool newValue)
{
    element->Set("uivisible", newValue);
    visible = newValue;
}

void SCSignal::setAutoReset(bool newValue)
{
    element->Set("auto_reset", newValue);
    autoReset = newValue;
}

int SCSignal::getDigitalValue() const
{
    if (const int* integer = std::get_if<int>(&value))
        return *integer;
    throw std::logic_error("signal '" + name + "' holds a real number");
}

std::string SCSignal::getValueString() const
{
    // The signal type decides the format, not the stored alternative: an analog signal that was
    // given the int 3 yields "3.000000", a digital one "3".
    if (const int* integer = std::get_if<int>(&value)) {
        if (!holdsReal())
            return std::to_string(*integer);
    }
    return formatFixed(std::visit([](auto number) { return static_cast<double>(number); }, value), 6);
}

void SCSignal::setValue(std::variant<int, double> newValue)
{
    writeNumber(*element->touch("value"), newValue);
    value = newValue;
}

void SCSignal::setValue(const std::string& text)
{
    const auto entry = element->touch("value");
    if (hasValue(*entry))
        entry->setValueFromString(text);
    else if (holdsReal()) // a value type never fixed: store the number as this signal holds it
        writeNumber(*entry, parseDouble(text));
    else
        writeNumber(*entry, static_cast<int>(std::lround(parseDouble(text))));
    // Read back from the entry, so that the member holds what the entry made of the text.
    if (holdsReal())
        value = readReal(*entry, 0.0);
    else
        value = readInteger(*entry, 0);
}

} // namespace vtl::smartcomp
