#pragma once

#include "OpenMeshAdapters/MeshTraits.h"
#include "cadcam/G3dPolyLine.h"
#include "cadcam/TPoint3d.h"

#include <memory>
#include <vector>

namespace camcore {

class MeshDistCalcHolder;

// Projects curves onto the meshes of a mesh holder for the offset-based
// creator's run. It points at the holder and at the run's empty polyline
// list, both of which must outlive it.
class GeodesicSmartProjection
{
public:
    using Point = cadcam::TPoint3d<double>;
    using PolyLineList = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;

    // The holder's first mesh must be set; throws std::logic_error
    // otherwise. The direction is normalised unless it is zero.
    GeodesicSmartProjection(MeshDistCalcHolder& holder_, double offsetValue_, double tolerance_, double stepover_,
                            const Point& direction_, PolyLineList* emptyPolylines_);

    // Replaces the output by the input's points moved to their nearest
    // points on the holder's first mesh (or its second one when the flag is
    // clear), dropping a point that coincides with the one before; the
    // snapping distances are recorded in snapDistances. The input may be the
    // output.
    void SnapPolyLine(const cadcam::G3dPolyLine<double>& input, bool onFirstMesh,
                      cadcam::G3dPolyLine<double>& output);

    double limitAngle;
    double offsetValue;
    double tolerance;
    // The diagonal of the first mesh's box times 0.0075.
    double meshScale;
    bool firstFlag = false;
    double additionalAngleToRotateCurve = 0;
    double stepover;
    // The offset value times 0.333.
    double offsetFraction;
    bool secondFlag = false;
    Point point{0, 0, 0};
    Point direction;
    MeshDistCalcHolder* holder;
    std::shared_ptr<std::vector<double>> snapDistances;
    PolyLineList* emptyPolylines;
    // A copy of the holder's first mesh with fresh face normals.
    OpenMesh::TriMesh_ArrayKernelT<MyTraits> mesh;
};

} // namespace camcore
