/*
 * Moves a mechanism's joints to a stored pose by linear interpolation over time. A high Execute
 * makes handleInputSignal call start, which freezes a plan of start values, targets and rates;
 * execute then writes joint values at each call until endTime, sends the final signals and lets
 * stop discard the plan. The Executing signal itself is the running state, and a nonzero pauseTime
 * is the paused state. Pausing keeps the plan, and resuming shifts its times. setStaticInputSignal
 * bypasses the plan and applies the pose through one action.
 */
#include "plugins/smart/component/PoseMover.h"

#include "plugins/smart/component/Declare.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "layout/Mechanism.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/ValueText.h"

#include <QVariant>

#include <algorithm>
#include <stdexcept>

namespace plugin::smart {

namespace {

constexpr unsigned ExecuteId = 11;
constexpr unsigned PauseId = 12;
constexpr unsigned CancelId = 13;
constexpr unsigned ExecutedId = 14;
constexpr unsigned ExecutingId = 15;
constexpr unsigned PausedId = 16;

// Gives null for id 0 and for an id that does not name an existing mechanism, so callers need only
// one check.
vtl::layout::Mechanism* findMechanism(unsigned id)
{
    if (id == 0 || !sdf::SdfManager::ExistsAs<vtl::layout::Mechanism>(id))
        return nullptr;
    return sdf::SdfManager::Get<vtl::layout::Mechanism>(id);
}

} // namespace

PoseMover::PoseMover(std::shared_ptr<sdf::Element> element)
    : SmartComponent(std::move(element), sdf::ObjectType::PoseMover)
{
}

void PoseMover::Declare(vtl::smartcomp::SmartComponent* component)
{
    const char* const context = ClassName;
    declareProperty(component, 1, "Mechanism", "ObjectId", 0u, true, false)
        ->setDescription(Translated(context, QT_TRANSLATE_NOOP("plugin::smart::PoseMover", "Mechanism to move")));
    declareProperty(component, PosePId, "Pose", "Index", 0, true, false)
        ->setDescription(Translated(context, QT_TRANSLATE_NOOP("plugin::smart::PoseMover", "Pose to move to")));
    WithUnit(declareProperty(component, 3, "Duration", "Double", 0.0, true, false), "s")
        .setDescription(
            Translated(context, QT_TRANSLATE_NOOP("plugin::smart::PoseMover", "Time for the operation")));
    declareSignal(component, ExecuteId, "Execute", "DigitalInput", 0, true, true)
        ->setDescription(Translated(context, QT_TRANSLATE_NOOP("plugin::smart::PoseMover",
                                                               "Set to high (1) to start or resume the movement")));
    declareSignal(component, PauseId, "Pause", "DigitalInput", 0, true, true)
        ->setDescription(Translated(
            context, QT_TRANSLATE_NOOP("plugin::smart::PoseMover", "Set to high (1) to pause the movement")));
    declareSignal(component, CancelId, "Cancel", "DigitalInput", 0, true, true)
        ->setDescription(Translated(
            context, QT_TRANSLATE_NOOP("plugin::smart::PoseMover", "Set to high (1) to cancel the movement")));
    declareSignal(component, ExecutedId, "Executed", "DigitalOutput", 0, true, false)
        ->setDescription(Translated(
            context, QT_TRANSLATE_NOOP("plugin::smart::PoseMover", "Output an impulse when the movement is completed")));
    declareSignal(component, ExecutingId, "Executing", "DigitalOutput", 0, false, true)
        ->setDescription(
            Translated(context, QT_TRANSLATE_NOOP("plugin::smart::PoseMover", "Goes high (1) during the movement")));
    declareSignal(component, PausedId, "Paused", "DigitalOutput", 0, false, true)
        ->setDescription(Translated(
            context, QT_TRANSLATE_NOOP("plugin::smart::PoseMover", "Goes high (1) when the movement is paused")));
}

std::any PoseMover::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case 1: return mechanismId;
    case PosePId: return poseIndex;
    case 3: return duration;
    default: throw std::logic_error("unknown property id");
    }
}

void PoseMover::setPropertyValue(unsigned id, const std::string& text)
{
    if (!shouldSetProperty(id, text))
        return;
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    const std::string stored = getProperty(id)->value();
    // The lambda captures the id rather than this, because the component may be gone by the time
    // it runs; it looks the mover up again and does nothing if it no longer exists.
    const unsigned self = getId();
    // A movement under way keeps its plan; the next one takes the new values.
    ApplyBetweenSteps([self, id, stored] {
        if (!sdf::SdfManager::ExistsAs<PoseMover>(self))
            return;
        auto* mover = sdf::SdfManager::Get<PoseMover>(self);
        switch (id) {
        case 1: mover->mechanismId = vtl::smartcomp::parseObjectId(stored); break;
        // The index is stored as number text, parsed as a double and cut to an int.
        case PosePId: mover->poseIndex = int(vtl::smartcomp::parseDouble(stored)); break;
        case 3: mover->duration = vtl::smartcomp::parseDouble(stored); break;
        default: break;
        }
    });
}

void PoseMover::readPropertyValues()
{
    mechanismId = vtl::smartcomp::parseObjectId(getProperty(1)->value());
    poseIndex = int(vtl::smartcomp::parseDouble(getProperty(PosePId)->value()));
    duration = vtl::smartcomp::parseDouble(getProperty(3)->value());
}

bool PoseMover::isActivated() const
{
    // There is no separate running flag, so each path that ends a movement has to lower Executing
    // as well as call stop.
    return getComponentSignal(ExecutingId)->getDigitalValue() != 0;
}

bool PoseMover::validatePropertyValue(unsigned id, const std::string& text) const
{
    if (id != 3)
        return true;
    try {
        // Zero is allowed and means a jump to the pose at the next execute. Text that cannot be
        // parsed is refused, not thrown to the caller.
        return vtl::smartcomp::parseDouble(text) >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool PoseMover::checkPropertyObjectType(unsigned, sdf::SdfObject* object) const
{
    if (!object)
        return false;
    switch (object->getType()) {
    case sdf::ObjectType::Station:
    case sdf::ObjectType::Manipulator:
    case sdf::ObjectType::Tool:
    case sdf::ObjectType::Device: return true;
    default: return false;
    }
}

std::vector<std::string> PoseMover::getEnumPropertyList(unsigned propertyId, const std::string& text)
{
    if (propertyId != PosePId)
        throw std::logic_error("only the pose list depends on another property");
    unsigned id = 0;
    try {
        // The text is the value of the property named by getDependentPropId, here Mechanism. Text
        // that is no object id yields an empty list.
        id = vtl::smartcomp::parseObjectId(text);
    } catch (const std::exception&) {
        return {};
    }
    const vtl::layout::Mechanism* mechanism = findMechanism(id);
    return mechanism ? mechanism->getMechanismPoseNameList() : std::vector<std::string>{};
}

unsigned PoseMover::getDependentPropId(unsigned propertyId) const
{
    // Pose depends on property 1, Mechanism, whose choice decides which pose names can be offered.
    return propertyId == PosePId ? 1 : 0;
}

void PoseMover::invalidPose() const
{
    throw std::logic_error(QCoreApplication::translate(ClassName, "Invalid value exists for property 'Pose' of %1")
                               .arg(QString::fromStdString(getName()))
                               .toStdString());
}

PoseMover::JointValues PoseMover::poseTargets(const vtl::layout::Mechanism& mechanism) const
{
    // A negative index is treated like a pose that is not stored: both leave the list empty and
    // throw.
    const JointValues pose = poseIndex < 0 ? JointValues{} : mechanism.getMechanismPose(unsigned(poseIndex));
    if (pose.empty())
        invalidPose();
    // A stored pose may list its joints in any order, some more or fewer than
    // the mechanism has: each joint takes its own entry by index.
    JointValues targets;
    // With joints 1 and 2 and a pose holding 2: 30, 1: 10, 3: 5, the result is 1: 10, 2: 30. Entry
    // 3 is ignored, while a missing entry for joint 2 would throw.
    for (const auto& [index, value] : mechanism.getJointValues()) {
        const auto found = std::find_if(pose.begin(), pose.end(), [index](const auto& e) { return e.first == index; });
        if (found == pose.end())
            invalidPose();
        targets.emplace_back(index, found->second);
    }
    return targets;
}

bool PoseMover::runMechanismValid() const
{
    // The pointer is only compared here, not followed. Looking the id up again shows whether the
    // mechanism from the start of the run is still the one registered.
    return runMechanism && findMechanism(runMechanismId) == runMechanism;
}

void PoseMover::start(std::int64_t time)
{
    runMechanismId = mechanismId;
    startTime = time;
    // Times are in milliseconds and Duration in seconds: 1.5 s started at 2000 ends at 3500.
    // Fractions of a millisecond are cut off.
    endTime = time + std::int64_t(duration * 1000.0);
    runMechanism = findMechanism(runMechanismId);
    // Without a mechanism, or with one that has no joints, no targets are planned but the times
    // are set, so the run still lasts its Duration and ends with Executed.
    if (!runMechanism)
        return;
    startValues = runMechanism->getJointValues();
    if (startValues.empty())
        return;
    // This may throw; handleInputSignal catches it, lowers Executing and clears the half-built
    // plan with stop.
    targetValues = poseTargets(*runMechanism);
    jointRates.clear();
    // Start values and targets are paired by position, which holds because poseTargets follows the
    // order of getJointValues. Rates are per second: from 10 to 40 in 2 s gives 15. A zero
    // Duration gets rate 0 to avoid the division.
    for (std::size_t i = 0; i < startValues.size(); ++i)
        jointRates.emplace_back(startValues[i].first,
                                duration > 0 ? (targetValues[i].second - startValues[i].second) / duration : 0.0);
}

// The plan is cleared but pauseTime is not, so Cancel resets that itself.
void PoseMover::stop()
{
    runMechanismId = 0;
    runMechanism = nullptr;
    startValues.clear();
    targetValues.clear();
    jointRates.clear();
    startTime = 0;
    endTime = 0;
}

void PoseMover::execute(std::int64_t time)
{
    if (paused())
        return;
    if (time < endTime) {
        // If the mechanism is gone the joint writes are skipped, but the run goes on to its end
        // time and its final signals.
        if (!runMechanismValid() || targetValues.empty())
            return;
        JointValues values;
        values.reserve(startValues.size());
        // Each value is computed from the start of the run, not from the previous step, so
        // rounding does not add up. Starting at 10 with rate 15, 500 ms gives 17.5.
        for (std::size_t i = 0; i < startValues.size(); ++i)
            values.emplace_back(startValues[i].first,
                                startValues[i].second + jointRates[i].second * double(time - startTime) / 1000.0);
        vtl::simulation::Simulation::inst()->setJointValues(runMechanismId, values);
        return;
    }
    handleOutputSignal(ExecutingId, 0, time);
    handleOutputSignal(ExecutedId, 1, time);
    // The last step writes the targets themselves, so a call that comes after endTime does not
    // overshoot the pose.
    if (runMechanismValid() && !targetValues.empty())
        vtl::simulation::Simulation::inst()->setJointValues(runMechanismId, targetValues);
    // This must come last, as it clears the mechanism id and the targets used just above.
    stop();
}

void PoseMover::handleInputSignal(unsigned id, int value, std::int64_t time)
{
    // Only a high value acts; returning an input to 0 changes nothing in the movement.
    if (value == 0 || checkSignalIsSet(id, value))
        return;
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    switch (id) {
    case ExecuteId:
        if (!isActivated()) {
            handleOutputSignal(ExecutingId, 1, time);
            try {
                start(time);
            } catch (const std::exception& error) {
                // A movement that cannot start does not run.
                vtl::AppLogger::inst().error(error.what());
                handleOutputSignal(ExecutingId, 0, time);
                stop();
            }
        } else if (paused()) {
            handleOutputSignal(PausedId, 0, time);
            // Both times move by the length of the pause, so progress is kept. A run from 1000 to
            // 3000, paused at 1500 and resumed at 2500, becomes 2000 to 4000 with 500 ms done.
            // pauseTime must be cleared only after this.
            startTime += time - pauseTime;
            endTime += time - pauseTime;
            pauseTime = 0;
        }
        break;
    case PauseId:
        if (!paused() && isActivated()) {
            handleOutputSignal(PausedId, 1, time);
            pauseTime = time;
        }
        break;
    case CancelId:
        if (paused()) {
            handleOutputSignal(PausedId, 0, time);
            pauseTime = 0;
        }
        // Cancelling leaves the joints where the last step put them and sends no Executed.
        if (isActivated()) {
            handleOutputSignal(ExecutingId, 0, time);
            stop();
        }
        break;
    default: break;
    }
}

void PoseMover::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    // Pause and Cancel have no effect here, since the pose is applied at once and there is no
    // movement to hold or end.
    if (id != ExecuteId || IntOf(value) == 0 || checkSignalIsSet(id, value))
        return;
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    if (const vtl::layout::Mechanism* mechanism = findMechanism(mechanismId)) {
        try {
            // The targets are worked out before the action is invoked, so a bad pose is logged and
            // no joint is changed.
            const JointValues targets = poseTargets(*mechanism);
            vtl::ActionManager::inst()->invokeAction(QStringLiteral("setJointValues"),
                                                     {mechanismId, QVariant::fromValue(targets)});
        } catch (const std::logic_error& error) {
            vtl::AppLogger::inst().warn(error.what());
        }
    }
    // The outputs go through the same order as at the end of a run: Executing drops before
    // Executed rises.
    setStaticOutputSignal(ExecutingId, 1);
    setStaticOutputSignal(ExecutingId, 0);
    setStaticOutputSignal(ExecutedId, 1);
}

} // namespace plugin::smart
