#pragma once

#include "sdformat/SdfContainer.h"

#include <memory>

namespace vtl::layout {

class Device;
class Link;

// A place on a link of a device. It moves only with its link.
class DeviceFrame : public sdf::SdfContainer
{
public:
    DeviceFrame(const DeviceFrame&) = delete;
    DeviceFrame& operator=(const DeviceFrame&) = delete;
    ~DeviceFrame() override;

    // Registers the frame and lists it among the device's object children.
    static DeviceFrame* Create(std::shared_ptr<sdf::Element> element, Device* device);

    Device* getDevice() { return device; }
    unsigned getDeviceId() const;
    // std::out_of_range when the parent link is no registered link.
    Link* getParentLink() const;
    bool isMountingFrame() const { return mounting; }
    vtl::rob::PoseTemplate<double> getZeroPose() const { return pose; }

    // The stored pose expressed in the zero pose of the parent link.
    vtl::rob::PoseTemplate<double> getPose() const override;
    // Not supported: no effect.
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;

private:
    DeviceFrame(std::shared_ptr<sdf::Element> element, Device* device);

    Device* device = nullptr;
    unsigned parentLinkId = 0;
    bool mounting = false;
};

} // namespace vtl::layout
