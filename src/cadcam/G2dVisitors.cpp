// The planar element instances and the small visitors over them.
#include "cadcam/G2dContour.h"
#include "cadcam/G2dLine.h"
#include "cadcam/G2dPoint.h"
#include "cadcam/G2dPolyLine.h"
#include "cadcam/GeometryCopy.h"
#include "cadcam/GeometryUtils.h"
#include "cadcam/ScaleCalculator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cadcam {

// These explicit instantiations compile the members of each class for double here, including those
// nothing else in this file uses.
template class G2dPoint<double>;
template class G2dLine<double>;
template class G2dPolyLine<double>;
template class G2dContour<double>;
template class G2dGeometryConstVisitorParam<double>;
template class GeometryCopy::G2dGeometryCopyVisitor<double, std::shared_ptr>;

namespace {

// Serves as the default handler of the scale visitor, turning an unsupported kind into an
// exception instead of a silent result.
void ThrowNotImplemented()
{
    throw std::logic_error("Not implemented");
}

// Recognises one kind through an extra entry after the base's; no element
// of the system calls that entry.
template <typename Kind, typename Base>
class IsGeometryVisitor : public Base
{
public:
    // The handler does nothing, so a kind that does not match simply leaves found at false.
    IsGeometryVisitor() : Base([] {}) {}

    using Base::Visit;
    // For a kind the base already handles, this signature would override the base's entry and be
    // reached by dispatch. For G2dArc it forms a new overload, and the reference needs no complete
    // type.
    virtual void Visit(const Kind&) { found = true; }

    bool found = false;
};

} // namespace

namespace ScaleCalculator {

// Only polylines and lines have a handler below; a point or a contour reaches ThrowNotImplemented.
G2dScaleVisitor::G2dScaleVisitor() : G2dGeometryConstVisitorParam<double>(ThrowNotImplemented) {}

void G2dScaleVisitor::Visit(const G2dPolyLine<double>& polyline)
{
    // The scale is the largest absolute coordinate, so it measures distance from the origin and
    // not extent: (-7,2), (3,5) gives 7. An empty polyline gives 0.
    scale = 0;
    for (const TPoint2d<double>& p : polyline)
        scale = std::max(scale, std::max(std::fabs(p.GetX()), std::fabs(p.GetY())));
}

void G2dScaleVisitor::Visit(const G2dLine<double>& line)
{
    const G2dBoundingBox<double>& box = line.GetBoundingBox();
    // The box corners hold the same coordinates as the two ends, merely sorted, so four values
    // suffice: (3,2) to (-7,5) has corners (-7,2) and (3,5), and the scale is 7.
    scale = std::max({std::fabs(box.GetMin().GetX()), std::fabs(box.GetMin().GetY()), std::fabs(box.GetMax().GetX()),
                      std::fabs(box.GetMax().GetY())});
}

double GetScale(const G2dGeometry<double>& geometry)
{
    G2dScaleVisitor visitor;
    geometry.Accept(visitor);
    return visitor.GetScale();
}

} // namespace ScaleCalculator

G2dContourCheckGeometriesTypeVisitor::G2dContourCheckGeometriesTypeVisitor()
    : G2dGeometryConstVisitorParam<double>([] {})
{
}

void G2dContourCheckGeometriesTypeVisitor::Visit(const G2dLine<double>&)
{
    ++totalCount;
    ++lineCount;
}

namespace GeometryUtils {

// Accept selects the entry by the element's actual kind, and the visitor is new for each call, so
// found cannot carry over from an earlier test.
template <typename Kind>
bool IsGeometry(const G2dGeometry<double>& geometry)
{
    IsGeometryVisitor<Kind, G2dGeometryConstVisitorParam<double>> visitor;
    geometry.Accept(visitor);
    return visitor.found;
}

// The template body is in this source file, so each further kind to be tested from elsewhere needs
// its own instantiation.
template bool IsGeometry<G2dArc<double>>(const G2dGeometry<double>& geometry);

bool ContainsArc(const G2dContour<double>& contour)
{
    // Looks at the direct elements only: a nested contour is tested as one element and its
    // contents are not searched. An empty contour gives false.
    return std::any_of(contour.begin(), contour.end(),
                       [](const auto& element) { return IsGeometry<G2dArc<double>>(*element); });
}

} // namespace GeometryUtils

} // namespace cadcam
