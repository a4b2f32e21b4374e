#pragma once

#include "OpenMeshAdapters/MeshTraits.h"
#include "OpenMeshUtils/VertexPath.h"
#include "cadcam/G3dPolyLine.h"
#include "camcore/GeodesicPathsParamInitializer.h"

#include <memory>
#include <vector>

namespace OpenMeshUtils {
template <class MeshT>
class PolylineOnMeshMapper;
}

namespace camcore {

struct GeoSet;
class GeodesicSmartProjection;
class MeshDistCalcHolder;
class OffsetBasedParams;

// Turns the guide and containment curves of an offset-based tool path into
// paths of vertices of the holder's working mesh: the guide nearest the
// start point goes first, open guides are extended to the mesh boundary,
// curves are snapped onto the mesh, guides running along a containment
// curve reuse its path, and containment paths are checked and oriented.
class GeodesicCurveInitializer
{
public:
    using CurveList = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;
    using Paths = std::vector<OpenMeshUtils::VertexPath>;
    using WorkingMesh = OpenMesh::TriMesh_ArrayKernelT<MyTraits>;

    // The unnamed flags are accepted and have no effect. Mode 1 offsets
    // outwards, mode 2 inwards, mode 0 as offsetInwards says.
    GeodesicCurveInitializer(const OffsetBasedParams& params, std::shared_ptr<GeoSet>* geoSet,
                             GeodesicSmartProjection* projection, bool offsetInwards, int mode,
                             bool onMachiningSurface, bool, bool, bool limitLocatorDistance, bool, double offsetValue,
                             bool, bool);
    ~GeodesicCurveInitializer();

    void PutNearestGuideCurveFirst(const GeodesicPathsParams& pathsParams, CurveList& guides) const;

    // The caller's polylines are snapped and extended in place; the working
    // mesh receives the curves' points. Throws on overlapping or crossing
    // containment curves.
    void Run(const CurveList& containment, const CurveList& guides, GeodesicPathsParams& pathsParams,
             MeshDistCalcHolder& holder, Paths& outContainmentPaths, Paths& outGuidePaths);

    // True when two paths use the same vertex.
    static bool ContainmentCurvesIntersect(const Paths& paths);

    const OffsetBasedParams* params;
    std::shared_ptr<GeoSet>* geoSet;
    bool onMachiningSurface;
    bool orientationFixed = false;
    bool offsetInwards;
    bool guideCurvesProjected = false;
    int mode;
    GeodesicSmartProjection* projection;
    std::shared_ptr<OpenMeshUtils::PolylineOnMeshMapper<WorkingMesh>> locator;
    bool extendInput = false;
    bool limitLocatorDistance;
    double offsetValue;
    bool contactMode;

private:
    void ExtendGuideCurves(bool onFirstMesh, MeshDistCalcHolder& holder, const CurveList& containment,
                           CurveList& guides) const;
    void SnapInputCurves(const CurveList& containment, const CurveList& guides) const;
    std::vector<int> MatchGuideToContainment(const CurveList& containment, const CurveList& guides) const;
    void MapCurvesToMesh(const CurveList& guides, const CurveList& containment, MeshDistCalcHolder& holder,
                         Paths& outContainmentPaths, Paths& outGuidePaths) const;
    void CheckContainmentOverlap(const Paths& paths) const;
};

} // namespace camcore
