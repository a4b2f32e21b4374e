#pragma once

// Turns a propagated geodesic distance field into drive curves: the level
// of every edge is sampled, iso lines are cut out face by face and chained
// into contours. This header holds the tracer's state and the helpers the
// trace runs on: reading edge samples, iso crossings, positions on the
// containment loops, contour assembly and tests, and the band of faces near
// the drive curves.

#include "cadcam/DistCalcPolyLineOpt.h"
#include "cadcam/G3dLine.h"
#include "geodesic/ContainmentEnds.h"
#include "geodesic/DriveCurveRecords.h"
#include "geodesic/ExtendedPolyLine.h"
#include "geodesic/GeodesicFieldCalculator.h"
#include "geodesic/GeodesicMedialAxisCreator.h"
#include "geodesic/GeodesicT.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace cadcam {
template <typename T>
class G3dPolyLine;
}

namespace geodesic {

using IsoCrossing = EdgeCrossing;

// The 10 x 10 triangle grid laid over one mesh face, with the level of every
// grid vertex; built for a face that a level crosses more than twice.
struct FaceSubGrid
{
    OpenMesh::VPropHandleT<double> levelProp;
    db::GeodesicMesh grid;
};

// One piece of the iso line inside one grid triangle.
struct GridStep
{
    Point3 from;
    Point3 to;
    bool alongBoundaryEdge = false;
};

// Element indices by level interval, so that a level visits only the
// elements whose level range may hold it; every list keeps index order.
struct LevelBuckets
{
    // Ranges whose low end is missing (1e308) are left out.
    void Build(const std::vector<std::pair<double, double>>& ranges);
    // The elements whose range may hold the level; none outside all ranges.
    const std::vector<int>& At(double level) const;

    double low = 0;
    double high = -1;
    double width = 1;
    std::vector<std::vector<int>> buckets;
    std::vector<int> none;
};

// The working state of one level value. Types of faces and edges: 0 trace,
// 1 trace but keep only sections along containment curves, 2 skip.
struct IsoLevelWorkspace
{
    explicit IsoLevelWorkspace(const db::GeodesicMesh& mesh)
        : faceTypes(mesh.n_faces(), 2), edgeTypes(mesh.n_edges(), 2)
    {
    }

    std::map<OpenMesh::FaceHandle, FaceSubGrid> faceSubGrids;
    bool faceFlag = false;
    std::vector<int> faceTypes;
    std::vector<int> edgeTypes;
    // Set by PrepareLevel: the only faces and edges that can be of another
    // type than 2; all of them while unset.
    const std::vector<int>* candidateFaces = nullptr;
    const std::vector<int>* candidateEdges = nullptr;
};

class GeodesicContourTracer
{
public:
    using Mesh = db::GeodesicMesh;
    using SamplePointOnEdge = GeodesicFieldCalculator::SamplePointOnEdge;
    using VertexChain = std::vector<OpenMesh::VertexHandle>;
    using DistanceCalculators = std::vector<std::shared_ptr<cadcam::DistCalcPolyLineOpt>>;
    using LevelRange = std::pair<double, double>;

    // The pointers refer to the caller's data, which must outlive the
    // tracer. Adds four unnamed properties to the mesh; the destructor
    // removes them.
    GeodesicContourTracer(Mesh& mesh, double referenceLength, bool twoFieldMode, double stepover, double offset,
                          double secondOffset, const std::shared_ptr<db::GeodesicT<Mesh>>& geodesic,
                          bool refineContours, double nearCurveDistance, DistanceCalculators* distanceCalculators,
                          const std::vector<VertexChain>* containmentChains,
                          const std::vector<VertexChain>* sourceCurves, double normalBlendRadius,
                          double curveEndDistance, bool medialAxisOption, int containmentMode, bool needMedialAxis,
                          bool refineCrossings, double halfCurveEndDistance, double normalSmoothingRadius,
                          double normalSmoothingParameter, double pointReductionLength);
    ~GeodesicContourTracer();
    GeodesicContourTracer(const GeodesicContourTracer&) = delete;
    GeodesicContourTracer& operator=(const GeodesicContourTracer&) = delete;

    using PolyLineList = std::vector<std::shared_ptr<ExtendedPolyLine>>;
    using Levels = std::vector<std::vector<IsoContour>>;
    // Per grid element: where the level passes, empty where it does not.
    using PassingPoint = std::shared_ptr<OpenMesh::Vec3d>;
    using EdgePassingProperty = OpenMesh::EPropHandleT<PassingPoint>;
    using VertexPassingProperty = OpenMesh::VPropHandleT<PassingPoint>;

    // Appends one polyline per contour of the levels, level by level in the
    // order asked. The mode is the one the tracer was made with; the
    // two-field mode fails at its first field query. Containment mode 1
    // takes its contours from the medial axis; other containment modes, and
    // the medial axis asked for outside containment mode, throw
    // std::runtime_error "todo...".
    void Trace(const std::vector<double>& levels, PolyLineList& out);
    // The fused medial axis as one level of contours with value 0.
    void TraceMedialAxisContours(Levels& out) const;

    // Edge samples and level ranges.
    void SampleEdgesAndFaces();
    void SampleEdge(int index);
    void ComputeFaceLevelRange(int index);
    // Adds or overwrites the sample where the distance fronts from the two
    // ends of the edge meet.
    void InsertRidgeSample(OpenMesh::EdgeHandle edge, OpenMesh::HalfedgeHandle unused, const double& length,
                           std::vector<SamplePointOnEdge>& samples) const;
    // Moves crossings onto the exact level by bisection along their edge.
    void RefineCrossings(double level, std::vector<IsoCrossing>& crossings) const;

    // The sections of one level.
    void AddLevelSections(IsoLevelWorkspace& workspace, const double& level, std::vector<Section>& sections);
    void PrepareLevel(IsoLevelWorkspace& workspace, double level) const;
    int FaceEvaluationType(OpenMesh::FaceHandle face, double level) const;
    int EdgeEvaluationType(const IsoLevelWorkspace& workspace, OpenMesh::EdgeHandle edge, double level) const;
    static int FaceType(const LevelRange& range, int insideCount, bool nearCurve, double level);
    int EdgeType(const IsoLevelWorkspace& workspace, OpenMesh::EdgeHandle edge, const LevelRange& range,
                 double level) const;
    // Per face, how many of its vertices lie in the region, and the face
    // and edge buckets of the level ranges; made at the start of the sweep.
    void IndexLevels() const;
    void AddIsoEdgeSections(IsoLevelWorkspace& workspace, double level, std::vector<Section>& sections,
                            std::vector<bool>& isIsoEdge) const;
    void AddSectionFiltered(const IsoLevelWorkspace& workspace, const Section& section,
                            std::vector<Section>& sections) const;
    // The source edges as sections; std::runtime_error "no drive edges"
    // without any.
    void AddDriveEdgeSections(std::vector<Section>& sections) const;
    static Point3 PointAtParameter(const Point3& p0, const Point3& p1, const SamplePointOnEdge& sample);
    std::vector<IsoCrossing> FaceCrossings(OpenMesh::FaceHandle face, double level) const;

    // The sections of one face; a face crossed more than twice is resolved
    // on its sub-grid, which only decides which crossings pair up.
    void AddFaceSections(IsoLevelWorkspace& workspace, const std::vector<bool>& isIsoEdge, OpenMesh::FaceHandle face,
                         const double& isoValue, std::vector<IsoCrossing>& crossings, std::vector<Section>& sections);
    FaceSubGrid& FaceSubGridOf(IsoLevelWorkspace& workspace, OpenMesh::FaceHandle face) const;
    void FillFaceSubGrid(OpenMesh::FaceHandle face, const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& x,
                         const OpenMesh::Vec3d& v2, const std::vector<SamplePointOnEdge>& distsXAxis,
                         const std::vector<SamplePointOnEdge>& dists1, const std::vector<SamplePointOnEdge>& dists2,
                         FaceSubGrid& subGrid) const;
    void BuildTemplateGrid();
    static int TemplateGridIndex(int row, int column) { return row * (23 - row) / 2 + column; }
    static void MarkPassingPoints(double isoValue, FaceSubGrid& subGrid, EdgePassingProperty edgeProp,
                                  VertexPassingProperty vertexProp);
    static void CollectGridSteps(const Mesh& grid, EdgePassingProperty edgeProp, VertexPassingProperty vertexProp,
                                 std::vector<GridStep>& steps);
    void MatchGridBoundaryPoints(const Mesh& grid, EdgePassingProperty edgeProp, VertexPassingProperty vertexProp,
                                 const std::vector<IsoCrossing>& crossings,
                                 std::vector<Point3>& intersectionPointsOnGrid) const;
    static std::vector<std::pair<std::size_t, std::size_t>>
    ConnectGridCrossings(const std::vector<Point3>& intersectionPointsOnGrid, const std::vector<GridStep>& steps);

    // Extra edge samples become grid vertices, and the grid is split along
    // the lines between them.
    void AddExtraGridPoints(OpenMesh::FaceHandle face, const std::vector<EdgeExtraPoint>& points,
                            OpenMesh::VPropHandleT<double> levelProp, Mesh& grid) const;
    static void InsertGridBoundaryPoint(const EdgeExtraPoint& point, OpenMesh::VPropHandleT<double> levelProp,
                                        Mesh& grid);
    void SplitGridAlongLine(OpenMesh::FaceHandle face, const std::pair<Point3, Point3>& line,
                            OpenMesh::VPropHandleT<double> levelProp, Mesh& grid) const;

    // The sweep over the level values, in the order given.
    void TraceIsoContours(const std::vector<double>& levels, Levels& out);
    // A level that equals samples exactly, as on a row of mesh edges at a
    // whole number of stepovers, traces the faces on both sides of those
    // edges and its contour runs back and forth along the row. Such a level
    // moves off the samples by the least steps, towards the inside of the
    // field; the field's ends, traced from the drive edges, stay.
    double LevelOffTheSamples(double level, const std::vector<double>& sortedSamples) const;
    // The sorted samples that LevelOffTheSamples can meet on its way from
    // any of the levels, and the largest sample: it answers for them as it
    // would on all of the samples.
    std::vector<double> SamplesNearLevels(const std::vector<double>& levels) const;
    void TraceIsoLevel(IsoLevelWorkspace& workspace, const double& level, std::vector<IsoContour>& out);
    // Drops contours outside the region that no contour of a neighbouring
    // level comes near, then the levels left empty.
    void RemoveIsolatedContours(Levels& levels) const;

    // Output.
    void AppendExtendedPolyLine(const IsoContour& contour, PolyLineList& out) const;
    Point3& ToolNormalAt(Point3& normal, const IsoContourPoint& point) const;
    cadcam::G3dPolyLine<double>& ToG3dPolyLine(cadcam::G3dPolyLine<double>& polyline,
                                               const IsoContour& contour) const;

    // Whether an iso value lies on an end of the field: its start (level 0)
    // without a start offset, or, in the two-field mode, its end (level 1)
    // without an end offset.
    bool IsIsoValueAtFieldEnd(double isoValue) const;

    // Edge samples and crossings. Stored samples run from the to-vertex of
    // the edge's halfedge 0 (t = 0) to its from-vertex (t = 1): eleven
    // regular ones and at most one extra.

    // The samples of h's edge ordered from h's from-vertex, with the extra
    // sample apart: the stored one, or else the largest sample; none when
    // that one is unreached.
    std::vector<SamplePointOnEdge> GetEdgeSamples(OpenMesh::HalfedgeHandle h,
                                                  std::optional<SamplePointOnEdge>& extra) const;
    void GetTriangleEdgeSamples(OpenMesh::HalfedgeHandle ha, OpenMesh::HalfedgeHandle hb, OpenMesh::HalfedgeHandle hc,
                                std::vector<SamplePointOnEdge>& a, std::vector<SamplePointOnEdge>& b,
                                std::vector<SamplePointOnEdge>& c, std::vector<EdgeExtraPoint>& extraPoints) const;
    // p0 and p1 are the points of the to-vertex and the from-vertex of the
    // edge's halfedge 0.
    std::vector<EdgeCrossing> FindIsoCrossingsOnEdge(const Point3& p0, const Point3& p1, OpenMesh::EdgeHandle edge,
                                                     double isoValue) const;
    // The section over a run of samples i..j that lie exactly on the iso
    // value.
    Section MakeEqualValueSegment(OpenMesh::EdgeHandle edge, const std::vector<SamplePointOnEdge>& samples,
                                  std::size_t i, std::size_t j) const;
    void CollectCrossingsAroundVertex(double isoValue, OpenMesh::VertexHandle v,
                                      std::vector<EdgeCrossing>& crossings) const;
    void AppendEdgeCrossings(OpenMesh::EdgeHandle edge, double isoValue, std::vector<EdgeCrossing>& crossings) const;
    // The containment segment that is this edge; a later loop wins.
    void LocateEdgeOnContainment(OpenMesh::EdgeHandle edge, const Point3& p, std::uint64_t& loopIndex,
                                 std::uint64_t& segmentIndex, double& parameter) const;

    // Contours. Sections may have their points swapped in place.
    void AssembleIsoContours(double isoValue, std::vector<Section>& sections, std::vector<IsoContour>& contours) const;
    static void PairChainedEndPoints(const Mesh& mesh, const std::vector<Point3>& endPoints,
                                     const std::vector<ChainSegment>& segments,
                                     std::vector<std::pair<std::size_t, std::size_t>>& pairs);
    // Whether the blend candidate r between p (leaving along s) and q
    // (leaving along u) must not be used.
    static bool RejectsBlendPoint(const Point3& p, const Point3& q, const Point3& r, const Point3& s,
                                  const Point3& u, double factor, double gap, double span);
    // Whether q lies on the stretch from p to r, which wraps past the loop's
    // end when r is not after p.
    static bool IsBetween(const ContainmentPosition& p, const ContainmentPosition& q, const ContainmentPosition& r);
    // True when no interior point of the contour (the midpoint of a
    // two-point contour) projects onto the containment between a and b.
    static bool IsContourOffStretch(cadcam::DistCalcPolyLineOpt& containment, const IsoContour& contour,
                                    const ContainmentPosition& a, const ContainmentPosition& b);
    bool EdgeNearClearanceLines(OpenMesh::VertexHandle a, OpenMesh::VertexHandle b) const;
    bool StretchNearClearanceLines(const VertexChain& loop, const ContainmentPosition& a,
                                   const ContainmentPosition& b) const;

    // Refinement: one interpolated point per contour segment where the iso
    // line bends away from the chord; source-level contours stay as they are.
    void RefineAllContours(Levels& levels);
    void RefineContours(std::vector<IsoContour>& contours);
    bool RefineSegment(const IsoContour& contour, std::size_t i, bool closed, double level,
                       IsoContourPoint& newPoint) const;
    bool PropagationDirections(const IsoContour& contour, bool closed, std::size_t i, const OpenMesh::Vec3d& p0,
                               const OpenMesh::Vec3d& p1, const OpenMesh::Vec3d& segmentDirection,
                               const OpenMesh::Vec3d& faceNormal, OpenMesh::Vec3d& dir0,
                               OpenMesh::Vec3d& dir1) const;
    bool IsolineDirections(OpenMesh::FaceHandle face, const OpenMesh::Vec3d& p0, const OpenMesh::Vec3d& p1,
                           OpenMesh::Vec3d& dir0, OpenMesh::Vec3d& dir1) const;

    // Contour ends on containment chains and the joins along them.
    OpenMesh::EdgeHandle NearestContainmentEdge(const Point3& point) const;
    void CollectContainmentEnds(const std::vector<IsoContour>& contours, std::size_t containment,
                                std::vector<ContainmentEnd>& ends) const;
    void JoinAlongContainment(const VertexChain& chain, double level, const ContainmentConnection& connection,
                              std::vector<IsoContour>& contours,
                              std::vector<ContainmentConnection>& pending) const;
    void ConnectAlongContainments(Levels& levels);
    void MakeConnections(const std::vector<ContainmentEnd>& ends, std::size_t containment, double level,
                         const std::vector<IsoContour>& contours, std::vector<ContainmentConnection>& out) const;
    bool ConnectionValid(const VertexChain& chain, cadcam::DistCalcPolyLineOpt& calculator, double level,
                         const std::vector<IsoContour>& contours, const ContainmentEnd& a,
                         const ContainmentEnd& b) const;
    bool ConnectionFollowsLevel(const VertexChain& chain, double level, const ContainmentEnd& a,
                                const ContainmentEnd& b) const;
    void SnapContoursToContainment(const VertexChain& chain, cadcam::DistCalcPolyLineOpt& calculator, double level,
                                   const std::vector<ContainmentEnd>& ends, std::vector<IsoContour>& contours) const;
    bool ContourAlongContainment(const VertexChain& chain, cadcam::DistCalcPolyLineOpt& calculator,
                                 const IsoContour& contour, const ContainmentEnd& a, const ContainmentEnd& b) const;
    // Whether a chain segment strictly between a and b passes near a
    // source curve's end.
    bool StretchNearCurveEnds(const VertexChain& chain, const ContainmentEnd& a, const ContainmentEnd& b) const;
    void ContainmentEndPoint(const VertexChain& chain, const ContainmentEnd& end, double level,
                             IsoContour& contour) const;
    void ChainVertexPoint(const VertexChain& chain, std::size_t k, double level, IsoContour& contour) const;

    // The band of faces near the drive curves, and field repair.
    double DistanceToDriveCurves(const Point3& p) const;
    bool IsVertexNearDriveCurves(OpenMesh::VertexHandle v) const;
    void MarkDriveCurveBand();
    void GrowDriveCurveBand(std::deque<OpenMesh::FaceHandle>& queue);
    // Gives every unreached vertex the average of its reached neighbours,
    // sweep after sweep; true when a value was filled.
    static bool FillUnreachedValues(Mesh& mesh, OpenMesh::VPropHandleT<double> values);
    bool IsSegmentAlongBand(const Point3& a, const Point3& b) const;
    bool IsCrossingSpanLonger(const EdgeCrossing& crossing, double& nearest) const;

    Mesh* mesh;
    OpenMesh::VPropHandleT<VertexData> vertexDataProperty;
    bool twoFieldMode;
    double referenceLength;
    double stepover;
    double offset;
    double secondOffset;
    std::shared_ptr<db::GeodesicT<Mesh>> geodesic;
    GeodesicFieldCalculator fieldCalculator;
    bool refineContours;
    double tolerance = 1e-10;
    OpenMesh::EPropHandleT<std::vector<SamplePointOnEdge>> edgeSamplesProperty;
    OpenMesh::EPropHandleT<LevelRange> edgeLevelRangeProperty;
    OpenMesh::FPropHandleT<LevelRange> faceLevelRangeProperty;
    // The band of faces near the drive curves.
    OpenMesh::FPropHandleT<bool> faceEvaluateProperty;
    // The template triangle grid of the face sub-grids; empty until built.
    Mesh templateGrid;
    // 0 switches the band off.
    double nearCurveDistance;
    double nearCurveLevel;
    // Null entries are skipped.
    DistanceCalculators* distanceCalculators;
    const std::vector<VertexChain>* containmentChains;
    const std::vector<VertexChain>* sourceCurves;
    std::vector<Point3> curveEndPoints;
    double normalBlendRadius;
    double curveEndDistance;
    bool medialAxisOption;
    int containmentMode;
    bool needMedialAxis;
    // Per face, filled by the trace when the medial axis is needed.
    GeodesicMedialAxisCreator<Mesh>::Segments medialAxis;
    bool refineCrossings;
    double halfCurveEndDistance;
    double normalSmoothingRadius;
    double normalSmoothingParameter;
    double pointReductionLength;
    double cosFourDegrees;
    double halfSqrtTwo;
    double sinOneDegree;
    mutable std::vector<std::uint8_t> faceInsideCounts;
    mutable LevelBuckets faceBuckets;
    mutable LevelBuckets edgeBuckets;

    // Set by the trace's caller where it needs them.
    // The largest gap across which two sections are joined.
    double joinTolerance = 0;
    std::vector<cadcam::G3dLine<double>> clearanceLines;
    double clearanceDistance = 0;
    double maxDistanceSlope = 0;
};

// Decides which traced contours go: those lying wholly in the region that
// no contour of a neighbouring level comes near.
class IsoContourFilter
{
public:
    IsoContourFilter(const db::GeodesicMesh& mesh, OpenMesh::VPropHandleT<VertexData> vertexDataHandle,
                     const std::vector<std::vector<IsoContour>>& levels, double separationDistance);

    bool IsInRegion(const IsoContour& contour) const;
    // No point but the last lies in a face whose vertices are all in the
    // region.
    bool IsOutsideRegion(const IsoContour& contour) const;
    bool IsSeparatedFromNeighbourLevels(const IsoContour& contour) const;
    // True when the contour is to be removed.
    bool operator()(const IsoContour& contour) const;

    const db::GeodesicMesh* mesh;
    OpenMesh::VPropHandleT<VertexData> vertexDataHandle;
    const std::vector<std::vector<IsoContour>>* levels;
    double separationDistance;
};

} // namespace geodesic
