#pragma once

// Radial edges on a face: edges that start at a guide line (the face's inner
// boundary, or where it meets chosen side faces) and run across the face,
// perpendicular to the guide, one after another along it.

#include "geometry/MachiningRange.h"

#include <Geom_Curve.hxx>
#include <Standard_Handle.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <optional>
#include <vector>

class BRepAdaptor_Curve;
class gp_Pnt;
class gp_Vec;

namespace vtl::geometry {

class RadialEdgeGenerator
{
public:
    struct GuideEdge
    {
        TopoDS_Edge edge;
        double length = 0.0;
        bool cutAway = false;
        // -1 when the edge ran against its curve in the boundary wire: the
        // face lies to the left of the wire's direction of travel, so the
        // curve's own tangent would point the radial edges off the face.
        double side = 1.0;
    };

    // One candidate radial edge of the adaptive mode: the curve sampled at 21
    // points, of which [firstIndex, lastIndex] remain.
    struct AdaptiveEdge
    {
        AdaptiveEdge(const opencascade::handle<Geom_Curve>& curve, std::vector<double> params, double guideParam,
                     bool reversed);

        double paramAt(int index) const { return params.at(static_cast<std::size_t>(index)); }
        std::optional<TopoDS_Edge> makeEdge() const;

        opencascade::handle<Geom_Curve> curve;
        std::vector<double> params;
        int firstIndex = 0;
        int lastIndex = 0;
        double guideParam = 0.0;
        bool reversed = false;
    };

    // stepoverIsCount: stepover is the number of radial edges, else their
    // spacing along the guide. std::logic_error "Intersection error" when a
    // side face cannot be intersected with the face.
    RadialEdgeGenerator(const TopoDS_Face& face, bool innerBoundary, std::vector<TopoDS_Face> sideFaces,
                        bool reverseOrder, bool reverseDirection, bool zigzag, const MachiningRange& range,
                        bool stepoverIsCount, double stepover);

    // Equal arc-length steps along the guide chain. The edges are meshed.
    // std::logic_error "ppbs not done" or "Base surface normal computing
    // failure" when a guide point cannot be related to the face.
    std::vector<TopoDS_Edge> getNonAdaptiveRadialEdges() const;
    // Edges at the ends of every guide edge, with more inserted where
    // neighbours are far apart and shortened where they come too close.
    std::vector<TopoDS_Edge> getAdaptiveRadialEdges() const;

private:
    std::optional<TopoDS_Edge> getRadialEdge(const gp_Pnt& point, const gp_Vec& tangent) const;
    std::optional<TopoDS_Edge> findRadialEdge(const gp_Pnt& point, const gp_Vec& tangent) const;
    void cutGuideline();
    std::optional<TopoDS_Edge> cutEdge(TopoDS_Edge edge) const;
    std::optional<AdaptiveEdge> getAdaptiveEdge(const BRepAdaptor_Curve& guide, double parameter, double side) const;
    void adaptEdgesBySpacing(const BRepAdaptor_Curve& guide, double side, AdaptiveEdge& a, AdaptiveEdge& b,
                             std::vector<AdaptiveEdge>& out, int depth) const;
    static double getMinDis(const AdaptiveEdge& a, const AdaptiveEdge& b);
    static double getMaxDis(const AdaptiveEdge& a, const AdaptiveEdge& b);
    bool isConnected(const TopoDS_Edge& previous, const TopoDS_Edge& current) const;
    std::optional<TopoDS_Edge> cutAdaptiveEdge(const AdaptiveEdge& a) const;
    std::pair<double, double> cutLengths(double length) const;

    TopoDS_Face face;
    std::vector<GuideEdge> guides;
    bool closedGuide = false;
    double spacing = 0.0;
    bool reverseOrder = false;
    bool reverseDirection = false;
    bool zigzag = false;
    double diagonal = 0.0;
    MachiningRange range;
};

} // namespace vtl::geometry
