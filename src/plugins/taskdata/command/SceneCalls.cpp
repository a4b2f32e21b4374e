/*
 * Passes drawing requests on to the current 3D scene and drops them when there is none, so a
 * command runs the same with or without a view. Get picks the receiver: the object last given to
 * Set, or a built-in forwarder while that is null.
 */
#include "plugins/taskdata/command/SceneCalls.h"

#include "visual/Scene.h"

namespace plugin::taskdata {

namespace {
SceneCalls* installed = nullptr;
}

SceneCalls& SceneCalls::Get()
{
    static SceneCalls scene;
    // Tested on each call, so a Set counts from the next Get on.
    return installed ? *installed : scene;
}

void SceneCalls::Set(SceneCalls* calls)
{
    // Only the pointer is kept: the caller owns the object and keeps it alive until Set(nullptr).
    installed = calls;
}

void SceneCalls::updatePaths(std::vector<std::uint32_t> pathIds)
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->updatePaths(std::move(pathIds));
}

void SceneCalls::updateInstruction(std::uint32_t instructionId)
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->updateInstruction(instructionId);
}

void SceneCalls::removeVisual(std::uint32_t id)
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(id);
}

void SceneCalls::buildMoveInstruction(vtl::task::MoveInst* instruction)
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->buildMoveInstruction(instruction);
}

void SceneCalls::updateInstructionParent(std::uint32_t instructionId, std::uint32_t parentId)
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->upadateInstructionParent(instructionId, parentId);
}

void SceneCalls::setVisualPose(std::uint32_t id, const vtl::rob::PoseTemplate<double>& pose)
{
    // The scene takes float poses, so the precision of the double ends here.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->setVisualPose(id, vtl::rob::PoseTemplate<float>(pose));
}

}  // namespace plugin::taskdata
