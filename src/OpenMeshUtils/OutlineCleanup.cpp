/*
 * Cleans outlines held as Clipper's integer paths and converts them to polylines in model units.
 * CleanOutlinePaths simplifies the closed loops, turns open paths into thin closed strokes, unites
 * everything, and then grows and shrinks the result so that narrow gaps close. The scale is the
 * number of integer units per model unit, while tolerance and detail are model lengths, so one set
 * of paths needs the same nonzero scale in each call.
 */
#include "OpenMeshUtils/OutlineCleanup.h"

#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace OpenMeshUtils {

namespace {

void CleanupOffset(const ClipperLib::Paths& in, ClipperLib::EndType end, double delta, ClipperLib::Paths& out)
{
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPaths(in, ClipperLib::jtSquare, end);
    ClipperLib::Paths result;
    offset.Execute(result, delta);
    out = std::move(result);
}

double AreaSum(const ClipperLib::Paths& paths)
{
    double sum = 0;
    for (const auto& p : paths)
        sum += ClipperLib::Area(p);
    return sum;
}

} // namespace

void CleanOutlinePaths(ClipperLib::Paths& closed, const ClipperLib::Paths& open, double tolerance, double scale,
                       double detail)
{
    if (detail > 0) {
        for (auto& path : closed)
            SimplifyOutlinePath(path, scale, detail);
        closed.erase(std::remove_if(closed.begin(), closed.end(), [](const ClipperLib::Path& p) { return p.empty(); }),
                     closed.end());
    }
    if (!open.empty()) {
        ClipperLib::Paths strokes;
        // The offset is how far a stroke reaches to each side: detail 0.1 and scale 1000 give 1 +
        // 0.2 * 0.1 * 1000 = 21 integer units.
        CleanupOffset(open, ClipperLib::etOpenRound, detail == 0 ? 2.0 : 1.0 + 0.2 * detail * scale, strokes);
        closed.insert(closed.end(), strokes.begin(), strokes.end());
    }
    // Unites overlapping loops and strokes, keeping only the areas whose winding number is above
    // zero.
    ClipperLib::SimplifyPolygons(closed, ClipperLib::pftPositive);
    if (tolerance <= 0)
        return;

    // Tolerance 0.05, detail 0.1 and scale 1000 give 70 units, so gaps up to about 140 units wide
    // close.
    const double grow = (tolerance + 0.2 * detail) * scale;
    ClipperLib::Paths inflated;
    CleanupOffset(closed, ClipperLib::etClosedPolygon, grow, inflated);
    if (AreaSum(inflated) < AreaSum(closed)) {
        // The loops run against the expected orientation: keep them inside
        // their bounding rectangle before growing.
        ClipperLib::cInt minX = std::numeric_limits<ClipperLib::cInt>::max(), minY = minX;
        ClipperLib::cInt maxX = std::numeric_limits<ClipperLib::cInt>::min(), maxY = maxX;
        for (const auto& path : closed)
            for (const auto& p : path) {
                minX = std::min(minX, p.X);
                minY = std::min(minY, p.Y);
                maxX = std::max(maxX, p.X);
                maxY = std::max(maxY, p.Y);
            }
        const ClipperLib::Path rectangle{{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
        ClipperLib::Clipper clipper;
        clipper.AddPaths(closed, ClipperLib::ptSubject, true);
        clipper.AddPath(rectangle, ClipperLib::ptClip, true);
        ClipperLib::Paths clipped;
        // Even-odd filling ignores the direction of the input loops, and Clipper orients the
        // resulting outer loops and holes itself.
        clipper.Execute(ClipperLib::ctIntersection, clipped, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        CleanupOffset(clipped, ClipperLib::etClosedPolygon, tolerance * scale, closed);
    } else {
        closed = std::move(inflated);
    }
    CleanupOffset(closed, ClipperLib::etClosedPolygon, -grow, closed);
}

// Unlinks vertices from a ring of indices until a full lap passes without a removal; a loop that
// collapses ends up empty.
void SimplifyOutlinePath(ClipperLib::Path& path, double scale, double detail)
{
    const int n = static_cast<int>(path.size());
    if (n == 0)
        return;
    const double inv = 1.0 / scale;
    auto point = [&](int i) {
        return cadcam::TPoint2d<double>(static_cast<double>(path[static_cast<std::size_t>(i)].X) * inv,
                                        static_cast<double>(path[static_cast<std::size_t>(i)].Y) * inv);
    };
    std::vector<int> prev(static_cast<std::size_t>(n)), next(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        prev[static_cast<std::size_t>(i)] = i == 0 ? n - 1 : i - 1;
        next[static_cast<std::size_t>(i)] = i == n - 1 ? 0 : i + 1;
    }
    int first = 0, removed = 0, cur = 0, stop = prev[0];
    const double shortEdge = 0.01 * detail;
    const double narrow = std::max(detail, inv);
    for (;;) {
        const auto p = point(cur), a = point(prev[static_cast<std::size_t>(cur)]),
                   b = point(next[static_cast<std::size_t>(cur)]);
        const double la = (p - a).GetLength(), lb = (p - b).GetLength();
        const auto pa = p - a, pb = p - b;
        // Twice the area of the corner's triangle; divided by the longer edge it is the width of
        // the spike. With p at (0,0), a at (10,0) and b at (10,1) that is 10 / 10.05, about 0.995,
        // at an angle of 5.7 degrees, so a narrow limit of 2 removes p and one of 0.5 keeps it.
        const double cr = std::fabs(pa.GetX() * pb.GetY() - pb.GetX() * pa.GetY());
        // Edges of length zero are caught here, before the angle divides by both lengths.
        bool remove = la <= shortEdge || lb <= shortEdge;
        if (!remove) {
            const auto ap = a - p, bp = b - p;
            const double angle = misc::SafeAcos((ap.GetX() * bp.GetX() + ap.GetY() * bp.GetY()) / (la * lb), 1e-10);
            remove = angle < 1.0471975511965976 && cr / std::max(la, lb) < narrow;
        }
        if (!remove) {
            if (cur == stop)
                break;
            cur = next[static_cast<std::size_t>(cur)];
            continue;
        }
        // The last vertex is linked to itself, so nothing of the loop remains.
        if (next[static_cast<std::size_t>(cur)] == cur) {
            first = -1;
            break;
        }
        // The rebuild starts at first, so it must stay a linked vertex.
        if (cur == first)
            first = next[static_cast<std::size_t>(cur)];
        next[static_cast<std::size_t>(prev[static_cast<std::size_t>(cur)])] = next[static_cast<std::size_t>(cur)];
        prev[static_cast<std::size_t>(next[static_cast<std::size_t>(cur)])] = prev[static_cast<std::size_t>(cur)];
        ++removed;
        cur = prev[static_cast<std::size_t>(cur)];
        // The removal changed the corner at the previous vertex, so the walk goes back there and
        // needs a whole new lap, ending at the vertex before it.
        stop = prev[static_cast<std::size_t>(cur)];
    }
    if (first < 0) {
        path.clear();
        return;
    }
    if (removed == 0)
        return;
    ClipperLib::Path rebuilt;
    int i = first;
    do {
        rebuilt.push_back(path[static_cast<std::size_t>(i)]);
        i = next[static_cast<std::size_t>(i)];
    } while (i != first);
    if (rebuilt.size() < 2)
        rebuilt.clear();
    path = std::move(rebuilt);
}

void OutlinePathsToPolyLines(const ClipperLib::Paths& closed, double scale,
                             std::vector<cadcam::G2dPolyLine<double>>& out)
{
    out.clear();
    const double inv = 1.0 / scale;
    for (const auto& path : closed) {
        cadcam::G2dPolyLine<double> polyline;
        for (const auto& p : path)
            polyline.AddPoint(
                cadcam::TPoint2d<double>(static_cast<double>(p.X) * inv, static_cast<double>(p.Y) * inv));
        // Clipper paths do not repeat their first point, so the loop is closed explicitly.
        polyline.Close();
        out.push_back(std::move(polyline));
    }
}

} // namespace OpenMeshUtils
