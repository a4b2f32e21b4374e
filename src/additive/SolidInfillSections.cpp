/*
 * Works out the area to fill solid in each layer: the union of the floors in that layer and a few
 * below it with the roofs in that layer and a few above it. Floor and roof contours are derived
 * from the layer regions or handed in directly; each passes once through Section, and the sections
 * are then united layer by layer. The settings come from the constructor, and computing does not
 * change them.
 */
#include "additive/SolidInfillSections.h"

#include "additive/Require.h"

#include <cmath>
#include <stdexcept>

namespace additive {

namespace {

bool HasOpenLayerPolylines(const LayerContours& layers)
{
    for (const Polylines& layer : layers)
        if (clipperhelper::HasOpenPolylines(layer))
            return true;
    return false;
}

} // namespace

SolidInfillSections::SolidInfillSections(std::size_t floorThickness, std::size_t roofThickness,
                                         double minimumWidth, double enlargement, bool firstLayerIsFloor,
                                         bool lastLayerIsRoof, const OffsetCornerParams& corner)
    : m_minimumWidth(minimumWidth)
    , m_enlargement(enlargement)
    , m_firstLayerIsFloor(firstLayerIsFloor)
    , m_lastLayerIsRoof(lastLayerIsRoof)
    , m_floorThickness(floorThickness)
    , m_roofThickness(roofThickness)
    , m_cornerParams(corner)
{
    Require(m_minimumWidth >= 0.0, "m_minimumWidth >= 0.0");
    Require(m_enlargement >= 0.0, "m_enlargement >= 0.0");
    // The thicknesses count layers including the contour's own, so with 0 a floor or roof would
    // not even reach the layer it lies in.
    Require(m_floorThickness > 0, "m_floorThickness > 0");
    Require(m_roofThickness > 0, "m_roofThickness > 0");
}

void SolidInfillSections::Compute(const LayerContours& regions, LayerContours& result) const
{
    LayerContours floorContours, roofContours;
    ComputeFloorContours(regions, floorContours, m_firstLayerIsFloor);
    ComputeRoofContours(regions, roofContours, m_lastLayerIsRoof);
    ComputeFromContours(floorContours, roofContours, result);
}

void SolidInfillSections::ComputeFromContours(const LayerContours& floorContours,
                                              const LayerContours& roofContours, LayerContours& result) const
{
    Require(floorContours.size() == roofContours.size(), "floorContours.size() == roofContours.size()");
    Require(!HasOpenLayerPolylines(floorContours), "!HasOpenPolylines(floorContours)");
    Require(!HasOpenLayerPolylines(roofContours), "!HasOpenPolylines(roofContours)");
    const std::size_t n = floorContours.size();
    // Each floor and roof is sectioned once, not once per layer it reaches.
    LayerContours floorSections(n), roofSections(n);
    for (std::size_t i = 0; i < n; ++i) {
        floorSections[i] = Section(floorContours[i]);
        roofSections[i] = Section(roofContours[i]);
    }
    // The inputs are not read after this point; the union works on the sections alone.
    result.assign(n, {});
    std::vector<Polylines> contributing;
    for (std::size_t i = 0; i < n; ++i) {
        // With floor thickness 2, roof thickness 3 and five layers, layer 1 takes floors 1 and 0
        // and roofs 1, 2 and 3. The test j <= i stops before the unsigned i - j would wrap below
        // layer 0.
        for (std::uint64_t j = 0; j < m_floorThickness && j <= i; ++j)
            contributing.push_back(floorSections[i - j]);
        for (std::uint64_t k = 0; k < m_roofThickness && i + k < n; ++k)
            contributing.push_back(roofSections[i + k]);
        clipperhelper::Union(contributing, result[i]);
        contributing.clear();
    }
}

Polylines SolidInfillSections::Section(const Polylines& contours) const
{
    Polylines out;
    const additiveutils::OffsetParams params = ToOffsetParams(m_cornerParams);
    // Shrinking first makes narrow parts vanish, and growing back cannot restore them. Width 0.4
    // and enlargement 0.1 give offsets of -0.4 and 0.5, a net growth of 0.1 for the parts that
    // survive.
    if (std::fabs(m_minimumWidth) > 1e-16)
        additiveutils::OffsetTwice(contours, -m_minimumWidth, m_minimumWidth + m_enlargement, params, out);
    else if (std::fabs(m_enlargement) > 1e-16)
        additiveutils::Offset(contours, m_enlargement, params, out);
    else
        out = contours;
    return out;
}

} // namespace additive
