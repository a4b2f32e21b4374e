#pragma once

#include "motion/MechanicalUnit.h"
#include "motion/MechanicalUnitGroup.h"
#include "motion/Settings.h"
#include "rob/Pose.h"

#include <memory>
#include <cstddef>
#include <iterator>
#include <unordered_map>

namespace sdf {
class Element;
}

namespace vtl::controller {
class Controller;
}

namespace vtl::motion {

// The process-wide registry of every controller's mechanical units and unit
// groups, keyed by object id, with the motion settings. It takes no lock.
class Manager {
public:
    using UnitMap = std::unordered_map<unsigned, MechanicalUnit*>;
    using GroupMap = std::unordered_map<unsigned, MechanicalUnitGroup*>;

    static Manager* inst();

    const UnitMap& getAllMechanicalUnits() const;
    const GroupMap& getAllMechanicalUnitGroups() const;

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

private:
    friend class vtl::controller::Controller;
    friend struct ManagerAccess;
    friend struct ManagerData;

    Manager();
    ~Manager();

    // std::out_of_range for an id that is not registered.
    unsigned getControllerIdFromMU(unsigned unitId) const;
    unsigned getControllerIdFromMUG(unsigned groupId) const;

public:
    // Defined with the free functions that use it.
    struct Data;

private:
    std::unique_ptr<Data> d;
};

// The controller plug-in's way to the two private lookups.
struct ManagerAccess {
    static unsigned getControllerIdFromMU(unsigned unitId) { return Manager::inst()->getControllerIdFromMU(unitId); }
    static unsigned getControllerIdFromMUG(unsigned groupId)
    {
        return Manager::inst()->getControllerIdFromMUG(groupId);
    }
};

void InitSettings(const Settings& settings);
const Settings& GetSettings();

// Registers the controller's units, then its groups. A taken id throws
// std::logic_error "object exists" (units registered before it stay).
void Load(unsigned controllerId, const rob::PoseTemplate<double>& taskFrame, std::shared_ptr<sdf::Element> controller);
// One unit from an element already added to the controller's element.
MechanicalUnit* AddMechanicalUnit(unsigned controllerId, const rob::PoseTemplate<double>& taskFrame,
                                  std::shared_ptr<sdf::Element> unit);
// Detaches, unregisters and deletes the unit; std::out_of_range for an id
// that is not registered. Callers take it out of its group first.
void RemoveMechanicalUnit(unsigned controllerId, unsigned unitId);
// Unregisters and deletes every group and unit of a controller that goes
// away; their elements stay where they are.
void Unload(unsigned controllerId);
void UpdateTaskFrame(unsigned controllerId, const rob::PoseTemplate<double>& taskFrame);

MechanicalUnit* GetMechanicalUnit(unsigned controllerId, unsigned unitId);
MechanicalUnitGroup* GetMechanicalUnitGroup(unsigned controllerId, unsigned groupId);
MechanicalUnit* GetMechanicalUnitByMountingFrame(unsigned controllerId, unsigned deviceFrameId);
bool IsDeviceFrameInUse(unsigned controllerId, unsigned deviceFrameId);
bool IsDeviceInUse(unsigned controllerId, unsigned mechanismId);
bool IsDeviceInUseWithoutMountingFrame(unsigned controllerId, unsigned mechanismId);

// A live view over one of the registry's maps: the entries of one
// controller, filtered while walked. Hand-made rather than std::views::filter,
// which the sanitizer build's clang cannot compile against libstdc++ 12.
template <typename Map>
class ControllerView {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = typename Map::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = const value_type&;
        using pointer = const value_type*;

        iterator() = default;
        reference operator*() const { return *at; }
        pointer operator->() const { return &*at; }
        iterator& operator++()
        {
            ++at;
            skip();
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return at == other.at; }

    private:
        friend class ControllerView;
        using Base = typename Map::const_iterator;
        iterator(Base at_, Base end_, unsigned controllerId_) : at(at_), end(end_), controllerId(controllerId_)
        {
            skip();
        }
        void skip()
        {
            while (at != end && at->second->controllerId != controllerId)
                ++at;
        }
        Base at{};
        Base end{};
        unsigned controllerId{0};
    };

    ControllerView(const Map& map_, unsigned controllerId_) : map(&map_), controllerId(controllerId_) {}
    iterator begin() const { return iterator(map->begin(), map->end(), controllerId); }
    iterator end() const { return iterator(map->end(), map->end(), controllerId); }
    bool empty() const { return begin() == end(); }

private:
    const Map* map;
    unsigned controllerId;
};

inline ControllerView<Manager::UnitMap> GetMechanicalUnits(unsigned controllerId)
{
    return {Manager::inst()->getAllMechanicalUnits(), controllerId};
}

inline ControllerView<Manager::GroupMap> GetMechanicalUnitGroups(unsigned controllerId)
{
    return {Manager::inst()->getAllMechanicalUnitGroups(), controllerId};
}

} // namespace vtl::motion

namespace vtl {

double GetFinePointTolerance();
double GetSingularityAngleDegreeTolerance();
double GetSingularityDistanceTolerance();
double GetControllerPrefetchTime();

} // namespace vtl
