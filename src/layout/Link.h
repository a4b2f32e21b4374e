#pragma once

#include "sdformat/SdfContainer.h"

#include <memory>
#include <optional>

namespace vtl::layout {

class Joint;
class Manipulator;

// One rigid member of a mechanism. Its world pose comes from the kinematic
// world; the object only keeps the pose with all joints at zero.
class Link : public sdf::SdfContainer
{
public:
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() override;

    // Registers the link and lists it among the container's object children.
    static Link* Create(std::shared_ptr<sdf::Element> element, sdf::SdfContainer* container);

    vtl::rob::PoseTemplate<double> getZeroPose() const { return pose; }
    // The parent joint's index; 0 for a base link.
    unsigned getIndex() const;
    // The robot that carries the link: its own manipulator, or for a tool the
    // manipulator whose wrist the tool is attached to.
    std::optional<Manipulator*> getManipulator();

    // Not supported: the identity, and no effect.
    vtl::rob::PoseTemplate<double> getPose() const override;
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;

    Joint* parentJoint = nullptr;

private:
    Link(std::shared_ptr<sdf::Element> element, unsigned mechanismId);
};

} // namespace vtl::layout
