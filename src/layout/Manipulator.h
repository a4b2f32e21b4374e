#pragma once

#include "layout/Mechanism.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vtl {
class ControllerInterface;
namespace rob {
class RobJointA;
}
namespace task {
class Task;
}
} // namespace vtl

namespace vtl::layout {

class Wrist;

// A robot arm: a mechanism with one wrist and, once bound, its virtual
// controller (not owned).
class Manipulator : public Mechanism
{
public:
    ~Manipulator() override;

    // Registers the manipulator, its links, joints and wrist; on failure
    // nothing stays registered. A wrist whose "parent" is no registered link
    // fails with std::out_of_range.
    static Manipulator* Create(std::shared_ptr<sdf::Element> element);
    // Adds the robot of a library file to the open station: its assemblies,
    // parts and the manipulator, all with fresh ids. On failure the station
    // document and the registry are left as they were.
    static Manipulator* Build(const std::string& name, const std::filesystem::path& library,
                              const vtl::rob::PoseTemplate<double>& pose);

    Wrist* getWrist() const { return wrist; }
    vtl::ControllerInterface* getController() const { return controller; }
    void setController(vtl::ControllerInterface* newController) { controller = newController; }
    // The task bound to the wrist; null while none is.
    vtl::task::Task* getTask() const;

    // Axis values 1 to 6 from the standard to the nominal convention, in
    // place. std::logic_error for a robot with fewer than six joints.
    void convertToNominalJoint(vtl::rob::RobJointA& joints) const;

    // Only onto a device with a mounting frame.
    bool canAttachTo(const sdf::SdfNode* target) const override;

private:
    explicit Manipulator(std::shared_ptr<sdf::Element> element);

    vtl::ControllerInterface* controller = nullptr;
    Wrist* wrist = nullptr;
};

} // namespace vtl::layout
