/*
 * Keeps the current tool modes and tells QML and the snap and measure models when one changes. QML
 * writes arrive through the write methods, which stay silent on an equal value; the native setters
 * and the three zone gestures emit each time. The constructor wires the signals to the two child
 * models, and a snap change also rewires the mouse handler to the snap model. World-to-pixel
 * projection goes through one replaceable function kept beside the model.
 */
#include "qmlgui/model/GeometryToolsModel.h"

#include "qmlgui/Init.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/ScreenProjection.h"

#include <QMetaObject>
#include <QThread>

#include <utility>

namespace vtl::gui {

GeometryToolsModel* gGeometryToolsModel = nullptr;

namespace {

ScreenProjection& projection()
{
    static ScreenProjection current;
    return current;
}

// Tells the caller whether to emit: storing 2 over 2 returns false, storing 3 over 2 returns true.
// Field and value must have the same type, or T cannot be deduced.
template <typename T>
bool store(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void SetScreenProjection(ScreenProjection p) { projection() = std::move(p); }

bool ProjectToScreen(float x, float y, float z, int* px, int* py)
{
    // A replacement that tests false leaves the work to WorldToScreen.
    if (const ScreenProjection& p = projection())
        return p(x, y, z, px, py);
    return WorldToScreen(x, y, z, px, py);
}

GeometryToolsModel::GeometryToolsModel(QObject* parent)
    : QObject(parent), snapper(new GeometrySnapModel(this)), measurer(new GeometryMeasureModel(this))
{
    connect(this, &GeometryToolsModel::snapModeChanged, this, &GeometryToolsModel::onSnapModeChanged);
    connect(this, &GeometryToolsModel::measureModeChanged, measurer, &GeometryMeasureModel::onMeasureModeChanged);
    connect(this, &GeometryToolsModel::keepMeasurementsChanged, measurer,
            &GeometryMeasureModel::onKeepMeasurementsChanged);
}

GeometryToolsModel::~GeometryToolsModel()
{
    // While this body runs, the parent still casts to GeometryToolsModel for OwnerOf; left to
    // ~QObject, that cast would give null.
    delete measurer;
    delete snapper;
    if (gGeometryToolsModel == this)
        gGeometryToolsModel = nullptr;
}

void GeometryToolsModel::writeSelectMode(SelectMode mode)
{
    if (store(selectMode, mode))
        emit selectModeChanged();
}

void GeometryToolsModel::writeZoneSelectMode(ZoneMode mode)
{
    if (store(zoneSelectMode, mode))
        emit zoneSelectModeChanged();
}

void GeometryToolsModel::writeSnapMode(SnapMode mode)
{
    if (store(snapMode, mode))
        emit snapModeChanged();
}

void GeometryToolsModel::writeMeasureMode(MeasureMode mode)
{
    if (store(measureMode, mode))
        emit measureModeChanged();
}

void GeometryToolsModel::writeKeepMeasurements(bool keep)
{
    if (store(keepMeasurements, keep))
        emit keepMeasurementsChanged();
}

void GeometryToolsModel::setSelectMode(SelectMode mode)
{
    selectMode = mode;
    emit selectModeChanged();
}

void GeometryToolsModel::setSnapMode(SnapMode mode)
{
    snapMode = mode;
    emit snapModeChanged();
}

void GeometryToolsModel::boxSelection()
{
    zoneSelectMode = GeometrySelectModel::BoxSelection;
    emit zoneSelectModeChanged();
}

void GeometryToolsModel::convexSelection()
{
    zoneSelectMode = GeometrySelectModel::ConvexSelection;
    emit zoneSelectModeChanged();
}

void GeometryToolsModel::lassoSelection()
{
    zoneSelectMode = GeometrySelectModel::LassoSelection;
    emit zoneSelectModeChanged();
}

void GeometryToolsModel::updateInfoBoxPos()
{
    // With the measure model as context, the queued call runs on its thread and is dropped if it
    // is destroyed first.
    if (QThread::currentThread() == thread())
        measurer->updateInfoPositions();
    else
        QMetaObject::invokeMethod(measurer, [m = measurer] { m->updateInfoPositions(); }, Qt::QueuedConnection);
}

void GeometryToolsModel::onSnapModeChanged()
{
    // setSnapMode emits even for the same mode, so old connections go first; otherwise a second
    // call would turn three connections into six and run each slot twice.
    for (const auto& c : std::as_const(markerConnections))
        disconnect(c);
    markerConnections.clear();
    if (snapMode == GeometrySnapModel::None)
        return;
    MouseHandler* mouse = MouseHandler::Get();
    markerConnections << connect(mouse, &MouseHandler::cameraMoved, snapper, &GeometrySnapModel::onCameraMoved,
                                 Qt::QueuedConnection)
                      << connect(mouse, &MouseHandler::mouseExited, snapper, &GeometrySnapModel::hideMarker)
                      << connect(mouse, &MouseHandler::mouseMovedNoButton, snapper, &GeometrySnapModel::hideMarker);
}

} // namespace vtl::gui

#include "moc_GeometryToolsModel.cpp"
