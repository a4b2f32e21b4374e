/*
 * Traces the level lines of a node grid by marching squares and turns them into edges on a face.
 * Levels rise from one step upwards; for each, the cells are scanned for an unvisited one that the
 * level crosses, and the line is followed from there both ways, from cell to cell through the
 * shared side. The visited set, emptied for each level, both stops a walk and keeps the scan from
 * starting the same line again. A finished line is interpolated, stored in three parallel lists
 * and previewed if there is a scene.
 */
#include "plugins/process/model/ContourCurveBuilder.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "geometry/Mesh.h"
#include "physics/World.h"
#include "visual/Scene.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>

#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>

namespace plugin::process {

namespace {

using ContourEdge = ContourCurveBuilder::Edge;

// The two crossed sides by code, in the forward direction; codes 0, 5, 10
// and 15 start no curve.
struct Pair
{
    ContourEdge in, out;
};
// Codes that are complements cross the same two sides: 1 (only the corner i, j is high) and 14
// (only that corner is low) both cut L and B. The entries for 0, 5, 10 and 15 are never read,
// because startEdges and nextEdge deal with those codes first.
constexpr Pair StartPairs[16] = {
    {ContourEdge::L, ContourEdge::L}, {ContourEdge::L, ContourEdge::B}, {ContourEdge::R, ContourEdge::B}, {ContourEdge::R, ContourEdge::L},
    {ContourEdge::T, ContourEdge::R}, {ContourEdge::L, ContourEdge::L}, {ContourEdge::T, ContourEdge::B}, {ContourEdge::T, ContourEdge::L},
    {ContourEdge::L, ContourEdge::T}, {ContourEdge::B, ContourEdge::T}, {ContourEdge::L, ContourEdge::L}, {ContourEdge::R, ContourEdge::T},
    {ContourEdge::L, ContourEdge::R}, {ContourEdge::B, ContourEdge::R}, {ContourEdge::L, ContourEdge::B}, {ContourEdge::L, ContourEdge::L},
};

// A null entry means the code may start a curve. The codes with a text must stay the ones
// findStartCell skips, or startEdges throws on a cell the scan offered.
const char* const StartRefusals[16] = {"start cell should not be 0000", nullptr, nullptr, nullptr, nullptr,
                                       "start cell should not be 0101", nullptr, nullptr, nullptr, nullptr,
                                       "start cell should not be 1010", nullptr, nullptr, nullptr, nullptr,
                                       "start cell should not be 1111"};

ContourEdge opposite(ContourEdge e)
{
    switch (e) {
    case ContourEdge::L: return ContourEdge::R;
    case ContourEdge::R: return ContourEdge::L;
    case ContourEdge::B: return ContourEdge::T;
    default: return ContourEdge::B;
    }
}

// The side's two corners as index offsets from the cell, in table order.
void contourCorners(ContourEdge side, int& ai, int& aj, int& bi, int& bj)
{
    // The corner with the lower index comes first, so two cells that share a side name the same
    // nodes in the same order: L of cell (4, 2) and R of cell (3, 2) both give (4, 2) and (4, 3).
    // edgePoint then computes the identical point from either cell.
    switch (side) {
    case ContourEdge::L: ai = 0, aj = 0, bi = 0, bj = 1; break;
    case ContourEdge::R: ai = 1, aj = 0, bi = 1, bj = 1; break;
    case ContourEdge::B: ai = 0, aj = 0, bi = 1, bj = 0; break;
    case ContourEdge::T: ai = 0, aj = 1, bi = 1, bj = 1; break;
    }
}

} // namespace

// The grid and the face are held by reference, so both must outlive the builder.
ContourCurveBuilder::ContourCurveBuilder(double step, double h, const Grid<double>& grid, const TopoDS_Face& face,
                                         std::uint32_t partId)
    : step(step), h(h), grid(grid), face(face), partId(partId)
{
    // NaN compares false with 0, hence the separate finite test. A positive step is also what
    // makes the levels in build rise.
    if (!std::isfinite(step) || step <= 0)
        throw std::invalid_argument("the contour step must be a finite number above 0, not " + std::to_string(step));
    if (!std::isfinite(h) || h <= 0)
        throw std::invalid_argument("the grid step must be a finite number above 0, not " + std::to_string(h));
}

bool ContourCurveBuilder::Same(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    // The tolerance is absolute and does not scale with h. The same test drops repeated points
    // during tracing and recognises a closed curve in buildEdge.
    return std::abs(a.X() - b.X()) <= 1e-4 && std::abs(a.Y() - b.Y()) <= 1e-4;
}

void ContourCurveBuilder::build()
{
    curves.clear();
    curveLevels.clear();
    edges.clear();
    // The first level without a start cell ends the build. Multiplying by k instead of adding up
    // steps keeps rounding errors from growing with the level.
    for (std::int64_t k = 1;; ++k) {
        const double level = double(k) * step;
        // Each level crosses its own cells: a set shared by all levels
        // would cut later levels short where they pass the same cells.
        visited.clear();
        // buildEdge gets no level argument and reads this member, so it has to be set before any
        // tracing.
        currentLevel = level;
        std::optional<GridPoint> optFirst = findStartCell(level);
        if (!optFirst)
            return;
        // The loop ends because traceContour marks its start cell as visited, so the next scan
        // must return another cell or none.
        while (optFirst) {
            vtl::AppLogger::inst().trace(vtl::common::format("start cell: {}, {}", optFirst->uidx, optFirst->vidx));
            traceContour(*optFirst, level);
            optFirst = findStartCell(level);
        }
    }
}

std::optional<GridPoint> ContourCurveBuilder::findStartCell(double level) const
{
    // A cell is named by its lowest node and reads nodes i + 1 and j + 1, so the scan stops one
    // short of the maxima: imin 0 and imax 4 give cells 0 to 3.
    for (std::int32_t j = grid.jmin; j < grid.jmax; ++j)
        for (std::int32_t i = grid.imin; i < grid.imax; ++i) {
            const int code = cellCode(i, j, level);
            if (code == 0 || code == 5 || code == 10 || code == 15)
                continue;
            if (!visited.count({i, j}))
                return GridPoint{i, j};
        }
    return std::nullopt;
}

int ContourCurveBuilder::cellCode(std::int32_t i, std::int32_t j, double level) const
{
    const double v0 = grid.get(i, j, EikonalBase::Unreached), v1 = grid.get(i + 1, j, EikonalBase::Unreached),
                 v2 = grid.get(i + 1, j + 1, EikonalBase::Unreached), v3 = grid.get(i, j + 1, EikonalBase::Unreached);
    // A cell with an unreached corner counts as not crossed, so no curve starts there and the
    // Unreached value is never interpolated as if it were a distance.
    if (v0 == EikonalBase::Unreached || v1 == EikonalBase::Unreached || v2 == EikonalBase::Unreached ||
        v3 == EikonalBase::Unreached)
        return 0;
    // A node exactly on the level counts as high. At level 10, corners 12, 9, 8 and 10 give 1 + 8
    // = 9, whose line runs between B and T.
    return (v0 >= level ? 1 : 0) | (v1 >= level ? 2 : 0) | (v2 >= level ? 4 : 0) | (v3 >= level ? 8 : 0);
}

gp_Pnt2d ContourCurveBuilder::edgePoint(const GridPoint& cell, ContourEdge side, double level) const
{
    int ai = 0, aj = 0, bi = 0, bj = 0;
    contourCorners(side, ai, aj, bi, bj);
    const std::int32_t ia = cell.uidx + ai, ja = cell.vidx + aj, ib = cell.uidx + bi, jb = cell.vidx + bj;
    const double ta = grid.get(ia, ja, EikonalBase::Unreached), tb = grid.get(ib, jb, EikonalBase::Unreached);
    // On a crossed side one node is at or above the level and the other below it, so the divisor
    // is not 0 and t lies between 0 and 1. For h = 2, side B of cell (3, 4) with values 8 and 12
    // at level 10 gives t = 0.5 and the point (7, 8).
    const double t = (level - ta) / (tb - ta);
    return {(1 - t) * ia * h + t * ib * h, (1 - t) * ja * h + t * jb * h};
}

ContourCurveBuilder::Crossing ContourCurveBuilder::startEdges(const GridPoint& cell, double level) const
{
    const int code = cellCode(cell.uidx, cell.vidx, level);
    if (StartRefusals[code])
        throw std::logic_error(StartRefusals[code]);
    const Pair pair = StartPairs[code];
    return {pair.in, edgePoint(cell, pair.in, level), pair.out, edgePoint(cell, pair.out, level)};
}

ContourCurveBuilder::Crossing ContourCurveBuilder::startEdgesReverse(const GridPoint& cell, double level) const
{
    // Only the roles of the two crossings are swapped, so the walk back leaves through the side
    // where the forward curve begins.
    const Crossing forward = startEdges(cell, level);
    return {forward.outEdge, forward.outPoint, forward.inEdge, forward.inPoint};
}

std::pair<ContourEdge, gp_Pnt2d> ContourCurveBuilder::nextEdge(const GridPoint& cell, double level, ContourEdge inEdge) const
{
    const int code = cellCode(cell.uidx, cell.vidx, level);
    ContourEdge out = inEdge;
    switch (code) {
    case 0:
    case 15: throw std::logic_error("cell should not be 0000");
    case 5:
        // Two opposite corners are high and all four sides are crossed. The pairs L-T and B-R cut
        // off the two low corners, which keeps the high ones connected.
        out = inEdge == ContourEdge::L ? ContourEdge::T : inEdge == ContourEdge::R ? ContourEdge::B : inEdge == ContourEdge::B ? ContourEdge::R : ContourEdge::L;
        break;
    case 10:
        // The mirrored saddle: here the low corners lie at (i, j) and (i + 1, j + 1), so L pairs
        // with B and R with T.
        out = inEdge == ContourEdge::L ? ContourEdge::B : inEdge == ContourEdge::R ? ContourEdge::T : inEdge == ContourEdge::B ? ContourEdge::L : ContourEdge::R;
        break;
    default: {
        const Pair pair = StartPairs[code];
        // The table's direction is only a convention; a walk can enter such a cell from either
        // side and leaves by the other one.
        out = inEdge == pair.in ? pair.out : pair.in;
    }
    }
    return {out, edgePoint(cell, out, level)};
}

GridPoint ContourCurveBuilder::nextCell(const GridPoint& cell, ContourEdge side)
{
    switch (side) {
    case ContourEdge::L: return {cell.uidx - 1, cell.vidx};
    case ContourEdge::R: return {cell.uidx + 1, cell.vidx};
    case ContourEdge::B: return {cell.uidx, cell.vidx - 1};
    default: return {cell.uidx, cell.vidx + 1};
    }
}

bool ContourCurveBuilder::isOutside(const GridPoint& cell) const
{
    for (int di = 0; di <= 1; ++di)
        for (int dj = 0; dj <= 1; ++dj)
            if (grid.get(cell.uidx + di, cell.vidx + dj, EikonalBase::Unreached) == EikonalBase::Unreached)
                return true;
    return false;
}

ContourCurveBuilder::Points ContourCurveBuilder::traceContour(const GridPoint& start, double level)
{
    Points curvePoints, curvePointsRev;
    const Crossing forward = startEdges(start, level);
    curvePoints.push_back(forward.inPoint);
    // Marked before the walks begin, so that a closed curve stops when it comes round to its start
    // cell.
    visited.insert(start);
    if (!Same(forward.outPoint, forward.inPoint))
        curvePoints.push_back(forward.outPoint);
    trace(start, forward.outEdge, forward.outPoint, level, curvePoints);
    const Crossing backward = startEdgesReverse(start, level);
    // After a closed curve the neighbour on this side is already visited, so the list stays empty.
    // The start cell's own two points are in curvePoints and are not added again here.
    trace(start, backward.outEdge, backward.outPoint, level, curvePointsRev);
    // The backward points were gathered walking away from the start; reversed and put in front,
    // they give one list running from end to end.
    Points finalPoints(curvePointsRev.rbegin(), curvePointsRev.rend());
    finalPoints.insert(finalPoints.end(), curvePoints.begin(), curvePoints.end());
    if (finalPoints.size() > 2)
        buildEdge(finalPoints);
    return finalPoints;
}

void ContourCurveBuilder::trace(GridPoint cell, ContourEdge outEdge, gp_Pnt2d current, double level, Points& list)
{
    // Each step visits a new cell of a finite grid, so the walk ends.
    for (;;) {
        const GridPoint next = nextCell(cell, outEdge);
        // Tested before nextEdge, because cellCode gives 0 for such a cell and nextEdge would then
        // throw its own error.
        if (isOutside(next))
            throw std::logic_error("why the next cell is outside cell");
        if (visited.count(next))
            return;
        visited.insert(next);
        // Leaving through R means entering the neighbour through its L, and so on for the other
        // sides.
        const auto [out, point] = nextEdge(next, level, opposite(outEdge));
        if (!Same(point, current))
            list.push_back(point);
        // Updated even if the point was not listed, so the next comparison is with the last
        // crossing and not with the last listed point.
        current = point;
        outEdge = out;
        cell = next;
    }
}

void ContourCurveBuilder::buildEdge(const Points& points)
{
    // A closed curve counts its repeated end here, so its smallest case is 4 listed points, of
    // which 3 are used.
    if (points.size() <= 3)
        return;
    const bool closed = Same(points.front(), points.back());
    // A periodic interpolation closes the curve itself and must not get the first point twice: 5
    // points with a repeated end leave n = 4.
    const int n = int(points.size()) - (closed ? 1 : 0);
    Points used(points.begin(), points.begin() + n);
    TopoDS_Edge edge;
    try {
        Handle(TColgp_HArray1OfPnt2d) pointArray = new TColgp_HArray1OfPnt2d(1, n);
        for (int k = 1; k <= n; ++k)
            pointArray->SetValue(k, used[std::size_t(k - 1)]);
        Geom2dAPI_Interpolate interpolator(pointArray, closed, 1e-5);
        interpolator.Perform();
        if (!interpolator.IsDone()) {
            std::cerr << "Error: Interpolation failed" << std::endl;
            throw std::runtime_error("");
        }
        const Handle(Geom2d_BSplineCurve) bspline = interpolator.Curve();
        // The traced coordinates, node index times h, serve directly as the surface's u and v, so
        // the spline is a curve in the face's parameter plane.
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        BRepBuilderAPI_MakeEdge edgeBuilder(bspline, surface, bspline->FirstParameter(), bspline->LastParameter());
        if (!edgeBuilder.IsDone())
            throw std::runtime_error("Failed to create edge from 2D curve and surface");
        edge = edgeBuilder.Edge();
        // An edge made from a 2D curve and a surface has no 3D curve yet; this adds it before the
        // edge is stored and meshed.
        BRepLib::BuildCurves3d(edge);
    } catch (const Standard_Failure& failure) {
        // The runtime_errors thrown above are no Standard_Failure and pass this handler unchanged.
        throw std::runtime_error(std::string("the contour could not be made an edge: ") +
                                 failure.GetMessageString());
    }
    // The three lists grow only once the edge exists, so the same index names one curve in all of
    // them, even after a failure.
    curves.push_back(std::move(used));
    curveLevels.push_back(currentLevel);
    edges.push_back(edge);
    if (auto* scene = vtl::visual::Scene::Get()) {
        vtl::geometry::GenerateMesh(edge, 0, 0);
        scene->previewEdge(edge, vtl::rob::PoseTemplate<float>(vtl::physics::GetWorldPose(partId)));
    }
}

} // namespace plugin::process
