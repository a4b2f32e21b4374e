#pragma once

// Include only where edge paths are read or edited: the chains carry
// OpenCASCADE edges. Everything else forward-declares EdgeMfgShape.

#include "task/MfgShape.h"

#include "geometry/MfgVectors.h"

#include "rob/Dir.h"
#include "rob/Pos.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TopoDS_Edge;

namespace sdf {
class Element;
}

namespace vtl::task {

class FeatureShape;

// A tool path along a chain of CAD edges ("chains", in travel order, each with
// its manufacturing vectors in ascending curve-parameter order). A REVERSED
// edge is travelled from its last curve parameter to its first. Angles are
// radians; lengths are model units.
//
// Const queries fill two caches (an arc-length index of the vectors and the
// last used-vector list), so one path, copies included, is used by one thread
// at a time.
class EdgeMfgShape : public MfgShape
{
public:
    // A point on the path: a chain and a curve parameter on its edge.
    struct PathPoint
    {
        int edgeIndex = 0;
        double param = 0.0;
        bool operator==(const PathPoint&) const = default;
    };

    // A stored vector of a chain, or the path's start or end point.
    struct EVRef
    {
        int edgeIndex = 0;
        int evIndex = 0;
        bool operator==(const EVRef&) const = default;
    };

    struct BoundaryTilts
    {
        double tilt = 0.0;
        double twist = 0.0;
        bool operator==(const BoundaryTilts&) const = default;
    };

    struct MfgVectorCacheEntry
    {
        double length = 0.0; // arc position from the travel start of chain 0
        int edgeIndex = 0;
        int evIndex = 0;
    };

    // Arc positions of all stored vectors, sorted (stable) by length.
    struct MfgVectorCache
    {
        std::vector<double> edgeStartLengths; // n + 1 values, [n] = total length
        std::vector<MfgVectorCacheEntry> entries;
        double pathLength = 0.0;
    };

    // Pieces of a closed path cut open at its start, in travel order: the
    // chain each piece came from and its (lower, upper) parameter interval.
    struct UnrolledChain
    {
        std::vector<vtl::geometry::MfgVectors> chains;
        std::vector<int> srcIndices;
        std::vector<std::pair<double, double>> paramRanges;
    };

    static constexpr int START_EV_INDEX = -1;
    static constexpr int END_EV_INDEX = -2;

    // The path of one "mfg" element, its edges read from their edge files.
    // std::runtime_error for an edge file that is missing, unreadable, holds
    // no edge, or whose "geometry/uri" is no station://data/ name.
    static std::shared_ptr<EdgeMfgShape> Create(std::shared_ptr<sdf::Element> mfg);

    EdgeMfgShape();
    EdgeMfgShape(const vtl::geometry::MfgVectors& chain, unsigned anchorId);
    // Averages the joint vectors of consecutive chains.
    EdgeMfgShape(std::vector<vtl::geometry::MfgVectors> chains, unsigned anchorId);
    EdgeMfgShape(const EdgeMfgShape&) = default;
    EdgeMfgShape(EdgeMfgShape&&) = default;
    EdgeMfgShape& operator=(const EdgeMfgShape&) = default;
    EdgeMfgShape& operator=(EdgeMfgShape&&) = default;
    ~EdgeMfgShape() override;

    // --- model ---
    const std::vector<vtl::geometry::MfgVectors>& getMfgVectors() const { return mfgVectors; }
    bool isClosed() const { return closed; }
    double totalLength() const;

    const std::shared_ptr<FeatureShape>& getFeatureShape() const { return featureShape; }
    bool hasFeatureShape() const { return static_cast<bool>(featureShape); }
    void setFeatureShape(std::shared_ptr<FeatureShape> shape) { featureShape = std::move(shape); }
    void clearFeatureShape() { featureShape.reset(); }

    // --- start, end, closing ---
    // Open path: clamped so that the trimmed part never has a negative length.
    // Closed path: taken modulo the total length, and the end distance is 0.
    // Non-finite values are ignored. The boundary tilts are taken from the
    // vector found at the new start or end.
    void setStartDis(double distance) override;
    void setEndDis(double distance) override;
    // false (nothing changes) when an open path's start would lie behind its end.
    bool setStart(const PathPoint& point);
    bool setEnd(const PathPoint& point);
    PathPoint getStart() const;
    PathPoint getEnd() const;
    // Closing is refused (false) unless the travel start and end meet within 1e-6.
    bool setClosed(bool close);
    // std::out_of_range for an edge index outside the chains.
    vtl::rob::PosTemplate<double> getPos(const PathPoint& point) const;
    PathPoint pathPntFromRef(const EVRef& ref) const;

    double distanceFromStart(const PathPoint& point) const;
    double distanceFromEnd(const PathPoint& point) const;

    // The first chain on the same edge, orientation ignored.
    std::optional<int> getMfgVectorsIndex(const TopoDS_Edge& edge) const;
    // Whether the point of the edge at param lies on the (trimmed) path, within 0.001.
    bool contains(TopoDS_Edge edge, double param) const;

    // --- vector lookup ---
    // The vector at a point, with the boundary tilts at the start and end;
    // empty when no chain carries a vector or the point is not on a chain.
    std::optional<vtl::geometry::MfgVector> tryGetMfgVector(PathPoint point) const;
    // std::runtime_error when tryGetMfgVector is empty.
    vtl::geometry::MfgVector getMfgVector(PathPoint point) const;
    std::vector<std::pair<PathPoint, vtl::geometry::MfgVector>> getVectorsNearPathPoint(const PathPoint& point,
                                                                                         double distance) const;
    std::optional<EVRef> getEvRefFromPnt(const PathPoint& point, double tolerance) const;
    // Stored vectors between the two points, ordered from `from` to `to`.
    std::vector<EVRef> getEVsInRange(const PathPoint& from, const PathPoint& to) const;
    std::optional<EVRef> getClosestMfgVectorInRange(const PathPoint& point, const PathPoint& from,
                                                    const PathPoint& to) const;
    // The chains cut to the trimmed path with the start and end vectors put in.
    std::vector<vtl::geometry::MfgVectors> getUsedMfgVectors() const;
    // Points to draw the trimmed path, or the part between two points, along
    // the edges' 3-D polygons; std::runtime_error for a polygon without
    // parameters.
    std::vector<PathPoint> getPathPointsForRender() const;
    std::vector<PathPoint> getPathPointsForRender(PathPoint from, PathPoint to) const;

    // --- editing ---
    // std::runtime_error on a closed path or an edge that does not continue the path.
    void addMfgVectors(const vtl::geometry::MfgVectors& chain);
    // A vector interpolated from its neighbours.
    void addVector(const PathPoint& point);
    // Puts back exactly the given vector (no joint rule), before stored vectors
    // of the same parameter.
    void insertVectorRaw(const PathPoint& point, const vtl::geometry::MfgVector& vector);
    // false, with nothing removed, when any point has no vector within tolerance.
    bool removeVectors(const std::vector<PathPoint>& points, double tolerance);
    bool removeVectors(const std::vector<EVRef>& refs, double tolerance);
    bool removeVector(const PathPoint& point, double tolerance);
    bool removeVector(const EVRef& ref, double tolerance);
    bool removeVectorsInRange(const PathPoint& from, const PathPoint& to);
    // Gives the joint vectors before chain edgeIndex (0 < edgeIndex < n) one direction.
    void makeMfgVectorsCoutinuousWithPrev(int edgeIndex);
    BoundaryTilts getStartTilts() const { return startTilts; }
    BoundaryTilts getEndTilts() const { return endTilts; }

    // --- tilt, twist, interpolation ---
    void tiltWhole(double angle);
    void twistWhole(double angle);
    // START_EV_INDEX and END_EV_INDEX change the boundary tilts only.
    void tiltEV(EVRef ref, double angle);
    void twistEV(EVRef ref, double angle);
    void tiltEVInRange(const PathPoint& from, const PathPoint& to, double angle);
    void twistEVInRange(const PathPoint& from, const PathPoint& to, double angle);
    void resetTilts();
    // false, changing nothing, when no vector lies strictly inside the range.
    bool interpolateEVsInRange(const PathPoint& from, const PathPoint& to);

    // --- combination ---
    // Travels the path the other way; every vector and the boundary tilts
    // keep their tool directions.
    void reverse();
    // One open path of two open paths that touch at an end (within 1e-6);
    // empty when none touch or a path is trimmed at the meeting end. merge
    // averages the new joint, join keeps both joint vectors, joinWhenSameDir
    // also wants the touching ends to share their tool direction.
    std::optional<EdgeMfgShape> merge(const EdgeMfgShape& other) const;
    std::optional<EdgeMfgShape> join(const EdgeMfgShape& other) const;
    std::optional<EdgeMfgShape> joinWhenSameDir(const EdgeMfgShape& other) const;
    // Whether a cut at the point leaves more than 1e-6 of the machined range
    // on both sides.
    bool isSplittable(const PathPoint& point) const;
    // Two open paths, the machined range cut at the point; empty where
    // isSplittable is false or the pieces cannot be made.
    std::optional<std::pair<EdgeMfgShape, EdgeMfgShape>> split(const PathPoint& point) const;

private:
    friend struct EdgeMfgShapeAccess;

    // measures
    double pathValue(const PathPoint& point) const;
    double pathValue(const EVRef& ref) const;
    double pathValue(int edgeIndex, double param) const;
    double wrappedValue(const PathPoint& point) const;
    double wrappedValue(const EVRef& ref) const;
    double pathLengthValue(const PathPoint& point) const;
    double pathLengthValue(const EVRef& ref) const;
    double lengthOffset(int edgeIndex, double param) const;
    double lengthWrappedValue(const PathPoint& point) const;
    double lengthWrappedValue(const EVRef& ref) const;
    PathPoint travelStartPoint(int edgeIndex) const;
    PathPoint travelEndPoint(int edgeIndex) const;
    PathPoint normalizeSeamPoint(const PathPoint& point) const;
    PathPoint pointFromStart(double distance) const;
    PathPoint pointFromEnd(double distance) const;
    vtl::rob::PosTemplate<double> getStartPos() const;
    vtl::rob::PosTemplate<double> getEndPos() const;

    bool isEdgeStartEV(const EVRef& ref) const;
    bool isEdgeEndEV(const EVRef& ref) const;
    bool isEdgeBoundaryEV(const EVRef& ref) const;
    int getEdgeStartEVIndex(const vtl::geometry::MfgVectors& chain) const;
    int getEdgeEndEVIndex(const vtl::geometry::MfgVectors& chain) const;

    // lookup and caches
    std::optional<vtl::geometry::MfgVector> tryGetRawMfgVector(PathPoint point) const;
    const MfgVectorCache& getOrBuildMfgVectorCache() const;
    double arcPosition(const PathPoint& point) const;
    vtl::rob::DirTemplate<double> getDir(const PathPoint& point) const;
    vtl::rob::DirTemplate<double> getStartDir() const;
    vtl::rob::DirTemplate<double> getEndDir() const;
    std::vector<vtl::geometry::MfgVectors> getUsedMfgVectorsOpen() const;
    std::vector<vtl::geometry::MfgVectors> getUsedMfgVectorsClosed() const;
    void fillEmptyUsedChains(std::vector<vtl::geometry::MfgVectors>& chains) const;
    std::vector<PathPoint> getPathPointsForRenderClosed() const;
    void invalidateMfgVectorCache();
    void invalidateUsedMfgVectorsCache();

    // joint rules
    void makeMfgVectorsContinuousBetween(int prevIndex, int nextIndex);
    void makeMfgVectorsContinuousAtSeam();
    void propagateBoundaryEVDir(const EVRef& ref, const vtl::rob::DirTemplate<double>& dir);
    void mergeEdgeStartEndEVs(EVRef lhs, EVRef rhs);
    static void insertOrReplaceAtBoundary(std::vector<vtl::geometry::MfgVector>& vectors,
                                          const vtl::geometry::MfgVector& vector);
    vtl::geometry::MfgVector& vectorAt(const EVRef& ref);
    const vtl::geometry::MfgVector& vectorAt(const EVRef& ref) const;
    vtl::rob::DirTemplate<double> toolDir(const EVRef& ref) const;

    // combination
    enum class Combine { Merge, Join, JoinSameDir };
    std::optional<EdgeMfgShape> combine(const EdgeMfgShape& other, Combine how) const;
    static std::optional<EdgeMfgShape> merge(const EdgeMfgShape& first, const EdgeMfgShape& second);
    static std::optional<EdgeMfgShape> join(const EdgeMfgShape& first, const EdgeMfgShape& second);
    static std::optional<EdgeMfgShape> append(const EdgeMfgShape& first, const EdgeMfgShape& second,
                                              bool averageJoint);
    std::optional<EdgeMfgShape> trimRange(const PathPoint& from, const PathPoint& to) const;
    std::optional<UnrolledChain> unrollFromStart() const;

    // boundary tilts
    void setStartTilts(double tilt, double twist);
    void setEndTilts(double tilt, double twist);
    void tiltStart(double angle);
    void twistStart(double angle);
    void tiltEnd(double angle);
    void twistEnd(double angle);
    void resetStartTilts();
    void resetEndTilts();

    std::vector<vtl::geometry::MfgVectors> mfgVectors;
    bool closed = false;
    BoundaryTilts startTilts;
    BoundaryTilts endTilts;
    std::shared_ptr<FeatureShape> featureShape;
    mutable std::optional<std::vector<vtl::geometry::MfgVectors>> usedMfgVectorsCache;
    mutable bool usedMfgVectorsCacheDirty = true;
    mutable std::optional<MfgVectorCache> mfgVectorCache;
};

} // namespace vtl::task
