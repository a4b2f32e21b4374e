/*
 * Keeps an ordered list of paths for a Qt view, mirrors each path as a band in the 3D scene, and
 * turns mouse input into selection and undoable edits. Shapes, path numbers and visual ids sit in
 * three parallel vectors, so a change of rows has to touch all of them in the same way. User
 * actions build commands for the undo stack, which hold this model, while the row primitives do
 * the actual list changes and announce them to Qt. Mouse signals wired up in the constructor are
 * steered by editState, which decides whether a click selects, ends an edit or is ignored. Band
 * changes are queued for the render thread with copied data, so the list is ahead of the picture
 * until those tasks have run.
 */
#include "plugins/process/model/PathListModel.h"
#include "plugins/process/model/RegionOrder.h"

#include "plugins/process/command/PathListCommands.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "qmlgui/MouseHandler.h"
#include "task/FeatureShape.h"
#include "visual/Scene.h"
#include "visual/VectorBand.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <exception>
#include <functional>
#include <memory>
#include <set>

namespace plugin::process {

namespace {


// Queues work on a path's band for the render thread, key 0 so that no task
// replaces another; nothing without a scene.
void onBand(unsigned id, std::function<void(vtl::visual::VectorBandVisual&)> work)
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    scene->addRenderTask(
        [scene, id, work = std::move(work)] {
            // The lookup happens when the task runs, not when it is queued: the band may have been
            // removed in between. For the same reason the work must capture copies and never
            // references to rows of the model.
            if (!scene->HasVisual(id))
                return;
            if (auto* band = dynamic_cast<vtl::visual::VectorBandVisual*>(scene->GetVisual(id)))
                work(*band);
        },
        0);
}

}  // namespace

PathListModel::PathListModel(QObject* parent) : QAbstractListModel(parent)
{
    // Only a state that is still PathMenuOpen falls back to Idle. If a menu action has already
    // moved on to another state, the closing menu must not undo that.
    connect(this, &PathListModel::pathMenuClosed, this, [this] {
        if (editState == PathMenuOpen)
            setEditState(Idle);
    });
    // One signal serves both directions, so a listener has to read the undo and the redo state
    // again whenever it arrives.
    connect(&stack, &QUndoStack::canUndoChanged, this, &PathListModel::canUndoPathListChanged);
    connect(&stack, &QUndoStack::canRedoChanged, this, &PathListModel::canUndoPathListChanged);
    // The bands are recoloured from this signal alone, which is why a change of the mode must also
    // emit regionReorderSeqChanged.
    connect(this, &PathListModel::regionReorderSeqChanged, this, &PathListModel::refreshRegionReorderVisuals);

    using vtl::gui::MouseHandler;
    MouseHandler* mouse = MouseHandler::Get();
    connect(mouse, &MouseHandler::curveEdgeClicked, this,
            [this](uint, const TopoDS_Edge& edge, double parameter, int button, int modifiers) {
                guarded("a click on a path", [&] {
                    if (const auto found = findPathByEdge(edge, parameter))
                        onPathPointClicked(found->first, found->second, std::nullopt, button, modifiers);
                    else
                        onNothingClicked(button);
                });
            });
    connect(mouse, &MouseHandler::mfgVectorClicked, this,
            [this](uint visualId, int edgeIndex, double parameter, int button, int modifiers) {
                guarded("a click on a vector", [&] {
                    // A click needs both a known row and a vector reference near the point,
                    // otherwise it counts as a click on empty space. Hovering below is looser: it
                    // passes a missing reference on and previews the bare point.
                    const int row = findRowByVisualId(visualId);
                    const PathPoint point{edgeIndex, parameter};
                    const auto reference =
                        row >= 0 ? mfgShapes[std::size_t(row)].getEvRefFromPnt(point, 3.0) : std::nullopt;
                    if (row >= 0 && reference)
                        onPathPointClicked(row, point, reference, button, modifiers);
                    else
                        onNothingClicked(button);
                });
            });
    // Edges of faces belong to no path, so a click on one deselects just like a click on empty
    // space.
    connect(mouse, &MouseHandler::faceEdgeClicked, this,
            [this](uint, uint, const TopoDS_Edge&, double, int button, int) { onNothingClicked(button); });
    connect(mouse, &MouseHandler::nothingClicked, this, [this](int button, int) { onNothingClicked(button); });
    connect(mouse, &MouseHandler::edgeHovered, this, [this](uint, const TopoDS_Edge& edge, double parameter) {
        guarded("hovering a path", [&] {
            if (const auto found = findPathByEdge(edge, parameter))
                onPathPointHovered(found->first, found->second, std::nullopt);
            else
                onNothingHovered();
        });
    });
    connect(mouse, &MouseHandler::mfgVectorHovered, this, [this](uint visualId, int edgeIndex, double parameter) {
        guarded("hovering a vector", [&] {
            const int row = findRowByVisualId(visualId);
            if (row < 0) {
                onNothingHovered();
                return;
            }
            const PathPoint point{edgeIndex, parameter};
            onPathPointHovered(row, point, mfgShapes[std::size_t(row)].getEvRefFromPnt(point, 3.0));
        });
    });
    connect(mouse, &MouseHandler::faceEdgeHovered, this,
            [this](uint, uint, const TopoDS_Edge&, double) { onNothingHovered(); });
    connect(mouse, &MouseHandler::nothingHovered, this, [this] { onNothingHovered(); });
    connect(mouse, &MouseHandler::handHovered, this, &PathListModel::handHovered);
    connect(mouse, &MouseHandler::handPressed, this, &PathListModel::handPressed);
    connect(mouse, &MouseHandler::handMoving, this, &PathListModel::handMoving);
    connect(mouse, &MouseHandler::handReleased, this, &PathListModel::handReleased);
    // Queued: the scene announces updates while its task queue is locked, and
    // placing the box takes the scene's lock. A camera move redraws the scene,
    // so the box follows it from here too.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::updateScene, this,
            [this] {
                if (handleInfoVisible)
                    guarded("placing the handle's value", [&] { updateHandlePos(); });
            },
            Qt::QueuedConnection);
}

// The bands are registered with the scene and known here by id alone, so they have to be removed
// while visualIds still exists. Editing is left before the selection is cleared, and both before
// the bands go.
PathListModel::~PathListModel()
{
    // The commands point at this model: drop them first.
    stack.clear();
    guarded("closing the path list", [&] { leaveEditing(); });
    clearSelection();
    for (const unsigned id : visualIds)
        removePathVisual(id);
}

void PathListModel::logFailure(const char* what, const char* error)
{
    vtl::AppLogger::inst().error(std::string("Path list: ") + what + " failed: " + error);
}

int PathListModel::rowCount(const QModelIndex&) const
{
    // The shapes give the row count. Bounds checked against it are used to index pathNumbers and
    // visualIds as well, so the three must have equal length.
    return int(mfgShapes.size());
}

QVariant PathListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const int row = index.row();
    if (role == DisplayRole) {
        // The label uses the path's number, not its row, so a path keeps its name when it is
        // moved. In feature mode the type follows in brackets, as in "Path 3 (Unknown)" for a path
        // without a feature shape.
        const QString text = QStringLiteral("Path %1").arg(pathNumbers[row]);
        if (!featureMode)
            return text;
        const auto& feature = mfgShapes[row].getFeatureShape();
        return text + QStringLiteral(" (%1)").arg(feature ? QString::fromStdString(feature->getTypeName())
                                                          : QStringLiteral("Unknown"));
    }
    // Gives the place in the click sequence counted from 1, or -1 for a path not clicked yet. With
    // the sequence {7, 4}, path 7 shows 1, path 4 shows 2 and path 5 gets -1.
    if (role == RegionSeqRole) {
        const auto found = std::find(regionReorderSeq.begin(), regionReorderSeq.end(), pathNumbers[row]);
        return found == regionReorderSeq.end() ? -1 : int(found - regionReorderSeq.begin()) + 1;
    }
    return {};
}

QHash<int, QByteArray> PathListModel::roleNames() const
{
    return {{DisplayRole, "display"}, {RegionSeqRole, "regionSeq"}};
}

// --- used by the operation models ---

void PathListModel::setFeatureMode(bool on)
{
    // Feature mode also turns editing off: a click then just selects the row, with no end handles,
    // no point selection and no menu.
    featureMode = on;
    pathEditable = !on;
}

void PathListModel::clear()
{
    // The mode is left while the rows still exist, because the sequence signal makes
    // refreshRegionReorderVisuals walk visualIds.
    if (regionReorderMode || !regionReorderSeq.empty()) {
        regionReorderMode = false;
        regionReorderSeq.clear();
        emit regionReorderModeChanged();
        emit regionReorderSeqChanged();
    }
    // Commands name paths by number and row, so they must go before the rows do and before
    // numbering restarts. An old command could otherwise act on a new path that happens to have
    // the same number.
    stack.clear();
    clearSelection();
    for (const unsigned id : visualIds)
        removePathVisual(id);
    nextNumber = 0;
    beginResetModel();
    mfgShapes.clear();
    pathNumbers.clear();
    visualIds.clear();
    endResetModel();
    emit pathCountChanged();
}

void PathListModel::setMfgShapes(std::vector<EdgeMfgShape> shapes)
{
    // The paths go in through the ordinary add command, and the stack is emptied afterwards so
    // that undo cannot take the user back to an empty list.
    clear();
    addMfgShapes(std::move(shapes));
    stack.clear();
}

void PathListModel::addMfgShapes(std::vector<EdgeMfgShape> shapes)
{
    // An empty list pushes nothing, which avoids an undo step without any effect.
    if (shapes.empty())
        return;
    push(new PathListAddCommand(this, std::move(shapes)));
}

void PathListModel::addMfgShape(EdgeMfgShape shape)
{
    std::vector<EdgeMfgShape> shapes;
    shapes.push_back(std::move(shape));
    addMfgShapes(std::move(shapes));
}

void PathListModel::beginUndoMacro(const QString& text)
{
    // Commands pushed until endUndoMacro form one undo step. The two calls must be paired, since
    // QUndoStack can neither undo nor redo while a macro is open.
    stack.beginMacro(text);
}

void PathListModel::endUndoMacro()
{
    stack.endMacro();
}

void PathListModel::push(QUndoCommand* command)
{
    // The stack takes ownership and runs the command's redo at once, so the list may already have
    // changed on return. References and rows taken before the call may be stale after it.
    stack.push(command);
}

void PathListModel::setEditState(PathEditState state)
{
    // The signal is sent even when the state stays the same, so callers may set a state twice
    // without a check of their own.
    editState = state;
    emit isHandleEditingValueChanged();
}

// --- selection ---

void PathListModel::setSelectedPathPoint(std::optional<PathPoint> point, std::optional<PathPoint> rangeAnchor)
{
    selectedPathPntOpt = point;
    // A range needs both ends: without a point the anchor is dropped too.
    rangeAnchorPntOpt = point ? rangeAnchor : std::nullopt;
    emit vectorSelectedChanged();
}

void PathListModel::clearVectorSelection()
{
    // Forgets the point, the range and the vector reference, but leaves the path itself selected.
    selectedPathPntOpt.reset();
    rangeAnchorPntOpt.reset();
    selectedRef.reset();
    emit vectorSelectedChanged();
}

std::optional<PathListModel::PathPoint> PathListModel::splitPoint() const
{
    if (selectedIndex < 0 || selectedIndex >= rowCount())
        return std::nullopt;
    // A selected vector takes priority over the stored point, because its reference is turned into
    // a position on the shape as it is now.
    if (selectedRef)
        return mfgShapes[std::size_t(selectedIndex)].pathPntFromRef(*selectedRef);
    return selectedPathPntOpt;
}

bool PathListModel::isPathSplittable() const
{
    // No split while a vector handle is up or an end of the path is being moved.
    if (editState == VectorHandleShown || editState == PathEndEditing)
        return false;
    const auto point = splitPoint();
    // splitPoint returns a point only for a valid selectedIndex, so the row needs no second check
    // here.
    return point && mfgShapes[std::size_t(selectedIndex)].isSplittable(*point);
}

void PathListModel::selectPathItem(int index)
{
    // Selecting the same row again changes nothing, so a point already picked on it survives.
    // onPathPointClicked relies on this to find the start of a range.
    if (index == selectedIndex)
        return;
    clearSelection();
    // An index outside the list therefore works as a plain deselect.
    if (index < 0 || index >= rowCount())
        return;
    selectedIndex = index;
    pathVisualSelect(visualIds[index]);
    if (pathEditable)
        showPathEndsHandle();
    emit setCurrentIndex(index);
}

void PathListModel::clearSelection()
{
    // A live edit of the path ends with it, as if it never began.
    const bool liveEdit = hasShapeEdit();
    // The live edit was noted beforehand because cancelling ends it. These steps also run when no
    // row is selected, so no edit or vector handle is left over.
    cancelShapeEdit();
    detachVectorHandle();
    if (selectedIndex >= 0)
        detachPathEndsHandle();
    if (liveEdit) {
        setEditState(Idle);
        setHandleInfoVisible(false);
    }
    if (selectedIndex < 0)
        return;
    if (selectedIndex < rowCount())
        pathVisualClearHighlightOrSelect(visualIds[selectedIndex]);
    clearVectorSelection();
    // The index is reset last: the steps above need it to find the handle and the band.
    selectedIndex = -1;
    emit setCurrentIndex(-1);
}

// --- row primitives ---

int PathListModel::rowOfPath(int pathNumber) const
{
    // A number stays with its path while rows shift, so callers keep the number and look the row
    // up when they need it. The answer is -1 if the path has left the list.
    const auto found = std::find(pathNumbers.begin(), pathNumbers.end(), pathNumber);
    return found == pathNumbers.end() ? -1 : int(found - pathNumbers.begin());
}

void PathListModel::insertPaths(int row, const std::vector<EdgeMfgShape>& shapes, const std::vector<int>& numbers,
                                const std::vector<unsigned>& ids)
{
    // Row rowCount() is allowed and appends. Lists of different length are refused as a whole,
    // since they would put the three vectors out of step.
    if (shapes.empty() || row < 0 || row > rowCount() || numbers.size() != shapes.size() || ids.size() != shapes.size())
        return;
    // A selected row at or behind the insertion point moves down with its path: with row 2
    // selected, two paths inserted at row 1 make it row 4.
    const bool selectionAfter = selectedIndex >= row;
    const int count = int(shapes.size());
    beginInsertRows(QModelIndex(), row, row + count - 1);
    mfgShapes.insert(mfgShapes.begin() + row, shapes.begin(), shapes.end());
    pathNumbers.insert(pathNumbers.begin() + row, numbers.begin(), numbers.end());
    visualIds.insert(visualIds.begin() + row, ids.begin(), ids.end());
    endInsertRows();
    for (int i = 0; i < count; ++i)
        addPathVisual(ids[i], shapes[i]);
    if (selectionAfter) {
        selectedIndex += count;
        emit setCurrentIndex(selectedIndex);
    }
    emit pathCountChanged();
}

void PathListModel::removePaths(int row, int count)
{
    if (count < 1 || row < 0 || row + count > rowCount())
        return;
    // A selection inside the removed block is cleared while its row still exists, because
    // clearSelection needs the visual id to reset the band.
    if (selectedIndex >= row && selectedIndex < row + count)
        clearSelection();
    // Taken after the possible clearing, so a dropped selection (-1) is not shifted. With row 4
    // selected, removing two rows from row 1 makes it row 2.
    const bool selectionAfter = selectedIndex >= row + count;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    // The ids are read before the erase below, after which these rows would name other bands.
    for (int i = row; i < row + count; ++i)
        removePathVisual(visualIds[i]);
    mfgShapes.erase(mfgShapes.begin() + row, mfgShapes.begin() + row + count);
    pathNumbers.erase(pathNumbers.begin() + row, pathNumbers.begin() + row + count);
    visualIds.erase(visualIds.begin() + row, visualIds.begin() + row + count);
    endRemoveRows();
    if (selectionAfter) {
        selectedIndex -= count;
        emit setCurrentIndex(selectedIndex);
    }
    emit pathCountChanged();
}

void PathListModel::movePath(int from, int to)
{
    if (from < 0 || to < 0 || from >= rowCount() || to >= rowCount() || from == to)
        return;
    // Qt wants the row in the old list before which the path will stand, so a move down needs one
    // more. Moving row 1 to row 3 passes 4, moving row 3 to row 1 passes 1.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), from < to ? to + 1 : to);
    EdgeMfgShape shape = std::move(mfgShapes[from]);
    const int number = pathNumbers[from];
    const unsigned id = visualIds[from];
    mfgShapes.erase(mfgShapes.begin() + from);
    pathNumbers.erase(pathNumbers.begin() + from);
    visualIds.erase(visualIds.begin() + from);
    mfgShapes.insert(mfgShapes.begin() + to, std::move(shape));
    pathNumbers.insert(pathNumbers.begin() + to, number);
    visualIds.insert(visualIds.begin() + to, id);
    endMoveRows();
    // The selection follows its path. For a move from 1 to 3, selected row 1 becomes 3, while 2
    // and 3 become 1 and 2. For a move from 3 to 1, rows 1 and 2 become 2 and 3. With no
    // selection, -1 matches none of the cases.
    if (selectedIndex == from)
        selectedIndex = to;
    else if (from < selectedIndex && selectedIndex <= to)
        --selectedIndex;
    else if (to <= selectedIndex && selectedIndex < from)
        ++selectedIndex;
    emit setCurrentIndex(selectedIndex);
}

void PathListModel::reversePaths(const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    for (const int row : rows) {
        if (row >= 0 && row < rowCount())
            mfgShapes[row].reverse();
    }
    // The selection is dropped and made again so that handles and marks are built from the
    // reversed shape. Without the clearing, selectPathItem would return at once for the same row.
    // The selected point is not restored.
    const int remembered = selectedIndex;
    clearSelection();
    for (const int row : rows) {
        if (row >= 0 && row < rowCount())
            updatePathVisual(visualIds[row], mfgShapes[row]);
    }
    if (remembered >= 0 && remembered < rowCount())
        selectPathItem(remembered);
}

void PathListModel::reverseOrderOfPaths()
{
    const int n = rowCount();
    if (n < 2)
        return;
    beginResetModel();
    if (selectedIndex >= 0) {
        // The selected path keeps its selection at the mirrored row: of five paths, row 1 becomes
        // row 3. The bands need no update, since each id moves with its shape.
        selectedIndex = n - 1 - selectedIndex;
        emit setCurrentIndex(selectedIndex);
    }
    std::reverse(mfgShapes.begin(), mfgShapes.end());
    std::reverse(pathNumbers.begin(), pathNumbers.end());
    std::reverse(visualIds.begin(), visualIds.end());
    endResetModel();
}

void PathListModel::reorderPaths(const std::vector<int>& order)
{
    // The order must list the number of each path once. It is fully checked before anything moves,
    // so a refused order leaves the list as it was.
    if (order.size() != pathNumbers.size() || order == pathNumbers)
        return;
    std::vector<int> rows;
    for (const int number : order) {
        const int row = rowOfPath(number);
        if (row < 0)
            return;
        rows.push_back(row);
    }
    // Catches duplicates that the length test misses. For three paths the order {3, 3, 5} has the
    // right length and known numbers, but just two different rows, and path 3 would be moved from
    // twice.
    if (std::set<int>(rows.begin(), rows.end()).size() != rows.size())
        return;
    // The selection is remembered by number, since its row means nothing after the reordering.
    const int selectedNumber = selectedIndex >= 0 ? pathNumbers[selectedIndex] : -1;
    clearSelection();
    beginResetModel();
    std::vector<EdgeMfgShape> shapes;
    std::vector<int> numbers;
    std::vector<unsigned> ids;
    for (const int row : rows) {
        shapes.push_back(std::move(mfgShapes[row]));
        numbers.push_back(pathNumbers[row]);
        ids.push_back(visualIds[row]);
    }
    mfgShapes = std::move(shapes);
    pathNumbers = std::move(numbers);
    visualIds = std::move(ids);
    endResetModel();
    if (selectedNumber >= 0)
        selectPathItem(rowOfPath(selectedNumber));
}

void PathListModel::replaceMfgShape(int pathNumber, const EdgeMfgShape& shape)
{
    // The path is named by number so that a command still finds it after rows have moved.
    const int row = rowOfPath(pathNumber);
    if (row < 0)
        return;
    mfgShapes[row] = shape;
    updatePathVisual(visualIds[row], shape);
    // The marks are queued after the new shape, so that the selected vector or range is drawn
    // again on the updated band.
    restorePathVisualState(row);
    if (row == selectedIndex) {
        if (pathEditable)
            pathEndsHandleUpdate(shape);
        // An open vector handle takes over the tilts of the vector now at its point. If there is
        // no vector there, the handle stays as it is.
        if (handlePathPntOpt)
            if (const auto vector = shape.tryGetMfgVector(*handlePathPntOpt))
                vectorHandleSetTilts(*vector);
    }
    emit handleValueChanged();
}

void PathListModel::setVectorsOfPath(int row, EdgeMfgShape shape)
{
    if (row < 0 || row >= rowCount())
        return;
    mfgShapes[row] = std::move(shape);
    updatePathVisual(visualIds[row], mfgShapes[row]);
    // Unlike replaceMfgShape, this drops the selected point and range and keeps just the path
    // selected, because the new vectors need not match the old points.
    if (row == selectedIndex) {
        pathVisualSelect(visualIds[row]);
        clearVectorSelection();
    }
}

void PathListModel::setRegionReorderSeq(std::vector<int> sequence)
{
    regionReorderSeq = std::move(sequence);
    emit regionReorderSeqChanged();
    // An empty list has no first and last index to report, hence the check.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {RegionSeqRole});
}

// --- properties ---

void PathListModel::setPathEditable(bool on)
{
    if (pathEditable == on)
        return;
    pathEditable = on;
    emit pathEditableChanged();
    // Listeners hear of the change before the running edit is left.
    if (!on)
        guarded("leaving the path edit", [&] { leaveEditing(); });
}

void PathListModel::setHandleInfoVisible(bool on)
{
    if (handleInfoVisible == on)
        return;
    handleInfoVisible = on;
    emit handleInfoVisibleChanged();
    // The box is not moved while hidden, so its position may be out of date and is worked out
    // again as it appears.
    if (on)
        guarded("placing the handle's value", [&] { updateHandlePos(); });
}

void PathListModel::setHandlePos(const QPointF& position)
{
    // QPointF compares approximately, so a tiny shift during a redraw sends no signal.
    if (handlePosition == position)
        return;
    handlePosition = position;
    emit handlePosChanged();
}

void PathListModel::setRegionReorderMode(bool on)
{
    if (regionReorderMode == on)
        return;
    regionReorderMode = on;
    // Each round of reordering starts with no path picked. Leaving the mode keeps the sequence.
    if (on) {
        regionReorderSeq.clear();
        clearSelection();
    }
    emit regionReorderModeChanged();
    // Sent on leaving too, although the sequence is unchanged: the bands get their normal look
    // back through this signal.
    emit regionReorderSeqChanged();
    // The empty role list tells Qt that all roles may have changed.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {});
}

// --- ordering ---

void PathListModel::sortPathsWithFirst(int first)
{
    const int n = rowCount();
    if (n < 2 || first < 0 || first >= n)
        return;
    guarded("sorting the paths by distance", [&] {
        // Greedy ordering: starting from the chosen path, the next one is always the unvisited
        // path whose start lies nearest to the current end. Paths are not reversed for a shorter
        // way, and the result need not be the shortest tour.
        std::vector<bool> visited(std::size_t(n), false);
        std::vector<int> order{pathNumbers[std::size_t(first)]};
        visited[std::size_t(first)] = true;
        int current = first;
        for (int placed = 1; placed < n; ++placed) {
            const EdgeMfgShape& shape = mfgShapes[std::size_t(current)];
            const auto end = shape.getPos(shape.getEnd());
            int best = -1;
            double bestDistance = 0.0;
            for (int row = 0; row < n; ++row) {
                if (visited[std::size_t(row)])
                    continue;
                const EdgeMfgShape& candidate = mfgShapes[std::size_t(row)];
                const auto start = candidate.getPos(candidate.getStart());
                const double dx = start.x - end.x, dy = start.y - end.y, dz = start.z - end.z;
                // The squared distance is enough for comparing. From an end at x = 10, starts at x
                // = 30 and x = 12 give 400 and 4, so the second is taken.
                const double d = dx * dx + dy * dy + dz * dz;
                // The first candidate is accepted whatever its distance, so best is a valid row
                // after the loop. On a tie the earlier row wins.
                if (best < 0 || d < bestDistance) {
                    best = row;
                    bestDistance = d;
                }
            }
            visited[std::size_t(best)] = true;
            order.push_back(pathNumbers[std::size_t(best)]);
            current = best;
        }
        // An order that is already right adds no undo step.
        if (order != pathNumbers)
            push(new PathListSortCommand(this, pathNumbers, order));
    });
}

void PathListModel::sortPathsByRegion(int first)
{
    const int n = rowCount();
    if (n < 2 || first < 0 || first >= n)
        return;
    guarded("sorting the paths by region", [&] {
        std::vector<PathStart> starts;
        for (const EdgeMfgShape& shape : mfgShapes) {
            const auto at = shape.getPos(shape.getStart());
            // A path without a vector at its start counts as pointing along +Z, so it still gets a
            // region.
            gp_Vec direction(0, 0, 1);
            if (const auto vector = shape.tryGetMfgVector(shape.getStart()))
                direction = gp_Vec(vector->originDir.x, vector->originDir.y, vector->originDir.z);
            starts.push_back({gp_Pnt(at.x, at.y, at.z), direction});
        }
        // Directions less than 30 degrees apart share a region.
        std::vector<int> order;
        // The limit is passed as a cosine, about 0.866 for 30 degrees. The result holds rows,
        // which are turned into path numbers because the sort command works with numbers.
        for (const std::size_t row :
             RegionTravelOrder(starts, std::cos(std::numbers::pi / 6), std::size_t(first), 1e-9, true))
            order.push_back(pathNumbers[row]);
        if (order != pathNumbers)
            push(new PathListSortCommand(this, pathNumbers, order));
    });
}

void PathListModel::onRegionReorderPathClicked(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    guarded("reordering by region", [&] {
        const int number = pathNumbers[std::size_t(row)];
        // The sequence from before the click goes into the command along with the new one, so undo
        // can bring back both the order and the numbering.
        const std::vector<int> oldSequence = regionReorderSeq;
        std::vector<int> sequence = regionReorderSeq;
        // Clicking a path that is already in the sequence moves it to the end instead of listing
        // it twice.
        sequence.erase(std::remove(sequence.begin(), sequence.end(), number), sequence.end());
        sequence.push_back(number);
        regionReorderSeq = sequence;
        emit regionReorderSeqChanged();
        emit dataChanged(index(0), index(rowCount() - 1), {});
        std::vector<int> order;
        // Clicked paths come first in click order, the others follow in their present order. For
        // paths 1, 2, 3, 4 and the sequence {4, 2} this gives 4, 2, 1, 3. Numbers no longer in the
        // list are skipped, since reorderPaths refuses an order of the wrong length.
        for (const int listed : sequence)
            if (rowOfPath(listed) >= 0)
                order.push_back(listed);
        for (const int listed : pathNumbers)
            if (std::find(sequence.begin(), sequence.end(), listed) == sequence.end())
                order.push_back(listed);
        // A click that leaves the order unchanged still extends the sequence, but adds no undo
        // step.
        if (order != pathNumbers)
            push(new PathListRegionReorderCommand(this, pathNumbers, order, oldSequence, sequence));
    });
}

// --- list invokables ---

void PathListModel::reversePath(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    guarded("reversing a path", [&] { push(new PathListReverseCommand(this, {index})); });
}

void PathListModel::reverseAllPaths()
{
    if (mfgShapes.empty())
        return;
    std::vector<int> rows(mfgShapes.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = int(i);
    // One command covers all rows, so a single undo turns them all back.
    guarded("reversing the paths", [&] { push(new PathListReverseCommand(this, std::move(rows))); });
}

void PathListModel::reverseOrder()
{
    if (rowCount() < 2)
        return;
    push(new PathListReverseOrderCommand(this));
}

void PathListModel::moveUpPath(int index)
{
    if (index <= 0 || index >= rowCount())
        return;
    push(new PathListMoveUpDownCommand(this, index, true));
}

void PathListModel::moveDownPath(int index)
{
    if (index < 0 || index + 1 >= rowCount())
        return;
    push(new PathListMoveUpDownCommand(this, index, false));
}

void PathListModel::moveToPath(int srcIndex, int dstIndex)
{
    // The path is to land directly behind dstIndex, so a source that already follows it needs no
    // move.
    if (srcIndex < 0 || dstIndex < 0 || srcIndex >= rowCount() || dstIndex >= rowCount() || srcIndex == dstIndex + 1)
        return;
    // Taking out a source from above shifts the target up by one, so its old row is the right
    // place: 1 behind 3 lands on 3. A source from below leaves the target where it is: 4 behind 1
    // lands on 2.
    push(new PathListMoveCommand(this, srcIndex, srcIndex >= dstIndex ? dstIndex + 1 : dstIndex));
}

void PathListModel::bandAddVector()
{
    if (selectedIndex < 0 || selectedIndex >= rowCount())
        return;
    // A menu opened over another path selects it without a point: the point
    // under the mouse then says where. A point of some other path would mean
    // nothing on this one.
    std::optional<PathPoint> point = selectedPathPntOpt;
    // The hovered point is accepted only if it lies on the selected row.
    if (!point && hoverPathPntOpt && hoverPathPntOpt->first == selectedIndex)
        point = hoverPathPntOpt->second;
    if (!point)
        return;
    guarded("adding a vector", [&] { push(new PathListAddVectorCommand(this, pathNumbers[selectedIndex], *point)); });
}

void PathListModel::ResetTilts()
{
    if (selectedIndex < 0)
        return;
    guarded("resetting the tilts", [&] {
        // The change is made on a copy. The command needs the untouched shape as its undo state,
        // and the list takes the new one when the command runs.
        EdgeMfgShape after = mfgShapes[selectedIndex];
        after.resetTilts();
        push(new PathListReplaceMfgShapeCommand(this, pathNumbers[selectedIndex], mfgShapes[selectedIndex],
                                                std::move(after)));
    });
}

void PathListModel::removePath(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    // The selection is dropped whichever row is removed, along with any live edit.
    clearSelection();
    push(new PathListRemoveCommand(this, index));
}

void PathListModel::splitSelectedPath()
{
    if (!isPathSplittable())
        return;
    guarded("splitting a path", [&] {
        // Row and point are read first because clearSelection resets both.
        const int row = selectedIndex;
        const PathPoint point = *splitPoint();
        clearSelection();
        if (row >= rowCount())
            return;
        // The path is cut before the macro opens, so a split that yields no pieces leaves no empty
        // undo step. The selection is gone by then in either case.
        auto pieces = mfgShapes[std::size_t(row)].split(point);
        if (!pieces)
            return;
        setEditState(Idle);
        std::vector<EdgeMfgShape> halves;
        halves.push_back(std::move(pieces->first));
        halves.push_back(std::move(pieces->second));
        stack.beginMacro(tr("Split Path"));
        try {
            push(new PathListAddCommand(this, std::move(halves)));
            // The row was found before the halves were added, so this relies on them landing
            // behind it.
            push(new PathListRemoveCommand(this, row));
        } catch (...) {
            // The macro must be closed on failure as well, or the stack would stay inside it and
            // refuse further undo. The exception then goes on to the enclosing guard.
            stack.endMacro();
            throw;
        }
        stack.endMacro();
    });
}

void PathListModel::undoPathList()
{
    if (stack.canUndo())
        guarded("undo", [&] { stack.undo(); });
}

void PathListModel::redoPathList()
{
    if (stack.canRedo())
        guarded("redo", [&] { stack.redo(); });
}

void PathListModel::clearPathListUndo()
{
    stack.clear();
}

// --- picking ---

std::optional<std::pair<int, PathListModel::PathPoint>> PathListModel::findPathByEdge(const TopoDS_Edge& edge,
                                                                                       double parameter) const
{
    // Rows are searched from the top, so if two paths run over the same edge, the upper one is
    // picked.
    for (std::size_t row = 0; row < mfgShapes.size(); ++row)
        if (const auto index = mfgShapes[row].getMfgVectorsIndex(edge))
            return std::make_pair(int(row), PathPoint{*index, parameter});
    return std::nullopt;
}

int PathListModel::findRowByVisualId(unsigned id) const
{
    const auto found = std::find(visualIds.begin(), visualIds.end(), id);
    // -1 means that the visual is not one of this list's bands.
    return found == visualIds.end() ? -1 : int(found - visualIds.begin());
}

void PathListModel::onPathPointClicked(int row, PathPoint point, std::optional<EdgeMfgShape::EVRef> reference,
                                       int button, int modifiers)
{
    if (row < 0 || row >= rowCount())
        return;
    // A hit on a vector snaps the point to that vector's own position instead of the spot under
    // the mouse.
    if (reference)
        point = mfgShapes[std::size_t(row)].pathPntFromRef(*reference);
    if (button == Qt::LeftButton) {
        if (editState == PathEndEditing) {
            // While an end is being moved, clicks on other paths are ignored and the edit goes on.
            if (row != selectedIndex)
                return;
            movePathEnd(point);
            setEditState(Idle);
            setHandleInfoVisible(false);
            // The picked point is forgotten before the edit is committed, because it was chosen on
            // the shape as it was before the end moved.
            clearVectorSelection();
            commitShapeEdit();
            return;
        }
        // In reorder mode a click adds the path to the sequence and does not select it.
        if (regionReorderMode && editState == Idle) {
            onRegionReorderPathClicked(row);
            return;
        }
        // With a vector handle up, a click on a path just closes the handle. It takes a second
        // click to select something.
        if (editState == VectorHandleShown) {
            onNothingClicked(button);
            return;
        }
        if (editState != Idle)
            return;
        selectPathItem(row);
        if (!pathEditable)
            return;
        selectedRef = reference;
        // Shift makes the previous point the anchor, so clicking A, then B and C with Shift gives
        // the range A to B and then B to C. If the row has changed, selectPathItem has already
        // cleared the old point and a single point is selected. Shift must be the sole modifier.
        if (modifiers == Qt::ShiftModifier)
            rangeAnchorPntOpt = selectedPathPntOpt;
        else
            rangeAnchorPntOpt.reset();
        selectedPathPntOpt = point;
        emit vectorSelectedChanged();
        // The task gets its own copy, since the row may change or vanish before it runs.
        const EdgeMfgShape shape = mfgShapes[std::size_t(row)];
        if (rangeAnchorPntOpt)
            pathVisSelectRange(visualIds[std::size_t(row)]);
        else
            onBand(visualIds[std::size_t(row)],
                   [shape, point](vtl::visual::VectorBandVisual& band) { band.selectVector(shape, point); });
        return;
    }
    if (button == Qt::RightButton) {
        if (!pathEditable) {
            selectPathItem(row);
            return;
        }
        // The menu opens only if some path is already selected, though not necessarily the one
        // under the mouse.
        if (selectedIndex < 0)
            return;
        // This state also stops hovers from being recorded, so hoverPathPntOpt keeps the point
        // where the menu was opened for bandAddVector.
        setEditState(PathMenuOpen);
        selectPathItem(row);
        // Selecting another row cancels a live edit, which returns to rest:
        // the menu opens all the same.
        setEditState(PathMenuOpen);
        emit openPathMenu();
    }
}

void PathListModel::onNothingClicked(int button)
{
    if (button != Qt::LeftButton)
        return;
    if (editState == Idle) {
        clearSelection();
        // Sent even when nothing was selected here, in which case clearSelection returns without a
        // signal, so the view drops its current row too.
        emit setCurrentIndex(-1);
    } else if (editState == VectorHandleShown) {
        // Closing the vector handle leaves the path selected. In the remaining states a click on
        // empty space does nothing.
        detachVectorHandle();
        setEditState(Idle);
        resetHandleHover();
    }
}

void PathListModel::onPathPointHovered(int row, PathPoint point, std::optional<EdgeMfgShape::EVRef> reference)
{
    if (row < 0 || row >= rowCount())
        return;
    if (reference)
        point = mfgShapes[std::size_t(row)].pathPntFromRef(*reference);
    if (editState == PathEndEditing) {
        // The end follows the pointer along its own path and stays put while the pointer is over
        // another.
        if (row == selectedIndex)
            movePathEnd(point);
        return;
    }
    // Hovers of handles come only while a handle is under the pointer: one
    // moved straight from a handle onto a band would keep its highlight and box.
    if (editState == VectorHandleShown)
        resetHandleHover();
    if (editState != Idle)
        return;
    if (handleType != None)
        resetHandleHover();
    // Kept for clearPathPreviewVec, which needs the row to find the band, and for bandAddVector,
    // which needs the point.
    hoverPathPntOpt = std::make_pair(row, point);
    const EdgeMfgShape shape = mfgShapes[std::size_t(row)];
    onBand(visualIds[std::size_t(row)], [shape, point](vtl::visual::VectorBandVisual& band) { band.previewVector(shape, point); });
}

void PathListModel::onNothingHovered()
{
    if (editState == Idle && hoverPathPntOpt) {
        // The preview is cleared first because it reads the row from hoverPathPntOpt.
        clearPathPreviewVec();
        hoverPathPntOpt.reset();
    }
    if (editState == Idle || editState == VectorHandleShown)
        resetHandleHover();
}

void PathListModel::interpolateSelectedVectors()
{
    if (!isVectorRangeSelected() || selectedIndex < 0)
        return;
    guarded("interpolating vectors", [&] {
        EdgeMfgShape after = mfgShapes[std::size_t(selectedIndex)];
        // If nothing could be interpolated, the copy is thrown away and no undo step appears.
        if (after.interpolateEVsInRange(*rangeAnchorPntOpt, *selectedPathPntOpt))
            push(new PathListReplaceMfgShapeCommand(this, pathNumbers[std::size_t(selectedIndex)],
                                                    mfgShapes[std::size_t(selectedIndex)], std::move(after)));
    });
}

void PathListModel::removeSelectedVectors()
{
    if (!isVectorSelected() || selectedIndex < 0)
        return;
    guarded("removing vectors", [&] {
        const EdgeMfgShape& shape = mfgShapes[std::size_t(selectedIndex)];
        PathListRemoveVectorCommand::Removed removed;
        if (rangeAnchorPntOpt) {
            // Each vector is stored with its position, so the command has what it takes to put it
            // back. References without a vector are left out.
            for (const EdgeMfgShape::EVRef& reference : shape.getEVsInRange(*rangeAnchorPntOpt, *selectedPathPntOpt)) {
                const PathPoint at = shape.pathPntFromRef(reference);
                if (const auto vector = shape.tryGetMfgVector(at))
                    removed.emplace_back(at, *vector);
            }
        } else {
            // A single point is matched with a small tolerance instead of exact equality, since
            // parameters are floating-point values. More than one vector may be found.
            removed = shape.getVectorsNearPathPoint(*selectedPathPntOpt, 1e-6);
        }
        if (!removed.empty())
            push(new PathListRemoveVectorCommand(this, pathNumbers[std::size_t(selectedIndex)], std::move(removed)));
    });
}

void PathListModel::refreshRegionReorderVisuals()
{
    for (std::size_t row = 0; row < visualIds.size(); ++row) {
        // Outside the mode the bands go back to their normal look. Inside it, clicked paths and
        // those still waiting get different looks.
        if (!regionReorderMode) {
            pathVisualClearRegionReorder(visualIds[row]);
            continue;
        }
        const bool picked = std::find(regionReorderSeq.begin(), regionReorderSeq.end(), pathNumbers[row]) !=
                            regionReorderSeq.end();
        if (picked)
            pathVisualSetRegionReorder(visualIds[row]);
        else
            pathVisualSetRegionReorderCandidate(visualIds[row]);
    }
}

// --- bands in the 3D view ---

void PathListModel::addPathVisual(unsigned id, const EdgeMfgShape& shape)
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    // The band is created in the task, with its own copy of the shape, and the anchor is looked up
    // there as well. Until it is registered, work queued through onBand finds no visual and does
    // nothing.
    scene->addRenderTask(
        [scene, id, shape] {
            // A path on no object hangs from the world.
            const unsigned anchor = shape.getAnchorId();
            vtl::visual::Visual* parent =
                anchor != 0 && scene->HasVisual(anchor) ? scene->GetVisual(anchor) : scene->GetWorldVisual();
            auto* band = new vtl::visual::VectorBandVisual(id, parent, shape);
            scene->registerVisual(band);
        },
        0);
}

void PathListModel::removePathVisual(unsigned id)
{
    if (vtl::visual::Scene* scene = vtl::visual::Scene::Get())
        scene->removeVisual(id);
}

void PathListModel::updatePathVisual(unsigned id, const EdgeMfgShape& shape)
{
    onBand(id, [shape](vtl::visual::VectorBandVisual& band) { band.updateBand(shape); });
}

void PathListModel::pathVisualSelect(unsigned id)
{
    onBand(id, [](vtl::visual::VectorBandVisual& band) { band.setSelected(); });
}

void PathListModel::pathVisualClearHighlightOrSelect(unsigned id)
{
    onBand(id, [](vtl::visual::VectorBandVisual& band) { band.clearHighlightOrSelect(); });
}

void PathListModel::pathVisualSetRegionReorder(unsigned id)
{
    onBand(id, [](vtl::visual::VectorBandVisual& band) { band.setRegionReorderSelected(); });
}

void PathListModel::pathVisualSetRegionReorderCandidate(unsigned id)
{
    onBand(id, [](vtl::visual::VectorBandVisual& band) { band.setRegionReorderCandidate(); });
}

void PathListModel::pathVisualClearRegionReorder(unsigned id)
{
    onBand(id, [](vtl::visual::VectorBandVisual& band) { band.resetAppearance(); });
}

// The selected row's shape and range as they are now, not when the task runs.
void PathListModel::pathVisSelectRange(unsigned id)
{
    // The shape comes from the selected row and not from the id, so callers must pass the id of
    // that same row.
    if (selectedIndex < 0 || selectedIndex >= rowCount() || !rangeAnchorPntOpt || !selectedPathPntOpt)
        return;
    onBand(id, [shape = mfgShapes[std::size_t(selectedIndex)], from = *rangeAnchorPntOpt,
                to = *selectedPathPntOpt](vtl::visual::VectorBandVisual& band) { band.selectRange(shape, from, to); });
}

void PathListModel::clearPathPreviewVec()
{
    // Rows may have been removed since the hover was recorded, so the row is checked again before
    // it is used.
    if (hoverPathPntOpt && hoverPathPntOpt->first < rowCount())
        onBand(visualIds[std::size_t(hoverPathPntOpt->first)],
               [](vtl::visual::VectorBandVisual& band) { band.clearPreviewVector(); });
}

void PathListModel::restorePathVisualState(int row)
{
    // Other rows carry no selection marks, so there is nothing to restore for them.
    if (row != selectedIndex)
        return;
    const unsigned id = visualIds[row];
    pathVisualSelect(id);
    const EdgeMfgShape shape = mfgShapes[row];
    if (selectedPathPntOpt && rangeAnchorPntOpt) {
        pathVisSelectRange(id);
    } else if (selectedPathPntOpt) {
        onBand(id, [shape, point = *selectedPathPntOpt](vtl::visual::VectorBandVisual& band) { band.selectVector(shape, point); });
    }
}

void PathListModel::setMfgShapes(const std::vector<std::shared_ptr<EdgeMfgShape>>& stored)
{
    std::vector<EdgeMfgShape> shapes;
    // Null entries are skipped, so the list can end up shorter than the input. Each shape is
    // copied into the model.
    for (const auto& shape : stored)
        if (shape)
            shapes.push_back(*shape);
    setMfgShapes(std::move(shapes));
}

std::vector<std::shared_ptr<vtl::task::MfgShape>> PathListModel::sharedCopies(bool featureShapesOnly) const
{
    std::vector<std::shared_ptr<vtl::task::MfgShape>> copies;
    // With the filter on, paths without a feature shape are left out, so positions in the result
    // need not match rows. Each entry is a newly made object and not the one held by the list.
    for (const auto& path : mfgShapes)
        if (!featureShapesOnly || path.hasFeatureShape())
            copies.push_back(std::make_shared<EdgeMfgShape>(path));
    return copies;
}

}  // namespace plugin::process

#include "moc_PathListModel.cpp"
