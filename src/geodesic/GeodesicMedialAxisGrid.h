#pragma once

// A private refined copy of one host face on whose vertices the field
// direction is sampled: grid edges across which the direction turns sharply
// and converges mark the medial axis, and points linked through marked
// edges belong to one piece.

#include "geodesic/GeodesicT.h"

#include <array>
#include <cstdint>
#include <vector>

namespace geodesic {

class GeodesicMedialAxisGrid : public db::GeodesicMesh
{
public:
    using Host = db::GeodesicMesh;
    using Vec = OpenMesh::Vec3d;

    struct GridHandle
    {
        bool isVertex = true;
        std::int32_t index = -1;
        bool operator==(const GridHandle&) const = default;
    };

    GeodesicMedialAxisGrid(db::GeodesicT<Host>* geodesic, const Host* host, OpenMesh::FaceHandle face,
                           double cosAngle);

    // Groups of indices into the positions; each group is one piece.
    void GroupPoints(const std::vector<Vec>& positions, std::vector<std::vector<std::size_t>>& groups);

    void InsertPoints(const std::vector<Vec>& positions);
    void RefineNear(double target, const Vec& x, const Vec& y);
    bool IsCriticalEdge(const Vec& e, Vec ga, Vec gb) const;
    bool FlipImproves(OpenMesh::EdgeHandle e) const;
    bool FlipIsValid(OpenMesh::EdgeHandle e) const;

    const std::array<Vec, 3>& Corners() const { return gridCorners; }

private:
    std::vector<GridHandle> NeighboursOf(const GridHandle& h) const;
    int NextPointAlongBoundary(std::size_t i, const std::vector<GridHandle>& handles) const;
    bool FieldTurnsAcrossBoundary(OpenMesh::EdgeHandle e) const;
    Vec EdgeVector(OpenMesh::HalfedgeHandle h) const { return point(to_vertex_handle(h)) - point(from_vertex_handle(h)); }

    db::GeodesicT<Host>* geodesic;
    const Host* host;
    OpenMesh::FaceHandle face;
    double cosAngle;
    std::array<Vec, 3> gridCorners;
    double maxEdgeLength = 0;
};

} // namespace geodesic
