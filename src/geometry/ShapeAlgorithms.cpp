/*
 * Hands out the shape algorithms' function table, passing its own address so the module is sought
 * beside this library.
 */
#include "geometry/ShapeAlgorithms.h"

#include "common/ModuleBeside.h"

namespace vtl::geometry {

const ShapeAlgorithms& GetShapeAlgorithms()
{
    return common::ModuleTableBeside<ShapeAlgorithms>(
        reinterpret_cast<const void*>(&GetShapeAlgorithms), "libvtlgeom_shape.so", "vtlgeom_shape_functions",
        "The Boolean and primitive algorithms cannot be loaded");
}

} // namespace vtl::geometry
