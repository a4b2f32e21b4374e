#pragma once

#include "cadcam/ContainerMesh.h"
#include "cadcam/PointCompare.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace cadcam {

// How many equal pieces of at most maxLength the segment from a to b needs;
// a hair over maxLength still counts as one piece.
template <typename T>
std::int32_t SegmentCountForLength(const TPoint3d<T>& a, const TPoint3d<T>& b, T maxLength)
{
    const T r = (b - a).GetLength() / maxLength;
    if (r <= T(1) + T(1e-12))
        return 1;
    return static_cast<std::int32_t>(std::ceil(r));
}

// The points of the segment cut into SegmentCountForLength pieces, from a to
// b. The inner points are computed from the lexicographically smaller end,
// so two triangles walking a shared edge in opposite directions produce
// bit-identical points on it.
template <typename T>
std::vector<TPoint3d<T>> SubdivideSegment(const TPoint3d<T>& a, const TPoint3d<T>& b, T maxLength)
{
    const std::int32_t n = SegmentCountForLength(a, b, maxLength);
    std::vector<TPoint3d<T>> out;
    out.reserve(static_cast<std::size_t>(n) + 1);
    out.push_back(a);
    if (IsPointLessExact(a, b)) {
        const TPoint3d<T> d = b - a;
        for (std::int32_t k = 1; k < n; ++k)
            out.push_back(a + d * (T(k) / T(n)));
    } else {
        const TPoint3d<T> d = a - b;
        for (std::int32_t k = n - 1; k >= 1; --k)
            out.push_back(b + d * (T(k) / T(n)));
    }
    out.push_back(b);
    return out;
}

// Collects a stream of triangles as an unmerged soup (three own points per
// triangle); TMesh::AssignFromBuilder merges the points.
template <typename T>
class TMeshBuilder
{
public:
    using Point = TPoint3d<T>;
    using Triangle = TTriangle<T>;
    using PointContainer = std::vector<Point>;
    using NormalContainer = std::vector<Point>;
    using TriangleContainer = std::vector<Triangle>;

    // Degenerate triangles are dropped silently; a corner with an infinite
    // coordinate throws "infinite point" and nothing is added.
    void AddTriangle(const Point& p0, const Point& p1, const Point& p2)
    {
        const Point n = Cross(p2 - p1, p0 - p1);
        if (n.IsZero())
            return;
        if (IsValidTriangle(p0, p1, p2))
            AddTriangleWithNormal(p0, p1, p2, n);
    }

    void AddTriangleWithNormal(const Point& p0, const Point& p1, const Point& p2, const Point& normal)
    {
        const auto k = static_cast<std::uint32_t>(points->size());
        points->push_back(p0);
        points->push_back(p1);
        points->push_back(p2);
        triangles->emplace_back(k, k + 1, k + 2, normal);
    }

    bool IsValidTriangle(const Point& p0, const Point& p1, const Point& p2) const
    {
        if (AreCoordinatesEqual(p0, p1, tolerance) || AreCoordinatesEqual(p1, p2, tolerance)
            || AreCoordinatesEqual(p2, p0, tolerance))
            return false;
        for (const Point* p : {&p0, &p1, &p2})
            for (std::size_t i = 0; i < 3; ++i)
                if (std::fabs((*p)[i]) > DBL_MAX)
                    throw std::runtime_error("infinite point");
        const Point n = Cross(p2 - p1, p0 - p1);
        const T tiny = T(1.4916681462400413e-154); // sqrt(DBL_MIN): the cross product's square would underflow
        return !(std::fabs(n.GetX()) < tiny && std::fabs(n.GetY()) < tiny && std::fabs(n.GetZ()) < tiny);
    }

    // Adds the triangle cut into pieces whose edges are at most maxLength
    // (maxLength must be positive and finite).
    void AddTriangleWithMaxEdge(T maxLength, const Point& a, const Point& b, const Point& c)
    {
        const std::int32_t na = SegmentCountForLength(a, b, maxLength);
        const std::int32_t nb = SegmentCountForLength(b, c, maxLength);
        const std::int32_t nc = SegmentCountForLength(c, a, maxLength);
        if (na == 1 && nb == 1 && nc == 1) {
            AddTriangle(a, b, c);
            return;
        }
        switch (StripApex(na, nb, nc)) {
        case 1: AddTriangleStrip(maxLength, c, a, b); break;
        case 2: AddTriangleStrip(maxLength, a, b, c); break;
        default: AddTriangleStrip(maxLength, b, c, a); break;
        }
    }

    // The corner (0 = A, 1 = B, 2 = C) whose two edges need the most similar
    // piece counts, given the counts of AB, BC and CA; ties prefer B, then C.
    static int StripApex(std::int32_t ab, std::int32_t bc, std::int32_t ca)
    {
        const std::int32_t d = std::abs(ab - bc), e = std::abs(bc - ca), f = std::abs(ca - ab);
        if (d <= e && d <= f)
            return 1;
        if (e <= d && e <= f)
            return 2;
        return 0;
    }

    // Fills the triangle (p, q, apex) with bands of triangles parallel to
    // the edge p-q, walking up towards the apex.
    void AddTriangleStrip(T maxLength, const Point& p, const Point& q, const Point& apex)
    {
        std::vector<Point> left = SubdivideSegment(p, apex, maxLength);
        std::vector<Point> right = SubdivideSegment(q, apex, maxLength);
        std::vector<Point> top, bottom;
        std::size_t i = 0;
        while (i + 1 < left.size() && i + 1 < right.size()) {
            bottom = std::move(top);
            top = SubdivideSegment(left[i], right[i], maxLength);
            if (i > 0)
                StitchPolylines(maxLength, top, bottom);
            ++i;
        }
        left.erase(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(i));
        right.erase(right.begin(), right.begin() + static_cast<std::ptrdiff_t>(i));
        if (right.size() < 2) {
            StitchPolylines(maxLength, left, top);
        } else {
            std::reverse(right.begin(), right.end());
            StitchPolylines(maxLength, right, top);
        }
    }

    // Triangulates the band between two polylines whose first points and
    // whose last points are joined by the band's side edges.
    void StitchPolylines(T maxLength, const std::vector<Point>& a, const std::vector<Point>& b)
    {
        std::size_t i = 0, j = 0;
        while (i + 1 < a.size() || j + 1 < b.size()) {
            if (i + 1 < a.size() && (j + 1 == b.size() || (a[i] - b[j + 1]).Length2() > (a[i + 1] - b[j]).Length2())) {
                AddTriangleWithMaxEdge(maxLength, b[j], a[i + 1], a[i]);
                ++i;
            } else {
                AddTriangleWithMaxEdge(maxLength, b[j], b[j + 1], a[i]);
                ++j;
            }
        }
    }

    void ReservePoints(std::size_t n) { points->reserve(n + 2); }
    void ReserveTriangles(std::size_t n)
    {
        triangles->reserve(n);
        points->reserve(3 * n);
    }
    std::size_t GetTriangleCount() const { return triangles->size(); }

    const std::shared_ptr<PointContainer>& GetPoints() const { return points; }
    const std::shared_ptr<TriangleContainer>& GetTriangles() const { return triangles; }
    const std::shared_ptr<NormalContainer>& GetNormals() const { return normals; }

    T GetTolerance() const { return tolerance; }
    void SetTolerance(T tolerance_) { tolerance = tolerance_; }

private:
    std::shared_ptr<TriangleContainer> triangles = std::make_shared<TriangleContainer>();
    std::shared_ptr<PointContainer> points = std::make_shared<PointContainer>();
    std::shared_ptr<NormalContainer> normals = std::make_shared<NormalContainer>();
    T tolerance = T(DefaultPointTolerance());
};

} // namespace cadcam
