#pragma once

// Geodesic offset cuts on a triangle mesh: curves of equal geodesic
// distance from the drive paths, spaced by the stepover, ordered into
// machining runs, finished (corner processing, radius fit, densification
// where the normal turns) and snapped onto the mesh.

#include "DistTool/DistCalcMesh.h"
#include "cadcam/G3dPolyLine.h"
#include "geodesic/ExtendedPolyLine.h"
#include "geodesic/GeodesicCurveParams.h"
#include "geodesic/GeodesicT.h"

#include <memory>
#include <set>
#include <vector>

namespace geodesic {

class GeodesicOffsetCurveGenerator : public GeodesicCurveParams
{
public:
    using Mesh = db::GeodesicMesh;
    using VertexPath = std::vector<OpenMesh::VertexHandle>;
    using PolyLineList = std::vector<std::shared_ptr<ExtendedPolyLine>>;
    using ReferenceCurves = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;
    using Calculator = distcalc::G3dIDistCalcMesh<double>;
    using Distance = std::shared_ptr<db::GeodesicT<Mesh>>;

    // Copies the mesh; the paths are vertex handles of it.
    GeodesicOffsetCurveGenerator(ReferenceCurves referenceCurves, const GeodesicCurveParams& params,
                                 std::set<int> options, const Mesh& mesh, std::vector<VertexPath> containmentPaths,
                                 std::vector<VertexPath> drivePaths, bool keepAll, int smoothingMode,
                                 double maxStepover);

    // Runs the whole generation into out. snapCalculator may be null: the
    // curves are then not snapped. Settings that would size a loop without
    // bound (a stepover, fine distance or angle change that is not positive
    // and finite) throw std::logic_error "GEODESIC_GEOMETRY_INPUT_FAIL"
    // before anything is made; see the steps for the other failures. A
    // failure leaves out partly filled.
    void Create(int ignored, const std::shared_ptr<Calculator>& snapCalculator, PolyLineList& out);

    // The steps, in call order.
    void PrepareMesh();
    // "maxD < 0" when no vertex lies beyond the start margin.
    Distance CreateDistanceField();
    // The normalised iso range, step and values from the distance range;
    // "GEODESIC_GEOMETRY_INPUT_FAIL" when the stepover would give more than
    // a million of them.
    void ComputeIsoSpacing();
    void SmoothMesh();
    void ExtractIsoCurves(const Distance& distance, PolyLineList& out);
    // How near the containment curves the cuts may come, as the tracer gets it.
    double ContainmentTolerance() const;
    void OrderCurves(PolyLineList& curves) const;
    // "todo..." for a spiral mode without distance type 1.
    void Finish(const Distance& distance, const std::shared_ptr<Calculator>& snapCalculator,
                PolyLineList& curves) const;
    // Inserts blended points wherever the normal turns by more than the
    // maximum angle change between neighbours; drops empty curves.
    void DensifyByAngle(PolyLineList& curves) const;

    // A curve shorter than limit goes; so does a single point, and three
    // points whose ends are nearer than limit.
    static bool IsCurveKept(const ExtendedPolyLine& curve, double limit);

    Mesh& GetMesh() { return mesh; }
    const std::vector<VertexPath>& GetDrivePaths() const { return drivePaths; }
    const std::vector<VertexPath>& GetContainmentPaths() const { return containmentPaths; }

    // Set by the creator: the smaller of half the maximum stepover and a
    // size-dependent value.
    double fineDistance;
    double isoStart = 0;
    double isoEnd = 1;
    double isoStep = 0;
    double smoothingDistance = 0;
    // The farthest reached vertex lies on the mesh boundary, and on a curve.
    bool farthestOnBoundary = false;
    bool farthestOnCurve = false;

private:
    std::vector<VertexPath> drivePaths;
    std::vector<VertexPath> containmentPaths;
    Mesh mesh;
    ReferenceCurves referenceCurves;
    std::set<int> options;
    bool keepAll;
    int smoothingMode;
    double generatorStepover;
    // The solver refers to these.
    double limitDistance = -1;
    double limitStep = -1;
};

} // namespace geodesic
