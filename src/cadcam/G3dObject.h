#pragma once

#include "cadcam/G3dBoundingBox.h"

namespace cadcam {

template <typename T>
class TMesh;
template <typename T>
class G3dGeometry;

// Double dispatch over the two kinds of spatial objects: meshes and curves.
template <typename T>
class G3dObjectVisitor
{
public:
    virtual ~G3dObjectVisitor() = default;
    virtual void Visit(TMesh<T>& mesh) = 0;
    virtual void Visit(const TMesh<T>& mesh) = 0;
    virtual void Visit(G3dGeometry<T>& geometry) = 0;
    virtual void Visit(const G3dGeometry<T>& geometry) = 0;
};

// Root of the spatial objects of the CAM kernel.
template <typename T>
class G3dObject
{
public:
    G3dObject() = default;
    G3dObject(const G3dObject&) = default;
    G3dObject& operator=(const G3dObject&) = default;
    virtual ~G3dObject() = default;

    virtual void Accept(G3dObjectVisitor<T>& visitor) = 0;
    virtual void Accept(G3dObjectVisitor<T>& visitor) const = 0;
    virtual const G3dBoundingBox<T>& GetBoundingBox() const = 0;
};

} // namespace cadcam
