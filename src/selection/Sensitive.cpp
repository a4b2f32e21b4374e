/*
 * Holds the geometry tests for the entities that a pick finally lands on: triangles, segments and
 * cloud points. Triangle sets first collect candidates by box from their tree and then test each
 * one exactly, fetching its vertices through getTriangle. Meshes and faces bring a query into set
 * coordinates before calling the shared set code, which carries hit points back through the pose.
 * An edge delegates to a tree of segments, while a point cluster simply scans its points. Trees
 * are built in the constructors, so an entity answers queries as soon as it exists.
 */
#include "selection/Sensitive.h"

#include "selection/Math.h"

#include "visual/Camera.h"
#include "visual/Mesh.h"
#include "visual/Visual.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <omp.h>

#include <cmath>
#include <exception>
#include <functional>

namespace vtl::selection {

float pickTolerance(float distance)
{
    // The radius grows with distance so that it looks the same on screen: a pixel covering 0.2
    // units gives a radius of 1 unit.
    if (const auto pixel = pixelSizeAt(distance))
        return 5 * *pixel;
    return 5.0f;
}

namespace {

// A triangle lying in an axis plane would have a box without thickness; the widening gives it
// some, so rounding in a box test does not lose it. The centre is refreshed last, once the extents
// are final.
visual::Box widenedBox(const rob::Posf& a, const rob::Posf& b, const rob::Posf& c)
{
    visual::Box box;
    box.addPoint(a);
    box.addPoint(b);
    box.addPoint(c);
    box.expand();
    box.updateCenter();
    return box;
}

} // namespace

SensitiveValuedTriangle::SensitiveValuedTriangle(const rob::Posf& p0, const rob::Posf& p1, const rob::Posf& p2)
    : SensitiveTriangle(1), vertices{p0, p1, p2}
{
    box = widenedBox(p0, p1, p2);
}

// --- Triangle set ------------------------------------------------------------

void SensitiveTriangleSet::addTriangle(std::uint32_t index, const rob::Posf& a, const rob::Posf& b, const rob::Posf& c)
{
    // Only the number is kept. The vertices serve the box here and are read again by getTriangle,
    // so the number must stay valid in the source mesh.
    auto* triangle = new SensitiveIndexedTriangle(index);
    triangle->box = widenedBox(a, b, c);
    add(triangle);
}

// The watertight ray-triangle test: the ray is sheared onto its own axis once,
// and each triangle's edge functions must not differ in sign.
Result SensitiveTriangleSet::select(const visual::Ray& ray) const
{
    Result result;
    std::vector<BVHPrimitive*> hits;
    tree.rayQuery(ray, hits);
    if (hits.empty())
        return result;

    const rob::Vec3f& s = ray.direction;
    const float ax = std::abs(s.x), ay = std::abs(s.y), az = std::abs(s.z);
    // kz is the axis along which the ray runs most, so the divisions by s[kz] use the largest
    // component and are defined for any non-zero direction. For (0, 0.6, 0.8) kz is 2, sy is -0.75
    // and sz is 1.25; the ray's point (0, 3, 4) shears to y = 3 - 0.75 * 4 = 0, and its t is 1.25
    // * 4 = 5.
    const unsigned kz = (ax > ay && ax > az) ? 0 : (ay >= ax && ay > az) ? 1 : 2;
    const unsigned kx = (kz + 1) % 3, ky = (kx + 1) % 3;
    const float sx = -s[kx] / s[kz], sy = -s[ky] / s[kz], sz = 1 / s[kz];

    for (const BVHPrimitive* p : hits) {
        const rob::Trianglef tri = getTriangle(p);
        // With the ray's origin subtracted and the shear applied, the ray becomes the point (0, 0)
        // in the kx, ky plane, and the question is whether the flattened triangle contains it.
        const rob::Vec3f a = tri.p1 - ray.origin, b = tri.p2 - ray.origin, c = tri.p3 - ray.origin;
        const float axs = a[kx] + sx * a[kz], ays = a[ky] + sy * a[kz];
        const float bxs = b[kx] + sx * b[kz], bys = b[ky] + sy * b[kz];
        const float cxs = c[kx] + sx * c[kz], cys = c[ky] + sy * c[kz];
        // Each value is twice the signed area that the origin spans with the edge opposite p1, p2
        // or p3. For the flattened corners (1, 0), (-1, 1), (-1, -1) they are 2, 1 and 1, which
        // gives weights of 0.5, 0.25 and 0.25. Reversed winding flips all three signs together, so
        // both sides of a triangle can be hit.
        const float u = bxs * cys - bys * cxs;
        const float v = cxs * ays - cys * axs;
        const float w = axs * bys - ays * bxs;
        // Edge functions of mixed signs miss; zeros count with either sign, so
        // a ray through the common edge of two triangles hits at least one of
        // them and a face has no crack along its triangulation.
        if ((u < 0 || v < 0 || w < 0) && (u > 0 || v > 0 || w > 0))
            continue;
        const float det = u + v + w;
        // The sum is zero when the triangle is seen edge-on or has no area; the weights below
        // could not be divided out.
        if (det == 0)
            continue;
        const float b0 = u / det, b1 = v / det, b2 = w / det;
        const float t = sz * a[kz] * b0 + sz * b[kz] * b1 + sz * c[kz] * b2;
        // Keeping only a smaller depth makes the nearest triangle win whatever order the tree
        // returned them in.
        if (t > 0 && t < result.depth) {
            result.hit = true;
            result.depth = t;
            // The point is blended from the vertices, which keeps it on the triangle, where
            // stepping along the ray would add the rounding of t. It then goes through the pose
            // into the owner's coordinates.
            const rob::Posf local(tri.p1.x * b0 + tri.p2.x * b1 + tri.p3.x * b2,
                                  tri.p1.y * b0 + tri.p2.y * b1 + tri.p3.y * b2,
                                  tri.p1.z * b0 + tri.p2.z * b1 + tri.p3.z * b2);
            result.localPoint = pose * local;
            result.point = result.localPoint;
        }
    }
    return result;
}

Result SensitiveTriangleSet::sense(const rob::Trianglef& triangle) const
{
    Result result;
    std::vector<BVHPrimitive*> hits;
    tree.triangleQuery(triangle, hits);
    for (const BVHPrimitive* p : hits) {
        if (Math::Intersect(getTriangle(p), triangle)) {
            result.hit = true;
            // Only yes or no is asked, so the first triangle that meets it settles the answer.
            break;
        }
    }
    return result;
}

Result SensitiveTriangleSet::sense(const rob::LineTemplate<float>& segment) const
{
    Result result;
    std::vector<BVHPrimitive*> hits;
    tree.lineQuery(segment, hits);
    for (const BVHPrimitive* p : hits) {
        const Result r = Math::Intersect(segment, getTriangle(p));
        // Depth is a fraction of the segment, so it needs no conversion between set and owner
        // coordinates; only the point does.
        if (r.hit && result.depth > r.depth) {
            result.hit = true;
            result.depth = r.depth;
            result.point = pose * r.point;
        }
    }
    return result;
}

void SensitiveTriangleSet::query(const visual::Box& box, Visitor visitor) const
{
    // Checked before the tree is searched, so an empty visitor throws even when no triangle
    // overlaps the box.
    if (!visitor)
        throw std::bad_function_call();
    std::vector<BVHPrimitive*> hits;
    tree.boxQuery(box, hits);
    // The count is signed because some OpenMP implementations accept only signed loop counters.
    const auto count = static_cast<std::int64_t>(hits.size());
    // A visitor's exception must not leave the parallel region: the first one
    // is kept and thrown once every call has returned. A few triangles are
    // not worth waking the thread team.
    std::exception_ptr failure;
#pragma omp parallel for schedule(static) if (count > 256)
    for (std::int64_t i = 0; i < count; ++i) {
        try {
            // The cast holds because a set's primitives come from addTriangle, which makes only
            // indexed triangles.
            visitor(static_cast<const SensitiveIndexedTriangle*>(hits[std::size_t(i)])->triangleIndex);
        } catch (...) {
#pragma omp critical(vtl_selection_query)
            // Several threads may fail at once; the critical section makes the check and the store
            // a single step.
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

// --- Mesh --------------------------------------------------------------------

SensitiveMesh::SensitiveMesh(const visual::Mesh* mesh, visual::Visual* visual, const rob::PoseTemplate<float>& pose)
    : mesh(mesh), visual(visual)
{
    // The flag `transformed` is not set here: the methods of a mesh apply inversePose in every
    // case.
    this->pose = pose;
    inversePose = pose.inverse();
    // This box is in the owner's coordinates, while the boxes of the triangles below stay in mesh
    // coordinates. A mesh without valid bounds leaves it as constructed.
    if (mesh->getBoundingBox().isValid())
        box = mesh->getBoundingBox().transformed(pose);
    const auto count = static_cast<std::uint32_t>(mesh->getTriangleCount());
    primitives.reserve(count);
    // Triangle i owns three consecutive indices: triangle 2 uses indices 6, 7 and 8.
    for (std::uint32_t i = 0; i < count; ++i)
        addTriangle(i, mesh->getVertex(mesh->getIndex(3 * i)), mesh->getVertex(mesh->getIndex(3 * i + 1)),
                    mesh->getVertex(mesh->getIndex(3 * i + 2)));
    buildTree();
}

rob::Trianglef SensitiveMesh::getTriangle(const BVHPrimitive* primitive) const
{
    // Vertices are read from the mesh on every call, so the mesh has to outlive this entity.
    const std::uint32_t k = static_cast<const SensitiveIndexedTriangle*>(primitive)->triangleIndex;
    return rob::Trianglef(mesh->getVertex(mesh->getIndex(3 * k)), mesh->getVertex(mesh->getIndex(3 * k + 1)),
                          mesh->getVertex(mesh->getIndex(3 * k + 2)));
}

Result SensitiveMesh::select(const visual::Ray& ray)
{
    // The returned point is already in the owner's coordinates, as the set applied the pose.
    Result r = SensitiveTriangleSet::select(ray.transformed(inversePose));
    if (r.hit)
        r.visual = visual;
    return r;
}

Result SensitiveMesh::sense(const rob::LineTemplate<float>& segment)
{
    // The class name in front is needed: an unqualified call would find this same override again.
    return SensitiveTriangleSet::sense(segment.transformed(inversePose));
}

Result SensitiveMesh::sense(const rob::Trianglef& triangle)
{
    return SensitiveTriangleSet::sense(triangle.transformed(inversePose));
}

void SensitiveMesh::query(const visual::Box& box, BVHPrimitive::Visitor visitor)
{
    SensitiveTriangleSet::query(box.transformed(inversePose), std::move(visitor));
}

// --- Face --------------------------------------------------------------------

struct SensitiveFace::Triangulation
{
    // The handle is reference-counted and keeps the triangulation alive for as long as getTriangle
    // may read it.
    Handle(Poly_Triangulation) mesh;
};

SensitiveFace::SensitiveFace(const TopoDS_Face& f, int faceIndex)
    : faceIndex(faceIndex), face(MakeFacePtr(f)), triangulation(std::make_unique<Triangulation>())
{
    // Open CASCADE stores the nodes without the face's location, so the location becomes the pose
    // of the set.
    const TopLoc_Location& location = f.Location();
    if (!location.IsIdentity()) {
        transformed = true;
        pose = visual::GP_Trsf2Posef(location.Transformation());
        inversePose = pose.inverse();
    }
    // The location returned here is the one already taken into the pose; applying it again would
    // move the face twice.
    TopLoc_Location ignored;
    triangulation->mesh = BRep_Tool::Triangulation(f, ignored);
    // The tree is left without a root, which select and sense check before searching.
    if (triangulation->mesh.IsNull())
        return;
    const Poly_Triangulation& mesh = *triangulation->mesh;
    primitives.reserve(std::size_t(mesh.NbTriangles()));
    // Triangles and nodes count from 1. A triangle that is left out keeps its number: if the
    // second of three is dropped, 1 and 3 remain, so getTriangle can pass the number straight
    // back.
    for (int i = 1; i <= mesh.NbTriangles(); ++i) {
        int n[3];
        mesh.Triangle(i).Get(n[0], n[1], n[2]);
        rob::Posf p[3];
        bool finite = true;
        for (int j = 0; j < 3; ++j) {
            const gp_Pnt node = mesh.Node(n[j]);
            p[j] = rob::Posf(float(node.X()), float(node.Y()), float(node.Z()));
            // Tested after the narrowing to float, so a double too large for a float is caught as
            // well.
            finite = finite && std::isfinite(p[j].x) && std::isfinite(p[j].y) && std::isfinite(p[j].z);
        }
        if (finite)
            addTriangle(std::uint32_t(i), p[0], p[1], p[2]);
    }
    buildTree();
    if (tree.root) {
        // The root's box is in set coordinates and has to be carried into the owner's when the
        // face is located.
        box = tree.root->box;
        if (transformed)
            box.transform(pose);
    }
}

// Defined here because the unique_ptr needs the complete Triangulation type to delete it.
SensitiveFace::~SensitiveFace() = default;

rob::Trianglef SensitiveFace::getTriangle(const BVHPrimitive* primitive) const
{
    const Poly_Triangulation& mesh = *triangulation->mesh;
    int n[3];
    mesh.Triangle(int(static_cast<const SensitiveIndexedTriangle*>(primitive)->triangleIndex)).Get(n[0], n[1], n[2]);
    auto node = [&mesh](int i) {
        const gp_Pnt p = mesh.Node(i);
        return rob::Posf(float(p.X()), float(p.Y()), float(p.Z()));
    };
    return rob::Trianglef(node(n[0]), node(n[1]), node(n[2]));
}

Result SensitiveFace::select(const visual::Ray& ray)
{
    if (!tree.root)
        return {};
    Result r = SensitiveTriangleSet::select(transformed ? ray.transformed(inversePose) : ray);
    // The face is set on a miss too, so a caller must look at hit and not at face.
    r.face = face;
    return r;
}

Result SensitiveFace::sense(const rob::LineTemplate<float>& segment)
{
    if (!tree.root)
        return {};
    Result r = SensitiveTriangleSet::sense(transformed ? segment.transformed(inversePose) : segment);
    r.face = face;
    return r;
}

Result SensitiveFace::sense(const rob::Trianglef& triangle)
{
    if (!tree.root)
        return {};
    Result r = SensitiveTriangleSet::sense(transformed ? triangle.transformed(inversePose) : triangle);
    r.face = face;
    return r;
}

// --- Segments and edges ------------------------------------------------------

SensitiveLine::SensitiveLine(const rob::Posf& start, const rob::Posf& end) : start(start), end(end)
{
    rob::Vec3f d = end - start;
    // A segment too short to have a direction is treated as running along x, which avoids dividing
    // by zero.
    d = d.length() > 1e-6f ? d * (1 / d.length()) : rob::Vec3f(1, 0, 0);
    // The helper axis must not be parallel to d, or the cross product would vanish. For d = (1, 0,
    // 0) it is y, which gives u = (0, 0, 1) and v = (0, -1, 0).
    const rob::Vec3f a = std::abs(d.x) < 0.9f ? rob::Vec3f(1, 0, 0) : rob::Vec3f(0, 1, 0);
    rob::Vec3f u = d.cross(a);
    u = u.length() > 1e-6f ? u * (1 / u.length()) : rob::Vec3f(0, 1, 0);
    const rob::Vec3f v = d.cross(u);
    // The tolerance at a far distance, so the box holds the segment at every
    // nearer one without asking the camera at each pick.
    const float r = pickTolerance(10000);
    // The corners form a beam around the segment, widened sideways only. With a radius of 5, the
    // segment from (0, 0, 0) to (10, 0, 0) gets a box of 0 to 10 in x and -5 to 5 in y and z.
    for (const float su : {-r, r}) {
        for (const float sv : {-r, r}) {
            const rob::Vec3f o = u * su + v * sv;
            box.addPoint(start + o);
            box.addPoint(end + o);
        }
    }
    box.updateCenter();
}

// The closest points of the segment and the ray; the segment is hit when they
// lie within the pick tolerance at that distance.
Result SensitiveLine::select(const visual::Ray& ray)
{
    const rob::Vec3f& s = ray.direction;
    const rob::Vec3f e1 = end - start;
    const rob::Vec3f w = ray.origin - start;
    // t runs along the ray and u along the segment. For a ray from (3, 1, 10) towards (0, 0, -1)
    // and a segment from (0, 0, 0) to (10, 0, 0), den is 100, t is 10 and u is 0.3: the closest
    // points are (3, 0, 0) and (3, 1, 0), 1 apart. With a tolerance of 5 that is a hit at depth
    // 7.5.
    const float a = s.dot(s), b = s.dot(e1), c = e1.dot(e1), d = s.dot(w), e = e1.dot(w);
    const float den = a * c - b * b;
    float t = 0, u = 0;
    // Parallel lines or a zero-length segment have no unique solution, so the ray's origin is
    // projected onto the segment instead, or the start is taken if there is no length.
    if (den < 1e-6f) {
        u = c > 0 ? std::clamp(e / c, 0.0f, 1.0f) : 0.0f;
        t = a < 1e-6f ? 0.0f : std::max(0.0f, (b * u - d) / a);
    } else {
        t = (b * e - c * d) / den;
        u = (a * e - b * d) / den;
        // Outside its range, one parameter is fixed at the limit and the other is solved again;
        // merely clamping both would not give the closest pair. Here c cannot be zero, since den
        // would then be zero too.
        if (t < 0) {
            t = 0;
            u = std::clamp(e / c, 0.0f, 1.0f);
        } else if (u < 0) {
            u = 0;
            t = std::max(0.0f, -d / a);
        } else if (u > 1) {
            u = 1;
            t = std::max(0.0f, (b - d) / a);
        }
    }
    const rob::Posf q = start + e1 * u;
    const rob::Posf r = ray.origin + s * t;
    const float tol = pickTolerance(q.distance(ray.origin));
    Result result;
    if (q.squaredDistance(r) >= tol * tol)
        return result;
    result.hit = true;
    // Half the tolerance nearer than the closest point, so a segment drawn
    // on a face wins over the face.
    result.depth = t - 0.5f * tol;
    result.point = q;
    // Weights the ends by the distance to the opposite one, which gives the closest point again:
    // distances of 3 and 7 make 0.7 of the start and 0.3 of the end.
    const float ds = start.distance(q), de = end.distance(q), l = ds + de;
    result.localPoint = l <= 1e-6f ? start : rob::Posf(start * (de / l) + end * (ds / l));
    return result;
}

SensitiveEdge::SensitiveEdge(const rob::PoseTemplate<float>& visualPose, std::span<const rob::Posf> points,
                             const TopoDS_Edge& e)
    : edge(MakeEdgePtr(e))
{
    if (!visualPose.isIdentity()) {
        transformed = true;
        pose = visualPose;
        inversePose = visualPose.inverse();
    }
    // front() and subspan(1) need at least one point; a single point makes no segment.
    if (!points.empty()) {
        rob::Posf last = points.front();
        for (const rob::Posf& p : points.subspan(1)) {
            // Compared with the last point kept, not the previous one, so a run of tiny steps
            // still yields a segment once it has moved far enough.
            if (p.distance(last) < 1e-6f)
                continue;
            add(new SensitiveLine(last, p));
            last = p;
        }
    }
    buildTree();
    if (tree.root) {
        box = tree.root->box;
        if (transformed)
            box.transform(pose);
    }
}

SensitiveEdge::SensitiveEdge(const visual::Visual* visual, std::span<const rob::Posf> points, const TopoDS_Edge& e)
    : SensitiveEdge(visual->getPose(), points, e)
{
}

Result SensitiveEdge::select(const visual::Ray& ray)
{
    Result r = PrimitiveContainer::select(ray.transformed(inversePose));
    if (r.hit) {
        // SensitiveLine leaves localPoint in the edge's drawing coordinates; the pose carries it
        // into those of the visual's parent.
        r.point = pose * r.localPoint;
        r.edge = edge;
    }
    return r;
}

// --- Points ------------------------------------------------------------------

SensitivePoints::SensitivePoints(visual::Visual* visual, std::span<const rob::Posf> points,
                                 std::vector<std::uint32_t> indices)
    : indices(std::move(indices)), visual(visual), points(points)
{
}

// Only points in front of the ray's origin count: a point behind the eye is
// not under the cursor.
Result SensitivePoints::select(const visual::Ray& ray)
{
    Result result;
    // A plain scan, as the cluster has no tree of its own.
    for (const std::uint32_t k : indices) {
        const rob::Posf& p = points[k];
        if (Math::DistancePointLine(p, ray.origin, ray.direction) >= 3.0f)
            continue;
        if ((p - ray.origin).dot(ray.direction) < 0)
            continue;
        const float depth = p.distance(ray.origin);
        // The first accepted point counts whatever depth the empty result holds; after that only a
        // strictly nearer one replaces it, so the earlier of two equal points stays.
        if (!result.hit || result.depth > depth) {
            result.hit = true;
            // The number refers to the whole cloud's list, not to the position within this
            // cluster.
            result.index = k;
            result.point = p;
            result.localPoint = p;
            result.visual = visual;
            result.depth = depth;
        }
    }
    return result;
}

} // namespace vtl::selection
