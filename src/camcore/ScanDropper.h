#pragma once

#include "cadcam/G2dPolyLine.h"
#include "cadcam/G3dPolyLine.h"
#include "camcore/ToolDropping.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace confspace {

// Throws std::logic_error "<what> must be a positive number" for a value
// that is zero, negative or not finite.
void RequirePositive(double value, const char* what);

// One sample of a scan.
struct ScanPoint
{
    cadcam::TPoint3d<double> position;
    // 0 touching, 1 on the table, 2 above the upper limit, 3 below the floor.
    std::int32_t status = 0;
    cadcam::TPoint3d<double> contactDirection;
    std::uint8_t meshIndex = 255;
};

struct PointDropSettings
{
    MachineList machines;
    double tolerance = 0;
    double floorHeight = 0;
    bool upperLimitOn = false;
    double upperLimitHeight = 0;
    double heightJumpLimit = 0;
    double minRefinementLength = 0;
    double slopeFactor = 0;
    bool useSecondList = false;
};

// Turns 2D cuts into the tool tip's 3D paths over the geometry: samples,
// drops, refines until the path follows the surface within the tolerance,
// thins and splits where the tool leaves the part.
class ScanDropper
{
public:
    // Throws std::logic_error for a sampling step or tolerance that is not a
    // positive finite number, or for no machines.
    ScanDropper(MachineList machines, double toolDiameter, double referenceValue, double floorHeight,
                bool upperLimitOn, double topHeight, double tolerance, double samplingStep);

    // Uses the machine of the calling OpenMP thread.
    void DropPoint(ScanPoint& point) const;
    std::vector<cadcam::G3dPolyLine<double>> DropPolyLine(const cadcam::G2dPolyLine<double>& polyline2d,
                                                          bool trimTable, bool& cutsAreEntirelyOnTheTable) const;

    double GetFloorHeight() const { return floorHeight; }
    double GetTopHeight() const { return topHeight; }

private:
    void Sample(const cadcam::TPoint3d<double>& a, const cadcam::TPoint3d<double>& b, bool includeEnd,
                std::vector<ScanPoint>& samples) const;
    void Refine(std::vector<ScanPoint>& samples) const;
    bool WithinTolerance(const ScanPoint& m, const ScanPoint& a, const ScanPoint& b) const;
    std::vector<cadcam::G3dPolyLine<double>> Split(const std::vector<ScanPoint>& samples, bool keepOffMesh,
                                                   bool& cutsAreEntirelyOnTheTable) const;

    double samplingStep;
    double floorHeight;
    double topHeight;
    PointDropSettings settings;
};

// Thins samples: a run may be skipped when every sample inside lies within
// tolerance of the chord (3D) and the ends share their status or are both
// off the part.
void ThinScanPoints(std::vector<ScanPoint>& samples, double tolerance);

// Clips polylines to low <= z <= high (1e-12 slack), joining a closed
// polyline's first and last piece.
std::vector<cadcam::G3dPolyLine<double>> ClipToZRange(const std::vector<cadcam::G3dPolyLine<double>>& polylines,
                                                      double low, double high);

} // namespace confspace
