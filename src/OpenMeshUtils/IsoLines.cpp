/*
 * Samples the signed distance to a lookup mesh at every vertex, then walks from face to face over
 * the edges where the values cross the level, adding one point per crossed edge. TraceIsoLines
 * does the walking and calls FindLevelCrossing to place each point; the GetIsoLines overloads
 * prepare its input. The walk keeps to halfedges that run from a value at or above the level to
 * one below it, which gives the curves their direction.
 */
#include "OpenMeshUtils/IsoLines.h"

#include "cadcam/OpenMeshConversion.h"
#include "meshtools/LookupTriMesh.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace OpenMeshUtils {

namespace {

// Every halving at least halves the interval; past this many the interval
// is below any double's resolution.
constexpr int maxCrossingSteps = 2100;

void TraceOne(const std::shared_ptr<cadcam::TMesh<double>>& mesh, const meshtools::LookupTriMesh& lookup,
              double tolerance, double level, IsoLineList& out)
{
    if (!mesh)
        throw std::invalid_argument("GetIsoLines needs a mesh");
    TriMesh converted;
    cadcam::ConvertTMeshToOpenMesh(converted, *mesh);
    std::vector<IsoLineList> perLevel;
    TraceIsoLines(converted, lookup, {level}, tolerance, perLevel);
    out = perLevel.front();
}

} // namespace

cadcam::Point3d FindLevelCrossing(const meshtools::LookupTriMesh& lookup, double level, const cadcam::Point3d& a, double valueA,
                        const cadcam::Point3d& b, double valueB, double tolerance)
{
    const cadcam::Point3d dir = (b - a).Normalized();
    const double length = (b - a).GetLength();
    const bool increasing = valueB > valueA;
    // The signed distance changes by at most the distance travelled, so the
    // crossing is no nearer to a sampled point than |value - level|.
    double lo = std::fabs(valueA - level);
    // With a and b 10 apart, values 0 and 6 and level 2, the search starts with 2 to 6. If the
    // middle, 4, has the value 2.5, e is 0.5 and hi becomes 3.5 rather than 4.
    double hi = length - std::fabs(valueB - level);
    for (int step = 0; hi - lo > tolerance && step < maxCrossingSteps; ++step) {
        const double t = lo + 0.5 * (hi - lo);
        const double e = lookup.CalcSignedDistance(a + dir * t) - level;
        if ((e <= 0) == increasing)
            lo = t + std::fabs(e);
        else
            hi = t - std::fabs(e);
        if (std::fabs(e) < tolerance)
            lo = hi = t;
    }
    return a + dir * (lo + 0.5 * (hi - lo));
}

void TraceIsoLines(const TriMesh& mesh, const meshtools::LookupTriMesh& lookup, const std::vector<double>& levels,
                   double tolerance, std::vector<IsoLineList>& out)
{
    std::vector<double> value(mesh.n_vertices());
    for (const auto v : mesh.all_vertices())
        value[std::size_t(v.idx())] = lookup.CalcSignedDistance(ToTPoint3d(mesh.point(v)));
    // Holds the index of the last level that crossed each halfedge, so it needs no reset between
    // levels.
    std::vector<std::int32_t> mark(mesh.n_halfedges(), -1);
    out.assign(levels.size(), {});

    const auto from = [&](OpenMesh::HalfedgeHandle h) { return mesh.from_vertex_handle(h); };
    const auto to = [&](OpenMesh::HalfedgeHandle h) { return mesh.to_vertex_handle(h); };
    const auto val = [&](OpenMesh::VertexHandle v) { return value[std::size_t(v.idx())]; };

    for (std::size_t i = 0; i < levels.size(); ++i) {
        const double level = levels[i];
        const auto index = static_cast<std::int32_t>(i);
        const auto trace = [&](OpenMesh::HalfedgeHandle h, bool open) {
            auto polyline = std::make_shared<cadcam::G3dPolyLine<double>>();
            out[i].push_back(polyline);
            auto cur = h;
            // Each crossed edge is visited once per curve.
            for (std::size_t steps = 0;; ++steps) {
                // A curve cannot cross more edges than there are halfedges; beyond that the walk
                // is circling without meeting its start.
                if (steps > mesh.n_halfedges())
                    throw std::runtime_error("iso-line does not close");
                mark[std::size_t(cur.idx())] = index;
                polyline->AddPoint(FindLevelCrossing(lookup, level, ToTPoint3d(mesh.point(from(cur))),
                                                     val(from(cur)), ToTPoint3d(mesh.point(to(cur))),
                                                     val(to(cur)), tolerance));
                const auto o = mesh.opposite_halfedge_handle(cur);
                // Reaching the border ends an open curve; a closed one can
                // only get there on a non-manifold mesh and stays open then.
                if (mesh.is_boundary(o))
                    return;
                cur = mesh.next_halfedge_handle(o);
                // The halfedge after o starts at the high vertex and ends at the third one. At
                // level 2 a third value of 3 is also high, so the curve leaves through the
                // following edge; with 1 it leaves through this one.
                if (val(to(cur)) >= level)
                    cur = mesh.next_halfedge_handle(cur);
                if (!open && cur == h) {
                    polyline->Close();
                    return;
                }
            }
        };
        // A value equal to the level counts as high, so a crossed triangle has exactly two crossed
        // edges and the walk never has to choose.
        const auto starts = [&](OpenMesh::HalfedgeHandle h) { return val(from(h)) >= level && val(to(h)) < level; };
        // Open curves go first: started from an inner edge, they would lack the part behind the
        // start. Their marks keep the second loop from tracing them again.
        for (const auto h : mesh.halfedges())
            if (mesh.is_boundary(h) && starts(h))
                trace(h, true);
        for (const auto h : mesh.halfedges())
            if (mark[std::size_t(h.idx())] != index && starts(h))
                trace(h, false);
    }
}

void GetIsoLines(const std::shared_ptr<cadcam::TMesh<double>>& mesh, const meshtools::LookupTriMesh& lookup,
                 double tolerance, double level, IsoLineList& out)
{
    TraceOne(mesh, lookup, tolerance, level, out);
}

void GetIsoLines(const std::shared_ptr<cadcam::TMesh<double>>& mesh,
                 const std::shared_ptr<cadcam::TMesh<double>>& second, bool build, double tolerance, double level,
                 IsoLineList& out)
{
    meshtools::LookupTriMesh lookup;
    lookup.SetMesh(second, build, 0);
    TraceOne(mesh, lookup, tolerance, level, out);
}

// Reads the caller's mesh without converting it and sets up the lookup once for all levels.
void GetIsoLines(const TriMesh& mesh, const std::shared_ptr<cadcam::TMesh<double>>& second,
                 const std::vector<double>& levels, bool build, double tolerance, std::vector<IsoLineList>& out)
{
    meshtools::LookupTriMesh lookup;
    lookup.SetMesh(second, build, 0);
    TraceIsoLines(mesh, lookup, levels, tolerance, out);
}

} // namespace OpenMeshUtils
