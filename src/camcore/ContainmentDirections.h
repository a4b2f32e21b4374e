#pragma once

#include "OpenMeshAdapters/MeshTraits.h"
#include "OpenMeshUtils/VertexPath.h"
#include "cadcam/G3dPolyLine.h"
#include "cadcam/TMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace camcore {

class MeshDistCalcHolder;
class OffsetBasedParams;

using WorkingMesh = OpenMesh::TriMesh_ArrayKernelT<MyTraits>;

// Tags of the areas that containment paths and the mesh boundary cut the
// mesh into.
enum AreaTag : std::int32_t { NOT_REACHED_YET = 0, INSIDE = 1, OUTSIDE = 2 };
std::string AreaTagToString(std::int32_t tag);

// Reverses every containment path that does not run with the area to
// machine on its left (on its right when offsetting outwards). The
// stepover has no effect. The paths stay unchanged when it throws.
void OrientContainmentPaths(bool offsetInwards, double cutTolerance, double maxStepoverDistance, WorkingMesh& mesh,
                            MeshDistCalcHolder& holder, std::vector<OpenMeshUtils::VertexPath>& paths);

// One entry per path, true when the path already runs the right way. A
// single path on a mesh without boundary throws.
void DetectContainmentDirections(bool offsetInwards, double cutTolerance,
                                 const std::vector<OpenMeshUtils::VertexPath>& paths, WorkingMesh& mesh,
                                 MeshDistCalcHolder& holder, std::vector<bool>& out);

// The decision from the topology of the mesh alone: areas between the paths
// and the longest proper boundary loop are tagged alternately inside and
// outside, smallest enclosed areas first.
std::vector<bool> DetectDirections(const std::vector<OpenMeshUtils::VertexPath>& paths, const WorkingMesh& mesh,
                                   bool offsetInwards, double cutTolerance, double diagonal);

bool MeshHasBoundaryEdge(const WorkingMesh& mesh);

// The closed boundary polylines of the holder's first mesh that are longer
// than minLength.
void GetMeshBoundaryCurves(MeshDistCalcHolder& holder, double minLength,
                           std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& out);
void GetMeshBoundaryCurves(const cadcam::TMesh<double>& mesh, double minLength,
                           std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& out);

// With enabled, appends the boundary curves of the mesh that are longer
// than ten cut tolerances and not narrow within that width.
void GetFilteredMeshBoundaries(const OffsetBasedParams& params, bool enabled,
                               const std::shared_ptr<cadcam::TMesh<double>>& mesh,
                               std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& out);

} // namespace camcore
