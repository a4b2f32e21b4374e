/*
 * Turns the projection of a triangle mesh onto a plane into closed outline polylines.
 * BuildProjectedOutline fixes the order of the steps: choose a grid scale, class faces by their
 * winding on the grid, settle zero-area faces from their neighbours, mark halfedges on borders and
 * between differing classes, and trace the marks into integer paths. Clean-up and conversion back
 * to polylines use the same scale as the tracing. Coordinates are indexed by vertex, classes by
 * face and marks by halfedge, so the mesh must keep its numbering throughout.
 */
#include "OpenMeshUtils/ProjectedOutline.h"

#include "OpenMeshUtils/OutlineCleanup.h"
#include "cadcam/G2dBoundingBox.h"

#include <algorithm>
#include <cmath>

namespace OpenMeshUtils {

namespace {

using Coords = std::vector<cadcam::TPoint2d<double>>;
using Extra = std::vector<std::shared_ptr<cadcam::G2dPolyLine<double>>>;

const cadcam::TPoint2d<double>& Coord(const Coords& coords, OpenMesh::VertexHandle v)
{
    // at() throws when there are fewer coordinates than vertex indices.
    return coords.at(static_cast<std::size_t>(v.idx()));
}

double OutlineCross(const cadcam::TPoint2d<double>& a, const cadcam::TPoint2d<double>& b)
{
    return a.GetX() * b.GetY() - b.GetX() * a.GetY();
}

double OutlineDot(const cadcam::TPoint2d<double>& a, const cadcam::TPoint2d<double>& b)
{
    return a.GetX() * b.GetX() + a.GetY() * b.GetY();
}

ClipperLib::IntPoint TruncatedGridPoint(const cadcam::TPoint2d<double>& p, double scale)
{
    // Rounds toward zero: at scale 4, 0.7 becomes 2 and -0.7 becomes -2.
    return {static_cast<ClipperLib::cInt>(std::trunc(p.GetX() * scale)),
            static_cast<ClipperLib::cInt>(std::trunc(p.GetY() * scale))};
}

} // namespace

// The face must not be queued already, or its earlier list entry would stay behind with nothing
// pointing to it. ResolveDegenerateFaces therefore calls Remove before queueing a face again.
void OutlineFaceQueue::Push(int face, int bucket)
{
    auto& list = buckets[bucket];
    list.push_back(face);
    where[face] = {bucket, std::prev(list.end())};
}

void OutlineFaceQueue::Remove(int face)
{
    const auto at = where.find(face);
    if (at == where.end())
        return;
    // std::list iterators survive insertions and erasures of other elements, so the stored one is
    // still valid here.
    buckets[at->second.first].erase(at->second.second);
    where.erase(at);
}

int OutlineFaceQueue::Front() const
{
    for (const auto& bucket : buckets)
        if (!bucket.empty())
            return bucket.front();
    return -1;
}

double ProjectedOutlineScale(const TriMesh& mesh, const Coords& coords, const Extra& extra, double detail)
{
    cadcam::G2dBoundingBox<double> box;
    for (auto v : mesh.vertices())
        box.Enlarge(Coord(coords, v));
    for (const auto& polyline : extra)
        if (polyline && !polyline->IsEmpty())
            box.Merge(polyline->GetBoundingBox());
    // The largest absolute coordinate, taken from the four sides of the box.
    const double m = std::max({-box.GetMin().GetX(), -box.GetMin().GetY(), box.GetMax().GetX(), box.GetMax().GetY()});
    // With no points, or all of them at the origin, there is no extent to divide by.
    if (!(m > 0) || !box.IsInitialized())
        return 1.0;
    // Bounds the scaled coordinates by 1073741823 in size; a positive detail can only lower the
    // scale further.
    double b = 1073741823.0 / m;
    if (detail > 0)
        b = std::min(2.0 / detail, b);
    // Rounds down to a power of two, so the bound still holds. With m = 100 and detail = 0.1, b is
    // 20, its logarithm about 4.3, k is 4 and the scale 16.
    const int k = static_cast<int>(std::floor(std::log(b) / std::log(2.0)));
    return std::ldexp(1.0, k);
}

std::vector<std::int8_t> ClassifyProjectedFaces(const TriMesh& mesh, const Coords& coords, double scale)
{
    std::vector<std::int8_t> classes(mesh.n_faces(), 2);
    for (auto f : mesh.faces()) {
        const auto h0 = mesh.halfedge_handle(f);
        const auto h1 = mesh.next_halfedge_handle(h0);
        const auto h2 = mesh.next_halfedge_handle(h1);
        auto grid = [&](OpenMesh::HalfedgeHandle h) {
            const auto& p = Coord(coords, mesh.to_vertex_handle(h));
            return cadcam::TPoint2d<double>(std::floor(p.GetX() * scale), std::floor(p.GetY() * scale));
        };
        const auto g0 = grid(h0), g1 = grid(h1), g2 = grid(h2);
        const double c = OutlineCross(g1 - g0, g2 - g0);
        // Grid corners are whole numbers, so the tolerance only catches an exact zero. Corners
        // (0,0), (4,0), (0,3) give c = 12 and class 1; exchanging two of them gives -12 and class
        // 0.
        classes[static_cast<std::size_t>(f.idx())] = std::fabs(c) <= 1e-16 ? 2 : (c >= 0 ? 1 : 0);
    }
    return classes;
}

// Spreads classes 0 and 1 into faces of class 2, surest cases first: bucket 0 holds faces with two
// agreeing neighbours, bucket 1 those with one classed neighbour, bucket 2 those with one of each.
// A face without classed neighbours is not queued until one of them is settled, so a patch that
// touches no classed face keeps class 2.
void ResolveDegenerateFaces(const TriMesh& mesh, std::vector<std::int8_t>& classes)
{
    auto counts = [&](OpenMesh::FaceHandle f) {
        int n0 = 0, n1 = 0;
        for (auto g : mesh.ff_range(f)) {
            const auto c = classes[static_cast<std::size_t>(g.idx())];
            n0 += c == 0;
            n1 += c == 1;
        }
        return std::pair<int, int>(n0, n1);
    };
    OutlineFaceQueue queue;
    auto enqueue = [&](OpenMesh::FaceHandle f) {
        const auto [n0, n1] = counts(f);
        if (n0 >= 2 || n1 >= 2)
            queue.Push(f.idx(), 0);
        else if (n0 != n1)
            queue.Push(f.idx(), 1);
        else if (n0 == 1)
            queue.Push(f.idx(), 2);
    };
    for (auto f : mesh.faces())
        if (classes[static_cast<std::size_t>(f.idx())] == 2)
            enqueue(f);
    // Ends because each turn settles one face and no face returns to class 2.
    while (!queue.Empty()) {
        const OpenMesh::FaceHandle f(queue.Front());
        const auto [n0, n1] = counts(f);
        // A tie goes to class 1.
        classes[static_cast<std::size_t>(f.idx())] = n1 >= n0 ? 1 : 0;
        for (auto g : mesh.ff_range(f))
            if (classes[static_cast<std::size_t>(g.idx())] == 2) {
                // Settling f changed this neighbour's counts, so it may belong in another bucket
                // or enter the queue for the first time.
                queue.Remove(g.idx());
                enqueue(g);
            }
        queue.Remove(f.idx());
    }
}

// Tells whether the triangle's height over the side facing its third corner is below width. An
// obtuse corner is swapped into third place, which makes that side the longest.
bool IsThinTriangle(const Coords& coords, double width, OpenMesh::VertexHandle a, OpenMesh::VertexHandle b,
                    OpenMesh::VertexHandle c)
{
    auto pa = Coord(coords, a), pb = Coord(coords, b), pc = Coord(coords, c);
    // The possibly obtuse corner goes to the third place.
    if (OutlineDot(pc - pa, pb - pa) < 0)
        std::swap(pa, pc);
    else if (OutlineDot(pc - pb, pa - pb) < 0)
        std::swap(pb, pc);
    // cr is base times height, so comparing squares avoids a root and a division. Base 4 and
    // height 1 give 16, below 64 for width 2, hence thin; for width 1 it is 16 < 16, hence not. A
    // zero-length base is never thin.
    const double cr = OutlineCross(pc - pa, pb - pa);
    return cr * cr < width * width * (pb - pa).Length2();
}

std::vector<std::int8_t> MarkOutlineHalfedges(const TriMesh& mesh, bool thinMarking, const Coords& coords,
                                              double scale, const std::vector<std::int8_t>& classes)
{
    std::vector<std::int8_t> marks(mesh.n_halfedges(), 0);
    for (auto h : mesh.halfedges()) {
        const auto f = mesh.face_handle(h);
        // Halfedges without a face stay unmarked, so loops run along the face side of a border.
        if (!f.is_valid() || mesh.status(mesh.edge_handle(h)).deleted())
            continue;
        const auto o = mesh.opposite_halfedge_handle(h);
        const auto g = mesh.face_handle(o);
        auto& mark = marks[static_cast<std::size_t>(h.idx())];
        if (!g.is_valid()) {
            mark = 1;
            // The limit 2 / scale is two grid cells wide.
            if (thinMarking
                && IsThinTriangle(coords, 2.0 / scale, mesh.from_vertex_handle(h), mesh.to_vertex_handle(h),
                                  mesh.to_vertex_handle(mesh.next_halfedge_handle(h))))
                mark = 2;
        } else if (classes[static_cast<std::size_t>(f.idx())] != classes[static_cast<std::size_t>(g.idx())]) {
            // The opposite halfedge gets its mark in its own turn, so a fold is traced once from
            // each side.
            mark = 1;
        }
    }
    return marks;
}

void TraceOutlineLoops(const TriMesh& mesh, const Coords& coords, const std::vector<std::int8_t>& classes,
                       const std::vector<std::int8_t>& marks, const Extra& extra, double scale,
                       ClipperLib::Paths& closed, ClipperLib::Paths& open)
{
    const std::size_t halfedgeCount = mesh.n_halfedges();
    std::vector<char> visited(halfedgeCount, 0);
    auto marked = [&](OpenMesh::HalfedgeHandle h) { return marks[static_cast<std::size_t>(h.idx())] != 0; };
    for (std::size_t s = 0; s < halfedgeCount; ++s) {
        if (marks[s] == 0 || visited[s])
            continue;
        const OpenMesh::HalfedgeHandle start(static_cast<int>(s));
        ClipperLib::Path path;
        auto g = start;
        bool previousThin = false;
        for (;;) {
            const bool thin = marks[static_cast<std::size_t>(g.idx())] == 2;
            visited[static_cast<std::size_t>(g.idx())] = 1;
            const auto q = TruncatedGridPoint(Coord(coords, mesh.to_vertex_handle(g)), scale);
            // Neighbouring vertices that fall on one grid point are stored once.
            if (path.empty() || !(path.back() == q))
                path.push_back(q);
            if (thin) {
                // A stroke opens at the start of the first thin halfedge, and directly following
                // thin ones extend it.
                if (!previousThin)
                    open.push_back({TruncatedGridPoint(Coord(coords, mesh.from_vertex_handle(g)), scale)});
                open.back().push_back(path.back());
            }
            // Turn around the vertex until an outline halfedge leaves it;
            // a vertex without one ends the loop rather than spinning.
            g = mesh.next_halfedge_handle(g);
            // Each step moves to another halfedge leaving the same vertex, and the counter bounds
            // the search.
            std::size_t turns = 0;
            while (!marked(g) && turns++ < halfedgeCount)
                g = mesh.next_halfedge_handle(mesh.opposite_halfedge_handle(g));
            previousThin = thin;
            if (g == start || !marked(g) || visited[static_cast<std::size_t>(g.idx())])
                break;
        }
        // A loop follows the winding of its faces, so loops along clockwise faces are reversed to
        // give both classes the same sense.
        if (classes[static_cast<std::size_t>(mesh.face_handle(start).idx())] == 0)
            std::reverse(path.begin(), path.end());
        closed.push_back(std::move(path));
    }
    // Extra polylines become open strokes; null ones are skipped, while an empty one adds an empty
    // path.
    for (const auto& polyline : extra) {
        if (!polyline)
            continue;
        ClipperLib::Path path;
        for (const auto& p : *polyline) {
            const auto q = TruncatedGridPoint(p, scale);
            if (path.empty() || !(path.back() == q))
                path.push_back(q);
        }
        open.push_back(std::move(path));
    }
}

void BuildProjectedOutline(const TriMesh& mesh, const Coords& coords, const Extra& extra, bool thinMarking,
                           double tolerance, std::vector<cadcam::G2dPolyLine<double>>& out, double detail)
{
    const double scale = ProjectedOutlineScale(mesh, coords, extra, detail);
    auto classes = ClassifyProjectedFaces(mesh, coords, scale);
    // Must come before marking, since a face left at class 2 differs from its classed neighbours
    // and would get an outline of its own.
    ResolveDegenerateFaces(mesh, classes);
    const auto marks = MarkOutlineHalfedges(mesh, thinMarking, coords, scale, classes);
    ClipperLib::Paths closed, open;
    TraceOutlineLoops(mesh, coords, classes, marks, extra, scale, closed, open);
    CleanOutlinePaths(closed, open, tolerance, scale, detail);
    // Only closed is converted, so strokes in open reach the result only through
    // CleanOutlinePaths.
    OutlinePathsToPolyLines(closed, scale, out);
}

void GetProjectedOutlineFromCoords(const TriMesh& mesh, const Coords& coords, double tolerance,
                                   std::vector<cadcam::G2dPolyLine<double>>& out, double detail)
{
    BuildProjectedOutline(mesh, coords, {}, true, tolerance, out, detail);
}

void GetProjectedOutline(const TriMesh& mesh, double tolerance, std::vector<cadcam::G2dPolyLine<double>>& out)
{
    // Sized by vertex count so that it can be indexed by vertex; leaving out z is the projection
    // onto XY.
    Coords coords(mesh.n_vertices());
    for (auto v : mesh.vertices()) {
        const auto& p = mesh.point(v);
        coords[static_cast<std::size_t>(v.idx())] = cadcam::TPoint2d<double>(p[0], p[1]);
    }
    GetProjectedOutlineFromCoords(mesh, coords, tolerance, out, 0.0);
}

} // namespace OpenMeshUtils
