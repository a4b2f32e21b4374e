#pragma once

#include "sdformat/SdfObject.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vtl::rob {
template <typename T>
struct PoseTemplate;
}

namespace sdf {

class Element;

// The process-wide registry from object id to station object, and the issuer
// of new ids. It does not own the objects. Lookups take the lock shared,
// registration and removal exclusive; the id counters are atomics outside it.
class SdfManager
{
public:
    using Entry = std::pair<unsigned, SdfObject*>;

    static SdfManager* inst();

    // Persistent ids count up from the counter; 0 is never issued.
    static unsigned GenerateNextId();
    // Transient ids count down: the first of a process is 4294967294.
    static unsigned GenerateTransientId();
    static void SetNextId(unsigned nextId);
    // The id GenerateNextId would issue next.
    static unsigned NextId();
    // The largest "id" attribute in the tree below (and at) element; 0 for none.
    static unsigned LargestId(const Element& element);
    // After loading a document: the counter continues after both the stored
    // next id and every id the document already uses.
    static void SetNextIdAfterLoad(unsigned storedNextId, const Element& document);

    // Unregisters id (an unregistered id changes nothing); the object lives on.
    static void Remove(unsigned objectId);
    // Unregisters and deletes the direct object children of a container.
    static void EraseAllChildren(unsigned containerId);

    // Snapshot of the registered objects whose kind is exactly type, taken
    // under the lock, in the registry's (unspecified) order.
    std::vector<Entry> getObjects(ObjectType type) const;

    // True when objectId is registered with an object that is a T. One check;
    // the other names are kept for the callers that use them.
    template <typename T = SdfObject>
    static bool ExistsAs(unsigned objectId);
    template <typename T = SdfObject>
    static bool Exists(unsigned objectId) { return ExistsAs<T>(objectId); }
    template <typename T>
    static bool Is(unsigned objectId) { return ExistsAs<T>(objectId); }
    template <typename T>
    static bool IsA(unsigned objectId) { return ExistsAs<T>(objectId); }
    // True when objectId is registered with an object of that kind (asType).
    static bool IsA(unsigned objectId, ObjectType kind);

    // std::out_of_range for an unregistered id; null when the object is no T.
    template <typename T = SdfObject>
    static T* Get(unsigned objectId);
    // std::logic_error "object exists" when the id is taken.
    template <typename T>
    static T* Add(T* object);

    // Calls fn(id, object) for every registered T, on a snapshot taken under
    // the lock and walked after releasing it; fn may return false to stop.
    template <typename T = SdfObject, typename Function>
    static void ForEach(Function&& fn);
    // The same over the objects of a kind (asType).
    template <typename Function>
    static void ForEach(ObjectType kind, Function&& fn);

    SdfManager(const SdfManager&) = delete;
    SdfManager& operator=(const SdfManager&) = delete;

private:
    SdfManager();
    ~SdfManager();

    template <typename T, typename Function>
    static void walk(const std::vector<std::pair<unsigned, T*>>& entries, Function& fn);

    mutable std::shared_mutex mutex;
    std::unordered_map<unsigned, SdfObject*> mobjs;

    static std::atomic<unsigned> nextDataId;
    static std::atomic<unsigned> nextTransientId;
};

template <typename T>
bool SdfManager::ExistsAs(unsigned objectId)
{
    SdfManager* manager = inst();
    const std::shared_lock lock(manager->mutex);
    const auto found = manager->mobjs.find(objectId);
    if (found == manager->mobjs.end() || !found->second)
        return false;
    if constexpr (std::is_same_v<T, SdfObject>)
        return true;
    else
        return dynamic_cast<const T*>(found->second) != nullptr;
}

template <typename T>
T* SdfManager::Get(unsigned objectId)
{
    SdfManager* manager = inst();
    const std::shared_lock lock(manager->mutex);
    SdfObject* object = manager->mobjs.at(objectId);
    if constexpr (std::is_same_v<T, SdfObject>)
        return object;
    else
        return dynamic_cast<T*>(object);
}

template <typename T>
T* SdfManager::Add(T* object)
{
    if (!object)
        throw std::invalid_argument("cannot register a null object");
    SdfManager* manager = inst();
    const std::unique_lock lock(manager->mutex);
    if (!manager->mobjs.try_emplace(object->id, object).second)
        throw std::logic_error("object exists");
    return object;
}

template <typename T, typename Function>
void SdfManager::walk(const std::vector<std::pair<unsigned, T*>>& entries, Function& fn)
{
    for (const auto& [objectId, object] : entries) {
        if constexpr (std::is_same_v<std::invoke_result_t<Function&, unsigned, T*>, bool>) {
            if (!fn(objectId, object))
                return;
        } else {
            fn(objectId, object);
        }
    }
}

template <typename T, typename Function>
void SdfManager::ForEach(Function&& fn)
{
    std::vector<std::pair<unsigned, T*>> entries;
    {
        SdfManager* manager = inst();
        const std::shared_lock lock(manager->mutex);
        for (const auto& [objectId, object] : manager->mobjs) {
            if (T* typed = dynamic_cast<T*>(object))
                entries.emplace_back(objectId, typed);
        }
    }
    walk(entries, fn);
}

template <typename Function>
void SdfManager::ForEach(ObjectType kind, Function&& fn)
{
    std::vector<Entry> entries;
    {
        SdfManager* manager = inst();
        const std::shared_lock lock(manager->mutex);
        for (const auto& [objectId, object] : manager->mobjs) {
            if (object && object->asType(kind))
                entries.emplace_back(objectId, object);
        }
    }
    walk(entries, fn);
}

// Free forms of the typed lookup and the existence test.
template <typename T = SdfObject>
T* Get(unsigned objectId)
{
    return SdfManager::Get<T>(objectId);
}

template <typename T = SdfObject>
bool Contains(unsigned objectId)
{
    return SdfManager::ExistsAs<T>(objectId);
}

// The pose of the node registered under id; std::logic_error when the object
// is no node.
vtl::rob::PoseTemplate<double> GetPose(unsigned objectId);
void SetPose(unsigned objectId, const vtl::rob::PoseTemplate<double>& pose);

} // namespace sdf
