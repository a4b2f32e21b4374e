/*
 * Represents one segment by its two end points and derives the rest from them. Set and the
 * constructors leave the box stale, and GetBoundingBox computes it on first request and keeps it
 * until the next Set.
 */
#pragma once

#include "cadcam/G2dGeometry.h"

namespace cadcam {

// A straight planar segment with a lazily computed box.
template <typename T>
class G2dLine : public G2dGeometry<T>
{
public:
    using Point = TPoint2d<T>;

    G2dLine() = default;
    G2dLine(const Point& start_, const Point& end_) : start(start_), end(end_) {}

    void Set(const Point& start_, const Point& end_)
    {
        start = start_;
        end = end_;
        // Without this the box of the previous end points would still be returned.
        boxStale = true;
    }

    const Point& GetStartPoint() const override { return start; }
    const Point& GetEndPoint() const override { return end; }
    bool IsConnected(T) const override { return true; }
    const G2dBoundingBox<T>& GetBoundingBox() const override
    {
        if (boxStale) {
            // FromPoints sorts each coordinate, so the segment may run in any direction.
            box = G2dBoundingBox<T>::FromPoints(start, end);
            boxStale = false;
        }
        return box;
    }
    T GetLength() const override { return (end - start).GetLength(); }
    void Accept(G2dGeometryConstVisitor<T>& visitor) const override { visitor.Visit(*this); }

    // Whether the next GetBoundingBox recomputes the box.
    bool IsBoxStale() const { return boxStale; }

private:
    Point start;
    Point end;
    // Mutable because the const GetBoundingBox fills it; a reference returned earlier shows the
    // new values after a recomputation.
    mutable G2dBoundingBox<T> box;
    mutable bool boxStale = true;
};

} // namespace cadcam
