#pragma once

#include "cadcam/G3dLine.h"
#include "cadcam/PolyLineSegmentIterator.h"
#include "cadcam/Tolerances.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace cadcam {

// An open or closed chain of straight segments. It is closed when its first
// and last points are exactly equal; there is no flag.
template <typename T>
class G3dPolyLine : public G3dGeometry<T>
{
public:
    using Point = TPoint3d<T>;
    using PointContainer = std::vector<Point>;
    using iterator = typename PointContainer::iterator;
    using const_iterator = typename PointContainer::const_iterator;
    using G3dGeometry<T>::Accept;

    using SegmentIterator = PolyLineSegmentIterator<G3dLine<T>, PointContainer>;

    G3dPolyLine() = default;

    const G3dBoundingBox<T>& GetBoundingBox() const override
    {
        G3dBoundingBox<T> fresh;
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

    const Point& GetStartPoint() const override
    {
        if (points.empty())
            throw std::logic_error("");
        return points.front();
    }
    const Point& GetEndPoint() const override
    {
        if (points.empty())
            throw std::logic_error("");
        return points.back();
    }

    void Accept(G3dGeometryConstVisitor<T>& visitor) const override { visitor.Visit(*this); }
    void Accept(G3dGeometryConstVisitorParam<T>& visitor) const override { visitor.Visit(*this); }

    std::size_t GetPointCount() const { return points.size(); }
    const PointContainer& GetPoints() const { return points; }
    iterator begin() { return points.begin(); }
    iterator end() { return points.end(); }
    const_iterator begin() const { return points.begin(); }
    const_iterator end() const { return points.end(); }

    // A point that coincides with the last one is dropped.
    void AddPoint(const Point& p)
    {
        if (points.empty() || !IsEqual(p, points.back(), T(DefaultPointTolerance())))
            points.push_back(p);
    }

    void Clear() { points.clear(); }

    void Reverse() { std::reverse(points.begin(), points.end()); }

    // Of the z, x and y axes (in that order, a later one winning only by
    // more than 1e-12), the one onto whose normal plane the polyline
    // projects with the largest area; area is that projected area.
    void GetBestProjectionAxis(T& area, TPoint3d<T>& axis) const
    {
        axis = TPoint3d<T>(0, 0, 1);
        area = ProjectedArea(0, 1);
        const T areaX = ProjectedArea(1, 2);
        if (areaX > area + T(1e-12)) {
            area = areaX;
            axis = TPoint3d<T>(1, 0, 0);
        }
        const T areaY = ProjectedArea(2, 0);
        if (areaY > area + T(1e-12)) {
            area = areaY;
            axis = TPoint3d<T>(0, 1, 0);
        }
    }

    // The absolute area of the closed polygon of the points on the
    // coordinates u and v.
    T ProjectedArea(std::size_t u, std::size_t v) const
    {
        T twice = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            twice += a[u] * b[v] - b[u] * a[v];
        }
        return std::fabs(twice) / 2;
    }

    bool IsClosed() const
    {
        if (points.empty())
            throw std::logic_error("empty");
        return points.front() == points.back();
    }

    // Ends that coincide with the start are replaced by an exact copy of the
    // start. A failure keeps the ends already erased.
    void Close()
    {
        if (points.size() < 2)
            throw std::logic_error("cannot close");
        if (IsClosed())
            return;
        while (IsEqual(points.back(), points.front(), T(DefaultPointTolerance()))) {
            points.pop_back();
            if (points.size() < 2)
                throw std::logic_error("less than 2 points");
        }
        AddPoint(Point(points.front()));
    }

    iterator Erase(iterator position)
    {
        if (position == points.end())
            throw std::logic_error("bad argument");
        return points.erase(position);
    }

    // Inserts before the point at index (so it cannot append) and returns
    // the index of the inserted point.
    std::size_t InsertPoint(const Point& p, std::size_t index)
    {
        if (index >= points.size())
            throw std::logic_error("3d polyline point to insert index is out of bounds");
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(index), p);
        return index;
    }

    std::size_t RemovePoint(std::size_t index)
    {
        if (index >= points.size())
            throw std::logic_error("3d polyline point to remove index is out of bounds");
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(index));
        return index;
    }

    // Inserts [first, last) before position, skipping points that coincide
    // with their neighbour on either side of the insertion.
    template <typename InputIt>
    void InsertPoints(InputIt first, InputIt last, iterator position)
    {
        const T tol = T(DefaultPointTolerance());
        PointContainer range(first, last);
        const auto at = static_cast<std::size_t>(position - points.begin());
        if (at < points.size())
            while (!range.empty() && IsEqual(range.back(), points[at], tol))
                range.pop_back();
        PointContainer accepted;
        accepted.reserve(range.size());
        for (const Point& p : range) {
            const Point* before = !accepted.empty() ? &accepted.back() : (at > 0 ? &points[at - 1] : nullptr);
            if (before && IsEqual(p, *before, tol))
                continue;
            accepted.push_back(p);
        }
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), accepted.begin(), accepted.end());
    }

    // The first segment of greatest length; 0 for a single point.
    std::size_t GetLongestSegmentIndex() const
    {
        if (points.empty())
            throw std::logic_error("Empty polyline");
        std::size_t best = 0;
        T bestLength = -1;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const T length = (points[i + 1] - points[i]).GetLength();
            if (length > bestLength) {
                bestLength = length;
                best = i;
            }
        }
        return best;
    }

    Point GetLongestSegmentMidPoint() const
    {
        const std::size_t i = GetLongestSegmentIndex();
        if (points.size() == 1)
            return points.front();
        return (points[i] + points[i + 1]) * T(0.5);
    }

    SegmentIterator SegmentsBegin() const { return SegmentIterator(&points, 0); }
    SegmentIterator SegmentsEnd() const
    {
        return SegmentIterator(&points, static_cast<std::ptrdiff_t>(points.size()));
    }

private:
    PointContainer points;
    mutable G3dBoundingBox<T> box;
};

} // namespace cadcam
