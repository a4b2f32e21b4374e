/*
 * Hands the layout model's requests to the 3D scene and drops them with a logged warning while no
 * scene exists. Adding a part or an assembly also needs an id that resolves to an SDF node, and
 * without one the request is dropped silently. The point-cloud request looks up its visual only
 * when its render task runs.
 */
#include "qmlgui/model/LayoutScene.h"

#include "visual/Scene.h"
#include "visual/Visuals.h"

#include "common/AppLogger.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"

#include <string>

namespace vtl::gui {

namespace {

// The scene starts with the 3D view's first frame: before it there is
// nothing to show the work in.
visual::Scene* scene(const char* what)
{
    visual::Scene* current = visual::Scene::Get();
    if (!current)
        AppLogger::inst().warn(std::string("No 3D scene yet: skipped ") + what);
    return current;
}

sdf::SdfNode* node(unsigned id)
{
    // ExistsAs is asked first, so an id that is not an SdfNode gives null and never reaches Get.
    return sdf::SdfManager::ExistsAs<sdf::SdfNode>(id) ? sdf::SdfManager::Get<sdf::SdfNode>(id) : nullptr;
}

} // namespace

LayoutScene::~LayoutScene() = default;

void LayoutScene::addPart(unsigned partId)
{
    if (auto* current = scene("adding a part"); current && node(partId))
        current->addPart(node(partId));
}

void LayoutScene::addAssembly(unsigned assemblyId)
{
    if (auto* current = scene("adding an assembly"); current && node(assemblyId))
        current->addAssembly(node(assemblyId));
}

void LayoutScene::removeWorkEnvelopeVisual(unsigned robotId)
{
    if (auto* current = scene("removing a work envelope"))
        current->removeWorkEnvelopeVisual(robotId);
}

void LayoutScene::setPointCloudUnselectedVisible(unsigned cloudId, bool visible)
{
    visual::Scene* current = scene("showing a point cloud's points");
    if (!current)
        return;
    // Captured by value, since the task can run after this call has returned.
    current->addRenderTask([current, cloudId, visible] {
        auto* cloud = current->HasVisual(cloudId)
                          ? dynamic_cast<visual::PointCloudVisual*>(current->GetVisual(cloudId))
                          : nullptr;
        if (cloud)
            cloud->setUnselectedVisible(visible);
        else
            AppLogger::inst().warn("No point-cloud visual for " + std::to_string(cloudId));
    });
}

} // namespace vtl::gui
