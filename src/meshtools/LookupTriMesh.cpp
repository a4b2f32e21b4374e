#include "meshtools/LookupTriMesh.h"

#include "DistTool/DistToolMeshPoint.h"
#include "cadcam/OpenMeshConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace meshtools {

namespace {

OpenMesh::Vec3d ToVec(const cadcam::Point3d& p)
{
    return {p.GetX(), p.GetY(), p.GetZ()};
}

cadcam::Point3d LookupToPoint(const OpenMesh::Vec3d& v)
{
    return {v[0], v[1], v[2]};
}

double Clamp(double v)
{
    return std::clamp(v, -1.0, 1.0);
}

} // namespace

bool IsOnLineOf(const cadcam::Point3d& p, const cadcam::Point3d& a, const cadcam::Point3d& b, double tolerance)
{
    const cadcam::Point3d ab = b - a;
    return cadcam::Cross(p - a, ab).Length2() <= tolerance * tolerance * ab.Length2();
}

double EdgeLineTolerance(const cadcam::Point3d& c0, const cadcam::Point3d& c1, const cadcam::Point3d& c2)
{
    const double longest = std::sqrt(std::max({(c1 - c0).Length2(), (c2 - c1).Length2(), (c0 - c2).Length2()}));
    double magnitude = 0;
    for (const cadcam::Point3d* c : {&c0, &c1, &c2})
        magnitude = std::max({magnitude, std::fabs(c->GetX()), std::fabs(c->GetY()), std::fabs(c->GetZ())});
    return 1e-9 * longest + 64 * std::numeric_limits<double>::epsilon() * magnitude;
}

double SignedSolidAngle(const cadcam::Point3d& a, const cadcam::Point3d& b, const cadcam::Point3d& c)
{
    const double ca = Clamp(cadcam::Dot(b, c));
    const double cb = Clamp(cadcam::Dot(c, a));
    const double cc = Clamp(cadcam::Dot(a, b));
    const double sa = std::sqrt(1 - ca * ca);
    const double sb = std::sqrt(1 - cb * cb);
    const double sc = std::sqrt(1 - cc * cc);
    if (sa * sb * sc == 0)
        return 0;
    const double angleA = std::acos(Clamp((ca - cb * cc) / (sb * sc)));
    const double angleB = std::acos(Clamp((cb - cc * ca) / (sc * sa)));
    const double angleC = std::acos(Clamp((cc - ca * cb) / (sa * sb)));
    const double sign = cadcam::Dot(cadcam::Cross(a, b), c) > 0 ? 1.0 : -1.0;
    return sign * (angleA + angleB + angleC - 3.141592653589793);
}

bool LookupTriMesh::LessPosition::operator()(const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b) const
{
    if (a[0] != b[0])
        return a[0] < b[0];
    if (a[1] != b[1])
        return a[1] < b[1];
    return a[2] < b[2];
}

LookupTriMesh::LookupTriMesh() = default;
LookupTriMesh::~LookupTriMesh() = default;

void LookupTriMesh::SetMesh(const std::shared_ptr<cadcam::TMesh<double>>& mesh, bool build, double offset_)
{
    if (!mesh)
        throw std::invalid_argument("LookupTriMesh::SetMesh needs a mesh");
    clean();
    positions.clear();
    if (build) {
        cadcam::ConvertTMeshToOpenMesh(*this, *mesh);
        for (const auto v : vertices())
            positions[point(v)] = v;
    }
    const int leafSize = static_cast<int>(mesh->GetTriangleCount() / 128u);
    distanceTool = disttool::MakeDistToolMeshPoint(mesh.get(), leafSize, 10);
    offset = offset_;
}

double LookupTriMesh::CalcSignedDistance(const cadcam::Point3d& point, cadcam::Point3d& nearest, cadcam::Point3d& normal) const
{
    if (!distanceTool)
        throw std::logic_error("LookupTriMesh::SetMesh was not called");
    cadcam::Point3d c0, c1, c2;
    const double d = distanceTool->CalcDistanceWithTriangle(point, nearest, normal, c0, c1, c2);
    if (n_vertices() == 0)
        return d - offset;
    return IsOutside(point, nearest, normal, c0, c1, c2) ? d - offset : -d - offset;
}

double LookupTriMesh::CalcSignedDistance(const cadcam::Point3d& point) const
{
    cadcam::Point3d nearest, normal;
    return CalcSignedDistance(point, nearest, normal);
}

bool LookupTriMesh::IsOutside(const cadcam::Point3d& query, const cadcam::Point3d& nearest, const cadcam::Point3d& normal, const cadcam::Point3d& c0,
                              const cadcam::Point3d& c1, const cadcam::Point3d& c2) const
{
    cadcam::Point3d dir = query - nearest;
    if (dir.IsZero())
        return true;
    dir.Normalize();
    // A query straight above or below its triangle has its nearest point
    // inside the face, however close to an edge line that point lies: the
    // face decides. Were such a point taken for one on the edge, the edge
    // rule would put a query just inside a sharp edge outside.
    const double normalLength2 = normal.Length2();
    if (normalLength2 > 0 && cadcam::Cross(dir, normal).Length2() <= 1e-12 * normalLength2)
        return cadcam::Dot(dir, normal) > 0;
    if (nearest == c0 || nearest == c1 || nearest == c2)
        return IsOutsideAtVertex(nearest, dir, normal);
    // The distance tool puts a nearest point on an edge up to the rounding
    // of its coordinates, and one at a corner exactly on it. A fixed margin
    // such as 0.001 would take a point on one edge of a small triangle, near
    // its end, for the corner, whose fan of edges may give the other side.
    const double tolerance = EdgeLineTolerance(c0, c1, c2);
    const bool e01 = IsOnLineOf(nearest, c0, c1, tolerance);
    const bool e12 = IsOnLineOf(nearest, c1, c2, tolerance);
    const bool e20 = IsOnLineOf(nearest, c2, c0, tolerance);
    if (e01 && e12 && e20)
        return IsOutsideAtDegenerateTriangle(nearest, c0, c1, c2, dir);
    // On two edge lines the nearest point is their vertex, up to rounding.
    if (e01 && e12)
        return IsOutsideAtVertex(c1, dir, normal);
    if (e12 && e20)
        return IsOutsideAtVertex(c2, dir, normal);
    if (e20 && e01)
        return IsOutsideAtVertex(c0, dir, normal);
    if (e01)
        return IsOutsideAtEdge(c0, c1, dir);
    if (e12)
        return IsOutsideAtEdge(c1, c2, dir);
    if (e20)
        return IsOutsideAtEdge(c2, c0, dir);
    return cadcam::Dot(dir, normal) > 0;
}

OpenMesh::VertexHandle LookupTriMesh::FindVertex(const cadcam::Point3d& position) const
{
    const auto found = positions.find(ToVec(position));
    if (found == positions.end())
        throw std::logic_error("vertex not found!");
    return found->second;
}

OpenMesh::HalfedgeHandle LookupTriMesh::FindHalfedge(const cadcam::Point3d& a, const cadcam::Point3d& b) const
{
    const auto h = find_halfedge(FindVertex(a), FindVertex(b));
    if (!h.is_valid())
        throw std::logic_error("edge not found!");
    return h;
}

bool LookupTriMesh::IsOutsideAtVertex(const cadcam::Point3d& v, const cadcam::Point3d& dir, const cadcam::Point3d& normal) const
{
    // The solid angle that the fan of edges around the vertex spans as seen
    // along -dir: positive when dir leaves the solid.
    const auto vh = FindVertex(v);
    const auto start = halfedge_handle(vh);
    const cadcam::Point3d back = -dir;
    bool perpendicular = true;
    double sum = 0;
    cadcam::Point3d first, previous;
    bool haveFirst = false;
    auto h = start;
    // A vertex has at most as many outgoing halfedges as the mesh has.
    for (std::size_t step = 0; step < n_halfedges() && h.is_valid(); ++step) {
        cadcam::Point3d u = LookupToPoint(point(to_vertex_handle(h))) - v;
        u.Normalize();
        if (std::fabs(cadcam::Dot(u, dir)) > 1e-16)
            perpendicular = false;
        if (!haveFirst) {
            first = u;
            haveFirst = true;
        } else {
            sum += SignedSolidAngle(back, previous, u);
        }
        previous = u;
        h = next_halfedge_handle(opposite_halfedge_handle(h));
        if (h == start)
            break;
    }
    if (haveFirst)
        sum += SignedSolidAngle(back, previous, first);
    if (perpendicular)
        return cadcam::Dot(dir, normal) > 0;
    return sum > 0;
}

bool LookupTriMesh::IsOutsideAtEdge(const cadcam::Point3d& a, const cadcam::Point3d& b, const cadcam::Point3d& dir) const
{
    const auto h = FindHalfedge(a, b);
    const auto o = opposite_halfedge_handle(h);
    if (is_boundary(h) || is_boundary(o))
        throw std::logic_error("mesh not watertight!");
    const cadcam::Point3d p1 = LookupToPoint(point(to_vertex_handle(next_halfedge_handle(h))));
    const cadcam::Point3d p2 = LookupToPoint(point(to_vertex_handle(next_halfedge_handle(o))));
    const cadcam::Point3d n1 = cadcam::Cross(b - a, p1 - a);
    const cadcam::Point3d n2 = cadcam::Cross(p2 - a, b - a);
    const bool convex = cadcam::Dot(n2, p1 - a) < 0;
    if (convex)
        return cadcam::Dot(dir, n1) > 0 || cadcam::Dot(dir, n2) > 0;
    return cadcam::Dot(dir, n1) > 0 && cadcam::Dot(dir, n2) > 0;
}

bool LookupTriMesh::IsOutsideAtDegenerateTriangle(const cadcam::Point3d& nearest, const cadcam::Point3d& c0, const cadcam::Point3d& c1,
                                                  const cadcam::Point3d& c2, const cadcam::Point3d& dir) const
{
    const double l01 = (c1 - c0).Length2();
    const double l12 = (c2 - c1).Length2();
    const double l20 = (c0 - c2).Length2();
    // Each is the squared distance to that edge's line times the same
    // product of the three squared lengths, so no division is needed.
    const double a = cadcam::Cross(nearest - c0, c1 - c0).Length2() * l12 * l20;
    const double b = cadcam::Cross(nearest - c1, c2 - c1).Length2() * l20 * l01;
    const double c = cadcam::Cross(nearest - c0, c0 - c2).Length2() * l01 * l12;
    if (b >= a && c >= a)
        return IsOutsideAtEdge(c0, c1, dir);
    if (a >= b && c >= b)
        return IsOutsideAtEdge(c1, c2, dir);
    return IsOutsideAtEdge(c2, c0, dir);
}

} // namespace meshtools
