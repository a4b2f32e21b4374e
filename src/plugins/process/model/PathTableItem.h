#pragma once

#include <QVariant>

#include <deque>
#include <memory>

namespace plugin::process {

// One row of the path table: an operation or an instruction, by id.
class PathTableItem
{
public:
    enum Kind { Root = 0, Instruction = 2, Operation = 3 };

    PathTableItem(QVariant data, int kind, PathTableItem* parent) : itemData(std::move(data)), itemKind(kind), parentItem(parent) {}

    PathTableItem* parent() const { return parentItem; }
    int kind() const { return itemKind; }
    const QVariant& data() const { return itemData; }
    unsigned id() const { return itemData.toUInt(); }
    int childCount() const { return int(children.size()); }

    // -1 when the parent does not hold this item.
    int row() const;
    PathTableItem* child(int i) const;
    PathTableItem* findChild(const QVariant& value) const;
    void appendChild(std::unique_ptr<PathTableItem> item);
    bool insertChild(int pos, std::unique_ptr<PathTableItem> item);
    bool removeChild(int pos);
    bool moveChild(int from, int to);
    void clearChildren() { children.clear(); }

private:
    QVariant itemData;
    int itemKind;
    PathTableItem* parentItem;
    // A deque: broker events remove rows from the front as often as from the end.
    std::deque<std::unique_ptr<PathTableItem>> children;
};

}  // namespace plugin::process
