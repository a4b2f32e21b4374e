/*
 * Keeps an integer in an atomic member and mirrors it as text in property 1. Inputs arrive through
 * handleInputSignal during a run and through setStaticInputSignal at design time. Both ignore a
 * zero value, and apart from the design-time increase, which goes through a command, both change
 * the number with setCount. A stored component gets its number back through readPropertyValues.
 */
#include "plugins/smart/component/Counter.h"

#include "plugins/smart/command/RuntimeStateCommands.h"
#include "plugins/smart/component/Declare.h"

#include "esys/CommandManager.h"

#include <stdexcept>
#include <string>

namespace plugin::smart {

namespace {

const char* const kCounterContext = Counter::ClassName;

} // namespace

Counter::Counter(std::shared_ptr<sdf::Element> element)
    : SmartComponent(std::move(element), sdf::ObjectType::Counter)
{
}

void Counter::Declare(vtl::smartcomp::SmartComponent* component)
{
    declareProperty(component, 1, "Count", "Int32", 0, true, true)
        ->setDescription(Translated(kCounterContext, QT_TRANSLATE_NOOP("plugin::smart::Counter", "Count")));
    declareSignal(component, 11, "Increase", "DigitalInput", 0, true, true)
        ->setDescription(
            Translated(kCounterContext, QT_TRANSLATE_NOOP("plugin::smart::Counter", "Set to high (1) to increase the count")));
    declareSignal(component, 12, "Decrease", "DigitalInput", 0, true, true)
        ->setDescription(
            Translated(kCounterContext, QT_TRANSLATE_NOOP("plugin::smart::Counter", "Set to high (1) to decrease the count")));
    declareSignal(component, 13, "Reset", "DigitalInput", 0, true, true)
        ->setDescription(Translated(
            kCounterContext, QT_TRANSLATE_NOOP("plugin::smart::Counter", "Set to high (1) to reset the count to zero")));
}

// The id is ignored because Count is the only property declared.
std::any Counter::getPropertyValueImpl(unsigned)
{
    return current.load();
}

// Left empty so that a write from outside changes nothing; setCount gets past this by calling the
// base class version by name.
void Counter::setPropertyValue(unsigned, const std::string&) {}

void Counter::readPropertyValues()
{
    const std::string text = getProperty(1)->value();
    try {
        // stoi takes a leading number and ignores the rest, so "12 x" gives 12. Text without a
        // leading number, or a number beyond int, ends in the catch.
        current = std::stoi(text);
    } catch (const std::exception&) {
        throw vtl::smartcomp::ComponentError(getName(), getId(), "invalid count '" + text + "'");
    }
}

void Counter::setCount(int count)
{
    // Set before the property is written, so code that asks for the value during the next two
    // calls already gets the new count.
    current = count;
    SmartComponent::setPropertyValue(1, std::to_string(count));
    endSetPropertyValue(1);
}

void Counter::handleInputSignal(unsigned id, int value, std::int64_t)
{
    if (value == 0)
        return;
    switch (id) {
    case 11: setCount(count() + 1); break;
    // There is no lower bound: a decrease at 0 gives -1.
    case 12: setCount(count() - 1); break;
    case 13: setCount(0); break;
    default: break;
    }
}

void Counter::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    if (IntOf(value) == 0)
        return;
    // Only an increase is an undo step; a decrease and a reset change the
    // count at once, and undo after them reverts the last step pushed.
    switch (id) {
    case 11: vtl::CommandManager::inst()->pushInternal(new IncreaseCounterCommand(getId())); break;
    case 12: setCount(count() - 1); break;
    case 13: setCount(0); break;
    default: break;
    }
}

void Counter::execute(std::int64_t) {}

} // namespace plugin::smart
