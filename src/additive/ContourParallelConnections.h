#pragma once

#include "additive/PolylineSection.h"
#include "additiveutils/ClipperHelper.h"

#include <cstdint>
#include <unordered_map>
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

    Choice ChooseNearest(const Segments& segments) const;
    bool FindConnection(const Segments& segments, Choice& choice, cadcam::G2dPolyLine<double>& connection);
    bool IsClear(const cadcam::G2dPolyLine<double>& connection) const;
    void Lay(const cadcam::TPoint2d<double>& point);
    // Appends to the last chain; its former end point is laid.
    void Append(cadcam::G2dPolyLine<double>& chain, const cadcam::TPoint2d<double>& point);
    void StartChain(const Segments& segments, const Choice& choice);

    // Laid points in square cells, for the clearance check; a point is laid
    // once it is no longer the end of the last chain.
    std::int64_t CellKey(std::int64_t i, std::int64_t j) const { return i * 0x100000 + j; }
    std::int64_t CellOf(double v) const;

    cadcam::TPoint2d<double> m_currentPoint{0, 0};
    std::vector<bool> m_used;
    Polylines m_polylines;
    std::vector<PolylineSection> m_sections;
    double m_tolerance = 1e-12;
    double m_cellSize = 1;
    std::unordered_map<std::int64_t, std::vector<cadcam::TPoint2d<double>>> m_laid;
};

} // namespace additive
