#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vtl::gui {

// One node of an object tree: the text, kind and object id of a row, its
// other role values, its children (owned) and its view state. Every change of
// a value goes to one of two callbacks, which the tree model turns into
// dataChanged; unchanged values tell nobody.
class TreeItem
{
public:
    enum UIStateChange { CheckStateChange = 0, VisibleChange = 1, StatusChange = 2, ListIndexChange = 3, PcInvisibleChange = 4 };
    using UIStateCallback = std::function<void(TreeItem*, UIStateChange)>;
    using DataChangeCallback = std::function<void(TreeItem*, int)>;

    // The parent is only remembered: the parent's appendChild or insertChild
    // attaches the node.
    explicit TreeItem(const QVariant& data = QVariant(), TreeItem* parent = nullptr);
    TreeItem(const TreeItem&) = delete;
    TreeItem& operator=(const TreeItem&) = delete;
    ~TreeItem();

    unsigned getId() const { return id; }
    void setId(unsigned value) { id = value; }
    int getItemType() const { return itemType; }
    void setItemType(int type);
    const QString& getText() const { return text; }
    void setText(const QString& value);

    void appendChild(std::unique_ptr<TreeItem>&& child);
    // Row may equal childCount() (append); outside 0..childCount() nothing is
    // inserted, the argument keeps the node and the result is null.
    TreeItem* insertChild(int row, std::unique_ptr<TreeItem>&& child);
    // Destroys the child's subtree; a bad row does nothing.
    void removeChild(int row);
    // Detaches the child, clearing its parent and callbacks; empty for a bad row.
    std::unique_ptr<TreeItem> takeChild(int row);
    TreeItem* child(int row);
    const TreeItem* child(int row) const;
    int childCount() const { return static_cast<int>(children.size()); }

    // 0 the text, 256 the id, 257 the kind, others the stored role value.
    QVariant data(int role) const;
    void setData(const QVariant& value, int role);

    // 0 without a parent; -1 when the parent does not hold this node.
    int row() const;
    TreeItem* parentItem() { return parent; }
    const TreeItem* parentItem() const { return parent; }

    Qt::ItemFlags flags() const { return itemFlags; }
    void setFlags(Qt::ItemFlags value) { itemFlags = value; }

    Qt::CheckState getCheckState() const { return checkState; }
    void setCheckState(Qt::CheckState state);
    bool isVisible() const { return visible; }
    void setVisible(bool value);
    const QString& getStatus() const { return status; }
    void setStatus(const QString& value);
    int getListIndex() const { return listIndex; }
    void setListIndex(int value);
    bool getPcInvisible() const { return pcInvisible; }
    void setPcInvisible(bool value);

    // Back to the initial view state, telling nobody.
    void resetUIState();
    void resetUIStateRecursively();

    // A parentless copy of the values and view state, without children or callbacks.
    std::unique_ptr<TreeItem> clone() const;

    void setDataChangeCallback(DataChangeCallback callback) { dataChangeCallback = std::move(callback); }
    void setUIStateCallback(UIStateCallback callback) { uiStateCallback = std::move(callback); }

private:
    void notifyData(int role);
    void notifyUIState(UIStateChange change);

    std::uint32_t id = 0;
    int itemType = 0;
    QString text;
    std::vector<std::unique_ptr<TreeItem>> children;
    QHash<int, QVariant> roleData;
    TreeItem* parent = nullptr;
    Qt::ItemFlags itemFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    Qt::CheckState checkState = Qt::Unchecked;
    bool visible = true;
    QString status;
    int listIndex = 0;
    bool pcInvisible = false;
    UIStateCallback uiStateCallback;
    DataChangeCallback dataChangeCallback;
};

} // namespace vtl::gui
