#include "geodesic/SkippedGapSmoother.h"

#include <stdexcept>

namespace geodesic {

void SkippedGapSmoother::Apply(int /*mode*/, ExtendedPolyLine& e) const
{
    const auto& points = e.GetPoints();
    // A run of skipped points is followed up to the last point at most, so
    // a run that ends the curve is a gap only when a point follows it.
    for (std::size_t i = 0; i < points.size();) {
        std::size_t j = i;
        while (j + 1 < points.size() && points[j].IsSkipped())
            ++j;
        if (j > i + 1)
            throw std::logic_error("todo...");
        i = j + 1;
    }
}

} // namespace geodesic
