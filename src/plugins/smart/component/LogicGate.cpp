/*
 * Combines two digital inputs into one output by a selectable logic operator, with an optional
 * delay during a run. There, a changed input is stored, the result is computed at once and queued
 * with the time it falls due, and execute releases due results to the output in queue order. A
 * change of operator during a run queues a result in the same way, through a job on the simulation
 * thread. Outside a run the result goes straight to the output and the delay is not used.
 */
#include "plugins/smart/component/LogicGate.h"

#include "plugins/smart/component/Declare.h"

#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/ValueText.h"

#include <iterator>
#include <stdexcept>

namespace plugin::smart {

namespace {

const char* const kLogicGateContext = LogicGate::ClassName;
// In operation code order.
const char* const kOperatorNames[] = {"AND", "OR", "XOR", "NOT", "NOP"};

} // namespace

LogicGate::LogicGate(std::shared_ptr<sdf::Element> element)
    : SmartComponent(std::move(element), sdf::ObjectType::LogicGate)
{
}

void LogicGate::Declare(vtl::smartcomp::SmartComponent* component)
{
    declareProperty(component, 1, "Operator", "String", "AND", true, false)
        ->setDescription(Translated(kLogicGateContext, QT_TRANSLATE_NOOP("plugin::smart::LogicGate", "Logic operator")));
    WithUnit(declareProperty(component, 2, "Delay", "Double", 0.0, true, false), "s")
        .setDescription(Translated(kLogicGateContext, QT_TRANSLATE_NOOP("plugin::smart::LogicGate", "Time to delay")));
    declareSignal(component, 11, "InputA", "DigitalInput", 0, false, true)
        ->setDescription(Translated(kLogicGateContext, QT_TRANSLATE_NOOP("plugin::smart::LogicGate", "First input")));
    declareSignal(component, 12, "InputB", "DigitalInput", 0, false, true)
        ->setDescription(Translated(kLogicGateContext, QT_TRANSLATE_NOOP("plugin::smart::LogicGate", "Second input")));
    declareSignal(component, 13, "Output", "DigitalOutput", 0, false, true)
        ->setDescription(
            Translated(kLogicGateContext, QT_TRANSLATE_NOOP("plugin::smart::LogicGate", "Result of the logic operation")));
}

std::any LogicGate::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case 1: return int(operation);
    case 2: return delay;
    default: throw std::logic_error("unknown property id");
    }
}

// The index in the name table becomes the operation code, so table and enumeration must keep the
// same order. An unknown text leaves the current operation unchanged.
void LogicGate::parseOperation(const std::string& text)
{
    for (int code = 0; code < 5; ++code) {
        if (text == kOperatorNames[code]) {
            operation = Operation(code);
            return;
        }
    }
}

std::int64_t LogicGate::delayMs() const
{
    // Seconds become whole milliseconds, with the fraction cut off: 0.0015 s gives 1 ms.
    return std::int64_t(delay * 1000.0);
}

int LogicGate::result() const
{
    const int a = getComponentSignal(11)->getDigitalValue();
    const int b = getComponentSignal(12)->getDigitalValue();
    switch (operation) {
    case Operation::And: return a != 0 && b != 0 ? 1 : 0;
    case Operation::Or: return a != 0 || b != 0 ? 1 : 0;
    // This works on the bits of the values, so 1 and 1 give 0. Like NOP below, it does not reduce
    // its result to 0 or 1 as the other operators do.
    case Operation::Xor: return a ^ b;
    case Operation::Not: return a == 0 ? 1 : 0;
    case Operation::Nop: return a;
    }
    return 0;
}

// NOT and NOP read InputA alone, so InputB is hidden for them.
void LogicGate::showInputB()
{
    getComponentSignal(12)->setVisible(operation != Operation::Not && operation != Operation::Nop);
}

void LogicGate::setPropertyValue(unsigned id, const std::string& text)
{
    if (!shouldSetProperty(id, text))
        return;
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    const std::string& stored = getProperty(id)->value();
    if (id == 1) {
        parseOperation(stored);
        auto* simulation = vtl::simulation::Simulation::inst();
        if (simulation->isInSimulation()) {
            // The simulation thread releases the pending results: the new
            // one joins them there, by id in case the gate is gone by then.
            const unsigned self = getId();
            simulation->addJob([self] {
                if (!sdf::SdfManager::ExistsAs<LogicGate>(self))
                    return;
                auto* gate = sdf::SdfManager::Get<LogicGate>(self);
                const std::int64_t now = vtl::simulation::Simulation::inst()->getElapsedMs();
                // The result is computed inside the job, from the inputs as they are when it runs.
                gate->pending.emplace_back(now + gate->delayMs(), gate->result());
                // With a Delay of 0 the new result is already due and leaves at once.
                gate->execute(now);
            });
        } else {
            setStaticOutputSignal(13, result());
        }
    } else if (id == 2) {
        // Results already queued keep the due time they were given; the new delay applies to later
        // ones.
        delay = vtl::smartcomp::parseDouble(stored);
    }
    showInputB();
    updateModel();
}

void LogicGate::readPropertyValues()
{
    parseOperation(getProperty(1)->value());
    delay = vtl::smartcomp::parseDouble(getProperty(2)->value());
}

std::vector<std::string> LogicGate::getEnumPropertyList(unsigned propertyId, const std::string& text)
{
    if (propertyId != 1)
        return SmartComponent::getEnumPropertyList(propertyId, text);
    return {std::begin(kOperatorNames), std::end(kOperatorNames)};
}

void LogicGate::handleInputSignal(unsigned id, int value, std::int64_t time)
{
    if (checkSignalIsSet(id, value))
        return;
    auto* signal = getComponentSignal(id);
    if (signal->getDigitalValue() == value)
        return;
    // The new value must be stored before result() is called below, because that reads both inputs
    // from the signals.
    signal->setValue(value);
    notifySignalValueChanged(id);
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // The result is fixed now, not when it falls due. With a Delay of 0.5, a change at 1000 is
    // queued for 1500 and still goes out then if the inputs have changed again in between.
    pending.emplace_back(time + delayMs(), result());
    execute(time);
}

void LogicGate::execute(std::int64_t time)
{
    // Only the front entry is tested, so results leave in the order they were queued, even when a
    // shortened Delay gives a later one an earlier due time.
    while (!pending.empty() && pending.front().first <= time) {
        const int value = pending.front().second;
        // The entry is removed before the output is written. If the output leads back to an input
        // of this gate, the nested execute would otherwise find the same entry and release it
        // again.
        pending.pop_front();
        handleOutputSignal(13, value, time);
    }
}

bool LogicGate::isActivated() const
{
    // The gate needs steps only while results are waiting.
    return !pending.empty();
}

bool LogicGate::validatePropertyValue(unsigned id, const std::string& text) const
{
    return id != 2 || vtl::smartcomp::parseDouble(text) >= 0;
}

void LogicGate::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    if (checkSignalIsSet(id, value))
        return;
    // The input has to hold its new value before result() reads it.
    SmartComponent::setStaticInputSignal(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    setStaticOutputSignal(13, result());
}

} // namespace plugin::smart
