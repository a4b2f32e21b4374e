/*
 * Copies the registered instruction kinds into rows once and serves them to list views and,
 * through the static name calls, to other code. Both ways use the single instance, so a renamed
 * kind reads the same in both.
 */
#include "qmlgui/model/InstTypesModel.h"

#include "task/Instruction.h"

#include <stdexcept>

namespace vtl::gui {

InstTypesModel* InstTypesModel::inst()
{
    static InstTypesModel model;
    return &model;
}

InstTypesModel::InstTypesModel() : QAbstractListModel(nullptr)
{
    for (const task::InstMeta* meta : task::Instruction::GetTypeMetasInOrder())
        rows.append({meta->objectType, QString::fromStdString(meta->name)});
}

// The returned pointer stays good because rows are added in the constructor only.
InstTypesModel::Row* InstTypesModel::findRow(sdf::ObjectType type)
{
    for (Row& row : rows) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

QString InstTypesModel::GetTypeName(sdf::ObjectType type)
{
    const Row* row = inst()->findRow(type);
    if (!row)
        throw std::logic_error("object type error");
    return row->name;
}

void InstTypesModel::SetTypeName(sdf::ObjectType type, const QString& name)
{
    if (Row* row = inst()->findRow(type))
        row->name = name;
}

int InstTypesModel::rowCount(const QModelIndex&) const
{
    return int(rows.size());
}

QVariant InstTypesModel::data(const QModelIndex& index, int role) const
{
    // isValid rules out negative rows; the second test stops an index beyond the list before it
    // reaches at().
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const Row& row = rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.name;
    case TypeRole:
        return int(row.type);
    default:
        return {};
    }
}

QHash<int, QByteArray> InstTypesModel::roleNames() const
{
    // Starts from the base names, so delegates keep "display" beside "type".
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(TypeRole, "type");
    return names;
}

} // namespace vtl::gui

#include "moc_InstTypesModel.cpp"
