#pragma once

#include "cadcam/TPoint3d.h"

namespace cadcam {

// A direction given by two points, or by an explicit vector while
// useDirection is set.
template <typename T>
class TwoPointAxis
{
public:
    using Point = TPoint3d<T>;

    TwoPointAxis() { Reset(); }

    void Reset()
    {
        useDirection = false;
        start = Point(0, 0, 0);
        end = Point(0, 0, 1);
        direction = GetDirection();
    }

    // The stored explicit direction is kept; it applies again only after
    // SetDirection.
    void Set(const Point& start_, const Point& end_)
    {
        start = start_;
        end = end_;
        useDirection = false;
    }

    void SetDirection(const Point& direction_)
    {
        direction = direction_;
        useDirection = true;
    }

    // Not normalised.
    Point GetDirection() const { return useDirection ? direction : end - start; }

    const Point& GetStart() const { return start; }
    const Point& GetEnd() const { return end; }
    bool IsDirectionUsed() const { return useDirection; }

private:
    Point start;
    Point end;
    Point direction;
    bool useDirection = false;
};

} // namespace cadcam
