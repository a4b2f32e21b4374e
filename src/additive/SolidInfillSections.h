#pragma once

#include "additive/FloorRoofContours.h"
#include "additiveutils/Offset.h"

#include <cstddef>
#include <cstdint>

namespace additive {

struct SolidInfillParams
{
    double enlargement = 0;  // outward growth of every section
    double minimumWidth = 0; // sections narrower than twice this are dropped
    bool firstLayerIsFloor = true;
    bool lastLayerIsRoof = true;
    std::uint64_t floorThickness = 1; // layers a floor makes solid, its own included
    std::uint64_t roofThickness = 1;
    OffsetCornerParams cornerParams;
};

// The region of every layer that must be filled solid: the floors of the
// floor-thickness layers from it downward and the roofs of the
// roof-thickness layers from it upward, each cleaned of thin slivers and
// enlarged, united.
class SolidInfillSections
{
public:
    // Throws std::logic_error for a negative width or enlargement or a zero
    // thickness.
    SolidInfillSections(std::size_t floorThickness, std::size_t roofThickness, double minimumWidth,
                        double enlargement, bool firstLayerIsFloor, bool lastLayerIsRoof,
                        const OffsetCornerParams& corner);

    // regions: the region inside the walls of every layer.
    void Compute(const LayerContours& regions, LayerContours& result) const;
    void ComputeFromContours(const LayerContours& floorContours, const LayerContours& roofContours,
                             LayerContours& result) const;

private:
    Polylines Section(const Polylines& contours) const;

    double m_minimumWidth;
    double m_enlargement;
    bool m_firstLayerIsFloor;
    bool m_lastLayerIsRoof;
    std::uint64_t m_floorThickness;
    std::uint64_t m_roofThickness;
    OffsetCornerParams m_cornerParams;
};

} // namespace additive
