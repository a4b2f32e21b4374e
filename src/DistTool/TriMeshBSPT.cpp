#include "DistTool/TriMeshBSPT.h"

#include <Eigen/Eigenvalues>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <type_traits>
#include <stdexcept>

namespace dist {

namespace {

// The first bound of a slot: the largest single-precision value, as the
// warm start of a fresh slot.
constexpr double firstBound = 3.4028234663852886e38;

// Axes from the covariance of the points about their mean (a Gaussian
// fit), centre and extents from the extreme projections on them. The
// extents get a little slack so that rounding never puts a corner outside.
template <typename Faces>
OrientedBox FitBox(const Faces& faces)
{
    const double count = 3.0 * double(faces.size());
    Eigen::Vector3d mean = Eigen::Vector3d::Zero();
    for (const auto& f : faces)
        for (const Vec3d& p : f.corner)
            mean += Eigen::Vector3d(p.x, p.y, p.z);
    mean /= count;
    Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
    for (const auto& f : faces)
        for (const Vec3d& p : f.corner) {
            const Eigen::Vector3d d = Eigen::Vector3d(p.x, p.y, p.z) - mean;
            covariance += d * d.transpose();
        }
    covariance /= count;
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(covariance);
    Eigen::Matrix3d axes = Eigen::Matrix3d::Identity();
    if (solver.info() == Eigen::Success && solver.eigenvectors().allFinite())
        axes = solver.eigenvectors();

    OrientedBox box;
    Vec3d center(mean.x(), mean.y(), mean.z());
    for (int i = 0; i < 3; ++i) {
        const Vec3d axis(axes(0, i), axes(1, i), axes(2, i));
        double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
        for (const auto& f : faces)
            for (const Vec3d& p : f.corner) {
                const double t = dot(axis, p - Vec3d(mean.x(), mean.y(), mean.z()));
                low = std::min(low, t);
                high = std::max(high, t);
            }
        box.axis[i] = axis;
        center += axis * (0.5 * (low + high));
        box.extent[i] = 0.5 * (high - low);
        box.extent[i] += 1e-12 * std::max(1.0, box.extent[i] + std::fabs(0.5 * (low + high)));
    }
    // Slack for the distance of the centre from the mean as well.
    const double reach = (center - Vec3d(mean.x(), mean.y(), mean.z())).norm();
    for (double& e : box.extent)
        e += 1e-12 * reach;
    box.center = center;
    return box;
}

// The squared distance from p to the axis-aligned box, a little lowered:
// rounding must not let it pass a face that rounds level with the best.
inline double BoundsSqrDistance(const Vec3d& p, const Vec3d& low, const Vec3d& high)
{
    double sum = 0;
    for (int a = 0; a < 3; ++a) {
        const double below = low[a] - p[a], above = p[a] - high[a];
        const double d = below > 0 ? below : above > 0 ? above : 0;
        sum += d * d;
    }
    return sum * (1 - 1e-12);
}

} // namespace

template <typename Mesh>
TriMeshBSPT<Mesh>::~TriMeshBSPT() = default;

template <typename Mesh>
TriMeshBSPT<Mesh>::CacheBlock::CacheBlock(std::size_t entries) : bytes(std::max<std::size_t>(entries, 1) * sizeof(CacheEntry))
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    data = static_cast<CacheEntry*>(p);
}

template <typename Mesh>
TriMeshBSPT<Mesh>::CacheBlock::~CacheBlock()
{
    munmap(data, bytes);
}

template <typename Mesh>
void TriMeshBSPT<Mesh>::prepare_face_data(FaceHandle fh)
{
    Vec3d p0, p1, p2;
    triangle_points(fh, p0, p1, p2);
    const_cast<Mesh*>(mesh)->face(fh).data.init(p0, p1, p2);
}

template <typename Mesh>
void TriMeshBSPT<Mesh>::triangle_points(FaceHandle fh, Vec3d& p0, Vec3d& p1, Vec3d& p2) const
{
    const auto& f = mesh->face(fh);
    p0 = mesh->point(f.v[0]);
    p1 = mesh->point(f.v[1]);
    p2 = mesh->point(f.v[2]);
}

template <typename Mesh>
double TriMeshBSPT<Mesh>::sqr_distance(FaceHandle fh, const Vec3d& p, Vec3d& nearest) const
{
    const auto& f = mesh->face(fh);
    return PointTriangleSqrDistance(p, mesh->point(f.v[0]), mesh->point(f.v[1]), mesh->point(f.v[2]), f.data,
                                    nearest);
}

template <typename Mesh>
double TriMeshBSPT<Mesh>::box_sqr_distance(const Vec3d& p, const OrientedBox& box)
{
    Vec3d v = p - box.center;
    double t[3];
    for (int i = 0; i < 3; ++i)
        t[i] = dot(box.axis[i], v);
    for (int i = 0; i < 3; ++i) {
        const double e = box.extent[i];
        if (t[i] <= -e)
            v += box.axis[i] * e;
        else if (t[i] >= e)
            v -= box.axis[i] * e;
        else
            v -= box.axis[i] * t[i];
    }
    return dot(v, v);
}

template <typename Mesh>
void TriMeshBSPT<Mesh>::build(int leafSize, int maxDepth, unsigned threadCount)
{
    root.reset();
    caches.clear();
    cacheEntries = 0;
    root = std::make_unique<Node>();
    std::vector<BuildFace> faces(inputFaces.size());
    for (std::size_t i = 0; i < inputFaces.size(); ++i) {
        prepare_face_data(inputFaces[i]);
        faces[i].face = inputFaces[i];
        triangle_points(inputFaces[i], faces[i].corner[0], faces[i].corner[1], faces[i].corner[2]);
    }
    inputFaces = {};
    // Nodes pass on the indices of their faces, not the faces.
    std::vector<std::uint32_t> indices(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i)
        indices[i] = static_cast<std::uint32_t>(i);
    // Subtrees are built as tasks: they run on the team of an enclosing
    // parallel region, and one after the other without one.
    build_node(*root, faces, std::move(indices), leafSize, std::max(maxDepth, 0));
#pragma omp taskwait
    // The leaves' cache entries in depth-first order, lower child first.
    std::vector<Node*> stack{root.get()};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (node->is_leaf()) {
            node->cacheOffset = cacheEntries;
            cacheEntries += node->faces.size();
        } else {
            stack.push_back(node->upper.get());
            stack.push_back(node->lower.get());
        }
    }
    static_assert(std::is_trivially_default_constructible_v<CacheEntry>);
    for (unsigned t = 0; t < threadCount; ++t)
        caches.push_back(std::make_unique<CacheBlock>(cacheEntries));
    threadRecords.assign(threadCount, ThreadRecord());
}

template <typename Mesh>
void TriMeshBSPT<Mesh>::build_node(Node& node, const std::vector<BuildFace>& all, std::vector<std::uint32_t> faces,
                                   int leafSize, int depth)
{
    const std::size_t n = faces.size();
    std::vector<double> coordinates(3 * n);
    if (n > 0) {
        node.low = node.high = all[faces[0]].corner[0];
        for (std::uint32_t id : faces)
            for (const Vec3d& c : all[id].corner)
                for (int a = 0; a < 3; ++a) {
                    node.low[a] = std::min(node.low[a], c[a]);
                    node.high[a] = std::max(node.high[a], c[a]);
                }
    }

    // The median corner coordinate per axis, how many faces straddle it and
    // how many go to each side. The split takes the axis with the fewest
    // straddling faces among those that divide the faces: on a flat mesh the
    // axis across its plane sends every face up, and a rule blind to that
    // would keep the whole mesh in one leaf.
    double median[3];
    std::size_t straddling[3], lowerCounts[3], upperCounts[3];
    for (int a = 0; a < 3; ++a) {
        for (std::size_t i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                coordinates[3 * i + std::size_t(k)] = all[faces[i]].corner[k][a];
        const auto middle = coordinates.begin() + std::ptrdiff_t(3 * n / 2);
        if (n > 0)
            std::nth_element(coordinates.begin(), middle, coordinates.end());
        median[a] = n > 0 ? *middle : 0;
        straddling[a] = lowerCounts[a] = upperCounts[a] = 0;
        for (std::uint32_t id : faces) {
            const BuildFace& f = all[id];
            const double c0 = f.corner[0][a], c1 = f.corner[1][a], c2 = f.corner[2][a];
            const bool low = c0 < median[a] || c1 < median[a] || c2 < median[a];
            const bool high = c0 >= median[a] || c1 >= median[a] || c2 >= median[a];
            straddling[a] += low && high;
            lowerCounts[a] += low;
            upperCounts[a] += high;
        }
    }
    const auto divides = [&](int a) {
        return double(lowerCounts[a]) / double(n) <= maxChildShare && double(upperCounts[a]) / double(n) <= maxChildShare;
    };
    int axis = -1;
    for (int a = 0; a < 3; ++a)
        if (divides(a) && (axis < 0 || straddling[a] < straddling[axis]))
            axis = a;
    // No axis divides: the node stays a leaf, split as the fewest straddling faces would have it.
    const bool divided = axis >= 0;
    if (!divided) {
        axis = 0;
        for (int a = 1; a < 3; ++a)
            if (straddling[a] < straddling[axis])
                axis = a;
    }
    node.splitValue = median[axis];
    node.splitAxis = static_cast<std::int8_t>(axis);

    const double m = median[axis];
    const std::size_t lowerCount = lowerCounts[axis], upperCount = upperCounts[axis];

    const bool leaf = depth == 0 || n <= std::size_t(std::max(leafSize, 0)) || !divided;
    if (leaf) {
        node.faces.resize(n);
        node.spheres.resize(n);
        std::vector<BuildFace> leafFaces(n);
        for (std::size_t i = 0; i < n; ++i) {
            leafFaces[i] = all[faces[i]];
            node.faces[i] = leafFaces[i].face;
            const Vec3d* c = leafFaces[i].corner;
            const Vec3d center = (c[0] + c[1] + c[2]) * (1.0 / 3.0);
            const double radius =
                std::sqrt(std::max({(c[0] - center).sqrnorm(), (c[1] - center).sqrnorm(), (c[2] - center).sqrnorm()}));
            // Slack, so rounding never lets the sphere cut into the face.
            node.spheres[i] = {center, radius * (1 + 1e-9) + 1e-300};
        }
        node.groups.resize((n + groupFaces - 1) / groupFaces);
        for (std::size_t i = 0; i < n; ++i) {
            FaceGroup& g = node.groups[i / groupFaces];
            if (i % groupFaces == 0)
                g.low = g.high = g.corner = leafFaces[i].corner[0];
            for (const Vec3d& c : leafFaces[i].corner)
                for (int a = 0; a < 3; ++a) {
                    g.low[a] = std::min(g.low[a], c[a]);
                    g.high[a] = std::max(g.high[a], c[a]);
                }
        }
        if (n > 0)
            node.box = FitBox(leafFaces);
        return;
    }

    std::vector<std::uint32_t> lowerFaces, upperFaces;
    lowerFaces.reserve(lowerCount);
    upperFaces.reserve(upperCount);
    for (std::uint32_t id : faces) {
        const BuildFace& f = all[id];
        const double c0 = f.corner[0][axis], c1 = f.corner[1][axis], c2 = f.corner[2][axis];
        if (c0 < m || c1 < m || c2 < m)
            lowerFaces.push_back(id);
        if (c0 >= m || c1 >= m || c2 >= m)
            upperFaces.push_back(id);
    }
    faces = {};
    coordinates = {};
    node.faces = {};
    node.lower = std::make_unique<Node>();
    node.upper = std::make_unique<Node>();
    node.lower->parent = &node;
    node.upper->parent = &node;
    // Large subtrees become tasks; small ones cost less than a task.
    constexpr std::size_t taskFaces = 4096;
    Node* lowerNode = node.lower.get();
    if (lowerCount >= taskFaces) {
#pragma omp task default(none) firstprivate(lowerNode, leafSize, depth) shared(lowerFaces, all)
        build_node(*lowerNode, all, std::move(lowerFaces), leafSize, depth - 1);
    } else {
        build_node(*lowerNode, all, std::move(lowerFaces), leafSize, depth - 1);
    }
    build_node(*node.upper, all, std::move(upperFaces), leafSize, depth - 1);
#pragma omp taskwait
}

template <typename Mesh>
typename TriMeshBSPT<Mesh>::NearestResult TriMeshBSPT<Mesh>::nearest(const Vec3d& p, unsigned slot)
{
    return nearest_within(p, slot, -1, std::numeric_limits<double>::infinity());
}

template <typename Mesh>
typename TriMeshBSPT<Mesh>::NearestResult TriMeshBSPT<Mesh>::nearest_within(const Vec3d& p, unsigned slot,
                                                                            double lower, double upper)
{
    // Slots are sized at build time; a slot beyond them would write past
    // every per-slot array.
    if (slot >= threadRecords.size())
        throw std::logic_error("Initialized for smaller amount of threads.");
    ThreadRecord& record = threadRecords[slot];
    QueryState state;
    state.point = p;
    state.face = FaceHandle();
    // A slot whose last query found nothing starts afresh: its record holds
    // no face that would meet a warm-start bound.
    if (record.firstQuery || record.face.value < 0) {
        state.bestSqrDistance = firstBound;
        state.bestDistance = std::sqrt(firstBound);
        record.firstQuery = false;
    } else {
        const double warm = (record.nearest - p).sqrnorm();
        if (lower > 0 && warm < lower * lower) {
            record.faceTests = 0;
            return {record.face, std::sqrt(warm), record.nearest, record.normal};
        }
        // Raised a little so that rounding cannot reject the previous face.
        state.bestSqrDistance = warm + 1e-6;
        state.bestDistance = std::sqrt(state.bestSqrDistance);
        state.face = record.face;
        state.nearest = record.nearest;
        state.normal = record.normal;
    }
    if (upper * upper < state.bestSqrDistance) {
        state.bestSqrDistance = upper * upper;
        state.bestDistance = upper;
        state.face = FaceHandle();
    }
    if (lower > 0)
        state.stopBelowSqr = lower * lower;
    record.faceTests = 0;
    if (root)
        search(*root, state, slot);
    if (state.face.value < 0) {
        if (std::isfinite(upper))
            return {state.face, upper, p, Vec3d(0, 0, 0)};
        state.nearest = p;
        state.normal = Vec3d(0, 0, 0);
    }
    record.nearest = state.nearest;
    record.normal = state.normal;
    record.face = state.face;
    return {state.face, state.bestDistance, state.nearest, state.normal};
}

template <typename Mesh>
void TriMeshBSPT<Mesh>::search(Node& node, QueryState& state, unsigned slot)
{
    if (state.stopped)
        return;
    const Vec3d& p = state.point;
    if (BoundsSqrDistance(p, node.low, node.high) > state.bestSqrDistance)
        return;
    if (!node.is_leaf()) {
        const double d = node.splitValue - p[node.splitAxis];
        Node& first = d > 0 ? *node.lower : *node.upper;
        Node& second = d > 0 ? *node.upper : *node.lower;
        search(first, state, slot);
        if (d * d < state.bestSqrDistance)
            search(second, state, slot);
        return;
    }
    if (node.faces.empty() || box_sqr_distance(p, node.box) > state.bestSqrDistance)
        return;
    CacheEntry* cache = caches[slot]->get() + node.cacheOffset;
    ThreadRecord& record = threadRecords[slot];
    const FaceSphere* spheres = node.spheres.data();
    const std::size_t faceCount = node.faces.size();
    // The faces whose spheres lie within reach of the best distance on
    // entry, gathered per chunk by a tight loop without branches. The best
    // only shrinks, so each is tested again below: the same faces are
    // computed in the same order as by one test per face.
    constexpr std::size_t chunk = groupFaces;
    std::uint32_t candidates[chunk];
    // A corner of each run's first face is a point of the leaf's faces, so
    // the nearest face of the leaf is no farther (a little slack for
    // rounding). Faces beyond that need no computation even while the best
    // is still larger; the faces that decide the answer are all computed,
    // in order, so the answer is the same.
    double limitSqr = state.bestSqrDistance;
    for (const FaceGroup& group : node.groups)
        limitSqr = std::min(limitSqr, (group.corner - p).sqrnorm() * (1 + 1e-9) + 1e-300);
    double lim = std::min(limitSqr, state.bestSqrDistance);
    double limDistance = std::sqrt(lim);
    for (std::size_t begin = 0; begin < faceCount; begin += chunk) {
        const FaceGroup& group = node.groups[begin / chunk];
        if (BoundsSqrDistance(p, group.low, group.high) > lim)
            continue;
        const std::size_t end = std::min(faceCount, begin + chunk);
        const double px = p.x, py = p.y, pz = p.z, entryBest = limDistance;
        std::size_t candidateCount = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const FaceSphere& sphere = spheres[i];
            const double dx = px - sphere.center.x, dy = py - sphere.center.y, dz = pz - sphere.center.z;
            const double reach = entryBest + sphere.radius;
            candidates[candidateCount] = static_cast<std::uint32_t>(i);
            candidateCount += dx * dx + dy * dy + dz * dz <= reach * reach;
        }
        for (std::size_t c = 0; c < candidateCount; ++c) {
            const std::size_t i = candidates[c];
            // Faces that cannot come nearer than the best so far are skipped;
            // ties keep the face found first either way.
            const FaceSphere& sphere = spheres[i];
            const double reach = limDistance + sphere.radius;
            if ((p - sphere.center).sqrnorm() > reach * reach)
                continue;
            CacheEntry& e = cache[i];
            const Vec3d moved = p - e.point;
            if (moved.sqrnorm() < e.squaredDistance) {
                // The face lies behind the plane through its previous nearest
                // point perpendicular to the direction, so b bounds its distance.
                const double b = e.distance - dot(moved, e.direction);
                if (lim < b * b)
                    continue;
            }
            const FaceHandle fh = node.faces[i];
            Vec3d x;
            double q = sqr_distance(fh, p, x);
            ++record.faceTests;
            double r = std::sqrt(q);
            e.point = p;
            e.squaredDistance = q;
            e.distance = r;
            e.direction = x - p;
            if (std::fabs(r) > 1e-12) {
                e.direction /= r;
            } else {
                e.direction = Vec3d(0, 0, 0);
                q = r = 0;
            }
            if (q < state.bestSqrDistance) {
                state.bestSqrDistance = q;
                state.bestDistance = r;
                if (q < lim) {
                    lim = q;
                    limDistance = r;
                }
                state.face = fh;
                state.nearest = x;
                Vec3d p0, p1, p2;
                triangle_points(fh, p0, p1, p2);
                state.normal = cross(p2 - p1, p0 - p1);
                if (q == 0 || q < state.stopBelowSqr) {
                    state.stopped = true;
                    return;
                }
            }
        }
    }
}

template class TriMeshBSPT<TriMesh>;

} // namespace dist
