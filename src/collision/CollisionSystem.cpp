/*
 * Keeps the process-wide pointer to the collision service and tells listeners when its sets have
 * been cleared. The pointer is atomic and not owned here. Listeners live in a mutex-guarded map
 * apart from any instance, so they stay registered when the instance changes.
 */
#include "collision/CollisionSystem.h"

#include "common/AppLogger.h"

#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <utility>

namespace vtl::collision {

namespace {

std::atomic<CollisionSystem*> registeredCollisionSystem{nullptr};

struct ClearedListeners {
    std::mutex mutex;
    std::size_t next = 1;
    std::map<std::size_t, std::function<void()>> listeners;
};

ClearedListeners& clearedListeners()
{
    // Built on first use, so listeners may register during static initialization.
    static ClearedListeners held;
    return held;
}

// Outside the lock, so that a listener may read the service or take itself away.
void tellCleared()
{
    // Because copies are called, a listener removed just after the lock is released can still run
    // once.
    std::vector<std::function<void()>> toCall;
    {
        ClearedListeners& held = clearedListeners();
        const std::lock_guard lock(held.mutex);
        for (const auto& [key, listener] : held.listeners)
            toCall.push_back(listener);
    }
    for (const auto& listener : toCall) {
        // One failing listener must not keep the others from being told.
        try {
            listener();
        } catch (const std::exception& error) {
            AppLogger::inst().error(std::string("A listener of the cleared collision sets failed: ") + error.what());
        }
    }
}

} // namespace

IPoseProvider& IPoseProvider::operator=(const IPoseProvider&) = default;

IPoseProvider::~IPoseProvider() {}

CollisionSystem::CollisionSystem() = default;

CollisionSystem::~CollisionSystem() = default;

void CollisionSystem::clear()
{
    collisionSets.clear();
    tellCleared();
}

std::size_t CollisionSystem::AddClearedListener(std::function<void()> listener)
{
    ClearedListeners& held = clearedListeners();
    const std::lock_guard lock(held.mutex);
    // Keys start at 1 and are not handed out again after removal, so a stale key cannot remove
    // someone else's listener.
    const std::size_t key = held.next++;
    held.listeners.emplace(key, std::move(listener));
    return key;
}

void CollisionSystem::RemoveClearedListener(std::size_t key)
{
    ClearedListeners& held = clearedListeners();
    const std::lock_guard lock(held.mutex);
    held.listeners.erase(key);
}

CollisionSystem* CollisionSystem::Get()
{
    return registeredCollisionSystem.load();
}

void CollisionSystem::SetInstance(CollisionSystem* system)
{
    registeredCollisionSystem.store(system);
}

} // namespace vtl::collision
