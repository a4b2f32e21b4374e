#pragma once

#include "cadcam/G2dPolyLine.h"
#include "cadcam/TMesh.h"

#include <vector>

// The part of the mesh on the side where point . normal >= offset. Corners
// within the tolerance of the plane count as on it: a triangle with no
// corner beyond the band below is kept whole, one with no corner above the
// band is dropped, the others are cut at the plane. Emitted triangles get
// three points of their own and the parent's normal and orientation. out
// may be the input mesh.
void CutMeshByHalfSpace(const cadcam::TMesh<double>& mesh, const cadcam::TPoint3d<double>& normal, double offset,
                        double tolerance, cadcam::TMesh<double>& out);
// The part between the heights z1 and z2 (either order).
void CutMeshSlab(const cadcam::TMesh<double>& mesh, double z1, double z2, double tolerance,
                 cadcam::TMesh<double>& out);
// The outline of the mesh's shadow on the XY plane as closed polylines.
void GetProjectedOutlineOfTMesh(const cadcam::TMesh<double>& mesh, double tolerance,
                                std::vector<cadcam::G2dPolyLine<double>>& out);

namespace additive {

// The triangles whose normal lies strictly within the angle (radians) of
// straight down, sharing no points with the input.
void SelectDownFacingTriangles(const cadcam::TMesh<double>& mesh, double angle, cadcam::TMesh<double>& out);

// Per layer, the outline seen from above of the downward-facing triangles
// within the layer's slab; layers are stacked from the mesh's lowest point
// with the given thicknesses. out gets one entry per thickness.
void ComputeLayerSlabOutlines(const cadcam::TMesh<double>& mesh, double angle, const std::vector<double>& thicknesses,
                              std::vector<std::vector<cadcam::G2dPolyLine<double>>>& out);

} // namespace additive
