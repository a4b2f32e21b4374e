#pragma once

#include "selection/BVH.h"
#include "selection/Result.h"

#include "rob/Pose.h"
#include "rob/Vec3.h"

#include <cstdint>
#include <string>

class TopoDS_Shape;

namespace vtl::visual {
class Visual;
class SolidVisual;
class MeshVisual;
class LineVisual;
class InstanceFrameVisual;
class PointCloudVisual;
class PointVisual;
class CurveVisual;
class PaintVisual;
} // namespace vtl::visual

namespace vtl::selection {

// One registered visual in the picking service: a primitive of the service's
// hierarchy with the visual's world box, and a container of the visual's
// sensitive entities in the visual's own coordinates. Queries are carried
// into those coordinates instead of moving the geometry.
class SelectableObject : public BVHPrimitive, public PrimitiveContainer
{
public:
    enum Kind : std::uint32_t { Shape = 0, Curve = 1, Mesh = 2, Line = 3, Point = 4, PointCloud = 5 };

    SelectableObject(Kind kind, visual::Visual* visual) : visual(visual), kind(kind) {}

    // Builds the entities on first use and takes the visual's world pose and
    // box when dirty. Needs the scene unchanged meanwhile (the caller holds
    // the scene's lock or runs on the render thread).
    virtual void update();
    virtual std::string getName() const { return {}; }

    rob::PoseTemplate<float> inverseWorldPose;
    visual::Visual* visual;
    Kind kind;
    bool detectable = true;
    bool dirty = true;
    bool priority = false;
    bool built = false;
    rob::PoseTemplate<float> worldPose;

protected:
    // Makes the entities and their tree, once.
    virtual void build() { buildTree(); }
};

// The visible, triangulated faces of a solid.
class ShapeObject : public SelectableObject
{
public:
    ShapeObject(const TopoDS_Shape& shape, visual::SolidVisual* visual);

    Result sense(const rob::LineTemplate<float>& segment) override;
    Result sense(const rob::TriangleTemplate<float>& triangle) override;
    Result select(const visual::Ray& ray) override;
    std::string getName() const override { return name; }

    ShapePtr shape;

private:
    void build() override;
    std::string name;
};

// The segments of a line visual, or the axes of a target marker.
class LineObject : public SelectableObject
{
public:
    explicit LineObject(visual::LineVisual* visual);
    explicit LineObject(visual::InstanceFrameVisual* visual);

    Result select(const visual::Ray& ray) override;

private:
    void build() override;
};

// The triangles of a mesh visual or of a paint layer; queries are divided by
// the visual's scale.
class MeshObject : public SelectableObject
{
public:
    explicit MeshObject(visual::MeshVisual* visual);
    explicit MeshObject(visual::PaintVisual* visual);

    Result sense(const rob::LineTemplate<float>& segment) override;
    Result sense(const rob::TriangleTemplate<float>& triangle) override;
    Result select(const visual::Ray& ray) override;
    void query(const visual::Box& box, BVHPrimitive::Visitor visitor) override;
    void update() override;

    rob::Vec3Template<float> scale{1, 1, 1};

private:
    void build() override;
    rob::PosTemplate<float> toLocal(const rob::PosTemplate<float>& p) const;
    rob::PosTemplate<float> toWorld(const rob::PosTemplate<float>& p) const;
};

// The edges of a curve: picked, never sensed.
class CurveObject : public SelectableObject
{
public:
    CurveObject(const TopoDS_Shape& shape, visual::CurveVisual* visual);

    Result select(const visual::Ray& ray) override;

    ShapePtr shape;

private:
    void build() override;
};

// A single point, picked within 2 units of the ray's line; no entities.
class PointObject : public SelectableObject
{
public:
    explicit PointObject(visual::PointVisual* visual);

    Result select(const visual::Ray& ray) override;
    void update() override;

private:
    // The box of 5 units about the point at the world pose.
    void updateBox();
};

// The points of a cloud of at most 1000 by halving boxes.
class PointCloudObject : public SelectableObject
{
public:
    static constexpr std::size_t clusterSize = 1000;

    explicit PointCloudObject(visual::PointCloudVisual* visual);

    Result select(const visual::Ray& ray) override;

    visual::PointCloudVisual* cloud() const;

private:
    void build() override;
    void split(std::vector<std::uint32_t>& indices, const visual::Box& cell);
};

} // namespace vtl::selection
