#include "qmlgui/model/ToolGroupDescModel.h"

#include "qmlgui/VantrelSettings.h"
#include "qmlgui/model/ToolGroupDesc.h"

#include <QStringList>

namespace vtl::gui {

ToolGroupDescModel::ToolGroupDescModel(const QString& groupId, const QString& display, bool userDefined)
    : groupId(groupId),
      display(display),
      userDefined(userDefined)
{
}

ToolGroupDescModel::~ToolGroupDescModel() = default;

int ToolGroupDescModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(tools.size());
}

QVariant ToolGroupDescModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= tools.size())
        return {};
    const ToolDesc* tool = tools.at(index.row());
    switch (role) {
    case NameRole:
        return tool->name;
    case ActionRole:
        return tool->action;
    case TipRole:
        return tool->tip;
    case IconRole:
        return tool->icon;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToolGroupDescModel::roleNames() const
{
    static const QHash<int, QByteArray> roles{
        {NameRole, "name"}, {ActionRole, "action"}, {TipRole, "tip"}, {IconRole, "icon"}};
    return roles;
}

void ToolGroupDescModel::addToolDesc(ToolDesc* tool)
{
    if (!tool)
        return;
    const int n = static_cast<int>(tools.size());
    beginInsertRows({}, n, n);
    tools.append(tool);
    endInsertRows();
    saveToIni();
}

void ToolGroupDescModel::removeToolDesc(int row)
{
    if (row < 0 || row >= tools.size())
        return;
    beginRemoveRows({}, row, row);
    tools.removeAt(row);
    endRemoveRows();
    saveToIni();
}

void ToolGroupDescModel::moveUpToolDesc(int row)
{
    if (row <= 0 || row >= tools.size())
        return;
    beginMoveRows({}, row, row, {}, row - 1);
    tools.swapItemsAt(row, row - 1);
    endMoveRows();
    saveToIni();
}

void ToolGroupDescModel::moveDownToolDesc(int row)
{
    if (row < 0 || row >= tools.size() - 1)
        return;
    beginMoveRows({}, row, row, {}, row + 2);
    tools.swapItemsAt(row, row + 1);
    endMoveRows();
    saveToIni();
}

void ToolGroupDescModel::resetTools(const QString& group)
{
    beginResetModel();
    tools.clear();
    if (ToolGroupDesc* registry = ToolGroupDesc::Get())
        tools = registry->builtInTools(group);
    endResetModel();
}

void ToolGroupDescModel::saveToIni()
{
    QStringList actions;
    actions.reserve(tools.size());
    for (const ToolDesc* tool : tools)
        actions.append(tool->action);
    VantrelSettings().setValue(ToolGroupDesc::GroupKey(groupId), QVariant(actions));
}

} // namespace vtl::gui

#include "moc_ToolGroupDescModel.cpp"
