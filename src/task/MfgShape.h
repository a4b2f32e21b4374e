#pragma once

#include "cam/ExtPoint.h"
#include "rob/Pose.h"

#include <cstdint>
#include <vector>

namespace vtl::task {

enum class MfgShapeType : std::int32_t { Edge = 0, Polyline = 1 };

// A path that a process operation machines. Its geometry lies in the frame of
// its pose relative to the anchor object; with anchor 0 it is in world
// coordinates and the pose is not applied.
class MfgShape
{
public:
    enum PathType : std::int32_t { Plain = 0, Link = 1, Welding = 2 };

    MfgShape(const MfgShape&) = default;
    MfgShape& operator=(const MfgShape&) = default;
    virtual ~MfgShape() = default;

    // Arc lengths from the start and back from the end that are not machined.
    virtual void setStartDis(double distance) = 0;
    virtual void setEndDis(double distance) = 0;

    unsigned getAnchorId() const { return anchorId; }
    void setAnchorId(unsigned id) { anchorId = id; }
    const vtl::rob::PoseTemplate<double>& getPose() const { return pose; }
    void setPose(const vtl::rob::PoseTemplate<double>& newPose) { pose = newPose; }
    double getStartDis() const { return startDis; }
    double getEndDis() const { return endDis; }
    MfgShapeType getType() const { return type; }
    bool isLinkPath() const { return pathType == Link; }
    bool isWeldingPath() const { return pathType == Welding; }

protected:
    explicit MfgShape(unsigned anchorId_ = 0)
        : anchorId(anchorId_)
    {
    }

    PathType pathType = Plain;
    vtl::rob::PoseTemplate<double> pose;
    unsigned anchorId = 0;
    double startDis = 0.0;
    double endDis = 0.0;
    MfgShapeType type = MfgShapeType::Edge;
};

// A path through a list of tool-path points.
class PolylineMfgShape : public MfgShape
{
public:
    PolylineMfgShape();
    PolylineMfgShape(MfgShape::PathType pathType, std::vector<cadcam::ExtPoint> points, unsigned anchorId);
    PolylineMfgShape(const PolylineMfgShape&) = default;
    PolylineMfgShape(PolylineMfgShape&&) = default;
    PolylineMfgShape& operator=(const PolylineMfgShape&) = default;
    PolylineMfgShape& operator=(PolylineMfgShape&&) = default;
    ~PolylineMfgShape() override = default;

    // A polyline is machined whole: its start and end distances stay 0.
    void setStartDis(double) override {}
    void setEndDis(double) override {}

    const std::vector<cadcam::ExtPoint>& getExtendedPoints() const { return points; }
    std::vector<cadcam::ExtPoint>& getExtendedPoints() { return points; }

private:
    std::vector<cadcam::ExtPoint> points;
};

} // namespace vtl::task
