#pragma once

#include "cadcam/G3dPolyLine.h"
#include "cadcam/TMesh.h"
#include "cadcam/TPoint2d.h"
#include "cadcam/TPoint3d.h"

#include <memory>
#include <vector>

// Small geometric services shared by the tool-path creators.
namespace camcore {

using Mesh = cadcam::TMesh<double>;
using MeshList = std::vector<std::shared_ptr<Mesh>>;

// The start of a running maximum; a running minimum starts at its negation.
constexpr double LowestValue = -1e308;

// The coordinates (u·p, v·p) of p on the two axes.
cadcam::TPoint2d<double> ProjectToAxes(const cadcam::TPoint3d<double>& u, const cadcam::TPoint3d<double>& v,
                                       const cadcam::TPoint3d<double>& p);

// Merges the other mesh into this one (shared points once) and lets the
// mesh's box follow. Throws std::logic_error for meshes of different point
// precision, before any change.
void MergeMesh(Mesh& mesh, const Mesh& other);

// A mesh a cut strategy works on, with the stock to leave on it.
struct MeshWithStock
{
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    double stock1 = 0;
    double stock2 = 0;
};
using MeshWithStockList = std::vector<MeshWithStock>;

MeshWithStockList MakeMeshesWithStock(std::shared_ptr<Mesh> mesh, double stock1, double stock2);
// A missing mesh or one without points is not added.
void AddMeshWithStock(MeshWithStockList& list, std::shared_ptr<Mesh> mesh, double stock1, double stock2);
// A new mesh merging the list's meshes in order (an empty one for an empty
// list); the stock values play no part.
std::shared_ptr<Mesh> GetMergedMesh(const MeshWithStockList& list);

// The height range of a list of meshes. The list is pointed to and must
// outlive the object.
class MeshListZRange
{
public:
    explicit MeshListZRange(const MeshList* meshes_, bool unsupportedMode_ = false)
        : meshes(meshes_), unsupportedMode(unsupportedMode_)
    {
    }

    // Starts from min = 1e308, max = -1e308; throws std::logic_error "todo"
    // in the unsupported mode.
    void GetZRange(double& min, double& max) const;
    // Widens a range already begun, without the mode check.
    void GetZRangeContinued(double& min, double& max) const;

private:
    const MeshList* meshes;
    bool unsupportedMode;
};

// The signed distance travelled along the fixed polyline by a walk over the
// way polyline, from about ten of its pieces located on the fixed one; on a
// closed fixed polyline each piece takes the shorter way round. Greater than
// 0 when the way runs in the fixed polyline's direction. Throws
// std::logic_error for a fixed polyline without segments.
double WayLengthAlongPolyline(const cadcam::G3dPolyLine<double>& fixed, bool closed,
                              const cadcam::G3dPolyLine<double>& way);

// Smooths a plain polyline as a drive curve is smoothed with resampling:
// duplicates out, spikes flattened, runs between corners evenly resampled at
// the segment length and halved; the output is replaced. The third value is
// not used.
void SmoothPolyLine(const cadcam::G3dPolyLine<double>& input, double segmentLength, double unused, double maxShift,
                    cadcam::G3dPolyLine<double>& output);

} // namespace camcore
