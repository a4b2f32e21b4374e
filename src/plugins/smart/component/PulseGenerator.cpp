/*
 * Counts elapsed time and raises Output each time Interval has passed. start sets the time marks,
 * execute publishes the elapsed time and compares the clock with nextBase, and Active going low or
 * high runs pause and resume, which move the marks so that paused time does not count. Marks and
 * currentTime are in milliseconds, while the properties are in seconds. startStamp and nextBase
 * are points on the simulation clock; currentTime, lastPulseElapsed and pausedOffset are lengths
 * of time.
 */
#include "plugins/smart/component/PulseGenerator.h"

#include "plugins/smart/component/Declare.h"

#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/ValueText.h"

#include <stdexcept>

namespace plugin::smart {

namespace {

constexpr unsigned CurrentTimeId = 4;
constexpr unsigned ActiveId = 11;
constexpr unsigned ResetId = 12;
constexpr unsigned OutputId = 13;

bool isNonNegativePeriod(const std::string& text)
{
    // Zero is accepted; negative numbers and text that cannot be parsed are refused.
    try {
        return vtl::smartcomp::parseDouble(text) >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

PulseGenerator::PulseGenerator(std::shared_ptr<sdf::Element> element)
    : SmartComponent(std::move(element), sdf::ObjectType::PulseGenerator)
{
}

void PulseGenerator::Declare(vtl::smartcomp::SmartComponent* component)
{
    const char* const context = ClassName;
    WithUnit(declareProperty(component, 1, "StartTime", "Double", 0.0, true, false), "s")
        .setDescription(Translated(
            context, QT_TRANSLATE_NOOP("plugin::smart::PulseGenerator", "Time to pass before the first pulse")));
    WithUnit(declareProperty(component, 2, "Interval", "Double", 0.0, true, false), "s")
        .setDescription(
            Translated(context, QT_TRANSLATE_NOOP("plugin::smart::PulseGenerator", "Interval between pulses")));
    declareProperty(component, 3, "Repeat", "Bool", true, true, false)
        ->setDescription(Translated(context, QT_TRANSLATE_NOOP("plugin::smart::PulseGenerator",
                                                               "Specifies if the signal should be pulsed repeatedly "
                                                               "or only once")));
    WithUnit(declareProperty(component, CurrentTimeId, "CurrentTime", "Double", 0.0, true, true), "s")
        .setDescription(Translated(context, QT_TRANSLATE_NOOP("plugin::smart::PulseGenerator", "The current time")));
    declareSignal(component, ActiveId, "Active", "DigitalInput", 1, false, true)
        ->setDescription(Translated(
            context, QT_TRANSLATE_NOOP("plugin::smart::PulseGenerator", "Set to high (1) to activate the timer")));
    declareSignal(component, ResetId, "Reset", "DigitalInput", 0, true, true)
        ->setDescription(Translated(
            context, QT_TRANSLATE_NOOP("plugin::smart::PulseGenerator", "Set to high (1) to reset the current time")));
    declareSignal(component, OutputId, "Output", "DigitalOutput", 0, true, false)
        ->setDescription(Translated(context, QT_TRANSLATE_NOOP("plugin::smart::PulseGenerator",
                                                               "Goes high (1) and then low (0) at the specified "
                                                               "interval")));
}

std::any PulseGenerator::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case 1: return startTime;
    case 2: return interval;
    case 3: return repeat;
    default: throw std::logic_error("unknown property id");
    }
}

void PulseGenerator::setPropertyValue(unsigned id, const std::string& text)
{
    // CurrentTime is the generator's own to write.
    if (id == CurrentTimeId || !shouldSetProperty(id, text))
        return;
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    const std::string stored = getProperty(id)->value();
    switch (id) {
    // The new values apply at once: execute reads Interval at its next call, whereas StartTime
    // matters only when start, pause or resume next uses it.
    case 1: startTime = vtl::smartcomp::parseDouble(stored); break;
    case 2: interval = vtl::smartcomp::parseDouble(stored); break;
    case 3: repeat = StoredBool(*this, 3); break;
    default: break;
    }
}

void PulseGenerator::readPropertyValues()
{
    startTime = vtl::smartcomp::parseDouble(getProperty(1)->value());
    interval = vtl::smartcomp::parseDouble(getProperty(2)->value());
    repeat = ParseBoolText(getProperty(3)->value());
}

bool PulseGenerator::validatePropertyValue(unsigned id, const std::string& text) const
{
    if (id == 1 || id == 2)
        return isNonNegativePeriod(text);
    return true;
}

bool PulseGenerator::isActivated() const
{
    return getComponentSignal(ActiveId)->getDigitalValue() != 0;
}

void PulseGenerator::publishCurrentTime()
{
    // The base version is called by name because this class's own override ignores CurrentTimeId.
    // 1234 ms is published as 1.23.
    SmartComponent::setPropertyValue(CurrentTimeId, vtl::smartcomp::formatFixed(double(currentTime) / 1000.0, 2));
    endSetPropertyValue(CurrentTimeId);
}

void PulseGenerator::initialize()
{
    currentTime = 0;
    publishCurrentTime();
}

void PulseGenerator::start(std::int64_t time)
{
    // nextBase is the moment from which Interval is counted, not the time of a pulse.
    nextBase = time + startTimeMs();
    lastPulseElapsed = startTimeMs();
    fired = false;
    startStamp = time;
    started = true;
}

void PulseGenerator::execute(std::int64_t time)
{
    currentTime = time - startStamp;
    publishCurrentTime();
    // The elapsed time is still published with a zero Interval, but no pulse is sent; without this
    // check the test below would pass on every call once nextBase is reached.
    if (interval == 0)
        return;
    if (time < nextBase + std::int64_t(interval * 1000.0))
        return;
    // The next interval counts from this call, not from the exact due time. With 0.5 s and calls
    // every 24 ms from 0, the pulse due at 500 comes at 504, and the next is due at 1004.
    nextBase = time;
    lastPulseElapsed = currentTime;
    // With Repeat off the marks still advance but only the first pulse is sent, so switching
    // Repeat on during a run lets pulses continue.
    if (repeat || !fired) {
        fired = true;
        handleOutputSignal(OutputId, 1, time);
    }
}

void PulseGenerator::stop()
{
    startStamp = 0;
    nextBase = 0;
    lastPulseElapsed = 0;
    fired = false;
    // With started cleared, the next rise of Active begins afresh through start instead of
    // resuming.
    started = false;
}

void PulseGenerator::pause()
{
    // Past StartTime, the offset is the part of the current interval already used; before it, the
    // offset is the part of StartTime already used. A last pulse at 1500 and a pause at 1800 keep
    // 300.
    if (double(currentTime) > startTime * 1000.0)
        pausedOffset = currentTime - lastPulseElapsed;
    else
        pausedOffset = currentTime;
}

void PulseGenerator::resume(std::int64_t time)
{
    // Resuming at 5000 with an offset of 300 sets the base to 4700, so a 500 ms interval ends at
    // 5200, after the 200 ms that were left.
    if (double(currentTime) > startTime * 1000.0)
        nextBase = time - pausedOffset;
    else
        nextBase = time + startTimeMs() - pausedOffset;
    // Moving the start by the length of the pause lets currentTime continue from its old value:
    // 1800 elapsed, resumed at 5000, gives 3200. lastPulseElapsed stays comparable with it for the
    // same reason.
    startStamp = time - currentTime;
}

void PulseGenerator::handleInputSignal(unsigned id, int value, std::int64_t time)
{
    if (id == ActiveId) {
        auto* signal = getComponentSignal(id);
        // Active acts on both edges, so a repeated value must stop here; a second high would
        // otherwise resume again and shift the marks.
        if (signal->getDigitalValue() == value)
            return;
        signal->setValue(value);
        notifySignalValueChanged(id);
        if (value == 0)
            pause();
        else if (started)
            resume(time);
        else
            start(time);
        return;
    }
    if (id == ResetId && value != 0) {
        // Reset zeroes the shown time and sets new marks from now. As start also clears fired, a
        // generator with Repeat off can pulse once more.
        initialize();
        start(time);
    }
}

void PulseGenerator::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    if (checkSignalIsSet(id, value))
        return;
    SmartComponent::setStaticInputSignal(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // Only the elapsed time is cleared here; the time marks are left alone, as start sets them.
    if (id == ResetId) {
        currentTime = 0;
        publishCurrentTime();
    }
}

} // namespace plugin::smart
