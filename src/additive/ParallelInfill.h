#pragma once

#include "additive/FloorRoofContours.h"
#include "additive/InfillParams.h"
#include "additive/Layer.h"
#include "additive/SliceMesh.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace additive {

// Infill kind 0: the region inside an island's walls filled with parallel
// lines at the layer's angle, optionally chained along the contour, one
// path per line, each after its link.
class ParallelInfill
{
public:
    explicit ParallelInfill(const InfillParams& params);

    // The solid sections of every layer, from the regions inside the walls
    // of each; computed only when solid sections are enabled.
    void ComputeSolidSections(const LayerContours& regions);
    const LayerContours& SolidSections() const { return m_solidSections; }

    void CreateIslandInfill(const Polylines& region, Layer& layer);

    // No solid pass makes paths yet, so the sparse fill keeps the whole
    // region even when solid sections are enabled.
    void SetRegion(std::uint64_t layerIndex, const Polylines& region);
    // Radians; odd layers turn by pi/2 when the angle alternates for that
    // kind of lines.
    double HatchAngle(bool sparse, std::uint64_t layerIndex) const;
    // Throws std::logic_error "todo" for the unsupported option.
    void CreateLines(const cadcam::TPoint2d<double>& start, double angle);
    void CreatePaths(bool sparse, Layer& layer) const;

    const Polylines& Lines() const { return m_lines; }
    // Lines for CreatePaths made elsewhere.
    void SetLines(Polylines lines) { m_lines = std::move(lines); }

private:
    InfillParams m_params;
    SolidInfillParams m_solidParams;
    LayerContours m_solidSections;
    Polylines m_region;
    Polylines m_lines;
};

// The guard the layer generator carries for downward-facing areas: it has
// no overhang treatment and refuses to run when switched on.
class OverhangHook
{
public:
    OverhangHook(bool enabled, double angle);

    void Prepare(const LayerPolylines& slices, const LayerPolylines& slabOutlines, std::vector<Layer>& layers);
    Polylines StartRegion(const Polylines& firstSlices) const;
    // Throws std::logic_error "not implemented" when enabled or holding
    // entries.
    void CheckLayer(const Layer& layer) const;

    bool Enabled() const { return m_enabled; }
    double Angle() const { return m_angle; }

private:
    bool m_enabled;
    double m_angle;
    std::vector<Polylines> m_entries;
};

} // namespace additive
