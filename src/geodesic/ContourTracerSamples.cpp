// Reading the level samples of edges, iso crossings on edges and the
// location of mesh edges on the containment loops.
#include "geodesic/GeodesicContourTracer.h"

#include "OpenMeshUtils/OpenMeshUtils.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace geodesic {

namespace {


// A sample with this value or more has no field value and takes no part in a crossing.
constexpr double kSamplesUnreached = 1e308 - 1e-12;

Point3 SamplePointAt(const Point3& p0, const Point3& p1, double t)
{
    return p0 * (1 - t) + p1 * t;
}

} // namespace

// Returns the eleven samples at the tenths of the edge, ordered along h, and hands the additional
// sample out through extra. It works on a copy, so the samples stored on the mesh keep their order
// and number.
std::vector<GeodesicContourTracer::SamplePointOnEdge>
GeodesicContourTracer::GetEdgeSamples(OpenMesh::HalfedgeHandle h, std::optional<SamplePointOnEdge>& extra) const
{
    extra.reset();
    std::vector<SamplePointOnEdge> samples = mesh->property(edgeSamplesProperty, mesh->edge_handle(h));
    // SampleEdge stores eleven samples, or twelve when a ridge sample was inserted. Another count
    // means the edge was not sampled by it.
    if (samples.size() < 11)
        throw std::logic_error("DEFICIENT_EDGES_SAMPLING");
    if (samples.size() > 12)
        throw std::logic_error("EXCESSIVE_EDGES_SAMPLING");
    // The inserted sample is the first one off its tenth. In 0, 0.1, 0.17, 0.2 the third is
    // expected at 0.2, so 0.17 is taken out and the regular eleven remain.
    if (samples.size() == 12)
        for (std::size_t i = 0; i <= 10; ++i)
            if (std::abs(samples[i].t - double(i) / 10) > 1e-12) {
                extra = samples[i];
                samples.erase(samples.begin() + std::ptrdiff_t(i));
                break;
            }
    if (!extra) {
        if (twoFieldMode)
            throw std::runtime_error("todo...");
        // Without a separate ridge sample the highest regular one stands in for it. On equal
        // values the first is kept, and it also stays in the list.
        SamplePointOnEdge largest{-1e308, -1};
        for (const SamplePointOnEdge& s : samples)
            if (s.value > largest.value)
                largest = s;
        extra = largest;
    }
    // Samples are stored from the to-vertex of halfedge 0 to its from-vertex, which is against
    // halfedge 0 and along halfedge 1. For halfedge 0 the list is therefore turned round and the
    // extra position mirrored, 0.3 becoming 0.7.
    if (h == mesh->halfedge_handle(mesh->edge_handle(h), 0)) {
        std::reverse(samples.begin(), samples.end());
        extra->t = 1 - extra->t;
    }
    std::vector<SamplePointOnEdge> result;
    result.reserve(11);
    result.insert(result.end(), samples.begin(), samples.end());
    // An extra sample without a field value is of no use to callers, so they get an empty
    // optional.
    if (extra->value >= kSamplesUnreached)
        extra.reset();
    return result;
}

// The three lists follow the directions of the halfedges passed in. extraPoints holds between zero
// and three entries and does not tell which side an entry came from.
void GeodesicContourTracer::GetTriangleEdgeSamples(OpenMesh::HalfedgeHandle ha, OpenMesh::HalfedgeHandle hb,
                                                   OpenMesh::HalfedgeHandle hc, std::vector<SamplePointOnEdge>& a,
                                                   std::vector<SamplePointOnEdge>& b,
                                                   std::vector<SamplePointOnEdge>& c,
                                                   std::vector<EdgeExtraPoint>& extraPoints) const
{
    extraPoints.clear();
    const std::pair<OpenMesh::HalfedgeHandle, std::vector<SamplePointOnEdge>*> sides[] = {{ha, &a}, {hb, &b}, {hc, &c}};
    for (const auto& [h, out] : sides) {
        std::optional<SamplePointOnEdge> extra;
        *out = GetEdgeSamples(h, extra);
        if (!extra)
            continue;
        // The extra position is already expressed along h, so it is measured from the from-vertex
        // of h.
        const Point3 from = OpenMeshUtils::ToTPoint3d(mesh->point(mesh->from_vertex_handle(h)));
        const Point3 to = OpenMeshUtils::ToTPoint3d(mesh->point(mesh->to_vertex_handle(h)));
        extraPoints.push_back({from + (to - from) * extra->t, extra->value});
    }
}

// p0 must be the position of the first stored sample, which is the to-vertex of halfedge 0. The
// crossings come out ordered from p0 to p1, each with the sample interval that holds it, which
// RefineCrossings later narrows.
std::vector<EdgeCrossing> GeodesicContourTracer::FindIsoCrossingsOnEdge(const Point3& p0, const Point3& p1,
                                                                        OpenMesh::EdgeHandle edge,
                                                                        double isoValue) const
{
    const std::vector<SamplePointOnEdge>& s = mesh->property(edgeSamplesProperty, edge);
    std::vector<EdgeCrossing> crossings;
    const std::size_t n = s.size();
    const auto onSample = [&](std::size_t k) {
        crossings.push_back({SamplePointAt(p0, p1, s[k].t), edge, s[k].t, s[k].t});
    };
    // The comparisons below are strict, so a sample lying exactly on the value is handled by the
    // equality branch and not also by the intervals on its two sides.
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const double v0 = s[k].value;
        const double v1 = s[k + 1].value;
        if (v0 < kSamplesUnreached && v1 < kSamplesUnreached &&
            ((v0 < isoValue && isoValue < v1) || (v1 < isoValue && isoValue < v0))) {
            // Values 4 at 0.3 and 6 at 0.4 with iso value 5.5 give 0.3 + 0.1 * 1.5 / 2 = 0.375.
            const double t =
                std::clamp(s[k].t + (s[k + 1].t - s[k].t) * (isoValue - v0) / (v1 - v0), 0.0, 1.0);
            crossings.push_back({SamplePointAt(p0, p1, t), edge, s[k].t, s[k + 1].t});
        } else if (v0 == isoValue) {
            // A run of samples on the iso value: a crossing at each end.
            onSample(k);
            std::size_t j = k + 1;
            while (j < n && s[j].value == isoValue)
                ++j;
            // Continues after the run. A lone sample on the value is a run of one and reports its
            // point twice.
            k = j - 1;
            onSample(k);
        }
    }
    // The loop starts no run at the last sample. This adds it when it alone is on the value; if
    // its predecessor is too, the run has already reported it.
    if (n >= 2 && s[n - 1].value == isoValue && s[n - 2].value != isoValue)
        crossings.push_back({p1, edge, 1, 1});
    return crossings;
}

// i and j are the ends of a run of equal samples. The end points are ordered like the stored
// samples, so the t values can be used directly.
Section GeodesicContourTracer::MakeEqualValueSegment(OpenMesh::EdgeHandle edge,
                                                     const std::vector<SamplePointOnEdge>& samples, std::size_t i,
                                                     std::size_t j) const
{
    const auto h0 = mesh->halfedge_handle(edge, 0);
    const Point3 p0 = OpenMeshUtils::ToTPoint3d(mesh->point(mesh->to_vertex_handle(h0)));
    const Point3 p1 = OpenMeshUtils::ToTPoint3d(mesh->point(mesh->from_vertex_handle(h0)));
    Section section;
    section.Point1 = SamplePointAt(p0, p1, samples[i].t);
    section.Point2 = SamplePointAt(p0, p1, samples[j].t);
    // A boundary edge has a face on one side only. An inner edge takes the face of halfedge 0.
    section.Face = mesh->is_boundary(h0) ? mesh->face_handle(mesh->opposite_halfedge_handle(h0))
                                         : mesh->face_handle(h0);
    return section;
}

// Replaces the contents of crossings. A level passing through v itself is found again on each edge
// whose end sample equals it, and duplicates are not removed.
void GeodesicContourTracer::CollectCrossingsAroundVertex(double isoValue, OpenMesh::VertexHandle v,
                                                         std::vector<EdgeCrossing>& crossings) const
{
    crossings.clear();
    for (auto e : mesh->ve_range(v))
        AppendEdgeCrossings(e, isoValue, crossings);
}

// Adds to the list without clearing it, so callers can gather several edges. The end points are
// passed in the order in which the samples are stored.
void GeodesicContourTracer::AppendEdgeCrossings(OpenMesh::EdgeHandle edge, double isoValue,
                                                std::vector<EdgeCrossing>& crossings) const
{
    const auto h0 = mesh->halfedge_handle(edge, 0);
    const std::vector<EdgeCrossing> found =
        FindIsoCrossingsOnEdge(OpenMeshUtils::ToTPoint3d(mesh->point(mesh->to_vertex_handle(h0))),
                               OpenMeshUtils::ToTPoint3d(mesh->point(mesh->from_vertex_handle(h0))), edge, isoValue);
    crossings.insert(crossings.end(), found.begin(), found.end());
}

// Finds the loop side that joins the two vertices of the edge, in either direction. The parameter
// follows the loop's direction and not the edge's: 3 along a side of 12 gives 0.25.
void GeodesicContourTracer::LocateEdgeOnContainment(OpenMesh::EdgeHandle edge, const Point3& p,
                                                    std::uint64_t& loopIndex, std::uint64_t& segmentIndex,
                                                    double& parameter) const
{
    const auto h0 = mesh->halfedge_handle(edge, 0);
    const auto a = mesh->to_vertex_handle(h0);
    const auto b = mesh->from_vertex_handle(h0);
    loopIndex = 0;
    segmentIndex = 0;
    parameter = 0;
    bool found = false;
    const std::vector<VertexChain> none;
    // Missing chains are treated as an empty list, which ends in the exception below.
    const std::vector<VertexChain>& loops = containmentChains ? *containmentChains : none;
    for (std::size_t l = 0; l < loops.size(); ++l) {
        const VertexChain& loop = loops[l];
        // Only consecutive entries form sides, so the closing side of a loop is found only if the
        // chain repeats its first vertex at the end.
        for (std::size_t j = 0; j + 1 < loop.size(); ++j) {
            if (!((loop[j] == a && loop[j + 1] == b) || (loop[j] == b && loop[j + 1] == a)))
                continue;
            const Point3 start = OpenMeshUtils::ToTPoint3d(mesh->point(loop[j]));
            const Point3 end = OpenMeshUtils::ToTPoint3d(mesh->point(loop[j + 1]));
            loopIndex = l;
            segmentIndex = j;
            parameter = std::clamp((p - start).GetLength() / (end - start).GetLength(), 0.0, 1.0);
            found = true;
            // Leaves the scan of this loop alone. If a later loop holds the edge too, its result
            // replaces this one.
            break;
        }
    }
    if (!found)
        throw std::logic_error("COULD_NOT_FIND_EDGE_HANDLE_ON_CONTAINMENT");
}

} // namespace geodesic
