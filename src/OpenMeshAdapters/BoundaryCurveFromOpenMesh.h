#pragma once

#include "OpenMeshAdapters/BoundaryMerge.h"
#include "OpenMeshUtils/OpenMeshUtils.h"

#include <vector>

namespace OpenMeshUtils {

// One boundary loop: one vertex per boundary edge in walking order, the
// first vertex not repeated.
using VertexLoop = std::vector<OpenMesh::VertexHandle>;

// The boundary of the mesh as polylines: loops walked along the faces' own
// orientation, merged where patches touch only geometrically (with the
// first tolerance, when it is set and smaller, and then with the
// tolerance), spikes removed. Merged polylines end on their first point;
// with noMerge the loops come back open. Face normals are recomputed.
void GetBoundaryPolyLines(TriMesh& mesh, double tolerance, std::vector<BoundaryPolyLine>& output,
                          double firstTolerance, bool noMerge);
void GetBoundaryPolyLinesOfTMesh(const cadcam::TMesh<double>& mesh, std::vector<BoundaryPolyLine>& output,
                                 double tolerance, bool noMerge);

void GetBoundaryVertexLoops(TriMesh& mesh, std::vector<VertexLoop>& loops);
// Appends one polyline per loop.
void VertexLoopsToPoints(const TriMesh& mesh, const std::vector<VertexLoop>& loops,
                         std::vector<BoundaryPolyLine>& output);
void PostProcessBoundaryPolyLines(std::vector<BoundaryPolyLine> polylines, double tolerance, double firstTolerance,
                                  bool noMerge, std::vector<BoundaryPolyLine>& output);
// Removes vertices next to (nearly) zero-length segments, and corners
// sharper than about 105 degrees next to a segment shorter than the
// tolerance. A closed polyline stays closed.
void RemoveSpikes(BoundaryPolyLine& polyline, double tolerance);

// The loop walk, exposed for its tests.
using VisitedFlag = OpenMesh::EPropHandleT<int>;
void CollectBoundaryLoops(TriMesh& mesh, VisitedFlag flag, std::vector<VertexLoop>& loops);
bool FindUnvisitedBoundaryEdge(VisitedFlag flag, const TriMesh& mesh, TriMesh::EdgeIter& edge);
// One step along the boundary from edge e: h is e's side in a face, v its
// to-vertex, and e becomes the next boundary edge around v. False (e
// unchanged) when a full turn around v meets no boundary edge.
bool StepToNextBoundaryEdge(VisitedFlag flag, TriMesh& mesh, OpenMesh::EdgeHandle& e, OpenMesh::HalfedgeHandle& h,
                            OpenMesh::VertexHandle& v);

} // namespace OpenMeshUtils
