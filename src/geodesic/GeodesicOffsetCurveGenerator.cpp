#include "geodesic/GeodesicOffsetCurveGenerator.h"

#include "OpenMeshUtils/MeshSmooth.h"
#include "OpenMeshUtils/VertexPath.h"
#include "cadcam/DistCalcPolyLineOpt.h"
#include "cadcam/PolyLineSmoother.h"
#include "geodesic/CornerSmoother.h"
#include "geodesic/DirectionAgreement.h"
#include "geodesic/DistInit.h"
#include "geodesic/DriveCurveRecords.h"
#include "geodesic/GeodesicContourTracer.h"
#include "geodesic/GeodesicPointToMeshSnapper.h"
#include "geodesic/GeodesicProcessing.h"
#include "geodesic/InsideMarker.h"
#include "geodesic/OrderCutPolylines.h"
#include "misc/FastTrig.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace geodesic {

namespace {

constexpr double kOffsetNoDistance = 1e308;
constexpr double kOffsetPi = 3.141592653589793;

// Settings that size loops: anything but a positive finite value is refused.
void RequirePositiveOffset(double value)
{
    if (!std::isfinite(value) || value <= 0)
        throw std::logic_error("GEODESIC_GEOMETRY_INPUT_FAIL");
}

} // namespace

GeodesicOffsetCurveGenerator::GeodesicOffsetCurveGenerator(
    ReferenceCurves referenceCurves_, const GeodesicCurveParams& params, std::set<int> options_, const Mesh& mesh_,
    std::vector<VertexPath> containmentPaths_, std::vector<VertexPath> drivePaths_, bool keepAll_,
    int smoothingMode_, double maxStepover)
    : GeodesicCurveParams(params), fineDistance(params.maxStepoverDistance * 0.5),
      drivePaths(std::move(drivePaths_)), containmentPaths(std::move(containmentPaths_)), mesh(mesh_),
      referenceCurves(std::move(referenceCurves_)), options(std::move(options_)), keepAll(keepAll_),
      smoothingMode(smoothingMode_), generatorStepover(maxStepover)
{
}

void GeodesicOffsetCurveGenerator::Create(int, const std::shared_ptr<Calculator>& snapCalculator, PolyLineList& out)
{
    RequirePositiveOffset(maxStepoverDistance);
    RequirePositiveOffset(generatorStepover);
    RequirePositiveOffset(fineDistance);
    if (std::abs(maxAngleChange - 180) > 1e-12)
        RequirePositiveOffset(maxAngleChange);
    if (!std::isfinite(cutTolerance) || cutTolerance < 0)
        throw std::logic_error("GEODESIC_GEOMETRY_INPUT_FAIL");

    PrepareMesh();
    const Distance distance = CreateDistanceField();
    SmoothMesh();
    ExtractIsoCurves(distance, out);
    OrderCurves(out);
    Finish(distance, snapCalculator, out);
}

void GeodesicOffsetCurveGenerator::PrepareMesh()
{
    OpenMesh::VPropHandleT<int> vertexMark;
    OpenMesh::EPropHandleT<int> edgeMark;
    mesh.add_property(vertexMark);
    mesh.add_property(edgeMark);
    for (auto v : mesh.vertices())
        mesh.property(vertexMark, v) = 0;
    for (auto e : mesh.edges())
        mesh.property(edgeMark, e) = 0;

    const auto mark = [&](std::vector<VertexPath>& paths, int value) {
        for (VertexPath& path : paths) {
            OpenMeshUtils::ConnectVertexPath(mesh, path);
            for (std::size_t k = 0; k + 1 < path.size(); ++k)
                for (auto h : mesh.voh_range(path[k]))
                    if (mesh.to_vertex_handle(h) == path[k + 1]) {
                        mesh.property(edgeMark, mesh.edge_handle(h)) = value;
                        break;
                    }
            for (auto v : path)
                mesh.property(vertexMark, v) = value;
        }
    };
    mark(containmentPaths, 2);
    mark(drivePaths, 1);

    // An unmarked edge between two path vertices would let the iso curves
    // short-cut the path.
    const int edgeCount = int(mesh.n_edges());
    for (int i = 0; i < edgeCount; ++i) {
        const OpenMesh::EdgeHandle e(i);
        const auto h = mesh.halfedge_handle(e, 0);
        const int a = mesh.property(vertexMark, mesh.from_vertex_handle(h));
        const int b = mesh.property(vertexMark, mesh.to_vertex_handle(h));
        const int m = mesh.property(edgeMark, e);
        if (a != 0 && b != 0 && (m == 0 || (a == b && m != a)))
            SplitEdgeAtMidpoint(e, mesh);
    }
    mesh.remove_property(vertexMark);
    mesh.remove_property(edgeMark);
}

GeodesicOffsetCurveGenerator::Distance GeodesicOffsetCurveGenerator::CreateDistanceField()
{
    mesh.request_vertex_status();
    mesh.request_edge_status();
    mesh.request_face_status();
    mesh.request_face_normals();
    mesh.request_vertex_normals();
    mesh.request_halfedge_normals();
    mesh.update_normals();

    isoStart = 0;
    isoEnd = 1;
    limitDistance = -1;
    limitStep = -1;
    if (numberOfCuts >= 2 && !geodesicTypeOne) {
        limitStep = maxStepoverDistance;
        limitDistance = limitStep * (numberOfCuts + 1) + startMargin;
    }
    auto distance =
        std::make_shared<db::GeodesicT<Mesh>>(&mesh, generatorStepover, geodesicTypeOne, limitDistance, limitStep);

    if (!geodesicTypeOne) {
        distance->ResetPropagation();
        const auto init = std::make_shared<mh::DistInitT<Mesh>>(mesh, distance);
        std::vector<bool> sources(mesh.n_vertices(), false);
        for (VertexPath& path : drivePaths) {
            OpenMeshUtils::ConnectVertexPath(mesh, path);
            for (auto v : path)
                sources[std::size_t(v.idx())] = true;
        }
        if (!spiralActive && !containmentPaths.empty()) {
            InsideMarker marker(mesh);
            marker.MarkCurves(containmentPaths);
            marker.Erode();
        }
        distance->ResetPropagation();
        distance->SetSourceVertices(sources);
        // The field is needed in the region and near the curves only. A
        // caller that gave no box of the curves gets the whole mesh: the
        // empty box would leave out every vertex outside the region, the
        // drive paths too when they lie there, and nothing would be reached.
        if (curveBox.IsInitialized()) {
            init->ExcludeOutsideBox(Mesh::Point(curveBox.GetMinX(), curveBox.GetMinY(), curveBox.GetMinZ()),
                                    Mesh::Point(curveBox.GetMaxX(), curveBox.GetMaxY(), curveBox.GetMaxZ()));
        } else {
            const double huge = std::numeric_limits<double>::infinity();
            init->ExcludeOutsideBox(Mesh::Point(-huge, -huge, -huge), Mesh::Point(huge, huge, huge));
        }
        // Propagates, splits the edges inside which the field bends and
        // computes the vertex distances.
        GeodesicProcessing(false, 1e-4, *distance, &drivePaths).Run();
        // A split containment edge leaves its two old ends apart; the tracer
        // finds the containment edge of a cut's end from two consecutive path
        // vertices, so the new vertices join the paths. (Drive edges are
        // never split: both their ends are sources.)
        for (VertexPath& path : containmentPaths)
            OpenMeshUtils::ConnectVertexPath(mesh, path);

        double maxD = 0;
        for (auto v : mesh.vertices()) {
            const VertexData& data = mesh.property(distance->vdata_, v);
            if (!data.inside || !(data.distance < kOffsetNoDistance - 1e-12))
                continue;
            if (data.distance > maxD) {
                maxD = data.distance;
                farthestOnBoundary = mesh.is_boundary(v);
                farthestOnCurve = data.onCurve;
            }
        }
        maxD -= startMargin;
        if (maxD <= 1e-12)
            throw std::logic_error("maxD < 0");
        for (auto v : mesh.vertices()) {
            double& d = mesh.property(distance->vdata_, v).distance;
            d = d >= 0 && d < kOffsetNoDistance - 1e-12 ? (d - startMargin) / maxD : kOffsetNoDistance;
        }
        distanceRange = maxD;
        inverseRange = 1 / maxD;
    }
    ComputeIsoSpacing();
    return distance;
}

void GeodesicOffsetCurveGenerator::ComputeIsoSpacing()
{
    RequirePositiveOffset(maxStepoverDistance);
    RequirePositiveOffset(distanceRange);
    const double inv = geodesicTypeOne ? std::min(inverseRange, 1 / distanceRange) : 1 / distanceRange;
    const double s = inv * maxStepoverDistance;
    const double count = 1 / s;
    // A count this large comes from a stepover far below the mesh's size;
    // it would overflow the cast or fill memory with iso values.
    if (!std::isfinite(count) || count < 0 || count > 1e6)
        throw std::logic_error("GEODESIC_GEOMETRY_INPUT_FAIL");
    int c = int(count) + 1;
    if (c == 0)
        c = 1;

    double shrink = 0;
    if (!geodesicTypeOne && !stepoverTypeZero)
        shrink = (farthestOnBoundary || farthestOnCurve ? cutTolerance
                                                        : std::max(0.1 * maxStepoverDistance - cutTolerance,
                                                                   cutTolerance)) /
                 distanceRange;
    isoEnd -= shrink;

    const int k = useMaxStepover ? c : std::max(numberOfCuts, 1) - 1;
    if (stepoverTypeZero && k > 0)
        isoStep = s;
    else if (k > 0)
        isoStep = (isoEnd - isoStart) / c - 1e-12;
    else
        isoStep = 2;
    if (numberOfCuts >= 2 && !useMaxStepover)
        isoEnd = std::min(isoStep * k + 2e-12, 1.0);
    if (farthestOnBoundary && std::abs(isoEnd - 1) <= 1e-12)
        isoEnd = 0.999999999999;

    const double perCut = useMaxStepover ? maxStepoverDistance : distanceRange / std::max(numberOfCuts, 1);
    smoothingDistance = std::max(perCut, minSmoothingDistance / 2) * smoothingScale;

    isoValues.clear();
    const bool descending = !forwardCuts && spiralMode != 0 && stepoverTypeZero;
    double v = 0;
    if (descending) {
        for (v = isoEnd; v > isoStart + 1e-12; v -= isoStep)
            isoValues.push_back(v);
    } else {
        for (v = isoStart; v < isoEnd - 1e-12; v += isoStep)
            isoValues.push_back(v);
    }
    if (!useMaxStepover && int(isoValues.size()) < numberOfCuts)
        numberOfCuts = int(isoValues.size());
    // The ordering spaces a given number of cuts by the width they cover:
    // one spacing per cut, the spacing being the distance between two
    // neighbouring iso values (the stepover itself for a single cut).
    if (!useMaxStepover) {
        const double spacing = k > 0 ? isoStep * maxStepoverDistance / s : maxStepoverDistance;
        coveredWidth = double(numberOfCuts) * spacing;
    }
    const double bound = descending ? isoStart : isoEnd;
    if (std::abs(v - bound) <= 1e-12)
        isoValues.push_back(bound);
}

void GeodesicOffsetCurveGenerator::SmoothMesh()
{
    mh::MeshSmoothT<Mesh> smoother(mesh, smoothingDistance, smoothingMode);
    smoother.Run();
}

void GeodesicOffsetCurveGenerator::ExtractIsoCurves(const Distance& distance, PolyLineList& out)
{
    GeodesicContourTracer::DistanceCalculators calculators;
    for (const VertexPath& path : containmentPaths) {
        auto calculator = std::make_shared<cadcam::DistCalcPolyLineOpt>();
        for (std::size_t k = 0; k + 1 < path.size(); ++k) {
            const auto& a = mesh.point(path[k]);
            const auto& b = mesh.point(path[k + 1]);
            calculator->AddLine({cadcam::TPoint3d<double>(a[0], a[1], a[2]),
                                 cadcam::TPoint3d<double>(b[0], b[1], b[2])});
        }
        if (path.size() >= 2)
            calculator->Init();
        calculators.push_back(calculator);
    }
    const double containment = ContainmentTolerance();
    // The smoothing distance spaces the tracer's pass over each curve being
    // built (it refuses gaps of skipped points); the normals themselves were
    // smoothed on the mesh already, and the point reduction stays off.
    GeodesicContourTracer tracer(mesh, tenthCutTolerance2, geodesicTypeOne, distanceRange, startMargin, endMargin,
                                 distance, keepAll, containment, &calculators, &containmentPaths, &drivePaths,
                                 maxStepoverDistance, cutTolerance, false, 0, false, true, cutTolerance / 2,
                                 smoothingDistance, 0.0, 0.0);
    PolyLineList traced;
    tracer.Trace(isoValues, traced);

    const double limit = 2 * cutTolerance;
    for (auto& curve : traced)
        if (curve && IsCurveKept(*curve, limit))
            out.push_back(std::move(curve));
}

double GeodesicOffsetCurveGenerator::ContainmentTolerance() const
{
    // The settings already hold the cut tolerance (once with an output
    // pattern, else twice) and the guide's own tolerance.
    return containmentTolerance;
}

bool GeodesicOffsetCurveGenerator::IsCurveKept(const ExtendedPolyLine& curve, double limit)
{
    const auto& points = curve.GetPoints();
    if (points.size() <= 1)
        return false;
    if (points.size() == 3 && (points.back().GetTipPoint() - points.front().GetTipPoint()).GetLength() < limit)
        return false;
    double length = 0;
    for (std::size_t k = 1; k < points.size() && length <= limit; ++k)
        length += (points[k].GetTipPoint() - points[k - 1].GetTipPoint()).GetLength();
    return length >= limit;
}

void GeodesicOffsetCurveGenerator::OrderCurves(PolyLineList& curves) const
{
    GuideCurves guides;
    for (const VertexPath& path : drivePaths) {
        auto guide = std::make_shared<cadcam::G3dPolyLine<double>>();
        for (auto v : path) {
            const auto& p = mesh.point(v);
            guide->AddPoint(cadcam::TPoint3d<double>(p[0], p[1], p[2]));
        }
        guides.push_back(guide);
    }
    if (!referenceCurves.empty())
        AlignGuideCurvesWithReferences(true, referenceCurves, guides);
    OrderCutPolylines(*this, guides, curves);
}

void GeodesicOffsetCurveGenerator::Finish(const Distance&, const std::shared_ptr<Calculator>& snapCalculator,
                                          PolyLineList& curves) const
{
    if (spiralActive)
        throw std::logic_error("todo...");
    // Keep-all leaves out the corner processing runs only; the radius fit
    // still rounds the corners.
    const PolyLineSmoother smoother(false, fineDistance, maxStepoverDistance * 0.5);
    if (radiusFit) {
        if (!keepAll)
            smoother.Smooth(curves);
        const CornerSmoother corners(smoothCornerRadius, 10, tenthCutTolerance2, startPoint, fineDistance,
                                     maxStepoverDistance);
        corners.Apply(curves);
    }
    if (!keepAll)
        smoother.Smooth(curves);
    DensifyByAngle(curves);
    // Snapped to within the snap tolerance, refined on segments longer than
    // the cut tolerance, refused beyond the cut tolerance.
    if (snapCalculator)
        GeodesicPointToMeshSnapper(snapCalculator, tenthCutTolerance2, cutTolerance, fineDistance, curves);
}

void GeodesicOffsetCurveGenerator::DensifyByAngle(PolyLineList& curves) const
{
    if (std::abs(maxAngleChange - 180) <= 1e-12)
        return;
    const double limit = maxAngleChange * kOffsetPi / 180;
    PolyLineList rebuilt;
    for (const auto& curve : curves) {
        if (!curve || curve->IsEmpty())
            continue;
        auto dense = std::make_shared<ExtendedPolyLine>(curve->GetUserValue(), curve->HoldsSkippedPoints(),
                                                        curve->IsReversed(), curve->IsStartLink());
        const auto& points = curve->GetPoints();
        dense->PushBack(points.front());
        for (std::size_t j = 1; j < points.size(); ++j) {
            const ExtendedPoint& a = points[j - 1];
            const ExtendedPoint& b = points[j];
            const double angle =
                misc::SafeAcos(Dot(b.GetNormal().Normalized(), a.GetNormal().Normalized()), 0);
            const int k = std::abs(angle) <= 1e-16 ? 0 : int(std::ceil(angle / limit)) + 1;
            for (int i = 1; i < k; ++i) {
                ExtendedPoint blended;
                ExtendedPoint::Blend(a, b, double(i) / k, blended);
                dense->PushBack(blended);
            }
            dense->PushBack(b);
        }
        rebuilt.push_back(dense);
    }
    curves = std::move(rebuilt);
}

} // namespace geodesic
