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
#include <memory_resource>
#include <set>
#include <utility>
#include <vector>

namespace db {

using GeodesicMesh = OpenMesh::TriMesh_ArrayKernelT<MyTraits>;

template <class MeshT>
class GeodesicT
{
public:
    using Mesh = MeshT;
    using WindowT = Window<OpenMesh::HalfedgeHandle>;
    // Lists and queue take their nodes from one pool of the object: a run
    // makes and drops millions of them.
    using WindowList = std::pmr::list<WindowT>;
    using Queue = std::pmr::set<WindowT*, WindowOrder<OpenMesh::HalfedgeHandle>>;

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
    // Pairs (x, difference); x = -1 marks a missing end.
    void BracketEqualDistance(const WindowT& w0, const WindowT& w1, const EdgePoint2& start, EdgePoint2& lower,
                              EdgePoint2& upper) const;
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

    // Sources.
    void SetSourceVertices(const std::vector<bool>& mask);
    void UpdateBlockedEdges();
    void AddSourceEdge(OpenMesh::EdgeHandle e);
    void AddSegmentSourceWindows(const typename Mesh::Point& p0, const typename Mesh::Point& p1,
                                 OpenMesh::FaceHandle f);
    void AddPointSourceInFace(const typename Mesh::Point& p, OpenMesh::FaceHandle f);
    void AddSourceVertex(OpenMesh::VertexHandle v, double sigma);
    void OfferEndDistances(const WindowT& w);
    void OfferVertexDistance(OpenMesh::VertexHandle v, double distance);
    void SetVertexWindow(OpenMesh::VertexHandle v, double distance);

    // The run: the queue loop and the step of one window.
    void Propagate(double mergeTolerance);
    void RunPropagationLoop();
    void PropagateWindow(WindowT& w);
    void CloseGapsToNeighbours(WindowT& w);
    void MergeWithNeighbours(WindowT& w);

    // Propagation across the face behind a window's edge.
    void PropagateAcrossFace(WindowT& w);
    WindowRaySet WindowRays(const WindowT& w, double x2, double y2) const;
    static RayCrossing RayIntersection(const Ray2& a, const Ray2& b);
    void CreateWindowOnSide(const WindowT& w, const RayCrossing& first, const RayCrossing& second, bool sideE2,
                            double d2);

    // Gaps between neighbouring windows. The hits are crossings of a side
    // ray (a, along the side) with a gap ray (b, along the ray).
    using Gap = GapRecord<OpenMesh::HalfedgeHandle>;
    struct WindowJump
    {
        typename WindowList::iterator leftIt;
        double leftDistance = 0;
        typename WindowList::iterator rightIt;
        double rightDistance = 0;
    };
    bool GapCheck(WindowT& w, double dirX0, double dirX1, double x2, double y2, Gap& gap);
    bool GapTest(const WindowT& left, const WindowT& right, const double* leftDirX, const double* rightDirX,
                 double x2, double y2, Gap& gap) const;
    void MakeGapWindows(const Gap& gap, OpenMesh::HalfedgeHandle h, double e1, double e2, double d2, const Ray2& re2,
                        const Ray2& re1);
    void MakeGapWindow(const Gap& gap, OpenMesh::HalfedgeHandle h, bool sideE2, double sideLength,
                       const RayCrossing& first, const RayCrossing& second, double d2);
    void SnapWindowEnds(WindowT& w);
    std::vector<WindowJump> FindDiscontinuities(WindowList& list) const;
    static std::vector<WindowJump> FindRaisedRuns(const std::vector<WindowJump>& jumps);

    // Merging neighbouring windows of one edge.
    bool MergeWindows(WindowT& w, const WindowT& other);
    bool MergePointWindows(WindowT& w, const WindowT& other);
    bool PS_MERGE(const WindowT& left, const WindowT& right, double& sigma) const;
    static bool MergePlaneWindows(WindowT& w, const WindowT& other);
    bool IsConvertiblePlaneWindow(const WindowT& w) const;
    void ConvertPlaneToPointWindow(WindowT& w) const;
    bool MergeKeepsRayDirections(const WindowT& left, const WindowT& right, const WindowT& merged) const;
    bool IsMergeErrorAcceptable(WindowT& merged, const WindowT& a, const WindowT& b) const;
    double PointWindowDeviation(const WindowT& merged, const WindowT& w, double& distance) const;
    double PlaneWindowDeviation(const WindowT& merged, const WindowT& w, double& distance) const;

    // Reading the field. The plain forms read the reference lists, the
    // forms ending in 2 the object's own lists; with no reference lists the
    // plain forms answer as where no window serves the point.
    struct PointReading
    {
        double distance = 0;
        EdgePoint2 dir;
        OpenMesh::EdgeHandle edge;
    };
    WindowT FindWindowAt(OpenMesh::HalfedgeHandle h, double x) const;
    WindowT FindWindowAt2(OpenMesh::HalfedgeHandle h, double x) const;
    double GetDistanceOnEdge(OpenMesh::EdgeHandle e, const double& x) const;
    double GetDistanceOnEdge2(OpenMesh::EdgeHandle e, const double& x) const;
    void GetDirectionOnEdge(OpenMesh::EdgeHandle e, double x, double& dx, double& dy) const;
    void GetDirectionOnEdge2(OpenMesh::EdgeHandle e, double x, double& dx, double& dy) const;
    double GetDistanceAtPoint(OpenMesh::FaceHandle f, const typename Mesh::Point& q) const;
    double GetDistanceAtPoint2(OpenMesh::FaceHandle f, const typename Mesh::Point& q) const;
    // Unit direction of steepest increase from the own lists; zero at a
    // source vertex or where nothing serves the point.
    typename Mesh::Normal GetDirectionAtPoint(OpenMesh::FaceHandle f, const typename Mesh::Point& q) const;
    // Pairs (cosine, edge parameter) of touching windows whose directions
    // turn further than cosLimit allows.
    void FindDirectionJumpsOnEdge(OpenMesh::EdgeHandle e, double cosLimit,
                                  std::vector<std::pair<double, double>>& out) const;
    void MaxJunctionDistanceOnEdge(OpenMesh::EdgeHandle e, double& maxDist, double& maxB) const;
    void WindowDirectionAt(const WindowT& w, double x, double& dx, double& dy) const;
    const WindowList* WindowsOf(OpenMesh::EdgeHandle e, bool own) const;
    WindowT FindWindowIn(OpenMesh::HalfedgeHandle h, double x, bool own) const;
    double DistanceOnEdge(OpenMesh::EdgeHandle e, double x, bool own) const;
    // DistanceOnEdge at n increasing parameters in one walk of the list.
    void DistancesOnEdge(OpenMesh::EdgeHandle e, const double* x, std::size_t n, bool own, double* out) const;
    PointReading ReadAtPoint(OpenMesh::FaceHandle f, const typename Mesh::Point& q, bool own) const;
    bool IsSourceVertex(OpenMesh::VertexHandle v) const;

    // Edge refinement. The record of one split: the split edge's former
    // halfedge 0, its end vertex (parameter 0) and start vertex, the halves
    // e0 (end vertex to the new vertex) and e1 (new vertex to start vertex).
    struct SplitHandles
    {
        OpenMesh::HalfedgeHandle halfedge;
        OpenMesh::VertexHandle endVertex;
        OpenMesh::VertexHandle startVertex;
        OpenMesh::EdgeHandle e0;
        OpenMesh::EdgeHandle e1;
        OpenMesh::VertexHandle newVertex;
    };
    using Halfedges = std::vector<OpenMesh::HalfedgeHandle>;
    void DistributeSplitWindows(WindowList old, OpenMesh::EdgeHandle a, OpenMesh::EdgeHandle b,
                                OpenMesh::VertexHandle m, const SplitHandles& split, WindowList& listA,
                                WindowList& listB);
    void ReframeSplitWindows(OpenMesh::EdgeHandle a, OpenMesh::EdgeHandle b, OpenMesh::VertexHandle m,
                             const SplitHandles& split, double lengthA, double lengthAB, WindowList& listA,
                             WindowList& listB);
    void SnapListEnds(double length, WindowList& list);
    static WindowT CopyWindowWithNewId(const WindowT& w, int id);
    void RepointVertexWindow(const Halfedges& halfedges, OpenMesh::VertexHandle v);
    double InitialSplitThreshold() const;
    void CornerVertices(std::set<OpenMesh::VertexHandle>& corners) const;
    bool IsEdgeExcludedFromSplit(OpenMesh::EdgeHandle e) const;
    bool IsSplitNeeded(OpenMesh::EdgeHandle e, double threshold, const std::set<OpenMesh::VertexHandle>& corners) const;
    void SplitEdge(OpenMesh::EdgeHandle e, const typename Mesh::Point& point, SplitHandles& split, Halfedges& halfedges);
    void FindSplitEdges(SplitHandles& split, Halfedges& halfedges) const;
    void TransferWindowsToSplitEdges(OpenMesh::EdgeHandle e, std::size_t edgeCount, const SplitHandles& split,
                                     const Halfedges& halfedges);
    void UpdateSplitEdgeData(const SplitHandles& split, std::size_t edgeCount);
    void FlipNewEdges(std::size_t firstNewEdge, const std::set<OpenMesh::EdgeHandle>& kept);
    bool IsFlipShorter(OpenMesh::EdgeHandle e) const;
    bool AreBaseAnglesAcute(OpenMesh::EdgeHandle e) const;
    // Rebuilds the field around the edges a pass of splits created.
    void RepropagateAfterSplits(std::size_t firstNewEdge, const std::set<OpenMesh::EdgeHandle>& kept);
    void CollectRepairEdges(std::size_t firstNewEdge, const std::set<OpenMesh::EdgeHandle>& kept);
    void SeedRepairPropagation(const std::set<OpenMesh::EdgeHandle>& kept);
    void RestoreSourcesInFaces(const std::vector<OpenMesh::FaceHandle>& faces);

    // Vertex distances, bump repair and the distance limit.
    void ComputeVertexDistances();
    void VertexDistancesFromWindows();
    void RepairDistanceBumps();
    void RepairEdgeBumps(OpenMesh::EdgeHandle e, WindowList& list);
    bool ReplaceRangeByWindow(const WindowJump& range, WindowList& list);
    void EraseRange(const WindowJump& range, WindowList& list);
    bool ExtendNeighboursOverRange(const WindowJump& range, WindowList& list);
    void AdjustWindowBounds(WindowT& w, double a, double b);
    void MarkLimitRegion();

    // The stored window that starts where w starts, and the first stored
    // window that ends after x; end() when there is none. Both walk the
    // sorted list from the end nearer to the place sought.
    typename WindowList::iterator Locate(WindowList& list, const WindowT& w);
    typename WindowList::iterator FirstEndingAfter(WindowList& list, double x, double edgeLength);

    // Queue membership by identity (the queue finds by key).
    bool IsQueued(const WindowT& w) const;
    bool Unqueue(const WindowT& w);
    // Every list insertion and erasure goes through these, so the live
    // window count stays right.
    typename WindowList::iterator StoreWindow(WindowList& list, typename WindowList::iterator position,
                                              const WindowT& w);
    typename WindowList::iterator EraseWindows(WindowList& list, typename WindowList::iterator first,
                                               typename WindowList::iterator last);

    Mesh* mesh_ = nullptr;
    OpenMesh::VPropHandleT<VertexData> vdata_;
    OpenMesh::EPropHandleT<EdgeData> edata_;
    OpenMesh::HPropHandleT<HalfedgeData> hdata_;
    std::unique_ptr<std::pmr::memory_resource> windowMemory_;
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
    // Windows stored in the lists now and at most since the last reset.
    std::size_t windowCount_ = 0;
    std::size_t peakWindowCount_ = 0;
    // The queue loop gives up after this many steps per edge: far above
    // any real run, it only stops a run that would never end.
    std::size_t stepLimitPerEdge_ = 100000;
};

// The field on the kernel's mesh, the one the sources instantiate, and its windows.
using MeshGeodesic = GeodesicT<GeodesicMesh>;
using MeshWindow = MeshGeodesic::WindowT;

extern template class GeodesicT<GeodesicMesh>;

} // namespace db
