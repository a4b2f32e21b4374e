#pragma once

#include "collision/CollisionSystem.h"
#include "collision/backend/mujoco/CollisionHost.h"

#include <cstdint>
#include <memory>

struct mjModel_;

namespace vtl::collision {

// The collision system on a MuJoCo model of the objects that the sets name.
// Set operations change the list at once on the calling (GUI) thread and
// hand the model work on: visuals are read as a render task, meshes are
// simplified and the model written and compiled on the system's worker, and
// the new model is swapped in under the exclusive lock. Filter-only changes
// (activation) rewrite the contact masks in place. MuJoCo collides mesh
// hulls, so a contact on a non-convex mesh is kept only when the meshes'
// own triangles meet.
class MujocoCollisionSystem : public CollisionSystem {
public:
    // Null host: the running application's.
    explicit MujocoCollisionSystem(std::unique_ptr<CollisionHost> host = nullptr);
    ~MujocoCollisionSystem() override;

    void load() override;
    void addCollisionSet(const CollisionSet& set) override;
    CollisionSet getCollisionSet(std::uint32_t id) override;
    void removeCollisionSet(std::uint32_t id) override;
    void setCollisionSetActive(std::uint32_t id, bool active) override;
    void setCollisionSetName(std::uint32_t id, const std::string& name) override;
    // std::runtime_error when sets exist but no model covers them (none
    // compiled yet, or the last compile failed).
    std::vector<CollisionPair> detectCollisions() override;
    std::vector<CollisionPair> detectCollisionsWithPoses(IPoseProvider& poses) override;
    void clear() override;

    // Blocks until every change handed on so far has reached the model.
    // Never from the render thread or a host task.
    void waitIdle();

    // The group bit of collisionSets[index]; 0 when it got none.
    std::uint32_t groupBit(std::size_t index) const;
    // Models compiled so far.
    int compileCount() const;
    // Spare data blocks of the current model.
    std::size_t pooledDataBlocks() const;
    // Joint names of the registered objects in the current model, sorted.
    std::vector<std::string> modelJoints() const;
    // Contacts confirmed on the meshes' triangles and the time spent on it,
    // since construction.
    struct ConfirmStats {
        std::uint64_t confirmations = 0;
        double seconds = 0;
    };
    ConfirmStats confirmStats() const;
    // The current model, for measurements beside it; null before the first.
    const mjModel_* currentModel() const;

    struct Private;

private:
    friend class MujocoCollisionSystemAccess;
    std::shared_ptr<Private> d;
};

} // namespace vtl::collision
