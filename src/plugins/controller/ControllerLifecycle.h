#pragma once

#include <filesystem>
#include <map>
#include <memory>

namespace sdf {
class Element;
}
namespace vtl::controller {
class Controller;
}
namespace vtl::layout {
class Manipulator;
}
namespace vtl::rob {
class RobJointA;
class JointTargetA;
}

namespace plugin::controller {

// Gives a manipulator its virtual controller with everything that belongs to
// it (robot task, motion task, simulated controller, station-logic entry,
// visuals, tree entry) and takes them away again.
//
// A removed controller keeps its controller and task elements here and its
// folder under ".kept/<controller id>" in the station's working folder, so a
// manipulator that comes back (undo, or a robot rebuilt in the mechanism
// pane) gets its task, paths and program back under the old ids. What is kept
// for manipulators that are gone for good is dropped at save and close, and
// with it every folder under ".kept" that no kept entry waits for; the
// archive never holds ".kept".
class ControllerLifecycle {
public:
    static ControllerLifecycle& inst();

    vtl::controller::Controller* create(vtl::layout::Manipulator* manipulator);
    void remove(unsigned controllerId);
    // Forgets what is kept for manipulators no longer registered (all of it
    // with `everything`), deleting every kept folder no remaining entry needs.
    void dropKept(bool everything);
    bool isKept(unsigned manipulatorId) const { return kept.count(manipulatorId) != 0; }
    // The folder a removed controller's files wait in.
    static std::filesystem::path KeptDir(unsigned controllerId);

    // The task frame of a new controller: raised by the zero-pose height of
    // joint 2 for the vendors whose robots count their base frame there.
    static bool RaisesTaskFrame(const std::string& vendor);

private:
    struct Kept {
        unsigned controllerId = 0;
        unsigned taskId = 0;
        std::shared_ptr<sdf::Element> controller;
        std::shared_ptr<sdf::Element> task;
    };

    vtl::controller::Controller* build(vtl::layout::Manipulator* manipulator);
    vtl::controller::Controller* rebuild(vtl::layout::Manipulator* manipulator, const Kept& entry);
    void finish(vtl::controller::Controller* controller, unsigned taskId);

    std::map<unsigned, Kept> kept;
};

// Nominal robot axis values in the standard convention of the task's
// manipulator (the move actions' arguments).
void ConvertNominalToStandard(unsigned taskId, vtl::rob::RobJointA& joints);

} // namespace plugin::controller
