#pragma once

#include "qmlgui/model/GeometryMeasureModel.h"
#include "qmlgui/model/GeometrySelectModel.h"
#include "qmlgui/model/GeometrySnapModel.h"

#include <QObject>

namespace vtl::selection {
struct Result;
}

namespace vtl::gui {

class GeometryToolsModel;

// The process-wide tools model; null until the GUI is initialised.
extern GeometryToolsModel* gGeometryToolsModel;

// What the 3D view's hover and click pick (select mode), which gesture picks
// point-cloud points (zone mode), where the cursor snaps (snap mode) and what
// is measured. QML reaches the one instance as "geometryToolsModel", its snap
// model as "geometrySnap" and its measure model as "geometryMeasure"; the
// mouse handler reads it at every hover and click. GUI thread.
class GeometryToolsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vtl::gui::GeometrySelectModel::GeometrySelectMode selectMode READ getSelectMode WRITE writeSelectMode
                   NOTIFY selectModeChanged)
    Q_PROPERTY(vtl::gui::GeometrySelectModel::ZoneSelectMode zoneSelectMode READ getZoneSelectMode WRITE
                   writeZoneSelectMode NOTIFY zoneSelectModeChanged)
    Q_PROPERTY(vtl::gui::GeometrySnapModel::GeometrySnapMode snapMode READ getSnapMode WRITE writeSnapMode NOTIFY
                   snapModeChanged)
    Q_PROPERTY(vtl::gui::GeometryMeasureModel::GeometryMeasureMode measureMode READ getMeasureMode WRITE
                   writeMeasureMode NOTIFY measureModeChanged)
    Q_PROPERTY(bool keepMeasurements READ getKeepMeasurements WRITE writeKeepMeasurements NOTIFY
                   keepMeasurementsChanged)
public:
    using SelectMode = GeometrySelectModel::GeometrySelectMode;
    using ZoneMode = GeometrySelectModel::ZoneSelectMode;
    using SnapMode = GeometrySnapModel::GeometrySnapMode;
    using MeasureMode = GeometryMeasureModel::GeometryMeasureMode;

    explicit GeometryToolsModel(QObject* parent = nullptr);
    ~GeometryToolsModel() override;

    static GeometryToolsModel* Get() { return gGeometryToolsModel; }
    // The tools model a snap or measure model follows: its parent when that
    // is one, else the process-wide one.
    static GeometryToolsModel* OwnerOf(const QObject* model)
    {
        auto* owner = qobject_cast<GeometryToolsModel*>(model->parent());
        return owner ? owner : Get();
    }

    GeometrySnapModel* snapModel() const { return snapper; }
    GeometryMeasureModel* measureModel() const { return measurer; }

    SelectMode getSelectMode() const { return selectMode; }
    ZoneMode getZoneSelectMode() const { return zoneSelectMode; }
    SnapMode getSnapMode() const { return snapMode; }
    MeasureMode getMeasureMode() const { return measureMode; }
    bool getKeepMeasurements() const { return keepMeasurements; }

    // Property writes: an equal value emits nothing.
    void writeSelectMode(SelectMode mode);
    void writeZoneSelectMode(ZoneMode mode);
    void writeSnapMode(SnapMode mode);
    void writeMeasureMode(MeasureMode mode);
    void writeKeepMeasurements(bool keep);

    // Native setters: store and always emit.
    void setSelectMode(SelectMode mode);
    void setSnapMode(SnapMode mode);

    Q_INVOKABLE void boxSelection();
    Q_INVOKABLE void convexSelection();
    Q_INVOKABLE void lassoSelection();

    void snap(const selection::Result& result) { snapper->snap(result); }
    void locateGrid(float x, float y, const selection::Result& result) { snapper->locateGrid(x, y, result); }
    bool hasSnappedPos() const { return snapper->hasSnappedPos(); }
    GeometrySnapModel::Pos getSnappedPos() const { return snapper->getSnappedPos(); }
    // Any thread: the labels are re-projected on the GUI thread.
    void updateInfoBoxPos();

signals:
    void roughnessChanged();
    void pLightChanged();
    void eLightChanged();
    void selectModeChanged();
    void zoneSelectModeChanged();
    void snapModeChanged();
    void measureModeChanged();
    void keepMeasurementsChanged();

private slots:
    void onSnapModeChanged();

private:
    GeometrySnapModel* snapper;
    GeometryMeasureModel* measurer;
    SelectMode selectMode = GeometrySelectModel::Part;
    ZoneMode zoneSelectMode = GeometrySelectModel::BoxSelection;
    SnapMode snapMode = GeometrySnapModel::None;
    MeasureMode measureMode = GeometryMeasureModel::None;
    bool keepMeasurements = false;
    QList<QMetaObject::Connection> markerConnections;
};

} // namespace vtl::gui
