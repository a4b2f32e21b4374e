#include "OpenMeshUtils/MeshDecimator.h"

#include "OpenMeshUtils/TriangleDistance.h"
#include "cadcam/OpenMeshConversion.h"
#include "misc/FloatException.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <omp.h>
#include <cfloat>
#include <cstdint>
#include <cmath>

namespace OpenMeshUtils::MeshDecimator {

namespace {

constexpr double minError = static_cast<double>(1e-6f);
constexpr double minNormalDot = static_cast<double>(0.6f);
constexpr double tinyNormalComponent = static_cast<double>(1e-12f);
constexpr double kDecimatorNoDistance = static_cast<double>(3e38f);

// Below this many elements a team of threads costs more than it saves.
constexpr std::int64_t minParallelElements = 20000;

// After a loop the team's threads wait for more work by spinning for a
// while, and on a shared machine that time is taken from the serial work
// that follows. Ending the team lets them go at once; the next loop starts
// a new one, which costs up to milliseconds on a loaded machine: the loops
// that follow each other closely (the normals, the quadrics, the region
// passes) share one team, ended after the passes and at the end of a run.
// (Inside an enclosing team this does nothing.)
void ReleaseThreads()
{
    omp_pause_resource_all(omp_pause_soft);
}

// Runs body(worker, i) for i in [0, count) on a team of threads, each with
// its own copy of the decimator, and hands the first failure to the caller.
template <typename Body>
void OnWorkers(const Decimator& prototype, int threads, std::int64_t count, Body&& body)
{
    std::vector<Decimator> workers(static_cast<std::size_t>(threads), prototype);
    std::exception_ptr failure;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
    for (std::int64_t i = 0; i < count; ++i) {
        try {
            body(workers[static_cast<std::size_t>(omp_get_thread_num())], i);
        } catch (...) {
#pragma omp critical(decimator_worker_failure)
            if (!failure)
                failure = std::current_exception();
        }
    }
    ReleaseThreads();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

void UpdateFaceNormals(TriMesh& mesh)
{
    const auto count = static_cast<std::int64_t>(mesh.n_faces());
    OpenMesh::Vec3d* normals = mesh.property(mesh.face_normals_pph()).data_vector().data();
    const bool hasStatus = mesh.has_face_status();
#pragma omp parallel for schedule(dynamic, 2048) if (count >= minParallelElements)
    for (std::int64_t i = 0; i < count; ++i) {
        const OpenMesh::FaceHandle f(static_cast<int>(i));
        if (hasStatus && (mesh.status(f).deleted() || mesh.status(f).hidden()))
            continue;
        normals[i] = mesh.calc_face_normal(f);
    }
}

void UpdateVertexNormals(TriMesh& mesh)
{
    const auto count = static_cast<std::int64_t>(mesh.n_vertices());
    OpenMesh::Vec3d* normals = mesh.property(mesh.vertex_normals_pph()).data_vector().data();
#pragma omp parallel for schedule(dynamic, 2048) if (count >= minParallelElements)
    for (std::int64_t i = 0; i < count; ++i)
        normals[i] = mesh.calc_vertex_normal(OpenMesh::VertexHandle(static_cast<int>(i)));
}

Decimator::Decimator(TriMesh& mesh_, double maxError_, bool accumulate_, double regionAngle_, double regionHeight_,
                     int regionSizeDivisor_, int minRegionSize_, int regionSizeFloor_, std::uint64_t maxFaceSamples_,
                     std::uint64_t maxCandidates_, int maxTries_)
    : maxError(maxError_ < minError ? minError : maxError_), mesh(mesh_), accumulate(accumulate_),
      regionAngle(regionAngle_), regionHeight(regionHeight_), regionSizeDivisor(regionSizeDivisor_),
      minRegionSize(minRegionSize_), regionSizeFloor(regionSizeFloor_), maxFaceSamples(maxFaceSamples_),
      maxCandidates(maxCandidates_), maxTries(maxTries_)
{
}

void Decimator::Run(bool globalPass, bool collectGarbage)
{
    // Faults in degenerate geometry give infinities and NaNs, which the
    // checks below reject, instead of exceptions.
    misc::FloatExceptionGuard guard(false);
    InitProperties();

    RegionGrower grower(regionHeight, regionAngle, regionSizeDivisor, minRegionSize, regionSizeFloor);
    std::vector<VertexList> regions;
    grower.Prepare(mesh, true);
    region = grower.RegionProperty();
    regionOf.Attach(mesh, region);
    // The sample mode runs the regions in turn (see DecimateRegions); a
    // small mesh grows its regions before a team of threads would start.
    const bool large = static_cast<std::int64_t>(mesh.n_vertices()) >= minParallelElements;
    const int threads = accumulate && large && !omp_in_parallel() ? omp_get_max_threads() : 1;
    if (threads > 1) {
        GrowAndDecimateRegions(grower, regions, threads);
    } else {
        grower.FindRegions(regions);
        grower.Finish();
        if (regions.size() > 1)
            DecimateRegions(regions);
    }

    if (regions.size() > 1) {
        if (globalPass) {
            const VertexList all = CollectAllVertices(static_cast<int>(regions.size()));
            DecimatePass(&all, 0, static_cast<int>(regions.size()), true);
        }
    } else if (globalPass) {
        DecimatePass(nullptr, 0, 0, true);
    }

    RemoveProperties();
    ReleaseThreads();
    if (collectGarbage)
        mesh.garbage_collection();
}

void Decimator::DecimateRegions(const std::vector<VertexList>& regions)
{
    // The regions touch disjoint vertices: a collapse in one needs all the
    // removed vertex's neighbours in it, and a search in one gives up at a
    // neighbour outside. So each region's pass reads nothing another writes
    // (the faces across region borders excepted, whose normals are redone
    // below), and the passes may run at once with the result of running
    // them in turn. The sample mode moves samples onto faces across the
    // borders, so it runs them in turn.
    const int threads = accumulate ? std::min(omp_get_max_threads(), static_cast<int>(regions.size())) : 1;
    if (threads <= 1) {
        for (std::size_t i = 0; i < regions.size(); ++i)
            DecimatePass(&regions[i], 1, static_cast<int>(i), false);
    } else {
        OnWorkers(*this, threads, static_cast<std::int64_t>(regions.size()), [&](Decimator& worker, std::int64_t i) {
            worker.DecimatePass(&regions[static_cast<std::size_t>(i)], 1, static_cast<int>(i), false);
        });
    }
    UpdateFaceNormals(mesh);
}

void Decimator::GrowAndDecimateRegions(RegionGrower& grower, std::vector<VertexList>& regions, int threads)
{
    // A region's pass starts as soon as the region is grown, beside the
    // growth of the others. The pass writes only its own vertices and the
    // faces about them (see DecimateRegions), and the growth reads only
    // vertices no grown region holds, their rings and the region marks:
    // the marks of vertices outside a region are written by the growth as
    // the pass reads them, which only asks whether they are its own. The
    // passes run only when there are two regions or more, as in turn.
    // Waiting threads sleep: on a shared machine a spinning one takes the
    // processor another process needs.
    std::mutex state;
    std::condition_variable changed;
    std::size_t published = 0;
    bool grown = false;
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    auto fail = [&failure] {
#pragma omp critical(decimator_worker_failure)
        if (!failure)
            failure = std::current_exception();
    };
    std::vector<Decimator> workers(static_cast<std::size_t>(threads), *this);
#pragma omp parallel num_threads(threads)
    {
        if (omp_get_thread_num() == 0) {
            try {
                grower.FindRegions(regions, [&](std::size_t count) {
                    {
                        const std::lock_guard lock(state);
                        published = count;
                    }
                    changed.notify_all();
                });
                grower.Finish();
            } catch (...) {
                fail();
            }
            {
                const std::lock_guard lock(state);
                grown = true;
            }
            changed.notify_all();
        }
        Decimator& worker = workers[static_cast<std::size_t>(omp_get_thread_num())];
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            std::size_t count = 0;
            {
                std::unique_lock lock(state);
                changed.wait(lock, [&] { return grown || (i < published && published >= 2); });
                count = published;
            }
            if (i >= count || count < 2)
                break;
            try {
                worker.DecimatePass(&regions[i], 1, static_cast<int>(i), false);
            } catch (...) {
                fail();
            }
        }
    }
    ReleaseThreads();
    if (failure)
        std::rethrow_exception(failure);
    if (regions.size() > 1)
        UpdateFaceNormals(mesh);
}

int Decimator::RegionOf(OpenMesh::VertexHandle v) const
{
    return std::atomic_ref<int>(regionOf[v]).load(std::memory_order_relaxed);
}

void Decimator::InitProperties()
{
    if (accumulate)
        mesh.add_property(accumulatedError);
    else
        mesh.add_property(faceSamples);
    mesh.add_property(collapseError);
    mesh.add_property(target);
    mesh.add_property(priority);
    mesh.add_property(heapPosition);
    if (accumulate)
        accumulatedErrorOf.Attach(mesh, accumulatedError);
    else
        faceSamplesOf.Attach(mesh, faceSamples);
    collapseErrorOf.Attach(mesh, collapseError);
    targetOf.Attach(mesh, target);
    priorityOf.Attach(mesh, priority);
    heapPositionOf.Attach(mesh, heapPosition);
    points = mesh.points();
    settledStorage.assign(mesh.n_vertices(), 0);
    settled = settledStorage.data();
    for (auto v : mesh.all_vertices()) {
        if (accumulate)
            accumulatedErrorOf[v] = 0;
        collapseErrorOf[v] = 0;
        targetOf[v] = OpenMesh::HalfedgeHandle();
        priorityOf[v] = -0.5;
        heapPositionOf[v] = -1;
    }
    // The vertex normals are the region grower's, which computes them.
    mesh.request_face_normals();
    UpdateFaceNormals(mesh);
    faceNormalOf.Attach(mesh, mesh.face_normals_pph());
    InitQuadrics();
}

void Decimator::InitQuadrics()
{
    if (!mesh.get_property_handle(quadric, "decimator_quadric"))
        mesh.add_property(quadric, "decimator_quadric");
    quadricOf.Attach(mesh, quadric);
    // Each vertex's quadric sums those of its faces in face order, as one
    // pass over the faces adding into their corners gives it; summed per
    // vertex, the vertices go to threads. A face's quadric is made at each
    // of its corners, which costs less than keeping them.
    const auto faceCount = static_cast<std::int64_t>(mesh.n_faces());
    const std::size_t vertexCount = mesh.n_vertices();
    const bool parallel = faceCount >= minParallelElements && !omp_in_parallel();
    const bool hasStatus = mesh.has_face_status();
    std::vector<int> corners(3 * std::size_t(faceCount), -1);
    std::vector<int> start(vertexCount + 1, 0);
    std::vector<int> facesAt(corners.size());
    // One team for the three steps: a team's start costs more than a step.
#pragma omp parallel if (parallel)
    {
#pragma omp for schedule(dynamic, 4096)
        for (std::int64_t i = 0; i < faceCount; ++i) {
            const OpenMesh::FaceHandle f(static_cast<int>(i));
            if (hasStatus && mesh.status(f).deleted())
                continue;
            auto fv = mesh.cfv_iter(f);
            for (std::size_t k = 0; k < 3; ++k, ++fv)
                corners[3 * std::size_t(i) + k] = fv->idx();
        }
        // The faces at each vertex, in face order.
#pragma omp single
        {
            for (const int v : corners)
                if (v >= 0)
                    ++start[std::size_t(v) + 1];
            for (std::size_t v = 0; v < vertexCount; ++v)
                start[v + 1] += start[v];
            std::vector<int> fill(start.begin(), start.end() - 1);
            for (std::size_t c = 0; c < corners.size(); ++c)
                if (corners[c] >= 0)
                    facesAt[std::size_t(fill[std::size_t(corners[c])]++)] = static_cast<int>(c / 3);
        }
#pragma omp for schedule(dynamic, 2048)
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(vertexCount); ++i) {
            OpenMesh::Geometry::QuadricT<double> sum;
            sum.clear();
            for (int n = start[std::size_t(i)]; n < start[std::size_t(i) + 1]; ++n) {
                const int* c = &corners[3 * std::size_t(facesAt[std::size_t(n)])];
                const auto &p0 = points[c[0]], &p1 = points[c[1]], &p2 = points[c[2]];
                OpenMesh::Vec3d normal = OpenMesh::cross(p1 - p0, p2 - p0);
                double area = normal.norm();
                if (area > static_cast<double>(FLT_MIN)) {
                    normal /= area;
                    area *= 0.5;
                }
                OpenMesh::Geometry::QuadricT<double> q(normal[0], normal[1], normal[2], -OpenMesh::dot(p0, normal));
                q *= area;
                sum += q;
            }
            quadricOf[OpenMesh::VertexHandle(static_cast<int>(i))] = sum;
        }
    }
}

VertexList Decimator::CollectAllVertices(int k)
{
    VertexList list;
    list.reserve(mesh.n_vertices());
    for (auto v : mesh.vertices()) {
        if (regionOf[v] == k)
            continue;
        list.push_back(v);
        regionOf[v] = k;
        for (auto w : mesh.vv_range(v))
            if (regionOf[w] != k) {
                list.push_back(w);
                regionOf[w] = k;
            }
    }
    return list;
}

std::size_t Decimator::DecimatePass(const VertexList* list, int regionMode, int regionId, bool limitedTries)
{
    VertexHeap passHeap(VertexHeapInterface(priorityOf, heapPositionOf));
    heap = &passHeap;
    candidates.clear();
    samples.clear();
    passRegionMode = regionMode;
    passRegionId = regionId;
    passHasList = list != nullptr;
    passLimitedTries = limitedTries;

    // A vertex that found no target over all its candidates, with its
    // two-ring unchanged since, finds none again.
    auto needsSearch = [this](OpenMesh::VertexHandle v) {
        return !mesh.status(v).deleted() && !targetOf[v].is_valid() && !IsSettled(v);
    };
    auto enter = [this](OpenMesh::VertexHandle v) {
        if (mesh.status(v).deleted())
            return;
        if (heapPositionOf[v] != -1)
            heapPositionOf[v] = -1;
        UpdateHeap(v);
    };
    // Before the first collapse a search writes only its own vertex's
    // target and reads nothing another search writes: the searches of a
    // pass's start run at once, and the heap is then filled in order.
    std::vector<OpenMesh::VertexHandle> pending;
    if (list) {
        for (auto v : *list)
            if (needsSearch(v))
                pending.push_back(v);
    } else {
        for (auto v : mesh.vertices())
            if (needsSearch(v))
                pending.push_back(v);
    }
    SearchAll(pending);
    if (list)
        for (auto v : *list)
            enter(v);
    else
        for (auto v : mesh.vertices())
            enter(v);

    std::size_t count = 0;
    while (!passHeap.empty()) {
        const auto v = passHeap.front();
        passHeap.pop_front();
        if (targetOf[v].is_valid()) {
            CollapseVertex(v);
            ++count;
            continue;
        }
        FindCollapseTarget(v);
        if (targetOf[v].is_valid() && std::fabs(collapseErrorOf[v]) < minError) {
            CollapseVertex(v);
            ++count;
        } else {
            UpdateHeap(v);
        }
    }
    heap = nullptr;
    return count;
}

void Decimator::SearchAll(const std::vector<OpenMesh::VertexHandle>& vertices)
{
    const auto count = static_cast<std::int64_t>(vertices.size());
    // Inside a region pass the thread is one of a team already.
    const int threads = omp_in_parallel() || count < minParallelElements ? 1 : omp_get_max_threads();
    if (threads <= 1) {
        for (auto v : vertices)
            FindCollapseTarget(v);
        return;
    }
    constexpr std::int64_t chunk = 1024;
    OnWorkers(*this, threads, (count + chunk - 1) / chunk, [&](Decimator& worker, std::int64_t c) {
        for (std::int64_t i = c * chunk; i < std::min(count, (c + 1) * chunk); ++i)
            worker.FindCollapseTarget(vertices[static_cast<std::size_t>(i)]);
    });
}

void Decimator::UpdateHeap(OpenMesh::VertexHandle v)
{
    if (targetOf[v].is_valid()) {
        if (heap->is_stored(v))
            heap->update(v);
        else
            heap->insert(v);
    } else if (heap->is_stored(v)) {
        heap->remove(v);
    }
}

bool Decimator::InScope(OpenMesh::VertexHandle v) const
{
    return passRegionMode == 0 || RegionOf(v) == passRegionId;
}

bool Decimator::FaceInScope(OpenMesh::FaceHandle f) const
{
    for (auto v : mesh.fv_range(f))
        if (RegionOf(v) != passRegionId)
            return false;
    return true;
}

bool Decimator::IsSettled(OpenMesh::VertexHandle v) const
{
    return std::atomic_ref<unsigned char>(settled[std::size_t(v.idx())]).load(std::memory_order_relaxed) != 0;
}

void Decimator::SetSettled(OpenMesh::VertexHandle v, bool value) const
{
    // Mostly the mark is as it was; a store would still take the cache line
    // from the threads of the regions whose vertices share it.
    std::atomic_ref<unsigned char> mark(settled[std::size_t(v.idx())]);
    const unsigned char wanted = value ? 1 : 0;
    if (mark.load(std::memory_order_relaxed) != wanted)
        mark.store(wanted, std::memory_order_relaxed);
}

bool IsCollapseOk(const TriMesh& mesh, OpenMesh::HalfedgeHandle h, VertexList& ringOfKept)
{
    if (mesh.status(mesh.edge_handle(h)).deleted())
        return false;
    const auto o = mesh.opposite_halfedge_handle(h);
    const auto v0 = mesh.to_vertex_handle(o);
    const auto v1 = mesh.to_vertex_handle(h);
    const bool hBoundary = mesh.is_boundary(h);
    const bool oBoundary = mesh.is_boundary(o);
    // A triangle mesh: every face has three corners.
    const bool hTriangle = !hBoundary;
    const bool oTriangle = !oBoundary;
    const auto hNext = mesh.to_vertex_handle(mesh.next_halfedge_handle(h));
    const auto oNext = mesh.to_vertex_handle(mesh.next_halfedge_handle(o));
    if (mesh.status(v0).deleted() || mesh.status(v1).deleted())
        return false;
    OpenMesh::VertexHandle vl, vr;
    if (hTriangle) {
        const auto h1 = mesh.next_halfedge_handle(h);
        const auto h2 = mesh.next_halfedge_handle(h1);
        vl = mesh.to_vertex_handle(h1);
        if (mesh.is_boundary(mesh.opposite_halfedge_handle(h1)) && mesh.is_boundary(mesh.opposite_halfedge_handle(h2)))
            return false;
    }
    if (oTriangle) {
        const auto o1 = mesh.next_halfedge_handle(o);
        const auto o2 = mesh.next_halfedge_handle(o1);
        vr = mesh.to_vertex_handle(o1);
        if (mesh.is_boundary(mesh.opposite_halfedge_handle(o1)) && mesh.is_boundary(mesh.opposite_halfedge_handle(o2)))
            return false;
    }
    if (vl.is_valid() && vl == vr)
        return false;
    if (mesh.is_boundary(v0) && mesh.is_boundary(v1) && !hBoundary && !oBoundary)
        return false;
    // The one-rings of both ends may share only the corners opposite the edge.
    ringOfKept.clear();
    for (auto w : mesh.vv_range(v1))
        ringOfKept.push_back(w);
    for (auto w : mesh.vv_range(v0)) {
        if (std::find(ringOfKept.begin(), ringOfKept.end(), w) == ringOfKept.end())
            continue;
        if (!(w == hNext && hTriangle) && !(w == oNext && oTriangle))
            return false;
    }
    return true;
}

bool Decimator::IsCollapseOk(OpenMesh::HalfedgeHandle h) const
{
    return MeshDecimator::IsCollapseOk(mesh, h, ringOfKept);
}

double Decimator::MaxNeighbourError(OpenMesh::VertexHandle v) const
{
    double a = accumulatedErrorOf[v];
    for (auto w : mesh.vv_range(v))
        a = std::max(a, accumulatedErrorOf[w]);
    return a;
}

void Decimator::FindCollapseTarget(OpenMesh::VertexHandle v)
{
    // Stored only when changed, for the cache lines that region threads share.
    auto noTarget = [this, v] {
        if (priorityOf[v] != -1)
            priorityOf[v] = -1;
        if (targetOf[v].is_valid())
            targetOf[v] = OpenMesh::HalfedgeHandle();
    };
    if (mesh.is_boundary(v)) {
        noTarget();
        SetSettled(v, 1);
        return;
    }
    candidates.clear();
    bool allowed = true;
    // Whether the answer holds for the whole candidate list, whatever the
    // pass, until the two-ring changes: false where the region or the
    // number of tries cut it short.
    bool complete = true;
    const auto& qv = quadricOf[v];
    for (auto h : mesh.voh_range(v)) {
        const auto to = mesh.to_vertex_handle(h);
        if (passHasList && passRegionMode == 1 && RegionOf(to) != passRegionId) {
            allowed = false;
            complete = false;
            break;
        }
        auto q = quadricOf[to];
        q += qv;
        candidates.push_back({std::fabs(q(points[to.idx()])), h});
    }
    if (candidates.size() > maxCandidates)
        allowed = false;

    OpenMesh::HalfedgeHandle chosen;
    double error = 0;
    if (allowed) {
        double a = 0;
        if (accumulate) {
            a = MaxNeighbourError(v);
            ring.clear();
            for (auto f : mesh.vf_range(v)) {
                RingFace entry{f, {}};
                auto h = mesh.halfedge_handle(f);
                for (int i = 0; i < 3; ++i, h = mesh.next_halfedge_handle(h))
                    entry.corner[i] = mesh.to_vertex_handle(h).idx();
                ring.push_back(entry);
            }
        } else {
            CollectSamples(v);
        }
        std::sort(candidates.begin(), candidates.end());
        int tries = 0;
        for (const auto& c : candidates) {
            if (passLimitedTries && tries >= maxTries) {
                complete = false;
                break;
            }
            ++tries;
            if (!accumulate)
                for (auto& s : samples) {
                    s.face = OpenMesh::FaceHandle();
                    s.squaredDistance = kDecimatorNoDistance;
                }
            double e = 0;
            const bool ok = accumulate ? CheckPlaneDistances(v, c.halfedge, a, e) : CheckSampleDistances(v, c.halfedge, e);
            if (ok && IsCollapseOk(c.halfedge)) {
                chosen = c.halfedge;
                error = e;
                break;
            }
        }
    }
    if (!chosen.is_valid()) {
        noTarget();
        SetSettled(v, complete ? 1 : 0);
        return;
    }
    SetSettled(v, 0);
    targetOf[v] = chosen;
    collapseErrorOf[v] = error;
    priorityOf[v] = accumulate ? error + accumulatedErrorOf[v] : error;
}

void Decimator::NewFaceCorners(OpenMesh::FaceHandle f, OpenMesh::VertexHandle r, OpenMesh::VertexHandle k,
                               OpenMesh::Vec3d (&c)[3]) const
{
    // Face-vertex order, walked along the halfedges (the circulator's order).
    auto h = mesh.halfedge_handle(f);
    for (int i = 0; i < 3; ++i, h = mesh.next_halfedge_handle(h)) {
        const auto v = mesh.to_vertex_handle(h);
        c[i] = v == r ? points[k.idx()] : points[v.idx()];
    }
}

OpenMesh::Vec3d Decimator::NewFaceNormal(const OpenMesh::Vec3d (&c)[3])
{
    OpenMesh::Vec3d n = OpenMesh::cross(c[2] - c[1], c[0] - c[1]);
    for (int j = 0; j < 3; ++j)
        if (std::fabs(n[j]) <= tinyNormalComponent)
            n[j] = 0;
    return n;
}

bool Decimator::CheckPlaneDistances(OpenMesh::VertexHandle r, OpenMesh::HalfedgeHandle h, double a, double& error)
{
    const auto k = mesh.to_vertex_handle(h);
    const auto fl = mesh.face_handle(h);
    const auto fr = mesh.face_handle(mesh.opposite_halfedge_handle(h));
    const auto& pr = points[r.idx()];
    double m = 0;
    double nearest2 = DBL_MAX;
    // The ring was read by FindCollapseTarget for r; the faces' order does
    // not matter, the result is a maximum and a minimum over all of them.
    for (const RingFace& entry : ring) {
        const auto f = entry.face;
        if (f == fl || f == fr)
            continue;
        OpenMesh::Vec3d c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = entry.corner[i] == r.idx() ? points[k.idx()] : points[entry.corner[i]];
        OpenMesh::Vec3d n = NewFaceNormal(c);
        const double length = n.norm();
        if (length != 0)
            n /= length;
        if (!(OpenMesh::dot(faceNormalOf[f], n) >= minNormalDot))
            return false;
        const double d = std::fabs(OpenMesh::dot(n, pr - c[0]));
        m = std::max(m, d);
        if (!(maxError - a > d))
            return false;
        nearest2 = std::min(nearest2, SquaredDistanceToTriangle(pr, c[0], c[1], c[2]));
    }
    // R near a plane can still lie far outside its new faces (where the
    // one-ring is not flat); its distance to the faces themselves must keep
    // within the bound too, and is the error handed on.
    const double nearest = std::sqrt(nearest2);
    if (!(maxError - a > nearest))
        return false;
    error = std::max(m, nearest);
    return true;
}

void Decimator::CollectSamples(OpenMesh::VertexHandle v)
{
    samples.clear();
    samples.push_back({points[v.idx()], OpenMesh::FaceHandle(), kDecimatorNoDistance});
    for (auto f : mesh.vf_range(v)) {
        const auto& stored = faceSamplesOf[f];
        const std::size_t step = stored.size() > maxFaceSamples ? 2 : 1;
        for (std::size_t i = 0; i < stored.size(); i += step)
            samples.push_back({stored[i], f, kDecimatorNoDistance});
    }
}

bool Decimator::CheckSampleDistances(OpenMesh::VertexHandle r, OpenMesh::HalfedgeHandle h, double& error)
{
    const auto k = mesh.to_vertex_handle(h);
    const auto fl = mesh.face_handle(h);
    const auto fr = mesh.face_handle(mesh.opposite_halfedge_handle(h));
    const auto pr = points[r.idx()];
    const std::size_t kept = samples.size();
    for (auto w : mesh.vv_range(r)) {
        const auto d = points[w.idx()] - pr;
        if (d.norm() > maxError)
            samples.push_back({pr + d * 0.5, OpenMesh::FaceHandle(), kDecimatorNoDistance});
    }
    auto done = [this, kept](bool result) {
        samples.resize(kept);
        return result;
    };
    for (auto f : mesh.vf_range(r)) {
        if (f == fl || f == fr)
            continue;
        OpenMesh::Vec3d c[3];
        NewFaceCorners(f, r, k, c);
        OpenMesh::Vec3d n = NewFaceNormal(c);
        if (!(OpenMesh::dot(n, n) >= 1e-12))
            return done(false);
        n.normalize();
        if (!(OpenMesh::dot(faceNormalOf[f], n) >= minNormalDot))
            return done(false);
    }
    for (auto f : mesh.vf_range(r)) {
        if (f == fl || f == fr)
            continue;
        OpenMesh::Vec3d c[3];
        NewFaceCorners(f, r, k, c);
        for (auto& s : samples)
            if (s.squaredDistance > minError) {
                const double d = SquaredDistanceToTriangle(s.point, c[0], c[1], c[2]);
                if (d < s.squaredDistance) {
                    s.squaredDistance = d;
                    s.face = f;
                }
            }
    }
    double m = 0;
    for (const auto& s : samples)
        m = std::max(m, s.squaredDistance);
    samples.resize(kept);
    if (m > 0)
        m = std::sqrt(m);
    if (!(maxError > m))
        return false;
    error = m;
    return true;
}

void Decimator::DistributeError(OpenMesh::VertexHandle r, OpenMesh::VertexHandle k, double x)
{
    const auto pr = points[r.idx()];
    const OpenMesh::Vec3d dir = points[k.idx()] - pr;
    const double length2 = OpenMesh::dot(dir, dir);
    double low = kDecimatorNoDistance;
    for (auto w : mesh.vv_range(r))
        low = std::min(low, OpenMesh::dot(dir, points[w.idx()] - pr));
    const double range = std::fabs(length2 - low);
    if (range > 1e-12) {
        for (auto w : mesh.vv_range(r)) {
            double t = (OpenMesh::dot(dir, points[w.idx()] - pr) - low) / range;
            if (t > 1 + 1e-12)
                t = 1;
            if (t < -1e-12)
                t = 0;
            accumulatedErrorOf[w] += x * t;
        }
    } else {
        for (auto w : mesh.vv_range(r))
            accumulatedErrorOf[w] += x;
    }
}

void Decimator::CollapseVertex(OpenMesh::VertexHandle r)
{
    const auto h = targetOf[r];
    const auto k = mesh.to_vertex_handle(h);
    const double x = collapseErrorOf[r];
    if (accumulate) {
        DistributeError(r, k, x);
    } else {
        CollectSamples(r);
        for (auto f : mesh.vf_range(r))
            faceSamplesOf[f].clear();
    }
    quadricOf[k] += quadricOf[r];
    targetOf[r] = OpenMesh::HalfedgeHandle();
    mesh.collapse(h);
    // What a vertex's collapse check reads lies in its closed two-ring:
    // the new ring of K reaches every vertex whose answer may now differ.
    SetSettled(k, 0);
    for (auto u : mesh.vv_range(k)) {
        SetSettled(u, 0);
        for (auto w : mesh.vv_range(u))
            SetSettled(w, 0);
    }

    for (auto f : mesh.vf_range(k)) {
        // A face with a corner of another region is read by no search of
        // this pass (each has a neighbour outside), and another region's
        // pass may be writing it: its normal is computed when the region
        // passes are done.
        if (passRegionMode == 0 || FaceInScope(f))
            faceNormalOf[f] = mesh.calc_face_normal(f);
        if (!accumulate) {
            OpenMesh::Vec3d c[3];
            NewFaceCorners(f, k, k, c);
            for (auto& s : samples) {
                const double d = SquaredDistanceToTriangle(s.point, c[0], c[1], c[2]);
                if (d < s.squaredDistance) {
                    s.squaredDistance = d;
                    s.face = f;
                }
            }
        }
    }
    if (!accumulate) {
        for (const auto& s : samples)
            if (s.face.is_valid())
                faceSamplesOf[s.face].push_back(s.point);
        samples.clear();
    }

    if (x < minError) {
        // A flat collapse: neighbours already waiting are recomputed lazily
        // when they come off the heap.
        for (auto u : mesh.vv_range(k)) {
            // Out of scope nothing is done: another region's heap may hold it.
            if (!InScope(u))
                continue;
            if (heap->is_stored(u)) {
                targetOf[u] = OpenMesh::HalfedgeHandle();
            } else {
                FindCollapseTarget(u);
                UpdateHeap(u);
            }
        }
        if (heap->is_stored(k)) {
            targetOf[k] = OpenMesh::HalfedgeHandle();
            return;
        }
    } else {
        for (auto u : mesh.vv_range(k))
            if (InScope(u)) {
                FindCollapseTarget(u);
                UpdateHeap(u);
            }
    }
    if (!InScope(k))
        return;
    FindCollapseTarget(k);
    UpdateHeap(k);
}

void Decimator::RemoveProperties()
{
    if (accumulate)
        mesh.remove_property(accumulatedError);
    else
        mesh.remove_property(faceSamples);
    mesh.remove_property(collapseError);
    mesh.remove_property(target);
    mesh.remove_property(priority);
    mesh.remove_property(heapPosition);
    if (region.is_valid())
        mesh.remove_property(region);
    mesh.release_face_normals();
    mesh.remove_property(quadric);
}

void DecimateOpenMesh(TriMesh& mesh, double maxError, bool accumulate, bool globalPass, double regionAngle,
                      double regionHeight, int regionSizeDivisor, int minRegionSize, int regionSizeFloor,
                      std::uint64_t maxFaceSamples, std::uint64_t maxCandidates, int maxTries)
{
    Decimator decimator(mesh, maxError, accumulate, regionAngle, regionHeight, regionSizeDivisor, minRegionSize,
                        regionSizeFloor, maxFaceSamples, maxCandidates, maxTries);
    decimator.Run(globalPass);
}

template <typename T>
void DecimateMesh(cadcam::TMesh<T>& mesh, double maxError, bool accumulate)
{
    TriMesh openMesh;
    cadcam::ConvertTMeshToOpenMesh(openMesh, mesh);
    // The mesh is read once more and dropped: its deleted elements are
    // passed over in the order the collection would leave the rest.
    Decimator decimator(openMesh, maxError, accumulate, static_cast<double>(1.04f), 10.0, 16, 100, 25000, 100, 150, 5);
    decimator.Run(true, false);
    cadcam::ConvertOpenMeshToTMeshInCollectedOrder(openMesh, mesh);
}

template void DecimateMesh<double>(cadcam::TMesh<double>& mesh, double maxError, bool accumulate);

} // namespace OpenMeshUtils::MeshDecimator
