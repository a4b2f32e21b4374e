#include "additive/PlaneLayers.h"

#include "additive/Islands.h"
#include "additive/OffsetInfill.h"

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
    const bool infillEnabled = params.infillParams.kind != 2;

    // Only the solid sections read the inner regions of whole slices.
    if (params.infillParams.solidSectionsEnabled) {
        LayerContours innerRegions(slices.size());
        for (std::size_t i = 0; i < slices.size(); ++i)
            wall.InnerContour(slices[i], innerRegions[i]);
        parallelInfill.ComputeSolidSections(innerRegions);
    }

    Polylines inner;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Layer& layer = layers[i];
        generator.overhangHook.CheckLayer(layer);
        std::vector<Island> islands = CreateIslands(slices[i]);
        cadcam::TPoint2d<double> reference = layer.EndPoint();
        SortIslands(islands, reference);
        for (const Island& island : islands) {
            wall.CreateWalls(island, layer);
            if (!infillEnabled)
                continue;
            wall.InnerContour(island, inner);
            if (params.infillParams.kind == 0)
                parallelInfill.CreateIslandInfill(inner, layer);
            else if (params.infillParams.kind == 1)
                offsetInfill.Fill(inner, layer);
        }
        if (i + 1 < layers.size())
            layers[i + 1].SetStartPoint(layer.EndPoint());
    }
}

} // namespace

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
