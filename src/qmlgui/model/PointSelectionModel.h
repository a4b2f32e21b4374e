#pragma once

#include "rob/Pos.h"

#include <QAbstractListModel>
#include <QVariantList>

#include <vector>

namespace vtl::gui {

// Points clicked on faces of solid bodies in the 3D view, one row each as
// "(x, y, z)", while `pointSelectionChecked` is on; optionally only on one
// face of one body. The view's select mode (Face) is set elsewhere.
class PointSelectionModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool pointSelectionChecked MEMBER pointSelectionChecked NOTIFY pointSelectionCheckedChanged)
    Q_PROPERTY(int pointCount READ getPointCount NOTIFY pointsChanged)
    Q_PROPERTY(bool singleFaceOnly MEMBER singleFaceOnly NOTIFY singleFaceOnlyChanged)
    Q_PROPERTY(unsigned int bodyId MEMBER bodyId NOTIFY bodyIdChanged)
    Q_PROPERTY(unsigned int faceIndex MEMBER faceIndex NOTIFY faceIndexChanged)
public:
    explicit PointSelectionModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    Q_INVOKABLE void clearPoints();
    Q_INVOKABLE QVariantList pointAt(int index) const;
    Q_INVOKABLE bool updatePoint(int index, double x, double y, double z);
    Q_INVOKABLE bool removePoint(int index);

    int getPointCount() const { return int(points.size()); }
    const std::vector<rob::PosTemplate<double>>& getPoints() const { return points; }

    // An owner may set these directly (no signal).
    bool singleFaceOnly = false;
    unsigned bodyId = 0;
    unsigned faceIndex = 0;

signals:
    void pointSelectionCheckedChanged();
    void pointsChanged();
    void singleFaceOnlyChanged();
    void bodyIdChanged();
    void faceIndexChanged();

private slots:
    void onPointSelectionChecked();
    void onFacePointClicked(unsigned int bodyId, unsigned int faceIndex, float x, float y, float z);

private:
    bool inRange(int index) const { return index >= 0 && index < getPointCount(); }

    std::vector<rob::PosTemplate<double>> points;
    bool pointSelectionChecked = false;
    QMetaObject::Connection clicks;
};

} // namespace vtl::gui
