/*
 * Keeps two views of the path table's columns in step: a tree of the column kinds on offer,
 * grouped by category, and the ordered list of those shown. The list is the single source of
 * truth; the tree stores no ticks and asks the list whenever a check state is read. A tick set in
 * the tree goes through setShown to the list, and a row removed in the list calls back
 * refreshCheckState so that the tree's boxes are read again. Both reach each other through the
 * owning PathTableModel, which therefore has to hold both before either is used.
 */
#include "plugins/process/model/PathColumnModels.h"

#include "plugins/process/model/PathTableModel.h"

#include "qmlgui/SignalAssistant.h"

#include <cassert>
#include <memory>

namespace plugin::process {

using PathColumnType = PathColumn::Type;
using Category = PathTableModel::ColumnCategory;

// The position is searched for among the siblings and not stored. An item without a parent, the
// root, answers 0.
int ColumnTreeItem::row() const
{
    if (!parentItem)
        return 0;
    for (int i = 0; i < parentItem->childCount(); ++i) {
        if (parentItem->child(i) == this)
            return i;
    }
    assert(false && "an item is missing from its parent");
    return -1;
}

// An index outside 0 to childCount() - 1 gives null, which index() turns into an invalid model
// index.
ColumnTreeItem* ColumnTreeItem::child(int i) const
{
    return i >= 0 && i < childCount() ? children[std::size_t(i)].get() : nullptr;
}

// Searches the direct children alone; their QVariant must hold the same type as the one asked for,
// so callers wrap the enumerator itself and not its int.
ColumnTreeItem* ColumnTreeItem::findChild(const QVariant& value) const
{
    for (const auto& item : children) {
        if (item->itemData == value)
            return item.get();
    }
    return nullptr;
}

// --- available columns ---

AvailableColumnsModel::AvailableColumnsModel(PathTableModel* owner_)
    : QAbstractItemModel(owner_), rootItem(std::make_unique<ColumnTreeItem>(QStringLiteral("root"), nullptr)),
      owner(owner_)
{
    // The tree is filled once here and keeps its shape afterwards, which is what lets model
    // indexes carry raw item pointers.
    for (const auto& [category, types] : PathTableModel::ColumnCategories()) {
        beginInsertRows({}, rootItem->childCount(), rootItem->childCount());
        auto item = std::make_unique<ColumnTreeItem>(QVariant::fromValue(category), rootItem.get());
        for (const PathColumnType type : types)
            item->appendChild(std::make_unique<ColumnTreeItem>(QVariant::fromValue(type), item.get()));
        // Moving the unique_ptr leaves the item at its address, so the parent pointers its
        // children took above stay right.
        rootItem->appendChild(std::move(item));
        endInsertRows();
    }
}

AvailableColumnsModel::~AvailableColumnsModel() = default;

// The invalid index stands for the root, so top-level questions need no case of their own.
ColumnTreeItem* AvailableColumnsModel::itemOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<ColumnTreeItem*>(index.internalPointer()) : rootItem.get();
}

QModelIndex AvailableColumnsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    ColumnTreeItem* child = itemOf(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex AvailableColumnsModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    ColumnTreeItem* parentItem = itemOf(index)->parent();
    // Categories hang below the hidden root, which has no index; they report an invalid parent,
    // and the rest of this class tells categories from kinds by that.
    if (!parentItem || parentItem == rootItem.get())
        return {};
    return createIndex(parentItem->row(), 0, parentItem);
}

int AvailableColumnsModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 of a row has children.
    return parent.column() > 0 ? 0 : itemOf(parent)->childCount();
}

int AvailableColumnsModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant AvailableColumnsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ColumnTreeItem* item = itemOf(index);
    // Decides which enum the item's QVariant holds; value() with the wrong one would give a
    // default value.
    const bool isCategory = !index.parent().isValid();
    switch (role) {
    case Qt::DisplayRole:
        return isCategory ? PathTableModel::CategoryText(item->data().value<Category>())
                          : PathColumn::HeaderText(item->data().value<PathColumnType>());
    case ColumnTypeRole:
        return item->data();
    case CheckStateRole: {
        const ShownColumnsModel* shown = owner->shownColumnsModel();
        if (!isCategory)
            return int(shown->hasColumn(item->data().value<PathColumnType>()) ? Qt::Checked : Qt::Unchecked);
        // A category is ticked when all its kinds are shown. With two kinds and one of them shown
        // it reads Unchecked, not partially checked.
        for (int i = 0; i < item->childCount(); ++i) {
            if (!shown->hasColumn(item->child(i)->data().value<PathColumnType>()))
                return int(Qt::Unchecked);
        }
        return int(Qt::Checked);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> AvailableColumnsModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractItemModel::roleNames();
    roles.insert(ColumnTypeRole, "columnType");
    roles.insert(CheckStateRole, "checkState");
    return roles;
}

QModelIndex AvailableColumnsModel::getIndexByColumnType(const QVariant& typeValue) const
{
    // QML passes the kind as a plain number; it has to become the enumerator again before
    // findChild can match it.
    const QVariant wanted = QVariant::fromValue(PathColumnType(typeValue.toInt()));
    for (int i = 0; i < rootItem->childCount(); ++i) {
        ColumnTreeItem* category = rootItem->child(i);
        if (ColumnTreeItem* found = category->findChild(wanted))
            return createIndex(found->row(), 0, found);
    }
    assert(false && "a column kind in no category");
    return {};
}

// PartiallyChecked changes nothing. Neither list call refreshes the tree, so the caller has to
// emit dataChanged itself.
void AvailableColumnsModel::setShown(PathColumnType type, Qt::CheckState state)
{
    if (state == Qt::Checked)
        owner->shownColumnsModel()->addColumn(type);
    else if (state == Qt::Unchecked)
        owner->shownColumnsModel()->removeColumn(type);
}

void AvailableColumnsModel::updateCheckState(const QModelIndex& index, Qt::CheckState checkState)
{
    assert(index.isValid());
    if (!index.isValid())
        return;
    const QList<int> roles{CheckStateRole};
    ColumnTreeItem* item = itemOf(index);
    if (!index.parent().isValid()) {
        const auto& categories = PathTableModel::ColumnCategories();
        const auto found = categories.find(item->data().value<Category>());
        if (found != categories.end()) {
            // Kinds already in the wanted state are left alone by the list, so ticking a
            // half-shown category keeps the shown ones in place and appends the others.
            for (const PathColumnType type : found->second)
                setShown(type, checkState);
        }
        if (item->childCount() > 0)
            emit dataChanged(this->index(0, 0, index), this->index(item->childCount() - 1, 0, index), roles);
    } else {
        setShown(item->data().value<PathColumnType>(), checkState);
        // One kind more or less can flip the box of its category, so that row is announced too.
        emit dataChanged(index.parent(), index.parent(), roles);
    }
    emit dataChanged(index, index, roles);
}

// Call it after the shown list has changed: views answer dataChanged by reading the state again,
// and that reads the list.
void AvailableColumnsModel::refreshCheckState(PathColumnType type)
{
    const QModelIndex row = getIndexByColumnType(int(type));
    if (!row.isValid())
        return;
    const QList<int> roles{CheckStateRole};
    emit dataChanged(row, row, roles);
    emit dataChanged(row.parent(), row.parent(), roles);
}

// --- shown columns ---

ShownColumnsModel::ShownColumnsModel(PathTableModel* owner_) : QAbstractListModel(owner_), owner(owner_)
{
    // The table's first column is fixed and not offered here, so headers A, B, C give the rows B,
    // C. The owner's headers must be filled before this model is made.
    shown = owner->headers().mid(1);
}

int ShownColumnsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown.size());
}

QVariant ShownColumnsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shown.size())
        return {};
    if (role == Qt::DisplayRole)
        return PathColumn::HeaderText(shown[index.row()]);
    if (role == ColumnTypeRole)
        return QVariant::fromValue(shown[index.row()]);
    return {};
}

QHash<int, QByteArray> ShownColumnsModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(ColumnTypeRole, "columnType");
    return roles;
}

int ShownColumnsModel::getIndexByColumnType(const QVariant& typeValue) const
{
    // Gives -1 for a kind that is not shown.
    return int(shown.indexOf(PathColumnType(typeValue.toInt())));
}

void ShownColumnsModel::removeItem(int index)
{
    if (index < 0 || index >= shown.size())
        return;
    // Remembered before the removal, since the tree is told afterwards and the entry is gone by
    // then.
    const PathColumnType type = shown[index];
    beginRemoveRows({}, index, index);
    shown.removeAt(index);
    endRemoveRows();
    owner->availableColumnsModel()->refreshCheckState(type);
}

void ShownColumnsModel::clear()
{
    // An empty list would announce the row range 0 to -1, which Qt does not accept.
    if (shown.isEmpty())
        return;
    // The copy names the boxes to refresh once the list is empty, so each of them already reads as
    // unticked.
    const QList<PathColumnType> before = shown;
    beginRemoveRows({}, 0, int(shown.size()) - 1);
    shown.clear();
    endRemoveRows();
    for (const PathColumnType type : before)
        owner->availableColumnsModel()->refreshCheckState(type);
}

void ShownColumnsModel::move(int source, int destination)
{
    if (source == destination || source < 0 || destination < 0 || source >= shown.size()
        || destination >= shown.size())
        return;
    // Qt counts the destination as the row to insert before, with the source still in place.
    // Moving row 1 to 3 in A, B, C, D passes 4 and gives A, C, D, B; moving 3 to 1 passes 1.
    beginMoveRows({}, source, source, {}, source < destination ? destination + 1 : destination);
    shown.move(source, destination);
    endMoveRows();
}

void ShownColumnsModel::addColumn(PathColumnType type)
{
    // A kind appears at most once in the list, which lets indexOf identify its row.
    if (shown.contains(type))
        return;
    beginInsertRows({}, int(shown.size()), int(shown.size()));
    shown.append(type);
    endInsertRows();
}

void ShownColumnsModel::removeColumn(PathColumnType type)
{
    const int row = int(shown.indexOf(type));
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    shown.removeAt(row);
    endRemoveRows();
}

// --- pane title ---

CustomizePEColumnsModel::CustomizePEColumnsModel(QObject* parent) : QObject(parent)
{
    // The first announcement after construction sets the title; the connection is gone after that.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CustomizePEColumnsModel::onOpenPane,
                Qt::SingleShotConnection);
}

void CustomizePEColumnsModel::onOpenPane(const QVariantList&)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Customize Columns"));
}

}  // namespace plugin::process

#include "moc_PathColumnModels.cpp"
