/*
 * Cuts polylines down to the parts that lie inside a region described by contours. The contours
 * are combined into one Boost.Geometry region, each polyline is intersected with it, and the
 * result is checked for plausibility before use. The pieces are then mapped back to the original
 * vertices, merged where they meet, and joined across the start point of a closed polyline. Output
 * follows the order of the input, and one polyline may yield no piece, one or several.
 */
#include "cadcam/ClipPolyLines.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace cadcam {

namespace {

using ClipBoostPoint = boost::geometry::model::d2::point_xy<double>;
using BoostPolygon = boost::geometry::model::polygon<ClipBoostPoint>;
using BoostRegion = boost::geometry::model::multi_polygon<BoostPolygon>;
using BoostLineString = boost::geometry::model::linestring<ClipBoostPoint>;
using BoostPieces = boost::geometry::model::multi_linestring<BoostLineString>;
using BoostSegment = boost::geometry::model::segment<ClipBoostPoint>;

// An absolute distance in the units of the coordinates, meant for rounding alone: near 1000,
// neighbouring doubles are about 1.1e-13 apart, so it spans roughly eight such steps.
constexpr double clipPointTolerance = 1e-12;

Point2d ClipToPoint(const ClipBoostPoint& p)
{
    return {p.x(), p.y()};
}

// Keeps each point, repeated ones included, so index k in the line is index k in the polyline.
// BuildInsideFragment relies on this when it copies vertices by index.
BoostLineString ToLineString(const std::vector<Point2d>& points)
{
    BoostLineString line;
    for (const Point2d& p : points)
        boost::geometry::append(line, ClipBoostPoint(p.GetX(), p.GetY()));
    return line;
}

// Exact on purpose: it recognises line ends that the overlay handed back unchanged, not computed
// crossing points.
bool ClipSamePoint(const ClipBoostPoint& a, const ClipBoostPoint& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

bool ClipNear(const ClipBoostPoint& a, const ClipBoostPoint& b)
{
    return boost::geometry::distance(a, b) <= clipPointTolerance;
}

// Needs i + 1 < line.size(). The distance is to the bounded segment, so a vertex counts as near
// both segments that share it.
bool NearSegment(const ClipBoostPoint& p, const BoostLineString& line, std::size_t i)
{
    return boost::geometry::distance(p, BoostSegment(line[i], line[i + 1])) <= clipPointTolerance;
}

// The set of points enclosed by an odd number of contours.
BoostRegion BuildContainment(const std::vector<G2dPolyLine<double>>& contours)
{
    BoostRegion boostContainment;
    // Symmetric difference with each contour flips inside and outside within it. A square from 0
    // to 10 and another from 3 to 6 inside it leave a ring; a third inside the second becomes an
    // island, and the same contour given twice cancels out.
    for (const G2dPolyLine<double>& contour : contours) {
        BoostPolygon polygon;
        for (const Point2d& p : contour)
            boost::geometry::append(polygon.outer(), ClipBoostPoint(p.GetX(), p.GetY()));
        // Closes the ring and fixes its orientation, which the overlay requires; contours may
        // therefore run either way round.
        boost::geometry::correct(polygon);
        BoostRegion next;
        boost::geometry::sym_difference(polygon, boostContainment, next);
        boostContainment = std::move(next);
    }
    return boostContainment;
}

[[noreturn]] void BuildCutters(const BoostRegion&, const std::vector<G2dPolyLine<double>>&, double)
{
    throw std::runtime_error("todo");
}

// Rejects an overlay that handed back the whole line although it runs
// outside, or that split a line at a point where the piece before starts
// outside the region.
bool IsClippingPlausible(const BoostRegion& region, const BoostLineString& line, const BoostPieces& pieces)
{
    if (pieces.size() == 1) {
        const BoostLineString& piece = pieces.front();
        if (piece.size() < 2)
            return true;
        // The middle of the first segment is tested because both ends can lie in the region while
        // the line crosses a gap. In a U-shaped region, a line from (0,0) to (10,0) may have its
        // ends in the two arms and (5,0) outside.
        const ClipBoostPoint middle((piece[0].x() + piece[1].x()) / 2, (piece[0].y() + piece[1].y()) / 2);
        return !(boost::geometry::equals(piece, line)
                 && (boost::geometry::distance(middle, region) > 0 || boost::geometry::distance(piece.front(), region) > clipPointTolerance));
    }
    // The first pair of touching pieces decides; pieces separated by a gap are not examined.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        if (!pieces[i].empty() && !pieces[i + 1].empty() && ClipNear(pieces[i].back(), pieces[i + 1].front()))
            return boost::geometry::covered_by(pieces[i].front(), region);
    return true;
}

// Finds i and j so that the piece consists of start, the vertices i+1 to j-1, and end. With the
// line (0,0), (10,0), (10,10), (0,10) and the piece (5,0), (10,0), (10,4), m is 3: start lies on
// segment 0 and end on segment 1, giving {0, 2} and the one inner vertex (10,0).
std::pair<std::size_t, std::size_t> FindFragmentIndices(const BoostLineString& line, const ClipBoostPoint& start,
                                                        const ClipBoostPoint& end, std::size_t m)
{
    const std::size_t n = line.size();
    if (n == 2)
        return {0, 1};
    // If the overlay kept all vertices, j is i + m - 1. This settles the case of a start on a
    // vertex, which is near two segments. Testing m >= 1 first keeps the unsigned sum from
    // wrapping.
    for (std::size_t i = 0; m >= 1 && i + m - 1 < n; ++i) {
        const std::size_t j = i + m - 1;
        if (i + 1 < n && j >= 1 && NearSegment(start, line, i) && NearSegment(end, line, j - 1))
            return {i, j};
    }
    // Reached when the point count does not fit, for instance because the overlay left out a
    // vertex on a straight run. Takes the first segment near start and the last one near end, so
    // as many original vertices as possible are kept.
    std::size_t startIdx = 0;
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (NearSegment(start, line, i)) {
            startIdx = i;
            break;
        }
    std::size_t endIdx = n - 1;
    while (endIdx >= 2 && !NearSegment(end, line, endIdx - 1))
        --endIdx;
    return {startIdx, endIdx};
}

// Takes only the two end points from the overlay and the inner ones from the polyline, so original
// vertices come through unaltered. If both ends match exactly, the polyline is returned as it is.
G2dPolyLine<double> BuildInsideFragment(const G2dPolyLine<double>& polyline, const BoostLineString& line, const BoostLineString& piece)
{
    if (piece.size() < 2)
        throw std::logic_error("cliped polyline must containe more then one point");
    if (ClipSamePoint(piece.front(), line.front()) && ClipSamePoint(piece.back(), line.back()))
        return polyline;
    const auto [startIdxInsideFragment, endIdxInsideFragment] =
        FindFragmentIndices(line, piece.front(), piece.back(), piece.size());
    G2dPolyLine<double> fragment;
    fragment.AddPoint(ClipToPoint(piece.front()));
    // Can arise only from the fallback search; AppendFragment drops the resulting single point.
    if (startIdxInsideFragment == endIdxInsideFragment)
        return fragment;
    for (std::size_t k = startIdxInsideFragment + 1; k < endIdxInsideFragment; ++k)
        fragment.AddPoint(polyline[k]);
    fragment.AddPoint(ClipToPoint(piece.back()));
    return fragment;
}

// Pieces that meet at a point are merged, leaving out the meeting point.
void AppendFragment(std::vector<G2dPolyLine<double>>& list, const G2dPolyLine<double>& fragment, bool first)
{
    if (fragment.GetPointCount() < 2)
        return;
    if (!list.empty() && list.back().GetEndPoint() == fragment.GetStartPoint()) {
        G2dPolyLine<double>& last = list.back();
        if (!first)
            last.RemovePoint(last.GetPointCount() - 1);
        for (std::size_t k = 1; k < fragment.GetPointCount(); ++k)
            last.AddPoint(fragment[k]);
        return;
    }
    list.push_back(fragment);
}

// A closed polyline that starts inside the region ends in the piece that
// also starts it.
void JoinWrappedEnds(std::vector<G2dPolyLine<double>>& list)
{
    // With one piece there is nothing to join. For a closed polyline that starts inside, the last
    // piece (entry to start) is extended by the first (start to exit), and the first is then
    // erased.
    if (list.size() < 2 || !IsEqual(list.front().GetStartPoint(), list.back().GetEndPoint(), clipPointTolerance))
        return;
    for (const Point2d& p : list.front())
        list.back().AddPoint(p);
    list.erase(list.begin());
}

std::vector<G2dPolyLine<double>> ClipPolyLine(const BoostRegion& region, const G2dPolyLine<double>& polyline)
{
    if (polyline.GetPointCount() < 2)
        return {};
    const BoostLineString line = ToLineString(polyline.GetPoints());
    BoostPieces clippingResult;
    boost::geometry::intersection(region, line, clippingResult);
    if (!IsClippingPlausible(region, line, clippingResult))
        return {};
    // With no pieces, the second point decides whether the polyline is kept whole. It must be
    // strictly inside; a point on the boundary does not count.
    if (clippingResult.empty()) {
        if (boost::geometry::within(line[1], region))
            return {polyline};
        return {};
    }
    std::vector<G2dPolyLine<double>> list;
    for (std::size_t i = 0; i < clippingResult.size(); ++i)
        AppendFragment(list, BuildInsideFragment(polyline, line, clippingResult[i]), i == 0);
    JoinWrappedEnds(list);
    return list;
}

} // namespace

G2dPolyLine<double> BuildInsideFragment(const G2dPolyLine<double>& polyline, const std::vector<Point2d>& piece)
{
    return BuildInsideFragment(polyline, ToLineString(polyline.GetPoints()), ToLineString(piece));
}

std::vector<G2dPolyLine<double>> ClipPolyLinesByContainment(const std::vector<G2dPolyLine<double>>& containment,
                                                 const std::vector<G2dPolyLine<double>>& polylines, double extension1,
                                                 double extension2)
{
    try {
        const BoostRegion region = BuildContainment(containment);
        // Joining pieces along the region boundary is not available.
        if (extension1 > 0 && extension2 > 0)
            BuildCutters(region, containment, extension1);
        std::vector<G2dPolyLine<double>> output;
        for (const G2dPolyLine<double>& polyline : polylines) {
            std::vector<G2dPolyLine<double>> pieces = ClipPolyLine(region, polyline);
            std::move(pieces.begin(), pieces.end(), std::back_inserter(output));
        }
        return output;
    } catch (const boost::geometry::exception& e) {
        // Callers see a standard exception instead of a Boost type. The std::logic_error from
        // BuildInsideFragment is not caught here and passes through unchanged.
        throw std::runtime_error(e.what());
    }
}

} // namespace cadcam
