/*
 * Creates and deletes frames through one pair of functions that keep layout, 3D scene and broker
 * signals in step. The two commands mirror each other: the redo of one does what the undo of the
 * other does. The scene may be absent, in which case only the layout and the listeners are served.
 */
#include "plugins/home/command/FrameCommands.h"

#include "broker/SignalBroker.h"
#include "layout/Frame.h"
#include "layout/LayoutApi.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "visual/Scene.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace plugin::home {

void BuildFrame(unsigned id, const QString& name, const vtl::rob::PoseTemplate<double>& pose, unsigned anchorId)
{
    vtl::layout::Frame* frame = vtl::layout::Frame::Build(id, name.toStdString(), pose, anchorId);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addFrame(frame);
    // The parent is announced as 0 even for an anchored frame; the anchor is not passed on as a
    // parent.
    vtl::broker::SignalBroker::layoutObjectAdded(id, 0);
}

void RemoveFrame(unsigned id)
{
    vtl::layout::Remove(id);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(id);
    vtl::broker::SignalBroker::layoutObjectRemoved(id, 0);
}

CreateFrameCommand::CreateFrameCommand(QString name, const vtl::rob::PoseTemplate<double>& pose, unsigned anchorId)
    : m_frameId(sdf::SdfManager::GenerateNextId()), m_anchorId(anchorId), m_name(std::move(name)), m_pose(pose)
{
}

CreateFrameCommand::~CreateFrameCommand() = default;

void CreateFrameCommand::redo()
{
    BuildFrame(m_frameId, m_name, m_pose, m_anchorId);
}

void CreateFrameCommand::undo()
{
    RemoveFrame(m_frameId);
}

DeleteFrameCommand::DeleteFrameCommand(unsigned frameId) : m_frameId(frameId)
{
    if (!sdf::SdfManager::IsA(frameId, sdf::ObjectType::Frame))
        throw std::logic_error("object " + std::to_string(frameId) + " is no frame");
    // The shared pointer keeps the element alive after the frame is removed, which is what lets
    // undo read it.
    m_element = sdf::SdfManager::Get<vtl::layout::Frame>(frameId)->getElement();
}

DeleteFrameCommand::~DeleteFrameCommand() = default;

void DeleteFrameCommand::redo()
{
    RemoveFrame(m_frameId);
}

void DeleteFrameCommand::undo()
{
    // Name, pose and anchor are read from the element only now, so changes made to it after the
    // command was constructed are kept.
    BuildFrame(m_frameId, QString::fromStdString(m_element->asString("name")), m_element->asPose("pose"),
               m_element->asUInt("anchor"));
}

} // namespace plugin::home
