/*
 * Creates a copy of a part or assembly when Execute goes high, by pushing a clone command that
 * carries the wanted parent and relative pose. During a run the copy is made on the GUI thread and
 * Executed is raised afterwards by a simulation job; setStaticInputSignal does both directly.
 * Copies made during a run with Transient on are listed in transients, and stop has them deleted.
 * The mutex guards that list and the pose, while the ids and the Transient flag are atomic and can
 * also be read without it.
 */
#include "plugins/smart/component/Source.h"

#include "plugins/smart/command/CloneCommands.h"
#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/GuiQueue.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "simulation/Simulation.h"
#include "smartcomp/ValueText.h"

#include <stdexcept>

namespace plugin::smart {

namespace {

using Pose = vtl::rob::PoseTemplate<double>;

const char* const kSourceContext = Source::ClassName;

// Id 0 means that no object is chosen.
bool isSourceRegistered(unsigned id)
{
    return id != 0 && sdf::SdfManager::ExistsAs(id);
}

} // namespace

Source::Source(std::shared_ptr<sdf::Element> element)
    : SmartComponent(std::move(element), sdf::ObjectType::Source)
{
}

// The numbers are repeated as plain ids throughout the class: properties 1 to 6, input 11 and
// output 12.
void Source::Declare(vtl::smartcomp::SmartComponent* component)
{
    using vtl::rob::OrientTemplate;
    using vtl::rob::Vec3Template;
    declareProperty(component, 1, "Source", "ObjectId", 0u, true, false)
        ->setDescription(Translated(kSourceContext, QT_TRANSLATE_NOOP("plugin::smart::Source", "The object to copy")));
    declareProperty(component, 2, "Copy", "ObjectId", 0u, true, true)
        ->setDescription(Translated(kSourceContext, QT_TRANSLATE_NOOP("plugin::smart::Source", "Contains the copied object")));
    declareProperty(component, 3, "Parent", "ObjectId", 0u, true, false)
        ->setDescription(Translated(
            kSourceContext, QT_TRANSLATE_NOOP("plugin::smart::Source",
                                       "Where to add the copy, or null if it should have the same parent as Source")));
    declareProperty(component, 4, "Position", "Vector3", Vec3Template<double>(0, 0, 0), true, false)
        ->setDescription(Translated(
            kSourceContext, QT_TRANSLATE_NOOP("plugin::smart::Source", "Position of the copy relative to the parent")));
    declareProperty(component, 5, "Orientation", "Orient", OrientTemplate<double>(1, 0, 0, 0), true, false)
        ->setDescription(Translated(
            kSourceContext, QT_TRANSLATE_NOOP("plugin::smart::Source", "Orientation of the copy relative to the parent")));
    declareProperty(component, 6, "Transient", "Bool", false, true, false)
        ->setDescription(Translated(
            kSourceContext, QT_TRANSLATE_NOOP("plugin::smart::Source", "Marks copies created during simulation as temporary. "
                                                                "Use this to avoid memory problems")));
    declareSignal(component, 11, "Execute", "DigitalInput", 0, true, true)
        ->setDescription(
            Translated(kSourceContext, QT_TRANSLATE_NOOP("plugin::smart::Source", "Set to high (1) to create the copy")));
    declareSignal(component, 12, "Executed", "DigitalOutput", 0, true, false)
        ->setDescription(Translated(
            kSourceContext, QT_TRANSLATE_NOOP("plugin::smart::Source", "Output an impulse when the operation is completed")));
}

std::any Source::getPropertyValueImpl(unsigned id)
{
    // Position and orientation have several parts, so the lock keeps a reader from seeing a
    // half-written pose.
    const std::lock_guard lock(mutex);
    switch (id) {
    case 1: return source.load();
    case 2: return copy.load();
    case 3: return parent.load();
    case 4: return position;
    case 5: return orientation;
    case 6: return transient.load();
    default: throw std::logic_error("unknown property id");
    }
}

void Source::setPropertyValue(unsigned id, const std::string& text)
{
    if (!shouldSetProperty(id, text))
        return;
    // The base class stores the text before the mutex is taken; the lock covers only the parsing
    // into members.
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    const std::string& stored = getProperty(id)->value();
    const std::lock_guard lock(mutex);
    switch (id) {
    case 1: source = vtl::smartcomp::parseObjectId(stored); break;
    case 2: copy = vtl::smartcomp::parseObjectId(stored); break;
    case 3: parent = vtl::smartcomp::parseObjectId(stored); break;
    case 4: getPropertyXYZ(4, position); break;
    case 5: orientation = ParseOrientText(stored); break;
    case 6: transient = StoredBool(*this, 6); break;
    default: break;
    }
}

void Source::readPropertyValues()
{
    const std::lock_guard lock(mutex);
    source = vtl::smartcomp::parseObjectId(getProperty(1)->value());
    copy = vtl::smartcomp::parseObjectId(getProperty(2)->value());
    parent = vtl::smartcomp::parseObjectId(getProperty(3)->value());
    getPropertyXYZ(4, position);
    orientation = ParseOrientText(getProperty(5)->value());
    transient = ParseBoolText(getProperty(6)->value());
}

// Stores the id and then writes the property through the base setter, so the text is not parsed
// back by this class's own setter. It takes no lock, as copy is atomic.
void Source::setCopy(unsigned objectId)
{
    copy = objectId;
    SmartComponent::setPropertyValue(2, std::to_string(objectId));
    endSetPropertyValue(2);
}

std::vector<unsigned> Source::transientCopies() const
{
    const std::lock_guard lock(mutex);
    return transients;
}

// A parent of 0 is allowed and means the same parent as the source object. A parent id that is set
// must still exist, otherwise no copy is made.
bool Source::canCopy() const
{
    return isSourceRegistered(source) && (parent == 0 || isSourceRegistered(parent));
}

// When record is true, the new copy is listed for deletion at stop.
void Source::makeCopy(bool record)
{
    // Tested again although the handlers did so, because a posted copy runs later, when the source
    // object or the parent may have been deleted.
    if (!canCopy())
        return;
    const unsigned object = source;
    Pose relative;
    {
        // The pose is copied out and the lock released before the push, because the mutex is not
        // recursive and setting this component's properties takes it.
        const std::lock_guard lock(mutex);
        relative = Pose(vtl::rob::PosTemplate<double>(position.x, position.y, position.z), orientation);
    }
    QUndoCommand* command = nullptr;
    if (sdf::SdfManager::IsA(object, sdf::ObjectType::Part))
        command = new ClonePartBySourceCommand(object, getId(), parent, relative);
    else if (sdf::SdfManager::IsA(object, sdf::ObjectType::Assembly))
        command = new CloneAssemblyBySourceCommand(object, getId(), parent, relative);
    else
        return;
    vtl::CommandManager::inst()->pushInternal(command);
    if (record) {
        const std::lock_guard lock(mutex);
        // Relies on the push having stored the new object's id in copy, so this must stay after
        // pushInternal.
        transients.push_back(copy);
    }
}

void Source::handleInputSignal(unsigned id, int value, std::int64_t)
{
    if (value == 0 || checkSignalIsSet(id, value) || !canCopy())
        return;
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // Station objects change on the GUI thread. Executed pulses once the copy
    // exists, so that a component it drives finds the copy in "Copy".
    const unsigned self = getId();
    // The flag is fixed at the signal, whereas the source object, parent and pose are read when
    // makeCopy runs. Here keep means that the copy is remembered for deletion, not that it
    // outlives the run.
    const bool keep = transient;
    PostToGuiThread("Copying object " + std::to_string(source.load()), [self, keep] {
        // The component is found by id because it may have been deleted before the job runs.
        if (!sdf::SdfManager::ExistsAs<Source>(self))
            return;
        sdf::SdfManager::Get<Source>(self)->makeCopy(keep);
        auto* simulation = vtl::simulation::Simulation::inst();
        // The output is raised from a simulation job with the elapsed time of that moment, not the
        // time of the input signal. If the run has ended or the component has gone by then,
        // nothing is raised.
        simulation->addJob([self, simulation] {
            if (simulation->isInSimulation() && sdf::SdfManager::ExistsAs<Source>(self))
                sdf::SdfManager::Get<Source>(self)->handleOutputSignal(12, 1, simulation->getElapsedMs());
        });
    });
}

void Source::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    if (IntOf(value) == 0 || checkSignalIsSet(id, value) || !canCopy())
        return;
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // These copies are not recorded, so stop leaves them in the station.
    makeCopy(false);
    setStaticOutputSignal(12, 1);
}

void Source::stop()
{
    std::vector<unsigned> copies;
    {
        const std::lock_guard lock(mutex);
        // The swap empties the member list under the lock, so a copy cannot be collected both here
        // and by the job below.
        copies.swap(transients);
    }
    // Copies of the run's last signals may still be on their way to the GUI
    // thread: they land before this edit and are taken along.
    const unsigned self = getId();
    PostToGuiThread("Deleting the copies of source " + std::to_string(self), [self, copies]() mutable {
        // This local is the component itself, not its Source property. It may be null, and the
        // copies captured at stop are still deleted then.
        Source* source = sdf::SdfManager::ExistsAs<Source>(self) ? sdf::SdfManager::Get<Source>(self) : nullptr;
        if (source) {
            // The lock ends with this block, before the deletes and setCopy run.
            const std::lock_guard lock(source->mutex);
            copies.insert(copies.end(), source->transients.begin(), source->transients.end());
            source->transients.clear();
        }
        // Without copies to delete, the Copy property also keeps its value.
        if (copies.empty())
            return;
        auto* actions = vtl::ActionManager::inst();
        for (const unsigned id : copies) {
            // A listed copy may already have been deleted, for example by hand during the run, so
            // each id is checked just before its delete.
            if (isSourceRegistered(id))
                actions->invokeDeleteObjectCommand(int(sdf::SdfManager::Get(id)->getType()), id);
        }
        // Looked up again because the deletes may have removed this component too, for instance
        // together with a copy that contained it.
        if (source && sdf::SdfManager::ExistsAs<Source>(self))
            source->setCopy(0);
    });
}

void Source::execute(std::int64_t)
{
    throw std::logic_error("a source is never activated");
}

// The last copy counts as used too, not only the objects chosen as source and parent.
bool Source::isObjectUsed(unsigned objectId) const
{
    return objectId != 0 && (objectId == source || objectId == parent || objectId == copy);
}

// The answer depends on the property for two types: a part passes only as the object to copy (1),
// a user component only as the parent (3).
bool Source::checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const
{
    if (!object)
        return false;
    switch (object->getType()) {
    case sdf::ObjectType::Station:
    case sdf::ObjectType::Assembly: return true;
    case sdf::ObjectType::UserComponent: return propertyId == 3;
    case sdf::ObjectType::Part: return propertyId == 1;
    default: return false;
    }
}

vtl::rob::Vec3Template<double> Source::getDisplayVec3(unsigned, const std::unordered_map<unsigned, std::string>& values,
                                                      float x, float y, float z)
{
    const vtl::rob::Vec3Template<double> point(x, y, z);
    // The parent is taken from the values passed in, not from the member. Without a posed parent
    // the point is returned unchanged.
    const auto parentId = PosedObjectIn(values, 3);
    if (!parentId)
        return point;
    const Pose world = vtl::physics::GetWorldPose(*parentId);
    // A point (500, 0, 100) with the parent at (200, 0, 0) gives (300, 0, 100).
    return {point.x - world.pos.x, point.y - world.pos.y, point.z - world.pos.z};
}

} // namespace plugin::smart
