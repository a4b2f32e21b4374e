/*
 * Creates the two settings objects as children of the model and lets a caller swap either for
 * another non-null one, signalling only on a real change.
 */
#include "plugins/modeling/model/CurveSettingsModel.h"

namespace plugin::modeling {

CurveSettingsModel::CurveSettingsModel(QObject* parent)
    : QObject(parent),
      machiningRangeModel(new vtl::gui::MachiningRangeModel(this)),
      driveSettingsModel(new vtl::gui::DriveSettingsModel(this))
{
}

void CurveSettingsModel::setMachiningRangeModel(vtl::gui::MachiningRangeModel* model)
{
    if (model == machiningRangeModel || !model)
        return;
    // The earlier model is not deleted here, and the new one is not reparented.
    machiningRangeModel = model;
    emit machiningRangeModelChanged();
}

void CurveSettingsModel::setDriveSettingsModel(vtl::gui::DriveSettingsModel* model)
{
    if (model == driveSettingsModel || !model)
        return;
    driveSettingsModel = model;
    emit driveSettingsModelChanged();
}

}  // namespace plugin::modeling

#include "moc_CurveSettingsModel.cpp"
