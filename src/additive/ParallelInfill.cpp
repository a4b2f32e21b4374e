/*
 * Hatches an island with parallel lines and turns them into linked paths on the layer. The steps
 * share member state and must run in order: the region is stored, the lines are cut from it in a
 * rotated frame and turned back, then each line becomes a path. Solid sections are computed
 * separately from the regions of the layers and kept in a member of their own.
 */
#include "additive/ParallelInfill.h"

#include "additive/BoxParallelInfill.h"
#include "additive/ContourParallelConnections.h"
#include "additive/PathCreator.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace additive {

ParallelInfill::ParallelInfill(const InfillParams& params)
    : m_params(params)
    , m_solidParams(params.solidInfillSectionParams)
{
}

void ParallelInfill::ComputeSolidSections(const LayerContours& regions)
{
    // This test comes before the switch below, so an empty list clears earlier sections even when
    // solid sections are disabled.
    if (regions.empty()) {
        m_solidSections.clear();
        return;
    }
    if (!m_params.solidSectionsEnabled)
        return;
    const SolidInfillSections sections(m_solidParams.floorThickness, m_solidParams.roofThickness,
                                       m_solidParams.minimumWidth, m_solidParams.enlargement,
                                       m_solidParams.firstLayerIsFloor, m_solidParams.lastLayerIsRoof,
                                       m_solidParams.cornerParams);
    sections.Compute(regions, m_solidSections);
}

void ParallelInfill::CreateIslandInfill(const Polylines& region, Layer& layer)
{
    SetRegion(layer.Index(), region);
    const double angle = HatchAngle(true, layer.Index());
    // The layer's end point is read here, before CreatePaths appends anything, so it is where the
    // layer stood before this island.
    CreateLines(layer.EndPoint(), angle);
    CreatePaths(true, layer);
}

void ParallelInfill::SetRegion(std::uint64_t, const Polylines& region)
{
    // A copy is needed because CreateLines rotates m_region in place; the caller's region stays as
    // it was.
    m_region = region;
}

// The quarter turn needs both the general switch and the one for this kind of line, and applies to
// odd layer indices. With both on and angle 0, layer 2 gets 0 and layer 3 gets pi/2.
double ParallelInfill::HatchAngle(bool sparse, std::uint64_t layerIndex) const
{
    const bool alternateKind = sparse ? m_params.alternateInfillLines : m_params.alternateSolidLines;
    if (m_params.alternateAngle && layerIndex % 2 == 1 && alternateKind)
        return m_params.angle + std::numbers::pi / 2;
    return m_params.angle;
}

// The region is rotated rather than the hatch direction, and m_region stays rotated afterwards.
// Call SetRegion before each call, or the next one would turn the region a second time.
void ParallelInfill::CreateLines(const cadcam::TPoint2d<double>& start, double angle)
{
    m_lines.clear();
    if (m_region.empty())
        return;
    const bool rotate = std::fabs(angle) > 1e-16;
    cadcam::TPoint2d<double> rotatedStart = start;
    if (rotate) {
        additiveutils::Rotate(m_region, angle);
        additiveutils::Rotate(rotatedStart, angle);
    }
    BoxParallelInfillParams hatch;
    hatch.m_spacing = m_params.spacing;
    hatch.m_inset = m_params.outlineOffset;
    hatch.m_alignment = 1;
    if (m_params.unsupportedOption)
        throw std::logic_error("todo");
    if (m_params.connectLinesAlongContour) {
        Polylines contours;
        Segments segments =
            CreateBoxParallelLinesWithContours(m_region, hatch, hatch.m_offset, hatch.m_angle, contours);
        // Connecting happens in the rotated frame, so the start point had to be rotated along with
        // the region. The other branch does not use it: there each segment becomes its own
        // two-point line.
        ParallelInfillContourParallelConnections connections;
        connections.Connect(contours, segments, rotatedStart, m_lines);
    } else {
        const Segments segments = CreateBoxParallelInfill(m_region, hatch);
        m_lines.reserve(segments.size());
        for (const Segment2d& s : segments) {
            cadcam::G2dPolyLine<double> line;
            line.AddPoint(s.start);
            line.AddPoint(s.end);
            m_lines.push_back(std::move(line));
        }
    }
    if (rotate)
        additiveutils::Rotate(m_lines, -angle);
}

void ParallelInfill::CreatePaths(bool sparse, Layer& layer) const
{
    const PathCreator creator(sparse ? m_params.infillPathCreationParams : m_params.solidPathCreationParams,
                              m_params.pathFilterParams);
    const LinkCreator linkCreator(sparse ? m_params.infillLinkParams : m_params.solidLinkParams);
    const PathAttributes attributes{sparse ? 4 : 3, m_params.spacing, -1};
    for (const auto& line : m_lines) {
        if (line.IsEmpty())
            continue;
        Path path = creator.Create(attributes, line, m_params.spacing, layer.Thickness());
        if (path.IsEmpty())
            continue;
        // Adding the link after the empty check and before the path keeps skipped lines from
        // leaving a link.
        linkCreator.AddLink(line.GetStartPoint(), layer);
        layer.Paths().push_back(std::move(path));
    }
}

OverhangHook::OverhangHook(bool enabled, double angle)
    : m_enabled(enabled)
    , m_angle(angle)
{
}

void OverhangHook::Prepare(const LayerPolylines&, const LayerPolylines&, std::vector<Layer>&) {}

Polylines OverhangHook::StartRegion(const Polylines&) const { return {}; }

// Accepts any layer while the hook is disabled and has no entries; otherwise it throws without
// looking at the layer.
void OverhangHook::CheckLayer(const Layer&) const
{
    if (m_enabled || !m_entries.empty())
        throw std::logic_error("not implemented");
}

} // namespace additive
