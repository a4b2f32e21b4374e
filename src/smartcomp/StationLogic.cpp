/*
 * Keeps one logic object for the open station in a shared slot, builds it on demand and drops it
 * once the station changes. inst discards a stale object first, then returns the held one or
 * registers a new one with the SdfManager. A controller joins as a child and leaves after the
 * connections that touch it.
 */
#include "smartcomp/StationLogic.h"

#include "smartcomp/ComponentRelease.h"
#include "smartcomp/Connection.h"

#include "broker/SignalBroker.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <mutex>
#include <utility>
#include <vector>
#include <stdexcept>

namespace vtl::smartcomp {

// The mutex is recursive because inst calls releaseIfStale, which calls release, and each of them
// locks it. The weak pointer identifies the station without keeping its document alive.
struct StationLogic::Holder {
    std::recursive_mutex mutex;
    StationLogic* logic = nullptr;
    std::weak_ptr<sdf::Element> station;

    static Holder& get()
    {
        static Holder holder;
        return holder;
    }
};

StationLogic::StationLogic(std::shared_ptr<sdf::Element> element)
    : Aggregation(std::move(element), sdf::ObjectType::StationLogic)
{
    name = "Station Logic";
    setVisAndObjParent(0);
}

StationLogic::~StationLogic() = default;

void StationLogic::releaseIfStale()
{
    Holder& holder = Holder::get();
    const std::lock_guard lock(holder.mutex);
    if (!holder.logic)
        return;
    const auto station = OpenStationElem();
    // An expired pointer locks to null, so it cannot match an open station, even one allocated at
    // the old address.
    if (station && holder.station.lock() == station)
        return;
    release();
}

void StationLogic::release()
{
    Holder& holder = Holder::get();
    const std::lock_guard lock(holder.mutex);
    // The slot is already null while the release runs.
    ComponentRelease::release(std::exchange(holder.logic, nullptr));
    holder.station.reset();
}

StationLogic* StationLogic::inst()
{
    Holder& holder = Holder::get();
    const std::lock_guard lock(holder.mutex);
    releaseIfStale();
    if (holder.logic)
        return holder.logic;
    const auto station = OpenStationElem();
    if (!station)
        throw std::logic_error("no station opened");
    const auto element = vtl::GetStationLogicElem();
    if (!element)
        throw std::logic_error("the station has no station logic");
    auto* logic = new StationLogic(element);
    try {
        sdf::SdfManager::Add(logic);
    } catch (...) {
        ComponentRelease::release(logic);
        throw;
    }
    // Filled only after registration succeeded, so a failed attempt leaves the slot empty and the
    // next call builds anew.
    holder.logic = logic;
    holder.station = station;
    return logic;
}

void StationLogic::handleInputSignal(unsigned, int, std::int64_t) {}

void StationLogic::execute(std::int64_t) {}

void StationLogic::addController(unsigned controllerId)
{
    addObjChildWithSdf(controllerId);
}

void StationLogic::removeController(unsigned controllerId)
{
    // Ids are gathered first, so the loop over the table ends before connections are deleted.
    std::vector<unsigned> wired;
    for (const auto& [id, connection] : connectionTable()) {
        if (connection->matchDst(controllerId) || connection->matchSrc(controllerId))
            wired.push_back(id);
    }
    for (const unsigned id : wired) {
        // The element is reached through the table entry, so it is detached before
        // deleteConnection.
        connectionTable().at(id)->getElement()->removeFromParent();
        deleteConnection(id);
        broker::SignalBroker::signalConnectionDeleted(id, getId());
    }
    removeChildComponent(controllerId);
}

bool StationLogic::isObjectUsedByComponent(unsigned objectId) const
{
    bool used = false;
    sdf::SdfManager::ForEach<SmartComponent>([&](unsigned, SmartComponent* component) {
        // Overwritten for each component, so the walk has to end at the first hit to keep it.
        used = sdf::SdfObject::AnyOfDescendant(
            objectId, [component](const sdf::SdfObject* object) { return component->isObjectUsed(object->getId()); },
            true);
        return !used;
    });
    return used;
}

} // namespace vtl::smartcomp
