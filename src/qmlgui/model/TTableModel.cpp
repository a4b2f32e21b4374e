/*
 * Fills a table under the model's invisible root and keeps a map from ids to first-column items
 * beside it, so a row can still be found after others have moved. Cells are made with createItem,
 * collected in a list and handed to addRow; addFirstColumnItem then makes the row removable by id.
 * The root owns the added items, so rows and map entries have to go together.
 */
#include "qmlgui/model/TTableModel.h"

namespace vtl::gui {

TTableModel::TTableModel(QObject* parent)
    : QStandardItemModel(parent)
    , root(invisibleRootItem())
    , names{{Qt::DisplayRole, "display"}, {IDRole, "id"}, {TypeRole, "type"}, {CheckedRole, "checked"},
            {ListRole, "list"}}
{
}

uint TTableModel::getId(uint row)
{
    const QStandardItem* cell = row < uint(root->rowCount()) ? root->child(int(row), 0) : nullptr;
    return cell ? cell->data(IDRole).toUInt() : 0;
}

QString TTableModel::getItemName(uint row, uint column)
{
    if (row >= uint(root->rowCount()) || column >= uint(root->columnCount()))
        return {};
    const QStandardItem* cell = root->child(int(row), int(column));
    return cell ? cell->data(Qt::DisplayRole).toString() : QString();
}

// The new item has no owner until its list goes to addRow.
QStandardItem* TTableModel::createItem(QList<QStandardItem*>& row, const QString& text, ItemType type)
{
    auto* item = new QStandardItem(text);
    item->setData(QVariant::fromValue(type), TypeRole);
    row.append(item);
    return item;
}

void TTableModel::addRow(const QList<QStandardItem*>& items)
{
    root->appendRow(items);
}

void TTableModel::addFirstColumnItem(uint id, QStandardItem* item)
{
    firstColumnItems.try_emplace(id, item);
}

void TTableModel::removeItem(uint id)
{
    const auto found = firstColumnItems.find(id);
    if (found == firstColumnItems.end())
        return;
    // The row's position now: rows removed earlier moved it up.
    const QModelIndex index = found->second->index();
    // The entry goes first, because removing the row deletes the item it points to.
    firstColumnItems.erase(found);
    if (index.isValid())
        root->removeRow(index.row());
}

void TTableModel::clearData()
{
    firstColumnItems.clear();
    root->removeRows(0, root->rowCount());
}

QHash<int, QByteArray> TTableModel::roleNames() const
{
    return names;
}

} // namespace vtl::gui

#include "moc_TTableModel.cpp"
