/*
 * Constructs polyline shapes, setting the type in both constructors because the base starts as
 * Edge, and moves the given points in.
 */
#include "task/MfgShape.h"

#include <utility>

namespace vtl::task {

PolylineMfgShape::PolylineMfgShape()
{
    type = MfgShapeType::Polyline;
}

PolylineMfgShape::PolylineMfgShape(MfgShape::PathType pathType_, std::vector<cadcam::ExtPoint> points_,
                                   unsigned anchorId_)
    : MfgShape(anchorId_)
    , points(std::move(points_))
{
    pathType = pathType_;
    type = MfgShapeType::Polyline;
}

} // namespace vtl::task
