#pragma once

#include "qmlgui/model/TreeItemType.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

class QModelIndex;

namespace vtl::gui {

class TreeItem;
class TreeModel;
class TreeStorage;

// Every edit of an object tree that keeps the nodes, the id index and the
// model's row signals in step: creation, renaming, moves, removals and
// tri-state check propagation. Plain and GUI-thread only; one per model.
class TreeController
{
public:
    struct CreateParams
    {
        QString name;
        TreeItemType type = TreeItemType::UnknownType;
        std::optional<unsigned> id;
        QHash<int, QVariant> roles;
    };

    explicit TreeController(TreeStorage& storage) : storage(storage) {}

    // Called by the model inside its row-insertion bracket. A null parent
    // gives null; a taken id throws std::logic_error before anything is
    // attached or registered.
    TreeItem* appendItem(TreeItem* parent, const QString& name, TreeItemType type, std::optional<unsigned> id,
                         QHash<int, QVariant> roles);
    // A row outside 0..childCount() gives null and registers nothing.
    TreeItem* insertItem(TreeItem* parent, const QString& name, TreeItemType type, unsigned row,
                         std::optional<unsigned> id, QHash<int, QVariant> roles);

    void setItemName(TreeModel& model, unsigned id, const QString& name);
    void setItemType(TreeModel& model, unsigned id, TreeItemType type);
    // Roles 356..360 set the view state; every other role a value.
    void setItemData(TreeModel& model, TreeItem* item, const QVariant& value, int role);
    void setItemCheckState(TreeItem* item, Qt::CheckState state);
    void setItemVisible(TreeItem* item, bool visible);
    void setItemStatus(TreeItem* item, const QString& status);
    void setItemListIndex(TreeItem* item, int index);
    void setItemPCInvisible(TreeItem* item, bool invisible);
    void setItemDataRole(TreeModel& model, TreeItem* item, const QVariant& value, int role);

    // To the end of the new parent's children (the top level for 0 or an id
    // without a node). Null when the id has no node, or when the new parent
    // is the node or lies below it (the tree is then unchanged).
    TreeItem* moveItem(TreeModel& model, unsigned id, unsigned newParentId);
    // The same for a node and a parent node, which may carry no id.
    TreeItem* moveItemUnder(TreeModel& model, TreeItem* item, TreeItem* newParent);
    void removeItem(TreeModel& model, unsigned id);
    void removeChildren(TreeModel& model, unsigned id);
    // Unregisters every descendant (not the item itself); destroys nothing.
    void eraseChildrenRecursively(TreeItem* item);

    // `state` is checked or unchecked: the node and its subtree take it, the
    // ancestors are recomputed up to the first that does not change.
    void setCheckStateRecursively(TreeModel& model, const QModelIndex& index, Qt::CheckState state);
    void setCheckStateRecursively(TreeModel& model, int id, Qt::CheckState state);
    // From the first child of kind `type` under the top-level row whose task
    // id is `taskId`.
    void setCheckStateRecursivelyByType(TreeModel& model, int type, int taskId, Qt::CheckState state);
    // True when the parent's state changed.
    bool updateParentSyncCheck(TreeModel& model, TreeItem* parent, int column);
    void updateChildrenSyncCheck(TreeModel& model, TreeItem* item, Qt::CheckState state);

private:
    TreeItem* createItem(TreeItem* parent, const CreateParams& params, std::optional<int> position);
    static void initItem(TreeItem* item, const CreateParams& params);
    void registerIfNeeded(TreeItem* item, std::optional<unsigned> id);
    void unregisterSubtree(TreeItem* item);

    TreeStorage& storage;
};

} // namespace vtl::gui
