// The band of faces near the drive curves, the tests of segments and
// crossings against it, and the filling of unreached field values.
#include "geodesic/GeodesicContourTracer.h"

#include "OpenMeshUtils/OpenMeshUtils.h"

#include <algorithm>
#include <cmath>

namespace geodesic {

namespace {


// Field values not below this count as unreached, 1e308 itself included. As the tests ask for
// "less than", a NaN counts as unreached too.
constexpr double kBandUnreached = 1e308 - 1e-12;

} // namespace

double GeodesicContourTracer::DistanceToDriveCurves(const Point3& p) const
{
    // Null entries are passed over, and without any calculator the result stays 1e308, so a point
    // then counts as far from everything.
    double nearest = 1e308;
    if (distanceCalculators)
        for (const auto& calculator : *distanceCalculators)
            if (calculator)
                nearest = std::min(nearest, calculator->GetDistance(p));
    return nearest;
}

bool GeodesicContourTracer::IsVertexNearDriveCurves(OpenMesh::VertexHandle v) const
{
    // Without calculators each vertex counts as near, the opposite of what DistanceToDriveCurves
    // yields; a list holding only null entries gives false.
    if (!distanceCalculators || distanceCalculators->empty())
        return true;
    const Point3 p = OpenMeshUtils::ToTPoint3d(mesh->point(v));
    for (const auto& calculator : *distanceCalculators)
        if (calculator && calculator->GetDistance(p) < nearCurveDistance - 1e-12)
            return true;
    return false;
}

// Marks the faces that can be reached from the region's border through faces near the drive
// curves. A near face with no such path to a border face stays unmarked.
void GeodesicContourTracer::MarkDriveCurveBand()
{
    // The second tag bit of the face status is the visited mark; the
    // working mesh carries no status of its own, so it is lent for the run.
    mesh->request_face_status();
    for (auto f : mesh->faces()) {
        mesh->property(faceEvaluateProperty, f) = false;
        mesh->status(f).set_tagged2(false);
    }
    std::deque<OpenMesh::FaceHandle> queue;
    for (auto f : mesh->faces()) {
        if (mesh->status(f).tagged2())
            continue;
        int inRegion = 0;
        for (auto v : mesh->fv_range(f))
            if (mesh->property(vertexDataProperty, v).inside)
                ++inRegion;
        // A face across the region's border.
        if (inRegion == 1 || inRegion == 2) {
            queue.push_back(f);
            mesh->status(f).set_tagged2(true);
        }
        // Each seed is grown to the end before the next face is looked at, so faces reached by
        // then are tagged and are not seeded again.
        GrowDriveCurveBand(queue);
    }
    // OpenMesh counts status requests, so the release below may leave the status in place for
    // another holder; the tags are cleared for that case.
    for (auto f : mesh->faces())
        mesh->status(f).set_tagged2(false);
    mesh->release_face_status();
}

void GeodesicContourTracer::GrowDriveCurveBand(std::deque<OpenMesh::FaceHandle>& queue)
{
    while (!queue.empty()) {
        const auto f = queue.front();
        queue.pop_front();
        bool near = false;
        for (auto v : mesh->fv_range(f))
            if (DistanceToDriveCurves(OpenMeshUtils::ToTPoint3d(mesh->point(v))) < nearCurveDistance) {
                near = true;
                break;
            }
        // A face that is not near ends the growth here, seeds included. It keeps its tag, so it is
        // tested only once.
        if (!near)
            continue;
        mesh->property(faceEvaluateProperty, f) = true;
        for (auto g : mesh->ff_range(f))
            if (!mesh->status(g).tagged2()) {
                // Tagged when queued rather than when taken out, so that a face with several near
                // neighbours enters the queue once.
                mesh->status(g).set_tagged2(true);
                queue.push_back(g);
            }
    }
}

// Gives each unreached vertex the mean of its reached neighbours, spreading inwards sweep by
// sweep. A connected part without any reached vertex keeps its values.
bool GeodesicContourTracer::FillUnreachedValues(Mesh& mesh, OpenMesh::VPropHandleT<double> values)
{
    bool filledAny = false;
    // A sweep that changes something fills at least one vertex, so there
    // are at most as many sweeps as vertices, plus the last.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto v : mesh.vertices()) {
            if (mesh.property(values, v) < kBandUnreached)
                continue;
            double sum = 0;
            int count = 0;
            for (auto n : mesh.vv_range(v)) {
                const double value = mesh.property(values, n);
                if (value < kBandUnreached) {
                    sum += value;
                    ++count;
                }
            }
            if (count > 0) {
                // Written in place, so vertices later in the same sweep already use it and the
                // result depends on the vertex order. Reached neighbours of 2 and 4 give 3.
                mesh.property(values, v) = sum / count;
                changed = true;
                filledAny = true;
            }
        }
    }
    return filledAny;
}

bool GeodesicContourTracer::IsSegmentAlongBand(const Point3& a, const Point3& b) const
{
    const double length = (a - b).GetLength();
    // Written as a negation so that a NaN length is refused as well.
    if (!(length > tolerance))
        return false;
    const double da = DistanceToDriveCurves(a);
    const double db = DistanceToDriveCurves(b);
    // The slope is near 0 for a segment parallel to the curve and near 1 for one heading straight
    // away: distances 0.2 and 0.3 over a length of 2 give 0.05. Only the two ends are measured.
    return da < nearCurveDistance && db < nearCurveDistance && std::abs(db - da) / length < maxDistanceSlope;
}

bool GeodesicContourTracer::IsCrossingSpanLonger(const EdgeCrossing& crossing, double& nearest) const
{
    // Parameters 0.25 and 0.75 on an edge of length 2 give a span of 1. When the span is about
    // zero the function returns early and leaves `nearest` untouched.
    const double span = (crossing.tHigh - crossing.tLow) * mesh->property(geodesic->ep_length_, crossing.edge);
    if (std::abs(span) <= 1e-16)
        return false;
    nearest = 1e308;
    for (int side = 0; side < 2; ++side) {
        const auto h = mesh->halfedge_handle(crossing.edge, side);
        if (mesh->is_boundary(h))
            continue;
        const auto next = mesh->next_halfedge_handle(h);
        for (const auto other : {next, mesh->next_halfedge_handle(next)}) {
            const Point3 from = OpenMeshUtils::ToTPoint3d(mesh->point(mesh->from_vertex_handle(other)));
            const Point3 along = OpenMeshUtils::ToTPoint3d(mesh->point(mesh->to_vertex_handle(other))) - from;
            double distance = 1e308;
            if (along.Length2() > 1e-24) {
                const Point3 direction = along / along.GetLength();
                const Point3 offset = crossing.point - from;
                // Distance to the infinite line through the edge, not to the edge itself. An edge
                // of almost no length keeps 1e308 and so does not count.
                distance = (offset - direction * cadcam::Dot(offset, direction)).GetLength();
            }
            nearest = std::min(nearest, distance);
        }
    }
    return span > nearest;
}

} // namespace geodesic
