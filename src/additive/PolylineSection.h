#pragma once

#include "cadcam/G2dBoundingBox.h"
#include "cadcam/G2dPolyLine.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace additive {

// A view of one closed contour that finds the shorter way along it between
// two points lying on it. It keeps iterators into the contour, which must
// outlive the section unchanged.
class PolylineSection
{
public:
    using PointIterator = cadcam::G2dPolyLine<double>::const_iterator;

    struct SectionLocation
    {
        PointIterator segment; // the segment's start vertex
        double parameter = 0;  // 0 at the start vertex, 1 at the end vertex
        cadcam::TPoint2d<double> point;
    };
    using LocationPair = std::pair<SectionLocation, SectionLocation>;

    PolylineSection(const cadcam::G2dPolyLine<double>& contour, bool clockwise);
    explicit PolylineSection(const cadcam::G2dPolyLine<double>& contour);

    // False, with the outputs untouched, unless both points lie within 0.001
    // of the contour. Equal lengths take the counter-clockwise way.
    bool Connect(const cadcam::TPoint2d<double>& from, const cadcam::TPoint2d<double>& to,
                 cadcam::G2dPolyLine<double>& path, double& length);
    bool Connect(const cadcam::TPoint2d<double>& from, const cadcam::TPoint2d<double>& to,
                 cadcam::G2dPolyLine<double>& path, bool& clockwise, double& length);

    // Cyclic over the distinct vertices (the closing copy is skipped).
    PointIterator Next(PointIterator it) const;
    PointIterator Prior(PointIterator it) const;

    // Searches from the segment of the last success; direction takes no part.
    bool Locate(const cadcam::TPoint2d<double>& point, bool direction, SectionLocation& out);
    // The way from the pair's first point to its second, clockwise when
    // direction is true.
    void Extract(const LocationPair& locations, bool direction, cadcam::G2dPolyLine<double>& out) const;

    bool IsClockwise() const { return m_clockwise; }
    // Whether Locate would find the point, without moving the search start.
    bool Contains(const cadcam::TPoint2d<double>& point) const;
    // The contour's box grown by the on-contour distance.
    const cadcam::G2dBoundingBox<double>& Reach() const { return m_reach; }

private:
    bool LocatePair(const cadcam::TPoint2d<double>& from, const cadcam::TPoint2d<double>& to, bool direction,
                    LocationPair& out);

    // The segments that come within the on-contour distance of each grid
    // cell, for contours long enough that a scan costs more than the grid.
    struct SegmentGrid
    {
        double x0 = 0, y0 = 0, cell = 1;
        std::int64_t nx = 0, ny = 0;
        std::vector<std::uint32_t> first; // per cell, into segments; one more
        std::vector<std::uint32_t> segments;
    };
    void BuildGrid();
    const std::uint32_t* CellSegments(const cadcam::TPoint2d<double>& point, std::size_t& count) const;

    bool m_clockwise;
    double m_tolerance = 1e-6; // squared distance
    SegmentGrid m_grid;
    PointIterator m_current;
    PointIterator m_begin;
    PointIterator m_priorEnd;
    cadcam::G2dBoundingBox<double> m_reach;
};

} // namespace additive
