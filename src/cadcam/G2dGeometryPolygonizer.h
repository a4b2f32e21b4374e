#pragma once

#include "cadcam/G2dGeometry.h"
#include "cadcam/G2dPolyLine.h"

namespace cadcam {

// Appends the points of the planar elements it visits to one target
// polyline. The tolerance serves curved elements; the straight kinds copy
// their points exactly. One polygonizer may visit several elements in turn.
template <typename T>
class G2dGeometryPolygonizer : public G2dGeometryConstVisitor<T>
{
public:
    G2dGeometryPolygonizer(G2dPolyLine<T>& target_, T tolerance_) : target(&target_), tolerance(tolerance_) {}

    void Visit(const G2dPoint<T>& point) override;
    void Visit(const G2dContour<T>& contour) override;
    void Visit(const G2dPolyLine<T>& polyline) override;
    void Visit(const G2dLine<T>& line) override;

    T GetTolerance() const { return tolerance; }

private:
    G2dPolyLine<T>* target;
    T tolerance;
};

extern template class G2dGeometryPolygonizer<double>;

// Clears the target and fills it with the element's points.
void Polygonize(const G2dGeometry<double>& element, G2dPolyLine<double>& target, double tolerance);

// Douglas-Peucker within the tolerance; a closed result whose seam lies on
// a straight run gets its seam moved to the next point.
G2dPolyLine<double> SimplifyPolyLine(const G2dPolyLine<double>& polyline, double tolerance);

} // namespace cadcam
