#pragma once

#include "cadcam/ContainerMesh.h"
#include "cadcam/PointCompare.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace cadcam {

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

    void ReservePoints(std::size_t n) { points->reserve(n + 2); }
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
