/*
 * Declares the tree of columns on offer and the ordered list of columns shown, which work as a
 * pair through their common PathTableModel. Each is a QObject child of that table and holds a
 * plain pointer back to it. The list owns the state, and the tree derives its ticks from it.
 * Changes made in the tree use addColumn and removeColumn, while removeItem and clear also tell
 * the tree.
 */
#pragma once

#include "plugins/process/model/PathColumn.h"

#include <QAbstractItemModel>
#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace plugin::process {

// A forward declaration is enough here, as the table is used by pointer alone.
class PathTableModel;

// A node of the available-columns tree: a category or a column kind.
class ColumnTreeItem
{
public:
    ColumnTreeItem(QVariant data, ColumnTreeItem* parent) : itemData(std::move(data)), parentItem(parent) {}

    int row() const;
    ColumnTreeItem* child(int i) const;
    ColumnTreeItem* findChild(const QVariant& value) const;
    // Takes ownership but does not set the parent: the item must have been made with this node as
    // its parent, or its row() would search the wrong children.
    void appendChild(std::unique_ptr<ColumnTreeItem> item) { children.push_back(std::move(item)); }
    int childCount() const { return int(children.size()); }
    ColumnTreeItem* parent() const { return parentItem; }
    const QVariant& data() const { return itemData; }

private:
    std::vector<std::unique_ptr<ColumnTreeItem>> children;
    QVariant itemData;
    // Not owned; null for the root alone.
    ColumnTreeItem* parentItem;
};

// The check-box tree of the column kinds the path table can show, by
// category; a box is ticked when its kind is in the shown list.
class AvailableColumnsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // Both values lie above Qt::UserRole (256), clear of the roles Qt defines itself.
    enum Roles { ColumnTypeRole = 257, CheckStateRole = 258 };

    explicit AvailableColumnsModel(PathTableModel* owner);
    ~AvailableColumnsModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QModelIndex getIndexByColumnType(const QVariant& typeValue) const;
    // Accepts a category, which switches its kinds together, or a single kind.
    Q_INVOKABLE void updateCheckState(const QModelIndex& index, Qt::CheckState checkState);
    void refreshCheckState(PathColumn::Type type);

private:
    ColumnTreeItem* itemOf(const QModelIndex& index) const;
    void setShown(PathColumn::Type type, Qt::CheckState state);

    std::unique_ptr<ColumnTreeItem> rootItem;
    PathTableModel* owner;
};

// The columns the table shows after its first one, in order.
class ShownColumnsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { ColumnTypeRole = 257 };

    explicit ShownColumnsModel(PathTableModel* owner);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE int getIndexByColumnType(const QVariant& typeValue) const;
    Q_INVOKABLE void removeItem(int index);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void move(int source, int destination);

    // These two leave the tree's boxes to the caller.
    void addColumn(PathColumn::Type type);
    void removeColumn(PathColumn::Type type);
    bool hasColumn(PathColumn::Type type) const { return shown.contains(type); }
    // Returns a copy, so later changes do not reach the caller's list.
    QList<PathColumn::Type> columns() const { return shown; }

private:
    PathTableModel* owner;
    QList<PathColumn::Type> shown;
};

// The title of the "Customize Columns" pane.
class CustomizePEColumnsModel : public QObject
{
    Q_OBJECT
public:
    explicit CustomizePEColumnsModel(QObject* parent = nullptr);

public slots:
    void onOpenPane(const QVariantList& args);
};

}  // namespace plugin::process
