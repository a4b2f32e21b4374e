/*
 * Keeps each signal as an object owned by id and as a child of the controller's element, along
 * with a plain-pointer map for readers and an entry in the signal manager; adding or removing a
 * signal has to update all of these. The signals lock the table's own mutex, which is recursive so
 * that table methods can call them while holding it. A changed value is stored under that lock and
 * announced after its release.
 */
#include "controller/SignalTable.h"

#include "controller/SignalManager.h"

#include "broker/SignalBroker.h"
#include "sdformat/Element.h"

#include <stdexcept>

namespace vtl::controller {

SignalTable::SignalTable(ControllerInterface& owner, std::shared_ptr<sdf::Element> controllerElement,
                         SignalManager& signalManager)
    : controller(owner), element(std::move(controllerElement)), manager(signalManager)
{
}

SignalTable::~SignalTable()
{
    std::lock_guard<std::recursive_mutex> lock(tableMutex);
    // The manager holds plain pointers to these signals, so they are taken out before the map
    // destroys them; the manager has to outlive the table.
    for (const auto& [id, signal] : owned)
        manager.removeSignal(signal.get());
}

void SignalTable::load()
{
    std::lock_guard<std::recursive_mutex> lock(tableMutex);
    for (const auto& child : element->children("signal")) {
        // Built before the duplicate check because the signal reads its own id. Loading again adds
        // only children with new ids. A child that the constructor refuses ends the load with its
        // exception, and the signals read before it stay.
        auto signal = std::make_unique<Signal>(child, &tableMutex);
        const unsigned id = signal->getId();
        if (owned.count(id))
            continue;
        Signal* held = signal.get();
        owned.emplace(id, std::move(signal));
        view.emplace(id, held);
        // Takes the manager's mutex while the table's is held. Code holding the manager's mutex
        // must therefore not lock the table, or two threads could block each other.
        manager.addSignal(held);
    }
}

void SignalTable::createSignal(unsigned signalId, const std::string& name, SignalType type, int initialValue)
{
    if (signalId == 0)
        throw std::runtime_error("a signal cannot have the id 0");
    std::lock_guard<std::recursive_mutex> lock(tableMutex);
    // Both checks come before the element is changed, so a refused id leaves no child behind.
    if (owned.count(signalId))
        throw std::logic_error("signal id " + std::to_string(signalId) + " is in use");
    auto child = element->appendObject("signal", signalId, name);
    child->Set("type", SignalTypeToString(type));
    // The type stored here lasts, since later writes keep to it: an analog signal whose entry
    // began as an int would have 2.5 rounded to 3 there.
    if (type == SignalType::DigitalInput || type == SignalType::DigitalOutput)
        child->Set("value", initialValue);
    else
        child->Set("value", static_cast<double>(initialValue));
    std::unique_ptr<Signal> signal;
    try {
        signal = std::make_unique<Signal>(child, &tableMutex);
    } catch (...) {
        // The child is already attached to the controller element and would otherwise stay there
        // without a signal.
        child->removeFromParent();
        throw;
    }
    Signal* held = signal.get();
    owned.emplace(signalId, std::move(signal));
    view.emplace(signalId, held);
    manager.addSignal(held);
}

void SignalTable::removeSignal(unsigned signalId)
{
    std::lock_guard<std::recursive_mutex> lock(tableMutex);
    Signal& signal = find(signalId);
    // The order matters: the manager forgets its pointers first, the element is detached while the
    // signal can still name it, and erasing from owned comes last because it destroys the signal.
    manager.removeSignal(&signal);
    signal.getElement()->removeFromParent();
    view.erase(signalId);
    owned.erase(signalId);
}

bool SignalTable::signalExists(std::string_view name) const
{
    std::lock_guard<std::recursive_mutex> lock(tableMutex);
    // Names are not keys and createSignal does not check them, so several signals may share one.
    for (const auto& [id, signal] : owned) {
        if (signal->getName() == name)
            return true;
    }
    return false;
}

// Does not lock; callers hold the mutex. The reference ends when the signal is removed.
Signal& SignalTable::find(unsigned signalId) const
{
    const auto found = owned.find(signalId);
    if (found == owned.end())
        throw std::out_of_range("no signal with the id " + std::to_string(signalId));
    return *found->second;
}

SignalInterface* SignalTable::getSignal(unsigned signalId) const
{
    std::lock_guard<std::recursive_mutex> lock(tableMutex);
    return &find(signalId);
}

void SignalTable::setSignalValue(unsigned signalId, Value value, bool flag)
{
    Signal* signal = nullptr;
    bool output = false;
    Value stored;
    {
        std::lock_guard<std::recursive_mutex> lock(tableMutex);
        signal = &find(signalId);
        // Normalised before the comparison, because variants with different alternatives are never
        // equal: an int 2 sent to an analog signal that holds 2.0 becomes 2.0 and counts as
        // unchanged.
        stored = signal->normalised(value);
        if (signal->getValue() == stored)
            return;
        signal->setValue(stored);
        output = signal->isOutput();
    }
    // Outside the lock: the signal manager wakes programs and raises
    // interrupts, and listeners of the events may read the owned.
    controller.notifyValueChanged(signal);
    broker::SignalBroker::signalValueChanged(controller.getId(), signalId);
    // Passes on the stored value, so receivers get an int for a digital output and a double for
    // the others, whatever the caller handed in.
    if (output)
        broker::SignalBroker::propagateSignal(controller.getId(), signalId, stored, flag);
}

} // namespace vtl::controller
