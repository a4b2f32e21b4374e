#pragma once

#include "smartcomp/SmartComponent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plugin::smart {

// Pulses Output every Interval seconds, the first time StartTime + Interval
// after it starts, while Active is high during a run; once per run when
// Repeat is off. Active low pauses it without losing its running time or
// the phase of the interval.
class PulseGenerator : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::PulseGenerator";
    static constexpr const char* Description = "Pulses a digital siganl at a specified inerval during simulation";

    explicit PulseGenerator(std::shared_ptr<sdf::Element> element);

    static void Declare(vtl::smartcomp::SmartComponent* component);

    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    bool isActivated() const override;
    void start(std::int64_t time) override;
    void initialize() override;
    void stop() override;
    bool validatePropertyValue(unsigned id, const std::string& text) const override;
    void readPropertyValues() override;

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    // Shows the running time in CurrentTime, in seconds with two decimals.
    void publishCurrentTime();
    void pause();
    void resume(std::int64_t time);
    std::int64_t startTimeMs() const { return std::int64_t(startTime * 1000.0); }

    double startTime = 0;
    double interval = 0;
    bool repeat = true;
    // Milliseconds of simulation time.
    std::int64_t currentTime = 0;
    std::int64_t startStamp = 0;
    std::int64_t nextBase = 0;
    std::int64_t lastPulseElapsed = 0;
    std::int64_t pausedOffset = 0;
    bool fired = false;
    bool started = false;
};

} // namespace plugin::smart
