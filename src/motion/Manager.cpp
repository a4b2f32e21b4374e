/*
 * Keeps one process-wide set of units, groups and settings and offers it through free functions.
 * Registering puts an object into the SDF registry and then into the map here; removing takes it
 * out of both before deleting it. Lookups that take a controller id walk a map and return null
 * when nothing of that controller matches. Units have to be registered before groups, since a
 * group claims its device units as it is built.
 */
#include "motion/Manager.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace vtl::motion {

struct Manager::Data {
    Settings settings;
    GroupMap mechanicalUnitGroups;
    UnitMap mechanicalUnits;
};

Manager::Manager() : d(std::make_unique<Data>()) {}

// The objects outlive the manager: units and groups are still referenced by
// station objects that are torn down later at process exit.
Manager::~Manager() = default;

Manager* Manager::inst()
{
    // C++ guarantees a single construction even when threads race to the first call; that covers
    // no later access to the maps.
    static Manager manager;
    return &manager;
}

const Manager::UnitMap& Manager::getAllMechanicalUnits() const
{
    return d->mechanicalUnits;
}

const Manager::GroupMap& Manager::getAllMechanicalUnitGroups() const
{
    return d->mechanicalUnitGroups;
}

unsigned Manager::getControllerIdFromMU(unsigned unitId) const
{
    return d->mechanicalUnits.at(unitId)->controllerId;
}

unsigned Manager::getControllerIdFromMUG(unsigned groupId) const
{
    return d->mechanicalUnitGroups.at(groupId)->controllerId;
}

// The manager's maps for the free functions of this file.
struct ManagerData {
    // Manager befriends this struct, so it can reach the private member that the helpers below
    // cannot.
    static Manager::Data& of() { return *Manager::inst()->d; }
};

namespace {

Manager::Data& data()
{
    return ManagerData::of();
}

template <typename Object, typename Map>
Object* registerObject(Map& map, std::unique_ptr<Object>&& object)
{
    // Add throws for a taken id. It runs while the unique_ptr still owns the object, so a refusal
    // leaves the map untouched and the caller still the owner.
    sdf::SdfManager::Add(object.get());
    Object* added = object.release();
    map[added->getId()] = added;
    return added;
}

// Scans linearly and returns the first match. The map is unordered, so when several objects pass
// the test, which one comes back is not fixed. An id registered under another controller gives
// null.
template <typename Map, typename Test>
auto find(const Map& map, unsigned controllerId, Test test) -> typename Map::mapped_type
{
    for (const auto& [id, object] : map) {
        if (object->controllerId == controllerId && test(id, *object))
            return object;
    }
    return nullptr;
}

} // namespace

void InitSettings(const Settings& settings)
{
    data().settings = settings;
}

// The reference is to the stored settings, so a caller that keeps it sees the values of a later
// InitSettings.
const Settings& GetSettings()
{
    return data().settings;
}

void Load(unsigned controllerId, const rob::PoseTemplate<double>& taskFrame, std::shared_ptr<sdf::Element> controller)
{
    for (const auto& child : controller->children("mechanical_unit"))
        AddMechanicalUnit(controllerId, taskFrame, child);
    for (const auto& child : controller->children("mechanical_unit_group")) {
        child->getId(true);
        auto group = std::make_unique<MechanicalUnitGroup>(child, controllerId);
        try {
            // The move only passes a reference, so if Add throws, group still holds the object and
            // the handler can read its device units.
            registerObject(data().mechanicalUnitGroups, std::move(group));
        } catch (...) {
            // The refused group already claimed its device units.
            for (MechanicalUnit* unit : group->deviceUnits)
                unit->group = nullptr;
            // Leaving the scope deletes the refused group, so the units' pointers to it have to be
            // cleared by now.
            throw;
        }
    }
}

MechanicalUnit* AddMechanicalUnit(unsigned controllerId, const rob::PoseTemplate<double>& taskFrame,
                                  std::shared_ptr<sdf::Element> unit)
{
    unit->getId(true);
    return registerObject(data().mechanicalUnits, std::make_unique<MechanicalUnit>(unit, controllerId, taskFrame));
}

void RemoveMechanicalUnit(unsigned /*controllerId*/, unsigned unitId)
{
    auto& units = data().mechanicalUnits;
    const auto found = units.find(unitId);
    if (found == units.end())
        throw std::out_of_range("no mechanical unit " + std::to_string(unitId));
    MechanicalUnit* unit = found->second;
    // The element is detached while the unit still exists to hand it out, and the map entry goes
    // before the delete, so no lookup returns a deleted unit.
    unit->getElement()->removeFromParent();
    sdf::SdfManager::Remove(unitId);
    units.erase(found);
    delete unit;
}

void Unload(unsigned controllerId)
{
    // Groups go first, so none is left holding pointers to deleted units.
    auto& groups = data().mechanicalUnitGroups;
    for (auto it = groups.begin(); it != groups.end();) {
        if (it->second->controllerId == controllerId) {
            sdf::SdfManager::Remove(it->first);
            delete it->second;
            it = groups.erase(it);
        } else {
            ++it;
        }
    }
    auto& units = data().mechanicalUnits;
    for (auto it = units.begin(); it != units.end();) {
        if (it->second->controllerId == controllerId) {
            sdf::SdfManager::Remove(it->first);
            delete it->second;
            it = units.erase(it);
        } else {
            ++it;
        }
    }
}

void UpdateTaskFrame(unsigned controllerId, const rob::PoseTemplate<double>& taskFrame)
{
    // Base frames are not recomputed; getMountingFrame uses the new task frame from its next call.
    for (const auto& [id, unit] : data().mechanicalUnits) {
        if (unit->controllerId == controllerId)
            unit->taskFrame = taskFrame;
    }
}

MechanicalUnit* GetMechanicalUnit(unsigned controllerId, unsigned unitId)
{
    return find(data().mechanicalUnits, controllerId, [unitId](unsigned id, const MechanicalUnit&) { return id == unitId; });
}

MechanicalUnitGroup* GetMechanicalUnitGroup(unsigned controllerId, unsigned groupId)
{
    return find(data().mechanicalUnitGroups, controllerId,
                [groupId](unsigned id, const MechanicalUnitGroup&) { return id == groupId; });
}

MechanicalUnit* GetMechanicalUnitByMountingFrame(unsigned controllerId, unsigned deviceFrameId)
{
    return find(data().mechanicalUnits, controllerId,
                [deviceFrameId](unsigned, const MechanicalUnit& unit) { return unit.mountingFrame == deviceFrameId; });
}

bool IsDeviceFrameInUse(unsigned controllerId, unsigned deviceFrameId)
{
    return GetMechanicalUnitByMountingFrame(controllerId, deviceFrameId) != nullptr;
}

bool IsDeviceInUse(unsigned controllerId, unsigned mechanismId)
{
    return find(data().mechanicalUnits, controllerId, [mechanismId](unsigned, const MechanicalUnit& unit) {
               return unit.mechanismId == mechanismId;
           }) != nullptr;
}

bool IsDeviceInUseWithoutMountingFrame(unsigned controllerId, unsigned mechanismId)
{
    // A mounting frame of 0 stands for none. A mechanism used by two units, one with frame 12 and
    // one with 0, gives true.
    return find(data().mechanicalUnits, controllerId, [mechanismId](unsigned, const MechanicalUnit& unit) {
               return unit.mechanismId == mechanismId && unit.mountingFrame == 0;
           }) != nullptr;
}

} // namespace vtl::motion

namespace vtl {

double GetFinePointTolerance()
{
    return motion::GetSettings().finePointTolerance;
}

double GetSingularityAngleDegreeTolerance()
{
    return motion::GetSettings().singularityAngleDegreeTolerance;
}

double GetSingularityDistanceTolerance()
{
    return motion::GetSettings().singularityDistanceTolerance;
}

double GetControllerPrefetchTime()
{
    return motion::GetSettings().controllerPrefetchTime;
}

} // namespace vtl
