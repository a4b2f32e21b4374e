/*
 * Stores a planar chain as a plain list of points, with segments formed on demand from
 * neighbouring points. AddPoint filters out coinciding neighbours while AppendPoint keeps them, so
 * the choice between them decides whether zero-length segments can arise. Closure is a property of
 * the stored points: Close establishes it, and later edits at either end can undo it. Box and
 * length are worked out afresh on each call.
 */
#pragma once

#include "cadcam/G2dLine.h"
#include "cadcam/PolyLineSegmentIterator.h"
#include "cadcam/Tolerances.h"

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace cadcam {

// An open or closed planar chain of straight segments. It is closed when its
// first and last points are exactly equal; there is no flag.
template <typename T>
class G2dPolyLine : public G2dGeometry<T>
{
public:
    using Point = TPoint2d<T>;
    using PointContainer = std::vector<Point>;
    using iterator = typename PointContainer::iterator;
    using const_iterator = typename PointContainer::const_iterator;

    using SegmentIterator = PolyLineSegmentIterator<G2dLine<T>, PointContainer>;

    G2dPolyLine() = default;

    template <typename InputIt>
    G2dPolyLine(InputIt first, InputIt last)
    {
        // The range is walked once to count and again to add, so the iterators must allow two
        // passes. Fewer points than reserved may remain, because AddPoint drops coinciding
        // neighbours.
        points.reserve(static_cast<std::size_t>(std::distance(first, last)));
        for (; first != last; ++first)
            AddPoint(*first);
    }

    const Point& GetStartPoint() const override
    {
        if (points.empty())
            throw std::logic_error("EMPTY_POLYLINE_DOESNT_HAVE_STARTENDPOINTS");
        return points.front();
    }
    const Point& GetEndPoint() const override
    {
        if (points.empty())
            throw std::logic_error("EMPTY_POLYLINE_DOESNT_HAVE_STARTENDPOINTS");
        return points.back();
    }
    // Neighbouring segments share a stored point, so there can be no gap and the tolerance is
    // irrelevant.
    bool IsConnected(T) const override { return !points.empty(); }
    const G2dBoundingBox<T>& GetBoundingBox() const override
    {
        // Recomputed each time, because callers can move points through the mutable iterators
        // without the polyline noticing.
        G2dBoundingBox<T> fresh;
        for (const Point& p : points)
            fresh.Enlarge(p);
        box = fresh;
        return box;
    }
    T GetLength() const override
    {
        T length = 0;
        for (auto s = SegmentsBegin(), e = SegmentsEnd(); s != e; ++s)
            length += s->GetLength();
        return length;
    }
    void Accept(G2dGeometryConstVisitor<T>& visitor) const override { visitor.Visit(*this); }

    // A point that coincides with the last one is dropped.
    void AddPoint(const Point& p)
    {
        if (points.empty() || !IsEqual(p, points.back(), T(DefaultPointTolerance())))
            points.push_back(p);
    }

    // Appends without the duplicate test, for callers that keep repeated
    // points on purpose.
    void AppendPoint(const Point& p) { points.push_back(p); }

    std::size_t GetPointCount() const { return points.size(); }
    // The empty test keeps the unsigned subtraction from wrapping around; a single point gives 0.
    std::size_t GetSegmentCount() const { return points.empty() ? 0 : points.size() - 1; }
    bool IsEmpty() const { return points.empty(); }
    void Clear() { points.clear(); }
    const PointContainer& GetPoints() const { return points; }
    // The index is not checked and must be below GetPointCount.
    const Point& operator[](std::size_t i) const { return points[i]; }
    iterator begin() { return points.begin(); }
    iterator end() { return points.end(); }
    const_iterator begin() const { return points.begin(); }
    const_iterator end() const { return points.end(); }

    // Returns the position after the erased point. Iterators from the erased position onwards
    // become invalid, and removing an end of a closed polyline normally opens it.
    iterator Erase(iterator position)
    {
        if (position == points.end())
            throw std::logic_error("End point can't be removed");
        return points.erase(position);
    }

    std::size_t RemovePoint(std::size_t index)
    {
        if (index >= points.size())
            throw std::logic_error("Index of point to remove is out of range");
        Erase(points.begin() + static_cast<std::ptrdiff_t>(index));
        // The same index now names the following point, or equals the point count if the last one
        // was removed.
        return index;
    }

    bool IsClosed() const
    {
        if (points.empty())
            throw std::logic_error("CANNOT_DEFINE_IF_EMPTY_CONTOUR_IS_CLOSED");
        // The test is exact, without a tolerance, and a single point counts as closed.
        return points.front() == points.back();
    }

    // Trailing points that coincide with the start are replaced by an exact
    // copy of the start.
    void Close()
    {
        if (points.size() < 2)
            throw std::logic_error("Cannot close polyline");
        // Two identical points leave here as closed; the loop below would strip them to one and
        // throw.
        if (IsClosed())
            return;
        // With A, B, C, D where D nearly equals A, D is removed and A appended, giving A, B, C, A.
        // If only one point is left the call throws, and the points already removed stay removed.
        while (IsEqual(points.back(), points.front(), T(DefaultPointTolerance()))) {
            points.pop_back();
            if (points.size() < 2)
                throw std::logic_error("CANNOT_CLOSE_POLY_LINE");
        }
        // The loop ended because the last point is clear of the start, so AddPoint cannot drop
        // this one as a duplicate.
        AddPoint(Point(points.front()));
    }

    SegmentIterator SegmentsBegin() const { return SegmentIterator(&points, 0); }
    SegmentIterator SegmentsEnd() const
    {
        // The end position counts points, not segments: three points give 3 here, while
        // GetSegmentCount gives 2.
        return SegmentIterator(&points, static_cast<std::ptrdiff_t>(points.size()));
    }

private:
    PointContainer points;
    mutable G2dBoundingBox<T> box;
};

} // namespace cadcam
