#pragma once

#include "OpenMeshUtils/OpenMeshUtils.h"
#include "cadcam/G3dPolyLine.h"

namespace meshtools {

// Removes the faces whose stored normal is exactly zero (zero area) by
// collapsing their shorter usable edge, deleting the edge where no collapse
// is allowed; then garbage-collects and updates the normals.
void CollapseDegenerateTriangles(OpenMeshUtils::TriMesh& mesh);

// Whether the closed loop encloses only a sliver: each side of it stays
// within width of the other side. Loops of at most three points and sliver
// triangles are narrow.
bool IsNarrowLoop(double width, const cadcam::G3dPolyLine<double>& loop);

// Whether a closed loop of at most four points is a degenerate triangle or
// one with a corner angle below about 16.7 degrees.
bool IsSliverTriangleLoop(const cadcam::G3dPolyLine<double>& loop);

} // namespace meshtools
