/*
 * Gives the tool-path creators mesh merging, height ranges, signed travel along a polyline and
 * polyline smoothing. Merging a list and querying a range both pass over missing meshes, and the
 * merged list is a new mesh, so the listed ones stay as they are. Only the range object keeps
 * anything between calls, a pointer to its caller's list.
 */
#include "camcore/CreatorGeometryUtils.h"

#include "cadcam/DistCalcPolyLineOpt.h"
#include "cadcam/PolyLineSmoother.h"
#include "geodesic/ExtendedPolyLine.h"

#include <stdexcept>

namespace camcore {

cadcam::TPoint2d<double> ProjectToAxes(const cadcam::TPoint3d<double>& u, const cadcam::TPoint3d<double>& v,
                                       const cadcam::TPoint3d<double>& p)
{
    return {Dot(u, p), Dot(v, p)};
}

void MergeMesh(Mesh& mesh, const Mesh& other)
{
    // Merge marks the box stale itself.
    const Mesh* const single[] = {&other};
    mesh.Merge(std::begin(single), std::end(single));
}

MeshWithStockList MakeMeshesWithStock(std::shared_ptr<Mesh> mesh, double stock1, double stock2)
{
    return {MeshWithStock{std::move(mesh), stock1, stock2}};
}

void AddMeshWithStock(MeshWithStockList& list, std::shared_ptr<Mesh> mesh, double stock1, double stock2)
{
    if (mesh && mesh->GetPointCount() > 0)
        list.push_back({std::move(mesh), stock1, stock2});
}

std::shared_ptr<Mesh> GetMergedMesh(const MeshWithStockList& list)
{
    auto merged = std::make_shared<Mesh>();
    for (const MeshWithStock& entry : list)
        if (entry.mesh)
            MergeMesh(*merged, *entry.mesh);
    return merged;
}

void MeshListZRange::GetZRange(double& min, double& max) const
{
    if (unsupportedMode)
        throw std::logic_error("todo");
    // With no usable mesh the range stays inverted, min 1e308 above max -1e308, which lets a
    // caller tell that nothing was found.
    min = -LowestValue;
    max = LowestValue;
    GetZRangeContinued(min, max);
}

void MeshListZRange::GetZRangeContinued(double& min, double& max) const
{
    if (!meshes)
        return;
    for (const auto& mesh : *meshes) {
        if (!mesh || mesh->GetPointCount() == 0)
            continue;
        const auto& box = mesh->GetBoundingBox();
        min = std::min(min, box.GetMinZ());
        max = std::max(max, box.GetMaxZ());
    }
}

namespace {

// Signed travel from x to f along a polyline of length g; on a closed one
// the shorter way round.
double SignedTravel(double x, double f, double g, bool closed)
{
    // On a closed length of 10, going from 1 to 9 costs 8 forwards but 2 backwards across the
    // seam, so the result is -2; from 9 to 1 it is +2. When both ways are equal, the one not
    // crossing the seam wins.
    if (x < f) {
        if (closed && f - x > x + g - f)
            return -(x + g - f);
        return f - x;
    }
    if (closed && x - f > f + g - x)
        return f + g - x;
    return -(x - f);
}

} // namespace

double WayLengthAlongPolyline(const cadcam::G3dPolyLine<double>& fixed, bool closed,
                              const cadcam::G3dPolyLine<double>& way)
{
    const auto& wayPoints = way.GetPoints();
    const std::size_t n = wayPoints.size();
    // This comes before the check of the fixed polyline, so a way without a piece gives 0 even
    // when the fixed one has no segment.
    if (n < 2)
        return 0;
    // About ten pieces: every (n / 11 + 1)-th point and the last.
    std::vector<cadcam::TPoint3d<double>> coarse;
    // n = 100 gives step 10: points 0 to 90, then point 99 as the last. Up to ten points, all are
    // kept.
    const std::size_t step = n / 11 + 1;
    for (std::size_t k = 0; k < n; k += step)
        coarse.push_back(wayPoints[k]);
    if ((n - 1) % step != 0)
        coarse.push_back(wayPoints.back());

    if (fixed.GetPointCount() < 2)
        throw std::logic_error("the fixed polyline has no segment");
    cadcam::DistCalcPolyLineOpt nearest(fixed);
    std::vector<double> starts;
    std::vector<double> lengths;
    double total = 0;
    for (std::uint64_t s = 0; s < nearest.GetLineCount(); ++s) {
        starts.push_back(total);
        lengths.push_back(nearest.GetLine(s).GetLength());
        total += lengths.back();
    }
    auto position = [&](const cadcam::TPoint3d<double>& q) {
        cadcam::TPoint3d<double> foot;
        double t = 0;
        std::uint64_t index = 0;
        nearest.CalcMinDistance(q, foot, t, index);
        // t is the fraction along the segment: a start of 10, a length of 4 and t = 0.25 give 11.
        return starts[index] + t * lengths[index];
    };

    // Summing pieces keeps full turns: a way once round a closed polyline starts and ends at the
    // same position, so its ends alone would give 0.
    double sum = 0;
    double from = position(coarse.front());
    for (std::size_t k = 1; k < coarse.size(); ++k) {
        const double to = position(coarse[k]);
        sum += SignedTravel(from, to, total, closed);
        from = to;
    }
    return sum;
}

void SmoothPolyLine(const cadcam::G3dPolyLine<double>& input, double segmentLength, double, double maxShift,
                    cadcam::G3dPolyLine<double>& output)
{
    auto curve = std::make_shared<geodesic::ExtendedPolyLine>(0, false, false, false);
    const cadcam::TPoint3d<double> normal(1, 1, 1);
    curve->GetPoints().reserve(input.GetPointCount());
    for (const auto& p : input.GetPoints())
        curve->PushBack(geodesic::ExtendedPoint(p, normal, 0, false, false, false, false, false));
    // The smoother works on the curve behind the shared pointer, so the result is read back from
    // there. The input is copied before output is cleared, so both may be the same polyline.
    cadcam::PolyLineSmoother(true, segmentLength, maxShift).SmoothPolyLine(0, {curve});
    output.Clear();
    for (const auto& p : curve->GetPoints())
        output.AddPoint(p.GetTipPoint());
}

} // namespace camcore
