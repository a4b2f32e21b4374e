#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"

#include "qmlgui/model/TreeItemType.h"

#include <algorithm>
#include <stdexcept>

namespace vtl::gui {

namespace {
constexpr int kIdRole = 256;
constexpr int kTypeRole = 257;
} // namespace

TreeItem::TreeItem(const QVariant& data, TreeItem* parent) : parent(parent)
{
    if (data.isValid())
        text = data.toString();
}

TreeItem::~TreeItem() = default;

void TreeItem::notifyData(int role)
{
    if (dataChangeCallback)
        dataChangeCallback(this, role);
}

void TreeItem::notifyUIState(UIStateChange change)
{
    if (uiStateCallback)
        uiStateCallback(this, change);
}

void TreeItem::setItemType(int type)
{
    if (type == itemType)
        return;
    itemType = type;
    notifyData(kTypeRole);
}

void TreeItem::setText(const QString& value)
{
    if (value == text)
        return;
    text = value;
    notifyData(Qt::DisplayRole);
}

void TreeItem::appendChild(std::unique_ptr<TreeItem>&& child)
{
    child->parent = this;
    children.push_back(std::move(child));
}

TreeItem* TreeItem::insertChild(int row, std::unique_ptr<TreeItem>&& child)
{
    if (row < 0 || row > childCount())
        return nullptr;
    child->parent = this;
    return children.insert(children.begin() + row, std::move(child))->get();
}

void TreeItem::removeChild(int row)
{
    if (row >= 0 && row < childCount())
        children.erase(children.begin() + row);
}

std::unique_ptr<TreeItem> TreeItem::takeChild(int row)
{
    if (row < 0 || row >= childCount())
        return {};
    std::unique_ptr<TreeItem> taken = std::move(children[static_cast<std::size_t>(row)]);
    children.erase(children.begin() + row);
    taken->parent = nullptr;
    taken->uiStateCallback = nullptr;
    taken->dataChangeCallback = nullptr;
    return taken;
}

TreeItem* TreeItem::child(int row)
{
    return row >= 0 && row < childCount() ? children[static_cast<std::size_t>(row)].get() : nullptr;
}

const TreeItem* TreeItem::child(int row) const
{
    return row >= 0 && row < childCount() ? children[static_cast<std::size_t>(row)].get() : nullptr;
}

QVariant TreeItem::data(int role) const
{
    switch (role) {
    case kIdRole:
        return QVariant::fromValue(id);
    case kTypeRole:
        return QVariant::fromValue(static_cast<TreeItemType>(itemType));
    case Qt::DisplayRole:
        return text;
    default:
        return roleData.value(role);
    }
}

void TreeItem::setData(const QVariant& value, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        setText(value.toString());
        return;
    case kIdRole:
        id = value.toUInt();
        return;
    case kTypeRole:
        setItemType(value.toInt());
        return;
    default:
        break;
    }
    const auto found = roleData.constFind(role);
    const QVariant stored = found == roleData.cend() ? QVariant() : *found;
    if (stored == value)
        return;
    roleData.insert(role, value);
    notifyData(role);
}

int TreeItem::row() const
{
    if (!parent)
        return 0;
    const auto& siblings = parent->children;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const std::unique_ptr<TreeItem>& sibling) { return sibling.get() == this; });
    return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

void TreeItem::setCheckState(Qt::CheckState state)
{
    if (state == checkState)
        return;
    checkState = state;
    notifyUIState(CheckStateChange);
}

void TreeItem::setVisible(bool value)
{
    if (value == visible)
        return;
    visible = value;
    notifyUIState(VisibleChange);
}

void TreeItem::setStatus(const QString& value)
{
    if (value == status)
        return;
    status = value;
    notifyUIState(StatusChange);
}

void TreeItem::setListIndex(int value)
{
    if (value == listIndex)
        return;
    listIndex = value;
    notifyUIState(ListIndexChange);
}

void TreeItem::setPcInvisible(bool value)
{
    if (value == pcInvisible)
        return;
    pcInvisible = value;
    notifyUIState(PcInvisibleChange);
}

void TreeItem::resetUIState()
{
    checkState = Qt::Unchecked;
    visible = true;
    status.clear();
    listIndex = 0;
    pcInvisible = false;
}

void TreeItem::resetUIStateRecursively()
{
    resetUIState();
    for (const auto& child : children)
        child->resetUIStateRecursively();
}

std::unique_ptr<TreeItem> TreeItem::clone() const
{
    auto copy = std::make_unique<TreeItem>();
    copy->id = id;
    copy->itemType = itemType;
    copy->text = text;
    copy->roleData = roleData;
    copy->itemFlags = itemFlags;
    copy->checkState = checkState;
    copy->visible = visible;
    copy->status = status;
    copy->listIndex = listIndex;
    copy->pcInvisible = pcInvisible;
    return copy;
}

TreeStorage::TreeStorage() : rootItem(std::make_unique<TreeItem>()) {}
TreeStorage::TreeStorage(TreeStorage&&) noexcept = default;
TreeStorage& TreeStorage::operator=(TreeStorage&&) noexcept = default;
TreeStorage::~TreeStorage() = default;

TreeItem* TreeStorage::findById(unsigned id) const
{
    const auto found = items.find(id);
    return found == items.end() ? nullptr : found->second;
}

TreeItem* TreeStorage::getItem(unsigned id) const
{
    TreeItem* item = findById(id);
    if (!item)
        throw std::logic_error("Item not found in TreeStorage");
    return item;
}

void TreeStorage::registerItem(unsigned id, TreeItem* item)
{
    if (id == 0)
        return;
    if (!items.try_emplace(id, item).second)
        throw std::logic_error("item with this id already exists");
}

void TreeStorage::clear()
{
    items.clear();
    rootItem = std::make_unique<TreeItem>();
}

} // namespace vtl::gui
