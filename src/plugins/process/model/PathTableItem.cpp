/*
 * Keeps the tree behind the path table: parents own their children through unique_ptr, and a row
 * number is not stored but searched for among the siblings, so inserts and moves need no
 * renumbering.
 */
#include "plugins/process/model/PathTableItem.h"

namespace plugin::process {

int PathTableItem::row() const
{
    if (!parentItem)
        return 0;
    const auto& siblings = parentItem->children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return int(i);
    }
    return -1;
}

PathTableItem* PathTableItem::child(int i) const
{
    return i >= 0 && i < childCount() ? children[std::size_t(i)].get() : nullptr;
}

PathTableItem* PathTableItem::findChild(const QVariant& value) const
{
    for (const auto& item : children) {
        if (item->itemData == value)
            return item.get();
    }
    return nullptr;
}

void PathTableItem::appendChild(std::unique_ptr<PathTableItem> item)
{
    children.push_back(std::move(item));
}

// Takes ownership even when it refuses: a rejected item is destroyed together with the parameter.
bool PathTableItem::insertChild(int pos, std::unique_ptr<PathTableItem> item)
{
    if (pos < 0 || pos > childCount())
        return false;
    children.insert(children.begin() + pos, std::move(item));
    return true;
}

bool PathTableItem::removeChild(int pos)
{
    if (pos < 0 || pos >= childCount())
        return false;
    children.erase(children.begin() + pos);
    return true;
}

bool PathTableItem::moveChild(int from, int to)
{
    if (from < 0 || from >= childCount() || to < 0 || to >= childCount())
        return false;
    if (from == to)
        return true;
    // The erase shifts later siblings down, so to is the final position: moving 0 to 2 in A B C
    // gives B C A.
    auto item = std::move(children[std::size_t(from)]);
    children.erase(children.begin() + from);
    children.insert(children.begin() + to, std::move(item));
    return true;
}

}  // namespace plugin::process
