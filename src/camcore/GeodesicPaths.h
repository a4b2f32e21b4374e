#pragma once

#include "OpenMeshAdapters/MeshTraits.h"
#include "cadcam/G3dPolyLine.h"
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
