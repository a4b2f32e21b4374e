/*
 * Moves curve points onto one of the holder's two meshes and remembers how far they travelled. The
 * constructor takes its scale and its OpenMesh copy from the first mesh as it is at that moment,
 * whereas SnapPolyLine asks the holder for a calculator on each call and so follows a mesh that is
 * set later.
 */
#include "camcore/GeodesicSmartProjection.h"

#include "cadcam/OpenMeshConversion.h"
#include "camcore/MeshDistCalcHolder.h"

#include <cmath>
#include <stdexcept>

namespace camcore {

namespace {
constexpr double kProjectionDegree = 0.017453292519943295;

GeodesicSmartProjection::Point NormalisedUnlessZero(const GeodesicSmartProjection::Point& p)
{
    if (std::abs(p.GetLength()) <= 1e-16)
        return p;
    return p.Normalized();
}

// Called from the initialiser list, so a missing mesh throws before the constructor's body
// dereferences the pointer.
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
    : limitAngle(80.0 * kProjectionDegree), offsetValue(offsetValue_), tolerance(tolerance_),
      meshScale(FirstMesh(holder_).GetBoundingBox().GetDiagonal() * 0.0075), stepover(stepover_),
      offsetFraction(offsetValue_ * 0.333), direction(NormalisedUnlessZero(direction_)), holder(&holder_),
      emptyPolylines(emptyPolylines_)
{
    cadcam::ConvertTMeshToOpenMesh(mesh, *holder_.mesh);
    mesh.request_face_normals();
    mesh.update_face_normals();
}

void GeodesicSmartProjection::SnapPolyLine(const cadcam::G3dPolyLine<double>& input, bool onFirstMesh,
                                           cadcam::G3dPolyLine<double>& output)
{
    const std::shared_ptr<MeshDistCalcHolder::DistCalc> calculator =
        onFirstMesh ? holder->GetDistCalc() : holder->GetSecondDistCalc();
    // Copied by value because output.Clear() would otherwise empty the points when input and
    // output are the same object.
    const std::vector<Point> points = input.GetPoints();
    auto distances = std::make_shared<std::vector<double>>();
    distances->reserve(points.size());
    output.Clear();
    for (const Point& p : points) {
        Point nearest;
        // One distance is stored per input point, so the list can be longer than the output when a
        // repeated point is dropped.
        distances->push_back(calculator->CalcDistance(p, nearest));
        output.AddPoint(nearest);
    }
    // A new vector replaces the old one, so whoever still shares the previous distances keeps them
    // unchanged.
    snapDistances = std::move(distances);
}

} // namespace camcore
