/*
 * Keeps a flat list of picked parts and assemblies for a view, each row holding an id, a name and
 * a type. addGeometry copies the name and type when the row is made, so later renames do not show
 * in it. checkSelection is separate: addGeometry does not call it, so a caller that wants only
 * permitted objects has to ask it first.
 */
#include "plugins/modeling/model/GeometrySelectionModel.h"

#include "layout/AttachmentManager.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeStorage.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/StationLogic.h"

#include <algorithm>

namespace plugin::modeling {

GeometrySelectionModel::GeometrySelectionModel(QObject* parent) : QAbstractListModel(parent) {}

GeometrySelectionModel::~GeometrySelectionModel() = default;

QList<unsigned> GeometrySelectionModel::ids() const
{
    QList<unsigned> result;
    for (const Row& row : rows)
        result.push_back(row.id);
    return result;
}

void GeometrySelectionModel::addGeometry(uint id)
{
    // An id already listed is ignored without a signal, so ids stay unique in the list.
    if (std::any_of(rows.begin(), rows.end(), [id](const Row& row) { return row.id == id; }))
        return;
    // If neither the layout tree nor the registry knows the id, the row is still added, with an
    // empty name and type 0.
    Row row{id, {}, 0};
    auto* layout = vtl::gui::LayoutModel::Get();
    if (const vtl::gui::TreeItem* item = layout ? layout->storage().getItem(id) : nullptr) {
        row.name = item->data(Qt::DisplayRole).toString();
        row.type = item->data(257).toInt();
    } else if (sdf::SdfObject* object = sdf::SdfManager::Get(id)) {
        // Without a layout tree (no window) the registry still names it.
        row.name = QString::fromStdString(object->getName());
        row.type = int(object->isType(sdf::ObjectType::Part) ? vtl::gui::TreeItemType::Part
                                                               : vtl::gui::TreeItemType::Assembly);
    }
    // The range is inclusive and names the new row: with 3 rows present it is 3 to 3. The vector
    // may change only between the begin and end calls, or attached views fall out of step.
    beginInsertRows({}, int(rows.size()), int(rows.size()));
    rows.push_back(row);
    endInsertRows();
    emit geometryCountChanged();
}

void GeometrySelectionModel::removeGeometry(int index)
{
    if (index < 0 || index >= int(rows.size()))
        return;
    beginRemoveRows({}, index, index);
    rows.erase(rows.begin() + index);
    endRemoveRows();
    emit geometryCountChanged();
}

void GeometrySelectionModel::clear()
{
    beginResetModel();
    rows.clear();
    endResetModel();
    emit geometryCountChanged();
}

// An empty answer means the object may be selected; otherwise the text is the reason to show.
QString GeometrySelectionModel::checkSelection(uint selectedId) const
{
    if (!sdf::SdfManager::Exists(selectedId))
        return tr("No valid geometry selected");
    // The type comes from the tree's current selection, not from selectedId, so the call is
    // meaningful only while that object is the one selected there.
    const auto* selection = vtl::gui::TreeSelectionModel::Get();
    const auto type = selection ? selection->getSelectedType() : vtl::gui::TreeItemType::UnknownType;
    if (type == vtl::gui::TreeItemType::Part || type == vtl::gui::TreeItemType::Assembly) {
        const sdf::SdfObject* object = sdf::SdfManager::Get(selectedId);
        const auto* logic = vtl::smartcomp::StationLogic::inst();
        // All three must hold: the object stands alone, no component uses it, and it is in no
        // attachment. Without a StationLogic instance the component test counts as passed.
        if (object->isStandalone() && !(logic && logic->isObjectUsedByComponent(selectedId))
            && !vtl::layout::AttachmentManager::inst()->isInAttachment(selectedId))
            return {};
        return tr("%1 cannot be selected.Only independent parts and assemblies are allowed for selection.")
            .arg(QString::fromStdString(object->getName()));
    }
    return tr("No valid geometry selected");
}

int GeometrySelectionModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : int(rows.size());
}

QVariant GeometrySelectionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows.size()))
        return {};
    const Row& row = rows[std::size_t(index.row())];
    switch (role) {
    case NameRole: return row.name;
    case TypeRole: return row.type;
    case IdRole: return row.id;
    default: return {};
    }
}

QHash<int, QByteArray> GeometrySelectionModel::roleNames() const
{
    // Delegates reach the fields by these names, so renaming one breaks the views that use it.
    return {{NameRole, "name"}, {TypeRole, "type"}, {IdRole, "id"}};
}

}  // namespace plugin::modeling

#include "moc_GeometrySelectionModel.cpp"
