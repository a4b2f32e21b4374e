#pragma once

#include "controller/ControllerInterface.h"

#include <memory>
#include <string>
#include <variant>

namespace sdf {
class Element;
}

namespace vtl::smartcomp {

class SmartComponent;

// An I/O signal of a smart component, over a "signal" child of its element.
// Digital and group signals hold integers, analog signals real numbers.
class SCSignal : public vtl::SignalInterface
{
public:
    // Enters the new signal in the owner's table. std::runtime_error for the
    // id 0, std::invalid_argument for a type outside the six names,
    // std::logic_error "object exists" for a taken id.
    static SCSignal* Create(SmartComponent* owner, std::shared_ptr<sdf::Element> element);

    ~SCSignal() override;
    SCSignal(const SCSignal&) = delete;
    SCSignal& operator=(const SCSignal&) = delete;

    unsigned getId() const { return id; }
    const std::shared_ptr<sdf::Element>& getElement() const { return element; }
    const std::string& getName() const override { return name; }
    vtl::SignalType getType() const override { return signalType; }
    const std::string& type() const { return typeName; }
    const std::string& description() const { return descriptionText; }
    bool isVisible() const { return visible; }
    bool isAutoReset() const { return autoReset; }

    // Changes nothing when the element has no "name" entry.
    void setName(std::string newName) override;
    void setDescription(const std::string& text);
    void setVisible(bool value);
    void setAutoReset(bool value);

    std::variant<int, double> getValue() const override { return value; }
    // std::logic_error when the value is a real number.
    int getDigitalValue() const override;
    // Integers in decimal, real numbers with six decimals.
    std::string getValueString() const override;
    void setValue(std::variant<int, double> newValue) override;
    void setValue(int newValue) { setValue(std::variant<int, double>(newValue)); }
    void setValue(double newValue) { setValue(std::variant<int, double>(newValue)); }
    // Parsed by the entry's own value type, read back as this signal's number.
    void setValue(const std::string& text) override;

private:
    explicit SCSignal(std::shared_ptr<sdf::Element> element);

    bool holdsReal() const { return isAnalog(); }

    std::string descriptionText;
    bool visible = true;
    bool autoReset = false;
    unsigned id = 0;
    vtl::SignalType signalType = vtl::SignalType::DigitalInput;
    std::string name;
    std::shared_ptr<sdf::Element> element;
    std::variant<int, double> value;
    std::string typeName;
};

} // namespace vtl::smartcomp
