/*
 * Wraps a single position so that it can stand in a contour next to lines and polylines. Start and
 * end are the same point, and the length is 0.
 */
#pragma once

#include "cadcam/G2dGeometry.h"

namespace cadcam {

// A single point as an element.
template <typename T>
class G2dPoint : public G2dGeometry<T>
{
public:
    explicit G2dPoint(const TPoint2d<T>& point_) : point(point_) {}

    const TPoint2d<T>& GetPoint() const { return point; }

    const TPoint2d<T>& GetStartPoint() const override { return point; }
    const TPoint2d<T>& GetEndPoint() const override { return point; }
    bool IsConnected(T) const override { return true; }
    const G2dBoundingBox<T>& GetBoundingBox() const override
    {
        // Both corners equal the point, which gives a box of zero size that still counts as
        // initialised and so takes part in a contour's merge.
        box = G2dBoundingBox<T>::FromPoints(point, point);
        return box;
    }
    T GetLength() const override { return 0; }
    void Accept(G2dGeometryConstVisitor<T>& visitor) const override { visitor.Visit(*this); }

private:
    TPoint2d<T> point;
    mutable G2dBoundingBox<T> box;
};

} // namespace cadcam
