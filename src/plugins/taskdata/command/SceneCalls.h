#pragma once

#include "rob/Pose.h"

#include <cstdint>
#include <vector>

namespace vtl::task {
class MoveInst;
}

namespace plugin::taskdata {

// The scene requests the task-data commands make. They go to the 3D scene
// when there is one; tests put a recorder in its place.
class SceneCalls {
public:
    virtual ~SceneCalls() = default;

    virtual void updatePaths(std::vector<std::uint32_t> pathIds);
    virtual void updateInstruction(std::uint32_t instructionId);
    virtual void removeVisual(std::uint32_t id);
    virtual void buildMoveInstruction(vtl::task::MoveInst* instruction);
    virtual void updateInstructionParent(std::uint32_t instructionId, std::uint32_t parentId);
    virtual void setVisualPose(std::uint32_t id, const vtl::rob::PoseTemplate<double>& pose);

    // The calls in use; `calls` replaces them until it is reset with null.
    static SceneCalls& Get();
    static void Set(SceneCalls* calls);
};

}  // namespace plugin::taskdata
