#pragma once

#include "cadcam/G3dPolyLine.h"
#include "cadcam/TPoint3d.h"
#include "geodesic/OrderingPolyline.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace geodesic {

// Gives every curve of a multi-level list its cutting direction before the
// ordering: closed curves by their turning sense along a common axis, the
// first curve by where the tool comes from, every other curve like its
// settled neighbours.
class CurveDirectionHarmoniser
{
public:
    using Point = cadcam::TPoint3d<double>;
    using Guides = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;

    // Mode is the one-way machining direction code: 0, 1 (reverse sense),
    // 2 or 3.
    CurveDirectionHarmoniser(std::int32_t mode, double closingTolerance, double stepover, bool flag,
                             const Point& referencePoint);

    // A list of one level keeps its directions. Throws std::runtime_error
    // "todo..." in modes 2 and 3 with several levels, before any curve is
    // changed.
    void Run(const Guides& guides, std::vector<OrderingPolyline>& list) const;

private:
    struct Neighbours
    {
        bool hasInner = false;
        bool hasOuter = false;
        std::uint64_t inner = 0;
        std::uint64_t outer = 0;
    };

    void SettleFirstCurve(std::vector<OrderingPolyline>& list) const;
    void Propagate(const std::vector<Neighbours>& neighbours, std::vector<OrderingPolyline>& list) const;

    std::int32_t mode;
    double closingTolerance;
    double stepover;
    bool flag;
    Point referencePoint;
};

// The axis, of z, x and y, across which the list's lowest and highest
// curves project largest.
cadcam::TPoint3d<double> DominantAxis(const std::vector<OrderingPolyline>& list);

// The signed area of the curve projected onto the plane across the axis;
// false when the projection is not a usable polygon.
bool ProjectedSignedArea(const ExtendedPolyLine& e, const cadcam::TPoint3d<double>& axis, double& area);

} // namespace geodesic
