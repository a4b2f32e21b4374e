#pragma once

#include "geometry/MachiningRange.h"

#include <QMetaObject>
#include <QObject>

namespace vtl::gui {

// The trim-and-extend range of a curve-generating operation while its pane is
// open. Setters store without checks and announce every time; a value signal
// is followed by its range signal and a regeneration request. A distance and
// its fraction share one signal.
class MachiningRangeModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool usePercentageMode READ usePercentageMode WRITE setUsePercentageMode NOTIFY usePercentageModeChanged)
    Q_PROPERTY(double startCut READ startCut WRITE setStartCut NOTIFY startCutChanged)
    Q_PROPERTY(double endCut READ endCut WRITE setEndCut NOTIFY endCutChanged)
    Q_PROPERTY(double startStep READ startStep WRITE setStartStep NOTIFY startStepChanged)
    Q_PROPERTY(double endStep READ endStep WRITE setEndStep NOTIFY endStepChanged)
    Q_PROPERTY(double startCutPer READ startCutPer WRITE setStartCutPer NOTIFY startCutChanged)
    Q_PROPERTY(double endCutPer READ endCutPer WRITE setEndCutPer NOTIFY endCutChanged)
    Q_PROPERTY(double startStepPer READ startStepPer WRITE setStartStepPer NOTIFY startStepChanged)
    Q_PROPERTY(double endStepPer READ endStepPer WRITE setEndStepPer NOTIFY endStepChanged)
public:
    explicit MachiningRangeModel(QObject* parent = nullptr);
    ~MachiningRangeModel() override = default;

    bool usePercentageMode() const { return machiningRange.usePercentage; }
    double startCut() const { return machiningRange.startCut; }
    double endCut() const { return machiningRange.endCut; }
    double startStep() const { return machiningRange.startStep; }
    double endStep() const { return machiningRange.endStep; }
    double startCutPer() const { return machiningRange.startCutPer; }
    double endCutPer() const { return machiningRange.endCutPer; }
    double startStepPer() const { return machiningRange.startStepPer; }
    double endStepPer() const { return machiningRange.endStepPer; }

    void setUsePercentageMode(bool value)
    {
        machiningRange.usePercentage = value;
        emit usePercentageModeChanged();
    }
    void setStartCut(double value)
    {
        machiningRange.startCut = value;
        emit startCutChanged();
    }
    void setStartCutPer(double value)
    {
        machiningRange.startCutPer = value;
        emit startCutChanged();
    }
    void setEndCut(double value)
    {
        machiningRange.endCut = value;
        emit endCutChanged();
    }
    void setEndCutPer(double value)
    {
        machiningRange.endCutPer = value;
        emit endCutChanged();
    }
    void setStartStep(double value)
    {
        machiningRange.startStep = value;
        emit startStepChanged();
    }
    void setStartStepPer(double value)
    {
        machiningRange.startStepPer = value;
        emit startStepChanged();
    }
    void setEndStep(double value)
    {
        machiningRange.endStep = value;
        emit endStepChanged();
    }
    void setEndStepPer(double value)
    {
        machiningRange.endStepPer = value;
        emit endStepChanged();
    }

    // Exchange the two ends (the distances change places, the fractions
    // become 1 - end and 1 - start) so that the trims stay where they were on
    // the reversed curves, and refresh the value listeners without a range
    // signal or a regeneration: the caller has already reversed the curves.
    void reverseCutParam();
    void reverseStepParam();

    // What the curve generators read.
    geometry::MachiningRange machiningRange;
    // Only read while constructing (always true then); clearing it later
    // changes nothing here.
    bool autoRegenerate = true;

signals:
    void usePercentageModeChanged();
    void startCutChanged();
    void endCutChanged();
    void startStepChanged();
    void endStepChanged();
    void cutRangeChanged();
    void stepRangeChanged();
    void regenerateProcessCurve();

private:
    void connectCut();
    void connectStep();

    QMetaObject::Connection startCutLink;
    QMetaObject::Connection endCutLink;
    QMetaObject::Connection startStepLink;
    QMetaObject::Connection endStepLink;
};

} // namespace vtl::gui
