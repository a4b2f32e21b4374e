#pragma once

#include "cadcam/ContainerMesh.h"
#include "cadcam/G3dObject.h"

#include <cmath>
#include <memory>
#include <vector>

namespace cadcam {

template <typename T>
class TMeshBuilder;

// The triangle mesh of the CAM kernel: a ContainerMesh that is also a
// spatial object with a cached bounding box. The box follows the contents
// until SetBoundingBox fixes it.
template <typename T>
class TMesh : public ContainerMesh<T>, public G3dObject<T>
{
    using Base = ContainerMesh<T>;

public:
    using typename Base::Point;
    using typename Base::Normal;
    using typename Base::Triangle;
    using typename Base::PointContainer;
    using typename Base::NormalContainer;
    using typename Base::TriangleContainer;

    TMesh() = default;
    TMesh(std::shared_ptr<PointContainer> points_, std::shared_ptr<TriangleContainer> triangles_)
        : Base(std::move(points_), std::move(triangles_))
    {
    }
    TMesh(const PointContainer& points_, const TriangleContainer& triangles_) : Base(points_, triangles_) {}

    // A deep copy.
    TMesh(const TMesh& other) : Base(other), G3dObject<T>(other), box(other.box), boxStale(other.boxStale) {}

    TMesh(TMesh&& other)
        : Base(std::move(other)), G3dObject<T>(other), box(other.box), boxStale(other.boxStale)
    {
        other.boxStale = true;
    }

    // A shallow copy: shares the other mesh's vectors.
    TMesh& operator=(const TMesh& other)
    {
        Base::operator=(other);
        box = other.box;
        boxStale = other.boxStale;
        return *this;
    }

    void Append(const Base& other) override
    {
        Base::Append(other);
        boxStale = true;
    }

    void Accept(G3dObjectVisitor<T>& visitor) override { visitor.Visit(*this); }
    void Accept(G3dObjectVisitor<T>& visitor) const override { visitor.Visit(*this); }

    const G3dBoundingBox<T>& GetBoundingBox() const override
    {
        if (boxStale)
            box = this->ComputeBoundingBox();
        return box;
    }

    void SetBoundingBox(const G3dBoundingBox<T>& box_)
    {
        box = box_;
        boxStale = false;
    }

    // The face normal, whatever the corners' own normals are.
    Normal GetTriangleNormal(std::size_t i) const
    {
        this->CheckTriangleIndex(i);
        return (*this->triangles)[i].GetNormal();
    }

    void SetTriangleNormal(std::size_t i, const Normal& n)
    {
        this->CheckTriangleIndex(i);
        if (n.Length2() <= T(1e-16))
            throw std::logic_error("Triangle invalid normal. ");
        (*this->triangles)[i].SetNormal(n);
    }

    // Empties the three vectors; the tolerance stays.
    void Clear()
    {
        this->points->clear();
        this->triangles->clear();
        this->normals->clear();
        boxStale = true;
    }

    void SnapSmallCoordinates(T t)
    {
        for (Point& p : *this->points)
            for (std::size_t i = 0; i < 3; ++i)
                if (std::fabs(p[i]) <= t)
                    p[i] = 0;
    }

    // Merges the meshes of a range of shared pointers into this one: points
    // that coincide within the tolerance in different meshes become one.
    // Throws "Could not merge two meshes with different point coordinates
    // precision" before any change when a tolerance differs.
    template <typename Iterator>
    void Merge(Iterator first, Iterator last)
    {
        std::vector<const TMesh*> sources;
        for (; first != last; ++first)
            sources.push_back(&**first);
        MergeMeshes(sources);
    }

    // Takes over the builder's triangles with merged points; the points are
    // sorted and grouped within the point tolerance.
    void AssignFromBuilder(const TMeshBuilder<T>& builder);

    // Renumbers the points in order of first use by the triangles and drops
    // unused ones; a mesh that uses every point is left as it is. The mesh
    // gets a point list of its own, so a list it shared stays unchanged.
    static void CompactPoints(TMesh& mesh);

private:
    void MergeMeshes(const std::vector<const TMesh*>& others);

    mutable G3dBoundingBox<T> box;
    mutable bool boxStale = true;
};

extern template class TMesh<double>;

} // namespace cadcam
