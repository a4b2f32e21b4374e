/*
 * Cuts a mesh into layers at the middle height of each one and tidies the resulting contours. The
 * first layer may have its own thickness, so heights and counts treat it apart from the rest.
 * Slicing is followed by cleaning, simplifying and cleaning again.
 */
#include "additive/LayerSlicer.h"

#include "cadcam/G2dGeometryPolygonizer.h"
#include "cadcam/ReduceContour.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace additive {

namespace {

// Open polylines and single points are emptied, then empty ones removed.
void CleanLayers(LayerPolylines& layers)
{
    for (auto& layer : layers) {
        for (auto& polyline : layer)
            if (!polyline.IsEmpty() && (!polyline.IsClosed() || polyline.GetPointCount() == 1))
                polyline.Clear();
        // Only polylines are removed; a layer left without any stays in the list, so indices still
        // match the thicknesses.
        std::erase_if(layer, [](const cadcam::G2dPolyLine<double>& p) { return p.IsEmpty(); });
    }
}

} // namespace

void LayerSlicer::CheckThicknesses() const
{
    for (double t : {layerThickness, firstLayerThickness})
        if (!std::isfinite(t) || t <= 0)
            throw std::logic_error("layer thickness must be positive and finite");
}

double LayerSlicer::LayerThickness(std::size_t i) const
{
    return i == 0 ? firstLayerThickness : layerThickness;
}

std::vector<double> LayerSlicer::LayerThicknesses(std::size_t count) const
{
    std::vector<double> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = LayerThickness(i);
    return out;
}

double LayerSlicer::LayerMiddle(std::size_t i) const
{
    double z = 0;
    // With a first layer of 0.3 and others of 0.2, layer 2 gives 0.3 + 0.2 + 0.1 = 0.6.
    for (std::size_t k = 0; k < i; ++k)
        z += LayerThickness(k);
    return z + 0.5 * LayerThickness(i);
}

std::uint64_t LayerSlicer::LayerCountAboveFirst(const cadcam::TMesh<double>& mesh) const
{
    CheckThicknesses();
    const double d = mesh.GetBoundingBox().GetMaxZ() - firstLayerThickness;
    if (d < 0)
        return 0;
    // A started layer counts as a whole one: a top at 1.0 with a first layer of 0.3 and others of
    // 0.25 gives 0.7 / 0.25 = 2.8, so 3 layers.
    const double count = std::ceil(d / layerThickness);
    // The bound is 2^64, the first double too large for the result type; converting it or a
    // non-finite value would be undefined.
    if (!std::isfinite(count) || count >= 18446744073709551616.0)
        throw std::logic_error("mesh too high for the layer thickness");
    return static_cast<std::uint64_t>(count);
}

LayerPolylines LayerSlicer::SliceIntoLayers(const cadcam::TMesh<double>& mesh) const
{
    CheckThicknesses();
    LayerPolylines layers;
    SliceMeshRuns(mesh,
                  {SliceRun{0.5 * firstLayerThickness, firstLayerThickness, 1},
                   SliceRun{firstLayerThickness + 0.5 * layerThickness, layerThickness, LayerCountAboveFirst(mesh)}},
                  slicingTolerance, layers);
    // The first pass leaves only closed contours for the simplification, and the second drops
    // those it has emptied, opened or reduced to one point.
    CleanLayers(layers);
    SimplifySlices(layers);
    CleanLayers(layers);
    return layers;
}

void LayerSlicer::SimplifySlices(LayerPolylines& slices) const
{
    for (auto& layer : slices)
        for (auto& polyline : layer) {
            // Any mode other than 0 and 1 leaves the contours as they were cut.
            if (simplificationMode == 0)
                polyline = SimplifyClosedPolyline(polyline, simplificationTolerance);
            else if (simplificationMode == 1)
                cadcam::ReduceContour(polyline, simplificationTolerance);
        }
}

cadcam::G2dPolyLine<double> SimplifyClosedPolyline(const cadcam::G2dPolyLine<double>& polyline, double tolerance)
{
    cadcam::G2dPolyLine<double> s = cadcam::SimplifyPolyLine(polyline, tolerance);
    RemoveSeamVertex(s, tolerance);
    return s;
}

void RemoveSeamVertex(cadcam::G2dPolyLine<double>& polyline, double tolerance)
{
    // The count includes the repeated closing point, so beyond this check there are at least three
    // places before it, and the seam's two neighbours are different entries.
    if (polyline.IsEmpty() || !polyline.IsClosed() || polyline.GetPointCount() <= 3)
        return;
    const std::size_t m = polyline.GetPointCount();
    using Point = cadcam::TPoint2d<double>;
    const Point f = polyline[0], p = polyline[m - 2], s = polyline[1];
    const Point chord = s - p;
    const double length2 = chord.GetX() * chord.GetX() + chord.GetY() * chord.GetY();
    // If both neighbours coincide, this is 0 / 0 and t is NaN; the comparisons below then fail and
    // the distance is taken to p.
    const double t = ((f.GetX() - p.GetX()) * chord.GetX() + (f.GetY() - p.GetY()) * chord.GetY()) / length2;
    Point c = p;
    if (t > 1)
        c = s;
    else if (t > 0 && t <= 1)
        c = p + chord * t;
    const Point d = f - c;
    if (d.GetX() * d.GetX() + d.GetY() * d.GetY() < tolerance * tolerance) {
        // For the ring A B C D A the copy drops the last A, and overwriting the first with D gives
        // D B C D, closed without A.
        std::vector<Point> points(polyline.begin(), polyline.end() - 1);
        points[0] = p;
        polyline.Clear();
        // p(m-2) is P, so the polyline closes at P.
        for (const Point& q : points)
            polyline.AppendPoint(q);
    }
}

} // namespace additive
