#pragma once

#include "qmlgui/model/TreeItemType.h"

#include <QAbstractItemModel>
#include <QList>

#include <memory>
#include <optional>

namespace vtl::gui {

class TreeController;
class TreeItem;
class TreeStorage;

// The item model over an object tree, base of every tree that QML shows:
// roles and enumerations for the delegates, icon and check-box answers, and
// one dataChanged for one changed value of one row. Structural edits go
// through its controller, object ids through its storage. GUI thread only.
class TreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum DataRole {
        IDRole = 256,
        TypeRole = 257,
        ControllerIdRole = 258,
        TaskIdRole = 259,
        IndexRole = 260,
        TargetVarRole = 261,
        FilePathRole = 262,
        ObjectIdRole = 263,
        SourceIdRole = 264,
        FullNameRole = 265,
        SignalTypeRole = 266,
    };
    Q_ENUM(DataRole)

    // The kinds of TreeItemType, for QML (TreeModel.ItemType.Frame).
    enum class ItemType { VTL_TREE_ITEM_TYPES(VTL_TREE_ITEM_ENUMERATOR) };
    Q_ENUM(ItemType)

    // The view-state roles.
    static constexpr int CheckStateRole = 356;
    static constexpr int VisibilityRole = 357;
    static constexpr int StatusRole = 358;
    static constexpr int ListIndexRole = 359;
    static constexpr int PcInvisibleRole = 360;
    // Why a body's object was not loaded (its shape file was refused when
    // the station opened); empty for every other row.
    static constexpr int RefusalRole = 361;

    explicit TreeModel(QObject* parent = nullptr);
    ~TreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The kind of the node of an object id; UnknownType when there is none.
    Q_INVOKABLE vtl::gui::TreeItemType getType(uint id);
    // Empty for a kind without a key (the error is logged).
    Q_INVOKABLE QString getTypeName(vtl::gui::TreeItemType t);
    // "qrc:/images/<key>[_<status>].svg"; empty for a kind without a key
    // (the error is logged).
    Q_INVOKABLE QString getNodeImage(vtl::gui::TreeItemType type, QString status);
    Q_INVOKABLE bool isVisibleCheckableType(vtl::gui::TreeItemType type);
    // Declared among the invokables, not the overrides: QML and the plug-ins
    // see the invokables in this order.
    Q_INVOKABLE bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    Q_INVOKABLE QModelIndex indexFromVisualId(uint id);
    Q_INVOKABLE void setCheckStateRecursively(QModelIndex index, Qt::CheckState state);
    Q_INVOKABLE void setCheckStateRecursively(int itemId, Qt::CheckState state);
    Q_INVOKABLE void setCheckStateRecursivelyByType(int type, int taskId, Qt::CheckState state);
    Q_INVOKABLE bool containsItem(uint id);
    Q_INVOKABLE QList<QModelIndex> getAllItemsIndex();
    Q_INVOKABLE uint getItemRowCount(QModelIndex index);

    TreeStorage& storage() const { return *treeStorage; }
    TreeController& controller() { return *treeController; }
    const TreeController& controller() const { return *treeController; }

    // The root for an invalid index.
    TreeItem* itemFromIndex(const QModelIndex& index) const;
    // Invalid for null and the root.
    QModelIndex indexFromItem(const TreeItem* item) const;
    // A taken id throws std::logic_error "item with this id already exists"
    // before any row signal, leaving the tree as it was.
    TreeItem* appendItem(TreeItem* parent, const QString& name, TreeItemType type, std::optional<uint> id);
    // A row outside 0..childCount() gives null and changes nothing; a taken
    // id throws as for appendItem.
    TreeItem* insertItem(TreeItem* parent, const QString& name, TreeItemType type, uint row, std::optional<uint> id);
    QVariant getUIData(const TreeItem* item, int role) const;
    void clearModel();

signals:
    void expandTreeNode(QModelIndex index);

protected:
    TreeItem* rootItem() const;

    // In the station trees a row's check box is its visibility eye: the
    // check state then reads as the row's visibility and changes with it, so
    // a click on the eye asks for the opposite of what the row shows.
    bool checkStateIsVisibility = false;

    // A recursive check change calls the first once, the second per node and
    // the third once; derived models make it one undoable step.
    virtual void beginSetCheckStateRecursively(TreeItem* item);
    virtual void setItemCheckState(TreeItem* item, Qt::CheckState state);
    virtual void endSetCheckStateRecursively(TreeItem* item);

private:
    friend class TreeController;

    void setupItemCallback(TreeItem* item);
    void notifyRowChanged(TreeItem* item, int role);
    static bool isUIRole(int role) { return role >= CheckStateRole && role <= RefusalRole; }
    void checkIdIsFree(std::optional<uint> id) const;

    QHash<int, QByteArray> names;
    std::unique_ptr<TreeStorage> treeStorage;
    std::unique_ptr<TreeController> treeController;
};

} // namespace vtl::gui
