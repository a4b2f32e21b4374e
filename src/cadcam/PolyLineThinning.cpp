/*
 * Thins polylines by measuring each point against the last one kept, not against its input
 * neighbor, so small steps add up until a point is far enough away. The vector version runs the
 * in-place version on copies, and that one wraps the copying version with the handling of closed
 * outlines.
 */
#include "cadcam/PolyLineThinning.h"

namespace cadcam {

G2dPolyLine<double> ThinPolyLine(const G2dPolyLine<double>& polyline, double minDistance)
{
    const std::size_t n = polyline.GetPointCount();
    if (n <= 2)
        return polyline;
    G2dPolyLine<double> dst;
    dst.AddPoint(polyline[0]);
    for (std::size_t i = 1; i < n; ++i) {
        const TPoint2d<double>& currPt = polyline[i];
        if ((currPt - dst.GetEndPoint()).GetLength() >= minDistance) {
            dst.AddPoint(currPt);
        } else if (i + 1 == n) {
            // The end survives in place of the kept point too close to it.
            if (dst.GetPointCount() > 1)
                dst.RemovePoint(dst.GetPointCount() - 1);
            dst.AddPoint(currPt);
        }
    }
    return dst;
}

void ThinPolyLineInPlace(G2dPolyLine<double>& polyline, double minDistance)
{
    if (polyline.IsEmpty())
        return;
    bool closed = polyline.IsClosed();
    if (!closed && IsEqual(polyline.GetStartPoint(), polyline.GetEndPoint(), minDistance)) {
        // The end close to the start goes first, so that Close can join the last kept point to the
        // start. A single point is its own end and leaves the polyline empty.
        polyline.RemovePoint(polyline.GetPointCount() - 1);
        closed = true;
    }
    polyline = ThinPolyLine(polyline, minDistance);
    if (!closed)
        return;
    if (polyline.GetPointCount() < 2)
        polyline.Clear();
    else
        polyline.Close();
}

void ThinPolyLines(std::vector<G2dPolyLine<double>>& polylines, double minDistance)
{
    std::vector<G2dPolyLine<double>> thinned;
    thinned.reserve(polylines.size());
    for (const auto& polyline : polylines) {
        G2dPolyLine<double> currentPolyCopy = polyline;
        ThinPolyLineInPlace(currentPolyCopy, minDistance);
        if (!currentPolyCopy.IsEmpty())
            thinned.push_back(std::move(currentPolyCopy));
    }
    // Swapping last leaves the input untouched when a copy or a thinning throws.
    polylines.swap(thinned);
}

} // namespace cadcam
