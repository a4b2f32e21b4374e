#pragma once

#include "smartcomp/SmartComponent.h"

#include <atomic>
#include <memory>

namespace plugin::smart {

// Counts rising inputs: Increase, Decrease and Reset change "Count", which
// other components read through a binding. Design-time changes are undo
// steps.
class Counter : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::Counter";
    static constexpr const char* Description = "Increases or decreases a property value";

    explicit Counter(std::shared_ptr<sdf::Element> element);

    static void Declare(vtl::smartcomp::SmartComponent* component);

    std::any getPropertyValueImpl(unsigned id) override;
    // The count is read-only: it changes through the inputs only.
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    void readPropertyValues() override;

    int count() const { return current.load(); }
    // Stores the count and writes it to "Count", passing it on to bindings.
    void setCount(int count);

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    std::atomic<int> current{0};
};

} // namespace plugin::smart
