// The path list's handles in the 3D view: the end markers of the selected
// path and the tilt/twist handle on one of its vectors, with their value box
// and the live edits they make.
#include "plugins/process/model/PathHandleMath.h"
#include "plugins/process/model/PathListModel.h"

#include "plugins/process/command/PathListCommands.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "selection/VisualSelection.h"
#include "visual/Box.h"
#include "visual/Camera.h"
#include "visual/Scene.h"
#include "visual/VectorBand.h"
#include "visual/VectorHandle.h"

#include <OgreCamera.h>

#include <QMetaEnum>

#include <cmath>
#include <mutex>
#include <numbers>
#include <string>

namespace plugin::process {

namespace {

using HandlePose = vtl::rob::PoseTemplate<float>;

// One pending live redraw per band: a drag queues one scene update per
// mouse move, and a frame draws only the newest.
constexpr std::uint64_t LiveBandKey = 0x4c42'0000'0000ull;

bool isPathEnd(PathListModel::HandleType part)
{
    return part == PathListModel::PathStartHandle || part == PathListModel::PathEndHandle;
}

bool isRing(PathListModel::HandleType part)
{
    return part == PathListModel::TiltHandle || part == PathListModel::TwistHandle;
}

// The axis a ring turns about, in world coordinates: the handle's local Y for tilt, its local X
// for the twist ring. handPressed and onHandlePressed both derive it from the same pose, so the
// first picked point lies in the plane that the later moves are measured in.
PathListModel::Point3 dragNormalOf(PathListModel::HandleType part, const HandlePose& pose)
{
    const auto axis = pose * vtl::rob::DirTemplate<float>(part == PathListModel::TiltHandle ? 0.0f : 1.0f,
                                                           part == PathListModel::TiltHandle ? 1.0f : 0.0f, 0.0f);
    return {axis.x, axis.y, axis.z};
}

// The visual of a handle part; null without a scene.
vtl::visual::HandleMeshVisual* partVisual(PathListModel::HandleType part)
{
    // Tested first, so that no handle is asked for while there is no scene.
    if (!vtl::visual::Scene::Get())
        return nullptr;
    switch (part) {
    case PathListModel::VectorDirHandle:
        return vtl::visual::VectorHandle::Get()->getDirHandle();
    case PathListModel::TiltHandle:
        return vtl::visual::VectorHandle::Get()->getTiltHandle();
    case PathListModel::TwistHandle:
        return vtl::visual::VectorHandle::Get()->getTwistHandle();
    case PathListModel::PathStartHandle:
    case PathListModel::PathEndHandle:
        if (auto* ends = vtl::visual::PathEndsHandle::Get())
            return (part == PathListModel::PathStartHandle ? ends->getStartHandle() : ends->getEndHandle())->getMarker();
        return nullptr;
    case PathListModel::None:
        break;
    }
    return nullptr;
}

// The outcome of a pick as plain values. The pose is copied while the scene is locked, so callers
// can use it afterwards; with part None it is just the default pose.
struct HandlePick
{
    PathListModel::HandleType part = PathListModel::None;
    HandlePose worldPose;
};

HandlePick pickHandle(float x, float y)
{
    HandlePick pick;
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    auto* selection = vtl::selection::VisualSelection::Get();
    if (!scene || !selection)
        return pick;
    const vtl::selection::Result hit = selection->select(x, y);
    if (!hit.hit || !hit.visual)
        return pick;
    std::lock_guard lock(scene->mutex());
    // The scene keeps node names unique by appending the visual's id.
    std::string name = hit.visual->getName();
    // With id 42, "TiltHandle42" becomes "TiltHandle". A name no longer than the id itself is left
    // alone, so the result is never empty through this step.
    const std::string id = std::to_string(hit.visual->getId());
    if (name.size() > id.size() && name.ends_with(id))
        name.erase(name.size() - id.size());
    pick.part = PathListModel::HandleTypeOf(name);
    if (pick.part != PathListModel::None)
        pick.worldPose = hit.visual->getWorldPose();
    return pick;
}

std::optional<PathListModel::Point3> pointOnPlane(float x, float y, const PathListModel::Point3& origin,
                                                  const PathListModel::Point3& normal)
{
    auto* camera = vtl::visual::Camera::Get();
    if (!camera)
        return std::nullopt;
    vtl::visual::Plane plane;
    plane.normal = normal;
    // The plane is the set of points p with p · normal = d, so taking d from the origin puts the
    // origin on it.
    plane.d = origin.dot(normal);
    PathListModel::Point3 point;
    if (!camera->getWorldPointOnPlane(x, y, plane, point))
        return std::nullopt;
    return point;
}

}  // namespace

// The enumerator names double as the names of the pickable nodes, as pickHandle passes a node's
// name in here. Renaming one without the other makes that part unpickable, since any unmatched
// name gives None.
PathListModel::HandleType PathListModel::HandleTypeOf(const std::string& partName)
{
    const QMetaEnum names = QMetaEnum::fromType<HandleType>();
    bool known = false;
    const int value = names.keyToValue(partName.c_str(), &known);
    // Exact names only: no scoped spelling, no number.
    if (!known || partName != (names.valueToKey(value) ? names.valueToKey(value) : ""))
        return None;
    return HandleType(value);
}

// With a range anchor this asks for at least one vector between the anchor and the picked point;
// without one it asks for a selected vector. tiltSelectedVectors relies on it before it
// dereferences either.
bool PathListModel::isVectorSelected() const
{
    if (!selectedPathPntOpt)
        return false;
    if (rangeAnchorPntOpt)
        return selectedIndex >= 0 && selectedIndex < rowCount() &&
               !mfgShapes[std::size_t(selectedIndex)].getEVsInRange(*rangeAnchorPntOpt, *selectedPathPntOpt).empty();
    return selectedRef.has_value();
}

// A path end counts as being edited for the whole PathEndEditing state, a ring only during the
// drag. The drag flag changes without a change of state, which is why onHandlePressed and
// handReleased send the signal themselves.
bool PathListModel::isHandleEditingValue() const
{
    if (editState == PathEndEditing)
        return true;
    return editState == VectorHandleShown && dragging;
}

// In radians, for the vector that carries the handle; 0 without a valid row, handle point or
// vector. Any part but the tilt handle yields the twist, so callers make sure first that the part
// is a ring.
double PathListModel::handleVectorAngle(HandleType part) const
{
    if (selectedIndex < 0 || selectedIndex >= rowCount() || !handlePathPntOpt)
        return 0.0;
    const auto vector = mfgShapes[std::size_t(selectedIndex)].tryGetMfgVector(*handlePathPntOpt);
    if (!vector)
        return 0.0;
    return part == TiltHandle ? vector->tiltAngle : vector->twistAngle;
}

// The number in the value box: degrees for the rings, the shape's distance for the path ends, 0
// for the arrow and for no part. A stored tilt of π/6 shows as 30. setHandleValue takes the same
// units.
double PathListModel::handleValue() const
{
    if (selectedIndex < 0 || selectedIndex >= rowCount())
        return 0.0;
    const EdgeMfgShape& shape = mfgShapes[std::size_t(selectedIndex)];
    switch (handleType) {
    case TiltHandle:
    case TwistHandle:
        return handleVectorAngle(handleType) * 180.0 / std::numbers::pi;
    case PathStartHandle:
        return shape.getStartDis();
    case PathEndHandle:
        return shape.getEndDis();
    default:
        return 0.0;
    }
}

// --- attaching ---

void PathListModel::showPathEndsHandle()
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    auto* ends = vtl::visual::PathEndsHandle::Get();
    if (!scene || !ends || selectedIndex < 0 || selectedIndex >= rowCount())
        return;
    const EdgeMfgShape& shape = mfgShapes[std::size_t(selectedIndex)];
    // An anchor id of 0 means that the shape hangs on no visual, so the handle goes under the
    // world visual instead.
    if (shape.getAnchorId() != 0)
        scene->attachGuiTo(ends, shape.getAnchorId(), HandlePose());
    else
        scene->attachGuiTo(ends, scene->GetWorldVisual(), HandlePose());
    pathEndsHandleUpdate(shape);
    scene->addRenderTask([ends] { ends->enableSelection(); });
}

void PathListModel::detachPathEndsHandle()
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    auto* ends = vtl::visual::PathEndsHandle::Get();
    if (!scene || !ends)
        return;
    scene->detachGui(ends);
    scene->addRenderTask([ends] { ends->disableSelection(); });
}

// The task keeps its own copy of the shape, so edits made while it waits in the queue do not
// change what it draws.
void PathListModel::pathEndsHandleUpdate(const EdgeMfgShape& shape)
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    auto* ends = vtl::visual::PathEndsHandle::Get();
    // The scene's update afterwards lets the value box follow the moved marker.
    if (scene && ends)
        scene->addRenderTask([ends, shape] {
            ends->updatePosition(shape);
            vtl::broker::SignalBroker::updateScene();
        });
}

// The caller sets handlePathPntOpt first. If no vector is found at that point, nothing is
// attached.
void PathListModel::attachVectorHandle()
{
    if (selectedIndex < 0 || selectedIndex >= rowCount() || !handlePathPntOpt)
        return;
    const EdgeMfgShape& shape = mfgShapes[std::size_t(selectedIndex)];
    const auto vector = shape.tryGetMfgVector(*handlePathPntOpt);
    if (!vector)
        return;
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    const TopoDS_Edge& edge = shape.getMfgVectors().at(std::size_t(handlePathPntOpt->edgeIndex)).getEdge();
    const HandlePose pose(vector->getPose(edge));
    auto* handle = vtl::visual::VectorHandle::Get();
    if (shape.getAnchorId() != 0)
        scene->attachGuiTo(handle, shape.getAnchorId(), pose);
    else
        scene->attachGuiTo(handle, scene->GetWorldVisual(), pose);
    handle->registerToSelection(true);
    vectorHandleSetTilts(*vector);
}

void PathListModel::detachVectorHandle()
{
    // The handle point doubles as the mark of an attached handle, so a second call leaves the
    // scene alone. It is reset even when the scene is gone, and the scope is cleared in either
    // case, which makes applyHandleAngle do nothing until a handle is shown again.
    if (handlePathPntOpt) {
        if (vtl::visual::Scene* scene = vtl::visual::Scene::Get()) {
            auto* handle = vtl::visual::VectorHandle::Get();
            handle->unregisterFromSelection();
            scene->detachGui(handle);
        }
        handlePathPntOpt.reset();
    }
    tiltScope = TiltScope::None;
}

// The task captures the two angles rather than the vector, which may no longer exist when the task
// runs.
void PathListModel::vectorHandleSetTilts(const vtl::geometry::MfgVector& vector)
{
    if (vtl::visual::Scene* scene = vtl::visual::Scene::Get())
        scene->addRenderTask([tilt = vector.tiltAngle, twist = vector.twistAngle] {
            auto* handle = vtl::visual::VectorHandle::Get();
            handle->setTilt(tilt);
            handle->setTwist(twist);
        });
}

void PathListModel::tiltSelectedVectors()
{
    if (!isVectorSelected() || selectedIndex < 0)
        return;
    guarded("showing the tilt handle", [&] {
        const EdgeMfgShape& shape = mfgShapes[std::size_t(selectedIndex)];
        std::optional<EdgeMfgShape::EVRef> carrier;
        // A range needs one vector to carry the handle. It is the one closest to the mouse if that
        // hovers over the selected path, else the one closest to the picked point; the edit itself
        // still covers the whole range.
        if (rangeAnchorPntOpt) {
            tiltScope = TiltScope::VectorRange;
            const PathPoint near =
                hoverPathPntOpt && hoverPathPntOpt->first == selectedIndex ? hoverPathPntOpt->second : *selectedPathPntOpt;
            carrier = shape.getClosestMfgVectorInRange(near, *rangeAnchorPntOpt, *selectedPathPntOpt);
            if (!carrier) {
                tiltScope = TiltScope::None;
                return;
            }
        } else {
            tiltScope = TiltScope::SingleVector;
            carrier = selectedRef;
        }
        setEditState(VectorHandleShown);
        handlePathPntOpt = shape.pathPntFromRef(*carrier);
        attachVectorHandle();
    });
}

void PathListModel::tiltWholePath()
{
    if (selectedIndex < 0)
        return;
    guarded("showing the tilt handle", [&] {
        // The point the menu was opened over; the picked point when the
        // mouse left the path before the menu opened.
        std::optional<PathPoint> at;
        if (hoverPathPntOpt && hoverPathPntOpt->first == selectedIndex)
            at = hoverPathPntOpt->second;
        else
            at = selectedPathPntOpt;
        // Tested before any state changes, so a point without a vector leaves the editor as it
        // was.
        if (!at || !mfgShapes[std::size_t(selectedIndex)].tryGetMfgVector(*at))
            return;
        setEditState(VectorHandleShown);
        tiltScope = TiltScope::WholePath;
        handlePathPntOpt = at;
        attachVectorHandle();
    });
}

// --- hover, press, drag, release ---

void PathListModel::setHighlightedPart(HandleType part)
{
    if (part == highlightedPart)
        return;
    // Both visuals are looked up before highlightedPart is overwritten. One task then resets the
    // old part and highlights the new one, so the two steps stay together and in this order.
    auto* old = partVisual(highlightedPart);
    auto* now = partVisual(part);
    highlightedPart = part;
    if (vtl::visual::Scene* scene = vtl::visual::Scene::Get())
        scene->addRenderTask([old, now] {
            if (old)
                old->resetAppearance();
            if (now)
                now->setHighlighted();
        });
}

// Leaves the edit state and the handle itself alone; only the hovered part, its highlight and the
// value box go.
void PathListModel::resetHandleHover()
{
    handleType = None;
    setHighlightedPart(None);
    setHandleInfoVisible(false);
}

void PathListModel::onHandleHovered(HandleType part)
{
    // While a path end is being edited, hovering must not change handleType, as movePathEnd and
    // commitShapeEdit read from it which end is meant.
    if (editState != Idle && editState != VectorHandleShown)
        return;
    // At rest only the end markers of an editable selected path count; with
    // the vector handle shown only its parts.
    const bool rowSelected = selectedIndex >= 0 && selectedIndex < rowCount();
    const bool accepted = editState == Idle ? pathEditable && isPathEnd(part) && rowSelected
                                            : part != None && !isPathEnd(part);
    if (!accepted) {
        resetHandleHover();
        return;
    }
    // Further mouse moves over the same part stop here, so the highlight and the signals come once
    // per entry.
    if (part == handleType)
        return;
    handleType = part;
    setHighlightedPart(part);
    // A closed path has no end distance to show; the arrow has no value.
    const bool showValue =
        editState == Idle ? !mfgShapes[std::size_t(selectedIndex)].isClosed() : isRing(part);
    setHandleInfoVisible(showValue);
    // The end markers always carry a distance; of the vector handle only the rings.
    if (editState == Idle || isRing(part))
        emit handleValueChanged();
}

void PathListModel::onHandlePressed(HandleType part, const vtl::rob::PoseTemplate<float>& partWorldPose,
                                    std::optional<Point3> point)
{
    if (part == None)
        return;
    handleType = part;
    if (editState == Idle && isPathEnd(part)) {
        if (!pathEditable || selectedIndex < 0 || selectedIndex >= rowCount())
            return;
        // The snapshot is taken before the state changes, so it holds the shape as it was before
        // the first movePathEnd.
        beginShapeEdit(selectedIndex);
        setEditState(PathEndEditing);
        return;
    }
    if (editState == VectorHandleShown && isRing(part)) {
        beginShapeEdit(selectedIndex);
        dragOrigin = partWorldPose.pos;
        dragNormal = dragNormalOf(part, partWorldPose);
        // Without a point on the plane the drag starts at the handle's origin. HandleDragAngle
        // gives 0 from there, so the first move turns nothing and merely supplies the missing
        // starting point.
        lastDragPoint = point.value_or(dragOrigin);
        dragging = true;
        emit isHandleEditingValueChanged();
    }
}

void PathListModel::onHandleDraggedTo(const Point3& point)
{
    if (editState != VectorHandleShown || !dragging || !isRing(handleType) || selectedIndex < 0 ||
        selectedIndex >= rowCount())
        return;
    // The angle runs from the previous point, not from where the drag began. A mouse that goes
    // from 10° to 25° and on to 40° applies 15° twice. As each step is measured anew, a drag can
    // add up to more than half a turn, although one step cannot.
    const float angle = HandleDragAngle(dragOrigin, dragNormal, lastDragPoint, point);
    lastDragPoint = point;
    // The negated test drops NaN along with steps too small to matter.
    if (!(std::abs(double(angle)) > 1e-12))
        return;
    EdgeMfgShape& shape = mfgShapes[std::size_t(selectedIndex)];
    applyHandleAngle(shape, angle);
    emit handleValueChanged();
    markShapeEdited();

    // One scene update per move: the band, its selection and the rings.
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    const unsigned id = visualIds[std::size_t(selectedIndex)];
    // The task runs later, so it gets an unchanging copy of the shape; the carried vector and the
    // range points are copied for the same reason.
    auto drawn = std::make_shared<const EdgeMfgShape>(shape);
    std::optional<vtl::geometry::MfgVector> carried;
    if (handlePathPntOpt)
        carried = shape.tryGetMfgVector(*handlePathPntOpt);
    std::optional<std::pair<PathPoint, PathPoint>> range;
    if (tiltScope == TiltScope::VectorRange && rangeAnchorPntOpt && selectedPathPntOpt)
        range = std::make_pair(*rangeAnchorPntOpt, *selectedPathPntOpt);
    // The key puts the visual's id into the low 32 bits, which LiveBandKey leaves zero: id 7 gives
    // 0x4c4200000007. Moves of one band thus share a key, while different bands keep separate
    // ones.
    scene->addRenderTask(
        [scene, id, drawn, carried, range] {
            // The band may have been removed by the time the task runs, and the cast skips a
            // visual of another kind.
            if (scene->HasVisual(id))
                if (auto* band = dynamic_cast<vtl::visual::VectorBandVisual*>(scene->GetVisual(id))) {
                    band->updateBand(*drawn);
                    band->setSelected();
                    if (range)
                        band->selectRange(*drawn, range->first, range->second);
                }
            if (carried) {
                auto* handle = vtl::visual::VectorHandle::Get();
                handle->setTilt(carried->tiltAngle);
                handle->setTwist(carried->twistAngle);
            }
        },
        LiveBandKey | id);
}

void PathListModel::handHovered(float x, float y)
{
    guarded("hovering a handle", [&] { onHandleHovered(pickHandle(x, y).part); });
}

void PathListModel::handPressed(float x, float y)
{
    guarded("pressing a handle", [&] {
        const HandlePick pick = pickHandle(x, y);
        if (pick.part == None)
            return;
        std::optional<Point3> point;
        // Only a ring drag needs a starting point on its plane; for the other parts the point
        // stays empty.
        if (isRing(pick.part))
            point = pointOnPlane(x, y, pick.worldPose.pos, dragNormalOf(pick.part, pick.worldPose));
        onHandlePressed(pick.part, pick.worldPose, point);
    });
}

void PathListModel::handMoving(float x, float y)
{
    // Moves outside a ring drag end here, before the camera is asked for anything.
    if (editState != VectorHandleShown || !dragging || !isRing(handleType))
        return;
    guarded("dragging a handle", [&] {
        // A move whose ray misses the plane is skipped. lastDragPoint stays, so the next hit is
        // measured from the last good point.
        if (const auto point = pointOnPlane(x, y, dragOrigin, dragNormal))
            onHandleDraggedTo(*point);
    });
}

void PathListModel::handReleased()
{
    // Releasing the button does not finish the move of a path end: its state is PathEndEditing, so
    // it returns here.
    if (editState != VectorHandleShown)
        return;
    guarded("releasing a handle", [&] {
        // The drag flag has to be down before the signal below, whose listeners read
        // isHandleEditingValue.
        resetDrag();
        commitShapeEdit();
        // The ring stays under the mouse, highlighted; only its value box goes.
        setHandleInfoVisible(false);
        emit isHandleEditingValueChanged();
    });
}

// The values left here are not used for turning: handMoving and onHandleDraggedTo return while
// dragging is false, and onHandlePressed sets all of them again.
void PathListModel::resetDrag()
{
    dragOrigin = {0, 0, 0};
    dragNormal = {1, 0, 0};
    lastDragPoint = {0, 0, 0};
    dragging = false;
}

// Writes straight into the listed shape without an undo step. It does not call markShapeEdited,
// because commitShapeEdit finds out by comparing distances; the snapshot from onHandlePressed is
// what the move can be taken back to.
void PathListModel::movePathEnd(PathPoint point)
{
    if (selectedIndex < 0 || selectedIndex >= rowCount() || !isPathEnd(handleType))
        return;
    EdgeMfgShape& shape = mfgShapes[std::size_t(selectedIndex)];
    if (handleType == PathStartHandle)
        shape.setStart(point);
    else
        shape.setEnd(point);
    emit handleValueChanged();
    updatePathVisual(visualIds[std::size_t(selectedIndex)], shape);
    pathVisualSelect(visualIds[std::size_t(selectedIndex)]);
    pathEndsHandleUpdate(shape);
}

// --- live edits ---

void PathListModel::applyHandleAngle(EdgeMfgShape& shape, double angle) const
{
    // Takes a difference in radians, not a target angle. The shape is a parameter because a drag
    // changes the listed one in place while setHandleValue changes a copy. A scope whose selection
    // is missing changes nothing.
    const bool tilt = handleType == TiltHandle;
    switch (tiltScope) {
    case TiltScope::WholePath:
        tilt ? shape.tiltWhole(angle) : shape.twistWhole(angle);
        break;
    case TiltScope::SingleVector:
        if (selectedRef)
            tilt ? shape.tiltEV(*selectedRef, angle) : shape.twistEV(*selectedRef, angle);
        break;
    case TiltScope::VectorRange:
        if (rangeAnchorPntOpt && selectedPathPntOpt)
            tilt ? shape.tiltEVInRange(*rangeAnchorPntOpt, *selectedPathPntOpt, angle)
                 : shape.twistEVInRange(*rangeAnchorPntOpt, *selectedPathPntOpt, angle);
        break;
    case TiltScope::None:
        break;
    }
}

void PathListModel::beginShapeEdit(int row)
{
    // An edit already under way keeps its first snapshot, so a repeated press does not move the
    // point that undo returns to.
    if (row < 0 || row >= rowCount() || editSnapshot)
        return;
    editSnapshot = mfgShapes[std::size_t(row)];
    // Kept by number rather than row; commitShapeEdit looks the row up again, in case the list has
    // changed meanwhile.
    editPathNumber = pathNumbers[std::size_t(row)];
    edited = false;
}

void PathListModel::markShapeEdited()
{
    // Without a snapshot there is nothing to compare with or return to, so the mark is ignored.
    if (editSnapshot)
        edited = true;
}

void PathListModel::commitShapeEdit()
{
    if (!editSnapshot)
        return;
    const int row = rowOfPath(editPathNumber);
    // For a path end the distances decide. An end moved from 10 to 14 and back to 10 leaves no
    // undo step. A ring drag relies on the mark set by each applied step, so handleType must still
    // name the part when this runs.
    if (row >= 0 && isPathEnd(handleType)) {
        const EdgeMfgShape& now = mfgShapes[std::size_t(row)];
        edited = now.getStartDis() != editSnapshot->getStartDis() || now.getEndDis() != editSnapshot->getEndDis();
    }
    if (edited && row >= 0) {
        // The snapshot and the number are taken out first, as discardShapeEdit clears both. It
        // runs before the push, so no edit is open any more when the command is handed over.
        EdgeMfgShape before = std::move(*editSnapshot);
        const int number = editPathNumber;
        discardShapeEdit();
        push(new PathListReplaceMfgShapeCommand(this, number, std::move(before), mfgShapes[std::size_t(row)]));
    } else {
        // Reached when nothing changed or the path has left the list; in both cases no command is
        // made.
        discardShapeEdit();
    }
}

// Puts the snapshot back without an undo step, since the live changes never had one. Without an
// open edit it does nothing and leaves the drag fields alone.
void PathListModel::cancelShapeEdit()
{
    if (!editSnapshot)
        return;
    const EdgeMfgShape before = std::move(*editSnapshot);
    const int number = editPathNumber;
    discardShapeEdit();
    replaceMfgShape(number, before);
    resetDrag();
}

// Forgets the edit but leaves the listed shape as it is; restoring it is up to the caller.
void PathListModel::discardShapeEdit()
{
    editSnapshot.reset();
    editPathNumber = -1;
    edited = false;
}

void PathListModel::pushReplaceMfgShape(int row, const EdgeMfgShape& before, const EdgeMfgShape& after)
{
    // The command gets the path's number instead of the row. A row outside the list is ignored.
    if (row >= 0 && row < rowCount())
        push(new PathListReplaceMfgShapeCommand(this, pathNumbers[std::size_t(row)], before, after));
}

// --- typed values ---

void PathListModel::setHandleValue(double value)
{
    // An equal value may be skipped only when no edit is open. During a live move the box already
    // shows the moved distance, and entering that same number must still record the move.
    if (value == handleValue() && !editSnapshot)
        return;
    if (selectedIndex < 0 || selectedIndex >= rowCount())
        return;
    guarded("setting a handle's value", [&] {
        if (isRing(handleType)) {
            if (!handlePathPntOpt)
                return;
            const EdgeMfgShape before = mfgShapes[std::size_t(selectedIndex)];
            EdgeMfgShape after = before;
            // The typed value is a target, so the current angle is taken off. With the handle's
            // vector at 10° and 25 typed, the difference is 15°, and in a range or whole-path
            // scope that same difference is passed on for the other vectors too.
            applyHandleAngle(after, value * std::numbers::pi / 180.0 - handleVectorAngle(handleType));
            pushReplaceMfgShape(selectedIndex, before, after);
            emit handleInfoVisibleChanged();
        } else if (isPathEnd(handleType)) {
            // This also closes the live move, so the state can return to Idle right after it.
            setBoundaryDistance(value, handleType == PathStartHandle);
            setEditState(Idle);
            setHandleInfoVisible(false);
        }
    });
}

void PathListModel::setStartDistance(double value)
{
    setBoundaryDistance(value, true);
}

void PathListModel::setEndDistance(double value)
{
    setBoundaryDistance(value, false);
}

void PathListModel::setBoundaryDistance(double value, bool start)
{
    if (selectedIndex < 0 || selectedIndex >= rowCount())
        return;
    const int number = pathNumbers[std::size_t(selectedIndex)];
    // During a live move of the end the base is the shape before it.
    const bool fromSnapshot = editSnapshot && editPathNumber == number;
    // If the start was 10, has been moved live to 14 and 12 is typed, the command goes from 10 to
    // 12, and undo returns to 10 instead of the passing 14.
    const EdgeMfgShape base = fromSnapshot ? *editSnapshot : mfgShapes[std::size_t(selectedIndex)];
    EdgeMfgShape changed = base;
    start ? changed.setStartDis(value) : changed.setEndDis(value);
    discardShapeEdit();
    // Read back from the shape rather than compared with the typed number, as the shape may have
    // refused or clamped it.
    if (changed.getStartDis() == base.getStartDis() && changed.getEndDis() == base.getEndDis()) {
        // Refused or clamped to the old value: the shape before the live move.
        if (fromSnapshot)
            replaceMfgShape(number, changed);
        return;
    }
    pushReplaceMfgShape(selectedIndex, base, changed);
}

// The open edit is undone first, while its snapshot and path number still exist. Then the handles,
// the state and the hover are cleared, and the vector selection last, so nothing is left pointing
// at the former path.
void PathListModel::leaveEditing()
{
    cancelShapeEdit();
    detachVectorHandle();
    detachPathEndsHandle();
    setEditState(Idle);
    setHandleInfoVisible(false);
    handleType = None;
    setHighlightedPart(None);
    clearVectorSelection();
}

// --- the value box ---

void PathListModel::updateHandlePos()
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    auto* camera = vtl::visual::Camera::Get();
    std::optional<Point3> at;
    if (scene && camera) {
        std::lock_guard lock(scene->mutex());
        // A ring has a position only while its handle is attached, which the handle point tells.
        // For the arrow or no part the position stays empty.
        if (isRing(handleType) && handlePathPntOpt)
            at = vtl::visual::VectorHandle::Get()->getWorldPosition();
        else if (auto* ends = vtl::visual::PathEndsHandle::Get(); ends && isPathEnd(handleType))
            at = handleType == PathStartHandle ? ends->startWorldPos() : ends->endWorldPos();
    }
    if (!at) {
        // A fixed place for the box when there is no handle to follow.
        setHandlePos(QPointF(500, 500));
        return;
    }
    std::array<double, 16> matrix{};
    int width = 0, height = 0;
    {
        // The matrices and the viewport size are copied under one lock, so they belong together;
        // the projection and the notification run after it is released. The scene is not null
        // here, as a position was found only with one.
        std::lock_guard lock(scene->mutex());
        const Ogre::Camera* view = camera->ogreCamera();
        // Without a view the box keeps its last place.
        if (!view)
            return;
        const Ogre::Matrix4 m = view->getProjectionMatrix() * view->getViewMatrix(true);
        // Copied element by element into the row-major order that ViewPixelOf expects.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                matrix[std::size_t(row * 4 + column)] = m[row][column];
        width = camera->viewportWidth();
        height = camera->viewportHeight();
    }
    setHandlePos(ViewPixelOf(matrix, *at, width, height));
}

}  // namespace plugin::process
