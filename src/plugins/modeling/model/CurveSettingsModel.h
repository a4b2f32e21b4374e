#pragma once

#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/MachiningRangeModel.h"

#include <QObject>

namespace plugin::modeling {

// The trim and spacing settings the curve models share: a machining range
// and drive settings, both children of the model.
class CurveSettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(vtl::gui::MachiningRangeModel* machiningRangeModel READ getMachiningRangeModel WRITE
                   setMachiningRangeModel NOTIFY machiningRangeModelChanged)
    Q_PROPERTY(vtl::gui::DriveSettingsModel* driveSettingsModel READ getDriveSettingsModel WRITE
                   setDriveSettingsModel NOTIFY driveSettingsModelChanged)
public:
    explicit CurveSettingsModel(QObject* parent = nullptr);

    vtl::gui::MachiningRangeModel* getMachiningRangeModel() const { return machiningRangeModel; }
    // A null model is ignored; the connections the subclass made stay with the first.
    void setMachiningRangeModel(vtl::gui::MachiningRangeModel* model);
    vtl::gui::DriveSettingsModel* getDriveSettingsModel() const { return driveSettingsModel; }
    void setDriveSettingsModel(vtl::gui::DriveSettingsModel* model);

signals:
    void machiningRangeModelChanged();
    void driveSettingsModelChanged();

protected:
    vtl::gui::MachiningRangeModel* machiningRangeModel = nullptr;
    vtl::gui::DriveSettingsModel* driveSettingsModel = nullptr;
};

}  // namespace plugin::modeling
