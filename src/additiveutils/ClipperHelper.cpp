/*
 * Runs polygon booleans and segment clipping on double coordinates through Clipper's integer
 * paths, and adds helpers for orientation, rotation and distance. An operation merges the boxes of
 * its inputs, derives one scale from them, converts the inputs, executes, and converts the result
 * back with the same scale. Inputs converted with different scales would no longer line up, so the
 * scale is computed once per operation and passed along. Library exceptions are translated on the
 * way out, while the range errors of the conversion pass through unchanged.
 */
#include "additiveutils/ClipperHelper.h"

#include "cadcam/ContourNesting.h"
#include "cadcam/DistCalcPolyLine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace clipperhelper {

bool HasOpenPolylines(const Polylines& polylines)
{
    for (const auto& polyline : polylines)
        if (!polyline.IsClosed())
            return true;
    return false;
}

cadcam::G2dBoundingBox<double> BoundingBox(const Polylines& polylines)
{
    // An empty list leaves this box uninitialized, and ComputeScale throws on such a box. The
    // operations below therefore handle empty input before they ask for a scale.
    cadcam::G2dBoundingBox<double> box;
    for (const auto& polyline : polylines)
        box.Merge(polyline.GetBoundingBox());
    return box;
}

cadcam::G2dBoundingBox<double> BoundingBox(const Segments& segments)
{
    cadcam::G2dBoundingBox<double> box;
    for (const Segment2d& s : segments) {
        box.Enlarge(s.start);
        box.Enlarge(s.end);
    }
    return box;
}

double ComputeScale(const cadcam::G2dBoundingBox<double>& box, bool lowRange)
{
    box.CheckInitialized();
    double m = std::max({-box.GetMin().GetX(), -box.GetMin().GetY(), box.GetMax().GetX(), box.GetMax().GetY()});
    // Everything at the origin: any scale keeps it in range.
    if (!(m > 0))
        m = 1;
    const double limit = lowRange ? 1073741823.0 : 4611686018427387903.0;
    // Rounding the exponent down keeps the largest coordinate within the limit. For M = 100 in the
    // low range, limit / m is about 10737418, whose log2 is about 23.4, so the scale is 2^23 =
    // 8388608 and 100 becomes 838860800. A power of two changes only the exponent of a double, so
    // scaling itself adds no rounding error.
    const double n = std::floor(std::log(limit / m) / std::log(2.0));
    return std::ldexp(1.0, static_cast<int>(n));
}

std::int64_t ToClipper(double value, double scale)
{
    // 2^63 is the first double past the range.
    constexpr double bound = 9223372036854775808.0;
    // The cast truncates toward zero, so half a unit is added away from zero first: 1.25 at scale
    // 2 gives 2.5, then 3.0, then 3, and -1.25 gives -3. The range test must come before the cast,
    // which is undefined for a value that does not fit. NaN takes the second branch and fails its
    // negated test.
    if (value < 0) {
        const double scaled = value * scale - 0.5;
        if (!(scaled > -bound))
            throw std::logic_error("source >= min");
        return static_cast<std::int64_t>(scaled);
    }
    const double scaled = value * scale + 0.5;
    if (!(scaled < bound))
        throw std::logic_error("source <= max");
    return static_cast<std::int64_t>(scaled);
}

double FromClipper(std::int64_t value, double scale)
{
    return double(value) / scale;
}

ClipperLib::Path ToPath(const cadcam::G2dPolyLine<double>& polyline, double scale)
{
    std::size_t n = polyline.GetPointCount();
    // Clipper joins the last point to the first by itself, so a closed square of 5 points becomes
    // a path of 4. The n > 1 test keeps a lone point.
    if (n > 1 && polyline.IsClosed())
        --n;
    ClipperLib::Path path;
    path.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        path.emplace_back(ToClipper(polyline[i].GetX(), scale), ToClipper(polyline[i].GetY(), scale));
    return path;
}

ClipperLib::Paths ToPaths(const Polylines& polylines, double scale)
{
    ClipperLib::Paths paths;
    paths.reserve(polylines.size());
    for (const auto& polyline : polylines)
        paths.push_back(ToPath(polyline, scale));
    return paths;
}

void ToPolyline(const ClipperLib::Path& path, double scale, cadcam::G2dPolyLine<double>& out)
{
    // The result is left open, because a path does not carry its closing point. Callers that know
    // it is a polygon close it themselves.
    out.Clear();
    for (const ClipperLib::IntPoint& p : path)
        out.AddPoint(cadcam::TPoint2d<double>(FromClipper(p.X, scale), FromClipper(p.Y, scale)));
}

void ToPolylines(const ClipperLib::Paths& paths, double scale, Polylines& out)
{
    out.clear();
    out.resize(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        ToPolyline(paths[i], scale, out[i]);
}

void TreeToPolylines(const ClipperLib::PolyTree& tree, double scale, Polylines& out)
{
    out.clear();
    for (ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
        cadcam::G2dPolyLine<double> polyline;
        ToPolyline(node->Contour, scale, polyline);
        // Open nodes are clipped lines and must stay open; closing them would add an edge that was
        // never in the input.
        if (!node->IsOpen() && !polyline.IsEmpty() && !polyline.IsClosed())
            polyline.Close();
        out.push_back(std::move(polyline));
    }
}

void TreeToSegments(const ClipperLib::PolyTree& tree, double scale, Segments& out)
{
    out.clear();
    for (ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
        const ClipperLib::Path& c = node->Contour;
        auto point = [&](std::size_t i) {
            return cadcam::TPoint2d<double>(FromClipper(c[i].X, scale), FromClipper(c[i].Y, scale));
        };
        // Writing i + 1 < size keeps an empty contour from wrapping the unsigned bound. A closed
        // contour of 4 points gives 3 segments here and the closing one below; an open line of 2
        // points gives just one.
        for (std::size_t i = 0; i + 1 < c.size(); ++i)
            out.push_back({point(i), point(i + 1)});
        if (!node->IsOpen() && !c.empty())
            out.push_back({point(c.size() - 1), point(0)});
    }
}

void BooleanOperation(const Polylines& subject, const Polylines& clip, ClipperLib::ClipType type, Polylines& out)
{
    // The box covers both operands, since a clip polygon may reach far beyond the subject and has
    // to fit the same scale.
    cadcam::G2dBoundingBox<double> box = BoundingBox(subject);
    box.Merge(BoundingBox(clip));
    const double scale = ComputeScale(box, true);
    Guarded([&] {
        ClipperLib::Clipper clipper;
        if (HasOpenPolylines(subject)) {
            // Open and closed subjects may be mixed: each is added with its own closed flag, so
            // polygons are still clipped as areas.
            for (const auto& polyline : subject)
                clipper.AddPath(ToPath(polyline, scale), ClipperLib::ptSubject, polyline.IsClosed());
            clipper.AddPaths(ToPaths(clip, scale), ClipperLib::ptClip, true);
            // Open subjects need a tree result.
            ClipperLib::PolyTree tree;
            clipper.Execute(type, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
            TreeToPolylines(tree, scale, out);
            return;
        }
        clipper.AddPaths(ToPaths(subject, scale), ClipperLib::ptSubject, true);
        clipper.AddPaths(ToPaths(clip, scale), ClipperLib::ptClip, true);
        ClipperLib::Paths paths;
        clipper.Execute(type, paths, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        ToPolylines(paths, scale, out);
        for (auto& polyline : out)
            polyline.Close();
    });
}

void Difference(const Polylines& subject, const Polylines& clip, Polylines& out)
{
    // Nothing is cut away, so the subject is copied as it is, without rounding to the integer grid
    // and with open polylines kept.
    if (clip.empty()) {
        out = subject;
        return;
    }
    if (subject.empty()) {
        out.clear();
        return;
    }
    BooleanOperation(subject, clip, ClipperLib::ctDifference, out);
}

void Intersection(const Polylines& subject, const Polylines& clip, Polylines& out)
{
    if (subject.empty() || clip.empty()) {
        out.clear();
        return;
    }
    BooleanOperation(subject, clip, ClipperLib::ctIntersection, out);
}

void Union(const std::vector<Polylines>& sets, Polylines& out)
{
    std::size_t count = 0;
    for (const Polylines& set : sets) {
        if (HasOpenPolylines(set))
            throw std::logic_error("!clipperhelper::HasOpenPolylines(subject)");
        count += set.size();
    }
    // The sets are read again after this, so out must not be one of them. The check for open
    // polylines comes earlier and leaves out untouched when it throws.
    out.clear();
    if (count == 0)
        return;
    cadcam::G2dBoundingBox<double> box;
    for (const Polylines& set : sets)
        if (!set.empty())
            box.Merge(BoundingBox(set));
    const double scale = ComputeScale(box, true);
    ClipperLib::Paths subject;
    subject.reserve(count);
    for (const Polylines& set : sets)
        for (const auto& polyline : set)
            subject.push_back(ToPath(polyline, scale));
    Guarded([&] {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        ClipperLib::Paths paths;
        // All polygons are subjects of one union. Where two counter-clockwise polygons overlap,
        // the winding number is 2, which non-zero filling keeps solid; even-odd filling would cut
        // a hole there.
        clipper.Execute(ClipperLib::ctUnion, paths, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        ToPolylines(paths, scale, out);
        for (auto& polyline : out)
            polyline.Close();
    });
}

void ClipSegments(const Segments& segments, const Polylines& polygons, Segments& out)
{
    if (segments.empty() || polygons.empty()) {
        out.clear();
        return;
    }
    cadcam::G2dBoundingBox<double> box = BoundingBox(segments);
    box.Merge(BoundingBox(polygons));
    const double scale = ComputeScale(box, true);
    Guarded([&] {
        ClipperLib::Clipper clipper;
        for (const Segment2d& s : segments) {
            ClipperLib::Path path{{ToClipper(s.start.GetX(), scale), ToClipper(s.start.GetY(), scale)},
                                  {ToClipper(s.end.GetX(), scale), ToClipper(s.end.GetY(), scale)}};
            // Each segment is its own open path, so neighbours that share an end point are still
            // clipped separately. The pieces come out in the tree's order, with nothing that ties
            // them back to their input segment.
            clipper.AddPath(path, ClipperLib::ptSubject, false);
        }
        clipper.AddPaths(ToPaths(polygons, scale), ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        TreeToSegments(tree, scale, out);
    });
}

} // namespace clipperhelper

namespace additiveutils {

bool IsCounterClockwise(const cadcam::G2dPolyLine<double>& polygon)
{
    if (!polygon.IsClosed())
        throw std::logic_error("polygon.IsClosed()");
    return cadcam::GetSignedArea(polygon) >= 0;
}

bool IsClockwise(const cadcam::G2dPolyLine<double>& polygon)
{
    // As a plain negation this also throws for an open polygon, and it is false for one of zero
    // area.
    return !additiveutils::IsCounterClockwise(polygon);
}

void Rotate(cadcam::TPoint2d<double>& point, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    // Both new coordinates need both old ones, so these are saved before point is overwritten. A
    // quarter turn, angle pi / 2, takes (1, 0) to (0, -1).
    const double x = point.GetX(), y = point.GetY();
    point = cadcam::TPoint2d<double>(x * c + y * s, -x * s + y * c);
}

void Rotate(cadcam::G2dPolyLine<double>& polyline, double angle)
{
    for (auto& p : polyline)
        Rotate(p, angle);
}

void Rotate(Polylines& polylines, double angle)
{
    for (auto& polyline : polylines)
        Rotate(polyline, angle);
}

void Rotate(Segments& segments, double angle)
{
    for (Segment2d& s : segments) {
        Rotate(s.start, angle);
        Rotate(s.end, angle);
    }
}

Polylines Rotated(const Polylines& polylines, double angle)
{
    Polylines copy = polylines;
    Rotate(copy, angle);
    return copy;
}

double DistanceToPolyline(const cadcam::G2dPolyLine<double>& polyline, const cadcam::TPoint2d<double>& point,
                          cadcam::TPoint2d<double>& closest)
{
    std::uint64_t index = 0;
    double position = 0;
    return DistanceToPolyline(polyline, point, closest, index, position);
}

double DistanceToPolyline(const cadcam::G2dPolyLine<double>& polyline, const cadcam::TPoint2d<double>& point,
                          cadcam::TPoint2d<double>& closest, std::uint64_t& segmentIndex, double& position)
{
    const cadcam::DistCalcPolyLine<cadcam::G2dPolyLine<double>> calculator(&polyline);
    // The calculator takes the position before the segment index, the reverse of this function's
    // own parameters.
    return calculator.CalcMinDistance(point, closest, position, segmentIndex);
}

} // namespace additiveutils
