/*
 * Collects clicked face points in a vector and shows them as list rows. Writing the checked
 * property emits a signal that attaches or detaches the click handler, so no click arrives while
 * it is off. Changes to the vector are announced twice, by the model calls for views and by
 * pointsChanged for the count property.
 */
#include "qmlgui/model/PointSelectionModel.h"

#include "qmlgui/MouseHandler.h"

namespace vtl::gui {

PointSelectionModel::PointSelectionModel(QObject* parent) : QAbstractListModel(parent)
{
    connect(this, &PointSelectionModel::pointSelectionCheckedChanged, this,
            &PointSelectionModel::onPointSelectionChecked);
}

int PointSelectionModel::rowCount(const QModelIndex&) const { return getPointCount(); }

QVariant PointSelectionModel::data(const QModelIndex& index, int) const
{
    if (!index.isValid() || !inRange(index.row()))
        return {};
    const auto& p = points[std::size_t(index.row())];
    return QStringLiteral("(%1, %2, %3)").arg(p.x).arg(p.y).arg(p.z);
}

void PointSelectionModel::clearPoints()
{
    beginResetModel();
    points.clear();
    endResetModel();
    emit pointsChanged();
}

QVariantList PointSelectionModel::pointAt(int index) const
{
    if (!inRange(index))
        return {};
    const auto& p = points[std::size_t(index)];
    return {p.x, p.y, p.z};
}

bool PointSelectionModel::updatePoint(int index, double x, double y, double z)
{
    if (!inRange(index))
        return false;
    points[std::size_t(index)] = {x, y, z};
    // The parameter hides the base class's index(), hence the explicit this.
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    emit pointsChanged();
    return true;
}

bool PointSelectionModel::removePoint(int index)
{
    if (!inRange(index))
        return false;
    beginRemoveRows({}, index, index);
    points.erase(points.begin() + index);
    endRemoveRows();
    emit pointsChanged();
    return true;
}

void PointSelectionModel::onPointSelectionChecked()
{
    // The old connection goes first; otherwise a repeated signal could leave two connections, and
    // one click would add two points.
    disconnect(clicks);
    clicks = {};
    if (pointSelectionChecked)
        clicks = connect(MouseHandler::Get(), &MouseHandler::facePointClicked, this,
                         &PointSelectionModel::onFacePointClicked);
}

void PointSelectionModel::onFacePointClicked(unsigned int clickedBody, unsigned int clickedFace, float x, float y,
                                             float z)
{
    // With bodyId 4 and faceIndex 2, a click on face 3 of body 4 is ignored.
    if (singleFaceOnly && (clickedBody != bodyId || clickedFace != faceIndex))
        return;
    const int n = getPointCount();
    beginInsertRows({}, n, n);
    points.emplace_back(x, y, z);
    endInsertRows();
    emit pointsChanged();
}

} // namespace vtl::gui

#include "moc_PointSelectionModel.cpp"
