#pragma once

#include "rob/ExtJoint.h"
#include "rob/Pose.h"
#include "rob/WObjData.h"

#include <string_view>

namespace vtl {

// What the task model asks of the controller that runs a task. The virtual
// controller implements it on its registered station object, so a task finds
// it by id in the object registry.
class ControllerInterface
{
public:
    virtual ~ControllerInterface() = default;

    // The frame on which the mechanical unit ufmec, in the unit group of the
    // task's motion task, carries work objects.
    virtual unsigned getMountingFrameId(unsigned taskId, std::string_view ufmec) const = 0;
    // wobj with its uframe (stored relative to the anchor object) resolved
    // against the anchor's current world pose, relative to the task frame.
    virtual rob::WObjData getAnchoredWobjdata(unsigned anchorId, const rob::WObjData& wobj) = 0;
    // The world pose of the work object for these external axes; the task's
    // current axes when none of them is in use.
    virtual rob::PoseTemplate<double> getWobjWorldPose(unsigned taskId, const rob::WObjData& wobj,
                                                       const rob::ExtJoint& axes) = 0;
    // The controller's object id; 0 for a controller that is no station object.
    virtual unsigned getId() const { return 0; }
    // The controller's task frame in world coordinates.
    virtual const rob::PoseTemplate<double>& getTaskFramePose() const
    {
        static const rob::PoseTemplate<double> identity;
        return identity;
    }

protected:
    ControllerInterface() = default;
    ControllerInterface(const ControllerInterface&) = default;
    ControllerInterface& operator=(const ControllerInterface&) = default;
};

} // namespace vtl
