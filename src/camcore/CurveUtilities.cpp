/*
 * Prepares curves for the geodesic paths: it takes boundary curves from the machining meshes,
 * sizes the box around vertex chains, turns such chains into polylines, and joins open polylines
 * whose ends nearly meet. Curves travel as shared pointers, and joining changes the polylines
 * behind them, so every holder of such a pointer sees the change.
 */
#include "camcore/CurveUtilities.h"

#include "cadcam/DistCalcPolyLineOpt.h"
#include "camcore/ContainmentDirections.h"
#include "camcore/GeoSet.h"
#include "camcore/OffsetBasedParams.h"

#include <algorithm>
#include <cmath>

namespace camcore {

namespace {

// Makes new polylines instead of sharing pointers: MergePolyLinesAtEnds reverses and extends
// curves in place, and guides and containment must not change each other when both receive the
// same boundaries.
CurveList Copies(const CurveList& curves)
{
    CurveList out;
    for (const auto& c : curves)
        out.push_back(std::make_shared<cadcam::G3dPolyLine<double>>(*c));
    return out;
}

std::vector<cadcam::G3dPolyLine<double>> Values(const CurveList& curves)
{
    std::vector<cadcam::G3dPolyLine<double>> out;
    for (const auto& c : curves)
        out.push_back(*c);
    return out;
}

} // namespace

void CollectBoundaryCurves(const OffsetBasedParams& params, const GeoSet& geoSet, CurveList& containment,
                           CurveList& guides)
{
    auto merged = std::make_shared<cadcam::TMesh<double>>();
    merged->Merge(geoSet.machiningMeshes.begin(), geoSet.machiningMeshes.end());
    CurveList boundaries;
    GetFilteredMeshBoundaries(params, true, merged, boundaries);
    if (params.getGeodesicDriveInputType() == 1)
        for (auto& c : Copies(boundaries))
            guides.push_back(c);
    if (params.getGeodesicContainmentType() == 0)
        for (auto& c : Copies(boundaries))
            containment.push_back(c);
}

int GetDominantAxisIndex(const cadcam::Point3d& axis)
{
    int k = 0;
    // The strict comparison keeps the lower index on a tie: (1, -1, 0) gives 0 and (0, -3, 2)
    // gives 1. A zero axis gives 0.
    for (int i = 1; i < 3; ++i)
        if (std::fabs(axis[static_cast<std::size_t>(i)]) > std::fabs(axis[static_cast<std::size_t>(k)]))
            k = i;
    return k;
}

void ExtendBoxByCurves(const cadcam::TMesh<double>& mesh, const OpenMesh::TriMesh_ArrayKernelT<MyTraits>& workingMesh,
                       const std::vector<OpenMeshUtils::VertexPath>& first,
                       const std::vector<OpenMeshUtils::VertexPath>& second, int mode, double v, double w,
                       GeodesicPathsParams& record)
{
    for (const auto* chains : {&first, &second})
        for (const auto& chain : *chains)
            for (const auto vh : chain) {
                const auto& p = workingMesh.point(vh);
                record.curveBox.Enlarge(cadcam::Point3d(p[0], p[1], p[2]));
            }
    // For these modes the box enlarged by the bare chain points is the result; the margin and the
    // stretch below are left out.
    if (IsModeOneToThree(mode))
        return;

    CurveList r, s;
    OpenMeshUtils::VertexPathsToPolyLines(workingMesh, second, r);
    OpenMeshUtils::VertexPathsToPolyLines(workingMesh, first, s);
    const double d1 = cadcam::PolyLineSetDistance(Values(r), Values(s));
    const double d2 = record.useMaxStepover ? record.maxStepoverDistance : 0.0;
    // Only a negative sum of v and w counts: 1 and -3 give 2, while 1 and 3 give 0.
    const double d3 = std::fabs(std::min(0.0, v + w));
    // Distances of 4, 1.5 and 2 inflate the box by 8, twice the largest.
    record.curveBox.Inflate(2 * std::max({d1, d2, d3}));

    if (s.empty())
        return;
    double area = 0;
    cadcam::Point3d axis;
    s.front()->GetBestProjectionAxis(area, axis);
    const auto k = static_cast<std::size_t>(GetDominantAxisIndex(axis));
    const auto& meshBox = mesh.GetBoundingBox();
    // Along the dominant axis of the first polyline the box is widened to take in the whole extent
    // of the mesh box. The min and max keep the margin already gained, so no side moves inwards.
    cadcam::Point3d lo = record.curveBox.GetMin(), hi = record.curveBox.GetMax();
    lo[k] = std::min(lo[k], meshBox.GetMin()[k]);
    hi[k] = std::max(hi[k], meshBox.GetMax()[k]);
    record.curveBox = cadcam::G3dBoundingBox<double>::FromPoints(lo, hi);
}

} // namespace camcore

namespace OpenMeshUtils {

void VertexPathsToPolyLines(const OpenMesh::TriMesh_ArrayKernelT<MyTraits>& mesh, const std::vector<VertexPath>& chains,
                            camcore::CurveList& out)
{
    out.clear();
    out.reserve(chains.size());
    // An empty chain still gives a polyline, so out[i] belongs to chains[i].
    for (const auto& chain : chains) {
        auto polyline = std::make_shared<cadcam::G3dPolyLine<double>>();
        for (const auto v : chain) {
            const auto& p = mesh.point(v);
            polyline->AddPoint(cadcam::TPoint3d<double>(p[0], p[1], p[2]));
        }
        out.push_back(polyline);
    }
}

} // namespace OpenMeshUtils

namespace cadcam {

namespace {

void UpdateClosestEndPair(const TPoint3d<double>& p, const TPoint3d<double>& q, int pairing, double& best, int& chosen)
{
    const double d = (p - q).Length2();
    // best starts at the caller's limit, so a pair exactly at the limit is refused, and on a tie
    // the earlier pairing stays.
    if (d < best) {
        best = d;
        chosen = pairing;
    }
}

bool IsShorterEndOnLonger(const G3dPolyLine<double>& p, const G3dPolyLine<double>& q)
{
    const bool qLonger = q.GetLength() > p.GetLength();
    const G3dPolyLine<double>& shorter = qLonger ? p : q;
    const G3dPolyLine<double>& longer = qLonger ? q : p;
    DistCalcPolyLineOpt calculator(longer);
    return calculator.GetDistance(shorter.GetEndPoint()) <= 1e-16;
}

} // namespace

void MergePolyLinesAtEnds(bool checkOverlap, double a, double b, bool& merged, camcore::CurveList& curves)
{
    merged = false;
    // Squared to match Length2: a = 0.1 and b = 5 give 0.25, so only ends closer than 0.5 can be
    // joined. If either is zero, nothing is joined.
    const double limit = a * a * b * b;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (curves[i]->GetPointCount() == 0 || curves[i]->IsClosed())
            continue;
        std::size_t j = i + 1;
        while (j < curves.size()) {
            G3dPolyLine<double>& ci = *curves[i];
            G3dPolyLine<double>& cj = *curves[j];
            if (cj.GetPointCount() == 0 || cj.IsClosed()) {
                ++j;
                continue;
            }
            double best = limit;
            int pairing = 0;
            UpdateClosestEndPair(ci.GetEndPoint(), cj.GetStartPoint(), 1, best, pairing);
            UpdateClosestEndPair(ci.GetEndPoint(), cj.GetEndPoint(), 2, best, pairing);
            UpdateClosestEndPair(ci.GetStartPoint(), cj.GetStartPoint(), 3, best, pairing);
            UpdateClosestEndPair(ci.GetStartPoint(), cj.GetEndPoint(), 4, best, pairing);
            if (pairing == 0) {
                ++j;
                continue;
            }
            // Pairings 2 and 3 bring two ends or two starts together, so cj is turned first. After
            // that, 1 and 2 append cj to ci, while 3 and 4 put cj in front of ci.
            if (pairing == 2 || pairing == 3)
                cj.Reverse();
            if (checkOverlap && IsShorterEndOnLonger(ci, cj)) {
                ++j;
                continue;
            }
            if (pairing <= 2) {
                for (const auto& p : cj.GetPoints())
                    ci.AddPoint(p);
            } else {
                for (const auto& p : ci.GetPoints())
                    cj.AddPoint(p);
                // The value is copied into ci's object because cj's entry is erased next;
                // curves[i] keeps its pointer and its place in the list.
                ci = cj;
            }
            merged = true;
            curves.erase(curves.begin() + static_cast<std::ptrdiff_t>(j));
            // The grown curve may now meet one that was passed over before.
            j = i + 1;
        }
    }
}

void MakeClosedPolyLine(const std::vector<TPoint3d<double>>& points, G3dPolyLine<double>& out)
{
    out.Clear();
    for (const auto& p : points)
        out.AddPoint(p);
    // With two points a closing segment would only run back over the first one.
    if (out.GetPointCount() > 2)
        out.Close();
}

} // namespace cadcam
