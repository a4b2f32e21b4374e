/*
 * Turns the boundary edges of a mesh into polylines in stages: a walk gives vertex loops, the
 * loops become points, and the points are merged unless noMerge is set, then freed of spikes. The
 * walk keeps its state in an integer edge property, 0 for unwalked and 1 for walked, which must
 * exist on the mesh before CollectBoundaryLoops runs. A broken boundary ends its loop early with a
 * warning, and the vertices gathered so far are kept.
 */
#include "OpenMeshAdapters/BoundaryCurveFromOpenMesh.h"

#include "cadcam/OpenMeshConversion.h"
#include "common/AppLogger.h"

#include <algorithm>
#include <string>

namespace OpenMeshUtils {


namespace {

// Adds the visited flag for the walk and takes it away again, also when the
// walk throws.
class ScopedVisitedFlag
{
public:
    explicit ScopedVisitedFlag(TriMesh& mesh_) : mesh(mesh_) { mesh.add_property(flag); }
    ~ScopedVisitedFlag() { mesh.remove_property(flag); }
    ScopedVisitedFlag(const ScopedVisitedFlag&) = delete;
    ScopedVisitedFlag& operator=(const ScopedVisitedFlag&) = delete;
    VisitedFlag Get() const { return flag; }

private:
    TriMesh& mesh;
    VisitedFlag flag;
};

void WarnBrokenBoundary(OpenMesh::VertexHandle v, const char* what)
{
    vtl::AppLogger::inst().warn("boundary walk at vertex " + std::to_string(v.idx()) + ": " + what
                                + "; the loop ends there");
}

} // namespace

bool FindUnvisitedBoundaryEdge(VisitedFlag flag, const TriMesh& mesh, TriMesh::EdgeIter& edge)
{
    // The iterator belongs to the caller and is not rewound, so one sweep over the edges serves
    // all loops; this works because the walk sets flags and never clears them.
    for (; edge != mesh.edges_end(); ++edge)
        if (mesh.is_boundary(*edge) && mesh.property(flag, *edge) == 0)
            return true;
    return false;
}

bool StepToNextBoundaryEdge(VisitedFlag flag, TriMesh& mesh, OpenMesh::EdgeHandle& e, OpenMesh::HalfedgeHandle& h,
                            OpenMesh::VertexHandle& v)
{
    // h must be the side of the edge that has a face, because the step goes on through that face's
    // next halfedge.
    h = mesh.halfedge_handle(e, 0);
    if (mesh.is_boundary(h))
        h = mesh.halfedge_handle(e, 1);
    v = mesh.to_vertex_handle(h);
    mesh.property(flag, e) = 1;
    OpenMesh::HalfedgeHandle n = mesh.next_halfedge_handle(h);
    // If the face's next edge is itself on the boundary, no turn around v is needed.
    if (!mesh.is_boundary(mesh.edge_handle(n))) {
        const auto ccw = [&mesh](OpenMesh::HalfedgeHandle x) {
            return mesh.opposite_halfedge_handle(mesh.prev_halfedge_handle(x));
        };
        const auto cw = [&mesh](OpenMesh::HalfedgeHandle x) {
            return mesh.next_halfedge_handle(mesh.opposite_halfedge_handle(x));
        };
        // The turn must lead away from e: if a ccw turn from e's other side lands on n, ccw goes
        // on from there, otherwise cw crosses n into the neighbouring face.
        const bool ccwRotate = ccw(mesh.opposite_halfedge_handle(h)) == n;
        // On a sound mesh the fan ends at a boundary edge; on a broken one
        // the rotation may come round (to any halfedge it met) without
        // meeting one.
        std::vector<OpenMesh::HalfedgeHandle> met{n};
        do {
            n = ccwRotate ? ccw(n) : cw(n);
            if (!n.is_valid() || std::find(met.begin(), met.end(), n) != met.end())
                return false;
            met.push_back(n);
        } while (!mesh.is_boundary(mesh.edge_handle(n)));
    }
    // Written only on success; h, v and the old edge's flag are already set when the step fails.
    e = mesh.edge_handle(n);
    return true;
}

void CollectBoundaryLoops(TriMesh& mesh, VisitedFlag flag, std::vector<VertexLoop>& loops)
{
    // The search takes only 0 as unwalked, so whatever the property held before is overwritten.
    for (const auto edge : mesh.all_edges())
        mesh.property(flag, edge) = 0;
    auto edge = mesh.edges_begin();
    while (FindUnvisitedBoundaryEdge(flag, mesh, edge)) {
        const OpenMesh::EdgeHandle e0 = *edge;
        OpenMesh::EdgeHandle e = e0;
        OpenMesh::HalfedgeHandle h;
        OpenMesh::VertexHandle v;
        VertexLoop loop;
        do {
            const bool stepped = StepToNextBoundaryEdge(flag, mesh, e, h, v);
            // Stored before the failure check, so a step that finds no next edge still adds its
            // vertex. A lone triangle takes three steps and gives three vertices.
            loop.push_back(v);
            if (!stepped) {
                WarnBrokenBoundary(v, "no boundary edge around it");
                break;
            }
            // The walk is a permutation of the boundary edges on a sound
            // mesh; meeting a walked edge other than the start means it
            // would circle forever.
            if (e != e0 && mesh.property(flag, e) != 0) {
                WarnBrokenBoundary(v, "back on a walked edge");
                break;
            }
        } while (e != e0);
        loops.push_back(std::move(loop));
    }
}

void GetBoundaryVertexLoops(TriMesh& mesh, std::vector<VertexLoop>& loops)
{
    ScopedVisitedFlag flag(mesh);
    mesh.update_face_normals();
    CollectBoundaryLoops(mesh, flag.Get(), loops);
}

void VertexLoopsToPoints(const TriMesh& mesh, const std::vector<VertexLoop>& loops,
                         std::vector<BoundaryPolyLine>& output)
{
    for (const VertexLoop& loop : loops) {
        BoundaryPolyLine line;
        line.reserve(loop.size());
        for (const auto v : loop)
            line.push_back(ToTPoint3d(mesh.point(v)));
        output.push_back(std::move(line));
    }
}

void RemoveSpikes(BoundaryPolyLine& p, double tolerance)
{
    if (p.size() <= 3)
        return;
    const bool closed = p.front() == p.back();
    std::size_t i = 0;
    // After an erase i stays, so the point that moved into the slot is tested next. Neighbours
    // wrap round the ends, also on an open polyline; a last single point is its own neighbour at
    // distance 0 and goes too.
    while (i < p.size()) {
        const cadcam::Point3d& here = p[i];
        const cadcam::Point3d& prev = p[i == 0 ? p.size() - 1 : i - 1];
        const cadcam::Point3d& next = p[i + 1 == p.size() ? 0 : i + 1];
        const cadcam::Point3d toPrev = prev - here, toNext = next - here;
        const double d1 = toPrev.GetLength(), d2 = toNext.GetLength();
        // The length tests come first and keep the divisions from a zero length. Both directions
        // point away from the corner: a straight run gives -1 and stays, a right angle gives 0 and
        // goes if a side is shorter than the tolerance.
        const bool spike = d1 <= 1e-16 || d2 <= 1e-16
                           || ((tolerance > d1 || tolerance > d2) && Dot(toPrev / d1, toNext / d2) > -0.2588);
        if (spike)
            p.erase(p.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    // The first point of a closed line was erased above, being at distance 0 from its copy at the
    // end: A B C A became B C A, and copying the last point to the front closes it again.
    if (closed && !p.empty())
        p.insert(p.begin(), cadcam::Point3d(p.back()));
}

void PostProcessBoundaryPolyLines(std::vector<BoundaryPolyLine> polylines, double tolerance, double firstTolerance,
                                  bool noMerge, std::vector<BoundaryPolyLine>& output)
{
    if (noMerge) {
        output = std::move(polylines);
    } else {
        // With 0.01 and then 0.1 the merge runs twice; a first tolerance of 0 gives one pass. The
        // swap makes the first result the second input, since the merge clears its output before
        // it reads.
        if (firstTolerance != 0 && tolerance > firstTolerance) {
            MergeBoundaryPolyLines(polylines, firstTolerance, output);
            std::swap(polylines, output);
        }
        MergeBoundaryPolyLines(polylines, tolerance, output);
    }
    for (BoundaryPolyLine& line : output)
        RemoveSpikes(line, tolerance);
    std::erase_if(output, [](const BoundaryPolyLine& line) { return line.empty(); });
}

void GetBoundaryPolyLines(TriMesh& mesh, double tolerance, std::vector<BoundaryPolyLine>& output,
                          double firstTolerance, bool noMerge)
{
    std::vector<VertexLoop> loops;
    GetBoundaryVertexLoops(mesh, loops);
    std::vector<BoundaryPolyLine> polylines;
    VertexLoopsToPoints(mesh, loops, polylines);
    PostProcessBoundaryPolyLines(std::move(polylines), tolerance, firstTolerance, noMerge, output);
}

void GetBoundaryPolyLinesOfTMesh(const cadcam::TMesh<double>& mesh, std::vector<BoundaryPolyLine>& output,
                                 double tolerance, bool noMerge)
{
    TriMesh converted;
    cadcam::ConvertTMeshToOpenMesh(converted, mesh);
    GetBoundaryPolyLines(converted, tolerance, output, 0, noMerge);
}

} // namespace OpenMeshUtils
