#include "collision/CollisionSystem.h"

#include <atomic>

namespace vtl::collision {

namespace {

std::atomic<CollisionSystem*> registeredCollisionSystem{nullptr};

} // namespace

IPoseProvider& IPoseProvider::operator=(const IPoseProvider&) = default;

IPoseProvider::~IPoseProvider() {}

CollisionSystem::CollisionSystem() = default;

CollisionSystem::~CollisionSystem() = default;

void CollisionSystem::clear()
{
    collisionSets.clear();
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
