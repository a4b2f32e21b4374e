#pragma once

#include "cadcam/TPoint3d.h"

#include <cstdint>
#include <vector>

namespace cadcam {

// A point of a parameterised polyline: its parameter, position and unit
// direction of travel.
struct ParamPolylinePoint
{
    double tValue = 0;
    TPoint3d<double> position;
    TPoint3d<double> direction;
};

// A 3D polyline whose points carry a parameter, after Update the arc length
// from the first point. Segment i runs from point i to point i + 1. Queries
// need at least one point, segment queries at least two.
class ParamPolyline
{
public:
    using Point = TPoint3d<double>;

    // Appends a point; Update then computes the parameters.
    void AddPoint(const Point& point);
    // Appends a point with a parameter of the caller's choosing, so that a
    // zero-length segment may carry a span (a corner that turns with t).
    void AddPoint(const Point& point, double tValue);

    // Recomputes parameters and segment lengths from the points, dropping
    // points within 1e-16 of their predecessor; an end extension beyond the
    // main length keeps its length.
    void Update();

    double GetLength() const { return tValues.back(); }
    double GetMainLength() const { return mainLength; }
    void SetMainLength(double value) { mainLength = value; }
    std::size_t GetPointCount() const { return points.size(); }
    const std::vector<Point>& GetPoints() const { return points; }
    const std::vector<double>& GetTValues() const { return tValues; }
    const std::vector<double>& GetDistances() const { return distances; }

    std::uint64_t GetSegmentIndex(double t) const;
    ParamPolylinePoint GetPointOnSegment(double t, std::uint64_t segment) const;
    ParamPolylinePoint GetPoint(double t) const { return GetPointOnSegment(t, GetSegmentIndex(t)); }
    bool IsClosedWithin(double maxDistance) const;
    // The nearest point within [from, to]; result is untouched when no
    // segment of non-zero length and span lies in the window.
    void FindNearestPoint(const Point& point, double from, double to, ParamPolylinePoint& result) const;
    double GetDistance(const Point& point) const;
    double ProjectOnSegment(std::uint64_t segment, const Point& point) const;
    static void ClampParameter(double from, double to, double& t);

private:
    std::vector<double> tValues;
    std::vector<Point> points;
    std::vector<double> distances;
    double mainLength = 0;
};

} // namespace cadcam
