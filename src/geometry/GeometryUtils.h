#pragma once

// Conversions between OpenCASCADE transformations and poses, edge cutting by
// arc length and small wire and vertex helpers. OpenCASCADE failures arrive
// as std::runtime_error.

#include "rob/Dir.h"
#include "rob/Pose.h"

#include <Standard_Handle.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <list>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class TopoDS_Edge;
class TopoDS_Face;
class TopoDS_Shape;
class TopoDS_Wire;
class Adaptor3d_Curve;
class Adaptor3d_IsoCurve;
class Geom2d_Line;
class Geom_Surface;

namespace vtl::geometry {

// Translation and rotation; a scale factor is dropped.
vtl::rob::PoseTemplate<double> TrsfToPose(const gp_Trsf& trsf);
gp_Trsf PoseToTrsf(const vtl::rob::PoseTemplate<double>& pose);

// Arc lengths are measured from the edge's start in its own direction. Edges
// whose curve is placed by a location throw std::logic_error "todo"; lengths
// outside the edge throw std::out_of_range.
TopoDS_Edge CutEdgeFront(const TopoDS_Edge& edge, double d);
TopoDS_Edge CutEdgeBack(const TopoDS_Edge& edge, double d);
TopoDS_Edge CutEdgeFrontBack(const TopoDS_Edge& edge, double a, double b);

double GetVertexTolerance(const TopoDS_Shape& shape);
void SetVertexTolerance(const TopoDS_Shape& shape, double tolerance);
// (start, end) in the edge's orientation.
std::pair<gp_Pnt, gp_Pnt> GetEdgeVertex(const TopoDS_Edge& edge);
// True when both edges have a curve on the very same surface object.
bool EdgeOnSameSurface(const TopoDS_Edge& e1, const TopoDS_Edge& e2);
bool WireHasCurveOnSurfaceRepr(const TopoDS_Wire& wire);
// The longest wire; a null wire when no wire has a positive length.
TopoDS_Wire GetOuterWire(const TopoDS_Face& face);
// The shortest wire of a face with at least two wires.
std::optional<TopoDS_Wire> GetMinInnerWire(const TopoDS_Face& face);
// std::logic_error "Intersection error" or "unhandled".
std::vector<TopoDS_Edge> GetIntersectionEdges(const TopoDS_Shape& s1, const TopoDS_Shape& s2, bool pcurveOn1,
                                              bool pcurveOn2);
// Parameter-plane line from the iso-curve's point at a to its point at b
// (parameter 0 at a, |b - a| at b); std::runtime_error "Invalid iso curve
// parameter range." when a and b are closer than 1e-6.
opencascade::handle<Geom2d_Line> CreateGeom2dLineFromIsoCurve(const Adaptor3d_IsoCurve& iso, double a, double b);
TopoDS_Edge CreateEdgeFromIsoCurve(const Adaptor3d_IsoCurve& iso, const opencascade::handle<Geom_Surface>& surface,
                                   double a, double b);
// The pieces of the iso-curve inside the face, in ascending parameter order;
// the curve is taken to start outside the face. Boundary edges without a
// parameter-plane curve on the face are left out of the crossing search.
std::vector<Adaptor3d_IsoCurve> TrimIsoCurveByFaceBoundary(const Adaptor3d_IsoCurve& iso, const TopoDS_Face& face);
std::list<std::tuple<float, float, float>> GetParameterCurvePoints(const Adaptor3d_Curve& curve, double first,
                                                                   double last);
// std::out_of_range when the arc length cannot be walked.
double GetParameterByOffset(const Adaptor3d_Curve& curve, double offset, double fromParameter);
void ApplyAngles(vtl::rob::DirTemplate<double>& a, vtl::rob::DirTemplate<double>& b, double angle1, double angle2,
                 double angle3);

} // namespace vtl::geometry
