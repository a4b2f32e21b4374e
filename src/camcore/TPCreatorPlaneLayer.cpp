/*
 * Turns a build body into printed layers: the body is offset, simplified, sliced at a fixed layer
 * thickness and filled with walls and infill. The helper functions translate the caller's
 * parameters into the records of the slicer and the layer generator. Slicing and overhang outlines
 * run at the same time on the same mesh, which must not change while they do. The finished layers
 * are first collected as slices and reach the tool path only when all of them have been converted.
 */
#include "camcore/TPCreatorPlaneLayer.h"

#include "OpenMeshUtils/MeshDecimator.h"
#include "additive/SdfOffsetter.h"
#include "additive/SlabOutlines.h"
#include "cadcam/ToolPath.h"
#include "camcore/AdditiveInputs.h"
#include "camcore/GeoSet.h"
#include "camcore/PlaneLayerRecords.h"
#include "common/Timer.h"

#include <future>
#include <numbers>
#include <stdexcept>
#include <string>

namespace camcore {

// The first layer gets the same thickness as the rest, so layer heights are evenly spaced.
additive::LayerSlicer MakeSlicerParams(const LayeredAdditiveParams& params)
{
    additive::LayerSlicer slicerParams;
    slicerParams.simplificationMode = 0;
    slicerParams.simplificationTolerance = 0.005;
    slicerParams.firstLayerThickness = params.layerThickness;
    slicerParams.layerThickness = params.layerThickness;
    slicerParams.slicingTolerance = 1e-6;
    return slicerParams;
}

// The angle is in radians: 30 degrees become about 0.5236. ComputeLayerSlabOutlines later reads
// this same value.
additive::OverhangParams MakeTowerGridParams()
{
    const additive::OverhangParams towerGridParams{false, 30 * std::numbers::pi / 180};
    return towerGridParams;
}

additive::WallParams MakeWallParams(const LayeredAdditiveParams& params)
{
    additive::WallParams wall;
    wall.wallCount = 1;
    wall.outerWallWidth = params.wallWidth;
    wall.wallWidth = params.wallWidth;
    wall.distance = 0;
    wall.overlapFactor = 0.5;
    wall.limitSelfOverlap = false;
    return wall;
}

// Patterns 0 to 2 share kind 0 and differ in direction: 0 keeps the record's default angle, 1
// turns it by setting 90 degrees (about 1.5708 radians), and 2 alternates it. Without an infill
// record the result is kind 2, with spacing and linking left at their defaults.
additive::InfillParams MakeInfillParams(const LayeredAdditiveParams& params)
{
    additive::InfillParams infill;
    infill.kind = 2;
    if (!params.infill)
        return infill;
    switch (params.infill->infillPattern) {
    case 0:
        infill.kind = 0;
        break;
    case 1:
        infill.kind = 0;
        infill.angle = std::numbers::pi / 2;
        break;
    case 2:
        infill.kind = 0;
        infill.alternateAngle = true;
        break;
    case 3:
        infill.kind = 1;
        break;
    case 5:
    default:
        // Pattern 4 and numbers without a fill of their own print no infill,
        // as pattern 5 does.
        infill.kind = 2;
        break;
    }
    // Set for every pattern, including those that end as kind 2. The spacing is positive here when
    // called from create, which checks the stepover first.
    infill.spacing = params.infill->pathStepover;
    infill.connectLinesAlongContour = params.infill->chainSegments;
    return infill;
}

additive::PlaneLayerParams MakeLayerCreatorParams(const LayeredAdditiveParams& params)
{
    additive::PlaneLayerParams layerCreatorParams;
    layerCreatorParams.slicingParams = MakeSlicerParams(params);
    layerCreatorParams.overhangParams = MakeTowerGridParams();
    layerCreatorParams.startRegionFlag = false;
    layerCreatorParams.secondStartRegionFlag = false;
    layerCreatorParams.wallParams = MakeWallParams(params);
    layerCreatorParams.infillParams = MakeInfillParams(params);
    return layerCreatorParams;
}

namespace {

void AddLayerSlice(const additive::Layer& layer, std::vector<std::shared_ptr<cadcam::Slice>>& slices)
{
    const cadcam::TPoint3d<double> up(0, 0, 1);
    const double z = layer.Z();
    auto slice = std::make_shared<cadcam::Slice>();
    const auto& paths = layer.Paths();
    const auto& links = layer.Links();
    // Link i leads to path i, so unequal counts would make the loop read past the end of the
    // links. The test comes before anything is added to the output.
    if (paths.size() != links.size())
        throw std::logic_error("layer " + std::to_string(layer.Index()) + " has " + std::to_string(paths.size())
                               + " paths but " + std::to_string(links.size()) + " links");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // The link holds only its target; where the move starts follows from the path before it.
        // Two printed paths thus give four entries: link, print, link, print.
        auto link = std::make_shared<cadcam::Path>(cadcam::Path::Link);
        link->AddPoint({links[i].target.GetX(), links[i].target.GetY(), z}, up);
        slice->AddPath(std::move(link));
        auto print = std::make_shared<cadcam::Path>(paths[i].attributes.type == 0 ? cadcam::Path::WallPrint
                                                                                  : cadcam::Path::InfillPrint);
        for (const auto& p : paths[i].points)
            print->AddPoint({p.GetX(), p.GetY(), z}, up);
        slice->AddPath(std::move(print));
    }
    slices.push_back(std::move(slice));
}

} // namespace

void TPCreatorPlaneLayer::create()
{
    // Everything that can be refused is refused before the offset, which
    // is the long part of a run.
    RequirePositive(params.containmentOffset, "The containment offset");
    RequirePositive(params.layerThickness, "The layer thickness");
    RequirePositive(params.tolerance, "The tolerance");
    if (params.infill)
        RequirePositive(params.infill->pathStepover, "The infill path stepover");
    // Must follow the stepover check, since the stepover is copied into the infill record here.
    const additive::PlaneLayerParams layerCreatorParams = MakeLayerCreatorParams(params);
    // A reference into the record the generator gets, so slicing and layer creation work with the
    // same thickness.
    const additive::LayerSlicer& slicerParams = layerCreatorParams.slicingParams;
    const cadcam::TMesh<double>& body = RequireBuildBody(*geoSet);

    cadcam::TMesh<double> offsetMesh;
    {
        vtl::common::Timer timer("[additive] offsetMesh");
        OffsetMesh(params.containmentOffset, body, offsetMesh);
    }
    {
        vtl::common::Timer timer("[additive] msehDecimator ");
        // Simplifies the offset mesh in place with a tenth of the tolerance: 0.05 allows 0.005. It
        // has to finish before the bounding box and the layer count are taken from the mesh.
        OpenMeshUtils::MeshDecimator::DecimateMesh(offsetMesh, params.tolerance * 0.1, true);
    }

    // The overhang outlines read the mesh as the slicing does and are cut
    // beside it (the plane-layer road's time against the slicers), for the
    // layers the slicing's runs give; a count that came out otherwise has
    // them cut again.
    offsetMesh.GetBoundingBox(); // filled once, read by both threads
    // The first layer is counted separately, so 9 layers above it make 10 in all.
    const std::size_t expectedLayers = 1 + std::size_t(slicerParams.LayerCountAboveFirst(offsetMesh));
    // The task captures locals by reference. If slicing throws, the future's destructor waits for
    // the task, and as the future is declared after those locals, they are still alive until the
    // task has ended.
    auto outlinesBeside = std::async(std::launch::async, [&] {
        LayerPolylines outlines;
        additive::ComputeLayerSlabOutlines(offsetMesh, layerCreatorParams.overhangParams.angle,
                                           slicerParams.LayerThicknesses(expectedLayers), outlines);
        return outlines;
    });
    const LayerPolylines layerSlices = slicerParams.SliceIntoLayers(offsetMesh);
    // Waits for the outlines and rethrows here whatever the task threw, still before anything
    // reaches the tool path.
    LayerPolylines slabOutlines = outlinesBeside.get();
    // Layers and outlines are handed to CreateLayers as matching lists, so their counts must
    // agree.
    if (layerSlices.size() != expectedLayers)
        additive::ComputeLayerSlabOutlines(offsetMesh, layerCreatorParams.overhangParams.angle,
                                           slicerParams.LayerThicknesses(layerSlices.size()), slabOutlines);
    additive::LayerGenerator generator(layerCreatorParams);
    std::vector<additive::Layer> layers;
    additive::CreateLayers(generator, layers, layerSlices, slabOutlines, {0, 0});

    // A buffer between layers and tool path: if layer 40 fails its count check, the 39 slices
    // before it are discarded with this vector.
    std::vector<std::shared_ptr<cadcam::Slice>> slices;
    slices.reserve(layers.size());
    for (const additive::Layer& layer : layers)
        AddLayerSlice(layer, slices);
    for (auto& slice : slices)
        toolPath->AddSlice(std::move(slice));
}

} // namespace camcore
