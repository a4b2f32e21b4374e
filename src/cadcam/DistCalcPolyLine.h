#pragma once

#include "cadcam/G2dPolyLine.h"

#include <cstdint>

namespace cadcam {

// The nearest point on a polyline to a query point, with its segment and
// the parameter there.
template <typename PolyLine>
class IDistCalcPolyLine
{
public:
    using Point = typename PolyLine::Point;

    virtual const PolyLine* GetPolyLine() const = 0;
    // The distance to the nearest segment; foot and parameter (0 at the
    // segment's start, 1 at its end) on that segment. The index is written
    // only when a segment improves on the start value. Throws "Dereference
    // of bad pointer" for a polyline without segments.
    virtual double CalcMinDistance(const Point& point, Point& foot, double& parameter,
                                   std::uint64_t& segmentIndex) const = 0;
    virtual ~IDistCalcPolyLine() = default;
};

// Holds the polyline, which must outlive the calculator and stay unchanged
// while a query runs.
template <typename PolyLine>
class DistCalcPolyLineBase : public IDistCalcPolyLine<PolyLine>
{
public:
    explicit DistCalcPolyLineBase(const PolyLine* polyline_) : polyline(polyline_) {}

    const PolyLine* GetPolyLine() const override { return polyline; }

private:
    const PolyLine* polyline;
};

// A linear scan; ties keep the earlier segment, so a point at an inner
// vertex is reported on the segment that ends there, with parameter 1.
template <typename PolyLine>
class DistCalcPolyLine : public DistCalcPolyLineBase<PolyLine>
{
public:
    using Point = typename PolyLine::Point;
    using DistCalcPolyLineBase<PolyLine>::DistCalcPolyLineBase;

    double CalcMinDistance(const Point& point, Point& foot, double& parameter,
                           std::uint64_t& segmentIndex) const override;
};

extern template class DistCalcPolyLine<G2dPolyLine<double>>;

} // namespace cadcam
