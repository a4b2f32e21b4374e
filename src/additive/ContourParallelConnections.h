#pragma once

#include "additive/PolylineSection.h"
#include "additiveutils/ClipperHelper.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace additive {

// Joins horizontal hatch segments into zig-zag chains that run along the
// region's contour from the end of one segment to the nearest free one, as
// long as the way does not touch what is already laid.
class ParallelInfillContourParallelConnections
{
public:
    ParallelInfillContourParallelConnections() = default;

    // The segments are reordered and re-oriented in place; the region's
    // polylines must stay unchanged during the call.
    void Connect(const Polylines& region, Segments& segments, const cadcam::TPoint2d<double>& start,
                 Polylines& out);

private:
    struct Choice
    {
        std::size_t index;
        int end; // 0 enters at the segment's start, 1 at its end
    };

    // A way to a segment's end that may become the connection.
    struct Candidate
    {
        PolylineSection* section;
        PolylineSection::Way way;
        Choice choice;
        double length;
    };

    Choice ChooseNearest(const Segments& segments) const;
    bool FindConnection(const Segments& segments, Choice& choice, cadcam::G2dPolyLine<double>& connection);
    bool IsClear(const std::vector<cadcam::TPoint2d<double>>& points) const;
    void Lay(const cadcam::TPoint2d<double>& point);
    // Appends to the last chain; its former end point is laid.
    void Append(cadcam::G2dPolyLine<double>& chain, const cadcam::TPoint2d<double>& point);
    void StartChain(const Segments& segments, const Choice& choice);

    // Laid points in square cells over the region's box, for the clearance
    // check; a point is laid once it is no longer the end of the last chain.
    std::int64_t CellOf(double v) const
    {
        // Any rounding is the same for the points laid and the cells searched.
        const double scaled = v * m_perCell;
        const auto cell = static_cast<std::int64_t>(scaled);
        return cell - (scaled < double(cell));
    }
    // The grid's cell column and row of a coordinate, clamped to the grid.
    std::int64_t Column(double x) const { return std::clamp<std::int64_t>(CellOf(x) - m_grid.i0, 0, m_grid.nx - 1); }
    std::int64_t Row(double y) const { return std::clamp<std::int64_t>(CellOf(y) - m_grid.j0, 0, m_grid.ny - 1); }
    struct LaidPoint
    {
        cadcam::TPoint2d<double> point;
        std::int32_t next; // the cell's point laid before, or -1
    };
    struct LaidGrid
    {
        std::int64_t i0 = 0, j0 = 0, nx = 1, ny = 1;
        std::vector<std::int32_t> head; // per cell, its last laid point or -1
        std::vector<LaidPoint> points;
    };

    cadcam::TPoint2d<double> m_currentPoint{0, 0};
    std::vector<bool> m_used;
    Polylines m_polylines;
    std::vector<PolylineSection> m_sections;
    double m_tolerance = 1e-12;
    double m_cellSize = 1;
    double m_perCell = 1;
    LaidGrid m_grid;
    std::vector<Candidate> m_open;
    std::vector<cadcam::TPoint2d<double>> m_points;
};

} // namespace additive
