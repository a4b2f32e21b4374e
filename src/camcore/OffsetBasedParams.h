#pragma once

#include "cadcam/CoordinateSystem.h"
#include "cadcam/TPoint3d.h"

#include <cstdint>
#include <vector>

namespace camcore {

// The choices of offset-based machining are plain numbers; the values that
// matter are documented where they are read.
namespace param {
using CuttingAreaType = std::int32_t;      // 1: number of cuts ignored; 2: number of cuts used
using CutOrder = std::int32_t;             // 0, 1, 2, 9, 10 accepted
using MachType = std::int32_t;             // 1 zig-zag, 2 spiral
using Direction = std::int32_t;            // one-way directions 3, 4, 5
using Offset2dContainmentMethod = std::int32_t;
using GeodesicContainmentType = std::int32_t;  // 1: containment curves of the geometry set
using GeodesicType = std::int32_t;
using GeodesicDriveInputType = std::int32_t;   // 0: containment curves as guides; 3: guide curves
using GeodesicStepover = std::int32_t;
using GeodesicOffsetDir = std::int32_t;
using GeodesicFullType = std::int32_t;
using ProjectionDirectionContainmentType = std::int32_t;
using GDContainmentType = std::int32_t;
} // namespace param

// The parameters of offset-based machining: geodesic offset curves over
// triangle meshes, driven by guide curves and bounded by containment
// curves. A plain value; lengths in model units, angles in degrees.
//
// Fields without accessors are public: the creators read and write them
// directly.
class OffsetBasedParams
{
public:
    using Point = cadcam::TPoint3d<double>;

    OffsetBasedParams();

    // Machining directions {(0,0,1)}; geodesic type, offset direction, drive
    // input type and containment type 0; the two fields after the output
    // pattern flag false and 0. Nothing else changes.
    void setDefaults();

    double getMaxStepoverDistance() const { return maxStepoverDistance; }
    // Stores the value only when validateMaxStepoverDistance accepts it.
    void setMaxStepoverDistance(double value);
    // Throws misc::ParamsEx for a value not above 1e-12 or not finite.
    void validateMaxStepoverDistance(const double& value) const;

    double getCutTolerance() const { return cutTolerance; }
    cadcam::CoordinateSystem& getWorkingCoordinateSystem() { return workingCoordinateSystem; }
    const cadcam::CoordinateSystem& getWorkingCoordinateSystem() const { return workingCoordinateSystem; }
    bool getDistanceFlag() const { return distanceFlag; }
    param::CuttingAreaType getCuttingAreaType() const { return cuttingAreaType; }
    void setCuttingAreaType(param::CuttingAreaType value) { cuttingAreaType = value; }
    double getSurfaceEdgeCurveTol() const { return surfaceEdgeCurveTol; }
    double getStartMargin() const { return startMargin; }
    void setStartMargin(double value) { startMargin = value; }
    double getEndMargin() const { return endMargin; }
    void setEndMargin(double value) { endMargin = value; }
    const Point& getStartPosition() const { return startPosition; }
    bool getRadiusFitFlg() const { return radiusFitFlg; }
    void setRadiusFitFlg(bool value) { radiusFitFlg = value; }
    param::CutOrder getCurCutOrder() const { return curCutOrder; }
    void setCurCutOrder(param::CutOrder value) { curCutOrder = value; }
    bool getReverseCutsFlg() const { return reverseCutsFlg; }
    param::MachType getCurMachType() const { return curMachType; }
    void setCurMachType(param::MachType value) { curMachType = value; }
    bool isZigZag() const { return curMachType == 1; }
    param::Direction getMachDirectionForOneWay() const { return machDirectionForOneWay; }
    double getMaxAngleChange() const { return maxAngleChange; }
    param::Offset2dContainmentMethod getOffset2dContainmentMethod() const { return offset2dContainmentMethod; }
    void setOffset2dContainmentMethod(param::Offset2dContainmentMethod value) { offset2dContainmentMethod = value; }
    const param::GeodesicContainmentType& getGeodesicContainmentType() const { return geodesicContainmentType; }
    void setGeodesicContainmentType(const param::GeodesicContainmentType& value) { geodesicContainmentType = value; }
    const param::GeodesicType& getGeodesicType() const { return geodesicType; }
    void setGeodesicType(const param::GeodesicType& value) { geodesicType = value; }
    const param::GeodesicDriveInputType& getGeodesicDriveInputType() const { return geodesicDriveInputType; }
    void setGeodesicDriveInputType(const param::GeodesicDriveInputType& value) { geodesicDriveInputType = value; }
    param::GeodesicStepover getGeodesicStepover() const { return geodesicStepover; }
    void setGeodesicStepover(const param::GeodesicStepover& value) { geodesicStepover = value; }
    param::GeodesicOffsetDir getGeodesicOffsetDir() const { return geodesicOffsetDir; }
    void setGeodesicOffsetDir(const param::GeodesicOffsetDir& value) { geodesicOffsetDir = value; }
    const std::vector<Point>& getMachiningDirectionsForMesh() const { return machiningDirectionsForMesh; }
    void setMachiningDirectionsForMesh(const std::vector<Point>& value) { machiningDirectionsForMesh = value; }
    bool getOutputPatternFlg() const { return outputPatternFlg; }
    void setOutputPatternFlg(bool value) { outputPatternFlg = value; }
    std::int32_t getGeodesicNumberOfCuts() const { return geodesicNumberOfCuts; }
    void setGeodesicNumberOfCuts(std::int32_t value) { geodesicNumberOfCuts = value; }
    param::GeodesicFullType getGeodesicFullType() const { return geodesicFullType; }
    void setGeodesicFullType(param::GeodesicFullType value) { geodesicFullType = value; }
    bool getIgnoreStepOverFlg() const { return ignoreStepOverFlg; }
    double getSmoothCornerRadius() const { return smoothCornerRadius; }
    double getGuideCurveToContainmentTolerance() const { return guideCurveToContainmentTolerance; }
    param::ProjectionDirectionContainmentType getContactModeProjDirContainmentType() const
    {
        return contactModeProjDirContainmentType;
    }
    param::GDContainmentType getContactModeProjDirGuideCurveType() const { return contactModeProjDirGuideCurveType; }
    param::GDContainmentType getGDContainmentType() const { return gdContainmentType; }
    const Point& getGuideCurveProjectionDirection() const { return guideCurveProjectionDirection; }
    param::ProjectionDirectionContainmentType getProjectionDirectionContainmentType() const
    {
        return projectionDirectionContainmentType;
    }
    bool getMachineOnOppositeSiteFlg() const { return machineOnOppositeSiteFlg; }
    bool getSilhouetteContainmentFlg() const { return silhouetteContainmentFlg; }
    void setSilhouetteContainmentFlg(bool value) { silhouetteContainmentFlg = value; }
    bool getGeodesicDriveCurvesFlg() const { return geodesicDriveCurvesFlg; }
    bool getExtendInputFlg() const { return extendInputFlg; }
    void setExtendInputFlg(bool value) { extendInputFlg = value; }

private:
    double maxStepoverDistance = 1.0;

public:
    bool auxFlag1 = true;

private:
    double cutTolerance = 0.01;
    cadcam::CoordinateSystem workingCoordinateSystem;
    bool distanceFlag = false;

public:
    double auxValue1 = 0.5;

private:
    param::CuttingAreaType cuttingAreaType = 1;
    double surfaceEdgeCurveTol = 0.03;
    double startMargin = 0;
    double endMargin = 0;
    Point startPosition{0, 0, 0};
    bool radiusFitFlg = false;
    param::CutOrder curCutOrder = 0;

public:
    std::int32_t auxInt1 = 1;

private:
    bool reverseCutsFlg = false;
    param::MachType curMachType = 1;
    param::Direction machDirectionForOneWay = 2;
    double maxAngleChange = 180.0;

public:
    bool auxFlag2 = false;

private:
    // Callers always set it; only 0 is supported by the offset-based creator.
    param::Offset2dContainmentMethod offset2dContainmentMethod = 0;
    param::GeodesicContainmentType geodesicContainmentType = 0;
    param::GeodesicType geodesicType = 0;
    param::GeodesicDriveInputType geodesicDriveInputType = 0;
    param::GeodesicStepover geodesicStepover = 1;
    param::GeodesicOffsetDir geodesicOffsetDir = 0;
    std::vector<Point> machiningDirectionsForMesh;
    // Callers always set it.
    bool outputPatternFlg = false;

public:
    bool auxFlag3 = false;
    double auxValue2 = 0;

private:
    std::int32_t geodesicNumberOfCuts = 0;
    param::GeodesicFullType geodesicFullType = 1;
    bool ignoreStepOverFlg = false;
    double smoothCornerRadius = 0;
    double guideCurveToContainmentTolerance = 0;
    param::ProjectionDirectionContainmentType contactModeProjDirContainmentType = 0;
    param::GDContainmentType contactModeProjDirGuideCurveType = 3;
    param::GDContainmentType gdContainmentType = 1;
    Point guideCurveProjectionDirection{0, 0, 1};
    param::ProjectionDirectionContainmentType projectionDirectionContainmentType = 0;
    bool machineOnOppositeSiteFlg = false;
    bool silhouetteContainmentFlg = false;
    bool geodesicDriveCurvesFlg = false;
    bool extendInputFlg = false;

public:
    // Handed to the mesh triangle locator of the curve initialiser.
    bool locatorOptionFlg = false;
    // Stop after the initial curves and put them into the geometry set's
    // pattern list.
    bool outputSnappedGuideCurvesFlg = false;
    // Put the guide curves on the mesh into the pattern list instead of
    // writing a tool path.
    bool outputMappedGuideCurvesFlg = false;
    // Read for spiral machining (machining type 2): 0, 1 or 2.
    std::int32_t spiralMode = 0;
    double spiralValue = 10.0;
    bool spiralFlagA = true;
    bool spiralFlagB = true;
    std::int32_t auxInt2 = 0;
};

} // namespace camcore
