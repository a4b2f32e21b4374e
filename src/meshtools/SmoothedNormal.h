#pragma once

#include "DistTool/DistCalcMesh.h"
#include "cadcam/TPoint3d.h"

#include <memory>
#include <vector>

namespace meshtools {

// The nearest mesh point of p and a normal summed over p's own and up to
// eight samples around p (at distance d along dir, across it and along the
// diagonals), so that a normal taken next to an edge or a tiny facet does
// not jump. The sum is not normalised; a zero direction gives p's plain
// normal.
void GetNearestPointAndSmoothedNormal(double d, const cadcam::TPoint3d<double>& p,
                                      const cadcam::TPoint3d<double>& dir,
                                      const std::shared_ptr<distcalc::G3dIDistCalcMesh<double>>& calc,
                                      cadcam::TPoint3d<double>& nearest, cadcam::TPoint3d<double>& normal);

// The samples around centre in the order +u, -u, -w, +w, +(u-w), -(u-w),
// +(u+w), -(u+w), with u = dir normalised and w = normal x u normalised;
// two samples when the normal is parallel to dir.
void GetSamplePointsAround(double d, const cadcam::TPoint3d<double>& dir, const cadcam::TPoint3d<double>& centre,
                           const cadcam::TPoint3d<double>& normal, std::vector<cadcam::TPoint3d<double>>& out);

} // namespace meshtools
