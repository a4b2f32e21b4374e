#pragma once

#include "OpenMeshUtils/OpenMeshUtils.h"
#include "cadcam/G3dPolyLine.h"

#include <cstdint>
#include <vector>

namespace OpenMeshUtils {

// Cuts the mesh with the planes n . x = n . p + k s, k = 0 ... count - 1 (n
// is not normalised) and fills out with one list of section polylines per
// plane. Closed sections repeat their first point and run counter-clockwise
// seen from the tip of n on an outward-oriented closed surface. With
// closeGaps, open ends nearer than the tolerance are joined (with
// orientedGaps, only a chain's end to a chain's start). Throws
// std::logic_error "planeDist can't be 0" for |s| <= 1e-16 and more than
// one plane, and std::invalid_argument for a distance, normal or point that
// is not finite; out is left as it was.
void SliceByParallelPlanes(const TriMesh& mesh, const cadcam::TPoint3d<double>& n, const cadcam::TPoint3d<double>& p,
                           double planeDist, std::uint32_t planeCount, bool closeGaps, double gapTolerance,
                           bool orientedGaps, std::vector<std::vector<cadcam::G3dPolyLine<double>>>& out);

// A triangle mesh's vertices and edges as its conversion to OpenMesh
// numbers them, with what slicing needs of each edge: per side (halfedge 0
// runs from `from` to `to`), the face's next edge and the one after it, -1
// where the side has no face.
struct SliceEdges
{
    std::vector<OpenMesh::Vec3d> points;
    std::vector<int> from, to;
    std::vector<int> next, nextNext; // two per edge
};

// Fills edges for the mesh, once for many cuts, faster than the conversion;
// false, with edges untouched, for a mesh whose conversion may split
// vertices (a directed edge used twice, or a vertex whose faces do not make
// one fan): that mesh is sliced through OpenMesh.
bool PrepareSliceEdges(const cadcam::TMesh<double>& mesh, SliceEdges& edges);

// SliceByParallelPlanes on prepared edges: the same sections as on the
// mesh's conversion.
void SliceByParallelPlanes(const SliceEdges& edges, const cadcam::TPoint3d<double>& n,
                           const cadcam::TPoint3d<double>& p, double planeDist, std::uint32_t planeCount,
                           bool closeGaps, double gapTolerance, bool orientedGaps,
                           std::vector<std::vector<cadcam::G3dPolyLine<double>>>& out);

// The same for a TMesh; refuses a plane distance of 0 whatever the count.
void SliceTMeshByParallelPlanes(const cadcam::TMesh<double>& mesh, const cadcam::TPoint3d<double>& n,
                                const cadcam::TPoint3d<double>& p, double planeDist, std::uint32_t planeCount,
                                bool closeGaps, double gapTolerance, bool orientedGaps,
                                std::vector<std::vector<cadcam::G3dPolyLine<double>>>& out);

} // namespace OpenMeshUtils
