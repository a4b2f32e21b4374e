#pragma once

#include <QAbstractListModel>
#include <QMetaObject>

#include <array>
#include <vector>

namespace vtl::gui {

// The face points the user clicks in the 3D view to trim a guide-surface
// operation's curves, one row "(x, y, z)" each. Points are taken only while
// pointSelectionChecked holds.
class TrimBoundaryModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool pointSelectionChecked MEMBER pointSelectionChecked NOTIFY pointSelectionCheckedChanged)
public:
    using Point = std::array<double, 3>;

    explicit TrimBoundaryModel(QObject* parent = nullptr);
    ~TrimBoundaryModel() override = default;

    Q_INVOKABLE void clearPoints();
    const std::vector<Point>& getPoints() const { return points; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The same text for every role that carries text.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    void pointSelectionCheckedChanged();
    void pointsChanged();

private slots:
    void onPointSelectionChecked();
    void onFacePointClicked(uint bodyId, uint faceIndex, float x, float y, float z);

private:
    std::vector<Point> points;
    bool pointSelectionChecked = false;
    QMetaObject::Connection facePicks;
};

} // namespace vtl::gui
