#include "qmlgui/model/DriveSettingsModel.h"

namespace vtl::gui {

DriveSettingsModel::DriveSettingsModel(QObject* parent) : QObject(parent) {}

void DriveSettingsModel::setStepoverType(StepoverType value)
{
    stepoverType = value;
    emit stepoverTypeChanged();
    emit regenerateProcessCurve();
}

void DriveSettingsModel::setStepover(double value)
{
    stepover = value;
    emit stepoverChanged();
    emit regenerateProcessCurve();
}

void DriveSettingsModel::setMotionPattern(MotionPattern value)
{
    motionPattern = value;
    emit motionPatternChanged();
    // An owner that clears the flag handles pattern changes on its own.
    if (autoRegenerate)
        emit regenerateProcessCurve();
}

} // namespace vtl::gui

#include "moc_DriveSettingsModel.cpp"
