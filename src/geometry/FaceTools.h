#pragma once

// Questions about faces and their surfaces. Lengths are model units, angles
// radians, parameters those OpenCASCADE reports. A normal is reversed for a
// REVERSED face. OpenCASCADE failures arrive as std::runtime_error.

#include <GeomAbs_IsoType.hxx>
#include <Standard_Handle.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class Geom_Surface;

namespace vtl::geometry {

// (u, v) of the nearest projection on the face's surface; ProjectionFail when
// the projection is not done.
std::pair<double, double> ProjectPoint(double x, double y, double z, const TopoDS_Face& face);
// Empty when the point has no projection or the normal is undefined there.
std::optional<gp_Dir> GetSurfaceNormalAtPoint(gp_Pnt point, const TopoDS_Face& face);
// Unit normal at parameter t of the edge's curve on the face; std::logic_error
// when the edge has no curve on the face.
gp_Vec GetFaceNormal(const TopoDS_Face& face, const TopoDS_Edge& edge, double t);
// Length of Su + Sv at (u, v): the spatial size of a unit diagonal step.
double ComputeFirstFundamentalForm(const TopoDS_Face& face, double u, double v);
// A parameter step whose diagonal cell is about sqrt(2) * length / 10 long.
double EstimateGridSize(const TopoDS_Face& face, double length);
// Faces sharing an edge with the face, each once, in first-seen order. The map
// comes from TopExp::MapShapesAndAncestors(shape, edges, faces); an edge of the
// face missing from it throws std::runtime_error.
std::vector<TopoDS_Face> GetAdjacentFace(const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                                         const TopoDS_Face& face, bool includeSelf);
std::vector<TopoDS_Face> GetAdjacentFace(const TopoDS_Shape& shape, const TopoDS_Face& face);
// The edge of the face that continues `edge` at its end within angTol (either
// sense), with its 1-based position in explorer order; returned reversed when
// it meets with its end.
std::optional<std::pair<TopoDS_Edge, std::uint32_t>> GetC1Edge(const TopoDS_Face& face, const TopoDS_Edge& edge,
                                                               double angTol);
// Normals within about 24 degrees of parallel (either sense) at three samples
// along the shared edge; false when the edge lacks a curve on either face.
bool AreFacesTangent(const TopoDS_Face& face1, const TopoDS_Face& face2, const TopoDS_Edge& edge);
// GeomAbs_IsoV for an edge along a constant-U line, GeomAbs_IsoU along a
// constant-V line, GeomAbs_NoneIso when undecided; std::logic_error when the
// edge has no curve on the face.
GeomAbs_IsoType GetFaceExtendType(const TopoDS_Edge& edge, const TopoDS_Face& face);
// Same points (within a distance of about 0.0316) on a 10 x 10 grid over the
// common parameter range; infinite ranges count as [-10, 10].
bool SurfaceGeometricallyEquivalent(const opencascade::handle<Geom_Surface>& surface1,
                                    const opencascade::handle<Geom_Surface>& surface2);
// A surface that carries a curve of each edge, compared geometrically.
std::optional<opencascade::handle<Geom_Surface>> GetSharedSurface(const TopoDS_Edge& edge1, const TopoDS_Edge& edge2);

} // namespace vtl::geometry
