#pragma once

#include "plugins/process/model/EnumNames.h"

#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/MachiningRangeModel.h"

#include <Standard_Failure.hxx>

#include <stdexcept>
#include <string>
#include <utility>

namespace plugin::process {

// The machining range and drive settings that the iso-curve and section
// records store alike: one set of four range values, the one the
// percentage flag selects, and the drive settings by their names.
template <typename Params>
void StoreCurveSettings(Params& params, const vtl::gui::MachiningRangeModel& rangeModel,
                        const vtl::gui::DriveSettingsModel& drive)
{
    const vtl::geometry::MachiningRange& range = rangeModel.machiningRange;
    params.usePercentage = range.usePercentage;
    params.startCut = range.usePercentage ? range.startCutPer : range.startCut;
    params.endCut = range.usePercentage ? range.endCutPer : range.endCut;
    params.startStep = range.usePercentage ? range.startStepPer : range.startStep;
    params.endStep = range.usePercentage ? range.endStepPer : range.endStep;
    params.stepoverType = NameOf(drive.getStepoverType());
    params.stepover = drive.getStepover();
    params.motionPattern = NameOf(drive.getMotionPattern());
}

// The drive settings' names of a stored record, checked before anything
// changes (std::runtime_error for a text that names no value).
struct StoredDrive
{
    vtl::gui::DriveSettingsModel::StepoverType stepoverType;
    vtl::gui::DriveSettingsModel::MotionPattern motionPattern;
};

template <typename Params>
StoredDrive CheckStoredDrive(const Params& params)
{
    using Drive = vtl::gui::DriveSettingsModel;
    return {ValueNamed<Drive::StepoverType>(params.stepoverType, "stepover_type"),
            ValueNamed<Drive::MotionPattern>(params.motionPattern, "motion_pattern")};
}

// The range's mode, then its four values of the set the mode selects.
template <typename Params>
void LoadMachiningRange(const Params& params, vtl::gui::MachiningRangeModel& range)
{
    range.setUsePercentageMode(params.usePercentage);
    if (params.usePercentage) {
        range.setStartCutPer(params.startCut);
        range.setEndCutPer(params.endCut);
        range.setStartStepPer(params.startStep);
        range.setEndStepPer(params.endStep);
    } else {
        range.setStartCut(params.startCut);
        range.setEndCut(params.endCut);
        range.setStartStep(params.startStep);
        range.setEndStep(params.endStep);
    }
}

// Sets the two models through their setters, in the order the operation
// models' connections expect: the range's mode and values, then stepover
// type, stepover and motion pattern.
template <typename Params>
void LoadCurveSettings(const Params& params, const StoredDrive& names, vtl::gui::MachiningRangeModel& range,
                       vtl::gui::DriveSettingsModel& drive)
{
    LoadMachiningRange(params, range);
    drive.setStepoverType(names.stepoverType);
    drive.setStepover(params.stepover);
    drive.setMotionPattern(names.motionPattern);
}

// Runs fn with OpenCASCADE failures turned into std::runtime_error, which
// the models' guards report.
template <typename Fn>
decltype(auto) OccCall(Fn&& fn)
{
    try {
        return std::forward<Fn>(fn)();
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string(failure.DynamicType()->Name()) + ": " +
                                 (failure.GetMessageString() ? failure.GetMessageString() : ""));
    }
}

} // namespace plugin::process
