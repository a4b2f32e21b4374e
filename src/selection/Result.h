#pragma once

#include "rob/Line.h"
#include "rob/Pos.h"
#include "rob/Pose.h"
#include "rob/Triangle.h"
#include "visual/Box.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class TopoDS_Edge;
class TopoDS_Face;
class TopoDS_Shape;

namespace vtl::visual {
class Visual;
struct Ray;
} // namespace vtl::visual

namespace vtl::selection {

// The B-rep pieces of a result are shared, immutable handles: copies of a
// result refer to the same B-rep data, and the library's headers stay free of
// the CAD kernel. An empty pointer is a null shape.
using EdgePtr = std::shared_ptr<const TopoDS_Edge>;
using FacePtr = std::shared_ptr<const TopoDS_Face>;
using ShapePtr = std::shared_ptr<const TopoDS_Shape>;

EdgePtr MakeEdgePtr(const TopoDS_Edge& edge);
FacePtr MakeFacePtr(const TopoDS_Face& face);
ShapePtr MakeShapePtr(const TopoDS_Shape& shape);

// The value of every pick and sense.
struct Result
{
    struct EdgeRes
    {
        EdgePtr edge;
        int index = 0; // 1-based number of the edge in the map of the face's edges
        double param = 0;
    };

    bool valid = true;
    bool hit = false;
    float depth = std::numeric_limits<float>::max();
    EdgePtr edge;
    FacePtr face;
    ShapePtr shape;
    visual::Visual* visual = nullptr;
    rob::PosTemplate<float> point;
    rob::PosTemplate<float> localPoint;
    rob::PoseTemplate<float> pose;
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();

    // The edge of the picked face near the pick, within 20 pixels (25 world
    // units without a camera).
    std::optional<EdgeRes> getFaceEdge() const;
    // The curve parameter of the picked edge nearest to the pick.
    std::optional<double> getEdgeParam() const;
};

// The element of every bounding-volume hierarchy: a box, an enabled flag and
// the exact questions, which by default find nothing.
class BVHPrimitive
{
public:
    using Visitor = std::function<void(std::uint32_t)>;

    BVHPrimitive() = default;
    BVHPrimitive(const BVHPrimitive&) = default;
    BVHPrimitive& operator=(const BVHPrimitive&) = default;

    virtual Result sense(const rob::LineTemplate<float>& segment);
    virtual Result sense(const rob::TriangleTemplate<float>& triangle);
    virtual Result select(const visual::Ray& ray);
    virtual void query(const visual::Box& box, Visitor visitor);
    virtual ~BVHPrimitive() = default;

    visual::Box box;
    bool enabled = true;
};

} // namespace vtl::selection
