#pragma once

#include "cadcam/G2dGeometry.h"

namespace cadcam::ScaleCalculator {

// The largest absolute coordinate of a line or polyline; callers widen a
// base tolerance by max(1, scale) so it becomes relative far from the origin.
class G2dScaleVisitor : public G2dGeometryConstVisitorParam<double>
{
public:
    G2dScaleVisitor();

    using G2dGeometryConstVisitorParam<double>::Visit;
    void Visit(const G2dPolyLine<double>& polyline) override;
    void Visit(const G2dLine<double>& line) override;

    double GetScale() const { return scale; }

private:
    double scale = -1.0;
};

// Throws "Not implemented" for points and contours.
double GetScale(const G2dGeometry<double>& geometry);

} // namespace cadcam::ScaleCalculator
