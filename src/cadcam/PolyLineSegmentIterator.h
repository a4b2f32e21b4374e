#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>

namespace cadcam {

// Walks the segments of a polyline's point vector as lines without storing
// them; the line is rebuilt only after the position moved. Built at the end
// of a non-empty vector it designates the last point, so n points give
// n - 1 segments.
template <typename Line, typename PointContainer>
class PolyLineSegmentIterator
{
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = Line;
    using difference_type = std::ptrdiff_t;
    using pointer = const Line*;
    using reference = const Line&;

    PolyLineSegmentIterator() = default;
    PolyLineSegmentIterator(const PointContainer* points_, std::ptrdiff_t position_)
        : position(position_), points(points_)
    {
        const auto size = points ? static_cast<std::ptrdiff_t>(points->size()) : 0;
        if (position == size && size > 0)
            --position;
    }
    // A copy rebuilds its line on first use.
    PolyLineSegmentIterator(const PolyLineSegmentIterator& other) : position(other.position), points(other.points) {}
    PolyLineSegmentIterator& operator=(const PolyLineSegmentIterator& other)
    {
        position = other.position;
        points = other.points;
        lineStale = true;
        return *this;
    }

    const Line& operator*() const
    {
        if (lineStale) {
            if (!points || position < 0 || static_cast<std::ptrdiff_t>(points->size()) - position < 2)
                throw std::logic_error("Dereference of bad pointer");
            line = Line((*points)[position], (*points)[position + 1]);
            lineStale = false;
        }
        return line;
    }
    const Line* operator->() const { return &**this; }

    PolyLineSegmentIterator& operator++()
    {
        ++position;
        lineStale = true;
        return *this;
    }
    PolyLineSegmentIterator operator++(int)
    {
        PolyLineSegmentIterator before(*this);
        ++*this;
        return before;
    }
    PolyLineSegmentIterator& operator--()
    {
        --position;
        lineStale = true;
        return *this;
    }

    bool operator==(const PolyLineSegmentIterator& other) const { return position == other.position; }
    bool operator!=(const PolyLineSegmentIterator& other) const { return position != other.position; }

    // Index of the segment's first point.
    std::ptrdiff_t GetPosition() const { return position; }

private:
    std::ptrdiff_t position = 0;
    mutable bool lineStale = true;
    mutable Line line;
    const PointContainer* points = nullptr;
};

} // namespace cadcam
