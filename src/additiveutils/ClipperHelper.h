#pragma once

#include "cadcam/G2dBoundingBox.h"
#include "cadcam/G2dPolyLine.h"

#include <clipper.hpp>

#include <cstdint>
#include <stdexcept>
#include <vector>

// A straight 2D segment; hatch lines are lists of them in path order.
struct Segment2d
{
    cadcam::TPoint2d<double> start;
    cadcam::TPoint2d<double> end;
};

using Polylines = std::vector<cadcam::G2dPolyLine<double>>;
using Segments = std::vector<Segment2d>;

// The bridge between polylines of doubles and Clipper's integer paths. A
// coordinate v becomes round(v * scale), half away from zero; the scale is
// a power of two chosen so that every scaled coordinate stays within
// Clipper's plain 64-bit range. Errors of the library come out as
// std::runtime_error with its message.
namespace clipperhelper {

// Runs a Clipper call with the library's exceptions turned into
// std::runtime_error.
template <typename Call>
void Guarded(const Call& call)
{
    try {
        call();
    } catch (const ClipperLib::clipperException& e) {
        throw std::runtime_error(e.what());
    }
}

bool HasOpenPolylines(const Polylines& polylines);
cadcam::G2dBoundingBox<double> BoundingBox(const Polylines& polylines);
cadcam::G2dBoundingBox<double> BoundingBox(const Segments& segments);
// 2^floor(log2(L / M)) for the box's largest coordinate magnitude M, L the
// low (2^30 - 1) or high (2^62 - 1) range. Throws std::logic_error
// "Uninitialized bounding box used" for an empty box.
double ComputeScale(const cadcam::G2dBoundingBox<double>& box, bool lowRange);

// Throws std::logic_error "source >= min" / "source <= max" when the scaled
// value leaves the 64-bit range.
std::int64_t ToClipper(double value, double scale);
double FromClipper(std::int64_t value, double scale);

// A closed polyline leaves out its closing point.
ClipperLib::Path ToPath(const cadcam::G2dPolyLine<double>& polyline, double scale);
ClipperLib::Paths ToPaths(const Polylines& polylines, double scale);
void ToPolyline(const ClipperLib::Path& path, double scale, cadcam::G2dPolyLine<double>& out);
void ToPolylines(const ClipperLib::Paths& paths, double scale, Polylines& out);
// Depth-first; closed contours come back closed, each hole after its outer.
void TreeToPolylines(const ClipperLib::PolyTree& tree, double scale, Polylines& out);
void TreeToSegments(const ClipperLib::PolyTree& tree, double scale, Segments& out);

// Even-odd filling; open subject polylines are clipped as lines.
void BooleanOperation(const Polylines& subject, const Polylines& clip, ClipperLib::ClipType type, Polylines& out);
void Difference(const Polylines& subject, const Polylines& clip, Polylines& out);
void Intersection(const Polylines& subject, const Polylines& clip, Polylines& out);
// All polygons of all sets in one, with non-zero filling: overlapping
// polygons merge, one inside another of the opposite orientation stays a
// hole. Throws std::logic_error for an open polyline.
void Union(const std::vector<Polylines>& sets, Polylines& out);
// The pieces of the segments inside the polygons (even-odd).
void ClipSegments(const Segments& segments, const Polylines& polygons, Segments& out);

} // namespace clipperhelper

namespace additiveutils {

// A closed polygon of zero area counts as counter-clockwise.
bool IsCounterClockwise(const cadcam::G2dPolyLine<double>& polygon);
bool IsClockwise(const cadcam::G2dPolyLine<double>& polygon);

// x' = x cos a + y sin a, y' = -x sin a + y cos a: clockwise for a > 0.
void Rotate(cadcam::TPoint2d<double>& point, double angle);
void Rotate(cadcam::G2dPolyLine<double>& polyline, double angle);
void Rotate(Polylines& polylines, double angle);
void Rotate(Segments& segments, double angle);
Polylines Rotated(const Polylines& polylines, double angle);

// The distance to the nearest segment (the first wins ties) and the
// nearest point on it; the second form also gives the segment's index and
// the position on it (0 at its start, 1 at its end).
double DistanceToPolyline(const cadcam::G2dPolyLine<double>& polyline, const cadcam::TPoint2d<double>& point,
                          cadcam::TPoint2d<double>& closest);
double DistanceToPolyline(const cadcam::G2dPolyLine<double>& polyline, const cadcam::TPoint2d<double>& point,
                          cadcam::TPoint2d<double>& closest, std::uint64_t& segmentIndex, double& position);

} // namespace additiveutils
