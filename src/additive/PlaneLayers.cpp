/*
 * Builds one layer per slice, making the walls and then the infill of each island. CreateLayers
 * sets up the layers and passes them to RunLayerLoop, which works in two passes: a threaded one
 * that prepares islands, wall rings and inner contours, and a serial one that turns them into
 * paths. The serial pass must keep layer order, because the end point of a layer becomes the start
 * of the next, from which its islands are sorted. Failures on the threads wait in the prepared
 * data until the serial pass reaches them.
 */
#include "additive/PlaneLayers.h"

#include "additive/Islands.h"
#include "additive/OffsetInfill.h"

#include <omp.h>

#include <cstdint>
#include <exception>
#include <vector>

namespace additive {

LayerGenerator::LayerGenerator(const PlaneLayerParams& params_)
    : params(params_)
    , overhangHook(params_.overhangParams.enabled, params_.overhangParams.angle)
{
}

namespace {

void RunLayerLoop(LayerGenerator& generator, std::vector<Layer>& layers, const LayerPolylines& slices)
{
    const PlaneLayerParams& params = generator.params;
    Wall wall(params.wallParams);
    ParallelInfill parallelInfill(params.infillParams);
    const OffsetInfill offsetInfill(params.infillParams);
    // Kind 2 means walls only: the layer passes then make neither inner contours nor infill.
    const bool infillEnabled = params.infillParams.kind != 2;

    // Only the solid sections read the inner regions of whole slices. Where
    // they are not made, their refusal of bad wall parameters still comes
    // before any layer is looked at.
    if (params.infillParams.solidSectionsEnabled) {
        LayerContours innerRegions(slices.size());
        for (std::size_t i = 0; i < slices.size(); ++i)
            wall.InnerContour(slices[i], innerRegions[i]);
        parallelInfill.ComputeSolidSections(innerRegions);
    } else {
        const WallParams& w = params.wallParams;
        (void)PerimeterCreator(w.cornerParams, w.limitSelfOverlap, w.overlapFactor, true);
    }

    // A layer's islands, their wall rings and inner contours depend on its
    // slice alone, not on where the layer before ended: they are made
    // beforehand for all layers, on threads. A failure is raised where the
    // layers taken in turn meet it, and the walls' progress lines are held
    // back and written there too, so the log reads layer by layer.
    struct Prepared
    {
        // When this is set the vectors below may be empty, so it must be tested before they are
        // indexed. They share the island index k.
        std::exception_ptr islandsFailure;
        std::vector<Island> islands;
        std::vector<std::vector<Polylines>> perimeters;
        std::vector<std::exception_ptr> wallFailure;
        std::vector<HeldLogLines> wallLog;
        std::vector<Polylines> inner;
        std::vector<std::exception_ptr> innerFailure;
        std::vector<HeldLogLines> innerLog;
    };
    // Sized before the loop, so each thread writes only to its own layer's element and needs no
    // lock.
    std::vector<Prepared> prepared(layers.size());
    const auto layerCount = static_cast<std::int64_t>(layers.size());
#pragma omp parallel for schedule(dynamic, 1) if (layerCount > 1 && !omp_in_parallel())
    for (std::int64_t li = 0; li < layerCount; ++li) {
        Prepared& p = prepared[std::size_t(li)];
        // An exception must not leave the body of an OpenMP loop, so it is caught on its own
        // thread and stored.
        try {
            p.islands = CreateIslands(slices[std::size_t(li)]);
            p.perimeters.resize(p.islands.size());
            p.wallFailure.resize(p.islands.size());
            p.wallLog.resize(p.islands.size());
            p.inner.resize(p.islands.size());
            p.innerFailure.resize(p.islands.size());
            p.innerLog.resize(p.islands.size());
        } catch (...) {
            p.islandsFailure = std::current_exception();
            continue;
        }
        for (std::size_t k = 0; k < p.islands.size(); ++k) {
            try {
                const HeldLogLines::Hold hold(p.wallLog[k]);
                // One Wall serves all threads at once, so Perimeters and InnerContour must not
                // change state they share through it.
                p.perimeters[k] = wall.Perimeters(p.islands[k]);
            } catch (...) {
                p.wallFailure[k] = std::current_exception();
            }
            if (!infillEnabled)
                continue;
            try {
                const HeldLogLines::Hold hold(p.innerLog[k]);
                wall.InnerContour(p.islands[k], p.inner[k]);
            } catch (...) {
                p.innerFailure[k] = std::current_exception();
            }
        }
    }
    // Asks the OpenMP runtime to release its resources, such as idle threads, until the next
    // parallel region. The call is not allowed inside a parallel region, hence the same condition
    // as on the loop.
    if (layerCount > 1 && !omp_in_parallel())
        omp_pause_resource_all(omp_pause_soft);

    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Layer& layer = layers[i];
        generator.overhangHook.CheckLayer(layer);
        Prepared& p = prepared[i];
        if (p.islandsFailure)
            std::rethrow_exception(p.islandsFailure);
        std::vector<Island>& islands = p.islands;
        cadcam::TPoint2d<double> reference = layer.EndPoint();
        SortIslands(islands, reference, order);
        for (std::size_t n = 0; n < islands.size(); ++n) {
            // The prepared vectors keep the sequence of creation, so they are indexed through
            // order: if it is 2, 0, 1, the first island made uses perimeters[2].
            const std::size_t k = order[n];
            p.wallLog[k].Write();
            if (p.wallFailure[k])
                std::rethrow_exception(p.wallFailure[k]);
            wall.CreateWalls(std::move(p.perimeters[k]), layer);
            if (!infillEnabled)
                continue;
            p.innerLog[k].Write();
            if (p.innerFailure[k])
                std::rethrow_exception(p.innerFailure[k]);
            const Polylines& inner = p.inner[k];
            if (params.infillParams.kind == 0)
                parallelInfill.CreateIslandInfill(inner, layer);
            else if (params.infillParams.kind == 1)
                offsetInfill.Fill(inner, layer);
        }
        // Frees the prepared data layer by layer; p and islands refer to it, so this must follow
        // their last use.
        prepared[i] = {};
        if (i + 1 < layers.size())
            layers[i + 1].SetStartPoint(layer.EndPoint());
    }
}

} // namespace

// Leaves layers with one entry per slice, or empty when there are no slices or an exception passes
// through, so a caller never sees a half-built set.
std::vector<Layer>& CreateLayers(LayerGenerator& generator, std::vector<Layer>& layers, const LayerPolylines& slices,
                                 const LayerPolylines& slabOutlines, const cadcam::TPoint2d<double>& start)
{
    layers.clear();
    if (slices.empty())
        return layers;
    try {
        const LayerSlicer& slicer = generator.params.slicingParams;
        layers.reserve(slices.size());
        for (std::size_t i = 0; i < slices.size(); ++i)
            layers.emplace_back(i, slicer.LayerThickness(i), slicer.LayerMiddle(i));
        generator.overhangHook.Prepare(slices, slabOutlines, layers);
        layers.front().SetStartPoint(start);
        RunLayerLoop(generator, layers, slices);
    } catch (...) {
        layers.clear();
        throw;
    }
    return layers;
}

} // namespace additive
