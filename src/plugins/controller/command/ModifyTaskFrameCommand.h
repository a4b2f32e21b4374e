#pragma once

#include "esys/ActionCommand.h"
#include "rob/Pose.h"

namespace vtl::controller {
class Controller;
}

namespace plugin::controller {

// Moves a controller's task frame and its visual; the controller's joint
// targets keep their world poses. With `moveData` their visuals follow,
// otherwise the tasks' Ulvar objects are refreshed and their paths redrawn.
class ModifyTaskFrameCommand : public vtl::ActionCommand {
public:
    using Pose = vtl::rob::PoseTemplate<double>;

    // Action arguments: controller id, new pose, move data, move robot base.
    explicit ModifyTaskFrameCommand(QObject* receiver);
    ModifyTaskFrameCommand(unsigned controllerId, const Pose& pose, bool moveData, bool moveRobotBase);

    void redo() override;
    void undo() override;

private:
    void init();
    void apply(const Pose& pose, const Pose& change);
    vtl::controller::Controller* controller() const;

    unsigned controllerId = 0;
    bool moveData = true;
    bool moveRobotBase = false;
    Pose newPose;
    Pose oldPose;
    Pose change;
};

} // namespace plugin::controller
