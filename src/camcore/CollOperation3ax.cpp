/*
 * Finds how high a vertical tool must stand to clear a mesh. SetTool comes first: it stores the
 * tool, derives a tolerance for each part and empties the cache. Drop2d and Retract then get a
 * collision tool for their parameters from GetCollTool, which builds one only when no cached entry
 * fits, and hand it to RetractQuery together with the placement to be moved.
 */
#include "camcore/CollOperation3ax.h"

#include "cadcam/SolidDefinitionTypeFinder.h"
#include "cadcam/Tool.h"
#include "camcore/CollRetract.h"
#include "camcore/CollTool.h"

#include <cmath>
#include <stdexcept>

namespace cc {

// The parameters start with the holder, the members with the arbor; neighbouring arguments share
// types, so a swapped pair still compiles.
CollCheckToolParts::CollCheckToolParts(bool checkHolder, std::pair<double, double> holderOffset, bool checkArbor,
                                       std::pair<double, double> arborOffset, bool checkShoulder,
                                       std::pair<double, double> shoulderOffset, bool checkFlute,
                                       bool checkExtender, double extenderLength, bool cuttingPartActive,
                                       double trailing0)
    : checkArbor(checkArbor)
    , checkHolder(checkHolder)
    , checkFlute(checkFlute)
    , checkShoulder(checkShoulder)
    , checkExtender(checkExtender)
    , extenderLength(extenderLength)
    , holderOffset(holderOffset)
    , arborOffset(arborOffset)
    , shoulderOffset(shoulderOffset)
    , cuttingPartActive(cuttingPartActive)
    , trailing{trailing0, 0, -1e308, 1e308}
{
}

namespace {

CollToolPartInfo PartInfo(double tolerance, double h, double v, const std::pair<double, double>& offset, bool active)
{
    CollToolPartInfo part;
    part.tolerance = tolerance;
    part.offset[0] = h + offset.first;
    part.offset[1] = h + offset.second;
    part.offset[2] = v + offset.first;
    part.active = active;
    return part;
}

// The parts' offsets and activity from the parameters; the tolerances stay.
void ApplyParts(CollToolInfo& info, const CollCheckToolParts& parts, const CollOpToolParams& params)
{
    const double h = params.horizontal, v = params.vertical;
    // Builds each part anew and takes only its tolerance from the old one, so the h and v given to
    // SetTool do not add up with those of a later query.
    auto with = [&](const CollToolPartInfo& old, const std::pair<double, double>& offset, bool active) {
        return PartInfo(old.tolerance, h, v, offset, active);
    };
    info.SetHolder(with(info.GetHolder(), parts.holderOffset, parts.checkHolder));
    info.SetArbor(with(info.GetArbor(), parts.arborOffset, parts.checkArbor));
    info.SetFlute(with(info.GetFlute(), {0, 0}, parts.checkFlute));
    info.SetShoulder(with(info.GetShoulder(), parts.shoulderOffset, parts.checkShoulder));
    info.SetExtender(with(info.GetExtender(), {0, 0}, parts.checkExtender));
    info.SetExtenderLength(parts.extenderLength);
    info.SetCuttingPartActive(parts.cuttingPartActive);
}

bool CollNear(double a, double b)
{
    return std::fabs(a - b) <= 1e-12;
}

} // namespace

CollOperation3ax::CollOperation3ax(const CollCheckToolParts& checkParts, double baseTolerance,
                                   const CollOptMesh3ax& mesh)
    : mesh(mesh), checkParts(checkParts)
{
    state.baseTolerance = baseTolerance;
}

void CollOperation3ax::SetTool(std::shared_ptr<cadcam::Tool> tool, const CollOpToolParams& params, bool mode)
{
    state.checkParts = checkParts;
    state.tool = std::move(tool);
    state.mode = mode;
    const double base = state.baseTolerance;
    // Half the second offset serves as tolerance once it exceeds the base: with base 0.01, an
    // offset of 0.5 gives 0.25, while 0.01 would give 0.005 and falls back to 0.01. The extender
    // borrows the holder's value.
    auto halfOrBase = [&](double second) { return std::fabs(second * 0.5) > std::fabs(base) ? second * 0.5 : base; };
    const double tolArbor = halfOrBase(checkParts.arborOffset.second);
    const double tolHolder = halfOrBase(checkParts.holderOffset.second);
    const double h = params.horizontal, v = params.vertical;
    state.toolInfo = std::make_shared<CollToolInfo>(
        PartInfo(tolHolder, h, v, checkParts.holderOffset, checkParts.checkHolder),
        PartInfo(tolArbor, h, v, checkParts.arborOffset, checkParts.checkArbor),
        PartInfo(base, h, v, checkParts.shoulderOffset, checkParts.checkShoulder),
        PartInfo(base, h, v, {0, 0}, checkParts.checkFlute), PartInfo(tolHolder, h, v, {0, 0}, checkParts.checkExtender),
        checkParts.extenderLength, checkParts.cuttingPartActive);
    // The cache key holds neither the tool nor the mode, so entries left here would be returned
    // for the wrong tool.
    state.toolCache.clear();
}

std::shared_ptr<CollTool> CollOperation3ax::GetCollTool(const CollOpToolParams& params)
{
    if (!state.tool)
        throw std::logic_error("MWTOOL_MUST_BE_SET");
    // Parameters match within 1e-12, the part settings exactly. Each new combination adds an entry
    // that stays until the next SetTool, so constantly varying parameters lengthen this search.
    for (const CollOpToolState::CacheEntry& entry : state.toolCache)
        if (CollNear(entry.params.first, params.first) && CollNear(entry.params.horizontal, params.horizontal) &&
            CollNear(entry.params.vertical, params.vertical) && entry.checkParts == state.checkParts)
            return entry.tool;
    std::shared_ptr<CollTool> built = BuildCollTool(params);
    state.toolCache.push_back({built, params, state.checkParts});
    return built;
}

std::shared_ptr<CollTool> CollOperation3ax::BuildCollTool(const CollOpToolParams& params)
{
    if (!state.tool)
        throw std::logic_error("MWTOOL_MUST_BE_SET");
    // A copy, so that the stored info stays the same starting point for each build. The shift has
    // to follow ApplyParts, which replaces the parts and would discard it.
    CollToolInfo info = *state.toolInfo;
    ApplyParts(info, state.checkParts, params);
    info.ShiftOffsets(params.first);
    for (const cadcam::SolidDefinition<double>* solid :
         {state.tool->GetHolder().GetSolid().get(), state.tool->GetArbor().GetSolid().get()}) {
        if (!solid)
            continue;
        cadcam::SolidDefinitionTypeFinder finder;
        solid->AcceptVisitor(finder);
        // Thrown before GetCollTool stores anything, so a refused solid leaves no cache entry.
        if (finder.GetType() == 3)
            throw std::logic_error("todo");
    }
    return std::make_shared<CollTool>(*state.tool, info, state.mode);
}

Drop2dResult& CollOperation3ax::Drop2d(Drop2dResult& out, const cadcam::TPoint2d<double>& xy,
                                       const CollOpToolParams& params)
{
    const std::shared_ptr<CollTool> tool = GetCollTool(params);
    if (!tool->GetExtender().IsActive())
        throw std::logic_error("Infinite Extender Part must be active for u/sing 2D Drop Tool");
    // Starts a full tool diagonal below the mesh and lets the query lift the tool: with lowest Z
    // -20 and diagonal 150 it starts at -170.
    const double startZ = mesh.GetLowestZ() - tool->GetBoundingDiagonal();
    AxisPlacement placement({xy.GetX(), xy.GetY(), startZ}, {0, 0, 1}, {1, 0, 0});
    cadcam::TPoint3d<double> contact;
    RetractQuery(mesh, *tool, placement, contact);
    out.noContact = false;
    out.height = placement.origin.GetZ();
    out.contact = contact;
    // A tool that was not lifted met nothing. The height is then just the start height, so callers
    // must look at noContact before using it.
    if (std::fabs(out.height - startZ) <= 1e-12)
        out.noContact = true;
    return out;
}

double CollOperation3ax::Retract(AxisPlacement& placement, const CollOpToolParams& params)
{
    // Works on the caller's own placement from where it stands, without the extender condition of
    // Drop2d, and drops the contact point.
    const std::shared_ptr<CollTool> tool = GetCollTool(params);
    cadcam::TPoint3d<double> contact;
    return RetractQuery(mesh, *tool, placement, contact);
}

} // namespace cc
