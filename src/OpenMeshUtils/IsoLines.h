#pragma once

#include "OpenMeshUtils/OpenMeshUtils.h"
#include "cadcam/G3dPolyLine.h"
#include "cadcam/TMesh.h"

#include <list>
#include <memory>
#include <vector>

namespace meshtools {
class LookupTriMesh;
}

namespace OpenMeshUtils {

using IsoLineList = std::list<std::shared_ptr<cadcam::G3dPolyLine<double>>>;

// The curves on mesh where the lookup mesh's signed distance equals level:
// open curves (border to border) first, then closed ones whose last point
// repeats the first. Seen from the front of the faces, the side at or above
// the level lies to the right. Each call works on its own copy of mesh, so
// several threads may share one lookup mesh.
void GetIsoLines(const std::shared_ptr<cadcam::TMesh<double>>& mesh, const meshtools::LookupTriMesh& lookup,
                 double tolerance, double level, IsoLineList& out);

// As above against a lookup mesh built over second for this call; with
// build false the values are unsigned distances.
void GetIsoLines(const std::shared_ptr<cadcam::TMesh<double>>& mesh,
                 const std::shared_ptr<cadcam::TMesh<double>>& second, bool build, double tolerance, double level,
                 IsoLineList& out);
void GetIsoLines(const TriMesh& mesh, const std::shared_ptr<cadcam::TMesh<double>>& second,
                 const std::vector<double>& levels, bool build, double tolerance, std::vector<IsoLineList>& out);

// One list per level in out.
void TraceIsoLines(const TriMesh& mesh, const meshtools::LookupTriMesh& lookup, const std::vector<double>& levels,
                   double tolerance, std::vector<IsoLineList>& out);

// The point of the edge a-b where the signed distance crosses level,
// within tolerance; the distance bound of the function narrows the search.
cadcam::TPoint3d<double> FindLevelCrossing(const meshtools::LookupTriMesh& lookup, double level,
                                           const cadcam::TPoint3d<double>& a, double valueA,
                                           const cadcam::TPoint3d<double>& b, double valueB, double tolerance);

} // namespace OpenMeshUtils
