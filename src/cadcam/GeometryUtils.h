#pragma once

#include "cadcam/G2dContour.h"

#include <cstdint>

namespace cadcam {

// Counts the element kinds met in a walk; only lines are ever counted.
class G2dContourCheckGeometriesTypeVisitor : public G2dGeometryConstVisitorParam<double>
{
public:
    G2dContourCheckGeometriesTypeVisitor();

    using G2dGeometryConstVisitorParam<double>::Visit;
    void Visit(const G2dLine<double>& line) override;

    bool AreAllArcsOrLines() const { return arcCount + lineCount == totalCount; }
    bool AreAllLines() const { return lineCount == totalCount; }

    std::uint64_t GetTotalCount() const { return totalCount; }
    std::uint64_t GetArcCount() const { return arcCount; }
    std::uint64_t GetLineCount() const { return lineCount; }

private:
    std::uint64_t totalCount = 0;
    std::uint64_t arcCount = 0;
    std::uint64_t lineCount = 0;
};

namespace GeometryUtils {

// Whether the element is of the given kind; instantiated for G2dArc<double>.
template <typename Kind>
bool IsGeometry(const G2dGeometry<double>& geometry);

extern template bool IsGeometry<G2dArc<double>>(const G2dGeometry<double>& geometry);

// Whether any element of the contour is an arc.
bool ContainsArc(const G2dContour<double>& contour);

} // namespace GeometryUtils

} // namespace cadcam
