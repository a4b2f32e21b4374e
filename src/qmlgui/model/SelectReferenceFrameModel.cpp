/*
 * Works out the world pose of the frame in which a pane expresses an object's pose. One class
 * follows the tree selection and remembers the picked frame; the other owns an instance of it and
 * chooses between the world, the parent, the object itself and the pick. The pick is stored as an
 * id and a name, so its world pose is computed anew at each call.
 */
#include "qmlgui/model/SelectReferenceFrameModel.h"

#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/ObjectType.h"
#include "sdformat/SdfNode.h"
#include "task/DataItem.h"
#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"
#include "task/MoveInst.h"

#include <QCoreApplication>

#include <stdexcept>

namespace vtl::gui {

namespace {

using FramePose = rob::PoseTemplate<double>;

// Id 0 stands for the world and gives the identity pose without a lookup.
FramePose frameWorldPose(unsigned id) { return id ? physics::GetWorldPose(id) : FramePose(); }

} // namespace

SelectFrameModel::SelectFrameModel()
    : frameName(QCoreApplication::translate("vtl::gui::SelectFrameModel", "Click here to select frame (Current: World)"))
{
    // The hub has to exist by now: without it no connection is made and the model does not follow
    // the tree.
    if (TreeSelectionModel* hub = TreeSelectionModel::Get())
        connect(hub, &TreeSelectionModel::selectionChanged, this, &SelectFrameModel::onTreeSelectionChanged);
}

void SelectFrameModel::setActive(bool on)
{
    if (active == on)
        return;
    active = on;
    emit activeChanged();
}

void SelectFrameModel::onTreeSelectionChanged()
{
    if (active)
        selectFrame();
}

void SelectFrameModel::selectFrame()
{
    Guarded("Frame pick", "taking the selected frame", [this] {
        const TreeSelectionModel* hub = TreeSelectionModel::Get();
        // With no row or several rows selected the former pick stays, as it does for an object of
        // an unsuitable kind.
        if (!hub || !hub->hasSingleSelection())
            return;
        const sdf::SdfObject* object = LookupObject(hub->getSelectedId());
        if (!object)
            return;
        const sdf::SdfObject* frame = nullptr;
        using T = sdf::ObjectType;
        if (object->isType(T::Frame) || object->isType(T::WObjDataItem) || object->isType(T::ToolDataItem))
            frame = object;
        else if (const auto* move = dynamic_cast<const task::MoveInst*>(object))
            frame = move->getTargetItem();
        if (!frame)
            return;
        // Id and name are both set before the signal, so a listener that reads them or the pose
        // gets the new frame.
        frameId = frame->getId();
        frameName = QString::fromStdString(frame->getName());
        emit frameChanged();
    });
}

FramePose SelectFrameModel::getFrameWorldPose() const { return frameWorldPose(frameId); }

SelectReferenceFrameModel::SelectReferenceFrameModel()
{
    // Passed on whichever reference is chosen, so listeners may recompute a pose that comes out
    // the same.
    connect(&frameModel, &SelectFrameModel::frameChanged, this, &SelectReferenceFrameModel::onSelectedFrameChanged);
}

FramePose SelectReferenceFrameModel::getReferenceFramePose(unsigned objectId)
{
    if (objectId == 0)
        return {};
    switch (referenceFrame) {
    case World: return {};
    case Parent: return getParentWorldPose(objectId);
    case Local: {
        // A feature operation's local frame is the center of its shape; without a shape it is
        // treated like other objects.
        if (const auto* feature = LookupObject<task::FeatureOperation>(objectId); feature && feature->getFeatureShape())
            return feature->getFeatureShape()->center();
        return physics::GetWorldPose(objectId);
    }
    case User: return frameModel.getFrameWorldPose();
    }
    return {};
}

FramePose SelectReferenceFrameModel::getParentWorldPose(unsigned objectId)
{
    // An unknown id raises the registry's out-of-range error to the caller.
    const auto* node = sdf::SdfManager::Get<sdf::SdfNode>(objectId);
    if (!node)
        throw std::logic_error("A parent pose is asked of an object that is no station node");
    // Targets and feature operations are tested before the general case, because their parent
    // frame is a work object and not the parent in the tree.
    if (const auto* target = dynamic_cast<const task::RobTargetDataItem*>(node)) {
        // A target no move uses yet (instruction id 0) has the world as parent.
        const unsigned instructionId = target->getInstructionId();
        const auto* move = instructionId ? sdf::SdfManager::Get<task::MoveInst>(instructionId) : nullptr;
        return move ? frameWorldPose(move->getWObjItemId()) : FramePose();
    }
    if (const auto* feature = dynamic_cast<const task::FeatureOperation*>(node)) {
        const auto* parent = LookupObject(feature->parentId());
        if (!parent)
            return {};
        // The work object's id is read from the parent operation's path_gen element; if that is
        // missing, the world is the parent.
        const auto pathGen = parent->getElement()->get("path_gen");
        if (!pathGen || !pathGen->exists("workobject"))
            return {};
        return frameWorldPose(pathGen->asUInt("workobject"));
    }
    return frameWorldPose(node->getVisParentId());
}

} // namespace vtl::gui

#include "moc_SelectReferenceFrameModel.cpp"
