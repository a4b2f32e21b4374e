#pragma once

#include "DistTool/DistCalcMesh.h"
#include "DistTool/TriMesh.h"
#include "DistTool/TriMeshBSPT.h"
#include "cadcam/TMesh.h"

#include <map>
#include <memory>

namespace disttool {

// Point-to-mesh distance over a BSP tree of its own copy of the triangles
// of one or more meshes: exactly coinciding corners become one vertex and
// degenerate triangles are dropped. Each query uses the calling thread's
// OpenMP thread number as its slot in the tree, so the threads of one
// parallel region may query at once.
template <typename T>
class DistToolMeshPoint : public distcalc::G3dDistCalcMeshBase<T>
{
public:
    using Point = cadcam::TPoint3d<T>;
    using Mesh = cadcam::TMesh<T>;
    using MeshMap = std::map<int, const Mesh*>;

    DistToolMeshPoint(const MeshMap& meshes, int leafSize, int maxDepth, bool multiThread);
    // The tree points into the calculator's own mesh.
    DistToolMeshPoint(const DistToolMeshPoint&) = delete;
    DistToolMeshPoint& operator=(const DistToolMeshPoint&) = delete;

    void ReservedOperation1(const Point&, Point&, Point&) const override;
    void ReservedOperation2(const Point&, Point&, Point&) const override;

    // Non-finite points throw std::invalid_argument; a thread number beyond
    // the prepared slots throws std::logic_error.
    T CalcDistance(const Point& point, Point& nearest, Point& normal) const override;
    T CalcDistance(const Point& point, Point& nearest) const override;
    T CalcDistance(const Point& point) const override;
    T CalcSquaredDistance(const Point& point) const override;

    // The distance when it lies within [lower, upper]; below lower, some
    // value below lower (the search stops at the first face nearer than
    // it); beyond upper, upper. Cheaper than the exact distance away from
    // the interval.
    T CalcDistanceWithin(const Point& point, T lower, T upper) const;

    // As CalcDistance, with the corners of the nearest face.
    T CalcDistanceWithTriangle(const Point& point, Point& nearest, Point& normal, Point& p0, Point& p1,
                               Point& p2) const;

    unsigned GetThreadSlot() const;
    int GetThreadCount() const { return threadCount; }

    const dist::TriMesh& GetMesh() const { return mesh; }
    const std::shared_ptr<dist::TriMeshBSPT<dist::TriMesh>>& GetTree() const { return tree; }

private:
    class VertexMap;
    void AddMesh(const Mesh& input, VertexMap& vertices, std::int32_t& vertexCounter);
    // The tree's answer, or the reference point without a tree.
    typename dist::TriMeshBSPT<dist::TriMesh>::NearestResult Query(const Point& point) const;

    int threadCount;
    std::shared_ptr<dist::TriMeshBSPT<dist::TriMesh>> tree;
    dist::TriMesh mesh;
    dist::Vec3d referencePoint{0, 0, 0};
    dist::Vec3d referenceNormal{0, 0, 0};
};

extern template class DistToolMeshPoint<double>;

std::shared_ptr<DistToolMeshPoint<double>> MakeDistToolMeshPoint(const cadcam::TMesh<double>* mesh, int leafSize,
                                                                 int maxDepth);

std::shared_ptr<distcalc::G3dIDistCalcMesh<double>> MakeDistCalcMesh(const cadcam::TMesh<double>* mesh,
                                                                     bool proxyFlag, int leafSize, int maxDepth,
                                                                     bool multiThread);

} // namespace disttool
