#pragma once

#include "geometry/ColorInfo.h"

class BRepBuilderAPI_MakeShape;
class TopoDS_Shape;

namespace plugin::modeling {

// The face colours of `oldShape` carried over to `newShape` through the
// finished builder's history: an untouched face keeps its colour under its
// new index, a changed face passes it to every face that replaces it, and
// faces the builder made (rounds, bevels) take the body colour. A face the
// history cannot place is skipped with a log line.
vtl::ColorInfo TransferFaceColors(BRepBuilderAPI_MakeShape& algo, const TopoDS_Shape& oldShape,
                                  const TopoDS_Shape& newShape, const vtl::ColorInfo& oldColors);

}  // namespace plugin::modeling
