/*
 * Keeps only object ids and looks the object up whenever a view asks for data, so an id whose
 * object is not found keeps its row but yields empty values. New ids are appended at the end,
 * without a test for duplicates.
 */
#include "qmlgui/model/ObjectListModel.h"

#include "qmlgui/model/SlotGuard.h"

namespace vtl::gui {

namespace {

// The first two values above Qt::UserRole (256), clear of Qt's own roles.
constexpr int IdRole = 257;
constexpr int NameRole = 258;

} // namespace

ObjectListModel::ObjectListModel(QObject* parent) : QAbstractListModel(parent) {}

ObjectListModel::~ObjectListModel() = default;

int ObjectListModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(ids.size());
}

QVariant ObjectListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= ids.size() || (role != IdRole && role != NameRole))
        return {};
    const sdf::SdfObject* object = LookupObject(ids.at(index.row()));
    if (!object)
        return {};
    if (role == IdRole)
        return object->getId();
    return QString::fromStdString(object->getName());
}

QHash<int, QByteArray> ObjectListModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{IdRole, "id"}, {NameRole, "name"}};
    return names;
}

void ObjectListModel::addObj(unsigned id)
{
    const int row = static_cast<int>(ids.size());
    beginInsertRows({}, row, row);
    ids.append(id);
    endInsertRows();
}

void ObjectListModel::addObjs(std::vector<unsigned>& added)
{
    // An empty batch would give beginInsertRows a last row before the first. With 3 rows and 2 new
    // ids the range is 3 to 4.
    if (added.empty())
        return;
    const int first = static_cast<int>(ids.size());
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    for (const unsigned id : added)
        ids.append(id);
    endInsertRows();
}

} // namespace vtl::gui

#include "moc_ObjectListModel.cpp"
