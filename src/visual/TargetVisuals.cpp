/*
 * Turns move instructions and their targets into scene nodes: frame markers, leg arrows and
 * preview polylines. TakeMoveVisualData and TakeMoveMarkerState copy what is needed out of a move;
 * CreateMoveInstructionVisual and updateFromState then work from those copies. Markers are
 * registered in Scene under their target's id and in VisualSelection for picking, so a move
 * removes them through Scene, whereas its arrow is in neither and is deleted directly. A marker
 * changes its look by showing one of up to three instances, not by changing a material.
 */
#include "visual/TargetVisuals.h"

#include "visual/FloatPose.h"
#include "visual/InstanceResources.h"
#include "visual/PathGeometry.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "selection/VisualSelection.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"

#include <Ogre.h>
#include <OgreInstanceBatch.h>
#include <OgreInstancedEntity.h>

#include <stdexcept>

namespace vtl::visual {

namespace {

rob::PosTemplate<float> positionOf(const task::DataItem& item)
{
    const auto pose = item.getPose();
    return {float(pose.pos.x), float(pose.pos.y), float(pose.pos.z)};
}

// A marker is built once per target; a second one is a caller's fault.
void requireNoVisual(unsigned id, const char* assertion)
{
    if (Scene::Get()->HasVisual(id))
        throw std::logic_error(assertion);
}

selection::VisualSelection* picking() { return selection::VisualSelection::Get(); }

} // namespace

// ---------------------------------------------------------------- polyline

PolylineVisual::PolylineVisual(unsigned polylineId, const std::string& name, Visual* parent)
    : Visual(polylineId, name, parent)
{
    attachObject(&lines);
}

PolylineVisual::~PolylineVisual()
{
    // lines is a member and dies right after this body, so the scene node has to let go of it
    // first or it would keep a pointer to a dead object. The test covers lines that are attached
    // to no node.
    if (lines.getParentSceneNode())
        lines.getParentSceneNode()->detachObject(&lines);
}

void PolylineVisual::update() { lines.update(); }

// The visual is not registered in Scene here. Only the first two points decide on the arrow:
// (0,0,0), (0,0,0), (1,0,0) is drawn without one, although the third point differs.
Visual* CreatePolylineVisual(Visual* parent, std::vector<rob::PosTemplate<float>> points, bool withArrow)
{
    const unsigned polylineId = sdf::SdfManager::GenerateTransientId();
    auto* visual = new PolylineVisual(polylineId, "polyline" + std::to_string(polylineId), parent);
    visual->setMaterial("PreviewCurve", "PreviewCurve", "PreviewCurve");
    for (const auto& p : points)
        visual->getLines().addPoint(p.x, p.y, p.z);
    visual->update();
    // Fewer than two distinct first points give no direction. The polyline is
    // then drawn without its arrow: throwing here would leave it under its
    // parent, outside the scene's list, where no removal would reach it.
    if (withArrow && points.size() >= 2 && (points[1] - points[0]).length() > 1e-6f)
        MeshVisual::BuildArrow(visual, points[0], rob::DirTemplate<float>(points[1] - points[0]));
    return visual;
}

// ---------------------------------------------------------------- path arrow

PathArrowVisual::PathArrowVisual(Visual* parent) : Visual(parent)
{
    arrowEntity = CreateInstance("InstancePathArrow", "InstanceArrow");
    attachObject(arrowEntity);
}

PathArrowVisual::~PathArrowVisual() { DestroyInstance(arrowEntity); }

// Acts on the instance alone: the base class is not told, so its own visibility state does not
// follow the arrow's.
void PathArrowVisual::setVisible(bool show, bool) { arrowEntity->setVisible(show); }

void PathArrowVisual::setScale(double x, double y, double z)
{
    // The scale belongs to the instance, not to the scene node, and replaces the former one
    // instead of multiplying it.
    arrowEntity->setScale(Ogre::Vector3(float(x), float(y), float(z)), true);
    arrowEntity->updateTransforms();
}

// ---------------------------------------------------------------- markers

InstanceFrameVisual::InstanceFrameVisual(Visual* parent, unsigned markerId, const std::string& name, VisualType kind,
                                         const std::string& material)
    : Visual(markerId, name, parent), materialName(material)
{
    // Must be set before makeEntity, which derives the instance's size from it.
    type = kind;
    instancedEntity = makeEntity("VTL_FrameInstanceManager", materialName);
}

InstanceFrameVisual::~InstanceFrameVisual()
{
    // Leaves picking first, while the marker is still whole. The last two instances below are null
    // if the marker was never highlighted or selected.
    if (picking()->hasVisual(this))
        picking()->removeCompoundObject(this);
    DestroyInstance(instancedEntity);
    DestroyInstance(highlightEntity);
    DestroyInstance(selectedEntity);
}

Ogre::InstancedEntity* InstanceFrameVisual::makeEntity(const std::string& manager, const std::string& material)
{
    Ogre::InstancedEntity* entity = CreateInstance(manager, material);
    applyScale(entity, float(FrameVisual::FrameSizeOfType(type)));
    attachObject(entity);
    return entity;
}

// With the z-only setting, size 50 gives a scale of (0.01, 0.01, 50), which leaves just the z axis
// to be seen; otherwise it gives (50, 50, 50). The z component holds the full size in both cases,
// and getFrameSize depends on that. Null is accepted because setFrameSize passes all three slots,
// made or not.
void InstanceFrameVisual::applyScale(Ogre::InstancedEntity* entity, float size) const
{
    if (!entity)
        return;
    const bool zOnly = Scene::Get()->getSettings().drawTargetZAxisOnly;
    entity->setScale(zOnly ? Ogre::Vector3(0.01f, 0.01f, size) : Ogre::Vector3(size, size, size), true);
    entity->updateTransforms();
}

// Keeps the rule that at most one of the three instances is visible. Slots that are not made yet
// are skipped, so the instance to show must exist before the call.
void InstanceFrameVisual::show(Ogre::InstancedEntity* shown)
{
    for (Ogre::InstancedEntity* entity : {instancedEntity, highlightEntity, selectedEntity})
        if (entity)
            entity->setVisible(entity == shown);
}

// Showing a marker also brings back its normal instance, which ends a highlight or selection.
// Hiding leaves the choice of instance to the next call that shows it.
void InstanceFrameVisual::setVisible(bool show_, bool recursive)
{
    Visual::setVisible(show_, recursive);
    if (show_)
        show(instancedEntity);
}

void InstanceFrameVisual::resetAppearance() { show(instancedEntity); }

void InstanceFrameVisual::setHighlighted()
{
    // Made once and then kept until the destructor, so later highlights only switch visibility.
    if (!highlightEntity)
        highlightEntity = makeEntity("InstanceRobTargetHighlight", "InstanceRobTargetHighlight");
    show(highlightEntity);
}

void InstanceFrameVisual::setSelected()
{
    if (!selectedEntity)
        selectedEntity = makeEntity("InstanceRobTargetSelected", "InstanceRobTargetSelected");
    show(selectedEntity);
}

// Applies the current visibility again: for a visible marker setVisible swaps the normal instance
// back in, and a hidden one stays hidden.
void InstanceFrameVisual::clearHighlightOrSelect() { setVisible(isVisible(), false); }

void InstanceFrameVisual::setFrameSize(std::uint32_t size)
{
    for (Ogre::InstancedEntity* entity : {instancedEntity, highlightEntity, selectedEntity})
        applyScale(entity, float(size));
    // The picking entry is replaced after the instances have their new scale, so that it is made
    // from the marker as it now stands. A marker that is not in picking is not added.
    if (picking()->hasVisual(this)) {
        picking()->removeCompoundObject(this);
        picking()->addFrameVisual(this);
    }
}

float InstanceFrameVisual::getFrameSize() const { return instancedEntity->getScale().z; }

// The argument is ignored, since applyScale reads the z-only setting itself. Call this after that
// setting or the frame size of the type has changed.
void InstanceFrameVisual::updateEntity(bool)
{
    if (!instancedEntity)
        throw std::logic_error("instancedEntity");
    setFrameSize(FrameVisual::FrameSizeOfType(type));
}

RobtargetVisual::RobtargetVisual(Visual* parent, unsigned targetId)
    : InstanceFrameVisual(parent, targetId, "ROBTARGET_" + std::to_string(targetId), VisualType::RobTarget,
                          "InstanceRobTarget")
{
    resetAppearance();
}

// Both checks come before the allocation, so a duplicate id or an unknown target throws with
// nothing created. The pose is set before the marker enters picking, which therefore gets it at
// its final place.
RobtargetVisual* RobtargetVisual::Build(Visual* parent, unsigned targetId)
{
    requireNoVisual(targetId, "!Scene::HasVisual(targetId)");
    auto* node = sdf::SdfManager::Get<sdf::SdfNode>(targetId);
    if (!node)
        throw std::runtime_error("object " + std::to_string(targetId) + " is no target");
    auto* marker = new RobtargetVisual(parent, targetId);
    Scene::Get()->registerVisual(marker);
    marker->setPose(toFloatPose(node->getPose()));
    picking()->addFrameVisual(marker);
    return marker;
}

JointTargetVisual::JointTargetVisual(Visual* parent, unsigned targetId)
    : InstanceFrameVisual(parent, targetId, "JOINTTARGET_" + std::to_string(targetId), VisualType::JointTarget,
                          "InstanceFrame")
{
}

// Follows the same order as RobtargetVisual::Build, but takes the pose from the given item, which
// must not be null.
Visual* CreateJointTargetVisual(Visual* parent, task::JointTargetDataItem* item)
{
    requireNoVisual(item->getId(), "!Scene::HasVisual(jt->id)");
    auto* marker = new JointTargetVisual(parent, item->getId());
    Scene::Get()->registerVisual(marker);
    marker->setPose(toFloatPose(item->getPose()));
    picking()->addFrameVisual(marker);
    return marker;
}

// ---------------------------------------------------------------- move instruction

bool SharesLeg(const task::MoveInst& previous, const task::MoveInst& instruction)
{
    return !previous.isJointTargetInst() && !instruction.isJointTargetInst()
        && previous.getWObjItemId() == instruction.getWObjItemId();
}

MoveInstructionVisual::MoveInstructionVisual(Visual* parent, const MoveVisualData& data)
    : Visual(data.moveId, "INSTRUCTION_" + std::to_string(data.moveId), parent),
      targetId(data.targetId),
      circleId(data.circleId),
      jointTarget(data.jointTarget)
{
    type = VisualType::MoveInstruction;
    // A destructor does not run for an object whose constructor throws, so the clean-up has to
    // happen here. If circleId equals targetId, for instance, the first marker is registered,
    // building the second throws on the duplicate id, and the handler removes the first.
    try {
        updateTargetMarkers();
    } catch (...) {
        deleteMarkers();  // a failed build leaves no marker registered
        throw;
    }
}

MoveInstructionVisual::~MoveInstructionVisual() = default;

MoveInstructionVisual* CreateMoveInstructionVisual(Visual* parent, const MoveVisualData& data)
{
    auto* visual = new MoveInstructionVisual(parent, data);
    Scene::Get()->registerVisual(visual);
    // The markers got their poses when they were built. With targetPoses left empty,
    // updateFromState moves none of them and only sets the arrow.
    MoveMarkerState arrowOnly;
    arrowOnly.moveId = data.moveId;
    arrowOnly.arrow = data.arrow;
    visual->updateFromState(arrowOnly);
    return visual;
}

void MoveInstructionVisual::deleteMarkers()
{
    // Goes through the addresses of the members so that they are reset too; updateTargetMarkers
    // takes a null targetVisual as the sign to build again.
    for (InstanceFrameVisual** marker : {&targetVisual, &circleVisual}) {
        if (*marker)
            Scene::Get()->deleteVisual(*marker);
        *marker = nullptr;
    }
}

// Brings the markers in line with the drawTargetVisual setting and may be called repeatedly:
// existing markers are kept, and switching the setting off deletes them.
void MoveInstructionVisual::updateTargetMarkers()
{
    if (!Scene::Get()->getSettings().drawTargetVisual) {
        deleteMarkers();
        return;
    }
    if (targetVisual)
        return;  // already shown
    if (jointTarget) {
        // A joint target that no longer exists is tolerated: targetVisual stays null and a later
        // call tries again. A missing robot target makes Build throw instead.
        auto* joint = sdf::SdfManager::Exists(targetId) ? sdf::SdfManager::Get<task::JointTargetDataItem>(targetId)
                                                         : nullptr;
        if (joint)
            targetVisual = static_cast<InstanceFrameVisual*>(CreateJointTargetVisual(this, joint));
    } else {
        targetVisual = RobtargetVisual::Build(this, targetId);
        if (circleId != 0)
            circleVisual = RobtargetVisual::Build(this, circleId);
    }
    Scene::Get()->instanceDirty();
}

void MoveInstructionVisual::deleteArrow()
{
    if (!arrowVisual)
        return;
    // Detached before the delete, so that the parent is not left with a pointer to the deleted
    // arrow.
    detachVisual(arrowVisual);
    delete arrowVisual;
    arrowVisual = nullptr;
}

namespace {

// The arrow of the leg from previous to move; none where the leg joins points
// of different frames (into or out of a joint target, between two work
// objects) or is too short.
std::optional<ArrowPlacement> legArrow(const task::MoveInst* previous, const task::MoveInst& move)
{
    // The order matters: previous is tested before it is dereferenced, and both target items
    // before their positions are read.
    if (!previous || !SharesLeg(*previous, move) || !previous->getTargetItem() || !move.getTargetItem())
        return std::nullopt;
    const rob::PosTemplate<float> from = positionOf(*previous->getTargetItem());
    const rob::PosTemplate<float> to = positionOf(*move.getTargetItem());
    std::optional<rob::PosTemplate<float>> via;
    if (move.hasCircleTarget())
        via = positionOf(*move.getCircleItem());
    // A null middle point stands for a leg without a circle point. The pointer refers to a local,
    // which lives until the call has returned.
    return PathArrowPlacement(from, via ? &*via : nullptr, to);
}

task::MoveInst* previousMove(task::MoveInst& move)
{
    // An empty result becomes null, which legArrow takes as no leg.
    const auto previous = move.getPrevMoveInstruction();
    return previous ? *previous : nullptr;
}

} // namespace

MoveMarkerState TakeMoveMarkerState(task::MoveInst& move)
{
    MoveMarkerState state;
    state.moveId = move.getId();
    // Id 0 marks a missing circle point: target 7 without one gives the ids 7 and 0, hence a
    // single pose. An item that is gone is left out as well, and its marker then keeps its last
    // pose.
    for (const unsigned targetId : {move.getTargetItemId(), move.hasCircleTarget() ? move.getCircleItemId() : 0u})
        if (targetId != 0 && sdf::SdfManager::Exists(targetId))
            state.targetPoses.emplace_back(targetId, toFloatPose(sdf::GetPose(targetId)));
    state.arrow = legArrow(previousMove(move), move);
    return state;
}

// The caller names the previous move here, whereas TakeMoveMarkerState looks it up from the move
// itself. A null previous gives data without an arrow.
MoveVisualData TakeMoveVisualData(const task::MoveInst& move, const task::MoveInst* previous)
{
    MoveVisualData data;
    data.moveId = move.getId();
    data.targetId = move.getTargetItemId();
    data.circleId = move.hasCircleTarget() ? move.getCircleItemId() : 0;
    // The cast also gives null for a move without a target item, so jointTarget is then false.
    data.jointTarget = dynamic_cast<const task::JointTargetDataItem*>(move.getTargetItem()) != nullptr;
    data.arrow = legArrow(previous, move);
    return data;
}

// Reads the move directly, so it must not be null. The ids stored here are the ones
// updateTargetMarkers uses the next time it builds markers.
void MoveInstructionVisual::updateFromInstruction(task::MoveInst* move)
{
    targetId = move->getTargetItemId();
    circleId = move->hasCircleTarget() ? move->getCircleItemId() : 0;
    jointTarget = dynamic_cast<const task::JointTargetDataItem*>(move->getTargetItem()) != nullptr;
    updateFromState(TakeMoveMarkerState(*move));
}

void MoveInstructionVisual::updateFromState(const MoveMarkerState& state)
{
    // Poses are matched by id, not by place in the list, because a target that is gone shifts the
    // entries. If only circle point 9 has a pose, marker 9 moves and the target's marker stays.
    for (InstanceFrameVisual* marker : {targetVisual, circleVisual}) {
        if (!marker)
            continue;
        for (const auto& [targetId, pose] : state.targetPoses)
            if (targetId == marker->getId())
                marker->setPose(pose);
    }
    // Called without an arrow too, since that is how an outdated one is removed.
    showArrow(state.arrow);
}

void MoveInstructionVisual::showArrow(const std::optional<ArrowPlacement>& placement)
{
    // The arrow is rebuilt each time, so no scale, position or rotation carries over from the
    // former leg.
    deleteArrow();
    if (!placement || !Scene::Get()->getSettings().drawPathArrow)
        return;
    arrowVisual = new PathArrowVisual(this);
    // Arrows are only ever shrunk: 0.4 is applied on all three axes, while 1 or more leaves the
    // mesh at its own size.
    if (placement->scale < 1)
        arrowVisual->setScale(placement->scale, placement->scale, placement->scale);
    arrowVisual->setPosition(placement->position);
    // The rotation takes the z axis, along which the arrow is modelled, to the direction of the
    // leg.
    arrowVisual->setRotation(
        rob::RotationTemplate<float>::From2Dirs(rob::DirTemplate<float>(0, 0, 1), placement->direction));
}

void MoveInstructionVisual::setVisible(bool show, bool)
{
    // The base call is not recursive because the parts are handled one by one below: markers must
    // also swap instances, and picking must be switched off for them so that a hidden marker
    // cannot be picked.
    Visual::setVisible(show, false);
    for (InstanceFrameVisual* marker : {targetVisual, circleVisual}) {
        if (!marker)
            continue;
        marker->setVisible(show, false);
        picking()->setObjectEnabled(marker, show);
    }
    if (arrowVisual)
        arrowVisual->setVisible(show, false);
}

void MoveInstructionVisual::resetAppearance()
{
    // The element type is spelled out because the three pointers have different types, from which
    // none could be deduced.
    for (Visual* part : std::initializer_list<Visual*>{targetVisual, circleVisual, arrowVisual})
        if (part)
            part->resetAppearance();
}

void MoveInstructionVisual::setSelected()
{
    for (Visual* part : std::initializer_list<Visual*>{targetVisual, circleVisual, arrowVisual})
        if (part)
            part->setSelected();
}

// The arrow takes no part in highlighting, here or in clearHighlightOrSelect.
void MoveInstructionVisual::setHighlighted()
{
    for (Visual* part : std::initializer_list<Visual*>{targetVisual, circleVisual})
        if (part)
            part->setHighlighted();
}

void MoveInstructionVisual::clearHighlightOrSelect()
{
    for (Visual* part : std::initializer_list<Visual*>{targetVisual, circleVisual})
        if (part)
            part->clearHighlightOrSelect();
}

} // namespace vtl::visual
