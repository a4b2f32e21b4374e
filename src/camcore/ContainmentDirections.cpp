/*
 * Decides which way containment paths on a mesh must run, and extracts the mesh's boundary curves.
 * The paths cut the faces into areas by flood fill; the areas become nodes of a graph linked
 * across the paths and are tagged alternately INSIDE and OUTSIDE. Each path then gets a flag from
 * the tag of an area beside it, and OrientContainmentPaths reverses the paths whose flag is false.
 * The side sets must be complete before the fill, and the tags before the decision.
 */
#include "camcore/ContainmentDirections.h"

#include "OpenMeshAdapters/BoundaryCurveFromOpenMesh.h"
#include "OpenMeshUtils/OpenMeshUtils.h"
#include "cadcam/G3dBoundingBox.h"
#include "cadcam/OpenMeshConversion.h"
#include "camcore/MeshDistCalcHolder.h"
#include "camcore/OffsetBasedParams.h"
#include "meshtools/OpenMeshTriangleCleaner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace camcore {

namespace {

using SideSet = std::unordered_set<int>;

cadcam::Point3d ContainmentToPoint(const OpenMesh::Vec3d& p)
{
    return cadcam::Point3d(p[0], p[1], p[2]);
}

// The halfedges of the path from each vertex to the next go to left, their
// opposites to right.
void CollectPathSides(const WorkingMesh& mesh, const OpenMeshUtils::VertexPath& path, SideSet& left, SideSet& right)
{
    left.clear();
    right.clear();
    // Only consecutive vertices are joined, so a closed path must repeat its first vertex at the
    // end: A, B, C, A gives three edges, A, B, C just two. A path of fewer than two vertices
    // leaves both sets empty.
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        const auto h = mesh.find_halfedge(path[k], path[k + 1]);
        if (!h.is_valid())
            throw std::logic_error("ACDD_NO_HALFEDGE_HANDLE_BETWEEN_VERTEX_HANDLES_FOUND");
        left.insert(h.idx());
        right.insert(mesh.opposite_halfedge_handle(h).idx());
    }
}

// The interior halfedges of the longest boundary loop that is long enough
// and not a sliver (or of all such loops).
void SelectBoundaryLoop(const WorkingMesh& mesh, double threshold, bool keepLongest, SideSet& out)
{
    std::vector<char> visited(mesh.n_halfedges(), 0);
    std::vector<std::vector<OpenMesh::HalfedgeHandle>> loops;
    for (std::size_t i = 0; i < mesh.n_halfedges(); ++i) {
        const OpenMesh::HalfedgeHandle start(static_cast<int>(i));
        if (!mesh.is_boundary(start) || visited[i])
            continue;
        std::vector<OpenMesh::HalfedgeHandle> loop;
        auto h = start;
        do {
            visited[static_cast<std::size_t>(h.idx())] = 1;
            // A boundary halfedge has no face. Its opposite belongs to the face inside, and that
            // is the one FloodFillArea meets when it walks round a face.
            loop.push_back(mesh.opposite_halfedge_handle(h));
            h = mesh.next_halfedge_handle(h);
        } while (h != start && loop.size() <= mesh.n_halfedges());
        loops.push_back(std::move(loop));
    }

    std::vector<OpenMesh::HalfedgeHandle> kept;
    double keptLength = 0;
    for (const auto& loop : loops) {
        cadcam::G3dPolyLine<double> curve;
        // The start of the stored opposite is the end of the boundary halfedge, so the points
        // still follow the loop in order.
        for (const auto h : loop)
            curve.AddPoint(ContainmentToPoint(mesh.point(mesh.from_vertex_handle(h))));
        if (curve.GetPointCount() == 0)
            continue;
        // Closes the curve. The explicit copy keeps the argument valid even if adding a point
        // moves the storage.
        curve.AddPoint(cadcam::Point3d(curve.GetPoints().front()));
        // The count includes the repeated first point, so fewer than 4 means fewer than three
        // corners.
        if (curve.GetPointCount() < 4 || !(curve.GetLength() > threshold) || meshtools::IsNarrowLoop(threshold, curve))
            continue;
        if (!keepLongest) {
            kept.insert(kept.end(), loop.begin(), loop.end());
            continue;
        }
        double length = 0;
        for (const auto h : loop)
            length += mesh.calc_edge_length(h);
        // The strict comparison keeps the first of equally long loops.
        if (length > keptLength) {
            kept = loop;
            keptLength = length;
        }
    }
    // Without a suitable loop the set stays empty, and no area will count as touching the
    // boundary.
    out.clear();
    for (const auto h : kept)
        out.insert(h.idx());
}

double TriangleArea(const cadcam::Point3d& p1, const cadcam::Point3d& p2, const cadcam::Point3d& p3)
{
    const double a = (p1 - p2).GetLength(), b = (p1 - p3).GetLength(), c = (p2 - p3).GetLength();
    const double s = (a + b + c) / 2;
    // Heron's formula: sides 3, 4, 5 give s = 6 and the root of 36, so 6. For a degenerate
    // triangle rounding can push the product below zero, and the clamp keeps the root from
    // becoming NaN.
    return std::sqrt(std::max(0.0, s * (s - a) * (s - b) * (s - c)));
}

// A connected patch of faces between the paths. The sides are indices into AreaGraph::sideAreas,
// which in turn holds the indices of the areas along each side.
struct ContainmentArea
{
    std::vector<std::size_t> sides; // in side index order
    std::int32_t tag = NOT_REACHED_YET;
    bool touchesBoundary = false;
    double area = 0;
};

// Areas and the sides of the paths: side 2i is the left of path i, 2i + 1
// its right, 2n the boundary. Plain indices, so the graph holds no cycles.
class AreaGraph
{
public:
    // Two paths give sides 0 to 4: 0 and 1 for the first path, 2 and 3 for the second, 4 for the
    // boundary.
    explicit AreaGraph(std::size_t pathCount) : pathCount(pathCount), sideAreas(2 * pathCount + 1) {}

    // The flags need one entry per side, since the last one is read as the boundary.
    void AddArea(double value, const std::vector<bool>& touched)
    {
        ContainmentArea area;
        for (std::size_t i = 0; i < touched.size(); ++i) {
            if (!touched[i])
                continue;
            area.sides.push_back(i);
            // The area is not stored yet, so the current size is the index it will get below.
            sideAreas[i].push_back(areas.size());
            if (i + 1 == touched.size())
                area.touchesBoundary = true;
        }
        area.area = value;
        areas.push_back(area);
    }

    // Enclosed areas first, then those between two or more sides, then the
    // smaller ones.
    std::vector<std::size_t> SortedOrder() const
    {
        std::vector<std::size_t> order(areas.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Stable, so areas that compare equal keep the order in which they were found.
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            const ContainmentArea& x = areas[a];
            const ContainmentArea& y = areas[b];
            if (x.touchesBoundary != y.touchesBoundary)
                return !x.touchesBoundary;
            const bool xMany = x.sides.size() >= 2, yMany = y.sides.size() >= 2;
            if (xMany != yMany)
                return xMany;
            return x.area < y.area;
        });
        return order;
    }

    // Spreads tags level by level, switching at each path crossed. Take an outer and an inner path
    // on an open mesh: the ring between them touches two sides and no boundary, so it comes first
    // and is INSIDE; the disc within and the area outside are reached next and become OUTSIDE.
    void TagAreas()
    {
        // Areas not linked to an earlier start get a start of their own, again as INSIDE.
        for (const std::size_t start : SortedOrder()) {
            if (areas[start].tag != NOT_REACHED_YET)
                continue;
            std::vector<std::size_t> level{start};
            std::int32_t tag = INSIDE;
            while (!level.empty()) {
                for (const std::size_t a : level)
                    areas[a].tag = tag;
                std::vector<std::size_t> next;
                for (const std::size_t a : level)
                    for (const std::size_t side : areas[a].sides) {
                        // The flip below would turn the boundary's index 2n into 2n + 1, past the
                        // end of sideAreas.
                        if (side >= 2 * pathCount)
                            continue; // the boundary has no opposite side
                        // Flipping the lowest bit swaps the left and right of one path, 2 with 3.
                        // Tags are written only when a level begins, so the search in next keeps
                        // an area reached over two sides from being queued twice.
                        for (const std::size_t other : sideAreas[side ^ 1])
                            if (areas[other].tag == NOT_REACHED_YET
                                && std::find(next.begin(), next.end(), other) == next.end())
                                next.push_back(other);
                    }
                tag = tag == INSIDE ? OUTSIDE : INSIDE;
                level = std::move(next);
            }
        }
    }

    // True means the path keeps its vertex order. With offsetInwards, that is the case when the
    // area on its left is INSIDE; without it, the answer is reversed.
    std::vector<bool> DecideDirections(bool offsetInwards) const
    {
        std::vector<bool> result(pathCount);
        for (std::size_t i = 0; i < pathCount; ++i) {
            bool right;
            // CollectAreas drops tiny areas, so a side can be empty. The right side then answers
            // with the opposite tag, and only a path with no area on either side fails.
            if (!sideAreas[2 * i].empty())
                right = areas[sideAreas[2 * i].front()].tag == INSIDE;
            else if (sideAreas[2 * i + 1].empty())
                throw std::logic_error("ACDD_POLYLINE_WITHOUT_AREAS_TOUCHED_FATAL_ERROR");
            else
                right = areas[sideAreas[2 * i + 1].front()].tag == OUTSIDE;
            result[i] = offsetInwards ? right : !right;
        }
        return result;
    }

private:
    std::size_t pathCount;
    std::vector<std::vector<std::size_t>> sideAreas;
    std::vector<ContainmentArea> areas;
};

// The faces reachable from start without crossing a side or the boundary;
// marks them used and returns their total area and the sides touched.
double FloodFillArea(const WorkingMesh& mesh, OpenMesh::FaceHandle start, const std::vector<SideSet>& sides,
                     std::vector<char>& used, std::vector<bool>& touched)
{
    touched.assign(sides.size(), false);
    std::unordered_set<int> reached{start.idx()};
    std::vector<OpenMesh::FaceHandle> stack{start};
    while (!stack.empty()) {
        const auto face = stack.back();
        stack.pop_back();
        for (auto it = mesh.cfh_iter(face); it.is_valid(); ++it) {
            const int h = it->idx();
            // The first matching side wins. Where a path runs along the mesh boundary, the edge
            // counts for the path and not for the boundary, which has the last index.
            bool onSide = false;
            for (std::size_t s = 0; s < sides.size() && !onSide; ++s)
                if (sides[s].count(h)) {
                    touched[s] = true;
                    onSide = true;
                }
            if (onSide)
                continue;
            const auto opposite = mesh.opposite_halfedge_handle(*it);
            // Boundary loops that were not selected, such as small holes, stop the fill here
            // without marking a side.
            if (mesh.is_boundary(opposite))
                continue;
            const auto across = mesh.face_handle(opposite);
            if (reached.insert(across.idx()).second)
                stack.push_back(across);
        }
    }
    double area = 0;
    for (const int f : reached) {
        // Each face belongs to exactly one area; meeting a used one means that a fill crossed a
        // border from one direction only.
        if (used[static_cast<std::size_t>(f)])
            throw std::logic_error("ACDD_FACE_HAS_ALREADY_BEEN_USED");
        used[static_cast<std::size_t>(f)] = 1;
        // Reads three vertices, so the faces must be triangles.
        auto v = mesh.cfv_iter(OpenMesh::FaceHandle(f));
        const cadcam::Point3d p1 = ContainmentToPoint(mesh.point(*v));
        const cadcam::Point3d p2 = ContainmentToPoint(mesh.point(*++v));
        const cadcam::Point3d p3 = ContainmentToPoint(mesh.point(*++v));
        area += TriangleArea(p1, p2, p3);
    }
    return area;
}

// The product of the two largest sizes of the box around all path vertices.
double CurvesBoxArea(const WorkingMesh& mesh, const std::vector<OpenMeshUtils::VertexPath>& paths)
{
    cadcam::G3dBoundingBox<double> box;
    for (const auto& path : paths)
        for (const auto v : path)
            box.Enlarge(ContainmentToPoint(mesh.point(v)));
    // Dropping the smallest size makes the result independent of which axis the curves are flat
    // in: 100 by 5 by 60 gives 6000.
    double sizes[3] = {box.GetSizeX(), box.GetSizeY(), box.GetSizeZ()};
    std::sort(sizes, sizes + 3);
    return sizes[1] * sizes[2];
}

void CollectAreas(const WorkingMesh& mesh, const std::vector<OpenMeshUtils::VertexPath>& paths,
                  const std::vector<SideSet>& sides, double cutTolerance, AreaGraph& graph)
{
    // The tolerance is a lower bound for the largest area, in case all areas are tiny.
    double maxArea = cutTolerance;
    std::vector<char> used(mesh.n_faces(), 0);
    std::vector<std::pair<double, std::vector<bool>>> collected;
    for (std::size_t f = 0; f < mesh.n_faces(); ++f) {
        if (used[f])
            continue;
        std::vector<bool> touched;
        const double area = FloodFillArea(mesh, OpenMesh::FaceHandle(static_cast<int>(f)), sides, used, touched);
        if (maxArea < area - 1e-12)
            maxArea = area;
        collected.emplace_back(area, std::move(touched));
    }
    // The limit depends on the largest area, so all areas are gathered before one is dropped. With
    // a largest area of 5000 and a curve box of 2000 it is 20: an area of 15 is left out, one of
    // 20 stays. Taking the smaller value keeps a large mesh from discarding the areas of small
    // curves.
    const double threshold = std::min(maxArea, CurvesBoxArea(mesh, paths)) * 0.01;
    for (const auto& [area, touched] : collected)
        if (!(area < threshold - 1e-12))
            graph.AddArea(area, touched);
}

} // namespace

std::string AreaTagToString(std::int32_t tag)
{
    switch (tag) {
    case NOT_REACHED_YET: return "NOT_REACHED_YET";
    case INSIDE: return "INSIDE";
    case OUTSIDE: return "OUTSIDE";
    default: return "AreaTagging-error";
    }
}

bool MeshHasBoundaryEdge(const WorkingMesh& mesh)
{
    for (std::size_t i = 0; i < mesh.n_halfedges(); ++i)
        if (mesh.is_boundary(OpenMesh::HalfedgeHandle(static_cast<int>(i))))
            return true;
    return false;
}

std::vector<bool> DetectDirections(const std::vector<OpenMeshUtils::VertexPath>& paths, const WorkingMesh& mesh,
                                   bool offsetInwards, double cutTolerance, double diagonal)
{
    if (paths.empty())
        return {};
    const std::size_t n = paths.size();
    std::vector<SideSet> sides(2 * n + 1);
    for (std::size_t i = 0; i < n; ++i)
        CollectPathSides(mesh, paths[i], sides[2 * i], sides[2 * i + 1]);
    // The loop must be longer than a thousandth of the diagonal: 0.5 for a diagonal of 500.
    SelectBoundaryLoop(mesh, diagonal * 0.001, true, sides[2 * n]);
    AreaGraph graph(n);
    CollectAreas(mesh, paths, sides, cutTolerance, graph);
    graph.TagAreas();
    return graph.DecideDirections(offsetInwards);
}

void DetectContainmentDirections(bool offsetInwards, double cutTolerance,
                                 const std::vector<OpenMeshUtils::VertexPath>& paths, WorkingMesh& mesh,
                                 MeshDistCalcHolder& holder, std::vector<bool>& out)
{
    out.clear();
    // On a closed mesh no area touches a boundary, so a single path would leave only the area
    // sizes to tell inside from outside. This case is refused.
    if (paths.size() == 1 && !MeshHasBoundaryEdge(mesh))
        throw std::logic_error("3-axis alternative and dodging ACDD is not implemented");
    // Without a mesh in the holder the length limit drops to 0, and a boundary loop of any
    // positive length passes that test.
    const double diagonal = holder.mesh ? holder.mesh->GetBoundingBox().GetDiagonal() : 0.0;
    out = DetectDirections(paths, mesh, offsetInwards, cutTolerance, diagonal);
    if (out.size() != paths.size())
        throw std::logic_error("ACDD reversing vector and containment curves must have same size");
}

void OrientContainmentPaths(bool offsetInwards, double cutTolerance, double, WorkingMesh& mesh,
                            MeshDistCalcHolder& holder, std::vector<OpenMeshUtils::VertexPath>& paths)
{
    if (paths.empty())
        return;
    std::vector<bool> right;
    // Detection finishes before the first path is reversed, so a throw leaves the paths unchanged.
    DetectContainmentDirections(offsetInwards, cutTolerance, paths, mesh, holder, right);
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!right[i])
            std::reverse(paths[i].begin(), paths[i].end());
}

void GetMeshBoundaryCurves(const cadcam::TMesh<double>& mesh, double minLength,
                           std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& out)
{
    out.clear();
    OpenMeshUtils::TriMesh om;
    cadcam::ConvertTMeshToOpenMesh(om, mesh);
    OpenMeshUtils::ZeroTinyCoordinates(om);
    // Scales with the mesh: a diagonal of 200 gives 0.02.
    const double tolerance = 1e-4 * mesh.GetBoundingBox().GetDiagonal();
    std::vector<OpenMeshUtils::BoundaryPolyLine> lists;
    OpenMeshUtils::GetBoundaryPolyLines(om, tolerance, lists, 0, false);
    for (const auto& list : lists) {
        auto curve = std::make_shared<cadcam::G3dPolyLine<double>>();
        // The last point of each list is left out, because Close() ends the curve instead.
        for (std::size_t i = 0; i + 1 < list.size(); ++i)
            curve->AddPoint(list[i]);
        if (curve->GetPointCount() < 2)
            continue; // no length to speak of
        curve->Close();
        if (curve->GetLength() > minLength + 1e-12)
            out.push_back(curve);
    }
}

void GetMeshBoundaryCurves(MeshDistCalcHolder& holder, double minLength,
                           std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& out)
{
    if (!holder.mesh)
        throw std::logic_error("The mesh is not set");
    GetMeshBoundaryCurves(*holder.mesh, minLength, out);
}

// Appends to out and leaves it untouched when disabled, whereas GetMeshBoundaryCurves clears its
// output first. The mesh must be set when enabled.
void GetFilteredMeshBoundaries(const OffsetBasedParams& params, bool enabled,
                               const std::shared_ptr<cadcam::TMesh<double>>& mesh,
                               std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& out)
{
    if (!enabled)
        return;
    // One limit serves both as minimum length and as narrowness bound: a cut tolerance of 0.01
    // gives 0.1.
    const double t = 10 * params.getCutTolerance();
    std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>> curves;
    GetMeshBoundaryCurves(*mesh, t, curves);
    for (const auto& curve : curves)
        if (!meshtools::IsNarrowLoop(t, *curve))
            out.push_back(curve);
}

} // namespace camcore
