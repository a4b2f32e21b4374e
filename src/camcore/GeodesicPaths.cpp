#include "camcore/GeodesicPaths.h"

namespace camcore {

GeodesicPaths::GeodesicPaths(const geodesic::GeodesicCurveParams& settings_,
                             const std::vector<VertexPath>& guidePaths_,
                             const std::vector<VertexPath>& containmentPaths_, const Mesh& mesh_,
                             const PolyLineList& guideCopies_, bool refine, bool initialiserFlag_,
                             double maxStepoverDistance_)
    : settings(settings_), guidePaths(guidePaths_), containmentPaths(containmentPaths_), mesh(mesh_),
      guideCopies(guideCopies_), spiralWithoutRefinement(settings_.spiralMode == 3 && !refine),
      initialiserFlag(initialiserFlag_), maxStepoverDistance(maxStepoverDistance_)
{
}

} // namespace camcore
