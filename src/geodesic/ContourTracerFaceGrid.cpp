// The sections of one face: a face crossed twice gets the straight piece
// between its crossings; one crossed more often is resolved on a 10 x 10
// sub-grid whose iso line decides which crossings belong together.
#include "geodesic/GeodesicContourTracer.h"

#include "OpenMeshUtils/OpenMeshUtils.h"
#include "geodesic/CramerSolver3.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace geodesic {

namespace {

// A level at or above this bound counts as no value, and so does NaN, for which the comparison is
// false.
constexpr double kFaceGridUnreached = 1e308 - 1e-12;
// Ten steps a side give 11 rows and 66 vertices. FillFaceSubGrid also has 10 and 66 written out
// and reads edge samples up to index 10, so a change here has to reach those places.
constexpr int kGridSize = 10;

bool IsValidGridFace(double level)
{
    return level < kFaceGridUnreached;
}

OpenMesh::Vec3d GridToVec3(const Point3& p)
{
    return {p.GetX(), p.GetY(), p.GetZ()};
}

// Walks are chained by position, as the steps carry points and no grid handles.
bool GridSamePoint(const Point3& a, const Point3& b)
{
    return (a - b).GetLength() <= 1e-12;
}

Section MakeSection(const Point3& a, const Point3& b, OpenMesh::FaceHandle face)
{
    Section section;
    section.Point1 = a;
    section.Point2 = b;
    section.Face = face;
    return section;
}

} // namespace

// Builds the connectivity with all points at the origin; FillFaceSubGrid copies it and places the
// points. Rows shrink from 11 vertices to 1 and are numbered in turn, so (2, 3) is vertex 11 + 10
// + 3 = 24. TemplateGridIndex must agree with this order.
void GeodesicContourTracer::BuildTemplateGrid()
{
    templateGrid.clear();
    std::vector<OpenMesh::VertexHandle> v;
    for (int r = 0; r <= kGridSize; ++r)
        for (int c = 0; c <= kGridSize - r; ++c)
            v.push_back(templateGrid.add_vertex({0, 0, 0}));
    const auto at = [&](int r, int c) { return v[std::size_t(TemplateGridIndex(r, c))]; };
    // 55 upright and 45 inverted triangles make 100. Two neighbours run through their shared edge
    // in opposite directions, which OpenMesh requires to join them.
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c <= kGridSize - 1 - r; ++c)
            templateGrid.add_face(at(r, c), at(r, c + 1), at(r + 1, c));
        for (int c = 0; c <= kGridSize - 2 - r; ++c)
            templateGrid.add_face(at(r + 1, c), at(r, c + 1), at(r + 1, c + 1));
    }
}

// With more than two crossings the sub-grid decides just the pairing; the sections still end at
// the crossings' own points, not at grid points.
void GeodesicContourTracer::AddFaceSections(IsoLevelWorkspace& workspace, const std::vector<bool>& isIsoEdge,
                                            OpenMesh::FaceHandle face, const double& isoValue,
                                            std::vector<IsoCrossing>& crossings, std::vector<Section>& sections)
{
    const std::size_t n = crossings.size();
    if (n < 2)
        return;
    if (n == 2) {
        // A level running along an edge got its section from the edge.
        if (crossings[0].edge == crossings[1].edge && isIsoEdge[std::size_t(crossings[0].edge.idx())])
            return;
        if (refineCrossings)
            RefineCrossings(isoValue, crossings);
        AddSectionFiltered(workspace, MakeSection(crossings[0].point, crossings[1].point, face), sections);
        return;
    }

    FaceSubGrid& subGrid = FaceSubGridOf(workspace, face);
    Mesh& grid = subGrid.grid;
    EdgePassingProperty passingPointOnEdgeProp;
    VertexPassingProperty passingPointOnVertexProp;
    // The sub-grid stays in the workspace, while these marks hold for one isoValue. They are
    // therefore temporary properties, removed on success and on failure, so the next call starts
    // with empty marks.
    grid.add_property(passingPointOnEdgeProp);
    grid.add_property(passingPointOnVertexProp);
    try {
        MarkPassingPoints(isoValue, subGrid, passingPointOnEdgeProp, passingPointOnVertexProp);
        std::vector<GridStep> stepOnGridVec;
        CollectGridSteps(grid, passingPointOnEdgeProp, passingPointOnVertexProp, stepOnGridVec);
        std::vector<Point3> intersectionPointsOnGrid;
        MatchGridBoundaryPoints(grid, passingPointOnEdgeProp, passingPointOnVertexProp, crossings,
                                intersectionPointsOnGrid);
        // intersectionPointsOnGrid has one entry per crossing in the same order, so the pairs
        // index crossings directly. Refinement comes after the matching, which uses the crossings
        // as they came in, and must keep their order and number.
        const auto pairs = ConnectGridCrossings(intersectionPointsOnGrid, stepOnGridVec);
        if (refineCrossings)
            RefineCrossings(isoValue, crossings);
        for (const auto& [i, j] : pairs)
            AddSectionFiltered(workspace, MakeSection(crossings[i].point, crossings[j].point, face), sections);
    } catch (...) {
        grid.remove_property(passingPointOnEdgeProp);
        grid.remove_property(passingPointOnVertexProp);
        throw;
    }
    grid.remove_property(passingPointOnEdgeProp);
    grid.remove_property(passingPointOnVertexProp);
}

// The levels stored in the grid don't depend on the iso value, so one grid serves repeated calls
// for the face.
FaceSubGrid& GeodesicContourTracer::FaceSubGridOf(IsoLevelWorkspace& workspace, OpenMesh::FaceHandle face) const
{
    const auto found = workspace.faceSubGrids.find(face);
    if (found != workspace.faceSubGrids.end())
        return found->second;

    const auto h0 = mesh->halfedge_handle(face);
    const auto h1 = mesh->next_halfedge_handle(h0);
    const auto h2 = mesh->next_halfedge_handle(h1);
    const OpenMesh::Vec3d a = mesh->point(mesh->from_vertex_handle(h0));
    const OpenMesh::Vec3d b = mesh->point(mesh->to_vertex_handle(h0));
    const OpenMesh::Vec3d c = mesh->point(mesh->to_vertex_handle(h1));
    std::vector<SamplePointOnEdge> distsXAxis, dists1, dists2;
    std::vector<EdgeExtraPoint> extraPointsWithGeodesicDistances;
    // h2 runs from c back to a. Its opposite halfedge makes the third side's samples start at a,
    // so that dists2[r] belongs to grid row r.
    GetTriangleEdgeSamples(h0, h1, mesh->opposite_halfedge_handle(h2), distsXAxis, dists1, dists2,
                           extraPointsWithGeodesicDistances);

    FaceSubGrid subGrid;
    // The order matters. Filling relies on the template's vertex numbering and has to precede
    // added vertices; those need placed edges to land on; missing values are filled last, when the
    // added vertices exist too.
    FillFaceSubGrid(face, a, b - a, c - a, distsXAxis, dists1, dists2, subGrid);
    AddExtraGridPoints(face, extraPointsWithGeodesicDistances, subGrid.levelProp, subGrid.grid);
    FillUnreachedValues(subGrid.grid, subGrid.levelProp);
    // The grid enters the cache when complete, so an exception above leaves no half-built entry.
    return workspace.faceSubGrids.emplace(face, std::move(subGrid)).first->second;
}

// Vertex (r, c) lies at a + v2 * r/10 + x * c/10, so (2, 3) is a + 0.2 * v2 + 0.3 * x. The 30
// border vertices take their levels from the edge samples; fieldCalculator is asked for the 36
// inner ones.
void GeodesicContourTracer::FillFaceSubGrid(OpenMesh::FaceHandle face, const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& x, const OpenMesh::Vec3d& v2,
                                            const std::vector<SamplePointOnEdge>& distsXAxis,
                                            const std::vector<SamplePointOnEdge>& dists1,
                                            const std::vector<SamplePointOnEdge>& dists2,
                                            FaceSubGrid& subGrid) const
{
    subGrid.grid = templateGrid;
    // levelProp is created on the copy, so the template itself carries no levels.
    subGrid.grid.add_property(subGrid.levelProp);
    std::vector<std::pair<OpenMesh::Vec3d, double>> pointsWithGeodesicDistances;
    pointsWithGeodesicDistances.reserve(66);
    for (int r = 0; r <= kGridSize; ++r) {
        const OpenMesh::Vec3d thisRowDeltaPoint = a + v2 * (r / 10.0);
        for (int c = 0; c <= kGridSize - r; ++c) {
            const OpenMesh::Vec3d point = thisRowDeltaPoint + x * (c / 10.0);
            double level = 0;
            // A corner belongs to two sides, and the order of these tests settles its source: row
            // 0 takes both its ends from distsXAxis, the tip comes from dists2, and dists1 serves
            // rows 1 to 9.
            if (r == 0)
                level = distsXAxis[std::size_t(c)].value;
            else if (r == kGridSize)
                level = dists2[10].value;
            else if (c == 0)
                level = dists2[std::size_t(r)].value;
            else if (c == kGridSize - r)
                level = dists1[std::size_t(r)].value;
            else
                level = fieldCalculator.ValueAtPoint(face, point);
            pointsWithGeodesicDistances.emplace_back(point, level);
        }
    }
    // Works because the points were collected in the order in which BuildTemplateGrid added the
    // vertices.
    for (std::size_t i = 0; i < pointsWithGeodesicDistances.size(); ++i) {
        const OpenMesh::VertexHandle v{int(i)};
        subGrid.grid.set_point(v, pointsWithGeodesicDistances[i].first);
        subGrid.grid.property(subGrid.levelProp, v) = pointsWithGeodesicDistances[i].second;
    }
}

// Marks where the iso line meets the grid, either strictly inside an edge or exactly on a vertex.
// Keeping the cases apart gives a line through a vertex one mark there instead of one per edge. An
// empty pointer means no mark.
void GeodesicContourTracer::MarkPassingPoints(double isoValue, FaceSubGrid& subGrid, EdgePassingProperty edgeProp,
                                              VertexPassingProperty vertexProp)
{
    Mesh& grid = subGrid.grid;
    for (auto e : grid.edges()) {
        const auto h = grid.halfedge_handle(e, 0);
        const auto from = grid.from_vertex_handle(h);
        const auto to = grid.to_vertex_handle(h);
        const double l0 = grid.property(subGrid.levelProp, from);
        const double l1 = grid.property(subGrid.levelProp, to);
        if (l0 == l1 || !IsValidGridFace(l0) || !IsValidGridFace(l1))
            continue;
        if (!(std::min(l0, l1) < isoValue && isoValue < std::max(l0, l1)))
            continue;
        // Levels 2 and 6 with isoValue 3 give t = 0.25, a quarter of the way towards the second
        // vertex.
        const double t = std::clamp((isoValue - l0) / (l1 - l0), 0.0, 1.0);
        grid.property(edgeProp, e) = std::make_shared<OpenMesh::Vec3d>(grid.point(from) * (1 - t) + grid.point(to) * t);
    }
    for (auto v : grid.vertices()) {
        const double level = grid.property(subGrid.levelProp, v);
        if (IsValidGridFace(level) && level == isoValue)
            grid.property(vertexProp, v) = std::make_shared<OpenMesh::Vec3d>(grid.point(v));
    }
}

// A triangle with exactly two marks yields one step, whether they are on two edges, two vertices,
// or a vertex and an edge. One touched at a single vertex, or with all three vertices on the
// level, yields none.
void GeodesicContourTracer::CollectGridSteps(const Mesh& grid, EdgePassingProperty edgeProp,
                                             VertexPassingProperty vertexProp, std::vector<GridStep>& steps)
{
    std::set<std::pair<int, int>> usedKeys;
    for (auto f : grid.faces()) {
        std::vector<OpenMesh::VertexHandle> vertices;
        std::vector<OpenMesh::EdgeHandle> edges;
        for (auto v : grid.fv_range(f))
            if (grid.property(vertexProp, v))
                vertices.push_back(v);
        for (auto e : grid.fe_range(f))
            if (grid.property(edgeProp, e))
                edges.push_back(e);
        bool alongBoundaryEdge = false;
        if (edges.empty()) {
            if (vertices.size() != 2)
                continue;
            // The level runs along a grid edge: one step, although two
            // triangles share it.
            const std::pair<int, int> key =
                std::minmax(vertices[0].idx(), vertices[1].idx());
            // The ordered key is the same from both triangles. It has to hold copies: minmax
            // returns references to the idx() temporaries, which auto would leave dangling.
            if (!usedKeys.insert(key).second)
                continue;
            OpenMesh::EdgeHandle between;
            for (auto h : grid.voh_range(vertices[0]))
                if (grid.to_vertex_handle(h) == vertices[1]) {
                    between = grid.edge_handle(h);
                    break;
                }
            // Both vertices belong to one triangle, so an edge between them has to exist; the
            // throw catches broken connectivity.
            if (!between.is_valid())
                throw std::logic_error("EDGE_BETWEEN_VERTICES_COULD_NOT_BE_RECOVERED");
            alongBoundaryEdge = grid.is_boundary(between);
        }
        std::vector<Point3> points;
        for (auto v : vertices)
            points.push_back(OpenMeshUtils::ToTPoint3d(*grid.property(vertexProp, v)));
        for (auto e : edges)
            points.push_back(OpenMeshUtils::ToTPoint3d(*grid.property(edgeProp, e)));
        if (points.size() == 2)
            steps.push_back({points[0], points[1], alongBoundaryEdge});
    }
}

// Finds the border mark that stands for each crossing and stores it at the crossing's index.
void GeodesicContourTracer::MatchGridBoundaryPoints(const Mesh& grid, EdgePassingProperty edgeProp,
                                                    VertexPassingProperty vertexProp,
                                                    const std::vector<IsoCrossing>& crossings,
                                                    std::vector<Point3>& intersectionPointsOnGrid) const
{
    std::vector<Point3> passingPointsOnGridBoundary;
    for (auto e : grid.edges())
        if (grid.is_boundary(e) && grid.property(edgeProp, e))
            passingPointsOnGridBoundary.push_back(OpenMeshUtils::ToTPoint3d(*grid.property(edgeProp, e)));
    for (auto v : grid.vertices())
        if (grid.is_boundary(v) && grid.property(vertexProp, v))
            passingPointsOnGridBoundary.push_back(OpenMeshUtils::ToTPoint3d(*grid.property(vertexProp, v)));

    intersectionPointsOnGrid.clear();
    for (const IsoCrossing& crossing : crossings) {
        if (passingPointsOnGridBoundary.empty())
            throw std::logic_error("COULD_NOT_FIND_INTERSECTION_POINT_EVALUATING_FACE");
        const auto h0 = mesh->halfedge_handle(crossing.edge, 0);
        // The parameter runs from the halfedge's to vertex at 0 to its from vertex at 1.
        // Exchanging the two would mirror the bracket from a to b.
        const Point3 p0 = OpenMeshUtils::ToTPoint3d(mesh->point(mesh->to_vertex_handle(h0)));
        const Point3 p1 = OpenMeshUtils::ToTPoint3d(mesh->point(mesh->from_vertex_handle(h0)));
        const Point3 a = p0 * (1 - crossing.tLow) + p1 * crossing.tLow;
        const Point3 b = p0 * (1 - crossing.tHigh) + p1 * crossing.tHigh;
        const auto nearest = [&](bool onBracketOnly) -> const Point3* {
            const Point3* best = nullptr;
            double bestDistance = 0;
            for (const Point3& p : passingPointsOnGridBoundary) {
                // p lies on the bracket when the way from a to b through p is no longer than the
                // direct one, up to 2e-12.
                if (onBracketOnly &&
                    !((a - p).GetLength() + (p - b).GetLength() - (b - a).GetLength() < 2e-12))
                    continue;
                const double d = (p - crossing.point).GetLength();
                if (!best || d < bestDistance) {
                    best = &p;
                    bestDistance = d;
                }
            }
            return best;
        };
        const Point3* chosen = nearest(true);
        // If no mark falls within the bracket, the nearest one on the whole border is taken. The
        // list isn't empty here, so this search finds one.
        if (!chosen)
            chosen = nearest(false);
        intersectionPointsOnGrid.push_back(*chosen);
    }
}

// Walks the steps from each unreached crossing to the next unreached one. An index occurs in at
// most one pair, the smaller first. With step chains joining 0 to 2 and 1 to 3 the result is (0,
// 2), (1, 3); a walk that runs out of steps leaves its start unpaired.
std::vector<std::pair<std::size_t, std::size_t>>
GeodesicContourTracer::ConnectGridCrossings(const std::vector<Point3>& intersectionPointsOnGrid,
                                            const std::vector<GridStep>& steps)
{
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<bool> reached(intersectionPointsOnGrid.size(), false);
    std::vector<bool> usedSteps(steps.size(), false);
    for (std::size_t i = 0; i < intersectionPointsOnGrid.size(); ++i) {
        if (reached[i])
            continue;
        reached[i] = true;
        Point3 current = intersectionPointsOnGrid[i];
        // Every move uses a step up, so the walk ends.
        for (;;) {
            std::size_t k = 0;
            while (k < steps.size() &&
                   (usedSteps[k] || !(GridSamePoint(steps[k].from, current) || GridSamePoint(steps[k].to, current))))
                ++k;
            if (k == steps.size())
                break;
            usedSteps[k] = true;
            current = GridSamePoint(steps[k].from, current) ? steps[k].to : steps[k].from;
            std::size_t j = 0;
            while (j < intersectionPointsOnGrid.size() &&
                   (j == i || reached[j] || !GridSamePoint(intersectionPointsOnGrid[j], current)))
                ++j;
            // An inner grid point, or a crossing already reached: the walk goes on through it.
            if (j == intersectionPointsOnGrid.size())
                continue;
            reached[j] = true;
            pairs.emplace_back(i, j);
            break;
        }
    }
    return pairs;
}

// All points become border vertices before any line is cut. Two points give one line and three
// give three; for other counts no line is cut.
void GeodesicContourTracer::AddExtraGridPoints(OpenMesh::FaceHandle face, const std::vector<EdgeExtraPoint>& points,
                                               OpenMesh::VPropHandleT<double> levelProp, Mesh& grid) const
{
    for (const EdgeExtraPoint& point : points)
        InsertGridBoundaryPoint(point, levelProp, grid);
    std::vector<std::pair<Point3, Point3>> lines;
    if (points.size() == 2)
        lines = {{points[0].position, points[1].position}};
    else if (points.size() == 3)
        lines = {{points[0].position, points[1].position},
                 {points[0].position, points[2].position},
                 {points[1].position, points[2].position}};
    for (const auto& line : lines)
        SplitGridAlongLine(face, line, levelProp, grid);
}

// Splits the border edge that holds the point and gives the new vertex the point's level. A vertex
// already there, within 1e-16, keeps its own level and nothing is added.
void GeodesicContourTracer::InsertGridBoundaryPoint(const EdgeExtraPoint& point,
                                                    OpenMesh::VPropHandleT<double> levelProp, Mesh& grid)
{
    const OpenMesh::Vec3d x = GridToVec3(point.position);
    for (auto v : grid.vertices())
        if ((grid.point(v) - x).norm() <= 1e-16)
            return;
    const auto added = grid.add_vertex(x);
    // Only the edges there before the new vertex; a split adds more.
    const std::size_t edgeCount = grid.n_edges();
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const OpenMesh::EdgeHandle e{int(i)};
        if (!grid.is_boundary(e))
            continue;
        const auto h = grid.halfedge_handle(e, 0);
        const OpenMesh::Vec3d a = grid.point(grid.from_vertex_handle(h));
        const OpenMesh::Vec3d b = grid.point(grid.to_vertex_handle(h));
        // x is on the edge when its distances to both ends add up to the edge's length.
        if (std::abs((a - x).norm() + (b - x).norm() - (a - b).norm()) > 1e-12)
            continue;
        grid.split(e, added);
        grid.property(levelProp, added) = point.value;
        return;
    }
    // The new vertex is in the grid by now, without faces. FaceSubGridOf holds this grid as a
    // local, so it is dropped with the exception.
    throw std::logic_error("COULD_NOT_FIND_INTERSECTION_POINT_ON_GRID_BOUNDARY");
}

// Splits the grid edges that the line crosses and gives the new vertices levels from the field
// itself, not interpolated ones.
void GeodesicContourTracer::SplitGridAlongLine(OpenMesh::FaceHandle face, const std::pair<Point3, Point3>& line,
                                               OpenMesh::VPropHandleT<double> levelProp, Mesh& grid) const
{
    const OpenMesh::Vec3d q0 = GridToVec3(line.first);
    const OpenMesh::Vec3d lineDir = GridToVec3(line.second) - q0;
    // Fixed before the loop: the edges a split creates start at a vertex on the line, so they need
    // no visit of their own.
    const std::size_t edgeCount = grid.n_edges();
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const OpenMesh::EdgeHandle e{int(i)};
        const auto h = grid.halfedge_handle(e, 0);
        const OpenMesh::Vec3d a = grid.point(grid.from_vertex_handle(h));
        const OpenMesh::Vec3d edgeDir = grid.point(grid.to_vertex_handle(h)) - a;
        OpenMesh::Vec3d normal = OpenMesh::cross(lineDir, edgeDir);
        // normalize_cond leaves a zero vector as it is, which is what parallel directions give;
        // plain normalizing would divide by zero.
        normal.normalize_cond();
        const db::CramerSolver3 solver(q0, lineDir, a, edgeDir, normal);
        if (solver.Code() != 0)
            continue;
        const double t = solver.SolveSecond();
        // The margin leaves out crossings at an edge's ends, where a vertex exists already. The
        // line's own parameter is not checked: with its ends on two different sides of the
        // triangle, the straight line is inside the face just between them.
        if (!(1e-12 < t && t < 1 - 1e-12))
            continue;
        const OpenMesh::Vec3d p = a + edgeDir * t;
        const auto added = grid.add_vertex(p);
        const double level = fieldCalculator.ValueAtPoint(face, p);
        grid.split(e, added);
        grid.property(levelProp, added) = level;
    }
}

} // namespace geodesic
