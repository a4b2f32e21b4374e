/*
 * Carries objects along a straight line, either at a constant speed while an input is high or over
 * a set distance in a set time. In both movers a trigger records the object's world pose and the
 * time, and later steps place it at that pose plus an offset worked out from the time gone by.
 * Start must therefore come before execute. Property texts are stored by the base class first and
 * then parsed into the members that the movement reads. Objects are held by id and looked up again
 * before use, since they can disappear between steps.
 */
#include "plugins/smart/component/LinearMover.h"

#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/Queue.h"

#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "simulation/Simulation.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/ValueText.h"

#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace plugin::smart {

namespace {

using Pose = vtl::rob::PoseTemplate<double>;
using MoverVec3 = vtl::rob::Vec3Template<double>;

// The offset is added to the world position as it stands, without being turned by the object's own
// orientation.
Pose shifted(const Pose& pose, const MoverVec3& offset)
{
    return Pose(pose.pos + offset, pose.orient);
}

// The registered node of that id, or null; the cache is used only while the
// registry still holds that very node under the id.
sdf::SdfNode* lookUpNode(unsigned id, sdf::SdfNode*& cache)
{
    // Id 0 means no object. An id that no longer names a node also gives null, so callers have to
    // test the result before using it.
    if (id == 0 || !sdf::SdfManager::ExistsAs<sdf::SdfNode>(id)) {
        cache = nullptr;
        return nullptr;
    }
    cache = sdf::SdfManager::Get<sdf::SdfNode>(id);
    return cache;
}

bool isNode(unsigned id)
{
    return id != 0 && sdf::SdfManager::ExistsAs<sdf::SdfNode>(id);
}

// Despite its name this checks the Distance and Duration of the ranged mover. 0 passes.
bool isNonNegativeSpeed(const std::string& text)
{
    return vtl::smartcomp::parseDouble(text) >= 0;
}

// The Object check both movers share; `queue` also admits a Queue.
bool movableObject(sdf::SdfObject* object, bool queue)
{
    if (!object)
        return false;
    switch (object->getType()) {
    case sdf::ObjectType::Station:
    case sdf::ObjectType::Part:
    case sdf::ObjectType::Assembly:
    case sdf::ObjectType::Tool:
    case sdf::ObjectType::Device: return true;
    default: break;
    }
    // User components are accepted by both movers; what follows concerns only callers that admit a
    // queue.
    if (object->getType() == sdf::ObjectType::UserComponent)
        return true;
    if (!queue)
        return false;
    if (object->getType() == sdf::ObjectType::Queue)
        return true;
    // With `queue` set, a smart component of another type still passes if it reports itself as a
    // user one.
    const auto* component = dynamic_cast<const vtl::smartcomp::SmartComponent*>(object);
    return component && component->isUser();
}

// Ids 1 and 2 mean the same in both movers. The switches over property ids further down depend on
// these numbers, so they have to change together.
void declareCommon(vtl::smartcomp::SmartComponent* component, const char* context)
{
    declareProperty(component, 1, "Object", "ObjectId", 0u, true, false)
        ->setDescription(Translated(context, QT_TRANSLATE_NOOP("plugin::smart::LinearMover", "Object to move")));
    declareProperty(component, 2, "Direction", "Vector3", MoverVec3(1, 0, 0), true, false)
        ->setDescription(
            Translated(context, QT_TRANSLATE_NOOP("plugin::smart::LinearMover", "Direction to move the object")));
}

void declareReferenceFrame(vtl::smartcomp::SmartComponent* component, unsigned id, const char* context)
{
    declareProperty(component, id, "ReferenceFrame", "ReferenceFrame", "World", true, false)
        ->setDescription(Translated(context, QT_TRANSLATE_NOOP("plugin::smart::LinearMover",
                                                               "Coordinate system in which values are specified")));
}

} // namespace

// Divides by the length, so "3 0 4" has length 5 and becomes (0.6, 0, 0.8). Because the result has
// length 1, multiplying it by a speed or a distance gives exactly that many units of travel.
MoverVec3 ParseDirection(const std::string& text)
{
    // Coordinates that the text does not supply stay 0, so "2" alone ends up as (1, 0, 0).
    MoverVec3 vector(0, 0, 0);
    auto in = vtl::smartcomp::numberStream(text);
    in >> vector.x >> vector.y >> vector.z;
    // The test comes before the division, which would otherwise divide by 0 for a zero vector. It
    // looks at the coordinates one by one: a single one above 1e-7 in size is enough to go on.
    if (std::abs(vector.x) <= 1e-7 && std::abs(vector.y) <= 1e-7 && std::abs(vector.z) <= 1e-7)
        throw std::overflow_error("0-length vector cannot be normalized.");
    const double length = vector.length();
    return {vector.x / length, vector.y / length, vector.z / length};
}

bool IsDirectionText(const std::string& text)
{
    // Runs the real parser and drops its result, so that validation and use cannot disagree. Only
    // the too-short case turns into false; another exception would pass through to the caller.
    try {
        ParseDirection(text);
        return true;
    } catch (const std::overflow_error&) {
        return false;
    }
}

// ---- LinearMover ----

LinearMover::LinearMover(std::shared_ptr<sdf::Element> element)
    : SmartComponent(std::move(element), sdf::ObjectType::LinearMover)
{
}

void LinearMover::Declare(vtl::smartcomp::SmartComponent* component)
{
    const char* const context = ClassName;
    declareCommon(component, context);
    WithUnit(declareProperty(component, 3, "Speed", "Double", 0.0, true, false), "mm/s")
        .setDescription(Translated(context, QT_TRANSLATE_NOOP("plugin::smart::LinearMover", "Speed")));
    declareReferenceFrame(component, 4, context);
    declareSignal(component, 11, "Execute", "DigitalInput", 0, false, true)
        ->setDescription(Translated(
            context, QT_TRANSLATE_NOOP("plugin::smart::LinearMover", "Set to high (1) to start moving the object")));
}

std::any LinearMover::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case 1: return objectId;
    case 2: return direction;
    case 3: return speed;
    default: throw std::logic_error("unknown property id");
    }
}

// Called with the text as stored, both during a run and outside one. A new object also drops the
// joined entries, because their start poses belong to the queue that was moved before.
void LinearMover::apply(unsigned id, const std::string& text)
{
    switch (id) {
    case 1:
        objectId = vtl::smartcomp::parseObjectId(text);
        cachedObject = nullptr;
        joined.clear();
        break;
    case 2: direction = ParseDirection(text); break;
    case 3: speed = vtl::smartcomp::parseDouble(text); break;
    default: break;
    }
}

void LinearMover::setPropertyValue(unsigned id, const std::string& text)
{
    if (!shouldSetProperty(id, text))
        return;
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    // The text is read back from the property and copied into the job, which then needs neither
    // the argument nor this call's stack.
    const std::string stored = getProperty(id)->value();
    const unsigned self = getId();
    const bool running = vtl::simulation::Simulation::inst()->isInSimulation();
    // During a run the movement goes on from where the last step put the
    // object, with the new values.
    ApplyBetweenSteps([self, id, stored, running] {
        // The mover is found again by id, since it may have been removed before the job runs.
        if (!sdf::SdfManager::ExistsAs<LinearMover>(self))
            return;
        auto* mover = sdf::SdfManager::Get<LinearMover>(self);
        mover->apply(id, stored);
        // Takes a new baseline so that new values count only from now on. At 100 mm/s from time 0
        // the object stands at 200 mm after 2000 ms; if Speed then becomes 50, the step at 3000
        // gives 200 + 50 = 250 mm. Without the new baseline it would be 50 * 3 = 150 mm, a jump
        // backwards. Start moves nothing and leaves Execute alone, so it may also run while the
        // mover is idle.
        if (running)
            mover->start(mover->lastTime);
    });
}

void LinearMover::readPropertyValues()
{
    objectId = vtl::smartcomp::parseObjectId(getProperty(1)->value());
    cachedObject = nullptr;
    speed = vtl::smartcomp::parseDouble(getProperty(3)->value());
    direction = ParseDirection(getProperty(2)->value());
}

sdf::SdfNode* LinearMover::movedNode()
{
    return lookUpNode(objectId, cachedObject);
}

void LinearMover::handleInputSignal(unsigned id, int value, std::int64_t time)
{
    auto* signal = getComponentSignal(id);
    // A repeated value is dropped here, so a second high does not take a new baseline in
    // mid-movement.
    if (signal->getDigitalValue() == value)
        return;
    signal->setValue(value);
    notifySignalValueChanged(id);
    // A falling input needs no further work, because isActivated reads the signal itself.
    if (value != 0)
        start(time);
}

// Takes the baselines that execute measures from and moves nothing. It serves both a rising
// Execute and a property change during a run, and with no object it just sets the times.
void LinearMover::start(std::int64_t time)
{
    sdf::SdfNode* node = movedNode();
    auto* queue = dynamic_cast<Queue*>(node);
    // A queue has no pose of its own (setting one is refused), so a queue
    // as Object moves the objects it holds, as a group.
    if (node && !queue)
        startPose = vtl::physics::GetWorldPose(objectId);
    startTime = time;
    lastTime = time;
    // Queued objects join again from where they stand now.
    joined.clear();
    if (queue) {
        for (const unsigned id : queue->queuedObjects()) {
            if (isNode(id))
                joined[id] = {vtl::physics::GetWorldPose(id), time};
        }
    }
}

void LinearMover::execute(std::int64_t time)
{
    // Kept up to date even when there is no object, so that a property change later in the run
    // starts from the latest step.
    lastTime = time;
    sdf::SdfNode* node = movedNode();
    if (!node)
        return;
    auto* queue = dynamic_cast<Queue*>(node);
    if (!queue) {
        // The whole offset since the start is computed anew, so rounding errors do not add up: 200
        // mm/s after 1500 ms gives 300 mm. It also means that a pose set by something else during
        // the movement is overwritten at the next step.
        vtl::physics::SetWorldPose(objectId, shifted(startPose, direction * (speed * double(time - startTime) / 1000.0)));
        return;
    }
    // The loop works on its own copy of the ids, so a change to the queue while objects are being
    // placed cannot disturb it.
    const std::vector<unsigned> queued = queue->queuedObjects();
    const std::unordered_set<unsigned> present(queued.begin(), queued.end());
    // Objects that left the queue are forgotten. If one comes back, it joins with its pose and
    // time at that moment instead of being thrown forward from its old start.
    std::erase_if(joined, [&present](const auto& entry) { return !present.contains(entry.first); });
    for (const unsigned id : queued) {
        if (!isNode(id))
            continue;
        // An object already known keeps its first pose and time, as try_emplace leaves an existing
        // entry untouched. A new one joins with the current time, so its offset in this step is 0
        // and it starts moving at the next one.
        const auto [entry, added] = joined.try_emplace(id, Joined{vtl::physics::GetWorldPose(id), time});
        vtl::physics::SetWorldPose(
            id, shifted(entry->second.pose, direction * (speed * double(time - entry->second.time) / 1000.0)));
    }
}

bool LinearMover::isActivated() const
{
    return getComponentSignal(11)->getDigitalValue() != 0;
}

bool LinearMover::isObjectUsed(unsigned id) const
{
    return id == objectId;
}

bool LinearMover::validatePropertyValue(unsigned id, const std::string& text) const
{
    if (id == 2)
        return IsDirectionText(text);
    // Speed is not restricted, and a negative one moves the object against Direction.
    if (id != 1)
        return true;
    // 0 is no object, which is allowed.
    const unsigned long object = std::stoul(text, nullptr, 10);
    if (object == 0)
        return true;
    // The range is tested before narrowing. Where unsigned long has 64 bits, 4294967297 would
    // otherwise turn into id 1 and name a different object.
    if (object > 0xffffffffUL || !sdf::SdfManager::ExistsAs(unsigned(object)))
        return false;
    return checkPropertyObjectType(1, sdf::SdfManager::Get(unsigned(object)));
}

bool LinearMover::checkPropertyObjectType(unsigned, sdf::SdfObject* object) const
{
    return movableObject(object, true);
}

// Outside a run the input just takes its value; nothing here starts or places anything.
void LinearMover::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    if (checkSignalIsSet(id, value))
        return;
    SmartComponent::setStaticInputSignal(id, value);
    endSetSignalValue(id);
}

// ---- RangedLinearMover ----

RangedLinearMover::RangedLinearMover(std::shared_ptr<sdf::Element> element)
    : SmartComponent(std::move(element), sdf::ObjectType::RangedLinearMover)
{
}

// Ids 3 and 4 differ in meaning from those of LinearMover: here they are Distance and Duration,
// and the reference frame moves to 5.
void RangedLinearMover::Declare(vtl::smartcomp::SmartComponent* component)
{
    const char* const context = ClassName;
    declareCommon(component, context);
    WithUnit(declareProperty(component, 3, "Distance", "Double", 0.0, true, false), "mm")
        .setDescription(Translated(
            context, QT_TRANSLATE_NOOP("plugin::smart::RangedLinearMover", "Distance to move the object")));
    WithUnit(declareProperty(component, 4, "Duration", "Double", 0.0, true, false), "s")
        .setDescription(
            Translated(context, QT_TRANSLATE_NOOP("plugin::smart::RangedLinearMover", "Time for the movement")));
    declareReferenceFrame(component, 5, context);
    declareSignal(component, 11, "Execute", "DigitalInput", 0, true, true)
        ->setDescription(Translated(context, QT_TRANSLATE_NOOP("plugin::smart::RangedLinearMover",
                                                               "Set to high (1) to start moving the object")));
    declareSignal(component, 12, "Executed", "DigitalOutput", 0, true, false)
        ->setDescription(Translated(context, QT_TRANSLATE_NOOP("plugin::smart::RangedLinearMover",
                                                               "Output an impulse when the movement is completed")));
    declareSignal(component, 13, "Executing", "DigitalOutput", 0, false, true)
        ->setDescription(Translated(
            context, QT_TRANSLATE_NOOP("plugin::smart::RangedLinearMover", "Goes high (1) during the movement")));
}

std::any RangedLinearMover::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case 1: return objectId;
    case 2: return direction;
    case 3: return distance;
    case 4: return duration;
    default: throw std::logic_error("unknown property id");
    }
}

void RangedLinearMover::setPropertyValue(unsigned id, const std::string& text)
{
    if (!shouldSetProperty(id, text))
        return;
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    const std::string stored = getProperty(id)->value();
    const unsigned self = getId();
    // A movement under way keeps its plan; the next one takes the new values.
    ApplyBetweenSteps([self, id, stored] {
        if (sdf::SdfManager::ExistsAs<RangedLinearMover>(self))
            sdf::SdfManager::Get<RangedLinearMover>(self)->apply(id, stored);
    });
}

void RangedLinearMover::apply(unsigned id, const std::string& text)
{
    switch (id) {
    case 1:
        objectId = vtl::smartcomp::parseObjectId(text);
        cachedObject = nullptr;
        break;
    case 2: direction = ParseDirection(text); break;
    case 3: distance = vtl::smartcomp::parseDouble(text); break;
    case 4: duration = vtl::smartcomp::parseDouble(text); break;
    default: break;
    }
}

void RangedLinearMover::readPropertyValues()
{
    objectId = vtl::smartcomp::parseObjectId(getProperty(1)->value());
    cachedObject = nullptr;
    distance = vtl::smartcomp::parseDouble(getProperty(3)->value());
    duration = vtl::smartcomp::parseDouble(getProperty(4)->value());
    direction = ParseDirection(getProperty(2)->value());
}

// Gives the object chosen for the next movement, which may differ from the one being moved now
// after a property change.
sdf::SdfNode* RangedLinearMover::movedNode()
{
    return lookUpNode(objectId, cachedObject);
}

// Comparing the pointer as well as the id rejects another node that has since been registered
// under the same id. The stored pointer is compared and not followed, so it may be stale.
bool RangedLinearMover::runObjectValid() const
{
    return runObject && isNode(runObjectId) && sdf::SdfManager::Get<sdf::SdfNode>(runObjectId) == runObject;
}

// The offset counts from the pose at the start of the movement, not from the current one. If the
// object has gone, the call does nothing and the movement still runs to its end.
void RangedLinearMover::placeRunObject(const MoverVec3& offset)
{
    if (runObjectValid())
        vtl::physics::SetWorldPose(runObjectId, shifted(runStartPose, offset));
}

void RangedLinearMover::handleInputSignal(unsigned, int value, std::int64_t time)
{
    // A trigger during a movement is ignored, and so is a falling Execute, which means that a
    // movement once started is not cut short by its input.
    if (isActivated() || value == 0)
        return;
    handleOutputSignal(13, 1, time);
    start(time);
}

// Copies everything the movement needs into the run members, so later property changes leave it
// alone. Without an object the timing and the signals still run, with nothing to place.
void RangedLinearMover::start(std::int64_t time)
{
    if (sdf::SdfNode* node = movedNode()) {
        runStartPose = vtl::physics::GetWorldPose(objectId);
        runObject = node;
    } else {
        runObject = nullptr;
    }
    runObjectId = objectId;
    runStartTime = time;
    displacement = direction * distance;
    // A Duration shorter than one step leaves runEndTime at the 0 set by stop, so the next execute
    // finishes the movement in one go. This also keeps a Duration of 0 away from the division
    // below while the step time is positive. Otherwise Distance 100 and Duration 2 started at 1000
    // give an end at 3000 and 50 mm/s.
    if (duration * 1000.0 >= double(vtl::simulation::Simulation::inst()->getStepTimeInMs())) {
        runEndTime = time + std::int64_t(duration * 1000.0);
        velocity = direction * (distance / duration);
    }
}

void RangedLinearMover::execute(std::int64_t time)
{
    if (time < runEndTime) {
        placeRunObject(velocity * (double(time - runStartTime) / 1000.0));
        return;
    }
    handleOutputSignal(13, 0, time);
    handleOutputSignal(12, 1, time);
    // The last placement uses the full displacement instead of velocity times time, because a step
    // rarely falls exactly on the end. With an end at 3000 and a step at 3016, 50 mm/s from 1000
    // would give 100.8 mm instead of 100.
    placeRunObject(displacement);
    // Has to come after the placement, which still needs the run object and its start pose.
    stop();
}

// Clears the plan but leaves the signals as they are. The zero in runEndTime matters: start relies
// on it for movements shorter than a step.
void RangedLinearMover::stop()
{
    runObjectId = 0;
    runObject = nullptr;
    runStartPose = Pose();
    velocity = MoverVec3(0, 0, 0);
    displacement = MoverVec3(0, 0, 0);
    runStartTime = 0;
    runEndTime = 0;
}

bool RangedLinearMover::isActivated() const
{
    // The Executing output doubles as the state of the mover, so raising it in handleInputSignal
    // is what makes the mover active.
    return getComponentSignal(13)->getDigitalValue() != 0;
}

bool RangedLinearMover::isObjectUsed(unsigned id) const
{
    return id == objectId;
}

bool RangedLinearMover::validatePropertyValue(unsigned id, const std::string& text) const
{
    switch (id) {
    case 2: return IsDirectionText(text);
    case 3:
    case 4: return isNonNegativeSpeed(text);
    default: return true;
    }
}

bool RangedLinearMover::checkPropertyObjectType(unsigned, sdf::SdfObject* object) const
{
    // A queue is refused here, unlike in LinearMover, since this mover places a single object by
    // its own pose.
    return movableObject(object, false);
}

void RangedLinearMover::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    // Only a high value triggers the move; returning to 0 does nothing.
    if (IntOf(value) == 0 || checkSignalIsSet(id, value))
        return;
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // Duration plays no part here. The move starts from the current pose, so two accepted triggers
    // with Distance 100 leave the object 200 mm away.
    if (movedNode())
        vtl::physics::SetWorldPose(objectId, shifted(vtl::physics::GetWorldPose(objectId), direction * distance));
    // The outputs go through the same order as in a run, with Executing up and down before
    // Executed, so that whatever listens to them sees the same sequence.
    setStaticOutputSignal(13, 1);
    setStaticOutputSignal(13, 0);
    setStaticOutputSignal(12, 1);
}

} // namespace plugin::smart
