#include "plugins/modeling/MechanismManager.h"

#include "broker/SignalBroker.h"
#include "controller/ControllerInterface.h"
#include "layout/Assembly.h"
#include "layout/Body.h"
#include "layout/Device.h"
#include "layout/LayoutApi.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "layout/Tool.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/CheckedGet.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "station/StationData.h"
#include "visual/Scene.h"
#include "visual/Visual.h"

#include <stdexcept>
#include <string>

namespace plugin::modeling {

namespace {

using MechanismPose = vtl::rob::PoseTemplate<double>;

vtl::visual::Scene* mechanismScene()
{
    return vtl::visual::Scene::Get();
}

// The visual of a link member goes under the link's visual, or back under
// the world's. Queued behind the pose change, so both land in one frame.
void attachVisual(unsigned linkId, unsigned childId)
{
    // Looked up when the task runs: the link visuals that addMechanism has
    // queued do not exist yet when the members are attached.
    if (vtl::visual::Scene* s = mechanismScene())
        s->addRenderTask([s, linkId, childId] {
            if (s->HasVisual(childId) && s->HasVisual(linkId) && linkId != childId)
                s->GetVisual(linkId)->attachVisual(s->GetVisual(childId));
        });
}

void detachVisual(unsigned childId)
{
    vtl::visual::Scene* s = mechanismScene();
    if (s && s->HasVisual(childId))
        s->reparentVisual(childId, 0);
}

void setBodyVisualMaterial(unsigned bodyId, const std::string& name)
{
    vtl::visual::Scene* s = mechanismScene();
    if (!s)
        return;
    s->addRenderTask([s, bodyId, name] {
        if (s->HasVisual(bodyId))
            s->GetVisual(bodyId)->setMaterial(name, name + "Selected", name + "Highlighted");
    });
}

void setMembersMaterial(sdf::SdfObject* child, bool restore)
{
    if (auto* part = dynamic_cast<vtl::layout::Part*>(child))
        MechanismManager::SetPartBodiesMaterial(part, restore);
    else if (auto* assembly = dynamic_cast<vtl::layout::Assembly*>(child))
        MechanismManager::SetAssemblyBodiesMaterial(assembly, restore);
}

vtl::layout::Mechanism* buildMechanism(const std::shared_ptr<sdf::Element>& element)
{
    const std::string& label = element->label();
    if (label == "manipulator") {
        auto* manipulator = vtl::layout::Manipulator::Create(element);
        vtl::broker::SignalBroker::createController(manipulator);
        return manipulator;
    }
    if (label == "tool")
        return vtl::layout::CreateTool(element);
    if (label == "device")
        return vtl::layout::Device::Create(element);
    throw std::invalid_argument("a mechanism element is a manipulator, a tool or a device, not \"" + label + "\"");
}

// Each part and assembly hanging on a link of the mechanism, link by link.
template <typename Fn>
void forEachMember(vtl::layout::Mechanism* mechanism, Fn&& fn)
{
    for (vtl::layout::Link* link : mechanism->links) {
        for (sdf::SdfObject* object : link->getChildren()) {
            if (auto* child = dynamic_cast<sdf::SdfNode*>(object))
                fn(link, child);
        }
    }
}

}  // namespace

void MechanismManager::SetPartBodiesMaterial(vtl::layout::Part* part, bool restore)
{
    for (vtl::layout::Body* body : part->getBodies()) {
        const std::string type = body->getGeometryType();
        if (type != "brep" && type != "stl")
            throw std::logic_error("body " + std::to_string(body->getId()) + " has the geometry type \"" + type +
                                   "\", neither brep nor stl");
        const std::string name = !restore ? "Mechanism" : (type == "brep" ? "Body" : "MeshBody");
        body->setMaterialName(name);
        setBodyVisualMaterial(body->getId(), name);
    }
}

void MechanismManager::SetAssemblyBodiesMaterial(vtl::layout::Assembly* assembly, bool restore)
{
    for (sdf::SdfObject* child : assembly->getChildren())
        setMembersMaterial(child, restore);
}

void MechanismManager::CreateMechanism(std::shared_ptr<sdf::Element> element)
{
    const auto station = vtl::GetStationElem();
    station->append(element);
    vtl::layout::Mechanism* mechanism = nullptr;
    try {
        mechanism = buildMechanism(element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
    if (auto* s = mechanismScene())
        s->addMechanism(mechanism, false);
    vtl::simulation::Simulation::inst()->addMechanism(mechanism);
    vtl::broker::SignalBroker::layoutObjectAdded(mechanism->getId(), mechanism->getObjParentId());

    const MechanismPose base = mechanism->getPose();
    forEachMember(mechanism, [&](vtl::layout::Link* link, sdf::SdfNode* child) {
        setMembersMaterial(child, false);
        const MechanismPose relative = base.inverse() * child->getPose();
        if (auto* s = mechanismScene())
            s->setVisualPose(child->getId(), vtl::rob::PoseTemplate<float>(relative));
        attachVisual(link->getId(), child->getId());
        sdf::SetPose(child->getId(), relative);
        child->setVisAndObjParentWithSdf(link->getId());
        vtl::broker::SignalBroker::layoutObjectRemoved(child->getId(), 0);
    });
}

void MechanismManager::DismantleMechanism(std::shared_ptr<sdf::Element> element)
{
    const unsigned id = element->getId(true);
    if (id == 0)
        throw std::runtime_error("element does not have 'id' attribute");
    auto* mechanism = sdf::GetAs<vtl::layout::Mechanism>(id, "a mechanism");

    const MechanismPose base = mechanism->getPose();
    forEachMember(mechanism, [&](vtl::layout::Link*, sdf::SdfNode* child) {
        setMembersMaterial(child, true);
        child->setObjParentWithSdf(0);
        child->setVisualParent(0);
        const MechanismPose world = base * sdf::GetPose(child->getId());
        sdf::SetPose(child->getId(), world);
        if (auto* s = mechanismScene())
            s->setVisualPose(child->getId(), vtl::rob::PoseTemplate<float>(world));
        detachVisual(child->getId());
        vtl::broker::SignalBroker::layoutObjectAdded(child->getId(), 0);
    });
    if (auto* manipulator = dynamic_cast<vtl::layout::Manipulator*>(mechanism)) {
        if (vtl::ControllerInterface* controller = manipulator->getController())
            vtl::broker::SignalBroker::removeController(controller->getId());
        if (auto* model = vtl::gui::StationDataModel::Get())
            emit model->hasTaskChanged();
    }
    vtl::simulation::Simulation::inst()->removeMechanism(id);
    if (auto* s = mechanismScene())
        s->removeVisual(id);
    vtl::layout::Remove(id);
    vtl::broker::SignalBroker::layoutObjectRemoved(id, 0);
}

}  // namespace plugin::modeling
