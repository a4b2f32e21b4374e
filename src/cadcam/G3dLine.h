/*
 * Represents one spatial segment by its end points, with the box computed on first request and
 * kept until SetPoints marks it stale. It answers two visitor families: the object visitors
 * through the Accept overloads inherited from G3dGeometry, and the curve visitors through the
 * overloads defined here.
 */
#pragma once

#include "cadcam/G3dGeometry.h"

namespace cadcam {

// A straight segment with a lazily computed box.
template <typename T>
class G3dLine : public G3dGeometry<T>
{
public:
    using Point = TPoint3d<T>;
    using G3dGeometry<T>::Accept;

    G3dLine() = default;
    G3dLine(const Point& start_, const Point& end_) : start(start_), end(end_) {}

    void SetPoints(const Point& start_, const Point& end_)
    {
        start = start_;
        end = end_;
        // Must accompany each change of the end points, or GetBoundingBox would return the old
        // box.
        boxStale = true;
    }

    const G3dBoundingBox<T>& GetBoundingBox() const override
    {
        if (boxStale) {
            // Coordinates are sorted one by one: (4,0,1) to (1,2,1) gives corners (1,0,1) and
            // (4,2,1), with size 0 in z.
            box = G3dBoundingBox<T>::FromPoints(start, end);
            boxStale = false;
        }
        return box;
    }

    T GetLength() const override { return (end - start).GetLength(); }
    const Point& GetStartPoint() const override { return start; }
    const Point& GetEndPoint() const override { return end; }
    void Accept(G3dGeometryConstVisitor<T>& visitor) const override { visitor.Visit(*this); }
    // Chosen when the visitor's static type is the parametrised one; it ends in the same line
    // entry as the overload above.
    void Accept(G3dGeometryConstVisitorParam<T>& visitor) const override { visitor.Visit(*this); }

    // Whether the next GetBoundingBox recomputes the box.
    bool IsBoxStale() const { return boxStale; }

private:
    Point start;
    Point end;
    mutable G3dBoundingBox<T> box;
    mutable bool boxStale = true;
};

} // namespace cadcam
