/*
 * Answers whether an object may be reparented and carries out moves dropped in the tree. The two
 * static checks read the object registry, the attachments and the library connections and change
 * nothing. dragAndMoveTo does not consult them: it builds a command from the tree selection, and a
 * refusal comes back as an exception.
 */
#include "plugins/home/model/MovementModel.h"

#include "plugins/home/command/MoveObjectToParentCommand.h"

#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "layout/AttachmentManager.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/StationLogic.h"

namespace plugin::home {

namespace {

using MovementObjectType = sdf::ObjectType;

bool connectedAbove(unsigned id)
{
    return sdf::SdfObject::AnyOfAncestor(
        id, [](const sdf::SdfObject* object) { return object->isConnectedToLibrary(); }, false);
}

bool holds(unsigned containerId, unsigned childId)
{
    // An id that is not a container gives null here, which counts as holding nothing.
    auto* container = sdf::SdfManager::Get<sdf::SdfContainer>(containerId);
    return container && container->hasObjChild(childId);
}

// The target lies below the source, in the object tree or among the visuals.
bool below(const sdf::SdfObject& target, unsigned sourceId)
{
    const auto* node = dynamic_cast<const sdf::SdfNode*>(&target);
    return (node && node->isDescendantVisualOf(sourceId)) || target.isDescendantOf(sourceId);
}

unsigned movementStationLogicId()
{
    // Without a station logic the result is 0, the same value as "no parent", so callers can
    // compare against it without a special case.
    auto* logic = vtl::smartcomp::StationLogic::inst();
    return logic ? logic->getId() : 0;
}

} // namespace

MovementModel::MovementModel() = default;

MovementModel* MovementModel::inst()
{
    // Created on first use and never deleted, so the pointer stays valid until the process ends.
    static MovementModel* model = new MovementModel;
    return model;
}

bool MovementModel::isSourceMovable(uint srcId)
{
    if (!sdf::SdfManager::Exists(srcId))
        return false;
    if (vtl::layout::AttachmentManager::inst()->isAttached(srcId))
        return false;
    return !connectedAbove(srcId);
}

bool MovementModel::isTargetAddable(uint srcId, uint targetId)
{
    // Existence is settled here, so both pointers can be dereferenced below. Target 0 is refused:
    // for this check the top level is named by the station object's own id.
    if (srcId == targetId || targetId == 0 || !sdf::SdfManager::Exists(srcId) || !sdf::SdfManager::Exists(targetId))
        return false;
    const sdf::SdfObject& source = *sdf::SdfManager::Get(srcId);
    const sdf::SdfObject& target = *sdf::SdfManager::Get(targetId);
    // A part takes only bodies. As in the next two branches, a container that already holds the
    // source is refused, since that move would change nothing.
    if (target.isType(MovementObjectType::Part))
        return source.isType(MovementObjectType::Body) && !holds(targetId, srcId) && !connectedAbove(targetId);
    // The below test prevents a cycle: an assembly cannot go under something that lies inside
    // itself.
    if (target.isType(MovementObjectType::Assembly))
        return !holds(targetId, srcId) && !vtl::layout::AttachmentManager::inst()->isInAttachment(srcId) &&
               !below(target, srcId) && !connectedAbove(targetId) &&
               (source.isType(MovementObjectType::Part) || source.isType(MovementObjectType::Assembly));
    // Only a smart component that is an Aggregation can take children, and its own library
    // connection rules it out as well as one above it.
    if (target.asType(MovementObjectType::SmartComponent))
        return sdf::SdfManager::ExistsAs<vtl::smartcomp::Aggregation>(targetId) && !holds(targetId, srcId) &&
               !below(target, srcId) && !target.isConnectedToLibrary() && !connectedAbove(targetId) &&
               (source.asType(MovementObjectType::Part) || source.asType(MovementObjectType::Assembly) ||
                source.asType(MovementObjectType::SmartComponent) || source.asType(MovementObjectType::Tool) ||
                source.asType(MovementObjectType::Device));
    // Moving to the station makes sense only for an object that is not at the top level yet. With
    // a logic id of 3, a parent of 7 gives true, while 0 and 3 give false.
    if (target.isType(MovementObjectType::Station)) {
        const auto& element = source.getElement();
        if (!element || !element->exists("parent"))
            return false;
        const unsigned parent = element->asUInt("parent");
        return parent != 0 && parent != movementStationLogicId();
    }
    return false;
}

bool MovementModel::dragAndMoveTo(uint targetId, int targetType, bool keepPos)
{
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    if (!selection || selection->getSelectedIds().size() != 1)
        return false;
    // Here the selected object is the source and the drop target comes as an argument; in the move
    // pane the selection names the target.
    const unsigned source = selection->getSelectedIds().front();
    const unsigned parent = targetType == int(vtl::gui::TreeItemType::Station) ? 0 : targetId;
    try {
        vtl::CommandManager::inst()->pushInternal(new MoveObjectToParentCommand(source, parent, keepPos));
        return true;
    } catch (const std::exception& refusal) {
        vtl::AppLogger::inst().warn(std::string("The object is not moved: ") + refusal.what());
        return false;
    }
}

} // namespace plugin::home

#include "moc_MovementModel.cpp"
