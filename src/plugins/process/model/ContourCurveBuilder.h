#pragma once

#include "plugins/process/model/FaceDistanceField.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt2d.hxx>

#include <cstdint>
#include <optional>
#include <vector>

namespace plugin::process {

// The level curves step, 2 step, 3 step ... of a face distance field, traced
// cell by cell by marching squares, fitted as 2D B-splines on the face and
// shown in the 3D view at the pose of the part that owns the face. An open
// curve that runs into unreached nodes or the grid's border ends the build
// with a std::logic_error; the curves drawn before it stay.
class ContourCurveBuilder
{
public:
    enum Edge { L = 0, R = 1, B = 2, T = 3 };
    using Points = std::vector<gp_Pnt2d>;

    struct Crossing
    {
        Edge inEdge;
        gp_Pnt2d inPoint;
        Edge outEdge;
        gp_Pnt2d outPoint;
    };

    // std::invalid_argument for a step that is not a finite number above 0.
    ContourCurveBuilder(double step, double h, const Grid<double>& grid, const TopoDS_Face& face,
                        std::uint32_t partId);

    void build();

    std::optional<GridPoint> findStartCell(double level) const;
    int cellCode(std::int32_t i, std::int32_t j, double level) const;
    Crossing startEdges(const GridPoint& cell, double level) const;
    Crossing startEdgesReverse(const GridPoint& cell, double level) const;
    std::pair<Edge, gp_Pnt2d> nextEdge(const GridPoint& cell, double level, Edge inEdge) const;
    gp_Pnt2d edgePoint(const GridPoint& cell, Edge side, double level) const;
    static GridPoint nextCell(const GridPoint& cell, Edge side);
    bool isOutside(const GridPoint& cell) const;
    // The curve through the start cell, as handed to buildEdge.
    Points traceContour(const GridPoint& start, double level);
    void trace(GridPoint cell, Edge outEdge, gp_Pnt2d current, double level, Points& list);
    void buildEdge(const Points& points);

    // What the last build made: the traced point lists (a closed one without
    // its repeated end) and the edges on the face, in drawing order.
    const std::vector<Points>& getCurves() const { return curves; }
    const std::vector<double>& getCurveLevels() const { return curveLevels; }
    const std::vector<TopoDS_Edge>& getEdges() const { return edges; }
    // Points are equal within 1e-4 in both parameters.
    static bool Same(const gp_Pnt2d& a, const gp_Pnt2d& b);

private:
    double step;
    double h;
    const Grid<double>& grid;
    const TopoDS_Face& face;
    std::uint32_t partId;
    // The cells of the level being drawn.
    GridPointSet visited;
    double currentLevel = 0;
    std::vector<Points> curves;
    std::vector<double> curveLevels;
    std::vector<TopoDS_Edge> edges;
};

} // namespace plugin::process
