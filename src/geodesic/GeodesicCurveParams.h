#pragma once

#include "cadcam/G3dBoundingBox.h"
#include "cadcam/G3dPolyLine.h"
#include "cadcam/TPoint3d.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace geodesic {

// The settings of the geodesic offset cuts: default-constructed by the
// offset-based creator, filled from its offset-based parameters, and read
// by the offset-curve generator and the curve ordering. A plain value; a
// copy copies everything, the lists and the callback included.
//
// The fields keep the order the fill and the generator agree on. Fields
// named fieldNN have no known reader; NN is their place in that order.
struct GeodesicCurveParams
{
    using Point = cadcam::TPoint3d<double>;
    // Gives the point near which the start of a closed curve is placed.
    using StartPointCallback = std::function<Point(const cadcam::G3dPolyLine<double>&)>;

    std::int32_t field1 = 0;

    bool keepSequenceDirection = false; // clear: the final group sequence is reversed
    bool laneOrdering = false;          // order by lanes along the guide curve
    bool forwardCuts = true;
    bool keepFirstCurve = true;
    bool keepLastCurve = true;
    bool geodesicTypeOne = false;
    bool useMaxStepover = false; // the number of cuts is 0: cuts spaced by the maximum stepover
    bool patternOnSurfaceUnlimited = false;
    bool auxFlag5 = false;
    bool auxFlag6 = false;
    bool auxFlag7 = true;
    bool notStepoverTypeZero = false;
    bool repeatedCuts = true;
    bool startAtStartPoint = false; // a closed guide's lanes start from startPoint
    bool spiralFlagA = false;
    bool spiralFlagB = false;
    bool stepoverTypeZero = false; // constant stepover
    bool auxFlag0 = true;
    bool startPointSuppressed = true;
    bool auxFlag8 = false;
    bool spiralActive = false; // a spiral mode without distance type 1
    bool radiusFit = false;
    bool auxFlag9 = false;
    bool auxFlag10 = true;

    std::int32_t field26 = 0;
    double auxValue1 = 0;
    bool zigZag = false;
    bool auxFlag11 = false;

    double auxValue2 = 0;
    double auxValue3 = 0;
    double maxStepoverDistance = 0;
    double offsetPrecision = 15.0;
    double auxValue4 = 0.5;
    double auxValue5 = 30.0;
    double halfStepover = 30.0;
    double cutToleranceCopy = 1.0;
    double auxValue6 = 0.2;
    double smallTolerance = 0.001;
    double tinyTolerance = 0.001;
    double closingTolerance = 0.001; // a tenth of the cut tolerance
    double auxValue7 = 1.0;
    double smoothCornerRadius = 0;
    double auxValue8 = 1.0;
    double auxValue9 = 1.0;
    double spiralLinkFactor = 0.2;
    double blendSampling = 0.5; // wanted spacing of the samples of a spiral link
    double coveredWidth = 0;    // the width divided among the cuts

    std::int32_t field49 = 0;
    std::int32_t field50 = 40;
    std::int32_t field51 = 60;
    std::int32_t auxInt1 = 20;
    std::int32_t numberOfCuts = 0;
    std::int32_t auxInt2 = 0;
    std::int32_t field55 = 1;
    std::int32_t field56 = 2;
    std::int32_t field57 = 5;

    double spiralValue = 0;
    double distanceRange = 1.0;
    double inverseRange = 1.0;
    double minSmoothingDistance = 1.0;
    double smoothingScale = 1.0;
    double startMargin = 0;
    double endMargin = 0;
    double tenthCutTolerance2 = 0.0001; // the snap tolerance
    double meshBoxVolume = 0;
    double containmentTolerance = 0.0001;
    double doubleCutTolerance = 0.01;
    double blendLength = 1.0; // length of a spiral link along the curves
    double maxAngleChange = 180.0;
    double cutTolerance = 0.01;
    double startLinkParameter = 0;

    // The fill puts the maximum stepover distance in it.
    std::vector<double> stepoverDistances;
    std::vector<double> isoValues;
    Point startPoint{0, 0, 0};
    StartPointCallback startPointCallback;
    std::int32_t cutOrder = 0; // 0..4 for the parameters' cut orders 0, 1, 2, 9, 10
    cadcam::G3dBoundingBox<double> curveBox;
    std::int32_t oneWayDirection = 0;
    Point toolAxisDirection{0, 0, 0};
    std::int32_t spiralMode = 0;
    std::int32_t linkMode = 0; // 0 no links, 1 Z-level spiral links, 2 and 3 spiral blending
    std::int32_t field83 = 0;

    // Z-level links: the factor of a group's last pair of rings when the
    // group ends at the innermost or outermost level, used only when the
    // switch is set.
    bool useEndFactor = false;
    double endFactor = 1.0;
};

} // namespace geodesic
