#include "qmlgui/model/MachiningRangeModel.h"

#include <utility>

namespace vtl::gui {

MachiningRangeModel::MachiningRangeModel(QObject* parent) : QObject(parent)
{
    // Made first, so the range and regeneration signals reach listeners
    // before any handler of the value signal runs.
    connectCut();
    connectStep();
    if (autoRegenerate) {
        connect(this, &MachiningRangeModel::usePercentageModeChanged, this,
                &MachiningRangeModel::regenerateProcessCurve);
        connect(this, &MachiningRangeModel::cutRangeChanged, this, &MachiningRangeModel::regenerateProcessCurve);
        connect(this, &MachiningRangeModel::stepRangeChanged, this, &MachiningRangeModel::regenerateProcessCurve);
    }
}

void MachiningRangeModel::connectCut()
{
    startCutLink = connect(this, &MachiningRangeModel::startCutChanged, this, &MachiningRangeModel::cutRangeChanged);
    endCutLink = connect(this, &MachiningRangeModel::endCutChanged, this, &MachiningRangeModel::cutRangeChanged);
}

void MachiningRangeModel::connectStep()
{
    startStepLink =
        connect(this, &MachiningRangeModel::startStepChanged, this, &MachiningRangeModel::stepRangeChanged);
    endStepLink = connect(this, &MachiningRangeModel::endStepChanged, this, &MachiningRangeModel::stepRangeChanged);
}

namespace {

// Fractions are positions from the curve's start: measured from the other
// end, the kept part [start, end] is [1 - end, 1 - start]. A plain exchange
// would put the start behind the end and keep nothing.
void reverseFractions(double& start, double& end)
{
    const double from = 1.0 - end;
    end = 1.0 - start;
    start = from;
}

} // namespace

void MachiningRangeModel::reverseCutParam()
{
    std::swap(machiningRange.startCut, machiningRange.endCut);
    reverseFractions(machiningRange.startCutPer, machiningRange.endCutPer);
    disconnect(startCutLink);
    disconnect(endCutLink);
    emit startCutChanged();
    emit endCutChanged();
    connectCut();
}

void MachiningRangeModel::reverseStepParam()
{
    std::swap(machiningRange.startStep, machiningRange.endStep);
    reverseFractions(machiningRange.startStepPer, machiningRange.endStepPer);
    disconnect(startStepLink);
    disconnect(endStepLink);
    emit startStepChanged();
    emit endStepChanged();
    connectStep();
}

} // namespace vtl::gui

#include "moc_MachiningRangeModel.cpp"
