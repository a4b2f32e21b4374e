/*
 * Refines the mesh of a geodesic distance field until the split threshold has come down to the
 * target edge length. A run first propagates the field, because the split decisions and the
 * candidate list need the windows stored on the edges. Each pass then collects its candidates,
 * splits them at their midpoints, hands the old windows to the new edges, flips, re-propagates and
 * halves the threshold. Vertex distances are computed last, on the refined mesh.
 */
#include "geodesic/GeodesicProcessing.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace geodesic {

namespace {

// Each pass halves the threshold; a sane mesh needs a few dozen at most.
constexpr int kMaxPasses = 200;

} // namespace

EdgeSplitCheck::EdgeSplitCheck(Geodesic* g) : geodesic(g)
{
    // The corners are gathered once, at construction, and serve all passes of a refinement.
    geodesic->CornerVertices(corners);
}

bool EdgeSplitCheck::ShouldSplit(OpenMesh::EdgeHandle e, double threshold) const
{
    return geodesic->IsSplitNeeded(e, threshold, corners);
}

GeodesicProcessing::GeodesicProcessing(bool severalFields, double mergeTolerance, Geodesic& geodesic,
                                       const SourcePolylines* sources)
    : geodesic_(&geodesic), mesh_(geodesic.mesh_), sources_(sources), mergeTolerance_(mergeTolerance),
      severalFields_(severalFields)
{
}

void GeodesicProcessing::Run()
{
    passes_ = 0;
    if (severalFields_)
        return;
    const double target = geodesic_->targetEdgeLength_;
    // The negated comparison also refuses NaN. A target of zero or less would keep the threshold
    // loop going up to the pass limit.
    if (!(target > 0) || !std::isfinite(target))
        throw std::invalid_argument("The target edge length must be a positive number, not " + std::to_string(target));
    geodesic_->Propagate(mergeTolerance_);
    RefineEdges({geodesic_, nullptr});
    geodesic_->ComputeVertexDistances();
}

void GeodesicProcessing::RefineEdges(const Fields& fields)
{
    double threshold = geodesic_->InitialSplitThreshold();
    std::vector<std::shared_ptr<EdgeSplitCheck>> checks;
    for (Geodesic* g : {fields.first, fields.second})
        if (g)
            checks.push_back(std::make_shared<EdgeSplitCheck>(g));
    // With a start threshold of 8 and a target of 1, the passes use 8, 4, 2 and 1, and 0.5 ends
    // the loop. A start at or below half the target makes no pass.
    while (threshold > 0.5 * geodesic_->targetEdgeLength_) {
        if (++passes_ > kMaxPasses)
            throw std::runtime_error("Edge refinement did not reach the target edge length in " +
                                     std::to_string(kMaxPasses) + " passes");
        // Candidates are fixed before the first split, so edges made in this pass wait for the
        // next one.
        const auto candidates = CollectSplitEdges(fields, checks, threshold);
        std::set<OpenMesh::EdgeHandle> kept;
        const std::size_t firstNew = mesh_->n_edges();
        for (const SplitCandidate& c : candidates) {
            // The edge count before this one split marks where its new edges begin; firstNew does
            // the same for the whole pass.
            const std::size_t count = mesh_->n_edges();
            Geodesic::SplitHandles split;
            Geodesic::Halfedges halfedges;
            geodesic_->SplitEdge(c.edge, c.point, split, halfedges);
            geodesic_->TransferWindowsToSplitEdges(c.edge, count, split, halfedges);
            kept.insert(split.e0);
            kept.insert(split.e1);
        }
        // Flipping comes before re-propagation, because windows have to spread over the final
        // edges of this pass.
        geodesic_->FlipNewEdges(firstNew, kept);
        geodesic_->RepropagateAfterSplits(firstNew, kept);
        threshold *= 0.5;
    }
    mesh_->update_normals();
}

std::vector<SplitCandidate> GeodesicProcessing::CollectSplitEdges(
    const Fields&, const std::vector<std::shared_ptr<EdgeSplitCheck>>& checks, double threshold) const
{
    if (severalFields_)
        throw std::runtime_error("todo");
    std::vector<char> excluded;
    excluded.reserve(mesh_->n_edges());
    // Filled in iteration order but read by edge index below, so the iteration must visit the
    // edges by index without gaps.
    for (auto e : mesh_->edges())
        excluded.push_back(geodesic_->IsEdgeExcludedFromSplit(e));
    std::vector<SplitCandidate> out;
    for (auto e : mesh_->edges()) {
        if (excluded[std::size_t(e.idx())] || checks.empty() || !checks.front()->ShouldSplit(e, threshold))
            continue;
        // An edge without windows has not been reached by the field, so there is nothing to hand
        // on to its halves.
        if (mesh_->property(geodesic_->ep_windows_, e).empty())
            continue;
        const auto h = mesh_->halfedge_handle(e, 0);
        SplitCandidate c;
        c.edge = e;
        c.point = (mesh_->point(mesh_->from_vertex_handle(h)) + mesh_->point(mesh_->to_vertex_handle(h))) * 0.5;
        c.halfLength = 0.5 * mesh_->calc_edge_length(e);
        out.push_back(c);
    }
    return out;
}

} // namespace geodesic
