/*
 * Turns containment and guide curves into vertex paths on the working mesh in a fixed sequence:
 * extend, snap, extend again, map, orient. Run drives the sequence and edits the curves through
 * shared pointers, so each step sees the geometry left by the one before. The constructor settles
 * the flags that choose between the variants of each step, and Run creates the locator that the
 * mapping uses. Guides that coincide with a containment curve are not mapped themselves but
 * receive a copy of that curve's path.
 */
#include "camcore/GeodesicCurveInitializer.h"

#include "OpenMeshUtils/PolylineOnMeshMapper.h"
#include "OpenMeshUtils/PolylineSetSnapping.h"
#include "OpenMeshUtils/TriangleTree.h"
#include "cadcam/DistCalcPolyLineOpt.h"
#include "camcore/ContainmentDirections.h"
#include "camcore/CreatorGeometryUtils.h"
#include "camcore/GeoSet.h"
#include "camcore/GeodesicSmartProjection.h"
#include "camcore/MeshDistCalcHolder.h"
#include "camcore/OffsetBasedParams.h"
#include "camcore/Polyline3dExtender.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace camcore {

GeodesicCurveInitializer::GeodesicCurveInitializer(const OffsetBasedParams& params_, std::shared_ptr<GeoSet>* geoSet_,
                                                   GeodesicSmartProjection* projection_, bool offsetInwards_,
                                                   int mode_, bool onMachiningSurface_, bool, bool,
                                                   bool limitLocatorDistance_, bool, double offsetValue_, bool, bool)
    : params(&params_), geoSet(geoSet_), onMachiningSurface(onMachiningSurface_), offsetInwards(offsetInwards_),
      mode(mode_), projection(projection_), limitLocatorDistance(limitLocatorDistance_), offsetValue(offsetValue_),
      contactMode(onMachiningSurface_)
{
    guideCurvesProjected = false;
    // In contact mode the projection direction types can switch the surface flag off again: guide
    // types 0 and 2 do so and also exempt the guides from snapping, while containment types 2 and
    // 3 only clear the flag.
    if (contactMode) {
        const auto guideType = params->getContactModeProjDirGuideCurveType();
        if (guideType == 0 || guideType == 2) {
            guideCurvesProjected = true;
            onMachiningSurface = false;
        }
        const auto containmentType = params->getContactModeProjDirContainmentType();
        if (containmentType == 2 || containmentType == 3)
            onMachiningSurface = false;
    }
    if (mode == 1)
        offsetInwards = false;
    else if (mode == 2)
        offsetInwards = true;
    // A nonzero offset value counts only in mode 0. With offset 2 and mode 0 the orientation is
    // fixed, so Run skips OrientContainmentPaths; with mode 1 or 2 it stays free.
    orientationFixed = std::fabs(offsetValue) > 1e-16 && mode == 0;
    extendInput = params->getExtendInputFlg();
}

GeodesicCurveInitializer::~GeodesicCurveInitializer() = default;

void GeodesicCurveInitializer::PutNearestGuideCurveFirst(const GeodesicPathsParams& pathsParams,
                                                         CurveList& guides) const
{
    // Run keeps the guide order it is given, so the reordering has to happen before it. Without an
    // active start point the order stays as it is.
    if (!pathsParams.startAtStartPoint || pathsParams.startPointSuppressed || guides.empty())
        return;
    std::size_t nearest = 0;
    double best = 0;
    for (std::size_t k = 0; k < guides.size(); ++k) {
        cadcam::DistCalcPolyLineOpt calculator(*guides[k]);
        const double d = calculator.GetDistance(pathsParams.startPoint);
        // The strict comparison keeps the earlier guide on a tie.
        if (k == 0 || d < best) {
            best = d;
            nearest = k;
        }
    }
    if (nearest == 0)
        return;
    // The other guides keep their relative order: A, B, C with C nearest becomes C, A, B.
    CurveList reordered{guides[nearest]};
    for (std::size_t k = 0; k < guides.size(); ++k)
        if (k != nearest)
            reordered.push_back(guides[k]);
    guides = std::move(reordered);
}

void GeodesicCurveInitializer::Run(const CurveList& containmentIn, const CurveList& guidesIn,
                                   GeodesicPathsParams& pathsParams, MeshDistCalcHolder& holder,
                                   Paths& outContainmentPaths, Paths& outGuidePaths)
{
    // Only the lists are copied; their elements still point to the caller's curves.
    CurveList containment = containmentIn;
    CurveList guides = guidesIn;

    // The default start point is taken before the guide is extended, so for an open guide it is
    // the original start and not a point on the extension. Setting the flag makes a later run with
    // the same record keep this point.
    if (!pathsParams.startAtStartPoint && !guides.empty()) {
        const auto& first = *guides.front();
        pathsParams.startPoint = first.IsClosed() ? first.GetLongestSegmentMidPoint() : first.GetStartPoint();
        pathsParams.startAtStartPoint = true;
    }

    ExtendGuideCurves(true, holder, containment, guides);

    // Counted after the first extension, so that points added to the guides are included in the
    // level.
    std::uint64_t pointCount = 0;
    for (const auto* list : {&containment, &guides})
        for (const auto& c : *list)
            pointCount += c->GetPointCount();
    const int level = OpenMeshUtils::CalcLevelForPointCount(holder.workingMesh, pointCount);
    const double stepover = params->getMaxStepoverDistance();
    // With the limit on, a stepover of 0.5 gives a locator distance of 0.0005. A zero stepover
    // would give a zero distance, so it means unlimited instead.
    const double locatorDistance = limitLocatorDistance && std::abs(stepover) > 1e-16 ? 0.001 * stepover
                                                                         : std::numeric_limits<double>::max();
    locator = std::make_shared<OpenMeshUtils::PolylineOnMeshMapper<WorkingMesh>>(
        level, holder.workingMesh, locatorDistance, params->locatorOptionFlg, false);

    SnapInputCurves(containment, guides);

    // In this case the snapped guides are the result: nothing is mapped and both path outputs keep
    // their previous contents.
    if (params->outputSnappedGuideCurvesFlg) {
        if (geoSet && *geoSet)
            (*geoSet)->patternCurves = guides;
        return;
    }

    ExtendGuideCurves(false, holder, containment, guides);
    MapCurvesToMesh(guides, containment, holder, outContainmentPaths, outGuidePaths);

    if (!orientationFixed && !outContainmentPaths.empty())
        OrientContainmentPaths(offsetInwards, params->getCutTolerance(), stepover, holder.workingMesh, holder,
                               outContainmentPaths);
    // Mapping has already compared the paths with one another; this tests them as they stand after
    // the orientation step.
    if (ContainmentCurvesIntersect(outContainmentPaths))
        throw std::runtime_error("CONTAINMENT_CURVES_ARE_INTERSECTING_AFTER_MAPPING_ON_MESH");
    // With a fixed orientation the paths still run as they were mapped; inward offsetting keeps
    // that direction and outward offsetting takes the opposite one.
    if (orientationFixed && !offsetInwards)
        for (auto& path : outContainmentPaths)
            std::reverse(path.begin(), path.end());
}

void GeodesicCurveInitializer::ExtendGuideCurves(bool onFirstMesh, MeshDistCalcHolder& holder,
                                                 const CurveList& containment, CurveList& guides) const
{
    if (guides.empty() || !extendInput)
        return;
    // The angles are 70 and 45 degrees in radians, handed over as cosines.
    Polyline3dExtender extender(params->getCutTolerance(), misc::Cos(1.2217304763960306),
                                misc::Cos(0.7853981633974483));
    extender.Run(onFirstMesh, containment, holder, projection, guides, 0);
}

void GeodesicCurveInitializer::SnapInputCurves(const CurveList& containment, const CurveList& guides) const
{
    CurveList toSnap;
    // Outside mode 0 toSnap stays empty, so the guides are not snapped. The test compares
    // pointers, not points: a curve held by both lists would be modified twice, whereas two equal
    // copies are fine.
    if (mode == 0) {
        for (const auto& g : guides)
            if (std::find(containment.begin(), containment.end(), g) != containment.end())
                throw std::logic_error("shallow copying between guide and containment curves");
        toSnap = guides;
    }
    if (!projection)
        throw std::logic_error("No projection to snap the curves with");
    for (const auto& c : containment)
        projection->SnapPolyLine(*c, onMachiningSurface, *c);
    if (!guideCurvesProjected)
        for (const auto& g : toSnap)
            projection->SnapPolyLine(*g, onMachiningSurface, *g);
}

// Returns one entry per guide: the index of the containment curve it coincides with, or -1.
std::vector<int> GeodesicCurveInitializer::MatchGuideToContainment(const CurveList& containment,
                                                                   const CurveList& guides) const
{
    const double tolerance = 2 * params->getCutTolerance();
    cadcam::DistCalcSet calculators;
    for (const auto& c : containment)
        calculators.push_back(std::make_shared<cadcam::DistCalcPolyLineOpt>(*c));

    std::vector<int> match;
    cadcam::SharedPolyLineSet unmatched;
    for (const auto& g : guides) {
        int candidate = -1;
        // The search ends at the first containment curve that has every guide point within the
        // tolerance; the length test below looks at that one only.
        for (std::size_t k = 0; k < containment.size() && candidate < 0; ++k) {
            double dmax = -1;
            for (const auto& p : *g)
                dmax = std::max(dmax, calculators[k]->GetDistance(p));
            // A guide without points leaves dmax at -1 and so matches nothing.
            if (dmax != -1 && dmax < tolerance)
                candidate = static_cast<int>(k);
        }
        // Closeness alone would also accept a guide that covers just part of the curve. With a cut
        // tolerance of 0.01 the tolerance is 0.02: on a containment curve of length 100, a guide
        // of length 100.01 matches and one of length 40 does not.
        if (candidate >= 0
            && std::fabs(g->GetLength() - containment[static_cast<std::size_t>(candidate)]->GetLength())
                   <= tolerance + 1e-12) {
            match.push_back(candidate);
        } else {
            match.push_back(-1);
            unmatched.push_back(g);
        }
    }
    // Matched guides are left out because they take over a containment path. This has to precede
    // the copying of points in MapCurvesToMesh, so that the mapping sees the curves as snapped
    // here.
    cadcam::SharedPolyLineSet containmentSet(containment.begin(), containment.end());
    if (!unmatched.empty() && !containmentSet.empty())
        cadcam::SnapPolylineSets(calculators, tolerance, unmatched, containmentSet);
    return match;
}

void GeodesicCurveInitializer::CheckContainmentOverlap(const Paths& paths) const
{
    // Only different paths are compared, so a path may repeat its own vertices, as a closed one
    // can.
    for (std::size_t a = 0; a < paths.size(); ++a)
        for (std::size_t b = a + 1; b < paths.size(); ++b)
            for (const auto v : paths[a])
                if (std::find(paths[b].begin(), paths[b].end(), v) != paths[b].end())
                    throw std::logic_error(onMachiningSurface ? "CONTAINMENT_CURVES_ON_MACHINING_SURFACE_OVERLAPPING"
                                                              : "CONTAINMENT_CURVES_IN_OFFSETSPACE_OVERLAPPING");
}

void GeodesicCurveInitializer::MapCurvesToMesh(const CurveList& guides, const CurveList& containment,
                                               MeshDistCalcHolder& holder, Paths& outContainmentPaths,
                                               Paths& outGuidePaths) const
{
    const std::vector<int> match = MatchGuideToContainment(containment, guides);
    // Containment curves come first and unmatched guides follow in order, which fixes where each
    // path is found. With two containment curves and matches -1, 0, -1, four curves are mapped:
    // the first and third guides get paths 2 and 3, and the second gets path 0.
    CurveList all = containment;
    for (std::size_t i = 0; i < guides.size(); ++i)
        if (match[i] < 0)
            all.push_back(guides[i]);
    std::vector<std::vector<OpenMesh::Vec3d>> polylines;
    for (const auto& c : all) {
        std::vector<OpenMesh::Vec3d> points;
        for (const auto& p : *c)
            points.emplace_back(p.GetX(), p.GetY(), p.GetZ());
        polylines.push_back(std::move(points));
    }
    const Paths paths =
        locator->MapPolylines(true, true, polylines, holder.workingMesh, 0.1 * params->getCutTolerance());
    // The indexing below relies on exactly one path per curve.
    if (paths.size() != all.size())
        throw std::logic_error("A curve could not be mapped onto the mesh");

    outContainmentPaths.assign(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(containment.size()));
    CheckContainmentOverlap(outContainmentPaths);

    outGuidePaths.clear();
    std::size_t next = containment.size();
    const double closeTolerance = params->getCutTolerance();
    for (std::size_t i = 0; i < guides.size(); ++i) {
        if (match[i] < 0) {
            outGuidePaths.push_back(paths[next++]);
            continue;
        }
        const auto& fixed = *containment[static_cast<std::size_t>(match[i])];
        // A copy, since the reversal below must not turn the containment path. For the same reason
        // the later orientation of containment paths in Run leaves the guide's direction alone.
        OpenMeshUtils::VertexPath path = paths[static_cast<std::size_t>(match[i])];
        const bool closed = (fixed.GetStartPoint() - fixed.GetEndPoint()).GetLength() <= closeTolerance;
        // The shared path follows the containment curve, so it is reversed unless the guide runs
        // the same way along it. The negated test treats a way length of zero like a negative one.
        if (!(WayLengthAlongPolyline(fixed, closed, *guides[i]) > 0))
            std::reverse(path.begin(), path.end());
        outGuidePaths.push_back(std::move(path));
    }
}

bool GeodesicCurveInitializer::ContainmentCurvesIntersect(const Paths& paths)
{
    std::vector<int> handles;
    for (const auto& path : paths) {
        std::vector<int> own;
        for (const auto v : path)
            own.push_back(v.idx());
        // Repeats within one path are dropped first, so that a closed path does not count as
        // meeting itself. Paths 1, 2, 3, 1 and 4, 5 give no duplicate; with 3, 4 as the second
        // path, vertex 3 remains twice and the result is true.
        std::sort(own.begin(), own.end());
        own.erase(std::unique(own.begin(), own.end()), own.end());
        handles.insert(handles.end(), own.begin(), own.end());
    }
    // Sorting brings equal indices from different paths together, which adjacent_find depends on.
    std::sort(handles.begin(), handles.end());
    return std::adjacent_find(handles.begin(), handles.end()) != handles.end();
}

} // namespace camcore
