#pragma once

// The medial axis of a geodesic distance field: where fronts from different
// parts of the source curves meet. Points are found on mesh edges (jumps of
// the field direction) and vertices (source corners and kinks of the
// field), collected per face and given the direction of the axis there.

#include "geodesic/GeodesicFieldCalculator.h"
#include "geodesic/GeodesicT.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace geodesic {

struct MedialAxisPoint
{
    using Vec = OpenMesh::Vec3d;

    static MedialAxisPoint OnEdge(double value, const Vec& p, double cosAngle, OpenMesh::EdgeHandle e);
    static MedialAxisPoint OnVertex(double value, const Vec& p, double cosAngle, OpenMesh::VertexHandle v);
    static MedialAxisPoint Junction(double value, const Vec& p);

    void SetDirection(const Vec& d)
    {
        direction = d;
        hasDirection = true;
    }

    double geodesicValue = 0;
    Vec point{0, 0, 0};
    double cosAngle = -1;
    bool hasDirection = false;
    Vec direction{0, 0, 0};
    bool isVertex = false;
    std::int32_t handle = -1;
};

template <class MeshT>
class GeodesicMedialAxisCreator
{
public:
    using Mesh = MeshT;
    using Vec = OpenMesh::Vec3d;
    using SamplePointOnEdge = GeodesicFieldCalculator::SamplePointOnEdge;
    using SamplesHandle = OpenMesh::EPropHandleT<std::vector<SamplePointOnEdge>>;
    using VertexChain = std::vector<OpenMesh::VertexHandle>;

    struct MedialAxisSegment
    {
        std::vector<MedialAxisPoint> points;
        std::vector<std::pair<std::size_t, std::size_t>> connections;
        std::size_t numberOfEdgePoints = 0;
    };
    using Segments = std::vector<std::shared_ptr<MedialAxisSegment>>;

    // Edge points in edge index order, the edge of each beside it.
    struct EdgePoints
    {
        std::vector<OpenMesh::EdgeHandle> edges;
        std::vector<MedialAxisPoint> points;
    };
    using SourceVerticesMap = std::map<OpenMesh::VertexHandle, double>;
    using VertexPointMap = std::map<OpenMesh::VertexHandle, MedialAxisPoint>;

    // Every pointer refers to the caller's data, which outlives the creator.
    GeodesicMedialAxisCreator(Mesh* mesh, OpenMesh::VPropHandleT<VertexData>* vertexDataHandle,
                              SamplesHandle* samplesHandle, GeodesicFieldCalculator* fieldCalculator,
                              db::GeodesicT<Mesh>* geodesic, bool twoFieldMode,
                              const std::vector<VertexChain>* sourceCurves, double angleDegrees);

    // One entry per face, null where the face has no medial axis. The flag
    // is accepted for callers that pass it.
    void CreateMedialAxis(bool option, Segments& result);

    void ComputeSourceVerticesMap(SourceVerticesMap& map) const;
    void ComputeMedialAxisPointsOnEdges(const SourceVerticesMap& sources, EdgePoints& out) const;
    void ComputeMedialAxisPointsOnVertices(const SourceVerticesMap& sources, VertexPointMap& out) const;
    // Inserts the strongest direction jumps of the edge as extra samples.
    void RefineEdgeSamples(OpenMesh::EdgeHandle e, double length, std::vector<SamplePointOnEdge>& samples) const;
    void CollectMedialAxisPointsOnFace(OpenMesh::FaceHandle face, const EdgePoints& edgePoints,
                                       const VertexPointMap& vertexPoints,
                                       std::vector<MedialAxisPoint>& out) const;
    void ComputePointDirection(OpenMesh::FaceHandle face, MedialAxisPoint& point) const;

    // The face's points joined: two edge points directly, otherwise group
    // by group, a group of three or more through one junction point. Null
    // for at most one point.
    std::shared_ptr<MedialAxisSegment> ConnectPointsOnFace(OpenMesh::FaceHandle face,
                                                           std::vector<MedialAxisPoint> points) const;
    // Which of a face's points belong to one piece of medial axis.
    std::vector<std::vector<std::size_t>> GroupFacePoints(OpenMesh::FaceHandle face,
                                                          const std::vector<Vec>& positions) const;
    // The junction of a group: the candidate whose distances agree best
    // with the field; the centroid where every candidate is rejected.
    MedialAxisPoint BestIntersectionPoint(OpenMesh::FaceHandle face, const std::vector<MedialAxisPoint>& group) const;
    // Moves p into the face's plane, or onto its border when it lies just
    // outside; false when it lies further out.
    bool ProjectIntoFace(OpenMesh::FaceHandle face, Vec& p) const;
    double IntersectionError(const MedialAxisPoint& q, const Vec& r, double v) const;
    static bool HasParallelDirections(const std::vector<MedialAxisPoint>& group, const Vec& r);

    // Joins open ends across faces and ties vertex points to the pieces
    // beside them.
    void JoinAcrossFaces(const VertexPointMap& medialAxisOnVertexMap, Segments& results) const;
    // A piece shared by two neighbouring faces stays with the lower face.
    void RemoveSharedSegments(Segments& results) const;

    // The direction halfway between the unit directions a and b, turning
    // about n; zero where it cannot be formed.
    static Vec Bisection(Vec n, Vec a, Vec b);

    double CosAngle() const { return cosAngle; }

private:
    bool IsInside(OpenMesh::VertexHandle v) const;
    Vec GradientAtVertexAlongEdge(OpenMesh::VertexHandle v, OpenMesh::HalfedgeHandle h0, double length) const;

    Mesh* mesh;
    OpenMesh::VPropHandleT<VertexData>* vertexDataHandle;
    SamplesHandle* samplesHandle;
    GeodesicFieldCalculator* fieldCalculator;
    db::GeodesicT<Mesh>* geodesic;
    bool twoFieldMode;
    const std::vector<VertexChain>* sourceCurves;
    double cosAngle;
    double infinity = 1e308;
};

// Squared distance from p to the segment a-b and the parameter of the foot
// (0 at a).
double PointSegmentSquaredDistance(const OpenMesh::Vec3d& p, const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b,
                                   double& t);

} // namespace geodesic
