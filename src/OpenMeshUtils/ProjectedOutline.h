#pragma once

#include "OpenMeshUtils/OpenMeshUtils.h"
#include "cadcam/G2dPolyLine.h"
#include "cadcam/TPoint2d.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ClipperLib {
struct IntPoint;
}

namespace OpenMeshUtils {

// Three first-in-first-out buckets of face indices; a face can leave from
// the middle of its bucket in constant time.
class OutlineFaceQueue
{
public:
    void Push(int face, int bucket);
    bool Contains(int face) const { return where.count(face) != 0; }
    void Remove(int face);
    bool Empty() const { return where.empty(); }
    // The front face of the first non-empty bucket (-1 when empty).
    int Front() const;

private:
    std::list<int> buckets[3];
    std::unordered_map<int, std::pair<int, std::list<int>::iterator>> where;
};

// The outline of the mesh's shadow on the XY plane: closed polylines around
// every point some triangle covers, gaps below twice the tolerance closed.
void GetProjectedOutline(const TriMesh& mesh, double tolerance, std::vector<cadcam::G2dPolyLine<double>>& out);

// The same for given 2D vertex positions (one per vertex index).
void GetProjectedOutlineFromCoords(const TriMesh& mesh, const std::vector<cadcam::TPoint2d<double>>& coords,
                                   double tolerance, std::vector<cadcam::G2dPolyLine<double>>& out, double detail);

// The whole pipeline: grid scale, face classes, fold and border loops,
// strokes for thin border triangles and the extra polylines, clean-up.
void BuildProjectedOutline(const TriMesh& mesh, const std::vector<cadcam::TPoint2d<double>>& coords,
                           const std::vector<std::shared_ptr<cadcam::G2dPolyLine<double>>>& extra, bool thinMarking,
                           double tolerance, std::vector<cadcam::G2dPolyLine<double>>& out, double detail);

// The steps of the pipeline, for tests: the grid scale of the data; the
// face classes (0 clockwise, 1 counter-clockwise, 2 zero area on the grid)
// with degenerate faces resolved from their neighbours; the halfedge marks
// (1 outline, 2 outline along a thin border triangle); the traced loops and
// strokes in grid units.
double ProjectedOutlineScale(const TriMesh& mesh, const std::vector<cadcam::TPoint2d<double>>& coords,
                             const std::vector<std::shared_ptr<cadcam::G2dPolyLine<double>>>& extra, double detail);
std::vector<std::int8_t> ClassifyProjectedFaces(const TriMesh& mesh, const std::vector<cadcam::TPoint2d<double>>& coords,
                                                double scale);
void ResolveDegenerateFaces(const TriMesh& mesh, std::vector<std::int8_t>& classes);
std::vector<std::int8_t> MarkOutlineHalfedges(const TriMesh& mesh, bool thinMarking,
                                              const std::vector<cadcam::TPoint2d<double>>& coords, double scale,
                                              const std::vector<std::int8_t>& classes);
bool IsThinTriangle(const std::vector<cadcam::TPoint2d<double>>& coords, double width, OpenMesh::VertexHandle a,
                    OpenMesh::VertexHandle b, OpenMesh::VertexHandle c);
void TraceOutlineLoops(const TriMesh& mesh, const std::vector<cadcam::TPoint2d<double>>& coords,
                       const std::vector<std::int8_t>& classes, const std::vector<std::int8_t>& marks,
                       const std::vector<std::shared_ptr<cadcam::G2dPolyLine<double>>>& extra, double scale,
                       std::vector<std::vector<ClipperLib::IntPoint>>& closed,
                       std::vector<std::vector<ClipperLib::IntPoint>>& open);

} // namespace OpenMeshUtils
