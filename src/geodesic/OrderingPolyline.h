#pragma once

#include "cadcam/DistCalcPolyLineOpt.h"
#include "cadcam/G3dPolyLine.h"
#include "geodesic/ExtendedPolyLine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace geodesic {

// A cut as the ordering sees it: the generator's curve, the same curve as a
// plain polyline of its tip points, a nearest-segment search over that
// polyline, the curve's level (the rank of its distance value) and two
// flags of the ordering. Copies share the three objects.
class OrderingPolyline
{
public:
    using Point = cadcam::TPoint3d<double>;
    using PolyLine = cadcam::G3dPolyLine<double>;

    // Builds the distance calculator over the polyline; level 0, direction
    // settled, left side.
    OrderingPolyline(std::shared_ptr<ExtendedPolyLine> extendedPolyLine, std::shared_ptr<PolyLine> polyLine);

    std::shared_ptr<ExtendedPolyLine> GetExtendedPolyLine() const { return extendedPolyLine; }
    std::shared_ptr<PolyLine> GetPolyLine() const { return polyLine; }
    cadcam::DistCalcPolyLineOpt* GetDistCalc() const { return distCalc.get(); }

    // Of the plain polyline; std::logic_error when it is empty.
    Point GetStartPoint() const { return polyLine->GetStartPoint(); }
    Point GetEndPoint() const { return polyLine->GetEndPoint(); }

    std::uint64_t GetLevel() const { return level; }
    void SetLevel(std::uint64_t value) { level = value; }
    bool IsDirectionSettled() const { return directionSettled; }
    void SetDirectionSettled(bool value) { directionSettled = value; }
    // Set when the curve does not lie on the left of the drive curve.
    bool GetSide() const { return side; }
    void SetSide(bool value) { side = value; }

    // Reverses the shared curve and the shared polyline in place, so that
    // every holder sees it, and rebuilds this holder's distance calculator.
    void Reverse();

    // Hides the segments between two skipped points from distance queries
    // (only on a curve marked as holding skipped points); and shows them again.
    void IgnoreSkippedSegments();
    void UnignoreAllSegments();

    // Whether this curve lies on the left of the curve of the calculator:
    // the side that the surface normal crossed with that curve's direction
    // points to. True when no point gives a usable answer.
    bool LiesLeftOf(cadcam::DistCalcPolyLineOpt& other) const;

    // Moves the seam of a closed curve (closed within the tolerance) to the
    // point nearest to the target, optionally away from skipped stretches by
    // up to the shift distance. Open curves stay as they are.
    void MoveStartNear(const Point& target, double shiftDistance, bool avoidSkipped, double closingTolerance);

    // A new distance calculator over the given polyline; and the polyline
    // replaced together with its calculator.
    void ResetDistCalc(const std::shared_ptr<PolyLine>& g);
    void SetPolyLine(const std::shared_ptr<PolyLine>& g);

private:
    std::shared_ptr<ExtendedPolyLine> extendedPolyLine;
    std::shared_ptr<PolyLine> polyLine;
    std::shared_ptr<cadcam::DistCalcPolyLineOpt> distCalc;
    std::uint64_t level = 0;
    bool directionSettled = true;
    bool side = false;
};

// A plain polyline through the tip points; a point within 1e-12 of the
// last one is dropped.
std::shared_ptr<cadcam::G3dPolyLine<double>> ToG3dPolyLine(const ExtendedPolyLine& e);

// Appends an ordering polyline for every non-empty curve, then gives every
// entry of target its level: the rank of its first point's distance among
// the distinct distances of target, 0 for the smallest.
void CreateOrderingPolylines(const std::vector<std::shared_ptr<ExtendedPolyLine>>& extendedPolyLines,
                             std::vector<OrderingPolyline>& target);

// The curves of the ordering polylines, in list order, replace the list.
void WriteBackExtendedPolyLines(const std::vector<OrderingPolyline>& orderingPolylines,
                                std::vector<std::shared_ptr<ExtendedPolyLine>>& extendedPolyLines);

} // namespace geodesic
