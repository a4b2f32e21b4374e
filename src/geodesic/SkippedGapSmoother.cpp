#include "geodesic/SkippedGapSmoother.h"

#include <stdexcept>

namespace geodesic {

void SkippedGapSmoother::Apply(ExtendedPolyLine& e) const
{
    std::size_t run = 0;
    for (const ExtendedPoint& p : e.GetPoints()) {
        run = p.IsSkipped() ? run + 1 : 0;
        if (run >= 2)
            throw std::logic_error("todo...");
    }
    // The passes over single-point gaps change nothing.
}

} // namespace geodesic
