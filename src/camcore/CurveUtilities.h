#pragma once

#include "OpenMeshAdapters/MeshTraits.h"
#include "OpenMeshUtils/VertexPath.h"
#include "cadcam/G3dPolyLine.h"
#include "cadcam/TMesh.h"
#include "camcore/GeodesicPathsParamInitializer.h"

#include <memory>
#include <vector>

namespace camcore {

struct GeoSet;
class OffsetBasedParams;

using CurveList = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;

// Appends copies of the proper boundary curves of the geometry set's
// merged meshes: to the guides with drive input type 1, to the containment
// curves with containment type 0 (each list its own copies).
void CollectBoundaryCurves(const OffsetBasedParams& params, const GeoSet& geoSet, CurveList& containment,
                           CurveList& guides);

// Grows the record's curve box around the chain vertices; outside modes 1
// to 3 also by twice the largest of the curve distance, the unlimited
// stepover and the negative part of v + w, and over the mesh's full extent
// along the dominant axis of the first chain's projection.
void ExtendBoxByCurves(const cadcam::TMesh<double>& mesh, const OpenMesh::TriMesh_ArrayKernelT<MyTraits>& workingMesh,
                       const std::vector<OpenMeshUtils::VertexPath>& first,
                       const std::vector<OpenMeshUtils::VertexPath>& second, int mode, double v, double w,
                       GeodesicPathsParams& record);

// The index of the coordinate of largest magnitude (the first on a tie).
int GetDominantAxisIndex(const cadcam::TPoint3d<double>& axis);

} // namespace camcore

namespace OpenMeshUtils {

// One new polyline per chain through its vertex positions.
void VertexPathsToPolyLines(const OpenMesh::TriMesh_ArrayKernelT<MyTraits>& mesh, const std::vector<VertexPath>& chains,
                            camcore::CurveList& out);

} // namespace OpenMeshUtils

namespace cadcam {

// Joins open curves whose ends lie closer than a * b, reversing curves as
// needed; merged tells whether any join happened. With checkOverlap, a
// curve whose end already lies on the other is not joined.
void MergePolyLinesAtEnds(bool checkOverlap, double a, double b, bool& merged, camcore::CurveList& curves);

// The points as a polyline, closed when it has more than two points.
void MakeClosedPolyLine(const std::vector<TPoint3d<double>>& points, G3dPolyLine<double>& out);

} // namespace cadcam
