/*
 * Answers nearest-point queries against one or more triangle meshes. The constructor copies the
 * input triangles into one mesh with shared vertices, tags each face with the key of its input and
 * builds a search tree over the faces. Queries convert the point to double, search the tree with
 * the slot of the calling thread and convert the result back. When no face could be used there is
 * no tree, and queries measure to a stored reference point instead.
 */
#include "DistTool/DistToolMeshPoint.h"

#include "cadcam/IndexHashTable.h"
#include "cadcam/PointHash.h"
#include "misc/RunTime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace disttool {

namespace {


template <typename T>
dist::Vec3d ToVector(const cadcam::TPoint3d<T>& p)
{
    return dist::Vec3d(double(p.GetX()), double(p.GetY()), double(p.GetZ()));
}

template <typename T>
cadcam::TPoint3d<T> MeshPointToPoint(const dist::Vec3d& v)
{
    return cadcam::TPoint3d<T>(T(v.x), T(v.y), T(v.z));
}

bool IsFiniteMeshPoint(const dist::Vec3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Vertices of the distance-tool mesh by their exact coordinates.
template <typename T>
class DistToolMeshPoint<T>::VertexMap
{
public:
    // Keeps a reference, so the mesh must outlive the map. The table stores vertex indices only;
    // coordinates are read back from the mesh when entries are compared.
    explicit VertexMap(const dist::TriMesh& mesh_) : mesh(mesh_) {}

    // The vertex at exactly p, or newIndex after noting it as that vertex.
    std::pair<std::int32_t, bool> FindOrInsert(const dist::Vec3d& p, std::int32_t newIndex)
    {
        const auto hash = cadcam::PointHash()(cadcam::TPoint3d<double>(p.x, p.y, p.z));
        const auto found = table.FindOrInsert(
            hash,
            [&](std::uint32_t i) {
                const dist::Vec3d& q = mesh.point(dist::VertexHandle(std::int32_t(i)));
                return q.x == p.x && q.y == p.y && q.z == p.z;
            },
            std::uint32_t(newIndex));
        return {std::int32_t(found.first), found.second};
    }

private:
    const dist::TriMesh& mesh;
    cadcam::IndexHashTable table;
};

// The tree is given the address of this object's own mesh, which is filled before build is called.
// Null inputs are skipped throughout.
template <typename T>
DistToolMeshPoint<T>::DistToolMeshPoint(const MeshMap& meshes, int leafSize, int maxDepth, bool multiThread)
    : threadCount(misc::GetThreadSlotCount(multiThread)),
      tree(std::make_shared<dist::TriMeshBSPT<dist::TriMesh>>(&mesh))
{
    std::size_t triangles = 0;
    for (const auto& [key, input] : meshes)
        if (input)
            triangles += input->GetTriangleCount();
    // Reserves as many vertices as triangles, more than a closed mesh usually needs: a cube of 12
    // triangles has 8 vertices.
    mesh.reserve(triangles, triangles);

    // One map serves all inputs, so meshes that touch at exactly equal coordinates share vertices
    // there.
    VertexMap vertices(mesh);
    std::int32_t vertexCounter = 0;
    std::size_t faceCounter = 0;
    bool haveReference = false;
    for (const auto& [key, input] : meshes) {
        if (!input)
            continue;
        // Remembers the first triangle of the first input that has one, even if AddMesh then drops
        // it. Query falls back on it when no face remains.
        if (!haveReference && input->GetTriangleCount() > 0) {
            haveReference = true;
            referencePoint = ToVector(input->GetTrianglePoint0(0));
            referenceNormal = ToVector(static_cast<const cadcam::ContainerMesh<T>&>(*input).GetTriangleNormal(0));
        }
        AddMesh(*input, vertices, vertexCounter);
        // The counter runs on across the inputs, so only the faces just added get this key: if the
        // first mesh adds 12 faces and the second 4, faces 0 to 11 carry the first key and 12 to
        // 15 the second.
        for (; faceCounter < mesh.n_faces(); ++faceCounter)
            tree->add_face_handle(dist::FaceHandle(std::int32_t(faceCounter), key));
    }
    // A null tree is the mark by which the queries recognise that there are no faces.
    if (faceCounter == 0)
        tree.reset();
    else
        tree->build(leafSize, maxDepth, unsigned(threadCount));
}

// vertexCounter must equal the number of vertices in the mesh on entry, as it is the index the
// next new vertex will get.
template <typename T>
void DistToolMeshPoint<T>::AddMesh(const Mesh& input, VertexMap& vertices, std::int32_t& vertexCounter)
{
    for (std::size_t t = 0; t < input.GetTriangleCount(); ++t) {
        const dist::Vec3d corners[3] = {ToVector(input.GetTrianglePoint0(t)), ToVector(input.GetTrianglePoint1(t)),
                                  ToVector(input.GetTrianglePoint2(t))};
        std::int32_t h[3];
        for (int j = 0; j < 3; ++j) {
            const auto [index, added] = vertices.FindOrInsert(corners[j], vertexCounter);
            // The new vertex must be added before the next lookup, because the map already holds
            // its index and may read its coordinates from the mesh.
            if (added) {
                mesh.add_vertex(corners[j]);
                ++vertexCounter;
            }
            h[j] = index;
        }
        // Two corners with equal coordinates have the same index, so the triangle has no area and
        // is dropped. Vertices already added for it stay in the mesh, which keeps the counter in
        // step.
        if (h[0] == h[1] || h[1] == h[2] || h[0] == h[2])
            continue;
        if (!dist::IsUsableFace(corners[0], corners[1], corners[2]))
            continue;
        // Face handles keep the index in 25 bits.
        if (mesh.n_faces() >= std::size_t(dist::FaceHandle::maxFaces))
            throw std::length_error("Too many triangles for the distance calculator.");
        mesh.add_face(dist::VertexHandle(h[0]), dist::VertexHandle(h[1]), dist::VertexHandle(h[2]));
    }
}

template <typename T>
void DistToolMeshPoint<T>::ReservedOperation1(const Point&, Point&, Point&) const
{
    throw std::runtime_error("todo...");
}

template <typename T>
void DistToolMeshPoint<T>::ReservedOperation2(const Point&, Point&, Point&) const
{
    throw std::runtime_error("todo...");
}

// With a thread count of 4, threads 0 to 3 get their own number as slot and thread 4 gets an
// exception. The tree was built for the same count.
template <typename T>
unsigned DistToolMeshPoint<T>::GetThreadSlot() const
{
    const int n = GetOmpThreadNum();
    if (n < threadCount)
        return unsigned(n);
    throw std::logic_error("Initialized for smaller amount of threads.");
}

template <typename T>
typename dist::TriMeshBSPT<dist::TriMesh>::NearestResult DistToolMeshPoint<T>::Query(const Point& point) const
{
    const dist::Vec3d p = ToVector(point);
    if (!IsFiniteMeshPoint(p))
        throw std::invalid_argument("The distance of a point with a non-finite coordinate cannot be computed.");
    // The default face handle tells callers that no triangle belongs to this result. With the
    // reference point at the origin, a query at (3, 4, 0) returns 5.
    if (!tree)
        return {dist::FaceHandle(), (referencePoint - p).norm(), referencePoint, referenceNormal};
    return tree->nearest(p, GetThreadSlot());
}

// The outputs are written only after Query has returned, so an exception leaves them unchanged.
template <typename T>
T DistToolMeshPoint<T>::CalcDistance(const Point& point, Point& nearest, Point& normal) const
{
    const auto result = Query(point);
    nearest = MeshPointToPoint<T>(result.nearest);
    normal = MeshPointToPoint<T>(result.normal);
    return T(result.distance);
}

template <typename T>
T DistToolMeshPoint<T>::CalcDistance(const Point& point, Point& nearest) const
{
    const auto result = Query(point);
    nearest = MeshPointToPoint<T>(result.nearest);
    return T(result.distance);
}

template <typename T>
T DistToolMeshPoint<T>::CalcDistance(const Point& point) const
{
    Point scratch;
    return CalcDistance(point, scratch);
}

// Does not go through Query, so it repeats the check for finite coordinates.
template <typename T>
T DistToolMeshPoint<T>::CalcDistanceWithin(const Point& point, T lower, T upper) const
{
    const dist::Vec3d p = ToVector(point);
    if (!IsFiniteMeshPoint(p))
        throw std::invalid_argument("The distance of a point with a non-finite coordinate cannot be computed.");
    // Without a tree only the upper bound matters: a reference point 5 away with upper 2 gives 2.
    if (!tree)
        return std::min(T((referencePoint - p).norm()), upper);
    return T(tree->nearest_within(p, GetThreadSlot(), double(lower), double(upper)).distance);
}

template <typename T>
T DistToolMeshPoint<T>::CalcSquaredDistance(const Point& point) const
{
    const T d = CalcDistance(point);
    return d * d;
}

template <typename T>
T DistToolMeshPoint<T>::CalcDistanceWithTriangle(const Point& point, Point& nearest, Point& normal, Point& p0,
                                                 Point& p1, Point& p2) const
{
    const auto result = Query(point);
    nearest = MeshPointToPoint<T>(result.nearest);
    normal = MeshPointToPoint<T>(result.normal);
    // Preset to the nearest point, so the corners are defined even when no face is looked up.
    dist::Vec3d c0 = result.nearest, c1 = result.nearest, c2 = result.nearest;
    // Without a face (no tree, or nothing within reach) the corners are the
    // reported nearest point.
    if (tree && mesh.is_valid(result.face))
        tree->triangle_points(result.face, c0, c1, c2);
    p0 = MeshPointToPoint<T>(c0);
    p1 = MeshPointToPoint<T>(c1);
    p2 = MeshPointToPoint<T>(c2);
    return T(result.distance);
}

// The member templates are defined in this source, so other sources can link only against the
// types instantiated here; another scalar type needs its own line.
template class DistToolMeshPoint<double>;

// Uses the single key 0 for all faces. A null mesh is accepted and gives a calculator without a
// tree.
std::shared_ptr<DistToolMeshPoint<double>> MakeDistToolMeshPoint(const cadcam::TMesh<double>* mesh, int leafSize,
                                                                 int maxDepth)
{
    return std::make_shared<DistToolMeshPoint<double>>(DistToolMeshPoint<double>::MeshMap{{0, mesh}}, leafSize,
                                                       maxDepth, true);
}

std::shared_ptr<distcalc::G3dIDistCalcMesh<double>> MakeDistCalcMesh(const cadcam::TMesh<double>* mesh,
                                                                     bool proxyFlag, int leafSize, int maxDepth,
                                                                     bool multiThread)
{
    auto calculator = std::make_shared<DistToolMeshPoint<double>>(DistToolMeshPoint<double>::MeshMap{{0, mesh}},
                                                                  leafSize, maxDepth, multiThread);
    // The proxy takes over the only shared pointer to the calculator, so both are destroyed
    // together once the last user lets go of the proxy and its target.
    return std::make_shared<distcalc::G3dDistCalcMeshProxy<double>>(std::move(calculator), proxyFlag);
}

} // namespace disttool
