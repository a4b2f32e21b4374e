#pragma once

// Exact geodesic distances on a triangle mesh: windows (edge intervals
// reached straight from one unfolded pseudo-source) propagated in order of
// distance. All state lives in properties of the caller's mesh; the vertex
// record "vdata_" outlives the object.

#include "OpenMeshAdapters/MeshTraits.h"
#include "geodesic/GeodesicWindow.h"

#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>

#include <list>
#include <memory>
#include <set>
#include <vector>

namespace db {

using GeodesicMesh = OpenMesh::TriMesh_ArrayKernelT<MyTraits>;

template <class MeshT>
class GeodesicT
{
public:
    using Mesh = MeshT;
    using WindowT = Window<OpenMesh::HalfedgeHandle>;
    using WindowList = std::list<WindowT>;
    using Queue = std::set<WindowT*, WindowOrder<OpenMesh::HalfedgeHandle>>;

    // The flag is accepted for callers that pass it; it changes nothing.
    GeodesicT(Mesh* mesh, double targetEdgeLength, bool flag, const double& limit, const double& margin);
    ~GeodesicT();
    GeodesicT(const GeodesicT&) = delete;
    GeodesicT& operator=(const GeodesicT&) = delete;

    // Forgets windows, sources and vertex distances and recomputes the
    // per-mesh data.
    void ResetPropagation();
    void ComputeEdgeLengths();
    void ComputeSaddleVertexFlags();

    // Window evaluation in the edge frame.
    bool IsFirstHalfedge(OpenMesh::HalfedgeHandle h) const;
    double& EdgeLengthOf(OpenMesh::HalfedgeHandle h);
    double& EdgeLengthOf(OpenMesh::EdgeHandle e);
    EdgePoint2 PseudoSourcePosition(const WindowT& w) const;
    EdgePoint2 local_plane_normal(const WindowT& w) const;
    double PointSourceDistance(const WindowT& w, double x) const;
    double PlaneWaveDistance(const WindowT& w, double x) const;
    double WindowDistance(const WindowT& w, double x) const;
    double DistanceAtParameter(const WindowT& w, double x) const;
    double DistanceDifference(const WindowT& w0, const WindowT& w1, double x) const;
    // The smallest distance over the window's interval.
    double WindowMinDistance(const WindowT& w) const;
    bool IsValidWindow(const WindowT& w) const;
    bool IsValidPointSourceWindow(const WindowT& w) const;
    bool IsValidPlaneWaveWindow(const WindowT& w) const;
    FaceUnfolding UnfoldFace(OpenMesh::HalfedgeHandle h) const;
    WindowT& ReverseWindow(WindowT& w);
    void ReportInvalidWindow(const WindowT&, const char*, bool = false) const {}

    // The point of an edge where two windows give the same distance, -1
    // when there is none.
    double find_equal_distance(const WindowT& w0, const WindowT& w1) const;
    double ChooseEqualDistanceRoot(double A, double B, double C, const WindowT& w0, const WindowT& w1) const;
    double RefineEqualDistance(const WindowT& w0, const WindowT& w1, double x) const;
    // Pairs (x, difference); x = -1 marks a missing end. Probes, when
    // given, receives every tried parameter in order.
    void BracketEqualDistance(const WindowT& w0, const WindowT& w1, const EdgePoint2& start, EdgePoint2& lower,
                              EdgePoint2& upper, std::vector<double>* probes = nullptr) const;
    EdgePoint2 RegulaFalsiEqualDistance(const WindowT& w0, const WindowT& w1, EdgePoint2 a, EdgePoint2 b) const;
    static int SolveQuadratic(double A, double B, double C, double& root1, double& root2, double tolerance);

    // Window insertion into the list of the window's edge.
    void AddWindow(WindowT& w);
    static double OverlapLength(const WindowT& w0, const WindowT& w1);
    void IntersectWindows(WindowT& w0, WindowT& w1, bool& w0Changed, bool& w1Changed, std::vector<WindowT>& newWindows);
    void ResolveNestedWindows(WindowT& inner, WindowT& outer, bool& innerChanged, bool& outerChanged,
                              std::vector<WindowT>& newWindows);
    void ResolveOverlappingWindows(WindowT& left, WindowT& right, bool& leftChanged, bool& rightChanged,
                                   std::vector<WindowT>& newWindows);

    // A window cut from w: w's kind, sigma, halfedge, merge error and source
    // flag with its own interval and a new serial number.
    WindowT PieceOf(const WindowT& w, double b0, double b1, double d0, double d1);

    Mesh* mesh_ = nullptr;
    OpenMesh::VPropHandleT<VertexData> vdata_;
    OpenMesh::EPropHandleT<EdgeData> edata_;
    OpenMesh::HPropHandleT<HalfedgeData> hdata_;
    std::unique_ptr<Queue> queue_;
    OpenMesh::EPropHandleT<WindowList> ep_windows_;
    OpenMesh::EPropHandleT<WindowList> ep_windows_ref_;
    OpenMesh::EPropHandleT<double> ep_length_;
    OpenMesh::EPropHandleT<double> ep_max_face_edge_;
    OpenMesh::VPropHandleT<unsigned char> vp_state_;
    OpenMesh::VPropHandleT<std::shared_ptr<WindowT>> vp_source_window_;
    OpenMesh::EPropHandleT<bool> ep_blocked_;
    std::vector<bool> sourceVertexMarks_;
    double mergeTolerance_ = 0;
    std::vector<OpenMesh::EdgeHandle> sourceEdges_;
    OpenMesh::VertexHandle sourceVertex_;
    bool limitActive_ = false;
    double limit_ = 0;
    double limitWithMargin_ = 0;
    double cosCornerAngle_ = 0;
    bool repairMode_ = false;
    std::set<OpenMesh::EdgeHandle> repairEdges_;
    double targetEdgeLength_ = 0;
    int windowCounter_ = 0;
};

extern template class GeodesicT<GeodesicMesh>;

} // namespace db
