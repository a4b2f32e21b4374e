#include "OpenMeshUtils/TriangleTree.h"

#include "misc/FloatException.h"

#include <cfenv>
#if defined(__SSE2__) && defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cmath>
#include <limits>

namespace mh {

template <class MeshT>
RegTriangle<MeshT>::RegTriangle(const MeshT& mesh_, OpenMesh::FaceHandle face_) : face(face_), corners{}, mesh(&mesh_)
{
    std::size_t i = 0;
    for (auto v : mesh_.fv_range(face_)) {
        if (i == corners.size())
            break;
        corners[i++] = mesh_.point(v);
    }
}

template <class MeshT>
bool RegTriangle<MeshT>::ClosestPoint(const Point& p, Point& closest) const
{
    misc::FloatExceptionGuard guard(true);
    return Closest(p, closest);
}

// Whether the computation since the flags were last clear raised one of
// them, clearing them if so. Double arithmetic runs on SSE here, so its
// status register alone tells (the library calls cost more than the
// triangle).
inline bool RaisedAndCleared()
{
#if defined(__SSE2__) && defined(__x86_64__)
    constexpr unsigned sseTrapping = 0x1 | 0x4 | 0x8 | 0x10; // invalid, zero divide, overflow, underflow
    const unsigned csr = _mm_getcsr();
    if ((csr & sseTrapping) == 0)
        return false;
    _mm_setcsr(csr & ~0x3Fu);
    return true;
#else
    // The flags that a guard of FloatExceptionGuard(true) turns into exceptions.
    constexpr int trappingFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;
    if (std::fetestexcept(trappingFlags) == 0)
        return false;
    std::feclearexcept(FE_ALL_EXCEPT);
    return true;
#endif
}

template <class MeshT>
bool RegTriangle<MeshT>::Closest(const Point& p, Point& closest) const
{
    // Region-based closest point on the triangle B + s E0 + t E1. The
    // divisions are not guarded one by one: a degenerate triangle shows up
    // as a raised flag, tested once at the end. The flags are clear on
    // entry (a fresh guard, or a search scope that clears what it sees).
    const Point& base = corners[0];
    const Point e0 = corners[1] - base;
    const Point e1 = corners[2] - base;
    const Point d = base - p;
    const double a = OpenMesh::dot(e0, e0), b = OpenMesh::dot(e0, e1), c = OpenMesh::dot(e1, e1);
    const double dd = OpenMesh::dot(e0, d), e = OpenMesh::dot(e1, d);
    const double det = a * c - b * b;
    double s = b * e - c * dd;
    double t = b * dd - a * e;
    if (s + t <= det) {
        if (s >= 0 && t >= 0) {
            const double inverse = 1 / det;
            s *= inverse;
            t *= inverse;
        } else if (s >= 0) {
            t = 0;
            s = dd >= 0 ? 0 : (-dd >= a ? 1 : -dd / a);
        } else if (t >= 0) {
            s = 0;
            t = e >= 0 ? 0 : (-e >= c ? 1 : -e / c);
        } else if (dd < 0) {
            t = 0;
            s = -dd >= a ? 1 : -dd / a;
        } else {
            s = 0;
            t = e >= 0 ? 0 : (-e >= c ? 1 : -e / c);
        }
    } else {
        const double denom = a - 2 * b + c;
        if (s < 0) {
            const double tmp0 = b + dd, tmp1 = c + e;
            if (tmp1 > tmp0) {
                const double numer = tmp1 - tmp0;
                s = numer >= denom ? 1 : numer / denom;
                t = 1 - s;
            } else {
                s = 0;
                t = tmp1 <= 0 ? 1 : (e >= 0 ? 0 : -e / c);
            }
        } else if (t < 0) {
            const double tmp0 = b + e, tmp1 = a + dd;
            if (tmp1 > tmp0) {
                const double numer = tmp1 - tmp0;
                t = numer >= denom ? 1 : numer / denom;
                s = 1 - t;
            } else {
                t = 0;
                s = tmp1 <= 0 ? 1 : (dd >= 0 ? 0 : -dd / a);
            }
        } else {
            const double numer = c + e - b - dd;
            if (numer <= 0)
                s = 0;
            else
                s = numer >= denom ? 1 : numer / denom;
            t = 1 - s;
        }
    }
    // Stored through volatile so that the arithmetic is done before the
    // flags are read.
    volatile double result[3];
    for (int k = 0; k < 3; ++k)
        result[k] = base[k] + s * e0[k] + t * e1[k];
    if (RaisedAndCleared())
        return false;
    closest = Point(result[0], result[1], result[2]);
    return true;
}

template <class MeshT>
double RegTriangle<MeshT>::DistanceInScope(const Point& p, bool* ok) const
{
    Point closest;
    const bool found = Closest(p, closest);
    *ok = found;
    if (!found)
        return 0.0;
    const double d = (closest - p).norm();
    // What the length raises is no failure, but must not count against the next triangle.
    RaisedAndCleared();
    return d;
}

template <class MeshT>
double RegTriangle<MeshT>::Distance(const Point& p, bool* ok) const
{
    Point closest;
    const bool found = ClosestPoint(p, closest);
    if (ok != nullptr)
        *ok = found;
    return found ? (closest - p).norm() : 0.0;
}

template <class MeshT>
bool RegTriangle<MeshT>::IsOnLowerSide(int axis, double x) const
{
    for (auto v : mesh->fv_range(face))
        if (mesh->point(v)[axis] <= x)
            return true;
    return false;
}

template <class MeshT>
bool RegTriangle<MeshT>::IsOnUpperSide(int axis, double x) const
{
    for (auto v : mesh->fv_range(face))
        if (mesh->point(v)[axis] >= x)
            return true;
    return false;
}

template <class MeshT>
void RegTriangle<MeshT>::CurrentRange(std::array<double, 3>& min, std::array<double, 3>& max) const
{
    min.fill(std::numeric_limits<double>::infinity());
    max.fill(-std::numeric_limits<double>::infinity());
    for (auto v : mesh->fv_range(face))
        for (int k = 0; k < 3; ++k) {
            const double c = mesh->point(v)[k];
            if (c < min[std::size_t(k)])
                min[std::size_t(k)] = c;
            if (c > max[std::size_t(k)])
                max[std::size_t(k)] = c;
        }
}

template <class MeshT>
void RegTriangle<MeshT>::WidenBounds(std::array<double, 3>& min, std::array<double, 3>& max) const
{
    for (const Point& corner : corners)
        for (int k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], corner[k]);
            max[k] = std::max(max[k], corner[k]);
        }
}

template <class MeshT>
std::shared_ptr<TriangleTree<MeshT>> MakeTriangleTree(const MeshT& mesh, int maxDepth)
{
    std::vector<RegTriangle<MeshT>> records;
    records.reserve(mesh.n_faces());
    for (std::size_t i = 0; i < mesh.n_faces(); ++i)
        records.emplace_back(mesh, OpenMesh::FaceHandle(int(i)));
    auto tree = std::make_shared<TriangleTree<MeshT>>(maxDepth);
    tree->Build(records);
    return tree;
}

template class RegTriangle<OpenMesh::TriMesh_ArrayKernelT<MyTraits>>;
template std::shared_ptr<TriangleTree<OpenMesh::TriMesh_ArrayKernelT<MyTraits>>> MakeTriangleTree(const OpenMesh::TriMesh_ArrayKernelT<MyTraits>&, int);

} // namespace mh

namespace OpenMeshUtils {

template <class MeshT>
int CalcLevelForPointCount(const MeshT& mesh, std::uint64_t pointCount)
{
    const std::size_t faces = mesh.n_faces();
    if (faces == 0 || pointCount == 0)
        return 10;
    const int level = int(std::log(double(pointCount) / double(faces))) + 15;
    return std::clamp(level, 10, 20);
}

template int CalcLevelForPointCount(const OpenMesh::TriMesh_ArrayKernelT<MyTraits>&, std::uint64_t);

} // namespace OpenMeshUtils
