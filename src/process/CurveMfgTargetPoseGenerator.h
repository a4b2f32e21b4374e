#pragma once

#include "process/TargetPose.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vtl::geometry {
class MfgVectors;
struct BiArc;
} // namespace vtl::geometry

namespace vtl::task {
class MfgShape;
class EdgeMfgShape;
class PolylineMfgShape;
} // namespace vtl::task

namespace vtl::process {

// Turns the manufacturing shapes of one operation into robot targets, one list
// per path, with entry, exit, approach and retract moves in place. Lives for
// one call of project; errors propagate (OpenCASCADE failures as
// std::runtime_error).
class CurveMfgTargetPoseGenerator
{
public:
    // std::invalid_argument for sampling values that would never finish.
    CurveMfgTargetPoseGenerator(const PathGenParams& pathGen, const EntryAndExitParams& entryExit,
                                const ApproachRetractParams& approachRetract);

    std::vector<std::vector<TargetPose>> project(const std::vector<std::shared_ptr<vtl::task::MfgShape>>& shapes,
                                                 bool zigzag);

private:
    struct CurveData;
    using Targets = std::vector<TargetData>;

    // Into targets, which it empties first.
    void collectTargetDataFromEdgeMfg(const vtl::task::EdgeMfgShape& shape, Targets& targets);
    Targets collectTargetDataFromPolylineMfg(const vtl::task::PolylineMfgShape& shape) const;
    void appendCurveData(const CurveData& data, const vtl::geometry::MfgVectors& vectors, Targets& targets);
    void genLinear(const CurveData& data, const vtl::geometry::MfgVectors& vectors, Targets& targets);
    void genCircular(const CurveData& data, const vtl::geometry::MfgVectors& vectors, Targets& targets);
    void genConstant(const CurveData& data, const vtl::geometry::MfgVectors& vectors, Targets& targets);
    void collectEndsTargetData(const CurveData& data, const vtl::geometry::MfgVectors& vectors, Targets& targets);
    void collectTargetDataForLinear(const CurveData& data, const vtl::geometry::MfgVectors& vectors,
                                    Targets& targets);
    void collectTargetDataForCircular(const CurveData& data, const vtl::geometry::MfgVectors& vectors,
                                      Targets& targets);
    void genBiArcTargetData(const CurveData& data, const vtl::geometry::MfgVectors& vectors, Targets& targets,
                            const std::vector<vtl::geometry::BiArc>& arcs);
    Targets subdivide(const Targets& targets) const;
    // Whether long or sharply turning moves are split after sampling.
    bool subdivides() const;

    // forward and reversed of the path at index (0 first) of the operation.
    std::pair<bool, bool> directionOf(std::size_t index, bool zigzag) const;
    std::vector<std::vector<TargetPose>> generateAllTargetPoses(const std::vector<Targets>& paths, bool zigzag) const;
    std::vector<TargetPose> calcTargetPoses(const Targets& path, std::size_t index, bool zigzag, const Dir& startRef,
                                            const Dir& endRef, std::size_t offset, std::size_t total) const;
    void applyEntryExit(std::vector<TargetPose>& poses, bool forward, bool reversed) const;
    void applyApproachRetract(std::vector<TargetPose>& poses, bool firstPath, bool lastPath) const;

    Vec3 getPoseAxisDir(const Pose& pose, unsigned axis) const;
    Vec3 sideDir(const Pose& pose, bool side) const;
    Pose calcTangentLinePose(const Pose& pose, bool entry, double length, double height, bool forward) const;
    Pose calcPerpendicularLinePose(const Pose& pose, bool side, double length, double height) const;
    std::pair<Pose, Pose> calcArcEntryPoses(const Pose& pose, bool side, double radius, double angle, double height,
                                            bool reversed) const;
    std::pair<Pose, Pose> calcArcExitPoses(const Pose& pose, bool side, double radius, double angle, double height,
                                           bool reversed) const;

    // Room for count more samples.
    void reserveSamples(Targets& targets, std::size_t count);
    std::size_t roomAroundPath() const;

    PathGenParams pathGen;
    EntryAndExitParams entryExit;
    ApproachRetractParams approachRetract;
    double pendingOffset = 0.0;
};

// Three points lie on one line (within a small tolerance). std::overflow_error
// when two of them coincide.
bool ArePointsCollinear(const Pos& a, const Pos& b, const Pos& c);

// Orients one path's targets (Linear/circular targets keep their move types):
// spherical interpolation when the parameters ask for it, with the reference
// at (offset + k) / (total - 1) between the two references; otherwise profile
// tracking with the start angles, or blended to the end angles (swapped first
// when swapAngles is set). room: spare capacity for moves added later.
std::vector<TargetPose> OrientPath(const std::vector<TargetData>& path, const PathGenParams& params, bool flip,
                                   bool swapAngles, const Dir& startRef, const Dir& endRef, std::size_t offset,
                                   std::size_t total, std::size_t room = 0);

// The start and end reference directions of spherical interpolation: the work
// object's movement axis turned about the first and the last manufacturing
// vector by the two spin angles.
std::pair<Dir, Dir> SphericalReferences(const PathGenParams& params, const Dir& firstVector, const Dir& lastVector);

} // namespace vtl::process
