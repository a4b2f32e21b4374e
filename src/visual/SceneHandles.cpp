/*
 * Shows the manipulation GUI and the orbit pivot in the scene. Attaching and detaching are posted
 * as render tasks, with attachedGui recording the GUI that is on a target. releaseGui instead
 * works at once in the caller and also disables the GUI for selection.
 */
#include "visual/GuiVisual.h"
#include "visual/OrbitPivotVisual.h"
#include "visual/PreviewVisualsHelper.h"
#include "visual/Scene.h"

#include "selection/VisualSelection.h"

namespace vtl::visual {

void Scene::attachGuiTo(GuiVisual* gui, Visual* target, const rob::PoseTemplate<float>& offset)
{
    addRenderTask([this, gui, target, offset] {
        gui->attachTo(target);
        gui->setPose(offset);
        attachedGui = gui;
    });
}

void Scene::attachGuiTo(GuiVisual* gui, std::uint32_t targetId, const rob::PoseTemplate<float>& offset)
{
    addRenderTask([this, gui, targetId, offset] {
        // The id is resolved when the task runs, not when it is posted, so a target built in
        // between is found.
        gui->attachTo(GetVisual(targetId));
        gui->setPose(offset);
        attachedGui = gui;
    });
}

void Scene::detachGui(GuiVisual* gui)
{
    addRenderTask([this, gui] {
        gui->detach();
        attachedGui = nullptr;
    });
}

void Scene::releaseGui(GuiVisual* gui)
{
    gui->detach();
    selection::VisualSelection::Get()->setCompoundObjectEnabled(gui, false);
    if (gui == attachedGui)
        attachedGui = nullptr;
}

void Scene::setOrbitPivotVisible(bool visible, const rob::PoseTemplate<float>& pose)
{
    addRenderTask([this, visible, pose] {
        // Created on first show only, and hidden until its pose is set below.
        if (visible && !orbitPivotVisual) {
            orbitPivotVisual = new OrbitPivotVisual(worldVisual);
            orbitPivotVisual->setVisible(false, false);
        }
        if (orbitPivotVisual) {
            orbitPivotVisual->setWorldPose(pose);
            orbitPivotVisual->setVisible(visible, false);
        }
    });
}

void Scene::removeAllPositionVisuals()
{
    if (PreviewVisualsHelper* helper = PreviewVisualsHelper::Get())
        helper->removeAllVisuals();
}

} // namespace vtl::visual
