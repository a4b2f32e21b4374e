#pragma once

#include "layout/Mechanism.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vtl::layout {

class DeviceFrame;

// A mechanism with a special function (a positioner, a track); its device
// frames mark places on its links, mounting frames carry robots.
class Device : public Mechanism
{
public:
    ~Device() override;

    // Registers the device, its links, joints and frames; on failure nothing
    // stays registered.
    static Device* Create(std::shared_ptr<sdf::Element> element);
    // Adds the device of a library file to the open station as
    // Manipulator::Build adds a robot.
    static Device* Build(const std::string& name, const std::filesystem::path& library,
                         const vtl::rob::PoseTemplate<double>& pose);

    const std::vector<DeviceFrame*>& getDeviceFrames() const { return deviceFrames; }
    bool hasDeviceFrame() const { return !deviceFrames.empty(); }

private:
    explicit Device(std::shared_ptr<sdf::Element> element);

    void releaseFrames();

    std::vector<DeviceFrame*> deviceFrames;
};

} // namespace vtl::layout
