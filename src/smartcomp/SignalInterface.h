/*
 * The common face of component and controller signals, with the tests for kind and direction built
 * on getType() alone. An implementer that returns the right type gets these tests and the type's
 * name without further code.
 */
#pragma once

#include "task/ControllerInterface.h"

#include <string>
#include <variant>

namespace vtl {

// A signal as connections see it, whether it belongs to a smart component or
// to a controller, so that a value can be delivered to either.
class SignalInterface
{
public:
    virtual ~SignalInterface() = default;

    virtual void setName(std::string name) = 0;
    virtual const std::string& getName() const = 0;
    virtual SignalType getType() const = 0;
    virtual std::string getTypeString() const { return std::string(signalTypeName(getType())); }
    virtual void setValue(std::variant<int, double> value) = 0;
    virtual void setValue(const std::string& text) = 0;
    virtual std::variant<int, double> getValue() const = 0;
    virtual int getDigitalValue() const = 0;
    virtual std::string getValueString() const = 0;

    // Group signals are neither digital nor analog: for GroupInput both this and isAnalog() are
    // false, though isInput() is true. Code that treats "not analog" as "digital" would miss them.
    virtual bool isDigital() const
    {
        return getType() == SignalType::DigitalInput || getType() == SignalType::DigitalOutput;
    }
    virtual bool isAnalog() const
    {
        return getType() == SignalType::AnalogInput || getType() == SignalType::AnalogOutput;
    }
    virtual bool isInput() const
    {
        const SignalType type = getType();
        return type == SignalType::AnalogInput || type == SignalType::DigitalInput || type == SignalType::GroupInput;
    }
    virtual bool isOutput() const
    {
        const SignalType type = getType();
        return type == SignalType::AnalogOutput || type == SignalType::DigitalOutput
               || type == SignalType::GroupOutput;
    }

protected:
    // Protected, so that a derived class may be copied if it allows it, while a copy through the
    // base alone, which would lose the derived part, does not compile.
    SignalInterface() = default;
    SignalInterface(const SignalInterface&) = default;
    SignalInterface& operator=(const SignalInterface&) = default;
};

} // namespace vtl
