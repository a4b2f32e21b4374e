#pragma once

#include "DistTool/DistCalcMesh.h"
#include "OpenMeshAdapters/MeshTraits.h"
#include "cadcam/TPoint3d.h"
#include "cadcam/G3dPolyLine.h"
#include "geodesic/ExtendedPolyLine.h"
#include "geodesic/GeodesicCurveParams.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace camcore {

// The inputs of the geodesic offset path computation of one offset-based
// creator run, copied in when the run reaches its output step.
class GeodesicPaths
{
public:
    using Mesh = OpenMesh::TriMesh_ArrayKernelT<MyTraits>;
    using VertexPath = std::vector<Mesh::VertexHandle>;
    using PolyLineList = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;

    // The spiral flag is set only for spiral mode 3 on an unrefined mesh.
    GeodesicPaths(const geodesic::GeodesicCurveParams& settings_, const std::vector<VertexPath>& guidePaths_,
                  const std::vector<VertexPath>& containmentPaths_, const Mesh& mesh_,
                  const PolyLineList& guideCopies_, bool refine, bool initialiserFlag_, double maxStepoverDistance_);

    // The offset cuts over the mesh, appended to out. The calculator (over
    // the decimated machining mesh) snaps the cuts; it may be null. The
    // tool direction is not needed: every point carries its surface normal.
    void Compute(const cadcam::TPoint3d<double>& toolDirection,
                 const std::shared_ptr<distcalc::G3dIDistCalcMesh<double>>& calculator,
                 std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>>& out) const;

    geodesic::GeodesicCurveParams settings;
    std::vector<VertexPath> guidePaths;
    std::vector<VertexPath> containmentPaths;
    std::vector<VertexPath> extraPaths;
    Mesh mesh;
    PolyLineList guideCopies;
    bool firstFlag = false;
    bool secondFlag = false;
    bool spiralWithoutRefinement;
    std::int32_t mode = 0;
    bool initialiserFlag;
    double maxStepoverDistance;
    std::int64_t lastValue = 0;
};

} // namespace camcore
