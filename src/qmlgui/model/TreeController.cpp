#include "qmlgui/model/TreeController.h"

#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeStorage.h"

#include "common/AppLogger.h"

#include <cassert>

namespace vtl::gui {

TreeItem* TreeController::appendItem(TreeItem* parent, const QString& name, TreeItemType type,
                                     std::optional<unsigned> id, QHash<int, QVariant> roles)
{
    return createItem(parent, CreateParams{name, type, id, std::move(roles)}, std::nullopt);
}

TreeItem* TreeController::insertItem(TreeItem* parent, const QString& name, TreeItemType type, unsigned row,
                                     std::optional<unsigned> id, QHash<int, QVariant> roles)
{
    return createItem(parent, CreateParams{name, type, id, std::move(roles)}, static_cast<int>(row));
}

TreeItem* TreeController::createItem(TreeItem* parent, const CreateParams& params, std::optional<int> position)
{
    if (!parent)
        return nullptr;
    // A node registered and then refused would leave a dangling index entry.
    if (position && (*position < 0 || *position > parent->childCount()))
        return nullptr;
    auto item = std::make_unique<TreeItem>(params.name);
    initItem(item.get(), params);
    registerIfNeeded(item.get(), params.id);
    TreeItem* created = item.get();
    if (position)
        parent->insertChild(*position, std::move(item));
    else
        parent->appendChild(std::move(item));
    return created;
}

void TreeController::initItem(TreeItem* item, const CreateParams& params)
{
    item->setText(params.name);
    item->setItemType(static_cast<int>(params.type));
    for (auto it = params.roles.cbegin(); it != params.roles.cend(); ++it)
        item->setData(it.value(), it.key());
}

void TreeController::registerIfNeeded(TreeItem* item, std::optional<unsigned> id)
{
    if (!id || *id == 0)
        return;
    storage.registerItem(*id, item);
    item->setId(*id);
}

void TreeController::setItemName(TreeModel& model, unsigned id, const QString& name)
{
    TreeItem* item = storage.findById(id);
    if (item && model.indexFromItem(item).isValid())
        item->setText(name);
}

void TreeController::setItemType(TreeModel& model, unsigned id, TreeItemType type)
{
    TreeItem* item = storage.findById(id);
    if (item && model.indexFromItem(item).isValid())
        item->setItemType(static_cast<int>(type));
}

void TreeController::setItemData(TreeModel& model, TreeItem* item, const QVariant& value, int role)
{
    if (!item)
        return;
    switch (role) {
    case TreeModel::CheckStateRole:
        setItemCheckState(item, static_cast<Qt::CheckState>(value.toInt()));
        return;
    case TreeModel::VisibilityRole:
        setItemVisible(item, value.toBool());
        return;
    case TreeModel::StatusRole:
        setItemStatus(item, value.toString());
        return;
    case TreeModel::ListIndexRole:
        setItemListIndex(item, value.toInt());
        return;
    case TreeModel::PcInvisibleRole:
        setItemPCInvisible(item, value.toBool());
        return;
    default:
        setItemDataRole(model, item, value, role);
    }
}

void TreeController::setItemCheckState(TreeItem* item, Qt::CheckState state)
{
    if (item)
        item->setCheckState(state);
}

void TreeController::setItemVisible(TreeItem* item, bool visible)
{
    if (item)
        item->setVisible(visible);
}

void TreeController::setItemStatus(TreeItem* item, const QString& status)
{
    if (item)
        item->setStatus(status);
}

void TreeController::setItemListIndex(TreeItem* item, int index)
{
    if (item)
        item->setListIndex(index);
}

void TreeController::setItemPCInvisible(TreeItem* item, bool invisible)
{
    if (item)
        item->setPcInvisible(invisible);
}

void TreeController::setItemDataRole(TreeModel&, TreeItem* item, const QVariant& value, int role)
{
    if (item)
        item->setData(value, role);
}

TreeItem* TreeController::moveItem(TreeModel& model, unsigned id, unsigned newParentId)
{
    TreeItem* newParent = newParentId != 0 ? storage.findById(newParentId) : nullptr;
    return moveItemUnder(model, storage.findById(id), newParent ? newParent : storage.root());
}

TreeItem* TreeController::moveItemUnder(TreeModel& model, TreeItem* item, TreeItem* newParent)
{
    if (!item || !newParent)
        return nullptr;
    TreeItem* oldParent = item->parentItem();
    const int row = item->row();
    if (!oldParent || row < 0)
        return nullptr;
    // Under itself the node would be cut off from the tree with its subtree.
    for (const TreeItem* up = newParent; up; up = up->parentItem())
        if (up == item)
            return nullptr;

    model.beginRemoveRows(model.indexFromItem(oldParent), row, row);
    std::unique_ptr<TreeItem> taken = oldParent->takeChild(row);
    model.endRemoveRows();

    const int last = newParent->childCount();
    model.beginInsertRows(model.indexFromItem(newParent), last, last);
    newParent->appendChild(std::move(taken));
    model.endInsertRows();

    model.setupItemCallback(item);
    return item;
}

void TreeController::unregisterSubtree(TreeItem* item)
{
    eraseChildrenRecursively(item);
    storage.unregisterItem(item->getId());
}

void TreeController::removeItem(TreeModel& model, unsigned id)
{
    TreeItem* item = storage.findById(id);
    if (!item)
        return;
    TreeItem* parent = item->parentItem();
    const int row = item->row();
    if (!parent || row < 0)
        return;
    model.beginRemoveRows(model.indexFromItem(parent), row, row);
    eraseChildrenRecursively(item);
    parent->removeChild(row);
    storage.unregisterItem(id);
    model.endRemoveRows();
}

void TreeController::removeChildren(TreeModel& model, unsigned id)
{
    TreeItem* item = storage.findById(id);
    if (!item || item->childCount() == 0)
        return;
    const int count = item->childCount();
    model.beginRemoveRows(model.indexFromItem(item), 0, count - 1);
    for (int row = 0; row < count; ++row)
        unregisterSubtree(item->child(row));
    for (int row = count - 1; row >= 0; --row)
        item->removeChild(row);
    model.endRemoveRows();
}

void TreeController::eraseChildrenRecursively(TreeItem* item)
{
    if (!item)
        return;
    for (int row = 0; row < item->childCount(); ++row) {
        TreeItem* child = item->child(row);
        if (child->getId() != 0)
            storage.unregisterItem(child->getId());
        eraseChildrenRecursively(child);
    }
}

void TreeController::setCheckStateRecursively(TreeModel& model, const QModelIndex& index, Qt::CheckState state)
{
    TreeItem* item = model.itemFromIndex(index);
    if (!item || item == storage.root())
        return;
    // QML passes plain numbers: a partial state cannot be pushed down a subtree.
    if (state != Qt::Checked && state != Qt::Unchecked) {
        AppLogger::inst().warn("A check state can only be set to checked or unchecked with its subtree");
        return;
    }
    const int column = index.column();
    model.beginSetCheckStateRecursively(item);
    model.setItemCheckState(item, state);
    updateChildrenSyncCheck(model, item, state);
    for (TreeItem* up = item->parentItem(); up && up != storage.root(); up = up->parentItem())
        if (!updateParentSyncCheck(model, up, column))
            break;
    model.endSetCheckStateRecursively(item);
}

void TreeController::setCheckStateRecursively(TreeModel& model, int id, Qt::CheckState state)
{
    TreeItem* item = storage.findById(static_cast<unsigned>(id));
    if (!item)
        return;
    const QModelIndex index = model.indexFromItem(item);
    if (index.isValid())
        setCheckStateRecursively(model, index, state);
}

void TreeController::setCheckStateRecursivelyByType(TreeModel& model, int type, int taskId, Qt::CheckState state)
{
    TreeItem* root = storage.root();
    for (int row = 0; row < root->childCount(); ++row) {
        TreeItem* task = root->child(row);
        if (task->data(TreeModel::TaskIdRole).toUInt() != static_cast<unsigned>(taskId))
            continue;
        for (int i = 0; i < task->childCount(); ++i) {
            TreeItem* group = task->child(i);
            if (group->getItemType() != type)
                continue;
            const QModelIndex index = model.indexFromItem(group);
            if (!index.isValid())
                continue;
            setCheckStateRecursively(model, index, state);
            return;
        }
    }
}

bool TreeController::updateParentSyncCheck(TreeModel& model, TreeItem* parent, int column)
{
    assert(parent && "parent");
    int checked = 0;
    int unchecked = 0;
    const int count = parent->childCount();
    for (int row = 0; row < count; ++row) {
        const Qt::CheckState state = parent->child(row)->getCheckState();
        checked += state == Qt::Checked;
        unchecked += state == Qt::Unchecked;
    }
    const Qt::CheckState state = checked == count     ? Qt::Checked
                                 : unchecked == count ? Qt::Unchecked
                                                      : Qt::PartiallyChecked;
    // Every column of a row holds the same node: the one of `column` is the
    // parent itself.
    (void)column;
    if (parent->getCheckState() == state)
        return false;
    model.setItemCheckState(parent, state);
    return true;
}

void TreeController::updateChildrenSyncCheck(TreeModel& model, TreeItem* item, Qt::CheckState state)
{
    assert((state == Qt::Checked || state == Qt::Unchecked) && "state == Qt::Checked || state == Qt::Unchecked");
    for (int row = 0; row < item->childCount(); ++row) {
        TreeItem* child = item->child(row);
        model.setItemCheckState(child, state);
        updateChildrenSyncCheck(model, child, state);
    }
}

} // namespace vtl::gui
