/*
 * Serves an object tree to Qt views: the storage holds the root and finds items by id, the
 * controller changes the tree, and this class wraps both in the index, role and signal rules of
 * QAbstractItemModel. An index carries its TreeItem in the internal pointer, and the root is shown
 * as the invalid index. Reads go from data() to the item, or to getUIData for the view-state
 * roles. Rows are added between the begin and end signals, and each new item gets callbacks that
 * turn its later changes into dataChanged.
 */
#include "qmlgui/model/TreeModel.h"

#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"

#include "common/AppLogger.h"
#include "layout/Body.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>
#include <string>

namespace vtl::gui {

// The controller keeps working on the storage passed to it here, so the storage has to be
// declared, and thus built, before it.
TreeModel::TreeModel(QObject* parent)
    : QAbstractItemModel(parent),
      names{{Qt::DisplayRole, "display"},      {IDRole, "id"},
            {TypeRole, "type"},                {ControllerIdRole, "controllerid"},
            {TaskIdRole, "taskid"},            {IndexRole, "index"},
            {TargetVarRole, "targetvar"},      {FilePathRole, "filepath"},
            {ObjectIdRole, "objectid"},        {FullNameRole, "fullname"},
            {CheckStateRole, "checkstate"},    {VisibilityRole, "visibility"},
            {StatusRole, "status"},            {ListIndexRole, "listindex"},
            {PcInvisibleRole, "pcinvisible"}, {RefusalRole, "refusal"}},
      treeStorage(std::make_unique<TreeStorage>()),
      treeController(std::make_unique<TreeController>(*treeStorage))
{
}

TreeModel::~TreeModel()
{
    // The controller refers to the storage and goes first. The destructor stands in this file
    // because the unique_ptrs need the full types to delete them.
    treeController.reset();
    treeStorage.reset();
}

TreeItem* TreeModel::rootItem() const
{
    return treeStorage->root();
}

TreeItem* TreeModel::itemFromIndex(const QModelIndex& index) const
{
    // The pointer is a TreeItem only in an index made by this model. An index of a proxy has to be
    // mapped to the source first, or its internal pointer would be misread.
    return index.isValid() ? static_cast<TreeItem*>(index.internalPointer()) : rootItem();
}

QModelIndex TreeModel::indexFromItem(const TreeItem* item) const
{
    if (!item || item == rootItem())
        return {};
    return createIndex(item->row(), 0, const_cast<TreeItem*>(item));
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks row and column against rowCount and columnCount, so child() is asked only
    // for a row in range.
    if (!hasIndex(row, column, parent))
        return {};
    TreeItem* child = itemFromIndex(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex TreeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    TreeItem* parentNode = itemFromIndex(index)->parentItem();
    // Top-level rows report no parent, because the root itself has no index.
    if (!parentNode || parentNode == rootItem())
        return {};
    return createIndex(parentNode->row(), 0, parentNode);
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, by Qt's convention. The invalid index has column -1 and passes,
    // giving the number of top-level rows.
    if (parent.column() > 0)
        return 0;
    return itemFromIndex(parent)->childCount();
}

int TreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool TreeModel::hasChildren(const QModelIndex& parent) const
{
    return itemFromIndex(parent)->childCount() > 0;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TreeItem* item = itemFromIndex(index);
    // Roles 356 to 361 are answered here from view state; the others, such as IDRole (256), go to
    // the item's own data.
    if (isUIRole(role))
        return getUIData(item, role);
    return item->data(role);
}

bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    // No dataChanged is sent from here: it comes from the callbacks set in setupItemCallback when
    // the item reports a change.
    treeController->setItemData(*this, itemFromIndex(index), value, role);
    return true;
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? itemFromIndex(index)->flags() : Qt::NoItemFlags;
}

QHash<int, QByteArray> TreeModel::roleNames() const
{
    return names;
}

QVariant TreeModel::getUIData(const TreeItem* item, int role) const
{
    switch (role) {
    case CheckStateRole:
        if (checkStateIsVisibility)
            return QVariant::fromValue(item->isVisible() ? Qt::Checked : Qt::Unchecked);
        return QVariant::fromValue(item->getCheckState());
    case VisibilityRole:
        return item->isVisible();
    case StatusRole:
        return item->getStatus();
    case ListIndexRole:
        return item->getListIndex();
    case PcInvisibleRole:
        return item->getPcInvisible();
    case RefusalRole: {
        const unsigned id = item->getId();
        // Id 0 stands for no object and is sorted out before the SDF lookup; an id that is not a
        // Body gives an empty text too.
        if (id == 0 || !sdf::SdfManager::ExistsAs<layout::Body>(id))
            return QString();
        return QString::fromStdString(sdf::SdfManager::Get<layout::Body>(id)->getRefusal());
    }
    default:
        return {};
    }
}

TreeItemType TreeModel::getType(uint id)
{
    // A null from the storage becomes the invalid index and so the root, whose kind is then the
    // answer.
    return static_cast<TreeItemType>(itemFromIndex(indexFromVisualId(id))->getItemType());
}

QString TreeModel::getTypeName(TreeItemType t)
{
    // The exception ends here, so a QML call gets an empty string and not a C++ exception.
    // UnknownType and Wrist, whose keys are null, take this path.
    try {
        return typeKeyName(t);
    } catch (const std::exception& error) {
        AppLogger::inst().error(std::string("No type name for item kind ") + std::to_string(int(t)) + ": " +
                                error.what());
        return {};
    }
}

QString TreeModel::getNodeImage(TreeItemType type, QString status)
{
    const QString key = getTypeName(type);
    if (key.isEmpty())
        return {};
    // MoveL with an empty status gives "qrc:/images/movel.svg"; with the status "error" it gives
    // "qrc:/images/movel_error.svg".
    const QString name = status.isEmpty() ? key : key + QLatin1Char('_') + status;
    return QStringLiteral("qrc:/images/") + name + QStringLiteral(".svg");
}

// Lists the kinds without a check box; a kind added to the enumeration gets one unless it is named
// here.
bool TreeModel::isVisibleCheckableType(TreeItemType type)
{
    switch (type) {
    case TreeItemType::Station:
    case TreeItemType::AttachmentReference:
    case TreeItemType::Task:
    case TreeItemType::ToolDataGroup:
    case TreeItemType::SpeedDataGroup:
    case TreeItemType::SpeedData:
    case TreeItemType::WObjGroup:
    case TreeItemType::OperationGroup:
        return false;
    default:
        return true;
    }
}

QModelIndex TreeModel::indexFromVisualId(uint id)
{
    return indexFromItem(treeStorage->findById(id));
}

void TreeModel::setCheckStateRecursively(QModelIndex index, Qt::CheckState state)
{
    treeController->setCheckStateRecursively(*this, index, state);
}

void TreeModel::setCheckStateRecursively(int itemId, Qt::CheckState state)
{
    treeController->setCheckStateRecursively(*this, itemId, state);
}

void TreeModel::setCheckStateRecursivelyByType(int type, int taskId, Qt::CheckState state)
{
    treeController->setCheckStateRecursivelyByType(*this, type, taskId, state);
}

bool TreeModel::containsItem(uint id)
{
    return treeStorage->contains(id);
}

QList<QModelIndex> TreeModel::getAllItemsIndex()
{
    // The order is that of the storage's own iteration, not the order of rows on screen.
    QList<QModelIndex> indexes;
    indexes.reserve(static_cast<qsizetype>(treeStorage->getAllItems().size()));
    for (const auto& [id, item] : treeStorage->getAllItems())
        indexes.append(indexFromItem(item));
    return indexes;
}

uint TreeModel::getItemRowCount(QModelIndex index)
{
    return static_cast<uint>(itemFromIndex(index)->childCount());
}

void TreeModel::checkIdIsFree(std::optional<uint> id) const
{
    // Only a real id has to be unique: a missing id and 0 both pass, so many rows may carry 0.
    if (id && *id != 0 && treeStorage->contains(*id))
        throw std::logic_error("item with this id already exists");
}

TreeItem* TreeModel::appendItem(TreeItem* parent, const QString& name, TreeItemType type, std::optional<uint> id)
{
    if (!parent)
        return nullptr;
    // Checked before the bracket opens: a throw inside it would leave the
    // views waiting for rows that never come.
    checkIdIsFree(id);
    // The row number is taken before the item is added, as beginInsertRows needs the place the new
    // row will have.
    const int row = parent->childCount();
    beginInsertRows(indexFromItem(parent), row, row);
    TreeItem* item = treeController->appendItem(parent, name, type, id, {});
    setupItemCallback(item);
    endInsertRows();
    return item;
}

TreeItem* TreeModel::insertItem(TreeItem* parent, const QString& name, TreeItemType type, uint row,
                                std::optional<uint> id)
{
    // With three children, row 3 appends and row 4 is refused. A negative number passed by a
    // caller wraps to a huge uint and is refused as well.
    if (!parent || row > static_cast<uint>(parent->childCount()))
        return nullptr;
    checkIdIsFree(id);
    beginInsertRows(indexFromItem(parent), static_cast<int>(row), static_cast<int>(row));
    TreeItem* item = treeController->insertItem(parent, name, type, row, id, {});
    setupItemCallback(item);
    endInsertRows();
    return item;
}

void TreeModel::clearModel()
{
    // Indexes hold raw item pointers, so the items may go only inside a reset, which tells views
    // to drop the indexes they keep.
    beginResetModel();
    treeStorage->clear();
    endResetModel();
}

void TreeModel::notifyRowChanged(TreeItem* item, int role)
{
    const QModelIndex index = indexFromItem(item);
    // The root has no index, so a change of the root is not announced.
    if (!index.isValid())
        return;
    const int columns = columnCount(index.parent());
    if (columns > 1)
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columns - 1), {role});
    else
        emit dataChanged(index, index, {role});
}

void TreeModel::setupItemCallback(TreeItem* item)
{
    if (!item)
        return;
    // The value of the change is used as an offset from CheckStateRole (356): offset 2 reports
    // StatusRole (358). The order of UIStateChange and of the role numbers must therefore stay in
    // step. The callback holds this model's address, so it must not run after the model is gone.
    item->setUIStateCallback([this](TreeItem* changed, TreeItem::UIStateChange change) {
        notifyRowChanged(changed, CheckStateRole + change);
        // The check state is then read from the visibility, so one change alters two roles, and
        // delegates bound to "checkstate" need their own signal.
        if (checkStateIsVisibility && change == TreeItem::VisibleChange)
            notifyRowChanged(changed, CheckStateRole);
    });
    item->setDataChangeCallback([this](TreeItem* changed, int role) { notifyRowChanged(changed, role); });
}

void TreeModel::beginSetCheckStateRecursively(TreeItem*) {}

void TreeModel::setItemCheckState(TreeItem* item, Qt::CheckState state)
{
    item->setCheckState(state);
}

void TreeModel::endSetCheckStateRecursively(TreeItem*) {}

} // namespace vtl::gui

#include "moc_TreeModel.cpp"
