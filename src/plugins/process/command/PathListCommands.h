/*
 * Declares the undoable edits of the path list, each holding a model pointer plus the data for
 * both directions. Some keep before and after values, some keep a single set of arguments because
 * the edit undoes itself or can be run backwards, and those that add or remove paths keep whole
 * entries. The stack runs redo on push and then undoes and redoes in strict order, so a stored row
 * fits the list again whenever its command runs.
 */
#pragma once

#include "task/EdgeMfgShape.h"

#include <QUndoCommand>

#include <optional>
#include <utility>
#include <vector>

namespace plugin::process {

class PathListModel;

// The undo commands of the path list, pushed onto the list's own stack.
// They change the list only through its row primitives; those that change a
// shape find it by path number, those that move, add or remove rows work by
// row and rely on the stack's order.

class PathListMoveCommand : public QUndoCommand
{
public:
    PathListMoveCommand(PathListModel* model, int from, int to);
    ~PathListMoveCommand() override;
    void undo() override;
    void redo() override;

private:
    // Not owned and not checked before use, so the model must outlive the commands.
    PathListModel* model;
    int from;
    int to;
};

// A move by one row, stored as the starting row and a direction; the other end is derived.
class PathListMoveUpDownCommand : public QUndoCommand
{
public:
    PathListMoveUpDownCommand(PathListModel* model, int row, bool up);
    ~PathListMoveUpDownCommand() override;
    void undo() override;
    void redo() override;

private:
    // Row 4 gives 3 going up and 5 going down. The result is not range-checked, so the caller must
    // not move the first row up or the last one down.
    int other() const { return up ? row - 1 : row + 1; }

    PathListModel* model;
    int row;
    bool up;
};

// Undo passes the same rows as redo, so reversing paths must not change which rows they occupy.
class PathListReverseCommand : public QUndoCommand
{
public:
    PathListReverseCommand(PathListModel* model, std::vector<int> rows);
    ~PathListReverseCommand() override;
    void undo() override;
    void redo() override;

private:
    PathListModel* model;
    std::vector<int> rows;
};

class PathListReverseOrderCommand : public QUndoCommand
{
public:
    explicit PathListReverseOrderCommand(PathListModel* model);
    ~PathListReverseOrderCommand() override;
    void undo() override;
    void redo() override;

private:
    PathListModel* model;
};

// Changes two things together, the row order and the region reorder sequence, so it keeps a before
// and an after of each.
class PathListRegionReorderCommand : public QUndoCommand
{
public:
    PathListRegionReorderCommand(PathListModel* model, std::vector<int> oldOrder, std::vector<int> newOrder,
                                 std::vector<int> oldSequence, std::vector<int> newSequence);
    ~PathListRegionReorderCommand() override;
    void undo() override;
    void redo() override;

private:
    PathListModel* model;
    std::vector<int> oldOrder;
    std::vector<int> newOrder;
    std::vector<int> oldSequence;
    std::vector<int> newSequence;
};

class PathListSortCommand : public QUndoCommand
{
public:
    PathListSortCommand(PathListModel* model, std::vector<int> oldOrder, std::vector<int> newOrder);
    ~PathListSortCommand() override;
    void undo() override;
    void redo() override;

private:
    PathListModel* model;
    std::vector<int> oldOrder;
    std::vector<int> newOrder;
};

// Keeps the whole shape from both sides, so neither direction has to compute anything.
class PathListReplaceMfgShapeCommand : public QUndoCommand
{
public:
    PathListReplaceMfgShapeCommand(PathListModel* model, int pathNumber, vtl::task::EdgeMfgShape before,
                                   vtl::task::EdgeMfgShape after);
    ~PathListReplaceMfgShapeCommand() override;
    void undo() override;
    void redo() override;

private:
    PathListModel* model;
    int pathNumber;
    vtl::task::EdgeMfgShape before;
    vtl::task::EdgeMfgShape after;
};

// Appends the paths; their numbers and band ids are fixed here, so every
// redo brings them back as they were.
class PathListAddCommand : public QUndoCommand
{
public:
    PathListAddCommand(PathListModel* model, std::vector<vtl::task::EdgeMfgShape> shapes);
    ~PathListAddCommand() override;
    void undo() override;
    void redo() override;

private:
    PathListModel* model;
    // Row count at construction, hence the first new row; the list must not change length between
    // construction and push.
    int row;
    std::vector<vtl::task::EdgeMfgShape> shapes;
    std::vector<int> pathNumbers;
    std::vector<unsigned> visualIds;
};

// Redo after undo puts back the exact vector the first redo computed.
class PathListAddVectorCommand : public QUndoCommand
{
public:
    PathListAddVectorCommand(PathListModel* model, int pathNumber, vtl::task::EdgeMfgShape::PathPoint point);
    ~PathListAddVectorCommand() override;
    void undo() override;
    void redo() override;

private:
    PathListModel* model;
    int pathNumber;
    vtl::task::EdgeMfgShape::PathPoint point;
    // Empty until the first redo has computed it, then kept through undo; its presence tells a
    // later redo to insert instead of compute.
    std::optional<vtl::geometry::MfgVector> added;
};

class PathListRemoveVectorCommand : public QUndoCommand
{
public:
    using Removed = std::vector<std::pair<vtl::task::EdgeMfgShape::PathPoint, vtl::geometry::MfgVector>>;

    PathListRemoveVectorCommand(PathListModel* model, int pathNumber, Removed removed);
    ~PathListRemoveVectorCommand() override;
    void undo() override;
    void redo() override;

private:
    PathListModel* model;
    int pathNumber;
    // Filled by the caller before the first redo, as the command itself saves no vectors from the
    // model.
    Removed removed;
};

class PathListRemoveCommand : public QUndoCommand
{
public:
    PathListRemoveCommand(PathListModel* model, int row);
    ~PathListRemoveCommand() override;
    void undo() override;
    void redo() override;

private:
    PathListModel* model;
    int row;
    // One entry in each list: insertPaths takes lists, and all three must describe the same path.
    std::vector<vtl::task::EdgeMfgShape> shapes;
    std::vector<int> pathNumbers;
    std::vector<unsigned> visualIds;
};

}  // namespace plugin::process
