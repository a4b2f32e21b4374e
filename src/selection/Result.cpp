/*
 * Wraps copies of B-rep shapes in shared read-only pointers and gives BVHPrimitive its default
 * answers: results whose hit is false, and a query that never calls its visitor. A derived type
 * overrides just the questions it can answer.
 */
#include "selection/Result.h"

#include "visual/Camera.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace vtl::selection {

EdgePtr MakeEdgePtr(const TopoDS_Edge& edge) { return std::make_shared<const TopoDS_Edge>(edge); }
FacePtr MakeFacePtr(const TopoDS_Face& face) { return std::make_shared<const TopoDS_Face>(face); }
ShapePtr MakeShapePtr(const TopoDS_Shape& shape) { return std::make_shared<const TopoDS_Shape>(shape); }

Result BVHPrimitive::sense(const rob::LineTemplate<float>&) { return {}; }
Result BVHPrimitive::sense(const rob::TriangleTemplate<float>&) { return {}; }
Result BVHPrimitive::select(const visual::Ray&) { return {}; }
void BVHPrimitive::query(const visual::Box&, Visitor) {}

} // namespace vtl::selection
