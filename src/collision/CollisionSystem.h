#pragma once

#include "rob/Pose.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vtl::collision {

// One user-defined collision set: the objects of group A (index 0) are
// tested against those of group B (index 1).
struct CollisionSet {
    std::uint32_t id{0};
    std::string name{"new collision set"};
    bool active{true};
    // Kept with the set; the checks do not use it.
    float nearMiss{0};
    std::array<std::vector<std::uint32_t>, 2> groups;
};

// One contact found by a check, the smaller object id first.
struct CollisionPair {
    std::uint32_t first{0};
    std::uint32_t second{0};
    // Signed distance in metres; negative means penetration.
    double distance{0};

    CollisionPair() = default;
    CollisionPair(std::uint32_t a, std::uint32_t b, double distance_ = 0)
        : first(a < b ? a : b)
        , second(a < b ? b : a)
        , distance(distance_)
    {
    }
};

// The poses at which a check at given poses tests the objects.
class IPoseProvider {
public:
    IPoseProvider() = default;
    IPoseProvider(const IPoseProvider&) = default;
    IPoseProvider& operator=(const IPoseProvider&);
    virtual ~IPoseProvider();

    // World pose in millimetres, quaternion scalar first.
    virtual rob::PoseTemplate<double> getObjectPose(std::uint32_t objectId) = 0;
};

// The process-wide collision service. Sets are told apart by id; an id that
// names no listed set throws std::out_of_range.
class CollisionSystem {
public:
    virtual ~CollisionSystem();

    virtual void load() = 0;
    virtual void addCollisionSet(const CollisionSet& set) = 0;
    virtual CollisionSet getCollisionSet(std::uint32_t id) = 0;
    virtual void removeCollisionSet(std::uint32_t id) = 0;
    virtual void setCollisionSetActive(std::uint32_t id, bool active) = 0;
    virtual void setCollisionSetName(std::uint32_t id, const std::string& name) = 0;
    virtual std::vector<CollisionPair> detectCollisions() = 0;
    virtual std::vector<CollisionPair> detectCollisionsWithPoses(IPoseProvider& poses) = 0;
    // Forgets every set and the model, e.g. when the station closes; the
    // cleared listeners are told afterwards.
    virtual void clear();

    // Called on the clearing thread once clear() has emptied the list of
    // sets, so that views over the list start again from nothing. The
    // returned key takes the listener away again.
    static std::size_t AddClearedListener(std::function<void()> listener);
    static void RemoveClearedListener(std::size_t key);

    // Makes a new MuJoCo collision system the instance; the previous one,
    // if any, is left alone.
    static void Init();
    // Null until an instance is created.
    static CollisionSystem* Get();

    // In the order the sets were added.
    std::vector<CollisionSet> collisionSets;

protected:
    CollisionSystem();
    // The instance Get returns.
    static void SetInstance(CollisionSystem* system);
};

} // namespace vtl::collision
