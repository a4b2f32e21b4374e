/*
 * Issues object ids and keeps the table from id to object. Persistent ids climb from nextDataId
 * and transient ids fall from nextTransientId, both through compare-and-swap loops that need no
 * lock. The table itself is guarded by the mutex, which is not recursive, so code holding it must
 * not call Get, Remove or other members that lock it again.
 */
#include "sdformat/SdfManager.h"

#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"

#include <algorithm>
#include <limits>

namespace sdf {

std::atomic<unsigned> SdfManager::nextDataId{0};
std::atomic<unsigned> SdfManager::nextTransientId{std::numeric_limits<unsigned>::max()};

SdfManager::SdfManager() = default;
SdfManager::~SdfManager() = default;

SdfManager* SdfManager::inst()
{
    static SdfManager instance;
    return &instance;
}

unsigned SdfManager::GenerateNextId()
{
    inst();
    unsigned current = nextDataId.load();
    unsigned issued = 0;
    // When another thread got in first, the failed exchange reloads current and the id is worked
    // out again, so two callers cannot take the same step. A counter of 0 issues 1 and stores 2; a
    // counter of 41 issues 41 and stores 42.
    do {
        // 0 means "no object", so a counter that was never set starts at 1.
        issued = current == 0 ? 1 : current;
    } while (!nextDataId.compare_exchange_weak(current, issued + 1));
    return issued;
}

unsigned SdfManager::GenerateTransientId()
{
    inst();
    unsigned current = nextTransientId.load();
    unsigned issued = 0;
    do {
        issued = current - 1;
        // Thrown before the exchange, so the counter stays at 1 and later calls throw too, instead
        // of issuing 0 or wrapping round.
        if (issued == 0)
            throw std::overflow_error("no transient object id left");
    } while (!nextTransientId.compare_exchange_weak(current, issued));
    return issued;
}

void SdfManager::SetNextId(unsigned nextId)
{
    nextDataId.store(nextId);
}

unsigned SdfManager::NextId()
{
    const unsigned next = nextDataId.load();
    return next == 0 ? 1 : next;
}

unsigned SdfManager::LargestId(const Element& element)
{
    unsigned largest = element.getId(false);
    for (const auto& child : element.elements())
        largest = std::max(largest, LargestId(*child));
    return largest;
}

void SdfManager::SetNextIdAfterLoad(unsigned storedNextId, const Element& document)
{
    const unsigned largest = LargestId(document);
    // The largest unsigned value is kept as it is, because adding 1 would wrap to 0. With a stored
    // next id of 10 and a largest used id of 25 the counter becomes 26; with 0 and an empty
    // document it becomes 1.
    const unsigned afterLargest = largest == std::numeric_limits<unsigned>::max() ? largest : largest + 1;
    SetNextId(std::max({storedNextId, afterLargest, 1u}));
}

void SdfManager::Remove(unsigned objectId)
{
    SdfManager* manager = inst();
    const std::unique_lock lock(manager->mutex);
    manager->mobjs.erase(objectId);
}

void SdfManager::EraseAllChildren(unsigned containerId)
{
    // Looked up before the exclusive lock is taken, since Get locks the same mutex. An
    // unregistered id throws std::out_of_range; an object that is no container is left alone.
    SdfContainer* container = Get<SdfContainer>(containerId);
    if (!container)
        return;

    std::vector<SdfObject*> taken;
    {
        SdfManager* manager = inst();
        const std::unique_lock lock(manager->mutex);
        // Every child must be registered before anything is taken out: the
        // ones taken before a missing child would be neither registered nor
        // deleted any more.
        for (const unsigned childId : container->getObjChildren())
            manager->mobjs.at(childId);
        // Takes the front until the list is empty, because removeObjChild changes the list being
        // read. It also drops repeats of the id, so a child listed twice is taken and deleted
        // once.
        while (container->hasObjChildren()) {
            const unsigned childId = container->getObjChildren().front();
            const auto found = manager->mobjs.find(childId);
            taken.push_back(found->second);
            manager->mobjs.erase(found);
            container->removeObjChild(childId);
        }
    }
    // Destructors may use the registry (to unregister their own children), so
    // the lock is released first.
    for (SdfObject* object : taken)
        delete object;
}

std::vector<SdfManager::Entry> SdfManager::getObjects(ObjectType type) const
{
    // A copy taken under the shared lock: other threads may register and
    // remove objects while the caller walks the result.
    std::vector<Entry> entries;
    const std::shared_lock lock(mutex);
    for (const auto& [objectId, object] : mobjs) {
        if (object && object->type == type)
            entries.emplace_back(objectId, object);
    }
    return entries;
}

bool SdfManager::IsA(unsigned objectId, ObjectType kind)
{
    SdfManager* manager = inst();
    const std::shared_lock lock(manager->mutex);
    const auto found = manager->mobjs.find(objectId);
    // Group kinds count here, unlike in getObjects, and an unregistered id gives false instead of
    // throwing.
    return found != manager->mobjs.end() && found->second && found->second->asType(kind);
}

vtl::rob::PoseTemplate<double> GetPose(unsigned objectId)
{
    // Get throws std::out_of_range for an unregistered id. That class derives from
    // std::logic_error, so one handler catches both failures.
    const SdfNode* node = SdfManager::Get<SdfNode>(objectId);
    if (!node)
        throw std::logic_error("object " + std::to_string(objectId) + " is not a node");
    return node->getPose();
}

void SetPose(unsigned objectId, const vtl::rob::PoseTemplate<double>& pose)
{
    SdfNode* node = SdfManager::Get<SdfNode>(objectId);
    if (!node)
        throw std::logic_error("object " + std::to_string(objectId) + " is not a node");
    node->setPose(pose);
}

} // namespace sdf
