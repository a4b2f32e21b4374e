#pragma once

#include "smartcomp/SmartComponent.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plugin::smart {

// Combines InputA and InputB with AND, OR, XOR, NOT or NOP and drives Output,
// during a run after Delay seconds, outside a run at once. Results wait in
// arrival order and leave in that order.
class LogicGate : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::LogicGate";
    static constexpr const char* Description = "Performs a logic operation on digital signals";

    enum class Operation { And = 0, Or = 1, Xor = 2, Not = 3, Nop = 4 };

    explicit LogicGate(std::shared_ptr<sdf::Element> element);

    static void Declare(vtl::smartcomp::SmartComponent* component);

    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    bool isActivated() const override;
    bool validatePropertyValue(unsigned id, const std::string& text) const override;
    void readPropertyValues() override;
    // The five operator names, for the operator's editor.
    std::vector<std::string> getEnumPropertyList(unsigned propertyId, const std::string& text) override;

    // The result of the operation over the inputs as they are now.
    int result() const;

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    void parseOperation(const std::string& text);
    std::int64_t delayMs() const;
    void showInputB();

    Operation operation = Operation::And;
    double delay = 0;
    // (due time in ms of simulation time, value), oldest first.
    std::deque<std::pair<std::int64_t, int>> pending;
};

} // namespace plugin::smart
