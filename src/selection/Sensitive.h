#pragma once

#include "selection/BVH.h"
#include "selection/Result.h"

#include "rob/Line.h"
#include "rob/Pos.h"
#include "rob/Pose.h"
#include "rob/Triangle.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TopoDS_Edge;
class TopoDS_Face;

namespace vtl::visual {
class Mesh;
class Visual;
} // namespace vtl::visual

namespace vtl::selection {

// The pick radius of a segment: 5 pixels at that distance from the camera,
// or 5 world units without a camera.
float pickTolerance(float distance);

// One triangle of a mesh or a face; its box holds its vertices widened by one
// unit.
class SensitiveTriangle : public BVHPrimitive
{
public:
    explicit SensitiveTriangle(std::int32_t kind) : kind(kind) {}
    std::int32_t kind; // 0 indexed, 1 valued
};

class SensitiveIndexedTriangle : public SensitiveTriangle
{
public:
    explicit SensitiveIndexedTriangle(std::uint32_t index) : SensitiveTriangle(0), triangleIndex(index) {}
    // 0-based in a mesh, 1-based in a face triangulation.
    std::uint32_t triangleIndex;
};

class SensitiveValuedTriangle : public SensitiveTriangle
{
public:
    SensitiveValuedTriangle(const rob::PosTemplate<float>& p0, const rob::PosTemplate<float>& p1,
                            const rob::PosTemplate<float>& p2);
    rob::PosTemplate<float> vertices[3];
};

// Triangles with a hierarchy of their own, in set coordinates; `pose`
// carries set coordinates into the owner's.
class SensitiveTriangleSet : public PrimitiveContainer
{
public:
    virtual rob::TriangleTemplate<float> getTriangle(const BVHPrimitive* primitive) const = 0;

    // The nearest triangle the ray passes through, edges and vertices
    // included; a ray starting on the triangle or lying in its plane misses.
    Result select(const visual::Ray& ray) const;
    // Whether any triangle meets the triangle; no depth or point.
    Result sense(const rob::TriangleTemplate<float>& triangle) const;
    // The nearest hit along the segment, depth in [0, 1].
    Result sense(const rob::LineTemplate<float>& segment) const;
    // The triangle number of every triangle whose widened box overlaps the
    // box, from several threads at once: the visitor must be safe to call
    // concurrently. An empty visitor throws std::bad_function_call.
    void query(const visual::Box& box, Visitor visitor) const;

    bool transformed = false;
    rob::PoseTemplate<float> pose;
    rob::PoseTemplate<float> inversePose;

protected:
    // Adds one indexed triangle over those vertices.
    void addTriangle(std::uint32_t index, const rob::PosTemplate<float>& a, const rob::PosTemplate<float>& b,
                     const rob::PosTemplate<float>& c);
};

// The triangles of a mesh resource placed in its owner by a pose.
class SensitiveMesh : public BVHPrimitive, public SensitiveTriangleSet
{
public:
    SensitiveMesh(const visual::Mesh* mesh, visual::Visual* visual, const rob::PoseTemplate<float>& pose);

    Result sense(const rob::LineTemplate<float>& segment) override;
    Result sense(const rob::TriangleTemplate<float>& triangle) override;
    Result select(const visual::Ray& ray) override;
    void query(const visual::Box& box, BVHPrimitive::Visitor visitor) override;
    rob::TriangleTemplate<float> getTriangle(const BVHPrimitive* primitive) const override;

    const visual::Mesh* mesh;
    visual::Visual* visual;
};

// The triangulation of a CAD face; a located face carries its location as
// its pose. Results carry the face, hit or not.
class SensitiveFace : public BVHPrimitive, public SensitiveTriangleSet
{
public:
    SensitiveFace(const TopoDS_Face& face, int faceIndex);
    ~SensitiveFace() override;

    Result sense(const rob::LineTemplate<float>& segment) override;
    Result sense(const rob::TriangleTemplate<float>& triangle) override;
    Result select(const visual::Ray& ray) override;
    using BVHPrimitive::query;
    rob::TriangleTemplate<float> getTriangle(const BVHPrimitive* primitive) const override;

    int faceIndex;
    FacePtr face;

private:
    struct Triangulation;
    std::unique_ptr<Triangulation> triangulation;
};

// One segment of an edge, picked within a screen tolerance around it.
class SensitiveLine : public BVHPrimitive
{
public:
    SensitiveLine(const rob::PosTemplate<float>& start, const rob::PosTemplate<float>& end);
    Result select(const visual::Ray& ray) override;
    using BVHPrimitive::sense;

    rob::PosTemplate<float> start;
    rob::PosTemplate<float> end;
};

// A CAD edge as the chain of segments of its drawn line, in the coordinates
// of the edge visual's parent: `pose` is the visual's own pose.
class SensitiveEdge : public BVHPrimitive, public PrimitiveContainer
{
public:
    SensitiveEdge(const rob::PoseTemplate<float>& visualPose, std::span<const rob::PosTemplate<float>> points,
                  const TopoDS_Edge& edge);
    // The pose and the line points of an edge visual.
    SensitiveEdge(const visual::Visual* visual, std::span<const rob::PosTemplate<float>> points,
                  const TopoDS_Edge& edge);

    Result select(const visual::Ray& ray) override;
    using BVHPrimitive::query;
    using BVHPrimitive::sense;

    EdgePtr edge;
    bool transformed = false;
    rob::PoseTemplate<float> pose;
    rob::PoseTemplate<float> inversePose;
};

// A cluster of point-cloud points, picked within 3 units of the ray in front
// of its origin. The points are the cloud's own list, borrowed like the
// visual; the creator gives the box.
class SensitivePoints : public BVHPrimitive
{
public:
    SensitivePoints(visual::Visual* visual, std::span<const rob::PosTemplate<float>> points,
                    std::vector<std::uint32_t> indices);
    Result select(const visual::Ray& ray) override;
    using BVHPrimitive::sense;

    std::vector<std::uint32_t> indices;
    visual::Visual* visual;
    std::span<const rob::PosTemplate<float>> points;
};

} // namespace vtl::selection
