/*
 * Links program variables and controller signals in both directions. A program binds a variable's
 * address to a signal found by name; setDo and iSignalDi resolve that address later, and
 * onValueChanged goes the other way, from a changed signal to its variables and its interrupt. The
 * tables hold plain pointers to signals owned elsewhere, so a signal must be taken out with
 * removeSignal before it is destroyed.
 */
#include "controller/SignalManager.h"

#include "controller/LanguageError.h"
#include "controller/Signal.h"

#include "ulvar/lib/UlvarNative.h"

#include <optional>

#include <stdexcept>

namespace vtl::controller {

SignalManager::SignalManager(ControllerInterface& owner, ulvar::Executor* languageExecutor)
    : controller(owner), executor(languageExecutor)
{
}

SignalManager::~SignalManager() { clear(); }

void SignalManager::addSignal(SignalInterface* signal)
{
    if (!signal)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    byName[signal->getName()] = signal;
}

void SignalManager::removeSignal(SignalInterface* signal)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Compares pointers instead of looking up the name, because the entry may belong to another
    // signal by now: of two signals added as "do1" the second holds the entry, and removing the
    // first must leave it.
    for (auto it = byName.begin(); it != byName.end();) {
        if (it->second == signal)
            it = byName.erase(it);
        else
            ++it;
    }
    // a binding or connection must not outlive its signal
    for (auto it = aliases.begin(); it != aliases.end();) {
        if (it->second == signal)
            it = aliases.erase(it);
        else
            ++it;
    }
    connections.erase(signal);
}

bool SignalManager::aliasIo(void* variable, const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = byName.find(name);
    if (found == byName.end())
        return false;
    // Binding a variable again replaces its old binding, while an unknown name has returned above
    // and left the old one in place. Several variables may share one signal.
    aliases[variable] = found->second;
    return true;
}

// Callers hold the mutex already. It is not recursive, so locking it here again would deadlock.
SignalInterface* SignalManager::aliasOf(void* variable) const
{
    const auto found = aliases.find(variable);
    return found == aliases.end() ? nullptr : found->second;
}

void SignalManager::waitDi(void*, void* variable, std::int32_t)
{
    std::lock_guard<std::mutex> lock(mutex);
    (void)aliasOf(variable);
}

void SignalManager::setDo(void* ctx, void* variable, std::int32_t value)
{
    SignalInterface* signal = nullptr;
    {
        // The lock ends with this block, before the controller call that can come back into
        // onValueChanged on the same thread.
        std::lock_guard<std::mutex> lock(mutex);
        signal = aliasOf(variable);
    }
    if (!signal) {
        RaiseLanguageError(ctx, "err_aliasio_def");
        return;
    }
    // Controller signals know their id; other signals cannot be set here.
    const auto* held = dynamic_cast<const Signal*>(signal);
    if (!held) {
        RaiseLanguageError(ctx, "err_aliasio_def");
        return;
    }
    const unsigned signalId = held->getId();
    // Goes through the controller by id, because Signal::setValue would store the value without
    // notifying anyone.
    controller.setSignalValue(signalId, SignalInterface::Value(static_cast<int>(value)), true);
}

void SignalManager::iSignalDi(void* ctx, void* variable, std::int32_t trigger, double* interruptNumber)
{
    // On the heap because its address is handed to the language to identify the handler; moving
    // the pointer into the table later does not change that address. If the language refuses, the
    // early return frees the object.
    auto connection = std::make_unique<Connection>();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Stays null for an unbound variable. The language is still asked below, so its own errors
        // are raised in that case too.
        connection->signal = aliasOf(variable);
    }
    connection->interruptNumber = interruptNumber;
    connection->trigger = trigger;
    connection->ctx = ctx;
    // The language raises its own errors here (a variable already connected);
    // the connection is installed only once the task has taken it.
    if (ctx && !ulvar_add_irq_handler(ctx, 0, 0, interruptNumber,
                                      static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(connection.get()))))
        return;
    std::lock_guard<std::mutex> lock(mutex);
    if (!connection->signal)
        return; // inert: it could never fire
    // The table is keyed by signal, so a second connection to the same signal replaces the first.
    connections[connection->signal] = std::move(connection);
}

void SignalManager::onValueChanged(SignalInterface* signal)
{
    if (!signal)
        return;
    // Read before the lock: a signal's value has its controller's lock, and
    // this mutex is never held while that one is taken.
    std::optional<int> digital;
    // getDigitalValue throws for a signal that holds a double, so analog signals skip it; they
    // wake variables but raise no interrupt.
    if (signal->isDigital())
        digital = signal->getDigitalValue();
    std::lock_guard<std::mutex> lock(mutex);
    // The table leads from variable to signal, so finding the variables of one signal takes a full
    // pass, and more than one may match.
    for (const auto& [variable, aliased] : aliases) {
        if (aliased == signal && executor)
            ulvar_ack_signal(executor, static_cast<double*>(variable));
    }
    const auto found = connections.find(signal);
    if (found == connections.end() || !digital)
        return;
    const Connection& connection = *found->second;
    // Tests only the new value and relies on being called after real changes: with trigger 1,
    // going from 0 to 1 raises the interrupt and going back to 0 does not. A connection made with
    // a null ctx raises nothing.
    if (*digital == connection.trigger && connection.ctx)
        ulvar_ack_irq(connection.ctx, connection.interruptNumber);
}

void SignalManager::clear()
{
    // byName is left alone so that the next run can bind its variables without the signals being
    // added again.
    std::lock_guard<std::mutex> lock(mutex);
    aliases.clear();
    connections.clear();
}

std::size_t SignalManager::aliasCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return aliases.size();
}

std::size_t SignalManager::connectionCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return connections.size();
}

} // namespace vtl::controller
