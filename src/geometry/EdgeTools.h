#pragma once

// Questions about one edge: lengths, points and tangents by parameter or arc
// length, ends in the edge's own orientation. An edge counts as reversed only
// when its orientation is TopAbs_REVERSED. OpenCASCADE failures arrive as
// std::runtime_error.

#include "rob/Dir.h"
#include "rob/Pos.h"

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <optional>
#include <utility>
#include <vector>

class TopoDS_Edge;
class TopoDS_Face;
class BRep_CurveOnSurface;

namespace vtl::geometry {

double GetEdgeLength(const TopoDS_Edge& edge);
// Derivative at the first parameter of the edge's range (negated for a reversed edge).
gp_Dir GetEdgeTangent(const TopoDS_Edge& edge);
gp_Dir GetEdgeTangentAtParameter(const TopoDS_Edge& edge, double parameter);
// Point at arc length `distance` from the edge's start, or from its end.
// std::out_of_range when the distance is not reachable on the edge.
gp_Pnt GetPoint(const TopoDS_Edge& edge, double distance, bool fromEnd);
// std::out_of_range outside the edge's range widened by 1e-6.
gp_Pnt GetPointAtParameter(const TopoDS_Edge& edge, double parameter);
gp_Pnt GetEdgeStartPoint(const TopoDS_Edge& edge);
gp_Pnt GetEdgeEndPoint(const TopoDS_Edge& edge);
// Every orientation but TopAbs_FORWARD walks back from the last parameter here.
std::optional<double> GetParamFromStart(const TopoDS_Edge& edge, double distance);
std::optional<double> GetParamFromEnd(const TopoDS_Edge& edge, double distance);
void GetEdgeStartPointInfo(const TopoDS_Edge& edge, vtl::rob::PosTemplate<double>& position,
                           vtl::rob::DirTemplate<double>& direction);
void GetEdgeEndPointInfo(const TopoDS_Edge& edge, vtl::rob::PosTemplate<double>& position,
                         vtl::rob::DirTemplate<double>& direction);
std::pair<vtl::rob::PosTemplate<double>, vtl::rob::DirTemplate<double>>
GetEdgePointInfoAtParam(const TopoDS_Edge& edge, double parameter);
// The edge's record on the very surface object of the face; not owned.
std::optional<BRep_CurveOnSurface*> GetCurveOnSurface(const TopoDS_Edge& edge, const TopoDS_Face& face);
// B-spline edge through the points; std::runtime_error "needs investigation" when it cannot be built.
TopoDS_Edge CreateInterpolatedEdge(const std::vector<gp_Pnt>& points, bool periodic);

} // namespace vtl::geometry
