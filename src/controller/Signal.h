#pragma once

#include "controller/ControllerInterface.h"

#include <memory>
#include <mutex>
#include <string>
#include <variant>

namespace sdf {
class Element;
}

namespace vtl::controller {

// One I/O signal of a controller, a view over its "signal" element. Digital
// signals hold an int, the others a double; a value of the other alternative
// is stored converted. The controller's signals share the controller's
// mutex, since the GUI, the simulation and programs all set them.
class Signal final : public SignalInterface {
public:
    // std::invalid_argument without an element; std::runtime_error for the
    // id 0 or a kind text that names no kind. mutex may be null (no lock).
    explicit Signal(std::shared_ptr<sdf::Element> element, std::recursive_mutex* mutex = nullptr);
    ~Signal() override;

    unsigned getId() const { return id; }
    void setName(std::string name) override;
    const std::string& getName() const override;
    SignalType getType() const override { return type; }
    void setValue(Value value) override;
    void setValue(const std::string& text) override;
    void setValue(int value) { setValue(Value(value)); }
    void setValue(double value) { setValue(Value(value)); }
    Value getValue() const override;
    // std::logic_error when the signal holds the other alternative
    int getDigitalValue() const override;
    double getAnalogValue() const;
    // "1" for a digital 1, "2.000000" for an analog 2
    std::string getValueString() const override;

    const std::shared_ptr<sdf::Element>& getElement() const { return element; }
    // The value as this signal's kind holds it.
    Value normalised(Value value) const;

private:
    void reload();

    unsigned id = 0;
    SignalType type = SignalType::DigitalInput;
    std::string name;
    std::shared_ptr<sdf::Element> element;
    Value value{0};
    std::recursive_mutex* mutex = nullptr;
};

} // namespace vtl::controller
