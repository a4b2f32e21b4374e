/*
 * Fills the geodesic engine's settings record in one pass from the user's parameters, values
 * derived from the cut tolerance and the mesh's box, and fixed numbers. The order of the pass
 * matters: numberOfCuts decides useMaxStepover, which feeds patternOnSurfaceUnlimited, and
 * geodesicTypeOne and spiralMode must be known before spiralActive is worked out. Two small
 * helpers translate the user's numbering into the engine's.
 */
#include "camcore/GeodesicPathsParamInitializer.h"

#include "camcore/OffsetBasedParams.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace camcore {

bool IsModeOneToThree(int mode)
{
    return mode >= 1 && mode <= 3;
}

namespace {

// The engine numbers its cut orders without gaps, so 9 becomes 3 and 10 becomes 4.
std::int32_t EngineCutOrder(param::CutOrder order)
{
    switch (order) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 9: return 3;
    case 10: return 4;
    default: throw std::logic_error(" Invalid cut order!");
    }
}

// Unlike the cut order, an unlisted value is accepted: the parameters' default of 2 gives 0.
std::int32_t EngineOneWayDirection(param::Direction direction)
{
    switch (direction) {
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    default: return 0;
    }
}

} // namespace

bool GeodesicPathsParamInitializer::Initialize(const std::shared_ptr<cadcam::TMesh<double>>& mesh, double offset,
                                               bool onMachiningSurface, bool startPointGiven, bool stepoverTypeZero,
                                               bool, const cadcam::TPoint3d<double>& startPoint,
                                               const cadcam::TPoint3d<double>& toolAxisDirection, double, int mode,
                                               GeodesicPathsParams& r) const
{
    const OffsetBasedParams& p = *params;
    const double cutTolerance = p.getCutTolerance();
    const auto& box = mesh->GetBoundingBox();

    r.cutTolerance = cutTolerance;
    // Cleared first so that a record used before ends up with exactly one stepover.
    r.stepoverDistances.clear();
    r.stepoverDistances.push_back(p.getMaxStepoverDistance());
    r.maxStepoverDistance = p.getMaxStepoverDistance();
    r.doubleCutTolerance = 2 * cutTolerance;
    r.auxInt1 = 1;
    r.tinyTolerance = 0.001 * cutTolerance;
    r.meshBoxVolume = box.GetVolume();
    r.keepLastCurve = true;
    r.auxValue4 = 45.0;

    const double halfStep = r.stepoverDistances[0] * 0.5;
    // With a box diagonal of 100 and an offset of 2 this is 104 * 0.00125 = 0.13. A stepover of 1
    // leaves it at 0.13, while a stepover of 0.2 caps it at 0.1.
    const double meshBased = (box.GetDiagonal() + 2 * offset) * 0.00125;
    r.offsetPrecision = meshBased < halfStep ? meshBased : halfStep;

    // Zero cuts stands for no limit by count and switches useMaxStepover on below.
    r.numberOfCuts = p.getCuttingAreaType() == 1 ? 0 : p.getGeodesicNumberOfCuts();

    r.auxValue2 = 0.0;
    r.keepSequenceDirection = true;
    r.auxValue3 = 1.0;
    r.laneOrdering = false;

    r.geodesicTypeOne = p.getGeodesicType() == 1;
    r.useMaxStepover = r.numberOfCuts == 0;
    r.startPointSuppressed = false;
    r.halfStepover = p.getMaxStepoverDistance() * 0.5;
    r.cutToleranceCopy = cutTolerance;
    r.closingTolerance = 0.1 * cutTolerance;

    // Full type 0 moves the margins by half a stepover: a start margin of 1 with a stepover of 2
    // becomes 2. The end margin counts for geodesic type 1 alone.
    const double extra = p.getGeodesicFullType() == 0 ? r.maxStepoverDistance * 0.5 : 0.0;
    r.startMargin = p.getStartMargin() + extra;
    r.endMargin = r.geodesicTypeOne ? p.getEndMargin() + extra : 0.0;

    r.patternOnSurfaceUnlimited = onMachiningSurface && r.useMaxStepover;
    r.startAtStartPoint = startPointGiven;
    r.startPoint = startPoint;
    r.radiusFit = p.getRadiusFitFlg();
    r.smoothCornerRadius = p.getSmoothCornerRadius();
    r.auxValue5 = 10.0;
    r.auxFlag9 = false;

    if (p.getCurMachType() == 2) {
        if (p.spiralMode < 0 || p.spiralMode > 2)
            throw std::logic_error("Invalid spiral mode!");
        // Shifted by one so that 0 can mean no spiral. For other machining types the field is not
        // written and keeps the value the record came with.
        r.spiralMode = p.spiralMode + 1;
    }
    r.spiralFlagA = p.spiralFlagA;
    r.spiralFlagB = p.spiralFlagB;
    r.spiralValue = p.spiralValue;

    r.stepoverTypeZero = stepoverTypeZero;
    r.keepFirstCurve = true;
    r.auxFlag6 = false;
    r.spiralActive = !r.geodesicTypeOne && r.spiralMode != 0;
    r.auxValue6 = 0.0001;
    // A tenth of the cut tolerance, but at most 0.001: 0.005 gives 0.0005 and 0.05 gives 0.001.
    r.smallTolerance = 0.1 * cutTolerance < 0.001 ? 0.1 * cutTolerance : 0.001;
    r.tenthCutTolerance2 = 0.1 * cutTolerance;
    r.containmentTolerance = (onMachiningSurface ? 1 : 2) * cutTolerance + p.getGuideCurveToContainmentTolerance();
    r.auxFlag5 = false;
    // Through the unsigned cast a negative count also passes as more than one. auxFlag0 is read as
    // the record brought it in.
    r.repeatedCuts = static_cast<std::uint32_t>(r.numberOfCuts) > 1 && !r.geodesicTypeOne && !r.auxFlag0;
    r.auxFlag7 = false;

    r.cutOrder = EngineCutOrder(p.getCurCutOrder());
    r.forwardCuts = !p.getReverseCutsFlg();

    r.auxValue7 = 1.0;
    r.auxInt2 = 6;
    r.toolAxisDirection = toolAxisDirection;

    r.oneWayDirection = EngineOneWayDirection(p.getMachDirectionForOneWay());

    r.auxFlag8 = true;
    r.auxFlag10 = false;
    r.auxValue1 = 0.0;
    r.auxValue8 = 0.5;
    r.zigZag = p.isZigZag();
    r.notStepoverTypeZero = !stepoverTypeZero;
    r.maxAngleChange = p.getMaxAngleChange();
    r.auxValue9 = 0.0;
    r.auxFlag11 = false;

    return IsModeOneToThree(mode);
}

} // namespace camcore
