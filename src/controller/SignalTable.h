#pragma once

#include "controller/ControllerInterface.h"
#include "controller/Signal.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace sdf {
class Element;
}

namespace vtl::controller {

class SignalManager;

// A controller's I/O owned by id, stored as "signal" children of the
// controller element, and the controller's signal operations. The GUI, the
// simulation and programs all reach them, so one mutex of the controller
// guards the table and the values; it is never held while the controller
// or the signal manager is called back.
class SignalTable {
public:
    using Value = SignalInterface::Value;

    // controller receives notifyValueChanged and names the events.
    SignalTable(ControllerInterface& controller, std::shared_ptr<sdf::Element> controllerElement,
                SignalManager& manager);
    ~SignalTable();
    SignalTable(const SignalTable&) = delete;
    SignalTable& operator=(const SignalTable&) = delete;

    // Reads the element's "signal" children; of two with one id the first
    // stays. Each is registered with the signal manager.
    void load();

    // std::logic_error for an id in use, std::runtime_error for the id 0.
    void createSignal(unsigned signalId, const std::string& name, SignalType type, int initialValue);
    // std::out_of_range for an unknown id.
    void removeSignal(unsigned signalId);
    // Exactly that name (case matters).
    bool signalExists(std::string_view name) const;

    const std::map<unsigned, SignalInterface*>& getSignals() const { return view; }
    // std::out_of_range for an unknown id.
    SignalInterface* getSignal(unsigned signalId) const;

    // An unchanged value does nothing. Otherwise the value is stored, the
    // controller is told (notifyValueChanged), "signalValueChanged" is
    // reported and, for an output, "propagateSignal" with the flag.
    // std::out_of_range for an unknown id.
    void setSignalValue(unsigned signalId, Value value, bool flag);

    std::recursive_mutex& mutex() { return tableMutex; }

private:
    Signal& find(unsigned signalId) const;

    ControllerInterface& controller;
    std::shared_ptr<sdf::Element> element;
    SignalManager& manager;
    mutable std::recursive_mutex tableMutex;
    std::map<unsigned, std::unique_ptr<Signal>> owned;
    std::map<unsigned, SignalInterface*> view;
};

} // namespace vtl::controller
