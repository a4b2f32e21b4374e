#include "collision/CollisionSystem.h"

#include <atomic>

namespace vtl::collision {

namespace {

std::atomic<CollisionSystem*> instance{nullptr};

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
    return instance.load();
}

void CollisionSystem::SetInstance(CollisionSystem* system)
{
    instance.store(system);
}

} // namespace vtl::collision
