/*
 * Holds a list of geometry file URLs, each with its own position and rotation, for a view to show
 * and edit. URLs are unique and never empty, which appendUrl() ensures as the one place here that
 * adds items. Adding, removing and clearing notify the views and then announce the new count.
 */
#include "plugins/home/model/GeometryDataListModel.h"

namespace plugin::home {

GeometryDataListModel::GeometryDataListModel(QObject* parent) : QAbstractListModel(parent) {}

void GeometryDataListModel::appendUrl(const QUrl& url)
{
    if (url.isEmpty())
        return;
    for (const Item& item : m_items) {
        if (item.url == url)
            return;
    }
    // The new row's number equals the old size: with 3 items it is row 3. The call must come
    // before the append.
    beginInsertRows({}, int(m_items.size()), int(m_items.size()));
    // A new item starts at the origin with the identity rotation.
    m_items.append(Item{url, {0, 0, 0}, QQuaternion()});
    endInsertRows();
    emit countChanged();
}

void GeometryDataListModel::addUrls(const QList<QUrl>& urls)
{
    // Empty or repeated URLs are skipped one by one, so the rest of the list is still added.
    for (const QUrl& url : urls)
        appendUrl(url);
}

void GeometryDataListModel::removeAt(int index)
{
    // An index outside the list is ignored, with no signal.
    if (!isRow(index))
        return;
    beginRemoveRows({}, index, index);
    m_items.removeAt(index);
    endRemoveRows();
    emit countChanged();
}

void GeometryDataListModel::clear()
{
    // Clearing an empty list causes neither a reset nor a count signal.
    if (m_items.isEmpty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
    emit countChanged();
}

void GeometryDataListModel::setPosAt(int index, const QVector3D& pos)
{
    if (isRow(index))
        m_items[index].pos = pos;
}

void GeometryDataListModel::setRotAt(int index, const QQuaternion& rot)
{
    if (isRow(index))
        m_items[index].rot = rot;
}

void GeometryDataListModel::setUniformPose(const QVector3D& pos, const QQuaternion& rot)
{
    // Overwrites poses set for single items; items added later still start with the default pose.
    for (Item& item : m_items) {
        item.pos = pos;
        item.rot = rot;
    }
}

int GeometryDataListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant GeometryDataListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !isRow(index.row()))
        return {};
    const Item& item = m_items[index.row()];
    switch (role) {
    case UrlRole: return item.url;
    case PosRole: return item.pos;
    case RotRole: return item.rot;
    default: return {};
    }
}

QHash<int, QByteArray> GeometryDataListModel::roleNames() const
{
    return {{UrlRole, "url"}, {PosRole, "pos"}, {RotRole, "rot"}};
}

} // namespace plugin::home

#include "moc_GeometryDataListModel.cpp"
