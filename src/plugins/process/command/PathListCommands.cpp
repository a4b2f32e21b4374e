/*
 * Implements the path list's undo commands as thin calls into PathListModel, with the data for
 * both directions captured at construction or, for an added vector, in the first redo. QUndoStack
 * calls redo on push, so constructors leave the rows alone and the first redo makes the change.
 * Vector edits share one pattern: find the row by path number, copy the shape, change the copy and
 * hand it back through setVectorsOfPath, so a step that returns early leaves the model as it was.
 */
#include "plugins/process/command/PathListCommands.h"

#include "plugins/process/model/PathListModel.h"

#include "sdformat/SdfManager.h"

#include <algorithm>
#include <stdexcept>

namespace plugin::process {


PathListMoveCommand::PathListMoveCommand(PathListModel* model, int from, int to) : model(model), from(from), to(to) {}
PathListMoveCommand::~PathListMoveCommand() = default;
// Swapping the ends inverts the move only if `to` is the row the path ends up in: 2 to 5 is undone
// by 5 to 2.
void PathListMoveCommand::undo() { model->movePath(to, from); }
void PathListMoveCommand::redo() { model->movePath(from, to); }

PathListMoveUpDownCommand::PathListMoveUpDownCommand(PathListModel* model, int row, bool up)
    : model(model), row(row), up(up)
{
}
PathListMoveUpDownCommand::~PathListMoveUpDownCommand() = default;
// Moving row 3 up calls movePath(3, 2); undo calls movePath(2, 3).
void PathListMoveUpDownCommand::undo() { model->movePath(other(), row); }
void PathListMoveUpDownCommand::redo() { model->movePath(row, other()); }

PathListReverseCommand::PathListReverseCommand(PathListModel* model, std::vector<int> rows)
    : model(model), rows(std::move(rows))
{
}
PathListReverseCommand::~PathListReverseCommand() = default;
// Relies on a second reversal of the same rows cancelling the first, so undo and redo are the same
// call.
void PathListReverseCommand::undo() { model->reversePaths(rows); }
void PathListReverseCommand::redo() { model->reversePaths(rows); }

PathListReverseOrderCommand::PathListReverseOrderCommand(PathListModel* model) : model(model) {}
PathListReverseOrderCommand::~PathListReverseOrderCommand() = default;
void PathListReverseOrderCommand::undo() { model->reverseOrderOfPaths(); }
void PathListReverseOrderCommand::redo() { model->reverseOrderOfPaths(); }

PathListRegionReorderCommand::PathListRegionReorderCommand(PathListModel* model, std::vector<int> oldOrder,
                                                           std::vector<int> newOrder, std::vector<int> oldSequence,
                                                           std::vector<int> newSequence)
    : model(model),
      oldOrder(std::move(oldOrder)),
      newOrder(std::move(newOrder)),
      oldSequence(std::move(oldSequence)),
      newSequence(std::move(newSequence))
{
}
PathListRegionReorderCommand::~PathListRegionReorderCommand() = default;
void PathListRegionReorderCommand::undo()
{
    // The region sequence is separate from the row order, so both have to be set back, in the same
    // order of calls as in redo.
    model->setRegionReorderSeq(oldSequence);
    model->reorderPaths(oldOrder);
}
void PathListRegionReorderCommand::redo()
{
    model->setRegionReorderSeq(newSequence);
    model->reorderPaths(newOrder);
}

PathListSortCommand::PathListSortCommand(PathListModel* model, std::vector<int> oldOrder, std::vector<int> newOrder)
    : model(model), oldOrder(std::move(oldOrder)), newOrder(std::move(newOrder))
{
}
PathListSortCommand::~PathListSortCommand() = default;
// Nothing here inverts newOrder: the caller must supply an oldOrder that, applied to the sorted
// list, gives the former one.
void PathListSortCommand::undo() { model->reorderPaths(oldOrder); }
void PathListSortCommand::redo() { model->reorderPaths(newOrder); }

PathListReplaceMfgShapeCommand::PathListReplaceMfgShapeCommand(PathListModel* model, int pathNumber,
                                                               vtl::task::EdgeMfgShape before, vtl::task::EdgeMfgShape after)
    : model(model), pathNumber(pathNumber), before(std::move(before)), after(std::move(after))
{
}
PathListReplaceMfgShapeCommand::~PathListReplaceMfgShapeCommand() = default;
void PathListReplaceMfgShapeCommand::undo() { model->replaceMfgShape(pathNumber, before); }
void PathListReplaceMfgShapeCommand::redo() { model->replaceMfgShape(pathNumber, after); }

PathListAddCommand::PathListAddCommand(PathListModel* model, std::vector<vtl::task::EdgeMfgShape> shapes)
    : model(model), row(model->rowCount()), shapes(std::move(shapes))
{
    // The parameter hides the member and has been moved from, hence this->. One number and one id
    // are drawn per shape, so the three lists stay parallel.
    for (std::size_t i = 0; i < this->shapes.size(); ++i) {
        pathNumbers.push_back(model->nextPathNumber());
        visualIds.push_back(sdf::SdfManager::GenerateTransientId());
    }
}
PathListAddCommand::~PathListAddCommand() = default;
// With 4 rows at construction and 2 shapes, redo inserts at row 4 and undo removes 2 rows from row
// 4 on.
void PathListAddCommand::undo() { model->removePaths(row, int(shapes.size())); }
void PathListAddCommand::redo() { model->insertPaths(row, shapes, pathNumbers, visualIds); }

PathListAddVectorCommand::PathListAddVectorCommand(PathListModel* model, int pathNumber,
                                                   vtl::task::EdgeMfgShape::PathPoint point)
    : model(model), pathNumber(pathNumber), point(point)
{
}
PathListAddVectorCommand::~PathListAddVectorCommand() = default;

void PathListAddVectorCommand::redo()
{
    const int row = model->rowOfPath(pathNumber);
    if (row < 0)
        return;
    vtl::task::EdgeMfgShape shape = model->getMfgShapes()[row];
    if (added) {
        shape.insertVectorRaw(point, *added);
    } else {
        shape.addVector(point);
        const auto& vectors = shape.getMfgVectors().at(point.edgeIndex).vectors;
        // The binary search needs the vectors sorted by param. With 0.2, 0.5 and 0.9, a point at
        // 0.5 stops at 0.5 and matches; were it absent, the search would stop at 0.9 and throw
        // before the model is touched. The comparison is exact, so addVector must store the param
        // unrounded.
        const auto found = std::lower_bound(vectors.begin(), vectors.end(), point.param,
                                            [](const vtl::geometry::MfgVector& v, double u) { return v.param < u; });
        if (found == vectors.end() || found->param != point.param)
            throw std::runtime_error("Cannot find the added MfgVector");
        added = *found;
    }
    model->setVectorsOfPath(row, std::move(shape));
}

void PathListAddVectorCommand::undo()
{
    // Without a stored vector no redo took effect, so there is nothing to take back.
    const int row = model->rowOfPath(pathNumber);
    if (row < 0 || !added)
        return;
    vtl::task::EdgeMfgShape shape = model->getMfgShapes()[row];
    // Passes a tolerance of 1e-6, unlike the exact comparison in redo; when nothing is removed the
    // list stays unchanged.
    if (!shape.removeVector(point, 1e-6))
        return;
    model->setVectorsOfPath(row, std::move(shape));
}

PathListRemoveVectorCommand::PathListRemoveVectorCommand(PathListModel* model, int pathNumber, Removed removed)
    : model(model), pathNumber(pathNumber), removed(std::move(removed))
{
}
PathListRemoveVectorCommand::~PathListRemoveVectorCommand() = default;

void PathListRemoveVectorCommand::redo()
{
    const int row = model->rowOfPath(pathNumber);
    if (row < 0 || removed.empty())
        return;
    vtl::task::EdgeMfgShape shape = model->getMfgShapes()[row];
    // All points go in one call, so the shape is handed back once or, if removeVectors returns
    // false, not at all.
    std::vector<vtl::task::EdgeMfgShape::PathPoint> points;
    for (const auto& entry : removed)
        points.push_back(entry.first);
    if (!shape.removeVectors(points, 1e-6))
        return;
    model->setVectorsOfPath(row, std::move(shape));
}

void PathListRemoveVectorCommand::undo()
{
    const int row = model->rowOfPath(pathNumber);
    if (row < 0)
        return;
    vtl::task::EdgeMfgShape shape = model->getMfgShapes()[row];
    // Stored vectors are put back as they were, each at its own point, instead of being computed
    // anew by addVector.
    for (const auto& [at, vector] : removed)
        shape.insertVectorRaw(at, vector);
    model->setVectorsOfPath(row, std::move(shape));
}

PathListRemoveCommand::PathListRemoveCommand(PathListModel* model, int row) : model(model), row(row)
{
    // Copied before the first redo, because that takes the row out of the model and undo needs all
    // three to insert it again.
    shapes.push_back(model->getMfgShapes().at(row));
    pathNumbers.push_back(model->getPathNumbers().at(row));
    visualIds.push_back(model->getVisualIds().at(row));
}
PathListRemoveCommand::~PathListRemoveCommand() = default;
void PathListRemoveCommand::undo() { model->insertPaths(row, shapes, pathNumbers, visualIds); }
void PathListRemoveCommand::redo() { model->removePaths(row, 1); }

}  // namespace plugin::process
