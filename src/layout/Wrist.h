#pragma once

#include "sdformat/WristInterface.h"

#include <memory>

namespace vtl::layout {

class Link;
class Manipulator;

// The frame at the end of a robot arm: tasks bind to it and tools are
// attached to it.
class Wrist : public sdf::WristInterface
{
public:
    Wrist(const Wrist&) = delete;
    Wrist& operator=(const Wrist&) = delete;
    ~Wrist() override;

    // Registers the wrist and lists it among the manipulator's object
    // children. std::out_of_range when "parent" names no registered link.
    static Wrist* Create(std::shared_ptr<sdf::Element> element, Manipulator* manipulator);

    Link* getParentLink() const;
    // The stored pose expressed in the zero pose of the parent link.
    vtl::rob::PoseTemplate<double> getPose() const override;

private:
    Wrist(std::shared_ptr<sdf::Element> element, Manipulator* manipulator);
};

} // namespace vtl::layout
