#pragma once

#include "additive/Require.h"
#include "cadcam/G2dBoundingBox.h"
#include "cadcam/G2dPolyLine.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace additive {

// A point located on a contour: the segment it lies on and where its
// projection falls along it. The point is the query point itself.
struct SectionLocation
{
    cadcam::G2dPolyLine<double>::const_iterator segment; // the segment's start vertex
    double parameter = 0; // 0 at the start vertex, 1 at the end vertex
    cadcam::TPoint2d<double> point;
};

// A view of one closed contour that finds the shorter way along it between
// two points lying on it. It keeps iterators into the contour, which must
// outlive the section unchanged.
class PolylineSection
{
public:
    using PointIterator = cadcam::G2dPolyLine<double>::const_iterator;

    using LocationPair = std::pair<SectionLocation, SectionLocation>;
    using Point = cadcam::TPoint2d<double>;

    struct Way;

    PolylineSection(const cadcam::G2dPolyLine<double>& contour, bool clockwise);
    explicit PolylineSection(const cadcam::G2dPolyLine<double>& contour);

    // False, with the outputs untouched, unless both points lie within 0.001
    // of the contour. Equal lengths take the counter-clockwise way.
    bool Connect(const cadcam::TPoint2d<double>& from, const cadcam::TPoint2d<double>& to,
                 cadcam::G2dPolyLine<double>& path, double& length);
    bool Connect(const cadcam::TPoint2d<double>& from, const cadcam::TPoint2d<double>& to,
                 cadcam::G2dPolyLine<double>& path, bool& clockwise, double& length);

    // Locates the points and picks the way exactly as Connect does, without
    // building its path unless its length may be below `below` or the ways
    // nearly tie: `length` is the path's length as Connect gives it, or
    // infinite when it is surely not below `below`. False as Connect.
    bool Find(const Point& from, const Point& to, double below, Way& way, double& length);
    // The points of the way's path, as Connect gives them.
    void Points(const Way& way, std::vector<Point>& out) const;

    // Cyclic over the distinct vertices (the closing copy is skipped).
    PointIterator Next(PointIterator it) const
    {
        Require(it != m_priorEnd, "it != m_priorEnd");
        ++it;
        return it == m_priorEnd ? m_begin : it;
    }
    PointIterator Prior(PointIterator it) const
    {
        if (it == m_begin)
            it = m_priorEnd;
        return --it;
    }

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
    // The points Extract gives, into a reused buffer.
    void ExtractPoints(const LocationPair& locations, bool direction, std::vector<Point>& out) const;
    // The path's length from the vertices' running lengths, and a bound on
    // how far it may be from the length of the extracted path (rounding and
    // dropped coincident points).
    double EstimateLength(const LocationPair& locations, bool direction, double& error) const;
    // Along the contour from vertex a forward to vertex b.
    double Along(PointIterator a, PointIterator b) const;

    // The segments a point lies on, each with the parameter of its foot.
    struct Hit
    {
        std::uint32_t segment;
        double parameter;
    };
    void FindHits(const Point& point, std::vector<Hit>& hits) const;
    // Of the hits, the first segment counted from the current one, as a
    // cyclic scan from the last success finds it; it becomes current.
    bool Pick(const std::vector<Hit>& hits, const Point& point, SectionLocation& out);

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
    // The contour's length up to each vertex, one more for the whole.
    std::vector<double> m_running;
    std::vector<Point> m_points, m_other;
    // The hits of the last point Find connected from, and of its target.
    Point m_from{0, 0};
    bool m_fromKnown = false;
    std::vector<Hit> m_fromHits, m_toHits, m_hits;
};

// The way Connect takes: Extract(locations, clockwise) is its path.
struct PolylineSection::Way
{
    LocationPair locations;
    bool clockwise = false;
};

} // namespace additive
