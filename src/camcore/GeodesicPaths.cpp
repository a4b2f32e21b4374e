/*
 * Copies the inputs of a geodesic offset run when constructed and, in Compute, hands them to a
 * generator built for that one call. The caller's originals may therefore change in between,
 * except for the guide polylines: guideCopies copies a list of shared pointers, so the curves
 * themselves stay shared with the caller.
 */
#include "camcore/GeodesicPaths.h"

#include "geodesic/GeodesicOffsetCurveGenerator.h"

#include <algorithm>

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

void GeodesicPaths::Compute(const cadcam::TPoint3d<double>&,
                            const std::shared_ptr<distcalc::G3dIDistCalcMesh<double>>& calculator,
                            std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>>& out) const
{
    geodesic::GeodesicOffsetCurveGenerator generator(guideCopies, settings, {}, mesh, containmentPaths, guidePaths,
                                                     false, 1, maxStepoverDistance);
    // The precision is the size-dependent share of the mesh.
    generator.fineDistance = std::min(0.5 * settings.maxStepoverDistance, settings.offsetPrecision);
    // fineDistance must be set before this call. Settings filled by GeodesicPathsParamInitializer
    // already hold offsetPrecision at half the stepover or less, so the cap matters for settings
    // from elsewhere.
    generator.Create(0, calculator, out);
}

} // namespace camcore
