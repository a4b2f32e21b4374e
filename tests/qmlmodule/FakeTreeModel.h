#pragma once

#include "qmlgui/model/TreeItemType.h"

#include <QStandardItemModel>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace moduletest {

// A small object tree for the tree-view tests: nodes carry the roles the node
// and cell delegates read, set from a map per node; absent roles stay absent.
class FakeTreeModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum Role { Id = Qt::UserRole + 1, Type, Status, ExtDisplay, Visibility, CheckState, TaskId, ListIndex };

    QHash<int, QByteArray> roleNames() const override
    {
        return {{Qt::DisplayRole, "display"}, {Id, "id"},         {Type, "type"},
                {Status, "status"},           {ExtDisplay, "extdisplay"}, {Visibility, "visibility"},
                {CheckState, "checkstate"},   {TaskId, "taskid"}, {ListIndex, "listindex"}};
    }

    Q_INVOKABLE void removeAll() { clear(); }
    Q_INVOKABLE void setColumns(int count) { setColumnCount(count); }
    // Appends a node under `parentIndex` (anything but an index: a top node);
    // `roles` names roles by their role names. Returns the node's index.
    Q_INVOKABLE QModelIndex addNode(const QVariant& parentIndex, const QString& name, const QVariantMap& roles = {})
    {
        const QModelIndex parent = parentIndex.value<QModelIndex>();
        auto* item = new QStandardItem(name);
        const auto names = roleNames();
        for (auto it = roles.begin(); it != roles.end(); ++it)
            item->setData(it.value(), names.key(it.key().toUtf8(), -1));
        QStandardItem* owner = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
        owner->appendRow(item);
        return item->index();
    }
    Q_INVOKABLE void setRole(const QModelIndex& index, const QString& role, const QVariant& value)
    {
        setData(index, value, roleNames().key(role.toUtf8(), -1));
    }
    Q_INVOKABLE QVariant role(const QModelIndex& index, const QString& role) const
    {
        return data(index, roleNames().key(role.toUtf8(), -1));
    }
    // Parts carry a visibility box.
    Q_INVOKABLE bool isVisibleCheckableType(int type) const { return type == int(vtl::gui::TreeItemType::Part); }
    Q_INVOKABLE QString getNodeImage(int type, const QString&) const
    {
        return type == int(vtl::gui::TreeItemType::Part) ? QStringLiteral("qrc:/images/part.svg") : QStringLiteral("qrc:/images/frame.svg");
    }
    Q_INVOKABLE void requestExpand(const QModelIndex& index) { emit expandTreeNode(index); }

signals:
    void expandTreeNode(const QModelIndex& index);
};

} // namespace moduletest
