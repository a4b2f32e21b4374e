/*
 * Turns clicks on faces in the 3D view into list rows. Writing the checked property emits its
 * change signal, whose slot connects or disconnects the mouse handler's click signal. Unchecking
 * only stops new points; those already taken stay until clearPoints.
 */
#include "qmlgui/model/TrimBoundaryModel.h"

#include "qmlgui/MouseHandler.h"

namespace vtl::gui {

TrimBoundaryModel::TrimBoundaryModel(QObject* parent) : QAbstractListModel(parent)
{
    // The property is a plain MEMBER without a setter, so its own notify signal is the hook for
    // reacting to writes.
    connect(this, &TrimBoundaryModel::pointSelectionCheckedChanged, this,
            &TrimBoundaryModel::onPointSelectionChecked);
}

void TrimBoundaryModel::onPointSelectionChecked()
{
    // The property announces changes only, but a stale link is never doubled.
    disconnect(facePicks);
    if (pointSelectionChecked)
        facePicks =
            connect(MouseHandler::Get(), &MouseHandler::facePointClicked, this, &TrimBoundaryModel::onFacePointClicked);
}

void TrimBoundaryModel::onFacePointClicked(uint, uint, float x, float y, float z)
{
    // The new row's index is the size before the append: with two points stored, the click becomes
    // row 2.
    const int row = int(points.size());
    beginInsertRows(QModelIndex(), row, row);
    points.push_back({double(x), double(y), double(z)});
    endInsertRows();
    emit pointsChanged();
}

void TrimBoundaryModel::clearPoints()
{
    beginResetModel();
    points.clear();
    endResetModel();
    emit pointsChanged();
}

int TrimBoundaryModel::rowCount(const QModelIndex&) const
{
    return int(points.size());
}

QVariant TrimBoundaryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(points.size()))
        return {};
    // Views read these roles as sizes, fonts, colours or flags, not text.
    switch (role) {
    case Qt::DecorationRole:
    case Qt::SizeHintRole:
    case Qt::FontRole:
    case Qt::TextAlignmentRole:
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::CheckStateRole:
        return {};
    default:
        break;
    }
    const Point& point = points[std::size_t(index.row())];
    // A point {1.5, 0, 2} reads "(1.5, 0, 2)".
    return QStringLiteral("(%1, %2, %3)").arg(point[0]).arg(point[1]).arg(point[2]);
}

} // namespace vtl::gui

#include "moc_TrimBoundaryModel.cpp"
