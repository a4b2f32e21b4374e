/*
 * Turns a surface kind into a string literal, which callers may keep without copying or freeing.
 */
#pragma once

#include <GeomAbs_SurfaceType.hxx>

namespace vtl::geometry {

// The enumerator's own name, "GeomAbs_Plane" and so on.
inline const char* SurfaceTypeName(GeomAbs_SurfaceType type)
{
    switch (type) {
    case GeomAbs_Plane: return "GeomAbs_Plane";
    case GeomAbs_Cylinder: return "GeomAbs_Cylinder";
    case GeomAbs_Cone: return "GeomAbs_Cone";
    case GeomAbs_Sphere: return "GeomAbs_Sphere";
    case GeomAbs_Torus: return "GeomAbs_Torus";
    case GeomAbs_BezierSurface: return "GeomAbs_BezierSurface";
    case GeomAbs_BSplineSurface: return "GeomAbs_BSplineSurface";
    case GeomAbs_SurfaceOfRevolution: return "GeomAbs_SurfaceOfRevolution";
    case GeomAbs_SurfaceOfExtrusion: return "GeomAbs_SurfaceOfExtrusion";
    case GeomAbs_OffsetSurface: return "GeomAbs_OffsetSurface";
    case GeomAbs_OtherSurface: return "GeomAbs_OtherSurface";
    }
    // Reached only by a value outside the cases above, such as a cast integer. It shares the text
    // of GeomAbs_OtherSurface, so the result is never null.
    return "GeomAbs_OtherSurface";
}

} // namespace vtl::geometry
