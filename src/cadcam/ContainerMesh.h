/*
 * Holds an indexed triangle mesh: triangles refer by number to a vector of points and, optionally,
 * to a vector of corner normals. Most access goes through checked getters that throw
 * std::logic_error on a bad index, while the iterators and the shared vectors give direct access.
 * Face normals are stored in the triangles and do not follow later edits of the points, so
 * ComputeFaceNormals has to be called after such edits. Append merges another mesh by shifting its
 * indices past the existing points and normals.
 */
#pragma once

#include "cadcam/G3dBoundingBox.h"
#include "cadcam/TPoint3d.h"
#include "cadcam/TTriangle.h"
#include "cadcam/Tolerances.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace cadcam {

// The types a mesh is made of.
template <typename T>
class ContainerMeshDefines
{
public:
    using Scalar = T;
    using Point = TPoint3d<T>;
    using Normal = TPoint3d<T>;
    using Triangle = TTriangle<T>;
    using PointContainer = std::vector<Point>;
    using NormalContainer = std::vector<Normal>;
    using TriangleContainer = std::vector<Triangle>;
};

// Points, triangles and per-corner normals held in shared vectors, with the
// precision of the point coordinates. Copy construction copies the vectors;
// assignment shares them, so edits through one mesh show in the other.
template <typename T>
class ContainerMesh : public ContainerMeshDefines<T>
{
public:
    using typename ContainerMeshDefines<T>::Point;
    using typename ContainerMeshDefines<T>::Normal;
    using typename ContainerMeshDefines<T>::Triangle;
    using typename ContainerMeshDefines<T>::PointContainer;
    using typename ContainerMeshDefines<T>::NormalContainer;
    using typename ContainerMeshDefines<T>::TriangleContainer;

    ContainerMesh()
        : points(std::make_shared<PointContainer>()), triangles(std::make_shared<TriangleContainer>()),
          normals(std::make_shared<NormalContainer>())
    {
    }

    // Shares the caller's vectors instead of copying them, so later changes by the caller show in
    // the mesh. Both pointers must be non-null, as the getters dereference them without a test.
    // Face normals are kept as the triangles bring them.
    ContainerMesh(std::shared_ptr<PointContainer> points_, std::shared_ptr<TriangleContainer> triangles_)
        : points(std::move(points_)), triangles(std::move(triangles_)), normals(std::make_shared<NormalContainer>())
    {
    }

    ContainerMesh(const PointContainer& points_, const TriangleContainer& triangles_)
        : points(std::make_shared<PointContainer>(points_)), triangles(std::make_shared<TriangleContainer>(triangles_)),
          normals(std::make_shared<NormalContainer>())
    {
    }

    ContainerMesh(const ContainerMesh& other)
        : points(std::make_shared<PointContainer>(*other.points)),
          triangles(std::make_shared<TriangleContainer>(*other.triangles)),
          normals(std::make_shared<NormalContainer>(*other.normals)), tolerance(other.tolerance)
    {
    }

    // Takes the other's vectors and leaves it with new empty ones.
    ContainerMesh(ContainerMesh&& other)
        : points(std::exchange(other.points, std::make_shared<PointContainer>())),
          triangles(std::exchange(other.triangles, std::make_shared<TriangleContainer>())),
          normals(std::exchange(other.normals, std::make_shared<NormalContainer>())), tolerance(other.tolerance)
    {
    }

    // The class has no move assignment, so assigning from a temporary also comes here and shares
    // the vectors. Use the copy constructor to get independent contents.
    ContainerMesh& operator=(const ContainerMesh& other) = default;

    // Virtual so that a mesh deleted through this base releases everything.
    virtual ~ContainerMesh() = default;

    virtual void Append(const ContainerMesh& other);

    std::size_t GetPointCount() const { return points->size(); }
    std::size_t GetTriangleCount() const { return triangles->size(); }
    std::size_t GetNormalCount() const { return normals->size(); }

    // A copy of the returned pointer keeps the vector alive beyond the mesh and still refers to
    // the same data. Resizing through it affects each mesh that shares the vector.
    const std::shared_ptr<PointContainer>& GetPoints() const { return points; }
    const std::shared_ptr<TriangleContainer>& GetTriangles() const { return triangles; }
    const std::shared_ptr<NormalContainer>& GetNormals() const { return normals; }

    typename PointContainer::iterator PointsBegin() { return points->begin(); }
    typename PointContainer::iterator PointsEnd() { return points->end(); }
    typename PointContainer::const_iterator PointsBegin() const { return points->begin(); }
    typename PointContainer::const_iterator PointsEnd() const { return points->end(); }
    typename NormalContainer::iterator NormalsBegin() { return normals->begin(); }
    typename NormalContainer::iterator NormalsEnd() { return normals->end(); }
    typename NormalContainer::const_iterator NormalsBegin() const { return normals->begin(); }
    typename NormalContainer::const_iterator NormalsEnd() const { return normals->end(); }

    Point& GetPoint(std::size_t i)
    {
        CheckPointIndex(i);
        return (*points)[i];
    }
    const Point& GetPoint(std::size_t i) const
    {
        CheckPointIndex(i);
        return (*points)[i];
    }

    Triangle& GetTriangle(std::size_t i)
    {
        CheckTriangleIndex(i);
        return (*triangles)[i];
    }
    const Triangle& GetTriangle(std::size_t i) const
    {
        CheckTriangleIndex(i);
        return (*triangles)[i];
    }

    const Point& GetTrianglePointRef(std::size_t i, int k) const
    {
        // k is checked here, before it reaches the triangle; the point index read from the
        // triangle is checked by GetPoint.
        if (i >= triangles->size() || k < 0 || k > 2)
            throw std::logic_error("");
        return GetPoint((*triangles)[i].GetPointIndex(k));
    }
    Point& GetTrianglePointRef(std::size_t i, int k)
    {
        // The const overload does the checks and the lookup. Casting const away is valid because
        // this overload runs on a non-const mesh.
        return const_cast<Point&>(static_cast<const ContainerMesh&>(*this).GetTrianglePointRef(i, k));
    }
    // These return copies, which stay valid when the point vector grows; the references from
    // GetTrianglePointRef do not survive a reallocation.
    Point GetTrianglePoint(std::size_t i, int k) const { return GetTrianglePointRef(i, k); }
    Point GetTrianglePoint0(std::size_t i) const { return GetTrianglePointRef(i, 0); }
    Point GetTrianglePoint1(std::size_t i) const { return GetTrianglePointRef(i, 1); }
    Point GetTrianglePoint2(std::size_t i) const { return GetTrianglePointRef(i, 2); }

    // The corner's own normal, or the face normal when it has none.
    const Normal& GetTriangleNormalRef(std::size_t i, int k) const
    {
        CheckTriangleIndex(i);
        const Triangle& triangle = (*triangles)[i];
        // -1 is the one negative value that means "no own normal"; other negative values throw
        // like an index past the end.
        const std::int32_t n = triangle.GetNormalIndex(k);
        if (n == -1)
            return triangle.GetNormal();
        if (n < 0 || static_cast<std::size_t>(n) >= normals->size())
            throw std::logic_error("Normal index out of bounds");
        return (*normals)[static_cast<std::size_t>(n)];
    }
    // Corner 0 stands for the whole triangle, so this yields the face normal only if that corner
    // has no normal of its own.
    Normal GetTriangleNormal(std::size_t i) const { return GetTriangleNormalRef(i, 0); }

    // Unnormalised: (P2 - P1) x (P0 - P1).
    void ComputeFaceNormal(std::size_t i)
    {
        Triangle& triangle = GetTriangle(i);
        const Point& p0 = GetPoint(triangle.GetPointIndex(0));
        const Point& p1 = GetPoint(triangle.GetPointIndex(1));
        const Point& p2 = GetPoint(triangle.GetPointIndex(2));
        // For P0 = (0,0,0), P1 = (1,0,0), P2 = (0,1,0) this is (-1,1,0) x (-1,0,0) = (0,0,1):
        // counterclockwise corners seen from above point up. The length of the product is twice
        // the area, so a degenerate triangle gives a zero vector.
        triangle.SetNormal(Cross(p2 - p1, p0 - p1));
    }

    void ComputeFaceNormals()
    {
        for (std::size_t i = 0; i < triangles->size(); ++i)
            ComputeFaceNormal(i);
    }

    // The box of the points that triangles use; empty without triangles.
    G3dBoundingBox<T> ComputeBoundingBox() const
    {
        G3dBoundingBox<T> box;
        if (triangles->empty())
            return box;
        // The used points are marked first and then read in storage order,
        // which a large mesh's cache favours over reading them by corner.
        std::vector<unsigned char> used(points->size(), 0);
        for (const Triangle& triangle : *triangles)
            for (int k = 0; k < 3; ++k) {
                // The check must come before the write below, which would otherwise run past the
                // end of the marks.
                CheckPointIndex(triangle.GetPointIndex(k));
                used[triangle.GetPointIndex(k)] = 1;
            }
        // The bounds start from a point that is in use. The first stored point may belong to no
        // triangle and would then widen the box wrongly.
        const Point& start = GetTrianglePointRef(0, 0);
        T low[3] = {start.GetX(), start.GetY(), start.GetZ()};
        T high[3] = {low[0], low[1], low[2]};
        // For each axis, notes whether +0 (slot 0) and -0 (slot 1) occur among the used points.
        bool zeroOfSign[3][2] = {};
        for (std::size_t i = 0; i < points->size(); ++i) {
            if (!used[i])
                continue;
            const Point& p = (*points)[i];
            for (std::size_t c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], p[c]);
                high[c] = std::max(high[c], p[c]);
                if (p[c] == 0)
                    zeroOfSign[c][std::signbit(p[c]) ? 1 : 0] = true;
            }
        }
        // A zero bound is the first zero met by corner, as -0 and 0 are
        // not less than each other: its sign, where both occur.
        for (std::size_t c = 0; c < 3; ++c) {
            if (!(low[c] == 0 || high[c] == 0))
                continue;
            bool negative = zeroOfSign[c][1];
            // The triangles are searched again only when both signs occur on this axis; with a
            // single sign the marks already decide. If the corners in order give x = 3, -0, 0, the
            // first zero is -0, and a zero x bound becomes -0.
            if (zeroOfSign[c][0] && zeroOfSign[c][1]) {
                bool found = false;
                for (auto t = triangles->begin(); t != triangles->end() && !found; ++t)
                    for (int k = 0; k < 3 && !found; ++k)
                        if (const T v = (*points)[t->GetPointIndex(k)][c]; v == 0) {
                            negative = std::signbit(v);
                            found = true;
                        }
            }
            // A mesh that is flat at zero on this axis has both bounds zero, and both then get the
            // same sign.
            const T zero = negative ? -T(0) : T(0);
            if (low[c] == 0)
                low[c] = zero;
            if (high[c] == 0)
                high[c] = zero;
        }
        return G3dBoundingBox<T>::FromPoints(Point(low[0], low[1], low[2]), Point(high[0], high[1], high[2]));
    }

    // Throws "index out of range" when a triangle refers past the points;
    // operations call it before they change anything.
    void CheckTriangleCorners() const
    {
        for (const Triangle& triangle : *triangles)
            for (int k = 0; k < 3; ++k)
                CheckPointIndex(triangle.GetPointIndex(k));
    }

    T GetTolerance() const { return tolerance; }
    void SetTolerance(T tolerance_) { tolerance = tolerance_; }

protected:
    // Replaces the contents of this mesh's own containers.
    void AssignContents(const ContainerMesh& other)
    {
        *points = *other.points;
        *triangles = *other.triangles;
        *normals = *other.normals;
    }

    void CheckPointIndex(std::size_t i) const
    {
        if (i >= points->size())
            throw std::logic_error("index out of range");
    }
    void CheckTriangleIndex(std::size_t i) const
    {
        if (i >= triangles->size())
            throw std::logic_error("Triangle index out of bounds");
    }

    // The pointers are expected to be non-null at all times; this is why the move constructor
    // leaves new empty vectors behind instead of null.
    std::shared_ptr<PointContainer> points;
    std::shared_ptr<TriangleContainer> triangles;
    std::shared_ptr<NormalContainer> normals;
    // Stored for callers; no method of this class computes with it. Copies and assignments carry
    // it along, while Append takes it over only into a mesh without points.
    T tolerance = T(DefaultPointTolerance());
};

// Adds the other mesh's points, normals and triangles behind the existing ones and recomputes the
// face normals of the added triangles. A mesh without points takes over the other's contents
// whole, dropping triangles or normals it may still hold. Equal points are not merged.
template <typename T>
void ContainerMesh<T>::Append(const ContainerMesh& other)
{
    if (other.points->empty())
        return;
    // Bad corner indices throw here, while this mesh is still unchanged.
    other.CheckTriangleCorners();
    if (points->empty()) {
        // The contents are written into the existing vectors, so meshes that share them see the
        // appended data too.
        AssignContents(other);
        tolerance = other.tolerance;
        ComputeFaceNormals();
        return;
    }
    // A mesh appended to itself (or to a mesh sharing its vectors) is read
    // from a copy, since the vectors grow while it is read.
    PointContainer pointCopy;
    NormalContainer normalCopy;
    TriangleContainer triangleCopy;
    const PointContainer* otherPoints = other.points.get();
    const NormalContainer* otherNormals = other.normals.get();
    const TriangleContainer* otherTriangles = other.triangles.get();
    // Each vector is compared on its own, because two meshes can share some vectors and not
    // others. Only the shared ones cost a copy.
    if (otherPoints == points.get())
        otherPoints = &(pointCopy = *otherPoints);
    if (otherNormals == normals.get())
        otherNormals = &(normalCopy = *otherNormals);
    if (otherTriangles == triangles.get())
        otherTriangles = &(triangleCopy = *otherTriangles);

    // The offsets must be read before the inserts change the sizes. With 100 points present,
    // corner index 2 of an added triangle becomes 102.
    const auto pointBase = static_cast<std::uint32_t>(points->size());
    const auto normalBase = static_cast<std::int32_t>(normals->size());
    points->reserve(points->size() + otherPoints->size());
    normals->reserve(normals->size() + otherNormals->size());
    triangles->reserve(triangles->size() + otherTriangles->size());
    points->insert(points->end(), otherPoints->begin(), otherPoints->end());
    normals->insert(normals->end(), otherNormals->begin(), otherNormals->end());
    // Each triangle is taken by value, so shifting its indices leaves the source mesh as it was.
    for (Triangle triangle : *otherTriangles) {
        for (int k = 0; k < 3; ++k) {
            triangle.SetPointIndex(k, triangle.GetPointIndex(k) + pointBase);
            // The marker -1 must stay as it is: shifted by 5 existing normals it would become 4
            // and select a foreign normal.
            if (triangle.GetNormalIndex(k) >= 0)
                triangle.SetNormalIndex(k, triangle.GetNormalIndex(k) + normalBase);
        }
        triangles->push_back(triangle);
        // This reads the corner points through the shifted indices, so the points have to be
        // inserted before this loop.
        ComputeFaceNormal(triangles->size() - 1);
    }
}

} // namespace cadcam
