#pragma once

#include "controller/ControllerInterface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ulvar {
class Executor;
}

namespace vtl::controller {

// Couples a controller's I/O signals to its running programs: variables
// bound to signals by name ("aliasio"), outputs set by programs ("setdo")
// and interrupts on digital signals ("isignaldi"). The bindings and
// interrupt connections belong to one run and are dropped by clear().
//
// One mutex guards the tables. It is never held while the controller is
// called, since setting a value comes back into onValueChanged.
class SignalManager {
public:
    // Neither is owned; executor receives the wake-ups of waiting programs.
    SignalManager(ControllerInterface& controller, ulvar::Executor* executor);
    ~SignalManager();
    SignalManager(const SignalManager&) = delete;
    SignalManager& operator=(const SignalManager&) = delete;

    // By name; a later signal of the same name takes the entry over.
    void addSignal(SignalInterface* signal);
    void removeSignal(SignalInterface* signal);

    // Binds the variable (the address of its data) to the named signal;
    // false when the controller has no signal of that name.
    bool aliasIo(void* variable, const std::string& name);
    // Returns at once: the variable's binding is looked up, nothing waited for.
    void waitDi(void* ctx, void* variable, std::int32_t value);
    // Sets the signal bound to the variable to the int value; raises
    // "err_aliasio_def" in the program when the variable is not bound.
    void setDo(void* ctx, void* variable, std::int32_t value);
    // Connects the interrupt number variable to the variable's signal: the
    // interrupt is raised whenever the digital signal changes to the trigger
    // value. A variable without binding gives a connection that never fires.
    void iSignalDi(void* ctx, void* variable, std::int32_t trigger, double* interruptNumber);

    // After every change of a signal's value: wakes the programs waiting on
    // variables bound to it and raises its interrupt.
    void onValueChanged(SignalInterface* signal);
    // Drops the bindings and interrupt connections; the names stay.
    void clear();

    // What a run has made, for inspection.
    std::size_t aliasCount() const;
    std::size_t connectionCount() const;

private:
    struct Connection {
        SignalInterface* signal = nullptr;
        double* interruptNumber = nullptr;
        std::int32_t trigger = 0;
        void* ctx = nullptr;
    };

    SignalInterface* aliasOf(void* variable) const;

    ControllerInterface& controller;
    ulvar::Executor* executor;
    mutable std::mutex mutex;
    std::unordered_map<std::string, SignalInterface*> byName;
    std::unordered_map<void*, SignalInterface*> aliases;
    std::unordered_map<SignalInterface*, std::unique_ptr<Connection>> connections;
};

} // namespace vtl::controller
