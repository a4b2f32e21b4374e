#include "camcore/GeodesicSmartProjection.h"

#include "cadcam/OpenMeshConversion.h"
#include "camcore/MeshDistCalcHolder.h"

#include <cmath>
#include <stdexcept>

namespace camcore {

namespace {
constexpr double degree = 0.017453292519943295;

GeodesicSmartProjection::Point NormalisedUnlessZero(const GeodesicSmartProjection::Point& p)
{
    if (std::abs(p.GetLength()) <= 1e-16)
        return p;
    return p.Normalized();
}

const cadcam::TMesh<double>& FirstMesh(const MeshDistCalcHolder& holder)
{
    if (!holder.mesh)
        throw std::logic_error("smart projection without a mesh");
    return *holder.mesh;
}
} // namespace

GeodesicSmartProjection::GeodesicSmartProjection(MeshDistCalcHolder& holder_, double offsetValue_,
                                                 double tolerance_, double stepover_, const Point& direction_,
                                                 PolyLineList* emptyPolylines_)
    : limitAngle(80.0 * degree), offsetValue(offsetValue_), tolerance(tolerance_),
      meshScale(FirstMesh(holder_).GetBoundingBox().GetDiagonal() * 0.0075), stepover(stepover_),
      offsetFraction(offsetValue_ * 0.333), direction(NormalisedUnlessZero(direction_)), holder(&holder_),
      emptyPolylines(emptyPolylines_)
{
    cadcam::ConvertTMeshToOpenMesh(mesh, *holder_.mesh);
    mesh.request_face_normals();
    mesh.update_face_normals();
}

} // namespace camcore
