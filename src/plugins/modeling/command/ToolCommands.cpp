/*
 * Adds, replaces and deletes tools, and deletes devices, as undoable steps. The commands hold on
 * to the sdf elements, so undo and redo build the layout objects again from them under the same
 * ids. Each step keeps several places in line: the station's elements, the layout objects, the
 * visuals in the scene if there is one, and the simulation. Objects on a mechanism's links need
 * care of their own, as their visuals, parents and poses must change in a fixed order around the
 * mechanism.
 */
#include "plugins/modeling/command/ToolCommands.h"

#include "plugins/modeling/MechanismManager.h"
#include "plugins/modeling/command/MechanismCommands.h"
#include "plugins/modeling/command/SceneAccess.h"

#include "broker/SignalBroker.h"
#include "common/Format.h"
#include "layout/Assembly.h"
#include "layout/Device.h"
#include "layout/LayoutApi.h"
#include "layout/Part.h"
#include "layout/Tool.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/TreeController.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "simulation/Simulation.h"
#include "smartcomp/Aggregation.h"
#include "station/StationData.h"

#include <stdexcept>

namespace plugin::modeling {

namespace {

using ToolPose = vtl::rob::PoseTemplate<double>;

// Looks the tool up afresh by id, since undo and redo replace the object and a kept pointer would
// dangle. An unknown id and a null lookup end in the same std::logic_error.
vtl::layout::Tool* requireTool(unsigned id)
{
    auto* tool = sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get<vtl::layout::Tool>(id) : nullptr;
    if (!tool)
        throw std::logic_error(vtl::common::format("object {} is not a tool", id));
    return tool;
}

// Serves devices as well as tools. The mechanism must already be built.
void addToolMechanism(vtl::layout::Mechanism* mechanism)
{
    WithScene([&](vtl::visual::Scene& scene) { scene.addMechanism(mechanism, true); });
    vtl::simulation::Simulation::inst()->addMechanism(mechanism);
}

// Reverses addToolMechanism: the simulation lets go first, then the visual. It must run before the
// layout object is removed.
void removeToolMechanism(unsigned id)
{
    vtl::simulation::Simulation::inst()->removeMechanism(id);
    WithScene([&](vtl::visual::Scene& scene) { scene.removeVisual(id); });
}

// The visuals of what hangs on the links go first: the scene keeps them
// registered after their mechanism's visual has gone, and building the
// mechanism again with its children would meet them.
void removeLinkGeometryVisuals(const std::vector<std::shared_ptr<sdf::Element>>& parts,
                               const std::vector<std::shared_ptr<sdf::Element>>& assemblies)
{
    WithScene([&](vtl::visual::Scene& scene) {
        for (const auto& part : parts)
            scene.removeVisual(part->getId(true));
        // Assemblies are listed outer before inner, so the reverse walk takes inner visuals first:
        // for A holding B, the list is A, B and the removal order B, A.
        for (auto it = assemblies.rbegin(); it != assemblies.rend(); ++it)
            scene.removeVisual((*it)->getId(true));
    });
}

}  // namespace

// --- CreateToolCommand ---

CreateToolCommand::CreateToolCommand(std::shared_ptr<sdf::Element> element, bool dummy, unsigned component)
    : toolElement(std::move(element)), isDummy(dummy), componentId(component)
{
    // Both ids are read once here; undo needs the tool's id and redo the link's.
    toolId = toolElement->getId(true);
    const auto link = toolElement->get("link");
    if (!link)
        throw std::invalid_argument("a tool element needs a link");
    linkId = link->getId(true);
}

CreateToolCommand::~CreateToolCommand() = default;

void CreateToolCommand::redo()
{
    // A real component is left wholly to MechanismManager, in redo and undo alike; the code below
    // handles the placeholder only.
    if (!isDummy) {
        MechanismManager::CreateMechanism(toolElement);
        return;
    }
    vtl::GetStationElem()->append(toolElement);
    vtl::layout::Tool* tool = nullptr;
    try {
        tool = vtl::layout::CreateTool(toolElement);
    } catch (...) {
        // Takes the element out of the station again, so a failed redo leaves no tool element
        // without an object.
        toolElement->removeFromParent();
        throw;
    }
    if (componentId != 0) {
        // The placeholder's element stays at the station's top level; only
        // the object and the visual hang on the link.
        auto* part = sdf::SdfManager::Get<sdf::SdfNode>(componentId);
        // Possible only now that the tool, and with it the link, exists.
        part->setVisAndObjParentWithSdf(linkId);
    }
    addToolMechanism(tool);
    vtl::broker::SignalBroker::layoutObjectAdded(toolId, 0);
}

void CreateToolCommand::undo()
{
    // Called for its check alone: it throws before anything has changed if the tool is gone.
    requireTool(toolId);
    if (!isDummy) {
        MechanismManager::DismantleMechanism(toolElement);
        return;
    }
    // The placeholder returns to the top level before the tool goes, so it no longer hangs on the
    // link being removed.
    if (componentId != 0 && sdf::SdfManager::Exists(componentId))
        sdf::SdfManager::Get<sdf::SdfNode>(componentId)->setVisAndObjParentWithSdf(0);
    removeToolMechanism(toolId);
    vtl::layout::Remove(toolId);
    vtl::broker::SignalBroker::layoutObjectRemoved(toolId, 0);
}

// --- ModifyToolCommand ---

ModifyToolCommand::ModifyToolCommand(std::shared_ptr<sdf::Element> before, std::shared_ptr<sdf::Element> after)
    : oldElement(std::move(before)), newElement(std::move(after))
{
    toolId = newElement->getId(true);
    const ToolPose oldBase = oldElement->asPose("pose");
    const ToolPose newBase = newElement->asPose("pose");
    const auto link = oldElement->get("link");
    const auto child = link ? link->get("child") : nullptr;
    // Without a child childId stays 0, and replace leaves all poses but the tool's alone.
    if (!child)
        return;
    childId = child->asUInt();
    auto* node = sdf::SdfManager::Exists(childId) ? sdf::SdfManager::Get<sdf::SdfNode>(childId) : nullptr;
    if (!node)
        throw std::logic_error(vtl::common::format("the tool's link holds object {}, which has no pose", childId));
    childOldPose = node->getPose();
    // Old base times old pose gives the place to keep; the inverse of the new base expresses it in
    // the new frame. With shifts along z only, an old base at 100 and a child at 50 give 150, so a
    // new base at 120 needs a child pose of 30.
    childNewPose = newBase.inverse() * (oldBase * childOldPose);
}

ModifyToolCommand::~ModifyToolCommand() = default;

// Swaps the tool for one built from the given element; redo and undo differ only in the element
// and child pose they pass. The tree is updated directly, with no broker signal sent from here.
void ModifyToolCommand::replace(const std::shared_ptr<sdf::Element>& element, const ToolPose& childPose)
{
    vtl::layout::Tool* old = requireTool(toolId);
    std::vector<std::shared_ptr<sdf::Element>> parts;
    std::vector<std::shared_ptr<sdf::Element>> assemblies;
    // Must run while the old tool still exists, as its links lead to the parts and assemblies.
    CollectLinkGeometry(*old, parts, assemblies);
    removeLinkGeometryVisuals(parts, assemblies);
    vtl::gui::LayoutModel* tree = vtl::gui::LayoutModel::Get();
    if (tree)
        tree->controller().removeItem(*tree, toolId);
    removeToolMechanism(toolId);
    vtl::layout::Remove(toolId);
    // The child's pose changes between the two tools, so the new one is built with the child
    // already in its final place.
    if (childId != 0)
        sdf::SetPose(childId, childPose);
    vtl::GetStationElem()->append(element);
    vtl::layout::Tool* tool = nullptr;
    try {
        tool = vtl::layout::CreateTool(element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
    // The steps of addToolMechanism, written out so that the tree item comes between the visual
    // and the simulation.
    WithScene([&](vtl::visual::Scene& scene) { scene.addMechanism(tool, true); });
    if (tree)
        tree->addTool(tool);
    vtl::simulation::Simulation::inst()->addMechanism(tool);
}

void ModifyToolCommand::redo()
{
    replace(newElement, childNewPose);
}

void ModifyToolCommand::undo()
{
    replace(oldElement, childOldPose);
}

// --- DeleteMechanismGeometryCommand ---

DeleteMechanismGeometryCommand::DeleteMechanismGeometryCommand(unsigned id, Kind which) : kind(which), objectId(id)
{
    vtl::layout::Mechanism* mechanism = nullptr;
    if (kind == Kind::Tool)
        mechanism = sdf::SdfManager::Get<vtl::layout::Tool>(id);
    else
        mechanism = sdf::SdfManager::Get<vtl::layout::Device>(id);
    if (!mechanism)
        throw std::invalid_argument(
            vtl::common::format("object {} is not a {}", id, kind == Kind::Tool ? "tool" : "device"));
    // Collected while the mechanism is intact: undo rebuilds from these shared elements after the
    // objects are gone.
    element = mechanism->getElement();
    CollectLinkGeometry(*mechanism, partElements, assemblyElements);
    if (kind == Kind::Tool) {
        // A tool's parent is read from the object and may be a smart component; a parent of
        // another kind leaves isRoleObject false. A device's parent comes from its element, 0 when
        // it names none.
        parentId = mechanism->getObjParentId();
        if (parentId != 0 && sdf::SdfManager::Exists(parentId)) {
            auto* aggregation = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(parentId);
            isRoleObject = aggregation && aggregation->getRoleObject() == objectId;
        }
    } else {
        parentId = element->valueOr<unsigned>("parent", 0u);
    }
}

DeleteMechanismGeometryCommand::~DeleteMechanismGeometryCommand() = default;

void DeleteMechanismGeometryCommand::redo()
{
    // The role is cleared while the tool still exists, so the component never points at a removed
    // object.
    if (isRoleObject) {
        sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(parentId)->setRoleObject(0);
        vtl::broker::SignalBroker::componentRoleChanged(parentId, 0);
    }
    // Read again on every redo, before the removal, so that undo appends the element the object
    // holds at this moment.
    element = sdf::SdfManager::Get(objectId)->getElement();
    removeLinkGeometryVisuals(partElements, assemblyElements);
    removeToolMechanism(objectId);
    // Parts and assemblies leave before the mechanism whose links carry them. Only the mechanism
    // is announced; the children get no signal here.
    for (const auto& part : partElements)
        vtl::layout::RemoveAsChild(part->getId(true));
    for (const auto& assembly : assemblyElements)
        vtl::layout::RemoveAsChild(assembly->getId(true));
    vtl::layout::Remove(objectId);
    vtl::broker::SignalBroker::layoutObjectRemoved(objectId, parentId);
}

void DeleteMechanismGeometryCommand::undo()
{
    const auto station = vtl::GetStationElem();
    station->append(element);
    for (const auto& part : partElements) {
        // Detached from whatever parent it still has, then appended to the station, so the element
        // never hangs in two places.
        part->removeFromParent();
        station->append(part);
        vtl::layout::Part::Create(part);
    }
    for (const auto& assembly : assemblyElements) {
        assembly->removeFromParent();
        station->append(assembly);
        vtl::layout::Assembly::Create(assembly);
    }
    vtl::layout::Mechanism* mechanism = nullptr;
    // Built after the children, because a link refers to its child by id and that object must be
    // there to be found.
    if (kind == Kind::Tool)
        mechanism = vtl::layout::CreateTool(element);
    else
        mechanism = vtl::layout::Device::Create(element);
    addToolMechanism(mechanism);
    // Waits until the tool exists again, since the component gets the role object by id.
    if (isRoleObject) {
        sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(parentId)->setRoleObject(objectId);
        vtl::broker::SignalBroker::componentRoleChanged(parentId, objectId);
    }
    vtl::broker::SignalBroker::layoutObjectAdded(objectId, parentId);
}

}  // namespace plugin::modeling
