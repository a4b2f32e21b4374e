#pragma once

#include "additive/SliceMesh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace additive {

// Cuts an offset part mesh into the closed contours of its build layers.
// Heights count from z = 0, the bottom of layer 0; a mesh that starts
// higher gets empty leading layers.
struct LayerSlicer
{
    // 0: Douglas-Peucker with seam-vertex removal; 1: polyline reduction
    // within the tolerance; anything else: none.
    std::int32_t simplificationMode = 0;
    double simplificationTolerance = 0.005;
    double layerThickness = 0;
    double firstLayerThickness = 0;
    double slicingTolerance = 1e-6;

    // One list of closed contours (at least two points each) per layer,
    // cut through the layer middles. Throws std::logic_error when a
    // thickness is not positive and finite.
    LayerPolylines SliceIntoLayers(const cadcam::TMesh<double>& mesh) const;
    std::vector<double> LayerThicknesses(std::size_t count) const;
    double LayerThickness(std::size_t i) const;
    double LayerMiddle(std::size_t i) const;
    // Layers above the first that the mesh reaches into; same refusals.
    std::uint64_t LayerCountAboveFirst(const cadcam::TMesh<double>& mesh) const;
    void SimplifySlices(LayerPolylines& slices) const;

    void CheckThicknesses() const;
};

// Douglas-Peucker within the tolerance, then RemoveSeamVertex.
cadcam::G2dPolyLine<double> SimplifyClosedPolyline(const cadcam::G2dPolyLine<double>& polyline, double tolerance);
// Drops the seam vertex of a closed polyline with more than three points
// when it lies nearer than the tolerance to the chord between its
// neighbours; the vertex before it becomes the seam.
void RemoveSeamVertex(cadcam::G2dPolyLine<double>& polyline, double tolerance);

} // namespace additive
